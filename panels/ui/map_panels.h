// CMapPanels: the panels as the map panes use them: the destination records, the destination
// and placemark property dialogs, the finder item form and the track list's playback controls,
// which the globe view hides.
#pragma once

#include <QPointer>

#include "panels/ui/track_list_dlg.h"
#include "webmap/map_panels_link.h"

class QWidget;

class CMapPanels : public MapPanelsLink_A {
  public:
    // The window that the dialogs belong to (null: none); the caller keeps it alive.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    // The track list pane whose playback the globe view hides (null: none).
    void SetTrackList(CTrackListDlg* trackList) { m_trackList = trackList; }

    bool EditPlacemark(wivPOI_C* poi) override;
    bool EditProperties(wivPOI_C* poi) override;
    bool EditDestination(wivPOI_C* poi, int mode) override;
    std::u16string GetCategoryName(int category) override;
    wivPOI_C* AddDestination(const std::u16string& name, const std::u16string& category,
                             const std::u16string& text, double latitude,
                             double longitude) override;
    void DeleteDestination(wivPOI_C* poi) override;
    void SetGlobeView(bool globe) override;

  private:
    QWidget* m_owner = nullptr;
    QPointer<CTrackListDlg> m_trackList;
};
