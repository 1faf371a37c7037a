// CPhotoManager: binding photos and media files to track points by time, the photo placemarks,
// and writing the positions into the photo files.
#include <future>
#include <unordered_map>

#include "photo/file_records.h"
#include "photo/media_file.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "photo/photo_placemark_fields.h"
#include "photo/photo_time_line.h"
#include "photo/placemark_grid.h"
#include "photo/work_copy.h"
#include "platform/utf16.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/icon_pool.h"
#include "store/projects/prj_message.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/values/geo_box.h"
#include "store/values/geo_pos.h"

namespace {

// 60 seconds of 10,000,000 ticks of 100 ns each.
constexpr int64_t kTicksPerMinute = 600000000;
// Shot times below one day after the scale's origin stand for "no time".
constexpr uint64_t kFirstValidTime = 864000000000ULL;

// The limit itself still counts: with 5 minutes, a difference of 3,000,000,000 ticks is accepted.
// The smaller time is taken from the larger because the unsigned difference would otherwise wrap,
// and a negative tolerance is refused before the cast could turn it into a huge one.
bool WithinMinutes(uint64_t a, uint64_t b, int32_t minutes) {
    if (minutes < 0) return false;
    const uint64_t difference = a > b ? a - b : b - a;
    return difference <= static_cast<uint64_t>(minutes) * kTicksPerMinute;
}

// Joins the two halves of the logged time, high 1 and low 2 giving 4294967298, and leaves them in
// the outputs for callers that store them separately. 0 means there is no point or no log data.
uint64_t LoggedTime(const wivWayPoint_C* point, uint32_t* high, uint32_t* low) {
    if (!point || !wivWayPoint_GetLogData(point, high, low, nullptr)) return 0;
    return static_cast<uint64_t>(*high) << 32 | *low;
}

// The point's time when it is within the tolerance of the given one; 0 otherwise.
uint64_t TimeWithin(const wivWayPoint_C* point, uint64_t time, int32_t minutes) {
    uint32_t high = 0, low = 0;
    const uint64_t pointTime = LoggedTime(point, &high, &low);
    return pointTime != 0 && WithinMinutes(pointTime, time, minutes) ? pointTime : 0;
}

// Where a photo or media file goes: its bound track point's position, else its own.
template <class Item>
bool PlaceOf(const Item* item, double* latitude, double* longitude, double* altitude) {
    const wivWayPoint_C* point = item->GetBoundPoint();
    // A bound point without a position does not count, so the item's own position is the fallback
    // for it too.
    if (!wivWayPoint_HasPosition(point)) return item->GetPosition(latitude, longitude, altitude);
    *latitude = point->fLatitude;
    *longitude = point->fLongitude;
    *altitude = point->fAltitude;
    return true;
}

bool IsLivePOI(const wivObject_C* obj) {
    return obj && !wivObj_IsDeleted(obj) && wivObj_GetKind(obj) == kKindPOI;
}

// Whether the photo's binding by hand still holds: its placemark is there and still carries
// the photo's file (a placemark the user deleted, whose record may serve another one by now,
// does not).
bool ManualBindingHolds(const CPhoto* photo) {
    wivObject_C* bound = photo->GetBoundObject();
    if (!IsLivePOI(bound)) return false;
    const wivTagDef_C* record = photo->GetFileObject();
    // With no file record there is nothing to compare, so a live placemark is enough.
    if (!record) return true;
    wivObjList files;
    wivPOI_CollectFiles(static_cast<const wivPOI_C*>(bound), files, kFileKindPhoto);
    for (auto* node = files.GetHeadPosition(); node;) {
        if (files.GetNext(node) == record) return true;
    }
    return false;
}

// Whether the placemark carries a file that nothing in the library stands for this session: a
// photo whose card is not mounted, say. Such a placemark is kept until the file is back.
bool CarriesFileNotLoaded(const wivPOI_C* poi) {
    wivObjList files;
    // Kind 0 is passed here instead of kFileKindPhoto, and each record is tested for a photo and
    // for a media file. A placemark that carries no files gives false and may be deleted.
    wivPOI_CollectFiles(poi, files, 0);
    for (auto* node = files.GetHeadPosition(); node;) {
        const auto* record = static_cast<const wivTagDef_C*>(files.GetNext(node));
        if (!FileObj_GetPhoto(record) && !FileObj_GetMedia(record)) return true;
    }
    return false;
}

}  // namespace

// --- Marks on placemarks ----------------------------------------------------------------------

