// CPhotoManager: the photo library of the open project. It owns one CPhoto per photo file and
// one CMediaFile per video, sound or playlist file, each in a list kept in time order (sorted
// lazily, before the next ordered access), knows the current item of each list, holds the
// settings of time binding and placemark grouping, owns a private folder of thumbnails and
// reduced copies, and follows the project's life on the program bus: a closed project empties
// the lists, an added track binds the photos again.
//
// Binding (AutoBind) lays the timed points of every track on one time line, gives each photo
// and media file the point next to it in time, and gathers them on photo placemarks, which it
// marks "autobind" so that the next run can rebuild them; a placemark a photo was attached to
// by hand is marked "manualbind" and kept. The KMZ package holds the project as KML with
// reduced photo copies and the icons.
//
// Everything runs on the UI thread. The only other threads are the photo copiers of a package
// being viewed, which work on their own copy of what to write and are stopped and joined when
// the manager goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/projects/program_events.h"
#include "store/records/object_records.h"

class CMediaFile;
class CPhoto;
class KmzPhotoWorker;
class PlacemarkGrid;
class PhotoTimeLine;
class wivProjectDB;
struct PhotoPlacemarkFields;
struct wivGeoPos;

class CPhotoManager {
  public:
    // Reports long work: percent 0 to 100 and a line of text; false asks the work to stop.
    using ProgressFn = bool (*)(int32_t percent, const std::u16string& text, void* data);

    static constexpr int32_t kDefaultBindTolerance = 120;  // minutes
    static constexpr int32_t kDefaultMergeDistance = 50;   // metres
    // How long a failed time shift keeps its report up.
    static constexpr int32_t kDefaultShiftFailurePause = 3000;  // milliseconds
    // The longer side of the reduced copies in the manager's folder.
    static constexpr int kReducedCopySide = 760;

    // The program's library, made on first use, destroyed at exit.
    static CPhotoManager& Instance();

    // Makes the private folder and listens on the program bus. Tests and benchmarks make
    // libraries of their own; the program has the one of Instance.
    CPhotoManager();
    virtual ~CPhotoManager();
    CPhotoManager(const CPhotoManager&) = delete;
    CPhotoManager& operator=(const CPhotoManager&) = delete;

    // --- The lists ----------------------------------------------------------------------------
    int32_t GetPhotoCount() const { return m_photoCount; }
    int32_t GetMediaCount() const { return m_mediaCount; }
    // The earliest item, after a sort when the lists changed; follow GetNext from there.
    CPhoto* GetFirstPhoto();
    CMediaFile* GetFirstMedia();
    // The items in list order (sorted first when the lists changed).
    std::vector<CPhoto*> GetPhotos();
    // The item selected in the panes; null only while its list is empty.
    CPhoto* GetCurPhoto() const { return m_curPhoto; }
    void SetCurPhoto(CPhoto* photo) { m_curPhoto = photo; }
    CMediaFile* GetCurMedia() const { return m_curMedia; }
    void SetCurMedia(CMediaFile* media) { m_curMedia = media; }

    // Adds every file of the folder (photos, else media files, anything else ignored) and with
    // recurse those of its sub-folders, but never a folder reached through a symbolic link.
    // Reports before each entry ("<photos added so far> <path>"); false when the report asked
    // to stop, which ends this folder and the folders above it.
    bool AddFolder(const std::u16string& folder, bool recurse, ProgressFn progress, void* data);
    // The photo of that exact path (the one there, or a new one with a file record in the open
    // project, its thumbnail and reduced copy written); null when the file is no image (it was
    // then offered to AddMedia).
    CPhoto* AddPhoto(const std::u16string& path);
    // Adds a media file when the extension is a media kind; nothing otherwise.
    void AddMedia(const std::u16string& path);
    // The photo added under exactly that path (no case folding, no other forms); null when none.
    CPhoto* FindPhoto(const std::u16string& path) const;
    // Takes the photo out, deletes it and its file record; a placemark of the library's own that
    // is left without any file is deleted too, announced as DBModified {4, its id}.
    void RemovePhoto(CPhoto* photo);
    // The same for a media file, without an event (the media pane announces MediaChange).
    void RemoveMedia(CMediaFile* media);
    // Turns the photo (CPhoto::Rotate) and, when that worked, writes its thumbnail and reduced
    // copy again.
    bool RotatePhoto(CPhoto* photo, int code);
    // Sorts both lists by time when they changed since the last sort.
    void SortPhotos();

    // --- Settings -----------------------------------------------------------------------------
    void SetBindTolerance(int32_t minutes) { m_bindTolerance = minutes; }
    int32_t GetBindTolerance() const { return m_bindTolerance; }
    // Bias (minutes, UTC = local + bias) of the zone the camera clocks were set to; handed to
    // every photo and media file.
    void SetClockOffset(int32_t minutes);
    int32_t GetClockOffset() const { return m_clockOffset; }
    // Bias of the zone in which times are shown, daylight bias included.
    void SetDisplayTimeOffset(int32_t minutes);
    int32_t GetDisplayTimeOffset() const { return m_displayOffset; }
    // Photos closer than this share a placemark.
    void SetMergeDistance(int32_t metres) { m_mergeDistance = metres; }
    int32_t GetMergeDistance() const { return m_mergeDistance; }

