#include "app/sport_activity_link.h"

#include "app/sport_activity_stand_in.h"

namespace {

// Not deleted here, so it must outlive its use.
SportActivityLink_A* g_sportLog = nullptr;

}  // namespace

SportActivityLink_A::~SportActivityLink_A() = default;

void SetSportActivityLink(SportActivityLink_A* sportLog) {
    g_sportLog = sportLog;
}

SportActivityLink_A& GetSportActivityLink() {
    // Built on the first call, even with a sport log installed.
    static SportActivityStandIn_C standIn;
    return g_sportLog ? *g_sportLog : standIn;
}
