// The planner's project "plannerPrj" made afresh in a temporary workspace and open, a list of
// plans to work on, routes drawn along the equator, and sqlite3 to read the stored fields.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "planner/plan_model.h"
#include "planner/planner_project.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_result.h"
#include "store/records/object_records.h"
#include "store/terrain/elevation_tiles.h"
#include "tests/store/store_test_util.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace plannertest {

using testsupport::N;
using testsupport::U;

// Degrees of arc a kilometre, as the store measures distances.
constexpr double kDegPerKm = 1.0 / (60.0 * 1.1515 * 1.609344);

// A place given in kilometres north and east of (0, 0).
struct KmPoint {
    double north;
    double east;
};

// A tile of the elevation grid at one height everywhere, at a path below "DTED" of the workspace
// such as "e007/n45/006_000.dt".
inline void PutTile(const std::string& workspace, const std::string& relative, int16_t height) {
    std::string bytes;
    for (int i = 0; i < kDtedTileSamples; ++i) {
        bytes.push_back(static_cast<char>(height & 0xFF));
        bytes.push_back(static_cast<char>(height >> 8));
    }
    const std::filesystem::path path = std::filesystem::path(workspace) / "DTED" / relative;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(testsupport::WriteBytes(path.string(), bytes));
}

class PlannerTest : public testing::Test {
  protected:
    void SetUp() override {
        mgr.SetDocument(&document);
        std::filesystem::create_directory(tmp.File("program"));
        mgr.InitWorkspace(U(tmp.File("program")));
        ASSERT_EQ(mgr.SetWorkspacePath(U(tmp.File("ws"))), kPrjOK);
        std::u16string name = kPlannerProjectName;
        int32_t result = -1;
        ASSERT_NE(mgr.CreateNewProject(name, result), nullptr);
        ASSERT_EQ(N(name), "plannerPrj");
    }
    void TearDown() override {
        plans.clear();
        mgr.CloseActiveProject();
        mgr.SetDocument(nullptr);
    }

    wivProjectDB* DB() { return mgr.GetActiveDB(); }

    // sqlite3's answer on the working copy, everything committed first.
    std::string Sql(const std::string& query) {
        EXPECT_TRUE(mgr.GetProjectDoc()->Commit());
        return storetest::Sqlite3Tool(N(mgr.GetActiveProjectPath()) + "ulvouser.poi", query);
    }
    // The stored text of an object's field, "<none>" without a value record.
    std::string Field(const wivObject_C* obj, const std::string& name) {
        const std::string rows = Sql(
            "SELECT 'v:' || v.fValue FROM Val v JOIN ValD d ON v.fEndID = d.fID WHERE v.fZero = 0 "
            "AND v.fStartType = " +
            std::to_string(obj->m_kind) + " AND v.fStartID = " + std::to_string(wivObj_GetId(obj)) +
            " AND d.fName = '" + name + "';");
        if (rows.empty()) return "<none>";
        return rows.substr(2, rows.size() - 3);  // without "v:" and the line end
    }

    // Vertices appended to the line at places given in km from (0, 0).
    void AddVertices(wivLine_C* line, const std::vector<KmPoint>& points, double altitude = 0) {
        for (const KmPoint& p : points) {
            wivGeoPos pos;
            wivGeoPos_Set(pos, p.east * kDegPerKm, p.north * kDegPerKm, altitude);
            ASSERT_NE(wivWayPoint_Create(DB(), wivNewWayPoint(line, wivPoint{}, pos), nullptr),
                      nullptr);
        }
    }
    // Vertices every km along the equator from 0 to km.
    void AddEquatorVertices(wivLine_C* line, int km) {
        std::vector<KmPoint> points;
        for (int i = 0; i <= km; ++i) points.push_back({0, static_cast<double>(i)});
        AddVertices(line, points);
    }

    CPlanProject* NewPlan(const std::string& name) { return PlanList_CreatePlan(plans, U(name)); }
    CPlaceMark* AddPlacemarkAt(CPlanProject* plan, const std::string& name, CPlanRoute* route,
                               KmPoint at, double altitude = 0) {
        return plan->AddPlacemark(U(name), route, at.north * kDegPerKm, at.east * kDegPerKm,
                                  altitude);
    }

    CProjectMgr& mgr = CProjectMgr::g_PrjMgr();
    storetest::ModifiedDocument document;
    testsupport::TempFolder tmp;
    PlanList plans;
};

}  // namespace plannertest
