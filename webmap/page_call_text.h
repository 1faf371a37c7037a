// The script text that calls a named function of a page with string arguments. Every argument
// becomes a variable holding a single-quoted literal (trailing LF then CR dropped, TAB, LF, CR,
// quotes and backslash escaped), so that the function receives the texts in order:
//   { var arg0 = '12'; \nvar arg1 = 'a\'b'; \nF(arg0, arg1); }
#pragma once

#include <string>
#include <vector>

std::u16string PageCallText(const char16_t* function, const std::vector<std::u16string>& args);

// What a call's text is set between so that its outcome can be told: the script's value is true
// when the call returned, and the error's text when it threw (a missing function included).
inline constexpr char16_t kCheckedCallHead[] = u"try { ";
inline constexpr char16_t kCheckedCallTail[] = u" true; } catch (e) { String(e); }";

// The call text run so that its outcome can be told (kCheckedCallHead, kCheckedCallTail).
std::u16string CheckedPageCallText(const char16_t* function,
                                   const std::vector<std::u16string>& args);
