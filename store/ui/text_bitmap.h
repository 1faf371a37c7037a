// Texts drawn into the 16 by 16 pixel monochrome cells of the device display.
#pragma once

class QImage;
class QString;

// The family of the cell font (DejaVu Sans from its file), loaded on first use.
QString CellFontFamily();

// Draws text on one line and fills out with n cells of 32 bytes (see TextCellsFromImage).
// Nothing happens without an application object (no fonts) or without a buffer.
void RenderTextBitmap(const char16_t* text, int n, unsigned char* out);

// Cell i takes the pixel columns 16i to 16i + 15 and the rows 1 to 16 of image: bytes 0 to 15
// are the columns of rows 1 to 8, bytes 16 to 31 those of rows 9 to 16, and bit k of a byte is
// set when the pixel in the band's row k is dark (red below 160). Zeroes the n * 32 bytes
// first; pixels outside the image count as light.
void TextCellsFromImage(const QImage& image, int n, unsigned char* out);
