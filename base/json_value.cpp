/*
 * Holds one JSON value as a type tag and a pointer to heap content, and writes it out as text. The
 * setters go through Free before they install new content, so fType has to name the pointer that
 * is live in fContent. Arrays and objects own their children, so freeing, copying and writing a
 * value all recurse through its tree. Copies are built aside and then taken over whole, while
 * ToString lets AppendText add every level to one string.
 */
#include "base/json_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/byte_to_wide.h"

namespace {

// The buffer has room for the terminator too and is then cut to the length the conversion returns.
// A null text gives an empty string.
std::u16string WidenCp1252(const char* text) {
    std::u16string wide;
    if (text) {
        const size_t n = std::strlen(text);
        wide.resize(n + 1);
        wide.resize(quvoAsciiToWideN(&wide[0], text, static_cast<int>(n + 1)));
    }
    return wide;
}

// Takes a length because std::to_chars writes no terminator. The step through unsigned char keeps
// a byte from being sign-extended into a wrong unit.
void AppendAscii(std::u16string& out, const char* text, size_t n) {
    for (size_t i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(text[i]));
}

void AppendInteger(std::u16string& out, int64_t value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion
    // cannot run out of room.
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    AppendAscii(out, digits, static_cast<size_t>(result.ptr - digits));
}

// Writes a double in the layout of the C conversion "%G" (fixed or scientific with an upper-case
// exponent of at least two digits, no trailing zeros), but with as many significant digits as the
// value needs to be read back unchanged instead of a fixed six. A value that six digits carry
// exactly therefore keeps the text it always had.
//
// No reader takes "INF" or "NAN": an infinity is written as the largest finite double of its sign
// (a number too large stays the nearest number), a value that is no number as null.
void AppendDouble(std::u16string& out, double value) {
    // The longest shortest-form text has a sign, 17 digits, a point and an exponent such as e-308:
    // 24 characters. Neither this buffer nor the cut to 31 units at the end loses digits.
    char text[48];
    if (std::isnan(value)) {
        out += u"null";
        return;
    }
    // From here on the value is finite, so the text has the mantissa and exponent that the
    // splitting below depends on.
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<double>::max(), value);
    // Shortest round-trip digits as "[-]d[.ddd]e[+|-]xx".
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const char* p = text;
    const char* end = result.ptr;
    std::string sign, digits;
    if (*p == '-') sign = "-", ++p;
    // Gathers the digits without the point: 1234.5 arrives as 1.2345e+03 and leaves digits 12345
    // and exponent 3.
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    int exponent = 0;
    // std::from_chars accepts a minus but no plus, so a plus is stepped over: e+03 is read from
    // 03, e-05 from -05.
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);

    // The digit count, but at least six, decides when fixed layout ends. 100000 has exponent 5 and
    // stays fixed, 1000000 has one digit and exponent 6 and becomes 1E+06, while 1234567 has seven
    // digits and stays fixed.
    const int precision = std::max<int>(static_cast<int>(digits.size()), 6);
    std::string written = sign;
    if (exponent < -4 || exponent >= precision) {
        written += digits[0];
        // A single digit gets no point, so 1e21 is written as 1E+21 and 1.5e-7 as 1.5E-07.
        if (digits.size() > 1) written += "." + digits.substr(1);
        char expText[16];
        std::snprintf(expText, sizeof expText, "E%c%02d", exponent < 0 ? '-' : '+',
                      std::abs(exponent));
        written += expText;
    } else if (exponent >= 0) {
        // Number of digits before the point. For 1200 the digits are 12 and whole is 4, so two
        // zeros are added; for 1234.5 the point goes after the fourth digit.
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            written += digits + std::string(whole - digits.size(), '0');
        } else {
            written += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    } else {
        // The exponent is -1 to -4 here. 0.00012 has digits 12 and exponent -4, which puts three
        // zeros between the point and the digits.
        written += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    // The number field holds at most 31 units.
    AppendAscii(out, written.data(), std::min<size_t>(written.size(), 31));
}

}  // namespace

