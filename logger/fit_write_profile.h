// The numbers of the FIT protocol that the FIT writers (fit_writer.h) use beyond those of the
// reader (fit_profile.h, whose namespace fitprofile they use for the rest): the messages a file
// writes about itself and its summaries, their fields, and the values of the enums written, as
// the protocol's published profile gives them. A namespace of their own, so that the reader's
// profile may take any of them up without the two clashing.
#pragma once

#include <cstdint>

#include "logger/fit_profile.h"

namespace fitwrite {

constexpr uint16_t kProtocolVersion = 0x20;  // 2.0
constexpr uint16_t kProfileVersion = 2132;   // 21.32
constexpr uint8_t kMessageIndexField = 254;

// Global numbers of the messages only the writers make.
constexpr uint16_t kDeviceInfo = 23;
constexpr uint16_t kActivity = 34;

// The maker number of a program or device that has none of its own.
constexpr int kDevelopmentManufacturer = 255;

namespace sport {
constexpr int kGeneric = 0;
constexpr int kAlpineSkiing = 13;
constexpr int kRowing = 15;
constexpr int kMultisport = 18;
}  // namespace sport

namespace device_info {
constexpr uint8_t kDeviceIndex = 0;  // 0: the device that made the file
constexpr uint8_t kManufacturer = 2;
constexpr uint8_t kSoftwareVersion = 5;  // scale 100
constexpr uint8_t kSourceType = 25;      // 5: local
constexpr uint8_t kProductName = 27;     // string
constexpr int kCreator = 0;
constexpr int kLocalSource = 5;
}  // namespace device_info

namespace event {
constexpr int kSessionEvent = 8;
constexpr int kLapEvent = 9;
constexpr int kActivityEvent = 26;
}  // namespace event

// The fields of a lap the writers give beyond those of fitprofile::lap.
namespace lap {
constexpr uint8_t kEvent = 0;
constexpr uint8_t kEventType = 1;
constexpr uint8_t kStartPositionLat = 3;
constexpr uint8_t kStartPositionLong = 4;
constexpr uint8_t kTotalElapsedTime = 7;  // scale 1000, s
constexpr uint8_t kTotalTimerTime = 8;    // scale 1000, s
constexpr uint8_t kTotalDistance = 9;     // scale 100, m
constexpr uint8_t kTotalCalories = 11;    // kcal
constexpr uint8_t kAvgSpeed = 13;         // scale 1000, m/s
constexpr uint8_t kMaxSpeed = 14;
constexpr uint8_t kAvgHeartRate = 15;
constexpr uint8_t kMaxHeartRate = 16;
constexpr uint8_t kAvgCadence = 17;
constexpr uint8_t kMaxCadence = 18;
constexpr uint8_t kAvgPower = 19;
constexpr uint8_t kMaxPower = 20;
constexpr uint8_t kTotalAscent = 21;  // m
constexpr uint8_t kTotalDescent = 22;
constexpr uint8_t kLapTrigger = 24;
constexpr uint8_t kSubSport = 39;
}  // namespace lap

// The fields of a session the writers give beyond those of fitprofile::session.
namespace session {
constexpr uint8_t kEvent = 0;
constexpr uint8_t kEventType = 1;
constexpr uint8_t kStartPositionLat = 3;
constexpr uint8_t kStartPositionLong = 4;
constexpr uint8_t kTotalElapsedTime = 7;
constexpr uint8_t kTotalTimerTime = 8;
constexpr uint8_t kTotalCalories = 11;
constexpr uint8_t kAvgSpeed = 14;
constexpr uint8_t kMaxSpeed = 15;
constexpr uint8_t kAvgHeartRate = 16;
constexpr uint8_t kMaxHeartRate = 17;
constexpr uint8_t kAvgCadence = 18;
constexpr uint8_t kMaxCadence = 19;
constexpr uint8_t kAvgPower = 20;
constexpr uint8_t kMaxPower = 21;
constexpr uint8_t kTotalAscent = 22;
constexpr uint8_t kTotalDescent = 23;
constexpr uint8_t kFirstLapIndex = 25;
constexpr uint8_t kNumLaps = 26;
constexpr uint8_t kTrigger = 28;  // 0: the activity ended
}  // namespace session

namespace activity {
constexpr uint8_t kTotalTimerTime = 0;  // scale 1000, s
constexpr uint8_t kNumSessions = 1;
constexpr uint8_t kType = 2;  // 0 manual, 1 auto multisport
constexpr uint8_t kEvent = 3;
constexpr uint8_t kEventType = 4;
}  // namespace activity

namespace course_point {
constexpr uint8_t kDistance = 4;  // scale 100, m
constexpr uint8_t kType = 5;      // 0 generic ... 15 sprint
}  // namespace course_point

// The scale of the times of laps, sessions and the activity.
constexpr double kTimeScale = 1000;

}  // namespace fitwrite
