// The routing helper as the planner runs it: over good data it answers as the engine does; over
// damaged data (cut short, or a header that disagrees with its ways), profiles with markup, a
// folder without data or no folder it says why, and the asker goes on. The thread that asks it
// keeps the last place of a dragged point only.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <thread>

#include "planner/routing/routing_protocol.h"
#include "planner/routing/routing_service.h"
#include "tests/planner_routing/road_network.h"
#include "tests/support/test_files.h"

namespace routingtest {
namespace {

namespace fs = std::filesystem;

class RoutingProcessTest : public TownDataTest {
  protected:
    static CRoutingProcess::Options Options(const std::string& dataFolder) {
        CRoutingProcess::Options options;
        options.helper = testsupport::BuildFile("Kalvermont/Kalvermont_routing");
        options.dataFolder = dataFolder;
        // Damaged data may keep the library busy for ever: a test waits this long for it.
        options.timeLimitMs = 10000;
        return options;
    }
    RouteRequest Leg(const char* profile, std::pair<int, int> from, std::pair<int, int> to) {
        RouteRequest request;
        request.profile = profile;
        request.from = town->At(from.first, from.second);
        request.to = town->At(to.first, to.second);
        return request;
    }
    // A copy of the town's data with one file cut to the given share of its size.
    std::string CutCopy(const std::string& name, const char* file, double share) {
        const fs::path copy = fs::path(folder->path()) / name;
        fs::create_directories(copy);
        for (const char* f : CRoutingEngine::kDataFiles)
            fs::copy_file(fs::path(*data) / f, copy / f, fs::copy_options::overwrite_existing);
        fs::resize_file(copy / file, static_cast<uintmax_t>(fs::file_size(copy / file) * share));
        return copy.string();
    }
    // A whole copy of the town's data with bytes of one file overwritten at the offset.
    std::string DamagedCopy(const std::string& name, const char* file, size_t offset,
                            const std::string& bytes) {
        const std::string copy = CutCopy(name, file, 1);
        std::string content = testsupport::ReadBytes(copy + "/" + file);
        content.replace(offset, bytes.size(), bytes);
        EXPECT_TRUE(testsupport::WriteBytes(copy + "/" + file, content));
        return copy;
    }
};

TEST_F(RoutingProcessTest, HelperAnswersLegAfterLeg) {
    CRoutingProcess process(Options(*data));
    const RouteLeg first = process.Route(Leg("foot", {0, 4}, {1, 3}));
    ASSERT_EQ(first.failure, RouteFailure::kNone);
    EXPECT_GE(first.path.size(), 3u);
    EXPECT_NEAR(first.path.front().lat, town->At(0, 4).lat, 1e-5);
    EXPECT_NEAR(first.path.back().lon, town->At(1, 3).lon, 1e-5);
    RouteRequest quickest = Leg("motorcar", {7, 4}, {5, 4});
    quickest.quickest = true;
    const RouteLeg second = process.Route(quickest);
    ASSERT_EQ(second.failure, RouteFailure::kNone);
    EXPECT_GT(second.distanceKm, 0.7);
    RouteRequest far = Leg("foot", {0, 0}, {0, 0});
    far.to = {kLat0 + 0.3, kLon0};
    EXPECT_EQ(process.Route(far).failure, RouteFailure::kNoRoad);
    EXPECT_EQ(process.Route(Leg("hiking", {0, 0}, {7, 0})).failure, RouteFailure::kNone);
    // One helper for them all.
    EXPECT_EQ(process.GetStartCount(), 1);
}

TEST_F(RoutingProcessTest, DamagedDataAndProfilesAreToldAndTheAskerGoesOn) {
    const std::string markup = folder->File("profiles.xml");
    ASSERT_TRUE(testsupport::WriteBytes(
        markup,
        "<?xml version=\"1.0\"?>\n<routino-profiles><profile name=\"<b>foot</b>\" "
        "transport=\"foot\"><script>alert(1)</script></profile></routino-profiles>\n"));
    const std::string html = folder->File("page.xml");
    ASSERT_TRUE(testsupport::WriteBytes(html, "<html><body><h1>Not profiles</h1></body></html>"));
    const fs::path empty = fs::path(folder->path()) / "empty";
    fs::create_directories(empty);
    const struct {
        const char* name;
        std::string dataFolder;
        std::string profiles;
        RouteFailure failure;
    } cases[] = {
        {"no folder named", "", CRoutingEngine::kInstalledProfiles, RouteFailure::kNoData},
        {"nothing made yet", empty.string(), CRoutingEngine::kInstalledProfiles,
         RouteFailure::kNoData},
        {"nodes cut to nothing", CutCopy("cut0", "nodes.mem", 0),
         CRoutingEngine::kInstalledProfiles, RouteFailure::kBadData},
        {"ways cut to nothing", CutCopy("cut1", "ways.mem", 0), CRoutingEngine::kInstalledProfiles,
         RouteFailure::kBadData},
        // The header of the ways says which traffic they allow (16 bits at 6): none, or not on
        // foot, makes the library find the profiles unfit for the data.
        {"ways' header allows no traffic", DamagedCopy("allow0", "ways.mem", 6, {'\0', '\0'}),
         CRoutingEngine::kInstalledProfiles, RouteFailure::kBadData},
        {"ways' header allows none on foot", DamagedCopy("allow1", "ways.mem", 6, {'\xfe', '\x03'}),
         CRoutingEngine::kInstalledProfiles, RouteFailure::kBadData},
        {"profiles with markup", *data, markup, RouteFailure::kBadProfiles},
        {"a page for profiles", *data, html, RouteFailure::kBadProfiles},
        {"no profiles file", *data, folder->File("none.xml"), RouteFailure::kBadProfiles},
    };
    // Without its helper program the planner is not whole: told as such, not as bad data.
    {
        CRoutingProcess::Options options = Options(*data);
        options.helper = folder->File("no-such-helper");
        CRoutingProcess process(options);
        EXPECT_EQ(process.Route(Leg("foot", {0, 0}, {1, 1})).failure, RouteFailure::kNoEngine);
        EXPECT_EQ(process.Route(Leg("foot", {0, 0}, {1, 1})).failure, RouteFailure::kNoEngine);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRoutingProcess::Options options = Options(c.dataFolder);
        options.profilesFile = c.profiles;
        CRoutingProcess process(options);
        EXPECT_EQ(process.Route(Leg("foot", {0, 0}, {1, 1})).failure, c.failure);
        // The failure lasts: the helper is not started again for every leg.
        const int starts = process.GetStartCount();
        EXPECT_EQ(process.Route(Leg("bicycle", {0, 0}, {1, 1})).failure, c.failure);
        EXPECT_EQ(process.GetStartCount(), starts);
        // Named anew, good data routes again.
        process.Reset(Options(*data));
        EXPECT_EQ(process.Route(Leg("foot", {0, 0}, {1, 1})).failure, RouteFailure::kNone);
    }
}

// Files cut part way would make the library read past their ends or route over what is left:
// each is told as damaged data, in time, and the asker goes on.
TEST_F(RoutingProcessTest, TruncatedDatabaseIsToldAsDamaged) {
    for (const char* file : CRoutingEngine::kDataFiles) {
        for (double share : {0.5, 0.9, 0.999}) {
            SCOPED_TRACE(std::string(file) + " cut to " + std::to_string(share));
            const std::string cut =
                CutCopy(std::string("cut-") + file + std::to_string(share), file, share);
            CRoutingProcess process(Options(cut));
            const RouteLeg leg = process.Route(Leg("motorcar", {0, 1}, {7, 3}));
            EXPECT_EQ(leg.failure, RouteFailure::kBadData);
            EXPECT_TRUE(leg.path.empty());
        }
    }
    // A file grown past its end is no file of the library's either.
    const std::string grown = CutCopy("grown", "segments.mem", 1);
    testsupport::WriteBytes(grown + "/segments.mem",
                            testsupport::ReadBytes(grown + "/segments.mem") + "junk");
    CRoutingProcess process(Options(grown));
    EXPECT_EQ(process.Route(Leg("foot", {0, 1}, {7, 3})).failure, RouteFailure::kBadData);
}

TEST_F(RoutingProcessTest, AHelperThatHangsIsKilledAndTheNextLegStartsAnother) {
    // A "helper" that reads and never answers.
    const std::string script = folder->File("silent.sh");
    ASSERT_TRUE(testsupport::WriteBytes(script, "#!/bin/sh\necho ready\nexec sleep 600\n"));
    fs::permissions(script, fs::perms::owner_all);
    CRoutingProcess::Options options = Options(*data);
    options.helper = script;
    options.timeLimitMs = 300;
    CRoutingProcess process(options);
    EXPECT_EQ(process.Route(Leg("foot", {0, 0}, {1, 1})).failure, RouteFailure::kTimeout);
    EXPECT_EQ(process.Route(Leg("foot", {0, 0}, {1, 1})).failure, RouteFailure::kTimeout);
    EXPECT_EQ(process.GetStartCount(), 2);
}

TEST_F(RoutingProcessTest, ServiceKeepsTheLastPlaceOfADraggedPoint) {
    std::mutex mutex;
    std::vector<long long> done;
    std::vector<RouteLeg> lastLegs;
    CRoutingService service(Options(*data),
                            [&](const RoutingJob& job, const std::vector<RouteLeg>& legs) {
                                std::lock_guard<std::mutex> lock(mutex);
                                done.push_back(job.sequence);
                                if (job.key == "drag") lastLegs = legs;
                            });
    // A slow first job holds the thread while the drags come in.
    RoutingJob first{"leg", 1, {Leg("hiking", {0, 0}, {7, 4})}};
    service.Submit(first);
    for (long long seq = 2; seq <= 40; ++seq) {
        RoutingJob drag{"drag", seq, {Leg("foot", {0, 0}, {2, 2}), Leg("foot", {2, 2}, {3, 4})}};
        service.Submit(drag);
    }
    service.WaitIdle();
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back(), 40);
    // Drags that waited behind a later one were dropped.
    EXPECT_LT(done.size(), 40u);
    ASSERT_EQ(lastLegs.size(), 2u);
    EXPECT_EQ(lastLegs[0].failure, RouteFailure::kNone);
    EXPECT_EQ(lastLegs[1].failure, RouteFailure::kNone);
}

TEST(RoutingProtocol, LinesReadBackAndDamagedOnesAreRefused) {
    RouteRequest request{"bicycle", true, {51.5, -0.25}, {-33.9, 151.2}};
    RouteRequest read;
    ASSERT_TRUE(ReadRoutingRequest(RoutingRequestLine(request), &read));
    EXPECT_EQ(read.profile, "bicycle");
    EXPECT_TRUE(read.quickest);
    EXPECT_EQ(read.to.lon, 151.2);
    RouteLeg leg;
    leg.path = {{1, 2}, {3, 4}};
    leg.distanceKm = 2.5;
    leg.minutes = 10;
    RouteLeg back;
    ASSERT_TRUE(ReadRoutingAnswer(RoutingAnswerLine(leg), &back));
    EXPECT_EQ(back.path.size(), 2u);
    EXPECT_EQ(back.path[1].lon, 4);
    RouteLeg noRoad;
    noRoad.failure = RouteFailure::kNoRoad;
    noRoad.waypoint = 1;
    ASSERT_TRUE(ReadRoutingAnswer(RoutingAnswerLine(noRoad), &back));
    EXPECT_EQ(back.failure, RouteFailure::kNoRoad);
    EXPECT_EQ(back.waypoint, 1);
    for (const char* bad :
         {"", "ok", "ok 1 2 3 4 5", "ok 1 2 1 91 0", "ok 1 2 2 1 2", "ok 1 2 1e9 1 2",
          "ok nan 2 1 1 2", "fail", "fail no-road", "fail ouch", "ready"}) {
        EXPECT_FALSE(ReadRoutingAnswer(bad, &back)) << bad;
    }
    for (const char* bad :
         {"route ski shortest 1 2 3 4", "route foot fastest 1 2 3 4", "route foot shortest 1 2 3",
          "route foot shortest 1 2 3 x", "route foot shortest 100 2 3 4"}) {
        EXPECT_FALSE(ReadRoutingRequest(bad, &read)) << bad;
    }
}

}  // namespace
}  // namespace routingtest
