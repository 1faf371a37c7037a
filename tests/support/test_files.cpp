/*
 * Helpers that find files of the build, move whole files to and from strings, and hold temporary
 * folders; both folder classes make their directory on construction and remove its tree on
 * destruction.
 */
#include "tests/support/test_files.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace testsupport {

std::string BuildFile(const std::string& relative) {
    const char* root = std::getenv("GTS_BINARY_DIR");
    return root ? std::string(root) + "/" + relative : relative;
}

std::string MakeTempFolder(const std::string& prefix) {
    // An empty TMPDIR counts as unset; otherwise the pattern would start at the root folder.
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // mkdtemp writes the final name over the six X's, so it needs this writable, null-terminated
    // copy.
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    return buf.data();
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

TempFolder::TempFolder() : path_(MakeTempFolder("gts-test")) {}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

MemoryFolder::MemoryFolder() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0) {
        char pattern[] = "/dev/shm/gts-test-XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
    }
    // Still empty when /dev/shm is absent, not writable, or mkdtemp failed there.
    if (path_.empty()) path_ = MakeTempFolder("gts-test");
}

MemoryFolder::~MemoryFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testsupport
