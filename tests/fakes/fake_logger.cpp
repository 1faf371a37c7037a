/*
 * Serves one end of a pseudo-terminal as a serial device: a single poll loop alternates between
 * sending queued output and feeding received bytes to a frame parser. A complete frame passes a
 * checksum test and a speed test, then a fault may replace, delay or drop the reply before it is
 * queued. Command handling doesn't write to the line itself; output goes through a queue ordered
 * by due time, which the loop drains. OpenLine has to succeed before DevicePath or Run, since both
 * use the master descriptor.
 */
#include "tests/fakes/fake_logger.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace {

// Bytes beyond this are dropped until the line ends, so a frame without an end cannot grow memory
// without limit.
constexpr size_t kMaxFrame = 65536;

// The steady clock keeps due times right when the system's time of day is changed.
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const char kHex[] = "0123456789ABCDEF";

// XOR of the bytes between "$" and "*": "A,B" gives 41 ^ 2C ^ 42 = 2F in hex.
uint8_t Checksum(const std::string& body) {
    uint8_t sum = 0;
    for (char c : body) sum ^= static_cast<uint8_t>(c);
    return sum;
}

// The flip is XORed into the checksum, so 0 leaves it right and any other value makes it wrong:
// "A,B" ends in *2F, with a flip of 0xFF in *D0.
std::string Frame(const std::string& body, uint8_t flip = 0) {
    const uint8_t sum = Checksum(body) ^ flip;
    return "$" + body + "*" + kHex[sum >> 4] + kHex[sum & 15] + "\r\n";
}

std::string FirstField(const std::string& body) {
    return body.substr(0, body.find(','));
}

// A log line's text of a reply: memory data shortened to its address and size.
std::string LogText(const std::string& reply) {
    constexpr size_t kLongest = 120;
    if (reply.size() <= kLongest) return reply;
    // Without a comma rfind gives npos, and adding 1 wraps to 0: the whole reply is then replaced
    // by its size.
    const size_t comma = reply.rfind(',') + 1;
    return reply.substr(0, comma) + "<" + std::to_string(reply.size() - comma) + " digits>";
}

// The block announcement with a CRC one off.
std::string WithWrongCrc(const std::string& reply) {
    if (FirstField(reply) != "PKWD901") return reply;
    const size_t comma = reply.rfind(',') + 1;
    // Flipping the lowest bit always changes the value, so 1A2B goes out as 1A2A.
    const unsigned long crc = std::strtoul(reply.c_str() + comma, nullptr, 16) ^ 1u;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%lX", crc);
    return reply.substr(0, comma) + hex;
}

// The failure acknowledgement of a chipset command ("PMTK182,7,0,8000" gets
// "PMTK001,182,7,2"): the device heard it and will not carry it out.
std::string RefusalOf(const std::string& body) {
    const size_t comma = body.find(',');
    // The caller has checked for the four letters "PMTK", which substr needs. In
    // "PMTK182,7,0,8000" the comma is at 7, so three characters, "182", are taken; without a comma
    // the rest of the body is the number.
    const std::string number = body.substr(4, comma == std::string::npos ? comma : comma - 4);
    std::string reply = "PMTK001," + number;
    if (comma != std::string::npos) reply += "," + FirstField(body.substr(comma + 1));
    return reply + ",2";
}

// The -1 lets OnFrame tell a character that is no hex digit from the digit 0.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Replies of other commands than the ones given: none shares a talker and number with them.
std::vector<std::string> OtherReplies(const std::vector<std::string>& replies) {
    std::vector<std::string> others;
    for (const auto& sample : FakeDevice::SampleReplies()) {
        bool clash = false;
        // Only the first field counts, so a sample with the same name but other values is left out
        // too.
        for (const auto& reply : replies) clash = clash || FirstField(reply) == FirstField(sample);
        if (!clash) others.push_back(sample);
    }
    return others;
}

struct BaudName {
    speed_t speed;
    int rate;
};

// The speed constants are codes that need not equal the rate, so LineBaud looks the rate up here.
constexpr BaudName kBauds[] = {
    {B9600, 9600},     {B19200, 19200},   {B38400, 38400},   {B57600, 57600},
    {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600},
};

}  // namespace

FakeLogger::FakeLogger(const FakeLoggerConfig& config) : m_config(config), m_device(config) {
    for (const auto& rule : config.faults) m_faults.push_back({rule, 0});
    // If the file cannot be opened, m_log stays null and Log does nothing.
    if (!config.logFile.empty()) m_log = std::fopen(config.logFile.c_str(), "a");
}

FakeLogger::~FakeLogger() {
    if (m_slave >= 0) close(m_slave);
    if (m_master >= 0) close(m_master);
    if (m_log) std::fclose(m_log);
}

