// What the fuzz targets of the sport files' readers check of an input: the file is read by its
// reader alone and imported whole into a project as Read Device Log imports it
// (LoggerSession::ImportFile), and what the project then holds must be sound whatever the bytes.
// A fault is printed and aborts the run, which makes the input a finding.
#pragma once

#include <cstdint>
#include <string>

#include "logger/points/log_point.h"
#include "logger/points/logger_result.h"

namespace fuzzimport {

// Made once a process: the folder the inputs and the projects go to, removed at exit.
void Begin(const char* prefix);

// Writes the input as the folder's file of the name (its extension gives the kind the import
// takes it for) and returns its path.
std::string WriteInput(const uint8_t* data, size_t size, const char* name);

// Imports the file at path into a new project and checks what the project holds against what the
// reader alone read of it (result and points, LogFile_Read):
// - a read that failed leaves the project without tracks and placemarks;
// - the tracks hold the points the read gave, in its order, that a track takes (a time after the
//   start of the window or none, a position on the globe, or none with a time), with their times
//   and positions, a point read without a position stored without one;
// - each track runs forward in time, a step back only at a point that ends a pause; a track with
//   times has no point without one;
// - no point and no placemark lies at 0,0 or off the globe (a point without a position holds the
//   no-value marker in both coordinates), and no value the project keeps of them is a NaN or
//   infinite.
void CheckImport(const std::string& path, LoggerResult readResult, const LogPointBuf_C& read);

// Prints the fault and aborts.
[[noreturn]] void Fail(const std::string& what);

}  // namespace fuzzimport
