// What the fake logger is, what it holds and how it misbehaves, read from its command line.
//
//   fake_logger [--NAME VALUE]...
//
// Identity (an empty or missing text: the device leaves that query unanswered, as a model that
// does not know it would):
//   --model-id TEXT      answer to PKWD810 (PKWD852)     --variant TEXT      PKWD711 (PKWD611)
//   --version TEXT       PKWD829 (PKWD861)               --part-number TEXT  PKWD832 (PKWD865)
//   --firmware TEXT      PMTK605 (PMTK705)               --flash-id TEXT     PMTK182,2,9
//   --user-name TEXT     PKWD831 and TAVIK241,5; changed by PKWD830 and TAVIK241,4
// Settings and status (numbers; the set commands change them):
//   --log-mode M,I,D     PKWD833/834 method, interval, distance
//   --feet N             PKWD836 and TAVIK241,11          --overwrite N       PKWD842
//   --sport-mode N       PKWD841                          --memory-percent N  PKWD709
//   --log-interval N     PMTK182 item 3 (tenths of s)     --log-distance N    item 4 (tenths of m)
//   --overwrite-mode N   item 6                           --memory-used N     item 8 (sent as hex)
//   --record-count N     item 10 (sent as hex)            --tavik-log-mode N  TAVIK241,8/9
//   --user-profile A,B,C PKWD710 (PKWD610)                --track-count N     PKWD701 (PKWD601)
//   --track-index FILE   64-byte index records announced by PKWD702 (PKWD901,length,crc)
//   --track-records FILE 32-byte track records announced by PKWD703
//   --block-size N       bytes a block of a transfer the device sends (default 1024)
//   --flash-image FILE   the log flash, read by PMTK182,7,address,count (hex) as PMTK182,8 data
//                        sentences of 2048 bytes and PMTK001,182,7,3; nothing past its end
//   --upload-file FILE   each upload the device receives (PKWD901 and PKWD902 blocks) is
//                        appended here once all its bytes came
// Line speed: after PMTK182,14,BAUD the device hears only frames sent at that baud ("in BAUD
// !baud BODY" in the log for the others).
// The fake's own behaviour:
//   --log FILE           appends one line per event: "in BAUD BODY" for a sentence received (BAUD
//                        the line's rate at that moment), "in BAUD !bad TEXT" for a frame with a
//                        broken checksum, "out BODY" for a reply written, "out !MODE" for what a
//                        fault wrote instead of a reply
//   --late-ms N          delay of the late fault (default 500)
//   --fault MODE[:COMMAND[:COUNT]]
//                        spoils the replies to the commands whose body starts with COMMAND (all
//                        commands when empty), the first COUNT times (every time when missing).
//                        Modes: silent (the command is lost: no reply, no effect), bad-checksum,
//                        no-checksum, garbage (random bytes), nul (NUL bytes), flood (a "$" and a
//                        megabyte without separators or line end), unsolicited (well-formed replies
//                        to other commands instead), split (one byte a write), join (an unsolicited
//                        sentence and the reply in one write), late, extra-field, bare (the reply's
//                        first field alone), hangup (closes the line and exits on receiving the
//                        command), drop (the middle one of the replies is not sent), bad-crc (a
//                        block announcement with a wrong CRC), refuse (a chipset command is not
//                        carried out and its acknowledgement says it failed: PMTK001,182,7,2).
// Uploads: "upload block OFFSET LENGTH ok|bad-crc" for each block received and "upload LENGTH
// ok|bad-crc" for each whole upload.
#pragma once

#include <string>
#include <vector>

struct FakeFault {
    std::string mode;
    std::string command;
    int count = -1;  // -1: every time
};

struct FakeLoggerConfig {
    std::string modelId;
    std::string variant;
    std::string version;
    std::string partNumber;
    std::string firmware;
    std::string flashId;
    std::string userName;

    int logMethod = 0;
    int logPeriod = 5;
    int logSpacing = 0;
    int feet = 0;
    int overwrite = 0;
    int sportMode = 1;
    int memoryPercent = 0;
    int logInterval = 50;
    int logDistance = 0;
    int overwriteMode = 1;
    int memoryUsed = 0;
    int recordCount = 0;
    int tavikLogMode = 0;
    int userProfile[3] = {1980, 7500, 1800};
    int trackCount = 0;
    std::string trackIndexFile;
    std::string trackRecordsFile;
    int blockSize = 1024;
    std::string flashImageFile;
    std::string uploadFile;

    std::string logFile;
    int lateMs = 500;
    std::vector<FakeFault> faults;
};

// False with a message for an unknown option, a missing value or a malformed number.
bool ParseFakeLoggerArgs(int argc, char** argv, FakeLoggerConfig& config, std::string& error);
