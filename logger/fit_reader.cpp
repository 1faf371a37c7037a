/*
 * Reads a FIT log in one forward pass and hands its records, course points and locations to a sink
 * as points, with notes on the device, sessions, laps and what was left out. FitInput supplies the
 * bytes; a definition message becomes a Definition, by which ReadData unpacks later data messages
 * into Values for the method of their kind. Record points pass through m_speeds to Hand, which
 * opens tracks; waypoints go to Hand directly. Read loops because one file may hold several FIT
 * files in a row. FitReader_Read collects the points in a buffer and afterwards sets the tracks'
 * activities from the sessions.
 */
#include "logger/fit_reader.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/file_wrappers.h"
#include "base/utf_convert.h"
#include "logger/derived_speeds.h"
#include "logger/fit_profile.h"
#include "logger/log_point_buffer_sink.h"
#include "store/projects/project_trace.h"
#include "store/values/geo_pos.h"

namespace {

namespace fp = fitprofile;

// The buffer holds the largest message there can be: a header byte and 255 fields of 255 bytes,
// and as many developer fields.
constexpr size_t kBufferSize = 256 * 1024;
// 2^31 semicircles make half a turn, so a signed 32-bit value spans -180 to just under 180
// degrees: 1073741824 (2^30) is 90.
constexpr double kDegreesPerSemicircle = 180.0 / 2147483648.0;
constexpr double kMetresPerSecondToKmh = 3.6;
// How far a record's time may go back behind the record before it: a device's clock set anew,
// never a fault of decades.
constexpr int64_t kMostSecondsBack = 366 * 86400;

// The protocol's CRC-16 (polynomial 0x8005, reflected, starting at 0), a byte at a time.
constexpr std::array<uint16_t, 256> MakeCrcTable() {
    std::array<uint16_t, 256> table{};
    // Each entry is the CRC of one byte value, its eight bits pushed out lowest first. For i = 1
    // the steps give A001, F001, D801, CC01, C601, C301, C181 and at last C0C1, which is entry 1.
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
        table[static_cast<size_t>(i)] = crc;
    }
    return table;
}
constexpr std::array<uint16_t, 256> kCrcTable = MakeCrcTable();

// Takes the CRC so far and returns it with n more bytes counted in, so a stretch may be fed in
// pieces of any size with the same result; FitInput::Consume relies on that.
uint16_t Crc(uint16_t crc, const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ kCrcTable[(crc ^ bytes[i]) & 0xFF]);
    return crc;
}

std::u16string Number(int64_t n) {
    const std::string s = std::to_string(n);
    // Digits and the minus sign are ASCII, so widening each char gives valid UTF-16.
    return std::u16string(s.begin(), s.end());
}

// The file as the reader goes through it: a window of it in a buffer of a fixed size, the bytes
// passed over counted into the CRC.
class FitInput {
  public:
    explicit FitInput(FILE* file) : m_file(file), m_buffer(kBufferSize) {}

    // Makes n bytes available at Data(); false when the file ends (or cannot be read) first.
    bool Need(size_t n) {
        // The unread bytes are those from m_begin up to m_end. When enough are there nothing
        // moves, and pointers taken from Data() stay good.
        if (m_end - m_begin >= n) return true;
        // A request larger than the buffer could never be met. The largest message, 1 + 2 * 255 *
        // 255 = 130051 bytes, fits.
        if (n > m_buffer.size()) return false;
        // The unread bytes move to the front to make room behind them. This invalidates earlier
        // pointers from Data(), so callers fetch Data() again after a Need.
        if (m_begin > 0) {
            std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
            m_end -= m_begin;
            m_begin = 0;
        }
        // Here m_end < n <= the buffer's size, so fread is asked for at least one byte and a
        // result of 0 really means the end or an error.
        while (m_end < n && !m_atEnd) {
            const size_t got =
                std::fread(m_buffer.data() + m_end, 1, m_buffer.size() - m_end, m_file);
            if (got == 0) {
                m_atEnd = true;
                // fread returns 0 for both an error and the end; Read asks Failed() later to tell
                // a broken read from a file that is cut short.
                m_failed = std::ferror(m_file) != 0;
            }
            m_end += got;
        }
        return m_end - m_begin >= n;
    }
    const uint8_t* Data() const { return m_buffer.data() + m_begin; }
    // Passes over n available bytes.
    void Consume(size_t n) {
        // The CRC has to be taken first, since Data() moves with m_begin.
        m_crc = Crc(m_crc, Data(), n);
        m_begin += n;
        m_offset += static_cast<int64_t>(n);
    }
    // Passes over n bytes, available or not; false when the file ends first.
    bool Skip(int64_t n) {
        // Goes through Need and Consume, so skipped bytes still count in the CRC and the offset,
        // and the CRC at the end of the FIT file can be compared even after a skip.
        while (n > 0) {
            // Pieces stay below the buffer's size, beyond which Need refuses: 150000 bytes go as
            // 65536, 65536 and 18928.
            const size_t piece = static_cast<size_t>(std::min<int64_t>(n, 64 * 1024));
            if (!Need(piece)) {
                // What is left is passed over too, so that Offset() stands at the end of the file.
                Consume(m_end - m_begin);
                return false;
            }
            Consume(piece);
            n -= static_cast<int64_t>(piece);
        }
        return true;
    }
    // Whether no byte is left.
    bool AtEnd() { return !Need(1); }
    // The file's offset of Data(), and of its end once a Need failed.
    int64_t Offset() const { return m_offset; }
    int64_t EndOffset() const { return m_offset + static_cast<int64_t>(m_end - m_begin); }
    bool Failed() const { return m_failed; }
    uint16_t CrcSoFar() const { return m_crc; }
    void StartCrc() { m_crc = 0; }

