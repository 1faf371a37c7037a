/*
 * Keeps a long operation's position and end inside 0..100 and hands each report to one callback,
 * whose false answer tells the operation to stop.
 */
#include "logger/points/logger_progress.h"

#include <algorithm>

void LoggerProgress::Init(LoggerProgressCallback newCallback, void* newUserData, int newPosition,
                          int newTotal) {
    callback = newCallback;
    userData = newUserData;
    SetRange(newPosition, newTotal);
}

void LoggerProgress::SetRange(int newPosition, int newTotal) {
    position = std::clamp(newPosition, 0, 100);
    // The clamped position is the lower bound, so SetRange(40, 20) gives a total of 40.
    total = std::clamp(newTotal, position, 100);
}

void LoggerProgress::Reset() {
    position = 0;
    total = 100;
}

bool LoggerProgress::Report(int code, int64_t value1, int64_t value2) const {
    return !callback || callback(position, userData, code, value1, value2);
}

bool LoggerProgress::Finish(int code, int64_t value1, int64_t value2) {
    position = total;
    return Report(code, value1, value2);
}
