/*
 * Saves a page through wivSaveUtf8 and reports failure in a message box; a null path counts as a
 * failure and is shown as empty.
 */
#include "webmap/ui/page_file.h"

#include <string>

#include "base/ui/x_message_box.h"
#include "base/wide_text_buffer.h"
#include "store/exchange/export_text.h"

bool SavePageFile(QWidget* owner, const quvoWTextBuf_C& page, const char16_t* path) {
    if (path && wivSaveUtf8(page, path, true)) return true;
    const std::u16string message =
        u"Failed to write out the html file: " + std::u16string(path ? path : u"");
    XMessageBox(owner, message.c_str(), nullptr, kXmbOk, nullptr);
    return false;
}
