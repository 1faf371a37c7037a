// Every exchange with the logger: the body sent, how its reply is waited for, and what the
// caller gets from the reply.
#include <cstdarg>
#include <cstring>

#include "logger/link/logger_link.h"
#include "logger/link/sentence_numbers.h"

namespace {

const char kMaker[] = "PKWD";
const char kChipset[] = "PMTK";
const char kTavik[] = "TAVIK";
constexpr int kTavikCommand = 241;
constexpr int kLogCommand = 182;
constexpr int kWaypointNameLength = 10;

quvoAStr_C Body(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats a sentence body printf-style; the attribute on the declaration lets the compiler check
// arguments against the format, so keep both when changing the signature.
quvoAStr_C Body(const char* format, ...) {
    va_list args;
    va_start(args, format);
    quvoAStr_C body;
    body.FormatV(format, args);
    va_end(args);
    return body;
}

bool IsFieldText(const quvoAStr_C& text) {
    return IsSentenceFieldText(
        std::string_view(text.GetBuffer(), static_cast<size_t>(text.GetLength())));
}

}  // namespace

// Sends one framed body and, unless the rule says noReply, waits until the wait state moves from
// waitState to waitState + 1. Callers fill a rule in the order wait state, timeout, resends, field
// count: {1, 1000, 2, 2} waits in state 1 for 1000 ms, sends again at most twice and wants exactly
// two fields. A timeout and a wrong field count both give kLoggerBadReply.
LoggerResult LoggerLink::Exchange(const quvoAStr_C& body, const ExchangeRule& rule) {
    const std::string frame = FrameCommand(body);
    if (frame.empty()) return kLoggerUnsendable;
    if (rule.noReply) {
        // A negative wait state leaves the current wait untouched, which SendBlockReply relies on.
        // With noReply, kLoggerDone only means that the body could be framed, not that the device
        // took it.
        if (rule.waitState >= 0) BeginWait(rule.waitState, false);
        Write(frame);
        if (rule.pauseMs > 0) m_clock.Pause(rule.pauseMs);
        return kLoggerDone;
    }
    // AwaitReply counts its argument down, so it gets a copy and the rule stays as it was.
    int resends = rule.resends;
    bool ok = AwaitReply(frame, rule.waitState, rule.timeoutMs, resends);
    // Field 0 counts too: a reply carrying one value has two fields, with the value at index 1. A
    // field count of 0 skips the check.
    if (ok && rule.fieldCount > 0) {
        const int count = static_cast<int>(m_replyFields.size());
        ok = rule.minFields ? count >= rule.fieldCount : count == rule.fieldCount;
    }
    // Ends the wait on success and failure alike. Callers read ReplyField after this point, so
    // ending the wait must leave m_replyFields in place.
    EndWait(false);
    return ok ? kLoggerDone : kLoggerBadReply;
}

// Sends the frame and waits, up to resends + 1 times in all: 1000 ms with 2 resends means three
// sends and roughly three seconds before giving up. A missing port or a device that is gone fails
// at once.
bool LoggerLink::AwaitReply(const std::string& frame, int waitState, int timeoutMs, int& resends) {
    if (!m_port || IsDeviceGone()) return false;
    const int answered = waitState + 1;
    // The wait has to be set up before the write, or a quick reply could come while no one expects
    // it. It is not set up again for a resend, so a late answer to an earlier send still counts.
    BeginWait(waitState, false);
    Write(frame);
    for (;;) {
        if (WaitFor(timeoutMs, [&] { return GetWaitState() == answered; })) return true;
        if (resends <= 0 || IsDeviceGone()) return false;
        --resends;
        Write(frame);
    }
}

// An index past the last field gives a lasting empty string, so the returned reference is valid
// even for a short reply.
const std::string& LoggerLink::ReplyField(int index) const {
    static const std::string kNone;
    return index < static_cast<int>(m_replyFields.size()) ? m_replyFields[index] : kNone;
}

// The output is written only after a successful exchange; on failure the caller's text keeps its
// old value. The other Query helpers work the same way.
LoggerResult LoggerLink::QueryText(const quvoAStr_C& body, const ExchangeRule& rule, int field,
                                   quvoAStr_C& text) {
    if (const LoggerResult result = Exchange(body, rule)) return result;
    text = ReplyField(field).c_str();
    return kLoggerDone;
}

// A trimmed answer of "0" is taken as no name and becomes empty. Trimming also turns the single
// space that SendName sends for an empty name back into an empty one.
LoggerResult LoggerLink::QueryName(const quvoAStr_C& body, const ExchangeRule& rule, int field,
                                   quvoAStr_C& name) {
    quvoAStr_C text;
    if (const LoggerResult result = QueryText(body, rule, field, text)) return result;
    text.Trim();
    name = std::strcmp(text.GetBuffer(), "0") == 0 ? "" : text.GetBuffer();
    return kLoggerDone;
}

LoggerResult LoggerLink::QueryInt(const quvoAStr_C& body, const ExchangeRule& rule, int field,
                                  int& value) {
    if (const LoggerResult result = Exchange(body, rule)) return result;
    value = ReadDecimalField(ReplyField(field));
    return kLoggerDone;
}

// For counters the device reports in hexadecimal: a field of 1F400 gives 128000.
LoggerResult LoggerLink::QueryHex(const quvoAStr_C& body, const ExchangeRule& rule, int field,
                                  int& value) {
    if (const LoggerResult result = Exchange(body, rule)) return result;
    value = static_cast<int>(ReadHexField(ReplyField(field)));
    return kLoggerDone;
}

// An empty name is replaced by one space in the caller's own string, so the field is not left
// blank. Text that fails the field check is refused before anything is sent.
LoggerResult LoggerLink::SendName(const quvoAStr_C& command, quvoAStr_C& name,
                                  const ExchangeRule& rule) {
    if (name.GetLength() == 0) name = " ";
    if (!IsFieldText(name)) return kLoggerUnsendable;
    return Exchange(command + "," + name, rule);
}

// Gets only the announcement of a block: its length, in decimal, and its checksum, in hexadecimal.
// Rules passed here should ask for three fields, so that both are present.
LoggerResult LoggerLink::RequestBlock(const quvoAStr_C& body, const ExchangeRule& rule,
                                      int& blockLength, uint32_t& blockCrc) {
    if (const LoggerResult result = Exchange(body, rule)) return result;
    blockLength = ReadDecimalField(ReplyField(1));
    blockCrc = ReadHexField(ReplyField(2));
    return kLoggerDone;
}

// ---- Device maker's sentences ----

LoggerResult LoggerLink::QueryModel(quvoAStr_C& modelId) {
    // Wait states in this file are odd and each exchange has its own, so the even state after it,
    // meaning answered, belongs to no other exchange. Keep to that when adding one.
    return QueryText(Body("%s%d", kMaker, 810), {1, 1000, 2, 2}, 1, modelId);
}

LoggerResult LoggerLink::QueryModelVariant(quvoAStr_C& variant) {
    return QueryText(Body("%s%d", kMaker, 711), {3, 1000, 2, 2}, 1, variant);
}

LoggerResult LoggerLink::QueryModelVersion(quvoAStr_C& version) {
    return QueryText(Body("%s%d", kMaker, 829), {5, 1000, 2, 2}, 1, version);
}

LoggerResult LoggerLink::QueryPartNumber(quvoAStr_C& partNumber) {
    return QueryText(Body("%s%d", kMaker, 832), {7, 1000, 2, 2}, 1, partNumber);
}

LoggerResult LoggerLink::SendHello() {
    return Exchange(Body("%s%d", kMaker, 826), {9, 1000, 2, 0});
}

LoggerResult LoggerLink::SendKeepAlive() {
    // Nothing is waited for; the 50 ms pause merely spaces this sentence from the next one.
    ExchangeRule rule{11, 0, 0, 0};
    rule.noReply = true;
    rule.pauseMs = 50;
    return Exchange(Body("%s%d", kMaker, 828), rule);
}

LoggerResult LoggerLink::SendGoodbye() {
    return Exchange(Body("%s%d", kMaker, 827), {13, 1000, 2, 0});
}

LoggerResult LoggerLink::SetUserName(quvoAStr_C& name) {
    return SendName(Body("%s%d", kMaker, 830), name, {15, 1000, 2, 0});
}

LoggerResult LoggerLink::QueryUserName(quvoAStr_C& name) {
    return QueryName(Body("%s%d", kMaker, 831), {17, 1000, 2, 2}, 1, name);
}

LoggerResult LoggerLink::QueryLogMode(int& method, int& interval, int& distance) {
    if (const LoggerResult result = Exchange(Body("%s%d", kMaker, 833), {19, 1000, 2, 4}))
        return result;
    method = ReadDecimalField(ReplyField(1));
    interval = ReadDecimalField(ReplyField(2));
    distance = ReadDecimalField(ReplyField(3));
    return kLoggerDone;
}

LoggerResult LoggerLink::SetLogMode(int method, int interval, int distance) {
    return Exchange(Body("%s%d,%d,%d,%d", kMaker, 834, method, interval, distance),
                    {21, 1000, 2, 0});
}

LoggerResult LoggerLink::QueryDistanceInFeet(int& feet) {
    return QueryInt(Body("%s%d", kMaker, 836), {23, 1000, 2, 2}, 1, feet);
}

// The 0 after the command number reads the setting and a 1 writes it, as in SetOverwrite; the
// sport mode pair follows the same scheme. The value is in field 2 here, not field 1.
LoggerResult LoggerLink::QueryOverwrite(int& value) {
    return QueryInt(Body("%s%d,0", kMaker, 842), {25, 1000, 2, 3}, 2, value);
}

LoggerResult LoggerLink::SetOverwrite(const char* baseModelId, int value) {
    return Exchange(Body("%s%d,1,%s,%d", kMaker, 842, baseModelId, value), {27, 1000, 2, 0});
}

LoggerResult LoggerLink::QuerySportMode(int& mode) {
    return QueryInt(Body("%s%d,0", kMaker, 841), {29, 1000, 2, 3}, 2, mode);
}

LoggerResult LoggerLink::SetSportMode(const char* baseModelId, int mode) {
    return Exchange(Body("%s%d,1,%s,%d", kMaker, 841, baseModelId, mode), {31, 1000, 2, 0});
}

// Sent once with a single 40 second wait and no resends, so a slow erase is not asked for a second
// time.
LoggerResult LoggerLink::EraseMemory() {
    return Exchange(Body("%s%d", kMaker, 839), {33, 40000, 0, 0});
}

LoggerResult LoggerLink::QueryMemoryPercent(int& percent) {
    return QueryInt(Body("%s%d", kMaker, 709), {35, 2000, 2, 2}, 1, percent);
}

LoggerResult LoggerLink::SendWaypoint(int number, const quvoAStr_C& name, double latitude,
                                      double longitude) {
    // The name goes out at exactly ten characters: longer ones are cut, and "Home" gets six
    // spaces. The field check comes after this, on the text really sent.
    quvoAStr_C fixed = name.Mid(0, kWaypointNameLength);
    while (fixed.GetLength() < kWaypointNameLength) fixed.AppendChar(' ');
    if (!IsFieldText(fixed)) return kLoggerUnsendable;
    return Exchange(
        Body("%s%d,1,%d,%s,%f,%f", kMaker, 700, number, fixed.GetBuffer(), latitude, longitude),
        {37, 5000, 2, 0});
}

LoggerResult LoggerLink::QueryTrackCount(int& count) {
    return QueryInt(Body("%s%d", kMaker, 701), {39, 2000, 2, 2}, 1, count);
}

LoggerResult LoggerLink::RequestTrackIndex(int first, int count, int& blockLength,
                                           uint32_t& blockCrc) {
    return RequestBlock(Body("%s%d,%d,%d", kMaker, 702, first, count), {41, 2000, 2, 3},
                        blockLength, blockCrc);
}

// Allows one millisecond per five records but at least 2000: 20000 records get 4000 ms, 500
// records get 2000. The time applies to each send, so resends can triple it.
LoggerResult LoggerLink::RequestTrackRecords(int first, int count, int& blockLength,
                                             uint32_t& blockCrc) {
    // Many records take the device longer to prepare.
    const int timeoutMs = count / 5 > 1999 ? count / 5 : 2000;
    return RequestBlock(Body("%s%d,%d,%d", kMaker, 703, first, count), {43, timeoutMs, 2, 3},
                        blockLength, blockCrc);
}

// An answer alone is not enough: the device must report 1 in field 1, and another value is
// returned as kLoggerBadReply.
LoggerResult LoggerLink::StartPoiUpload(int first, int count) {
    int ready = 0;
    if (const LoggerResult result =
            QueryInt(Body("%s%d,%d,%d", kMaker, 704, first, count), {45, 3000, 2, 2}, 1, ready))
        return result;
    return ready == 1 ? kLoggerDone : kLoggerBadReply;
}

LoggerResult LoggerLink::StartFinderUpload(int first, int count) {
    return Exchange(Body("%s%d,%d,%d", kMaker, 707, first, count), {51, 2000, 2, 0});
}

LoggerResult LoggerLink::StartCourseUpload() {
    return Exchange(Body("%s%d", kMaker, 708), {53, 3000, 2, 0});
}

LoggerResult LoggerLink::QueryUserProfile(int& value1, int& value2, int& value3) {
    if (const LoggerResult result = Exchange(Body("%s%d", kMaker, 710), {55, 2000, 2, 4}))
        return result;
    value1 = ReadDecimalField(ReplyField(1));
    value2 = ReadDecimalField(ReplyField(2));
    value3 = ReadDecimalField(ReplyField(3));
    return kLoggerDone;
}

LoggerResult LoggerLink::SendBlockReply(int command, int result) {
    // State -1 keeps whatever wait is in progress, so replying does not disturb the state the
    // caller has set.
    ExchangeRule rule{-1, 0, 0, 0};
    rule.noReply = true;
    return Exchange(Body("%s%d,%d,%d", kMaker, 900, command, result), rule);
}

// ---- Logger chipset's sentences ----

LoggerResult LoggerLink::QueryFirmware(quvoAStr_C& firmware) {
    ExchangeRule rule{81, 1000, 2, 2};
    // Accepts two fields or more, so a reply with extra fields still passes; only field 1 is used.
    rule.minFields = true;
    return QueryText(Body("%s%d", kChipset, 605), rule, 1, firmware);
}

// In these bodies 2 reads and 1 writes, and the next number picks the setting: 3 here and in
// SetLogInterval. Replies have four fields with the value last.
LoggerResult LoggerLink::QueryLogInterval(int& tenths) {
    return QueryInt(Body("%s%d,2,3", kChipset, kLogCommand), {91, 1000, 2, 4}, 3, tenths);
}

LoggerResult LoggerLink::QueryLogDistance(int& tenths) {
    return QueryInt(Body("%s%d,2,4", kChipset, kLogCommand), {93, 1000, 2, 4}, 3, tenths);
}

LoggerResult LoggerLink::QueryOverwriteMode(int& mode) {
    return QueryInt(Body("%s%d,2,6", kChipset, kLogCommand), {95, 1000, 2, 4}, 3, mode);
}

// Read as hexadecimal, like the record count, while the interval, distance and overwrite settings
// are decimal.
LoggerResult LoggerLink::QueryMemoryUsed(int& bytes) {
    return QueryHex(Body("%s%d,2,8", kChipset, kLogCommand), {97, 1000, 2, 4}, 3, bytes);
}

LoggerResult LoggerLink::QueryRecordCount(int& count) {
    return QueryHex(Body("%s%d,2,10", kChipset, kLogCommand), {99, 1000, 2, 4}, 3, count);
}

LoggerResult LoggerLink::QueryFlashId(quvoAStr_C& flashId) {
    return QueryText(Body("%s%d,2,9", kChipset, kLogCommand), {101, 1000, 2, 4}, 3, flashId);
}

LoggerResult LoggerLink::SetLogInterval(int tenths) {
    return Exchange(Body("%s%d,1,3,%d", kChipset, kLogCommand, tenths), {85, 1000, 2, 0});
}

LoggerResult LoggerLink::SetLogDistance(int tenths) {
    return Exchange(Body("%s%d,1,4,%d", kChipset, kLogCommand, tenths), {87, 1000, 2, 0});
}

LoggerResult LoggerLink::SetOverwriteMode(int mode) {
    return Exchange(Body("%s%d,1,6,%d", kChipset, kLogCommand, mode), {89, 1000, 2, 0});
}

LoggerResult LoggerLink::SetLogBaud(int baudRate) {
    ExchangeRule rule{103, 0, 0, 0};
    rule.noReply = true;
    // DownloadLog changes the port's own speed right after this call, so the pause gives the
    // sentence time to leave and take effect at the old speed.
    rule.pauseMs = 200;
    return Exchange(Body("%s%d,14,%d", kChipset, kLogCommand, baudRate), rule);
}

// ClearLog uses this for model type 1 and EraseMemory for the others; both wait up to 40 seconds
// without resending.
LoggerResult LoggerLink::EraseLog() {
    return Exchange(Body("%s%d,6,1", kChipset, kLogCommand), {105, 40000, 0, 0});
}

// ---- Family 1's sentences ----

LoggerResult LoggerLink::SendHelloTavik() {
    return Exchange(Body("%s%d,%d", kTavik, kTavikCommand, 1), {65, 1000, 2, 0});
}

// Unlike SendKeepAlive this waits for an answer, up to one second, but never resends.
LoggerResult LoggerLink::PingTavik() {
    return Exchange(Body("%s%d,%d", kTavik, kTavikCommand, 6), {67, 1000, 0, 0});
}

LoggerResult LoggerLink::SendGoodbyeTavik() {
    return Exchange(Body("%s%d,%d", kTavik, kTavikCommand, 2), {69, 1000, 2, 0});
}

LoggerResult LoggerLink::SetUserNameTavik(quvoAStr_C& name) {
    return SendName(Body("%s%d,%d", kTavik, kTavikCommand, 4), name, {71, 1000, 2, 0});
}

// Replies here have one field more than those to QueryUserName, so the name is at index 2.
LoggerResult LoggerLink::QueryUserNameTavik(quvoAStr_C& name) {
    return QueryName(Body("%s%d,%d", kTavik, kTavikCommand, 5), {73, 1000, 2, 3}, 2, name);
}

LoggerResult LoggerLink::QueryLogModeTavik(int& mode) {
    return QueryInt(Body("%s%d,%d", kTavik, kTavikCommand, 8), {75, 1000, 2, 3}, 2, mode);
}

LoggerResult LoggerLink::SetLogModeTavik(int mode) {
    return Exchange(Body("%s%d,%d,%d", kTavik, kTavikCommand, 9, mode), {77, 1000, 2, 0});
}

LoggerResult LoggerLink::QueryDistanceInFeetTavik(int& feet) {
    return QueryInt(Body("%s%d,%d", kTavik, kTavikCommand, 11), {79, 1000, 2, 3}, 2, feet);
}
