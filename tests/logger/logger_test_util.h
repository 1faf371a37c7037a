// Test helpers for the logger link: clocks with quick pauses, held still or that only count, a
// serial port that plays back scripted bytes, reach into the link's receiver, and a link opened
// on a fake logger.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "logger/link/logger_device_info.h"
#include "logger/link/logger_link.h"
#include "logger/session/logger_session.h"
#include "platform/serial_port.h"
#include "tests/fakes/fake_logger_process.h"

namespace loggertest {

// The clock of a link to a fake logger: pauses take 1/factor of their time, so that long
// transfers are served quickly, while time-outs keep their real length, so that a busy machine
// does not turn a slow answer into a missing one.
// Held time (kHoldTime, or the factor kHeld, whose pauses take their real time) stands still
// for kHoldMs of real time, then runs as real time. A link on it ends a wait only on what
// happened (an answer, a device that is gone): a test that needs a long exchange to end on the
// fake's answers, however far a loaded machine makes the fake fall behind, holds time; and a
// test that asks for "at once, without a time-out" asks whether link time still stood at the end
// (StillHeld), whatever the machine's speed.
class ScaledClock : public LoggerClock {
  public:
    static constexpr int kHeld = 0;
    static constexpr bool kHoldTime = true;
    static constexpr int64_t kHoldMs = 60000;

    explicit ScaledClock(int factor, bool holdTime = false)
        : m_factor(factor == kHeld ? 1 : factor),
          m_held(holdTime || factor == kHeld),
          m_start(LoggerClock::Real().NowMs()) {}
    int64_t NowMs() override {
        const int64_t real = LoggerClock::Real().NowMs();
        return m_held ? std::max(m_start, real - kHoldMs) : real;
    }
    void SleepMs(int ms) override {
        std::this_thread::sleep_for(std::chrono::microseconds(int64_t(ms) * 1000 / m_factor));
    }
    bool StillHeld() const { return LoggerClock::Real().NowMs() - m_start < kHoldMs; }

  private:
    int m_factor;
    bool m_held;
    int64_t m_start;
};

// Every time-out and pause of the protocol is this many times shorter while a ShortSpans lives:
// a silent fake costs an eighth of a device's time-outs, while a reply still has 125 ms a try
// (three tries for most exchanges) to come, which a busy machine does not overrun.
constexpr int kSpanDivisor = 8;

// Shortens the protocol's time-outs and pauses (LoggerClock::Span) for as long as it lives.
// Declare it before the links and sessions it serves, so that their goodbyes are short too.
struct ShortSpans {
    explicit ShortSpans(int divisor = kSpanDivisor) { LoggerClock::ShortenSpans(divisor); }
    ~ShortSpans() { LoggerClock::ShortenSpans(1); }
    ShortSpans(const ShortSpans&) = delete;
    ShortSpans& operator=(const ShortSpans&) = delete;
};

// Generous: a wait for what a fake logger does ends as soon as it is done.
constexpr int kWaitMs = 30000;

// Waits in real time until the condition holds, at most kWaitMs; whether it was seen to hold.
template <class Condition>
bool Eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Time that passes only by sleeping, and a record of the sleeps. One thread only.
class CountingClock : public LoggerClock {
  public:
    int64_t NowMs() override { return m_now; }
    void SleepMs(int ms) override {
        m_now += ms;
        events.push_back("sleep " + std::to_string(ms));
    }
    std::vector<std::string> events;

  private:
    int64_t m_now = 0;
};

// A port that hands out scripted chunks of bytes, one chunk a read, and records writes. A test
// may deliver while a reader thread reads.
class ScriptedPort : public CSerialPort {
  public:
    // events: where writes are noted (with the clock's time when one is given).
    explicit ScriptedPort(std::vector<std::string>* events = nullptr, LoggerClock* clock = nullptr)
        : m_events(events), m_clock(clock) {}
    void Deliver(const std::string& bytes) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_chunks.push_back(bytes);
    }
    bool Empty() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_chunks.empty();
    }
    std::string written;

    bool IsOpen() const override { return true; }
    int BytesWaiting() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_chunks.empty() ? 0 : static_cast<int>(m_chunks.front().size());
    }
    int Read(void* buffer, int count) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_chunks.empty()) return 0;
        std::string& chunk = m_chunks.front();
        const int n = std::min<int>(count, static_cast<int>(chunk.size()));
        chunk.copy(static_cast<char*>(buffer), static_cast<size_t>(n));
        chunk.erase(0, static_cast<size_t>(n));
        if (chunk.empty()) m_chunks.pop_front();
        return n;
    }
    int Write(const void* buffer, int count) override {
        written.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
        if (m_events) {
            m_events->push_back("write " + std::to_string(count) +
                                (m_clock ? " at " + std::to_string(m_clock->NowMs()) : ""));
        }
        return count;
    }
    void SetBaudRate(int) override {}

  private:
    mutable std::mutex m_mutex;
    std::deque<std::string> m_chunks;
    std::vector<std::string>* m_events;
    LoggerClock* m_clock;
};

}  // namespace loggertest

