/*
 * Runs the upload of photos that every photo service shares: choose, describe, pick the account,
 * send. The selection page fills the wizard's queue with the ticked photos, the texts page edits
 * the queued items in place, and the account page adds privacy and the largest edge at Finish.
 * accept then has UploadAll write a reduced copy of each photo in turn and pass it to the
 * service's UploadPhoto. The texts page holds pointers into the queue, so the queue must not be
 * rebuilt while that page is in use.
 */
#include "upload/ui/photo_upload_wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "platform/temp_folder.h"
#include "store/objects/poi.h"
#include "upload/ui/photo_thumbnails.h"
#include "upload/ui/upload_progress.h"

namespace {

// One hook for the whole process, empty until SetProgressHook fills it. It is asked before each
// photo with the number of photos begun and the total; true stops the run.
std::function<bool(int, int)>& ProgressHook() {
    static std::function<bool(int, int)> hook;
    return hook;
}

// Pairs of text id and largest edge in pixels. The -1 of the last entry travels as item data to
// UploadAll, which passes it on as 0.
constexpr int kSizes[][2] = {{209, 500},  {210, 800},  {211, 1280},
                             {212, 1600}, {213, 2048}, {216, -1}};

}  // namespace

// --- Selection page ---------------------------------------------------------------------------

CUploadSelPhotoDlg::CUploadSelPhotoDlg(CPhotoUploadWizard& wizard, CPhotoManager& photos)
    : m_wizard(wizard), m_photos(photos) {
    setTitle(LocalizedText(192));
    auto* label = new QLabel(LocalizedText(193), this);
    m_list = ThumbnailList(this);
    m_count = new QLabel(this);
    m_count->setAlignment(Qt::AlignRight);
    m_selectAll = new QPushButton(LocalizedText(194), this);
    m_clear = new QPushButton(LocalizedText(195), this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_selectAll);
    row->addWidget(m_clear);
    row->addStretch();
    row->addWidget(m_count);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addLayout(row);
    connect(m_selectAll, &QPushButton::clicked, this, [this] { OnSelectAll(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { OnClearSelection(); });
    connect(m_list, &QListWidget::itemChanged, this, [this] { UpdateCount(); });
    // Highlighting ticks a photo, but taking the highlight away leaves the tick, so ticks gather
    // over several selections.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        // A highlighted photo is ticked.
        for (QListWidgetItem* item : m_list->selectedItems()) item->setCheckState(Qt::Checked);
        UpdateCount();
    });
}

// Starts again from the project's photos with every one ticked; earlier ticks are not kept.
void CUploadSelPhotoDlg::initializePage() {
    // Building the thumbnails can take a while. Override cursors form a stack, so each set needs
    // its own restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_list->clear();
    for (CPhoto* photo = m_photos.GetFirstPhoto(); photo; photo = photo->GetNext()) {
        AddPhotoItem(m_list, photo);
    }
    QApplication::restoreOverrideCursor();
    UpdateCount();
}

void CUploadSelPhotoDlg::UpdateCount() {
    m_count->setText(CountText(TickedCount(m_list), m_list->count()));
}

void CUploadSelPhotoDlg::OnSelectAll() {
    SetAllTicked(m_list, true);
    UpdateCount();
}

void CUploadSelPhotoDlg::OnClearSelection() {
    SetAllTicked(m_list, false);
    // Ticks the highlighted photos again, to keep the rule that a highlighted photo is ticked.
    // With 5 photos, 2 of them highlighted, clearing leaves 2 / 5.
    for (QListWidgetItem* item : m_list->selectedItems()) item->setCheckState(Qt::Checked);
    UpdateCount();
}

