// CPhoto: one photo of the open project: the file it comes from, the shot time and camera values
// of its metadata, the position the program gives it, the project object it is bound to, and
// the images the panes, maps and exports show. Its file record (sub-kind 5) keeps it in the
// project and holds it as run-time data.
//
// The photo's own file is changed only by the metadata writes (shot time, position), and only
// by renaming a complete new file over it. A rotation makes a turned display copy in the
// program's private work folder, which lives as long as the record. Every operation that reads
// or rewrites the file first frees the shared display image.
//
// Everything runs on the UI thread but GetCopyName and SaveReducedCopy, which a packing thread
// may call too: they read only the display path and the file record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "photo/place_position.h"
#include "photo/work_copy.h"
#include "platform/image_kit.h"
#include "store/records/object_records.h"

class wivStore;

class CPhoto {
  public:
    // Rotation codes: a quarter turn clockwise, counter-clockwise.
    static constexpr int kRotateClockwise = 13;
    static constexpr int kRotateCounterClockwise = 15;

    // Reads the metadata (in process, else through the tool). Only an image gets a file record
    // (the given one, else a new one in the store when there is one) and is turned upright by
    // its orientation.
    CPhoto(const std::u16string& path, int32_t photoTzBias, int32_t dispTzBias,
           wivTagDef_C* fileObj, wivStore* store);
    virtual ~CPhoto();
    CPhoto(const CPhoto&) = delete;
    CPhoto& operator=(const CPhoto&) = delete;

    // --- Identity -----------------------------------------------------------------------------
    bool IsImage() const { return m_bIsImage; }
    std::u16string GetFileName() const { return m_strName; }
    void SetFileName(const std::u16string& name) { m_strName = name; }
    // The image shown: the photo's own file, or its turned copy after a rotation.
    const std::u16string& GetPath() const { return m_strPath; }
    // The photo's own file, which the metadata writes go to.
    const std::u16string& GetOrgPath() const { return m_strOrgPath; }
    wivTagDef_C* GetFileObject() const { return m_pFileObj; }
    CPhoto* GetNext() const { return m_pNext; }
    void SetNext(CPhoto* next) { m_pNext = next; }
    CPhoto* GetPrev() const { return m_pPrev; }
    void SetPrev(CPhoto* prev) { m_pPrev = prev; }

    // --- Times --------------------------------------------------------------------------------
    // As stored in the photo: the camera's local time, 100 ns units since 1601; 0 when none.
    uint64_t GetShotTime() const { return m_ftShotTime; }
    // The shot time in UTC: plus the photo zone's bias (UTC = local + bias).
    uint64_t GetUtcTime() const;
    // Time of day and date of the shot time moved into the display zone, in the locale's
    // formats; callers show them as "<date> <time>".
    std::u16string GetTimeText() const;
    std::u16string GetDateText() const;
    // Biases in minutes of the zone the camera clock was set to and of the display zone.
    int32_t GetClockOffset() const { return m_nPhotoTzBias; }
    void SetClockOffset(int32_t minutes) { m_nPhotoTzBias = minutes; }
    int32_t GetDisplayTimeOffset() const { return m_nDispTzBias; }
    void SetDisplayTimeOffset(int32_t minutes) { m_nDispTzBias = minutes; }

    // --- Position and binding -----------------------------------------------------------------
    // Stores the position as one still to be written into the file.
    void SetPosition(double latitude, double longitude, double elevation);
    // The three values (0 unless set); returns whether the photo has a position.
    bool GetPosition(double* latitude, double* longitude, double* elevation) const;
    bool IsPosInFile() const { return m_bPosInFile; }
    bool IsPosModified() const { return m_bPosModified; }
    wivObject_C* GetBoundObject() const { return m_pBoundObj; }
    // Binds the photo to the placemark (manual: the user attached it by hand, which also marks
    // the placemark so that the photo library never rebuilds it) or, with null, to none. The
    // file record follows: tagged to that placemark alone, or to none.
    void SetBoundObject(wivObject_C* obj, bool manual);
    // The track point the photo was bound to by time; null when none.
    wivWayPoint_C* GetBoundPoint() const { return m_pBoundPoint; }
    void SetBoundPoint(wivWayPoint_C* point) { m_pBoundPoint = point; }
    bool IsManualBind() const { return m_bManualBind; }
    const std::u16string& GetPlacemarkName() const { return m_strPlacemarkName; }
    void SetPlacemarkName(const std::u16string& name) { m_strPlacemarkName = name; }
    const std::u16string& GetPlacemarkDesc() const { return m_strPlacemarkDesc; }
    void SetPlacemarkDesc(const std::u16string& text) { m_strPlacemarkDesc = text; }

    // --- Camera values ------------------------------------------------------------------------
    std::u16string GetMake() const { return m_strMake; }
    std::u16string GetModel() const { return m_strModel; }
    bool GetFlash() const { return m_bFlash; }
    double GetFocalLength() const { return m_dFocalLength; }
    // n > 0: 1/n second; 0 or less: that many whole seconds, negated.
    int32_t GetExposure() const { return m_nExposure; }
    double GetFNumber() const { return m_dFNumber; }
    int32_t GetISO() const { return m_nISO; }
    double GetExposureBias() const { return m_dExposureBias; }
    // The EXIF orientation, taken only from images stored wider than high; 0 when not read.
    int32_t GetOrientation() const { return m_nOrientation; }
    // Why metadata the file holds was left out (a GPS position with a zero denominator); empty
    // when nothing was.
    const std::u16string& GetReadProblem() const { return m_strReadProblem; }

