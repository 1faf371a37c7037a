// XMessageBox: a message box built from its texts, with more button sets than the platform's,
// custom captions, a countdown that presses the default button, buttons that start disabled,
// Help and Report buttons, and a "Don't show again" check box whose answer is remembered in the
// settings store per calling site.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/x_message_box_params.h"

class QObject;
class QWidget;
class XMessageBoxDialog;

// A message or caption given by string resource number (up to 0xFFFF) instead of a text; it is
// looked up through the record's strings module.
inline const char16_t* XMessageBoxResource(unsigned id) {
    return reinterpret_cast<const char16_t*>(static_cast<uintptr_t>(id & 0xFFFF));
}

// Shows the box and returns the id of the button that ended it, plus the check-box bit when
// the box was ticked and kXmbTimedOut when the countdown ended it; Escape and the close box
// give the plain id of their button set. A remembered answer is returned without showing
// anything. Without owner the active window owns the box. params may be null.
int XMessageBox(QWidget* owner, const char16_t* message, const char16_t* caption, uint32_t style,
                const XMessageBoxParams* params);

// The seconds by which a box counts its countdown and its disabled time. Without one installed
// each box times them itself; a test installs its own to give a box its seconds when it chooses.
class XMessageBoxClock {
  public:
    virtual ~XMessageBoxClock() = default;
    // From now on, second is to be called once for each second that passes, until Stop is called
    // with the same box.
    virtual void Start(const QObject* box, std::function<void()> second) = 0;
    virtual void Stop(const QObject* box) = 0;
};

// The clock of the boxes made from now on; null for the real seconds.
void XMessageBox_SetClock(XMessageBoxClock* clock);

// One control of the box, placed in pixels of the box's client area.
class CXDialogItem {
  public:
    enum Class : uint16_t { kButton = 0x80, kStatic = 0x82 };
    enum Kind { kText, kIcon, kPushButton, kDefaultButton, kCheckBox };

    CXDialogItem(Class cls, Kind kind, int id, int x, int y, int cx, int cy, const QString& text);
    virtual ~CXDialogItem() = default;

    Class m_class;
    Kind m_kind;
    int m_x, m_y, m_cx, m_cy;
    int m_id;
    QString m_text;
};

// The box under construction: the constructor lays it out, Display runs it.
class CXDialogTemplate {
  public:
    // message and caption are texts or XMessageBoxResource numbers; params is not null.
    CXDialogTemplate(QWidget* owner, const char16_t* message, const char16_t* caption,
                     uint32_t style, const XMessageBoxParams& params);
    virtual ~CXDialogTemplate();

    // Appends a control (at most 20); a null rectangle (l, t, r, b) gives 0, 0, 10, 10.
    void AddItem(CXDialogItem::Class cls, int id, const int* rect, const QString& text);
    // Runs the box modally and returns its result.
    int Display();

    // Bits of m_flags besides the check-box kind (kXmbDontAskAgain >> 24 and so on).
    enum { kEscapeCancels = 8, kEscapeOks = 16 };

  private:
    friend class XMessageBoxDialog;

    QString Caption(XmbCaption which) const { return m_captions[which]; }
    void LoadCaptions(const XMessageBoxParams& params);
    void LoadIcon(const XMessageBoxParams& params);

    std::vector<std::unique_ptr<CXDialogItem>> m_items;
    XMessageBoxReport m_reportFunction;
    int m_reportData;
    int m_flags = 0;
    int m_buttonCount = 0;
    int m_defaultButton = 1;
    int m_countdown;
    int m_disabledTime;
    int m_x, m_y;
    int m_nextStaticId = kXmbIdFirstStatic;
    int m_defaultButtonId = kXmbIdOk;
    int m_helpContext;
    uint32_t m_style;
    bool m_rightAlign;
    const char16_t* m_keyText;
    int m_keyNumber;
    QWidget* m_owner;
    XMessageBoxStrings m_strings;
    XMessageBoxIcons m_icons;
    QString m_message;
    QString m_caption;
    QString m_customCaptions;
    std::u16string m_company;
    QString m_captions[kXmbCaptionCount];
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    // The message is taller than the screen has room for beside the buttons: it scrolls in its
    // place, so that the buttons stay on the screen.
    bool m_messageScrolls = false;
    QPixmap m_icon;
    QFont m_font;
};