// Turns the ticks into the queue, in list order. With nothing ticked the page still lets the user
// go on, and the queue is empty.
bool CUploadSelPhotoDlg::validatePage() {
    // Emptied first, so that going back and forward again does not queue a photo twice. Texts
    // entered for the old items go with them, and pointers to them become invalid until the texts
    // page refills its list.
    m_wizard.m_queue.clear();
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        if (item->checkState() != Qt::Checked) continue;
        CUploadPhotoItem queued;
        queued.photo = PhotoOfItem(item);
        m_wizard.m_queue.push_back(queued);
    }
    return true;
}

// --- Photo settings page ----------------------------------------------------------------------

CUploadPhotoSettingDlg::CUploadPhotoSettingDlg(CPhotoUploadWizard& wizard) : m_wizard(wizard) {
    setTitle(LocalizedText(196));
    auto* label = new QLabel(LocalizedText(197), this);
    m_list = ThumbnailList(this);
    m_count = new QLabel(this);
    m_count->setAlignment(Qt::AlignRight);
    m_titleBox = new QCheckBox(this);
    m_descriptionBox = new QCheckBox(this);
    m_tagsBox = new QCheckBox(this);
    m_title = new QLineEdit(this);
    m_description = new QPlainTextEdit(this);
    m_tags = new QPlainTextEdit(this);
    auto* fields = new QGridLayout;
    fields->addWidget(m_titleBox, 0, 0);
    fields->addWidget(new QLabel(LocalizedText(198), this), 0, 1);
    fields->addWidget(m_title, 1, 0, 1, 2);
    fields->addWidget(m_descriptionBox, 2, 0);
    fields->addWidget(new QLabel(LocalizedText(199), this), 2, 1);
    fields->addWidget(m_description, 3, 0, 1, 2);
    fields->addWidget(m_tagsBox, 4, 0);
    fields->addWidget(new QLabel(LocalizedText(200), this), 4, 1);
    fields->addWidget(m_tags, 5, 0, 1, 2);
    auto* left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addWidget(m_count);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 7);
    body->addLayout(fields, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(body, 1);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        UpdateCount();
        ShowSelectedTexts();
    });
    // The boxes are seen only with several photos highlighted: ticking one opens its field, so
    // that one text can replace differing ones.
    connect(m_titleBox, &QCheckBox::toggled, m_title, &QWidget::setEnabled);
    connect(m_descriptionBox, &QCheckBox::toggled, m_description, &QWidget::setEnabled);
    connect(m_tagsBox, &QCheckBox::toggled, m_tags, &QWidget::setEnabled);
    // QLineEdit reports the end of an edit itself, on Return or loss of focus. QPlainTextEdit has
    // no such signal, so the other two fields rely on the focus changes of the application.
    connect(m_title, &QLineEdit::editingFinished, this, [this] { WriteTitle(); });
    m_description->installEventFilter(this);
    m_tags->installEventFilter(this);
    // Leaving an edit writes its text into the highlighted photos.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old == m_description) WriteDescription();
        if (old == m_tags) WriteTags();
    });
}

// Fills the list from the queue and sets each title and description from the photo's file name and
// comment, so texts typed on an earlier visit are replaced. Tags are not touched: they survive a
// return from the account page.
void CUploadPhotoSettingDlg::initializePage() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_list->clear();
    for (CUploadPhotoItem& queued : m_wizard.Queue()) {
        CPhoto* photo = queued.photo;
        auto* item = new QListWidgetItem(Thumbnail(photo),
                                         QString::fromStdU16String(photo->GetFileName()), m_list);
        // Points at the element inside the queue's vector, not at the photo. Adding to or clearing
        // the queue would invalidate it.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(&queued)));
        queued.title = photo->GetFileName();
        queued.description = photo->GetComment();
        // Only a photo bound to an object gets a position here; for the others latitude and
        // longitude stay as they were.
        if (wivObject_C* bound = photo->GetBoundObject()) {
            const wivGeoPos pos = wivPOI_GetGeoPos(reinterpret_cast<const wivPOI_C*>(bound));
            queued.latitude = pos.lat;
            queued.longitude = pos.lon;
        }
    }
    QApplication::restoreOverrideCursor();
    // After the refill no photo is highlighted, so the count starts at 0 and the three fields are
    // blank.
    UpdateCount();
    ShowSelectedTexts();
}

