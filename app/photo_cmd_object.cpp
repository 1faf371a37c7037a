/*
 * Runs the photo commands both for direct callers and for scripts. A script entry takes its
 * arguments out of the JSON and calls the matching method of the one command object; most methods
 * then log the command under its table name, let the photo library do the work and fire the events
 * that tell listeners what changed. Each method returns a pointer to a static result of its own,
 * cleared at the start of the next call, so a caller must read it before calling that method
 * again. A call that stops early, for want of a library or of usable arguments, returns the result
 * just cleared and logs nothing.
 */
#include "app/photo_cmd_object.h"

#include <iterator>

#include "app/cmd_arg_reader.h"
#include "app/cmd_json_lists.h"
#include "app/localized_strings.h"
#include "app/main_wnd_link.h"
#include "app/map_edit_events.h"
#include "app/photo_events.h"
#include "app/progress_runner.h"
#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "base/wide_string.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

// Indexed by PhotoShiftRule, so the order must follow that enum. ShiftPhotoTimeEntry searches it
// to read a rule and ShiftPhotoTime writes the logged word from it.
const char16_t* const kRuleWords[] = {u"allPhotos", u"selPhotos", u"byCamera"};

// The longest shift a file time (100 ns units in 64 bits) can take, in seconds.
constexpr int64_t kLongestShiftSeconds = INT64_MAX / 10000000;

std::u16string Text(uint32_t id) {
    std::u16string text;
    LoadLocalizedString(id, text);
    return text;
}

// The progress of a command that the user may cancel.
struct PhotoProgress {
    explicit PhotoProgress(uint32_t textId) : progress(Text(textId), Text(kStrCancel)) {}
    cmdProgress_C progress;
};

// Signs are tested field by field because a negative field could hide in a positive sum. The sum
// is made in 64 bits: even INT32_MAX days is about 1.9e14 seconds.
bool ValidShift(const PhotoTimeShift_S& s) {
    if (s.days < 0 || s.hours < 0 || s.minutes < 0 || s.seconds < 0) return false;
    const int64_t total = int64_t{s.days} * 86400 + int64_t{s.hours} * 3600 +
                          int64_t{s.minutes} * 60 + int64_t{s.seconds};
    // The limit is 922337203685 seconds, so 10675199 days with 2:48:05 still pass and one second
    // more is refused.
    return total <= kLongestShiftSeconds;
}

// "+:1:2:3:4": the sign, then days, hours, minutes and seconds.
std::u16string PeriodText(const PhotoTimeShift_S& s) {
    // Must stay in the form ReadPeriod accepts, so that a logged timePeriod can be read back.
    quvoWStr_C text;
    text.Format(u"%s:%d:%d:%d:%d", s.forward ? u"+" : u"-", s.days, s.hours, s.minutes, s.seconds);
    return text.GetBuffer();
}

// A field of the period: decimal digits only, within 32 bits.
bool ReadField(const std::u16string& text, int32_t& value) {
    if (text.empty()) return false;
    // Wider than the result so the range test after each digit comes before any overflow:
    // "2147483647" passes, while "2147483648" reaches 2147483648 and is refused.
    int64_t v = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
        if (v > INT32_MAX) return false;
    }
    value = static_cast<int32_t>(v);
    return true;
}

