/*
 * Builds the JSON array of lap end marks by matching each lap's end time to a point of the track's
 * profile. The ends are sorted for the lookup, and each mark is then stored through order in the
 * slot of its own lap, so the output follows the laps. Without a profile, or without times in it,
 * the array is empty.
 */
#include "sportviews/activity_lap_ends.h"

#include <algorithm>
#include <vector>

#include "base/json_value.h"
#include "sport/activity/activity_stretches.h"
#include "sport/log/sport_track.h"
#include "sportviews/activity_lap_table.h"
#include "store/objects/waypoint.h"
#include "store/values/c_locale_number.h"
#include "store/values/china_grid.h"

namespace {

std::u16string Wide(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

std::u16string ActivityLapEndsJson(CSportTrack& activity, double splitKm, bool chinaMap) {
    int32_t count = 0;
    const TrackProfilePoint* profile = activity.GetProfile(count);
    if (!profile || count <= 0) return u"[]";
    const std::vector<SportStretch> stretches = SportStretchesOf(activity, splitKm);
    // The places are found in one walk by rising times; the marks keep the laps' order.
    std::vector<size_t> order;
    for (size_t i = 0; i < stretches.size(); ++i) {
        if (stretches[i].end != 0) order.push_back(i);
    }
    // After this sort places[k] and ends[k] belong to the lap order[k]. Ends of 30, 10 and 20 give
    // the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return stretches[a].end < stretches[b].end; });
    std::vector<uint64_t> ends;
    for (size_t i : order) ends.push_back(stretches[i].end);
    const std::vector<SportProfilePlace> places =
        SportPlacesAt(profile, static_cast<size_t>(count), ends);
    const uint64_t first = SportProfileStart(profile, static_cast<size_t>(count));
    // A track without times places no lap on it.
    if (first == 0) return u"[]";
    // A negative elapsed value counts as 0; cast to unsigned and added, it would put last before
    // first.
    const uint64_t last = first + static_cast<uint64_t>(std::max<int64_t>(
                                      0, static_cast<int64_t>(profile[count - 1].elapsed)));
    std::vector<std::u16string> marks(stretches.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const SportStretch& stretch = stretches[order[k]];
        const wivWayPoint_C* point = profile[places[k].point].waypoint;
        // A lap that ends before the track starts, or begins after it ends, ends nowhere on it.
        if (!point || ends[k] < first || stretch.start > last) continue;
        wivGeoPos pos = wivWayPoint_GetGeoPos(point);
        if (!wivGeoPos_IsValid(pos)) continue;
        if (chinaMap) pos = ChinaGrid_ApplyOffset(pos);
        // The number comes from the lap's index, not from the marks written: if the second of
        // three laps is left out, the others still read 1 and 3.
        const std::u16string number = Wide(FormatIntC(static_cast<int64_t>(order[k]) + 1, 1));
        marks[order[k]] = u"{\"lat\":" + Wide(FormatFixedC(pos.lat, 7)) + u",\"lon\":" +
                          Wide(FormatFixedC(pos.lon, 7)) + u",\"label\":" + quvoJsonQuote(number) +
                          u",\"title\":" + quvoJsonQuote(LapEndTitle(stretch.lap < 0, number)) +
                          u"}";
    }
    std::u16string json = u"[";
    for (const std::u16string& mark : marks) {
        if (mark.empty()) continue;
        // A size above 1 means a mark already follows the bracket, so laps left out leave no stray
        // comma.
        if (json.size() > 1) json += u',';
        json += mark;
    }
    return json + u"]";
}
