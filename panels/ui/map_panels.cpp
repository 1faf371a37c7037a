/*
 * Forwards the map panes' requests to the one DestinationDB instance or to a modal dialog that
 * lives just for the call and gives true when accepted. The object itself holds no records, just
 * the owner window for the dialogs and the track list.
 */
#include "panels/ui/map_panels.h"

#include "panels/destination_db.h"
#include "panels/ui/destination_prog_dlg.h"
#include "panels/ui/finder_prog_dlg.h"
#include "panels/ui/placemark_prop_dlg.h"

bool CMapPanels::EditPlacemark(wivPOI_C* poi) {
    CPlacemarkPropDlg dialog(poi, m_owner);
    return dialog.exec() == QDialog::Accepted;
}

bool CMapPanels::EditProperties(wivPOI_C* poi) {
    // A point with no destination record has only its placemark properties to edit; the finder
    // form is for destinations.
    if (!DestinationDB::Instance().IsDestination(poi)) return EditPlacemark(poi);
    CFinderProgDlg dialog(poi, CDestPropDlg_V::kEditMode, m_owner);
    return dialog.exec() == QDialog::Accepted;
}

bool CMapPanels::EditDestination(wivPOI_C* poi, int mode) {
    CDestinationProgDlg dialog(poi, mode, m_owner);
    return dialog.exec() == QDialog::Accepted;
}

std::u16string CMapPanels::GetCategoryName(int category) {
    return DestinationDB::Instance().GetCategoryName(category);
}

wivPOI_C* CMapPanels::AddDestination(const std::u16string& name, const std::u16string& category,
                                     const std::u16string& text, double latitude,
                                     double longitude) {
    DestEntry* entry =
        DestinationDB::Instance().AddNew(name, category, u"", 0, u"", text, latitude, longitude);
    return entry ? entry->GetPoi() : nullptr;
}

void CMapPanels::DeleteDestination(wivPOI_C* poi) {
    DestinationDB::Instance().DeleteDestinationOf(poi);
}

void CMapPanels::SetGlobeView(bool globe) {
    // The QPointer turns null when the pane is destroyed, so a late call does nothing.
    if (m_trackList) m_trackList->SetGlobeView(globe);
}
