// The page shown in place of one that could not be loaded.
#pragma once

#include <string>

// "Expired Form Data" for error code -400 (a form that would have to be sent again), else
// "Load Failed" naming the URL, escaped for HTML so that an address cannot add markup to the
// page, and the code in decimal.
std::u16string LoadErrorPage(int errorCode, const char16_t* url);
