// The photo library's lists: adding files and folders, the current items, removing, time
// shifts, loading a project and closing it.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "photo/file_records.h"
#include "photo/media_file.h"
#include "store/objects/field_value.h"
#include "tests/photo/library_fixture.h"

namespace phototest {
namespace {

using PhotoLibrary = LibraryTest;

std::vector<std::string> Names(CPhotoManager& library) {
    std::vector<std::string> names;
    for (CPhoto* p : library.GetPhotos()) names.push_back(platform::ToUtf8(p->GetFileName()));
    return names;
}

TEST_F(PhotoLibrary, ThePathAsGivenNamesAPhoto) {
    const std::string path = PhotoFile("trip/a.jpg", At(0));
    CPhoto* first = AddPhoto(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AddPhoto(path), first);
    EXPECT_EQ(library->FindPhoto(U16(path)), first);
    // Another form of the same file's path is another photo.
    CPhoto* second = AddPhoto(dir.File("trip/./a.jpg"));
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(library->GetPhotoCount(), 2);
    EXPECT_EQ(library->FindPhoto(U16(dir.File("trip/../trip/a.jpg"))), nullptr);
    // A file that is no image is offered as a media file; one that is neither is ignored.
    EXPECT_EQ(AddPhoto(MediaFile("trip/clip.MP4", At(0))), nullptr);
    testsupport::WriteBytes(dir.File("trip/notes.txt"), "text");
    EXPECT_EQ(AddPhoto(dir.File("trip/notes.txt")), nullptr);
    EXPECT_EQ(library->GetMediaCount(), 1);
}

TEST_F(PhotoLibrary, AFolderGivesPhotosAndMediaInTimeOrder) {
    PhotoFile("trip/b.jpg", At(20), {"-Model=Alpha"});
    PhotoFile("trip/a.jpg", At(30), {"-Model=Beta"});
    PhotoFile("trip/deeper/c.jpg", At(10), {"-Model=Alpha"});
    MediaFile("trip/late.avi", At(50));
    MediaFile("trip/early.wav", At(5));
    testsupport::WriteBytes(dir.File("trip/notes.txt"), "text");

    Progress flat;
    EXPECT_TRUE(library->AddFolder(U16(dir.File("trip/")), false, &Progress::Report, &flat));
    EXPECT_EQ(Names(*library), (std::vector<std::string>{"b.jpg", "a.jpg"}));
    // One report before each of the six entries, with the photos added before it.
    EXPECT_EQ(flat.percents, (std::vector<int32_t>{0, 16, 33, 50, 66, 83}));
    ASSERT_EQ(flat.texts.size(), 6u);
    EXPECT_EQ(flat.texts[0].substr(flat.texts[0].find(u' ')), u' ' + U16(dir.File("trip/a.jpg")));

    EXPECT_TRUE(library->AddFolder(U16(dir.File("trip")), true, nullptr, nullptr));
    EXPECT_EQ(Names(*library), (std::vector<std::string>{"c.jpg", "b.jpg", "a.jpg"}));
    ASSERT_EQ(library->GetMediaCount(), 4);  // media files are not looked up by path
    EXPECT_EQ(library->GetFirstMedia()->GetFileName(), u"early.wav");

    std::vector<std::u16string> cameras;
    EXPECT_EQ(library->GetCameraNames(cameras), 2u);
    EXPECT_EQ(cameras, (std::vector<std::u16string>{u"Alpha", u"Beta"}));
    std::vector<CPhoto*> alpha;
    library->FindPhotosOfCamera(alpha, u"Alpha");
    ASSERT_EQ(alpha.size(), 2u);
    EXPECT_EQ(alpha[0]->GetFileName(), u"c.jpg");

    // The thumbnail and the reduced copy of each photo lie in the library's folder.
    const CPhoto* c = library->GetFirstPhoto();
    const std::string folder = platform::ToUtf8(library->GetTempFolder());
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + platform::ToUtf8(c->GetCopyName(u"p"))));
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + platform::ToUtf8(c->GetCopyName(u"org"))));
}

