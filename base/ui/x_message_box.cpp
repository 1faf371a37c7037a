/*
 * Builds and runs a message box whose answer is a button id, with extra bits for a timeout and a
 * ticked check box. XMessageBox sends system-modal hand errors to a plain QMessageBox, returns a
 * stored answer if there is one, and otherwise has CXDialogTemplate resolve the texts and lay out
 * the items in pixels. The template then runs XMessageBoxDialog, which turns the items into
 * widgets and refers back to the template while its event loop runs. One beat per second drives
 * both the buttons' disabled time and the countdown. Clicks, Escape and the timeout meet in
 * Command.
 */
#include "base/ui/x_message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBasicTimer>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimerEvent>
#include <QUrl>
#include <algorithm>
#include <map>

#include "base/message_box_answers.h"
#include "platform/folders.h"

namespace {

// What a window's frame and title bar take of the screen's height besides its client area.
constexpr int kWindowFrameRoom = 40;

// The table below is indexed by XmbCaption, so a row out of place would put its text on another
// button.
struct CaptionDef {
    unsigned stringId;
    const char16_t* text;
};

// Default captions and the string resources that may replace them, in XmbCaption order.
const CaptionDef kCaptionDefs[kXmbCaptionCount] = {
    {9005, u"&Abort"},
    {9002, u"Cancel"},
    {9009, u"&Continue"},
    {9010, u"Don't ask me again"},
    {9011, u"Don't tell me again"},
    {9012, u"Don't show again"},
    {9006, u"&Help"},
    {9003, u"&Ignore"},
    {9017, u"I&gnore All"},
    {9008, u"&No"},
    {9014, u"N&o to All"},
    {9001, u"OK"},
    {9016, u"Re&port"},
    {9004, u"&Retry"},
    {9018, u"&Skip"},
    {9019, u"S&kip All"},
    {9015, u"&Try Again"},
    {9007, u"&Yes"},
    {9013, u"Y&es to All"},
};

// Pairs the id that a click returns with the caption to look up for the button.
struct SetButton {
    int id;
    XmbCaption caption;
};

// The buttons of the style's button set, left to right, and what Escape does with them.
std::vector<SetButton> ButtonSet(uint32_t style, int* escapeRule) {
    // These two bits matter for the Yes/No sets alone; the other sets ignore them.
    const bool yesToAll = style & kXmbYesToAll;
    const bool noToAll = style & kXmbNoToAll;
    std::vector<SetButton> b;
    *escapeRule = CXDialogTemplate::kEscapeCancels;
    switch (style & kXmbButtonSetMask) {
        case kXmbOk:
            b = {{kXmbIdOk, kXmbCapOk}};
            *escapeRule = CXDialogTemplate::kEscapeOks;
            break;
        case kXmbOkCancel:
            b = {{kXmbIdOk, kXmbCapOk}, {kXmbIdCancel, kXmbCapCancel}};
            break;
        case kXmbAbortRetryIgnore:
            b = {{kXmbIdAbort, kXmbCapAbort},
                 {kXmbIdRetry, kXmbCapRetry},
                 {kXmbIdIgnore, kXmbCapIgnore}};
            *escapeRule = 0;
            break;
        case kXmbYesNoCancel:
        case kXmbYesNo:
            // With both extra bits the row reads Yes, Yes to All, No, No to All, and Cancel ends
            // it in the YesNoCancel set. Without a Cancel button the escape rule becomes 0, so
            // Escape does nothing.
            b.push_back({kXmbIdYes, kXmbCapYes});
            if (yesToAll) b.push_back({kXmbIdYesToAll, kXmbCapYesToAll});
            b.push_back({kXmbIdNo, kXmbCapNo});
            if (noToAll) b.push_back({kXmbIdNoToAll, kXmbCapNoToAll});
            if ((style & kXmbButtonSetMask) == kXmbYesNoCancel)
                b.push_back({kXmbIdCancel, kXmbCapCancel});
            else
                *escapeRule = 0;
            break;
        case kXmbRetryCancel:
            b = {{kXmbIdRetry, kXmbCapRetry}, {kXmbIdCancel, kXmbCapCancel}};
            break;
        case kXmbCancelTryContinue:
            b = {{kXmbIdCancel, kXmbCapCancel},
                 {kXmbIdTryAgain, kXmbCapTryAgain},
                 {kXmbIdContinue, kXmbCapContinue}};
            break;
        case kXmbContinueAbort:
            b = {{kXmbIdContinue, kXmbCapContinue}, {kXmbIdAbort, kXmbCapAbort}};
            *escapeRule = 0;
            break;
        case kXmbSkipSkipAllCancel:
            b = {{kXmbIdSkip, kXmbCapSkip},
                 {kXmbIdSkipAll, kXmbCapSkipAll},
                 {kXmbIdCancel, kXmbCapCancel}};
            break;
        case kXmbIgnoreIgnoreAllCancel:
            b = {{kXmbIdIgnore, kXmbCapIgnore},
                 {kXmbIdIgnoreAll, kXmbCapIgnoreAll},
                 {kXmbIdCancel, kXmbCapCancel}};
            break;
        default:
            // An unknown set gets a lone OK button like kXmbOk, but with escape rule 0, so Escape
            // does not answer it.
            b = {{kXmbIdOk, kXmbCapOk}};
            *escapeRule = 0;
            break;
    }
    return b;
}

// The style bit of the wanted check box, or 0 for none. With several bits set the first in this
// order wins, so a box has at most one check box.
uint32_t CheckBoxKind(uint32_t style) {
    for (uint32_t bit : {kXmbDontAskAgain, kXmbDontTellAgain, kXmbDontShowAgain}) {
        if (style & bit) return bit;
    }
    return 0;
}

XmbCaption CheckBoxCaption(uint32_t kind) {
    if (kind == kXmbDontAskAgain) return kXmbCapDontAskAgain;
    if (kind == kXmbDontTellAgain) return kXmbCapDontTellAgain;
    return kXmbCapDontShowAgain;
}

// A pointer value that fits in 16 bits is a resource number, not an address. Null passes this test
// too, which is why TextOrResource checks for null first.
bool IsResourceNumber(const char16_t* text) {
    return reinterpret_cast<uintptr_t>(text) <= 0xFFFF;
}

// A text, or the string resource that a number stands for, cut to maxUnits.
QString TextOrResource(const char16_t* text, XMessageBoxStrings strings, int maxUnits) {
    if (!text) return QString();
    if (IsResourceNumber(text)) {
        unsigned id = static_cast<unsigned>(reinterpret_cast<uintptr_t>(text));
        // Without a strings module a number has no text, and the result is empty rather than a
        // read from a small address.
        text = strings ? strings(id) : nullptr;
        if (!text) return QString();
    }
    return QString::fromUtf16(text).left(maxUnits);
}

// The string resource id, when the strings module has it; otherwise the fallback text.
QString ResourceOr(int id, XMessageBoxStrings strings, const std::u16string& fallback,
                   int maxUnits) {
    // Id 0 stands for no resource. A resource that is missing or empty gives way to the fallback,
    // so an empty string in the module cannot blank a caption.
    const char16_t* found = id != 0 && strings ? strings(static_cast<unsigned>(id)) : nullptr;
    if (found && *found) return QString::fromUtf16(found).left(maxUnits);
    return QString::fromStdU16String(fallback).left(maxUnits);
}

QStyle::StandardPixmap StyleIcon(uint32_t style) {
    switch (style & kXmbIconMask) {
        case kXmbIconHand:
            return QStyle::SP_MessageBoxCritical;
        case kXmbIconQuestion:
            return QStyle::SP_MessageBoxQuestion;
        case kXmbIconAsterisk:
            return QStyle::SP_MessageBoxInformation;
        default:
            return QStyle::SP_MessageBoxWarning;
    }
}

// Where help for the box is shown: the program's help page in its data folder.
QUrl HelpUrl(int context) {
    std::string exe = platform::ExecutablePath();
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
    // program name.
    std::string program = exe.substr(exe.rfind('/') + 1);
    std::string folder = platform::ProgramDataFolder(program);
    if (folder.empty()) return QUrl();
    QString page = QString::fromStdString(folder + program + ".html");
    // An invalid URL stands for no help page; Command then opens nothing and the box stays up.
    if (!QFileInfo::exists(page)) return QUrl();
    QUrl url = QUrl::fromLocalFile(page);
    // The context selects a place in the page: 12 gives the fragment #12, and 0 opens the page at
    // its top.
    if (context != 0) url.setFragment(QString::number(context));
    return url;
}

// The platform's own message box, for system-modal errors: the plain buttons of the set.
int SystemMessageBox(QWidget* owner, const QString& message, const QString& caption,
                     uint32_t style) {
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(message);
    box.setIcon((style & kXmbIconMask) == kXmbIconHand ? QMessageBox::Critical
                                                       : QMessageBox::Warning);
    int escapeRule = 0;
    // The two "to All" bits are cleared first, which leaves ButtonSet with the plain Yes and No.
    std::vector<SetButton> set = ButtonSet(style & ~(kXmbYesToAll | kXmbNoToAll), &escapeRule);
    std::map<QAbstractButton*, int> ids;
    // The style field counts from 0 in steps of 0x100: a field of 0x200 gives 2 + 1 = 3, the third
    // button. A number beyond the set falls back to the first.
    int defaultNumber = static_cast<int>((style & kXmbDefButtonMask) >> 8) + 1;
    if (defaultNumber > static_cast<int>(set.size())) defaultNumber = 1;
    for (size_t i = 0; i < set.size(); ++i) {
        QPushButton* b = box.addButton(QString::fromUtf16(kCaptionDefs[set[i].caption].text),
                                       QMessageBox::ActionRole);
        ids[b] = set[i].id;
        if (static_cast<int>(i) + 1 == defaultNumber) box.setDefaultButton(b);
        // The buttons share ActionRole, from which Qt cannot tell which one Escape means, so the
        // set's escape rule names it.
        if ((escapeRule == CXDialogTemplate::kEscapeCancels && set[i].id == kXmbIdCancel) ||
            (escapeRule == CXDialogTemplate::kEscapeOks && set[i].id == kXmbIdOk))
            box.setEscapeButton(b);
    }
    box.exec();
    // The answer is looked up by button, since exec does not return these ids; a box closed
    // without a known button gives 0.
    auto it = ids.find(box.clickedButton());
    return it == ids.end() ? 0 : it->second;
}

// The clock of the boxes made from now on; none for their own timers.
XMessageBoxClock* g_clock = nullptr;

}  // namespace

