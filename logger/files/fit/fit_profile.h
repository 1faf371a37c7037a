// The numbers of the FIT protocol that the FIT reader (fit_reader.h) and writers (fit_writer.h)
// use: its base types, the global numbers of the messages they read and write, the numbers,
// scales and offsets of their fields and the values of the enums they tell apart, as the
// protocol's published profile gives them. A value of a field is (raw / scale) - offset.
#pragma once

#include <cstdint>

#include "logger/files/activity_sports.h"

namespace fitprofile {

// FIT times (date_time) count seconds from 1989-12-31T00:00:00Z.
constexpr int64_t kEpochUnixSeconds = 631065600;
// A date_time below this is seconds since the device was switched on, no calendar time.
constexpr uint32_t kFirstCalendarTime = 0x10000000;

// The file header: its size byte (12, or 14 with a CRC of the first 12 bytes), the protocol and
// profile versions, the size of the messages that follow it (little-endian), and ".FIT".
constexpr int kShortHeader = 12;
constexpr int kHeaderWithCrc = 14;
constexpr char kSignature[4] = {'.', 'F', 'I', 'T'};
// The versions a written header gives: protocol 2.0, profile 21.32.
constexpr uint16_t kProtocolVersion = 0x20;
constexpr uint16_t kProfileVersion = 2132;

// Record headers: a compressed-timestamp header has bit 7, its local type in bits 5-6 and the
// low 5 bits of its time in bits 0-4; a normal header the local type in bits 0-3, bit 6 for a
// definition, bit 5 in a definition for developer fields after the fields.
constexpr uint8_t kCompressedTimeHeader = 0x80;
constexpr uint8_t kDefinitionHeader = 0x40;
constexpr uint8_t kDeveloperDataFlag = 0x20;
constexpr uint8_t kLocalTypeMask = 0x0F;
constexpr uint8_t kCompressedTimeMask = 0x1F;

// Base types by their number (the low 5 bits of a field's base type byte): size in bytes and the
// raw value that marks "no value" (all bits set; for the signed ones the largest value, for the
// "z" types 0).
enum BaseType : uint8_t {
    kEnum = 0,
    kSint8 = 1,
    kUint8 = 2,
    kSint16 = 3,
    kUint16 = 4,
    kSint32 = 5,
    kUint32 = 6,
    kString = 7,
    kFloat32 = 8,
    kFloat64 = 9,
    kUint8z = 10,
    kUint16z = 11,
    kUint32z = 12,
    kByte = 13,
    kSint64 = 14,
    kUint64 = 15,
    kUint64z = 16,
    kBaseTypeCount = 17,
};
constexpr uint8_t kBaseTypeNumberMask = 0x1F;
constexpr uint8_t kBaseTypeSize[kBaseTypeCount] = {1, 1, 1, 2, 2, 4, 4, 1, 4,
                                                   8, 1, 2, 4, 1, 8, 8, 8};

// Global message numbers.
enum Message : uint16_t {
    kFileIdMessage = 0,
    // The athlete as the device knows them.
    kUserProfile = 3,
    // The thresholds the device counted its zones against.
    kZonesTarget = 7,
    kSport = 12,
    kSession = 18,
    kLap = 19,
    kRecord = 20,
    kEvent = 21,
    kDeviceInfo = 23,
    // Saved locations, as devices write them in their locations file (file type 8); the
    // published profile leaves this message out.
    kLocation = 29,
    kCourse = 31,
    kCoursePoint = 32,
    kActivity = 34,
    // A length of a pool, swum or rested.
    kLength = 101,
    // A chest strap's heart rates, stored apart from the records (swims).
    kHeartRates = 132,
    // Maps the device's own clock (seconds since it was switched on) to calendar time.
    kTimestampCorrelation = 162,
};

// Every message may carry its time in field 253, and one of several of its kind its index in
// field 254.
constexpr uint8_t kTimestampField = 253;
constexpr uint8_t kMessageIndexField = 254;

// The maker number of a program or device that has none of its own.
constexpr int kDevelopmentManufacturer = 255;

namespace file_id {
constexpr uint8_t kType = 0;  // file: 4 activity, 6 course, 8 locations...
constexpr uint8_t kManufacturer = 1;
constexpr uint8_t kProduct = 2;
constexpr uint8_t kSerialNumber = 3;  // uint32z
constexpr uint8_t kTimeCreated = 4;
constexpr uint8_t kProductName = 8;  // string
constexpr int kActivityFile = 4;
constexpr int kCourseFile = 6;
}  // namespace file_id

namespace sport {
constexpr uint8_t kSport = 0;
constexpr uint8_t kSubSport = 1;
}  // namespace sport

namespace session {
constexpr uint8_t kEvent = 0;
constexpr uint8_t kEventType = 1;
constexpr uint8_t kStartTime = 2;
constexpr uint8_t kStartPositionLat = 3;  // semicircles
constexpr uint8_t kStartPositionLong = 4;
constexpr uint8_t kSport = 5;
constexpr uint8_t kSubSport = 6;
constexpr uint8_t kTotalElapsedTime = 7;  // scale 1000, s
constexpr uint8_t kTotalTimerTime = 8;    // scale 1000, s
constexpr uint8_t kTotalDistance = 9;     // scale 100, m
constexpr uint8_t kTotalCalories = 11;    // kcal
constexpr uint8_t kAvgSpeed = 14;         // scale 1000, m/s
constexpr uint8_t kMaxSpeed = 15;         // scale 1000, m/s
constexpr uint8_t kAvgHeartRate = 16;     // bpm
constexpr uint8_t kMaxHeartRate = 17;     // bpm
constexpr uint8_t kAvgCadence = 18;       // rpm
constexpr uint8_t kMaxCadence = 19;       // rpm
constexpr uint8_t kAvgPower = 20;         // watts
constexpr uint8_t kMaxPower = 21;         // watts
constexpr uint8_t kTotalAscent = 22;      // m
constexpr uint8_t kTotalDescent = 23;     // m
constexpr uint8_t kFirstLapIndex = 25;
constexpr uint8_t kNumLaps = 26;
constexpr uint8_t kTrigger = 28;            // 0: the activity ended
constexpr uint8_t kNormalizedPower = 34;    // watts
constexpr uint8_t kNumActiveLengths = 47;   // pool lengths swum
constexpr uint8_t kEnhancedAvgSpeed = 124;  // scale 1000, m/s
constexpr uint8_t kEnhancedMaxSpeed = 125;  // scale 1000, m/s
}  // namespace session

namespace lap {
constexpr uint8_t kEvent = 0;
constexpr uint8_t kEventType = 1;
constexpr uint8_t kStartTime = 2;
constexpr uint8_t kStartPositionLat = 3;  // semicircles
constexpr uint8_t kStartPositionLong = 4;
constexpr uint8_t kEndPositionLat = 5;
constexpr uint8_t kEndPositionLong = 6;
constexpr uint8_t kTotalElapsedTime = 7;  // scale 1000, s
constexpr uint8_t kTotalTimerTime = 8;    // scale 1000, s
constexpr uint8_t kTotalDistance = 9;     // scale 100, m
constexpr uint8_t kTotalCalories = 11;    // kcal
constexpr uint8_t kAvgSpeed = 13;         // scale 1000, m/s
constexpr uint8_t kMaxSpeed = 14;         // scale 1000, m/s
constexpr uint8_t kAvgHeartRate = 15;     // bpm
constexpr uint8_t kMaxHeartRate = 16;     // bpm
constexpr uint8_t kAvgCadence = 17;       // rpm
constexpr uint8_t kMaxCadence = 18;       // rpm
constexpr uint8_t kAvgPower = 19;         // watts
constexpr uint8_t kMaxPower = 20;         // watts
constexpr uint8_t kTotalAscent = 21;      // m
constexpr uint8_t kTotalDescent = 22;     // m
constexpr uint8_t kLapTrigger = 24;       // 0 manual, 1 time, 2 distance, ... 8 fitness equipment
constexpr uint8_t kSport = 25;
constexpr uint8_t kNormalizedPower = 33;  // watts
constexpr uint8_t kSwimStroke = 38;       // 0 freestyle, 1 backstroke, 2 breaststroke...
constexpr uint8_t kSubSport = 39;
constexpr uint8_t kNumActiveLengths = 40;   // pool lengths swum
constexpr uint8_t kEnhancedAvgSpeed = 110;  // scale 1000, m/s
constexpr uint8_t kEnhancedMaxSpeed = 111;  // scale 1000, m/s
}  // namespace lap

namespace length {
constexpr uint8_t kEvent = 0;
constexpr uint8_t kEventType = 1;
constexpr uint8_t kStartTime = 2;
constexpr uint8_t kTotalElapsedTime = 3;  // scale 1000, s
constexpr uint8_t kTotalTimerTime = 4;    // scale 1000, s
constexpr uint8_t kTotalStrokes = 5;
constexpr uint8_t kAvgSpeed = 6;  // scale 1000, m/s
constexpr uint8_t kSwimStroke = 7;
constexpr uint8_t kLengthType = 12;  // 0 idle (a rest), 1 active
constexpr int kActive = 1;
}  // namespace length

namespace user_profile {
constexpr uint8_t kRestingHeartRate = 8;      // bpm
constexpr uint8_t kDefaultMaxHeartRate = 11;  // bpm
}  // namespace user_profile

namespace zones_target {
constexpr uint8_t kMaxHeartRate = 1;              // bpm
constexpr uint8_t kThresholdHeartRate = 2;        // bpm
constexpr uint8_t kFunctionalThresholdPower = 3;  // watts
}  // namespace zones_target

namespace timestamp_correlation {
// The time of the message (field 253) is the calendar time of this count of the device's clock.
constexpr uint8_t kSystemTimestamp = 1;
}  // namespace timestamp_correlation

namespace hr {
// The message that gives a time (field 253, with its fraction) is an anchor: the strap's count of
// 1024ths of a second at that time is its one event timestamp. Each later message gives its
// heart rates and their counts, whole or as 12-bit steps of the count.
constexpr uint8_t kFractionalTimestamp = 0;  // uint16, scale 32768, s
constexpr uint8_t kTime256 = 1;              // uint8, scale 256, s: the fraction in short
constexpr uint8_t kFilteredBpm = 6;          // uint8 array
constexpr uint8_t kEventTimestamp = 9;       // uint32 array, scale 1024, s
constexpr uint8_t kEventTimestamp12 = 10;    // byte array: 12-bit steps of the event timestamp
constexpr double kFractionScale = 32768;
constexpr double kTime256Scale = 256;
constexpr double kEventTimestampScale = 1024;
}  // namespace hr

namespace record {
constexpr uint8_t kPositionLat = 0;  // semicircles
constexpr uint8_t kPositionLong = 1;
constexpr uint8_t kAltitude = 2;            // scale 5, offset 500, m
constexpr uint8_t kHeartRate = 3;           // bpm
constexpr uint8_t kCadence = 4;             // rpm
constexpr uint8_t kDistance = 5;            // scale 100, m
constexpr uint8_t kSpeed = 6;               // scale 1000, m/s
constexpr uint8_t kPower = 7;               // watts
constexpr uint8_t kTemperature = 13;        // sint8, degrees C
constexpr uint8_t kFractionalCadence = 53;  // scale 128, rpm
constexpr uint8_t kEnhancedSpeed = 73;      // scale 1000, m/s
constexpr uint8_t kEnhancedAltitude = 78;   // scale 5, offset 500, m
}  // namespace record

namespace device_info {
constexpr uint8_t kDeviceIndex = 0;  // 0: the device that made the file
constexpr uint8_t kManufacturer = 2;
constexpr uint8_t kSoftwareVersion = 5;  // scale 100
constexpr uint8_t kSourceType = 25;      // 5: local
constexpr uint8_t kProductName = 27;     // string
constexpr int kCreator = 0;
constexpr int kLocalSource = 5;
}  // namespace device_info

namespace activity {
constexpr uint8_t kTotalTimerTime = 0;  // scale 1000, s
constexpr uint8_t kNumSessions = 1;
constexpr uint8_t kType = 2;  // 0 manual, 1 auto multisport
constexpr uint8_t kEvent = 3;
constexpr uint8_t kEventType = 4;
}  // namespace activity

// The scales and offsets of the fields above; the times of laps, sessions and the activity
// take kTimeScale.
constexpr double kAltitudeScale = 5;
constexpr double kAltitudeOffset = 500;
constexpr double kDistanceScale = 100;
constexpr double kSpeedScale = 1000;
constexpr double kFractionalCadenceScale = 128;
constexpr double kTimeScale = 1000;

namespace event {
// The event: 0 timer, 8 session, 9 lap, 26 activity, 28 length; its type: 0 start, 1 stop, 4 stop
// all, 8 stop disable, 9 stop disable all.
constexpr uint8_t kEvent = 0;
constexpr uint8_t kEventType = 1;
constexpr int kTimer = 0;
constexpr int kSessionEvent = 8;
constexpr int kLapEvent = 9;
constexpr int kActivityEvent = 26;
constexpr int kLengthEvent = 28;
constexpr int kStart = 0;
constexpr int kStop = 1;
constexpr int kStopAll = 4;
constexpr int kStopDisable = 8;
constexpr int kStopDisableAll = 9;
}  // namespace event

namespace location {
constexpr uint8_t kName = 0;  // string
constexpr uint8_t kPositionLat = 1;
constexpr uint8_t kPositionLong = 2;
constexpr uint8_t kAltitude = 4;     // scale 5, offset 500, m
constexpr uint8_t kDescription = 6;  // string
}  // namespace location

namespace course {
constexpr uint8_t kSport = 4;
constexpr uint8_t kName = 5;  // string
}  // namespace course

namespace course_point {
constexpr uint8_t kTimestamp = 1;
constexpr uint8_t kPositionLat = 2;
constexpr uint8_t kPositionLong = 3;
constexpr uint8_t kDistance = 4;  // scale 100, m
constexpr uint8_t kType = 5;      // 0 generic ... 15 sprint
constexpr uint8_t kName = 6;      // string
}  // namespace course_point

}  // namespace fitprofile
