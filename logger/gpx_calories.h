// The calories of a GPX log the logger left on a drive: from its side file (same folder and
// title, extension ".tki", lines of key=value) when there is one, else from a "<calorie>" line
// near the start of the GPX text.
#pragma once

#include <optional>
#include <string>

// The value of the side file's last line whose key is exactly key; none without the side file
// or such a line.
std::optional<std::string> GpxSideFileValue(const std::u16string& gpxPath, const std::string& key);

// In kcal (the logs count calories); 0 when neither file names them.
double GetGpxCalories(const std::u16string& gpxPath);
