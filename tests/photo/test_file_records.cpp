// File records and tags of photos and media files, media files themselves, and the attached-file
// entries the page writers take from them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "base/wide_string.h"
#include "photo/exif_date_time.h"
#include "photo/file_records.h"
#include "photo/media_file.h"
#include "photo/photo_page_media.h"
#include "store/objects/object_list.h"
#include "store/objects/property.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/records/object_store.h"
#include "tests/photo/photo_fixture.h"

namespace {

using phototest::PhotoTest;

// Exercises file records against the fixture's store: how they are created, tagged, given text
// properties and deleted, how photos and media files hang on them, and the page entry text built
// from them. A record is tied to map objects by tags that start at the object and end at the
// record. The helpers make a placemark to tag and read the tags back out of the store, so the
// tests on tagging judge what is stored, not what a call reports. Ids are compared in store order,
// which makes the order of the tagging calls part of what is expected.
class FileRecordTest : public PhotoTest {
  protected:
    wivPOI_C* Placemark(const char16_t* name) {
        wivPoint mapPos;
        wivPoint_Set(mapPos, 0, 0);
        wivGeoPos pos;
        // Longitude comes before latitude here. The position is the same for all placemarks of
        // these tests, which are told apart by pointer and id alone.
        wivGeoPos_Set(pos, 8.5, 47.25, 400);
        return wivStore_CreatePOI(Store(), name, mapPos, pos, 0, nullptr, nullptr);
    }
    // The ids of the placemarks the record's tags start at, in store order.
    std::vector<uint32_t> TagStarts(const wivTagDef_C* record) {
        wivObjList tags;
        // The zeros leave the start of the tag open, so tags from different objects are found;
        // kind and id of the record fix the end.
        wivStore_ScanTags(Store(), tags, kKindFTag, 0, 0, kKindFileD, record->m_id);
        std::vector<uint32_t> starts;
        for (auto* pos = tags.GetHeadPosition(); pos;) {
            // GetNext also moves the position on, so the loop needs no step of its own and must
            // call it exactly once per round.
            starts.push_back(static_cast<wivTag_C*>(tags.GetNext(pos))->fStartID);
        }
        return starts;
    }
};

TEST_F(FileRecordTest, CreateNeedsAStoreAndAName) {
    wivPOI_C* owner = Placemark(u"Hut");
    wivTagDef_C* record = FileObj_Create(Store(), u"a.jpg", u"/p/a.jpg", 5, u"text", owner);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(FileObj_GetKind(record), 5);
    EXPECT_EQ(std::u16string(FileObj_GetPath(record)), u"/p/a.jpg");
    EXPECT_EQ(std::u16string(FileObj_GetUserText(record)), u"text");
    // Handing an owner to the creation already tags the record to it; no separate FileObj_TagTo is
    // needed.
    EXPECT_EQ(TagStarts(record), std::vector<uint32_t>{owner->m_id});
    // The refused calls have a valid path and kind, so an empty name, a null name or a null store
    // is by itself enough for a null result.
    EXPECT_EQ(FileObj_Create(Store(), u"", u"/p/b.jpg", 5, nullptr, nullptr), nullptr);
    EXPECT_EQ(FileObj_Create(Store(), nullptr, u"/p/b.jpg", 5, nullptr, nullptr), nullptr);
    EXPECT_EQ(FileObj_Create(nullptr, u"b.jpg", u"/p/b.jpg", 5, nullptr, nullptr), nullptr);
}

TEST_F(FileRecordTest, TaggingExclusiveLeavesOneTag) {
    wivPOI_C* a = Placemark(u"A");
    wivPOI_C* b = Placemark(u"B");
    wivTagDef_C* record = FileObj_Create(Store(), u"a.jpg", u"/p/a.jpg", 5, nullptr, a);
    // The creation has tagged the record to this object already. Tagging again must find that tag,
    // not add a second one, so the list stays at one id.
    FileObj_TagTo(record, a, false);
    EXPECT_EQ(TagStarts(record), std::vector<uint32_t>{a->m_id});
    FileObj_TagTo(record, b, false);
    EXPECT_EQ(TagStarts(record), (std::vector<uint32_t>{a->m_id, b->m_id}));
    // With true the other tags go and the one to the given object stays: the starts go from A and
    // B to A alone, without a duplicate of A.
    FileObj_TagTo(record, a, true);
    EXPECT_EQ(TagStarts(record), std::vector<uint32_t>{a->m_id});
    // B has lost its tag in the exclusive call above, so this removes nothing and must not touch
    // the tag of A.
    FileObj_Untag(record, b);
    EXPECT_EQ(TagStarts(record), std::vector<uint32_t>{a->m_id});
    // A null object stands for all of them and clears the record's remaining tags.
    FileObj_Untag(record, nullptr);
    EXPECT_TRUE(TagStarts(record).empty());
}

TEST_F(FileRecordTest, TaggedObjectsArePlacemarksOnly) {
    wivPOI_C* a = Placemark(u"A");
    wivLine_C* line = wivStore_CreateLine(Store(), u"L", false, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(line, nullptr);
    // The record is tagged to the line first and to the placemark second. The collection must step
    // over the line, so both the count of 1 and the head of the list point to the placemark.
    wivTagDef_C* record = FileObj_Create(Store(), u"a.jpg", u"/p/a.jpg", 5, nullptr, line);
    FileObj_TagTo(record, a, false);
    wivObjList list;
    EXPECT_EQ(FileObj_CollectTaggedObjects(record, list), 1);
    EXPECT_EQ(wivObjList_GetHead(list), a);
}

TEST_F(FileRecordTest, UploadReferencesNeedAllThree) {
    wivTagDef_C* record = FileObj_Create(Store(), u"a.jpg", u"/p/a.jpg", 5, nullptr, nullptr);
    ASSERT_TRUE(wivObj_SetTextProperty(record, u"fbID", u"1"));
    ASSERT_TRUE(wivObj_SetTextProperty(record, u"fbSrc", u"s"));
    std::u16string id = u"-", src = u"-", thumb = u"-";
    // Only two of the three references are stored. The call must fail as a whole and leave the
    // three outputs as they were, which the dashes show; a partial fill would give something like
    // 1s-.
    EXPECT_FALSE(FileObj_GetTextProps(record, &id, &src, &thumb));
    EXPECT_EQ(id + src + thumb, u"---");
    // Setting all three also replaces the values 1 and s stored before.
    ASSERT_TRUE(FileObj_SetTextProps(record, u"2", u"s2", u"t2"));
    ASSERT_TRUE(FileObj_GetTextProps(record, &id, &src, &thumb));
    EXPECT_EQ(id + src + thumb, u"2s2t2");
    ASSERT_TRUE(FileObj_SetFlickrInfo(record, u"f", u"fs"));
    EXPECT_EQ(std::u16string(wivObj_GetTextProperty(record, u"flickrSrc")), u"fs");
}

// A deleted record takes its tags and properties along: the record that takes over its id
// starts clean.
TEST_F(FileRecordTest, DeleteTakesTagsAndPropertiesAlong) {
    wivPOI_C* a = Placemark(u"A");
    wivTagDef_C* record = FileObj_Create(Store(), u"a.jpg", u"/p/a.jpg", 5, nullptr, a);
    FileObj_SetTextProps(record, u"1", u"s", u"t");
    // The id is saved now because the record must not be read after its deletion.
    const uint32_t id = record->m_id;
    FileObj_Delete(record);
    wivTagDef_C* next = FileObj_Create(Store(), u"b.jpg", u"/p/b.jpg", 5, nullptr, nullptr);
    // The later checks mean something only if the new record really has the old id. With another
    // id, leftover tags and properties would go unnoticed.
    ASSERT_EQ(next->m_id, id);
    EXPECT_TRUE(TagStarts(next).empty());
    EXPECT_EQ(wivObj_GetTextProperty(next, u"fbID"), nullptr);
}

TEST_F(FileRecordTest, PhotosAndMediaOfAPlacemark) {
    wivPOI_C* a = Placemark(u"A");
    const std::string path = File("p.jpg");
    phototest::MakeJpeg(path, 64, 48);
    phototest::SetTags(path, {"-DateTimeOriginal=2008:05:03 14:22:07"});
    auto photo = Photo(path);
    const std::string clip = File("clip.mp4");
    // Any bytes will do as content: the kind of a media file follows from its name.
    ASSERT_TRUE(testsupport::WriteBytes(clip, "not really a video"));
    CMediaFile media(phototest::U16(clip), 0, 0, nullptr, Store());
    EXPECT_EQ(FindPhotoOfObject(a), nullptr);
    EXPECT_EQ(CMediaFile::FindMediaOfObject(a), nullptr);
    // The media file is tagged before the photo, so each finder has a record of the other sort to
    // pass over on the same placemark.
    FileObj_TagTo(media.GetFileRecord(), a, false);
    FileObj_TagTo(photo->GetFileObject(), a, false);
    EXPECT_EQ(FindPhotoOfObject(a), photo.get());
    EXPECT_EQ(CMediaFile::FindMediaOfObject(a), &media);
    // Once the photo object is destroyed the finder must give null, not a pointer to the object
    // that is gone.
    photo.reset();
    EXPECT_EQ(FindPhotoOfObject(a), nullptr);
}

TEST_F(FileRecordTest, MediaKinds) {
    struct Case {
        const char* name;
        bool media, quickTime;
    } cases[] = {
        {"Clip.MP4", true, true},       {"clip.mp4v", false, false}, {"clip", false, false},
        {"a.WAV", true, false},         {"x.dvr-ms", true, false},   {"y.Mov", true, true},
        {"dir.mp4/file", false, false},
    };
    // Only what follows the last dot of the file name counts, compared whole and without regard to
    // case: MP4 matches, mp4v does not, and a dot in a folder's name is ignored. None of these
    // files is created, so the kind cannot depend on content. A file of another kind gets no
    // record in the store.
    for (const Case& c : cases) {
        CMediaFile media(phototest::U16(File(c.name)), 0, 0, nullptr, Store());
        EXPECT_EQ(media.IsMediaKind(), c.media) << c.name;
        EXPECT_EQ(media.IsQuickTimeKind(), c.quickTime) << c.name;
        EXPECT_EQ(media.GetFileRecord() != nullptr, c.media) << c.name;
    }
}

TEST_F(FileRecordTest, MediaTimeIsTheLastWriteShownInTheDisplayZone) {
    // The C locale fixes the form of the texts below: month/day/year and a 24-hour clock.
    setenv("LC_ALL", "C", 1);
    const std::string clip = File("clip.avi");
    ASSERT_TRUE(testsupport::WriteBytes(clip, "x"));
    // 2010-03-01 20:00:00 UTC
    const struct timespec times[2] = {{1267473600, 0}, {1267473600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, clip.c_str(), times, 0), 0);
    CMediaFile media(phototest::U16(clip), 0, -480, nullptr, Store());
    // The offset is in minutes and is subtracted for display only. GetTime stays at 20:00 UTC,
    // while -480 shows it eight hours later, at 04:00 on the next day.
    EXPECT_EQ(media.GetTime(), ParseExifDateTime("2010:03:01 20:00:00"));
    EXPECT_EQ(media.GetDateText(), u"03/02/10");
    EXPECT_EQ(media.GetTimeText(), u"04:00:00");
    media.SetDisplayOffset(0);
    EXPECT_EQ(media.GetDateText(), u"03/01/10");
    // Shifts count in units of 100 nanoseconds: 3600 seconds times 10000000 is one hour, which
    // takes 20:00 back to 19:00.
    EXPECT_TRUE(media.ShiftTime(-3600LL * 10000000));
    EXPECT_EQ(media.GetTimeText(), u"19:00:00");
    CMediaFile missing(phototest::U16(File("gone.wmv")), 0, 0, nullptr, Store());
    // A file that does not exist has time 0, yet its kind still earns it a record.
    EXPECT_EQ(missing.GetTime(), 0u);
    EXPECT_NE(missing.GetFileRecord(), nullptr);
    unsetenv("LC_ALL");
}

TEST_F(FileRecordTest, PageEntriesOfPhotosAndVideos) {
    // Path and title hold the characters that could end a quoted string or the script element
    // around it. The entry must escape them: the apostrophe and the double quotes get a backslash,
    // and the closing tag becomes <\/script>.
    wivTagDef_C* photo =
        FileObj_Create(Store(), u"a.jpg", u"/p/it's.jpg", 5, u"Hut \"1\" </script>", nullptr);
    wivTagDef_C* video = FileObj_Create(Store(), u"v.avi", u"/p/v.avi", 7, u"Clip", nullptr);
    FileObj_SetTextProps(photo, u"9", u"http://x/s", u"http://x/t");
    const std::string p = std::to_string(photo->m_id);
    const std::string v = std::to_string(video->m_id);
    // Mode 2 pairs the t copy with the p copy, mode 0 the p copy with the org one, and mode 3
    // takes the stored upload addresses. Without a folder the thumb is the record's own path. A
    // video has no thumb at all, and in mode 3 its link is empty because no addresses were set for
    // it.
    struct Case {
        wivTagDef_C* file;
        const char16_t* folder;
        int mode;
        std::string entry;
    } cases[] = {
        {photo, u"f", 2,
         "{'id':" + p + ",'thumb':'f/t" + p + ".jpg','link':'f/p" + p +
             ".jpg','title':'Hut \\\"1\\\" <\\/script>'}"},
        {photo, u"f", 0,
         "{'id':" + p + ",'thumb':'f/p" + p + ".jpg','link':'f/org" + p +
             ".jpg','title':'Hut \\\"1\\\" <\\/script>'}"},
        {photo, u"", 0,
         "{'id':" + p + ",'thumb':'/p/it\\'s.jpg','link':'/org" + p +
             ".jpg','title':'Hut \\\"1\\\" <\\/script>'}"},
        {photo, u"f", 3,
         "{'id':" + p +
             ",'thumb':'http://x/t','link':'http://x/s','title':'Hut \\\"1\\\" <\\/script>'}"},
        {video, u"f", 2, "{'id':" + v + ",'link':'f/p" + v + ".jpg','title':'Clip'}"},
        {video, u"f", 3, "{'id':" + v + ",'link':'','title':'Clip'}"},
    };
    PhotoPageMedia media;
    for (const Case& c : cases) {
        // The text starts out filled to show that the entry replaces it and is not appended.
        quvoWStr_C entry(u"old");
        media.PhotoObj_BuildHtmlEntry(c.file, entry, c.folder, c.mode);
        EXPECT_EQ(platform::ToUtf8(entry.GetBuffer()), c.entry) << c.mode;
    }
    EXPECT_EQ(media.FileObj_GetKind(video), 7);
    EXPECT_EQ(std::u16string(media.FileObj_GetFileName(photo)), u"a.jpg");
    EXPECT_EQ(std::u16string(media.FileObj_GetTitle(video)), u"Clip");
}

}  // namespace
