/*
 * Supplies the route-specific parts of the page that CObjInfoStylize builds. WriteBody passes the
 * header class and the line's name to the base, and WriteDetails adds the rows in a fixed order:
 * length, type and fields, placemarks, notes. The rows are appended to the text line handed in,
 * and the line object is only borrowed, so it must outlive this one.
 */
#include "webmap/route_info_stylize.h"

#include "store/exchange/export_text.h"
#include "store/objects/line.h"
#include "store/objects/map_record.h"
#include "store/objects/poi.h"
#include "store/objects/record_links.h"
#include "store/objects/type_record.h"
#include "store/objects/view_point.h"
#include "store/records/object_records.h"
#include "store/values/unit_formatter.h"

CRouteInfoStylize::CRouteInfoStylize(wivLine_C* line) : CObjInfoStylize(line), m_line(line) {}

void CRouteInfoStylize::WriteBody(wivTextLine_C& page) {
    WriteBodyWith("RouteHdr", wivLine_GetName(m_line), page);
}

std::u16string CRouteInfoStylize::WriteTitle() {
    return u"<title>Route Info</title>\n";
}

void CRouteInfoStylize::WriteDetails(wivTextLine_C& page) {
    if (!m_line) return;
    if (wivMap_IsGlobalOrCalibrated(wivLine_GetMap(m_line))) WriteLength(page);
    WriteTypeAndFields(wivLine_GetType(m_line), page);
    WritePlacemarks(page);
    WriteNotes(page);
}

void CRouteInfoStylize::WriteTypeRow(const wivType_C* type, wivTextLine_C& page) {
    WriteTypeRowWith(type, u"Route_Type.png", page);
}

void CRouteInfoStylize::WriteLength(wivTextLine_C& page) const {
    // A copy of the program's formatter in this page's unit: building a page leaves the
    // program's units as they are.
    CUnitFormatter formatter = GetUnitFormatter();
    // The unit must be set before FormatDistance, which yields the number and the unit's text
    // separately.
    formatter.m_nDistanceUnit = m_nDistanceUnit;
    std::u16string number;
    std::u16string unit;
    formatter.FormatDistance(wivLine_GetLength(m_line, false), number, unit, false);
    page.Ascii("<tr><td><span class=GoldLabel>Distance:&nbsp;&nbsp;</span> ");
    page.Ascii("<span class=ContentsColor>").Text(number.c_str()).Char(u' ').Text(unit.c_str());
    page.Ascii("</span></td></tr>");
}

void CRouteInfoStylize::WritePlacemarks(wivTextLine_C& page) const {
    wivObjList vps;
    // A route without view points gets no row at all, so this check has to come before the row is
    // opened.
    if (wivLine_ListVPs(m_line, vps) <= 0) return;
    page.Ascii("<tr><td>");
    bool first = true;
    for (wivObject_C* vp : wivObjList_Records(vps)) {
        const wivPOI_C* poi = wivVP_GetPOI(static_cast<wivViewPoint_C*>(vp));
        // A view point without a placemark is skipped before the arrow is written. With placemarks
        // A, none, B the row therefore shows A, one arrow, B.
        if (!poi) continue;
        if (!first) page.Ascii("<span class=ArrowText> ").Char(u'\u2192').Ascii("</span><br>");
        first = false;
        const wivType_C* type = wivObj_GetType(poi);
        // A placemark without a type passes a null icon, with the generic picture's name beside
        // it.
        WriteIcon(type ? wivType_GetIcon(type) : nullptr, u"Generic_Type.png", page);
        page.Ascii("<span class=PoiAssociation>").XmlText(wivObj_GetName(poi)).Ascii("</span>");
    }
    page.Ascii("</td></tr>");
}