// The queue items behind the highlighted rows, in list order. The edits write through these
// pointers straight into the wizard's queue.
std::vector<CUploadPhotoItem*> CUploadPhotoSettingDlg::Highlighted() const {
    std::vector<CUploadPhotoItem*> items;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->isSelected())
            items.push_back(
                static_cast<CUploadPhotoItem*>(m_list->item(i)->data(Qt::UserRole).value<void*>()));
    }
    return items;
}

void CUploadPhotoSettingDlg::UpdateCount() {
    m_count->setText(CountText(static_cast<int>(Highlighted().size()), m_list->count()));
}

// Shows what the highlighted photos have in common and decides which fields can be edited. With
// one photo or none the boxes are hidden and the fields open; with several, a field is open only
// when its texts agree, until the user ticks its box.
void CUploadPhotoSettingDlg::ShowSelectedTexts() {
    const std::vector<CUploadPhotoItem*> items = Highlighted();
    // The text the items agree on, empty ones aside; not shared once two differ.
    auto shared = [&](std::u16string CUploadPhotoItem::*field, bool& isShared) {
        std::u16string text;
        // Titles "A", "" and "A" give "A" as shared; "A" and "B" give an empty text, not shared.
        // When all are empty the result is empty but still shared, so the field stays open.
        isShared = true;
        for (const CUploadPhotoItem* item : items) {
            const std::u16string& value = item->*field;
            if (value.empty()) continue;
            if (text.empty()) {
                text = value;
            } else if (text != value) {
                isShared = false;
                return std::u16string();
            }
        }
        return text;
    };
    bool titleShared, descriptionShared, tagsShared;
    m_title->setText(QString::fromStdU16String(shared(&CUploadPhotoItem::title, titleShared)));
    m_description->setPlainText(
        QString::fromStdU16String(shared(&CUploadPhotoItem::description, descriptionShared)));
    m_tags->setPlainText(QString::fromStdU16String(shared(&CUploadPhotoItem::tags, tagsShared)));
    const bool several = items.size() > 1;
    m_titleBox->setVisible(several);
    m_descriptionBox->setVisible(several);
    m_tagsBox->setVisible(several);
    m_titleBox->setChecked(!several || titleShared);
    m_descriptionBox->setChecked(!several || descriptionShared);
    m_tagsBox->setChecked(!several || tagsShared);
    // Set directly as well, because toggled is emitted only when a box changes: a box that was
    // already unticked would not close its field.
    m_title->setEnabled(!several || titleShared);
    m_description->setEnabled(!several || descriptionShared);
    m_tags->setEnabled(!several || tagsShared);
}

// Like the two methods below, gives every highlighted photo what the field holds, an empty text
// included. With no photo highlighted it does nothing.
void CUploadPhotoSettingDlg::WriteTitle() {
    for (CUploadPhotoItem* item : Highlighted()) item->title = m_title->text().toStdU16String();
}

void CUploadPhotoSettingDlg::WriteDescription() {
    for (CUploadPhotoItem* item : Highlighted())
        item->description = m_description->toPlainText().toStdU16String();
}

void CUploadPhotoSettingDlg::WriteTags() {
    for (CUploadPhotoItem* item : Highlighted())
        item->tags = m_tags->toPlainText().toStdU16String();
}

// --- Account page -----------------------------------------------------------------------------

