/*
 * Leads the user through choosing tracks and photos, editing photo comments and writing a message,
 * then logs in and uploads on a web page. The selection page saves its choice when it is
 * validated, and the comment page works on that same list through a pointer. The web page hands
 * the upload to the wizard, which gathers texts and choices, sends photos and the map page through
 * the web page's browser, and then posts the message. Three flags in the wizard, for uploading,
 * abandoned and ended, let a cancel stop a running upload and keep the dialog from being closed
 * twice. AddPages must run before the wizard is shown.
 */
#include "upload/ui/facebook_upload_wizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/options_store.h"
#include "app/project_objects.h"
#include "app/ui/localized_text.h"
#include "app/ui/tab_page_wnds.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "store/projects/project_manager.h"
#include "upload/fb_request.h"
#include "upload/ui/photo_thumbnails.h"
#include "webmap/ui/web_browser.h"

namespace {

constexpr uint32_t kStrSelectPhotos = 192;
constexpr uint32_t kStrSelectAll = 194;
constexpr uint32_t kStrClearSelection = 195;
constexpr uint32_t kStrDescription = 199;
constexpr uint32_t kStrName = 238;
constexpr uint32_t kStrAuthorization = 586;
constexpr uint32_t kStrPostMessage = 587;
constexpr uint32_t kStrSelectTracks = 589;
constexpr uint32_t kStrSelectPhotosLabel = 590;
constexpr uint32_t kStrPostOnWall = 591;
constexpr uint32_t kStrMessage = 592;
constexpr uint32_t kStrPhotoSizes = 594;
constexpr uint32_t kStrEditComments = 610;
constexpr uint32_t kStrPhoto = 611;
constexpr uint32_t kStrComment = 612;
constexpr uint32_t kStrPixels = 61191;

QLabel* Label(uint32_t id, const char* name, QWidget* parent) {
    auto* label = new QLabel(LocalizedText(id), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

// --- Selection page ---------------------------------------------------------------------------

CFacebookSelPhotoDlg::CFacebookSelPhotoDlg(CUpload2FacebookWizard& wizard)
    : m_wizard(wizard),
      m_grid(new CSelTrackGridListWnd(this)),
      m_photos(ThumbnailList(this)),
      m_count(new QLabel(this)),
      m_sizes(new QComboBox(this)) {
    setTitle(LocalizedText(kStrSelectPhotos));
    m_photos->setObjectName(QStringLiteral("1203"));
    m_count->setObjectName(QStringLiteral("1250"));
    m_count->setAlignment(Qt::AlignRight);
    m_sizes->setObjectName(QStringLiteral("1232"));
    auto* selectAll = new QPushButton(LocalizedText(kStrSelectAll), this);
    selectAll->setObjectName(QStringLiteral("1253"));
    auto* clear = new QPushButton(LocalizedText(kStrClearSelection), this);
    clear->setObjectName(QStringLiteral("1254"));
    QLabel* sizeLabel = Label(kStrPhotoSizes, "1348", this);
    QLabel* pixels = Label(kStrPixels, "1171", this);

    for (int size : {480, 640, 720, 800, 1024}) m_sizes->addItem(QString::number(size), size);
    // 720 is the fallback and is set first. A stored size that is not in the list, such as 600,
    // makes findData return -1 and leaves 720 chosen.
    m_sizes->setCurrentIndex(m_sizes->findData(720));
    const int stored = m_sizes->findData(Opt_GetMaxFBPhotoSize());
    if (stored >= 0) m_sizes->setCurrentIndex(stored);
    // The sizes are kept but not offered: the edge normally comes from the stored setting.
    sizeLabel->hide();
    m_sizes->hide();
    pixels->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(selectAll);
    buttons->addWidget(clear);
    buttons->addWidget(sizeLabel);
    buttons->addWidget(m_sizes);
    buttons->addWidget(pixels);
    buttons->addStretch();
    buttons->addWidget(m_count);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label(kStrSelectTracks, "1260", this));
    layout->addWidget(m_grid);
    layout->addWidget(Label(kStrSelectPhotosLabel, "1463", this));
    layout->addWidget(m_photos, 1);
    layout->addLayout(buttons);

    connect(selectAll, &QPushButton::clicked, this, [this] { OnSelectAll(); });
    connect(clear, &QPushButton::clicked, this, [this] { OnClearSelection(); });
    // Ticking a box changes the item without necessarily changing the selection, so the count
    // needs this signal as well as the next one.
    connect(m_photos, &QListWidget::itemChanged, this, [this] { UpdateCount(); });
    // Highlighting only adds ticks: a photo that loses its highlight stays ticked until its box or
    // the clear button unticks it.
    connect(m_photos, &QListWidget::itemSelectionChanged, this, [this] {
        // A highlighted photo is ticked.
        for (QListWidgetItem* item : m_photos->selectedItems()) item->setCheckState(Qt::Checked);
        UpdateCount();
    });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so the
    // fallback size set above is not written back to the settings.
    connect(m_sizes, qOverload<int>(&QComboBox::activated), this,
            [this](int) { Opt_SetMaxFBPhotoSize(m_sizes->currentData().toInt()); });
}

// The count comes last because FillPhotos blocks the list's signals, so nothing else updates the
// label while the list is refilled.
void CFacebookSelPhotoDlg::Refresh() {
    m_grid->FillTracks();
    FillPhotos();
    UpdateCount();
}

// Rebuilds the list from the photo manager. The old items are destroyed, so ticks made earlier do
// not survive a refill.
void CFacebookSelPhotoDlg::FillPhotos() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Without the block, each change to an item during filling could trigger a recount. It lasts
    // until the method returns.
    const QSignalBlocker block(m_photos);
    m_photos->clear();
    CPhotoManager& manager = m_wizard.Photos();
    if (manager.GetPhotoCount() > 0) {
        for (CPhoto* photo = manager.GetFirstPhoto(); photo; photo = photo->GetNext()) {
            // Only photos placed on a track or a point of interest go onto the map.
            if (!photo->GetBoundObject()) continue;
            AddPhotoItem(m_photos, photo);
        }
    }
    QGuiApplication::restoreOverrideCursor();
}

void CFacebookSelPhotoDlg::UpdateCount() {
    // The total is the number of photos listed, so photos bound to no object are not counted in
    // it.
    m_count->setText(CountText(TickedCount(m_photos), m_photos->count()));
}

void CFacebookSelPhotoDlg::OnSelectAll() {
    SetAllTicked(m_photos, true);
    UpdateCount();
}

void CFacebookSelPhotoDlg::OnClearSelection() {
    SetAllTicked(m_photos, false);
    UpdateCount();
}

// Saves the choice for the later pages. QWizard validates a page before it asks for the next id,
// so nextId sees the lists filled here. They are a snapshot: ticks changed afterwards count only
// once this runs again.
bool CFacebookSelPhotoDlg::validatePage() {
    m_chosenTracks = m_grid->CheckedTracks();
    m_chosenPhotos.clear();
    for (int i = 0; i < m_photos->count(); ++i) {
        QListWidgetItem* item = m_photos->item(i);
        if (item->checkState() == Qt::Checked) m_chosenPhotos.push_back(PhotoOfItem(item));
    }
    return true;
}

// The comment page is skipped when there is nothing to comment on: two ticked photos lead to it,
// none leads straight to the message page.
int CFacebookSelPhotoDlg::nextId() const {
    return m_chosenPhotos.empty() ? CUpload2FacebookWizard::kMessagePage
                                  : CUpload2FacebookWizard::kCommentPage;
}

// The test is on all photos of the manager, not on the ticked ones. With a stored size of 600, an
// empty manager gives 600, while a manager with photos gives the 720 that the combo box fell back
// to.
int CFacebookSelPhotoDlg::GetMaxPhotoSize() const {
    if (m_wizard.Photos().GetPhotoCount() <= 0) return Opt_GetMaxFBPhotoSize();
    return m_sizes->currentData().toInt();
}

// --- Comment page -----------------------------------------------------------------------------

CPhotoCommentGridListWnd::CPhotoCommentGridListWnd(QWidget* parent)
    : QWidget(parent), m_table(new QTableWidget(this)) {
    setObjectName(QStringLiteral("1472"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    m_table->verticalHeader()->hide();
    // Editing starts on any trigger, a single click included. The picture cells stay out of it
    // through their item flags.
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
}

void CPhotoCommentGridListWnd::ClearGrid() {
    // QTableWidget::clear removes items and headers but keeps the dimensions, so rows and columns
    // are set to zero separately.
    m_table->clear();
    m_table->setRowCount(0);
    m_table->setColumnCount(0);
}

void CPhotoCommentGridListWnd::FillComments() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ClearGrid();
    // Without a list the grid stays empty, with no columns or headers.
    if (m_photos) {
        m_table->setColumnCount(2);
        // The size must be set before the cells, because QTableWidget does not take an item
        // outside its current rows and columns.
        m_table->setRowCount(static_cast<int>(m_photos->size()));
        m_table->setHorizontalHeaderLabels({LocalizedText(kStrPhoto), LocalizedText(kStrComment)});
        m_table->setColumnWidth(0, 200);
        m_table->setColumnWidth(1, 470);
        m_table->setIconSize(QSize(120, 90));
        int row = 0;
        for (CPhoto* photo : *m_photos) {
            m_table->setRowHeight(row, 120);
            auto* picture = new QTableWidgetItem;
            picture->setData(Qt::DecorationRole, QPixmap::fromImage(ThumbnailTile(photo)));
            // Enabled and nothing more: the picture can be neither selected nor edited.
            picture->setFlags(Qt::ItemIsEnabled);
            m_table->setItem(row, 0, picture);
            auto* comment = new QTableWidgetItem(QString::fromStdU16String(photo->GetComment()));
            // The comment cell carries its photo, so StoreComments finds the photo from the cell
            // and not from its place in the list. The photos must therefore outlive the rows.
            comment->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(photo)));
            m_table->setItem(row, 1, comment);
            ++row;
        }
    }
    QGuiApplication::restoreOverrideCursor();
}

