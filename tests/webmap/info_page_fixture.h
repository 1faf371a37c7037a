// The open project of the information page tests: the program's project manager with a project
// in a temporary workspace, its icon pool and attached files, types with fields of every value
// type, and helpers that make placemarks and routes through the store's own operations.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program_resources.h"
#include "platform/image/qt_image_kit.h"
#include "platform/image_kit.h"
#include "store/objects/field_definition.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/map_record.h"
#include "store/objects/poi.h"
#include "store/objects/property.h"
#include "store/objects/record_links.h"
#include "store/objects/store_lists.h"
#include "store/objects/type_record.h"
#include "store/objects/view_point.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_list.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_resources.h"
#include "store/projects/project_result.h"
#include "store/records/object_kinds.h"
#include "store/values/geo_pos.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"
#include "webmap/file_url.h"
#include "webmap/obj_info_stylize.h"

namespace infopage {

using testsupport::N;
using testsupport::U;

inline wivGeoPos Pos(double lon, double lat) {
    wivGeoPos p;
    wivGeoPos_Set(p, lon, lat, 10);
    return p;
}

inline wivPoint NoPixel() {
    wivPoint p;
    wivPoint_Set(p, 0, 0);
    return p;
}

// The program's resources in the source tree: its string table and the pages' own files.
inline std::string ResourceFolder() {
    return std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources";
}

class InfoPageProject : public testing::Test {
  protected:
    void SetUp() override {
        platform::InstallQtImageKit();
        SetProgramResourceFolder(ResourceFolder());
        CProjectMgr& mgr = CProjectMgr::g_PrjMgr();
        InstallProjectResources(mgr);
        std::filesystem::create_directory(tmp.File("program"));
        mgr.InitWorkspace(U(tmp.File("program")));
        ASSERT_EQ(mgr.SetWorkspacePath(U(tmp.File("ws"))), kPrjOK);
        std::u16string name = u"Trip";
        int32_t result = -1;
        ASSERT_NE(mgr.CreateNewProject(name, result, false), nullptr);
        // An icon in the project's pool: the pool lists what the project folder holds when
        // the project opens.
        ASSERT_TRUE(platform::GetImageKit()->SaveJpeg(platform::RasterImage::Make(16, 16),
                                                      U(tmp.File("ws/Trip/icon/pin.png"))));
        ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
        ASSERT_NE(mgr.OpenProject(u"Trip", result), nullptr);
        db = mgr.GetActiveDB();
        ASSERT_NE(db, nullptr);
        placeMark = FirstType(kKindPOI);
        route = FirstType(kKindLine);
        ASSERT_NE(placeMark, nullptr);
        ASSERT_NE(route, nullptr);
    }
    void TearDown() override {
        CProjectMgr::g_PrjMgr().CloseActiveProject();
        platform::SetImageKit(nullptr);
        SetProgramResourceFolder("");
    }

