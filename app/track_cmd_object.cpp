#include "app/track_cmd_object.h"

#include <iterator>

#include "app/undo_manager.h"

namespace {

cmdResult_S* UndoEntry(const quvoJsonValue_C&) {
    return UndoMgr_Undo();
}

cmdResult_S* RedoEntry(const quvoJsonValue_C&) {
    return UndoMgr_Redo();
}

const cmdTableRow_S g_trackCmdTable[] = {
    {u"undo", UndoEntry},
    {u"redo", RedoEntry},
};

bool g_registered = false;

}  // namespace

trackCmdObj_C* trackCmdObj_C::Instance() {
    static trackCmdObj_C object;
    return &object;
}

void trackCmdObj_C::RegisterCmdTable() {
    RegisterOnce(g_registered, static_cast<int>(std::size(g_trackCmdTable)), g_trackCmdTable);
}
