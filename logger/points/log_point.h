// The logger's room points/: what the other rooms hand each other and none of them owns: the
// point of a log (LogPoint_S and its buffer, here), the fix of a memory dump (log_record.h), the
// result codes every job of the logger answers (logger_result.h) and the progress record of a
// long one (logger_progress.h). It includes nothing else of the logger, so that the file formats,
// the device link and the import speak in its terms without knowing of each other.
//
// LogPoint_S: one point of a GPX file, of a track downloaded from the logger's track index, or
// of a list of points to send to the device; LogPointBuf_C: a list of them that may drop points
// that cannot be real (outside its time window or off the globe).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct LogPoint_S {
    enum Kind : int32_t { kTrackPoint = 0, kNamedTrackPoint = 1, kWayPoint = 2 };
    // No reader gives a coordinate that is no number (a text or a device's value that is none
    // reads as a coordinate off the globe), so this marks only a record without a position.
    static constexpr double kNoPosition = std::numeric_limits<double>::quiet_NaN();

    int32_t kind = kTrackPoint;
    // 0 but on the first point of a track, route or course: 1 default, 2 biking, 3 running,
    // 4 walking, 5 vehicle, 6 survey, 7 swimming (of a sport file), or a device track's sport
    // value + 2.
    int32_t activity = 0;
    int64_t time = 0;  // seconds since 1970 UTC
    // The thousandths of a second after time that a file gives (a TCX time's fraction).
    uint16_t milliseconds = 0;
    // kNoPosition in both for a track point of a record that has none (an indoor ride, a pool
    // swim, a record without a fix): its time and readings are a sample all the same.
    double lat = 0;
    double lon = 0;
    float elevation = 0;  // metres, GPS
    float speed = 0;      // km/h
    float auxValue = 0;
    float heartRate = 0;
    float cadence = 0;
    float sensorSpeed = 0;  // km/h, wheel or foot sensor
    float temperature = 0;
    float airPressure = 0;
    float baroAltitude = 0;  // metres
    float calories = 0;
    uint16_t symbol = 0;
    // 1 on a track point that ends a pause: the device's timer stopped after the point before
    // it and started again at this one (or a GPX point whose action is "pause"). The step to it
    // is no time the user was under way.
    uint8_t pause = 0;
    // Which of heart rate, cadence, power and the device's distance the point holds a reading
    // of. A reading of 0 (coasting, standing still, the start) is a value and counts; a missing
    // one is none.
    enum Reading : uint8_t {
        kHeartRateRead = 1,
        kCadenceRead = 2,
        kPowerRead = 4,
        kDistanceRead = 16,
        // A temperature of 0 degrees is one, where it was read.
        kTemperatureRead = 32,
    };
    uint8_t readings = 0;
    // What the reader that made the point notes of it for itself while the point is on its way
    // to the sink; nothing keeps it.
    uint8_t readerMarks = 0;
    // Watts of a sport file's point; 0 is none unless readings says it was read.
    float power = 0;
    // The distance from the start that the device measured (a wheel or foot sensor, a trainer,
    // its own sum of its positions), in metres; 0 is none unless readings says it was read.
    double distance = 0;
    // Owned copies; null when the point has none.
    std::unique_ptr<char16_t[]> name;
    std::unique_ptr<char16_t[]> trackName;
    std::unique_ptr<char16_t[]> desc;
    std::unique_ptr<char16_t[]> extType;
    // Element name (as written in the file) and text of each child of an "extensions" element.
    using ExtensionPairs = std::vector<std::pair<std::u16string, std::u16string>>;
    struct ExtensionLists {
        // The point's own, in file order.
        ExtensionPairs own;
        // On the first point of a route: those of the route element itself.
        ExtensionPairs route;
    };
    // Made when the first pair is kept: most points have none, and a million of them in a
    // buffer stay small.
    std::unique_ptr<ExtensionLists> extensionLists;

    LogPoint_S() = default;
    LogPoint_S(const LogPoint_S&) = delete;
    LogPoint_S& operator=(const LogPoint_S&) = delete;
    LogPoint_S(LogPoint_S&&) = default;
    LogPoint_S& operator=(LogPoint_S&&) = default;

    void Zero() { *this = LogPoint_S(); }
    // Frees the strings and zero-fills the point.
    void Free() { Zero(); }
    // Each replaces the member with a copy of the text; null leaves it null.
    void SetName(const char16_t* text);
    void SetTrackName(const char16_t* text);
    void SetDesc(const char16_t* text);
    void SetExtType(const char16_t* text);
    // A waypoint (kind 2); name and desc only when given.
    void InitPoi(const char16_t* poiName, double latitude, double longitude, float elev,
                 uint16_t symbolNumber, int64_t seconds, const char16_t* description);
    // Kind 0, or 1 with the check-point flag; name and desc only when given.
    void InitTrackPoint(int64_t seconds, double latitude, double longitude, float elev, float kmh,
                        bool checkPoint, const char16_t* pointName, const char16_t* description);
    // The first point of a track: its activity (0 counts as 1) and, when given, its name.
    void SetActivity(const char16_t* track, int32_t activityType);
    // The lists, empty when the point has none.
    const ExtensionPairs& Extensions() const;
    const ExtensionPairs& RouteExtensions() const;
    // The lists to add to, made on first use.
    ExtensionPairs& MutableExtensions();
    ExtensionPairs& MutableRouteExtensions();
    // A deep copy; copying a point onto itself does nothing.
    void CopyFrom(const LogPoint_S& other);
    // start < time, time < end unless end is 0, and not erased flash (0xFFFFFFFF).
    bool IsInTimeWindow(int64_t start, int64_t end) const;
    // Latitude and longitude on the globe, bounds included.
    bool HasValidPosition() const;
    // Whether the point has a position at all (valid or not): false after ClearPosition.
    bool HasPosition() const { return !std::isnan(lat) || !std::isnan(lon); }
    void ClearPosition() { lat = lon = kNoPosition; }
    // What a project keeps: a position on the globe, or a track point with a time and no
    // position, a sample of its track that no map shows.
    bool HasKeptPosition() const {
        return HasValidPosition() || (kind != kWayPoint && time != 0 && !HasPosition());
    }
};