TEST_F(PhotoLibrary, CancellingAFolderKeepsWhatWasAdded) {
    PhotoFile("trip/a.jpg", At(0));
    PhotoFile("trip/b.jpg", At(1));
    PhotoFile("trip/c.jpg", At(2));
    Progress progress;
    progress.cancelAt = 3;
    EXPECT_FALSE(library->AddFolder(U16(dir.File("trip")), true, &Progress::Report, &progress));
    EXPECT_EQ(Names(*library), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

TEST_F(PhotoLibrary, TheCurrentPhotoFollowsAddingAndRemoving) {
    PhotoFile("one/b.jpg", At(20));
    PhotoFile("one/a.jpg", At(10));
    PhotoFile("two/c.jpg", At(5));
    EXPECT_EQ(library->GetCurPhoto(), nullptr);
    library->AddFolder(U16(dir.File("one")), true, nullptr, nullptr);
    // An empty library makes its earliest photo current ...
    ASSERT_NE(library->GetCurPhoto(), nullptr);
    EXPECT_EQ(library->GetCurPhoto()->GetFileName(), u"a.jpg");
    // ... a library with photos keeps its current one.
    library->AddFolder(U16(dir.File("two")), true, nullptr, nullptr);
    EXPECT_EQ(library->GetCurPhoto()->GetFileName(), u"a.jpg");
    EXPECT_EQ(Names(*library), (std::vector<std::string>{"c.jpg", "a.jpg", "b.jpg"}));

    struct Step {
        const char* remove;
        const char16_t* current;  // null: none
    } steps[] = {
        {"a.jpg", u"b.jpg"},  // the current one: the next becomes current
        {"b.jpg", u"c.jpg"},  // the current one and the last: the previous
        {"c.jpg", nullptr},   // the only one: none
    };
    for (const Step& step : steps) {
        CPhoto* photo = nullptr;
        for (CPhoto* p : library->GetPhotos()) {
            if (platform::ToUtf8(p->GetFileName()) == step.remove) photo = p;
        }
        ASSERT_NE(photo, nullptr) << step.remove;
        library->RemovePhoto(photo);
        if (step.current) {
            ASSERT_NE(library->GetCurPhoto(), nullptr) << step.remove;
            EXPECT_EQ(library->GetCurPhoto()->GetFileName(), step.current) << step.remove;
        } else {
            EXPECT_EQ(library->GetCurPhoto(), nullptr);
        }
    }
    EXPECT_EQ(library->GetPhotoCount(), 0);
    EXPECT_EQ(library->FindPhoto(U16(dir.File("one/a.jpg"))), nullptr);
}

// The library's own placemark goes with its last photo, and the map hears of it; a placemark of
// the user's stays.
TEST_F(PhotoLibrary, RemovingTheLastPhotoOfItsOwnPlacemark) {
    // Points further apart in time than the tolerance: each photo binds to the point of its time.
    TrackAt({0, 200});
    CPhoto* first = AddPhoto(PhotoFile("a.jpg", At(0)));
    CPhoto* second = AddPhoto(PhotoFile("b.jpg", At(1)));
    wivPOI_C* user = UserPlacemark(u"Hut", 47.0 + NorthDegrees(100), 8.0);
    CPhoto* third = AddPhoto(PhotoFile("c.jpg", At(200)));
    library->AutoBind();
    auto* own = static_cast<wivPOI_C*>(first->GetBoundObject());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(second->GetBoundObject(), own);
    EXPECT_EQ(third->GetBoundObject(), user);
    const uint32_t ownId = own->m_id;

    BusRecorder bus;
    library->RemovePhoto(first);
    EXPECT_FALSE(wivObj_IsDeleted(own));
    EXPECT_TRUE(bus.changes.empty());
    library->RemovePhoto(second);
    EXPECT_TRUE(wivObj_IsDeleted(own));
    EXPECT_EQ(bus.changes, (std::vector<std::pair<int32_t, uint32_t>>{{kDBModPOIRemoved, ownId}}));
    library->RemovePhoto(third);
    EXPECT_FALSE(wivObj_IsDeleted(user));
    EXPECT_EQ(bus.changes.size(), 1u);
    EXPECT_EQ(Sql("SELECT count(*) FROM FileD WHERE fZero=0;"), "0\n");
}

TEST_F(PhotoLibrary, ShiftingTimes) {
    CPhoto* a = AddPhoto(PhotoFile("a.jpg", At(0)));
    CPhoto* b = AddPhoto(PhotoFile("b.jpg", At(10)));
    library->AddMedia(U16(MediaFile("clip.mp4", At(30))));
    CMediaFile* clip = library->GetFirstMedia();
    ASSERT_TRUE(a && b && clip);

    struct Case {
        const char* what;
        bool forward;
        int32_t days, hours, minutes, seconds;
        bool result;
        double a, b, clip;  // minutes after the start of the tests' clock
    } cases[] = {
        {"a span of zero", true, 0, 0, 0, 0, false, 0, 10, 30},
        {"too large to count", true, 2000000000, 0, 0, 0, false, 0, 10, 30},
        {"one hour back", false, 0, 1, 0, 0, true, -60, -50, -30},
        {"a day, an hour, a minute and a second on", true, 1, 1, 1, 1, true, 1441 + 1.0 / 60,
         1451 + 1.0 / 60, 1471 + 1.0 / 60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(library->ShiftAllPhotoTimes(c.forward, c.days, c.hours, c.minutes, c.seconds,
                                              nullptr, nullptr),
                  c.result)
            << c.what;
        EXPECT_EQ(a->GetShotTime(), At(c.a)) << c.what;
        EXPECT_EQ(b->GetShotTime(), At(c.b)) << c.what;
        EXPECT_EQ(clip->GetTime(), At(c.clip)) << c.what;
    }
    // The time is in the file.
    EXPECT_EQ(Tag(dir.File("a.jpg"), "DateTimeOriginal"), FormatExifDateTime(a->GetShotTime()));

    // Listed photos only, and no media file.
    const uint64_t clipTime = clip->GetTime();
    EXPECT_TRUE(library->ShiftPhotoTimes({b}, false, 0, 0, 0, 30, nullptr, nullptr));
    EXPECT_EQ(b->GetShotTime(), At(1451 + 1.0 / 60 - 0.5));
    EXPECT_EQ(a->GetShotTime(), At(1441 + 1.0 / 60));
    EXPECT_EQ(clip->GetTime(), clipTime);
}

// A photo that refuses the new time is reported for three seconds, through repeated reports:
// the window keeps painting, and Cancel stops the run at once.
TEST_F(PhotoLibrary, AFailedShiftIsReportedWhileTheWindowGoesOn) {
    CPhoto* locked = AddPhoto(PhotoFile("locked.jpg", At(0)));
    CPhoto* open = AddPhoto(PhotoFile("open.jpg", At(10)));
    library->AddMedia(U16(MediaFile("clip.mp4", At(30))));
    chmod(dir.File("locked.jpg").c_str(), 0444);
    // Held long enough to be repeated a few times, not the program's three seconds.
    library->SetShiftFailurePause(500);

    Progress progress;
    EXPECT_TRUE(library->ShiftAllPhotoTimes(true, 0, 1, 0, 0, &Progress::Report, &progress));
    const std::u16string failure = u"Can not change time of locked.jpg";
    const auto failures = std::count(progress.texts.begin(), progress.texts.end(), failure);
    EXPECT_GE(failures, 2);
    EXPECT_EQ(progress.percents.front(), 0);
    EXPECT_EQ(progress.texts.back(), u"open.jpg");
    EXPECT_EQ(progress.percents.back(), 100);
    EXPECT_EQ(locked->GetShotTime(), At(0));
    EXPECT_EQ(open->GetShotTime(), At(70));
    EXPECT_EQ(library->GetFirstMedia()->GetTime(), At(90));

    Progress cancel;
    cancel.cancelAt = 1;
    EXPECT_TRUE(library->ShiftAllPhotoTimes(true, 0, 1, 0, 0, &Progress::Report, &cancel));
    EXPECT_EQ(cancel.texts, std::vector<std::u16string>{failure});
    EXPECT_EQ(open->GetShotTime(), At(70));
    EXPECT_EQ(library->GetFirstMedia()->GetTime(), At(90));
}

// A photo whose file is away when the project opens (a card that is not mounted) keeps its
// record, comment, upload references and placemark, and is back once the file is.
TEST_F(PhotoLibrary, LoadingKeepsTheRecordOfAPhotoThatIsAway) {
    TrackAt({0, 200});
    CPhoto* away = AddPhoto(PhotoFile("card/away.jpg", At(0)));
    AddPhoto(PhotoFile("here.jpg", At(200)));
    away->SetComment(u"sunrise");
    away->SetFacebookRefs(u"1", u"src", u"thumb");
    library->AutoBind();
    const wivObject_C* placemark = away->GetBoundObject();
    ASSERT_NE(placemark, nullptr);
    const uint32_t placemarkId = placemark->m_id;
    const std::u16string awayPath = away->GetOrgPath();

    std::filesystem::rename(dir.File("card"), dir.File("unmounted"));
    library->LoadFromProject();
    EXPECT_EQ(Names(*library), std::vector<std::string>{"here.jpg"});
    library->AutoBind();
    EXPECT_EQ(Sql("SELECT fName, fUserText FROM FileD WHERE fZero=0 AND fName='away.jpg';"),
              "away.jpg|sunrise\n");
    EXPECT_EQ(Sql("SELECT count(*) FROM FTag WHERE fZero=0 AND fStartID=" +
                  std::to_string(placemarkId) + ";"),
              "1\n");
    EXPECT_EQ(Sql("SELECT count(*) FROM PropText WHERE fZero=0 AND fName LIKE 'fb%';"), "3\n");

    std::filesystem::rename(dir.File("unmounted"), dir.File("card"));
    library->LoadFromProject();
    CPhoto* back = library->FindPhoto(awayPath);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetComment(), u"sunrise");
    ASSERT_NE(back->GetBoundObject(), nullptr);
    EXPECT_EQ(back->GetBoundObject()->m_id, placemarkId);
}

// A media record whose file is of no media kind goes when the project is loaded.
TEST_F(PhotoLibrary, LoadingDropsRecordsOfNoMediaKind) {
    FileObj_Create(Store(), u"notes.txt", U16(dir.File("notes.txt")).c_str(), kFileKindMedia,
                   nullptr, nullptr);
    library->AddMedia(U16(MediaFile("clip.avi", At(5))));
    library->LoadFromProject();
    EXPECT_EQ(library->GetMediaCount(), 1);
    EXPECT_EQ(Sql("SELECT fName FROM FileD WHERE fZero=0;"), "clip.avi\n");
}

TEST_F(PhotoLibrary, ClosingTheProjectEmptiesTheLists) {
    CPhoto* photo = AddPhoto(PhotoFile("a.jpg", At(0)));
    library->AddMedia(U16(MediaFile("clip.mp4", At(30))));
    const std::string thumb =
        platform::ToUtf8(library->GetTempFolder() + u'/' + photo->GetCopyName(u"p"));
    Projects().CloseActiveProject();
    EXPECT_EQ(library->GetPhotoCount(), 0);
    EXPECT_EQ(library->GetMediaCount(), 0);
    EXPECT_EQ(library->GetCurPhoto(), nullptr);
    EXPECT_EQ(library->GetCurMedia(), nullptr);
    EXPECT_EQ(library->FindPhoto(U16(dir.File("a.jpg"))), nullptr);
    EXPECT_TRUE(std::filesystem::exists(thumb));
}

// A folder tree with a link back up, a link to a folder elsewhere, a folder that cannot be read
// and thousands of files that are neither photos nor media.
TEST_F(PhotoLibrary, AwkwardFoldersAreWalkedOnce) {
    PhotoFile("tree/a.jpg", At(0));
    PhotoFile("elsewhere/b.jpg", At(1));
    PhotoFile("tree/closed/c.jpg", At(2));
    std::filesystem::create_directory_symlink("..", dir.File("tree/up"));
    std::filesystem::create_directory_symlink(dir.File("elsewhere"), dir.File("tree/linked"));
    chmod(dir.File("tree/closed").c_str(), 0);
    std::filesystem::create_directories(dir.File("tree/many"));
    for (int i = 0; i < 10000; ++i) {
        testsupport::WriteBytes(dir.File("tree/many/file") + std::to_string(i) + ".dat", "x");
    }
    Progress progress;
    EXPECT_TRUE(library->AddFolder(U16(dir.File("tree")), true, &Progress::Report, &progress));
    chmod(dir.File("tree/closed").c_str(), 0700);
    std::vector<std::string> names = Names(*library);
    // The closed folder cannot be read, except by a super-user.
    if (geteuid() == 0) {
        EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "c.jpg"}));
    } else {
        EXPECT_EQ(names, std::vector<std::string>{"a.jpg"});
    }
    EXPECT_EQ(library->GetMediaCount(), 0);
    EXPECT_GT(progress.percents.size(), 10000u);
}

}  // namespace
}  // namespace phototest
