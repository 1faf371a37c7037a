/*
 * Sends commands to a long-running metadata process and collects its replies. Run checks the
 * arguments, starts the process when none is running, writes the command with a numbered end mark,
 * and reads lines until the matching ready line. A failed write or read kills the process, so no
 * late output can mix with the next reply. The free functions at the end reach one installed,
 * unowned instance.
 */
#include "photo/exif_tool.h"

#include <atomic>

namespace {

constexpr size_t kMaxLine = 64 * 1024;
constexpr size_t kMaxReply = 1024 * 1024;
constexpr int kEndWaitMs = 2000;

std::atomic<ExifToolProcess*> g_tool{nullptr};

// The tool drops empty lines and lines starting with '#', and trims blanks around a line.
bool IsSafeArgument(const std::string& arg) {
    if (arg.empty() || arg.front() == '#') return false;
    if (arg.front() == ' ' || arg.front() == '\t' || arg.back() == ' ' || arg.back() == '\t') {
        return false;
    }
    // Arguments go out one per line, so a line break inside one would split it in two.
    for (char c : arg) {
        if (c == '\n' || c == '\r' || c == '\0') return false;
    }
    return true;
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
    std::vector<std::string> args = m_options.command;
    for (const char* a : {"-stay_open", "True", "-@", "-"}) args.emplace_back(a);
    if (!m_child.Start(args, {})) return false;
    ++m_starts;
    return true;
}

void ExifToolProcess::Stop(bool kill) {
    if (!m_child.Started()) return;
    if (!kill) m_child.Write("-stay_open\nFalse\n", platform::MonotonicMs() + kEndWaitMs);
    m_child.Stop(kill ? 0 : kEndWaitMs);
}

bool ExifToolProcess::ReadReply(const std::string& ready, std::string* reply, long long deadline) {
    std::string line;
    while (m_child.ReadLine(&line, deadline, kMaxLine)) {
        if (line == ready) return true;
        // Lines that do not fit are dropped, but reading goes on to the ready line. The strict <
        // leaves room for the line break, so the reply stays within 1,048,576 bytes.
        if (reply->size() + line.size() < kMaxReply) {
            reply->append(line);
            reply->push_back('\n');
        }
    }
    return false;
}

bool ExifToolProcess::Run(const std::vector<std::string>& args, std::string* reply) {
    // Held for the whole command, so commands run one at a time and SetTimeLimit waits for a
    // running one.
    std::lock_guard<std::mutex> lock(m_mutex);
    reply->clear();
    std::string text;
    for (const std::string& arg : args) {
        if (!IsSafeArgument(arg)) return false;
        text += arg;
        text += '\n';
    }
    if (!m_child.Started() && !Start()) return false;
    // Command 7 sends "-execute7" and waits for "{ready7}". The count carries on across restarts.
    const int number = m_nextNumber++;
    const std::string n = std::to_string(number);
    text += "-execute" + n + "\n";
    ++m_runs;
    // One deadline covers both writing the command and reading its reply.
    const long long deadline = platform::MonotonicMs() + m_timeLimitMs;
    if (m_child.Write(text, deadline) && ReadReply("{ready" + n + "}", reply, deadline))
        return true;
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
