// Saves what a window shows as a BMP or JPEG file.
#pragma once

class QWidget;

// Writes the window's pixels (whole: the widget with its frame; otherwise its contents area)
// into a 24-bit bottom-up BMP file at path. Failures are shown to the user in a message box;
// each returns whether the file was written.
bool SaveWindowBitmap(QWidget* window, const char16_t* path, bool whole);
// The same as a JPEG file of quality 99 (24-bit colour, or grey when the window is grey).
bool SaveWindowJpeg(QWidget* window, const char16_t* path, bool whole);
// JPEG when the path's extension is "jpg" or "jpeg" in any case, else BMP; always to the path.
bool SaveWindowPicture(QWidget* window, const char16_t* path, bool whole);
