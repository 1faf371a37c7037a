/*
 * Translates between the JSON of the map page and the planner's routing structs, in both
 * directions. ReadRoutingQuestion takes a question whole or not at all; the key and sequence it
 * puts in the job go back to the page through RoutingAnswerText. Reading a finished route is more
 * lenient: ReadFailedLegs drops a bad entry and goes on. AddFailure writes the failure members for
 * both texts, so the two stay alike.
 */
#include "planner/plan_routing_args.h"

#include <cmath>

#include "base/json_value.h"
#include "planner/plan_map_args.h"
#include "planner/routing/routing_protocol.h"
#include "platform/utf16.h"
#include "store/values/geo_pos.h"

namespace {

constexpr size_t kLongestKey = 64;
constexpr size_t kMostLegs = 1000;

// The failure's members of a leg: its reason, the end off the roads for kNoRoad, its message.
void AddFailure(quvoJsonValue_C& item, RouteFailure failure, int end,
                const std::u16string& message) {
    item.ObjectAdd(u"Reason", new quvoJsonValue_C(RoutingFailureWord(failure)));
    // Only this reason concerns one end of the leg; an end other than 1 is written as 0.
    if (failure == RouteFailure::kNoRoad) {
        auto* waypoint = new quvoJsonValue_C();
        waypoint->SetInt64(end == 1 ? 1 : 0);
        item.ObjectAdd(u"Waypoint", waypoint);
    }
    item.ObjectAdd(u"Message", new quvoJsonValue_C(message));
}

}  // namespace

bool ReadRoutingQuestion(const quvoJsonValue_C& arg, RoutingJob* job) {
    const quvoJsonValue_C* key = PageMember(arg, u"Key");
    const quvoJsonValue_C* quickest = PageMember(arg, u"Quickest");
    const quvoJsonValue_C* legs = PageMember(arg, u"Legs");
    const quvoJsonArray* items = legs ? legs->GetArray() : nullptr;
    double seq = 0;
    // Seq stays within 9e15, just under 2^53, so whole numbers are exact in the double and fit the
    // long long they are cast to below.
    if (!key || !key->GetStringPtr() || key->GetStringPtr()->size() > kLongestKey ||
        !PageNumber(arg, u"Seq", seq) || std::fabs(seq) > 9e15 || !items || items->empty() ||
        items->size() > kMostLegs) {
        return false;
    }
    // Filled apart and moved to the caller only at the end: a bad third leg returns false with
    // *job untouched.
    RoutingJob read;
    read.key = platform::ToUtf8(*key->GetStringPtr());
    read.sequence = static_cast<long long>(seq);
    const std::string profile = platform::ToUtf8(PageText(arg, u"Profile"));
    if (!IsRoutingProfile(profile)) return false;
    // A missing Quickest, or one that is not a literal, counts as false and does not reject the
    // question.
    const bool fast = quickest && quickest->GetType() == kJsonLiteral && quickest->GetInt64(0) != 0;
    for (const auto& item : *items) {
        std::vector<wivGeoPos> ends;
        // One bad leg rejects the question instead of being skipped, so leg i of the job is leg i
        // of the page.
        if (!ReadPagePoints(item.get(), ends) || ends.size() != 2) return false;
        RouteRequest request;
        request.profile = profile;
        request.quickest = fast;
        request.from = {ends[0].lat, ends[0].lon};
        request.to = {ends[1].lat, ends[1].lon};
        read.legs.push_back(request);
    }
    *job = std::move(read);
    return true;
}

