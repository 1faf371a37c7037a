// The objects of the open project as commands find them by kind and id.
#pragma once

#include <cstdint>

class wivProjectDB;
struct wivObject_C;

// The open project's database; null when no project is open.
wivProjectDB* ActiveProjectDB();
// The live object of that kind and id in the open project; null when there is none (an id out
// of the store's range included), or when no project is open.
wivObject_C* FindActiveObject(uint8_t kind, int64_t id);
