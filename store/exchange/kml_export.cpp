/*
 * Turns a project's objects into KML by feeding a wivKmlWriter_C, either with the whole store or
 * with the lines and points of interest a caller chose. Both exports share the same helpers:
 * styles are written first, under ids made by StyleId, and the placemarks after them refer to
 * those ids with a "#" in front. Track points are passed from wivExport_WalkTrackPoints straight
 * to the writer, one at a time. Finish comes last in both exports, and its result is theirs.
 */
#include "store/exchange/kml_export.h"

#include <unordered_set>
#include <vector>

#include "base/wide_string.h"
#include "store/exchange/export_walk.h"
#include "store/exchange/kml_writer.h"
#include "store/exchange/poi_info_html.h"
#include "store/exchange/track_point.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/store_lists.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/values/time_value.h"

namespace {

constexpr int kRange = 6000;
constexpr int kTilt = 45;
constexpr int kHeading = 0;

// A placemark at the position, looked at as every placemark of the export is.
wivKmlWriter_C::PointPlacemark PlacemarkAt(double longitude, double latitude, double altitude) {
    // Name, style, description and data are left for the caller to fill in.
    wivKmlWriter_C::PointPlacemark placemark;
    placemark.longitude = longitude;
    placemark.latitude = latitude;
    placemark.altitude = altitude;
    placemark.range = kRange;
    placemark.tilt = kTilt;
    placemark.heading = kHeading;
    return placemark;
}
// Serves as the style's id and, after "#", as the reference in the track points' placemarks. It
// has no underscore, so it can't equal an id from StyleId, which puts one before the number.
constexpr const char16_t* kWayPointStyle = u"wpIcon";

// "%s_%d" of a style's name and id, with "#" in front for a reference.
std::u16string StyleId(const wivVStyle_C* style, bool reference) {
    // Without a style the text is empty, and the writer then leaves out styleUrl. A style named
    // "Red" with id 7 gives "Red_7" as its id and "#Red_7" as the reference; the number keeps
    // apart styles that share a name but not an id.
    if (!style) return std::u16string();
    wivTextLine_C id;
    if (reference) id.Char(u'#');
    id.Text(style->fName).Char(u'_').Int(style->m_id);
    return id.Str();
}

using StyleSet = std::unordered_set<const wivVStyle_C*>;

// The styles of the store in store order; with only, those of the set alone.
void WriteStyles(wivKmlWriter_C& writer, wivStore* store, const char16_t* iconFolder,
                 bool withIcons, const StyleSet* only = nullptr) {
    wivObjList styles;
    wivStore_ListAll(store, styles, kKindVStyle);
    for (auto* node = styles.GetHeadPosition(); node;) {
        const auto* style = static_cast<const wivVStyle_C*>(styles.GetNext(node));
        // The set may hold a null from an object without a style. That does no harm, since only
        // styles listed from the store are looked up in it.
        if (only && !only->count(style)) continue;
        writer.BeginStyle(StyleId(style, false).c_str());
        // iconFolder is read only here, so it may be null when withIcons is false.
        if (withIcons && !wivText_IsEmpty(style->fVSIconName)) {
            wivTextLine_C href;
            href.Text(iconFolder).Char(u'/').Text(style->fVSIconName);
            writer.WriteIconStyle(href.CStr());
        }
        // Either value is enough. A colour with width 0 gives a color element alone, because
        // WriteLineStyle leaves out a width that isn't above 0.
        if (style->fVSFColor != 0 || style->fVSWidth > 0) {
            wivTextLine_C color;
            wivKml_FormatColor(style->fVSFColor, color);
            writer.WriteLineStyle(color.CStr(), style->fVSWidth);
        }
        writer.EndStyle();
    }
}

void WritePOIPlacemark(wivKmlWriter_C& writer, const wivPOI_C* poi, const char16_t* photoFolder,
                       const wivPageMedia_A* media, const KmlTrackOptions& options = {}) {
    if (!IsValidLonLat(poi->fRealLong, poi->fRealLati)) return;
    quvoWStr_C description;
    if (options.descriptionField) {
        description = wivObj_GetValueText(options.descriptionField, poi);
    } else {
        wivPOI_WriteInfoHtml(poi, photoFolder, description, media);
    }
    // A named local, like description and data, so that its buffer outlives the call that writes
    // the placemark.
    const std::u16string styleUrl = StyleId(wivObj_GetVStyle(poi), true);
    wivKmlWriter_C::PointPlacemark placemark =
        PlacemarkAt(poi->fRealLong, poi->fRealLati, wivExport_FileAltitude(poi->fAltitude));
    placemark.name = poi->fName;
    placemark.styleUrl = styleUrl.c_str();
    placemark.description = description.GetBuffer();
    wivExportValues data;
    // Without extras the data has no values, and the writer then leaves out ExtendedData.
    if (options.extras) options.extras->PoiValues(poi, data);
    placemark.data = &data;
    writer.WritePointPlacemark(placemark);
}

void WriteLinePlacemark(wivKmlWriter_C& writer, const wivLine_C* line, bool simplified,
                        const wivExportExtras_A* extras = nullptr) {
    // Tested before anything is written, so a line that is left out leaves no empty placemark
    // behind.
    if (line->f1stWPID == 0 || !wivExport_HasPosition(line)) return;
    wivExportValues data;
    if (extras) extras->LineValues(line, data);
    writer.BeginLinePlacemark(line->fName, StyleId(wivObj_GetVStyle(line), true).c_str(), u"",
                              &data);
    // Points that weren't logged belong to the line too, although WriteWayPointPlacemark gives
    // them no placemark. AddLinePoint drops a point whose longitude or latitude has no number
    // form.
    wivExport_WalkTrackPoints(line, simplified, [&](const wivTrackPoint& point) {
        writer.AddLinePoint(point.longitude, point.latitude,
                            wivExport_FileAltitude(point.altitude));
    });
    writer.EndLinePlacemark();
}

void WriteWayPointPlacemark(wivKmlWriter_C& writer, const wivTrackPoint& point) {
    if (!IsValidLonLat(point.longitude, point.latitude) || !point.logged) return;
    wivTime time;
    time.high = point.TimeHigh(), time.low = point.TimeLow();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    time.GetLocalFields(&y, &mo, &d, &h, &mi, &s);
    wivTextLine_C name;
    // The local time is the name, such as 2011/10/12 14:35:20; the description repeats the time of
    // day from the same fields.
    name.Int(y).Char(u'/').Int(mo, 2).Char(u'/').Int(d, 2).Char(u' ');
    name.Int(h, 2).Char(u':').Int(mi, 2).Char(u':').Int(s, 2);
    // Converted once, so that the description and the placemark's position give the same height.
    const double altitude = wivExport_FileAltitude(point.altitude);
    wivTextLine_C description;
    description.Ascii("Time:").Int(h, 2).Char(u':').Int(mi, 2).Char(u':').Int(s, 2);
    description.Ascii(", Latitude: ").Fixed6(point.latitude);
    description.Ascii(", Longitude: ").Fixed6(point.longitude);
    description.Ascii(", Speed: ").Fixed6(point.speed).Ascii(", Altitude: ").Fixed6(altitude);
    const std::u16string styleUrl = std::u16string(u"#") + kWayPointStyle;
    wivKmlWriter_C::PointPlacemark placemark =
        PlacemarkAt(point.longitude, point.latitude, altitude);
    placemark.name = name.CStr();
    placemark.styleUrl = styleUrl.c_str();
    placemark.description = description.CStr();
    writer.WritePointPlacemark(placemark);
}

// The id is tested first, which spares the lookup for a line without one. An id whose waypoint
// isn't found counts as no waypoints.
bool HasWayPoints(const wivLine_C* line) {
    return line->f1stWPID != 0 && wivLine_GetFirstWayPoint(line) != nullptr;
}

}  // namespace

