/*
 * Writes a KML document as indented UTF-8 text, putting each element together in the shared buffer
 * m_tag and handing it to the export file with Put. Open and Close write the tags of nested
 * elements and keep the indent level in step with them. The constructor writes the head of the
 * document and Finish its tail, so each Begin call in between needs its End call before Finish.
 * Points of a line go between BeginLinePlacemark and EndLinePlacemark. The version given at the
 * start decides the namespace, the byte-order mark and the order of some elements.
 */
#include "store/exchange/kml_writer.h"

#include <iterator>
#include <utility>

namespace {

constexpr const char* kKml20Namespace = "http://earth.google.com/kml/2.0";
constexpr const char* kKml22Namespace = "http://www.opengis.net/kml/2.2";

}  // namespace

// The word is written as it stands, with no channels swapped, so it must already be in KML's order
// of alpha, blue, green, red. For example, 0x00123456 gives "00123456".
void wivKml_FormatColor(uint32_t colorWord, wivTextLine_C& out) {
    // Zero-padded: a padding blank (alpha below 0x10) would make the colour unreadable.
    out.Hex(colorWord, 8, false);
}

wivKmlWriter_C::wivKmlWriter_C(const char16_t* path, wivKmlVersion version)
    : m_version(version),
      m_file(path,
             version == wivKmlVersion::kKml22 ? wivFileText::kUtf8 : wivFileText::kUtf8WithMark) {
    const char* uri = version == wivKmlVersion::kKml22 ? kKml22Namespace : kKml20Namespace;
    m_tag.Clear().Ascii("<?xml version=\"1.0\" encoding=\"UTF-8\"?>").Crlf();
    m_tag.Ascii("<kml xmlns=\"").Ascii(uri).Ascii("\">").Crlf();
    m_tag.Ascii("<Document>").Crlf();
    Put(m_tag);
    // The level for the content of Document, taken back in Finish.
    Indent();
}

// Clears m_tag, so whatever a caller still wants from the previous line must have been Put before.
wivUtf8Line_C& wivKmlWriter_C::IndentedTag() {
    m_tag.Clear();
    for (int i = 0; i < m_level; ++i) m_tag.Char(u'\t');
    return m_tag;
}

// Leaves the line unfinished in m_tag: the caller appends the value, ends it with CloseElementLine
// and then passes it to Put.
void wivKmlWriter_C::OpenElementLine(const char* tag) {
    IndentedTag().Char(u'<').Ascii(tag).Char(u'>');
}

void wivKmlWriter_C::CloseElementLine(const char* tag) {
    m_tag.Ascii("</").Ascii(tag).Char(u'>').Crlf();
}

const wivUtf8Line_C& wivKmlWriter_C::FormatElement(const char* tag, const char16_t* text,
                                                   bool cdata) {
    // Cleared before the test for empty text: otherwise the previous element would still be in the
    // buffer and Put would write it a second time.
    m_tag.Clear();
    if (wivText_IsEmpty(text)) return m_tag;
    OpenElementLine(tag);
    if (cdata) {
        m_tag.Ascii("<![CDATA[").CData(text).Ascii("]]>");
    } else {
        m_tag.XmlText(text);
    }
    CloseElementLine(tag);
    return m_tag;
}

// Leaves the level alone; raising it is up to Open. BeginLinePlacemark relies on this for its
// coordinates tag.
const wivUtf8Line_C& wivKmlWriter_C::FormatOpenTag(const char* tag, const char16_t* id) {
    IndentedTag().Char(u'<').Ascii(tag);
    if (!wivText_IsEmpty(id)) m_tag.Ascii(" id=\"").XmlAttr(id).Char(u'"');
    m_tag.Char(u'>').Crlf();
    return m_tag;
}

const wivUtf8Line_C& wivKmlWriter_C::FormatCloseTag(const char* tag) {
    IndentedTag().Ascii("</").Ascii(tag).Char(u'>').Crlf();
    return m_tag;
}

// Uses a buffer of its own because WritePointPlacemark copies the result into m_tag while that
// holds a half-built element. Longitude comes first, as KML wants it. Neither it nor latitude is
// tested here, so callers must pass values that have a number form.
const wivUtf8Line_C& wivKmlWriter_C::FormatCoordinates(double longitude, double latitude,
                                                       double altitude) {
    // A height without a number form leaves the tuple at two values, as KML allows.
    m_coordinates.Clear().Fixed6(longitude).Char(u',').Fixed6(latitude);
    if (wivNumber_IsWritable(altitude)) m_coordinates.Char(u',').Fixed6(altitude);
    return m_coordinates;
}

void wivKmlWriter_C::Indent() {
    ++m_level;
}

void wivKmlWriter_C::Outdent() {
    if (m_level > 0) --m_level;
}

void wivKmlWriter_C::Open(const char* tag, const char16_t* id) {
    Put(FormatOpenTag(tag, id));
    Indent();
}

// The level drops before the tag is written, so that the closing tag lines up with the one Open
// wrote before raising it.
void wivKmlWriter_C::Close(const char* tag) {
    Outdent();
    Put(FormatCloseTag(tag));
}

void wivKmlWriter_C::Element(const char* tag, const char16_t* text, bool cdata) {
    Put(FormatElement(tag, text, cdata));
}

// Callers with an int write int64_t{...}, since a plain int would fit this overload and the one
// for double equally well and not compile.
void wivKmlWriter_C::Number(const char* tag, int64_t value) {
    OpenElementLine(tag);
    m_tag.Int(value);
    CloseElementLine(tag);
    Put(m_tag);
}

