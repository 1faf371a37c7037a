// The string ids of the track list pane, its grids and its dialogs.
#pragma once

#include <cstdint>

constexpr uint32_t kStrMustGiveName = 21;         // "You must give a name."
constexpr uint32_t kStrEnterName = 27;            // "<Enter Name>"
constexpr uint32_t kStrColor = 246;               // "Color"
constexpr uint32_t kStrRename = 248;              // "Rename"
constexpr uint32_t kStrOldName = 249;             // "Old Name:"
constexpr uint32_t kStrNewName = 250;             // "New Name:"
constexpr uint32_t kStrLineWidth = 251;           // "Line Width"
constexpr uint32_t kStrSelectTracksToRead = 254;  // "Please select the tracks read from the
constexpr uint32_t kStrTrackProperties = 270;     // "Track properties:"
constexpr uint32_t kStrPlay = 349;                // "Play"
constexpr uint32_t kStrStop = 350;                // "Stop"
constexpr uint32_t kStrTimeLabel = 351;           // "Time:"
constexpr uint32_t kStrPhotoSlideShow = 352;      // "Photo Slide Show"
constexpr uint32_t kStrSpeedVeryFast = 353;       // "Very fast"; 354 to 357 follow
constexpr uint32_t kStrSpeedNormal = 355;         // "Normal"
constexpr uint32_t kStrUserDefinedDatum = 606;    // "User define coordinate datum"
constexpr uint32_t kStrUserDefinedFormat = 605;   // "User define coordinate format"
constexpr uint32_t kStrUserDefined = 646;         // "User Defined..."
constexpr uint32_t kStrCentralMeridian = 647;     // "Central Meridian"; 648 to 651 follow
constexpr uint32_t kStrTripDist = 669;            // "Trip Dist."
constexpr uint32_t kStrTripTime = 670;            // "Trip Time"