// Writes the comments from the cells back to the photos. It can run more than once, since rows
// whose text already matches are passed over.
void CPhotoCommentGridListWnd::StoreComments() {
    // An edit still open counts as typed.
    QWidget* editor = QApplication::focusWidget();
    // The open editor is a child of the table's viewport. commitData is a protected slot, hence
    // the call by name, and it must come before the loop, which reads only the cells.
    if (editor && m_table->viewport()->isAncestorOf(editor))
        QMetaObject::invokeMethod(m_table, "commitData", Q_ARG(QWidget*, editor));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QTableWidgetItem* cell = m_table->item(row, 1);
        if (!cell) continue;
        CPhoto* photo = static_cast<CPhoto*>(cell->data(Qt::UserRole).value<void*>());
        const std::u16string text = cell->text().toStdU16String();
        // SetComment is called only for a changed text, so photos the user left alone are not
        // touched.
        if (photo && text != photo->GetComment()) photo->SetComment(text);
    }
}

CFacebookEditPhotoCommentDlg::CFacebookEditPhotoCommentDlg(CUpload2FacebookWizard& wizard)
    : m_wizard(wizard), m_grid(new CPhotoCommentGridListWnd(this)) {
    setTitle(LocalizedText(kStrEditComments));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
}

// QWizard calls this on each forward entry, so the rows are rebuilt from the current choice and
// show the comments stored on an earlier visit.
void CFacebookEditPhotoCommentDlg::initializePage() {
    // The grid gets the address of the selection page's own list, not a copy, so that page must
    // stay alive as long as the grid uses it.
    m_grid->SetPhotos(&m_wizard.SelectionPage()->ChosenPhotos());
    m_grid->FillComments();
}

