// What the photo benchmarks share: a workspace with an open project of the program's project
// manager, and photo files made from one JPEG whose shot time is set once by exiftool and then
// changed in the bytes of each copy, so that thousands of photos cost no tool run each.
#pragma once

#include <cstdint>
#include <string>

namespace photobench {

// The workspace under the folder, with a project of that name open (its "Place Mark" and
// "Route" types made); false when that failed.
bool OpenWorkspaceProject(const std::string& folder, const std::string& name);
// Closes the open project and writes a million-point project file in its place
// (long_track_project.h), then opens it again with its track's start time set.
bool OpenLongTrackProject(const std::string& folder, const std::string& name, uint32_t points);

// A JPEG of that size (a gradient with some grain, so that it compresses like a photo) with an
// EXIF shot time, as bytes; empty when it could not be made.
std::string MakePhotoTemplate(const std::string& folder, int width, int height);
// Writes the template with its shot time replaced by the file time (100 ns units since 1601).
bool WritePhoto(const std::string& photoTemplate, const std::string& path, uint64_t shotTime);

}  // namespace photobench
