// CPhotoListDlg: the "Photo List" page of the main window's tab pages. Every photo of the
// library in a list; under it the current photo as a preview and, on its right, the remove
// button over the photo's camera data. Choosing a row makes its photo the library's current one
// and announces it, so that the photo view and the maps follow.
//
// While its page is not the selected one the pane only notes that it should reload or show a
// photo, and catches up once when its page is chosen (or it gets the focus). Without a tab
// container it always works at once.
#pragma once

#include <QWidget>
#include <cstdint>

#include "app/ui/frame_panes.h"
#include "photo/ui/page_deferral.h"

class CImgViewer;
class CPhoto;
class CPhotoGridListWnd;
class CPhotoManager;
class CPhotoPropGridWnd;
class PhotoLibraryLinkAdapter;
class QPushButton;

class CPhotoListDlg : public QWidget, public FramePane_A {
    Q_OBJECT

  public:
    // Lists the library's photos and shows its current one. The library outlives the pane.
    explicit CPhotoListDlg(CPhotoManager& library, QWidget* parent = nullptr);
    ~CPhotoListDlg() override;

    // What the main window makes its "Photo List" page with. The pane's selection is the one
    // that the shell's commands read through the adapter (when given) while the pane lives.
    static FramePaneFactory Factory(CPhotoManager& library,
                                    PhotoLibraryLinkAdapter* shellLibrary = nullptr);

    QWidget* Widget() override { return this; }
    void ReloadTexts() override { SetLocalizedTexts(); }
    void Reload() override { Reload(false); }
    void Reset() override { Clear(); }

    void SetTabContainer(CTabPageWnds* container);
    void SetLocalizedTexts();
    // Empties the list (no columns either) and the preview.
    void Clear();
    // Lists the library again and shows its current photo (the first one when none is current).
    void Reload(bool force);
    // Makes the photo (may be null) the library's current one and shows it.
    void ShowPhoto(CPhoto* photo, bool force);
    bool IsActivePage() { return m_page.IsActivePage(); }
    // Remove is on while any row is selected.
    void UpdateButtons();

    int32_t GetKey() const { return m_key; }
    CPhotoGridListWnd* GetGrid() const { return m_grid; }
    CPhotoPropGridWnd* GetPropGrid() const { return m_propGrid; }
    CImgViewer* GetViewer() const { return m_viewer; }
    QPushButton* GetRemoveButton() const { return m_remove; }

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    static int32_t OnEventTrigger(int32_t sender, int32_t code, void* payload, void* self);
    void OnBnClickedRemove();
    void OnSetFocus();

    CPhotoManager& m_library;
    PageDeferral m_page;
    bool m_reloadPending = true;
    bool m_showPending = true;
    QPushButton* m_remove;
    CPhotoGridListWnd* m_grid;
    CPhotoPropGridWnd* m_propGrid;
    CImgViewer* m_viewer;
    PhotoLibraryLinkAdapter* m_shellLibrary = nullptr;
    int32_t m_key;
};