bool FakeLogger::OpenLine() {
    // Non-blocking, so a program that stops reading makes write fail with EAGAIN instead of
    // stalling the loop. The slave can be opened only after grantpt and unlockpt.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return false;
    m_slave = open(ptsname(m_master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (m_slave < 0 || tcgetattr(m_slave, &tio) != 0) return false;
    cfmakeraw(&tio);
    // The rate the line reports until the program sets its own.
    cfsetspeed(&tio, B38400);
    return tcsetattr(m_slave, TCSANOW, &tio) == 0;
}

std::string FakeLogger::DevicePath() const {
    return ptsname(m_master);
}

int FakeLogger::Run() {
    char buffer[4096];
    for (;;) {
        // Zero means a chunk is due but the line is full, a positive value is the time to the next
        // one, and -1 leaves nothing to wait for.
        const int wait = Flush();
        pollfd fds[2] = {{m_master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        // A chunk that is due waits for the line to take it (POLLOUT), a later one for its time.
        if (wait == 0) fds[0].events |= POLLOUT;
        // At most 100 ms a round: a wait of 30 stays 30, one of 700 becomes 100. An interrupted
        // poll goes on with revents still zero.
        if (poll(fds, 2, wait <= 0 || wait > 100 ? 100 : wait) < 0 && errno != EINTR) return 1;
        if (fds[1].revents) {
            // The test that started us is done with us.
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) return 0;
        }
        if (fds[0].revents & POLLIN) {
            const ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n > 0) OnBytes(buffer, static_cast<size_t>(n));
        } else if (fds[0].revents & POLLHUP) {
            // A hangup is reported at once whatever events were asked for, so without this pause
            // the loop would spin.
            usleep(10000);
        }
        if (m_hungUp) return 0;
    }
}

void FakeLogger::OnBytes(const char* data, size_t count) {
    for (size_t i = 0; i < count && !m_hungUp; ++i) {
        const char c = data[i];
        // Raw data goes first: a "$" or a line end inside a block must not be taken for framing.
        if (TakeRawByte(c)) continue;
        if (c == '$') {
            m_inFrame = true;
            m_frame.clear();
            // A frame is heard at the speed it started at: the program may switch the line
            // while the frame's last pieces are still on their way to us.
            m_frameBaud = LineBaud();
        } else if (m_inFrame && (c == '\r' || c == '\n')) {
            m_inFrame = false;
            // The frame is handled before the next line asks for raw bytes, because the command
            // itself may make the device expect them.
            OnFrame(m_frame);
            m_skipLineFeed = c == '\r' && m_device.RawBytesExpected() > 0;
        } else if (m_inFrame && m_frame.size() < kMaxFrame) {
            m_frame += c;
        }
    }
}

bool FakeLogger::TakeRawByte(char c) {
    if (m_device.RawBytesExpected() <= 0) return false;
    if (m_skipLineFeed) {
        m_skipLineFeed = false;
        if (c == '\n') return true;
    }
    m_raw += c;
    // Bytes come one at a time, so a block may be spread over several reads and still be handed
    // over exactly when it is full.
    if (static_cast<int>(m_raw.size()) == m_device.RawBytesExpected()) {
        for (const auto& note : m_device.ReceiveRaw(m_raw)) Log(note);
        m_raw.clear();
    }
    return true;
}

void FakeLogger::OnFrame(const std::string& text) {
    const std::string baud = std::to_string(m_frameBaud);
    const size_t star = text.rfind('*');
    // The last "*" must be followed by exactly two hex digits. "PMTK605*31" has its star at 7 and
    // 10 characters, and its checksum is 3 * 16 + 1 = 49.
    const bool framed = star != std::string::npos && star + 3 == text.size() &&
                        HexValue(text[star + 1]) >= 0 && HexValue(text[star + 2]) >= 0;
    if (!framed || Checksum(text.substr(0, star)) !=
                       HexValue(text[star + 1]) * 16 + HexValue(text[star + 2])) {
        Log("in " + baud + " !bad " + text);
        return;
    }
    const std::string body = text.substr(0, star);
    // A device that switched its line speed hears only noise at any other.
    if (m_device.ListeningBaud() != 0 && m_device.ListeningBaud() != m_frameBaud) {
        Log("in " + baud + " !baud " + body);
        return;
    }
    Log("in " + baud + " " + body);
    Answer(body);
}

void FakeLogger::Answer(const std::string& body) {
    const FakeFault* fault = TakeFault(body);
    if (fault && fault->mode == "hangup") {
        Log("hangup");
        close(m_slave);
        close(m_master);
        // Keeps the destructor from closing the descriptors a second time.
        m_slave = m_master = -1;
        m_hungUp = true;
        return;
    }
    // A command lost on its way: the device neither answers nor acts on it.
    if (fault && fault->mode == "silent") {
        Log("out !silent");
        return;
    }
    // Decided before the device is asked, so its state does not change.
    if (fault && fault->mode == "refuse" && body.compare(0, 4, "PMTK") == 0) {
        const std::string refusal = RefusalOf(body);
        Queue(Frame(refusal), 0, "out " + refusal);
        return;
    }
    // From here the device carries out the command even if a fault spoils its replies. The raw
    // output belongs to this command and must be taken after Answer.
    const std::vector<std::string> replies = m_device.Answer(body);
    const std::string raw = m_device.TakeRawOutput();
    if (fault) {
        Spoil(fault->mode, replies);
    } else {
        for (const auto& reply : replies) Queue(Frame(reply), 0, "out " + LogText(reply));
    }
    if (!raw.empty()) Queue(raw, 0, "out raw " + std::to_string(raw.size()));
}

// The first group of modes sends one chunk per command, even when there are no replies; these
// modes match no branch of the loop below, so the real replies are not sent. The other modes work
// on each reply.
void FakeLogger::Spoil(const std::string& mode, const std::vector<std::string>& replies) {
    const std::string note = "out !" + mode;
    if (mode == "garbage") {
        std::string bytes(512, '\0');
        // The fixed seed gives the same bytes on every run.
        uint32_t seed = 12345;
        for (auto& b : bytes) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<char>(seed >> 16);
        }
        Queue(bytes, 0, note);
    } else if (mode == "nul") {
        Queue(std::string(256, '\0'), 0, note);
    } else if (mode == "flood") {
        Queue("$" + std::string(1 << 20, 'A'), 0, note);
    } else if (mode == "unsolicited") {
        std::string bytes;
        for (const auto& other : OtherReplies(replies)) bytes += Frame(other);
        Queue(bytes, 0, note);
    }
    for (const auto& reply : replies) {
        if (mode == "bad-checksum") {
            Queue(Frame(reply, 0xFF), 0, note);
        } else if (mode == "no-checksum") {
            Queue("$" + reply + "\r\n", 0, note);
        } else if (mode == "extra-field") {
            Queue(Frame(reply + ",0"), 0, "out " + reply + ",0");
        } else if (mode == "bare") {
            Queue(Frame(FirstField(reply)), 0, "out " + FirstField(reply));
        } else if (mode == "late") {
            Queue(Frame(reply), m_config.lateMs, "out " + reply);
        } else if (mode == "split") {
            const std::string frame = Frame(reply);
            for (size_t i = 0; i < frame.size(); ++i) {
                // Each byte is a chunk of its own, due i milliseconds from now. Only the last
                // carries the log text, so the reply is logged once, when it is complete.
                Queue(frame.substr(i, 1), static_cast<int>(i),
                      i + 1 == frame.size() ? "out " + reply : "");
            }
        } else if (mode == "join") {
            const std::vector<std::string> others = OtherReplies(replies);
            Queue(Frame(others.front()) + Frame(reply), 0, "out " + reply);
        } else if (mode == "bad-crc") {
            Queue(Frame(WithWrongCrc(reply)), 0, "out " + WithWrongCrc(reply));
        } else if (mode == "drop") {
            // Compared by address, so another reply with equal text is still sent. Of three
            // replies the second is dropped, of four the third, and a single one is dropped
            // itself.
            if (&reply == &replies[replies.size() / 2])
                Log(note + " " + LogText(reply));
            else
                Queue(Frame(reply), 0, "out " + LogText(reply));
        }
    }
}

// The first rule that matches and is not used up wins, so the order of the faults matters. An
// empty command matches everything, and a spent rule lets later ones take over.
const FakeFault* FakeLogger::TakeFault(const std::string& body) {
    for (auto& fault : m_faults) {
        if (body.compare(0, fault.rule.command.size(), fault.rule.command) != 0) continue;
        if (fault.rule.count >= 0 && fault.used >= fault.rule.count) continue;
        ++fault.used;
        return &fault.rule;
    }
    return nullptr;
}

void FakeLogger::Queue(std::string bytes, int delayMs, const std::string& logText) {
    // A multimap inserts equal keys behind those already there, which keeps chunks of the same
    // millisecond in order.
    m_output.emplace(NowMs() + delayMs, Chunk{std::move(bytes), logText});
}

int FakeLogger::Flush() {
    while (!m_output.empty()) {
        auto first = m_output.begin();
        const int64_t wait = first->first - NowMs();
        if (wait > 0) return static_cast<int>(wait);
        Chunk& chunk = first->second;
        const ssize_t n = write(m_master, chunk.bytes.data(), chunk.bytes.size());
        if (n < 0) return errno == EAGAIN || errno == EINTR ? 0 : -1;
        // The line may take only part of a chunk; the rest stays at the front of the queue and
        // goes out before anything later.
        chunk.bytes.erase(0, static_cast<size_t>(n));
        if (!chunk.bytes.empty()) return 0;
        // Logged only after the last byte was written, so the log shows what really went out.
        if (!chunk.logText.empty()) Log(chunk.logText);
        m_output.erase(first);
    }
    return -1;
}

// Reads the speed the program set on its end of the line; 0 when it is not in the table.
int FakeLogger::LineBaud() const {
    termios tio{};
    if (tcgetattr(m_master, &tio) != 0) return 0;
    const speed_t speed = cfgetospeed(&tio);
    for (const auto& baud : kBauds) {
        if (baud.speed == speed) return baud.rate;
    }
    return 0;
}

void FakeLogger::Log(const std::string& line) {
    if (!m_log) return;
    std::fputs((line + "\n").c_str(), m_log);
    // Flushed line by line so that a reader sees each event while the fake is still running.
    std::fflush(m_log);
}
