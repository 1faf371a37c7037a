/*
 * Builds the destinations page and carries edits between its controls and the DestinationDB. The
 * constructor makes the controls, lays them out, connects them and then calls Start of the base
 * class, whose first refresh already needs the rest in place. Filter changes refill the grid
 * through FillFiltered, which selects the current destination again. Typing in the info group
 * starts one timer per field, and OnTimer writes that field to the entry named by m_infoPoi and
 * announces the change. CommitPending runs the waiting timers early, so it has to come before
 * m_infoPoi changes. The flags m_refreshing, m_tagClick and m_settingTexts tell signals caused by
 * the code from those caused by the user.
 */
#include "panels/ui/dest_list_dlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "panels/destination_db.h"
#include "panels/destination_texts.h"
#include "panels/ui/dest_grid_list_wnd.h"
#include "panels/ui/destination_prog_dlg.h"
#include "panels/ui/edit_category_dlg.h"
#include "panels/ui/finder_writer.h"
#include "panels/ui/pane_button.h"
#include "panels/ui/route_prop_dlg.h"
#include "panels/ui/select_dest_item_dlg.h"
#include "panels/ui/tag_selector_dlg.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

const QString kDestinationFilter = QStringLiteral("Destination File (*.dst)|*.dst|All Files|*.*||");

