/*
 * Sends chosen tracks to the JogNote service as workouts, with a wizard of three pages around one
 * shared upload list. The track page rebuilds the list from the ticked tracks, the settings page
 * edits diary and sport type directly in its items, and the account page supplies the login.
 * Finish runs everything in one blocking call: accept checks the account, UploadAll signs in,
 * BuildWorkout prepares the items and UploadWorkouts sends them one by one. The sign-in has to
 * come first because the same client object then sends the workouts. Cancel is checked between the
 * requests and ends the run quietly.
 */
#include "upload/ui/jognote_upload_wizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

#include "app/localized_strings.h"
#include "app/options_accounts.h"
#include "app/options_jognote.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/project_objects.h"
#include "app/sport_log_link.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/ui/progress_runner.h"
#include "base/x_message_box_params.h"
#include "panels/ui/track_texts.h"
#include "store/objects/line.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/values/time_value.h"
#include "upload/jognote_workout.h"
#include "upload/ui/upload_progress.h"

namespace {

// Texts of the messages that have no number of their own.
constexpr uint32_t kStrComplete = 174;
constexpr uint32_t kStrSportType = 458;
constexpr uint32_t kStrUploadTracks = 731;
constexpr uint32_t kStrAccountPage = 732;
constexpr uint32_t kStrDiary = 733;
constexpr uint32_t kStrSettingPage = 734;
constexpr uint32_t kStrJog = 735;
constexpr uint32_t kStrWalk = 736;
constexpr uint32_t kStrBike = 737;
constexpr uint32_t kStrSelectTrack = 738;
constexpr uint32_t kStrMail = 739;
constexpr uint32_t kStrPassword = 740;
constexpr uint32_t kStrRemember = 741;
constexpr uint32_t kStrPreparing = 742;
constexpr uint32_t kStrBadAccount = 743;
constexpr uint32_t kStrSomeFailed = 744;
constexpr uint32_t kStrEmptyAccount = 745;
constexpr uint32_t kStrNoTrack = 746;
constexpr uint32_t kStrConnectFailed = 749;
// The account page's picture.
constexpr uint32_t kAccountPicture = 719;

void ErrorBox(QWidget* owner, const QString& text) {
    Prompts().Message(owner, text, kXmbOk | kXmbIconHand);
}

// Sport types of the sport log: 0 cycling, 2 hiking.
const char16_t* DefaultSportType(const wivLine_C* line) {
    // Without a sport log, or for a track that has no activity in it, the default is jogging, as
    // it is for sport types other than 0 and 2.
    SportLogLink_A* sportLog = GetSportLogLink();
    CSportTrack* activity = sportLog ? sportLog->GetSportTrackOfLine(line) : nullptr;
    if (!activity) return u"jog";
    switch (sportLog->GetSportType(activity)) {
        case 0:
            return u"bike";
        case 2:
            return u"walk";
        default:
            return u"jog";
    }
}

// Waits, keeping the windows painting; a Cancel ends the wait.
void Pause(int ms, CUploadProgress& progress) {
    // The steady clock keeps the wait at its length even when the system time is changed
    // meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until && !progress.IsCancelled()) {
        // User input stays queued here, so a click cannot start another wizard action in the
        // middle of the upload. The short sleep keeps the loop from spinning.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(10);
    }
}

}  // namespace

// Milliseconds to wait before a workout is sent a second time; see UploadWorkouts.
int CUploadJogNoteWizard::RetryDelayMs = 1000;

// Statuses 0 and 100 are both told as a failed connection. A status without a text of its own is
// shown by its number: 503 gives "HTTP status code 503 error".
QString JogNoteStatusText(int32_t status) {
    switch (status) {
        case 0:
        case 100:
            return LocalizedText(kStrConnectFailed);
        case 400:
            return QStringLiteral("400 Bad Request");
        case 401:
            return QStringLiteral("401 Unauthorised");
        case 404:
            return QStringLiteral("404 Not Found");
        case 408:
            return QStringLiteral("408 Request Timeout");
        case 500:
            return QStringLiteral("500 Internal Server Error");
        case 502:
            return QStringLiteral("502 Bad Gateway");
        default:
            return QStringLiteral("HTTP status code %1 error").arg(status);
    }
}

