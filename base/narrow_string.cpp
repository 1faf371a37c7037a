#include "base/narrow_string.h"

quvoAStr_C::quvoAStr_C(const char*) {}
quvoAStr_C::quvoAStr_C(const char16_t*) {}
quvoAStr_C::quvoAStr_C(const char*, int, int, bool) {}
quvoAStr_C::quvoAStr_C(const quvoAStr_C&) {}
quvoAStr_C::quvoAStr_C(quvoAStr_C&&) noexcept {}
quvoAStr_C& quvoAStr_C::operator=(const quvoAStr_C&) {
    return *this;
}
quvoAStr_C& quvoAStr_C::operator=(quvoAStr_C&&) noexcept {
    return *this;
}
quvoAStr_C& quvoAStr_C::operator=(const char*) {
    return *this;
}
void quvoAStr_C::Empty() {}
char quvoAStr_C::GetAt(int) const {
    return 0;
}
void quvoAStr_C::Assign(const char*) {}
void quvoAStr_C::Assign(const quvoAStr_C&) {}
void quvoAStr_C::Append(const char*) {}
void quvoAStr_C::Append(const quvoAStr_C&) {}
void quvoAStr_C::AppendChar(char) {}
quvoAStr_C quvoAStr_C::operator+(const char*) const {
    return {};
}
quvoAStr_C quvoAStr_C::operator+(const quvoAStr_C&) const {
    return {};
}
int quvoAStr_C::Format(const char*, ...) {
    return 0;
}
int quvoAStr_C::FormatV(const char*, va_list) {
    return 0;
}
int quvoAStr_C::EstimateFormat(const char*, va_list) {
    return 0;
}
int quvoAStr_C::Find(const char*, int) const {
    return -1;
}
int quvoAStr_C::Find(const quvoAStr_C&, int) const {
    return -1;
}
int quvoAStr_C::FindChar(char, int) const {
    return -1;
}
quvoAStr_C quvoAStr_C::Mid(int, int) const {
    return {};
}
int quvoAStr_C::ToInt() const {
    return 0;
}
void quvoAStr_C::Trim() {}
void quvoAStr_C::TrimLeft() {}
void quvoAStr_C::TrimRight() {}
void quvoAStr_C::MakeLower() {}
void quvoAStr_C::KeepLetters(bool) {}
bool quvoAStr_C::IsNumber() const {
    return false;
}
bool quvoAStr_C::IsGreater(const quvoAStr_C&) const {
    return false;
}
int quvoAStr_C::Split(char***, char) const {
    return 0;
}
int quvoAStr_C::Tokenize(char***, const char*) const {
    return 0;
}
void quvoAStr_C::FreeSplit(char***) {}
bool quvoAStr_C::Reserve(int, bool) {
    return false;
}
void quvoAStr_C::FreeBuffer() {}
void quvoAStr_C::Take(char*, int) {}
