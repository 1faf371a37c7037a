/*
 * Turns an activity or a course into a FIT file. Both entry points wrap the caller's description
 * in a messages object and hand it to WriteFitFile, which runs the object's Write twice: first
 * into an encoder that counts bytes, then to disk behind a header that carries the count. Both
 * passes must therefore produce the same bytes, so what they depend on is worked out in the
 * constructors and not changed by Write. Samples pass through RecordOf to raw values and through
 * RecordWriter to a layout and its fields. Each layout lists its fields in the order in which the
 * matching function writes the values, and the two must be changed together.
 */
#include "logger/files/fit/fit_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <unordered_map>

#include "base/file_wrappers.h"
#include "logger/files/fit/fit_crc.h"
#include "logger/files/fit/fit_encoder.h"
#include "logger/files/fit/fit_profile.h"
#include "platform/whole_file.h"

namespace {

namespace fp = fitprofile;

constexpr char16_t kKind[] = u"FIT";

// The local types: the file's own messages on 0, events on 1, the summaries on 2 and 3, records
// on 4 to 15.
constexpr uint8_t kFileLocal = 0;
constexpr uint8_t kEventLocal = 1;
constexpr uint8_t kSummaryFirst = 2;
constexpr uint8_t kSummaryLast = 3;
// The protocol has local types 0 to 15, so records get the twelve that the other messages leave.
// Each record layout in use needs a type of its own, and a track that loses and regains its
// position goes back and forth between layouts.
constexpr uint8_t kRecordFirst = 4;
constexpr uint8_t kRecordLast = 15;

// The protocol divides half a circle into 2^31 parts, so 90 degrees come to 1073741824.
constexpr double kSemicirclesPerDegree = 2147483648.0 / 180.0;
// Course points' and file names' texts; the protocol's longest field holds 254 bytes and a NUL.
constexpr size_t kMaxTextBytes = 254;

int32_t Semicircles(double degrees) {
    double s = std::round(degrees * kSemicirclesPerDegree);
    // 180 degrees east is 180 degrees west, which the field holds.
    if (s > 2147483646.0) s -= 4294967296.0;
    return static_cast<int32_t>(s);
}

// A NaN coordinate fails the comparisons too, so it counts as no position. The course uses this
// same test to find its ends and to choose its records, so that the two agree.
bool OnGlobe(const ActivitySample& s) {
    return s.Holds(ActivitySample::kPosition) && std::fabs(s.lat) <= 90 && std::fabs(s.lon) <= 180;
}

// What a record holds, each bit a field (or two) of its layout.
enum RecordBits : uint32_t {
    kRecTime = 1,
    kRecPosition = 2,
    kRecDistance = 4,
    kRecAltitude = 8,
    kRecHighAltitude = 16,  // the field of 32 bits
    kRecSpeed = 32,
    kRecFastSpeed = 64,  // the field of 32 bits
    kRecHeartRate = 128,
    kRecCadence = 256,
    kRecCadenceFraction = 512,
    kRecPower = 1024,
    kRecTemperature = 2048,
};

// The raw values of a record.
struct RecordValues {
    uint32_t bits = 0;
    int32_t lat = 0;
    int32_t lon = 0;
    uint32_t distance = 0;
    uint32_t altitude = 0;
    uint32_t speed = 0;
    uint8_t heartRate = 0;
    uint8_t cadence = 0;
    uint8_t fraction = 0;
    uint16_t power = 0;
    int8_t temperature = 0;
};

// The rounded value (halves away from 0) when it lies in [low, high]: the values a field holds,
// its "no value" left out. Inline, without the library's round: it runs for every value of a
// million records.
bool Rounded(double value, double low, double high, double* raw) {
    // Written as a negated test so that NaN is refused as well. It also keeps huge values from the
    // integer conversion below, which is undefined for what int64_t can't hold. With a high of
    // 254, 254.4 passes and becomes 254, while 254.5 is refused.
    if (!(value >= low - 0.5 && value < high + 0.5)) return false;
    *raw = static_cast<double>(static_cast<int64_t>(value + (value < 0 ? -0.5 : 0.5)));
    // The first test lets the lower edge through: with a low of 0, -0.5 passes it and rounds to
    // -1, which is refused here, while -0.4 becomes 0. raw has been overwritten even when the
    // answer is false.
    return *raw >= low && *raw <= high;
}

// Each value is judged by itself: one that its field can't hold leaves its bit clear and is later
// written as "no value", neither clamped nor wrapped, and the rest of the sample is kept.
RecordValues RecordOf(const ActivitySample& s) {
    RecordValues r;
    double raw = 0;
    if (OnGlobe(s)) {
        r.bits |= kRecPosition;
        r.lat = Semicircles(s.lat);
        r.lon = Semicircles(s.lon);
    }
    if (s.Holds(ActivitySample::kDistance) &&
        Rounded(s.distance * fp::kDistanceScale, 0, 4294967294.0, &raw)) {
        r.bits |= kRecDistance;
        r.distance = static_cast<uint32_t>(raw);
    }
    if (s.Holds(ActivitySample::kAltitude) &&
        Rounded((s.altitude + fp::kAltitudeOffset) * fp::kAltitudeScale, 0, 4294967294.0, &raw)) {
        // Both forms share r.altitude, and the bit tells which field takes it. A raw 65534 still
        // goes into the 16 bits; 65535 would read there as "no value", so it takes the wide field.
        // Speed is split in the same way below.
        r.bits |= raw <= 65534 ? kRecAltitude : kRecHighAltitude;
        r.altitude = static_cast<uint32_t>(raw);
    }
    if (s.Holds(ActivitySample::kSpeed) &&
        Rounded(s.speed * fp::kSpeedScale, 0, 4294967294.0, &raw)) {
        r.bits |= raw <= 65534 ? kRecSpeed : kRecFastSpeed;
        r.speed = static_cast<uint32_t>(raw);
    }
    if (s.Holds(ActivitySample::kHeartRate) && Rounded(s.heartRate, 0, 254, &raw)) {
        r.bits |= kRecHeartRate;
        r.heartRate = static_cast<uint8_t>(raw);
    }
    if (s.Holds(ActivitySample::kCadence) && s.cadence >= 0) {
        // Whole turns and the fraction of a turn in 128ths, as the devices that count them write.
        double whole = std::floor(s.cadence);
        double part = std::round((s.cadence - whole) * fp::kFractionalCadenceScale);
        // A fraction that rounds up to a full turn is carried over, since the field counts parts
        // below one turn. 89.998 has 127.7 parts, rounded to 128, and becomes 90 with no fraction;
        // 87.5 stays 87 with 64 parts.
        if (part >= fp::kFractionalCadenceScale) {
            whole += 1;
            part = 0;
        }
        // Tested after the carry, which can lift 254.999 to 255, the byte's "no value". Such a
        // cadence is dropped whole, fraction included.
        if (whole <= 254) {
            r.bits |= kRecCadence;
            r.cadence = static_cast<uint8_t>(whole);
            if (part > 0) {
                r.bits |= kRecCadenceFraction;
                r.fraction = static_cast<uint8_t>(part);
            }
        }
    }
    if (s.Holds(ActivitySample::kPower) && Rounded(s.power, 0, 65534, &raw)) {
        r.bits |= kRecPower;
        r.power = static_cast<uint16_t>(raw);
    }
    // The upper limit is 126 because 127 is the "no value" of a signed byte.
    if (s.Holds(ActivitySample::kTemperature) && Rounded(s.temperature, -128, 126, &raw)) {
        r.bits |= kRecTemperature;
        r.temperature = static_cast<int8_t>(raw);
    }
    return r;
}

// The order of these fields is the order in which RecordWriter::Write puts out the values. The
// wide altitude and speed stand where their usual forms would, so one call there serves either
// form.
FitLayout RecordLayout(uint32_t bits) {
    FitLayout l(fp::kRecord);
    if (bits & kRecTime) l.Add(fp::kTimestampField, fp::kUint32);
    if (bits & kRecPosition) {
        l.Add(fp::record::kPositionLat, fp::kSint32).Add(fp::record::kPositionLong, fp::kSint32);
    }
    if (bits & kRecDistance) l.Add(fp::record::kDistance, fp::kUint32);
    if (bits & kRecAltitude) l.Add(fp::record::kAltitude, fp::kUint16);
    if (bits & kRecHighAltitude) l.Add(fp::record::kEnhancedAltitude, fp::kUint32);
    if (bits & kRecSpeed) l.Add(fp::record::kSpeed, fp::kUint16);
    if (bits & kRecFastSpeed) l.Add(fp::record::kEnhancedSpeed, fp::kUint32);
    if (bits & kRecHeartRate) l.Add(fp::record::kHeartRate, fp::kUint8);
    if (bits & kRecCadence) l.Add(fp::record::kCadence, fp::kUint8);
    if (bits & kRecCadenceFraction) l.Add(fp::record::kFractionalCadence, fp::kUint8);
    if (bits & kRecPower) l.Add(fp::record::kPower, fp::kUint16);
    if (bits & kRecTemperature) l.Add(fp::record::kTemperature, fp::kSint8);
    return l;
}

// The values the records of the samples hold between them: every record has a field for each
// (with "no value" where its sample has none), so that a sensor that drops out now and then costs
// no new definitions. Only a position (none indoors) and the form of the time, and a height or
// speed beyond the usual field, make a record of another layout.
uint32_t ValuesOfAll(const std::vector<ActivitySample>& samples) {
    uint16_t has = 0;
    bool fraction = false;
    for (const ActivitySample& s : samples) {
        // One sample with a heart rate is enough to give every record of the file that field. The
        // wide forms of altitude and speed aren't gathered here: RecordWriter swaps them in for
        // the single record that needs them.
        has |= s.has;
        // A single cadence of 87.5 among whole ones gives all records the fraction field. So does
        // 89.999, though RecordOf rounds it to a whole 90; its fraction is then written as 0.
        fraction =
            fraction || (s.Holds(ActivitySample::kCadence) && s.cadence != std::floor(s.cadence));
    }
    const struct {
        ActivitySample::Has value;
        uint32_t bit;
    } kFields[] = {{ActivitySample::kDistance, kRecDistance},
                   {ActivitySample::kAltitude, kRecAltitude},
                   {ActivitySample::kSpeed, kRecSpeed},
                   {ActivitySample::kHeartRate, kRecHeartRate},
                   {ActivitySample::kCadence, kRecCadence},
                   {ActivitySample::kPower, kRecPower},
                   {ActivitySample::kTemperature, kRecTemperature}};
    uint32_t all = fraction ? uint32_t{kRecCadenceFraction} : 0u;
    for (const auto& f : kFields) {
        if (has & f.value) all |= f.bit;
    }
    return all;
}

// The records of the file.
class RecordWriter {
  public:
    // valuesOfAll: as ValuesOfAll gives them.
    RecordWriter(FitEncoder& e, uint32_t valuesOfAll) : m_e(e), m_all(valuesOfAll) {}

