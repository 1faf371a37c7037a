/*
 * Holds log points that own their texts and extension lists, and a growable buffer of such points.
 * The Init and Set methods fill a point and CopyFrom makes a deep copy; the buffer's Add and
 * AddPosition store at m_count, growing the block when it is full. A filtering buffer takes only
 * points inside its time window and with a valid position. Slots from m_count on are spare.
 */
#include "logger/log_point.h"

#include <algorithm>
#include <ctime>
#include <new>
#include <string>

#include "logger/log_record.h"

namespace {

// Null stays null, so a missing text remains distinct from an empty one, which gets a copy holding
// just the NUL. The caller owns the result.
std::unique_ptr<char16_t[]> CopyText(const char16_t* text) {
    if (!text) return nullptr;
    const size_t n = std::char_traits<char16_t>::length(text);
    std::unique_ptr<char16_t[]> copy(new char16_t[n + 1]);
    std::char_traits<char16_t>::copy(copy.get(), text, n + 1);
    return copy;
}

}  // namespace

// The copy is made before the old text is released, so text may point to the current name.
void LogPoint_S::SetName(const char16_t* text) {
    name = CopyText(text);
}

void LogPoint_S::SetTrackName(const char16_t* text) {
    trackName = CopyText(text);
}

void LogPoint_S::SetDesc(const char16_t* text) {
    desc = CopyText(text);
}

void LogPoint_S::SetExtType(const char16_t* text) {
    extType = CopyText(text);
}

// A null name or description leaves the present one, and speed and the sensor values are not
// touched, so this does not reset a point that was used before.
void LogPoint_S::InitPoi(const char16_t* poiName, double latitude, double longitude, float elev,
                         uint16_t symbolNumber, int64_t seconds, const char16_t* description) {
    kind = kWayPoint;
    lat = latitude;
    lon = longitude;
    elevation = elev;
    symbol = symbolNumber;
    time = seconds;
    if (poiName) SetName(poiName);
    if (description) SetDesc(description);
}

void LogPoint_S::InitTrackPoint(int64_t seconds, double latitude, double longitude, float elev,
                                float kmh, bool checkPoint, const char16_t* pointName,
                                const char16_t* description) {
    kind = checkPoint ? kNamedTrackPoint : kTrackPoint;
    time = seconds;
    lat = latitude;
    lon = longitude;
    elevation = elev;
    speed = kmh;
    if (pointName) SetName(pointName);
    if (description) SetDesc(description);
}

void LogPoint_S::SetActivity(const char16_t* track, int32_t activityType) {
    // 0 is stored as 1, so a point does not hold activity 0 after this call.
    activity = activityType == 0 ? 1 : activityType;
    if (track) SetTrackName(track);
}

void LogPoint_S::CopyFrom(const LogPoint_S& other) {
    if (&other == this) return;
    kind = other.kind;
    activity = other.activity;
    time = other.time;
    lat = other.lat;
    lon = other.lon;
    elevation = other.elevation;
    speed = other.speed;
    auxValue = other.auxValue;
    heartRate = other.heartRate;
    cadence = other.cadence;
    sensorSpeed = other.sensorSpeed;
    temperature = other.temperature;
    airPressure = other.airPressure;
    baroAltitude = other.baroAltitude;
    calories = other.calories;
    symbol = other.symbol;
    pause = other.pause;
    name = CopyText(other.name.get());
    trackName = CopyText(other.trackName.get());
    desc = CopyText(other.desc.get());
    extType = CopyText(other.extType.get());
    // The lists are cloned, so later edits to either point do not show in the other.
    extensionLists =
        other.extensionLists ? std::make_unique<ExtensionLists>(*other.extensionLists) : nullptr;
}

// Readers get a shared empty list where the point has none, so looking allocates no lists; the
// Mutable variants create both lists at first use.
const LogPoint_S::ExtensionPairs& LogPoint_S::Extensions() const {
    static const ExtensionPairs kNone;
    return extensionLists ? extensionLists->own : kNone;
}

const LogPoint_S::ExtensionPairs& LogPoint_S::RouteExtensions() const {
    static const ExtensionPairs kNone;
    return extensionLists ? extensionLists->route : kNone;
}