  private:
    // Borrowed: FitReader_ReadInto opens and closes it.
    FILE* m_file;
    std::vector<uint8_t> m_buffer;
    size_t m_begin = 0;
    size_t m_end = 0;
    int64_t m_offset = 0;
    bool m_atEnd = false;
    bool m_failed = false;
    uint16_t m_crc = 0;
};

// The values of a message that the reader uses.
enum Slot : uint8_t {
    kNoSlot,
    kTime,
    kStartTime,
    kLat,
    kLon,
    kAltitude,
    kEnhancedAltitude,
    kHeartRate,
    kCadence,
    kFractionalCadence,
    kDistance,
    kSpeed,
    kEnhancedSpeed,
    kPower,
    kTemperature,
    kType,
    kManufacturer,
    kProduct,
    kSerialNumber,
    kSport,
    kSubSport,
    kEvent,
    kEventType,
    // Texts.
    kName,
    kDescription,
    // Sizes the arrays of Values, so it stays last. ReadData takes every slot from kName on for a
    // text, so a new numeric slot belongs above kName.
    kSlotCount,
};

// Maps a field of a message to the slot its value goes to. Slots are shared between messages:
// kDistance is a record's running distance and a session's total, kLat a record's position and a
// lap's end. The method that reads the message knows which is meant.
Slot SlotOf(uint16_t message, uint8_t field) {
    // Tested before the message, because this field number is the time in every kind of message.
    if (field == fp::kTimestampField) return kTime;
    switch (message) {
        case fp::kRecord:
            switch (field) {
                case fp::record::kPositionLat:
                    return kLat;
                case fp::record::kPositionLong:
                    return kLon;
                case fp::record::kAltitude:
                    return kAltitude;
                case fp::record::kEnhancedAltitude:
                    return kEnhancedAltitude;
                case fp::record::kHeartRate:
                    return kHeartRate;
                case fp::record::kCadence:
                    return kCadence;
                case fp::record::kFractionalCadence:
                    return kFractionalCadence;
                case fp::record::kDistance:
                    return kDistance;
                case fp::record::kSpeed:
                    return kSpeed;
                case fp::record::kEnhancedSpeed:
                    return kEnhancedSpeed;
                case fp::record::kPower:
                    return kPower;
                case fp::record::kTemperature:
                    return kTemperature;
                default:
                    return kNoSlot;
            }
        case fp::kFileIdMessage:
            switch (field) {
                case fp::file_id::kType:
                    return kType;
                case fp::file_id::kManufacturer:
                    return kManufacturer;
                case fp::file_id::kProduct:
                    return kProduct;
                case fp::file_id::kSerialNumber:
                    return kSerialNumber;
                // The creation time borrows kStartTime; ReadFileId reads it from there.
                case fp::file_id::kTimeCreated:
                    return kStartTime;
                case fp::file_id::kProductName:
                    return kName;
                default:
                    return kNoSlot;
            }
        case fp::kEvent:
            return field == fp::event::kEvent       ? kEvent
                   : field == fp::event::kEventType ? kEventType
                                                    : kNoSlot;
        case fp::kSport:
            return field == fp::sport::kSport      ? kSport
                   : field == fp::sport::kSubSport ? kSubSport
                                                   : kNoSlot;
        case fp::kSession:
            switch (field) {
                case fp::session::kStartTime:
                    return kStartTime;
                case fp::session::kSport:
                    return kSport;
                case fp::session::kSubSport:
                    return kSubSport;
                case fp::session::kTotalDistance:
                    return kDistance;
                default:
                    return kNoSlot;
            }
        case fp::kLap:
            switch (field) {
                case fp::lap::kStartTime:
                    return kStartTime;
                case fp::lap::kEndPositionLat:
                    return kLat;
                case fp::lap::kEndPositionLong:
                    return kLon;
                case fp::lap::kSport:
                    return kSport;
                default:
                    return kNoSlot;
            }
        case fp::kCourse:
            return field == fp::course::kSport  ? kSport
                   : field == fp::course::kName ? kName
                                                : kNoSlot;
        case fp::kCoursePoint:
            switch (field) {
                // A course point keeps its time in a field of its own. It shares kTime, but
                // ReadData does not let it move the base of compressed times.
                case fp::course_point::kTimestamp:
                    return kTime;
                case fp::course_point::kPositionLat:
                    return kLat;
                case fp::course_point::kPositionLong:
                    return kLon;
                case fp::course_point::kName:
                    return kName;
                default:
                    return kNoSlot;
            }
        case fp::kLocation:
            switch (field) {
                case fp::location::kName:
                    return kName;
                case fp::location::kPositionLat:
                    return kLat;
                case fp::location::kPositionLong:
                    return kLon;
                case fp::location::kAltitude:
                    return kAltitude;
                case fp::location::kDescription:
                    return kDescription;
                default:
                    return kNoSlot;
            }
        default:
            return kNoSlot;
    }
}

// The messages ReadData acts on. A new one needs an entry here, its fields in SlotOf and a case in
// ReadData; of a message not listed, ReadDefinition plans no field but the time.
bool IsReadMessage(uint16_t message) {
    switch (message) {
        case fp::kFileIdMessage:
        case fp::kSport:
        case fp::kSession:
        case fp::kLap:
        case fp::kRecord:
        case fp::kEvent:
        case fp::kLocation:
        case fp::kCourse:
        case fp::kCoursePoint:
            return true;
        default:
            return false;
    }
}

// A field of a definition that the reader uses: where it lies in the message's bytes.
struct FieldPlan {
    // Counted from the byte after the message's header.
    uint32_t offset;
    uint8_t size;
    // As the definition gives it; NumberOf masks it down to the type's number.
    uint8_t baseType;
    Slot slot;
};

