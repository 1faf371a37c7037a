/*
 * Keeps small settings of store objects as text and converts numbers to and from that text. The
 * by-name functions find the definition through PlanField_Def and pass it to the by-definition
 * ones, so a caller that already holds a definition can skip the lookup. PlanField_ReadInts takes
 * back what PlanField_FormatInts writes, given the same count.
 */
#include "planner/plan_fields.h"

#include <string>

#include "base/int_reader.h"
#include "platform/utf16.h"
#include "store/objects/field_value.h"
#include "store/projects/project_lookups.h"
#include "store/records/object_records.h"

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

wivFieldDef_C* PlanField_Def(wivType_C* type, const char16_t* name) {
    return FindValDefByKindAndName(type, name, kPlanFieldCode, true);
}

std::u16string PlanField_GetText(const wivObject_C* obj, const wivFieldDef_C* def) {
    if (!obj || !def) return u"";
    const char16_t* text = wivVal_GetText(wivObj_GetValue(def, obj));
    return text ? text : u"";
}

void PlanField_SetText(const wivObject_C* obj, const wivFieldDef_C* def, const char16_t* text) {
    if (!obj || !def) return;
    if (wivValue_C* value = wivObj_GetValue(def, obj)) {
        wivVal_SetText(value, text);  // an equal text is not written again
        return;
    }
    // The object has no value record yet under this definition; a null text is stored as an empty
    // one.
    wivVal_CreateIn(wivObj_GetStore(obj), text ? text : u"", obj, def);
}

std::u16string PlanField_Get(const wivObject_C* obj, wivType_C* type, const char16_t* name) {
    if (!obj || !type) return u"";
    // The lookup makes a missing definition, so even this read can add one to the project.
    return PlanField_GetText(obj, PlanField_Def(type, name));
}

void PlanField_Set(const wivObject_C* obj, wivType_C* type, const char16_t* name,
                   const std::u16string& text) {
    if (!obj || !type) return;
    PlanField_SetText(obj, PlanField_Def(type, name), text.c_str());
}

int PlanField_ToInt(const std::u16string& text) {
    return quvoReadInt(text, quvoIntOverflow::kClamp, quvoIntBlanks::kSkip);
}

// "12 -3 x" with a count of 4 gives 12, -3, 0, 0 and returns 2. A sign also starts a new number
// without a blank before it, so "5-3" reads as 5 and -3.
int PlanField_ReadInts(const std::u16string& text, int* values, int count) {
    for (int i = 0; i < count; ++i) values[i] = 0;
    size_t pos = 0;
    int read = 0;
    while (read < count) {
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        size_t end = pos;
        if (end < text.size() && (text[end] == u'-' || text[end] == u'+')) ++end;
        const size_t digits = end;
        while (end < text.size() && IsDigit(text[end])) ++end;
        // Also reached by a sign with no digit after it, which therefore counts as no number.
        if (end == digits) break;  // no number here: the rest stays 0
        values[read++] = PlanField_ToInt(text.substr(pos, end - pos));
        pos = end;
    }
    return read;
}

std::u16string PlanField_FormatInts(const int* values, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += ' ';
        text += std::to_string(values[i]);
    }
    return platform::FromUtf8(text);
}

std::u16string PlanField_FormatInt(int value) {
    return PlanField_FormatInts(&value, 1);
}

std::u16string PlanField_Key(const char16_t* prefix, int number) {
    return std::u16string(prefix) + u"_" + PlanField_FormatInt(number);
}

bool PlanField_ReadHex(std::u16string_view text, uint32_t& value) {
    // Eight digits of four bits fill the 32 bits exactly; a ninth would push the first one out.
    if (text.empty() || text.size() > 8) return false;
    uint32_t number = 0;
    for (const char16_t c : text) {
        int digit = 0;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            return false;
        }
        // "1F" gives 1, then 1 * 16 + 15 = 31.
        number = (number << 4) | static_cast<uint32_t>(digit);
    }
    value = number;
    return true;
}
