// Binding photos and media files to track points by time, the photo placemarks, and writing the
// positions into the files.
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "photo/file_records.h"
#include "photo/media_file.h"
#include "photo/photo_time_line.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/object_list.h"
#include "store/objects/property.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/projects/icon_pool.h"
#include "store/projects/prj_message.h"
#include "tests/photo/library_fixture.h"

namespace phototest {
namespace {

using PhotoBinding = LibraryTest;

// Where a point lies in its track: the track's number (from 0, in the order given) and the
// point's; {-1, -1} for none.
std::pair<int, int> Locate(const std::vector<std::vector<wivWayPoint_C*>>& tracks,
                           const wivWayPoint_C* point) {
    for (size_t t = 0; t < tracks.size(); ++t) {
        for (size_t p = 0; p < tracks[t].size(); ++p) {
            if (tracks[t][p] == point) return {static_cast<int>(t), static_cast<int>(p)};
        }
    }
    return {-1, -1};
}

// The time line: tracks in start-time order, each point kept only when it is later than the
// last kept one.
TEST_F(PhotoBinding, TheTimeLineOnlyRises) {
    PhotoTimeLine line;
    EXPECT_TRUE(line.Build(DB()));  // no tracks: nothing to bind, the placemarks are rebuilt
    EXPECT_TRUE(line.Entries().empty());

    TrackAt({30, 40, 25, 50}, u"Later");  // a clock jump back: 25 goes
    TrackAt({0, 10, 35}, u"Earlier");     // overlaps the later one, which keeps 40 and 50 only
    wivLine_C* untimed = TrackAt({5, 6}, u"Untimed");
    wivObj_DeleteProperties(untimed);  // no start time: left out
    ASSERT_TRUE(line.Build(DB()));
    std::vector<uint64_t> times;
    for (const auto& entry : line.Entries()) times.push_back(entry.time);
    EXPECT_EQ(times, (std::vector<uint64_t>{At(0), At(10), At(35), At(40), At(50)}));
}

// Tracks with a start time but no points, or no timed track at all, leave everything as it was;
// timed tracks whose points have no times bind nothing and rebuild the placemarks from the
// photos' own positions.
TEST_F(PhotoBinding, TracksWithoutTimedPoints) {
    wivLine_C* line = wivLine_Create(DB(), u"Empty", FindOrCreateRouteType(DB()), nullptr, nullptr);
    wivLine_SetStartTime(line, 1, 2);
    PhotoTimeLine timeLine;
    EXPECT_FALSE(timeLine.Build(DB()));
    CPhoto* photo = AddPhoto(PhotoFile(
        "a.jpg", At(0),
        {"-GPSLatitude=47", "-GPSLatitudeRef=N", "-GPSLongitude=8", "-GPSLongitudeRef=E"}));
    library->AutoBind();
    EXPECT_EQ(photo->GetBoundObject(), nullptr);

    wivNewWayPoint wp;
    wp.line = line;
    wivGeoPos_Set(wp.pos, 8.0, 47.0, 400);
    wp.order = 1;
    ASSERT_NE(wivWayPoint_Create(DB(), wp, nullptr), nullptr);
    wivLine_SetStartTime(line, 1, 2);
    library->AutoBind();
    EXPECT_EQ(photo->GetBoundPoint(), nullptr);
    auto* placemark = static_cast<wivPOI_C*>(photo->GetBoundObject());
    ASSERT_NE(placemark, nullptr);
    EXPECT_DOUBLE_EQ(placemark->fRealLati, 47.0);

    wivObj_DeleteProperties(line);
    library->AutoBind();
    EXPECT_FALSE(wivObj_IsDeleted(placemark));
    EXPECT_EQ(photo->GetBoundObject(), placemark);
}

struct BindCase {
    const char* what;
    std::vector<std::vector<double>> tracks;  // minutes of the points, one list a track
    std::optional<double> shot;               // the photo's shot time, none without one
    int32_t clockOffset;
    std::pair<int, int> expected;  // {track, point}; {-1, -1} for none
};

TEST_F(PhotoBinding, PhotosTakeThePointNextToThemInTime) {
    const BindCase cases[] = {
        {"119 minutes after the point", {{0}}, 119, 0, {0, 0}},
        {"121 minutes after the point", {{0}}, 121, 0, {-1, -1}},
        {"119 minutes before the point", {{0}}, -119, 0, {0, 0}},
        {"exactly between two points: the earlier", {{0, 100}}, 50, 0, {0, 0}},
        {"nearer the later point", {{0, 100}}, 90, 0, {0, 1}},
        {"nearer the earlier point", {{0, 100}}, 10, 0, {0, 0}},
        {"the earlier out of reach", {{0, 200}}, 190, 0, {0, 1}},
        {"between, both out of reach", {{0, 300}}, 150, 0, {-1, -1}},
        {"after a gap in the log: the point 0.22 s away",
         {{0, 11.5 + 0.78 / 60}},
         11.5 + 1.0 / 60,
         0,
         {0, 1}},
        {"fractional seconds, nearer the later", {{0.4 / 60, 1.5 / 60}}, 1.0 / 60, 0, {0, 1}},
        {"fractional seconds, exactly between", {{0.5 / 60, 1.5 / 60}}, 1.0 / 60, 0, {0, 0}},
        {"after the line: the last", {{0, 10, 20}}, 30, 0, {0, 2}},
        {"after the line: the last at the edge of reach", {{0, 10, 20}}, 135, 0, {0, 2}},
        {"after the line: out of reach", {{0, 10, 20}}, 200, 0, {-1, -1}},
        {"before the line: the first only", {{100, 110}}, -10, 0, {0, 0}},
        {"before the line: out of reach", {{100, 110}}, -30, 0, {-1, -1}},
        {"points of an overlapping track are left out", {{0, 50}, {40, 45, 300}}, 44, 0, {0, 1}},
        {"the overlapping track's later points count", {{0, 50}, {40, 45, 300}}, 290, 0, {1, 2}},
        {"a camera on UTC+2", {{0, 300}}, 180, -120, {0, 0}},
        {"the same camera taken for UTC", {{0, 300}}, 180, 0, {0, 1}},
        {"no shot time", {{0}}, std::nullopt, 0, {-1, -1}},
    };
    for (const BindCase& c : cases) {
        SCOPED_TRACE(c.what);
        library->Reset();
        std::vector<std::vector<wivWayPoint_C*>> tracks;
        std::vector<wivLine_C*> lines;
        for (const auto& minutes : c.tracks) {
            lines.push_back(TrackAt(minutes));
            tracks.push_back(Points(lines.back()));
        }
        library->SetClockOffset(c.clockOffset);
        CPhoto* photo = AddPhoto(
            PhotoFile("p.jpg", c.shot ? std::optional<uint64_t>(At(*c.shot)) : std::nullopt));
        ASSERT_NE(photo, nullptr);
        library->AutoBind();
        EXPECT_EQ(Locate(tracks, photo->GetBoundPoint()), c.expected);
        library->RemovePhoto(photo);
        for (wivLine_C* line : lines) wivLine_Delete(line, true);
    }
}

// Media times are already UTC: the camera clock offset does not move them.
TEST_F(PhotoBinding, MediaTimesTakeNoClockOffset) {
    const auto points = Points(TrackAt({0, 300}));
    library->SetClockOffset(-120);
    library->AddMedia(U16(MediaFile("clip.mp4", At(180))));
    CPhoto* photo = AddPhoto(PhotoFile("p.jpg", At(180)));
    library->AutoBind();
    EXPECT_EQ(photo->GetBoundPoint(), points[0]);
    EXPECT_EQ(library->GetFirstMedia()->GetBoundPoint(), points[1]);
}

// A stretch of a track without positions (a tunnel, an indoor part): its points give no place,
// so a photo shot during it takes the nearest point in time that has one, within reach, and its
// placemark lies there, never at 0,0 nor at the store's marker.
TEST_F(PhotoBinding, PointsWithoutAPositionBindNoPhoto) {
    const std::vector<TrackPoint> ride = {{0, 47.0, 8.0},
                                          {10, kGeoNoValue, kGeoNoValue},
                                          {20, kGeoNoValue, kGeoNoValue},
                                          {30, kGeoNoValue, kGeoNoValue},
                                          {40, 47.001, 8.0}};
    const auto points = Points(Track(ride));
    PhotoTimeLine line;
    ASSERT_TRUE(line.Build(DB()));
    ASSERT_EQ(line.Entries().size(), 2u);
    EXPECT_EQ(line.Entries()[0].point, points[0]);
    EXPECT_EQ(line.Entries()[1].point, points[4]);
    CPhoto* early = AddPhoto(PhotoFile("early.jpg", At(19)));
    CPhoto* late = AddPhoto(PhotoFile("late.jpg", At(25)));
    library->AutoBind();
    EXPECT_EQ(early->GetBoundPoint(), points[0]);
    EXPECT_EQ(late->GetBoundPoint(), points[4]);
    for (CPhoto* photo : {early, late}) {
        auto* poi = static_cast<wivPOI_C*>(photo->GetBoundObject());
        ASSERT_NE(poi, nullptr);
        EXPECT_TRUE(IsValidLonLat(poi->fRealLong, poi->fRealLati));
        EXPECT_NE(poi->fRealLati, 0);
        double latitude = 0, longitude = 0, altitude = 0;
        ASSERT_TRUE(photo->GetPosition(&latitude, &longitude, &altitude));
        EXPECT_EQ(latitude, poi->fRealLati);
        EXPECT_EQ(longitude, poi->fRealLong);
    }
}

// What a placemark of the library carries.
TEST_F(PhotoBinding, APhotoPlacemark) {
    wivLine_C* track = TrackAt({0, 200});
    const auto points = Points(track);
    CPhoto* photo = AddPhoto(PhotoFile("dawn.jpg", At(1)));
    library->AutoBind();
    auto* poi = static_cast<wivPOI_C*>(photo->GetBoundObject());
    ASSERT_NE(poi, nullptr);
    EXPECT_EQ(std::u16string(poi->fName), u"dawn.jpg");
    EXPECT_EQ(poi->fRealLati, points[0]->fLatitude);
    EXPECT_EQ(poi->fRealLong, points[0]->fLongitude);
    EXPECT_EQ(poi->fAltitude, points[0]->fAltitude);
    EXPECT_EQ(poi->fLongitude, 0);
    EXPECT_EQ(poi->fLatitude, 0);
    EXPECT_TRUE(CPhotoManager::IsAutoBound(poi));
    EXPECT_FALSE(CPhotoManager::IsManualBound(poi));
    uint32_t high = 0, low = 0;
    ASSERT_TRUE(wivObj_GetStartTimeProps(poi, &high, &low));
    EXPECT_EQ(static_cast<uint64_t>(high) << 32 | low, At(0));  // the point's time
    wivObjList vps;
    ASSERT_EQ(wivPOI_CollectVPs(poi, vps), 1);
    const auto* vp = static_cast<const wivViewPoint_C*>(wivObjList_GetHead(vps));
    EXPECT_EQ(wivVP_GetLine(vp), track);
    EXPECT_EQ(wivVP_GetWayPoint(vp), points[0]);
    EXPECT_EQ(std::u16string(wivObj_GetVStyle(poi)->fVSIconName), u"camera.png");
    EXPECT_FALSE(ProjectIconMgr::Instance().GetIconPath(u"camera").empty());
    EXPECT_EQ(FindPhotoOfObject(poi), photo);
    double latitude = 0, longitude = 0, altitude = 0;
    ASSERT_TRUE(photo->GetPosition(&latitude, &longitude, &altitude));
    EXPECT_EQ(latitude, points[0]->fLatitude);
    EXPECT_TRUE(photo->IsPosModified());
}

TEST_F(PhotoBinding, PhotosCloseTogetherShareAPlacemark) {
    struct Case {
        const char* what;
        double metres;
        bool shared;
    } cases[] = {{"30 m apart", 30, true}, {"60 m apart", 60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        library->Reset();
        wivLine_C* line = Track({{0, 47.0, 8.0}, {200, 47.0 + NorthDegrees(c.metres), 8.0}});
        CPhoto* first = AddPhoto(PhotoFile("first.jpg", At(0)));
        CPhoto* second = AddPhoto(PhotoFile("second.jpg", At(200)));
        library->AutoBind();
        ASSERT_NE(first->GetBoundObject(), nullptr);
        EXPECT_EQ(first->GetBoundObject() == second->GetBoundObject(), c.shared);
        // The second photo takes the position of its own point, not the placemark's.
        double latitude = 0, longitude = 0, altitude = 0;
        second->GetPosition(&latitude, &longitude, &altitude);
        EXPECT_DOUBLE_EQ(latitude, 47.0 + NorthDegrees(c.metres));
        wivLine_Delete(line, true);
    }
}

TEST_F(PhotoBinding, AUserPlacemarkNearbyTakesThePhoto) {
    TrackAt({0});
    wivPOI_C* hut = UserPlacemark(u"Hut", 47.0 + NorthDegrees(20), 8.0);
    CPhoto* photo = AddPhoto(PhotoFile("a.jpg", At(0)));
    library->AutoBind();
    EXPECT_EQ(photo->GetBoundObject(), hut);
    EXPECT_FALSE(CPhotoManager::IsAutoBound(hut));
    library->AutoBind();  // and keeps it
    EXPECT_EQ(photo->GetBoundObject(), hut);
    // Placed on its own, outside a binding run, too.
    library->BindPhotoToPoi(photo);
    EXPECT_EQ(photo->GetBoundObject(), hut);
    EXPECT_FALSE(wivObj_IsDeleted(hut));
    EXPECT_EQ(Sql("SELECT count(*) FROM POI WHERE fZero=0;"), "1\n");
}

// The user's name and description of a library placemark live on in the placemark that
// replaces it, carried by its first photo.
TEST_F(PhotoBinding, ARenamedPlacemarkKeepsItsTexts) {
    TrackAt({0});
    CPhoto* first = AddPhoto(PhotoFile("a.jpg", At(0)));
    CPhoto* second = AddPhoto(PhotoFile("b.jpg", At(1)));
    library->AutoBind();
    auto* poi = static_cast<wivPOI_C*>(first->GetBoundObject());
    ASSERT_NE(poi, nullptr);
    wivObj_SetName(poi, u"Summit");
    CPhotoManager::SetPlacemarkDescription(poi, u"Windy");
    library->AutoBind();
    auto* rebuilt = static_cast<wivPOI_C*>(first->GetBoundObject());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(second->GetBoundObject(), rebuilt);
    EXPECT_EQ(std::u16string(rebuilt->fName), u"Summit");
    EXPECT_EQ(CPhotoManager::GetPlacemarkDescription(rebuilt), u"Windy");
    EXPECT_EQ(first->GetPlacemarkName(), u"Summit");
    EXPECT_EQ(second->GetPlacemarkName(), u"");
    EXPECT_TRUE(CPhotoManager::IsAutoBound(rebuilt));
    EXPECT_EQ(Sql("SELECT fName FROM POI WHERE fZero=0;"), "Summit\n");
}

// A photo attached by hand stays through binding runs; once the project was opened again it is
// bound like any other, while its placemark, marked "manualbind", stays.
TEST_F(PhotoBinding, AManualBindingLastsTheSession) {
    TrackAt({0});
    wivPOI_C* far = UserPlacemark(u"Far away", 50.0, 10.0);
    CPhoto* photo = AddPhoto(PhotoFile("a.jpg", At(0)));
    photo->SetBoundObject(far, true);
    EXPECT_TRUE(CPhotoManager::IsManualBound(far));
    library->AutoBind();
    EXPECT_EQ(photo->GetBoundObject(), far);
    EXPECT_TRUE(photo->IsManualBind());
    EXPECT_EQ(Sql("SELECT count(*) FROM POI WHERE fZero=0;"), "1\n");

    int32_t result = -1;
    ASSERT_NE(Projects().OpenProject(u"Trip", result), nullptr);
    library->LoadFromProject();
    CPhoto* reopened = library->FindPhoto(U16(dir.File("a.jpg")));
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened->GetBoundObject(), nullptr);
    EXPECT_EQ(std::u16string(wivObj_GetName(reopened->GetBoundObject())), u"Far away");
    EXPECT_FALSE(reopened->IsManualBind());
    library->AutoBind();
    wivObject_C* now = reopened->GetBoundObject();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(std::u16string(wivObj_GetName(now)), u"a.jpg");
    EXPECT_EQ(Sql("SELECT fName FROM POI WHERE fZero=0 ORDER BY fID;"), "Far away\na.jpg\n");
}

// A placemark the user deleted after attaching a photo to it no longer holds the photo.
TEST_F(PhotoBinding, AManualBindingToADeletedPlacemarkEnds) {
    TrackAt({0});
    wivPOI_C* hut = UserPlacemark(u"Hut", 50.0, 10.0);
    CPhoto* photo = AddPhoto(PhotoFile("a.jpg", At(0)));
    photo->SetBoundObject(hut, true);
    wivPOI_Delete(hut);
    UserPlacemark(u"Another", 51.0, 10.0);  // may take over the deleted record
    library->AutoBind();
    EXPECT_FALSE(photo->IsManualBind());
    ASSERT_NE(photo->GetBoundObject(), nullptr);
    EXPECT_EQ(std::u16string(wivObj_GetName(photo->GetBoundObject())), u"a.jpg");
}

TEST_F(PhotoBinding, AMediaFileNearAPlacemarkMarksItAsMedia) {
    const auto points = Points(TrackAt({0, 300}));
    CPhoto* photo = AddPhoto(PhotoFile("a.jpg", At(0)));
    library->AddMedia(U16(MediaFile("clip.avi", At(1))));
    library->AddMedia(U16(MediaFile("song.wav", At(300))));
    library->AutoBind();
    CMediaFile* clip = library->GetFirstMedia();
    CMediaFile* song = clip->GetNext();
    ASSERT_NE(photo->GetBoundObject(), nullptr);
    EXPECT_EQ(clip->GetBoundObject(), photo->GetBoundObject());
    EXPECT_EQ(std::u16string(wivObj_GetVStyle(clip->GetBoundObject())->fVSIconName), u"media.png");
    ASSERT_NE(song->GetBoundObject(), nullptr);
    EXPECT_EQ(std::u16string(wivObj_GetName(song->GetBoundObject())), u"song.wav");
    EXPECT_EQ(std::u16string(wivObj_GetVStyle(song->GetBoundObject())->fVSIconName), u"media.png");
    EXPECT_EQ(CMediaFile::FindMediaOfObject(song->GetBoundObject()), song);
    double latitude = 0, longitude = 0, altitude = 0;
    ASSERT_TRUE(song->GetPosition(&latitude, &longitude, &altitude));
    EXPECT_EQ(latitude, points[1]->fLatitude);
}

// Every project gets the icons into its own pool, not only the first one of a run.
TEST_F(PhotoBinding, EachProjectGetsItsIcons) {
    for (const char16_t* name : {u"First", u"Second"}) {
        SCOPED_TRACE(platform::ToUtf8(name));
        std::u16string project = name;
        int32_t result = -1;
        ASSERT_NE(Projects().CreateNewProject(project, result, false), nullptr);
        TrackAt({0, 300});
        AddPhoto(PhotoFile(platform::ToUtf8(name) + "/a.jpg", At(0)));
        library->AddMedia(U16(MediaFile(platform::ToUtf8(name) + "/clip.avi", At(300))));
        library->AutoBind();
        EXPECT_FALSE(ProjectIconMgr::Instance().GetIconPath(u"camera").empty());
        EXPECT_FALSE(ProjectIconMgr::Instance().GetIconPath(u"media").empty());
        EXPECT_EQ(std::u16string(
                      wivObj_GetVStyle(library->GetFirstPhoto()->GetBoundObject())->fVSIconName),
                  u"camera.png");
        ASSERT_EQ(Projects().SaveActiveProject(), 0);
        EXPECT_TRUE(
            std::filesystem::exists(dir.File("ws/") + platform::ToUtf8(name) + "/icon/media.png"));
    }
}

// The bus: an added track binds the photos again, other changes do not.
TEST_F(PhotoBinding, AnAddedTrackBindsAgain) {
    CPhoto* photo = AddPhoto(PhotoFile("a.jpg", At(0)));
    wivLine_C* line = TrackAt({0});
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtDBModified{kDBModEdited, line});
    EXPECT_EQ(photo->GetBoundPoint(), nullptr);
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtDBModified{kDBModLineAdded, line});
    EXPECT_EQ(photo->GetBoundPoint(), Points(line)[0]);
}