// The layout of the data messages of one local type, in force until the same local type is defined
// anew or the FIT file ends.
struct Definition {
    // Tells a local type never defined from one defined with no fields; a data message of the
    // former cannot be measured, and ReadFitFile skips the rest.
    bool defined = false;
    bool bigEndian = false;
    uint16_t message = 0;
    // The bytes of a data message after its header, developer fields included.
    uint32_t size = 0;
    // Fields without a slot are not listed, but their bytes still count in size and in the offsets
    // of the fields after them.
    std::vector<FieldPlan> fields;
};

// The raw bytes of a value, in the definition's byte order.
uint64_t RawOf(const uint8_t* p, size_t size, bool bigEndian) {
    uint64_t raw = 0;
    for (size_t i = 0; i < size; ++i) {
        // The most significant byte is taken first: bytes 01 02 give 0x0102 in big-endian order
        // and 0x0201 in little-endian order.
        const uint64_t byte = p[bigEndian ? i : size - 1 - i];
        raw = raw << 8 | byte;
    }
    return raw;
}

// The number a field holds (the first, when it holds several); false when it is marked invalid,
// is a text, or is too short for its type.
bool NumberOf(const uint8_t* p, const FieldPlan& f, bool bigEndian, double* value) {
    const uint8_t type = f.baseType & fp::kBaseTypeNumberMask;
    // The type comes from the file, so it is checked before it indexes kBaseTypeSize.
    if (type >= fp::kBaseTypeCount || type == fp::kString) return false;
    const size_t size = fp::kBaseTypeSize[type];
    // A field larger than its type holds several values, of which the first is read; a smaller one
    // would make RawOf read into the next field.
    if (f.size < size) return false;
    const uint64_t raw = RawOf(p, size, bigEndian);
    // All bits of the type set. Eight bytes are a case apart, since shifting a 64-bit value by 64
    // is undefined.
    const uint64_t all = size == 8 ? ~uint64_t(0) : (uint64_t(1) << (size * 8)) - 1;
    switch (type) {
        case fp::kSint8:
        case fp::kSint16:
        case fp::kSint32:
        case fp::kSint64: {
            // The invalid mark of a signed type is its largest value, 0x7F for one byte.
            if (raw == all >> 1) return false;
            // A set sign bit means two's complement, whose magnitude is the inverted bits plus
            // one: for the byte 0xFE that is 1 + 1 = 2, so the value is -2.
            const uint64_t sign = uint64_t(1) << (size * 8 - 1);
            *value = raw & sign ? -static_cast<double>((~raw & all) + 1) : static_cast<double>(raw);
            return true;
        }
        case fp::kUint8z:
        case fp::kUint16z:
        case fp::kUint32z:
        case fp::kUint64z:
            // In the types with a z, zero is the invalid mark, and all bits set is an ordinary
            // value.
            if (raw == 0) return false;
            *value = static_cast<double>(raw);
            return true;
        case fp::kFloat32: {
            if (raw == all) return false;
            const uint32_t bits = static_cast<uint32_t>(raw);
            float f32;
            std::memcpy(&f32, &bits, sizeof f32);
            *value = f32;
            // An infinity or NaN counts as no value. *value has been written by then, so it means
            // something only when the result is true.
            return std::isfinite(*value);
        }
        case fp::kFloat64: {
            if (raw == all) return false;
            std::memcpy(value, &raw, sizeof *value);
            return std::isfinite(*value);
        }
        default:
            // The types not named above mark an invalid value by all bits set, 0xFF for one byte.
            if (raw == all) return false;
            *value = static_cast<double>(raw);
            return true;
    }
}

// The values of one data message.
struct Values {
    // number, text and textSize hold something for a slot only while has is true; ReadData clears
    // has alone, so the others may keep values of earlier messages.
    double number[kSlotCount];
    bool has[kSlotCount];
    // Texts: where they lie in the message, up to their first NUL.
    const char* text[kSlotCount];
    // The text itself stays in the input's buffer and has no NUL to rely on, so it must be
    // converted with this size before the next Need.
    size_t textSize[kSlotCount];

    bool Has(Slot s) const { return has[s]; }
    double Get(Slot s) const { return number[s]; }
    // The value without its fraction, or none when the field is missing, negative or above
    // INT32_MAX, where the cast would be undefined.
    int32_t Int(Slot s, int32_t none) const {
        return has[s] && number[s] >= 0 && number[s] <= INT32_MAX ? static_cast<int32_t>(number[s])
                                                                  : none;
    }
};

// A FIT time as seconds since 1970; false when it is no calendar time.
bool CalendarTime(double fitTime, int64_t* seconds) {
    // On false *seconds stays as it was, and the readers of sessions, laps and file ids count on
    // that to keep their defaults.
    if (!(fitTime >= fp::kFirstCalendarTime && fitTime <= UINT32_MAX)) return false;
    *seconds = static_cast<int64_t>(fitTime) + fp::kEpochUnixSeconds;
    return true;
}

// A value as a point holds it; 0 for one no float holds (a field a file declared as a float of
// 64 bits).
float Float(double value) {
    // Converting a double beyond the float range is undefined, hence the test first; NaN fails the
    // comparison and gives 0 too.
    return std::fabs(value) <= FLT_MAX ? static_cast<float>(value) : 0.0f;
}

double Degrees(double semicircles) {
    return semicircles * kDegreesPerSemicircle;
}

double Height(double raw) {
    // The offset is in the unit of the result, so it comes off after the division.
    return raw / fp::kAltitudeScale - fp::kAltitudeOffset;
}

// A position on the globe of two fields; false for none, one beyond the globe or exactly 0,0.
enum class Position { kNone, kOffGlobe, kOn };
// Keeps a missing position apart from a bad one, since ReadRecord counts them separately. Zero is
// tested on the raw semicircles, so a point one semicircle away from 0,0 still counts. lat and lon
// are untouched for kNone and for 0,0, but hold the bad values for a position beyond the globe.
Position PositionOf(const Values& v, double* lat, double* lon) {
    if (!v.Has(kLat) || !v.Has(kLon)) return Position::kNone;
    if (v.Get(kLat) == 0 && v.Get(kLon) == 0) return Position::kOffGlobe;
    *lat = Degrees(v.Get(kLat));
    *lon = Degrees(v.Get(kLon));
    return std::fabs(*lat) <= 90 && std::fabs(*lon) <= 180 ? Position::kOn : Position::kOffGlobe;
}

