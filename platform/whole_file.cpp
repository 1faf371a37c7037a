#include "platform/whole_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

bool WriteWholeFile(const std::string& destination, std::string_view bytes) {
    std::string temp = destination + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), destination.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

}  // namespace platform