// Exactly a sign and four fields; a period of fewer fields would leave the shift to chance.
bool ReadPeriod(const std::u16string& text, PhotoTimeShift_S& shift) {
    // Starts with one empty field and opens another at each colon: "+:1:2:3:4" gives "+", "1",
    // "2", "3", "4". A trailing colon makes a sixth field and fails the count; "+:1::3:4" has
    // five, but ReadField refuses the empty one.
    std::vector<std::u16string> fields(1);
    for (char16_t c : text) {
        if (c == u':') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    if (fields.size() != 5 || (fields[0] != u"+" && fields[0] != u"-")) return false;
    shift.forward = fields[0] == u"+";
    // Stops at the first bad field with the earlier ones already stored, so on false the caller
    // must not use the shift as it stands.
    return ReadField(fields[1], shift.days) && ReadField(fields[2], shift.hours) &&
           ReadField(fields[3], shift.minutes) && ReadField(fields[4], shift.seconds);
}

// --- Script entries -------------------------------------------------------------------------

cmdResult_S* AddPhotoFromFolderEntry(const quvoJsonValue_C& args) {
    return photoCmdObj_C::Instance()->AddPhotoFromFolder(
        cmdArgReader_C(&args).String(u"folderName"));
}

cmdResult_S* AddPhotoFromFilesEntry(const quvoJsonValue_C& args) {
    return photoCmdObj_C::Instance()->AddPhotoFromFiles(
        cmdTextsOf(cmdArgReader_C(&args).Array(u"fileNameList")));
}

cmdResult_S* RemovePhotoEntry(const quvoJsonValue_C& args) {
    return photoCmdObj_C::Instance()->RemovePhoto(cmdArgReader_C(&args).String(u"photoName"));
}

cmdResult_S* AttachPhotoEntry(const quvoJsonValue_C& args) {
    const cmdArgReader_C reader(&args);
    return photoCmdObj_C::Instance()->AttachPhoto(
        FindActiveObject(kKindPOI, reader.Integer(u"placemarkId")),
        cmdTextsOf(reader.Array(u"photoAry")), true);
}

cmdResult_S* DetachPhotoEntry(const quvoJsonValue_C& args) {
    std::vector<std::u16string> photos;
    PhotoLibraryLink_A* library = GetPhotoLibraryLink();
    // Keeps only paths the library knows. If none is left, or there is no library, DetachPhoto
    // gets an empty list and does nothing.
    for (const std::u16string& path : cmdTextsOf(cmdArgReader_C(&args).Array(u"photoAry"))) {
        if (library && library->FindPhoto(path)) photos.push_back(path);
    }
    return photoCmdObj_C::Instance()->DetachPhoto(photos, true);
}

cmdResult_S* PhotoGeoTagEntry(const quvoJsonValue_C&) {
    return photoCmdObj_C::Instance()->PhotoGeoTag();
}

// Photos go to that service through the upload wizard of the main window, never by script.
cmdResult_S* UploadPhoto2FlickrEntry(const quvoJsonValue_C&) {
    static cmdResult_S result;
    result.Clear();
    return &result;
}

cmdResult_S* ShiftPhotoTimeEntry(const quvoJsonValue_C& args) {
    const cmdArgReader_C reader(&args);
    // A word that is not in kRuleWords leaves this rule in force.
    int32_t rule = kShiftAllPhotos;
    const std::u16string word = reader.String(u"shiftPhotoRule");
    for (int32_t r = 0; r < static_cast<int32_t>(std::size(kRuleWords)); ++r) {
        if (word == kRuleWords[r]) rule = r;
    }
    PhotoTimeShift_S shift;
    // A period that cannot be read shifts nothing: the command refuses a negative field.
    if (!ReadPeriod(reader.String(u"timePeriod"), shift)) shift.days = -1;
    return photoCmdObj_C::Instance()->ShiftPhotoTime(rule, reader.String(u"cameraName"), shift);
}

// The methods pass these same names to LogCommand; change a name in both places.
const cmdTableRow_S g_photoCmdTable[] = {
    {u"addPhotoFromFolder", AddPhotoFromFolderEntry},
    {u"addPhotoFromFiles", AddPhotoFromFilesEntry},
    {u"removePhoto", RemovePhotoEntry},
    {u"attachPhoto", AttachPhotoEntry},
    {u"detachPhoto", DetachPhotoEntry},
    {u"photoGeoTag", PhotoGeoTagEntry},
    {u"uploadPhoto2Flickr", UploadPhoto2FlickrEntry},
    {u"shiftPhotoTime", ShiftPhotoTimeEntry},
};

bool g_registered = false;

}  // namespace

photoCmdObj_C* photoCmdObj_C::Instance() {
    static photoCmdObj_C object;
    return &object;
}

void photoCmdObj_C::RegisterCmdTable() {
    RegisterOnce(g_registered, static_cast<int>(std::size(g_photoCmdTable)), g_photoCmdTable);
}

void photoCmdObj_C::FinishAdding(PhotoLibraryLink_A& library, int32_t photosBefore,
                                 int32_t mediaBefore) {
    // Sorting and binding come before the events, so listeners find the lists in their final order
    // and the photos already bound.
    library.SortPhotos();
    library.AutoBind();
    // Growth is measured by count because AddPhoto also accepts a file the library already has.
    // With 10 photos before and 12 after, the event fires; if only known files were given, it is
    // 10 and 10 and nothing is announced.
    const bool photos = library.GetPhotoCount() > photosBefore;
    const bool media = library.GetMediaCount() > mediaBefore;
    if (photos) FirePhotoChange(m_listener.Get(), kPhotosAdded);
    if (media) CEventTrigger::Instance().Fire(m_listener.Get(), EvtMediaChange{kMediaAdded});
    MainWndLink_A* wnd = GetMainWndIfCreated();
    if (!wnd) return;
    // When both lists grew, the photo list is the one shown.
    if (photos) {
        wnd->SelectPanelTab(kPanelPhotoList);
    } else if (media) {
        wnd->SelectPanelTab(kPanelMediaList);
    }
}