CPhotoAccountPage::CPhotoAccountPage(CPhotoUploadWizard& wizard) : m_wizard(wizard) {
    setTitle(LocalizedText(201));
    m_accounts = new QComboBox(this);
    m_delete = new QPushButton(LocalizedText(190), this);
    m_new = new QPushButton(LocalizedText(191), this);
    // Left empty here; the page of each service puts its own privacy buttons into it.
    m_privacy = new QGridLayout;
    m_sizes = new QComboBox(this);
    auto* account = new QHBoxLayout;
    account->addWidget(new QLabel(LocalizedText(202), this));
    account->addWidget(m_accounts, 1);
    account->addWidget(m_delete);
    account->addWidget(m_new);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(account);
    layout->addWidget(new QLabel(LocalizedText(203), this));
    layout->addLayout(m_privacy);
    layout->addWidget(new QLabel(LocalizedText(208), this));
    layout->addWidget(m_sizes);
    layout->addStretch(1);
    // The edge goes along as item data, so ApplySettings can read it without knowing the order of
    // the entries.
    for (const auto& [text, edge] : kSizes) m_sizes->addItem(LocalizedText(text), edge);
    // Index 2 is the entry of 1280 pixels.
    m_sizes->setCurrentIndex(2);
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteAccount(); });
    connect(m_new, &QPushButton::clicked, this, [this] { OnNewAccount(); });
}

void CPhotoAccountPage::FillAccounts() {
    std::u16string active;
    const std::vector<std::u16string> names = StoredNames(active);
    m_accounts->clear();
    for (const std::u16string& name : names) m_accounts->addItem(QString::fromStdU16String(name));
    // findText gives -1 when the active name is not among the stored ones; the box then shows no
    // choice and its text is empty.
    m_accounts->setCurrentIndex(m_accounts->findText(QString::fromStdU16String(active)));
    m_delete->setEnabled(m_accounts->count() > 0);
}

// Asks first, then removes the account from the box and from the store.
void CPhotoAccountPage::OnDeleteAccount() {
    const QString chosen = m_accounts->currentText();
    if (Prompts().Message(this, DeleteQuestion(chosen), kXmbYesNo | kXmbIconQuestion) != kXmbIdYes)
        return;
    std::u16string active;
    // The names are read from the store after the question. If the chosen one is no longer there,
    // nothing is removed.
    const std::vector<std::u16string> names = StoredNames(active);
    if (std::find(names.begin(), names.end(), chosen.toStdU16String()) == names.end()) return;
    m_accounts->removeItem(m_accounts->currentIndex());
    // The item had to leave the box first: currentText now names the account that took its place,
    // which is passed along with the deleted name. After the last account it is empty.
    RemoveStored(chosen.toStdU16String(), m_accounts->currentText().toStdU16String());
    m_delete->setEnabled(m_accounts->count() > 0);
}

void CPhotoAccountPage::OnNewAccount() {
    if (RunAccountDialog()) FillAccounts();
}

// Called by accept at Finish. The account is taken first, so that a refusal returns before privacy
// or size is changed.
bool CPhotoAccountPage::ApplySettings() {
    if (!TakeAccount(m_accounts->currentText().toStdU16String())) return false;
    for (CUploadPhotoItem& item : m_wizard.Queue()) ApplyPrivacy(item);
    m_wizard.SetLargestEdge(m_sizes->currentData().toInt());
    return true;
}

// --- Wizard -----------------------------------------------------------------------------------

CPhotoUploadWizard::CPhotoUploadWizard(const QString& caption, CPhotoManager& photos,
                                       QWidget* parent)
    : QWizard(parent) {
    setWindowTitle(caption);
    setOption(QWizard::HaveFinishButtonOnEarlyPages, false);
    // Neither page has a parent yet; addPage in AddPages hands them to the wizard.
    m_selection = new CUploadSelPhotoDlg(*this, photos);
    m_setting = new CUploadPhotoSettingDlg(*this);
    // Coming back to the texts page refills it as coming to it does.
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        // QWizard calls initializePage itself when going forward, so only a step back is handled
        // here: from page 2 to page 1 refills, from 0 to 1 does not. An id of -1 means that no
        // page is shown.
        if (id >= 0 && id < m_lastPage && page(id) == m_setting) m_setting->initializePage();
        m_lastPage = id;
    });
}