// Works unit by unit, so surrogate pairs and other non-ASCII units pass through unchanged. The
// reserve covers the text and its two quotes; escapes make the string grow beyond it.
std::u16string quvoJsonQuote(std::u16string_view text) {
    std::u16string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back(u'"');
    for (char16_t unit : text) {
        switch (unit) {
            case u'\\':
                quoted += u"\\\\";
                break;
            case u'"':
                quoted += u"\\\"";
                break;
            case u'\n':
                quoted += u"\\n";
                break;
            case u'\r':
                quoted += u"\\r";
                break;
            default:
                // A NUL would end the text for every reader and other control units are refused
                // by strict ones; TAB reads back as it is.
                if (unit < 0x20 && unit != u'\t') {
                    static const char16_t kHex[] = u"0123456789ABCDEF";
                    quoted += u"\\u00";
                    quoted.push_back(kHex[unit >> 4]);
                    quoted.push_back(kHex[unit & 15]);
                } else {
                    quoted.push_back(unit);
                }
        }
    }
    quoted.push_back(u'"');
    return quoted;
}

// The constructors delegate to the setters, which call Free first, so fType must already be
// kJsonNone when a constructor body starts.
quvoJsonValue_C::quvoJsonValue_C(const char16_t* text) {
    SetString(text);
}
quvoJsonValue_C::quvoJsonValue_C(const char* text) {
    SetString(text);
}
quvoJsonValue_C::quvoJsonValue_C(const std::u16string& text) {
    SetString(text);
}
quvoJsonValue_C::quvoJsonValue_C(int32_t value) {
    SetInt64(value);
}
// The float is widened, and its text later shows the digits of the double: 0.1f is written as
// 0.10000000149011612.
quvoJsonValue_C::quvoJsonValue_C(float value) {
    SetDouble(value);
}
quvoJsonValue_C::quvoJsonValue_C(double value) {
    SetDouble(value);
}

// Gives each type its empty or zero content, so that the accessors find something behind the
// pointer. Both string tags end up as kJsonString, a literal starts as null, and other tags leave
// the value untyped.
quvoJsonValue_C::quvoJsonValue_C(quvoJsonType type) {
    switch (type) {
        case kJsonString:
        case kJsonString2:
            SetString(u"");
            break;
        case kJsonLiteral:
            SetLiteral(kJsonNull);
            break;
        case kJsonDouble:
            SetDouble(0.0);
            break;
        case kJsonInteger:
            SetInt64(int64_t{0});
            break;
        case kJsonArray:
            SetArray();
            break;
        case kJsonObject:
            SetObject();
            break;
        default:
            break;
    }
}

quvoJsonValue_C::~quvoJsonValue_C() {
    Free();
}

// The tag selects the pointer to delete, because each content type needs its own destructor.
// Deleting an array or object destroys its children and, through them, their subtrees.
void quvoJsonValue_C::Free() {
    switch (fType) {
        case kJsonString:
        case kJsonString2:
            delete fContent.text;
            break;
        case kJsonLiteral:
            delete fContent.literal;
            break;
        case kJsonDouble:
            delete fContent.number;
            break;
        case kJsonInteger:
            delete fContent.integer;
            break;
        case kJsonArray:
            delete fContent.array;
            break;
        case kJsonObject:
            delete fContent.object;
            break;
        default:
            break;
    }
    // Clearing pointer and tag together makes a second call harmless, which matters because
    // setters and the destructor both come through here.
    fContent.any = nullptr;
    fType = kJsonNone;
}

