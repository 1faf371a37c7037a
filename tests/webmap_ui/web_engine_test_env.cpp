// The web engine's libraries free some of their own objects with a delete of the wrong size
// (and keep caches alive to the end, see web_engine.lsan): no fault of ours, so only this test
// program lets them pass.
// The engine allocates and frees megabytes for every frame a page draws: with the sanitizer's
// default quarantine of freed memory (256 MB), the allocator kept mapping and clearing fresh
// memory for them, about a quarter of the processor time of the tests of pages. A quarantine of
// 32 MB still holds a freed block through the many allocations that follow it, where a use after
// free of our code shows.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0:quarantine_size_mb=32";
}
