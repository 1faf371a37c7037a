// What the tracker's command line asks for: the command layer's switches (-log:path,
// -dump:path, -play:path) and a project file to open. Only words that start with '-' are
// switches; the first other word is the project file, so a path that starts with '/' is a
// project file too, and so is a switch's value written after a blank instead of a colon.
// Relative paths are taken from the folder the program was started in and kept absolute.
#pragma once

#include <string>

struct CStartArgs {
    // Parses the program's arguments (argv[0] is the program itself).
    static CStartArgs Parse(int argc, const char* const* argv);

    // Each switch's value; absent switches leave their flag false and the path empty.
    bool hasRecord = false;
    std::u16string recordPath;
    bool hasDump = false;
    std::u16string dumpPath;
    // The start-up script; empty when -play is absent or has no value.
    std::u16string scriptPath;
    // Empty when every word is a switch.
    std::u16string projectFile;
};
