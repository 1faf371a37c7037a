/*
 * Builds an object's info page, writes it to a file and shows that file in a browser inside a
 * balloon-shaped window. ShowFor drives the sequence: the form builds and writes the page, the
 * length of its text picks the body size, Place computes the layout and mask, and the browser
 * loads the file last. The layout kept by Place is what paintEvent draws from, so the outline and
 * the mask agree. SetObject has to come before ShowFor or Refresh, since the balloon and its form
 * each keep a pointer to the object and do not own it.
 */
#include "areamap/ui/obj_popup_info_wnd.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QScreen>

#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "photo/media_player_page_files.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "webmap/obj_info_stylize.h"
#include "webmap/ui/html_edit_ctrl.h"

namespace {

constexpr int kSmallWidth = 200;
constexpr int kSmallHeight = 100;
constexpr int kLargeWidth = 400;
constexpr int kLargeHeight = 300;

}  // namespace

// --- The info form --------------------------------------------------------------------------

CObjInfoForm::CObjInfoForm(QWidget* parent) : QWidget(parent), m_browser(new CHtmlEditCtrl2(this)) {
    // Design mode is switched off again after each completed navigation, so the loaded page cannot
    // be edited.
    connect(m_browser, &CWebBrowser2::navigateComplete, this,
            [this] { m_browser->SetDesignMode(false); });
}

bool CObjInfoForm::ShowObjectInfo(bool display) {
    if (!m_object) return false;
    m_pageText.clear();
    // Only placemarks and lines have a page; another kind returns false before any file is
    // written.
    if (m_object->m_kind == kKindPOI) {
        CObjInfoStylize page(static_cast<const wivPOI_C*>(m_object));
        page.m_nLatLongUnit = g_LatLongUnit;
        page.BuildPage(m_pageText);
    } else if (m_object->m_kind == kKindLine) {
        CObjInfoStylize page(static_cast<wivLine_C*>(m_object));
        page.m_nDistanceUnit = Opt_GetDistanceUnit();
        page.BuildPage(m_pageText);
    } else {
        return false;
    }
    // Without a sport log the folder is empty, and Write is still called with it.
    SportLogLink_A* sportLog = GetSportLogLink();
    const std::u16string folder = sportLog ? sportLog->GetDBFolder() : std::u16string();
    m_pagePath =
        MediaPlayerPageFiles::Instance().Write(MediaPageKind::kObjInfo, m_pageText, folder);
    if (m_pagePath.empty()) {
        // Loading the file now would show the older page of another object in its place.
        const QString file = QString::fromStdU16String(folder) + QStringLiteral("ObjInfoTempFile");
        Prompts().Message(window(), LocalizedFormat(kStrFailedCreateFile, file),
                          kXmbOk | kXmbIconExclamation);
        return false;
    }
    if (display) m_browser->NavigateReadOnly(QString::fromStdU16String(m_pagePath));
    return true;
}

// --- The balloon ----------------------------------------------------------------------------

CObjPopupInfoWnd::CObjPopupInfoWnd(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), m_form(new CObjInfoForm(this)) {
    // Showing the balloon must not take the activation from the map window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_form->hide();
    // A tooltip window can stay above other programs' windows, so it is hidden as soon as the
    // application stops being active.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive) Hide();
            });
}

CObjPopupInfoWnd::~CObjPopupInfoWnd() = default;

void CObjPopupInfoWnd::SetObject(wivObject_C* object) {
    m_object = object;
    m_form->SetObject(object);
}

void CObjPopupInfoWnd::SetContentSize(int width, int height) {
    m_contentWidth = width;
    m_contentHeight = height;
}

bool CObjPopupInfoWnd::ShowFor(QWidget* owner, const QRect& anchor) {
    if (!m_object) return false;
    // Set before the page is built; the failure path below clears it again through Hide.
    m_shown = true;
    // The page decides the body's size, so it is built before the balloon is placed.
    if (!m_form->ShowObjectInfo(false)) {
        Hide();
        return false;
    }
    // The length counts UTF-16 units of the whole page text, markup included: 500 still gets the
    // small body, 501 the large one.
    const bool large = m_form->PageText().size() > kLongPage;
    SetContentSize(large ? kLargeWidth : kSmallWidth, large ? kLargeHeight : kSmallHeight);
    Place(anchor, owner);
    show();
    raise();
    m_form->show();
    // Loaded only now that the form has its final size; ShowObjectInfo(false) above wrote the file
    // without loading it.
    m_form->Browser()->NavigateReadOnly(QString::fromStdU16String(m_form->PagePath()));
    return true;
}

void CObjPopupInfoWnd::Place(const QRect& anchorIn, QWidget* owner) {
    const QRect anchor = anchorIn.normalized();
    m_anchor = anchor;
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    // QRect's right and bottom are the last pixels inside, while the layout gets the edges just
    // past them: an anchor from 92 to 108 is passed as 92 and 109.
    m_layout = Balloon_Layout(
        {anchor.left(), anchor.top(), anchor.right() + 1, anchor.bottom() + 1}, m_contentWidth,
        m_contentHeight, {work.left(), work.top(), work.right() + 1, work.bottom() + 1});
    setGeometry(m_layout.x, m_layout.y, m_layout.width, m_layout.height);
    // Body and leader points are in the window's own coordinates, as both setMask and paintEvent
    // need them.
    QRegion body(QRect(0, m_layout.bodyTop, m_layout.width, m_layout.bodyHeight),
                 QRegion::Rectangle);
    QPolygon leader;
    for (const auto& point : m_layout.leader) leader << QPoint(point[0], point[1]);
    setMask(body.united(QRegion(leader)));
    // The form lies over the body, inside its margins.
    const int left = kBalloonMarginX - 2;
    // The form is 2 pixels wider than the content on each side: a 200 pixel body gives a form 204
    // wide.
    m_form->setGeometry(left, m_layout.bodyTop + kBalloonMarginY, m_contentWidth + 4,
                        m_contentHeight);
    update();
}

void CObjPopupInfoWnd::Refresh(bool display) {
    m_form->SetObject(m_object);
    m_form->ShowObjectInfo(display);
}

void CObjPopupInfoWnd::Hide() {
    m_shown = false;
    m_form->hide();
    hide();
    m_anchor = QRect();
}

void CObjPopupInfoWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterPath path;
    // The half-pixel inset puts the outline on pixel centres and keeps it inside the window.
    path.addRoundedRect(
        QRectF(0.5, m_layout.bodyTop + 0.5, m_layout.width - 1, m_layout.bodyHeight - 1),
        kBalloonMarginX / 2.0, kBalloonMarginY / 2.0);
    QPolygonF leader;
    for (const auto& point : m_layout.leader) leader << QPointF(point[0], point[1]);
    path.addPolygon(leader);
    // Merging the two shapes removes the edge between body and leader, so the outline runs around
    // both as one.
    path = path.simplified();
    painter.fillPath(path, palette().toolTipBase());
    // The wide pen goes first and the thin dark one over its middle, which leaves a lighter band
    // on both sides of the line.
    painter.setPen(QPen(palette().button().color(), 3));
    painter.drawPath(path);
    painter.setPen(QPen(palette().shadow().color(), 1));
    painter.drawPath(path);
}
