#include "store/exchange/map_page_records.h"

#include <cmath>
#include <new>

#include "base/wide_string.h"
#include "base/wide_text_buffer.h"
#include "store/exchange/export_text.h"
#include "store/exchange/export_walk.h"
#include "store/exchange/map_page_writer.h"
#include "store/exchange/page_media.h"
#include "store/exchange/poi_info_html.h"
#include "store/objects/line.h"
#include "store/objects/object_list.h"
#include "store/objects/poi.h"
#include "store/objects/type_record.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/values/china_grid.h"
#include "store/values/colour_word.h"

namespace {

constexpr uint8_t kFilePhoto = 5;
constexpr uint8_t kFileVideo = 7;
constexpr int kSamples = 100;

wivGeoPos Shown(double lon, double lat, bool applyChina) {
    wivGeoPos pos;
    wivGeoPos_Set(pos, lon, lat, kGeoNoValue);
    return applyChina ? ChinaGrid_ApplyOffset(pos) : pos;
}

// "[lat,lon]", with a comma in front unless first.
void Position(wivTextLine_C& out, double lon, double lat, bool applyChina, bool first) {
    const wivGeoPos pos = Shown(lon, lat, applyChina);
    if (!first) out.Char(u',');
    out.Char(u'[').Fixed6(pos.lat).Char(u',').Fixed6(pos.lon).Char(u']');
}

void AppendEntries(wivTextLine_C& out, const wivPOI_C* poi, uint8_t kind,
                   const char16_t* photoFolder, int photoMode, const wivObjList* filter,
                   const wivPageMedia_A* media) {
    if (!media) return;
    wivObjList files;
    wivPOI_CollectFiles(poi, files, 0);
    bool first = true;
    for (auto* node = files.GetHeadPosition(); node;) {
        const auto* file = static_cast<const wivTagDef_C*>(files.GetNext(node));
        if (media->FileObj_GetKind(file) != kind) continue;
        if (filter && !wivObjList_FindEntry(*filter, file)) continue;
        quvoWStr_C entry;
        media->PhotoObj_BuildHtmlEntry(file, entry, photoFolder, photoMode);
        if (!first) out.Char(u',');
        out.Text(entry.GetBuffer());
        first = false;
    }
}

double UnixSeconds(uint32_t high, uint32_t low) {
    return static_cast<double>(wivFileTime_ToUnixSeconds(high, low));
}

bool LogSeconds(const wivWayPoint_C* wp, double* seconds) {
    uint32_t high = 0, low = 0;
    double speed = 0;
    if (!wivWayPoint_GetLogData(wp, &high, &low, &speed)) return false;
    *seconds = UnixSeconds(high, low);
    return true;
}

// Whether the map shows the POI as a destination: one of the type "Dest".
bool IsDestination(const wivPOI_C* poi) {
    const wivType_C* type = wivObj_GetType(poi);
    const char16_t* typeName = type ? wivType_GetName(type) : nullptr;
    return typeName && std::u16string(typeName) == u"Dest";
}

}  // namespace

void WritePOIMarkerJS(const wivPOI_C* poi, quvoWStr_C& out, const char16_t* photoFolder,
                      bool applyChina, int photoMode, const wivObjList* fileFilter,
                      const wivPageMedia_A* media) {
    out.Empty();
    if (!poi) return;
    wivTextLine_C record;
    const wivGeoPos pos = Shown(poi->fRealLong, poi->fRealLati, applyChina);
    record.Ascii("{'id':").Int(poi->m_id).Ascii(",'lat':").Fixed6(pos.lat);
    record.Ascii(",'lon':").Fixed6(pos.lon).Ascii(",'name':'").JsText(poi->fName);
    record.Ascii("', 'UTC':[");
    uint32_t high = 0, low = 0;
    if (wivPOI_GetStartTime(poi, &high, &low)) {
        const wivDateTime t = wivDateTime_FromFileTime(high, low, 0);
        record.Int(t.year).Char(u',').Int(t.month).Char(u',').Int(t.day).Char(u',');
        record.Int(t.hour).Char(u',').Int(t.minute).Char(u',').Int(t.second);
    }
    quvoWStr_C memo;
    wivPOI_BuildInfoHtml(poi, memo);
    record.Ascii("],'memo':'").JsText(memo.GetBuffer()).Ascii("','isdest':");
    record.Ascii(IsDestination(poi) ? "true" : "false");
    record.Ascii(",'icon':");
    const wivVStyle_C* style = wivObj_GetVStyle(poi);
    if (style && !wivText_IsEmpty(style->fVSIconName)) {
        record.Char(u'\'').JsText(style->fVSIconName).Char(u'\'');
    } else {
        record.Ascii("null");
    }
    record.Ascii(",'lineid':0,'marker':null,'photos':[");
    AppendEntries(record, poi, kFilePhoto, photoFolder, photoMode, fileFilter, media);
    record.Ascii("],'vedios':[");
    AppendEntries(record, poi, kFileVideo, photoFolder, photoMode, fileFilter, media);
    record.Ascii("]}");
    out.Assign(record.CStr());
}