bool CPhotoManager::IsAutoBound(const wivObject_C* obj) {
    // The accessors for marks and texts turn away null and deleted objects before they look up the
    // fields, so a deleted placemark reads as unmarked and without text.
    if (!obj || wivObj_IsDeleted(obj)) return false;
    return PhotoPlacemarkFields::IsMarked(PhotoPlacemarkFields::OfObject(obj).autobind, obj);
}

bool CPhotoManager::IsManualBound(const wivObject_C* obj) {
    if (!obj || wivObj_IsDeleted(obj)) return false;
    return PhotoPlacemarkFields::IsMarked(PhotoPlacemarkFields::OfObject(obj).manualbind, obj);
}

void CPhotoManager::MarkAutoBind(const wivObject_C* obj) {
    if (!obj || wivObj_IsDeleted(obj)) return;
    PhotoPlacemarkFields::Mark(PhotoPlacemarkFields::OfObject(obj).autobind, obj);
}

void CPhotoManager::MarkManualBind(const wivObject_C* obj) {
    if (!obj || wivObj_IsDeleted(obj)) return;
    PhotoPlacemarkFields::Mark(PhotoPlacemarkFields::OfObject(obj).manualbind, obj);
}

std::u16string CPhotoManager::GetPlacemarkDescription(const wivObject_C* obj) {
    if (!obj || wivObj_IsDeleted(obj)) return {};
    return PhotoPlacemarkFields::Text(PhotoPlacemarkFields::OfObject(obj).description, obj);
}

void CPhotoManager::SetPlacemarkDescription(const wivObject_C* obj, const std::u16string& text) {
    if (!obj || wivObj_IsDeleted(obj)) return;
    PhotoPlacemarkFields::SetText(PhotoPlacemarkFields::OfObject(obj).description, obj,
                                  text.c_str());
}

// Keeps the placemark's name and description in the photo, where BindPhotoToPoi picks them up for
// the placemark it makes. It has to run before the placemark is deleted.
void CPhotoManager::SavePlacemarkTexts(const wivPOI_C* poi, CPhoto* photo) {
    if (!poi || !photo) return;
    const char16_t* name = wivObj_GetName(poi);
    photo->SetPlacemarkName(name ? name : u"");
    photo->SetPlacemarkDesc(GetPlacemarkDescription(poi));
}

void CPhotoManager::SetPoiIcon(wivVStyle_C* style, bool media) {
    if (!style) return;
    const char16_t* icon = media ? u"media" : u"camera";
    // The icon name is looked up or imported once for each of the two kinds and then kept. When
    // the import gives an empty name the style stays unchanged, and the next call tries again.
    std::u16string& name = m_iconNames[media ? 1 : 0];
    if (name.empty()) {
        ProjectIconMgr& pool = ProjectIconMgr::Instance();
        name = pool.GetIconPath(icon).empty() ? pool.ImportSystemIcon(icon) : icon;
    }
    if (!name.empty()) wivVStyle_SetIconName(style, (name + u".png").c_str());
}

// --- Binding by time --------------------------------------------------------------------------

bool CPhotoManager::TryBindPhotoToPoint(CPhoto* photo, wivWayPoint_C* point, uint64_t time) {
    // False tells the cursor's callback that this point was not taken; the binding set before then
    // stays as it is.
    if (!photo || !TimeWithin(point, time, m_bindTolerance)) return false;
    photo->SetBoundPoint(point);
    return true;
}

bool CPhotoManager::TryBindMediaToPoint(CMediaFile* media, wivWayPoint_C* point, uint64_t time) {
    if (!media || !TimeWithin(point, time, m_bindTolerance)) return false;
    media->SetBoundPoint(point);
    return true;
}