    // --- Shot times -----------------------------------------------------------------------------
    // Moves every photo's shot time (written into the file) and every media file's time by the
    // span, later when forward. A photo whose file refuses is reported ("Can not change time of
    // <name>") and the report held for three seconds (SetShiftFailurePause), repeated so that the
    // window stays alive and Cancel works. False at once for a zero span or one too large to
    // count; true otherwise, also when the report asked to stop.
    bool ShiftAllPhotoTimes(bool forward, int32_t days, int32_t hours, int32_t minutes,
                            int32_t seconds, ProgressFn progress, void* data);
    // The same for the listed photos only (no media files); percentages count all photos.
    bool ShiftPhotoTimes(const std::vector<CPhoto*>& photos, bool forward, int32_t days,
                         int32_t hours, int32_t minutes, int32_t seconds, ProgressFn progress,
                         void* data);
    // How long the report of a photo whose file refuses is held, in milliseconds.
    void SetShiftFailurePause(int32_t milliseconds) { m_shiftFailurePause = milliseconds; }

    // --- Finding ------------------------------------------------------------------------------
    // Appends the photos bound to the object, in list order; returns how many the list holds.
    size_t FindPhotosOfObject(const wivObject_C* obj, std::vector<CPhoto*>& photos);
    // Appends each distinct non-empty camera model, in list order; returns the list's size.
    size_t GetCameraNames(std::vector<std::u16string>& names);
    // Appends the photos whose camera model is exactly the name.
    void FindPhotosOfCamera(std::vector<CPhoto*>& photos, const std::u16string& model);
    // The folder of the thumbnails "p<id>.jpg" and reduced copies "org<id>.jpg", without a
    // trailing '/' (the map pages take it as their photo folder); empty when it could not be
    // made.
    std::u16string GetTempFolder() const { return m_tempFolder; }

    // --- The project --------------------------------------------------------------------------
    // Rebuilds both lists from the open project's file records. A photo whose file cannot be
    // read now (a card that is not mounted) is left out for this session; its record stays with
    // its comment, upload references and placemark.
    void LoadFromProject();
    void ClearPhotos();
    void ClearMedia();
    // Both lists, and what the library remembers of the project (its placemark icons).
    void Reset();

    // --- Binding --------------------------------------------------------------------------------
    // Binds every photo and media file to its track point by time and rebuilds the library's
    // placemarks. Fires no event: the callers announce PhotoChange or MediaChange.
    void AutoBind();
    // True, and the point becomes the item's bound track point, when the point has a time
    // within the tolerance of the given one.
    bool TryBindPhotoToPoint(CPhoto* photo, wivWayPoint_C* point, uint64_t time);
    bool TryBindMediaToPoint(CMediaFile* media, wivWayPoint_C* point, uint64_t time);
    // Puts the item on the nearest placemark within the merge distance, or on a new one of its
    // own; an item without a bound point and without a position of its own gets none.
    void BindPhotoToPoi(CPhoto* photo);
    void BindMediaToPoi(CMediaFile* media);
    // Sets the style's icon to the project's "camera" or, with media, "media" icon, imported
    // from the program's icons into the open project when it has none.
    void SetPoiIcon(wivVStyle_C* style, bool media);
    // Whether the object's "autobind" / "manualbind" value is "1"; false for null.
    static bool IsAutoBound(const wivObject_C* obj);
    static bool IsManualBound(const wivObject_C* obj);
    // Sets the value to "1", making the field on the "Place Mark" type when missing.
    static void MarkAutoBind(const wivObject_C* obj);
    static void MarkManualBind(const wivObject_C* obj);
    // Copies the placemark's name and "Description" into the photo's remembered texts.
    static void SavePlacemarkTexts(const wivPOI_C* poi, CPhoto* photo);
    // The "Description" value; empty for null or without one.
    static std::u16string GetPlacemarkDescription(const wivObject_C* obj);
    static void SetPlacemarkDescription(const wivObject_C* obj, const std::u16string& text);
    // Writes every photo's new position into its file. A photo that refuses is reported in a
    // message box ("Can not save GPS data to <name>") and the run goes on; false when the
    // report asked to stop.
    bool WriteAllGps(ProgressFn progress, void* data);

