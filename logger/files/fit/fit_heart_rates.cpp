/*
 * Turns the strap's messages into one list of timed readings, and then averages that list over the
 * stretch between one record and the next. Add works out a count for each reading, places it
 * relative to the last anchor and hands it to Push, which fills short gaps; Merge::Next later
 * walks the list once, with a cursor that moves along with the records. The count, the last step
 * and the anchor persist between calls of Add, so messages must be given in file order. Once
 * m_broken is set, Add ignores further messages and Next gives -1.
 */
#include "logger/files/fit/fit_heart_rates.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "logger/files/fit/fit_messages.h"
#include "logger/files/fit/fit_profile.h"

namespace {

namespace fp = fitprofile;
using fitmessages::Values;

// The strap's count of seconds rolls over at 2^32 1024ths.
constexpr double kCountRollover = 4294967296.0 / fp::hr::kEventTimestampScale;
// A reading is carried over a gap after it in quarter seconds, for up to 5 s.
constexpr double kGapStepMs = 250;
// 20 steps of 250 ms make the 5 s.
constexpr int kGapSteps = 20;
// 12 bits a step of the count.
constexpr int kStepBits = 12;
constexpr int64_t kStepMask = (int64_t{1} << kStepBits) - 1;

// The 12-bit steps of the bytes, the lowest bits first.
std::vector<int64_t> Steps(const Values& v) {
    // Stays empty when the field is all 0xFF, its mark for no value, and Add then keeps the counts
    // of the full timestamps.
    std::vector<int64_t> steps;
    const auto* bytes = reinterpret_cast<const uint8_t*>(v.text[fitmessages::kEventTimestamp12]);
    const size_t size = v.textSize[fitmessages::kEventTimestamp12];
    bool allInvalid = true;
    for (size_t i = 0; i < size; ++i) allInvalid = allInvalid && bytes[i] == 0xFF;
    if (allInvalid) return steps;
    // Bits that do not fill a whole step are left over: 12 bytes are 96 bits and give 8 steps, 13
    // bytes give 8 as well.
    for (size_t bit = 0; bit + kStepBits <= size * 8; bit += kStepBits) {
        int64_t step = 0;
        for (int k = 0; k < kStepBits; ++k) {
            const size_t at = bit + static_cast<size_t>(k);
            // Bytes 0x34 0x12 begin with the step 0x234; the remaining 0x1 is the low end of the
            // next step.
            step |= int64_t{(bytes[at / 8] >> (at % 8)) & 1} << k;
        }
        steps.push_back(step);
    }
    return steps;
}

}  // namespace

void FitHeartRates::Add(const Values& v) {
    if (m_broken) return;
    // The counts of the readings, in seconds.
    std::vector<double> counts;
    if (v.Has(fitmessages::kEventTimestamps)) {
        for (const std::optional<double>& raw : ArrayOf(v, fitmessages::kEventTimestamps)) {
            if (!raw) continue;
            m_accumulating = true;
            // A full count also becomes the base that the 12-bit steps of later messages build on.
            m_count = m_lastStep = *raw;
            counts.push_back(*raw / fp::hr::kEventTimestampScale);
        }
    }
    if (v.Has(fitmessages::kEventTimestamp12)) {
        const std::vector<int64_t> steps = Steps(v);
        if (!steps.empty()) counts.clear();
        for (const int64_t step : steps) {
            if (!m_accumulating) {
                m_accumulating = true;
                m_count = m_lastStep = static_cast<double>(step);
            }
            // The mask gives the forward distance modulo 4096: from 4090 to 10 it is 16. A pause
            // of 4 s or more between readings loses its whole rounds of 4096.
            m_count += static_cast<double>((step - static_cast<int64_t>(m_lastStep)) & kStepMask);
            m_lastStep = static_cast<double>(step);
            counts.push_back(m_count / fp::hr::kEventTimestampScale);
        }
    }
    if (v.Has(fitmessages::kTime)) {
        m_anchorTime = v.Get(fitmessages::kTime);
        if (v.Has(fitmessages::kFractionalTime)) {
            m_anchorTime += v.Get(fitmessages::kFractionalTime) / fp::hr::kFractionScale;
        } else if (v.Has(fitmessages::kTime256)) {
            m_anchorTime += v.Get(fitmessages::kTime256) / fp::hr::kTime256Scale;
        }
        // An anchor ties one count to one time, so none or several would leave it ambiguous.
        if (counts.size() != 1) {
            m_broken = true;
            return;
        }
        m_anchored = true;
        m_anchorCount = counts.front();
    }
    const std::vector<std::optional<double>> bpms = ArrayOf(v, fitmessages::kFilteredBpm);
    if (!m_anchored || counts.size() != bpms.size()) {
        m_broken = true;
        return;
    }
    for (size_t i = 0; i < counts.size(); ++i) {
        double count = counts[i];
        if (count < m_anchorCount) {
            if (m_anchorCount - count <= kCountRollover) {
                m_broken = true;
                return;
            }
            count += kCountRollover;
        }
        // A reading marked invalid is left out only here, after the pairing by position.
        if (bpms[i]) Push(m_anchorTime + (count - m_anchorCount), *bpms[i]);
    }
}

void FitHeartRates::Push(double time, double bpm) {
    if (!m_readings.empty()) {
        const Reading before = m_readings.back();
        double gapMs = std::fabs(time - before.time) * 1000;
        // From 10.0 s to 11.0 s this adds readings at 10.25, 10.5 and 10.75; the new one follows
        // at 11.0.
        for (int step = 1; gapMs > kGapStepMs && step <= kGapSteps; ++step) {
            m_readings.push_back({before.time + kGapStepMs / 1000 * step, before.bpm});
            gapMs -= kGapStepMs;
        }
    }
    m_readings.push_back({time, bpm});
}

double FitHeartRates::Merge::Next(bool timed, double time) {
    if (!m_rates || m_ended || m_rates->m_broken || m_rates->m_readings.empty()) return -1;
    const std::vector<Reading>& readings = m_rates->m_readings;
    if (!timed) {
        m_ended = true;
        return -1;
    }
    if (!m_started) {
        m_started = true;
        m_from = time;
    }
    // Also true for the first record, which therefore takes the readings of the second before it.
    if (m_from == time) {
        m_from -= 1;
        if (m_next > 0) --m_next;
    }
    double sum = 0;
    int count = 0;
    for (; m_next < readings.size(); ++m_next) {
        const Reading& r = readings[m_next];
        // The reading that closes the window is not consumed, so it is the first one looked at for
        // the next record.
        if (r.time > time) {
            m_from = time;
            return count > 0 ? std::floor(sum / count + 0.5) : -1;
        }
        if (r.time > m_from) {
            sum += r.bpm;
            ++count;
        }
    }
    return -1;
}