// Rebuilds the bindings by time in a fixed order: clear the old points and texts, bind to the time
// line, delete the placemarks of earlier runs, then find or make a placemark for each item.
// Without a project or a time line it returns before any placemark is deleted, though the bound
// points are already cleared.
void CPhotoManager::AutoBind() {
    SortPhotos();
    for (CPhoto* p = m_firstPhoto; p; p = p->GetNext()) {
        p->SetBoundPoint(nullptr);
        // Texts left from an earlier run would otherwise name the new placemarks;
        // DeleteAutoPlacemarks fills them again from the placemarks it removes.
        p->SetPlacemarkName(u"");
        p->SetPlacemarkDesc(u"");
        // A photo whose binding by hand no longer holds loses its manual flag here, and so gets a
        // placemark in the loop below like the others.
        if (p->IsManualBind() && !ManualBindingHolds(p)) p->SetBoundObject(nullptr, false);
    }
    for (CMediaFile* m = m_firstMedia; m; m = m->GetNext()) m->SetBoundPoint(nullptr);
    wivProjectDB* db = ActiveDB();
    if (!db) return;
    PhotoTimeLine line;
    if (!line.Build(db)) return;
    BindToTimeLine(line);
    const PhotoPlacemarkFields fields = PhotoPlacemarkFields::Of(db);
    DeleteAutoPlacemarks(db, fields);
    // The placemarks near each photo come from a grid of those left and those the run makes:
    // a look-up in the whole list for each photo would grow with the number of photos.
    m_placemarks = std::make_unique<PlacemarkGrid>(PlacemarkSearchSide() / 2);
    // Listed only after the deletion, so that the grid holds no pointer to a placemark that was
    // just removed.
    wivObjList placemarks;
    wivProjectDB_ListPOIs(db, placemarks, nullptr, wivGeoBox());
    for (auto* node = placemarks.GetHeadPosition(); node;) {
        m_placemarks->Add(static_cast<wivPOI_C*>(placemarks.GetNext(node)));
    }
    for (CPhoto* p = m_firstPhoto; p; p = p->GetNext()) {
        // Photos bound by hand may have been given a track point above, but they keep their
        // placemark.
        if (!p->IsManualBind()) BindPhotoToPoi(p);
    }
    for (CMediaFile* m = m_firstMedia; m; m = m->GetNext()) BindMediaToPoi(m);
    // The grid is valid for this run only. Without it NearestPlacemark asks the project again, and
    // so sees placemarks added or deleted later.
    m_placemarks.reset();
}

void CPhotoManager::BindToTimeLine(const PhotoTimeLine& line) {
    PhotoTimeLine::Cursor photoCursor(line);
    for (CPhoto* p = m_firstPhoto; p; p = p->GetNext()) {
        if (p->GetShotTime() < kFirstValidTime) continue;
        // A negative offset works through unsigned wrap-around: -60 minutes becomes a huge number
        // whose addition takes off 36,000,000,000 ticks. The test for a missing time comes first,
        // on the stored value, because a shifted 0 could pass for a real time.
        const uint64_t time =
            p->GetShotTime() + static_cast<uint64_t>(int64_t{m_clockOffset} * kTicksPerMinute);
        photoCursor.Offer(time, [&](const PhotoTimeLine::Entry& entry) {
            return TryBindPhotoToPoint(p, entry.point, time);
        });
    }
    PhotoTimeLine::Cursor mediaCursor(line);
    for (CMediaFile* m = m_firstMedia; m; m = m->GetNext()) {
        if (m->GetTime() < kFirstValidTime) continue;
        // The clock offset is applied to photos only; media times are compared as they stand.
        mediaCursor.Offer(m->GetTime(), [&](const PhotoTimeLine::Entry& entry) {
            return TryBindMediaToPoint(m, entry.point, m->GetTime());
        });
    }
}

void CPhotoManager::DeleteAutoPlacemarks(wivProjectDB* db, const PhotoPlacemarkFields& fields) {
    // The first photo in list order that is bound by time to each placemark carries its texts
    // over to the placemark that replaces it.
    std::unordered_map<const wivObject_C*, CPhoto*> carriers;
    for (CPhoto* p = m_firstPhoto; p; p = p->GetNext()) {
        // emplace leaves an existing entry alone, which is what makes the first photo in the list
        // the carrier.
        if (!p->IsManualBind() && p->GetBoundObject()) carriers.emplace(p->GetBoundObject(), p);
    }
    wivObjList placemarks;
    wivProjectDB_ListPOIs(db, placemarks, nullptr, wivGeoBox());
    for (auto* node = placemarks.GetHeadPosition(); node;) {
        // GetNext moves the node on before the placemark is deleted.
        auto* poi = static_cast<wivPOI_C*>(placemarks.GetNext(node));
        // Only placemarks made by the automatic binding go. One that the user also attached a
        // photo to carries both marks and stays.
        if (!PhotoPlacemarkFields::IsMarked(fields.autobind, poi) ||
            PhotoPlacemarkFields::IsMarked(fields.manualbind, poi) || CarriesFileNotLoaded(poi)) {
            continue;
        }
        auto carrier = carriers.find(poi);
        if (carrier != carriers.end()) SavePlacemarkTexts(poi, carrier->second);
        wivPOI_Delete(poi);
    }
}