// A box reads this pointer once, when it is built, so a change does not reach a running box. The
// clock is not owned and must outlive the boxes that took it, because they call Stop on it.
void XMessageBox_SetClock(XMessageBoxClock* clock) {
    g_clock = clock;
}

// The running box: what the dialog procedure of a template-built box does.
class XMessageBoxDialog : public QDialog {
  public:
    explicit XMessageBoxDialog(CXDialogTemplate& t);
    ~XMessageBoxDialog() override;

  protected:
    // Escape and the close box send the Cancel command.
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The id may carry the kXmbTimedOut bit on top of a button id.
    void Command(uint32_t id);
    void StopCountdown();
    void SetButtonsEnabled(bool enabled);
    // The countdown and the disabled time go by the seconds of one clock: the installed one, or
    // a timer of the box's own.
    void StartSeconds();
    void StopSeconds();
    void OnSecond();
    void CountDown();

    // Held by reference: the template must live as long as the dialog, as it does in Display.
    CXDialogTemplate& m_t;
    // The push buttons by id, for enabling them and finding the default one; the check box is kept
    // apart.
    std::map<int, QAbstractButton*> m_buttons;
    QCheckBox* m_checkBox = nullptr;
    XMessageBoxClock* m_clock = g_clock;
    QBasicTimer m_secondTimer;
    bool m_secondsRunning = false;
    // Seconds since the beat began, compared with the disabled time.
    int m_seconds = 0;
    bool m_counting = false;
    // The number that the next beat puts on the default button; at 0 that beat times out instead.
    int m_remaining;
    bool m_captionSaved = false;
    QString m_savedCaption;
    // True while the disabled time runs; it also makes reject do nothing.
    bool m_buttonsLocked = false;
};

