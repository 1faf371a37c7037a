// Helpers of the tests that run real pages in the browser.
#pragma once

#include <QApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <memory>
#include <string>

#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"
#include "webmap/ui/google_map_view.h"
#include "webmap/ui/web_browser.h"

namespace browsertest {

// Generous: a 2-core machine under the sanitizers starts the engine slowly.
constexpr int kWaitMs = 60000;

// Runs a script in the page on display (in the page's own script world unless told) and waits
// for its value, up to waitMs; a page that has not answered by then gives no value. An answer
// that comes later lands in the shared state, not in a finished call's frame.
inline QVariant Eval(QWebEnginePage& page, const QString& script,
                     quint32 world = QWebEngineScript::MainWorld, int waitMs = kWaitMs) {
    struct Answer {
        bool done = false;
        QVariant value;
    };
    const auto answer = std::make_shared<Answer>();
    page.runJavaScript(script, world, [answer](const QVariant& v) {
        answer->value = v;
        answer->done = true;
    });
    testsupport::WaitFor([&] { return answer->done; }, waitMs);
    return answer->value;
}
inline QVariant Eval(CWebBrowser2& browser, const QString& script,
                     quint32 world = QWebEngineScript::MainWorld, int waitMs = kWaitMs) {
    return Eval(*browser.GetDocument(), script, world, waitMs);
}

// Whether the map pane's own page (the one it writes, not a page shown before it) has loaded and
// made its map.
inline bool MapPageMade(CGoogleMapView& view) {
    return view.GetCurrentUrl().contains(QLatin1String("GMapV3TmpFile")) &&
           Eval(*view.GetBrowser(), QStringLiteral("!!(window.gvoMapView && gvoMapView.map())"))
               .toBool();
}

// The names a map page's layer chooser offers, in order.
inline QStringList LayerNames(CWebBrowser2& browser) {
    return Eval(browser, QStringLiteral("Array.from(document.querySelectorAll("
                                        "'.leaflet-control-layers-base label > div > span'))"
                                        ".map(function (e) { return e.textContent.trim(); })"))
        .toStringList();
}

// Picks the layer of that name in the page's chooser, as the user clicks it; false when the
// chooser has none of that name.
inline bool ChooseLayer(CWebBrowser2& browser, const QString& name) {
    return Eval(browser, QStringLiteral("(function () { var labels = document.querySelectorAll("
                                        "'.leaflet-control-layers-base label');"
                                        " for (var i = 0; i < labels.length; i++) {"
                                        "  if (labels[i].textContent.trim() === '%1') {"
                                        "   labels[i].querySelector('input').click(); return true;"
                                        "  } } return false; })()")
                             .arg(name))
        .toBool();
}

// Shows the place of a map page (gvoMapView's) at the zoom level and waits until its layers'
// tiles came (or failed), then for the frames that draw them.
inline bool ShowMapAt(CWebBrowser2& browser, double lat, double lon, int zoom) {
    Eval(browser, QStringLiteral("gvoMapView.map().setView([%1, %2], %3, {animate: false}); true")
                      .arg(lat, 0, 'f', 8)
                      .arg(lon, 0, 'f', 8)
                      .arg(zoom));
    const bool loaded = testsupport::WaitFor(
        [&] {
            return Eval(browser, QStringLiteral(
                                     "(function () { var m = gvoMapView.map(), busy = false;"
                                     " m.eachLayer(function (l) { if (l.isLoading && l.isLoading())"
                                     " busy = true; }); return !busy; })()"))
                .toBool();
        },
        kWaitMs);
    testsupport::ServeEvents(300);
    return loaded;
}

// The colour a map page (gvoMapView's) drew at the place, as the screen shows it; 0 where the
// place is not on the page.
inline QRgb MapColourAt(CWebBrowser2& browser, double lat, double lon) {
    const QStringList point =
        Eval(browser, QStringLiteral("(function () { var m = gvoMapView.map(),"
                                     " p = m.latLngToContainerPoint([%1, %2]),"
                                     " r = m.getContainer().getBoundingClientRect();"
                                     " return [String(p.x + r.left), String(p.y + r.top)]; })()")
                          .arg(lat, 0, 'f', 8)
                          .arg(lon, 0, 'f', 8))
            .toStringList();
    const QImage shot = browser.grab().toImage();
    if (point.size() != 2 || shot.isNull()) return 0;
    const double ratio = shot.devicePixelRatio();
    const QPoint at(int(point[0].toDouble() * ratio), int(point[1].toDouble() * ratio));
    return shot.rect().contains(at) ? shot.pixel(at) : 0;
}

// Writes a page file of the test: the body's HTML and a script that runs at load.
inline QString WritePage(const testsupport::TempFolder& folder, const std::string& name,
                         const std::string& script, const std::string& body = "") {
    const std::string path = folder.File(name);
    testsupport::WriteBytes(path, "<!DOCTYPE html><html><head><meta charset='utf-8'><title>" +
                                      name + "</title></head><body>" + body + "<script>" + script +
                                      "</script></body></html>");
    return QString::fromStdString(path);
}

// Collects what the browser hands on, noting whether it came on the GUI thread.
struct Received {
    explicit Received(CWebBrowser2& browser) {
        QObject::connect(&browser, &CWebBrowser2::pageCommand, &browser, [this](const QString& t) {
            onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
            texts << t;
        });
        QObject::connect(&browser, &CWebBrowser2::reloadRequested, &browser,
                         [this] { texts << QStringLiteral("(reload)"); });
    }
    bool WaitFor(const QString& text) {
        return testsupport::WaitFor([&] { return texts.contains(text); }, kWaitMs);
    }
    QStringList texts;
    bool onGuiThread = true;
};

}  // namespace browsertest