// Empties the content but keeps the type and the allocation, unlike Free. A literal goes back to
// null, not false, and an untyped value returns false.
bool quvoJsonValue_C::Reset() {
    switch (fType) {
        case kJsonString:
        case kJsonString2:
            fContent.text->clear();
            return true;
        case kJsonLiteral:
            *fContent.literal = kJsonNull;
            return true;
        case kJsonDouble:
            *fContent.number = 0.0;
            return true;
        case kJsonInteger:
            *fContent.integer = 0;
            return true;
        case kJsonArray:
            fContent.array->clear();
            return true;
        case kJsonObject:
            fContent.object->clear();
            return true;
        default:
            return false;
    }
}

// A null pointer counts as empty text, so the result is still of string type.
void quvoJsonValue_C::SetString(const char16_t* text) {
    SetString(std::u16string(text ? text : u""));
}

void quvoJsonValue_C::SetString(const char* text) {
    SetString(WidenCp1252(text));
}

void quvoJsonValue_C::SetString(const std::u16string& text) {
    // The source may live inside this value's own content.
    auto* copy = new std::u16string(text);
    Free();
    fType = kJsonString;
    fContent.text = copy;
}

// The number is passed by value, so freeing first is fine even when it was read from this same
// object; the text setter has to copy before it frees.
void quvoJsonValue_C::SetInt64(int64_t value) {
    Free();
    fType = kJsonInteger;
    fContent.integer = new int64_t(value);
}

void quvoJsonValue_C::SetInt64(int32_t value) {
    SetInt64(static_cast<int64_t>(value));
}

void quvoJsonValue_C::SetDouble(double value) {
    Free();
    fType = kJsonDouble;
    fContent.number = new double(value);
}

void quvoJsonValue_C::SetLiteral(int32_t code) {
    Free();
    fType = kJsonLiteral;
    fContent.literal = new int32_t(code);
}

// Only 0 and 1 are truth values; any other byte, such as 2, is stored as null.
void quvoJsonValue_C::SetBool(uint8_t value) {
    SetLiteral(value == 1 ? kJsonTrue : value == 0 ? kJsonFalse : kJsonNull);
}

// Starts over with an empty array even when the value is one already, destroying the items it
// held.
void quvoJsonValue_C::SetArray() {
    Free();
    fType = kJsonArray;
    fContent.array = new quvoJsonArray();
}

void quvoJsonValue_C::SetObject() {
    Free();
    fType = kJsonObject;
    fContent.object = new quvoJsonObjectMap();
}

quvoJsonValue_C& quvoJsonValue_C::operator=(int32_t value) {
    SetInt64(value);
    return *this;
}
quvoJsonValue_C& quvoJsonValue_C::operator=(int64_t value) {
    SetInt64(value);
    return *this;
}
quvoJsonValue_C& quvoJsonValue_C::operator=(float value) {
    SetDouble(value);
    return *this;
}
quvoJsonValue_C& quvoJsonValue_C::operator=(double value) {
    SetDouble(value);
    return *this;
}
quvoJsonValue_C& quvoJsonValue_C::operator=(const char* text) {
    SetString(text);
    return *this;
}
quvoJsonValue_C& quvoJsonValue_C::operator=(const char16_t* text) {
    SetString(text);
    return *this;
}
quvoJsonValue_C& quvoJsonValue_C::operator=(const std::u16string& text) {
    SetString(text);
    return *this;
}

// Makes a deep copy of type and content; fPretty is not carried over. A null or untyped source
// returns false and leaves this value as it was.
bool quvoJsonValue_C::CopyFrom(const quvoJsonValue_C* other) {
    // Copying onto itself changes nothing and reports only whether there is content.
    if (!other || other == this) return other && other->fType != kJsonNone;
    // Built aside first: other may be a member of this tree, which the assignment frees.
    quvoJsonValue_C copy;
    switch (other->fType) {
        case kJsonString:
        case kJsonString2:
            copy.SetString(*other->fContent.text);
            break;
        case kJsonLiteral:
            copy.SetLiteral(*other->fContent.literal);
            break;
        case kJsonDouble:
            copy.SetDouble(*other->fContent.number);
            break;
        case kJsonInteger:
            copy.SetInt64(*other->fContent.integer);
            break;
        case kJsonArray:
            copy.SetArray();
            // Each item is copied through CopyFrom again, so the recursion goes as deep as the
            // tree. An untyped item still gets its place, which keeps the positions of the others.
            for (const auto& item : *other->fContent.array) copy.ArrayAppendCopy(item.get());
            break;
        case kJsonObject:
            copy.SetObject();
            for (const auto& [name, member] : *other->fContent.object)
                copy.ObjectAddCopy(name, member.get());
            break;
        default:
            return false;
    }
    Free();
    fType = copy.fType;
    fContent = copy.fContent;
    // The content now belongs to this value. Without untagging the temporary, its destructor would
    // delete what was just taken over.
    copy.fType = kJsonNone;
    copy.fContent.any = nullptr;
    return true;
}

