// What the tests of the map edits and photo commands run on: a project of a workspace made by
// the program's project manager, the events heard on the program and sport buses, a map
// viewport at a zoom the test sets, a main window and a photo library that note what they are
// asked, and the process's record file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/cmd_registry.h"
#include "app/localized_strings.h"
#include "app/main_wnd_link.h"
#include "app/photo_cmd_object.h"
#include "app/photo_events.h"
#include "app/photo_library_link.h"
#include "app/program_resources.h"
#include "app/sport_events.h"
#include "app/track_cmd_object.h"
#include "app/undo_manager.h"
#include "base/json_reader.h"
#include "platform/utf16.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "tests/app/fixed_viewport.h"
#include "tests/fakes/sport_log_fake.h"
#include "tests/store/store_test_util.h"
#include "tests/support/test_files.h"

namespace maptest {

// Takes strings and views; a plain char16_t pointer goes to the overload below, which accepts
// null.
inline std::string Narrow(std::u16string_view text) {
    return platform::ToUtf8(text);
}

// A null pointer gives an empty string, so the name of an unnamed object can go straight into a
// log line or a comparison.
inline std::string Narrow(const char16_t* text) {
    return text ? platform::ToUtf8(text) : std::string();
}

inline std::u16string U16(const std::string& text) {
    return platform::FromUtf8(text);
}

inline wivGeoPos Pos(double lon, double lat, double alt = 0) {
    wivGeoPos p;
    wivGeoPos_Set(p, lon, lat, alt);
    return p;
}

// "POI#3", "WP#12", "Line#2" (deleted records by the id they had), "-" for none.
inline std::string Name(const wivObject_C* obj) {
    // Anything that is neither a placemark nor a waypoint is printed as "Line", so an object of a
    // further kind would show up under that word too.
    if (!obj) return "-";
    const char* kind = obj->m_kind == kKindPOI ? "POI" : obj->m_kind == kKindWP ? "WP" : "Line";
    return std::string(kind) + "#" + std::to_string(obj->m_ownId);
}

// The events of both buses while it lives, one line each: "DBModified 4 POI#3",
// "PhotoChange 1", "MediaChange 0", "MediaSelect", "TrackSelect Line#2", "Activity 2".
class EventLog {
  public:
    EventLog() = default;
    // Both listeners hold the address of this object, so a copy would have listeners that still
    // write into the original.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // The swap leaves the log empty, so each call returns just the events since the call before. A
    // test takes once to drop what its preparation fired and again after the edit it checks.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }

    std::vector<std::string> lines;

  private:
    // The object is turned into text while the event is delivered, because it may be gone by the
    // time the test reads the line.
    void OnDBModified(const EvtDBModified& e) {
        lines.push_back("DBModified " + std::to_string(e.operation) + " " + Name(e.object));
    }
    void OnPhotoChange(const EvtPhotoChange& e) {
        lines.push_back("PhotoChange " + std::to_string(e.operation));
    }
    void OnMediaChange(const EvtMediaChange& e) {
        lines.push_back("MediaChange " + std::to_string(e.operation));
    }
    // The media item itself is not told: "MediaSelect *" stands for some item, plain "MediaSelect"
    // for a null one.
    void OnMediaSelect(const EvtMediaSelect& e) {
        lines.push_back(e.media ? "MediaSelect *" : "MediaSelect");
    }
    void OnTrackSelect(const EvtTrackSelect& e) {
        lines.push_back("TrackSelect " + Name(e.object));
    }
    void OnActivityChange(const SportEvtActivityChange& e) {
        lines.push_back("Activity " + std::to_string(e.operation));
    }