    // --- Comment and upload references --------------------------------------------------------
    // Also written into the file record's text; always true.
    bool SetComment(const std::u16string& text);
    std::u16string GetComment() const { return m_strComment; }
    // The file record's "fbID", "fbSrc" and "fbThumb"; nothing without a record.
    void SetFacebookRefs(const char16_t* id, const char16_t* source, const char16_t* thumb);
    // False, leaving the outputs alone, without a record or when one of the three is missing.
    bool GetFacebookRefs(std::u16string* id, std::u16string* source, std::u16string* thumb) const;

    // --- Images and derived files -------------------------------------------------------------
    // The thumbnail of that height (width by the aspect ratio), made on the first call and then
    // kept whatever height later calls ask for; null when the image cannot be read.
    const platform::RasterImage* GetThumbnail(int height);
    // The 120-pixel thumbnail as a JPEG file; false when it could not be made or written.
    bool SaveThumbnail(const std::u16string& destination);
    // SaveReducedJpeg of the image shown (reduced_copy.h).
    bool SaveReducedCopy(const std::u16string& destination, int longestSide) const;
    // prefix + the file record's id + ".jpg" ("org" and 7 give "org7.jpg"); empty without one.
    std::u16string GetCopyName(const std::u16string& prefix) const;
    // Makes a turned display copy (kRotateClockwise, kRotateCounterClockwise) with the photo's
    // tags and the orientation 1, and shows it. False when the image cannot be read or turned,
    // or the tags not copied (the turned copy is shown all the same).
    bool Rotate(int code);
    // Turns a photo stored on its side (orientation 6 or 8) upright.
    void ApplyExifOrientation();
    // The one display image of the process, decoded for this photo (scaled down when very
    // large); null when it cannot be read. Valid until the next call for another photo or
    // ReleaseSharedImage.
    const platform::RasterImage* GetSharedImage() const;
    static void ReleaseSharedImage();

    // --- Metadata in the file -----------------------------------------------------------------
    // In process first; through the tool only when that gives no shot time. True when the file
    // is an image with readable metadata.
    bool LoadMetadata(const std::u16string& path);
    // The image's EXIF block read in process; true when it holds a shot time.
    bool ReadExifProperties(const std::u16string& path);
    // Through the tool, on a work copy; true when the tool read the file.
    bool ReadExif(const std::u16string& path);
    // Moves the shot time by a signed span (100 ns units) and writes it into the photo as its
    // DateTimeOriginal; the time changes only when the write succeeded.
    bool ShiftShotTime(int64_t span);
    bool WriteShotTimeTool(int64_t span);
    // Writes a position set since the file was read; true at once when there is none to write.
    bool WriteGps();
    bool WriteGpsTags();
    // WriteGps in two halves, so that a batch can put one photo's new file in place while the
    // tool works on the next: the tool writes the position into a work copy, which *copy then
    // holds (it stays empty when there is nothing to write); false when the photo may not be
    // rewritten or the tool failed. Once the copy has taken the photo's place (CopyBackWorkCopy,
    // which needs nothing of the record and may run on another thread), FinishGpsWrite notes
    // that the file holds the position.
    bool PrepareGpsWrite(WorkCopy* copy);
    void FinishGpsWrite();

  private:
    static const CPhoto* GetSharedImageOwner();
    // Copies the values a reader found, each through the rule both readers share.
    void SetPositionRead(bool hasPosition, bool badPosition, double latitude, double longitude);
    void SetCameraNames(const std::u16string& make, const std::u16string& model);
    // Runs a write command on a work copy of the photo, made into *copy; false when the photo
    // may not be rewritten or the tool changed nothing.
    bool RunToolOnCopy(std::vector<std::string> args, WorkCopy* copy);
    // The same, and the result put in the photo's place.
    bool WriteThroughTool(std::vector<std::string> args);
    bool RotateAndCopyTags(int code);

    std::u16string m_strPath;
    std::u16string m_strName;
    std::u16string m_strOrgPath;
    CPhoto* m_pNext = nullptr;
    CPhoto* m_pPrev = nullptr;
    uint64_t m_ftShotTime = 0;
    // Latitude and longitude (north and east positive), elevation, and whether it has one.
    PlacePosition m_pos;
    wivObject_C* m_pBoundObj = nullptr;
    bool m_bPosInFile = false;
    bool m_bPosModified = false;
    wivTagDef_C* m_pFileObj = nullptr;
    int32_t m_nOrientation = 0;
    std::u16string m_strMake;
    std::u16string m_strModel;
    bool m_bFlash = false;
    double m_dFocalLength = 0;
    int32_t m_nExposure = 0;
    double m_dFNumber = 0;
    int32_t m_nISO = 0;
    double m_dExposureBias = 0;
    int32_t m_nPhotoTzBias = 0;
    int32_t m_nDispTzBias = 0;
    std::u16string m_strComment;
    bool m_bIsImage = false;
    std::unique_ptr<platform::RasterImage> m_pThumb;
    wivWayPoint_C* m_pBoundPoint = nullptr;
    bool m_bManualBind = false;
    std::u16string m_strPlacemarkName;
    std::u16string m_strPlacemarkDesc;
    std::u16string m_strReadProblem;
    // The turned display copy m_strPath names after a rotation.
    WorkCopy m_rotated;
};

// The photo of the first photo record (sub-kind 5) tagged to the object; null when none.
CPhoto* FindPhotoOfObject(const wivObject_C* obj);