// --- Track page ------------------------------------------------------------------------------

CJogNoteSelTrackDlg::CJogNoteSelTrackDlg(CUploadJogNoteWizard& wizard)
    : m_wizard(wizard), m_grid(new CSelTrackGridListWnd(this)) {
    setTitle(LocalizedText(kStrSelectTrack));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(LocalizedText(kStrSelectTrack) + ':', this);
    label->setObjectName(QStringLiteral("1260"));
    layout->addWidget(label);
    layout->addWidget(m_grid);
    // The grid is filled once, when the page is made, and not each time it is shown.
    m_grid->FillTracks();
}

// Builds the upload list anew on each pass, so going back and leaving this page again replaces the
// items along with the diaries typed into them. Returning false keeps the wizard on this page, so
// the later pages are not reached from here with an empty list.
bool CJogNoteSelTrackDlg::validatePage() {
    auto& list = m_wizard.UploadList();
    list.clear();
    for (wivLine_C* track : m_grid->CheckedTracks()) {
        CUploadJogNoteItem item;
        item.track = track;
        list.push_back(std::move(item));
    }
    if (!list.empty()) return true;
    ErrorBox(this, LocalizedText(kStrNoTrack));
    return false;
}

// --- Settings page -----------------------------------------------------------------------------

CJogNoteUploadSettingDlg::CJogNoteUploadSettingDlg(CUploadJogNoteWizard& wizard)
    : m_wizard(wizard),
      m_tracks(new QComboBox(this)),
      m_diary(new QLineEdit(this)),
      m_jog(new QRadioButton(LocalizedText(kStrJog), this)),
      m_walk(new QRadioButton(LocalizedText(kStrWalk), this)),
      m_bike(new QRadioButton(LocalizedText(kStrBike), this)) {
    setTitle(LocalizedText(kStrSettingPage));
    m_tracks->setObjectName(QStringLiteral("1232"));
    m_diary->setObjectName(QStringLiteral("1226"));
    m_jog->setObjectName(QStringLiteral("1337"));
    m_walk->setObjectName(QStringLiteral("1267"));
    m_bike->setObjectName(QStringLiteral("1268"));
    auto* form = new QFormLayout(this);
    form->addRow(LocalizedText(kStrSelectTrack) + ':', m_tracks);
    form->addRow(LocalizedText(kStrDiary) + ':', m_diary);
    auto* sports = new QHBoxLayout;
    sports->addWidget(m_jog);
    sports->addWidget(m_walk);
    sports->addWidget(m_bike);
    form->addRow(LocalizedText(kStrSportType) + ':', sports);

    // Every edit reaches the item at once, so a diary typed just before Finish is kept.
    connect(m_diary, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited reports typing but not setText, so ShowSelectedItem can fill the field
        // without writing back to an item.
        if (CUploadJogNoteItem* item = SelectedItem()) item->diary = text.toStdU16String();
    });
    connect(m_tracks, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int) { ShowSelectedItem(); });
    // toggled comes for the button that goes off as well as for the one that goes on, and also
    // when setChecked causes the change. OnSport therefore ignores the "off" half; a change made
    // by ShowSelectedItem just stores the type the selected item already has.
    connect(m_jog, &QRadioButton::toggled, this, [this](bool on) { OnSport(u"jog", on); });
    connect(m_walk, &QRadioButton::toggled, this, [this](bool on) { OnSport(u"walk", on); });
    connect(m_bike, &QRadioButton::toggled, this, [this](bool on) { OnSport(u"bike", on); });
}

