// The progress record every long logger operation is handed: who to tell, and which part of
// the 0..100 range the operation may use.
#pragma once

#include <cstdint>

// position 0..100, the caller's user data, a progress code (105 opening a port, 106 reading log
// or track data, 107 reading the device status, 108 clearing the log, 109 configuring,
// reading the device information or uploading, 112 downloading log memory) and up to two
// further values of the code (105: the port number; 112: the address reached and the number
// of bytes in all). Answering false cancels the operation.
// The progress codes.
constexpr int kProgressOpenPort = 105;
constexpr int kProgressReadLog = 106;
constexpr int kProgressReadStatus = 107;
constexpr int kProgressClearLog = 108;
constexpr int kProgressConfigure = 109;
constexpr int kProgressDownload = 112;

using LoggerProgressCallback = bool (*)(int position, void* userData, int code, int64_t value1,
                                        int64_t value2);

struct LoggerProgress {
    LoggerProgressCallback callback = nullptr;  // null: nobody is told
    void* userData = nullptr;
    int position = 0;
    int total = 100;  // the end of the range the operation may use

    void Init(LoggerProgressCallback callback, void* userData, int position, int total);
    // Clamps the position to 0..100 and the total to position..100.
    void SetRange(int position, int total);
    // Position 0, total 100; the callback stays.
    void Reset();
    // Tells the callback the current position; true when there is none or it answered true.
    bool Report(int code, int64_t value1 = 0, int64_t value2 = 0) const;
    // The operation's last call: position = total, then Report.
    bool Finish(int code, int64_t value1 = 0, int64_t value2 = 0);
};