// On true the array owns the value, which must come from new and have no other owner. On false the
// caller keeps it.
bool quvoJsonValue_C::ArrayAppend(quvoJsonValue_C* value) {
    if (fType != kJsonArray || !value) return false;
    fContent.array->emplace_back(value);
    return true;
}

bool quvoJsonValue_C::ArrayAppendCopy(const quvoJsonValue_C* value) {
    if (fType != kJsonArray || !value) return false;
    auto copy = std::make_unique<quvoJsonValue_C>();
    // The copy is complete before the array changes, so the source may be an item of this array or
    // the array itself.
    copy->CopyFrom(value);
    fContent.array->push_back(std::move(copy));
    return true;
}

// Requires an object; the callers check that. They also rule out a name already present, because a
// refused value would be destroyed here together with its unique_ptr.
bool quvoJsonValue_C::StoreMember(const std::u16string& name,
                                  std::unique_ptr<quvoJsonValue_C> value) {
    return fContent.object->emplace(name, std::move(value)).second;
}

bool quvoJsonValue_C::ObjectAdd(const char16_t* name, quvoJsonValue_C* value) {
    return ObjectAddPair(std::u16string(name ? name : u""), value);
}

bool quvoJsonValue_C::ObjectAddPair(const std::u16string& name, quvoJsonValue_C* value) {
    // All refusals come before the pointer is wrapped, so on false the value still belongs to the
    // caller. The JSON reader depends on this when it meets a duplicate name.
    if (fType != kJsonObject || !value || fContent.object->count(name)) return false;
    return StoreMember(name, std::unique_ptr<quvoJsonValue_C>(value));
}

bool quvoJsonValue_C::ObjectAddCopy(const char16_t* name, const quvoJsonValue_C* value) {
    return ObjectAddCopy(std::u16string(name ? name : u""), value);
}

bool quvoJsonValue_C::ObjectAddCopy(const std::u16string& name, const quvoJsonValue_C* value) {
    // The name is looked up before the deep copy, so a duplicate costs no copying and the first
    // member stays.
    if (fType != kJsonObject || !value || fContent.object->count(name)) return false;
    auto copy = std::make_unique<quvoJsonValue_C>();
    copy->CopyFrom(value);
    return StoreMember(name, std::move(copy));
}

// Looking up a missing name adds an untyped member, so this is not a pure read. The object keeps
// ownership, and the pointer stays valid while other members are added, until this one is removed
// or the object's content is replaced.
quvoJsonValue_C* quvoJsonValue_C::FindOrAddMember(std::u16string name) {
    if (fType != kJsonObject) return nullptr;
    auto& slot = (*fContent.object)[std::move(name)];
    // A new name comes with a null slot, which is filled at once because AppendText dereferences
    // every member without a test.
    if (!slot) slot = std::make_unique<quvoJsonValue_C>();
    return slot.get();
}

quvoJsonValue_C* quvoJsonValue_C::ObjectGet(const char16_t* name) {
    return FindOrAddMember(name ? name : u"");
}

quvoJsonValue_C* quvoJsonValue_C::ObjectGet(const char* name) {
    return FindOrAddMember(WidenCp1252(name));
}