// The combo's signals are blocked while it is filled, so the first item has to be shown explicitly
// afterwards.
void CJogNoteUploadSettingDlg::Refresh() {
    FillTrackCombo();
    ShowSelectedItem();
}

void CJogNoteUploadSettingDlg::FillTrackCombo() {
    // Adding the first entry to an empty combo selects it and would call ShowSelectedItem at once,
    // before the item has received its default sport type below.
    const QSignalBlocker block(m_tracks);
    m_tracks->clear();
    auto& list = m_wizard.UploadList();
    for (size_t i = 0; i < list.size(); ++i) {
        CUploadJogNoteItem& item = list[i];
        const char16_t* name = wivLine_GetName(item.track);
        // The entry carries its position in the upload list, which SelectedItem reads back. A
        // track without a name still gets an entry, with empty text.
        m_tracks->addItem(QString::fromStdU16String(name ? name : u""),
                          QVariant::fromValue(static_cast<qulonglong>(i)));
        item.sportType = DefaultSportType(item.track);
    }
    if (!list.empty()) m_tracks->setCurrentIndex(0);
}

// Returns a pointer into the wizard's list, so it must not be kept past a rebuild of that list.
// The result is null when the combo is empty. It is also null when an entry is older than the
// list: after going back from three tracks to one, entry 2 fails the check 2 < 1 until Refresh
// fills the combo again.
CUploadJogNoteItem* CJogNoteUploadSettingDlg::SelectedItem() {
    auto& list = m_wizard.UploadList();
    const int at = m_tracks->currentIndex();
    if (at < 0) return nullptr;
    const auto index = static_cast<size_t>(m_tracks->itemData(at).toULongLong());
    return index < list.size() ? &list[index] : nullptr;
}

void CJogNoteUploadSettingDlg::ShowSelectedItem() {
    CUploadJogNoteItem* item = SelectedItem();
    if (!item) return;
    m_diary->setText(QString::fromStdU16String(item->diary));
    QRadioButton* on = m_jog;
    if (item->sportType == u"walk") on = m_walk;
    if (item->sportType == u"bike") on = m_bike;
    // Set here directly because checking a button that is already checked sends no toggled signal,
    // so OnSport could not be relied on to store the type.
    if (item->sportType.empty()) item->sportType = u"jog";
    on->setChecked(true);
}

void CJogNoteUploadSettingDlg::OnSport(const char16_t* type, bool on) {
    if (!on) return;
    if (CUploadJogNoteItem* item = SelectedItem()) item->sportType = type;
}

// --- Account page ------------------------------------------------------------------------------

CJogNoteAccountSettingDlg::CJogNoteAccountSettingDlg(CUploadJogNoteWizard& wizard)
    : m_wizard(wizard),
      m_mail(new QLineEdit(this)),
      m_password(new QLineEdit(this)),
      m_remember(new QCheckBox(LocalizedText(kStrRemember), this)),
      m_site(new QLabel(this)) {
    setTitle(LocalizedText(kStrAccountPage));
    // The diary field on the settings page has the same object name, so a lookup by name has to
    // start from the page and not from the wizard.
    m_mail->setObjectName(QStringLiteral("1226"));
    m_password->setObjectName(QStringLiteral("1227"));
    m_password->setEchoMode(QLineEdit::Password);
    m_remember->setObjectName(QStringLiteral("1274"));
    m_site->setObjectName(QStringLiteral("1452"));
    m_site->setOpenExternalLinks(true);
    auto* form = new QFormLayout(this);
    // The page's picture heads the form when the program's resources have it.
    const QPixmap picture(QString::fromStdString(BitmapResourcePath(kAccountPicture)));
    if (!picture.isNull()) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("1011"));
        label->setPixmap(picture);
        form->addRow(label);
    }
    form->addRow(LocalizedText(kStrMail), m_mail);
    form->addRow(LocalizedText(kStrPassword), m_password);
    form->addRow(m_remember);
    form->addRow(m_site);
}

