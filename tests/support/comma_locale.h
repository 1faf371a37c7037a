// A locale whose decimal separator is a comma, for tests that show numbers are written in the C
// locale whatever the user's locale is. Uses an installed German or French locale, else compiles
// de_DE.UTF-8 from the system's locale sources into the test's temporary folder. When neither
// works, Active() is false and the test should skip.
#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "tests/support/test_files.h"

extern char** environ;

namespace testsupport {

class CommaLocale {
  public:
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (Switch(name)) return;
        }
        const std::string folder = MakeTempFolder("gts-locale");
        if (folder.empty() || !Compile(folder)) return;
        setenv("LOCPATH", folder.c_str(), 1);
        ownLocPath_ = true;
        Switch("de_DE.UTF-8");
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
        if (ownLocPath_) unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool Active() const { return active_; }

  private:
    bool Switch(const char* name) {
        if (!std::setlocale(LC_ALL, name)) return false;
        active_ = std::localeconv()->decimal_point[0] == ',';
        if (!active_) std::setlocale(LC_ALL, "C");
        return active_;
    }

    static bool Compile(const std::string& folder) {
        const std::string target = folder + "/de_DE.UTF-8";
        char* argv[] = {const_cast<char*>("localedef"),
                        const_cast<char*>("-i"),
                        const_cast<char*>("de_DE"),
                        const_cast<char*>("-f"),
                        const_cast<char*>("UTF-8"),
                        const_cast<char*>(target.c_str()),
                        nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid;
        const int rc = posix_spawnp(&pid, "localedef", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return false;
        int status = 0;
        // localedef exits non-zero for mere warnings; whether the locale loads is what counts.
        return waitpid(pid, &status, 0) == pid;
    }

    bool active_ = false;
    bool ownLocPath_ = false;
};

}  // namespace testsupport
