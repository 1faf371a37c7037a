// Small helpers for tests that look at files byte for byte.
#pragma once

#include <string>

namespace testsupport {

// A new, empty, private folder under $TMPDIR (or /tmp); the caller removes it.
std::string MakeTempFolder(const std::string& prefix);

// The whole file as bytes; empty when it cannot be read.
std::string ReadBytes(const std::string& path);

// Writes the bytes as the whole file; true on success.
bool WriteBytes(const std::string& path, const std::string& bytes);

// A file the build makes for the tests (a helper program), given by its path under the top of the
// build folder: the tests run with GTS_BINARY_DIR naming that folder, and a build's compile lines
// name no folder of its own, so that another clone compiles them from the same cache.
std::string BuildFile(const std::string& relative);

// A folder that lives as long as the object: made on construction, removed with its content.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The same in memory where the machine has a memory-backed folder (/dev/shm), for tests that
// make, commit and reopen hundreds of small databases and should not wait for the disk.
class MemoryFolder {
public:
    MemoryFolder();
    ~MemoryFolder();
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace testsupport
