// Saves what a window shows as a BMP file.
#pragma once

class QWidget;

// Writes the window's pixels (whole: the widget with its frame; otherwise its contents area)
// into a 24-bit bottom-up BMP file at path. Failures are shown to the user in a message box.
void SaveWindowBitmap(QWidget* window, const char16_t* path, bool whole);
