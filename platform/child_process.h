// A program run as a child of this one, started with an argument list (never a shell): in a
// process group of its own, with default signal handling, nothing of ours open in it but what it
// is given. Its standard input is a socket we write to, so that writing to a child that died
// fails with an error instead of a SIGPIPE that would end the program; its standard output and,
// when asked, its standard error are pipes we read. Every wait has a deadline on the monotonic
// clock (MonotonicMs), so a child that hangs holds nobody up for longer.
//
// Every program this one starts goes through here: those it talks to, those whose output it
// reads, and those it only sets going (a viewer, the planner) that may outlive it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Milliseconds of the monotonic clock, for deadlines.
long long MonotonicMs();

class ChildProcess {
  public:
    struct Options {
        // Keep the standard error to read it (else it goes nowhere).
        bool readErrors = false;
        // Start with the standard input at its end, for programs that read none.
        bool noInput = false;
        // A program set going to live on its own (a viewer, the planner): its standard input
        // and output go nowhere, so that it holds none of ours open, and what it leaves in its
        // group when it ends (the viewer an opener started) is not killed along. Release it once
        // it need not be watched any more.
        bool detached = false;
    };

    ChildProcess() = default;
    // Kills what still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts args[0] (looked for on PATH when it holds no '/') with the arguments; false when it
    // could not be started. A child still running is killed first.
    bool Start(const std::vector<std::string>& args, const Options& options);
    bool Started() const { return m_pid > 0; }
    // A descriptor that, once readable, ends every wait at once as if its deadline had passed:
    // another thread's way to stop whoever waits on the child. -1 for none.
    void SetInterrupt(int fd) { m_interrupt = fd; }
    pid_t Pid() const { return m_pid; }

    // Writes the whole text to the child's input; false when it is gone or the deadline passed.
    bool Write(const std::string& text, long long deadline);
    // Appends what the child wrote to out (and to err, for its standard error), waiting for
    // something until the deadline. 1 when something came, 0 when both are at their end (the
    // child closed them or ended), -1 when the deadline passed first.
    int Read(std::string* out, std::string* err, long long deadline);
    // Reads until a whole line (without its '\n') is in line; the rest stays for the next call.
    // A line longer than maxLine is cut there, the rest of it dropped. False at the end of the
    // output or when the deadline passed.
    bool ReadLine(std::string* line, long long deadline, size_t maxLine);

    // The child's exit: its exit status (0..255), or 128 + the signal that ended it; -1 while it
    // runs (wait false) or when there is none. With wait, waits until the deadline.
    int Exit(bool wait, long long deadline);
    // Ends the child and whatever it started: closes its input and waits up to graceMs for it
    // to end on its own, then kills its group. Its exit status stays for Exit.
    void Stop(int graceMs);
    // Lets the child go on without us: it is neither waited for nor killed from now on, and once
    // it ends it is collected by a later Start of any child. Returns its process id.
    pid_t Release();
    // Forks a child of its own group that runs fn (this program's own code, so it keeps the
    // descriptors it was given; its standard input and output go nowhere) and ends with fn's
    // value. Only before any thread starts: a fork copies the calling thread alone.
    bool StartCall(const std::function<int()>& fn);

  private:
    void CloseAll();

    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    int m_errors = -1;
    int m_interrupt = -1;
    int m_status = -1;
    bool m_detached = false;
    std::string m_pending;  // read past the last line handed out
};

// Starts a program that is to live on its own, as Options::detached says, and lets it go at
// once; false when it could not be started.
bool StartDetached(const std::vector<std::string>& args);

}  // namespace platform
