// Widening of 8-bit text by the Windows-1252 code page, the code page that the 8-bit JSON
// inputs and names of this system are written in.
#pragma once

// The UTF-16 unit of a Windows-1252 byte. The five bytes that the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the unit of the same value.
char16_t quvoByteToWide(unsigned char byte);

// Widens at most n - 1 bytes of text (never past its terminator) into target, terminates the
// target and returns the number of units written. A null text counts as empty; a null target or
// n below 1 writes nothing and gives 0.
int quvoAsciiToWideN(char16_t* target, const char* text, int n);