// Turns the template's items into child widgets with the item's geometry, then starts the beat if
// the disabled time or the countdown needs it. Everything is in place before exec shows the box.
XMessageBoxDialog::XMessageBoxDialog(CXDialogTemplate& t)
    : QDialog(t.m_owner ? t.m_owner->window() : nullptr), m_t(t), m_remaining(t.m_countdown) {
    setObjectName(QStringLiteral("xmessagebox"));
    setWindowTitle(t.m_caption.left(1023));
    setFont(t.m_font);
    setFixedSize(t.m_clientWidth, t.m_clientHeight);
    // CustomizeWindowHint switches off the default title bar buttons, so the close box appears
    // just when its flag is added below.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // The close box only shows where it does something.
    if (t.m_flags & (CXDialogTemplate::kEscapeCancels | CXDialogTemplate::kEscapeOks))
        flags |= Qt::WindowCloseButtonHint;
    if (t.m_style & kXmbTopmost) flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);

    for (const auto& item : t.m_items) {
        QWidget* w = nullptr;
        switch (item->m_kind) {
            case CXDialogItem::kText: {
                auto* label = new QLabel(item->m_text, this);
                label->setTextFormat(Qt::PlainText);
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                w = label;
                if (t.m_messageScrolls) {
                    // The scroll area takes the item's place and the label becomes its content.
                    // With no horizontal bar and a resizable widget, the label wraps to the width
                    // beside the vertical bar.
                    auto* scroll = new QScrollArea(this);
                    scroll->setFrameShape(QFrame::NoFrame);
                    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                    scroll->setWidgetResizable(true);
                    scroll->setWidget(label);
                    scroll->setObjectName(QStringLiteral("scroll%1").arg(item->m_id));
                    scroll->setGeometry(item->m_x, item->m_y, item->m_cx, item->m_cy);
                    label->setObjectName(QStringLiteral("ctrl%1").arg(item->m_id));
                    label->installEventFilter(this);
                    // Skips the common steps after the switch: the item's geometry already belongs
                    // to the scroll area, and the label has its name and filter.
                    continue;
                }
                break;
            }
            case CXDialogItem::kIcon: {
                auto* label = new QLabel(this);
                label->setPixmap(t.m_icon);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                w = label;
                break;
            }
            case CXDialogItem::kPushButton:
            case CXDialogItem::kDefaultButton: {
                auto* button = new QPushButton(item->m_text, this);
                // Push buttons in a dialog are auto-default in Qt: the one with the focus would
                // take over Enter from the button chosen by the template.
                button->setAutoDefault(false);
                button->setDefault(item->m_kind == CXDialogItem::kDefaultButton);
                int id = item->m_id;
                connect(button, &QPushButton::clicked, this, [this, id] { Command(id); });
                m_buttons[id] = button;
                w = button;
                break;
            }
            case CXDialogItem::kCheckBox:
                m_checkBox = new QCheckBox(item->m_text, this);
                w = m_checkBox;
                break;
        }
        w->setObjectName(QStringLiteral("ctrl%1").arg(item->m_id));
        w->setGeometry(item->m_x, item->m_y, item->m_cx, item->m_cy);
        // A mouse press goes to the widget under the cursor, so the filter sits on each item as
        // well as on the dialog, which gets presses on its background and title bar.
        w->installEventFilter(this);
    }
    installEventFilter(this);

    if (t.m_disabledTime > 0) {
        m_buttonsLocked = true;
        SetButtonsEnabled(false);
    }
    auto def = m_buttons.find(t.m_defaultButtonId);
    if (def != m_buttons.end()) def->second->setFocus();
    m_counting = t.m_countdown > 0;
    if (m_buttonsLocked || m_counting) StartSeconds();
    // Position 0, 0 means none was asked for and leaves the placing to Qt; one coordinate other
    // than 0 is enough to move the box.
    if (t.m_x != 0 || t.m_y != 0) move(t.m_x, t.m_y);
}

