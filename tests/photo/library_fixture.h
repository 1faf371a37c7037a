// Helpers of the photo library tests: an open project of the program's project manager with
// timed tracks, photo files with shot times set by exiftool, media files with their file times,
// a library of the test's own, and recorders of progress reports and bus events.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "photo/exif_date_time.h"
#include "photo/photo_manager.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/waypoint.h"
#include "store/projects/program_events.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc_listener.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_resources.h"
#include "tests/photo/photo_fixture.h"
#include "tests/store/store_test_util.h"

namespace phototest {

constexpr int64_t kTicksPerMinute = 600000000;

// The tests' clock: minutes after 2011-07-01 10:00:00.
inline uint64_t At(double minutes) {
    uint64_t start = 0;
    FileTimeFromFields(wivDateTime{2011, 7, 1, 10, 0, 0}, &start);
    return start + static_cast<uint64_t>(std::llround(minutes * kTicksPerMinute));
}

// Metres as degrees of latitude, as the store measures distances.
inline double NorthDegrees(double metres) {
    return metres / 1000.0 / 111.19492664455873;
}

struct TrackPoint {
    double minutes;
    double latitude;
    double longitude;
};

// The reports of a long operation; it answers false from report number cancelAt (counted from
// 1) on.
struct Progress {
    std::vector<int32_t> percents;
    std::vector<std::u16string> texts;
    size_t cancelAt = SIZE_MAX;

    static bool Report(int32_t percent, const std::u16string& text, void* self) {
        auto* me = static_cast<Progress*>(self);
        me->percents.push_back(percent);
        me->texts.push_back(text);
        return me->percents.size() < me->cancelAt;
    }
};

// The DBModified events on the program bus while it lives.
class BusRecorder {
  public:
    // {operation, deleted id} of each DBModified.
    std::vector<std::pair<int32_t, uint32_t>> changes;

  private:
    void OnDBModified(const EvtDBModified& change) {
        changes.emplace_back(change.operation, change.deletedId);
    }

    CEventListener<&BusRecorder::OnDBModified> m_events{this};
};

class LibraryTest : public testing::Test {
  protected:
    struct Document : prjDocListener_A {
        bool IsModified() const override { return true; }
        void SetModifiedFlag(bool) override {}
        void ShowMessage(const char16_t*) override {}
    };

    static CProjectMgr& Projects() { return CProjectMgr::g_PrjMgr(); }

    void SetUp() override {
        platform::InstallQtImageKit();
        SetExifTool(&tool);
        InstallProjectResources(Projects());
        std::filesystem::create_directories(dir.File("program/icon"));
        for (const char* icon : {"camera.png", "media.png", "flag.png"}) {
            testsupport::WriteBytes(dir.File("program/icon/") + icon, "icon");
        }
        Projects().InitWorkspace(U16(dir.File("program")));
        ASSERT_EQ(Projects().SetWorkspacePath(U16(dir.File("ws"))), 0);
        Projects().SetDocument(&document);
        std::u16string name = u"Trip";
        int32_t result = -1;
        ASSERT_NE(Projects().CreateNewProject(name, result, false), nullptr);
        library = std::make_unique<CPhotoManager>();
    }
    void TearDown() override {
        library.reset();
        Projects().CloseActiveProject();
        Projects().SetDocument(nullptr);
        SetExifTool(nullptr);
        CPhoto::ReleaseSharedImage();
    }

    wivProjectDB* DB() const { return Projects().GetActiveDB(); }
    wivStore* Store() const { return DB()->GetStore(); }

    // A track of logged points, its start time that of its first point.
    wivLine_C* Track(const std::vector<TrackPoint>& points, const char16_t* name = u"Track") {
        wivLine_C* line = wivLine_Create(DB(), name, FindOrCreateRouteType(DB()), nullptr, nullptr);
        EXPECT_NE(line, nullptr);
        int32_t order = 0;
        for (const TrackPoint& p : points) {
            const uint64_t t = At(p.minutes);
            wivLogValues log;
            log.timeHigh = static_cast<uint32_t>(t >> 32);
            log.timeLow = static_cast<uint32_t>(t);
            wivNewWayPoint wp;
            wp.line = line;
            wivGeoPos_Set(wp.pos, p.longitude, p.latitude, 400 + order);
            wp.order = ++order;
            EXPECT_NE(wivWayPoint_CreateWithLog(DB(), wp, nullptr, log), nullptr);
        }
        if (!points.empty()) {
            const uint64_t t = At(points.front().minutes);
            wivLine_SetStartTime(line, static_cast<uint32_t>(t >> 32), static_cast<uint32_t>(t));
        }
        return line;
    }
    // A track of points at those minutes, 100 m apart going north from 47 N 8 E.
    wivLine_C* TrackAt(const std::vector<double>& minutes, const char16_t* name = u"Track") {
        std::vector<TrackPoint> points;
        for (size_t i = 0; i < minutes.size(); ++i) {
            points.push_back({minutes[i], 47.0 + NorthDegrees(100.0 * i), 8.0});
        }
        return Track(points, name);
    }
    // The points of a track in order.
    static std::vector<wivWayPoint_C*> Points(const wivLine_C* line) {
        std::vector<wivWayPoint_C*> points;
        for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
             wp = wivWayPoint_GetNext(wp, kLevelNone)) {
            points.push_back(wp);
        }
        return points;
    }

    // A small JPEG under the test folder (made with its folders) with that shot time, none
    // without one.
    std::string PhotoFile(const std::string& name, std::optional<uint64_t> shot,
                          std::vector<std::string> tags = {}) {
        const std::string path = dir.File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        MakeJpeg(path, 32, 24);
        if (shot) tags.push_back("-DateTimeOriginal=" + FormatExifDateTime(*shot));
        if (!tags.empty()) SetTags(path, tags);
        return path;
    }
    // A media file whose last write was at that time.
    std::string MediaFile(const std::string& name, uint64_t time) {
        const std::string path = dir.File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        testsupport::WriteBytes(path, "not really a video");
        const int64_t unixTicks = static_cast<int64_t>(time) - 116444736000000000LL;
        const timespec when{static_cast<time_t>(unixTicks / 10000000),
                            static_cast<long>(unixTicks % 10000000 * 100)};
        const timespec times[2] = {when, when};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
        return path;
    }
    CPhoto* AddPhoto(const std::string& path) { return library->AddPhoto(U16(path)); }

    // A placemark of the user's at the position.
    wivPOI_C* UserPlacemark(const char16_t* name, double latitude, double longitude) {
        wivGeoPos pos;
        wivGeoPos_Set(pos, longitude, latitude, 0);
        return wivPOI_Create(DB(), name, FindOrCreatePlaceMarkType(), wivPoint{}, pos, nullptr, 0);
    }

    // Saves the project into its workspace folder and runs the query on the saved file.
    std::string Sql(const std::string& query) {
        EXPECT_EQ(Projects().SaveActiveProject(), 0);
        return storetest::Sqlite3Tool(dir.File("ws/Trip/ulvouser.poi"), query);
    }

    testsupport::TempFolder dir;
    ExifToolProcess tool;
    Document document;
    std::unique_ptr<CPhotoManager> library;
};

}  // namespace phototest
