/*
 * Runs the fake logger as a child process, with a pipe on its standard input, a pipe on its
 * standard output and a log file between them. The constructor spawns the child and reads the
 * device path from its first output line; the path stays empty when the start failed. Log reads
 * the file anew at each call, and Received and WaitForLine build on it. The child is reaped by
 * WaitForExit or else by the destructor.
 */
#include "tests/fakes/fake_logger_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/support/test_files.h"

extern char** environ;

namespace {

std::string TempLogFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/fake-logger-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) return {};
    close(fd);
    return path;
}

// Asks at least once, even with a timeout of 0. True means the child has been reaped, so its pid
// must not be waited for or signalled again.
bool Waited(pid_t pid, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

}  // namespace

FakeLoggerProcess::FakeLoggerProcess(const std::vector<std::string>& options)
    : m_logFile(TempLogFile()) {
    int input[2], output[2];
    // O_CLOEXEC keeps the child from inheriting the write end of its own input, which would hide
    // the end of file from it; the dup2 copies on descriptors 0 and 1 do stay open.
    if (m_logFile.empty() || pipe2(input, O_CLOEXEC) != 0) return;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return;
    }
    std::vector<std::string> args = {testsupport::BuildFile(FAKE_LOGGER_PROGRAM), "--log",
                                     m_logFile};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    // With this copy left open, the read loop below would wait for ever on a child that ended
    // without printing a line.
    close(output[1]);
    m_input = input[1];
    if (rc != 0) {
        m_pid = -1;
        close(output[0]);
        return;
    }
    std::string line;
    char c;
    while (read(output[0], &c, 1) == 1 && c != '\n') line += c;
    close(output[0]);
    m_devicePath = line;
}

FakeLoggerProcess::~FakeLoggerProcess() {
    if (m_mappedPort > 0) unsetenv(("GTS_COM" + std::to_string(m_mappedPort)).c_str());
    if (m_input >= 0) close(m_input);
    if (m_pid > 0 && !Waited(m_pid, 5000)) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (!m_logFile.empty()) unlink(m_logFile.c_str());
}

void FakeLoggerProcess::MapToPort(int port) {
    m_mappedPort = port;
    setenv(("GTS_COM" + std::to_string(port)).c_str(), m_devicePath.c_str(), 1);
}

std::vector<std::string> FakeLoggerProcess::Log() const {
    std::vector<std::string> lines;
    std::ifstream in(m_logFile);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> FakeLoggerProcess::Received() const {
    std::vector<std::string> bodies;
    for (const auto& line : Log()) {
        if (line.compare(0, 3, "in ") != 0) continue;
        // In "in 9600 ABC" the search from index 3 finds the space at 7, so the body starts at 8:
        // "ABC".
        bodies.push_back(line.substr(line.find(' ', 3) + 1));
    }
    return bodies;
}

bool FakeLoggerProcess::WaitForLine(const std::string& line, int timeoutMs, int times) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        const auto lines = Log();
        if (std::count(lines.begin(), lines.end(), line) >= times) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

bool FakeLoggerProcess::WaitForExit(int timeoutMs) {
    if (m_pid <= 0 || !Waited(m_pid, timeoutMs)) return false;
    // The child is already reaped: the destructor must skip its wait and kill, and a second call
    // returns false.
    m_pid = -1;
    return true;
}
