// The KMZ package, the globe viewer's copy of it, and photo copies for pages: unzip, gpsbabel
// and the image kit judge what was written.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "photo/file_records.h"
#include "tests/photo/library_fixture.h"
#include "tests/support/fake_opener.h"

namespace phototest {
namespace {

using PhotoPackage = LibraryTest;

// A folder that does not exist gives an empty list instead of an exception, because the error code
// is passed to the iterator; the viewer test relies on this while it waits for "photo" to appear.
// Directory order is unspecified, so the names are sorted to compare equal on every file system.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Text after the last newline is dropped: "a\nb\n" gives a and b, "a\nb" only a. That suits tool
// output, where each line ends in a newline, and empty output gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}

// The photo and icon files the KML names.
std::set<std::string> NamedImages(const std::string& kml) {
    // A set, because the KML may name one file several times, as placemarks sharing the camera
    // icon would; each name counts once.
    std::set<std::string> names;
    const std::regex image("(photo|icon)/[A-Za-z0-9_.]+\\.(jpg|png)");
    for (auto it = std::sregex_iterator(kml.begin(), kml.end(), image);
         it != std::sregex_iterator(); ++it) {
        names.insert(it->str());
    }
    return names;
}

// Four photos of 640 x 480 on two placemarks along a track; one has a comment.
class PackageTest : public PhotoPackage {
  protected:
    // The photos get the times 0, 1, 202 and 203 minutes, next to track points at 0 and 200.
    // AutoBind therefore puts the first two on one placemark and the last two on another. It runs
    // last because it needs both the track and the photos, and each file gets its time tag before
    // the library takes it in.
    void SetUp() override {
        PhotoPackage::SetUp();
        TrackAt({0, 200});
        for (int i = 0; i < 4; ++i) {
            const std::string path = dir.File("card/IMG" + std::to_string(i) + ".jpg");
            std::filesystem::create_directories(dir.File("card"));
            MakeJpeg(path, 640, 480);
            SetTags(path, {"-DateTimeOriginal=" + FormatExifDateTime(At(i < 2 ? i : 200 + i))});
            photos.push_back(AddPhoto(path));
        }
        // The ampersand is deliberate: it has a meaning of its own in XML, so the package test can
        // tell whether captions reach the KML intact.
        photos[0]->SetComment(u"Lake & hills");
        library->AutoBind();
    }

