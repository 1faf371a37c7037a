// The sport log until the program has one: every track line is its own activity, named as the
// line. Splitting cuts the line and merging joins the lines in the object store; removing an
// activity leaves nothing to remove but the line, which is the caller's.
#pragma once

#include "app/sport_activity_link.h"

class SportActivityStandIn_C : public SportActivityLink_A {
  public:
    bool HasActivity(const wivLine_C* line) override;
    std::u16string GetActivityName(const wivLine_C* line) override;
    void* DeleteActivity(const wivLine_C* line) override;
    wivLine_C* SplitActivity(wivWayPoint_C* wp) override;
    wivLine_C* MergeActivities(const std::vector<wivLine_C*>& lines, const std::u16string& name,
                               ProgressFn progress, void* user) override;
};