// Stores the id as a decimal object name and hands the same pointer back, so that it can wrap a
// new expression. SetTexts finds the tag group by such a name.
template <class Widget>
Widget* WithId(Widget* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// The edit field shows line feeds where the stored text has carriage return and line feed.
QString ShownText(const std::u16string& stored) {
    // The pair "\r\n" becomes "\n", so "a\r\nb" is shown as "a\nb"; a lone carriage return or line
    // feed stays as it is.
    return QString::fromStdU16String(stored).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

std::u16string StoredText(const QString& shown) {
    // The reverse of ShownText, working on a copy: "a\nb" becomes "a\r\nb". The input must carry
    // bare line feeds, since a "\r\n" in it would end up as "\r\r\n".
    return QString(shown).replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdU16String();
}

}  // namespace

CDestListDlg::CDestListDlg(QWidget* parent)
    : DestinationPane(u">>CEventTrigger::ProjectChange => CDestListDlg\n", parent) {
    // Made in the order of the page's focus chain.
    m_search = WithId(new QLineEdit(this), kSearchId);
    m_tags = WithId(new QListWidget(this), kTagListId);
    m_clearSearch = PaneButton(kClearSearchId, 314, this);
    m_clearTag = PaneButton(kClearTagId, 314, this);
    m_import = PaneButton(kImportId, 316, this);
    m_export = PaneButton(kExportId, 317, this);
    QPushButton* write = PaneButton(kWriteId, 319, this);
    m_readWaypoints = PaneButton(kReadWaypointsId, 338, this);
    m_editCategory = PaneButton(kEditCategoryId, 318, this);
    m_routes = WithId(new QToolButton(this), kRoutesId);
    QPushButton* properties = PaneButton(kPropertiesId, 315, this);
    QPushButton* remove = PaneButton(kRemoveId, 334, this);
    auto* grid = new CDestGridListWnd(false, true, true, false, this);
    m_info = WithId(new QGroupBox(this), kInfoGroupId);
    m_briefLabel = new QLabel(m_info);
    m_descriptionLabel = new QLabel(m_info);
    m_tagsLabel = new QLabel(m_info);
    m_brief = WithId(new QLineEdit(m_info), kBriefId);
    m_description = WithId(new QPlainTextEdit(m_info), kDescriptionId);
    m_tagEdit = WithId(new QLineEdit(m_info), kTagsId);
    m_tagSelector = WithId(new QPushButton(QStringLiteral("..."), m_info), kTagSelectorId);
    m_searchLabel = new QLabel(this);

    m_tags->setViewMode(QListView::ListMode);
    m_tags->setFlow(QListView::LeftToRight);
    m_tags->setWrapping(true);
    m_tags->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tags->setMaximumHeight(70);
    // The button has two parts: a click on its face emits clicked and opens a new route, while the
    // arrow opens the menu of existing routes.
    m_routes->setPopupMode(QToolButton::MenuButtonPopup);
    m_routes->setMenu(new QMenu(m_routes));
    // Tab moves the focus on to the next control instead of being typed into the description.
    m_description->setTabChangesFocus(true);
    // Nothing reads waypoints from the device here.
    m_readWaypoints->hide();

    // The order matters. Start refreshes the page and calls UpdateControls, which can reach
    // CommitPending and so reads m_timers; ConnectControls must have filled that array by then.
    // The write, properties and remove buttons travel as parameters because their members stay
    // null until Start sets them.
    LayOutControls(write, properties, remove, grid);
    ConnectControls();
    Start(write, properties, remove, grid);
}

void CDestListDlg::LayOutControls(QPushButton* write, QPushButton* properties, QPushButton* remove,
                                  CDestGridListWnd* grid) {
    auto* searchRow = new QHBoxLayout();
    searchRow->addWidget(m_searchLabel);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_clearSearch);
    // No member keeps this group; its object name is the handle by which SetTexts finds it again.
    auto* tagGroup = WithId(new QGroupBox(this), 1311);
    auto* tagRow = new QHBoxLayout(tagGroup);
    tagRow->addWidget(m_tags, 1);
    tagRow->addWidget(m_clearTag, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout();
    // The casts give the braced list one element type, which the loop needs because m_routes is a
    // QToolButton and the others are push buttons.
    for (QWidget* button : {static_cast<QWidget*>(m_import), static_cast<QWidget*>(m_export),
                            static_cast<QWidget*>(write), static_cast<QWidget*>(m_readWaypoints),
                            static_cast<QWidget*>(m_editCategory), static_cast<QWidget*>(m_routes)})
        buttons->addWidget(button);
    // The stretch takes the spare width and so pushes the properties and remove buttons to the far
    // end of the row.
    buttons->addStretch(1);
    buttons->addWidget(properties);
    buttons->addWidget(remove);
    // Two columns, needed just for the last row, where the selector button sits beside the tag
    // edit; the other rows span both.
    auto* info = new QGridLayout(m_info);
    info->addWidget(m_briefLabel, 0, 0, 1, 2);
    info->addWidget(m_brief, 1, 0, 1, 2);
    info->addWidget(m_descriptionLabel, 2, 0, 1, 2);
    info->addWidget(m_description, 3, 0, 1, 2);
    info->addWidget(m_tagsLabel, 4, 0, 1, 2);
    info->addWidget(m_tagEdit, 5, 0);
    info->addWidget(m_tagSelector, 5, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(tagGroup);
    layout->addLayout(buttons);
    // The grid has the one stretch factor in this column, so extra height goes to the rows of the
    // list.
    layout->addWidget(grid, 1);
    layout->addWidget(m_info);
}

void CDestListDlg::ConnectControls() {
    // The timer numbers map to array places by their distance from kBriefTimer: 20 is place 0, 21
    // is place 1 and 22 is place 2. The number is captured by value, as the loop variable is gone
    // when the timer fires.
    for (int i = 0; i < 3; ++i) {
        m_timers[i] = new QTimer(this);
        m_timers[i]->setSingleShot(true);
        m_timers[i]->setInterval(kCommitDelayMs);
        const int timer = kBriefTimer + i;
        connect(m_timers[i], &QTimer::timeout, this, [this, timer] { OnTimer(timer); });
    }
    // textChanged also reports changes made by code, unlike textEdited, so the handlers of the
    // search and info fields check flags before they act.
    connect(m_search, &QLineEdit::textChanged, this, [this] { OnSearchChanged(); });
    // Clearing works through textChanged, which refills the grid; when the field is already empty,
    // no signal comes and nothing is refilled.
    connect(m_clearSearch, &QPushButton::clicked, m_search, &QLineEdit::clear);
    connect(m_tags, &QListWidget::itemClicked, this, [this] { OnTagClicked(); });
    connect(m_clearTag, &QPushButton::clicked, this, [this] { OnClearTag(); });
    connect(m_import, &QPushButton::clicked, this, [this] { OnImportFile(); });
    connect(m_export, &QPushButton::clicked, this, [this] { OnExportFile(); });
    connect(m_editCategory, &QPushButton::clicked, this, [this] { OnEditCategory(); });
    connect(m_tagSelector, &QPushButton::clicked, this, [this] { OnTagSelector(); });
    connect(m_routes, &QToolButton::clicked, this, [this] { EditRoute(nullptr); });
    // The menu is filled each time it is about to open, so it needs no updating when routes change
    // in between.
    connect(m_routes->menu(), &QMenu::aboutToShow, this, [this] { FillRouteMenu(); });
    connect(m_brief, &QLineEdit::textChanged, this, [this] { OnInfoEdited(kBriefTimer); });
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { OnInfoEdited(kDescriptionTimer); });
    connect(m_tagEdit, &QLineEdit::textChanged, this, [this] { OnInfoEdited(kTagsTimer); });
}

CDestListDlg::~CDestListDlg() = default;

// Start calls this after setting the shared buttons, which the tip table reads. ReloadTexts of the
// base class calls it again, so it must stay repeatable.
void CDestListDlg::SetTexts() {
    m_searchLabel->setText(LocalizedText(kStrSearchFilter));
    if (auto* group = findChild<QGroupBox*>(QStringLiteral("1311")))
        group->setTitle(LocalizedText(kStrFilterByTag));
    m_info->setTitle(LocalizedText(kStrFinderItemInfo));
    m_briefLabel->setText(LocalizedText(kStrBriefLabel));
    m_descriptionLabel->setText(LocalizedText(kStrDescriptionLabel));
    m_tagsLabel->setText(LocalizedText(kStrTagsLabel));
    // QAbstractButton is the common base of the push buttons and the tool button, which lets one
    // table serve both.
    const struct {
        QAbstractButton* button;
        uint32_t tip;
    } tips[] = {{m_clearSearch, kStrClearSearch},        {m_clearTag, kStrClearTagFilter},
                {m_import, kStrImportFinderList},        {m_export, kStrExportFinderList},
                {m_write, kStrWriteFinderList},          {m_readWaypoints, kStrReadWaypoints},
                {m_editCategory, kStrEditCategory},      {m_routes, kStrRoutes},
                {m_properties, kStrFinderPropertiesTip}, {m_remove, kStrRemoveDestinations},
                {m_tagSelector, kStrTagSelector}};
    for (const auto& tip : tips) SetPaneButtonTip(tip.button, LocalizedText(tip.tip));
}

// Refresh calls this with m_refreshing set, so clearing the text does not make OnSearchChanged
// fill the grid just before Refresh fills it with the whole list. Rebuilding the tags drops the
// selected one, so both filters are off afterwards.
void CDestListDlg::PrepareRefresh() {
    m_search->clear();
    ReloadTags();
}

// Clearing the list also loses the tag selection. The grid is not refilled here; that is left to
// the caller.
void CDestListDlg::ReloadTags() {
    m_tags->clear();
    std::vector<std::u16string> names;
    DestinationDB::Instance().ListTags(names);
    for (const std::u16string& name : names) m_tags->addItem(QString::fromStdU16String(name));
}

DestEntry* CDestListDlg::InfoEntry() const {
    // The entry is looked up from the id at each use rather than kept as a pointer, since records
    // can be rebuilt in the meantime. The result is null when the edits show no destination.
    wivPOI_C* poi = PoiOfId(m_infoPoi);
    return poi ? DestinationDB::Instance().FindEntry(poi) : nullptr;
}

void CDestListDlg::ShowDestinationInfo(wivObject_C* poi) {
    DestinationDB& store = DestinationDB::Instance();
    // The kind is tested before the cast, as the cast itself checks nothing. On any of these
    // returns the edits keep their content; UpdateControls empties them when the selection is not
    // a single row.
    if (!poi || poi->m_kind != kKindPOI || !store.IsDestination(static_cast<wivPOI_C*>(poi)))
        return;
    const DestEntry* entry = store.FindEntry(static_cast<wivPOI_C*>(poi));
    if (!entry) return;
    // Has to run before m_infoPoi changes, because the commit writes to the destination with that
    // id. With text typed for id 5 and id 8 now selected, the text goes to 5 first and the fields
    // then switch to 8.
    CommitPending();
    m_infoPoi = poi->m_ownId;
    SetInfoTexts(QString::fromStdU16String(entry->GetBrief()), ShownText(entry->GetDescription()),
                 QString::fromStdU16String(entry->GetTags()));
}

void CDestListDlg::SetInfoTexts(const QString& brief, const QString& description,
                                const QString& tags) {
    // While the flag is set, OnInfoEdited starts no timer, so merely showing a destination never
    // counts as an edit. Equal texts are not set again, which would move the cursor and drop the
    // undo history under the user's hands.
    m_settingTexts = true;
    if (m_brief->text() != brief) m_brief->setText(brief);
    if (m_description->toPlainText() != description) m_description->setPlainText(description);
    if (m_tagEdit->text() != tags) m_tagEdit->setText(tags);
    m_settingTexts = false;
}

void CDestListDlg::UpdateControls() {
    const bool rows = m_grid->RowCount() > 0;
    m_export->setEnabled(rows);
    m_write->setEnabled(rows);
    std::vector<DestEntry*> selected;
    const int count = m_grid->GetSelectedEntries(selected);
    m_remove->setEnabled(count > 0);
    const bool one = count == 1;
    // With no row or several rows selected there is no single destination to edit. What was typed
    // is committed while m_infoPoi still names its owner, and then the fields are emptied.
    // m_current is left alone, so a later refill can select that destination again.
    if (!one) {
        CommitPending();
        m_infoPoi = 0;
        SetInfoTexts({}, {}, {});
    }
    // Disabling the group also disables the edits inside it.
    for (QWidget* control : {static_cast<QWidget*>(m_info), static_cast<QWidget*>(m_properties),
                             static_cast<QWidget*>(m_tagSelector)})
        control->setEnabled(one);
}

// --- Filters ----------------------------------------------------------------------------------

std::vector<DestEntry*> CDestListDlg::FilteredEntries() {
    std::vector<DestEntry*> entries;
    QListWidgetItem* tag = m_tags->currentItem();
    // A list widget keeps its current item after clearSelection, so the item must also be
    // selected; otherwise a cleared tag would go on filtering.
    const bool tagSelected = tag && tag->isSelected();
    DestinationDB::Instance().FilterEntries(
        entries, tagSelected ? tag->text().toStdU16String() : std::u16string(),
        m_search->text().toStdU16String(), -1);
    return entries;
}

void CDestListDlg::FillFiltered() {
    // Filling replaces the rows, so the selection is made again from the id in m_current.
    m_grid->Fill(FilteredEntries());
    SelectDestination(PoiOfId(m_current));
}

void CDestListDlg::OnSearchChanged() {
    // During a refresh the text is cleared by PrepareRefresh, and Refresh fills the grid itself.
    if (m_refreshing) return;
    // Typing takes the place of the tag filter. When OnTagClicked clears the text, m_tagClick
    // keeps the tag that was just clicked selected.
    if (!m_tagClick && !m_tags->selectedItems().isEmpty()) m_tags->clearSelection();
    FillFiltered();
}

void CDestListDlg::OnTagClicked() {
    // With "lake" in the search field, clear() calls OnSearchChanged, which must leave the tag
    // alone. With an empty field clear() emits nothing, so the explicit FillFiltered is what
    // applies the tag.
    m_tagClick = true;
    m_search->clear();
    FillFiltered();
    m_tagClick = false;
}

void CDestListDlg::OnClearTag() {
    m_tags->clearSelection();
    FillFiltered();
}

// --- Info edits -------------------------------------------------------------------------------

QTimer* CDestListDlg::CommitTimer(int timer) const {
    // Numbers outside 20 to 22 give null; OnTimer checks for this, while the other callers pass
    // numbers within the range.
    return timer >= kBriefTimer && timer <= kTagsTimer ? m_timers[timer - kBriefTimer] : nullptr;
}

void CDestListDlg::OnInfoEdited(int timer) {
    if (m_settingTexts) return;
    // Starting a running timer restarts its 2000 ms, so a change at 0 ms and another at 1500 ms
    // lead to one commit at 3500 ms.
    CommitTimer(timer)->start();
}

void CDestListDlg::CommitPending() {
    for (int timer = kBriefTimer; timer <= kTagsTimer; ++timer) {
        // A running timer is the mark of an edit not yet stored; fields whose timer is idle are
        // skipped.
        if (CommitTimer(timer)->isActive()) OnTimer(timer);
    }
}

void CDestListDlg::OnTimer(int timer) {
    QTimer* running = CommitTimer(timer);
    if (!running) return;
    // Stopped before anything else, so that a call from CommitPending is not followed by the
    // timeout, and a CommitPending reached during the steps below does not commit this field
    // again.
    running->stop();
    // The destination whose info was typed into: the one the edits show.
    DestEntry* entry = InfoEntry();
    if (!entry) return;
    bool changed = false;
    if (timer == kBriefTimer) {
        const std::u16string brief = m_brief->text().toStdU16String();
        // An empty brief is accepted. Text that fails IsNarrowText leaves the entry unchanged, and
        // as the timer is stopped, the next attempt comes with the next change of the field.
        if (!brief.empty() && !IsNarrowText(brief)) {
            Prompts().Message(this, LocalizedMessage(kStrInvalidDeviceName),
                              kXmbOk | kXmbIconExclamation);
            m_brief->selectAll();
            m_brief->setFocus();
            return;
        }
        if (brief != entry->GetBrief()) {
            entry->SetBrief(brief);
            m_brief->setFocus();
            changed = true;
        }
    } else if (timer == kDescriptionTimer) {
        const QString shown = m_description->toPlainText();
        // Compared in the shown form, so the difference in line ends alone does not count as an
        // edit.
        if (shown != ShownText(entry->GetDescription())) {
            entry->SetDescription(StoredText(shown));
            changed = true;
        }
    } else {
        const std::u16string tags = m_tagEdit->text().toStdU16String();
        if (tags != entry->GetTags()) {
            entry->SetTags(tags);
            // The edit can bring in or drop tag names, so the filter list is read anew.
            ReloadTags();
            changed = true;
        }
    }
    // Text that was changed and changed back within the delay equals the stored one and announces
    // nothing.
    if (changed)
        CEventTrigger::Instance().Fire(SenderKey(), EvtDBModified{kDBModEdited, entry->GetPoi()});
}

// --- Buttons ----------------------------------------------------------------------------------

void CDestListDlg::OnImportFile() {
    const QStringList files = Prompts().OpenFiles(this, kDestinationFilter);
    if (files.isEmpty()) return;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DestinationDB& store = DestinationDB::Instance();
        // A file that fails does not stop the others and is not reported.
        for (const QString& file : files) store.ImportFile(file.toStdU16String());
        QApplication::restoreOverrideCursor();
    }
    // The page asks for its own refresh before the import is announced to the listeners.
    Refresh(false);
    CEventTrigger::Instance().Fire(SenderKey(), EvtDestinationFileImport{});
}