// --- Photo placemarks
// -----------------------------------------------------------------------------

wivPOI_C* CPhotoManager::NearestPlacemark(wivProjectDB* db, double latitude,
                                          double longitude) const {
    const double half = PlacemarkSearchSide() / 2;
    std::vector<wivPOI_C*> near;
    if (m_placemarks) {
        // The grid and the box take the longitude first, while this method takes the latitude
        // first.
        near = m_placemarks->Within(longitude, latitude);
    } else {
        wivGeoBox box;
        wivGeoBox_SetRect(box, longitude - half, latitude - half, longitude + half,
                          latitude + half);
        wivObjList list;
        wivProjectDB_ListPOIs(db, list, nullptr, box);
        for (auto* node = list.GetHeadPosition(); node;) {
            near.push_back(static_cast<wivPOI_C*>(list.GetNext(node)));
        }
    }
    // The merge distance is in metres and GeoDistanceKm answers in kilometres, so 50 becomes 0.05.
    // The square search area is only a first choice; the distance decides. A placemark exactly at
    // the limit is not taken, a limit of 0 finds none, and of two equally near ones the first
    // stays.
    const double limit = m_mergeDistance / 1000.0;
    double best = limit + 1;
    wivPOI_C* chosen = nullptr;
    for (wivPOI_C* poi : near) {
        const double distance = GeoDistanceKm(longitude, latitude, poi->fRealLong, poi->fRealLati);
        if (distance < limit && distance < best) {
            best = distance;
            chosen = poi;
        }
    }
    return chosen;
}

wivPOI_C* CPhotoManager::FindOrMakePlacemark(wivProjectDB* db, const PhotoPlacemarkFields& fields,
                                             const wivGeoPos& pos, wivWayPoint_C* point,
                                             const std::u16string& name, bool media, bool* made) {
    *made = false;
    // A placemark found is returned unchanged, without the automatic mark, so one the user made is
    // not deleted by the next run.
    if (wivPOI_C* near = NearestPlacemark(db, pos.lat, pos.lon)) return near;
    wivPoint mapPos;
    wivPoint_Set(mapPos, 0, 0);
    wivPOI_C* poi =
        wivPOI_Create(db, name.c_str(), fields.type, mapPos, pos, db->GetGlobalMap(), 0);
    if (!poi) return nullptr;
    *made = true;
    // Lets the next photos of the same run join this placemark instead of making their own beside
    // it.
    if (m_placemarks) m_placemarks->Add(poi);
    // The mark is what lets DeleteAutoPlacemarks recognise the placemark in the next run.
    PhotoPlacemarkFields::Mark(fields.autobind, poi);
    wivStore* store = db->GetStore();
    if (point) {
        // The view point ties the placemark to the track, so it is made only when the bound point
        // belongs to one.
        if (wivLine_C* track = wivWayPoint_GetLine(point)) {
            wivVP_Create(store, name.c_str(), nullptr, track, poi, point, nullptr);
        }
    }
    // The placemark gets a style of its own first, so that the icon does not change others that
    // share the style.
    SetPoiIcon(wivObj_EnsureOwnVStyle(store, poi), media);
    return poi;
}

void CPhotoManager::BindPhotoToPoi(CPhoto* photo) {
    if (!photo) return;
    // Unbinding comes before the early returns, so a photo that has no place, or no project to go
    // to, ends up with no placemark and an untagged record.
    photo->SetBoundObject(nullptr, false);
    wivProjectDB* db = ActiveDB();
    double latitude = 0, longitude = 0, altitude = 0;
    if (!PlaceOf(photo, &latitude, &longitude, &altitude) || !db) return;
    wivWayPoint_C* point = photo->GetBoundPoint();
    const PhotoPlacemarkFields fields = PhotoPlacemarkFields::Of(db);
    const std::u16string name =
        photo->GetPlacemarkName().empty() ? photo->GetFileName() : photo->GetPlacemarkName();
    wivGeoPos pos;
    wivGeoPos_Set(pos, longitude, latitude, altitude);
    bool made = false;
    wivPOI_C* poi = FindOrMakePlacemark(db, fields, pos, point, name, false, &made);
    if (!poi) return;
    // Time and description are set only on a new placemark; one that was found keeps its own.
    if (made) {
        uint32_t high = 0, low = 0;
        // The logged time of the track point is preferred. A photo placed by its own position has
        // no such time, and its shot time is split into the two halves instead.
        if (!LoggedTime(point, &high, &low)) {
            high = static_cast<uint32_t>(photo->GetShotTime() >> 32);
            low = static_cast<uint32_t>(photo->GetShotTime());
        }
        wivObj_SetStartTime(poi, high, low);
        if (!photo->GetPlacemarkDesc().empty()) {
            PhotoPlacemarkFields::SetText(fields.description, poi,
                                          photo->GetPlacemarkDesc().c_str());
        }
    }
    photo->SetBoundObject(poi, false);
    // The photo gets the place it was matched by, not the coordinates of a placemark it joined.
    // This also marks the position as still to be written, which WriteAllGps relies on.
    photo->SetPosition(latitude, longitude, altitude);
}