XMessageBoxDialog::~XMessageBoxDialog() {
    // An installed clock holds a callback that captures this box, so it has to be stopped before
    // the box is gone.
    StopSeconds();
}

// The box itself is the key under which an installed clock is started here and stopped in
// StopSeconds.
void XMessageBoxDialog::StartSeconds() {
    m_secondsRunning = true;
    if (m_clock)
        m_clock->Start(this, [this] { OnSecond(); });
    else
        m_secondTimer.start(1000, this);
}

void XMessageBoxDialog::StopSeconds() {
    // The flag allows repeated calls: the beat may have been stopped by OnSecond or StopCountdown
    // before the destructor asks again.
    if (!m_secondsRunning) return;
    m_secondsRunning = false;
    if (m_clock)
        m_clock->Stop(this);
    else
        m_secondTimer.stop();
}

// One beat: unlocks the buttons when their time is up, then advances the countdown, which also
// runs while they are locked. With a disabled time of 3 and no countdown, the third beat enables
// the buttons and ends the beat.
void XMessageBoxDialog::OnSecond() {
    ++m_seconds;
    if (m_buttonsLocked && m_seconds >= m_t.m_disabledTime) {
        m_buttonsLocked = false;
        SetButtonsEnabled(true);
        update();
    }
    if (m_counting) CountDown();
    if (!m_buttonsLocked && !m_counting) StopSeconds();
}

void XMessageBoxDialog::SetButtonsEnabled(bool enabled) {
    for (auto& [id, button] : m_buttons) {
        // Buttons with ids outside 1 to 26 keep working during the disabled time, and so does the
        // check box, which is not in this map.
        if (id >= 1 && id <= 26) button->setEnabled(enabled);
    }
}

void XMessageBoxDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_t.m_style & kXmbSetForeground) {
        raise();
        activateWindow();
    }
}

