/*
 * Runs a program, or a function in a forked copy of this one, in a process group of its own, and
 * exchanges data with it under deadlines on the monotonic clock. An object holds at most one
 * child, and a new start first stops the one before. Write, Read and ReadLine then work on the
 * non-blocking descriptors, and Exit or Stop reaps the child and closes them. Release instead
 * hands the child to a process-wide list under a mutex, which later starts sweep for children that
 * have ended.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

extern char** environ;

namespace platform {
namespace {

// Never negative, since poll would take a negative timeout as waiting without end; a deadline
// already past gives 0, a single check.
int RemainingMs(long long deadline) {
    const long long left = deadline - MonotonicMs();
    return left <= 0 ? 0 : static_cast<int>(left);
}

// Setting -1 makes a second close harmless, which the cleanup paths rely on: a number closed twice
// could by then belong to another open file.
void CloseFd(int* fd) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
}

// With a blocking socket, one send of a long text could wait past the deadline until the child had
// taken it all.
void NonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// As shells report it: exit code 3 stays 3, and an end by SIGKILL (9) becomes 128 + 9 = 137.
int StatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

std::mutex& ReleasedMutex() {
    static std::mutex mutex;
    return mutex;
}

// Children let go while they still ran, collected once they end so that none stays a zombie.
std::vector<pid_t>& Released() {
    static std::vector<pid_t> released;
    return released;
}

void CollectReleased() {
    std::lock_guard<std::mutex> lock(ReleasedMutex());
    std::vector<pid_t>& released = Released();
    // waitpid gives 0 only while the child still runs. A pid just reaped, or one that can no
    // longer be waited for, leaves the list.
    released.erase(std::remove_if(released.begin(), released.end(),
                                  [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                   released.end());
}

}  // namespace

// Setting the system's date does not move this clock, so deadlines hold; 12 s and 345678901 ns
// give 12345.
long long MonotonicMs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

ChildProcess::~ChildProcess() {
    Stop(0);
}

void ChildProcess::CloseAll() {
    CloseFd(&m_input);
    CloseFd(&m_output);
    CloseFd(&m_errors);
}

bool ChildProcess::Start(const std::vector<std::string>& args, const Options& options) {
    // Ends the previous child before its status and unread output are cleared, so nothing of it
    // shows up in the new one's.
    Stop(0);
    CollectReleased();
    m_status = -1;
    m_pending.clear();
    m_detached = options.detached;
    if (args.empty()) return false;
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    int errors[2] = {-1, -1};
    const auto closePairs = [&] {
        for (int* pair : {input, output, errors}) {
            CloseFd(&pair[0]);
            CloseFd(&pair[1]);
        }
    };
    const bool noInput = options.noInput || options.detached;
    const bool readErrors = options.readErrors && !options.detached;
    // Input is a socket pair rather than a pipe because Write uses send, which works only on
    // sockets. The close-on-exec flag keeps these ends out of other programs started meanwhile;
    // the copies made by dup2 below do not carry it.
    if ((!noInput && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) ||
        (!options.detached && pipe2(output, O_CLOEXEC) != 0) ||
        (readErrors && pipe2(errors, O_CLOEXEC) != 0)) {
        closePairs();
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (noInput) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, input[1], STDIN_FILENO);
    }
    if (options.detached) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    }
    if (readErrors) {
        posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group, so that killing it takes whatever it started along (and a
    // terminal's signals to this program's group miss it); default signal handling and no
    // blocked signals, whatever the program set for itself.
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so without this a program that ignores SIGPIPE
    // would pass that on to the child.
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The child has its own copies. If this side kept the write ends open, Read would never see
    // the end of the output.
    CloseFd(&input[1]);
    CloseFd(&output[1]);
    CloseFd(&errors[1]);
    if (rc != 0) {
        closePairs();
        return false;
    }
    m_pid = pid;
    m_input = input[0];
    m_output = output[0];
    m_errors = errors[0];
    for (int fd : {m_input, m_output, m_errors}) {
        if (fd >= 0) NonBlocking(fd);
    }
    return true;
}

// The child has only the calling thread, so the function must not wait for a lock that another
// thread may have held at the fork. Its result becomes the exit status, of which the low 8 bits
// survive: 256 arrives as 0.
bool ChildProcess::StartCall(const std::function<int()>& fn) {
    Stop(0);
    CollectReleased();
    m_status = -1;
    m_pending.clear();
    m_detached = true;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        setpgid(0, 0);
        const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        // Leaves without running this program's exit handlers or flushing the output buffers
        // copied from it.
        _exit(fn());
    }
    // Set on both sides, so that the group is there whichever runs first.
    setpgid(pid, pid);
    m_pid = pid;
    return true;
}

// After this the destructor no longer stops the child. The pid, or -1 without a child, is not for
// the caller to wait on, as the sweep reaps it.
pid_t ChildProcess::Release() {
    const pid_t pid = m_pid;
    if (pid > 0) {
        std::lock_guard<std::mutex> lock(ReleasedMutex());
        Released().push_back(pid);
    }
    m_pid = -1;
    CloseAll();
    return pid;
}

bool StartDetached(const std::vector<std::string>& args) {
    ChildProcess child;
    ChildProcess::Options options;
    options.detached = true;
    if (!child.Start(args, options)) return false;
    child.Release();
    return true;
}

// True only when the whole text was handed over. On a timeout, an interrupt or a closed input,
// part of it may already have been sent.
bool ChildProcess::Write(const std::string& text, long long deadline) {
    size_t sent = 0;
    while (sent < text.size()) {
        if (m_input < 0) return false;
        struct pollfd p[2] = {{m_input, POLLOUT, 0}, {m_interrupt, POLLIN, 0}};
        const int ready = poll(p, 2, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || p[1].revents != 0) return false;
        const ssize_t n = send(m_input, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Gives 1 when data was appended, 0 when both streams are closed or poll fails, and -1 on a
// timeout or interrupt. An interrupt wins over data that is ready, which stays unread. poll skips
// negative descriptors, so a closed stream does no harm.
int ChildProcess::Read(std::string* out, std::string* err, long long deadline) {
    char buffer[65536];
    for (;;) {
        struct pollfd p[3] = {
            {m_output, POLLIN, 0}, {m_errors, POLLIN, 0}, {m_interrupt, POLLIN, 0}};
        if (m_output < 0 && m_errors < 0) return 0;
        const int got = poll(p, 3, RemainingMs(deadline));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return 0;
        if (got == 0 || p[2].revents != 0) return -1;
        bool came = false;
        for (int i = 0; i < 2; ++i) {
            if (p[i].fd < 0 || p[i].revents == 0) continue;
            const ssize_t n = read(p[i].fd, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            // The end of one stream closes only that one; the loop goes on until the other brings
            // data or ends too.
            if (n <= 0) {
                CloseFd(i == 0 ? &m_output : &m_errors);
                continue;
            }
            std::string* into = i == 0 ? out : err;
            if (into) into->append(buffer, static_cast<size_t>(n));
            came = true;
        }
        if (came) return 1;
    }
}

// Bytes after the newline wait in m_pending for the next call. With maxLine 4, "abcdef" and its
// newline give "abcd", whether the line comes whole or in pieces. False means no newline came
// before the deadline, an interrupt or the end of the output.
bool ChildProcess::ReadLine(std::string* line, long long deadline, size_t maxLine) {
    line->clear();
    bool cut = false;
    for (;;) {
        const size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            if (!cut) line->assign(m_pending, 0, std::min(end, maxLine));
            m_pending.erase(0, end + 1);
            return true;
        }
        // A line past its limit keeps its start; the rest of it is dropped as it comes.
        if (!cut && m_pending.size() > maxLine) {
            line->assign(m_pending, 0, maxLine);
            cut = true;
        }
        if (cut) m_pending.clear();
        if (Read(&m_pending, nullptr, deadline) <= 0) return false;
    }
}

int ChildProcess::Exit(bool wait, long long deadline) {
    if (m_pid <= 0) return m_status;
    for (;;) {
        // Must start zeroed: for a child still running, waitid succeeds and leaves si_pid 0, which
        // the test below tells from an ended one. WNOWAIT leaves the child unreaped for now.
        siginfo_t info{};
        const int rc = waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (rc < 0 && errno == EINTR) continue;
        if (rc == 0 && info.si_pid == m_pid) break;
        if (rc < 0 || !wait || RemainingMs(deadline) == 0) return -1;
        usleep(5000);
    }
    // Ended but not yet reaped: its group cannot have been taken by another, so what it left
    // there goes with it, unless it was set going to leave something that lives on.
    if (!m_detached) kill(-m_pid, SIGKILL);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_status = StatusOf(status);
    m_pid = -1;
    CloseAll();
    return m_status;
}

// Closing the input first lets a child that reads to its end finish within the grace time. With 0
// there is one check, then the whole group is killed, a detached one's too.
void ChildProcess::Stop(int graceMs) {
    if (m_pid <= 0) {
        CloseAll();
        return;
    }
    CloseFd(&m_input);
    if (Exit(true, MonotonicMs() + graceMs) >= 0) return;
    kill(-m_pid, SIGKILL);
    Exit(true, MonotonicMs() + 60000);
    CloseAll();
}

}  // namespace platform
