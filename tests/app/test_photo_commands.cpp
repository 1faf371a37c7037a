// The photo commands over a photo library in memory: what each records, announces, brings to
// the front and answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/map_edit_fixture.h"

using maptest::MapEditTest;
using maptest::Name;
using maptest::RecordTail;
using maptest::RunLine;
using maptest::U16;

namespace {

// Each test sends a command either as a script line through RunLine or by a direct call on the
// command object, then compares what the fixture gathered: the recorded lines, the announced
// events, the pages brought to the front and the calls made on the photo library. Take hands over
// the events gathered so far and empties the list, so a check sees only what happened since the
// last Take. A RecordTail gives the lines recorded after it was built, so it has to be built
// before the command runs.
class PhotoCommands : public MapEditTest {
  protected:
    photoCmdObj_C& photo() { return *photoCmdObj_C::Instance(); }
};

}  // namespace

// Adding from a folder: the photo list comes to the front when photos came, the media list when
// only media files did, nothing moves when nothing came; the command succeeds in every case.
// Cancel stops the library where it is and the command still finishes.
TEST_F(PhotoCommands, AddFromFolder) {
    // cancelAfter is the number of files after which Cancel counts as pressed, and -1 means it is
    // not pressed. photos is the number of photos in the library afterwards, which leaves media
    // files out.
    struct Case {
        const char* name;
        std::vector<std::u16string> files;
        int cancelAfter;
        std::vector<std::string> events;
        std::vector<int32_t> pages;
        int32_t photos;
    };
    // In the first case a.jpg and b.mp4 each cause their own event, yet only the photo list comes
    // forward, and the count is 1 because c.txt is ignored. In the last case Cancel after one file
    // leaves d.jpg and e.jpg out, so the count is again 1.
    const Case cases[] = {
        {"photos and media",
         {u"/f/a.jpg", u"/f/b.mp4", u"/f/c.txt"},
         -1,
         {"PhotoChange 0", "MediaChange 0"},
         {kPanelPhotoList},
         1},
        {"media only", {u"/f/b.mp4"}, -1, {"MediaChange 0"}, {kPanelMediaList}, 0},
        {"nothing the library can use", {u"/f/c.txt"}, -1, {}, {}, 0},
        {"cancelled after the first file",
         {u"/f/a.jpg", u"/f/d.jpg", u"/f/e.jpg"},
         1,
         {"PhotoChange 0"},
         {kPanelPhotoList},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the library is replaced and the page and progress lists
        // are emptied. Otherwise the counts and calls of one case would add to those of the next.
        photos = {};
        window.pages.clear();
        window.progress.clear();
        window.cancelAfter = c.cancelAfter;
        photos.folders[u"/f"] = c.files;
        events->Take();
        const RecordTail record;
        EXPECT_EQ(kCmdSuccess, RunLine(u"addPhotoFromFolder({\"folderName\": \"/f\"});")->status);
        // The record is written anew from the parsed arguments and is not a copy of the line,
        // hence the different blanks around the braces and the colon.
        EXPECT_EQ(std::vector<std::string>{"addPhotoFromFolder( { \"folderName\" : \"/f\" } );"},
                  record.Lines());
        EXPECT_EQ(c.events, events->Take());
        EXPECT_EQ(c.pages, window.pages);
        EXPECT_EQ(c.photos, photos.GetPhotoCount());
        // These three calls are expected in all four cases, so sorting and binding run even after
        // Cancel or when no file was usable.
        EXPECT_EQ((std::vector<std::string>{"AddFolder /f recurse", "SortPhotos", "AutoBind"}),
                  photos.calls);
        EXPECT_EQ((std::vector<std::string>{"title Add Photos...", "line1 Add Photos...",
                                            "cancel Cancel", "start", "close"}),
                  window.progress);
    }
}

// Files already in the library add nothing and announce nothing; an empty list does nothing.
TEST_F(PhotoCommands, AddFromFiles) {
    // The photo goes straight into the library, so that the first command meets a file that is
    // already there.
    photos.AddPhoto(u"/f/a.jpg");
    const RecordTail record;
    EXPECT_EQ(kCmdSuccess, photo().AddPhotoFromFiles({u"/f/a.jpg"})->status);
    EXPECT_EQ(std::vector<std::string>{}, events->Take());
    EXPECT_EQ(std::vector<int32_t>{}, window.pages);
    EXPECT_EQ(kCmdSuccess, photo().AddPhotoFromFiles({u"/f/b.mp4", u"/f/c.jpg"})->status);
    EXPECT_EQ((std::vector<std::string>{"PhotoChange 0", "MediaChange 0"}), events->Take());
    EXPECT_EQ(std::vector<int32_t>{kPanelPhotoList}, window.pages);
    // The list must be a JSON array. A plain string counts as an empty list, so d.jpg is not
    // added.
    EXPECT_EQ(kCmdNothingDone,
              RunLine(u"addPhotoFromFiles({\"fileNameList\": \"/f/d.jpg\"});")->status);
    // Three commands ran but two lines are expected: the one that added nothing still succeeded
    // and is recorded, while the one that did nothing is not.
    EXPECT_EQ(
        (std::vector<std::string>{
            "addPhotoFromFiles( { \"fileNameList\" :  [ \"/f/a.jpg\" ]  } );",
            "addPhotoFromFiles( { \"fileNameList\" :  [ \"/f/b.mp4\" , \"/f/c.jpg\" ]  } );"}),
        record.Lines());
}

// Removing, binding and unbinding: each announces the objects it changed, and photos or
// placemarks that are not there make the command do nothing.
TEST_F(PhotoCommands, RemoveAttachDetach) {
    wivPOI_C* hut = Placemark(u"Hut", 8.0, 47.0);
    const std::string P = std::to_string(hut->m_id);
    photos.AddPhoto(u"/f/free.jpg");
    struct Case {
        std::string line;
        int32_t status;
        std::vector<std::string> records;
        std::vector<std::string> events;
    };
    // The order matters, because the cases work on the same library. The first one brings in a.jpg
    // and b.jpg and binds them to Hut, the detach then frees a.jpg, and so removing b.jpg still
    // names Hut while removing free.jpg names no placemark. Names the library does not know are
    // dropped from the recorded list, as /f/none.jpg shows.
    const Case cases[] = {
        {"attachPhoto({\"placemarkId\": " + P + ", \"photoAry\": [\"/f/a.jpg\", \"/f/b.jpg\"]});",
         kCmdSuccess,
         {"attachPhoto( { \"photoAry\" :  [ \"/f/a.jpg\" , \"/f/b.jpg\" ]  , \"placemarkId\" : " +
          P + " } );"},
         {"PhotoChange 0"}},
        {"attachPhoto({\"placemarkId\": 999, \"photoAry\": [\"/f/c.jpg\"]});",
         kCmdNothingDone,
         {},
         {}},
        {"attachPhoto({\"placemarkId\": " + P + ", \"photoAry\": []});", kCmdNothingDone, {}, {}},
        // The photo bound to nothing is unbound without a word; the bound one announces Hut.
        {"detachPhoto({\"photoAry\": [\"/f/free.jpg\", \"/f/a.jpg\", \"/f/none.jpg\"]});",
         kCmdSuccess,
         {"detachPhoto( { \"photoAry\" :  [ \"/f/free.jpg\" , \"/f/a.jpg\" ]  } );"},
         {"DBModified 0 " + Name(hut), "PhotoChange 1"}},
        {"detachPhoto({\"photoAry\": [\"/f/none.jpg\"]});", kCmdNothingDone, {}, {}},
        {"removePhoto({\"photoName\": \"/f/b.jpg\"});",
         kCmdSuccess,
         {"removePhoto( { \"photoName\" : \"/f/b.jpg\" } );"},
         {"DBModified 0 " + Name(hut), "PhotoChange 1"}},
        {"removePhoto({\"photoName\": \"/f/free.jpg\"});",
         kCmdSuccess,
         {"removePhoto( { \"photoName\" : \"/f/free.jpg\" } );"},
         {"DBModified 0 -", "PhotoChange 1"}},
        {"removePhoto({\"photoName\": \"/f/none.jpg\"});", kCmdNothingDone, {}, {}},
        {"uploadPhoto2Flickr();", kCmdNothingDone, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const RecordTail record;
        EXPECT_EQ(c.status, RunLine(U16(c.line))->status);
        EXPECT_EQ(c.records, record.Lines());
        EXPECT_EQ(c.events, events->Take());
    }
    // Three photos were in the library and two were removed, which leaves a.jpg. A count of 1 also
    // shows that the attach to the unknown placemark did not add c.jpg.
    EXPECT_EQ(1u, photos.photos.size());
    EXPECT_EQ(nullptr, photos.photos[u"/f/a.jpg"].bound);
}

// The method called by the placemark dialog binds without announcing.
TEST_F(PhotoCommands, AttachWithoutEvents) {
    wivPOI_C* hut = Placemark(u"Hut", 8.0, 47.0);
    // The photo is not in the library beforehand, so attaching has to add it as well as bind it.
    // The last argument, false, is what keeps the events back.
    EXPECT_EQ(kCmdSuccess, photo().AttachPhoto(hut, {u"/f/a.jpg"}, false)->status);
    EXPECT_EQ(hut, photos.photos[u"/f/a.jpg"].bound);
    EXPECT_TRUE(photos.photos[u"/f/a.jpg"].listed);
    EXPECT_EQ(kCmdSuccess, photo().DetachPhoto({u"/f/a.jpg"}, false)->status);
    // One check at the end covers both calls, since nothing took the events in between.
    EXPECT_EQ(std::vector<std::string>{}, events->Take());
}

TEST_F(PhotoCommands, GeoTag) {
    const RecordTail record;
    EXPECT_EQ(kCmdSuccess, RunLine(u"photoGeoTag();")->status);
    EXPECT_EQ(std::vector<std::string>{"photoGeoTag();"}, record.Lines());
    EXPECT_EQ(std::vector<std::string>{"PhotoChange 3"}, events->Take());
    EXPECT_EQ(std::vector<std::string>{"WriteAllGps"}, photos.calls);
    // at(0) throws if no progress was shown, so the test then fails instead of reading past the
    // end.
    EXPECT_EQ("title Writing GPS info into photos...", window.progress.at(0));
}

// The rules choose the photos; whatever they choose, the photos are bound again and the change
// of times is announced. A period that is not a sign and four whole numbers shifts nothing.
TEST_F(PhotoCommands, ShiftTimes) {
    photos.AddPhoto(u"/f/a.jpg");
    photos.AddPhoto(u"/f/b.jpg");
    photos.AddPhoto(u"/f/c.jpg");
    // Only b.jpg and c.jpg get a camera name, so a shift by camera must leave a.jpg out.
    photos.photos[u"/f/b.jpg"].camera = u"Cam";
    photos.photos[u"/f/c.jpg"].camera = u"Cam";
    // The photo shown differs from the row selected in the third case, so the expected call tells
    // which of the two was used.
    photos.current = u"/f/a.jpg";
    struct Case {
        std::string args;
        std::vector<std::u16string> selected;
        int32_t status;
        std::string record;  // empty: nothing recorded
        std::vector<std::string> calls;
    };
    // Both events are expected after each successful command, even when the rule chose no photo
    // and only AutoBind was called.
    const std::vector<std::string> shifted = {"MediaSelect", "DBModified 7 -"};
    // The record holds the rule that was applied, so "whatever" is written as allPhotos, and
    // cameraName appears only with byCamera, empty if it was not given. For "-:0:1:30:0" the
    // library receives the sign joined to the numbers, as -0:1:30:0. The number 2147483647 still
    // fits a signed 32-bit integer but is refused, so the accepted range ends below it.
    const Case cases[] = {
        {R"("timePeriod": "-:0:1:30:0", "shiftPhotoRule": "allPhotos")",
         {},
         kCmdSuccess,
         R"( { "shiftPhotoRule" : "allPhotos" , "timePeriod" : "-:0:1:30:0" } )",
         {"ShiftAll -0:1:30:0", "AutoBind"}},
        {R"("timePeriod": "+:1:0:0:5", "shiftPhotoRule": "whatever")",
         {},
         kCmdSuccess,
         R"( { "shiftPhotoRule" : "allPhotos" , "timePeriod" : "+:1:0:0:5" } )",
         {"ShiftAll +1:0:0:5", "AutoBind"}},
        // One selected row stands for the photo shown, not for the row's photo.
        {R"("timePeriod": "+:0:0:1:0", "shiftPhotoRule": "selPhotos")",
         {u"/f/c.jpg"},
         kCmdSuccess,
         R"( { "shiftPhotoRule" : "selPhotos" , "timePeriod" : "+:0:0:1:0" } )",
         {"Shift /f/a.jpg +0:0:1:0", "AutoBind"}},
        {R"("timePeriod": "+:0:0:1:0", "shiftPhotoRule": "selPhotos")",
         {u"/f/c.jpg", u"/f/b.jpg"},
         kCmdSuccess,
         R"( { "shiftPhotoRule" : "selPhotos" , "timePeriod" : "+:0:0:1:0" } )",
         {"Shift /f/c.jpg /f/b.jpg +0:0:1:0", "AutoBind"}},
        {R"("timePeriod": "+:0:0:1:0", "shiftPhotoRule": "selPhotos")",
         {},
         kCmdSuccess,
         R"( { "shiftPhotoRule" : "selPhotos" , "timePeriod" : "+:0:0:1:0" } )",
         {"AutoBind"}},
        {R"("timePeriod": "+:0:2:0:0", "shiftPhotoRule": "byCamera", "cameraName": "Cam")",
         {},
         kCmdSuccess,
         R"( { "cameraName" : "Cam" , "shiftPhotoRule" : "byCamera" , "timePeriod" : "+:0:2:0:0" } )",
         {"Shift /f/b.jpg /f/c.jpg +0:2:0:0", "AutoBind"}},
        {R"("timePeriod": "+:0:2:0:0", "shiftPhotoRule": "byCamera")",
         {},
         kCmdSuccess,
         R"( { "cameraName" : "" , "shiftPhotoRule" : "byCamera" , "timePeriod" : "+:0:2:0:0" } )",
         {"AutoBind"}},
        {R"("timePeriod": "+:1", "shiftPhotoRule": "allPhotos")", {}, kCmdFailure, "", {}},
        {R"("timePeriod": "x:1:2:3:4")", {}, kCmdFailure, "", {}},
        {R"("timePeriod": "-:-1:0:0:0")", {}, kCmdFailure, "", {}},
        {R"("timePeriod": "+:1:2:3:4:5")", {}, kCmdFailure, "", {}},
        {R"("timePeriod": "+::2:3:4")", {}, kCmdFailure, "", {}},
        {R"("timePeriod": "+: 1:2:3:4")", {}, kCmdFailure, "", {}},
        {R"("timePeriod": "+:99999999999:0:0:0")", {}, kCmdFailure, "", {}},
        {R"("timePeriod": "+:2147483647:0:0:0")", {}, kCmdFailure, "", {}},
        {R"("timePeriod": 5)", {}, kCmdFailure, "", {}},
        {R"("shiftPhotoRule": "allPhotos")", {}, kCmdFailure, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Only the call list and the selection are reset, because the three photos and their
        // cameras serve all the cases.
        photos.calls.clear();
        photos.selected = c.selected;
        const RecordTail record;
        const cmdResult_S* result = RunLine(U16("shiftPhotoTime({" + c.args + "});"));
        EXPECT_EQ(c.status, result->status);
        EXPECT_EQ(c.calls, photos.calls);
        // A refused period must leave no trace: no record, no event and, by the check above, not
        // even the call that binds the photos again.
        if (c.record.empty()) {
            EXPECT_EQ(std::vector<std::string>{}, record.Lines());
            EXPECT_EQ(std::vector<std::string>{}, events->Take());
        } else {
            EXPECT_EQ(std::vector<std::string>{"shiftPhotoTime(" + c.record + ");"},
                      record.Lines());
            EXPECT_EQ(shifted, events->Take());
        }
    }
}