std::u16string RoutingAnswerText(const RoutingJob& job, const std::vector<RouteLeg>& legs,
                                 const std::vector<std::u16string>& messages) {
    quvoJsonValue_C answer(kJsonObject);
    answer.ObjectAdd(u"Key", new quvoJsonValue_C(platform::FromUtf8(job.key)));
    auto* seq = new quvoJsonValue_C();
    seq->SetInt64(static_cast<int64_t>(job.sequence));
    answer.ObjectAdd(u"Seq", seq);
    auto* list = new quvoJsonValue_C(kJsonArray);
    answer.ObjectAdd(u"Legs", list);
    for (size_t i = 0; i < legs.size(); ++i) {
        const RouteLeg& leg = legs[i];
        auto* item = new quvoJsonValue_C(kJsonObject);
        list->ArrayAppend(item);
        auto* ok = new quvoJsonValue_C();
        ok->SetBool(leg.failure == RouteFailure::kNone);
        item->ObjectAdd(u"Ok", ok);
        if (leg.failure != RouteFailure::kNone) {
            // messages runs parallel to legs, successes included; past its end the message is
            // empty.
            AddFailure(*item, leg.failure, leg.waypoint,
                       i < messages.size() ? messages[i] : std::u16string());
            continue;
        }
        auto* path = new quvoJsonValue_C(kJsonArray);
        for (const RoutePoint& p : leg.path) {
            auto* point = new quvoJsonValue_C(kJsonArray);
            point->ArrayAppend(new quvoJsonValue_C(p.lat));
            point->ArrayAppend(new quvoJsonValue_C(p.lon));
            path->ArrayAppend(point);
        }
        item->ObjectAdd(u"Path", path);
        item->ObjectAdd(u"Km", new quvoJsonValue_C(leg.distanceKm));
        item->ObjectAdd(u"Minutes", new quvoJsonValue_C(leg.minutes));
    }
    return answer.ToString(nullptr, true);
}

bool ReadRoutedRoute(const quvoJsonValue_C& arg, std::string* profile, int* speedKmh) {
    *profile = platform::ToUtf8(PageText(arg, u"Profile"));
    // *profile is overwritten even when this returns false; *speedKmh is then left as it was.
    if (!IsRoutingProfile(*profile)) return false;
    double km = 0, minutes = 0;
    *speedKmh = 0;
    // 30 km in 45 minutes give 30 / 45 * 60 = 40 km/h. The limits apply before rounding: 0.2
    // becomes 1, which keeps a told speed apart from the 0 for none.
    if (PageNumber(arg, u"Km", km) && PageNumber(arg, u"Minutes", minutes) && km > 0 &&
        minutes > 0) {
        *speedKmh =
            static_cast<int>(std::lround(std::max(1.0, std::min(km / minutes * 60, 1000.0))));
    }
    return true;
}

std::vector<PlanFailedLeg> ReadFailedLegs(const quvoJsonValue_C& arg, size_t legCount) {
    std::vector<PlanFailedLeg> legs;
    const quvoJsonValue_C* list = PageMember(arg, u"FailedLegs");
    const quvoJsonArray* items = list ? list->GetArray() : nullptr;
    if (!items) return legs;
    for (const auto& item : *items) {
        double index = -1, end = -1;
        // The index is checked as a double, before the cast: with 3 legs 0, 1 and 2 pass, while 3,
        // -1 and 1.5 are dropped.
        if (!item->GetObjectMap() || !PageNumber(*item, u"Leg", index) || index < 0 ||
            index >= static_cast<double>(legCount) || index != std::floor(index)) {
            continue;
        }
        PlanFailedLeg leg;
        leg.leg = static_cast<int>(index);
        const std::string word = platform::ToUtf8(PageText(*item, u"Reason"));
        if (!RoutingFailureOfWord(word, &leg.failure) || leg.failure == RouteFailure::kNone)
            continue;
        if (leg.failure == RouteFailure::kNoRoad) {
            if (!PageNumber(*item, u"Waypoint", end) || (end != 0 && end != 1)) continue;
            leg.end = static_cast<int>(end);
        }
        // Keeps the list strictly ascending by dropping, not sorting: legs 0, 2, 1, 2, 3 give 0,
        // 2, 3. Entries dropped above do not count here.
        if (!legs.empty() && legs.back().leg >= leg.leg) continue;
        legs.push_back(leg);
    }
    return legs;
}

std::u16string FailedLegsPageText(const std::vector<PlanFailedLeg>& legs,
                                  const std::vector<std::u16string>& messages) {
    // Most routes have none: no serializer for an empty list.
    if (legs.empty()) return u"[]";
    quvoJsonValue_C list(kJsonArray);
    for (size_t i = 0; i < legs.size(); ++i) {
        auto* item = new quvoJsonValue_C(kJsonObject);
        list.ArrayAppend(item);
        auto* index = new quvoJsonValue_C();
        index->SetInt64(legs[i].leg);
        item->ObjectAdd(u"Leg", index);
        // Messages go by position in legs, not by leg number: failed legs 2 and 5 take messages[0]
        // and messages[1].
        AddFailure(*item, legs[i].failure, legs[i].end,
                   i < messages.size() ? messages[i] : std::u16string());
    }
    return list.ToString(nullptr, true);
}
