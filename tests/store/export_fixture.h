// A small project for the export tests: two logged lines (the later-starting one made first),
// POIs with field values, a category, a style with an icon, a view point and attached photos,
// and names that hold markup, quotes and non-ASCII text. Everything is made through the store's
// own operations, so the exports see what a real project holds. Beside it, a page writer as the
// map pane makes one, for the map-page export.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "base/wide_string.h"
#include "store/exchange/export_file.h"
#include "store/exchange/export_text.h"
#include "store/exchange/map_page_writer.h"
#include "store/exchange/page_media.h"
#include "store/objects/field_definition.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/property.h"
#include "store/objects/store_creators.h"
#include "store/objects/type_record.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "tests/store/writer_test_util.h"
#include "tests/support/zone_scope.h"

namespace exporttest {

// The attached files as the photo library would describe them: kind from the sub-kind, name,
// title from the user text; the page entry in a simple form of the map pane's.
class FakeMedia : public wivPageMedia_A {
  public:
    uint8_t FileObj_GetKind(const wivTagDef_C* file) const override { return file->fObjType; }
    const char16_t* FileObj_GetFileName(const wivTagDef_C* file) const override {
        return file->fName;
    }
    const char16_t* FileObj_GetTitle(const wivTagDef_C* file) const override {
        return file->fUserText;
    }
    void PhotoObj_BuildHtmlEntry(const wivTagDef_C* file, quvoWStr_C& entry, const char16_t* folder,
                                 int mode) const override {
        // With id 12, folder "media" and mode 1 the entry reads
        // {'id':12,'link':'media/p12.jpg','mode':1,'title':'...'}. The link is built from the id,
        // not from the file's name, and the folder and title go through JsText because they stand
        // inside single-quoted script strings.
        wivTextLine_C e;
        e.Ascii("{'id':").Int(file->m_id).Ascii(",'link':'").JsText(folder).Ascii("/p");
        e.Int(file->m_id).Ascii(".jpg','mode':").Int(mode).Ascii(",'title':'");
        e.JsText(file->fUserText).Ascii("'}");
        entry.Assign(e.Str().c_str());
    }
};

// Sets TZ for the test's lifetime (local times in the KML files).
using testsupport::ZoneScope;

// Longitude comes first, as in FixturePoint and AddMarker; swapped arguments would still compile.
inline wivGeoPos Pos(double lon, double lat, double alt) {
    wivGeoPos p;
    wivGeoPos_Set(p, lon, lat, alt);
    return p;
}

// The lines and POIs of the fixture are placed by their geographic position alone, so this stands
// in for the map position of each one.
inline wivPoint NoMapPos() {
    wivPoint p;
    wivPoint_Set(p, -1, -1);
    return p;
}

// Filled by position in the brace lists of the constructor, so the order of the fields must not
// change. MakeLine reads secondsFromStart and speed only when logged is true, but passes
// temperature, bpm and rpm on for unlogged points too.
struct FixturePoint {
    double lon, lat, alt;
    bool logged;
    int secondsFromStart;
    double speed;  // km/h
    double temperature, bpm, rpm;
};

// Each awkward part can break one output format: ]]> ends a CDATA section, </script> ends a script
// block, and the apostrophe in the hut's name ends a single-quoted script string.
const char16_t kRidgeName[] = u"Ridge & <Caf\u00e9> \"1\" ]]> </script>";
const char16_t kHutName[] = u"Hut & <H\u00fctte> \"x\" ]]> \u6771\u4eac O'Hara";

struct Fixture {
    // The order of these first members matters: path is built from dir, and since members are
    // destroyed in reverse, db goes before the folder that holds its file.
    testsupport::TempFolder dir;
    std::u16string path = writertest::U16(dir.File("ulvouser.poi"));
    wivProjectDB db;
    wivStore* store = nullptr;
    wivType_C* lineType = nullptr;
    wivType_C* placeType = nullptr;
    wivType_C* destType = nullptr;
    wivFieldDef_C* descriptionField = nullptr;
    wivFieldDef_C* kindField = nullptr;
    wivFieldDef_C* ratingField = nullptr;
    wivFieldDef_C* categoryField = nullptr;
    wivLine_C* ridge = nullptr;    // starts 2009-03-05 06:07:08 UTC; made first
    wivLine_C* evening = nullptr;  // starts 2009-03-04 18:00:00 UTC
    std::vector<wivWayPoint_C*> ridgePoints;
    std::vector<wivWayPoint_C*> eveningPoints;
    wivPOI_C* hut = nullptr;      // time from its properties, no altitude, values, style
    wivPOI_C* bridge = nullptr;   // on the ridge's second point, time from that point's log
    wivPOI_C* nowhere = nullptr;  // latitude 95: not a valid position
    wivVStyle_C* ridgeStyle = nullptr;
    wivVStyle_C* hutStyle = nullptr;
    wivTagDef_C* photo1 = nullptr;
    wivTagDef_C* photo2 = nullptr;
    wivTagDef_C* video = nullptr;
    wivTagDef_C* document = nullptr;