void XMessageBoxDialog::timerEvent(QTimerEvent* event) {
    // With an installed clock the box's own timer is not started, and timer events go on to
    // QDialog.
    if (event->timerId() == m_secondTimer.timerId())
        OnSecond();
    else
        QDialog::timerEvent(event);
}

// Shows the number first and lowers it afterwards. A countdown of 3 on OK gives "OK = 3", "OK = 2"
// and "OK = 1" on the first three beats, and the fourth sends the default button's id with
// kXmbTimedOut.
void XMessageBoxDialog::CountDown() {
    auto def = m_buttons.find(m_t.m_defaultButtonId);
    if (m_remaining <= 0) {
        Command(static_cast<uint32_t>(m_t.m_defaultButtonId) | kXmbTimedOut);
        return;
    }
    if (def == m_buttons.end()) return;
    // The caption is saved on the first beat alone; saving it again would build on the changed
    // text and give "OK = 3 = 2".
    if (!m_captionSaved) {
        m_savedCaption = def->second->text().left(99);
        m_captionSaved = true;
    }
    def->second->setText(QStringLiteral("%1 = %2").arg(m_savedCaption).arg(m_remaining));
    --m_remaining;
}

// Watches presses without consuming them: the base result is returned, so the button under the
// cursor still gets its click.
bool XMessageBoxDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress ||
        event->type() == QEvent::NonClientAreaMouseButtonPress)
        StopCountdown();
    return QDialog::eventFilter(watched, event);
}

void XMessageBoxDialog::StopCountdown() {
    m_counting = false;
    // The disabled time needs the same beat, so it goes on until the buttons are unlocked.
    if (!m_buttonsLocked) StopSeconds();
    if (!m_captionSaved) return;
    auto def = m_buttons.find(m_t.m_defaultButtonId);
    // Puts the plain caption back. The saved text stays valid, so a second call does no harm.
    if (def != m_buttons.end()) def->second->setText(m_savedCaption);
}

void XMessageBoxDialog::reject() {
    // While the buttons are disabled the box cannot be dismissed either.
    if (!m_buttonsLocked) Command(kXmbIdCancel);
}

// Report and Help act and leave the box open, Cancel follows the escape rule, and other button ids
// end the box. The countdown stops first in each case, so a box left open by Help or Report does
// not time out later.
void XMessageBoxDialog::Command(uint32_t id) {
    StopCountdown();
    switch (id) {
        case kXmbIdReport:
            if (m_t.m_reportFunction)
                m_t.m_reportFunction(reinterpret_cast<const char16_t*>(m_t.m_message.utf16()),
                                     m_t.m_reportData);
            return;
        case kXmbIdCheckBox:
            return;
        case kXmbIdHelp: {
            QUrl url = HelpUrl(m_t.m_helpContext);
            if (url.isValid()) QDesktopServices::openUrl(url);
            return;
        }
        case kXmbIdCancel:
            // Serves the Cancel button, Escape and the close box. With neither flag set, as with
            // custom buttons, it does nothing. The answer is returned bare: a ticked check box is
            // neither reported nor stored. A timed-out Cancel carries its extra bit, misses this
            // case and ends through the code below.
            if (m_t.m_flags & CXDialogTemplate::kEscapeCancels)
                done(kXmbIdCancel);
            else if (m_t.m_flags & CXDialogTemplate::kEscapeOks)
                done(kXmbIdOk);
            return;
        case 8:
            return;
        default:
            break;
    }
    uint32_t result = id;
    if (m_checkBox && m_checkBox->isChecked()) {
        // The low three flag bits hold the check box kind shifted down by 24; shifting back gives
        // the style bit again, so flag 2 adds 0x02000000. XMessageBox looks for these bits in a
        // stored answer.
        result |= static_cast<uint32_t>(m_t.m_flags & 7) << 24;
        // Without a key text the ticked box is reported to the caller but not stored.
        if (m_t.m_keyText && *m_t.m_keyText) {
            XMessageBox_WriteSaved(m_t.m_company.c_str(),
                                   XMessageBox_ValueName(m_t.m_keyText, m_t.m_keyNumber).c_str(),
                                   result);
        }
    }
    done(static_cast<int>(result));
}

CXDialogItem::CXDialogItem(Class cls, Kind kind, int id, int x, int y, int cx, int cy,
                           const QString& text)
    : m_class(cls), m_kind(kind), m_x(x), m_y(y), m_cx(cx), m_cy(cy), m_id(id), m_text(text) {}

CXDialogTemplate::~CXDialogTemplate() = default;

