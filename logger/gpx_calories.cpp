#include "logger/gpx_calories.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

#include "platform/utf16.h"

namespace {

// The logs put the calorie element near the top; a long file is not read to its end.
constexpr int kCalorieLines = 300;

std::filesystem::path SideFile(const std::u16string& gpxPath) {
    std::filesystem::path path(platform::ToUtf8(gpxPath));
    return path.replace_extension(".tki");
}

}  // namespace

std::optional<std::string> GpxSideFileValue(const std::u16string& gpxPath, const std::string& key) {
    std::ifstream side(SideFile(gpxPath));
    if (!side) return std::nullopt;
    std::optional<std::string> value;
    for (std::string line; std::getline(side, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t equals = line.find('=');
        if (equals != std::string::npos && line.compare(0, equals, key) == 0)
            value = line.substr(equals + 1);
    }
    return value;
}

double GetGpxCalories(const std::u16string& gpxPath) {
    if (std::ifstream(SideFile(gpxPath))) {
        const std::optional<std::string> value = GpxSideFileValue(gpxPath, "calorie");
        return value ? std::atoi(value->c_str()) / 1000.0 : 0;
    }
    std::ifstream gpx{std::filesystem::path(platform::ToUtf8(gpxPath))};
    std::string line;
    for (int i = 0; i < kCalorieLines && std::getline(gpx, line); ++i) {
        if (line.find("<calorie>") == std::string::npos) continue;
        // Only a line that begins with the tag counts; the number is read in the C locale.
        const std::string tag = "<calorie>";
        if (line.compare(0, tag.size(), tag) != 0) return 0;
        std::istringstream number(line.substr(tag.size()));
        number.imbue(std::locale::classic());
        float calories = 0;
        return number >> calories ? calories / 1000.0 : 0;
    }
    return 0;
}
