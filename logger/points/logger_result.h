// The result codes of the logger: what the link, the session, the GPX log reader and the
// conversions of logs into tracks answer, and what the commands show a message for. The numbers
// are the ones callers and their scripts see. Two causes that share a number have a name each,
// so that the code says which one it means.
#pragma once

enum LoggerResult : int {
    kLoggerDone = 0,
    // No candidate port, a port that cannot be opened or is not open, or a baud rate the line
    // refused.
    kLoggerNoPort = 1,
    // A transfer that was given nothing to send.
    kLoggerNothingToSend = 1,
    // No reply, a wrong reply, data that failed its check or did not all come.
    kLoggerBadReply = 2,
    // A request that may not be sent: a name the sentence cannot carry, points that make no
    // valid file.
    kLoggerUnsendable = 2,
    // Reading from the logger failed.
    kLoggerReadFailed = 3,
    // The store refused a track.
    kLoggerTrackFailed = 10,
    // A file could not be read or made (a GPX file, a dump, a transfer's file image).
    kLoggerFileFailed = 11,
    // The progress callback answered false.
    kLoggerCancelled = 12,
    // Nothing on the device, or nothing usable in a log.
    kLoggerNoData = 13,
    // Ports opened but no logger answered (switched off, or some other device).
    kLoggerNoLogger = 14,
    // The logger's model family has no such operation.
    kLoggerIncompatible = 14,
    // The hot-start data could not be downloaded from its server.
    kLoggerHotStartDownloadFailed = 15,
    // The hot-start data could not be uploaded to the logger.
    kLoggerHotStartUploadFailed = 16,
    // The finder list could not be written into the logger.
    kLoggerFinderWriteFailed = 17,
    // The model family does not offer the operation (no message is shown for it).
    kLoggerNotOffered = 18,
    // The course file would be larger than the logger takes.
    kLoggerCourseTooLarge = 19,
};
