// CPhotoListDlg: the "Photo List" page of the main window's tab pages. Every photo of the
// library in a list; under it the current photo as a preview and, on its right, the remove
// button over the photo's camera data. Choosing a row makes its photo the library's current one
// and announces it, so that the photo view and the maps follow.
#pragma once

#include <cstdint>

#include "photo/ui/library_page_pane.h"

class CImgViewer;
class CPhoto;
class CPhotoGridListWnd;
class CPhotoManager;
class CPhotoPropGridWnd;
class PhotoLibraryLinkAdapter;
class QPushButton;

class CPhotoListDlg : public LibraryPagePane<CPhoto, CPhotoManager> {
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

    void SetLocalizedTexts();
    // Empties the list (no columns either) and the preview.
    void Clear();
    // Makes the photo (may be null) the library's current one and shows it.
    void ShowPhoto(CPhoto* photo, bool force) { ShowItem(photo, force); }
    // Remove is on while any row is selected.
    void UpdateButtons() override;

    int32_t GetKey() const { return m_events.Get(); }
    CPhotoGridListWnd* GetGrid() const { return m_grid; }
    CPhotoPropGridWnd* GetPropGrid() const { return m_propGrid; }
    CImgViewer* GetViewer() const { return m_viewer; }
    QPushButton* GetRemoveButton() const { return m_remove; }

  protected:
    void Fill() override;
    void LetGo() override;
    void Present(CPhoto* photo) override;
    void OnObjectChosen(wivObject_C* object) override;

  private:
    void OnBnClickedRemove();

    QPushButton* m_remove;
    CPhotoGridListWnd* m_grid;
    CPhotoPropGridWnd* m_propGrid;
    CImgViewer* m_viewer;
    PhotoLibraryLinkAdapter* m_shellLibrary = nullptr;
    PageListener m_events;
};
