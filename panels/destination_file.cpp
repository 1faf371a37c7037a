// Destination files (".dst"): a project package holding a small project made only of
// destinations. An export copies the destinations into a fresh project and packs it; an import
// unpacks a file and copies its destinations into the open project. The fresh and the unpacked
// project live in a private temporary folder, never in the user's workspace, and go with it.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/project_objects.h"
#include "panels/destination_db.h"
#include "platform/temp_folder.h"
#include "platform/utf16.h"
#include "platform/whole_file.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/field_definition.h"
#include "store/objects/field_value.h"
#include "store/objects/journal_restore.h"
#include "store/objects/poi.h"
#include "store/objects/visual_style.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_package.h"
#include "store/projects/project_paths.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/records/store_journal.h"

namespace {

constexpr char16_t kDestTypeName[] = u"Dest";
constexpr char16_t kDestStyleIcon[] = u"destination.png";
constexpr char16_t kExportProject[] = u"TmpWSForExport";
constexpr char16_t kImportProject[] = u"TmpWSForImport";

// A private folder that serves as the workspace of a project manager of its own for the time
// of one exchange, and goes with everything in it when the exchange ends.
class ExchangeFolder {
  public:
    ExchangeFolder() : m_folder(platform::MakeUniqueTempFolder()) {
        m_ready = !m_folder.empty() && m_manager.SetWorkspacePath(m_folder) == 0;
    }
    ~ExchangeFolder() {
        std::error_code ec;
        if (!m_folder.empty()) std::filesystem::remove_all(platform::ToUtf8(m_folder), ec);
    }
    ExchangeFolder(const ExchangeFolder&) = delete;
    ExchangeFolder& operator=(const ExchangeFolder&) = delete;

    bool IsReady() const { return m_ready; }
    CProjectMgr& Manager() { return m_manager; }
    // The project folder of the name, with a trailing separator.
    std::u16string ProjectFolder(const std::u16string& name) const {
        return JoinPath(m_manager.GetWorkspacePath(), name, true);
    }
    std::u16string File(const std::u16string& name) const { return m_folder + u'/' + name; }

  private:
    std::u16string m_folder;
    CProjectMgr m_manager;
    bool m_ready = false;
};

// Copies the file onto the target as a whole: the target holds all of it or stays as it was.
bool CopyWhole(const std::u16string& source, const std::u16string& target) {
    std::ifstream in(platform::ToUtf8(source), std::ios::binary);
    platform::WholeFileWriter out;
    if (!in || !out.Open(platform::ToUtf8(target))) return false;
    std::vector<char> chunk(64 * 1024);
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        if (!out.Write(std::string_view(chunk.data(), static_cast<size_t>(in.gcount()))))
            return false;
    }
    return !in.bad() && out.Commit();
}

}  // namespace

bool DestinationDB::ExportFile(const std::u16string& path, const std::vector<DestEntry*>& entries) {
    if (!ActiveProjectDB()) return false;
    ExchangeFolder folder;
    std::u16string name = kExportProject;
    if (!folder.IsReady() || !folder.Manager().MakeUniqueProjectName(name)) return false;
    {
        wivProjectDoc_C doc;
        wivProjectDB* target = doc.Create(folder.ProjectFolder(name).c_str(), 0);
        if (!target) return false;
        for (const DestEntry* entry : entries) {
            const wivPOI_C* poi = entry ? entry->GetPoi() : nullptr;
            if (poi && !CopyDestination(poi, target)) return false;
        }
        if (!doc.Commit()) return false;
        doc.Close();
    }
    // Packed beside the project first: a package that could not be written whole never
    // reaches the target.
    const std::u16string packed = folder.File(u"package.dst");
    if (ExportProjectPackage(folder.Manager(), name, packed) != 0) return false;
    return CopyWhole(packed, path);
}

bool DestinationDB::ImportFile(const std::u16string& path) {
    wivProjectDB* db = ActiveProjectDB();
    ExchangeFolder folder;
    if (!db || !folder.IsReady()) return false;
    const std::u16string wanted = kImportProject;
    int32_t code = 0;
    const std::u16string name = ImportProjectPackage(folder.Manager(), path, code, false, &wanted);
    if (code != 0) return false;
    wivProjectDoc_C doc;
    wivProjectDB* source = doc.Open(folder.ProjectFolder(name).c_str());
    if (!source) return false;
    const wivType_C* type = FindTypeIn(source, kKindPOI, kDestTypeName, true);
    if (!type) return true;
    wivObjList pois;
    wivProjectDB_ListPOIs(source, pois, nullptr, wivGeoBox());
    const RouteTextHolder before = RouteHolder();
    // All or nothing: a destination that cannot be copied whole takes with it all the import
    // made before it, the copies and the type and field definitions they needed, so that a
    // failed import leaves the project as it was.
    wivStoreJournal made;
    made.Start(db->GetStore());
    for (auto* pos = pois.GetHeadPosition(); pos;) {
        const auto* poi = static_cast<const wivPOI_C*>(pois.GetNext(pos));
        if (poi->fTypeID != wivObj_GetId(type)) continue;
        if (!CopyDestination(poi, db)) {
            wivJournal_Restore(made);
            return false;
        }
    }
    made.Stop();
    MarkStale();
    CarryRouteText(before);
    return true;
}

wivPOI_C* DestinationDB::CopyDestination(const wivPOI_C* source, wivProjectDB* target) {
    wivType_C* type = FindOrCreateTypeIn(target, kKindPOI, kDestTypeName);
    if (!source || !type) return nullptr;
    const char16_t* name = wivObj_GetName(source);
    wivPOI_C* copy = wivPOI_Create(target, name ? name : u"", type, wivPoint{},
                                   wivPOI_GetGeoPos(source), nullptr, 0);
    if (!copy) return nullptr;
    wivStore* store = target->GetStore();
    wivObjList values;
    wivObj_ListValues(source, values, nullptr, false);
    for (auto* pos = values.GetHeadPosition(); pos;) {
        const auto* value = static_cast<const wivValue_C*>(values.GetNext(pos));
        const wivFieldDef_C* def = wivVal_GetDef(value);
        if (!def) continue;
        wivFieldDef_C* same =
            wivValD_FindOrCreate(type, wivValD_GetName(def), wivValD_GetObjType(def), false);
        const char16_t* text = wivVal_GetText(value);
        if (!same || !wivVal_CreateIn(store, text ? text : u"", copy, same)) {
            wivPOI_Delete(copy);
            return nullptr;
        }
    }
    wivVStyle_SetIconName(wivObj_EnsureOwnVStyle(store, copy), kDestStyleIcon);
    return copy;
}
