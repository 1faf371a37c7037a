// What a command hands back: whether it did anything, and its result as JSON.
#pragma once

#include <cstdint>

#include "base/json_value.h"

enum cmdStatus : int32_t {
    kCmdNothingDone = 0,
    kCmdSuccess = 1,
    kCmdFailure = 2,
};

struct cmdResult_S {
    int32_t status = kCmdNothingDone;
    // {"return": "true"} or {"return": "false"} once a command has finished; type 0 before.
    quvoJsonValue_C value;

    // Status 0 and no value: the state in which every command starts.
    void Clear();
    // Status 1 with {"return": "true"}, or status 2 with {"return": "false"}. The values are
    // JSON strings, not literals: scripts and peers compare the text.
    void Finish(bool success);
};
