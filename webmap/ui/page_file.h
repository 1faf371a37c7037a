// Writing a page file that a browser view is about to show.
#pragma once

class QWidget;
class quvoWTextBuf_C;

// Writes the page as UTF-8 with its byte-order mark. When that fails (or the page is empty) the
// user is told "Failed to write out the html file: " and the path, and false comes back.
bool SavePageFile(QWidget* owner, const quvoWTextBuf_C& page, const char16_t* path);
