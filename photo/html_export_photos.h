// The photo library's part of an exported map page: the file records of its photos for the
// page's marker entries, their page entries, and the reduced copies in the page's asset folder
// ("p<id>.jpg" of 480 pixels, "t<id>.jpg" of 160 pixels at most on the longer side).
#pragma once

#include <vector>

#include "photo/photo_manager.h"
#include "photo/photo_page_media.h"
#include "store/records/store_db.h"

struct ExportPageInputs;

class HtmlExportPhotos {
  public:
    static constexpr int32_t kPhotoSide = 480;
    static constexpr int32_t kThumbSide = 160;

    // Takes the library's photos in library order; the progress report (may be null) sees the
    // copies being written and may stop them: the page is written all the same.
    HtmlExportPhotos(CPhotoManager& library, CPhotoManager::ProgressFn progress, void* data);
    HtmlExportPhotos(const HtmlExportPhotos&) = delete;
    HtmlExportPhotos& operator=(const HtmlExportPhotos&) = delete;

    // Points the inputs at this object's records, entries and copier; it must outlive them.
    void Fill(ExportPageInputs& in);

  private:
    CPhotoManager& m_library;
    CPhotoManager::ProgressFn m_progress;
    void* m_data;
    std::vector<CPhoto*> m_photos;
    wivObjList m_records;
    PhotoPageMedia m_media;
};
