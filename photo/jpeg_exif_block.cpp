/*
 * Finds the EXIF block of a JPEG by stepping from segment to segment, and puts one into a JPEG by
 * rebuilding the whole file in memory. Reading leaves the caller's block untouched unless one is
 * found. Inserting hands the finished bytes to ReplaceFileWithBytes, so a failure before that step
 * has not touched the file.
 */
#include "photo/jpeg_exif_block.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "photo/file_replace.h"

namespace {

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kSOI = 0xD8;
constexpr unsigned char kEOI = 0xD9;
constexpr unsigned char kSOS = 0xDA;
constexpr unsigned char kAPP0 = 0xE0;
constexpr unsigned char kAPP1 = 0xE1;
constexpr char kExifHeader[] = "Exif\0\0";
// Leaves out the terminating zero that the literal adds behind its own two.
constexpr size_t kExifHeaderSize = 6;
// A segment's two length bytes count themselves, so 65535 - 2 bytes remain for the payload.
constexpr size_t kMaxSegmentPayload = 65533;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool IsExifPayload(const std::string& payload) {
    return payload.size() >= kExifHeaderSize &&
           std::memcmp(payload.data(), kExifHeader, kExifHeaderSize) == 0;
}

// Markers that stand alone, without a length: TEM and the restart markers.
bool IsStandalone(int marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// The next marker: fill bytes skipped; -1 at the end of the file or on a byte that is no marker.
int NextMarker(FILE* f) {
    if (std::fgetc(f) != kMarker) return -1;
    int c = std::fgetc(f);
    while (c == kMarker) c = std::fgetc(f);
    return c;
}

}  // namespace

bool ReadJpegExifBlock(const std::string& path, std::string* block) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f || NextMarker(f.get()) != kSOI) return false;
    for (;;) {
        const int marker = NextMarker(f.get());
        // Behind SOS comes entropy-coded image data, which cannot be walked as segments, so the
        // search ends there.
        if (marker < 0 || marker == kEOI || marker == kSOS) return false;
        if (IsStandalone(marker)) continue;
        const int hi = std::fgetc(f.get());
        const int lo = std::fgetc(f.get());
        if (hi < 0 || lo < 0) return false;
        const size_t length = static_cast<size_t>(hi << 8 | lo);
        // A length below 2 cannot even cover its own bytes, and the subtraction below would wrap
        // around.
        if (length < 2) return false;
        const size_t payload = length - 2;
        if (marker != kAPP1) {
            if (std::fseek(f.get(), static_cast<long>(payload), SEEK_CUR) != 0) return false;
            continue;
        }
        std::string data(payload, '\0');
        if (std::fread(data.data(), 1, payload, f.get()) != payload) return false;
        // APP1 also carries other data, such as XMP, so a payload with another header is passed
        // over and the walk goes on.
        if (IsExifPayload(data)) {
            *block = std::move(data);
            return true;
        }
    }
}

bool InsertJpegExifBlock(const std::string& path, const std::string& block) {
    if (!IsExifPayload(block) || block.size() > kMaxSegmentPayload) return false;
    std::string jpeg;
    {
        File f(std::fopen(path.c_str(), "rb"));
        if (!f) return false;
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) jpeg.append(buffer, n);
        if (std::ferror(f.get())) return false;
    }
    // Reads past the end give 0, so a very short file fails the marker tests instead of being
    // indexed out of range.
    auto byte = [&](size_t i) { return i < jpeg.size() ? static_cast<unsigned char>(jpeg[i]) : 0; };
    if (byte(0) != kMarker || byte(1) != kSOI) return false;
    // Behind the JFIF segment when there is one, which must stay first.
    size_t at = 2;
    // The length counts its own two bytes but not the marker: with the usual 16, the block goes in
    // at 4 + 16 = 20, the first byte behind the segment.
    if (byte(2) == kMarker && byte(3) == kAPP0) at = 4 + (byte(4) << 8 | byte(5));
    if (at > jpeg.size()) return false;
    const size_t length = block.size() + 2;
    std::string segment;
    segment.reserve(length + 2);
    segment += static_cast<char>(kMarker);
    segment += static_cast<char>(kAPP1);
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    segment += block;
    jpeg.insert(at, segment);
    return ReplaceFileWithBytes(path, jpeg);
}
