// The script text that calls a named function of a page with string arguments. Every argument
// becomes a variable holding a single-quoted literal (trailing LF then CR dropped, TAB, LF, CR,
// quotes and backslash escaped), so that the function receives the texts in order:
//   { var arg0 = '12'; \nvar arg1 = 'a\'b'; \nF(arg0, arg1); }
#pragma once

#include <string>
#include <vector>

std::u16string PageCallText(const char16_t* function, const std::vector<std::u16string>& args);

// The call text run so that its outcome can be told: the script's value is true when the
// function returned, and the error's text when the call threw (a missing function included).
std::u16string CheckedPageCallText(const char16_t* function,
                                   const std::vector<std::u16string>& args);