// Reads one file from start to end; Read is called once. The definitions and time bases start anew
// with each FIT file in it, while sport, course name, last distance and the notes carry on through
// the whole file.
class FitStreamReader {
  public:
    // Path, file, sink and notes are borrowed and must outlive the reader.
    FitStreamReader(const char16_t* path, FILE* file, GpxPointSink& sink, FitReadNotes& notes)
        : m_path(path), m_input(file), m_sink(sink), m_notes(notes) {}

    LoggerResult Read() {
        if (m_input.AtEnd() || !ReadHeader()) {
            // A failed read looks like a missing header, so it is told apart before the file is
            // called no FIT file.
            if (m_input.Failed()) return kLoggerFileFailed;
            Say(u"is no FIT file: it does not begin with a FIT header.");
            return kLoggerNoData;
        }
        // The header of the FIT file to read has been consumed whenever the loop body begins.
        do {
            ++m_notes.fitFiles;
            // False means the file ended early; what was read before is kept, so this is no
            // failure yet.
            if (!ReadFitFile()) break;
            // A sink that refused a point makes ReadFitFile return true, so it is looked for here.
            if (m_stopped) return kLoggerFileFailed;
            if (m_input.AtEnd()) break;
            if (!ReadHeader()) {
                Say(u"holds " + Number(m_input.EndOffset() - m_input.Offset()) +
                    u" bytes after its FIT data at byte " + Number(m_input.Offset()) +
                    u" that are no FIT file; they were left out.");
                break;
            }
        } while (true);
        // After an early end ReadFitFile has not closed its track; this brings out the points
        // m_speeds still holds. After a full FIT file no track is open and nothing more is closed.
        EndTrack();
        // Looked at again, because the points released by EndTrack can be refused as well.
        if (m_stopped) return kLoggerFileFailed;
        if (m_input.Failed()) return kLoggerFileFailed;
        SayCounts();
        // A wrong CRC or an unreadable message alone leaves a usable result with a note; both
        // together mean the points cannot be relied on, and the reading fails.
        if (m_notes.crcMismatch && m_notes.unreadMessages > 0) {
            Say(u"was not read: its CRC does not match and not every message could be read.");
            return kLoggerFileFailed;
        }
        FinishNotes();
        return kLoggerDone;
    }

  private:
    // Each message goes to the trace with a line end and to the notes without one.
    void Say(const std::u16string& what) {
        std::u16string line = u"FIT file " + std::u16string(m_path) + u" " + what;
        PrjTrace((line + u"\n").c_str());
        m_notes.messages.push_back(std::move(line));
    }

    // The header of the next FIT file; false when there is none.
    bool ReadHeader() {
        // The shortest header is asked for first, as its first byte gives the real size, which may
        // be larger.
        if (!m_input.Need(fp::kShortHeader)) return false;
        const uint8_t* h = m_input.Data();
        const uint8_t size = h[0];
        if (size < fp::kShortHeader || std::memcmp(h + 8, fp::kSignature, 4) != 0) return false;
        if (!m_input.Need(size)) return false;
        // The second Need may have moved the bytes.
        h = m_input.Data();
        // Header numbers are little-endian whatever order the definitions choose. This size covers
        // the messages, without the header and the closing CRC.
        m_dataSize = RawOf(h + 4, 4, false);
        m_fileStart = m_input.Offset();
        if (size >= fp::kHeaderWithCrc) {
            const uint16_t stored = static_cast<uint16_t>(RawOf(h + 12, 2, false));
            // A stored 0 means that the writer gave no header CRC. A mismatch is noted and the
            // reading goes on.
            if (stored != 0 && stored != Crc(0, h, fp::kShortHeader)) {
                m_notes.crcMismatch = true;
                Say(u"has a header whose CRC does not match (at byte " + Number(m_fileStart) +
                    u"): the file was damaged.");
            }
        }
        // Must come before the Consume: the CRC that closes the FIT file covers its header too.
        m_input.StartCrc();
        m_input.Consume(size);
        return true;
    }

    // Called after a Need or Skip has failed, when EndOffset() is the end of the file.
    void CutShort() {
        m_notes.endedEarlyAtByte = m_input.EndOffset();
        Say(u"is cut short: it ends at byte " + Number(m_input.EndOffset()) +
            u", inside its messages; the records completed before are kept.");
    }

    // A message that cannot be read, and the rest of its FIT file with it; false when the file
    // ends before the end of its data.
    bool SkipRest(int64_t remaining, const std::u16string& why) {
        ++m_notes.unreadMessages;
        Say(why + u"; the rest of its FIT file, " + Number(remaining) + u" bytes, was skipped.");
        // Ends right before the CRC, so ReadFitFile can go on to check it and Read can look for a
        // next FIT file.
        if (m_input.Skip(remaining)) return true;
        CutShort();
        return false;
    }

