/*
 * Fills a four-row grid in two steps: ShowMedia sets the name and time from the file, and
 * SetMediaInfo adds size and duration later. m_shownPath decides whether ShowMedia has work to do.
 */
#include "photo/ui/media_prop_grid_wnd.h"

#include "app/main_wnd_link.h"
#include "app/resource_ids.h"
#include "photo/media_file.h"
#include "photo/media_pane_texts.h"

namespace {

// "Name", "Date/Time", "Video Size", "Duration".
const std::vector<uint32_t> kRowCaptionIds = {kStrName, kStrDateTime, kStrVideoSize, kStrDuration};

}  // namespace

CMediaPropGridWnd::CMediaPropGridWnd(QWidget* parent) : PropGridWnd(kRowCaptionIds, parent) {}

void CMediaPropGridWnd::Reset() {
    m_shownPath.clear();
    ClearValues();
}

void CMediaPropGridWnd::ShowMedia(const CMediaFile* media) {
    if (!media) {
        Reset();
        return;
    }
    const std::u16string path = MediaFullPath(*media);
    if (path == m_shownPath) return;
    CWaitCursor wait;
    // Reset also empties m_shownPath, so the path is stored after it; the other way round it would
    // be lost.
    Reset();
    m_shownPath = path;
    SetValue(kRowName, media->GetFileName());
    SetValue(kRowDateTime, MediaDateTimeText(*media));
}

void CMediaPropGridWnd::SetMediaInfo(const std::u16string& size, const std::u16string& duration) {
    SetValue(kRowVideoSize, size);
    SetValue(kRowDuration, duration);
}
