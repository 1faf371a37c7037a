/*
 * Turns POIs and lines into the data a map page shows. Two functions read the whole project and
 * append a bracketed script array to a text buffer; the third takes ready-made lists and drives a
 * page writer in a fixed order: page start, markers, lines, page end, then the commit of the file.
 * All three sort their objects first and leave out those that cannot be placed.
 */
#include "store/exchange/map_page_project.h"

#include "base/wide_string.h"
#include "base/wide_text_buffer.h"
#include "store/exchange/export_file.h"
#include "store/exchange/export_walk.h"
#include "store/exchange/map_page_records.h"
#include "store/exchange/map_page_writer.h"
#include "store/objects/line.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/values/china_grid.h"
#include "store/values/geo_pos.h"

namespace {

bool HasFirstWayPoint(const wivLine_C* line) {
    return wivLine_GetFirstWayPoint(line) != nullptr;
}

}  // namespace

int wivProjectDB_WritePOIMarkersJS(wivProjectDB* db, quvoWTextBuf_C& out,
                                   const char16_t* photoFolder, bool applyChina, int photoMode,
                                   const wivPageMedia_A* media) {
    wivObjList all;
    wivGeoBox everywhere;
    if (db) wivProjectDB_ListPOIs(db, all, nullptr, everywhere);
    out.Append(u"[", 1);
    int count = 0;
    // A comma depends on the records already written, not on the place in the list, so a skipped
    // POI leaves no gap: with the first of three invalid, the text is "[b,c]" and the result 2.
    for (const wivPOI_C* poi : wivExport_SortPOIs(all)) {
        if (!IsValidLonLat(poi->fRealLong, poi->fRealLati)) continue;
        quvoWStr_C record;
        WritePOIMarkerJS(poi, record, photoFolder, applyChina, photoMode, nullptr, media);
        if (count++ > 0) out.Append(u",", 1);
        out.Append(record.GetBuffer(), record.GetLength());
    }
    out.Append(u"]", 1);
    return count;
}

int wivProjectDB_WriteLinesJS(wivProjectDB* db, quvoWTextBuf_C& out, bool applyChina) {
    wivObjList all;
    // Without a database the list stays empty, giving "[]" and 0.
    if (db) wivProjectDB_ListLines(db, all, nullptr, true);
    out.Append(u"[", 1);
    int count = 0;
    for (wivLine_C* line : wivExport_SortLines(all)) {
        if (!HasFirstWayPoint(line)) continue;
        quvoWStr_C record;
        WriteLineJS(line, record, applyChina, true);
        if (count++ > 0) out.Append(u",", 1);
        out.Append(record.GetBuffer(), record.GetLength());
    }
    out.Append(u"]", 1);
    return count;
}

bool wivProjectDB_ExportMapPage(wivProjectDB* /*db*/, const char16_t* path, const wivObjList& lines,
                                const wivObjList& pois, MapPageWriter_A& writer, int mapKind,
                                const char16_t* photoFolder, const wivPageMedia_A* media) {
    const bool china = mapKind == kMapPageChinaMap;
    wivExportFile_C file(path, wivFileText::kUtf16WithMark);
    writer.BeginPage(file);
    const std::vector<wivPOI_C*> sortedPOIs = wivExport_SortPOIs(pois);
    writer.BeginMarkers(static_cast<int>(sortedPOIs.size()));
    for (const wivPOI_C* poi : sortedPOIs) {
        if (!IsValidLonLat(poi->fRealLong, poi->fRealLati)) continue;
        quvoWStr_C record;
        WritePOIMarkerJS(poi, record, photoFolder, china, 0, nullptr, media);
        wivGeoPos pos;
        wivGeoPos_Set(pos, poi->fRealLong, poi->fRealLati, kGeoNoValue);
        // The record above shifts its own copy of the raw coordinates. This shift also starts from
        // them, so both agree and neither is moved twice.
        if (china) pos = ChinaGrid_ApplyOffset(pos);
        writer.AddMarker(pos.lon, pos.lat, record.GetBuffer());
    }
    writer.EndMarkers();
    const std::vector<wivLine_C*> sortedLines = wivExport_SortLines(lines);
    writer.BeginLines(static_cast<int>(sortedLines.size()));
    for (wivLine_C* line : sortedLines) {
        if (!HasFirstWayPoint(line)) continue;
        // The entry points into texts that data owns, so data must outlive the AddLine call.
        const wivMapLineData data(line, china, true);
        writer.AddLine(data.Entry());
    }
    writer.EndLines();
    writer.EndPage();
    // Commit comes after EndPage because the target is replaced only here.
    return file.Commit();
}