    // One listener for each bus; without a trigger argument the first hears the program bus. Both
    // are declared after the lines they fill and so are destroyed before them.
    CEventListener<&EventLog::OnDBModified, &EventLog::OnPhotoChange, &EventLog::OnMediaChange,
                   &EventLog::OnMediaSelect, &EventLog::OnTrackSelect>
        m_program{this};
    CEventListener<&EventLog::OnActivityChange> m_sport{this, GetSportEventTrigger()};
};

// A progress dialog whose Cancel is pressed after a number of reports.
struct FakeProgress : ProgressRunner_A {
    FakeProgress(std::vector<std::string>& log, int cancelAfter) : log(log), left(cancelAfter) {}
    void SetTitle(const std::u16string& text) override { log.push_back("title " + Narrow(text)); }
    void SetText(int line, const std::u16string& text) override {
        // The second line changes with every file: only the first counts here.
        if (line == 1) log.push_back("line1 " + Narrow(text));
    }
    void SetCancelText(const std::u16string& text) override {
        log.push_back("cancel " + Narrow(text));
    }
    void SetPos(int32_t percent) override { positions.push_back(percent); }
    void HideCancel() override { log.push_back("no cancel"); }
    // Counts down one report a call and says yes once. With cancelAfter 2 the calls give no, no,
    // yes, and no from then on, as left has dropped to -1; a start value of -1 fails the first
    // test and leaves the dialog uncancelled.
    bool IsCancelled() override { return left >= 0 && left-- == 0; }
    void Start() override { log.push_back("start"); }
    void Close() override { log.push_back("close"); }
    // Belongs to the window that made the dialog, so the texts can still be read once the dialog
    // is destroyed, but the window must outlive it. The positions are the dialog's own and go with
    // it.
    std::vector<std::string>& log;
    std::vector<int32_t> positions;
    int left;
};

// A main window: which panel page it was asked to show, and its progress dialogs.
struct FakeWindow : MainWndLink_A {
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    // All dialogs of a window write into the one log, in the order they are used. cancelAfter is
    // copied here, so a test sets it before it runs the command that opens the dialog.
    std::unique_ptr<ProgressRunner_A> CreateProgress() override {
        return std::make_unique<FakeProgress>(progress, cancelAfter);
    }
    void SelectPanelTab(int32_t page) override { pages.push_back(page); }
    std::vector<int32_t> pages;
    std::vector<std::string> progress;
    // Cancel is pressed at the report of that number (from 0); -1: never.
    int cancelAfter = -1;
};

// A photo library in memory: ".jpg" files are photos, ".mp4" files media, others unusable.
// Folders are lists of files the test gives. What it is asked is noted in calls.
class FakePhotoLibrary : public PhotoLibraryStandIn {
  public:
    struct Photo {
        bool media = false;
        // Not owned; null while the photo is bound to nothing.
        wivObject_C* bound = nullptr;
        bool listed = false;
        double lat = 0, lon = 0, ele = 0;
        std::u16string camera;
    };

