// The exported map page opened in a real browser page of its own, without the program: one
// marker per placemark with a position, one path per line, and nothing requested but the page's
// own files and the map tiles, whatever the page's title holds.
#include <gtest/gtest.h>

#include <QSet>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <filesystem>

#include "tests/store/export_fixture.h"
#include "tests/support/qt_app.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/export_page.h"

namespace {

using browsertest::Eval;
using browsertest::kWaitMs;
using testsupport::WaitFor;
using writertest::U16;

// The build tree's page assets, two folders above the test program.
std::string ResourceFolder() {
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    return (exe.parent_path().parent_path().parent_path() / "resources").string() + "/";
}

class RequestLog : public QWebEngineUrlRequestInterceptor {
  public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override { urls << info.requestUrl(); }
    QList<QUrl> urls;
};


}  // namespace

TEST(ExportPageView, TheSavedPageShowsTheProjectFromItsOwnFiles) {
    testsupport::QtApp();
    exporttest::Fixture f;
    ExportPageInputs in;
    in.db = &f.db;
    in.viewZoom = 12;
    in.viewLat = 47.0;
    in.viewLon = 8.5;
    in.resources = U16(ResourceFolder());
    in.tileUrl = u"http://127.0.0.1:9/{z}/{x}/{y}.png";
    for (const std::string& title :
         {std::string("Trip"), std::string("My \"trip\" #1 50% & O'Hara \xC3\xBC <\\script>")}) {
        SCOPED_TRACE(title);
        const std::string folder = f.File("out " + std::to_string(title.size())) + "/";
        std::filesystem::create_directories(folder);
        const std::string path = folder + title + ".htm";
        ASSERT_TRUE(ExportPage_Write(in, U16(folder), U16(path), U16(title), false));

        RequestLog log;
        QWebEngineProfile profile;
        profile.setUrlRequestInterceptor(&log);
        QWebEnginePage page(&profile);
        bool loaded = false;
        QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
        page.load(QUrl::fromLocalFile(QString::fromStdString(path)));
        ASSERT_TRUE(WaitFor([&] { return loaded; }, kWaitMs));
        ASSERT_TRUE(WaitFor(
            [&] { return Eval(page, "!!(window.gvoMapView && gvoMapView.map())").toBool(); },
            kWaitMs));
        // Both placemarks with a position; the one at latitude 95 has none.
        EXPECT_EQ(Eval(page, "document.querySelectorAll('.leaflet-marker-icon').length").toInt(),
                  2);
        for (const wivObject_C* poi :
             {static_cast<wivObject_C*>(f.hut), static_cast<wivObject_C*>(f.bridge)}) {
            EXPECT_TRUE(
                Eval(page, QStringLiteral("!!gvoMapView.marker(%1)").arg(poi->m_id)).toBool());
        }
        for (const wivLine_C* line : {f.ridge, f.evening}) {
            EXPECT_TRUE(
                Eval(page, QStringLiteral("!!gvoMapView.line(%1)").arg(line->m_id)).toBool());
        }
        EXPECT_EQ(Eval(page, "Object.keys(gvoaLines).length").toInt(), 2);

        const QString own = QUrl::fromLocalFile(QString::fromStdString(folder)).toString();
        int files = 0;
        for (const QUrl& url : log.urls) {
            const QString text = url.toString();
            if (url.isLocalFile()) {
                ++files;
                EXPECT_TRUE(text.startsWith(own)) << text.toStdString();
                EXPECT_TRUE(std::filesystem::exists(url.toLocalFile().toStdString()))
                    << text.toStdString();
            } else {
                EXPECT_TRUE(text.startsWith("http://127.0.0.1:9/")) << text.toStdString();
            }
        }
        // The page, the map library, its styles and the page scripts.
        EXPECT_GE(files, 6);
    }
}