LogPoint_S::ExtensionPairs& LogPoint_S::MutableExtensions() {
    if (!extensionLists) extensionLists = std::make_unique<ExtensionLists>();
    return extensionLists->own;
}

LogPoint_S::ExtensionPairs& LogPoint_S::MutableRouteExtensions() {
    if (!extensionLists) extensionLists = std::make_unique<ExtensionLists>();
    return extensionLists->route;
}

bool LogPoint_S::IsInTimeWindow(int64_t start, int64_t end) const {
    // Both bounds are exclusive, and an end of 0 leaves the window open; the erased time is
    // refused even inside it.
    return start < time && (end == 0 || time < end) && time != LogRecordBuf_C::kErasedTime;
}

bool LogPoint_S::HasValidPosition() const {
    // NaN fails these comparisons and so is refused as well.
    return lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
}

LogPointBuf_C::LogPointBuf_C(bool filter) : m_filter(filter), m_windowStart(LogWindowStartLocal()) {
    if (filter) m_windowEnd = static_cast<int64_t>(std::time(nullptr)) + kWindowSpan;
}

bool LogPointBuf_C::Grow() {
    const int32_t capacity = LogBuffer_NextCapacity(m_capacity);
    if (capacity <= m_capacity) return false;
    return Resize(capacity);
}

bool LogPointBuf_C::Reserve(int32_t more) {
    // Subtracting keeps the test from overflowing: with 90 of 100 slots used, 10 more fit and 11
    // go on to a resize. Zero succeeds, a negative number fails.
    if (more <= 0 || more <= m_capacity - m_count) return more >= 0;
    if (more > INT32_MAX - m_count) return false;
    // Never less than the usual growth, so many small reservations stay linear overall.
    return Resize(std::max(m_count + more, LogBuffer_NextCapacity(m_capacity)));
}

bool LogPointBuf_C::Resize(int32_t capacity) {
    std::unique_ptr<LogPoint_S[]> block(new (std::nothrow) LogPoint_S[size_t(capacity)]);
    // The old block is still in place here, so a failed allocation loses no point.
    if (!block) return false;
    std::move(m_points.get(), m_points.get() + m_count, block.get());
    // Frees the old block, so references into it from GetAt end here.
    m_points = std::move(block);
    m_capacity = capacity;
    return true;
}

bool LogPointBuf_C::Add(const LogPoint_S& point) {
    if (m_filter && !(point.IsInTimeWindow(m_windowStart, m_windowEnd) && point.HasValidPosition()))
        return false;
    if (m_count == m_capacity && !Grow()) return false;
    m_points[m_count].CopyFrom(point);
    ++m_count;
    return true;
}

// Writes straight into the spare slot instead of copying a finished point, so a refused one has to
// be wiped again. Fields other than these five stay as the slot held them.
bool LogPointBuf_C::AddPosition(int32_t kind, int64_t time, double lat, double lon,
                                float elevation) {
    if (m_count == m_capacity && !Grow()) return false;
    LogPoint_S& slot = m_points[m_count];
    slot.kind = kind;
    slot.time = time;
    slot.lat = lat;
    slot.lon = lon;
    slot.elevation = elevation;
    if (m_filter && !(slot.IsInTimeWindow(m_windowStart, m_windowEnd) && slot.HasValidPosition())) {
        slot.kind = LogPoint_S::kTrackPoint;
        slot.time = 0;
        slot.lat = slot.lon = 0;
        slot.elevation = 0;
        return false;
    }
    ++m_count;
    return true;
}

const LogPoint_S& LogPointBuf_C::GetAt(int32_t index) const {
    if (!m_points) return m_none;
    // An index out of range yields the first slot, and without a block m_none is returned, so the
    // caller gets a reference either way.
    return m_points[index >= 0 && index < m_count ? index : 0];
}

LogPoint_S& LogPointBuf_C::GetAt(int32_t index) {
    if (!m_points) return m_none;
    return m_points[index >= 0 && index < m_count ? index : 0];
}

void LogPointBuf_C::Clear() {
    for (int32_t i = 0; i < m_count; ++i) m_points[i].Free();
    // The block and its capacity are kept for refilling.
    m_count = 0;
}