void wivPlaceTable::Add(const wivPOI_C* poi) {
    if (!poi) return;
    const char* comma = m_rows == 0 ? "" : ",";
    const wivGeoPos pos = Shown(poi->fRealLong, poi->fRealLati, m_applyChina);
    m_id.Ascii(comma).Int(poi->m_id);
    m_lat.Ascii(comma).Fixed6(pos.lat);
    m_lon.Ascii(comma).Fixed6(pos.lon);
    m_name.Ascii(comma).Char(u'\'').JsText(poi->fName).Char(u'\'');
    quvoWStr_C memo;
    wivPOI_BuildInfoHtml(poi, memo);
    m_memo.Ascii(comma).Char(u'\'').JsText(memo.GetBuffer()).Char(u'\'');
    m_isdest.Ascii(comma).Ascii(IsDestination(poi) ? "true" : "false");
    ++m_rows;
}

bool wivPlaceTable::AppendTo(quvoWTextBuf_C& out) const {
    const struct {
        const char16_t* head;
        const wivTextLine_C& column;
    } columns[] = {{u"{'id':[", m_id},     {u"],'lat':[", m_lat},   {u"],'lon':[", m_lon},
                   {u"],'name':[", m_name}, {u"],'memo':[", m_memo}, {u"],'isdest':[", m_isdest}};
    for (const auto& c : columns) {
        if (!out.Append(c.head, static_cast<int>(std::char_traits<char16_t>::length(c.head))) ||
            !out.Append(c.column.Data(), c.column.Length()))
            return false;
    }
    return out.Append(u"]}", 2);
}

namespace {

// Calls visit(waypoint) for the waypoints a map shows of the line: of those with a position,
// the first, the last and every one between with a zoom level of 0 or more. False for a line
// without a first and a last waypoint.
template <typename Visit>
bool ForEachShownWayPoint(const wivLine_C* line, Visit visit) {
    if (!line || !wivLine_GetFirstWayPoint(line) || !wivLine_GetLastWayPoint(line)) return false;
    const uint32_t first = line->f1stWPID;
    const uint32_t last = line->fLstWPID;
    wivExport_WalkLine(line, false, [&](const wivWayPoint_C* wp) {
        if (!wivWayPoint_HasPosition(wp)) return;
        if (wp->m_id != first && wp->m_id != last && wivWayPoint_GetLevel(wp) < 0) return;
        visit(wp);
    });
    return true;
}

// The first waypoint with a position from wp on along the chain, null for none.
const wivWayPoint_C* PlacedFrom(const wivWayPoint_C* wp) {
    uint32_t limit = wp ? wivExport_ChainLimit(wp) : 0;
    while (wp && !wivWayPoint_HasPosition(wp) && limit-- > 0)
        wp = wivWayPoint_GetNext(wp, kLevelNone);
    return wivWayPoint_HasPosition(wp) ? wp : nullptr;
}

// The visible positions of a line, "[lat,lon],[lat,lon],..." without the brackets around them,
// handed to flush in pieces of a few thousand; the number written, -1 for a line without a
// first and a last waypoint.
template <typename Flush>
int WalkPathArray(const wivLine_C* line, bool applyChina, Flush flush) {
    int count = 0;
    wivTextLine_C piece;
    const bool walked = ForEachShownWayPoint(line, [&](const wivWayPoint_C* wp) {
        Position(piece, wp->fLongitude, wp->fLatitude, applyChina, count == 0);
        ++count;
        if (piece.Length() >= 8192) {
            flush(piece);
            piece.Clear();
        }
    });
    if (!walked) return -1;
    flush(piece);
    return count;
}

}  // namespace

