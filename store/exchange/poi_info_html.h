// The HTML info text of a POI: its field values (ratings as images, categories by their shown
// names), for the marker memo of the map pages, the placemark description of the KML exports
// and a gallery page. Every text of the user's is HTML-escaped where it lands in HTML.
#pragma once

class quvoWStr_C;
class wivPageMedia_A;
struct wivPOI_C;

// Appends one piece a value of the POI, in store order, leaving out system fields and values
// without a field definition.
void wivPOI_BuildInfoHtml(const wivPOI_C* poi, quvoWStr_C& out);

// The KML description: the local start time, the info HTML and, when a photo folder is given,
// an image line for every attached photo with its title. out is replaced.
void wivPOI_WriteInfoHtml(const wivPOI_C* poi, const char16_t* photoFolder, quvoWStr_C& out,
                          const wivPageMedia_A* media);

// A gallery variant for a page script: every value (system fields too), then an image link of
// each attached file; each piece escaped for a quoted script string. Appends to out.
void wivPOI_BuildGalleryHtml(const wivPOI_C* poi, const char16_t* folder, quvoWStr_C& out,
                             const wivPageMedia_A* media);
