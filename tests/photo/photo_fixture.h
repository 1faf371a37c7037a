// Helpers of the photo tests: JPEG fixtures made with the image kit, tags set and read back by
// Debian's exiftool, an open project store, and the tool process the photos use.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "photo/exif_tool.h"
#include "photo/photo.h"
#include "photo/work_copy.h"
#include "platform/image/qt_image_kit.h"
#include "platform/image_kit.h"
#include "platform/utf16.h"
#include "store/projects/project_db.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace phototest {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

inline std::u16string U16(const std::string& s) {
    return platform::FromUtf8(s);
}

// A JPEG whose quadrants are red, green (top), blue, white (bottom), left to right.
inline void MakeJpeg(const std::string& path, int width, int height) {
    platform::RasterImage image = platform::RasterImage::Make(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            image.At(x, y) = bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
        }
    }
    ASSERT_TRUE(platform::GetImageKit()->SaveJpeg(image, U16(path)));
}

// A valid grey baseline JPEG of any size that costs two bits per 8 x 8 block: its Huffman tables
// hold one code each, for "no change" and "end of block". A 20000 x 20000 photo is 1.5 MB.
inline void MakeGreyJpeg(const std::string& path, int width, int height) {
    auto be16 = [](std::string& s, int v) {
        s += static_cast<char>(v >> 8 & 0xFF);
        s += static_cast<char>(v & 0xFF);
    };
    std::string j("\xFF\xD8", 2);
    j += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    j += std::string("\xFF\xC0\x00\x0B\x08", 5);
    be16(j, height);
    be16(j, width);
    j += std::string("\x01\x01\x11\x00", 4);
    for (char tableClass : {'\x00', '\x10'}) {
        j += std::string("\xFF\xC4\x00\x14", 4);
        j += tableClass;
        j += '\x01';
        j += std::string(15, '\x00');
        j += '\x00';  // the one symbol: DC difference 0, or end of block
    }
    j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    const uint64_t blocks = static_cast<uint64_t>((width + 7) / 8) * ((height + 7) / 8);
    j += std::string((blocks * 2 + 7) / 8, '\x00');
    j += std::string("\xFF\xD9", 2);
    ASSERT_TRUE(testsupport::WriteBytes(path, j));
}

// JPEG is lossy: a colour is near when each channel is within a margin.
inline bool Near(uint32_t pixel, uint32_t expected) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>(pixel >> shift & 0xFF);
        const int b = static_cast<int>(expected >> shift & 0xFF);
        if (std::abs(a - b) > 60) return false;
    }
    return true;
}

// The four quadrant colours of a picture, sampled in their middles.
inline std::vector<uint32_t> Quadrants(const platform::RasterImage& image) {
    const int x0 = image.width / 4, x1 = image.width * 3 / 4;
    const int y0 = image.height / 4, y1 = image.height * 3 / 4;
    return {image.At(x0, y0), image.At(x1, y0), image.At(x0, y1), image.At(x1, y1)};
}

inline bool QuadrantsNear(const platform::RasterImage& image, std::vector<uint32_t> expected) {
    const std::vector<uint32_t> got = Quadrants(image);
    for (size_t i = 0; i < got.size(); ++i) {
        if (!Near(got[i], expected[i])) return false;
    }
    return true;
}

// The real tool as the judge of what the photos wrote, and the maker of fixtures: one process
// for the test program, apart from the one the photos use.
inline ExifToolProcess& Judge() {
    static ExifToolProcess judge;
    return judge;
}

// Sets tags with exiftool, overwriting the file. Values with line breaks or a blank at the end
// go through a tool run of their own, since argument lines cannot hold them.
inline void SetTags(const std::string& path, std::vector<std::string> tags) {
    std::vector<std::string> args = {"-overwrite_original"};
    args.insert(args.end(), tags.begin(), tags.end());
    args.push_back(path);
    bool lines = false;
    for (const std::string& t : tags) {
        lines = lines || t.find('\n') != std::string::npos || t.back() == ' ';
    }
    if (lines) {
        args.insert(args.begin(), {"exiftool", "-q", "-q"});
        ASSERT_EQ(testsupport::RunTool(args), 0) << path;
        return;
    }
    std::string reply;
    ASSERT_TRUE(Judge().Run(args, &reply)) << path;
    ASSERT_NE(reply.find("1 image files updated"), std::string::npos) << path << reply;
}

// exiftool's plain numeric value of one tag of the file; empty when it has none.
inline std::string Tag(const std::string& path, const std::string& tag) {
    std::string out;
    EXPECT_TRUE(Judge().Run({"-n", "-s3", "-" + tag, path}, &out));
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

inline platform::RasterImage Decode(const std::string& path) {
    platform::RasterImage image;
    platform::GetImageKit()->Load(U16(path), &image);
    return image;
}

// The names in the photos' private work folder.
// The files of the work folder but the one that marks its owner.
inline std::vector<std::string> WorkFolderEntries() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(PhotoWorkFolder(), ec)) {
        if (e.path().filename() != ".owner") names.push_back(e.path().filename().string());
    }
    return names;
}

inline long PeakRssKb() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// How many processes carry the text in their environment (every process a test starts inherits
// it), to see that nothing a tool started outlives it.
inline int ProcessesWithEnvironment(const std::string& text) {
    int count = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string environ = testsupport::ReadBytes(e.path().string() + "/environ");
        if (environ.find(text) != std::string::npos && e.path().filename() != "self") ++count;
    }
    return count;
}

// The processes carrying the text once those that are being ended are gone: a killed process
// stays listed for a moment, longer on a busy machine, so this waits (up to 10 s) for none to
// be left and returns how many still are.
inline int ProcessesLeftWithEnvironment(const std::string& text) {
    int count = ProcessesWithEnvironment(text);
    for (int i = 0; i < 200 && count > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        count = ProcessesWithEnvironment(text);
    }
    return count;
}

// The stand-in tool that misbehaves at one of its commands (tests/photo/fake_exiftool.pl).
inline std::vector<std::string> FakeTool(const std::string& mode, int at) {
    const char* source = std::getenv("GTS_SOURCE_DIR");
    return {"perl", std::string(source ? source : ".") + "/tests/photo/fake_exiftool.pl", mode,
            std::to_string(at)};
}

// Every test: the Qt image kit, a tool process of its own and an open project.
class PhotoTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::InstallQtImageKit();
        SetExifTool(&tool);
        ASSERT_TRUE(wivProjectDB_Open(&db, U16(dir.File("project.poi")).c_str()));
    }
    void TearDown() override {
        SetExifTool(nullptr);
        CPhoto::ReleaseSharedImage();
    }

    wivStore* Store() const { return db.GetStore(); }
    // A photo of the project; a file object is made in its store.
    std::unique_ptr<CPhoto> Photo(const std::string& path, int32_t photoBias = 0,
                                  int32_t dispBias = 0) {
        return std::make_unique<CPhoto>(U16(path), photoBias, dispBias, nullptr, Store());
    }
    std::string File(const std::string& name) const { return dir.File(name); }

    testsupport::TempFolder dir;
    ExifToolProcess tool;
    wivProjectDB db;
};

}  // namespace phototest