    // The messages and the CRC of one FIT file; false when the file ends before them.
    bool ReadFitFile() {
        // A local type means nothing beyond its own FIT file, so a definition of the one before
        // must not be used here.
        for (auto& d : m_definitions) d = Definition();
        m_lastFitTime = 0;
        m_lastRecordTime = 0;
        m_timerStopped = false;
        int64_t remaining = static_cast<int64_t>(m_dataSize);
        while (remaining > 0) {
            // True, as false stands for a file that ends early; Read looks at m_stopped itself.
            if (m_stopped) return true;
            if (!m_input.Need(1)) {
                CutShort();
                return false;
            }
            const int64_t at = m_input.Offset();
            const uint8_t header = m_input.Data()[0];
            int64_t size = 0;
            // The compressed time bit is tested first: in such a header the definition bit is part
            // of the local type.
            if (!(header & fp::kCompressedTimeHeader) && (header & fp::kDefinitionHeader)) {
                size = DefinitionSize(header, remaining);
                if (size < 0) {
                    if (size == -2) {
                        CutShort();
                        return false;
                    }
                    if (!SkipRest(remaining, u"has a definition at byte " + Number(at) +
                                                 u" that claims more fields or bytes than the "
                                                 u"file holds"))
                        return false;
                    // Leaves the message loop for the CRC check, as the skipped bytes were the
                    // rest of the data.
                    break;
                }
                ReadDefinition(header);
            } else {
                // A compressed header has two bits for the local type and five for the time, so it
                // reaches types 0 to 3: 0xA7 is local type 1 with time bits 7.
                const int local = header & fp::kCompressedTimeHeader ? (header >> 5) & 3
                                                                     : header & fp::kLocalTypeMask;
                const Definition& d = m_definitions[local];
                if (!d.defined) {
                    if (!SkipRest(remaining, u"has a message at byte " + Number(at) +
                                                 u" of local type " + Number(local) +
                                                 u", which no definition gave"))
                        return false;
                    break;
                }
                // At least 1 for the header byte, so the loop moves on even when a definition has
                // no fields.
                size = 1 + static_cast<int64_t>(d.size);
                // Compared before any bytes are asked for, so a damaged size cannot run into the
                // CRC or the FIT file behind it.
                if (size > remaining) {
                    if (!SkipRest(remaining, u"has a message at byte " + Number(at) +
                                                 u" whose definition claims more bytes than the "
                                                 u"file holds"))
                        return false;
                    break;
                }
                if (!m_input.Need(static_cast<size_t>(size))) {
                    CutShort();
                    return false;
                }
                ReadData(header, d);
            }
            // Comes after the message is read, because ReadDefinition and ReadData find it at
            // Data(). It also adds the bytes to the CRC.
            m_input.Consume(static_cast<size_t>(size));
            remaining -= size;
        }
        // Tracks do not run on from one FIT file into the next.
        EndTrack();
        // Taken before the stored CRC is consumed, which is not part of what it covers.
        const uint16_t computed = m_input.CrcSoFar();
        if (!m_input.Need(2)) {
            m_notes.endedEarlyAtByte = m_input.EndOffset();
            Say(u"is cut short: it ends at byte " + Number(m_input.EndOffset()) +
                u", before its CRC; the records it holds are kept.");
            return false;
        }
        if (RawOf(m_input.Data(), 2, false) != computed) {
            m_notes.crcMismatch = true;
            Say(u"has a CRC that does not match its content (the FIT file at byte " +
                Number(m_fileStart) + u"): the file was damaged.");
        }
        m_input.Consume(2);
        return true;
    }

    // The size of the definition at the input, header byte included: -1 when it claims more
    // than the FIT file's remaining bytes, -2 when the file ends first.
    int64_t DefinitionSize(uint8_t header, int64_t remaining) {
        // Header, a reserved byte, byte order, two bytes of message number and the field count,
        // then three bytes a field. Three fields make 6 + 9 = 15; two developer fields add their
        // count byte and 6 more, 22 in all.
        int64_t size = 6;
        // Each step is held against remaining before Need, so that a claim beyond the FIT file's
        // data (-1, the rest is skipped) is told from a file that ends too soon (-2).
        if (size > remaining) return -1;
        if (!m_input.Need(static_cast<size_t>(size))) return -2;
        size += 3 * int64_t(m_input.Data()[5]);
        if (header & fp::kDeveloperDataFlag) {
            if (size + 1 > remaining) return -1;
            if (!m_input.Need(static_cast<size_t>(size + 1))) return -2;
            // size is still the offset of the developer count byte when the index is evaluated.
            size += 1 + 3 * int64_t(m_input.Data()[size]);
        }
        if (size > remaining) return -1;
        if (!m_input.Need(static_cast<size_t>(size))) return -2;
        return size;
    }

    void ReadDefinition(uint8_t header) {
        // DefinitionSize has made the whole definition available, so the bytes below can be read
        // without further checks.
        const uint8_t* p = m_input.Data();
        Definition& d = m_definitions[header & fp::kLocalTypeMask];
        // A local type may be defined again; without the reset the new fields would join the old
        // ones.
        d = Definition();
        d.defined = true;
        // Set before the message number is read, which is already in this byte order.
        d.bigEndian = p[2] != 0;
        d.message = static_cast<uint16_t>(RawOf(p + 3, 2, d.bigEndian));
        const int count = p[5];
        const bool read = IsReadMessage(d.message);
        uint32_t offset = 0;
        for (int i = 0; i < count; ++i) {
            const uint8_t* f = p + 6 + 3 * i;
            // The time of every message counts for the compressed times after it.
            const Slot slot = read                          ? SlotOf(d.message, f[0])
                              : f[0] == fp::kTimestampField ? kTime
                                                            : kNoSlot;
            // A field of no bytes has no value to read.
            if (slot != kNoSlot && f[1] > 0) d.fields.push_back({offset, f[1], f[2], slot});
            // Grows for every field, used or not: sizes 4, 4, 4, 2 lie at offsets 0, 4, 8, 12 and
            // make a size of 14.
            offset += f[1];
        }
        if (header & fp::kDeveloperDataFlag) {
            const uint8_t* dev = p + 6 + 3 * count;
            // Developer fields are not read, but their sizes, the second of each three bytes, are
            // needed to find the next message.
            for (int i = 0; i < dev[0]; ++i) offset += dev[1 + 3 * i + 1];
        }
        d.size = offset;
    }