    // The sample's record at the time (none for a time no FIT time holds).
    void Write(const ActivitySample& s, bool timed, int64_t time) {
        const RecordValues r = RecordOf(s);
        // Position is the one value taken from the sample itself and not from the whole set, so
        // indoor stretches carry no empty coordinates.
        uint32_t bits = m_all | (r.bits & kRecPosition);
        // The wide field replaces the usual one, so the record never holds two altitudes. The next
        // record falls back to m_all and with it to the usual field.
        if (r.bits & kRecHighAltitude) bits = (bits & ~kRecAltitude) | kRecHighAltitude;
        if (r.bits & kRecFastSpeed) bits = (bits & ~kRecSpeed) | kRecFastSpeed;
        uint32_t fitTime = 0;
        // A time that FIT can't express drops the field from the layout, where other missing
        // values keep theirs and are written as "no value". FitTimeOf is asked only when the
        // sample has a time.
        timed = timed && FitTimeOf(time, &fitTime);
        if (timed) bits |= kRecTime;
        m_e.Begin(LayoutOf(bits), kRecordFirst, kRecordLast);
        // The size of a record follows from its layout and not from its values, so the counting
        // pass can skip them. RecordOf still had to run, because the values decide which layout is
        // used.
        if (m_e.Counting()) {
            m_e.End();
            return;
        }
        if (timed) m_e.Raw(fitTime);
        if (bits & kRecPosition) {
            m_e.Raw(static_cast<uint32_t>(r.lat)).Raw(static_cast<uint32_t>(r.lon));
        }
        Value(bits, r.bits, kRecDistance, r.distance);
        // The mask names both forms: the layout has one of them, and Value tests for an overlap
        // with either. When the wide field is in the layout, the sample itself set that bit, so it
        // has a value to write.
        Value(bits, r.bits, kRecAltitude | kRecHighAltitude, r.altitude);
        Value(bits, r.bits, kRecSpeed | kRecFastSpeed, r.speed);
        Value(bits, r.bits, kRecHeartRate, r.heartRate);
        Value(bits, r.bits, kRecCadence, r.cadence);
        // A whole cadence has no fraction.
        Value(bits, r.bits & kRecCadence ? uint32_t{kRecCadenceFraction} : 0u, kRecCadenceFraction,
              r.fraction);
        Value(bits, r.bits, kRecPower, r.power);
        // Through uint8_t first, so that a negative temperature keeps to its one byte: -5 becomes
        // 251, where a direct conversion to uint32_t would fill the upper 24 bits with ones.
        Value(bits, r.bits, kRecTemperature, static_cast<uint8_t>(r.temperature));
        m_e.End();
    }

