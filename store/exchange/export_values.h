// Values a caller adds to what an export writes of its lines and points of interest, in an XML
// namespace of its own: a KML export puts them into the placemark's ExtendedData, a GPX export
// into the extensions of a track's first point. Each value is one element of the namespace,
// its text escaped by the writer.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct wivLine_C;
struct wivPOI_C;

struct wivExportValues {
    const char16_t* prefix = nullptr;
    const char16_t* uri = nullptr;
    // Local element names and their texts, in order.
    std::vector<std::pair<std::u16string, std::u16string>> values;
};

class wivExportExtras_A {
  public:
    virtual ~wivExportExtras_A() = default;
    // Fill values with what goes with the line or the point of interest; leave it empty for
    // nothing.
    virtual void LineValues(const wivLine_C* line, wivExportValues& values) const = 0;
    virtual void PoiValues(const wivPOI_C* poi, wivExportValues& values) const = 0;
};