    // Tests pick by index: 0 and 1 share the first placemark, 2 and 3 the second.
    std::vector<CPhoto*> photos;
};

TEST_F(PackageTest, APackageOfTrackPhotosAndIcons) {
    const std::string package = dir.File("out/trip.kmz");
    std::filesystem::create_directories(dir.File("out"));
    char before[4096];
    // The working directory belongs to the whole process, so an export that changed it would
    // disturb every other relative path. It is compared before and after.
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    Progress progress;
    ASSERT_TRUE(library->ExportKmz(U16(package), 240, &Progress::Report, &progress, false));
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(after, before);

    // Photos share the span from 10 to 95, a quarter of 85 each, rounded down: 10 + 21.25 gives
    // 31, then 52.5 gives 52, 73.75 gives 73, and the fourth reaches 95. Cleaning and the end add
    // 98 and 100.
    EXPECT_EQ(progress.percents, (std::vector<int32_t>{5, 10, 31, 52, 73, 95, 98, 100}));
    EXPECT_EQ(progress.texts,
              (std::vector<std::u16string>{
                  u"Preparing kml file", u"Packing icons", u"Packing IMG0.jpg", u"Packing IMG1.jpg",
                  u"Packing IMG2.jpg", u"Packing IMG3.jpg", u"Cleaning temp files", u"Done"}));
    EXPECT_EQ(testsupport::RunTool({"unzip", "-t", "-q", package}), 0);
    std::string listing;
    ASSERT_EQ(testsupport::RunTool({"unzip", "-Z1", package}, &listing), 0);
    // The listing keeps the order of the archive, so the order is checked too: the KML first, then
    // each folder entry before its files.
    std::vector<std::string> expected = {"track.kml", "photo/"};
    for (const CPhoto* p : photos)
        expected.push_back("photo/" + platform::ToUtf8(p->GetCopyName(u"p")));
    // Only the copies are sorted, by name; the first two entries must keep their places.
    std::sort(expected.begin() + 2, expected.end());
    for (const char* icon : {"icon/", "icon/camera.png", "icon/flag.png", "icon/media.png"}) {
        expected.push_back(icon);
    }
    EXPECT_EQ(Lines(listing), expected);
    // Nothing is left beside the package.
    EXPECT_EQ(Entries(dir.File("out")), std::vector<std::string>{"trip.kmz"});

    const std::string unpacked = dir.File("unpacked");
    ASSERT_EQ(testsupport::RunTool({"unzip", "-q", package, "-d", unpacked}), 0);
    for (const CPhoto* p : photos) {
        int width = 0, height = 0;
        const std::string copy = unpacked + "/photo/" + platform::ToUtf8(p->GetCopyName(u"p"));
        ASSERT_TRUE(platform::GetImageKit()->ReadSize(U16(copy), &width, &height)) << copy;
        // The limit of 240 applies to the longer side and the shape is kept: 480 * 240 / 640 =
        // 180.
        EXPECT_EQ(width, 240);
        EXPECT_EQ(height, 180);
    }
    // Every image the KML names is in the package, the comment among the captions.
    const std::string kml = testsupport::ReadBytes(unpacked + "/track.kml");
    const std::set<std::string> named = NamedImages(kml);
    EXPECT_EQ(named.size(), 5u) << kml;  // four photos and the camera icon
    for (const std::string& name : named) {
        EXPECT_TRUE(std::filesystem::exists(unpacked + "/" + name)) << name;
    }
    // A bare ampersand is well-formed only where XML does not parse it, as in a CDATA section.
    // Finding it here and passing xmllint below together show that the caption is neither altered
    // nor breaking the document.
    EXPECT_NE(kml.find("Lake & hills"), std::string::npos) << kml;
    EXPECT_EQ(testsupport::RunTool({"xmllint", "--noout", unpacked + "/track.kml"}), 0);

    // gpsbabel reads the project's placemarks and track from it.
    std::string gpx;
    // The output name "-" sends the GPX to standard output, which RunTool captures in the string.
    ASSERT_EQ(
        testsupport::RunTool(
            {"gpsbabel", "-i", "kml", "-f", unpacked + "/track.kml", "-o", "gpx", "-F", "-"}, &gpx),
        0);
    const std::regex waypoint("<wpt lat=\"([-0-9.]+)\" lon=\"([-0-9.]+)\">");
    std::vector<std::pair<double, double>> positions;
    for (auto it = std::sregex_iterator(gpx.begin(), gpx.end(), waypoint);
         it != std::sregex_iterator(); ++it) {
        positions.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    }
    // Two waypoints for four photos: photos sharing a placemark must not give one each.
    ASSERT_EQ(positions.size(), 2u) << gpx;
    // Photos 0 and 3 stand for the two placemarks, in the order the waypoints are expected. The
    // tolerance of 1e-6 degrees is about a tenth of a metre of latitude and allows for rounding in
    // the text formats.
    const auto* first = static_cast<const wivPOI_C*>(photos[0]->GetBoundObject());
    const auto* last = static_cast<const wivPOI_C*>(photos[3]->GetBoundObject());
    EXPECT_NEAR(positions[0].first, first->fRealLati, 1e-6);
    EXPECT_NEAR(positions[1].first, last->fRealLati, 1e-6);
    EXPECT_NEAR(positions[1].second, last->fRealLong, 1e-6);
    EXPECT_NE(gpx.find("<trkpt"), std::string::npos);
}

// The folder entries and icons are written even when there is nothing to put in "photo/". The null
// callback shows that progress reporting is optional.
TEST_F(PhotoPackage, AProjectWithoutPhotos) {
    const std::string package = dir.File("empty.kmz");
    ASSERT_TRUE(library->ExportKmz(U16(package), 240, nullptr, nullptr, false));
    std::string listing;
    ASSERT_EQ(testsupport::RunTool({"unzip", "-Z1", package}, &listing), 0);
    EXPECT_EQ(Lines(listing),
              (std::vector<std::string>{"track.kml", "photo/", "icon/", "icon/camera.png",
                                        "icon/flag.png", "icon/media.png"}));
}

// Cancelling leaves no package and no work folder behind.
TEST_F(PackageTest, CancellingAtTheSecondPhoto) {
    // Temporary files are directed into a folder of the test's own, so a work folder left behind
    // shows up in its listing and other processes cannot disturb the comparison.
    const std::string temp = dir.File("temp");
    std::filesystem::create_directories(temp);
    const std::string oldTemp = getenv("TMPDIR");
    setenv("TMPDIR", temp.c_str(), 1);
    const std::vector<std::string> entries = Entries(temp);
    Progress progress;
    // The fourth report is the one for the second photo, after those for the KML, the icons and
    // the first photo. One copy has had its turn by then, so there is work to clean up.
    progress.cancelAt = 4;
    const bool packed =
        library->ExportKmz(U16(dir.File("trip.kmz")), 240, &Progress::Report, &progress, false);
    setenv("TMPDIR", oldTemp.c_str(), 1);
    EXPECT_FALSE(packed);
    EXPECT_EQ(progress.percents, (std::vector<int32_t>{5, 10, 31, 52}));
    EXPECT_FALSE(std::filesystem::exists(dir.File("trip.kmz")));
    EXPECT_EQ(Entries(temp), entries);
    // The whole test folder is listed, so a partly written package under another name would be
    // noticed as well.
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"card", "program", "temp", "ws"}));
}

