// A stand-in for the desktop's file opener: an "xdg-open" script put first on PATH for the life
// of the object. It notes every call (its arguments, one a line, then a line "--") and the files
// it found beside its first argument, and answers with the exit code given, after the given
// pause.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace testsupport {

class FakeOpener {
  public:
    FakeOpener() : m_oldPath(getenv("PATH") ? getenv("PATH") : "") {
        SetAnswer(0);
        setenv("PATH", (m_dir.path() + ":" + m_oldPath).c_str(), 1);
    }
    // A waiting opener ends within a second (the folder and its hold file go).
    ~FakeOpener() { setenv("PATH", m_oldPath.c_str(), 1); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    enum class Pause {
        kNone,
        // Asleep until the fake goes, as an opener that has become the viewer waits for its user.
        kWaitsUntilGone,
        // Busy for three to four seconds, as an opener on a loaded machine works its way to its
        // answer.
        kWorks,
    };

    void SetAnswer(int exitCode, Pause pause = Pause::kNone) {
        std::string pauseLine;
        if (pause == Pause::kWaitsUntilGone) {
            WriteBytes(Hold(), "");
            pauseLine = "while [ -e '" + Hold() + "' ]; do sleep 1; done\n";
        } else if (pause == Pause::kWorks) {
            pauseLine =
                "end=$(( $(date +%s) + 4 ))\nwhile [ \"$(date +%s)\" -lt \"$end\" ]; do i=0; "
                "while [ $i -lt 1000 ]; do i=$((i + 1)); done; done\n";
        }
        const std::string script =
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + Log() +
            "'\necho -- >> '" + Log() + "'\nfind \"$(dirname \"$1\")\" -type f | sort > '" +
            Seen() + "'\n" + pauseLine + "exit " + std::to_string(exitCode) + "\n";
        const std::string path = m_dir.File("xdg-open");
        WriteBytes(path, script);
        chmod(path.c_str(), 0700);
    }
    // The files of the folder of the last call's first argument, at the time of the call.
    std::string SeenFiles() const { return ReadBytes(Seen()); }
    // The calls so far, each the list of its arguments.
    std::vector<std::vector<std::string>> Calls() const {
        std::vector<std::vector<std::string>> calls(1);
        const std::string log = ReadBytes(Log());
        for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string line = log.substr(at, end - at);
            if (line == "--") {
                calls.emplace_back();
            } else {
                calls.back().push_back(line);
            }
        }
        calls.pop_back();
        return calls;
    }

  private:
    std::string Log() const { return m_dir.File("calls.log"); }
    std::string Seen() const { return m_dir.File("seen.log"); }
    std::string Hold() const { return m_dir.File("hold"); }

    TempFolder m_dir;
    std::string m_oldPath;
};

}  // namespace testsupport
