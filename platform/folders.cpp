#include "platform/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/child_process.h"

namespace platform {
namespace {

std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // An XDG variable that holds a relative path is invalid and must be ignored.
    if (value && value[0] == '/') return value;
    return fallback;
}

// Runs a program with an argument list (no shell) and returns its standard output; a program
// that hangs is given up after a few seconds.
bool RunForOutput(const std::vector<std::string>& args, std::string& out) {
    constexpr long long kLongestMs = 5000;
    const long long deadline = MonotonicMs() + kLongestMs;
    ChildProcess child;
    ChildProcess::Options options;
    options.noInput = true;
    if (!child.Start(args, options)) return false;
    int got = 0;
    while ((got = child.Read(&out, nullptr, deadline)) > 0) {
    }
    return got == 0 && child.Exit(true, deadline) == 0;
}

}  // namespace

std::string ExecutablePath() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<size_t>(n));
}

std::string ProgramDataFolder(const std::string& program) {
    std::string exe = ExecutablePath();
    std::string dir = exe.substr(0, exe.rfind('/') + 1);
    if (dir.empty()) return {};
    // In a build tree the executable sits in <build>/<subsystem>/; resources are copied to
    // <build>/resources. An installed program lives in <prefix>/bin.
    const std::string candidates[] = {dir + "resources/", dir + "../resources/",
                                      dir + "../share/" + program + "/"};
    for (const auto& c : candidates) {
        if (IsFolder(c)) return c;
    }
    return {};
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = getpwuid(getuid())) return pw->pw_dir;
    return "/tmp";
}

std::string StateFolder(const std::string& program) {
    std::string base = EnvOr("XDG_STATE_HOME", HomeFolder() + "/.local/state");
    std::string folder = WithSlash(base) + program + "/";
    MakeFolders(folder);
    return folder;
}

std::string DataFolder(const std::string& program) {
    return WithSlash(EnvOr("XDG_DATA_HOME", HomeFolder() + "/.local/share")) + program + "/";
}

std::string ConfigFolder() {
    return WithSlash(EnvOr("XDG_CONFIG_HOME", HomeFolder() + "/.config"));
}

std::string CacheFolder() {
    return WithSlash(EnvOr("XDG_CACHE_HOME", HomeFolder() + "/.cache"));
}

std::string DocumentsFolder() {
    std::string out;
    if (RunForOutput({"xdg-user-dir", "DOCUMENTS"}, out)) {
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        // xdg-user-dir answers with the home folder itself when no documents folder is set.
        if (!out.empty() && out[0] == '/' && out != HomeFolder()) return WithSlash(out);
    }
    return HomeFolder() + "/Documents/";
}

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty() || IsFolder(partial)) continue;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return IsFolder(path);
}

}  // namespace platform
