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
    if (endPlacemark) {
        rest = endPlacemark->GetRestTime(pass);
        return endPlacemark->GetArriveTime(pass);
    }
    rest = 0;
    return route->GetArriveTime();
}

void CPlanSection::StoreArrival(int minutes) {
    if (endPlacemark) {
        endPlacemark->SetArriveTime(pass, minutes);
    } else {
        route->SetArriveTime(minutes);
    }
}

int CPlanSection::ArrivalAfter(int stored, int elapsed, double from, const int* nextArrival) const {
    if (Usable(stored, elapsed)) return stored;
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

int CPlanSection::Finish(int arrivalAfterStart, int elapsed, int start) {
    if (arrivalAfterStart > elapsed) {
        arrival = ClampToInt(int64_t{start} + arrivalAfterStart);
        travel = ClampToInt(int64_t{arrival} - departure);
        StoreArrival(arrivalAfterStart);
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
    int result = 0;
    const int* nextArrival = nullptr;
    for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
        const int arrivalAfterStart =
            link->section->ArrivalAfter(link->stored, elapsed, from, nextArrival);
        result = link->section->Finish(arrivalAfterStart, elapsed, start);
        nextArrival = &result;
    }
    return result;
}

void CPlanSection::SetArrivalClock(int hour, int minute) {
    int64_t clock = int64_t{hour} * 60 + minute;
    // A clock before the departure is on the first day after it that leaves the arrival later.
    if (clock < departure) clock += (int64_t{departure} - clock + 1439) / 1440 * 1440;
    arrival = ClampToInt(clock);
    StoreArrival(ClampToInt(int64_t{arrival} - StartMinute(route)));
}