// Picks each caption in rising priority: the built-in text, a non-empty string resource, then the
// caller's own caption. The caller's captions count even with kXmbNoResource, which switches off
// the resources here.
void CXDialogTemplate::LoadCaptions(const XMessageBoxParams& params) {
    for (int i = 0; i < kXmbCaptionCount; ++i) {
        const char16_t* found = nullptr;
        if (!(m_style & kXmbNoResource) && m_strings) found = m_strings(kCaptionDefs[i].stringId);
        m_captions[i] = QString::fromUtf16(found && *found ? found : kCaptionDefs[i].text).left(99);
        if (params.useOwnCaptions && !params.ownCaptions[i].empty())
            m_captions[i] = QString::fromStdU16String(params.ownCaptions[i]).left(99);
    }
}

void CXDialogTemplate::LoadIcon(const XMessageBoxParams& params) {
    const int size = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    if (params.iconId != 0 || !params.iconName.empty()) {
        const char16_t* nameText = params.iconName.c_str();
        // With an icon module the low 16 bits of the id and the name are turned into a path;
        // without one the name itself is the path, and an id alone finds nothing.
        const char16_t* path = m_icons ? m_icons(params.iconId & 0xFFFF, nameText)
                                       : (params.iconName.empty() ? nullptr : nameText);
        if (path) m_icon = QIcon(QString::fromUtf16(path)).pixmap(size, size);
    }
    // Also the fallback when the asked-for icon could not be loaded. Without an icon bit in the
    // style the box then has no icon.
    if (m_icon.isNull() && (m_style & kXmbIconMask))
        m_icon = QApplication::style()->standardIcon(StyleIcon(m_style)).pixmap(size, size);
}