cmdResult_S* photoCmdObj_C::AddPhotoFromFolder(const std::u16string& folder) {
    static cmdResult_S result;
    result.Clear();
    PhotoLibraryLink_A* library = GetPhotoLibraryLink();
    if (!library) return &result;
    quvoJsonValue_C args(kJsonObject);
    args.ObjectAdd(u"folderName", new quvoJsonValue_C(folder));
    cmdRegistry_C::Instance().LogCommand(u"addPhotoFromFolder", args);
    const int32_t photos = library->GetPhotoCount();
    const int32_t media = library->GetMediaCount();
    {
        // The block destroys the progress object before FinishAdding fires events and switches
        // panels.
        PhotoProgress progress(kStrAddPhotos);
        // AddFolder does not tell whether it was cancelled: files added up to then stay, are
        // sorted, bound and announced, and the result still finishes true.
        library->AddFolder(folder, true, cmdProgress_C::Report, &progress.progress);
    }
    FinishAdding(*library, photos, media);
    result.Finish(true);
    return &result;
}

cmdResult_S* photoCmdObj_C::AddPhotoFromFiles(const std::vector<std::u16string>& files) {
    static cmdResult_S result;
    result.Clear();
    PhotoLibraryLink_A* library = GetPhotoLibraryLink();
    if (!library || files.empty()) return &result;
    quvoJsonValue_C args(kJsonObject);
    args.ObjectAdd(u"fileNameList", cmdJsonTexts(files));
    cmdRegistry_C::Instance().LogCommand(u"addPhotoFromFiles", args);
    CWaitCursor wait;
    const int32_t photos = library->GetPhotoCount();
    const int32_t media = library->GetMediaCount();
    // The answer is not needed here: a file the library cannot use leaves the counts as they were,
    // and FinishAdding goes by those.
    for (const std::u16string& file : files) library->AddPhoto(file);
    FinishAdding(*library, photos, media);
    result.Finish(true);
    return &result;
}

cmdResult_S* photoCmdObj_C::RemovePhoto(const std::u16string& photo) {
    static cmdResult_S result;
    result.Clear();
    PhotoLibraryLink_A* library = GetPhotoLibraryLink();
    if (!library || !library->FindPhoto(photo)) return &result;
    quvoJsonValue_C args(kJsonObject);
    args.ObjectAdd(u"photoName", new quvoJsonValue_C(photo));
    cmdRegistry_C::Instance().LogCommand(u"removePhoto", args);
    // Kind and id are copied before the removal, because afterwards this pointer may refer to a
    // deleted object; from then on the object is looked up again by these two values.
    const wivObject_C* bound = library->GetBoundObject(photo);
    const uint8_t kind = wivObj_GetKindSafe(bound);
    const uint32_t id = bound ? wivObj_GetId(bound) : 0;
    library->RemovePhoto(photo);
    // The library may delete a placemark left without photos: announce the object only while
    // it exists, else the whole map.
    FireDBModified(m_listener.Get(), kDBModEdited, FindActiveObject(kind, id));
    FirePhotoChange(m_listener.Get(), kPhotosRemoved);
    result.Finish(true);
    return &result;
}

cmdResult_S* photoCmdObj_C::AttachPhoto(wivObject_C* placemark,
                                        const std::vector<std::u16string>& files, bool fireEvents) {
    static cmdResult_S result;
    result.Clear();
    PhotoLibraryLink_A* library = GetPhotoLibraryLink();
    if (!library || wivObj_GetKindSafe(placemark) != kKindPOI || files.empty()) return &result;
    CWaitCursor wait;
    quvoJsonValue_C args(kJsonObject);
    *args.ObjectGet(u"placemarkId") = int64_t{wivObj_GetId(placemark)};
    args.ObjectAdd(u"photoAry", cmdJsonTexts(files));
    cmdRegistry_C::Instance().LogCommand(u"attachPhoto", args);
    // Only files the library accepts are bound. AutoBind is not called here, unlike after the
    // other ways of adding: it binds by time to track points and could replace the placemark just
    // set.
    for (const std::u16string& file : files) {
        if (library->AddPhoto(file)) library->SetBoundObject(file, placemark, true);
    }
    library->SortPhotos();
    if (fireEvents) FirePhotoChange(m_listener.Get(), kPhotosAdded);
    result.Finish(true);
    return &result;
}

