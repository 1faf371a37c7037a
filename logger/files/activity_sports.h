// The sports of activities by the FIT protocol's numbers: the one set of sport numbers that
// the activities of every file format are told by (ActivitySession::sport), kept apart from the
// rest of the protocol (fit_profile.h) so that the descriptions and the TCX files need no more
// of FIT than these.
#pragma once

namespace fitprofile::sport {

// Values of the sport enum the reader and writers tell apart.
constexpr int kGeneric = 0;
constexpr int kRunning = 1;
constexpr int kCycling = 2;
constexpr int kSwimming = 5;
constexpr int kWalking = 11;
constexpr int kAlpineSkiing = 13;
constexpr int kRowing = 15;
constexpr int kHiking = 17;
constexpr int kMultisport = 18;
constexpr int kEBiking = 21;
constexpr int kMotorcycling = 22;
constexpr int kDriving = 24;

}  // namespace fitprofile::sport