CXDialogTemplate::CXDialogTemplate(QWidget* owner, const char16_t* message, const char16_t* caption,
                                   uint32_t style, const XMessageBoxParams& params)
    : m_reportFunction(params.reportFunction),
      m_reportData(params.reportData),
      m_countdown(params.countdown),
      m_disabledTime(params.disabledTime),
      m_x(params.x),
      m_y(params.y),
      m_helpContext(params.helpContext),
      m_style(style),
      m_rightAlign(params.options & 1),
      m_keyText(params.keyText),
      m_keyNumber(params.keyNumber),
      m_owner(owner),
      m_strings(params.stringsModule),
      m_icons(params.iconModule),
      m_company(params.company),
      m_font(QApplication::font("QMessageBox")) {
    // Texts.
    m_message = TextOrResource(message, m_strings, 65535);
    m_caption = TextOrResource(caption, m_strings, 65535);
    if (m_caption.isEmpty()) m_caption = QStringLiteral("Error");
    m_customCaptions = ResourceOr(params.customButtonsId, m_strings, params.customButtons, 259);
    // The captions must be loaded before the report caption and the buttons, which read them
    // through Caption.
    LoadCaptions(params);
    QString reportCaption = ResourceOr(params.reportCaptionId, m_strings, params.reportCaption, 99);
    if (reportCaption.isEmpty()) reportCaption = Caption(kXmbCapReport);

    // The message, wrapped within about half the screen.
    QFontMetrics fm(m_font);
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    LoadIcon(params);
    // The pixmap's size is in device pixels and the layout is not: 96 pixels at a ratio of 2 take
    // 48 here.
    const int iconWidth = m_icon.isNull() ? 0 : m_icon.width() / m_icon.devicePixelRatio();
    const int iconHeight = m_icon.isNull() ? 0 : m_icon.height() / m_icon.devicePixelRatio();
    // On a screen 1920 wide this is 960 + 80 = 1040; a style icon of 48 then leaves 1040 - 64 =
    // 976 for the text.
    int limit = screenWidth / 2 + 80;
    if (m_style & kXmbIconMask) {
        limit -= QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize) + 16;
    }
    // The rectangle's width sets the wrapping, but its height does not cut the result, so a long
    // message is measured in full.
    QRect measured = fm.boundingRect(QRect(0, 0, limit, limit),
                                     Qt::TextWordWrap | Qt::TextExpandTabs, m_message);
    // The box's height besides its message (the margins, the buttons, the check box under them)
    // and the window's frame and title bar: a message taller than the rest of the screen's room
    // scrolls in a place as high as that room, a scroll bar beside its lines.
    const int besides = 66 + (CheckBoxKind(m_style) ? 24 : 0) + kWindowFrameRoom;
    // The 66 sums up the layout below: 21 under the message, 10 above the row, 23 for the buttons
    // and 12 under them. These must change together. An available height of 1040 without a check
    // box leaves 1040 - 106 = 934.
    const int room = (screen ? screen->availableGeometry().height() : 700) - besides;
    if (measured.height() > room) {
        m_messageScrolls = true;
        // On a very low screen the place still holds three lines.
        measured.setHeight(std::max(room, fm.height() * 3));
        measured.setWidth(measured.width() +
                          QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    }
    int msgLeft = 16, msgTop = 16;
    // A message measured at 200 by 40 goes from 16, 16 to 228, 61, that is 212 by 45: a little
    // more than measured, because the label wraps the text again by itself.
    int msgRight = measured.width() + 28, msgBottom = measured.height() + 21;
    int clientRight = msgRight;
    int clientBottom = std::max(msgBottom, 70);

    if (!m_icon.isNull()) {
        // An icon 48 wide moves the message right by 56: the same message then runs from 72 to
        // 284, and the client area reaches 292.
        msgLeft += iconWidth + 8;
        msgRight += iconWidth + 8;
        clientRight = msgRight + 8;
        int r[4] = {8, 8, iconWidth + 10, iconHeight + 10};
        AddItem(CXDialogItem::kStatic, kXmbIdIcon, r, QString());
    }
    {
        int r[4] = {msgLeft, msgTop, msgRight, msgBottom};
        AddItem(CXDialogItem::kStatic, m_nextStaticId++, r, m_message);
    }

    // The buttons: custom ones or the style's set, then Help and Report.
    std::vector<SetButton> set;
    QStringList custom;
    // Custom captions, one per line and at most four, replace the style's set as a whole. No
    // escape rule is added for them, so Escape and the close box are off.
    if (!m_customCaptions.isEmpty()) {
        custom = m_customCaptions.split(QLatin1Char('\n'));
        while (custom.size() > 4) custom.removeLast();
    } else {
        int escapeRule = 0;
        set = ButtonSet(m_style, &escapeRule);
        m_flags |= escapeRule;
    }
    int count = custom.isEmpty() ? static_cast<int>(set.size()) : custom.size();
    if (m_style & kXmbHelp) ++count;
    if (m_reportFunction) ++count;
    // The number counts along the finished row, Help and Report included, which is why count is
    // completed first. It must be set before the buttons are added, because AddItem compares
    // against it.
    m_defaultButton = static_cast<int>((m_style & kXmbDefButtonMask) >> 8) + 1;
    if (m_defaultButton > 6 || m_defaultButton > count) m_defaultButton = 1;

    // The countdown adds " = " and a number to the default caption, so the buttons are wider then.
    const int buttonWidth = m_countdown > 0 ? 100 : 78;
    const int buttonHeight = 23;
    const int gap = 6;
    const int rowWidth = count * buttonWidth + (count - 1) * gap;
    // The row starts below the lower end of icon and message: an icon of 48 ends at 58 and the
    // message above at 61, so the row is at 71.
    const int rowTop = std::max(m_icon.isNull() ? 0 : iconHeight + 10, msgBottom) + 10;
    clientBottom = rowTop + buttonHeight + 12;
    clientRight = std::max(clientRight, rowWidth + 32);
    // Three plain buttons take 3 * 78 + 2 * 6 = 246. In a client width of 292 the row starts at
    // (292 - 246) / 2 = 23 when centred, or at 40 when aligned right.
    int x = m_rightAlign ? clientRight - rowWidth - 6 : (clientRight - rowWidth) / 2;
    // Each call moves x past the button it added, so the order of the calls below is the order on
    // screen and the order in which AddItem numbers the buttons.
    auto addButton = [&](int id, const QString& text) {
        int r[4] = {x, rowTop, x + buttonWidth, rowTop + buttonHeight};
        AddItem(CXDialogItem::kButton, id, r, text);
        x += buttonWidth + gap;
    };
    for (int i = 0; i < custom.size(); ++i) addButton(kXmbIdCustom1 + i, custom[i]);
    for (const SetButton& b : set) addButton(b.id, Caption(b.caption));
    if (m_style & kXmbHelp) addButton(kXmbIdHelp, Caption(kXmbCapHelp));
    if (m_reportFunction) addButton(kXmbIdReport, reportCaption);

    // The check box, below the buttons.
    if (uint32_t kind = CheckBoxKind(m_style)) {
        // Kept in the low bits beside the escape rule until Command shifts it back into the
        // result.
        m_flags |= static_cast<int>(kind >> 24);
        QString text = Caption(CheckBoxCaption(kind));
        int textWidth = fm.boundingRect(QRect(0, 0, screenWidth / 3, 100),
                                        Qt::TextSingleLine | Qt::TextShowMnemonic, text)
                            .width();
        // Room for the box itself, whatever the style draws.
        QStyle* st = QApplication::style();
        int boxRoom = st->pixelMetric(QStyle::PM_IndicatorWidth) +
                      st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 4;
        // Takes the larger of a third more than the text and the text plus the box. With a box
        // room of 24, a text of 90 gets 120, and one of 30 gets 54 instead of 40.
        int width = std::max(textWidth + textWidth / 3, textWidth + boxRoom);
        int height =
            std::max(16, std::max(fm.height(), st->pixelMetric(QStyle::PM_IndicatorHeight)));
        int r[4] = {17, rowTop + 35, 17 + width, rowTop + 35 + height};
        AddItem(CXDialogItem::kButton, kXmbIdCheckBox, r, text);
        // This is rowTop + 59, 24 more than without a check box; the scrolling limit above counts
        // the same 24.
        clientBottom = r[1] + 24;
        clientRight = std::max(clientRight, r[2]);
    }
    m_clientWidth = clientRight;
    m_clientHeight = clientBottom;
}

