#include "logger/files/any/gpx_calories.h"

#include <stdio.h>

#include <cstdlib>
#include <filesystem>
#include <locale>
#include <sstream>

#include "logger/files/any/log_file_reader.h"
#include "logger/files/gpx/gpx_log_reader.h"
#include "platform/regular_file.h"
#include "platform/utf16.h"
#include "store/values/geo_pos.h"

namespace {

// The lines of a regular file, each without its line feed. Anything else under the name (a
// FIFO, a device) is not opened: it could keep the reader waiting or feed it without end.
class TextLines {
  public:
    explicit TextLines(const std::filesystem::path& path)
        : m_file(platform::OpenRegularFile(path.string())) {}
    ~TextLines() {
        if (m_file) std::fclose(m_file);
        std::free(m_buffer);
    }
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;

    explicit operator bool() const { return m_file != nullptr; }
    bool Next(std::string& line) {
        if (!m_file) return false;
        const ssize_t length = getline(&m_buffer, &m_capacity, m_file);
        if (length < 0) return false;
        line.assign(m_buffer, static_cast<size_t>(length));
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return true;
    }

  private:
    std::FILE* m_file;
    char* m_buffer = nullptr;
    size_t m_capacity = 0;
};

// The logs put their calorie and distance elements near the top; a long file is not read to
// its end.
constexpr int kSearchedLines = 300;

std::filesystem::path SideFile(const std::u16string& gpxPath) {
    std::filesystem::path path(platform::ToUtf8(gpxPath));
    return path.replace_extension(".tki");
}

// The number after the tag on the first of the GPX file's first lines that holds the tag; 0
// when that line holds anything before the tag, or no line does.
float TagValueNearTop(const std::u16string& gpxPath, const std::string& tag) {
    TextLines gpx{std::filesystem::path(platform::ToUtf8(gpxPath))};
    std::string line;
    for (int i = 0; i < kSearchedLines && gpx.Next(line); ++i) {
        if (line.find(tag) == std::string::npos) continue;
        // Only a line that begins with the tag counts; the number is read in the C locale.
        if (line.compare(0, tag.size(), tag) != 0) return 0;
        std::istringstream number(line.substr(tag.size()));
        number.imbue(std::locale::classic());
        float value = 0;
        return number >> value ? value : 0;
    }
    return 0;
}

// Adds up the steps between the points of each track and route, as the reader hands them on.
class TrackLengthSink : public GpxPointSink {
  public:
    explicit TrackLengthSink(const std::atomic<bool>* stop) : m_stop(stop) {}

    double km = 0;

    void BeginTrack() override { m_first = true; }
    bool Add(LogPoint_S&& point) override {
        if (m_stop && *m_stop) return false;
        if (point.kind == LogPoint_S::kWayPoint) return true;
        if (!m_first) km += GeoDistanceKm(m_lon, m_lat, point.lon, point.lat);
        m_first = false;
        m_lon = point.lon;
        m_lat = point.lat;
        return true;
    }
    bool KeepsExtensionPairs() const override { return false; }

  private:
    const std::atomic<bool>* m_stop;
    bool m_first = true;
    double m_lon = 0;
    double m_lat = 0;
};

}  // namespace

std::optional<std::string> GpxSideFileValue(const std::u16string& gpxPath, const std::string& key) {
    TextLines side(SideFile(gpxPath));
    if (!side) return std::nullopt;
    std::optional<std::string> value;
    for (std::string line; side.Next(line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t equals = line.find('=');
        if (equals != std::string::npos && line.compare(0, equals, key) == 0)
            value = line.substr(equals + 1);
    }
    return value;
}

double GetGpxCalories(const std::u16string& gpxPath) {
    if (TextLines(SideFile(gpxPath))) {
        const std::optional<std::string> value = GpxSideFileValue(gpxPath, "calorie");
        return value ? std::atoi(value->c_str()) / 1000.0 : 0;
    }
    return TagValueNearTop(gpxPath, "<calorie>") / 1000.0;
}

double GetGpxTripDistance(const std::u16string& gpxPath) {
    TextLines side(SideFile(gpxPath));
    if (side) {
        std::string line;
        side.Next(line);
        const size_t equals = line.find('=');
        if (equals == std::string::npos || line.compare(0, equals, "distance") != 0) return 0;
        return std::atoi(line.c_str() + equals + 1) / 1000.0;
    }
    return TagValueNearTop(gpxPath, "<tripdist>") / 1000.0;
}

double GetGpxLogDistance(const std::u16string& gpxPath) {
    return GetGpxLogDistance(gpxPath, nullptr);
}

double GetGpxLogDistance(const std::u16string& gpxPath, const std::atomic<bool>* stop) {
    const double given = GetGpxTripDistance(gpxPath);
    if (given > 0) return given;
    TrackLengthSink sink(stop);
    return LogFile_ReadInto(gpxPath.c_str(), sink) == kLoggerDone ? sink.km : 0;
}