    static wivTime At(int y, int mo, int d, int h, int mi, int s) {
        return writertest::FileTimeUtc(y, mo, d, h, mi, s);
    }

    // Failures are reported with EXPECT, since gtest's fatal assertions cannot be used in a
    // constructor. The order of the steps counts: types come before the fields and objects that
    // use them, and the ridge's points before the bridge that refers to one of them.
    Fixture() {
        EXPECT_TRUE(wivProjectDB_Open(&db, path.c_str()));
        store = db.GetStore();
        lineType =
            wivStore_CreateType(store, u"Track", u"track.png", nullptr, nullptr, kKindLine, false);
        placeType =
            wivStore_CreateType(store, u"Place Mark", u"pm.png", nullptr, nullptr, kKindPOI, false);
        destType =
            wivStore_CreateType(store, u"Dest", u"dest.png", nullptr, nullptr, kKindPOI, false);
        // All four fields are defined on placeType, the type of the hut; the bridge is of destType
        // and gets no values.
        descriptionField = wivValD_Create(store, u"Description", placeType, 0, nullptr, false);
        kindField = wivValD_Create(store, u"Kind", placeType, 0, nullptr, false);
        ratingField = wivValD_Create(store, u"Rating", placeType, 9, nullptr, false);
        categoryField = wivValD_Create(store, u"Category", placeType, 17, nullptr, false);

        // The logged points fall at 06:07:08, 06:07:18 and 06:07:38. The third point has no log,
        // so an export meets a gap in the times in the middle of the line.
        const wivTime ridgeStart = At(2009, 3, 5, 6, 7, 8);
        ridge = MakeLine(kRidgeName, ridgeStart,
                         {{8.5, 47.0, 400.5, true, 0, 36, 21.5, 120, 80},
                          {8.501, 47.0005, 401.25, true, 10, 18.52, 21.25, 121, 81},
                          {8.502, 47.001, -5000, false, 0, 0, 0, 0, 0},
                          {8.503, 47.0015, 403, true, 30, 0, 20, 119, 0}},
                         ridgePoints);
        // West and south of zero, so both coordinates are negative. The westernmost point is the
        // middle one (-70.52), so the line's extent cannot be taken from its end points.
        evening = MakeLine(u"Evening", At(2009, 3, 4, 18, 0, 0),
                           {{-70.5, -33.4, 10, true, 0, 5, 0, 0, 0},
                            {-70.52, -33.41, 20, true, 5, 6, 0, 0, 0},
                            {-70.51, -33.43, 30, true, 10, 7, 0, 0, 0}},
                           eveningPoints);
        // Only the ridge gets a style of its own here; the evening line is left without one, so
        // both cases occur.
        ridgeStyle = wivObj_EnsureOwnVStyle(store, ridge);
        wivVStyle_SetColor(ridgeStyle, 255, 0, 0, 255);
        wivVStyle_SetWidth(ridgeStyle, 4);

        hut = wivPOI_Create(&db, kHutName, placeType, NoMapPos(), Pos(7.25, 46.5, kGeoNoValue),
                            nullptr, 0);
        // Between the two lines' starts: after the evening of the 4th and before the ridge's
        // 06:07:08.
        const wivTime hutTime = At(2009, 3, 5, 5, 0, 0);
        wivObj_SetStartTime(hut, hutTime.high, hutTime.low);
        wivVal_CreateIn(store, u"Open <daily>\n& warm", hut, descriptionField);
        wivVal_CreateIn(store, u"shelter", hut, kindField);
        wivVal_CreateIn(store, u"3", hut, ratingField);
        wivVal_CreateIn(store, u"alpine", hut, categoryField);
        // The definition's name equals the value "alpine" stored on the hut, which is what links
        // them by text. The property holds a different wording with markup, so an output shows
        // which of the two was written.
        wivTagDef_C* category = wivStore_CreateTagDef(store, kKindTagD, u"alpine", u"", 0, u"");
        wivObj_SetTextProperty(category, u"_CAShowName", u"Alpine <hut>");
        hutStyle = wivObj_EnsureOwnVStyle(store, hut);
        wivVStyle_SetIconName(hutStyle, u"pin.png");
        // Four different components, so that a swapped pair shows; 0x05 needs a leading zero when
        // written as two hex digits.
        wivVStyle_SetColor(hutStyle, 0x12, 0x34, 0x56, 0x05);
        // The video is attached between the two photos, so code that picks out the photos has to
        // pass over it and go on. The video and the second photo have empty titles.
        photo1 = Attach(hut, u"a.jpg", 5, u"First \"view\" </script>");
        video = Attach(hut, u"v.mp4", 7, u"");
        photo2 = Attach(hut, u"b.jpg", 5, u"");
        document = Attach(hut, u"notes.txt", 9, u"notes");

        bridge = wivPOI_Create(&db, u"Bridge", destType, NoMapPos(), Pos(8.501, 47.0005, 401.25),
                               nullptr, 0);
        // ridgePoints[1] is the point logged 10 seconds after the start, at the same position as
        // the bridge. No start time is set on the bridge itself.
        wivVP_CreateAtWayPoint(store, u"Bridge", lineType, ridge, bridge, ridgePoints[1]);
        nowhere = wivPOI_Create(&db, u"Nowhere", placeType, NoMapPos(), Pos(10, 95, 0), nullptr, 0);
    }

