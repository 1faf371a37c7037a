/*
 * Builds the script text of a page call from a function name and string arguments, declaring the
 * variables first so that the call can name them in order.
 */
#include "webmap/page_call_text.h"

#include "base/wide_string.h"

namespace {

std::u16string ArgName(size_t index) {
    quvoWStr_C name;
    name.Format(u"arg%d", static_cast<int>(index));
    return name.GetBuffer();
}

}  // namespace

std::u16string PageCallText(const char16_t* function, const std::vector<std::u16string>& args) {
    std::u16string text = u"{ ";
    // The call grows beside the declarations and is appended after them; a null name leaves just
    // the parenthesised arguments.
    std::u16string call = function ? function : u"";
    call += u"(";
    for (size_t i = 0; i < args.size(); ++i) {
        quvoWStr_C value;
        value.AssignN(args[i].data(), static_cast<int>(args[i].size()));
        value.EscapeJs();
        text += u"var " + ArgName(i) + u" = '";
        text += value.GetBuffer();
        text += u"'; \n";
        if (i > 0) call += u", ";
        call += ArgName(i);
    }
    text += call + u"); }";
    return text;
}

std::u16string CheckedPageCallText(const char16_t* function,
                                   const std::vector<std::u16string>& args) {
    // The tail's "true" stands after the call's block, so it becomes the script's value only when
    // nothing threw.
    return kCheckedCallHead + PageCallText(function, args) + kCheckedCallTail;
}
