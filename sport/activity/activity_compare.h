// Two activities, or stretches of them (laps, found intervals), side by side: each as series of
// its timer's seconds (activity_grid.h) from the stretch's start, with the distance covered and
// the power, heart rate, speed and height of each second; the value of a series at a time or a
// distance, and how far the second is ahead of or behind the first at the same distance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sport/figures/activity_grid.h"

class CSportTrack;

enum class CompareChannel : int32_t { Power = 0, HeartRate = 1, Speed = 2, Height = 3 };
constexpr int kCompareChannelCount = 4;

struct CompareSeries {
    // A second of the timer each: its start from the stretch's start (s), the distance covered
    // at its start (m, from the stretch's start), and the channels' values (NaN for none).
    std::vector<double> seconds;
    std::vector<double> metres;
    std::vector<double> values[kCompareChannelCount];

    size_t size() const { return seconds.size(); }
    bool empty() const { return seconds.empty(); }
};

// The seconds of the samples from the file time start to end (all of them for 0, 0); heights
// one a sample (NaN for none; none at all where they are not one a sample).
CompareSeries CompareSeriesOf(const EffortSample* samples, size_t count,
                              const std::vector<double>& heights, int64_t start = 0,
                              int64_t end = 0);

// The series of the activity's stretch from the file time start to end (the whole for 0, 0):
// its track's samples on its timer, with the heights the climb counts; empty without a track.
CompareSeries CompareSeriesOfActivity(CSportTrack& activity, int64_t start = 0, int64_t end = 0);

// The channel's value at a time (s) or a distance (m) from the start: the second that holds it;
// NaN before the start, past the end or where it has none.
double CompareValueAt(const CompareSeries& series, CompareChannel channel, double x,
                      bool byDistance);
// The time (s) at which the series had covered the distance, between its seconds as the distance
// grew in them; NaN where it never covered it.
double CompareTimeAt(const CompareSeries& series, double metres);
// How much later (s) the second series covered the distance than the first: above 0 the second
// is behind, below 0 ahead; NaN where either never covered it.
double CompareTimeGap(const CompareSeries& first, const CompareSeries& second, double metres);