    // Makes the line's points in list order, each one after the point before it, and appends them
    // to out. Every point adds an entry there, logged or not, so indexes in out match those in
    // points as long as out was empty.
    wivLine_C* MakeLine(const char16_t* name, const wivTime& start,
                        const std::vector<FixturePoint>& points, std::vector<wivWayPoint_C*>& out) {
        wivLine_C* line = wivLine_Create(&db, name, lineType, nullptr, nullptr);
        wivWayPoint_C* after = nullptr;
        int order = 0;
        for (const FixturePoint& p : points) {
            wivNewWayPoint spec{line, NoMapPos(), Pos(p.lon, p.lat, p.alt)};
            spec.values.temperature = p.temperature;
            spec.values.bpm = p.bpm;
            spec.values.rpm = p.rpm;
            spec.order = order++;
            wivWayPoint_C* wp = nullptr;
            if (p.logged) {
                wivTime t;
                // File times count 100 ns ticks, 10,000,000 to the second, so 10 seconds add
                // 100,000,000. The cast comes before the product because in 32 bits it would wrap
                // from 430 seconds on.
                t.Set(start.Get() + static_cast<uint64_t>(p.secondsFromStart) * 10000000u);
                wivLogValues log;
                log.timeHigh = t.high;
                log.timeLow = t.low;
                log.speed = p.speed;
                wp = wivWayPoint_CreateWithLog(&db, spec, after, log);
            } else {
                wp = wivWayPoint_Create(&db, spec, after);
            }
            EXPECT_NE(nullptr, wp);
            out.push_back(wp);
            after = wp;
        }
        // The same start the log times were counted from, so the line's start and its first
        // point's time agree. This and the levels come after the loop, when the line has all its
        // points.
        wivLine_SetStartTime(line, start.high, start.low);
        wivLine_ComputeLevels(line);
        return line;
    }

