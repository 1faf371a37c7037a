#include "base/wide_string.h"

quvoWStr_C::quvoWStr_C(const char16_t*) {}
quvoWStr_C::quvoWStr_C(const char*) {}
quvoWStr_C::quvoWStr_C(const quvoWStr_C&) {}
quvoWStr_C::quvoWStr_C(quvoWStr_C&&) noexcept {}
quvoWStr_C& quvoWStr_C::operator=(const quvoWStr_C&) {
    return *this;
}
quvoWStr_C& quvoWStr_C::operator=(quvoWStr_C&&) noexcept {
    return *this;
}
quvoWStr_C& quvoWStr_C::operator=(const char16_t*) {
    return *this;
}
void quvoWStr_C::Empty() {}
char16_t quvoWStr_C::GetAt(int) const {
    return 0;
}
void quvoWStr_C::Assign(const char16_t*) {}
void quvoWStr_C::AssignN(const char16_t*, int) {}
void quvoWStr_C::Append(const char16_t*) {}
void quvoWStr_C::Append(const quvoWStr_C&) {}
void quvoWStr_C::AppendChar(char16_t) {}
int quvoWStr_C::Format(const char16_t*, ...) {
    return 0;
}
int quvoWStr_C::FormatV(const char16_t*, va_list) {
    return 0;
}
int quvoWStr_C::EstimateFormat(const char16_t*, va_list) {
    return 0;
}
int quvoWStr_C::Find(const char16_t*, int) const {
    return -1;
}
void quvoWStr_C::Replace(const char16_t*, const char16_t*) {}
quvoWStr_C quvoWStr_C::Mid(int, int) const {
    return {};
}
int quvoWStr_C::ToInt() const {
    return 0;
}
void quvoWStr_C::Trim(char16_t) {}
void quvoWStr_C::TrimLeft(char16_t) {}
void quvoWStr_C::TrimRight(char16_t) {}
void quvoWStr_C::MakeLower() {}
void quvoWStr_C::FoldLetters() {}
int quvoWStr_C::Split(char16_t***, const char16_t*) const {
    return 0;
}
void quvoWStr_C::FreeSplit(char16_t***) {}
bool quvoWStr_C::Reserve(int, bool) {
    return false;
}
void quvoWStr_C::FreeBuffer() {}
void quvoWStr_C::EscapeHtml() {}
void quvoWStr_C::StripTags() {}
void quvoWStr_C::EscapeJs() {}
void quvoWStr_C::Take(char16_t*, int) {}