// Reaches into a link that no reader thread runs, so a test can drive its receiver itself.
class LoggerLinkTestAccess {
  public:
    static void Attach(LoggerLink& link, std::unique_ptr<CSerialPort> port) {
        link.m_port = std::move(port);
    }
    static const std::vector<std::string>& SentenceFields(const LoggerLink& link) {
        return link.m_sentenceFields;
    }
    static const std::vector<std::string>& ReplyFields(const LoggerLink& link) {
        return link.m_replyFields;
    }
    static void StopReader(LoggerLink& link) { link.StopReader(); }
};

namespace loggertest {

// A link on a scripted port, driven by the test's own thread.
struct ScriptedLink {
    explicit ScriptedLink(LoggerClock& clock = LoggerClock::Real(),
                          std::vector<std::string>* events = nullptr, bool timedWrites = false)
        : link(1, LoggerLink::kNormalBaudRate, clock),
          port(new ScriptedPort(events, timedWrites ? &clock : nullptr)) {
        LoggerLinkTestAccess::Attach(link, std::unique_ptr<CSerialPort>(port));
    }
    // Leaves without goodbye.
    ~ScriptedLink() {
        LoggerLinkTestAccess::StopReader(link);
        LoggerLinkTestAccess::Attach(link, nullptr);
    }
    // Starts the link's reader thread on the scripted port.
    void StartReader() { link.SetBaudRate(LoggerLink::kNormalBaudRate); }

    // Runs the receive machine over everything delivered; the field lists of the sentences it
    // completed, in order.
    std::vector<std::vector<std::string>> Receive() {
        std::vector<std::vector<std::string>> sentences;
        for (;;) {
            if (link.ReceiveSentence() > 0)
                sentences.push_back(LoggerLinkTestAccess::SentenceFields(link));
            else if (port->Empty())
                return sentences;
        }
    }

    LoggerLink link;
    ScriptedPort* port;  // owned by the link
};

// A frame made by the test itself, apart from the link's own framing (which refuses bodies a
// device may well send, such as memory data).
inline std::string Sentence(const std::string& body, bool lowerCase = false) {
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char digits[3];
    std::snprintf(digits, sizeof digits, lowerCase ? "%02x" : "%02X", sum);
    return "$" + body + "*" + digits + "\r\n";
}

// The port number tests point at their fake logger.
constexpr int kFakePort = 7;

// Fake options that make the fake logger a device of the model family type (1..12).
inline std::vector<std::string> FamilyIdentity(int type) {
    static const std::vector<std::string> kIdentities[] = {
        // An unlisted id: family 1 without waiting for a model query to time out.
        {"--model-id", "LV-83"},
        {"--model-id", "TQ610", "--version", "150"},
        {"--model-id", "LV40C"},
        {"--model-id", "LV55E"},
        {"--model-id", "TQ720", "--version", "150", "--part-number", "12345-00"},
        {"--model-id", "TQ720", "--version", "210", "--part-number", "12345-00"},
        {"--model-id", "TQ610", "--version", "200"},
        {"--model-id", "TQ580", "--variant", "TQ580"},
        {"--model-id", "TQ720", "--version", "150", "--part-number", "58302-04"},
        {"--model-id", "TQ720", "--version", "200", "--part-number", "58302-04"},
        {"--model-id", "TQ580", "--variant", "TQ580VX"},
        {"--model-id", "BNX70"},
    };
    return kIdentities[type - 1];
}

// The settings the fake logger on kFakePort holds now, read as the program reads them.
inline LoggerDeviceInfo ReadFakeSettings() {
    LoggerSession session;
    session.Init(0, kFakePort, nullptr, nullptr);
    LoggerDeviceInfo info;
    EXPECT_EQ(session.ReadDeviceInfo(info), 0);
    return info;
}

inline std::vector<std::string> Concat(std::vector<std::string> first,
                                       const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// A fake logger on port kFakePort and a link to it with short spans, whose pauses are also
// `clockFactor` times shorter.
struct FakeLink {
    explicit FakeLink(const std::vector<std::string>& fakeOptions, int clockFactor = 2)
        : fake(fakeOptions),
          clock(clockFactor),
          link(kFakePort, LoggerLink::kNormalBaudRate, clock) {
        fake.MapToPort(kFakePort);
    }
    int Open() {
        LoggerProgress progress;
        return link.Open(progress);
    }
    // How many sentences the fake has received so far: a mark for SentSince.
    size_t Mark() const { return fake.Received().size(); }
    // Closes the link and gives the bodies the fake received after the mark, without the
    // goodbye that ends them (every sentence before a goodbye that was answered is logged).
    // A sentence sent again after a time-out (a loaded machine) shows once.
    std::vector<std::string> SentSince(size_t mark) {
        link.Close();
        const std::vector<std::string> received = fake.Received();
        std::vector<std::string> sent;
        for (size_t i = mark; i < received.size(); ++i) {
            if (sent.empty() || sent.back() != received[i]) sent.push_back(received[i]);
        }
        if (!sent.empty()) sent.pop_back();
        return sent;
    }

    ShortSpans spans;
    FakeLoggerProcess fake;
    ScaledClock clock;
    LoggerLink link;  // closed before the fake ends and the spans lengthen
};

}  // namespace loggertest
