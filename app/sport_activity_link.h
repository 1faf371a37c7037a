// The sport log's activities as the track commands change them. An activity is made from one
// track line, so the commands name activities by their lines; the sport log lives above the
// command layer and installs itself here at start-up. Until one is installed the stand-in
// serves (sport_activity_stand_in.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct wivLine_C;
struct wivWayPoint_C;

// Event codes of the sport bus (GetSportEventTrigger) that the track commands fire.
constexpr int32_t kSportEvtActivityChanged = 1002;
// The operation of kSportEvtActivityChanged for a removed activity.
constexpr int32_t kSportActivityRemoved = 2;

// The payload of kSportEvtActivityChanged.
struct SportActivityEvent_S {
    int32_t operation;
    // The activity as the sport log handed it out; after a removal only its identity counts.
    void* activity;
};

class SportActivityLink_A {
  public:
    // The percent done; false stops the work.
    using ProgressFn = bool (*)(int32_t percent, void* user);

    virtual ~SportActivityLink_A();

    // Whether an activity was made from the line.
    virtual bool HasActivity(const wivLine_C* line) = 0;
    // The name of the line's activity; empty when it has none.
    virtual std::u16string GetActivityName(const wivLine_C* line) = 0;
    // Removes the line's activity from its user and from the sport log; the line stays. The
    // removed activity, for the sport bus; null when the line had none.
    virtual void* DeleteActivity(const wivLine_C* line) = 0;
    // Cuts the activity of the waypoint's line at the waypoint: the part after it becomes a new
    // line with a new activity, and both activities' statistics are computed again. The new
    // line; null when the line has no activity or cannot be cut there.
    virtual wivLine_C* SplitActivity(wivWayPoint_C* wp) = 0;
    // Merges the activities of the lines into one activity of that name over one line, which is
    // returned; the activities merged are gone, their lines other than the result are the
    // caller's to delete. Null when nothing was merged.
    virtual wivLine_C* MergeActivities(const std::vector<wivLine_C*>& lines,
                                       const std::u16string& name, ProgressFn progress,
                                       void* user) = 0;
};

// The sport log in use: the installed one, else the stand-in.
void SetSportActivityLink(SportActivityLink_A* sportLog);
SportActivityLink_A& GetSportActivityLink();
