#include "planner/plan_section.h"

#include <cstdint>
#include <vector>

#include "planner/place_mark.h"
#include "planner/plan_route.h"
#include "planner/schedule_math.h"

namespace {

constexpr double kDefaultSpeed = 15.0;  // km/h where no later arrival is known
constexpr int kUnmovedTravel = 10;      // minutes given to a section that takes no time

int StartMinute(const CPlanRoute* route) {
    const PlanDateTime start = route->GetStartDateTime();
    return ClampToInt(int64_t{start.hour} * 60 + start.minute);
}

bool Usable(int stored, int elapsed) {
    return stored != 0 && stored > elapsed;
}

}  // namespace

int CPlanSection::ReadStoredArrival() {
    const bool estimated = route->HasEstimates();
    if (endPlacemark) {
        rest = endPlacemark->GetRestTime(pass);
        if (estimated && !endPlacemark->IsUserArriveTime(pass)) return 0;
        return endPlacemark->GetArriveTime(pass);
    }
    rest = 0;
    if (estimated && !route->IsUserArriveTime()) return 0;
    return route->GetArriveTime();
}

void CPlanSection::StoreArrival(int minutes, bool user) {
    // Only a route that estimates tells the user's arrivals from its own.
    const bool mark = route->HasEstimates();
    if (endPlacemark) {
        endPlacemark->SetArriveTime(pass, minutes);
        if (mark && endPlacemark->IsUserArriveTime(pass) != user)
            endPlacemark->SetUserArriveTime(pass, user);
    } else {
        route->SetArriveTime(minutes);
        if (mark && route->IsUserArriveTime() != user) route->SetUserArriveTime(user);
    }
}

int CPlanSection::EstimatedArrival(int elapsed, const int* nextArrival, const CPlanSection& chain,
                                   bool anchored) const {
    const double before = chain.estimateToEnd - chain.estimate;
    const double own = estimateToEnd - before;
    if (anchored && next && nextArrival) {
        const int64_t span = int64_t{*nextArrival} - elapsed;
        const double whole = next->estimateToEnd - before;
        if (span > 0 && whole > 0) {
            return RoundToInt(own / whole * static_cast<double>(span) + elapsed);
        }
    }
    // An estimate is a time to the minute, not a lower bound: 71.98 minutes are 72.
    return RoundToInt(own + elapsed);
}

int CPlanSection::ArrivalAfter(int stored, int elapsed, double from, const int* nextArrival,
                               const CPlanSection& chain, bool anchored) const {
    if (Usable(stored, elapsed)) return stored;
    if (estimate >= 0 && chain.estimate >= 0)
        return EstimatedArrival(elapsed, nextArrival, chain, anchored);
    double speed = kDefaultSpeed;
    if (next && nextArrival) {
        const int64_t span = int64_t{*nextArrival} - elapsed;
        if (span > 0) {
            speed =
                (startDistance + length + next->length - from) * 60.0 / static_cast<double>(span);
            if (!(speed > 0)) speed = kDefaultSpeed;
        }
    }
    return TruncToInt((startDistance + length - from) / speed * 60.0 + elapsed);
}

int CPlanSection::Finish(int arrivalAfterStart, int elapsed, int start, bool anchored) {
    if (arrivalAfterStart > elapsed) {
        arrival = ClampToInt(int64_t{start} + arrivalAfterStart);
        travel = ClampToInt(int64_t{arrival} - departure);
        StoreArrival(arrivalAfterStart, anchored);
        return arrivalAfterStart;
    }
    arrival = ClampToInt(int64_t{departure} + kUnmovedTravel);
    travel = kUnmovedTravel;
    return ClampToInt(int64_t{arrival} - start);
}

int CPlanSection::PropagateArrival(int elapsed, double from) {
    // The arrival waits on the next section's while its own stored one does not hold, and so on
    // down the route: the chain is walked first, then settled from its far end, storing each
    // arrival there first.
    struct Link {
        CPlanSection* section;
        int stored;
    };
    std::vector<Link> chain;
    for (CPlanSection* s = this; s; s = s->next) {
        const int stored = s->ReadStoredArrival();
        chain.push_back({s, stored});
        if (Usable(stored, elapsed)) break;
    }
    const int start = StartMinute(route);
    const bool anchored = Usable(chain.back().stored, elapsed);
    int result = 0;
    const int* nextArrival = nullptr;
    for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
        const int arrivalAfterStart =
            link->section->ArrivalAfter(link->stored, elapsed, from, nextArrival, *this, anchored);
        result =
            link->section->Finish(arrivalAfterStart, elapsed, start, Usable(link->stored, elapsed));
        nextArrival = &result;
    }
    return result;
}

void CPlanSection::SetArrivalClock(int hour, int minute) {
    int64_t clock = int64_t{hour} * 60 + minute;
    // A clock before the departure is on the first day after it that leaves the arrival later.
    if (clock < departure) clock += (int64_t{departure} - clock + 1439) / 1440 * 1440;
    arrival = ClampToInt(clock);
    StoreArrival(ClampToInt(int64_t{arrival} - StartMinute(route)), true);
}
