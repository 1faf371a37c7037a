// Helpers of the line tests: an open project in a temporary folder, lines made from lists of
// positions, and a full check of a line's segment tree against its chain.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "store/objects/line.h"
#include "store/objects/line_segment.h"
#include "store/objects/type_record.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/values/geo_box.h"
#include "tests/support/test_files.h"

namespace linetest {

inline std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

inline wivGeoPos Pos(double lon, double lat, double alt = 100) {
    wivGeoPos p;
    wivGeoPos_Set(p, lon, lat, alt);
    return p;
}

inline wivPoint Px(int32_t x, int32_t y) {
    wivPoint p;
    wivPoint_Set(p, x, y);
    return p;
}

// An open project with a line type.
struct Project {
    testsupport::TempFolder dir;
    std::u16string path = U16(dir.File("ulvouser.poi"));
    wivProjectDB db;
    wivType_C* type = nullptr;

    Project() { Open(); }
    void Open() {
        EXPECT_TRUE(wivProjectDB_Open(&db, path.c_str()));
        type = static_cast<wivType_C*>(wivStore_FirstObject(db.GetStore(), kKindTypeD));
        if (!type) {
            type = wivStore_CreateType(db.GetStore(), u"Track", u"track.png", nullptr, nullptr,
                                       kKindLine, false);
        }
    }
    // Commits, closes and opens the file again.
    void Reopen() {
        wivProjectDB_Commit(&db);
        Open();
    }
    wivStore* store() { return db.GetStore(); }

    wivLine_C* NewLine(const char16_t* name = u"Track") {
        return wivLine_Create(&db, name, type, nullptr, nullptr);
    }
    // Appends waypoints at the positions; the map position follows the geographic one.
    std::vector<wivWayPoint_C*> Append(wivLine_C* line,
                                       const std::vector<std::pair<double, double>>& at) {
        std::vector<wivWayPoint_C*> out;
        for (const auto& [lon, lat] : at) {
            wivNewWayPoint made{line, Px(int32_t(lon * 1000), int32_t(lat * 1000)), Pos(lon, lat)};
            made.order = int32_t(out.size());
            wivWayPoint_C* wp = wivWayPoint_Create(&db, made, nullptr);
            EXPECT_NE(nullptr, wp);
            out.push_back(wp);
        }
        return out;
    }
};

// Positions of a wandering track of n points around (lon, lat).
inline std::vector<std::pair<double, double>> Wander(size_t n, unsigned seed, double lon = 8.5,
                                                     double lat = 47.3) {
    std::vector<std::pair<double, double>> out;
    unsigned s = seed;
    double heading = 0;
    for (size_t i = 0; i < n; ++i) {
        s = s * 1103515245u + 12345u;
        heading += ((s >> 16) % 1000) / 1000.0 - 0.5;
        lon += 0.0003 * std::cos(heading);
        lat += 0.0002 * std::sin(heading);
        out.emplace_back(lon, lat);
    }
    return out;
}

inline std::vector<wivWayPoint_C*> ChainOf(const wivLine_C* line) {
    std::vector<wivWayPoint_C*> chain;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp; wp = wivWayPoint_GetNext(wp, -1)) {
        chain.push_back(wp);
        if (wp->m_id == line->fLstWPID || chain.size() > 10000000) break;
    }
    return chain;
}

inline double ChainLength(const std::vector<wivWayPoint_C*>& chain, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from + 1; i <= to && i < chain.size(); ++i) {
        // Legs to or from a point without a position have no length.
        if (!IsValidLonLat(chain[i - 1]->fLongitude, chain[i - 1]->fLatitude) ||
            !IsValidLonLat(chain[i]->fLongitude, chain[i]->fLatitude))
            continue;
        sum += GeoDistanceKm(chain[i - 1]->fLongitude, chain[i - 1]->fLatitude,
                             chain[i]->fLongitude, chain[i]->fLatitude);
    }
    return sum;
}

inline bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

// Everything the tree of a line must say about its chain: leaves that cover the chain in order
// and share their boundaries, the owner of every waypoint, counts, lengths, and every cached box
// that claims to be valid equal to the box of its waypoints.
inline void ExpectTreeMatchesChain(wivLine_C* line) {
    SCOPED_TRACE(testing::Message() << "line " << line->m_id);
    std::vector<wivWayPoint_C*> chain = ChainOf(line);
    EXPECT_EQ(int(chain.size()), wivLine_CountWayPoints(line));
    wivSegment* group = wivLine_GetGroup(line);
    ASSERT_NE(nullptr, group);
    if (chain.empty()) {
        EXPECT_EQ(nullptr, group->m_firstChild);
        return;
    }
    size_t pos = 0;
    int leaves = 0;
    for (wivSegment* leaf = group->m_firstChild; leaf; leaf = leaf->m_next, ++leaves) {
        SCOPED_TRACE(testing::Message() << "leaf " << leaves);
        ASSERT_EQ(group, leaf->m_parent);
        ASSERT_LT(pos, chain.size());
        ASSERT_EQ(chain[pos], leaf->m_firstWP) << "leaves must share their boundaries";
        size_t end = pos;
        while (end < chain.size() && chain[end] != leaf->m_lastWP) ++end;
        ASSERT_LT(end, chain.size()) << "the leaf's last waypoint is not on the chain";
        EXPECT_EQ(int(end - pos + 1), leaf->m_wpCount);
        EXPECT_TRUE(Near(ChainLength(chain, pos, end), wivSegment_GetLength(leaf)));
        for (size_t i = pos; i <= end; ++i) {
            const bool boundary = i == end && leaf->m_next;
            if (!boundary) {
                EXPECT_EQ(leaf, chain[i]->m_leaf) << "waypoint " << i;
            }
        }
        if (leaf->m_boundsValid) {
            wivSegment probe;
            wivSegment_Init(&probe, false, true);
            for (size_t i = pos; i <= end; ++i) wivSegment_ExtendBy(&probe, chain[i]);
            EXPECT_EQ(probe.m_minLon, leaf->m_minLon);
            EXPECT_EQ(probe.m_maxLon, leaf->m_maxLon);
            EXPECT_EQ(probe.m_minLat, leaf->m_minLat);
            EXPECT_EQ(probe.m_maxLat, leaf->m_maxLat);
        }
        pos = end;
        if (!leaf->m_next) {
            EXPECT_EQ(chain.size() - 1, end);
        }
    }
    EXPECT_EQ(leaves, group->m_childCount);
    EXPECT_TRUE(Near(ChainLength(chain, 0, chain.size() - 1), wivLine_GetLength(line, true)));
    wivGeoBox box;
    wivLine_GetBounds(line, box);
    wivGeoBox exact;
    for (const wivWayPoint_C* wp : chain) {
        if (wivGeoPos_IsValid(wivWayPoint_GetGeoPos(wp)))
            wivGeoBox_ExtendByPoint(exact, wp->fLongitude, wp->fLatitude);
    }
    EXPECT_EQ(exact.min.lon, box.min.lon);
    EXPECT_EQ(exact.min.lat, box.min.lat);
    EXPECT_EQ(exact.max.lon, box.max.lon);
    EXPECT_EQ(exact.max.lat, box.max.lat);
}

}  // namespace linetest
