#include "photo/exif_tool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

extern char** environ;

namespace {

constexpr size_t kMaxLine = 64 * 1024;
constexpr size_t kMaxReply = 1024 * 1024;
constexpr int kEndWaitMs = 2000;

std::atomic<ExifToolProcess*> g_tool{nullptr};

long long NowMs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int RemainingMs(long long deadline) {
    const long long left = deadline - NowMs();
    return left <= 0 ? 0 : static_cast<int>(left);
}

// The tool drops empty lines and lines starting with '#', and trims blanks around a line.
bool IsSafeArgument(const std::string& arg) {
    if (arg.empty() || arg.front() == '#') return false;
    if (arg.front() == ' ' || arg.front() == '\t' || arg.back() == ' ' || arg.back() == '\t') {
        return false;
    }
    for (char c : arg) {
        if (c == '\n' || c == '\r' || c == '\0') return false;
    }
    return true;
}

void CloseFd(int* fd) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
}

}  // namespace

ExifToolProcess::ExifToolProcess(Options options)
    : m_options(std::move(options)), m_timeLimitMs(m_options.timeLimitMs) {}

ExifToolProcess::~ExifToolProcess() {
    Stop(false);
}

int ExifToolProcess::GetStartCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_starts;
}

int ExifToolProcess::GetRunCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_runs;
}

void ExifToolProcess::SetTimeLimit(int milliseconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_timeLimitMs = milliseconds;
}

bool ExifToolProcess::Start() {
    if (m_options.command.empty()) return false;
    // The input is a socket so that writing to a tool that died fails with an error
    // (MSG_NOSIGNAL) instead of a SIGPIPE that would end the program.
    int input[2];
    int output[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) return false;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group, so that killing it takes whatever it started along; default signal
    // handling and no blocked signals, whatever the program set for itself.
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> args = m_options.command;
    for (const char* a : {"-stay_open", "True", "-@", "-"}) args.emplace_back(a);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(input[1]);
    close(output[1]);
    if (rc != 0) {
        close(input[0]);
        close(output[0]);
        return false;
    }
    m_pid = pid;
    m_input = input[0];
    m_output = output[0];
    fcntl(m_input, F_SETFL, fcntl(m_input, F_GETFL) | O_NONBLOCK);
    fcntl(m_output, F_SETFL, fcntl(m_output, F_GETFL) | O_NONBLOCK);
    ++m_starts;
    return true;
}

void ExifToolProcess::Stop(bool kill) {
    if (m_pid < 0) return;
    if (!kill) {
        const std::string end = "-stay_open\nFalse\n";
        send(m_input, end.data(), end.size(), MSG_NOSIGNAL);
    }
    CloseFd(&m_input);
    CloseFd(&m_output);
    // Wait for the tool to end, without reaping it: while it is not reaped its process group
    // cannot be taken by another, so whatever is left in the group can be killed safely.
    const long long deadline = NowMs() + (kill ? 0 : kEndWaitMs);
    for (;;) {
        siginfo_t info{};
        const int rc = waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0 || info.si_pid == m_pid || RemainingMs(deadline) == 0) break;
        usleep(10000);
    }
    ::kill(-m_pid, SIGKILL);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

bool ExifToolProcess::Send(const std::string& text, long long deadline) {
    size_t sent = 0;
    while (sent < text.size()) {
        struct pollfd p = {m_input, POLLOUT, 0};
        const int ready = poll(&p, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = send(m_input, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool ExifToolProcess::ReadReply(const std::string& ready, std::string* reply, long long deadline) {
    std::string line;
    bool cut = false;
    char buffer[65536];
    for (;;) {
        struct pollfd p = {m_output, POLLIN, 0};
        const int got = poll(&p, 1, RemainingMs(deadline));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        const ssize_t n = read(m_output, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;  // the tool ended
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c != '\n') {
                if (line.size() < kMaxLine) {
                    line += c;
                } else {
                    cut = true;
                }
                continue;
            }
            if (!cut && line == ready) return true;
            if (reply->size() + line.size() < kMaxReply) {
                reply->append(line);
                reply->push_back('\n');
            }
            line.clear();
            cut = false;
        }
    }
}

bool ExifToolProcess::Run(const std::vector<std::string>& args, std::string* reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    reply->clear();
    std::string text;
    for (const std::string& arg : args) {
        if (!IsSafeArgument(arg)) return false;
        text += arg;
        text += '\n';
    }
    if (m_pid < 0 && !Start()) return false;
    const int number = m_nextNumber++;
    const std::string n = std::to_string(number);
    text += "-execute" + n + "\n";
    ++m_runs;
    const long long deadline = NowMs() + m_timeLimitMs;
    if (Send(text, deadline) && ReadReply("{ready" + n + "}", reply, deadline)) return true;
    // Dead or hung: whatever it was doing is given up, and the next command starts afresh.
    reply->clear();
    Stop(true);
    return false;
}

void SetExifTool(ExifToolProcess* tool) {
    g_tool = tool;
}

ExifToolProcess* GetExifTool() {
    return g_tool;
}

bool RunExifTool(const std::vector<std::string>& args, std::string* reply) {
    ExifToolProcess* tool = g_tool;
    return tool && tool->Run(args, reply);
}