void wivKmlWriter_C::Number(const char* tag, double value) {
    // An element whose value has no number form is left out whole, before its opening tag is
    // started.
    if (!wivNumber_IsWritable(value)) return;
    OpenElementLine(tag);
    m_tag.Fixed6(value);
    CloseElementLine(tag);
    Put(m_tag);
}

void wivKmlWriter_C::BeginFolder(const char16_t* name) {
    Open("Folder");
    Element("name", name);
}

void wivKmlWriter_C::EndFolder() {
    Close("Folder");
}

void wivKmlWriter_C::WritePointPlacemark(const PointPlacemark& p) {
    Open("Placemark");
    Element("name", p.name);
    Element("description", p.description, true);
    // KML 2.2 has the view before the style; the old files have it after.
    if (m_version == wivKmlVersion::kKml22) WriteLookAt(p);
    Element("styleUrl", p.styleUrl);
    if (m_version != wivKmlVersion::kKml22) WriteLookAt(p);
    WriteExtendedData(p.data);
    Open("Point");
    OpenElementLine("coordinates");
    m_tag.Ascii(FormatCoordinates(p.longitude, p.latitude, p.altitude).CStr());
    CloseElementLine("coordinates");
    Put(m_tag);
    Close("Point");
    Close("Placemark");
}

void wivKmlWriter_C::WriteLookAt(const PointPlacemark& p) {
    Open("LookAt");
    Number("longitude", p.longitude);
    Number("latitude", p.latitude);
    // The angles and the range in the order of each version's schema.
    const std::pair<const char*, int> views[] = {
        {"range", p.range}, {"tilt", p.tilt}, {"heading", p.heading}};
    if (m_version == wivKmlVersion::kKml22) {
        for (auto view = std::rbegin(views); view != std::rend(views); ++view)
            Number(view->first, int64_t{view->second});
    } else {
        for (const auto& [tag, value] : views) Number(tag, int64_t{value});
    }
    Close("LookAt");
}

void wivKmlWriter_C::WriteExtendedData(const wivExportValues* data) {
    // Without a prefix the element names below couldn't be formed, so the whole block is left out.
    if (!data || data->values.empty() || wivText_IsEmpty(data->prefix)) return;
    IndentedTag().Ascii("<ExtendedData xmlns:").Text(data->prefix).Ascii("=\"");
    m_tag.XmlAttr(data->uri).Ascii("\">").Crlf();
    Put(m_tag);
    // The opening tag was built by hand for its namespace attribute, so the level is raised by
    // hand too; the Close at the end lowers it again.
    Indent();
    for (const auto& [name, text] : data->values) {
        // Prefix and name are written by Text, not XmlText, so they must already be valid in an
        // XML name. Only the value goes through XmlText.
        IndentedTag().Char(u'<').Text(data->prefix).Char(u':').Text(name.c_str()).Char(u'>');
        m_tag.XmlText(text.c_str());
        m_tag.Ascii("</").Text(data->prefix).Char(u':').Text(name.c_str()).Char(u'>').Crlf();
        Put(m_tag);
    }
    Close("ExtendedData");
}

void wivKmlWriter_C::BeginLinePlacemark(const char16_t* name, const char16_t* styleUrl,
                                        const char16_t* description, const wivExportValues* data) {
    Open("Placemark");
    Element("name", name);
    Element("description", description, true);
    Element("styleUrl", styleUrl);
    WriteExtendedData(data);
    Open("LineString");
    Element("tessellate", u"1");
    // The points follow on the next line, without indent, so large tracks stay compact.
    Put(FormatOpenTag("coordinates", nullptr));
}

void wivKmlWriter_C::AddLinePoint(double longitude, double latitude, double altitude) {
    // A point that is skipped simply joins its neighbours in the line. The blank after each tuple
    // separates it from the next.
    if (!wivNumber_IsWritable(longitude) || !wivNumber_IsWritable(latitude)) return;
    FormatCoordinates(longitude, latitude, altitude);
    m_coordinates.Char(u' ');
    Put(m_coordinates);
}

void wivKmlWriter_C::EndLinePlacemark() {
    // Written directly, without indent or change of level, because the coordinates tag was put
    // without Indent. Close would lower the level once too often here.
    m_file.Put("</coordinates>\r\n");
    Close("LineString");
    Close("Placemark");
}

void wivKmlWriter_C::BeginStyle(const char16_t* id) {
    Open("Style", id);
}

void wivKmlWriter_C::WriteIconStyle(const char16_t* href) {
    Open("IconStyle");
    Element("scale", u"0.7");
    // Without an address the Icon element is missing and only the scale is set, which leaves the
    // picture to the viewer.
    if (!wivText_IsEmpty(href)) {
        Open("Icon");
        Element("href", href);
        Close("Icon");
    }
    Close("IconStyle");
}

void wivKmlWriter_C::WriteLineStyle(const char16_t* color, int width) {
    Open("LineStyle");
    Element("color", color);
    if (width > 0) Number("width", int64_t{width});
    Close("LineStyle");
}

void wivKmlWriter_C::EndStyle() {
    Close("Style");
}

// To be called once, after the last element. The target is replaced by Commit and not before, so
// without this call the export doesn't reach its path.
bool wivKmlWriter_C::Finish() {
    Outdent();
    m_file.Put("</Document>\r\n</kml>");
    return m_file.Commit();
}
