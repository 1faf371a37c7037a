/*
 * Makes, names and deletes the store objects of a log conversion: lines, their track points and
 * points of interest. Times in seconds pass through LogTimeToFileTime on their way into the store,
 * as two words with the high one first. A line or point of interest that the store refuses comes
 * back as null, and nothing more is then done for it.
 */
#include "logger/import/log_project_objects.h"

#include "base/wide_string.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/objects/waypoint_batch.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/values/colour_word.h"
#include "store/values/geo_pos.h"
#include "store/values/time_value.h"

namespace {

constexpr int32_t kTrackWidth = 5;

}  // namespace

void LogTimeToFileTime(int64_t seconds, uint32_t words[2], uint32_t milliseconds) {
    wivTime t;
    t.TimeToFileTime(seconds, milliseconds);
    words[0] = t.high;
    words[1] = t.low;
}

wivLine_C* CreateTrackLine(wivProjectDB* db, const wivType_C* lineType, const char16_t* name,
                           int64_t startSeconds, int32_t& colourCounter) {
    wivLine_C* line = wivLine_Create(db, name, lineType, nullptr, nullptr);
    if (!line) return nullptr;
    // A line whose own style cannot be had is still returned, only without the palette colour and
    // width.
    if (wivVStyle_C* style = wivObj_EnsureOwnVStyle(db->GetStore(), line)) {
        uint8_t c[4];
        GetLinePaletteColor(colourCounter, &c[0], &c[1], &c[2], &c[3]);
        wivVStyle_SetColor(style, c[0], c[1], c[2], c[3]);
        wivVStyle_SetWidth(style, kTrackWidth);
    }
    if (startSeconds != 0) {
        uint32_t time[2];
        LogTimeToFileTime(startSeconds, time);
        wivLine_SetStartTime(line, time[0], time[1]);
    }
    // Raised only here, after the colour was picked, so that a refused line uses up no colour.
    ++colourCounter;
    return line;
}

wivWayPoint_C* CreateTrackPoint(wivWayPointBatch_C& batch, wivLine_C* line, const wivGeoPos& pos,
                                const TrackPointValues& v, int32_t order) {
    wivNewWayPoint wp;  // no map position
    wp.line = line;
    wp.pos = pos;
    wp.values.temperature = v.temperature;
    wp.values.mbar = v.airPressure;
    wp.values.bpm = v.heartRate;
    wp.values.rpm = v.cadence;
    wp.values.mbarAlti = v.baroAltitude;
    wp.values.rpmSpeed = v.sensorSpeed;
    wp.values.power = v.power;
    wp.values.distance = v.distance;
    // Other bits in v.readings are dropped, so that they cannot set an unrelated flag of the
    // store; the pause comes from its own field alone.
    constexpr uint32_t kReadBits = kPointHeartRateRead | kPointCadenceRead | kPointPowerRead |
                                   kPointDistanceRead | kPointTemperatureRead;
    wp.values.flags = (v.readings & kReadBits) | (v.pause ? uint32_t{kPointEndsPause} : 0);
    wp.order = order;
    // The sensor values and flags are set by now, so an untimed point keeps them. Its speed is
    // lost, since that is passed only in the logger record.
    if (v.seconds == 0) return batch.Append(wp, nullptr);
    wivLogValues log;
    uint32_t time[2];
    LogTimeToFileTime(v.seconds, time, v.milliseconds);
    log.timeHigh = time[0];
    log.timeLow = time[1];
    log.speed = v.speed;
    return batch.Append(wp, &log);
}

wivPOI_C* CreatePoiWithValues(wivProjectDB* db, wivType_C* type,
                              const wivFieldDef_C* descriptionField, const wivFieldDef_C* typeField,
                              const LogPoiValues& v) {
    // Stays unfilled without a time; null is passed in its place below, so it is not read then.
    uint32_t time[2];
    if (v.seconds) LogTimeToFileTime(*v.seconds, time);
    wivPOI_C* poi = CreateLogPOIOfType(db, type, v.name, v.wp, v.pos, v.seconds ? time : nullptr,
                                       v.atLineEnd, v.style);
    if (!poi) return nullptr;
    wivStore* store = db->GetStore();
    if (v.description && descriptionField)
        wivVal_CreateIn(store, v.description, poi, descriptionField);
    if (v.placemarkType && typeField) wivVal_CreateIn(store, v.placemarkType, poi, typeField);
    return poi;
}

// A latitude of 47.5 and a longitude of 8.25 without a height give "Lat:47.500000, Lon:8.250000".
// The height is compared with kGeoNoValue exactly, so a height of 0 is written out.
std::u16string LogPoiName(double lat, double lon, double elevation) {
    quvoWStr_C name;
    if (elevation == kGeoNoValue) {
        name.Format(u"Lat:%f, Lon:%f", lat, lon);
    } else {
        name.Format(u"Lat:%f, Lon:%f, Ele:%f", lat, lon, elevation);
    }
    return std::u16string(name.GetBuffer());
}

void DeleteLines(wivObjList& lines) {
    // Each line is taken off the list before it is deleted, so the list never holds a deleted one.
    // The cast requires that the list holds nothing but lines.
    while (wivObject_C* line = lines.RemoveHead())
        wivLine_Delete(static_cast<wivLine_C*>(line), true);
}

int32_t CountProjectLines(wivProjectDB* db) {
    wivObjList lines;
    return wivProjectDB_ListLines(db, lines, nullptr, true);
}
