// The outside metadata tool (Debian's exiftool) as one long-running process: started once with
// "-stay_open True -@ -", it reads argument lines on its standard input and answers each command
// ended by "-execute<n>" on its standard output, closed by the line "{ready<n>}". Every command
// has a time limit; a tool that does not answer in time is killed, and so is one that died, and
// the next command starts a new one.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/child_process.h"

class ExifToolProcess {
  public:
    struct Options {
        // The program and whatever comes before our own arguments.
        std::vector<std::string> command{"exiftool"};
        int timeLimitMs = 30000;
    };

    ExifToolProcess() : ExifToolProcess(Options()) {}
    explicit ExifToolProcess(Options options);
    // Asks the tool to end and waits a moment for it; kills it when it does not.
    ~ExifToolProcess();
    ExifToolProcess(const ExifToolProcess&) = delete;
    ExifToolProcess& operator=(const ExifToolProcess&) = delete;

    // Runs one command, one argument a line, and gives what the tool printed for it. An argument
    // the tool would not read back as it is (empty, holding a line break, starting with '#' or
    // starting or ending with a blank) is refused. A reply line longer than 64 KiB is cut there and
    // the reply keeps at most 1 MiB, so no tag value can make it grow without end; nothing but the
    // tool's own
    // "{ready<n>}" line ends it, and the tool prints control characters in values as '.'.
    // False when the tool cannot be started, dies, or does not answer within the time limit.
    bool Run(const std::vector<std::string>& args, std::string* reply);

    // How often a process was started and a command sent, for those who must show that some
    // work needs no tool at all.
    int GetStartCount() const;
    int GetRunCount() const;
    // The time limit of the commands run from now on (the options' until set).
    void SetTimeLimit(int milliseconds);

  private:
    bool Start();
    // kill: at once; otherwise the tool is asked to end first.
    void Stop(bool kill);
    bool ReadReply(const std::string& ready, std::string* reply, long long deadline);

    mutable std::mutex m_mutex;
    const Options m_options;
    int m_timeLimitMs;
    platform::ChildProcess m_child;
    int m_nextNumber = 1;
    int m_starts = 0;
    int m_runs = 0;
};

// The tool the photo records use (none until one is installed; the caller keeps it alive).
// Without one every operation through the tool fails at once.
void SetExifTool(ExifToolProcess* tool);
ExifToolProcess* GetExifTool();
// Runs a command through the installed tool; false without one.
bool RunExifTool(const std::vector<std::string>& args, std::string* reply);
