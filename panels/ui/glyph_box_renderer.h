// The drawing of destination glyphs: a character in black on white, 9 points of the device
// cells' font without smoothing, into a 20 x 20 picture (a pixel is black when its red is 0).
#pragma once

#include "panels/dest_glyphs.h"

void RenderGlyphBox(char16_t character, int left, int right, GlyphBox& box);