// A package that cannot be written fails, and one that was there stays as it was.
TEST_F(PackageTest, AFailedWriteKeepsTheOldPackage) {
    // A file system that takes no new files, for every user.
    EXPECT_FALSE(library->ExportKmz(u"/proc/trip.kmz", 240, nullptr, nullptr, false));
    EXPECT_FALSE(
        library->ExportKmz(U16(dir.File("missing/trip.kmz")), 240, nullptr, nullptr, false));
    // A super-user may write despite the permission bits, so the locked folder proves nothing
    // there.
    if (geteuid() != 0) {
        std::filesystem::create_directories(dir.File("locked"));
        chmod(dir.File("locked").c_str(), 0555);
        EXPECT_FALSE(
            library->ExportKmz(U16(dir.File("locked/trip.kmz")), 240, nullptr, nullptr, false));
        chmod(dir.File("locked").c_str(), 0755);
    }

    // The disk fills up while the package is written: every file of it fits, the package not.
    // Photos of noise do not shrink in the package.
    for (const CPhoto* p : photos) {
        platform::RasterImage noise = platform::RasterImage::Make(640, 480);
        // A fixed seed gives the same noise in each run, and so file sizes that do not vary by
        // chance. The unsigned arithmetic wraps by definition.
        uint32_t seed = 12345;
        for (uint32_t& pixel : noise.pixels)
            pixel = 0xFF000000u | (seed = seed * 1103515245 + 12345);
        ASSERT_TRUE(platform::GetImageKit()->SaveJpeg(noise, p->GetPath()));
    }
    const std::string whole = dir.File("whole.kmz");
    // This run uses the same photos and size argument as the limited one below, so it measures
    // what that run will try to write.
    ASSERT_TRUE(library->ExportKmz(U16(whole), 0, nullptr, nullptr, false));
    const std::string unpacked = dir.File("unpacked");
    ASSERT_EQ(testsupport::RunTool({"unzip", "-q", whole, "-d", unpacked}), 0);
    uintmax_t largest = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(unpacked)) {
        if (e.is_regular_file()) largest = std::max(largest, e.file_size());
    }
    // Halfway between the largest single file and the package: with 300 KB and 1200 KB, for
    // example, the limit is 750 KB. Each file can then be written and only the package runs into
    // it.
    const uintmax_t limit = (largest + std::filesystem::file_size(whole)) / 2;
    // Fails early if the package is not clearly larger than its largest file, since the limit
    // could not separate the two then.
    ASSERT_GT(limit, largest);
    const std::string package = dir.File("trip.kmz");
    ASSERT_TRUE(testsupport::WriteBytes(package, "the old package"));
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the process may raise its limit again
    // afterwards.
    small.rlim_cur = limit;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error the export can handle, so it must be set before the limit is.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool packed = library->ExportKmz(U16(package), 0, nullptr, nullptr, false);
    // The limit holds for the whole process, so it is lifted before anything else is checked, and
    // the signal handler returns only after that.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(packed);
    EXPECT_EQ(testsupport::ReadBytes(package), "the old package");
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"card", "program", "trip.kmz",
                                                             "unpacked", "whole.kmz", "ws"}));
}