bool wivLine_BuildPathArray(const wivLine_C* line, int& count, quvoWStr_C& out, bool applyChina) {
    count = 0;
    out.Assign(u"[]");
    wivTextLine_C array;
    array.Char(u'[');
    const int written = WalkPathArray(line, applyChina, [&](const wivTextLine_C& piece) {
        array.Text(piece.Data(), piece.Length());
    });
    if (written < 0) return false;
    array.Char(u']');
    out.Assign(array.CStr());
    count = written;
    return true;
}

bool wivLine_WriteSampledPath(const wivLine_C* line, quvoWTextBuf_C& buffer, bool applyChina) {
    const int n = line ? wivLine_CountWayPoints(line) : 0;
    wivWayPoint_C* first = line ? wivLine_GetFirstWayPoint(line) : nullptr;
    wivWayPoint_C* last = line ? wivLine_GetLastWayPoint(line) : nullptr;
    if (n < 2 || !first || !last) return false;

    double step = static_cast<double>(n) / kSamples;
    double target = 0;
    bool timeMode = false;
    uint32_t startHigh = 0, startLow = 0;
    double lastSeconds = 0;
    if (wivObj_GetStartTimeProps(line, &startHigh, &startLow) && LogSeconds(last, &lastSeconds)) {
        const double start = UnixSeconds(startHigh, startLow);
        const double timeStep = (lastSeconds - start) / kSamples;
        if (lastSeconds > start && timeStep > 0) {
            timeMode = true;
            step = timeStep;
            if (!LogSeconds(first, &target)) target = start;
        }
    }

    // The samples show where the track was: a point without a position shows the last one with
    // a position before it (the first one with a position, before that).
    const wivWayPoint_C* shown = PlacedFrom(first);
    if (!shown) return false;
    wivTextLine_C out;
    Position(out, shown->fLongitude, shown->fLatitude, applyChina, true);
    const wivWayPoint_C* current = first;
    int64_t moves = 0;
    uint32_t limit = wivExport_ChainLimit(first);
    for (int sample = 1; sample < kSamples - 1; ++sample) {
        target += step;
        if (timeMode) {
            target = std::trunc(target);
            for (wivWayPoint_C* next = wivWayPoint_GetNext(current, kLevelNone); next && limit > 0;
                 next = wivWayPoint_GetNext(current, kLevelNone), --limit) {
                // A point without a logged time does not stop the walk: it has nothing to
                // compare, and stopping there would pin every later sample to it.
                double seconds = 0;
                if (LogSeconds(next, &seconds) && seconds >= target) break;
                current = next;
            }
        } else {
            const int64_t wanted = static_cast<int64_t>(target);
            while (moves < wanted && moves < n) {
                wivWayPoint_C* next = wivWayPoint_GetNext(current, kLevelNone);
                if (!next) break;
                current = next;
                ++moves;
            }
        }
        if (wivWayPoint_HasPosition(current)) shown = current;
        Position(out, shown->fLongitude, shown->fLatitude, applyChina, false);
    }
    if (wivWayPoint_HasPosition(last)) shown = last;
    Position(out, shown->fLongitude, shown->fLatitude, applyChina, false);
    return buffer.Append(out.Data(), out.Length());
}

