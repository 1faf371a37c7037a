#include "upload/ui/flickr_upload_wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/localized_strings.h"
#include "app/options_accounts.h"
#include "app/ui/main_frame.h"
#include "app/ui/ui_prompts.h"
#include "base/ui/progress_runner.h"
#include "base/x_message_box_params.h"
#include "photo/file_records.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "platform/image/qt_image_kit.h"
#include "platform/temp_folder.h"
#include "store/objects/poi.h"
#include "upload/flickr_client.h"
#include "upload/ui/flickr_auth_dlg.h"
#include "upload/ui/photo_thumbnails.h"

namespace {

QString Str(uint32_t id) {
    std::u16string text;
    LoadLocalizedString(id, text);
    return QString::fromStdU16String(text);
}

std::function<bool(int, int)>& ProgressHook() {
    static std::function<bool(int, int)> hook;
    return hook;
}

constexpr int kSizes[][2] = {{209, 500},  {210, 800},  {211, 1280},
                             {212, 1600}, {213, 2048}, {216, -1}};

}  // namespace

// --- Selection page ---------------------------------------------------------------------------

CUploadSelPhotoDlg::CUploadSelPhotoDlg(CUploadPhotoWizard& wizard, CPhotoManager& photos)
    : m_wizard(wizard), m_photos(photos) {
    setTitle(Str(192));
    auto* label = new QLabel(Str(193), this);
    m_list = ThumbnailList(this);
    m_count = new QLabel(this);
    m_count->setAlignment(Qt::AlignRight);
    m_selectAll = new QPushButton(Str(194), this);
    m_clear = new QPushButton(Str(195), this);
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
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        // A highlighted photo is ticked.
        for (QListWidgetItem* item : m_list->selectedItems()) item->setCheckState(Qt::Checked);
        UpdateCount();
    });
}

void CUploadSelPhotoDlg::initializePage() {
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
    for (QListWidgetItem* item : m_list->selectedItems()) item->setCheckState(Qt::Checked);
    UpdateCount();
}

bool CUploadSelPhotoDlg::validatePage() {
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

CUploadPhotoSettingDlg::CUploadPhotoSettingDlg(CUploadPhotoWizard& wizard) : m_wizard(wizard) {
    setTitle(Str(196));
    auto* label = new QLabel(Str(197), this);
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
    fields->addWidget(new QLabel(Str(198), this), 0, 1);
    fields->addWidget(m_title, 1, 0, 1, 2);
    fields->addWidget(m_descriptionBox, 2, 0);
    fields->addWidget(new QLabel(Str(199), this), 2, 1);
    fields->addWidget(m_description, 3, 0, 1, 2);
    fields->addWidget(m_tagsBox, 4, 0);
    fields->addWidget(new QLabel(Str(200), this), 4, 1);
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
    connect(m_titleBox, &QCheckBox::toggled, m_title, &QWidget::setEnabled);
    connect(m_descriptionBox, &QCheckBox::toggled, m_description, &QWidget::setEnabled);
    connect(m_tagsBox, &QCheckBox::toggled, m_tags, &QWidget::setEnabled);
    connect(m_title, &QLineEdit::editingFinished, this, [this] { WriteTitle(); });
    m_description->installEventFilter(this);
    m_tags->installEventFilter(this);
    // Leaving an edit writes its text into the highlighted photos.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old == m_description) WriteDescription();
        if (old == m_tags) WriteTags();
    });
}

void CUploadPhotoSettingDlg::initializePage() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_list->clear();
    for (CUploadPhotoItem& queued : m_wizard.Queue()) {
        CPhoto* photo = queued.photo;
        auto* item = new QListWidgetItem(Thumbnail(photo),
                                         QString::fromStdU16String(photo->GetFileName()), m_list);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(&queued)));
        queued.title = photo->GetFileName();
        queued.description = photo->GetComment();
        if (wivObject_C* bound = photo->GetBoundObject()) {
            const wivGeoPos pos = wivPOI_GetGeoPos(reinterpret_cast<const wivPOI_C*>(bound));
            queued.latitude = pos.lat;
            queued.longitude = pos.lon;
        }
    }
    QApplication::restoreOverrideCursor();
    UpdateCount();
    ShowSelectedTexts();
}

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