  private:
    // The value of a field of the layout: the record's, or "no value" where it has none.
    void Value(uint32_t layout, uint32_t holds, uint32_t field, uint32_t raw) {
        // A field outside the layout must write nothing at all, while one in the layout must write
        // something even without a value; otherwise the values after it would land in the wrong
        // fields.
        if (!(layout & field)) return;
        if (holds & field) {
            m_e.Raw(raw);
        } else {
            m_e.None();
        }
    }

    const FitLayout& LayoutOf(uint32_t bits) {
        // The pointer has to be tested as well as the bits: m_lastBits starts at 0, which is also
        // the key of a record with no time, position or sensor value, and would match before any
        // layout exists.
        if (m_last && bits == m_lastBits) return *m_last;
        auto it = m_layouts.find(bits);
        if (it == m_layouts.end()) it = m_layouts.emplace(bits, RecordLayout(bits)).first;
        m_lastBits = bits;
        m_last = &it->second;
        return *m_last;
    }

    FitEncoder& m_e;
    const uint32_t m_all;
    // Nodes that never move: the last layout found is kept for the next record, which most
    // often has the same.
    std::unordered_map<uint32_t, FitLayout> m_layouts;
    const FitLayout* m_last = nullptr;
    uint32_t m_lastBits = 0;
};

// The value of a time field; "no value" for a time no FIT time holds.
void Time(FitEncoder& e, int64_t seconds) {
    uint32_t t = 0;
    // 0 stands for "not known" in the descriptions and is filtered out before the conversion. The
    // field is written either way, because the layout has already promised it.
    if (seconds != 0 && FitTimeOf(seconds, &t)) {
        e.Raw(t);
    } else {
        e.None();
    }
}

// Writes exactly two fields in each case, latitude first. If either coordinate is off the globe,
// or NaN, both are left without a value, so half a position is never written.
void Position(FitEncoder& e, bool has, double lat, double lon) {
    if (has && std::fabs(lat) <= 90 && std::fabs(lon) <= 180) {
        e.Raw(static_cast<uint32_t>(Semicircles(lat))).Raw(static_cast<uint32_t>(Semicircles(lon)));
    } else {
        e.None().None();
    }
}

// For laps and sessions, where a null sample means that the stretch has no position.
void Position(FitEncoder& e, const ActivitySample* s) {
    if (s) {
        Position(e, s->Holds(ActivitySample::kPosition), s->lat, s->lon);
    } else {
        e.None().None();
    }
}

void Event(FitEncoder& e, int64_t seconds, int type) {
    static const FitLayout kLayout = FitLayout(fp::kEvent)
                                         .Add(fp::kTimestampField, fp::kUint32)
                                         .Add(fp::event::kEvent, fp::kEnum)
                                         .Add(fp::event::kEventType, fp::kEnum);
    // The same type as first and last leaves no choice, so events stay on their own type and don't
    // displace the layouts of records or summaries.
    e.Begin(kLayout, kEventLocal, kEventLocal);
    Time(e, seconds);
    e.Raw(fp::event::kTimer).Raw(static_cast<uint64_t>(type)).End();
}

// file_id, its product name only where one is given.
void FileId(FitEncoder& e, int type, const ActivityDevice& device, int64_t created) {
    // A file of an unknown device is this program's.
    const bool known = device.manufacturer >= 0;
    // A known maker's device without a product name isn't given this program's name: its name is
    // taken as it stands, and the field is left out below if nothing comes of it. This program's
    // name is used only when both maker and product name are missing.
    const std::string name = known || !device.productName.empty()
                                 ? ActivityUtf8(device.productName, kMaxTextBytes)
                                 : std::string(kActivityFileCreator);
    FitLayout l(fp::kFileIdMessage);
    l.Add(fp::file_id::kType, fp::kEnum)
        .Add(fp::file_id::kManufacturer, fp::kUint16)
        .Add(fp::file_id::kProduct, fp::kUint16)
        .Add(fp::file_id::kSerialNumber, fp::kUint32z)
        .Add(fp::file_id::kTimeCreated, fp::kUint32);
    // The size includes the closing NUL: the longest text, 254 bytes, gives 255, the most a
    // uint8_t holds. The same test guards the Text call below, and the two must stay alike or the
    // values no longer match the layout.
    if (!name.empty())
        l.Add(fp::file_id::kProductName, fp::kString, static_cast<uint8_t>(name.size() + 1));
    e.Begin(l, kFileLocal, kFileLocal);
    e.Raw(static_cast<uint64_t>(type))
        .Number(known ? device.manufacturer : fp::kDevelopmentManufacturer)
        .Number(device.product)
        .Number(static_cast<double>(device.serialNumber));
    Time(e, created);
    if (!name.empty()) e.Text(name);
    e.End();
}

// This program, as the device that made the file.
void Creator(FitEncoder& e, int64_t time) {
    const std::string name(kActivityFileCreator);
    FitLayout l(fp::kDeviceInfo);
    l.Add(fp::kTimestampField, fp::kUint32)
        .Add(fp::device_info::kDeviceIndex, fp::kUint8)
        .Add(fp::device_info::kManufacturer, fp::kUint16)
        .Add(fp::device_info::kSoftwareVersion, fp::kUint16)
        .Add(fp::device_info::kSourceType, fp::kEnum)
        .Add(fp::device_info::kProductName, fp::kString, static_cast<uint8_t>(name.size() + 1));
    e.Begin(l, kFileLocal, kFileLocal);
    Time(e, time);
    e.Raw(fp::device_info::kCreator)
        .Raw(fp::kDevelopmentManufacturer)
        .Raw(kActivityFileSoftwareVersion)
        .Raw(fp::device_info::kLocalSource)
        .Text(name)
        .End();
}

// The totals of a lap and of a session, in the order Totals writes them: their numbers in each
// message (the fields follow alike in both) and their types.
struct TotalsField {
    uint8_t lap;
    uint8_t session;
    fp::BaseType type;
};
// Each row must stand at the place of its call in Totals, because nothing but the order ties a
// value to its field. A new total needs a row here and a call there, at the same position.
constexpr TotalsField kTotalsFields[] = {
    {fp::lap::kTotalElapsedTime, fp::session::kTotalElapsedTime, fp::kUint32},
    {fp::lap::kTotalTimerTime, fp::session::kTotalTimerTime, fp::kUint32},
    {fp::lap::kTotalDistance, fp::session::kTotalDistance, fp::kUint32},
    {fp::lap::kTotalCalories, fp::session::kTotalCalories, fp::kUint16},
    {fp::lap::kAvgSpeed, fp::session::kAvgSpeed, fp::kUint16},
    {fp::lap::kMaxSpeed, fp::session::kMaxSpeed, fp::kUint16},
    {fp::lap::kAvgHeartRate, fp::session::kAvgHeartRate, fp::kUint8},
    {fp::lap::kMaxHeartRate, fp::session::kMaxHeartRate, fp::kUint8},
    {fp::lap::kAvgCadence, fp::session::kAvgCadence, fp::kUint8},
    {fp::lap::kMaxCadence, fp::session::kMaxCadence, fp::kUint8},
    {fp::lap::kAvgPower, fp::session::kAvgPower, fp::kUint16},
    {fp::lap::kMaxPower, fp::session::kMaxPower, fp::kUint16},
    {fp::lap::kTotalAscent, fp::session::kTotalAscent, fp::kUint16},
    {fp::lap::kTotalDescent, fp::session::kTotalDescent, fp::kUint16},
};

void AddTotals(FitLayout& l, bool session) {
    for (const TotalsField& f : kTotalsFields) l.Add(session ? f.session : f.lap, f.type);
}

// Writes one value for each row of kTotalsFields, between the fields that the lap and the session
// write themselves. Normalized power and active lengths aren't among them: both messages have
// other fields before those, and they add them on their own.
void Totals(FitEncoder& e, const ActivityTotals& t) {
    e.Number(t.elapsedTime, fp::kTimeScale)
        .Number(t.timerTime, fp::kTimeScale)
        .Number(t.distance, fp::kDistanceScale)
        .Number(t.calories)
        .Number(t.avgSpeed, fp::kSpeedScale)
        .Number(t.maxSpeed, fp::kSpeedScale)
        .Number(t.avgHeartRate)
        .Number(t.maxHeartRate)
        .Number(t.avgCadence)
        .Number(t.maxCadence)
        .Number(t.avgPower)
        .Number(t.maxPower)
        .Number(t.ascent)
        .Number(t.descent);
}

// Built once, on first use, and shared by activities and courses. The order is that of the values
// in Lap, with the totals in the middle.
const FitLayout& LapLayout() {
    static const FitLayout kLayout = [] {
        FitLayout l(fp::kLap);
        l.Add(fp::kMessageIndexField, fp::kUint16)
            .Add(fp::kTimestampField, fp::kUint32)
            .Add(fp::lap::kEvent, fp::kEnum)
            .Add(fp::lap::kEventType, fp::kEnum)
            .Add(fp::lap::kStartTime, fp::kUint32)
            .Add(fp::lap::kStartPositionLat, fp::kSint32)
            .Add(fp::lap::kStartPositionLong, fp::kSint32)
            .Add(fp::lap::kEndPositionLat, fp::kSint32)
            .Add(fp::lap::kEndPositionLong, fp::kSint32);
        AddTotals(l, false);
        l.Add(fp::lap::kLapTrigger, fp::kEnum)
            .Add(fp::lap::kSport, fp::kEnum)
            .Add(fp::lap::kSubSport, fp::kEnum)
            .Add(fp::lap::kNormalizedPower, fp::kUint16)
            .Add(fp::lap::kNumActiveLengths, fp::kUint16)
            .Add(fp::lap::kSwimStroke, fp::kEnum);
        return l;
    }();
    return kLayout;
}

// A lap of the stretch: where it starts and ends, its times, distance and figures.
struct LapValues {
    int64_t start = 0;
    int64_t end = 0;
    const ActivitySample* first = nullptr;  // its first and last sample with a position
    const ActivitySample* last = nullptr;
    ActivityTotals totals;
    ActivityLapTrigger trigger = ActivityLapTrigger::kNone;
    int32_t sport = 0;
    int32_t subSport = -1;
};

void Lap(FitEncoder& e, size_t index, const LapValues& v) {
    e.Begin(LapLayout(), kSummaryFirst, kSummaryLast);
    e.Raw(index);
    // The message is stamped with the lap's end; its start follows in a field of its own.
    Time(e, v.end);
    e.Raw(fp::event::kLapEvent).Raw(fp::event::kStop);
    Time(e, v.start);
    Position(e, v.first);
    Position(e, v.last);
    Totals(e, v.totals);
    // TCX's heart-rate trigger is none of the protocol's.
    const int32_t trigger = static_cast<int32_t>(v.trigger);
    // The comparison relies on the order of the enum: triggers up to kFitnessEquipment are written
    // with their own numbers, and what comes after it is handed on as -1. A trigger added to the
    // enum must be placed with this in mind.
    e.Number(trigger <= static_cast<int32_t>(ActivityLapTrigger::kFitnessEquipment) ? trigger : -1)
        .Number(v.sport)
        .Number(v.subSport)
        .Number(v.totals.normalizedPower)
        .Number(v.totals.activeLengths)
        .Number(v.totals.swimStroke)
        .End();
}

// Unlike a lap, a session has its sport ahead of the totals and no end position, so the two
// layouts share just the block that AddTotals adds. The values are written in WriteSummaries.
const FitLayout& SessionLayout() {
    static const FitLayout kLayout = [] {
        FitLayout l(fp::kSession);
        l.Add(fp::kMessageIndexField, fp::kUint16)
            .Add(fp::kTimestampField, fp::kUint32)
            .Add(fp::session::kEvent, fp::kEnum)
            .Add(fp::session::kEventType, fp::kEnum)
            .Add(fp::session::kStartTime, fp::kUint32)
            .Add(fp::session::kStartPositionLat, fp::kSint32)
            .Add(fp::session::kStartPositionLong, fp::kSint32)
            .Add(fp::session::kSport, fp::kEnum)
            .Add(fp::session::kSubSport, fp::kEnum);
        AddTotals(l, true);
        l.Add(fp::session::kFirstLapIndex, fp::kUint16)
            .Add(fp::session::kNumLaps, fp::kUint16)
            .Add(fp::session::kTrigger, fp::kEnum)
            .Add(fp::session::kNormalizedPower, fp::kUint16)
            .Add(fp::session::kNumActiveLengths, fp::kUint16);
        return l;
    }();
    return kLayout;
}

const FitLayout& LengthLayout() {
    static const FitLayout kLayout = FitLayout(fp::kLength)
                                         .Add(fp::kMessageIndexField, fp::kUint16)
                                         .Add(fp::kTimestampField, fp::kUint32)
                                         .Add(fp::length::kEvent, fp::kEnum)
                                         .Add(fp::length::kEventType, fp::kEnum)
                                         .Add(fp::length::kStartTime, fp::kUint32)
                                         .Add(fp::length::kTotalElapsedTime, fp::kUint32)
                                         .Add(fp::length::kTotalTimerTime, fp::kUint32)
                                         .Add(fp::length::kTotalStrokes, fp::kUint16)
                                         .Add(fp::length::kAvgSpeed, fp::kUint16)
                                         .Add(fp::length::kSwimStroke, fp::kEnum)
                                         .Add(fp::length::kLengthType, fp::kEnum);
    return kLayout;
}

// A length of a pool, stamped with its end as the devices stamp theirs.
void Length(FitEncoder& e, size_t index, const ActivityLength& l) {
    // A length lasts seconds or minutes; a time beyond a year is a damaged file's, and none.
    constexpr double kLongestLength = 366 * 86400.0;
    // A start of 1000 and 25.4 seconds give an end of 1025. Zero, negative, NaN and overlong times
    // give the start itself, so llround and the sum get no value that could overflow them.
    const int64_t end = l.elapsedTime > 0 && l.elapsedTime <= kLongestLength
                            ? l.start + static_cast<int64_t>(std::llround(l.elapsedTime))
                            : l.start;
    e.Begin(LengthLayout(), kSummaryFirst, kSummaryLast);
    e.Raw(index);
    Time(e, end);
    e.Raw(fp::event::kLengthEvent).Raw(fp::event::kStop);
    Time(e, l.start);
    e.Number(l.elapsedTime, fp::kTimeScale)
        .Number(l.timerTime, fp::kTimeScale)
        .Number(l.strokes)
        .Number(l.avgSpeed, fp::kSpeedScale)
        .Number(l.swimStroke)
        .Raw(l.active ? fp::length::kActive : 0)
        .End();
}

// Writes a FIT file of the messages: once counted, to learn the size its header gives, then
// written after the header, with the file's CRC after them.
template <class Messages>
ActivityWriteOutcome WriteFitFile(const char16_t* path, Messages& messages,
                                  const ActivityWriteProgress& progress) {
    FitByteOut counter(nullptr);
    {
        // Each pass has an encoder of its own, so the second starts with no layouts defined and
        // puts out the definitions that the first one counted.
        FitEncoder e(counter);
        messages.Write(e, nullptr);
    }
    const uint64_t dataSize = counter.Count();
    // The header has four bytes for the size. The test comes before the file is opened, so data
    // that is too large leaves the target untouched.
    if (dataSize > 0xFFFFFFFFu) return ActivityWriteFailed(kKind, path, EFBIG);
    platform::WholeFileWriter file;
    if (!path || !file.Open(quvoNativePath(path))) return ActivityWriteFailed(kKind, path, errno);
    FitByteOut out(&file);
    uint8_t header[fp::kHeaderWithCrc] = {
        fp::kHeaderWithCrc, static_cast<uint8_t>(fp::kProtocolVersion),
        static_cast<uint8_t>(fp::kProfileVersion), static_cast<uint8_t>(fp::kProfileVersion >> 8)};
    // Lowest byte first: a size of 1000, or 0x3E8, is stored as E8 03 00 00. The size covers the
    // messages alone, without the header or the closing CRC.
    for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<uint8_t>(dataSize >> (8 * i));
    for (int i = 0; i < 4; ++i) header[8 + i] = static_cast<uint8_t>(fp::kSignature[i]);
    // Computed once the size and signature are in place, because it covers the bytes ahead of
    // itself; a header byte changed after this line would no longer match it.
    const uint16_t headerCrc = FitCrc(0, header, fp::kShortHeader);
    header[12] = static_cast<uint8_t>(headerCrc);
    header[13] = static_cast<uint8_t>(headerCrc >> 8);
    out.Put(header, sizeof header);
    FitEncoder e(out);
    if (!messages.Write(e, &progress)) {
        file.Abandon();
        return ActivityWriteCancelled(kKind, path);
    }
    // Has to be read before its own two bytes go out through the same stream, which would change
    // it.
    const uint16_t crc = out.Crc();
    const uint8_t end[2] = {static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8)};
    out.Put(end, 2);
    // Drain comes first, and its failure skips the commit, so a file whose last bytes weren't
    // written isn't put in place.
    if (!out.Drain() || !file.Commit()) return ActivityWriteFailed(kKind, path, errno);
    return {};
}

