#include "webmap/user_placemark.h"

#include <string>

#include "store/objects/field_value.h"
#include "store/objects/poi.h"
#include "store/objects/visual_style.h"
#include "store/projects/icon_pool.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/values/china_grid.h"
#include "webmap/map_pane_commands.h"

namespace {

// The style's icon: the project's user icon, imported from the program's when it lacks one.
// Looked at anew for every placemark, since each project has icons of its own.
void SetUserCreatedIcon(wivVStyle_C* style) {
    ProjectIconMgr& icons = ProjectIconMgr::Instance();
    if (icons.GetIconPath(kUserCreatedIcon).empty() &&
        icons.ImportSystemIcon(kUserCreatedIcon).empty())
        return;
    wivVStyle_SetIconName(style, (std::u16string(kUserCreatedIcon) + u".png").c_str());
}

}  // namespace

wivPOI_C* MapPane_CreateUserPlacemark(wivProjectDB* db, const UserAddPOIArgs& args, bool chinaMap) {
    if (!db || !db->IsOpen()) return nullptr;
    wivGeoPos pos;
    wivGeoPos_Set(pos, args.longitude, args.latitude, kGeoNoValue);
    if (chinaMap) pos = ChinaGrid_RemoveOffset(pos);
    wivPoint mapPos;
    wivPoint_Set(mapPos, 0, 0);
    wivPOI_C* poi =
        wivPOI_Create(db, args.name.c_str(), FindOrCreatePlaceMarkType(), mapPos, pos, nullptr, 0);
    if (!poi) return nullptr;
    if (wivVStyle_C* style = wivObj_EnsureOwnVStyle(db->GetStore(), poi)) SetUserCreatedIcon(style);
    if (!args.description.empty()) wivObj_SetDescriptionIfChanged(poi, args.description.c_str());
    return poi;
}