void CUploadPhotoSettingDlg::ShowSelectedTexts() {
    const std::vector<CUploadPhotoItem*> items = Highlighted();
    // The text the items agree on, empty ones aside; not shared once two differ.
    auto shared = [&](std::u16string CUploadPhotoItem::*field, bool& isShared) {
        std::u16string text;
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
    m_title->setEnabled(!several || titleShared);
    m_description->setEnabled(!several || descriptionShared);
    m_tags->setEnabled(!several || tagsShared);
}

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

CUploadGlobalSettingDlg::CUploadGlobalSettingDlg(CUploadPhotoWizard& wizard) : m_wizard(wizard) {
    setTitle(Str(201));
    m_accounts = new QComboBox(this);
    m_public = new QRadioButton(Str(204), this);
    m_private = new QRadioButton(Str(205), this);
    m_friends = new QCheckBox(Str(206), this);
    m_family = new QCheckBox(Str(207), this);
    m_sizes = new QComboBox(this);
    m_delete = new QPushButton(Str(190), this);
    auto* add = new QPushButton(Str(191), this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(Str(202), this), 0, 0);
    layout->addWidget(m_accounts, 0, 1);
    layout->addWidget(m_delete, 0, 2);
    layout->addWidget(add, 0, 3);
    layout->addWidget(new QLabel(Str(203), this), 1, 0);
    layout->addWidget(m_public, 2, 0);
    layout->addWidget(m_private, 3, 0);
    layout->addWidget(m_friends, 3, 1);
    layout->addWidget(m_family, 3, 2);
    layout->addWidget(new QLabel(Str(208), this), 4, 0, 1, 2);
    layout->addWidget(m_sizes, 5, 0, 1, 2);
    layout->setRowStretch(6, 1);
    for (const auto& [text, edge] : kSizes) m_sizes->addItem(Str(text), edge);
    m_sizes->setCurrentIndex(2);
    m_friends->setChecked(true);
    m_family->setChecked(true);
    SetPublic(true);
    FillAccounts();
    connect(m_public, &QRadioButton::clicked, this, [this] { SetPublic(true); });
    connect(m_private, &QRadioButton::clicked, this, [this] { SetPublic(false); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteAccount(); });
    connect(add, &QPushButton::clicked, this, [this] { OnNewAccount(); });
}

void CUploadGlobalSettingDlg::SetPublic(bool on) {
    m_public->setChecked(on);
    m_private->setChecked(!on);
    m_friends->setEnabled(!on);
    m_family->setEnabled(!on);
}

void CUploadGlobalSettingDlg::FillAccounts() {
    std::u16string active;
    const CFlickrAuthList& accounts = Opt_GetFlickrAccounts(active);
    m_accounts->clear();
    for (const CFlickrAuth_C& account : accounts)
        m_accounts->addItem(QString::fromStdU16String(account.username));
    m_accounts->setCurrentIndex(m_accounts->findText(QString::fromStdU16String(active)));
    m_delete->setEnabled(m_accounts->count() > 0);
}

void CUploadGlobalSettingDlg::OnDeleteAccount() {
    const QString chosen = m_accounts->currentText();
    const QString question =
        Str(185).replace(QStringLiteral("%s Flickr account - %s"),
                         CMainFrame::AppName() + QStringLiteral(" Flickr account - ") + chosen);
    if (Prompts().Message(this, question, kXmbYesNo | kXmbIconQuestion) != kXmbIdYes) return;
    std::u16string active;
    CFlickrAuthList accounts = Opt_GetFlickrAccounts(active);
    auto found = std::find_if(accounts.begin(), accounts.end(), [&](const CFlickrAuth_C& a) {
        return a.username == chosen.toStdU16String();
    });
    if (found == accounts.end()) return;
    accounts.erase(found);
    m_accounts->removeItem(m_accounts->currentIndex());
    Opt_SetFlickrAccounts(accounts, m_accounts->currentText().toStdU16String());
    m_delete->setEnabled(m_accounts->count() > 0);
}

void CUploadGlobalSettingDlg::OnNewAccount() {
    CFlickrAuthDlg dialog(this);
    if (dialog.DoModal() == CFlickrAuthDlg::kIdOk) FillAccounts();
}

bool CUploadGlobalSettingDlg::ApplySettings() {
    const std::u16string chosen = m_accounts->currentText().toStdU16String();
    std::u16string active;
    const CFlickrAuthList& accounts = Opt_GetFlickrAccounts(active);
    const CFlickrAuth_C* match = nullptr;
    for (const CFlickrAuth_C& account : accounts)
        if (!chosen.empty() && account.username == chosen) match = &account;
    if (!match) return false;
    m_wizard.Account() = *match;
    const bool isPublic = m_public->isChecked();
    for (CUploadPhotoItem& item : m_wizard.Queue()) {
        item.isPublic = isPublic;
        item.isFriend = !isPublic && m_friends->isChecked();
        item.isFamily = !isPublic && m_family->isChecked();
    }
    m_wizard.SetLargestEdge(m_sizes->currentData().toInt());
    return true;
}

// --- Wizard -----------------------------------------------------------------------------------

CUploadPhotoWizard::CUploadPhotoWizard(const QString& caption, CPhotoManager& photos,
                                       QWidget* parent)
    : QWizard(parent) {
    setWindowTitle(caption);
    setOption(QWizard::HaveFinishButtonOnEarlyPages, false);
    m_selection = new CUploadSelPhotoDlg(*this, photos);
    m_setting = new CUploadPhotoSettingDlg(*this);
    m_global = new CUploadGlobalSettingDlg(*this);
    // Coming back to the texts page refills it as coming to it does.
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        if (id >= 0 && id < m_lastPage && page(id) == m_setting) m_setting->initializePage();
        m_lastPage = id;
    });
}