// Keeps a reference to the description, which must outlive it and stay unchanged between the two
// passes. The derived members are const and set in the constructor, so each pass starts from the
// same values.
class ActivityMessages {
  public:
    explicit ActivityMessages(const ActivityDescription& activity)
        : m_activity(activity),
          m_layout(activity),
          m_created(ActivityCreatedTime(activity)),
          m_values(ValuesOfAll(activity.samples)) {}

    // False when the progress cancelled.
    bool Write(FitEncoder& e, const ActivityWriteProgress* progress) {
        const std::vector<ActivitySample>& samples = m_activity.samples;
        // Without any timed sample the creation time stands in for the start, and the start for
        // the end, so the events have a time where the description gives one.
        const int64_t first = m_layout.FirstTime() != 0 ? m_layout.FirstTime() : m_created;
        const int64_t last = m_layout.LastTime() != 0 ? m_layout.LastTime() : first;
        FileId(e, fp::file_id::kActivityFile, m_activity.device, m_created);
        Creator(e, first);
        Event(e, first, fp::event::kStart);
        RecordWriter records(e, m_values);
        ActivityProgressStep step(progress, samples.size());
        int64_t before = first;
        for (size_t i = 0; i < samples.size(); ++i) {
            if (!step.At(i)) return false;
            const ActivitySample& s = samples[i];
            const bool timed = s.Holds(ActivitySample::kTime);
            // A pause is written as a stop at the last timed sample and a start at this one. With
            // samples at 100, 110 and 300, the last ending a pause, the timer stops at 110 and
            // starts at 300, ahead of the record of 300. A pause before the first sample has no
            // stretch to close and is passed over.
            if (i > 0 && timed && s.Holds(ActivitySample::kEndsPause)) {
                Event(e, before, fp::event::kStopAll);
                Event(e, s.time, fp::event::kStart);
            }
            records.Write(s, timed, s.time);
            // Samples without a time leave this alone, so a stop is placed at the last moment
            // known.
            if (timed) before = s.time;
        }
        Event(e, StopTime(last), fp::event::kStopAll);
        WriteSummaries(e, last);
        return step.Done();
    }

