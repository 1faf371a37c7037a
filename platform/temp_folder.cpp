#include "platform/temp_folder.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/utf16.h"

namespace platform {

namespace {

// Longest temporary folder path accepted, in bytes.
constexpr size_t kMaxTempPath = 2048;

std::string TempRoot() {
    const char* tmp = getenv("TMPDIR");
    std::string root = tmp && tmp[0] == '/' ? tmp : "/tmp";
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

bool ReadAll(int fd, unsigned char* buffer, size_t n) {
    while (n > 0) {
        ssize_t got = read(fd, buffer, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        buffer += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

// Fills the buffer from the kernel's cryptographic generator.
bool FillRandom(unsigned char* buffer, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t got = getrandom(buffer + done, n - done, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        done += static_cast<size_t>(got);
    }
    if (done == n) return true;
    // Kernels without the call still have the device.
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ReadAll(fd, buffer + done, n - done);
    close(fd);
    return ok;
}

}  // namespace

std::u16string MakeUniqueTempFolder() {
    std::string path = TempRoot() + "/TXTXXXXXX";
    if (path.size() >= kMaxTempPath) return std::u16string();
    if (!mkdtemp(path.data())) return std::u16string();
    return FromUtf8(path);
}

int RandomDigits(int n) {
    if (n <= 0) return 0;
    if (n > 9) n = 9;
    int value = 0;
    int made = 0;
    while (made < n) {
        unsigned char bytes[16];
        if (!FillRandom(bytes, sizeof bytes)) return 0;
        for (unsigned char b : bytes) {
            // 250 is the largest multiple of 10 a byte reaches: the rest would favour low digits.
            if (b >= 250 || made == n) continue;
            value = value * 10 + b % 10;
            ++made;
        }
    }
    return value;
}

}  // namespace platform