void CPhotoManager::BindMediaToPoi(CMediaFile* media) {
    if (!media) return;
    // As with photos, the old binding goes first, so that a file without a place ends up unbound.
    media->SetBoundObject(nullptr);
    wivProjectDB* db = ActiveDB();
    double latitude = 0, longitude = 0, altitude = 0;
    if (!PlaceOf(media, &latitude, &longitude, &altitude) || !db) return;
    wivGeoPos pos;
    wivGeoPos_Set(pos, longitude, latitude, altitude);
    bool made = false;
    wivPOI_C* poi = FindOrMakePlacemark(db, PhotoPlacemarkFields::Of(db), pos,
                                        media->GetBoundPoint(), media->GetFileName(), true, &made);
    if (!poi) return;
    // The placemark found may share its style with others of its look: only its own changes.
    if (!made) SetPoiIcon(wivObj_GetOwnVStyle(db->GetStore(), poi, false), true);
    media->SetBoundObject(poi);
    media->SetPosition(latitude, longitude, altitude);
}

// --- Writing positions ------------------------------------------------------------------------

bool CPhotoManager::WriteAllGps(ProgressFn progress, void* data) {
    // Writes the photos in a two-step pipeline: while the tool prepares one photo's copy, a thread
    // puts the previous one in place. At most one photo is pending, and its result is collected
    // before the next takes its slot. A failed photo is reported and the run goes on; only the
    // progress callback can stop it.
    const std::vector<CPhoto*> photos = GetPhotos();
    // Each photo's new file is made safe on disk on a thread of its own while the tool writes
    // the next photo: the waits for the disk then cost next to nothing.
    struct Pending {
        // Null means that no photo is in hand, as before the first one and after each settling.
        CPhoto* photo = nullptr;
        bool prepared = false;
        bool rewritten = false;
        std::future<bool> placed;
    };
    Pending pending;
    int64_t done = 0;
    // Settles the photo in hand; false when the report asked to stop.
    auto settle = [&]() {
        // This also covers an empty photo list, where the division for the percentage would have a
        // zero divisor.
        if (!pending.photo) return true;
        // A photo with nothing to write is prepared but not rewritten, and counts as written.
        bool written = pending.prepared;
        if (pending.rewritten) {
            // Waits for the thread. FinishGpsWrite then runs here and not on the thread, since it
            // changes the photo.
            written = pending.placed.get();
            if (written) pending.photo->FinishGpsWrite();
        }
        if (!written) {
            PrjMessageBox(u"Can not save GPS data to " + pending.photo->GetFileName(),
                          kPrjMessageOk);
        }
        // The name is copied because the reset on the next line clears the photo pointer before
        // the callback runs.
        const std::u16string name = pending.photo->GetFileName();
        pending = Pending();
        ++done;
        // Whole percent, rounded down: three photos report 33, 66 and 100.
        const auto percent = static_cast<int32_t>(done * 100 / int64_t(photos.size()));
        return !progress || progress(percent, name, data);
    };
    for (CPhoto* photo : photos) {
        WorkCopy copy;
        const bool prepared = photo->PrepareGpsWrite(&copy);
        // If the callback stops the run here, the photo just prepared is not put in place and its
        // file stays as it was.
        if (!settle()) return false;
        pending.photo = photo;
        pending.prepared = prepared;
        pending.rewritten = prepared && !copy.IsEmpty();
        if (pending.rewritten) {
            // The thread owns the moved work copy and a path converted beforehand, so it never
            // touches the CPhoto.
            pending.placed = std::async(
                std::launch::async,
                [copy = std::move(copy), file = platform::ToUtf8(photo->GetOrgPath())]() mutable {
                    return CopyBackWorkCopy(copy, file);
                });
        }
    }
    // The last photo is still pending after the loop. A stop requested in its report also makes
    // the result false.
    return settle();
}