bool CFacebookEditPhotoCommentDlg::validatePage() {
    m_grid->StoreComments();
    return true;
}

// QWizard calls this when the user goes back. Storing here keeps the typed comments, which the
// next initializePage would otherwise replace with the photos' old ones.
void CFacebookEditPhotoCommentDlg::cleanupPage() {
    m_grid->StoreComments();
}

// --- Message page -----------------------------------------------------------------------------

CSendPrjMsg2FBDlg::CSendPrjMsg2FBDlg()
    : m_message(new QLineEdit(this)),
      m_name(new QLineEdit(this)),
      m_description(new QPlainTextEdit(this)) {
    setTitle(LocalizedText(kStrPostMessage));
    m_message->setObjectName(QStringLiteral("1226"));
    m_name->setObjectName(QStringLiteral("1194"));
    m_description->setObjectName(QStringLiteral("1205"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label(kStrPostOnWall, "1466", this));
    layout->addWidget(Label(kStrMessage, "1467", this));
    layout->addWidget(m_message);
    layout->addWidget(Label(kStrName, "1193", this));
    layout->addWidget(m_name);
    layout->addWidget(Label(kStrDescription, "1204", this));
    layout->addWidget(m_description, 1);
}

// Sets the name to the active project's on each forward entry, or to nothing without a project.
// The message and the description are left as typed.
void CSendPrjMsg2FBDlg::initializePage() {
    m_name->setText(QString::fromStdU16String(
        ActiveProjectDB() ? CProjectMgr::g_PrjMgr().GetActiveProjectName() : std::u16string()));
}

void CSendPrjMsg2FBDlg::GetTexts(std::u16string& message, std::u16string& name,
                                 std::u16string& description) const {
    message = m_message->text().toStdU16String();
    name = m_name->text().toStdU16String();
    description = m_description->toPlainText().toStdU16String();
}

// --- Web page ---------------------------------------------------------------------------------

CUpload2FacebookDlg::CUpload2FacebookDlg(CUpload2FacebookWizard& wizard)
    : m_wizard(wizard), m_tabs(new CTabPageWnds(this)), m_web(this) {
    setTitle(LocalizedText(kStrAuthorization));
    m_tabs->setObjectName(QStringLiteral("1462"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    // The tab is added only if the browser could be made; otherwise the tab control stays empty.
    if (QWidget* control = m_web.Create(1, m_tabs)) m_tabs->addTab(control, QStringLiteral("Web"));
}

CUpload2FacebookDlg::~CUpload2FacebookDlg() = default;

void CUpload2FacebookDlg::initializePage() {
    // Login or page writing starts on entry, so nothing is sent to the browser while the user is
    // still on the earlier pages.
    m_web.WritePage();
}

// The upload goes to the wizard because it can reach the texts and choices of all the pages. The
// wizard then comes back to DoUploadPhotos here for the transfer itself.
void CUpload2FacebookDlg::StartUpload() {
    m_wizard.Upload2Facebook();
}

// Sends the photos first and the map page only if they went through and the user has not cancelled
// meanwhile. A failure is traced, not returned, so the caller cannot tell it from success.
void CUpload2FacebookDlg::DoUploadPhotos(const std::vector<wivLine_C*>& tracks,
                                         const std::vector<CPhoto*>& photos, int largestEdge) {
    FbTrace(u">DoUploadPhotos()\n");
    if (m_web.UploadPhotos(photos, largestEdge)) {
        if (!m_wizard.Abandoned() && !m_web.UploadGMapHtml(tracks, photos))
            FbTrace(u"!!!failed to upload GMapHtml\n");
    } else {
        FbTrace(u"!!!failed to upload photos\n");
    }
}

void CUpload2FacebookDlg::Prepare2SendMsg(const std::u16string& link,
                                          const std::u16string& picture) {
    m_wizard.Prepare2SendMsg(link, picture);
}

void CUpload2FacebookDlg::EndWizard(int code) {
    m_wizard.EndWizard(code);
}

bool CUpload2FacebookDlg::Abandoned() const {
    return m_wizard.Abandoned();
}

CPhotoManager& CUpload2FacebookDlg::Photos() const {
    return m_wizard.Photos();
}

// --- Wizard -----------------------------------------------------------------------------------

CUpload2FacebookWizard::CUpload2FacebookWizard(const QString& caption, QWidget* parent,
                                               int firstPage, CPhotoManager* photos)
    : QWizard(parent),
      m_photos(photos ? *photos : CPhotoManager::Instance()),
      m_webPage(new CUpload2FacebookDlg(*this)),
      m_selectionPage(new CFacebookSelPhotoDlg(*this)),
      m_commentPage(new CFacebookEditPhotoCommentDlg(*this)),
      m_messagePage(new CSendPrjMsg2FBDlg),
      m_firstPage(firstPage) {
    setWindowTitle(caption);
    // The web page still follows the message page, so QWizard would not show a Finish button there
    // without this option.
    setOption(QWizard::HaveFinishButtonOnEarlyPages);
    setOption(QWizard::NoBackButtonOnStartPage);
}

CUpload2FacebookWizard::~CUpload2FacebookWizard() = default;

void CUpload2FacebookWizard::AddPages() {
    // setPage hands each page over to the wizard, which owns it from then on.
    setPage(kSelectionPage, m_selectionPage);
    setPage(kCommentPage, m_commentPage);
    setPage(kMessagePage, m_messagePage);
    setPage(kWebPage, m_webPage);
    // This must follow the setPage calls, since QWizard refuses a start id that has no page.
    setStartId(m_firstPage);
    // The signal also comes when the start page is first shown, which is how a wizard starting on
    // the selection page gets its grid and photos filled.
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        // Coming back to the selection page ticks everything again.
        if (id == kSelectionPage) m_selectionPage->Refresh();
        // Finish is offered on the message page only; it leads to the web page.
        if (QAbstractButton* finish = button(QWizard::FinishButton))
            finish->setEnabled(id == kMessagePage);
    });
}

// Finish does not close the dialog here, because QWizard::accept is not called. It moves on to the
// web page, and on that page it does nothing; closing is left to EndWizard and reject.
void CUpload2FacebookWizard::accept() {
    if (currentId() != kWebPage) ActivateWebPage();
}

// A cancel during an upload marks it abandoned, so the remaining steps are skipped at their next
// check. Upload2Facebook may still be on the stack at this point, so the wizard object must
// outlive this call.
void CUpload2FacebookWizard::reject() {
    if (m_uploading) m_abandoned = true;
    // Set before closing, so that the EndWizard at the end of an abandoned upload returns without
    // closing again.
    m_ended = true;
    QWizard::reject();
}

// Steps forward page by page, so each page on the way is validated and initialized as if the user
// had pressed Next.
void CUpload2FacebookWizard::ActivateWebPage() {
    while (currentId() != kWebPage) {
        const int before = currentId();
        next();
        // An unchanged id means next() was refused, for instance by a page's validation. Without
        // this return the loop would never end.
        if (currentId() == before) return;
    }
}

// Keeps the two links until DoPostMessage reads them, so it has to be called before the post for
// them to be part of it.
void CUpload2FacebookWizard::Prepare2SendMsg(const std::u16string& link,
                                             const std::u16string& picture) {
    m_publishedLink = link;
    m_pictureLink = picture;
}

bool CUpload2FacebookWizard::DoPostMessage(const std::u16string& message,
                                           const std::u16string& name,
                                           const std::u16string& description) {
    FbTrace(u">>DoPostMessage\n");
    return m_webPage->Web().PostToFeed(message, m_publishedLink, m_pictureLink, name, description);
}

void CUpload2FacebookWizard::Upload2Facebook() {
    FbTrace(u">Upload2Facebook()\n");
    // Tells reject that a cancel from now on interrupts an upload.
    m_uploading = true;
    std::u16string message;
    std::u16string name;
    std::u16string description;
    // The texts are copied before the transfer starts, so the post uses them as they were at this
    // moment.
    m_messagePage->GetTexts(message, name, description);
    CUpload2FacebookWeb& web = m_webPage->Web();
    web.SetTripInfo(description);
    const int edge = m_selectionPage->GetMaxPhotoSize();
    m_webPage->DoUploadPhotos(m_selectionPage->ChosenTracks(), m_selectionPage->ChosenPhotos(),
                              edge);
    // Only the post depends on the cancel. The work folder is removed and the flag reset on both
    // paths.
    if (!m_abandoned) DoPostMessage(message, name, description);
    web.RemoveWorkFolder();
    m_uploading = false;
    FbTrace(u">EndDialog()\n");
    EndWizard(kFinishCode);
}

// Closes the dialog at most once. After a cancel m_ended is already true, so the code passed here
// is dropped and the result of the reject stands.
void CUpload2FacebookWizard::EndWizard(int code) {
    if (m_ended) return;
    m_ended = true;
    done(code);
}
