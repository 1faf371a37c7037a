// The model families of loggers the link tells apart (type 1..12, fixed by model detection),
// and what each asks of the protocol.
#pragma once

struct LoggerFamily {
    int type;
    // The name the device-information read shows for the family.
    const char* displayName;
    // Device-information read and settings-write procedure, 'A' to 'D'; 0 when the family has
    // none (the operations answer 14).
    char procedure;
    // How its log memory is downloaded, 'A' to 'C'; 0 for the sport models, which keep their
    // tracks as records.
    char downloadVariant;
    // The name a memory download stores in the device information.
    const char* downloadName;
    // The base model id sent inside the overwrite and sport-mode commands; null when none.
    const char* baseModelId;
    // Pause after the hello before anything else is said.
    int pauseAfterHelloMs;
    // The sport models (5, 6, 9, 10): they keep tracks as records, run the link at their own
    // baud after the hello and need their goodbye repeated until they hear it.
    bool sportGroup;

    // The family of a type; null outside 1..12.
    static const LoggerFamily* Get(int type);
    // The baud rate a sport model talks at after its hello, by its sub-model.
    static int SportBaudRate(int subModel);
};
