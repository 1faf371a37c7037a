/*
 * Prepares a destination list of a chosen size and measures how the cost of work on it grows.
 * OpenProject comes first, since GrowTo adds to the one DestinationDB instance that it sets up.
 * BestOfRounds then times work at one size, and ReportGrowth compares two such times after
 * dividing each by its number of destinations.
 */
#include "bench/destination_bench.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/workspace_bench.h"
#include "panels/destination_db.h"
#include "platform/utf16.h"

namespace destbench {

namespace {

const std::vector<std::u16string> kCategories = {u"default", u"Venues",         u"Restaurants",
                                                 u"Hotels",  u"Transportation", u"Others"};
const char16_t* const kTags[] = {u"food", u"Old Town", u"view", u"museum", u"harbour"};

}  // namespace

const std::vector<std::u16string>& Categories() {
    return kCategories;
}

bool OpenProject(const std::string& folder) {
    if (!benchworkspace::Open(folder) || !benchworkspace::NewProject(u"Trip")) return false;
    DestinationDB::Instance().Init(kCategories, false);
    return true;
}

void GrowTo(int count) {
    DestinationDB& dests = DestinationDB::Instance();
    std::vector<DestEntry*> entries;
    // Starts at the present length, so a later call adds just what is missing and goes on with the
    // numbering: from 100 to 150 it adds Place 100 to Place 149.
    for (int i = dests.ListEntries(entries); i < count; ++i) {
        const std::u16string n = platform::FromUtf8(std::to_string(i));
        // The two tags differ for every i, as they lie two apart in a list of five: i = 4 gives
        // harbour and Old Town.
        const std::u16string tags = std::u16string(kTags[i % 5]) + u"," + kTags[(i + 2) % 5];
        dests.AddNew(u"Place " + n, kCategories[static_cast<size_t>(i % 6)], tags, i % 6,
                     u"Brief " + n, u"About place " + n, 47.0 + i * 1e-4, 8.5 + i * 1e-4);
    }
}

Timing BestOfRounds(int rounds, int size, const std::function<Timing(int repeats)>& work,
                    int perRound) {
    // size must not be 0. With the default perRound, 1000 destinations give 200 repeats, and a
    // size above 200000 still gets one.
    const int repeats = std::max(1, perRound / size);
    Timing best{1e30, 1e30};
    for (int r = 0; r < rounds; ++r) {
        const Timing t = work(repeats);
        if (t.cpu < 0) return t;
        best = {std::min(best.wall, t.wall), std::min(best.cpu, t.cpu)};
    }
    return {best.wall / repeats, best.cpu / repeats};
}

bool ReportGrowth(const char* title, int small, const Timing& few, int large, const Timing& many,
                  double limit) {
    // Microseconds: 0.02 s for 1000 destinations is 20 each, 0.5 s for 10000 is 50 each, a growth
    // of 2.5.
    const double fewEach = few.cpu * 1e6 / small;
    const double manyEach = many.cpu * 1e6 / large;
    std::printf("%s\n", title);
    std::printf("  destinations   wall        cpu        us a destination (cpu)\n");
    std::printf("  %12d   %7.4f s   %7.4f s   %7.2f\n", small, few.wall, few.cpu, fewEach);
    std::printf("  %12d   %7.4f s   %7.4f s   %7.2f\n", large, many.wall, many.cpu, manyEach);
    const double growth = manyEach / fewEach;
    const bool met = growth <= limit;
    std::printf("cost a destination, %d over %d: %.2f (target <= %.1f): %s\n", large, small, growth,
                limit, met ? "met" : "MISSED");
    return met;
}

}  // namespace destbench