// The viewer gets "track.kml" before any photo copy exists; the copies follow on a thread of
// their own, and everything goes with the library.
TEST_F(PackageTest, ViewingInTheGlobeViewer) {
    testsupport::FakeOpener opener;
    ASSERT_TRUE(library->ViewInGoogleEarth(240));
    const auto calls = opener.Calls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].size(), 1u);
    const std::filesystem::path kml = calls[0][0];
    EXPECT_EQ(kml.filename(), "track.kml");
    const std::string folder = kml.parent_path().string();
    // SeenFiles tells what lay in the folder when the opener was called, so a photo copy written
    // before the viewer started would show up here.
    EXPECT_EQ(Lines(opener.SeenFiles()),
              (std::vector<std::string>{folder + "/icon/camera.png", folder + "/icon/flag.png",
                                        folder + "/icon/media.png", folder + "/track.kml"}));
    std::vector<std::string> copies;
    // The names are taken now because photos[0] is removed below and must not be used after that.
    // Its copy is still expected: the removal must not take it from the running job.
    for (const CPhoto* p : photos) copies.push_back(platform::ToUtf8(p->GetCopyName(u"p")));
    std::sort(copies.begin(), copies.end());
    // The library changes while the copies are written.
    library->RemovePhoto(photos[0]);
    // The copies come from another thread, so the folder is polled every 20 ms. After 60 seconds
    // the loop gives up and the comparison below fails with both lists shown.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Entries(folder + "/photo") != copies && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(Entries(folder + "/photo"), copies);

    // A second library keeps a viewer folder of its own.
    auto other = std::make_unique<CPhotoManager>();
    ASSERT_TRUE(other->ViewInGoogleEarth(240));
    const std::string otherFolder =
        std::filesystem::path(opener.Calls().back()[0]).parent_path().string();
    // The parents are compared, not just the folders: each library's viewer folder lies in a
    // different place.
    EXPECT_NE(std::filesystem::path(otherFolder).parent_path(),
              std::filesystem::path(folder).parent_path());
    // The libraries go one at a time, to show that closing one leaves the other's folder alone.
    other.reset();
    EXPECT_FALSE(std::filesystem::exists(otherFolder));
    EXPECT_TRUE(std::filesystem::exists(folder));
    library.reset();
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// No program took the file: the caller learns which file it was, and it stays there whole for
// the user to open.
TEST_F(PackageTest, AViewerThatFailsToOpen) {
    testsupport::FakeOpener opener;
    // With this answer the call is still recorded, but ViewInGoogleEarth has to report failure.
    opener.SetAnswer(4);
    std::u16string notOpened;
    EXPECT_FALSE(library->ViewInGoogleEarth(240, &notOpened));
    ASSERT_EQ(opener.Calls().size(), 1u);
    EXPECT_EQ(platform::ToUtf8(notOpened), opener.Calls()[0][0]);
    EXPECT_TRUE(std::filesystem::is_regular_file(opener.Calls()[0][0]));
}

TEST_F(PackageTest, PhotoCopiesForPages) {
    const std::string out = dir.File("page");
    std::filesystem::create_directories(out);
    Progress progress;
    ASSERT_TRUE(library->ExportPhotos(U16(out), 320, {photos[1], photos[2]}, &Progress::Report,
                                      &progress, true, 64));
    // One report per photo, counted over the two asked for: 1/2 and 2/2.
    EXPECT_EQ(progress.percents, (std::vector<int32_t>{50, 100}));
    EXPECT_EQ(progress.texts,
              (std::vector<std::u16string>{u"Preparing IMG1.jpg", u"Preparing IMG2.jpg"}));
    std::vector<std::string> expected;
    // Each photo gives two files, the page copy under its "p" name and the thumbnail under its "t"
    // name.
    for (const CPhoto* p : {photos[1], photos[2]}) {
        expected.push_back(platform::ToUtf8(p->GetCopyName(u"p")));
        expected.push_back(platform::ToUtf8(p->GetCopyName(u"t")));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(out), expected);
    int width = 0, height = 0;
    platform::GetImageKit()->ReadSize(U16(out + "/" + expected[1]), &width, &height);
    // The first letter of the name tells which limit applies, 64 for a thumbnail and 320 for a
    // page copy. The longer side is compared, so the check holds for upright photos too.
    EXPECT_EQ(std::max(width, height), expected[1][0] == 't' ? 64 : 320);
    EXPECT_EQ(std::u16string(FileObj_GetUserText(photos[0]->GetFileObject())), u"Lake & hills");

    Progress cancel;
    cancel.cancelAt = 1;
    EXPECT_FALSE(library->ExportPhotos(U16(dir.File("page2")), 320, {photos[1]}, &Progress::Report,
                                       &cancel, false, 0));
}

TEST_F(PackageTest, ObjectsLinkedToPhotos) {
    // Created after SetUp ran AutoBind, so no photo is bound to it; it is collected all the same.
    wivPOI_C* hut = UserPlacemark(u"Hut", 50.0, 10.0);
    // The comparison below also fixes the order: placemarks of the given photos come before the
    // user's.
    std::vector<wivObject_C*> objects;
    library->CollectLinkedObjects({photos[0], photos[1]}, objects);
    // The placemark of both photos once, then the user's; the library's other placemark not.
    EXPECT_EQ(objects, (std::vector<wivObject_C*>{photos[0]->GetBoundObject(), hut}));
}

}  // namespace
}  // namespace phototest