// With a null db or no store the file is still made, as a document without styles or placemarks.
bool wivProjectDB_ExportKml(wivProjectDB* db, const char16_t* path, const char16_t* photoFolder,
                            const char16_t* iconFolder, const wivPageMedia_A* media) {
    wivKmlWriter_C writer(path);
    wivStore* store = db ? db->GetStore() : nullptr;
    if (store) {
        WriteStyles(writer, store, iconFolder, true);
        wivObjList pois;
        wivStore_ListAll(store, pois, kKindPOI);
        for (auto* node = pois.GetHeadPosition(); node;) {
            WritePOIPlacemark(writer, static_cast<const wivPOI_C*>(pois.GetNext(node)), photoFolder,
                              media);
        }
        wivObjList lines;
        // Without lines there is no "Tracks" folder at all, unlike in ExportTracksKml.
        if (wivProjectDB_ListLines(db, lines, nullptr, true) > 0) {
            writer.BeginFolder(u"Tracks");
            for (auto* node = lines.GetHeadPosition(); node;) {
                WriteLinePlacemark(writer, static_cast<const wivLine_C*>(lines.GetNext(node)),
                                   false);
            }
            writer.EndFolder();
        }
    }
    return writer.Finish();
}

// Works in three steps, because the styles stand in the file before the placemarks that use them:
// collect the points of interest, note the styles of what will be written, then write.
bool ExportTracksKml(wivProjectDB* db, const char16_t* path, const wivObjList& lineList,
                     const wivObjList& pois, bool withWaypoints, bool simplified,
                     const KmlTrackOptions& options) {
    // Tested before the writer is made, so no file is started. The test counts objects of whatever
    // kind: a list holding one object that is no point of interest passes, and the loop over pois
    // skips that object.
    if (lineList.GetCount() == 0 && pois.GetCount() == 0) return false;
    const std::vector<wivLine_C*> lines = wivExport_SortLines(lineList);
    // The placemarks: the points of interest of the lines' view points, then those of the list.
    std::vector<const wivPOI_C*> placemarks;
    for (const wivLine_C* line : lines) {
        if (!HasWayPoints(line)) continue;
        wivObjList vps;
        wivLine_ListVPs(line, vps);
        for (auto* node = vps.GetHeadPosition(); node;) {
            const auto* vp = static_cast<const wivViewPoint_C*>(vps.GetNext(node));
            if (const wivPOI_C* poi = wivVP_GetPOI(vp)) placemarks.push_back(poi);
        }
    }
    for (auto* node = pois.GetHeadPosition(); node;) {
        wivObject_C* obj = pois.GetNext(node);
        if (obj && wivObj_GetKind(obj) == kKindPOI)
            placemarks.push_back(static_cast<const wivPOI_C*>(obj));
    }
    // Only the styles of what the file holds: a project may have thousands.
    StyleSet used;
    for (const wivLine_C* line : lines) {
        if (HasWayPoints(line)) used.insert(wivObj_GetVStyle(line));
    }
    for (const wivPOI_C* poi : placemarks) {
        // The same position test as in WritePOIPlacemark, so a point of interest left out there
        // doesn't bring its style into the file.
        if (IsValidLonLat(poi->fRealLong, poi->fRealLati)) used.insert(wivObj_GetVStyle(poi));
    }

    wivKmlWriter_C writer(path, options.version);
    wivStore* store = db ? db->GetStore() : nullptr;
    if (store) WriteStyles(writer, store, nullptr, false, &used);
    if (withWaypoints) {
        writer.BeginStyle(kWayPointStyle);
        // The viewer's own icon, smaller: a file written here can name no picture that every
        // viewer of it reaches, and an address of a host that serves none shows a broken one.
        writer.WriteIconStyle(nullptr);
        writer.EndStyle();
        writer.BeginFolder(u"WayPoints");
        for (const wivLine_C* line : lines) {
            if (!HasWayPoints(line)) continue;
            // The same simplified flag goes to the walk for the lines below, so both folders draw
            // on the same choice of points.
            wivExport_WalkTrackPoints(line, simplified, [&](const wivTrackPoint& point) {
                WriteWayPointPlacemark(writer, point);
            });
        }
        writer.EndFolder();
    }
    for (const wivPOI_C* poi : placemarks)
        WritePOIPlacemark(writer, poi, nullptr, nullptr, options);
    // Opened in every case: with points of interest alone the file ends with an empty "Tracks"
    // folder.
    writer.BeginFolder(u"Tracks");
    for (const wivLine_C* line : lines)
        WriteLinePlacemark(writer, line, simplified, options.extras);
    writer.EndFolder();
    return writer.Finish();
}