    int32_t GetPhotoCount() override { return Count(false); }
    int32_t GetMediaCount() override { return Count(true); }
    void AddFolder(const std::u16string& folder, bool recurse, ProgressFn progress,
                   void* user) override {
        calls.push_back("AddFolder " + Narrow(folder) + (recurse ? " recurse" : ""));
        // A folder the test has not listed gets an empty entry here and adds nothing.
        const std::vector<std::u16string>& files = folders[folder];
        for (size_t i = 0; i < files.size(); ++i) {
            // The report comes before the file is added, so a refusal leaves that file and the
            // ones after it out. Four files are reported at 0, 25, 50 and 75; 100 is not reached.
            if (!progress(int32_t(100 * i / files.size()), files[i], user)) break;
            AddPhoto(files[i]);
        }
    }
    bool AddPhoto(const std::u16string& path) override {
        // A file already known counts as added and keeps its binding and position.
        if (photos.count(path)) return true;
        // The name needs at least one character before the extension, and the case must match:
        // "a.jpg" is a photo, while ".jpg" and "a.JPG" are refused.
        const bool jpg = path.size() > 4 && path.substr(path.size() - 4) == u".jpg";
        const bool mp4 = path.size() > 4 && path.substr(path.size() - 4) == u".mp4";
        if (!jpg && !mp4) return false;
        // The index operator makes the entry; a refused file has returned before this line and
        // leaves no trace in the map.
        photos[path].media = mp4;
        return true;
    }
    bool FindPhoto(const std::u16string& path) override { return photos.count(path) > 0; }
    void SortPhotos() override { calls.push_back("SortPhotos"); }
    void AutoBind() override { calls.push_back("AutoBind"); }
    void RemovePhoto(const std::u16string& path) override {
        // Noted even when the path is unknown, in which case the erase does nothing.
        calls.push_back("RemovePhoto " + Narrow(path));
        photos.erase(path);
    }
    wivObject_C* GetBoundObject(const std::u16string& path) override {
        // Looks before indexing, since the index operator would insert an unknown path and
        // FindPhoto would then report it as present.
        return photos.count(path) ? photos[path].bound : nullptr;
    }
    void SetBoundObject(const std::u16string& path, wivObject_C* object, bool listed) override {
        // Unlike the getter, this makes an entry for an unknown path, which then counts as a
        // photo. SetPosition does the same.
        Photo& p = photos[path];
        p.bound = object;
        p.listed = listed;
    }
    void SetPosition(const std::u16string& path, double latitude, double longitude,
                     double elevation) override {
        Photo& p = photos[path];
        p.lat = latitude;
        p.lon = longitude;
        p.ele = elevation;
    }
    std::vector<std::u16string> ListPhotosOfObject(const wivObject_C* object) override {
        std::vector<std::u16string> paths;
        for (const auto& [path, photo] : photos)
            if (object && photo.bound == object) paths.push_back(path);
        return paths;
    }
    void WriteAllGps(ProgressFn progress, void* user) override {
        calls.push_back("WriteAllGps");
        // Two reports are enough to try a cancel at the first or at the second; no position is
        // written to a file.
        for (int32_t p : {0, 50}) {
            if (!progress(p, u"file", user)) return;
        }
    }
    void ShiftAllPhotoTimes(const PhotoTimeShift_S& shift, ProgressFn, void*) override {
        calls.push_back("ShiftAll " + Shift(shift));
    }
    void ShiftPhotoTimes(const std::vector<std::u16string>& paths, const PhotoTimeShift_S& shift,
                         ProgressFn, void*) override {
        // Two files moved one hour forward are noted as "Shift a.jpg b.jpg +0:1:0:0", the paths in
        // the order given.
        std::string text = "Shift";
        for (const auto& path : paths) text += " " + Narrow(path);
        calls.push_back(text + " " + Shift(shift));
    }
    std::vector<std::u16string> FindPhotosOfCamera(const std::u16string& camera) override {
        std::vector<std::u16string> paths;
        for (const auto& [path, photo] : photos)
            if (photo.camera == camera) paths.push_back(path);
        return paths;
    }
    std::u16string GetCurPhoto() override { return current; }
    std::vector<std::u16string> GetSelectedPhotos() override { return selected; }

    std::map<std::u16string, Photo> photos;
    std::map<std::u16string, std::vector<std::u16string>> folders;
    std::u16string current;
    std::vector<std::u16string> selected;
    std::vector<std::string> calls;

  private:
    int32_t Count(bool media) const {
        int32_t n = 0;
        // The comparison adds 1 for an entry of the wanted sort and 0 for the other, so the photo
        // count and the media count together make up the whole map.
        for (const auto& entry : photos) n += entry.second.media == media;
        return n;
    }
    // The parts are days, hours, minutes and seconds without padding, after a sign taken from the
    // direction: 1 day and 30 minutes back is "-1:0:30:0".
    static std::string Shift(const PhotoTimeShift_S& s) {
        return (s.forward ? "+" : "-") + std::to_string(s.days) + ":" + std::to_string(s.hours) +
               ":" + std::to_string(s.minutes) + ":" + std::to_string(s.seconds);
    }
};

// A record file of the process's registry from now on: what the commands record while it
// lives.
class RecordTail {
  public:
    // Asks for the record file alone; the null stands where the script host passes its dump file.
    RecordTail() { cmdRegistry_C::Instance().OpenLogFiles(U16(Path()).c_str(), nullptr); }

