#include "webmap/ui/page_file.h"

#include <string>

#include "base/ui/x_message_box.h"
#include "base/wide_text_buffer.h"
#include "platform/folders.h"
#include "platform/utf16.h"
#include "store/exchange/export_file.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"

bool SavePageFile(QWidget* owner, const quvoWTextBuf_C& page, const char16_t* path) {
    if (path && wivSaveUtf8(page, path, true)) return true;
    const std::u16string message =
        u"Failed to write out the html file: " + std::u16string(path ? path : u"");
    XMessageBox(owner, message.c_str(), nullptr, kXmbOk, nullptr);
    return false;
}

std::u16string PageFileFolder() {
    const CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    const wivProjectDB* db = manager.GetActiveDB();
    std::u16string folder = manager.GetActiveProjectPath();
    if (!db || !db->IsOpen() || folder.empty()) {
        folder = platform::FromUtf8(platform::StateFolder("Dravensor_daze"));
    }
    return folder;
}