void CJogNoteAccountSettingDlg::initializePage() {
    // What the user typed stays when the page is left and shown again.
    if (m_initialised) return;
    m_initialised = true;
    const QString site = QString::fromStdU16String(Opt_GetJogNoteSiteAddress());
    if (!site.isEmpty()) {
        const QString top = site + QStringLiteral("/top");
        // One arg call fills both places of %1, so the escaped address serves as link target and
        // as visible text.
        m_site->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(top.toHtmlEscaped()));
    }
    m_remember->setChecked(Opt_GetJogNoteKeepAccount());
    // The stored account is read only when the user chose to keep it; otherwise both fields start
    // blank.
    if (m_remember->isChecked()) {
        std::u16string mail;
        std::u16string password;
        Opt_GetJogNoteAccount(mail, password);
        m_mail->setText(QString::fromStdU16String(mail));
        m_password->setText(QString::fromStdU16String(password));
    }
}

// Called from the wizard's accept. It returns false, after a message, when the mail or the
// password is missing, and then neither the wizard's account nor the options have been touched.
bool CJogNoteAccountSettingDlg::ApplySettings() {
    const std::u16string mail = m_mail->text().toStdU16String();
    const std::u16string password = m_password->text().toStdU16String();
    if (mail.empty() || password.empty()) {
        ErrorBox(this, LocalizedText(kStrEmptyAccount));
        return false;
    }
    m_wizard.Account() = {mail, password};
    const bool remember = m_remember->isChecked();
    // Without the tick neither mail nor password is handed over for storing; the current run still
    // has them through the wizard's Account set above.
    Opt_SetJogNoteAccount(remember ? mail : u"", remember ? password : u"");
    Opt_SetJogNoteKeepAccount(remember);
    return true;
}

// --- Wizard ------------------------------------------------------------------------------------

CUploadJogNoteWizard::CUploadJogNoteWizard(const QString& caption, QWidget* parent, int firstPage)
    : QWizard(parent),
      m_trackPage(new CJogNoteSelTrackDlg(*this)),
      m_settingsPage(new CJogNoteUploadSettingDlg(*this)),
      m_accountPage(new CJogNoteAccountSettingDlg(*this)) {
    setWindowTitle(caption);
    m_firstPage = firstPage;
    setOption(QWizard::NoBackButtonOnStartPage);
}

CUploadJogNoteWizard::~CUploadJogNoteWizard() = default;

void CUploadJogNoteWizard::AddPages() {
    m_uploadList.clear();
    // The pages were created without a parent, and setPage gives them to the wizard. AddPages
    // therefore has to run before the wizard is shown.
    setPage(0, m_trackPage);
    setPage(1, m_settingsPage);
    setPage(2, m_accountPage);
    // Has to follow the setPage calls, since QWizard refuses a start id that has no page yet.
    setStartId(m_firstPage);
    // Coming back to the settings page, too, sets the sport types to their defaults again.
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        // This signal comes on Back as well as on Next, whereas QWizard calls initializePage only
        // when going forward.
        if (id == 1) m_settingsPage->Refresh();
    });
}

// Returning early leaves the wizard open so that the account can be corrected. After an upload the
// wizard closes whatever the outcome, and m_result alone tells whether it succeeded.
void CUploadJogNoteWizard::accept() {
    if (!m_accountPage->ApplySettings()) return;
    m_result = UploadAll();
    QWizard::accept();
}

void CUploadJogNoteWizard::HttpStatusText(int32_t status) {
    ErrorBox(this, JogNoteStatusText(status));
}