    void ReadData(uint8_t header, const Definition& d) {
        // A compressed header carries a time even when no field is used, and that time must move
        // the base for the next one.
        if (d.fields.empty() && !(header & fp::kCompressedTimeHeader)) return;
        const uint8_t* body = m_input.Data() + 1;
        Values& v = m_values;
        std::fill(std::begin(v.has), std::end(v.has), false);
        for (const FieldPlan& f : d.fields) {
            const uint8_t* p = body + f.offset;
            if (f.slot >= kName) {
                const auto* text = reinterpret_cast<const char*>(p);
                // A text that fills its field has no NUL, so the search stops at the field's size.
                const size_t n = strnlen(text, f.size);
                // An empty text counts as missing.
                if (n == 0) continue;
                v.text[f.slot] = text;
                v.textSize[f.slot] = n;
                v.has[f.slot] = true;
            } else {
                // When a definition lists a slot twice, the later field decides, even if it is
                // invalid.
                v.has[f.slot] = NumberOf(p, f, d.bigEndian, &v.number[f.slot]);
            }
        }
        // The time: of a compressed header, the low bits after those of the last time given;
        // a message's own time field is the last time from then on.
        if (header & fp::kCompressedTimeHeader) {
            // The header gives the low five bits of the time, and the time moves to the next
            // moment that has them. After 62 (low bits 30), offset 3 gives (3 - 30) & 31 = 5, so
            // 67. An equal offset repeats the time; a gap of 32 seconds or more cannot be told.
            const uint32_t offset = header & fp::kCompressedTimeMask;
            const uint32_t time =
                m_lastFitTime +
                ((offset - (m_lastFitTime & fp::kCompressedTimeMask)) & fp::kCompressedTimeMask);
            m_lastFitTime = time;
            // Takes the place of a time field the message may have as well.
            v.number[kTime] = time;
            v.has[kTime] = true;
        } else if (v.Has(kTime) && d.message != fp::kCoursePoint && v.Get(kTime) >= 0 &&
                   v.Get(kTime) <= UINT32_MAX) {
            // The range test above keeps the cast defined. The time may go back here; RecordTime
            // judges it for records.
            m_lastFitTime = static_cast<uint32_t>(v.Get(kTime));
        }
        switch (d.message) {
            case fp::kRecord:
                ReadRecord(v);
                break;
            case fp::kFileIdMessage:
                ReadFileId(v);
                break;
            case fp::kEvent:
                ReadEvent(v);
                break;
            case fp::kSport:
                if (v.Has(kSport)) m_sport = v.Int(kSport, -1);
                // Stays at the first sport found, while m_sport follows later messages;
                // FinishNotes falls back on it when there is no session.
                if (m_sportMessage < 0) m_sportMessage = m_sport;
                break;
            case fp::kSession:
                ReadSession(v);
                break;
            case fp::kLap:
                ReadLap(v);
                break;
            case fp::kCourse:
                if (v.Has(kSport)) m_sport = v.Int(kSport, -1);
                if (v.Has(kName))
                    quvoUtf8ToUtf16Into(v.text[kName], v.textSize[kName], m_courseName);
                break;
            case fp::kCoursePoint:
            case fp::kLocation:
                ReadWaypoint(v);
                break;
            default:
                break;
        }
    }

    // A record's time: false, and counted, when it is none that the point can have.
    bool RecordTime(const Values& v, int64_t* seconds) {
        *seconds = 0;
        // A record without a time is still a point, with time 0.
        if (!v.Has(kTime)) return true;
        // Up to 366 days back is let through: after 1700000000, a record at 1668377600 is taken
        // and one a second earlier is not. While no record has had a time, there is nothing to
        // compare with.
        if (!CalendarTime(v.Get(kTime), seconds) ||
            (m_lastRecordTime != 0 && *seconds < m_lastRecordTime - kMostSecondsBack)) {
            ++m_notes.skippedTimes;
            return false;
        }
        return true;
    }

    // The height of the slot as the point's elevation and barometric altitude; without one, the
    // elevation kGeoNoValue.
    static void SetHeight(const Values& v, Slot slot, LogPoint_S& p) {
        p.elevation = static_cast<float>(kGeoNoValue);
        if (!v.Has(slot)) return;
        const double height = Height(v.Get(slot));
        // A height no float holds leaves the point as if none was given.
        if (std::fabs(height) <= FLT_MAX) p.elevation = p.baroAltitude = static_cast<float>(height);
    }

    void ReadRecord(const Values& v) {
        // Taken before the position is looked at, so records without one still give the distance
        // for FinishNotes.
        if (v.Has(kDistance)) m_lastDistance = v.Get(kDistance) / fp::kDistanceScale;
        LogPoint_S p;
        const Position where = PositionOf(v, &p.lat, &p.lon);
        if (where == Position::kNone) {
            ++m_notes.recordsWithoutPosition;
            return;
        }
        if (where == Position::kOffGlobe) {
            ++m_notes.skippedPositions;
            return;
        }
        // Comes after the position, so a record is counted under one reason at most.
        if (!RecordTime(v, &p.time)) return;
        // A time far ahead of the one before is kept, but the times after it are not measured
        // against it: one wrong time must not cost the records that follow it.
        if (p.time != 0 && (m_lastRecordTime == 0 || p.time <= m_lastRecordTime + kMostSecondsBack))
            m_lastRecordTime = p.time;
        // The enhanced field wins when both are given; the same holds for the speed below.
        SetHeight(v, v.Has(kEnhancedAltitude) ? kEnhancedAltitude : kAltitude, p);
        const Slot speed = v.Has(kEnhancedSpeed) ? kEnhancedSpeed : kSpeed;
        // Tells m_speeds whether the record brought a speed itself.
        const bool ownSpeed = v.Has(speed);
        if (ownSpeed) p.speed = Float(v.Get(speed) / fp::kSpeedScale * kMetresPerSecondToKmh);
        if (v.Has(kHeartRate)) p.heartRate = Float(v.Get(kHeartRate));
        if (v.Has(kCadence)) {
            p.cadence = Float(v.Get(kCadence));
            // The fraction counts only on top of a whole cadence.
            if (v.Has(kFractionalCadence))
                p.cadence += Float(v.Get(kFractionalCadence) / fp::kFractionalCadenceScale);
        }
        if (v.Has(kTemperature)) p.temperature = Float(v.Get(kTemperature));
        if (v.Has(kPower)) p.power = Float(v.Get(kPower));
        // Asked before m_speeds sees the point, so one the sink does not want has no part in the
        // speeds. Unlike a refusal by Add, it does not stop the reading.
        if (!m_sink.Accepts(p)) return;
        // m_speeds gives points back through the callback, here or at EndTrack, so nothing after
        // this line may count on the point having reached the sink.
        m_speeds.Next(std::move(p), ownSpeed, [this](LogPoint_S&& done) { Hand(std::move(done)); });
    }