void CDestListDlg::OnExportFile() {
    // The choice offered is what the filters let through, not the rows selected in the grid.
    // Cancelling either the choice or the file prompt ends without an export.
    const std::vector<DestEntry*> offered = FilteredEntries();
    CSelectDestItemDlg select(offered, this);
    if (select.exec() != QDialog::Accepted) return;
    std::vector<DestEntry*> chosen;
    select.GetCheckedEntries(chosen);
    const QString path = Prompts().SaveFile(this, kDestinationFilter, QStringLiteral("dst"));
    if (path.isEmpty()) return;
    if (!DestinationDB::Instance().ExportFile(path.toStdU16String(), chosen))
        Prompts().Message(this, LocalizedMessage(kStrExportDestinationsFailed),
                          kXmbOk | kXmbIconHand);
}

void CDestListDlg::OnWriteToDevice() {
    // The same choice as for an export, but the checked entries go to WriteFinderList instead of a
    // file.
    const std::vector<DestEntry*> offered = FilteredEntries();
    CSelectDestItemDlg select(offered, this);
    if (select.exec() != QDialog::Accepted) return;
    std::vector<DestEntry*> chosen;
    select.GetCheckedEntries(chosen);
    WriteFinderList(this, chosen);
}

void CDestListDlg::OnEditCategory() {
    CEditCategoryDlg dialog(this);
    if (dialog.exec() == QDialog::Accepted) Refresh(true);
}

void CDestListDlg::RunPropertyDialog(wivPOI_C* poi) {
    CDestinationProgDlg dialog(poi, CDestinationProgDlg::kEditMode, nullptr);
    dialog.exec();
}

void CDestListDlg::OnTagSelector() {
    // The selector works on the tag field itself. Text it puts there raises textChanged, so it is
    // stored through the tags timer like typing, and nothing has to be saved here.
    CTagSelectorDlg selector(m_tagEdit, this);
    selector.exec();
}

void CDestListDlg::FillRouteMenu() {
    QMenu* menu = m_routes->menu();
    // Removes the actions of the last opening, and with them the route pointers their handlers
    // captured.
    menu->clear();
    DestinationDB& store = DestinationDB::Instance();
    for (int i = 0; i < store.GetRouteCount(); ++i) {
        DestRoute* route = store.GetRoute(i);
        menu->addAction(QString::fromStdU16String(route->GetName()), this,
                        [this, route] { EditRoute(route); });
    }
}

void CDestListDlg::EditRoute(DestRoute* route) {
    CDialogQuabRouteProp dialog(route, this);
    if (dialog.exec() != QDialog::Accepted) return;
    DestinationDB::Instance().StoreRoutes();
}