void CUploadJogNoteWizard::BuildWorkout(quvoProgress_C& progress) {
    // Time bias and current time are read once, so all workouts of a run are built with the same
    // values.
    const int32_t bias = DisplayTimeBias();
    wivTime now;
    now.SetNow();
    const size_t n = m_uploadList.size();
    progress.SetPos(0, 100);
    for (size_t k = 1; k <= n; ++k) {
        // The position is the share of tracks reached, rounded down: three tracks give 33, 66 and
        // 100. An empty list skips the loop, so there is no division by zero.
        progress.SetPos(static_cast<int>(k * 100 / n), 100);
        BuildJogNoteWorkout(m_uploadList[k - 1], bias, now.Get());
    }
    progress.SetPos(100, 100);
}

bool CUploadJogNoteWizard::UploadAll() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor takes the wait cursor off again on each way out of this function, including
    // the early returns.
    struct RestoreCursor {
        ~RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    CUploadProgress progress(LocalizedText(kStrPreparing), 100);
    JogNoteClient client(m_account);
    const ServiceResult token = client.RequestAppToken();
    // A sign-in cut off by Cancel is no failure to tell: the run just ends.
    if (progress.IsCancelled()) return false;
    if (!token.Done()) {
        progress.Dialog().Close();
        // A 404 on signing in is told as a problem with the account, while a 404 for a workout
        // goes through HttpStatusText and reads "404 Not Found".
        if (token.httpStatus == 404)
            ErrorBox(this, LocalizedText(kStrBadAccount));
        else
            HttpStatusText(token.httpStatus);
        return false;
    }
    // The workouts are built only after the sign-in succeeded, and before the sending, which
    // passes these same items to the client.
    BuildWorkout(progress.Dialog());
    return UploadWorkouts(client, progress);
}

// Returns true only when each workout was accepted. A Cancel, a failure that stops the run or a
// skipped workout gives false; workouts sent before that point are not taken back.
bool CUploadJogNoteWizard::UploadWorkouts(JogNoteClient& client, CUploadProgress& progress) {
    quvoProgress_C& dialog = progress.Dialog();
    const int n = static_cast<int>(m_uploadList.size());
    dialog.SetPos(0, n);
    bool ok = true;
    int failures = 0;
    int index = 0;
    const QString upload = LocalizedText(kStrUploadTracks);
    for (const CUploadJogNoteItem& item : m_uploadList) {
        if (progress.IsCancelled()) return false;
        ++index;
        const std::u16string line1 =
            (upload + QStringLiteral(" (%1/%2)").arg(index).arg(n)).toStdU16String();
        dialog.SetText(1, line1.c_str());
        dialog.SetText(2, wivLine_GetName(item.track));
        // The bar moves before the request, so it already stands at its end while the last workout
        // is being sent.
        dialog.SetPos(index);
        ServiceResult sent = client.UploadWorkout(item);
        // A workout cut off by Cancel is no failure to tell either.
        if (progress.IsCancelled()) return false;
        // These two statuses get one more try after a pause. If the second answer is 502, the
        // track is counted and skipped: when the third of five tracks gets 502 twice, tracks four
        // and five are still sent, the final message reports 1 and the result is false. Any other
        // second answer, 100 included, is judged by the check below like a first one.
        if (sent.httpStatus == 100 || sent.httpStatus == 502) {
            Pause(RetryDelayMs, progress);
            if (progress.IsCancelled()) return false;
            sent = client.UploadWorkout(item);
            if (progress.IsCancelled()) return false;
            if (sent.httpStatus == 502) {
                ++failures;
                ok = false;
                continue;
            }
        }
        // A failure of any other kind ends the whole run, so the remaining tracks are not tried
        // and the count of skipped ones is not shown.
        if (!sent.Done()) {
            dialog.Close();
            HttpStatusText(sent.httpStatus);
            return false;
        }
    }
    dialog.Close();
    // Reached only when the loop got through the whole list, so the count covers all its tracks.
    if (failures > 0) {
        ErrorBox(
            this,
            LocalizedText(kStrSomeFailed).replace(QStringLiteral("%d"), QString::number(failures)));
    }
    return ok;
}