CUploadPhotoWizard::~CUploadPhotoWizard() = default;

void CUploadPhotoWizard::AddPages() {
    m_queue.clear();
    addPage(m_selection);
    addPage(m_setting);
    addPage(m_global);
}

void CUploadPhotoWizard::SetProgressHook(std::function<bool(int, int)> hook) {
    ProgressHook() = std::move(hook);
}

void CUploadPhotoWizard::accept() {
    // Without an account the upload would go without a token: the wizard stays open.
    if (!m_global->ApplySettings()) return;
    m_result = UploadAll();
    QWizard::accept();
}

void CUploadPhotoWizard::ShowUploadError(int code) {
    static const std::pair<int, int> kMessages[] = {{kFlickrFailed, 220},
                                                    {kFlickrNoReply, 218},
                                                    {kFlickrNoFile, 219},
                                                    {kFlickrNoSizes, 221},
                                                    {kFlickrNoLocation, 222}};
    for (const auto& [which, text] : kMessages)
        if (which == code) Prompts().Message(this, Str(text), kXmbOk | kXmbIconHand);
}

bool CUploadPhotoWizard::UploadAll() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int total = static_cast<int>(m_queue.size());
    quvoProgress_C progress;
    const std::u16string title = Str(186).toStdU16String();
    progress.SetTitle(title.c_str());
    progress.SetCancelText(Str(61196).toStdU16String().c_str());
    progress.SetText(1, title.c_str());
    progress.Start();
    progress.SetPos(0, total);
    // The copies go into a folder of this run alone, removed afterwards.
    const std::u16string folder = total > 0 ? platform::MakeUniqueTempFolder() : u"";
    std::unique_ptr<CFlickrSession> session = FlickrSession_Create(m_account);
    bool outcome = true;
    int counter = 0;
    for (CUploadPhotoItem& item : m_queue) {
        if (progress.IsCancelled() || (ProgressHook() && ProgressHook()(counter, total))) {
            outcome = false;
            break;
        }
        ++counter;
        const std::u16string name = item.photo->GetFileName();
        const std::u16string copy = folder.empty() ? u"" : folder + u"/" + name;
        if (!copy.empty()) item.photo->SaveReducedCopy(copy, m_largestEdge > 0 ? m_largestEdge : 0);
        const std::u16string line =
            (Str(186) + QStringLiteral(" (%1/%2)").arg(counter).arg(total)).toStdU16String();
        progress.SetText(1, line.c_str());
        progress.SetText(2, copy.c_str());
        progress.SetPos(counter);
        std::u16string id, medium;
        const int code = copy.empty() ? kFlickrNoFile
                                      : Flickr_UploadPhoto(*session, copy, item, id, medium, name);
        if (code != kFlickrDone) {
            progress.Close();
            ShowUploadError(code);
            outcome = false;
        }
        if (!id.empty() && !medium.empty())
            FileObj_SetFlickrInfo(item.photo->GetFileObject(), id.c_str(), medium.c_str());
        if (!copy.empty()) {
            std::error_code ignored;
            std::filesystem::remove(std::filesystem::path(copy), ignored);
        }
    }
    FlickrSession_Destroy(session);
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(folder), ignored);
    }
    QApplication::restoreOverrideCursor();
    return outcome;
}