    // The timer stops at the last sample, or where the last lap or session ends after it (a
    // device's timer that ran on past its last record): no stretch runs past the stop.
    int64_t StopTime(int64_t last) const {
        // With a last sample at 1000 and a lap that ends at 1005, the stop is written at 1005.
        int64_t stop = last;
        for (const ActivityLayout::Lap& lap : m_layout.Laps()) stop = std::max(stop, lap.end);
        for (const ActivityLayout::Session& s : m_layout.Sessions())
            stop = std::max(stop, s.given.end);
        return stop;
    }

  private:
    void WriteSummaries(FitEncoder& e, int64_t last) {
        for (size_t i = 0; i < m_activity.lengths.size(); ++i) Length(e, i, m_activity.lengths[i]);
        const std::vector<ActivityLayout::Session>& sessions = m_layout.Sessions();
        const std::vector<ActivityLayout::Lap>& laps = m_layout.Laps();
        for (const ActivityLayout::Session& s : sessions) {
            // k runs through the laps of the whole file and is also the message index. A session
            // finds its laps by firstLap and lapCount, so numbering them anew in each session
            // would break that link.
            for (size_t k = s.firstLap; k < s.firstLap + s.lapCount; ++k) {
                const ActivityLayout::Lap& l = laps[k];
                LapValues v;
                v.start = l.start;
                v.end = l.end;
                v.first = SampleOrNull(m_layout.FirstPositioned(l.firstSample, l.endSample));
                v.last = SampleOrNull(m_layout.LastPositioned(l.firstSample, l.endSample));
                v.totals = l.totals;
                v.trigger = l.trigger;
                // The sport is taken from the session, so all its laps carry the same one.
                v.sport = s.given.sport;
                v.subSport = s.given.subSport;
                Lap(e, k, v);
            }
        }
        double timer = 0;
        for (size_t i = 0; i < sessions.size(); ++i) {
            const ActivityLayout::Session& s = sessions[i];
            e.Begin(SessionLayout(), kSummaryFirst, kSummaryLast);
            e.Raw(i);
            Time(e, s.given.end);
            e.Raw(fp::event::kSessionEvent).Raw(fp::event::kStop);
            Time(e, s.given.start);
            Position(e, SampleOrNull(m_layout.FirstPositioned(s.firstSample, s.endSample)));
            e.Number(s.given.sport).Number(s.given.subSport);
            Totals(e, s.totals);
            e.Raw(s.firstLap)
                .Raw(s.lapCount)
                .Raw(0)
                .Number(s.totals.normalizedPower)
                .Number(s.totals.activeLengths)
                .End();
            // Session times of 1800, -1 and 600 add up to 2400: a negative time adds nothing. With
            // 0.0 as the first argument, std::max also turns NaN into 0, which the other order
            // would let into the sum.
            timer += std::max(0.0, s.totals.timerTime);
        }
        static const FitLayout kActivity = FitLayout(fp::kActivity)
                                               .Add(fp::kTimestampField, fp::kUint32)
                                               .Add(fp::activity::kTotalTimerTime, fp::kUint32)
                                               .Add(fp::activity::kNumSessions, fp::kUint16)
                                               .Add(fp::activity::kType, fp::kEnum)
                                               .Add(fp::activity::kEvent, fp::kEnum)
                                               .Add(fp::activity::kEventType, fp::kEnum);
        e.Begin(kActivity, kSummaryFirst, kSummaryLast);
        Time(e, last);
        e.Number(timer, fp::kTimeScale)
            .Raw(sessions.size())
            .Raw(sessions.size() > 1 ? 1 : 0)
            .Raw(fp::event::kActivityEvent)
            .Raw(fp::event::kStop)
            .End();
    }

