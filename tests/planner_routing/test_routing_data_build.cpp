// Making routing data from an extract with planetsplitter: the data lands in the folder with
// progress on the way; a cancelled run, a run on a file that is no OpenStreetMap extract and a
// run without roads leave the data that was there byte for byte, and no work folder behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "planner/routing/routing_data_build.h"
#include "planner/routing/routing_engine.h"
#include "tests/planner_routing/road_network.h"
#include "tests/support/test_files.h"

namespace routingtest {
namespace {

namespace fs = std::filesystem;

// The data files of a folder, by name, byte for byte.
std::map<std::string, std::string> DataOf(const fs::path& folder) {
    // The map is keyed by file name, so two snapshots compare with one ==, and a difference in a
    // single byte of one file makes them unequal.
    std::map<std::string, std::string> files;
    for (const char* name : CRoutingEngine::kDataFiles)
        files[name] = testsupport::ReadBytes((folder / name).string());
    return files;
}

// Whatever else the folder holds (a work folder left behind).
std::vector<std::string> Others(const fs::path& folder) {
    std::vector<std::string> others;
    // The iterator throws when the folder does not exist, so calling this also demands that the
    // folder is there. It does not descend: a work folder counts as one entry, under its own name.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        bool data = false;
        for (const char* d : CRoutingEngine::kDataFiles) data = data || name == d;
        if (!data) others.push_back(name);
    }
    return others;
}

// Each test has a temporary folder and a town of its own, unlike TownDataTest, whose data a whole
// suite shares: these tests make and try to replace data, so they must not see one another's.
class RoutingDataBuildTest : public testing::Test {
  protected:
    testsupport::TempFolder tmp;
    Town town;
};

TEST_F(RoutingDataBuildTest, DataIsMadeWithProgressAndRoutes) {
    const std::string extract = tmp.File("town.osm");
    ASSERT_TRUE(testsupport::WriteBytes(extract, town.osm.Text()));
    const fs::path folder = fs::path(tmp.path()) / "routing data";  // made on the way
    std::vector<CRoutingDataBuild::Progress> seen;
    // The report's return value steers the run: true lets it go on, false cancels it, as the next
    // test does.
    const auto outcome =
        CRoutingDataBuild::Run(extract, folder.string(), [&](const CRoutingDataBuild::Progress& p) {
            seen.push_back(p);
            return true;
        });
    ASSERT_EQ(outcome.result, CRoutingDataBuild::Result::kDone) << outcome.details;
    EXPECT_TRUE(CRoutingEngine::HasData(folder.string()));
    EXPECT_TRUE(Others(folder).empty());
    // Needed before seen.back() below, which is undefined on an empty vector.
    ASSERT_FALSE(seen.empty());
    // Neighbours are compared, and equal values pass. The fraction counts over the whole run and
    // not per phase: 0.4 followed by 0.4 is fine, but 0.4 followed by 0 at the start of a new
    // phase fails.
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].fraction, seen[i - 1].fraction);
        EXPECT_GE(seen[i].phase, seen[i - 1].phase);
    }
    // As the fractions never fall, the last is the largest, so this one check bounds them all.
    EXPECT_LE(seen.back().fraction, 1.0);
    // Read to its end, the run came to its last phase.
    EXPECT_EQ(seen.back().phase, CRoutingDataBuild::kWriting);
    CRoutingEngine engine;
    ASSERT_EQ(engine.Open(folder.string(), CRoutingEngine::kInstalledProfiles),
              CRoutingEngine::OpenResult::kOk);
    // The route goes from the south-west corner of one bank to the north-east corner of the other,
    // so it is found only if the new data joins both grids by the bridge.
    EXPECT_EQ(engine.Route("foot", false, town.At(0, 0), town.At(7, 4)).failure,
              RouteFailure::kNone);
}

