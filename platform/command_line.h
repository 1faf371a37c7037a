// The process's command line as one text, as the programs' command-line parser reads it.
#pragma once

#include <string>

namespace platform {

// Joins the arguments (program path first) with blanks. An argument that holds a blank is
// quoted so that it stays one word: a switch with a value ("-key:value") has its value
// quoted, any other argument is quoted whole. An argument holding a double quote is left out:
// the line has no form for it.
std::u16string JoinCommandLine(int argc, const char* const* argv);

}  // namespace platform