// The rectangle is left, top, right, bottom, and the item stores position and size. The kind
// follows from class and id: a static item is the icon or text, a button is the check box or a
// push button.
void CXDialogTemplate::AddItem(CXDialogItem::Class cls, int id, const int* rect,
                               const QString& text) {
    // Items past the twentieth are dropped silently.
    if (m_items.size() >= 20) return;
    int r[4] = {0, 0, 10, 10};
    if (rect) std::copy(rect, rect + 4, r);
    CXDialogItem::Kind kind;
    if (cls == CXDialogItem::kStatic) {
        kind = id == kXmbIdIcon ? CXDialogItem::kIcon : CXDialogItem::kText;
    } else if (id == kXmbIdCheckBox) {
        kind = CXDialogItem::kCheckBox;
    } else {
        ++m_buttonCount;
        kind = CXDialogItem::kPushButton;
        // Push buttons alone are counted, so the default number is not shifted by the icon, the
        // message or the check box.
        if (m_buttonCount == m_defaultButton) {
            kind = CXDialogItem::kDefaultButton;
            m_defaultButtonId = id;
        }
    }
    m_items.push_back(
        std::make_unique<CXDialogItem>(cls, kind, id, r[0], r[1], r[2] - r[0], r[3] - r[1], text));
}

int CXDialogTemplate::Display() {
    // The dialog lives on the stack inside the template's call, so its reference to the template
    // holds for the whole of exec, which returns the value given to done.
    XMessageBoxDialog dialog(*this);
    return dialog.exec();
}

int XMessageBox(QWidget* owner, const char16_t* message, const char16_t* caption, uint32_t style,
                const XMessageBoxParams* params) {
    // Without an owner the active modal window is preferred to the active window, so the box opens
    // above a dialog that is already blocking the others.
    if (!owner) owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    XMessageBoxParams defaults;
    // A copy, because the times are adjusted below and the caller's parameters must stay as they
    // are.
    XMessageBoxParams p = params ? *params : defaults;

    // Needs both the hand icon and the system-modal bit. On this path stored answers, countdown,
    // custom buttons and check box play no part.
    if ((style & kXmbIconHand) && (style & kXmbSystemModal)) {
        QString text = TextOrResource(message, p.stringsModule, 65535);
        QString title = TextOrResource(caption, p.stringsModule, 65535);
        if (title.isEmpty()) title = QStringLiteral("Error");
        return SystemMessageBox(owner, text, title, style);
    }

    if ((style & kXmbCheckBoxMask) && p.keyText && *p.keyText) {
        uint32_t saved = XMessageBox_ReadSaved(
            p.company.c_str(), XMessageBox_ValueName(p.keyText, p.keyNumber).c_str());
        // An answer stored with a check box bit is returned at once, without showing a box or
        // beeping. The bit stays in the value, so the caller can tell it from a fresh click.
        if (saved & kXmbCheckBoxMask) return static_cast<int>(saved);
    }

    // Times of 1000 or more become 10 seconds, while 999 stays as it is. This must happen before
    // the template copies the values.
    p.countdown = p.countdown >= 1000 ? 10 : p.countdown;
    p.disabledTime = p.disabledTime >= 1000 ? 10 : p.disabledTime;

    CXDialogTemplate dialog(owner, message, caption, style, p);
    if (!(style & kXmbNoSound)) QApplication::beep();
    return dialog.Display();
}
