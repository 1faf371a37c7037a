// The web engine's libraries free some of their own objects with a delete of the wrong size
// (and keep caches alive to the end, see web_engine.lsan): no fault of ours, so only this test
// program lets them pass.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