    // The record lines written since, each without its line end.
    std::vector<std::string> Lines() const {
        // The whole file is read again at each call, so the result holds all the lines since
        // construction and not just those since the last call.
        const std::string bytes = testsupport::ReadBytes(Path());
        std::u16string text;
        // After the byte-order mark.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
        }
        std::vector<std::string> lines;
        size_t from = 0;
        // A line ends with three units, CR CR LF, hence the step of 3. Text after the last line
        // end is an unfinished line and is not returned.
        for (size_t end; (end = text.find(u"\r\r\n", from)) != std::u16string::npos;
             from = end + 3) {
            lines.push_back(Narrow(text.substr(from, end - from)));
        }
        return lines;
    }

  private:
    std::string Path() const { return m_folder.File("record.cmd"); }
    testsupport::TempFolder m_folder;
};

// Runs a script line's command through the process's registry and returns its result.
inline cmdResult_S* RunLine(const std::u16string& line) {
    // The name runs up to the first parenthesis, and what follows it goes to the reader, closing
    // parenthesis included: edit({"name":"x"}) gives "edit" and {"name":"x"}). A line without a
    // parenthesis is all name, with empty arguments.
    const size_t open = line.find(u'(');
    const std::u16string name = line.substr(0, open);
    const std::u16string args = open == std::u16string::npos ? u"" : line.substr(open + 1);
    quvoJsonReader_C reader;
    std::unique_ptr<quvoJsonValue_C> value(reader.ParseW(args.c_str(), int(args.size())));
    const cmdEntryFn entry = cmdRegistry_C::Instance().FindCommand(name.c_str());
    const quvoJsonValue_C none;
    // Arguments that yield no value reach the command as an empty value instead of a null
    // reference. A null result here can mean that no command of that name is registered.
    return entry ? entry(value ? *value : none) : nullptr;
}