// A height a point holds (elevation, baroAltitude) as the number the file or device gave: the
// double of the shortest decimal that reads back as the same float (65.4 for the float of
// "65.400", not 65.40000152587891), so that a project and its exports keep the file's heights.
double LogPoint_Height(float height);

class LogPointBuf_C {
  public:
    // How far past now a point of a filtering buffer may lie.
    static constexpr int64_t kWindowSpan = 8640000;  // 100 days
    // Points are kept in blocks of this many: a block is made when its first point comes, and
    // the points made never move.
    static constexpr int32_t kBlockPoints = 8192;

    // The window starts at 2000-01-01 00:00:00 local time; it ends kWindowSpan past now when
    // filtering, else it has no end (0).
    explicit LogPointBuf_C(bool filter);
    ~LogPointBuf_C();
    LogPointBuf_C(const LogPointBuf_C&) = delete;
    LogPointBuf_C& operator=(const LogPointBuf_C&) = delete;

    // Appends a deep copy (the caller keeps its point). With the filter, a point outside the
    // window or whose position is not kept (HasKeptPosition) is refused; refused too when the
    // buffer cannot grow.
    bool Add(const LogPoint_S& point);
    // The same taking the point itself, its texts included: a reader that made the point for
    // the buffer spares their copies. A refused point stays with the caller.
    bool Add(LogPoint_S&& point);
    // Appends a point that carries only its kind, time, position and elevation (everything else
    // zero, no texts), written straight into its slot: the cheap way for a reader of long lines.
    // The filter and the growth apply as in Add.
    bool AddPosition(int32_t kind, int64_t time, double lat, double lon, float elevation);
    // Makes room for `more` points past the count in one step (the capacity; the blocks come
    // with the points); false when the count could not hold them.
    bool Reserve(int32_t more);
    // An index outside [0, count) gives point 0; a point freed by FreeBefore gives an empty
    // one.
    const LogPoint_S& GetAt(int32_t index) const;
    LogPoint_S& GetAt(int32_t index);
    int32_t GetCount() const { return m_count; }
    int32_t GetCapacity() const { return m_capacity; }
    bool IsFiltering() const { return m_filter; }
    int64_t GetWindowStart() const { return m_windowStart; }
    int64_t GetWindowEnd() const { return m_windowEnd; }
    // Frees every point; the count is 0 afterwards.
    void Clear();
    // Frees the points from index count on, so that a reader that fails halfway leaves the
    // buffer as it found it.
    void Truncate(int32_t count);
    // For a reader of the buffer that is done with the points before index: frees the blocks
    // that hold only such points (the count stays), so that what is made of the points can
    // take their memory.
    void FreeBefore(int32_t index);

  private:
    struct FreeBlock {
        void operator()(LogPoint_S* block) const;
    };
    // The slot of the next point, its block made when it is the first; null when there is no
    // room to be had.
    LogPoint_S* NextSlot();
    LogPoint_S* Slot(int32_t index) const;
    // The point at the index as GetAt finds it; null when the buffer is empty or the point was
    // freed.
    LogPoint_S* Live(int32_t index) const;

    bool m_filter;
    // Slots from the count on are raw memory: a point is made in its slot when it is added.
    int32_t m_count = 0;
    // The points the buffer has promised room for; blocks are made as points come.
    int32_t m_capacity = 0;
    int64_t m_windowStart;
    int64_t m_windowEnd = 0;
    std::vector<std::unique_ptr<LogPoint_S, FreeBlock>> m_blocks;
    // Blocks before this one were freed by FreeBefore.
    int32_t m_freedBlocks = 0;
    LogPoint_S m_none;
};
