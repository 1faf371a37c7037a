// The working folder of a benchmark: a new folder under $TMPDIR (the system's temporary folder
// when it is not set), so that what a run writes goes where the person running it wants it, and a
// run that was killed leaves its files there rather than in a fixed place.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace benchfolder {

// "<temp>/<name>-XXXXXX" made with mkdtemp; empty when it could not be made.
inline std::string Make(const std::string& name) {
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) return {};
    std::string pattern = (temp / (name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace benchfolder
