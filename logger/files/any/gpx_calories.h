// The calories and the trip distance of a GPX log the logger left on a drive: from its side
// file (same folder and title, extension ".tki", lines of key=value) when there is one, else
// from a "<calorie>" or "<tripdist>" line near the start of the GPX text; the distance of a log
// that gives neither is the length of its tracks.
#pragma once

#include <atomic>
#include <optional>
#include <string>

// The value of the side file's last line whose key is exactly key; none without the side file
// or such a line.
std::optional<std::string> GpxSideFileValue(const std::u16string& gpxPath, const std::string& key);

// In kcal (the logs count calories); 0 when neither file names them.
double GetGpxCalories(const std::u16string& gpxPath);

// In km: the side file's first line when its key is exactly "distance" (whole metres), else a
// "<tripdist>" line (metres) near the start of the GPX text; 0 when neither gives one.
double GetGpxTripDistance(const std::u16string& gpxPath);

// The distance the read-log dialogs list for a GPX (or TCX) file, in km: GetGpxTripDistance when
// above 0, else the length of the file's tracks and routes (the steps between their points, each
// track on its own); 0 for a file that cannot be read.
double GetGpxLogDistance(const std::u16string& gpxPath);
// The same; once stop is set the reading ends at the next point (what it gives then is of no
// use).
double GetGpxLogDistance(const std::u16string& gpxPath, const std::atomic<bool>* stop);