    // Takes two records: a definition that describes the file, and a tag that joins it to the POI.
    // The kind and title given here are what FakeMedia is meant to report. Nothing here writes the
    // file itself to disk.
    wivTagDef_C* Attach(const wivPOI_C* poi, const char16_t* name, uint8_t kind,
                        const char16_t* title) {
        wivTagDef_C* file = wivStore_CreateTagDef(store, kKindFileD, name, name, kind, title);
        wivStore_CreateTag(store, kKindFTag, poi, file);
        return file;
    }

    std::string File(const std::string& name) const { return dir.File(name); }
    std::u16string WFile(const std::string& name) const { return writertest::U16(File(name)); }
};

// A page writer as the map pane makes it, reduced to the script block: what the store's export
// hands it ends up between <script> and </script>.
class PageWriter : public MapPageWriter_A {
  public:
    // Must be the first call, because Put writes through the pointer kept here, and the file must
    // outlive the calls that follow. The counters are not reset, so a second page needs a new
    // writer.
    void BeginPage(wivExportFile_C& file) override {
        m_file = &file;
        Put(u"<!DOCTYPE html>\r\n<html><head><script>\r\n");
    }
    void BeginMarkers(int) override { Put(u"    gvoaMarkers = [\r\n"); }
    void AddMarker(double lon, double lat, const char16_t* text) override {
        // The comma goes before each marker but the first, so the array has no trailing one. The
        // text is written as it comes and must already be valid script.
        if (m_markers++ > 0) Put(u",\r\n");
        Put(text);
        // The position is not written to the page, only kept for a test to check; entry i belongs
        // to the i-th marker.
        m_lons.push_back(lon);
        m_lats.push_back(lat);
    }
    void EndMarkers() override { Put(u"    ];\r\n"); }
    void BeginLines(int) override { Put(u"    gvoaLines = [\r\n"); }
    void AddLine(const wivMapLineEntry& entry) override {
        if (m_lines++ > 0) Put(u",");
        wivTextLine_C record;
        // The record's text comes from the store's own formatter, so the page holds its real
        // output rather than a copy made for the test.
        wivMapLine_FormatRecord(entry, nullptr, record);
        Put(record.Str());
    }
    void EndLines() override { Put(u"\r\n    ];\r\n"); }
    void EndPage() override { Put(u"</script></head><body></body></html>"); }
    std::vector<double> m_lons, m_lats;

  private:
    void Put(std::u16string_view text) { m_file->Put(text); }

    wivExportFile_C* m_file = nullptr;
    int m_markers = 0;
    int m_lines = 0;
};

// A page file (UTF-16LE after its mark) as UTF-8.
inline std::string PageText(const std::string& path) {
    const std::string bytes = testsupport::ReadBytes(path);
    // On an empty file substr gives an empty string and the check fails without throwing; the loop
    // below then adds nothing.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::u16string units;
    // Starts behind the two bytes of the mark; the i + 1 test leaves out an odd last byte instead
    // of reading past the end.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // Low byte first: 0x71, 0x67 give 0x6771. Without the uint8_t casts a byte from 0x80 up
        // could be sign-extended where char is signed and spoil the other half of the unit.
        units.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                              static_cast<uint8_t>(bytes[i + 1]) << 8));
    }
    return writertest::U8(units);
}

// A list of the objects, in the given order.
inline void Fill(wivObjList& list, std::initializer_list<wivObject_C*> objects) {
    // Emptied first, so that a test can fill the same list again for its next export.
    list.RemoveAll();
    for (wivObject_C* obj : objects) list.AddTail(obj);
}

}  // namespace exporttest
