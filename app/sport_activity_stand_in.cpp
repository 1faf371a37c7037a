/*
 * Answers each activity question from the line itself and keeps no state: the line pointer doubles
 * as the activity, so a non-null line has one, and a split or merge hands back the line the object
 * store made.
 */
#include "app/sport_activity_stand_in.h"

#include "store/objects/line.h"
#include "store/records/object_records.h"

bool SportActivityStandIn_C::HasActivity(const wivLine_C* line) {
    return line != nullptr;
}

std::u16string SportActivityStandIn_C::GetActivityName(const wivLine_C* line) {
    const char16_t* name = line ? wivLine_GetName(line) : nullptr;
    return name ? name : u"";
}

void* SportActivityStandIn_C::DeleteActivity(const wivLine_C* line) {
    return const_cast<wivLine_C*>(line);
}

wivLine_C* SportActivityStandIn_C::SplitActivity(wivWayPoint_C* wp) {
    wivLine_C* added = nullptr;
    return wivLine_SplitAt(wp, &added) ? added : nullptr;
}

wivLine_C* SportActivityStandIn_C::MergeActivities(const std::vector<wivLine_C*>& lines,
                                                   const std::u16string& name, ProgressFn progress,
                                                   void* user) {
    // A callback that returns false at 0 percent ends the merge before the store is touched; its
    // answer to 100 is ignored.
    if (lines.empty() || (progress && !progress(0, user))) return nullptr;
    wivObjList list;
    for (wivLine_C* line : lines) list.AddTail(line);
    wivLine_C* merged = wivLine_Merge(list);
    if (!merged) return nullptr;
    if (!name.empty()) wivLine_SetName(merged, name.c_str());
    if (progress) progress(100, user);
    return merged;
}