// Gives each test a temporary folder with a workspace and an empty project in it. The links, the
// document and the undo history belong to the process, not to the fixture: SetUp points them at
// members of this object, and TearDown has to take them out before those members are destroyed.
class MapEditTest : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(dir.File("program"));
        mgr().InitWorkspace(U16(dir.File("program")));
        // A failure here ends SetUp and skips the test body, but TearDown still runs, so it must
        // cope with a fixture that is only partly set up, events still null among the rest.
        ASSERT_EQ(mgr().SetWorkspacePath(U16(dir.File("ws"))), 0);
        mgr().SetDocument(&document);
        // GTS_SOURCE_DIR must be set in the environment. The folder is set before the string
        // tables are loaded again, and TearDown repeats the pair with an empty folder.
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
        ReloadStringTables();
        FreshProject(u"Trip");
        trackCmdObj_C::Instance()->RegisterCmdTable();
        photoCmdObj_C::Instance()->RegisterCmdTable();
        SetMapViewportLink(&viewport);
        SetPhotoLibraryLink(&photos);
        SetSportLogLink(&sportLog);
        SetMainWndLink(&window);
        // Made last, so that nothing fired while the project and the links were set up is in the
        // log when the test starts.
        events = std::make_unique<EventLog>();
    }
    void TearDown() override {
        // The log goes first and the links next, so closing the project below is neither recorded
        // nor passed on to the fakes.
        events.reset();
        SetMainWndLink(nullptr);
        SetPhotoLibraryLink(nullptr);
        SetMapViewportLink(nullptr);
        SetSportLogLink(nullptr);
        mgr().CloseActiveProject();
        mgr().SetDocument(nullptr);
        SetProgramResourceFolder("");
        ReloadStringTables();
    }
    // A new empty project, the active one; the old one closes.
    void FreshProject(std::u16string name) {
        int32_t result = -1;
        // The assertions need a function that returns nothing, and a failed one leaves this
        // function only: the caller goes on.
        ASSERT_NE(mgr().CreateNewProject(name, result, false), nullptr);
        db = mgr().GetActiveDB();
        ASSERT_NE(db, nullptr);
        // The types are fetched again for every project, as the pointers kept from the one before
        // are of no use in this one. The same goes for lines and points a test still holds.
        lineType = FindOrCreateRouteType(db);
        poiType = FindOrCreatePlaceMarkType();
        // The steps in the history refer to objects of the project just closed, so an undo must
        // not reach them.
        UndoMgr_ClearAll();
        // Drops the events of the change of project. In SetUp there is no log yet, hence the test.
        if (events) events->Take();
    }
    static CProjectMgr& mgr() { return CProjectMgr::g_PrjMgr(); }
    static trackCmdObj_C& track() { return *trackCmdObj_C::Instance(); }

    // A track of n points on a curve, each logged a second after the one before with a speed
    // of its own; levels computed.
    wivLine_C* Track(const char16_t* name, int n, double lon0 = 8.0, double lat0 = 47.0) {
        wivLine_C* line = wivLine_Create(db, name, lineType, nullptr, nullptr);
        for (int i = 0; i < n; ++i) {
            wivLogValues log;
            log.timeHigh = 30000000;
            // One second is 10000000 units here. The low half holds 32 bits and nothing is carried
            // into the high half, so the times rise steadily up to 430 points; the point with i =
            // 430 would wrap round.
            log.timeLow = 1000000u + 10000000u * uint32_t(i);
            log.speed = 5.0 + i;
            // The sine and the step of i % 3 keep the points off a straight line. With the default
            // start, the point with i = 1 lies at 8.001, 47.000492, at altitude 401 with speed 6.
            const double x = lon0 + 0.001 * i;
            const double y = lat0 + 0.0005 * std::sin(i * 0.9) + 0.0001 * (i % 3);
            wivNewWayPoint wp;
            wp.line = line;
            wivPoint_Set(wp.mapPos, i, i);
            wp.pos = Pos(x, y, 400 + i);
            wp.order = i + 1;
            // An expectation and not an assertion, since an assertion cannot be used in a function
            // that returns a value.
            EXPECT_NE(nullptr, wivWayPoint_CreateWithLog(db, wp, nullptr, log));
        }
        // Runs after the loop, when all the points are in the line.
        wivLine_ComputeLevels(line);
        return line;
    }
    wivPOI_C* Placemark(const char16_t* name, double lon, double lat) {
        return wivPOI_Create(db, name, poiType, wivPoint{}, Pos(lon, lat, 300), nullptr, 0);
    }
    // The pointers belong to the project and the list is a snapshot, so it is taken anew after an
    // edit or an undo.
    static std::vector<wivWayPoint_C*> Points(const wivLine_C* line) {
        std::vector<wivWayPoint_C*> points;
        for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
             wp = wivWayPoint_GetNext(wp, kLevelNone)) {
            points.push_back(wp);
        }
        return points;
    }
    // Each point as "lon,lat time speed", in line order.
    static std::vector<std::string> Describe(const wivLine_C* line) {
        std::vector<std::string> out;
        for (const wivWayPoint_C* wp : Points(line)) {
            uint32_t high = 0, low = 0;
            double speed = 0;
            char text[96];
            // A point without log data prints its position alone, so an edit that loses the time
            // or speed shows up as a difference.
            if (wivWayPoint_GetLogData(wp, &high, &low, &speed)) {
                std::snprintf(text, sizeof text, "%.6f,%.6f %u:%u %.1f", wp->fLongitude,
                              wp->fLatitude, high, low, speed);
            } else {
                std::snprintf(text, sizeof text, "%.6f,%.6f", wp->fLongitude, wp->fLatitude);
            }
            out.push_back(text);
        }
        return out;
    }
    // The live lines or placemarks of the project.
    std::vector<wivObject_C*> Objects(uint8_t kind) {
        wivObjList list;
        // Any kind other than a line lists the placemarks.
        if (kind == kKindLine) {
            wivProjectDB_ListLines(db, list, nullptr, true);
        } else {
            wivProjectDB_ListPOIs(db, list, nullptr, wivGeoBox{});
        }
        std::vector<wivObject_C*> objects;
        while (wivObject_C* r = list.RemoveHead()) objects.push_back(r);
        return objects;
    }
    std::vector<std::string> Names(uint8_t kind) {
        std::vector<std::string> names;
        for (const wivObject_C* obj : Objects(kind)) names.push_back(Narrow(wivObj_GetName(obj)));
        return names;
    }
    // The first match in the project's order wins when several objects share a name; null when
    // there is none.
    wivObject_C* Named(uint8_t kind, const std::string& name) {
        for (wivObject_C* obj : Objects(kind))
            if (Narrow(wivObj_GetName(obj)) == name) return obj;
        return nullptr;
    }
    std::vector<std::string> LineNames() { return Names(kKindLine); }
    std::vector<std::string> PlacemarkNames() { return Names(kKindPOI); }
    wivLine_C* LineNamed(const std::string& name) {
        return static_cast<wivLine_C*>(Named(kKindLine, name));
    }
    wivPOI_C* PlacemarkNamed(const std::string& name) {
        return static_cast<wivPOI_C*>(Named(kKindPOI, name));
    }
    // Every line with its points and every placemark with its position, sorted: what undo
    // must give back whatever ids the objects have now.
    std::vector<std::string> State() {
        std::vector<std::string> state;
        for (const wivObject_C* obj : Objects(kKindLine)) {
            std::string text = "line " + Narrow(wivObj_GetName(obj)) + ":";
            for (const std::string& point : Describe(static_cast<const wivLine_C*>(obj)))
                text += " " + point;
            state.push_back(text);
        }
        for (const wivObject_C* obj : Objects(kKindPOI)) {
            const wivGeoPos pos = wivPOI_GetGeoPos(static_cast<const wivPOI_C*>(obj));
            char text[64];
            // Six decimals, so smaller differences in position do not count. The altitude is not
            // part of the text, and a test that cares for it has to check it separately.
            std::snprintf(text, sizeof text, " %.6f,%.6f", pos.lon, pos.lat);
            state.push_back("placemark " + Narrow(wivObj_GetName(obj)) + text);
        }
        // Undo may bring objects back in another place of the list, so the order must not matter.
        // Objects that print alike stay as separate entries, and a missing duplicate is still
        // noticed.
        std::sort(state.begin(), state.end());
        return state;
    }

    // The project's file as sqlite3 dumps it, committed first.
    std::string Dump() {
        // sqlite3 opens the file as a program of its own and sees committed changes only.
        EXPECT_TRUE(wivProjectDB_Commit(db));
        return storetest::Sqlite3Tool(Narrow(mgr().GetActiveProjectPath()) + "ulvouser.poi",
                                      ".dump");
    }

    // Declared first and so destroyed last, after everything that may still use files in it.
    testsupport::TempFolder dir;
    storetest::ModifiedDocument document;
    wivProjectDB* db = nullptr;
    wivType_C* lineType = nullptr;
    wivType_C* poiType = nullptr;
    FixedViewport viewport;
    FakePhotoLibrary photos;
    // Every track is an activity.
    SportLogFake sportLog{true};
    FakeWindow window;
    // A pointer, so that listening can start at the end of SetUp and stop at the start of
    // TearDown.
    std::unique_ptr<EventLog> events;
};

}  // namespace maptest
