/*
 * Collects the library's photos and their file records once, at construction, then hands an export
 * pointers to them and a callback that writes the reduced copies through the library.
 */
#include "photo/html_export_photos.h"

#include "photo/photo.h"
#include "webmap/export_page.h"

HtmlExportPhotos::HtmlExportPhotos(CPhotoManager& library, CPhotoManager::ProgressFn progress,
                                   void* data)
    : m_library(library), m_progress(progress), m_data(data) {
    for (CPhoto* photo = m_library.GetFirstPhoto(); photo; photo = photo->GetNext()) {
        m_photos.push_back(photo);
        // A photo without a file record is still passed on for copying but adds no record.
        if (wivTagDef_C* record = photo->GetFileObject()) m_records.AddTail(record);
    }
}

void HtmlExportPhotos::Fill(ExportPageInputs& in) {
    in.photoRecords = &m_records;
    in.media = &m_media;
    in.copyPhotos = [this](const std::u16string& assetFolder) {
        m_library.ExportPhotos(assetFolder, kPhotoSide, m_photos, m_progress, m_data, true,
                               kThumbSide);
    };
}
