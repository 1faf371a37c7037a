// The lines and fields of the raster map calibration files.
//
// A line is what a read of up to 4095 bytes gives (a longer line comes in pieces of 4095 bytes,
// each a line of its own), cut at its first byte that is not printable ASCII (space to tilde):
// so the end of line, a tab, a NUL or any byte above 127 ends it. At the end of the file a line
// is empty. Fields are the runs between separators: a run of separators counts as one, so empty
// fields vanish and later ones move up.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class RasterMapTextFile {
  public:
    static constexpr int kMaxLineBytes = 4095;

    RasterMapTextFile() = default;
    ~RasterMapTextFile();
    RasterMapTextFile(const RasterMapTextFile&) = delete;
    RasterMapTextFile& operator=(const RasterMapTextFile&) = delete;

    // Regular files only; false when it is anything else or cannot be read.
    bool Open(const std::u16string& path);
    // The next line; empty at the end of the file.
    std::string ReadLine();

  private:
    std::FILE* m_file = nullptr;
};

std::vector<std::string> SplitRasterMapFields(const std::string& line, const char* separators);

// A number read from the start of a field as far as it parses (leading blanks allowed, no digits
// give 0). False when the number does not fit: an integer beyond the 32-bit range, a decimal
// that is not finite ("nan", "inf") or beyond the double range.
bool ReadFieldInt(const std::string& field, int* value);
bool ReadFieldDouble(const std::string& field, double* value);
