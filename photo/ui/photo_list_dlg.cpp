/*
 * Joins a photo list, a preview and a property grid over one library, and removes the selected
 * photos. Present brings the three in line with a photo, while Fill and LetGo only fill and empty
 * the list. Removal goes through the program's command by path, since the photo pointers die on
 * the way. When a shell adapter is given, Factory lends it the list's selection, and the
 * destructor takes that back.
 */
#include "photo/ui/photo_list_dlg.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "app/photo_cmd_object.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "photo/photo.h"
#include "photo/photo_library_link_adapter.h"
#include "photo/photo_manager.h"
#include "photo/ui/icon_button.h"
#include "photo/ui/img_viewer.h"
#include "photo/ui/photo_grid_list_wnd.h"
#include "photo/ui/photo_prop_grid_wnd.h"
#include "store/projects/project_manager.h"

namespace {

constexpr int kPreviewHeight = 240;
constexpr int kSideWidth = 240;

}  // namespace

CPhotoListDlg::CPhotoListDlg(CPhotoManager& library, QWidget* parent)
    : LibraryPagePane(library, parent,
                      {kReloadOnProjectChange | kReloadOnLibraryChange | kReloadOnDBModified |
                           kReloadOnUnitChange | kReloadOnDisplayTimeChange,
                       u">>CEventTrigger::ProjectChange/PhotoChange/DBModified/UnitChange/"
                       u"DisplayTimeChange => CPhotoListDlg\n"}),
      m_remove(IconButton(kIconDelete, this)),
      m_grid(new CPhotoGridListWnd(this)),
      m_propGrid(new CPhotoPropGridWnd(this)),
      m_viewer(new CImgViewer(library, this)),
      m_events(this) {
    m_viewer->setFixedHeight(kPreviewHeight);
    m_propGrid->setFixedWidth(kSideWidth);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_remove);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_grid, 1);
    layout->addLayout(PreviewBeside(m_viewer, buttons, m_propGrid));

    connect(m_remove, &QPushButton::clicked, this, &CPhotoListDlg::OnBnClickedRemove);
    // The grid set its model in its own constructor, so its selection model exists by now. A later
    // setModel would bring a new selection model, and this connection would no longer report.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CPhotoListDlg::UpdateButtons);

    m_grid->Fill(m_library);
    m_propGrid->ShowPhoto(m_library.GetCurPhoto());
    SetLocalizedTexts();
    UpdateButtons();
}

CPhotoListDlg::~CPhotoListDlg() {
    // The selection source holds a bare pointer to the grid, which dies with the pane, so the
    // adapter must forget it here. The adapter therefore has to outlive the pane.
    if (m_shellLibrary) m_shellLibrary->SetSelectionSource(nullptr);
}

FramePaneFactory CPhotoListDlg::Factory(CPhotoManager& library,
                                        PhotoLibraryLinkAdapter* shellLibrary) {
    FramePaneFactory make = PhotoPageFactory<CPhotoListDlg>(library);
    if (!shellLibrary) return make;
    return [make, shellLibrary](CTabPageWnds* container, QWidget* parent) -> FramePane_A* {
        // The cast holds because make is the page factory for this very class.
        auto* pane = static_cast<CPhotoListDlg*>(make(container, parent));
        pane->m_shellLibrary = shellLibrary;
        // The selection is read from the grid on each call and not stored, so the adapter gets the
        // rows selected at that moment.
        shellLibrary->SetSelectionSource([grid = pane->m_grid] {
            std::vector<CPhoto*> selected;
            PhotoGrid_GetSelectedItems(*grid, selected);
            return selected;
        });
        return pane;
    };
}

void CPhotoListDlg::SetLocalizedTexts() {
    m_grid->SetColumnTitles();
    m_propGrid->ReloadCaptions();
    m_remove->setToolTip(LocalizedText(kStrRemoveSelectedItems));
}

void CPhotoListDlg::Clear() {
    m_grid->Clear();
    m_viewer->Refresh();
    // Called by hand because a model reset empties the selection without a selectionChanged
    // signal; Remove would otherwise stay on over an empty list.
    UpdateButtons();
}

void CPhotoListDlg::Fill() {
    m_grid->Fill(m_library);
}

void CPhotoListDlg::LetGo() {
    // The photos listed may be gone by the time the page is chosen: the list lets go of them
    // now and is filled again then.
    m_grid->Clear();
}

void CPhotoListDlg::Present(CPhoto* photo) {
    m_viewer->Refresh();
    if (photo) {
        m_grid->SelectPhoto(photo);
        m_propGrid->ShowPhoto(photo);
    } else {
        m_propGrid->Reset();
    }
}

void CPhotoListDlg::UpdateButtons() {
    std::vector<CPhoto*> selected;
    m_remove->setEnabled(PhotoGrid_GetSelectedItems(*m_grid, selected) > 0);
}

void CPhotoListDlg::OnObjectChosen(wivObject_C* object) {
    const CPhoto* current = m_library.GetCurPhoto();
    // Nothing to do without an object or when the current photo is already bound to it. An object
    // that no photo is bound to leaves the display as it is.
    if (!object || (current && current->GetBoundObject() == object)) return;
    if (CPhoto* photo = FindPhotoOfObject(object)) ShowPhoto(photo, false);
}

void CPhotoListDlg::OnBnClickedRemove() {
    std::vector<CPhoto*> selected;
    const int count = PhotoGrid_GetSelectedItems(*m_grid, selected);
    if (count == 0) return;
    // Only a removal of several photos is asked about here; with one row selected the command runs
    // straight away.
    if (count > 1 && Prompts().Message(this, LocalizedText(kStrAskDeletePhotos),
                                       kXmbYesNo | kXmbIconQuestion) != kXmbIdYes)
        return;
    // Named before the first removal, which deletes its record.
    std::vector<std::u16string> paths;
    for (const CPhoto* photo : selected) paths.push_back(photo->GetOrgPath());
    // Each photo goes through the program's Remove Photo command, so that a recorded session
    // replays to the same project; each removal announces itself.
    for (const std::u16string& path : paths) photoCmdObj_C::Instance()->RemovePhoto(path);
    // For one photo the command's own announcement is enough. With three selected, three commands
    // have run by now, and the pane then reloads and announces the change to the project and the
    // library once more for the whole batch.
    if (count == 1) return;
    Reload(false);
    CEventTrigger::Instance().Fire(m_events.Get(), EvtDBModified{kDBModEdited, nullptr});
    CEventTrigger::Instance().Fire(m_events.Get(), EvtPhotoChange{kPhotosRemoved});
    CProjectMgr::g_PrjMgr().NotifyView(true);
}
