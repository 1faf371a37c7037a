/*
 * Builds the HTML shown instead of a page that failed to load.
 */
#include "webmap/load_error_page.h"

#include "base/markup_escapes.h"
#include "base/wide_string.h"

std::u16string LoadErrorPage(int errorCode, const char16_t* url) {
    // This page is fixed text and leaves the URL unused.
    if (errorCode == -400) {
        return u"<html><head><title>Expired Form Data</title></head><body><h1>Expired Form "
               u"Data</h1><h2>Your form request has expired. Click reload to re-submit the form "
               u"data.</h2></body></html>";
    }
    std::u16string page =
        u"<html><head><title>Load Failed</title></head><body><h1>Load Failed</h1><h2>Load of "
        u"URL ";
    // The URL is the only text from outside, so it is escaped while being appended, apart from the
    // formatted code.
    quvoEscapeHtmlText(page, url);
    quvoWStr_C code;
    code.Format(u" failed with error code %d.</h2></body></html>", errorCode);
    page += code.GetBuffer();
    return page;
}
