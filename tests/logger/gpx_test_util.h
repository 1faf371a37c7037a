// GPX texts for the reader's tests (and its benchmark), written to files and read back into a
// buffer.
#pragma once

#include <string>

#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/points/log_point.h"
#include "tests/support/test_files.h"

namespace gpxtest {

// The GPX 1.1 frame around the children of the root.
inline std::string Gpx(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
           body + "\n</gpx>\n";
}

inline std::string Trkpt(const std::string& attributes, const std::string& children = "") {
    return "<trkpt " + attributes + ">" + children + "</trkpt>";
}

inline std::string Track(const std::string& points, const std::string& extra = "") {
    return "<trk>" + extra + "<trkseg>" + points + "</trkseg></trk>";
}

inline const std::string kAt = "lat=\"47.5\" lon=\"8.25\"";
inline const std::string kTime = "<time>2010-07-04T08:15:30Z</time>";

inline std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

inline std::string Narrow(const char16_t* s) {
    std::string out;
    for (; s && *s; ++s) out += char(*s);
    return out;
}

// Writes the text as a file of the folder and reads it into the buffer.
inline int32_t ReadText(const testsupport::TempFolder& dir, const std::string& text,
                        LogPointBuf_C& points, const std::string& name = "in.gpx") {
    const std::string path = dir.File(name);
    testsupport::WriteBytes(path, text);
    return GpxReader_Read(U16(path).c_str(), points);
}

}  // namespace gpxtest