wivMapLineData::wivMapLineData(wivLine_C* line, bool applyChina, bool encoded) {
    m_entry.id = line->m_id;
    m_entry.name = line->fName;
    m_color = u"null";
    if (const wivVStyle_C* style = wivLine_GetVStyle(line)) {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        wivColor_Unpack(style->fVSFColor, &r, &g, &b, &a);
        wivTextLine_C color;
        color.Char(u'#').Hex(r, 2, false).Hex(g, 2, false).Hex(b, 2, false);
        m_color = color.Str();
        m_entry.width = style->fVSWidth;
    }
    m_entry.color = m_color.c_str();
    wivGeoBox box;
    wivLine_GetBounds(line, box);
    m_entry.minLat = box.min.lat;
    m_entry.minLon = box.min.lon;
    m_entry.maxLat = box.max.lat;
    m_entry.maxLon = box.max.lon;
    if (encoded) {
        wivLine_EncodePolyline(line, &m_points, &m_levels, applyChina);
        m_entry.points = m_points.GetBuffer();
        m_entry.levels = m_levels.GetBuffer();
    }
    m_entry.distance = wivLine_GetLength(line, false);
    if (const wivWayPoint_C* first = PlacedFrom(wivLine_GetFirstWayPoint(line))) {
        const wivGeoPos start = Shown(first->fLongitude, first->fLatitude, applyChina);
        m_entry.startLat = start.lat;
        m_entry.startLon = start.lon;
    }
    if (!wivObj_GetStartTimeProps(line, &m_entry.timeHigh, &m_entry.timeLow)) {
        m_entry.timeHigh = m_entry.timeLow = 0;
    }
}

namespace {

// The line record with its path array, handed to append(text, length) piece by piece, the
// path written in pieces of a few thousand units: a long track is not copied on the way.
// before(units of the record without the path) is called first, so that the text can make
// room. False when append failed.
template <typename Before, typename Append>
bool WriteLineRecord(wivLine_C* line, bool applyChina, Before before, Append append) {
    const wivMapLineData data(line, applyChina, false);
    wivTextLine_C record;
    wivMapLine_FormatRecord(data.Entry(), u"", record);
    before(static_cast<size_t>(record.Length()) + 2);
    // The escaped name cannot hold the key's quotes: the first match is the key.
    const char16_t kKey[] = u",'pathAry':";
    const size_t split = record.GetView().find(kKey) + std::char_traits<char16_t>::length(kKey);
    bool ok = append(record.Data(), split) && append(u"[", 1);
    WalkPathArray(line, applyChina, [&](const wivTextLine_C& piece) {
        ok = ok && append(piece.Data(), static_cast<size_t>(piece.Length()));
    });
    return ok && append(u"]", 1) &&
           append(record.Data() + split, static_cast<size_t>(record.Length()) - split);
}

}  // namespace

bool WriteLineJS(wivLine_C* line, quvoWTextBuf_C& out, bool applyChina) {
    if (!line) return true;
    return WriteLineRecord(
        line, applyChina, [](size_t) {},
        [&](const char16_t* text, size_t n) {
            return n == 0 || out.Append(text, static_cast<int>(n));
        });
}

bool WriteLineJS(wivLine_C* line, std::u16string& out, bool applyChina) {
    if (!line) return true;
    try {
        return WriteLineRecord(
            line, applyChina,
            [&](size_t recordUnits) {
                // Room for the whole record at once: a long path grown step by step would be
                // copied over and over. A position takes at most ",[-90.000000,-180.000000]".
                constexpr size_t kPositionUnits = 25;
                size_t shown = 0;
                ForEachShownWayPoint(line, [&](const wivWayPoint_C*) { ++shown; });
                out.reserve(out.size() + recordUnits + shown * kPositionUnits);
            },
            [&](const char16_t* text, size_t n) {
                out.append(text, n);
                return true;
            });
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void WriteLineJS(wivLine_C* line, quvoWStr_C& out, bool applyChina, bool encoded) {
    out.Empty();
    if (!line) return;
    const wivMapLineData data(line, applyChina, encoded);
    quvoWStr_C pathArray;
    if (!encoded) {
        int count = 0;
        wivLine_BuildPathArray(line, count, pathArray, applyChina);
    }
    wivTextLine_C record;
    wivMapLine_FormatRecord(data.Entry(), encoded ? nullptr : pathArray.GetBuffer(), record);
    out.Assign(record.CStr());
}
