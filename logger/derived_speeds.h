// Speeds of logged points that came without one: most GPX files carry times but no speeds, and
// every figure of a track that uses speed (moving time, maximum and average speeds, the speed
// profile) would read 0 for them.
#pragma once

#include <cstdint>
#include <vector>

class LogPointBuf_C;

// The points of one segment from index first on, one flag each in ownSpeeds (the point came with
// a speed of its own, which it keeps). Each other point takes the speed of its steps to the
// point before and the point after it: their distance over their time, counting only steps
// between two times, forward in time, at a plausible speed. A point without such a step keeps
// speed 0: a repeated time or a jump of the receiver makes no speed, never an infinite one.
void LogPoints_DeriveSpeeds(LogPointBuf_C& points, int32_t first,
                            const std::vector<bool>& ownSpeeds);