    void ReadWaypoint(const Values& v) {
        LogPoint_S p;
        // Unlike a record, a waypoint with no position at all is counted as skipped too.
        if (PositionOf(v, &p.lat, &p.lon) != Position::kOn) {
            ++m_notes.skippedPositions;
            return;
        }
        p.kind = LogPoint_S::kWayPoint;
        SetHeight(v, kAltitude, p);
        int64_t seconds = 0;
        // A bad time costs the waypoint its time and not its place, and m_lastRecordTime is left
        // alone.
        if (v.Has(kTime) && CalendarTime(v.Get(kTime), &seconds)) p.time = seconds;
        std::u16string text;
        if (v.Has(kName)) {
            quvoUtf8ToUtf16Into(v.text[kName], v.textSize[kName], text);
            p.SetName(text.c_str());
        }
        if (v.Has(kDescription)) {
            quvoUtf8ToUtf16Into(v.text[kDescription], v.textSize[kDescription], text);
            p.SetDesc(text.c_str());
        }
        // Goes past m_speeds, so waypoints neither open a track nor take part in the speeds.
        if (m_sink.Accepts(p)) Hand(std::move(p));
    }

    void ReadFileId(const Values& v) {
        // The first file id describes the device; those of later FIT files in the same file are
        // ignored.
        if (m_fileIdSeen) return;
        m_fileIdSeen = true;
        FitDevice& d = m_notes.device;
        d.fileType = v.Int(kType, -1);
        d.manufacturer = v.Int(kManufacturer, -1);
        d.product = v.Int(kProduct, -1);
        // A larger serial number leaves the field at its default.
        if (v.Has(kSerialNumber) && v.Get(kSerialNumber) <= UINT32_MAX)
            d.serialNumber = static_cast<int64_t>(v.Get(kSerialNumber));
        if (v.Has(kStartTime)) CalendarTime(v.Get(kStartTime), &d.timeCreated);
        if (v.Has(kName)) quvoUtf8ToUtf16Into(v.text[kName], v.textSize[kName], d.productName);
    }

    // The timer: a start after a stop begins a new track. Devices write a record when the timer
    // stops, the last of the stretch before the pause: it stays in the track it ends.
    void ReadEvent(const Values& v) {
        if (v.Int(kEvent, -1) != fp::event::kTimer) return;
        switch (v.Int(kEventType, -1)) {
            case fp::event::kStop:
            case fp::event::kStopAll:
            case fp::event::kStopDisable:
            case fp::event::kStopDisableAll:
                // Just remembered, so that records written after the stop still join the track;
                // the next start ends it.
                m_timerStopped = true;
                break;
            case fp::event::kStart:
                if (m_timerStopped) EndTrack();
                m_timerStopped = false;
                break;
            default:
                break;
        }
    }

    void ReadSession(const Values& v) {
        FitSession s;
        if (v.Has(kStartTime)) CalendarTime(v.Get(kStartTime), &s.start);
        // The message's own time is the session's end; the same goes for a lap.
        if (v.Has(kTime)) CalendarTime(v.Get(kTime), &s.end);
        s.sport = v.Int(kSport, -1);
        s.subSport = v.Int(kSubSport, -1);
        if (v.Has(kDistance)) s.distance = v.Get(kDistance) / fp::kDistanceScale;
        // A session overrides the sport known so far, while a lap fills it in only when there is
        // none.
        if (s.sport >= 0) m_sport = s.sport;
        m_notes.sessions.push_back(s);
    }

    void ReadLap(const Values& v) {
        FitLap lap;
        if (v.Has(kStartTime)) CalendarTime(v.Get(kStartTime), &lap.start);
        if (v.Has(kTime)) CalendarTime(v.Get(kTime), &lap.end);
        lap.hasEndPosition = PositionOf(v, &lap.endLat, &lap.endLon) == Position::kOn;
        // PositionOf may have left a position beyond the globe in them.
        if (!lap.hasEndPosition) lap.endLat = lap.endLon = 0;
        lap.sport = v.Int(kSport, -1);
        if (lap.sport >= 0 && m_sport < 0) m_sport = lap.sport;
        m_notes.laps.push_back(lap);
    }

    int32_t Activity() const { return FitReader_ActivityOfSport(m_sport); }
    const char16_t* TrackName() const {
        // Null stands for no name.
        return m_courseName.empty() ? nullptr : m_courseName.c_str();
    }

    // Hands a complete point to the sink; the first of a track begins it and carries what the
    // file said of it so far. A sink that refuses it stops the reading.
    void Hand(LogPoint_S&& point) {
        // m_speeds may still release points after a refusal; they are dropped.
        if (m_stopped) return;
        if (point.kind != LogPoint_S::kWayPoint) {
            // Opened by the first point, not by an event, so a stretch without points makes no
            // empty track.
            if (!m_trackOpen) {
                m_sink.BeginTrack();
                m_trackOpen = true;
                // Only this first point gets an activity, and FitReader_Read finds the tracks by
                // it.
                point.SetActivity(TrackName(), Activity());
            }
            // Stays 0 until a track point with a time comes.
            if (m_notes.firstTime == 0) m_notes.firstTime = point.time;
        }
        // Ends the whole reading as kLoggerFileFailed.
        if (!m_sink.Add(std::move(point))) m_stopped = true;
    }