TEST_F(RoutingDataBuildTest, FailedOrCancelledRunsKeepTheDataThatWasThere) {
    const std::string good = tmp.File("town.osm");
    ASSERT_TRUE(testsupport::WriteBytes(good, town.osm.Text()));
    const fs::path folder = fs::path(tmp.path()) / "data";
    // A null report is allowed: the run then goes through without telling its progress.
    ASSERT_EQ(CRoutingDataBuild::Run(good, folder.string(), nullptr).result,
              CRoutingDataBuild::Result::kDone);
    // Taken once, after the good run. The cases below share the folder and are all held against
    // this snapshot, so damage done by one case also shows in those after it.
    const auto before = DataOf(folder);

    // Another extract, a town of other streets: a run that got through would change the data.
    OsmFile other;
    std::vector<long long> row;
    // 30 nodes, 0.001 degrees of latitude (about 111 m) apart, make a road of some 3.2 km, well
    // over the 500 m below which planetsplitter drops a network.
    for (int i = 0; i < 30; ++i) row.push_back(other.Node(40 + i * 0.001, 10));
    other.Way(row, {{"highway", "primary"}});
    const std::string otherFile = tmp.File("other.osm");
    ASSERT_TRUE(testsupport::WriteBytes(otherFile, other.Text()));
    const std::string junk = tmp.File("junk.osm");
    // The name ends like an extract's, so it is the content that has to be refused.
    ASSERT_TRUE(testsupport::WriteBytes(junk, "PK\x03\x04 this is a zip, not a map \x01\x02"));
    const std::string gpx = tmp.File("track.osm");
    ASSERT_TRUE(testsupport::WriteBytes(
        gpx, "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><wpt lat=\"1\" lon=\"2\"/></gpx>\n"));
    // Junk again, but under the other ending: the message expected below speaks of PBF and not of
    // XML, so the name decides how the file is read.
    const std::string pbf = tmp.File("junk.osm.pbf");
    ASSERT_TRUE(testsupport::WriteBytes(pbf, std::string(5000, '\x7f')));
    OsmFile noRoads;
    // A well-formed extract whose only way is a river. The braces number the two nodes from left
    // to right, and at about 1.1 km the way is not left out for being short.
    noRoads.Way({noRoads.Node(1, 1), noRoads.Node(1.01, 1)}, {{"waterway", "river"}});
    const std::string river = tmp.File("river.osm");
    ASSERT_TRUE(testsupport::WriteBytes(river, noRoads.Text()));

    int reports = 0;
    // Returning false at the first report asks the run to stop there; the counter shows whether it
    // is called again.
    const CRoutingDataBuild::Report cancelAtOnce = [&](const CRoutingDataBuild::Progress&) {
        ++reports;
        return false;
    };
    // The table only holds paths. Two of the files it names, town.txt and data.osm, are made after
    // it and before the loop; none.osm is never made.
    const struct {
        const char* name;
        std::string extract;
        CRoutingDataBuild::Report report;
        CRoutingDataBuild::Result result;
        const char* details;  // a part of what the program said, or null
    } cases[] = {
        {"cancelled", otherFile, cancelAtOnce, CRoutingDataBuild::Result::kCancelled, nullptr},
        {"no XML", junk, nullptr, CRoutingDataBuild::Result::kFailed, "XML"},
        {"other XML", gpx, nullptr, CRoutingDataBuild::Result::kFailed, "gpx"},
        {"no PBF", pbf, nullptr, CRoutingDataBuild::Result::kFailed, "PBF"},
        {"no roads", river, nullptr, CRoutingDataBuild::Result::kNoRoads, nullptr},
        {"no extract's name", tmp.File("town.txt"), nullptr, CRoutingDataBuild::Result::kNoExtract,
         nullptr},
        {"no file", tmp.File("none.osm"), nullptr, CRoutingDataBuild::Result::kNoExtract,
         "No such file"},
        {"a folder", tmp.File("data.osm"), nullptr, CRoutingDataBuild::Result::kNoExtract, nullptr},
    };
    // A folder that bears an extract's ending: the name passes, and what it stands for does not.
    fs::create_directories(tmp.File("data.osm"));
    // The content is the good town's, so the ending .txt is the only ground for refusing it.
    fs::copy_file(good, tmp.File("town.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = CRoutingDataBuild::Run(c.extract, folder.string(), c.report);
        EXPECT_EQ(outcome.result, c.result) << outcome.details;
        // Null means that the case expects no particular words, only the result.
        if (c.details) {
            EXPECT_NE(outcome.details.find(c.details), std::string::npos) << outcome.details;
        }
        EXPECT_EQ(DataOf(folder), before);
        EXPECT_TRUE(Others(folder).empty());
    }
    // Only the cancelled case uses the counting report, so 1 means that it was called once and not
    // again after it returned false.
    EXPECT_EQ(reports, 1);
}

TEST_F(RoutingDataBuildTest, WithoutTheProgramNothingChanges) {
    const std::string extract = tmp.File("town.osm");
    ASSERT_TRUE(testsupport::WriteBytes(extract, town.osm.Text()));
    CRoutingDataBuild::Options options;
    // A path in this test's fresh folder, where nothing has been written under that name, so the
    // program cannot be started whether or not planetsplitter is installed.
    options.program = tmp.File("no-such-program");
    const auto outcome = CRoutingDataBuild::Run(extract, tmp.File("data"), nullptr, options);
    EXPECT_EQ(outcome.result, CRoutingDataBuild::Result::kNoProgram);
    // Others throws on a folder that does not exist, so the data folder must be there, and empty
    // of strangers, even after this failure.
    EXPECT_TRUE(Others(tmp.File("data")).empty());
    EXPECT_FALSE(CRoutingEngine::HasData(tmp.File("data")));
}

}  // namespace
}  // namespace routingtest
