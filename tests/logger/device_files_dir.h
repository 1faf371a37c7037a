// Where the tests of the sport devices' readers find the real files of devices: the folder the
// variable DEVICE_FILES_DIR names, else ../shared/devices beside the project's sources.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace devicefiles {

inline std::string DeviceFilesDir() {
    if (const char* dir = std::getenv("DEVICE_FILES_DIR")) return dir;
    const char* source = std::getenv("GTS_SOURCE_DIR");
    return std::string(source ? source : ".") + "/../shared/devices";
}

// The folder of the sport files with laps and sessions: SPORT_FILES_DIR, else the sessions folder
// of the device files.
inline std::string SportFilesDir() {
    if (const char* dir = std::getenv("SPORT_FILES_DIR")) return dir;
    return DeviceFilesDir() + "/sessions";
}

// The FIT and TCX files of the device files' folder and of the sport files' folder, in the order
// of their paths; none of a folder that is missing (a test asks for the folders first).
inline std::vector<std::filesystem::path> AllDeviceFiles() {
    std::vector<std::filesystem::path> files;
    for (const std::string& folder : {DeviceFilesDir(), SportFilesDir()}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".fit" || ext == ".tcx") files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// How many failures the running test has reported so far: a test of many files tells which of
// them failed, and goes on to the next.
inline int FailuresSoFar() {
    const testing::TestResult* r = testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int i = 0; i < r->total_part_count(); ++i) failures += r->GetTestPartResult(i).failed();
    return failures;
}

// The long tests of the device files go in parts of about one length, each a test of its own: the
// items, by their weight, the heaviest first, each go to the part with the least weight so far.
// The items of part `part` of `parts`, in the order they were dealt.
template <class Item>
std::vector<Item> ItemsOfPart(std::vector<std::pair<uintmax_t, Item>> weighed, size_t parts,
                              size_t part) {
    std::stable_sort(weighed.begin(), weighed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<uintmax_t> load(parts, 0);
    std::vector<Item> mine;
    for (auto& [weight, item] : weighed) {
        const size_t lightest =
            static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        load[lightest] += weight;
        if (lightest == part) mine.push_back(std::move(item));
    }
    return mine;
}

}  // namespace devicefiles
