// The cursors of the area map: the look of the program's cursor resources, and which one each
// mouse mode shows.
#pragma once

#include <Qt>

// The resource over an object or a button.
constexpr int kAreaMapCursorOverObject = 135;

Qt::CursorShape AreaMap_CursorShape(int resource);
// The cursor resource of the mouse mode (in add point mode, of the add sub-mode); 0 for the
// arrow.
int AreaMap_ModeCursor(int mouseMode, int addSubMode);