    // An index past the end stands for "no such sample" and becomes null, which Position writes as
    // two fields without values.
    const ActivitySample* SampleOrNull(size_t index) const {
        return index < m_activity.samples.size() ? &m_activity.samples[index] : nullptr;
    }

    const ActivityDescription& m_activity;
    const ActivityLayout m_layout;
    const int64_t m_created;
    const uint32_t m_values;
};

// Write dereferences m_first and m_last without a test, so it may run only when Positioned() isn't
// 0. Both point into the caller's samples, and the description must outlive this object.
class CourseMessages {
  public:
    CourseMessages(const ActivityDescription& course, int64_t created)
        : m_course(course),
          m_created(created),
          m_clock(course, created),
          m_values(ValuesOfAll(course.samples)) {
        for (size_t i = 0; i < course.samples.size(); ++i) {
            if (!OnGlobe(course.samples[i])) continue;
            if (!m_first) m_first = &course.samples[i];
            m_last = &course.samples[i];
            ++m_positioned;
        }
        // One layout serves all course points, so its name field is sized for the longest name:
        // names of 5 and 12 bytes give 13 with the NUL. The lengths are measured after the same
        // conversion that Write uses, or a name could outgrow its field.
        size_t longest = 0;
        for (const ActivityCoursePoint& p : course.coursePoints)
            longest = std::max(longest, ActivityUtf8(p.name, kMaxTextBytes).size());
        m_pointLayout = FitLayout(fp::kCoursePoint);
        m_pointLayout.Add(fp::kMessageIndexField, fp::kUint16)
            .Add(fp::course_point::kTimestamp, fp::kUint32)
            .Add(fp::course_point::kPositionLat, fp::kSint32)
            .Add(fp::course_point::kPositionLong, fp::kSint32)
            .Add(fp::course_point::kDistance, fp::kUint32)
            .Add(fp::course_point::kType, fp::kEnum)
            .Add(fp::course_point::kName, fp::kString, static_cast<uint8_t>(longest + 1));
    }

