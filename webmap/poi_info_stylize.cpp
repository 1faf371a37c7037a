/*
 * Writes what is particular to a placemark's page: title, header class, coordinate row and
 * fallback type picture. The base class supplies the shared rows and calls back through the
 * overrides. The placemark pointer is kept, not owned, so it must outlive the builder.
 */
#include "webmap/poi_info_stylize.h"

#include "store/exchange/export_text.h"
#include "store/objects/map_record.h"
#include "store/objects/poi.h"
#include "store/objects/record_links.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/values/coord_value.h"

namespace {

constexpr char16_t kDegree = u'\u00B0';

// The map the placemark lies on: the global map when it names none; null when the map it
// names is gone, which a sound project never has.
const wivMap_C* PlacemarkMap(const wivPOI_C* poi) {
    // Map id 0 stands for no named map, so the lookup by id is made just for other values.
    if (poi->fMapID == 0) return wivObj_GetMapOrFirst(poi);
    return wivStore_FindLive<wivMap_C>(wivObj_GetStore(poi), kKindMap, poi->fMapID);
}

std::u16string Widen(const std::string& text) {
    // Copies char by char without decoding, which suits ASCII text only; the degree sign is
    // therefore added as a UTF-16 constant.
    return std::u16string(text.begin(), text.end());
}

std::u16string CoordinateText(double degrees, int kind, int format) {
    CCoordValue value(degrees, kind, "%c");
    // The degree sign follows the whole decimal value, but in the other form it stands between the
    // degrees and the minutes, hence two Format calls there.
    if (format != 0) return Widen(value.Format("%c")) + kDegree;
    return Widen(value.Format("%D")) + kDegree + Widen(value.Format("%M'%S\"%H"));
}

}  // namespace

CPoiInfoStylize::CPoiInfoStylize(const wivPOI_C* poi) : CObjInfoStylize(poi), m_poi(poi) {}

void CPoiInfoStylize::WriteBody(wivTextLine_C& page) {
    WriteBodyWith("POIHdr", wivObj_GetName(m_poi), page);
}

std::u16string CPoiInfoStylize::WriteTitle() {
    return u"<title>POI Info</title>\n";
}

void CPoiInfoStylize::WriteDetails(wivTextLine_C& page) {
    if (!m_poi) return;
    // Coordinates appear only where the map ties positions to the globe; the type, fields and
    // notes follow in any case, notes last.
    if (wivMap_IsGlobalOrCalibrated(PlacemarkMap(m_poi))) WriteCoordinates(page);
    WriteTypeAndFields(wivObj_GetType(m_poi), page);
    WriteNotes(page);
}

void CPoiInfoStylize::WriteTypeRow(const wivType_C* type, wivTextLine_C& page) {
    WriteTypeRowWith(type, u"Generic_Type.png", page);
}

void CPoiInfoStylize::WriteCoordinates(wivTextLine_C& page) const {
    // Both values come from one position and share one table row, each in the unit the host set
    // beforehand.
    const wivGeoPos pos = wivPOI_GetGeoPos(m_poi);
    page.Ascii("<tr><td><span class=GoldLabel>Latitude:&nbsp;&nbsp;</span> ");
    page.Ascii("<span class=ContentsColor>");
    page.Text(CoordinateText(pos.lat, CCoordValue::kLatitude, m_nLatLongUnit).c_str());
    page.Ascii(
        "</span>&nbsp;&nbsp;&nbsp;&nbsp;<span class=GoldLabel>Longitude:&nbsp;&nbsp;</span> ");
    page.Ascii("<span class=ContentsColor>");
    page.Text(CoordinateText(pos.lon, CCoordValue::kLongitude, m_nLatLongUnit).c_str());
    page.Ascii("</span></td></tr>");
}
