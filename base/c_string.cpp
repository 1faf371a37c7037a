#include "base/c_string.h"

int quvoStrLen(const char*) {
    return 0;
}
int quvoWcsLen(const char16_t*) {
    return 0;
}
char* quvoStrCpy(char* t, const char*) {
    return t;
}
char16_t* quvoWcsCpy(char16_t* t, const char16_t*) {
    return t;
}
char* quvoStrNCpy(char* t, const char*, int) {
    return t;
}
char16_t* quvoWcsNCpy(char16_t* t, const char16_t*, int) {
    return t;
}
char16_t* quvoWcsCat(char16_t* t, const char16_t*) {
    return t;
}
char16_t* quvoWcsNCat(char16_t* t, const char16_t*, int) {
    return t;
}
char* quvoStrDup(const char*) {
    return nullptr;
}
char16_t* quvoWcsDup(const char16_t*) {
    return nullptr;
}
int quvoAtoi(const char*) {
    return 0;
}
double quvoAtof(const char*) {
    return 0;
}
int quvoWtoi(const char16_t*) {
    return 0;
}
double quvoWtof(const char16_t*) {
    return 0;
}
const char* quvoStrChr(const char*, char) {
    return nullptr;
}
const char16_t* quvoWcsChr(const char16_t*, char16_t) {
    return nullptr;
}
const char* quvoStrRChrFrom(const char*, const char*, char) {
    return nullptr;
}
const char16_t* quvoWcsRChrFrom(const char16_t*, const char16_t*, char16_t) {
    return nullptr;
}
const char* quvoStrStr(const char*, const char*) {
    return nullptr;
}
const char16_t* quvoWcsStr(const char16_t*, const char16_t*) {
    return nullptr;
}
const char* quvoStrRStr(const char*, const char*) {
    return nullptr;
}
const char16_t* quvoWcsRStr(const char16_t*, const char16_t*) {
    return nullptr;
}
bool quvoStrEqual(const char*, const char*) {
    return false;
}
bool quvoWcsEqual(const char16_t*, const char16_t*, bool) {
    return false;
}
const char* quvoStrSkipBlanks(const char*, int) {
    return nullptr;
}
bool quvoIsDigitW(char16_t) {
    return false;
}
char16_t quvoWcToLowerAscii(char16_t c) {
    return c;
}
char16_t quvoFoldLatin1Accent(char16_t c) {
    return c;
}
char16_t quvoWcFoldLower(char16_t c) {
    return c;
}
char quvoWcToAscii(char16_t c) {
    return static_cast<char>(c);
}
const char* quvoWideToAsciiStatic(const char16_t*) {
    return "";
}
const char16_t* quvoAsciiToWideStatic(const char*) {
    return u"";
}
const char16_t* quvoFoldAccentsStatic(const char16_t*) {
    return u"";
}