    size_t Positioned() const { return m_positioned; }

    bool Write(FitEncoder& e, const ActivityWriteProgress* progress) {
        const std::vector<ActivitySample>& samples = m_course.samples;
        const int32_t sport =
            m_course.sessions.empty() ? fp::sport::kGeneric : m_course.sessions.front().sport;
        const int32_t subSport =
            m_course.sessions.empty() ? -1 : m_course.sessions.front().subSport;
        const int64_t start = m_clock.TimeOf(*m_first);
        const int64_t end = m_clock.TimeOf(*m_last);
        FileId(e, fp::file_id::kCourseFile, ActivityDevice(), m_created);
        const std::string name = ActivityUtf8(m_course.name, kMaxTextBytes);
        FitLayout course(fp::kCourse);
        // The name field is there even for an empty name, then one byte long for the NUL, and Text
        // is called in either case.
        course.Add(fp::course::kSport, fp::kEnum)
            .Add(fp::course::kName, fp::kString, static_cast<uint8_t>(name.size() + 1));
        e.Begin(course, kFileLocal, kFileLocal);
        e.Number(sport).Text(name).End();
        LapValues lap;
        lap.start = start;
        lap.end = end;
        lap.first = m_first;
        lap.last = m_last;
        // A course is written as one stretch without pauses, so both times are the same.
        lap.totals.elapsedTime = lap.totals.timerTime = static_cast<double>(end - start);
        // Needs a distance at both ends, and takes the difference because the first point needn't
        // start at 0: 500 and 10500 give 10000. Otherwise the total keeps its default.
        if (m_first->Holds(ActivitySample::kDistance) && m_last->Holds(ActivitySample::kDistance))
            lap.totals.distance = m_last->distance - m_first->distance;
        lap.trigger = ActivityLapTrigger::kSessionEnd;
        lap.sport = sport;
        lap.subSport = subSport;
        // A course has its lap ahead of the records, unlike an activity, so the ends must be known
        // beforehand; the constructor's pass over the samples supplies them.
        Lap(e, 0, lap);
        Event(e, start, fp::event::kStart);
        RecordWriter records(e, m_values);
        ActivityProgressStep step(progress, samples.size());
        for (size_t i = 0; i < samples.size(); ++i) {
            if (!step.At(i)) return false;
            // Points without a usable position are left out but still count as progress. The
            // records are passed as timed whether or not the sample has a time, since the course
            // clock supplies one.
            if (OnGlobe(samples[i])) records.Write(samples[i], true, m_clock.TimeOf(samples[i]));
        }
        Event(e, end, fp::event::kStopDisableAll);
        for (size_t i = 0; i < m_course.coursePoints.size(); ++i) {
            const ActivityCoursePoint& p = m_course.coursePoints[i];
            e.Begin(m_pointLayout, kSummaryFirst, kSummaryLast);
            e.Raw(i);
            uint32_t t = 0;
            if (FitTimeOf(m_clock.TimeOf(p), &t)) {
                e.Raw(t);
            } else {
                e.None();
            }
            // Passing true leaves the decision to the range test in Position, so a point off the
            // globe is still written, with its name and without coordinates.
            Position(e, true, p.lat, p.lon);
            e.Number(p.distance, fp::kDistanceScale)
                .Number(p.type)
                .Text(ActivityUtf8(p.name, kMaxTextBytes))
                .End();
        }
        return step.Done();
    }

  private:
    const ActivityDescription& m_course;
    const int64_t m_created;
    const ActivityCourseClock m_clock;
    const uint32_t m_values;
    const ActivitySample* m_first = nullptr;
    const ActivitySample* m_last = nullptr;
    size_t m_positioned = 0;
    FitLayout m_pointLayout;
};

}  // namespace

ActivityWriteOutcome FitWriter_WriteActivity(const char16_t* path,
                                             const ActivityDescription& activity,
                                             const ActivityWriteProgress& progress) {
    // Answered before anything is opened, so a file already at the path isn't touched.
    if (activity.samples.empty())
        return ActivityWriteNothing(kKind, path, u"the activity holds no samples.");
    ActivityMessages messages(activity);
    return WriteFitFile(path, messages, progress);
}

ActivityWriteOutcome FitWriter_WriteCourse(const char16_t* path, const ActivityDescription& course,
                                           const ActivityWriteProgress& progress) {
    CourseMessages messages(course, ActivityCreatedTime(course));
    // This test must stay ahead of WriteFitFile: the counting pass would already follow the null
    // first and last points.
    if (messages.Positioned() == 0)
        return ActivityWriteNothing(kKind, path, u"the course has no point with a position.");
    return WriteFitFile(path, messages, progress);
}
