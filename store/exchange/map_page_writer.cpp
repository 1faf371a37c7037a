/*
 * Appends one line entry to the caller's text as a script object literal, in an order of keys that
 * is the same for both forms except for the line's shape.
 */
#include "store/exchange/map_page_writer.h"

#include "store/exchange/export_text.h"

void wivMapLine_FormatRecord(const wivMapLineEntry& e, const char16_t* pathArray,
                             wivTextLine_C& out) {
    // The name alone is escaped here; the other texts go in as they stand, so they must arrive fit
    // for the script.
    out.Ascii("{'id':").Int(e.id).Ascii(",'name':\"").JsText(e.name).Char(u'"');
    if (pathArray) {
        // Unquoted, as an array literal; points and levels are not read in this form.
        out.Ascii(",'pathAry':").Text(pathArray);
    } else {
        out.Ascii(",'num':\"").Text(e.points).Ascii("\",'lev':\"").Text(e.levels).Char(u'"');
    }
    out.Ascii(",'color':\"").Text(e.color).Ascii("\",'width':").Int(e.width);
    out.Ascii(",'distance':").Fixed6(e.distance);
    out.Ascii(",'minLat':").Fixed6(e.minLat).Ascii(",'minLon':").Fixed6(e.minLon);
    out.Ascii(",'maxLat':").Fixed6(e.maxLat).Ascii(",'maxLon':").Fixed6(e.maxLon);
    out.Ascii(",'startLat':").Fixed6(e.startLat).Ascii(",'startLon':").Fixed6(e.startLon);
    out.Ascii(",'marker':null,'startMarker':null}");
}