    void EndTrack() {
        // Before the test of m_trackOpen: a point released here may be the one that opens the
        // track.
        m_speeds.End([this](LogPoint_S&& done) { Hand(std::move(done)); });
        if (!m_trackOpen) return;
        m_trackOpen = false;
        // Name and activity are given again, since messages read after the track began may have
        // changed them.
        m_sink.EndTrack(TrackName(), Activity(), {});
    }

    // Called once after the last FIT file, so the counts cover the whole file.
    void SayCounts() {
        if (m_notes.recordsWithoutPosition > 0)
            Say(u"has " + Number(m_notes.recordsWithoutPosition) +
                u" records without a position, which are no points.");
        if (m_notes.skippedPositions > 0)
            Say(u"has " + Number(m_notes.skippedPositions) +
                u" records or waypoints whose position is beyond the globe or missing; they were "
                u"left out.");
        if (m_notes.skippedTimes > 0)
            Say(u"has " + Number(m_notes.skippedTimes) +
                u" records whose time is no calendar time or goes back decades; they were left "
                u"out.");
    }

    void FinishNotes() {
        // The first session decides even when it names no sport; the sport message counts only
        // when there are no sessions.
        const int32_t sport =
            !m_notes.sessions.empty() ? m_notes.sessions.front().sport : m_sportMessage;
        m_notes.activity = FitReader_ActivityOfSport(sport);
        // -1 stands for no distance at all. Sessions of 5000 and 3000 give 8000; if none has a
        // distance, the last record's running distance is used, which is -1 when no record had
        // one.
        double total = -1;
        for (const FitSession& s : m_notes.sessions) {
            if (s.distance >= 0) total = (total < 0 ? 0 : total) + s.distance;
        }
        m_notes.distance = total >= 0 ? total : m_lastDistance;
    }

    const char16_t* m_path;
    FitInput m_input;
    GpxPointSink& m_sink;
    FitReadNotes& m_notes;
    // One for each local type that the four bits of a header can name.
    Definition m_definitions[16];
    Values m_values{};
    uint32_t m_dataSize = 0;
    int64_t m_fileStart = 0;
    // In the FIT time scale, for compressed times; m_lastRecordTime below is in seconds since
    // 1970.
    uint32_t m_lastFitTime = 0;
    int64_t m_lastRecordTime = 0;
    double m_lastDistance = -1;
    // The sport known last, -1 for none; it sets the activity of tracks as they begin and end.
    int32_t m_sport = -1;
    int32_t m_sportMessage = -1;
    bool m_fileIdSeen = false;
    std::u16string m_courseName;
    bool m_trackOpen = false;
    bool m_timerStopped = false;
    bool m_stopped = false;
    LogSpeedDeriver m_speeds;
};

}  // namespace

// Never gives 0, which FitReader_Read relies on to tell the first point of a track; unknown sports
// and -1 give 1.
int32_t FitReader_ActivityOfSport(int32_t sport) {
    switch (sport) {
        case fp::sport::kRunning:
            return 3;
        case fp::sport::kCycling:
        case fp::sport::kEBiking:
            return 2;
        case fp::sport::kWalking:
        case fp::sport::kHiking:
            return 4;
        case fp::sport::kMotorcycling:
        case fp::sport::kDriving:
            return 5;
        default:
            return 1;
    }
}

LoggerResult FitReader_ReadInto(const char16_t* path, GpxPointSink& sink, FitReadNotes* notes) {
    FitReadNotes own;
    FitReadNotes& n = notes ? *notes : own;
    // Cleared before anything can fail, so notes of an earlier reading never remain.
    n = FitReadNotes();
    if (!path) return kLoggerFileFailed;
    FILE* file = quvoFOpen(path, u"rb");
    if (!file) return kLoggerFileFailed;
    const LoggerResult result = FitStreamReader(path, file, sink, n).Read();
    // The reader was a temporary and is gone by now, so nothing uses the file any more.
    quvoFClose(file);
    return result;
}

LoggerResult FitReader_Read(const char16_t* path, LogPointBuf_C& points, FitReadNotes* notes) {
    // Needed even when the caller wants no notes, because the loop below reads the sessions and
    // the activity from them.
    FitReadNotes own;
    FitReadNotes& n = notes ? *notes : own;
    // Points already in the buffer belong to the caller; the loop below starts after them.
    const int32_t before = points.GetCount();
    LogPointBufferSink sink(points);
    const LoggerResult result = FitReader_ReadInto(path, sink, &n);
    if (result == kLoggerFileFailed) {
        // A failed reading may have added points before it failed.
        sink.TakeBack();
        return result;
    }
    // The sessions follow the points: each track takes the sport of the session it lies in.
    for (int32_t i = before; i < points.GetCount(); ++i) {
        LogPoint_S& p = points.GetAt(i);
        // Among track points, only the first of each track has an activity other than 0.
        if (p.kind == LogPoint_S::kWayPoint || p.activity == 0) continue;
        // Stands when no session fits the point's time.
        p.activity = n.activity;
        for (const FitSession& s : n.sessions) {
            // An end of 0 means the session has no known end. Both bounds belong to the session
            // and the first match wins: with sessions 1000 to 2000 and 2000 to 3000, a track
            // beginning at 2000 takes the first one's sport.
            if (s.sport >= 0 && p.time >= s.start && (s.end == 0 || p.time <= s.end)) {
                p.activity = FitReader_ActivityOfSport(s.sport);
                break;
            }
        }
    }
    return result;
}
