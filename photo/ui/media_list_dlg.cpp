/*
 * Puts a media list above a player and a property grid and keeps the three on the library's
 * current file. The base class drives it: a reload calls Fill, or LetGo when it has to wait, and a
 * change of file ends in Present, which updates all three parts. Removal runs the other way, from
 * the list's selection to the library, and then tells the other listeners.
 */
#include "photo/ui/media_list_dlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "photo/media_file.h"
#include "photo/media_library.h"
#include "photo/ui/icon_button.h"
#include "photo/ui/media_grid_list_wnd.h"
#include "photo/ui/media_player_html_ctrl.h"
#include "photo/ui/media_prop_grid_wnd.h"
#include "store/projects/project_manager.h"

namespace {

// The player's height and the width of the buttons and property grid beside it.
constexpr int kPlayerHeight = 262;
constexpr int kSideWidth = 215;

}  // namespace

CMediaListDlg::CMediaListDlg(MediaLibrary_A& library, QWidget* parent)
    : LibraryPagePane(library, parent,
                      {kReloadOnProjectChange | kReloadOnLibraryChange | kReloadOnUnitChange |
                           kReloadOnDisplayTimeChange,
                       u">>CEventTrigger::ProjectChange/MediaChange/UnitChange/DisplayTimeChange "
                       u"=> CMediaListDlg\n"}),
      m_grid(new CMediaGridListWnd(this)),
      m_player(new CMediaPlayerHtmlCtrl(this, this)),
      m_propGrid(new CMediaPropGridWnd(this)),
      m_fullScreen(IconButton(kIconFullScreen, this)),
      m_remove(IconButton(kIconDelete, this)),
      m_events(this) {
    m_player->setFixedHeight(kPlayerHeight);
    m_propGrid->setFixedWidth(kSideWidth);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_fullScreen);
    buttons->addStretch();
    buttons->addWidget(m_remove);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid, 1);
    layout->addLayout(PreviewBeside(m_player, buttons, m_propGrid));

    connect(m_fullScreen, &QPushButton::clicked, this, &CMediaListDlg::OnBnClickedFullScreen);
    connect(m_remove, &QPushButton::clicked, this, &CMediaListDlg::OnBnClickedRemove);

    // The first fill is done directly, not through Reload, so the library's current file is not
    // changed and the player gets no file here.
    m_grid->Fill(m_library);
    m_propGrid->ShowMedia(m_library.GetCurMedia());
    SetLocalizedTexts();
    UpdateButtons();
}

FramePaneFactory CMediaListDlg::Factory(MediaLibrary_A& library) {
    return PhotoPageFactory<CMediaListDlg>(library);
}

void CMediaListDlg::SetLocalizedTexts() {
    m_grid->SetColumnTitles();
    m_propGrid->ReloadCaptions();
    m_fullScreen->setToolTip(LocalizedText(kStrFullScreen));
    m_remove->setToolTip(LocalizedText(kStrRemoveSelectedItems));
}

void CMediaListDlg::Fill() {
    m_grid->Fill(m_library);
}

void CMediaListDlg::LetGo() {
    // The files listed may be gone by the time the page is chosen: the list lets go of them
    // now and is filled again then.
    m_grid->Clear();
}

void CMediaListDlg::Present(CMediaFile* media) {
    if (media) {
        // If this row already has the focus, SelectMedia leaves it alone, so a selection of
        // several rows survives a choice made in the list itself.
        m_grid->SelectMedia(media);
        m_player->ShowMedia(*media);
        m_propGrid->ShowMedia(media);
    } else {
        m_player->ShowInitPage();
        m_propGrid->Reset();
    }
}

void CMediaListDlg::UpdateButtons() {
    const CMediaFile* current = m_library.GetCurMedia();
    m_fullScreen->setEnabled(current && !current->IsQuickTimeKind());
    // Remove follows the current file, not the list's selection.
    m_remove->setEnabled(current != nullptr);
}

void CMediaListDlg::SetMediaInfo(const std::u16string& size, const std::u16string& duration) {
    m_propGrid->SetMediaInfo(size, duration);
}

void CMediaListDlg::OnObjectChosen(wivObject_C* object) {
    if (!object) return;
    // An object without a media file leaves the page as it is.
    if (CMediaFile* media = CMediaFile::FindMediaOfObject(object)) ShowMedia(media, false);
}

void CMediaListDlg::OnBnClickedFullScreen() {
    m_player->SetFullScreen();
}

void CMediaListDlg::OnBnClickedRemove() {
    std::vector<CMediaFile*> selected;
    // The button can be enabled with no row selected, since it follows the current file; then
    // nothing happens.
    if (MediaGrid_GetSelectedItems(*m_grid, selected) == 0) return;
    if (Prompts().Message(this, LocalizedText(kStrAskDeleteSelection),
                          kXmbYesNo | kXmbIconQuestion) != kXmbIdYes)
        return;
    // The list lets go of the files before they are deleted.
    m_grid->Clear();
    // The pointers were collected before the list was cleared, as clearing drops the selection
    // along with the rows.
    for (CMediaFile* media : selected) m_library.RemoveMedia(media);
    Reload(false);
    // This page has already reloaded itself; the event goes out under the page's own key, which
    // keeps it from coming back here.
    CEventTrigger::Instance().Fire(m_events.Get(), EvtMediaChange{kMediaRemoved});
    CProjectMgr::g_PrjMgr().NotifyView(true);
}