    wivStore* store() const { return db->GetStore(); }
    wivType_C* FirstType(int kind) const {
        wivObjList types;
        wivStore_ListAll(store(), types, kKindTypeD);
        for (wivObject_C* t : wivObjList_Records(types)) {
            auto* type = static_cast<wivType_C*>(t);
            if (wivType_GetObjKind(type) == kind && !wivType_GetParent(type)) return type;
        }
        return nullptr;
    }
    wivType_C* SubType(const char16_t* name, const char16_t* icon, wivType_C* parent) const {
        return wivStore_CreateType(store(), name, icon, parent, nullptr, 0, false);
    }
    wivFieldDef_C* Field(wivType_C* type, const char16_t* name, uint8_t valueType) const {
        wivFieldDef_C* def = wivValD_Create(store(), name, type, valueType, nullptr, false);
        EXPECT_NE(def, nullptr);
        return def;
    }
    wivValue_C* Value(const wivObject_C* obj, wivFieldDef_C* def, const char16_t* text) const {
        wivValue_C* value = wivVal_CreateIn(store(), text, obj, def);
        EXPECT_NE(value, nullptr);
        return value;
    }
    wivPOI_C* Placemark(const char16_t* name, wivType_C* type, double lon = 121.5,
                        double lat = 25.5, const wivMap_C* map = nullptr) const {
        wivPOI_C* poi = wivPOI_Create(db, name, type, NoPixel(), Pos(lon, lat), map, 0);
        EXPECT_NE(poi, nullptr);
        return poi;
    }
    // A route along the equator of that length.
    wivLine_C* Route(const char16_t* name, wivType_C* type, double km,
                     const wivMap_C* map = nullptr) const {
        wivLine_C* line = wivLine_Create(db, name, type, map, nullptr);
        EXPECT_NE(line, nullptr);
        const double lon = km / GeoDistanceKm(0, 0, 1, 0);
        for (double at : {0.0, lon}) {
            EXPECT_NE(wivWayPoint_Create(db, {line, NoPixel(), Pos(at, 0)}, nullptr), nullptr);
        }
        return line;
    }
    wivViewPoint_C* Stop(wivLine_C* line, const wivPOI_C* poi) const {
        wivViewPoint_C* vp = wivVP_Create(store(), u"stop", nullptr, line, poi,
                                          wivLine_GetLastWayPoint(line), nullptr);
        EXPECT_NE(vp, nullptr);
        return vp;
    }

    // A file attached to the open project since it was opened.
    std::string Attach(const std::string& name, const std::string& bytes) {
        const std::string path = tmp.File("program/ActiveProject/Trip/attachfile/" + name);
        EXPECT_TRUE(testsupport::WriteBytes(path, bytes));
        ProjectList& list = CProjectMgr::g_PrjMgr().GetAttachmentList();
        ProjectList_Add(list, U(name), U(std::filesystem::path(name).extension().string()));
        list.entries[list.count - 1].state = 1;
        return path;
    }
    // An attached JPEG picture of that width.
    void AttachPicture(const std::string& name, int width) {
        const std::string path = Attach(name, "");
        ASSERT_TRUE(
            platform::GetImageKit()->SaveJpeg(platform::RasterImage::Make(width, 8), U(path)));
    }

    // The page as UTF-8, with the temporary folder written as "{tmp}" and the resource folder
    // as "{res}", so that it does not depend on where the test runs.
    std::string Page(const wivPOI_C* poi, int latLongUnit = 1) const {
        CObjInfoStylize builder(poi);
        builder.m_nLatLongUnit = latLongUnit;
        return Built(builder);
    }
    std::string Page(wivLine_C* line, int distanceUnit = 0) const {
        CObjInfoStylize builder(line);
        builder.m_nDistanceUnit = distanceUnit;
        return Built(builder);
    }
    // The rows of the page's table after its type row.
    template <class Object>
    std::string FieldRows(Object* obj) const {
        const std::string page = Page(obj);
        const std::string typeRowEnd = "</span></span></td></tr>";
        size_t start = page.find(typeRowEnd);
        const size_t end = page.rfind("</table>");
        if (start == std::string::npos || end == std::string::npos) return "<no table>";
        start += typeRowEnd.size();
        return page.substr(start, end - start);
    }

    testsupport::TempFolder tmp;
    wivProjectDB* db = nullptr;
    wivType_C* placeMark = nullptr;
    wivType_C* route = nullptr;

  private:
    // Every place of the folder's file address in the page.
    static void Replace(std::string& page, const std::string& folder, const char* placeholder) {
        const std::string address = N(FileUrl(U(folder))).substr(7);
        for (size_t at = page.find(address); at != std::string::npos; at = page.find(address, at)) {
            page.replace(at, address.size(), placeholder);
        }
    }
    std::string Built(CObjInfoStylize& builder) const {
        std::u16string text = u"left over";
        builder.BuildPage(text);
        std::string page = N(text);
        Replace(page, tmp.path(), "{tmp}");
        Replace(page, ResourceFolder(), "{res}");
        return page;
    }
};

}  // namespace infopage