    // --- Packages and copies ------------------------------------------------------------------
    // Writes the KMZ package: "track.kml", "photo/p<id>.jpg" (longer side at most largestSide)
    // and "icon/". The package appears whole or not at all: it is written under a new name
    // beside the path and renamed onto it. Reports 5, 10, then per photo, 98 and 100; false
    // when the report asked to stop (nothing written) or anything failed (an existing package
    // stays as it was). With view the package is not written: the same content goes into a
    // folder of the library's private viewer folder, the desktop's opener gets its
    // "track.kml", and the photo copies are written after that on a thread of their own; false
    // when the opener failed, the "track.kml" no program opened then going to notOpened (when
    // given) and its photo copies written all the same, for the user to open it.
    bool ExportKmz(const std::u16string& path, int32_t largestSide, ProgressFn progress, void* data,
                   bool view, std::u16string* notOpened = nullptr);
    // ExportKmz in view mode without reports.
    bool ViewInGoogleEarth(int32_t largestSide, std::u16string* notOpened = nullptr);
    // Writes "p<id>.jpg" of each listed photo into the folder (and with thumbnails
    // "t<id>.jpg" of thumbnailSide); false when the report asked to stop.
    bool ExportPhotos(const std::u16string& folder, int32_t largestSide,
                      const std::vector<CPhoto*>& photos, ProgressFn progress, void* data,
                      bool thumbnails, int32_t thumbnailSide);
    // The objects the listed photos are bound to, then every placemark not made by the library,
    // each once.
    void CollectLinkedObjects(const std::vector<CPhoto*>& photos,
                              std::vector<wivObject_C*>& objects);

  private:
    void OnProjectClose(const EvtProjectClose&) { Reset(); }
    // A new line may hold the track points the photos belong to.
    void OnDBModified(const EvtDBModified& change);
    static int32_t& AddedImageCount();

    // The open project's database when it is open, else null.
    wivProjectDB* ActiveDB() const;
    void LinkPhoto(CPhoto* photo);
    void LinkMedia(CMediaFile* media);
    // Takes the item out of its list, moving the current item on.
    void UnlinkPhoto(CPhoto* photo);
    void UnlinkMedia(CMediaFile* media);
    // Writes the thumbnail "p<id>.jpg" and the reduced copy "org<id>.jpg" into the folder.
    void WriteTempCopies(CPhoto* photo);
    // Deletes the placemark an item was bound to when it belongs to the library and carries no
    // file any more; returns its id then, else 0.
    uint32_t DeleteEmptyAutoPlacemark(wivObject_C* obj);
    bool ShiftTimes(const std::vector<CPhoto*>& photos, int64_t span, ProgressFn progress,
                    void* data);

    // Steps of AutoBind.
    void BindToTimeLine(const PhotoTimeLine& line);
    void DeleteAutoPlacemarks(wivProjectDB* db, const PhotoPlacemarkFields& fields);
    // The placemark within the merge distance of the position, or a new one named as given.
    wivPOI_C* FindOrMakePlacemark(wivProjectDB* db, const PhotoPlacemarkFields& fields,
                                  const wivGeoPos& pos, wivWayPoint_C* point,
                                  const std::u16string& name, bool media, bool* made);
    wivPOI_C* NearestPlacemark(wivProjectDB* db, double latitude, double longitude) const;
    // The side of the box around a position in which placemarks are looked for, in degrees.
    double PlacemarkSearchSide() const { return m_mergeDistance / 1000.0; }

    // Steps of the packages.
    void StoreCommentsInRecords();
    std::u16string NewViewFolder();
    bool WritePackageContent(const std::u16string& work, ProgressFn progress, void* data);
    bool WritePackagePhotos(const std::u16string& photoFolder, int32_t largestSide,
                            ProgressFn progress, void* data);
    void StartPhotoWorker(const std::u16string& photoFolder, int32_t largestSide);

    int32_t m_photoCount = 0;
    CPhoto* m_firstPhoto = nullptr;
    CPhoto* m_lastPhoto = nullptr;
    CPhoto* m_curPhoto = nullptr;
    int32_t m_mediaCount = 0;
    CMediaFile* m_firstMedia = nullptr;
    CMediaFile* m_lastMedia = nullptr;
    CMediaFile* m_curMedia = nullptr;
    bool m_listsChanged = false;
    // The names under which the open project keeps the "camera" and "media" icons, found or
    // imported on first use in each project.
    std::u16string m_iconNames[2];
    int32_t m_bindTolerance = kDefaultBindTolerance;
    int32_t m_clockOffset = 0;
    int32_t m_displayOffset = 0;
    std::u16string m_tempFolder;
    std::unordered_map<std::u16string, CPhoto*> m_pathMap;
    int32_t m_mergeDistance = kDefaultMergeDistance;
    int32_t m_shiftFailurePause = kDefaultShiftFailurePause;
    // The project's placemarks while a binding run places photos; null outside one.
    std::unique_ptr<PlacemarkGrid> m_placemarks;
    // Made on the first view, removed with everything in it when the manager goes.
    std::u16string m_viewerFolder;
    std::vector<std::unique_ptr<KmzPhotoWorker>> m_workers;
    // Last, so that it hears nothing before every other member is made or after any is gone.
    CEventListener<&CPhotoManager::OnProjectClose, &CPhotoManager::OnDBModified> m_events{this};
};
