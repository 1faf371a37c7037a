// The area map's object balloon: a frameless top-level window shaped as a rounded body with a
// leader whose tip touches the anchor, the object's info page (a placemark's or a line's) shown
// read-only over its body. The page is written to the next of five files
// "ObjInfoTempFile%d.htm" in the sport database's folder; a page that cannot be written is
// reported and nothing is loaded. Switching to another application hides the balloon.
#pragma once

#include <QRect>
#include <QWidget>
#include <cstdint>
#include <string>

#include "areamap/area_map_geometry.h"

class CHtmlEditCtrl2;
struct wivObject_C;

// The info page of one object in a read-only browser.
class CObjInfoForm : public QWidget {
    Q_OBJECT

  public:
    explicit CObjInfoForm(QWidget* parent);

    void SetObject(wivObject_C* object) { m_object = object; }
    // Builds the object's page and writes it; with display the browser loads it. False (and
    // nothing loaded) when there is no object of a kind with a page, or the file could not be
    // written, which is reported to the user.
    bool ShowObjectInfo(bool display);
    // The page text built last and the file it went to.
    const std::u16string& PageText() const { return m_pageText; }
    const std::u16string& PagePath() const { return m_pagePath; }
    CHtmlEditCtrl2* Browser() const { return m_browser; }

  private:
    CHtmlEditCtrl2* m_browser;
    wivObject_C* m_object = nullptr;
    std::u16string m_pageText;
    std::u16string m_pagePath;
};

class CObjPopupInfoWnd : public QWidget {
    Q_OBJECT

  public:
    // Info pages longer than this get the large body.
    static constexpr size_t kLongPage = 500;

    explicit CObjPopupInfoWnd(QWidget* owner);
    ~CObjPopupInfoWnd() override;

    void SetObject(wivObject_C* object);
    wivObject_C* Object() const { return m_object; }
    // The body's size; a zero size takes the text's extent.
    void SetContentSize(int width, int height);
    // Places the balloon at the anchor (screen coordinates) on the owner's screen, shows it and
    // loads the object's page; the body is 200 x 100, or 400 x 300 for a long page.
    bool ShowFor(QWidget* owner, const QRect& anchor);
    // Rewrites the page of the object; with display it is loaded too.
    void Refresh(bool display);
    void Hide();
    bool IsShown() const { return m_shown; }
    const BalloonLayout& Layout() const { return m_layout; }
    CObjInfoForm* Form() const { return m_form; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void Place(const QRect& anchor, QWidget* owner);

    CObjInfoForm* m_form;
    wivObject_C* m_object = nullptr;
    bool m_shown = false;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    QRect m_anchor;
    BalloonLayout m_layout;
};