CPhotoUploadWizard::~CPhotoUploadWizard() = default;

// addPage numbers the pages 0, 1, 2 in this order, and the step-back test in the constructor
// relies on rising ids. The account page must have been set before.
void CPhotoUploadWizard::AddPages() {
    m_queue.clear();
    addPage(m_selection);
    addPage(m_setting);
    addPage(m_account);
}

void CPhotoUploadWizard::SetProgressHook(std::function<bool(int, int)> hook) {
    // Passing an empty function takes the hook away again, as UploadAll tests it before calling.
    ProgressHook() = std::move(hook);
}

void CPhotoUploadWizard::accept() {
    // Without an account the upload could not go in anyone's name: the wizard stays open.
    if (!m_account->ApplySettings()) return;
    // The wizard closes whether or not every photo went through; m_result keeps the outcome.
    m_result = UploadAll();
    QWizard::accept();
}

// Sends the queue photo by photo and returns true only when none failed and the run was not
// stopped; an empty queue gives true. A failed photo does not end the run: its message is shown
// and the next photo follows.
bool CPhotoUploadWizard::UploadAll() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int total = static_cast<int>(m_queue.size());
    const QString text = LocalizedText(ProgressTextId());
    CUploadProgress progress(text, total);
    // The copies go into a folder of this run alone, removed afterwards.
    const std::u16string folder = total > 0 ? platform::MakeUniqueTempFolder() : u"";
    // Paired with EndRun. The loop is left by break and not by return, so that EndRun, the removal
    // of the folder and the restored cursor follow a stopped run too.
    StartRun();
    bool outcome = true;
    int counter = 0;
    for (CUploadPhotoItem& item : m_queue) {
        // Looked at before a photo is begun, so the hook first sees 0 and the total. After a
        // Cancel the hook is not asked.
        if (progress.IsCancelled() || (ProgressHook() && ProgressHook()(counter, total))) {
            outcome = false;
            break;
        }
        ++counter;
        const std::u16string copy =
            folder.empty() ? u"" : folder + u"/" + item.photo->GetFileName();
        // The copy keeps the photo's file name inside the private folder. A largest edge of -1 is
        // passed as 0.
        if (!copy.empty()) item.photo->SaveReducedCopy(copy, m_largestEdge > 0 ? m_largestEdge : 0);
        // The second of five photos adds " (2/5)" to the service's text.
        const std::u16string line =
            (text + QStringLiteral(" (%1/%2)").arg(counter).arg(total)).toStdU16String();
        progress.Dialog().SetText(1, line.c_str());
        progress.Dialog().SetText(2, copy.c_str());
        progress.Dialog().SetPos(counter);
        // Without a private folder there is no copy to send.
        const ServiceStatus status =
            copy.empty() ? ServiceStatus::kNoFile : UploadPhoto(item, copy).status;
        // The copy goes as soon as its upload has ended, so copies do not pile up during a long
        // run. An error here is ignored because the whole folder is removed at the end.
        if (!copy.empty()) {
            std::error_code ignored;
            std::filesystem::remove(std::filesystem::path(copy), ignored);
        }
        // A photo cut off by Cancel is no failure to tell: the run just ends.
        if (progress.IsCancelled()) {
            outcome = false;
            break;
        }
        if (status != ServiceStatus::kDone) {
            // The progress dialog is closed while the message is up, then opened again at the same
            // count for the remaining photos.
            progress.Dialog().Close();
            ShowUploadError(status);
            outcome = false;
            progress.Reopen(counter);
        }
    }
    EndRun();
    // remove_all also takes copies that could not be deleted one by one. The test matters because
    // folder is empty when there was nothing to send or no folder could be made.
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(folder), ignored);
    }
    QApplication::restoreOverrideCursor();
    return outcome;
}
