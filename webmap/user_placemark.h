// The placemark a user puts on the web map with the add tool: in the open project, of the
// project's "Place Mark" type, with a style of its own that shows the user's icon.
#pragma once

struct UserAddPOIArgs;
struct wivPOI_C;
class wivProjectDB;

// The icon of placemarks users add, looked for in the project's icons and taken from the
// program's when the project has none.
constexpr char16_t kUserCreatedIcon[] = u"user_create";

// chinaMap: the position was picked on the China map and moves back to GPS. Null when no
// project is open or the store refused the placemark.
wivPOI_C* MapPane_CreateUserPlacemark(wivProjectDB* db, const UserAddPOIArgs& args, bool chinaMap);
