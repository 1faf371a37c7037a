// CPhotoListDlg: the "Photo List" page of the main window's tab pages. Every photo of the
// library in a list; under it the current photo as a preview and, on its right, the remove
// button over the photo's camera data. Choosing a row makes its photo the library's current one
// and announces it, so that the photo view and the maps follow.
#pragma once

#include <cstdint>

#include "app/photo_events.h"
#include "photo/ui/photo_page_pane.h"

class CImgViewer;
class CPhoto;
class CPhotoGridListWnd;
class CPhotoManager;
class CPhotoPropGridWnd;
class PhotoLibraryLinkAdapter;
class QPushButton;

class CPhotoListDlg : public PhotoPagePane {
    Q_OBJECT

  public:
    // Lists the library's photos and shows its current one. The library outlives the pane.
    explicit CPhotoListDlg(CPhotoManager& library, QWidget* parent = nullptr);
    ~CPhotoListDlg() override;

    // What the main window makes its "Photo List" page with. The pane's selection is the one
    // that the shell's commands read through the adapter (when given) while the pane lives.
    static FramePaneFactory Factory(CPhotoManager& library,
                                    PhotoLibraryLinkAdapter* shellLibrary = nullptr);

    void ReloadTexts() override { SetLocalizedTexts(); }
    void Reset() override { Clear(); }
    using PhotoPagePane::Reload;

    void SetLocalizedTexts();
    // Empties the list (no columns either) and the preview.
    void Clear();
    // Lists the library again and shows its current photo (the first one when none is current).
    void Reload(bool force) override;
    // Makes the photo (may be null) the library's current one and shows it.
    void ShowPhoto(CPhoto* photo, bool force);
    // Remove is on while any row is selected.
    void UpdateButtons();

    int32_t GetKey() const { return m_events.Get(); }
    CPhotoGridListWnd* GetGrid() const { return m_grid; }
    CPhotoPropGridWnd* GetPropGrid() const { return m_propGrid; }
    CImgViewer* GetViewer() const { return m_viewer; }
    QPushButton* GetRemoveButton() const { return m_remove; }

  protected:
    void ShowCurrent(bool force) override;

  private:
    // What changes the list: it is made again.
    void OnProjectChange(const EvtProjectChange&) { Relist(); }
    void OnPhotoChange(const EvtPhotoChange&) { Relist(); }
    void OnDBModified(const EvtDBModified&) { Relist(); }
    void OnUnitChange(const EvtUnitChange&) { Relist(); }
    void OnDisplayTimeChange(const EvtDisplayTimeChange&) { Relist(); }
    void Relist();
    void OnPhotoSelect(const EvtPhotoSelect& select);
    // A placemark of another photo than the current one shows that photo.
    void OnObjectSelect(const EvtObjectSelect& select);
    void OnBnClickedRemove();

    CPhotoManager& m_library;
    QPushButton* m_remove;
    CPhotoGridListWnd* m_grid;
    CPhotoPropGridWnd* m_propGrid;
    CImgViewer* m_viewer;
    PhotoLibraryLinkAdapter* m_shellLibrary = nullptr;
    CEventListener<&CPhotoListDlg::OnProjectChange, &CPhotoListDlg::OnPhotoChange,
                   &CPhotoListDlg::OnDBModified, &CPhotoListDlg::OnUnitChange,
                   &CPhotoListDlg::OnDisplayTimeChange, &CPhotoListDlg::OnPhotoSelect,
                   &CPhotoListDlg::OnObjectSelect>
        m_events;
};
