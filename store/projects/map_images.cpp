/*
 * Ties map records to their pictures through the title of an entry in the image grid list, which
 * is also the map's file text. Inserting and replacing both take a new entry, build the grid in
 * its folder and only then touch a map; finding a picture goes from the title back to the folder.
 * Attached files are looked up apart from this, in the manager's own list.
 */
#include "store/projects/map_images.h"

#include "platform/text_case.h"
#include "store/objects/map_record.h"
#include "store/projects/image_grid.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_paths.h"
#include "store/projects/project_resources.h"
#include "store/records/object_store.h"

namespace {

ImageGridList& Grids() {
    return ProjectImageGridFolder::Instance().List();
}

}  // namespace

wivMap_C* InsertMapImage(CProjectMgr& manager, const std::u16string& source, int32_t& result) {
    // Set to failure first, so that each early return below reports it; only a map that was made
    // changes it to 0.
    result = kPrjErrMapImage;
    const std::u16string title = Grids().AddEntry(source);
    if (title.empty()) return nullptr;
    if (!ImageGrid_Build(Grids().GetEntryPath(title), source)) return nullptr;
    wivProjectDB* db = manager.GetActiveDB();
    if (!db || !db->IsOpen()) return nullptr;
    wivMap_C* map = wivMap_Create(db->GetStore(), title.c_str(), title.c_str(), nullptr, nullptr);
    if (map) result = 0;
    return map;
}

int32_t ReplaceMapImage(wivMap_C* map, const std::u16string& source) {
    if (!map) return kPrjErrMapImage;
    // The new grid is made before the old one is given up: a picture that cannot be read must
    // not cost the map the picture it has (its grid would go at the next save).
    const std::u16string title = Grids().AddEntry(source);
    if (title.empty()) return kPrjErrMapImage;
    if (!ImageGrid_Build(Grids().GetEntryPath(title), source)) {
        // No map refers to the entry just added, so it is taken back out.
        Grids().RemoveEntry(title);
        return kPrjErrMapImage;
    }
    const char16_t* old = wivMap_GetFile(map);
    // Must come before wivMap_SetFile, after which the map no longer names its old entry.
    if (old && *old) Grids().RemoveEntry(old);
    wivMap_SetFile(map, title.c_str());
    return 0;
}

std::u16string GetMapImagePath(const wivMap_C* map) {
    const char16_t* file = map ? wivMap_GetFile(map) : nullptr;
    if (!file || !*file) return u"";
    const std::u16string folder = Grids().GetEntryPath(file);
    if (folder.empty()) return u"";
    const std::u16string path = JoinPath(folder, u"full", false);
    if (!wivPath_IsFile(path.c_str())) ImageGrid_RebuildFullImage(folder);
    return path;
}

std::u16string GetAttachmentPath(CProjectMgr& manager, const std::u16string& name) {
    const ProjectList& list = manager.GetAttachmentList();
    for (int32_t i = 0; i < list.count; ++i) {
        const ProjectListEntry& entry = list.entries[i];
        // A removed entry is passed over without ending the search, so a later one of the same
        // name can still be found.
        if (entry.state == 2 || !platform::EqualNoCase(entry.name, name)) continue;
        const std::u16string& root =
            entry.state == 1 ? manager.GetActiveProjectPath() : manager.GetProjectFolder();
        // Uses the entry's own spelling: a request for "PLAN.PDF" gives the path of a listed
        // "plan.pdf".
        return JoinPath(JoinPath(root, u"attachfile", false), entry.name, false);
    }
    return u"";
}