// Destroys the member with its subtree, so pointers that ObjectGet returned for it must no longer
// be used.
bool quvoJsonValue_C::ObjectRemove(const char16_t* name) {
    if (fType != kJsonObject) return false;
    return fContent.object->erase(name ? name : u"") > 0;
}

// Text is not parsed: a string holding 12 gives def, as do arrays, objects and untyped values.
// Doubles lose their fraction toward zero, so -2.7 gives -2.
int64_t quvoJsonValue_C::GetInt64(int64_t def) const {
    switch (fType) {
        case kJsonLiteral:
            if (*fContent.literal == kJsonTrue) return 1;
            if (*fContent.literal == kJsonFalse || *fContent.literal == kJsonNull) return 0;
            return def;
        case kJsonDouble: {
            // Out of range a plain cast is undefined: saturate instead.
            const double value = std::trunc(*fContent.number);
            if (std::isnan(value)) return def;
            // The bound is 2^63, which a double holds exactly, while INT64_MAX would round up to
            // it. The lower bound -2^63 is itself a valid result, hence the strict comparison
            // there.
            if (value >= 9223372036854775808.0) return INT64_MAX;
            if (value < -9223372036854775808.0) return INT64_MIN;
            return static_cast<int64_t>(value);
        }
        case kJsonInteger:
            return *fContent.integer;
        default:
            return def;
    }
}

// Literals give def here, although GetInt64 turns them into 1 or 0. Integers beyond 2^53 may be
// rounded: 9007199254740993 becomes 9007199254740992.
double quvoJsonValue_C::GetDouble(double def) const {
    if (fType == kJsonDouble) return *fContent.number;
    if (fType == kJsonInteger) return static_cast<double>(*fContent.integer);
    return def;
}

// The default text stands in only when this value itself is untyped or holds an unknown literal
// code; children are written with an empty default.
std::u16string quvoJsonValue_C::ToString(const char16_t* defaultText, bool quoteStrings) const {
    std::u16string out;
    AppendText(out, defaultText, quoteStrings);
    return out;
}

void quvoJsonValue_C::AppendText(std::u16string& out, const char16_t* defaultText,
                                 bool quoteStrings) const {
    // Chosen by this value's own fPretty, so a nested container follows its own flag and not its
    // parent's.
    const char16_t* separator = fPretty ? u" , \n" : u" , ";
    switch (fType) {
        case kJsonString:
        case kJsonString2:
            out += quoteStrings ? quvoJsonQuote(*fContent.text) : *fContent.text;
            return;
        case kJsonLiteral:
            switch (*fContent.literal) {
                case kJsonTrue:
                    out += u"true";
                    return;
                case kJsonFalse:
                    out += u"false";
                    return;
                case kJsonNull:
                    out += u"null";
                    return;
                default:
                    break;
            }
            break;
        case kJsonDouble:
            AppendDouble(out, *fContent.number);
            return;
        case kJsonInteger:
            AppendInteger(out, *fContent.integer);
            return;
        case kJsonArray: {
            // The blanks are part of the text: an array of 1 and 2 gives " [ 1 , 2 ] ", including
            // the outer ones.
            out += u" [ ";
            bool first = true;
            for (const auto& item : *fContent.array) {
                if (!first) out += separator;
                first = false;
                item->AppendText(out, u"", quoteStrings);
            }
            out += u" ] ";
            return;
        }
        case kJsonObject: {
            out += u" { ";
            bool first = true;
            for (const auto& [name, member] : *fContent.object) {
                if (!first) out += separator;
                first = false;
                // Names are quoted and escaped even when quoteStrings is false; that flag affects
                // string values only.
                out += quvoJsonQuote(name);
                out += u" : ";
                member->AppendText(out, u"", quoteStrings);
            }
            out += u" } ";
            return;
        }
        default:
            break;
    }
    // Reached by untyped values and unknown literal codes. A null default adds nothing.
    if (defaultText) out += defaultText;
}