// Add a folder, bind, geotag: exiftool reads each photo's position as its track point's; the
// saved project reopens with the same bindings.
TEST_F(PhotoBinding, GeotaggingEndToEnd) {
    std::vector<TrackPoint> route;
    for (int i = 0; i < 6; ++i) {
        route.push_back({i * 200.0, 46.5 + i * 0.0123456789, -(7.25 + i * 0.0234567891)});
    }
    Track(route);
    for (int i = 0; i < 6; ++i) {
        PhotoFile("card/DSC" + std::to_string(i) + ".jpg", At(i * 200.0 + 3));
    }
    ASSERT_TRUE(library->AddFolder(U16(dir.File("card")), true, nullptr, nullptr));
    library->AutoBind();
    Progress progress;
    ASSERT_TRUE(library->WriteAllGps(&Progress::Report, &progress));
    EXPECT_EQ(progress.percents, (std::vector<int32_t>{16, 33, 50, 66, 83, 100}));
    for (int i = 0; i < 6; ++i) {
        const std::string path = dir.File("card/DSC" + std::to_string(i) + ".jpg");
        EXPECT_NEAR(std::stod(Tag(path, "Composite:GPSLatitude")), route[i].latitude, 1e-6);
        EXPECT_NEAR(std::stod(Tag(path, "Composite:GPSLongitude")), route[i].longitude, 1e-6);
    }
    const std::string query =
        "SELECT FileD.fName, POI.fName FROM FTag JOIN FileD ON FileD.fID=FTag.fEndID "
        "JOIN POI ON POI.fID=FTag.fStartID WHERE FTag.fZero=0 ORDER BY FileD.fName;";
    const std::string saved = Sql(query);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 6);

    int32_t result = -1;
    ASSERT_NE(Projects().OpenProject(u"Trip", result), nullptr);
    library->LoadFromProject();
    ASSERT_EQ(library->GetPhotoCount(), 6);
    library->AutoBind();
    EXPECT_EQ(Sql(query), saved);
    for (CPhoto* photo : library->GetPhotos()) {
        ASSERT_NE(photo->GetBoundObject(), nullptr);
        EXPECT_EQ(std::u16string(wivObj_GetName(photo->GetBoundObject())), photo->GetFileName());
    }
}

// A photo that went away after it was added is reported, and the run goes on.
TEST_F(PhotoBinding, GeotaggingReportsAPhotoThatIsGone) {
    TrackAt({0, 200});
    AddPhoto(PhotoFile("gone.jpg", At(0)));
    AddPhoto(PhotoFile("kept.jpg", At(200)));
    library->AutoBind();
    std::vector<std::u16string> messages;
    PrjSetMessageCallback([&](const std::u16string& text, int) {
        messages.push_back(text);
        return kPrjAnswerOk;
    });
    unlink(dir.File("gone.jpg").c_str());
    Progress progress;
    EXPECT_TRUE(library->WriteAllGps(&Progress::Report, &progress));
    PrjSetMessageCallback(nullptr);
    EXPECT_EQ(messages, std::vector<std::u16string>{u"Can not save GPS data to gone.jpg"});
    EXPECT_EQ(progress.percents, (std::vector<int32_t>{50, 100}));
    EXPECT_FALSE(Tag(dir.File("kept.jpg"), "GPSLatitude").empty());
    EXPECT_FALSE(std::filesystem::exists(dir.File("gone.jpg")));
}

}  // namespace
}  // namespace phototest
