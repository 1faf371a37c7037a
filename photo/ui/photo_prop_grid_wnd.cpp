/*
 * Fills a fixed caption-and-value grid from one photo, the row index selecting both the caption id
 * and the value text.
 */
#include "photo/ui/photo_prop_grid_wnd.h"

#include <iterator>

#include "app/main_wnd_link.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "photo/photo_prop_texts.h"

CPhotoPropGridWnd::CPhotoPropGridWnd(QWidget* parent)
    : PropGridWnd({std::begin(kPhotoPropCaptionIds), std::end(kPhotoPropCaptionIds)}, parent) {}

void CPhotoPropGridWnd::Reset() {
    ClearValues();
}

void CPhotoPropGridWnd::ShowPhoto(const CPhoto* photo) {
    CWaitCursor wait;
    // Cleared before the null check, so that no photo leaves blank rows instead of the previous
    // photo's values.
    Reset();
    if (!photo) return;
    const std::u16string yes = LocalizedText(kStrFlashYes).toStdU16String();
    const std::u16string no = LocalizedText(kStrFlashNo).toStdU16String();
    for (int row = 0; row < kPhotoPropRowCount; ++row)
        SetValue(row, PhotoProp_ValueText(*photo, row, yes, no));
}
