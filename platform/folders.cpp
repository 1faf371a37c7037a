#include "platform/folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

extern char** environ;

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

// Runs a program with an argument list (no shell) and returns its standard output.
bool RunForOutput(const std::vector<std::string>& args, std::string& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) out.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