cmdResult_S* photoCmdObj_C::DetachPhoto(const std::vector<std::u16string>& photos,
                                        bool fireEvents) {
    static cmdResult_S result;
    result.Clear();
    PhotoLibraryLink_A* library = GetPhotoLibraryLink();
    if (!library || photos.empty()) return &result;
    quvoJsonValue_C args(kJsonObject);
    args.ObjectAdd(u"photoAry", cmdJsonTexts(photos));
    cmdRegistry_C::Instance().LogCommand(u"detachPhoto", args);
    for (const std::u16string& photo : photos) {
        // Read before unbinding, since afterwards the library no longer knows which object to
        // announce. Two photos on one placemark announce it twice.
        wivObject_C* bound = library->GetBoundObject(photo);
        library->SetBoundObject(photo, nullptr, false);
        if (bound && fireEvents) FireDBModified(m_listener.Get(), kDBModEdited, bound);
    }
    library->SortPhotos();
    if (fireEvents) FirePhotoChange(m_listener.Get(), kPhotosRemoved);
    result.Finish(true);
    return &result;
}

cmdResult_S* photoCmdObj_C::PhotoGeoTag() {
    static cmdResult_S result;
    result.Clear();
    PhotoLibraryLink_A* library = GetPhotoLibraryLink();
    if (!library) return &result;
    cmdRegistry_C::Instance().LogCommand(u"photoGeoTag", quvoJsonValue_C());
    {
        PhotoProgress progress(kStrWritingGpsInfo);
        // After Cancel some files may already hold their positions, so the event below is sent in
        // any case.
        library->WriteAllGps(cmdProgress_C::Report, &progress.progress);
    }
    FirePhotoChange(m_listener.Get(), kPhotosGeotagged);
    result.Finish(true);
    return &result;
}

cmdResult_S* photoCmdObj_C::ShiftPhotoTime(int32_t rule, const std::u16string& camera,
                                           const PhotoTimeShift_S& shift) {
    static cmdResult_S result;
    result.Clear();
    PhotoLibraryLink_A* library = GetPhotoLibraryLink();
    if (!library) return &result;
    // Finishes as failed instead of returning a merely cleared result, so the caller can tell a
    // refused period from a missing library.
    if (!ValidShift(shift)) {
        result.Finish(false);
        return &result;
    }
    // The rule indexes kRuleWords below, so it must be within 0 to 2 first; a 3, for example,
    // becomes 0.
    if (rule < kShiftAllPhotos || rule > kShiftPhotosOfCamera) rule = kShiftAllPhotos;
    quvoJsonValue_C args(kJsonObject);
    args.ObjectAdd(u"timePeriod", new quvoJsonValue_C(PeriodText(shift)));
    args.ObjectAdd(u"shiftPhotoRule", new quvoJsonValue_C(kRuleWords[rule]));
    if (rule == kShiftPhotosOfCamera) args.ObjectAdd(u"cameraName", new quvoJsonValue_C(camera));
    cmdRegistry_C::Instance().LogCommand(u"shiftPhotoTime", args);

    PhotoProgress progress(kStrShiftingPhotoTime);
    CEventTrigger::Instance().Fire(m_listener.Get(), EvtMediaSelect{nullptr});
    std::vector<std::u16string> photos;
    if (rule == kShiftAllPhotos) {
        // The list stays empty for this rule, which keeps the ShiftPhotoTimes call further down
        // from moving the same photos a second time.
        library->ShiftAllPhotoTimes(shift, cmdProgress_C::Report, &progress.progress);
    } else if (rule == kShiftSelectedPhotos) {
        photos = library->GetSelectedPhotos();
        // One selected row stands for the photo in the photo view.
        if (photos.size() == 1) {
            // With no row selected the list is empty and nothing is shifted; two or more rows are
            // taken as they are. A single row is replaced by the current photo, or by nothing when
            // the view is empty.
            const std::u16string current = library->GetCurPhoto();
            photos.clear();
            if (!current.empty()) photos.push_back(current);
        }
    } else if (!camera.empty()) {
        photos = library->FindPhotosOfCamera(camera);
    }
    if (!photos.empty()) {
        library->ShiftPhotoTimes(photos, shift, cmdProgress_C::Report, &progress.progress);
    }
    // Bindings depend on shot times, so they are made anew once the times have moved.
    library->AutoBind();
    // Closed by hand because the object lives until the function returns, and the event should go
    // out after the progress has ended.
    progress.progress.Close();
    FireDBModified(m_listener.Get(), kDBModPhotoTimesShifted, nullptr);
    result.Finish(true);
    return &result;
}
