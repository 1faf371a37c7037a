// The export dialog with a real preview page: where it opens, the page and the web archive it
// saves, and what it does when saving fails or is cancelled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QWebEnginePage>
#include <filesystem>

#include "app/program_resources.h"
#include "photo/ui/export_html_dlg.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/store/export_fixture.h"
#include "tests/support/qt_app.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/export_page.h"
#include "webmap/map_page_text.h"
#include "webmap/ui/web_browser.h"

namespace {

using testsupport::WaitFor;
using writertest::U16;

constexpr int kWaitMs = 60000;

std::string ResourceFolder() {
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    return (exe.parent_path().parent_path().parent_path() / "resources").string() + "/";
}

class ExportHtmlDlg : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
        photos.AddTail(f.photo1);
        in.db = &f.db;
        in.resources = U16(ResourceFolder());
        in.photoRecords = &photos;
        in.media = &media;
        in.copyPhotos = [this](const std::u16string& assets) {
            const std::string id = std::to_string(f.photo1->m_id);
            const QString folder = QString::fromStdU16String(assets);
            QImage(480, 360, QImage::Format_RGB32).save(folder + "p" + id.c_str() + ".jpg");
            QImage(160, 120, QImage::Format_RGB32).save(folder + "t" + id.c_str() + ".jpg");
        };
    }

    void TearDown() override { SetProgramResourceFolder(""); }

    CExportHtmlDlg::PageWriter Writer() {
        return [this](const std::u16string& folder, const std::u16string& path,
                      const std::u16string& title,
                      bool archive) { return ExportPage_Write(in, folder, path, title, archive); };
    }

    // Presses Save on the shown dialog with the next answer of the save dialog.
    static void Save(CExportHtmlDlg& dlg) {
        for (QPushButton* button : dlg.findChildren<QPushButton*>()) {
            if (button->isDefault()) button->click();
        }
    }

    // The preview page has drawn its map.
    static bool PreviewLoaded(CExportHtmlDlg& dlg) {
        return WaitFor(
            [&] {
                return browsertest::Eval(*dlg.Preview(), "!!(window.gvoMapView && gvoMapView.map())")
                    .toBool();
            },
            kWaitMs);
    }

    QApplication* app = testsupport::QtApp();
    exporttest::Fixture f;
    exporttest::FakeMedia media;
    wivObjList photos;
    ExportPageInputs in;
    ScriptedPrompts prompts;
};

TEST_F(ExportHtmlDlg, PreviewPlaceAndTheFolderRemovedOnClose) {
    std::u16string preview;
    {
        CExportHtmlDlg dlg(Writer());
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), "Export Html...");
        EXPECT_EQ(dlg.pos(), QPoint(200, 200));
        EXPECT_EQ(dlg.size(), QSize(900, 600));
        preview = dlg.PreviewPath();
        ASSERT_TRUE(std::filesystem::exists(writertest::U8(preview)));
        // Cancelling the save dialog keeps the export dialog open with its preview.
        Save(dlg);
        EXPECT_EQ(prompts.saveDialogs, 1);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(prompts.lastExtension, "htm");
    }
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(writertest::U8(preview)).parent_path()));
}

TEST_F(ExportHtmlDlg, SavedPagesAndArchives) {
    const std::string out = f.File("out") + "/";
    std::filesystem::create_directories(out);
    struct Case {
        const char* file;
        const char* assets;  // the asset folder beside it, or null for none
    };
    for (const Case& c : {Case{"Trip.mht", nullptr}, Case{"Trip.htm", "Trip.files"},
                          Case{"Trip.html", "Trip.files"}, Case{"Upper.HTM", "Upper.files"}}) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove_all(out + "Trip.files");
        CExportHtmlDlg dlg(Writer());
        dlg.show();
        ASSERT_TRUE(PreviewLoaded(dlg));
        prompts.savePaths.push_back(QString::fromStdString(out + c.file));
        Save(dlg);
        EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.back().toStdString();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        const std::string saved = testsupport::ReadBytes(out + c.file);
        if (c.assets) {
            EXPECT_NE(saved.find("gvoaMarkers"), std::string::npos);
            EXPECT_TRUE(std::filesystem::exists(out + c.assets + "/web/js/leaflet/leaflet.js"));
        } else {
            EXPECT_FALSE(std::filesystem::exists(out + "Trip.files"));
            // The archive holds the preview page and the photo copies it shows.
            EXPECT_NE(saved.find("Content-Type: multipart/related"), std::string::npos);
            EXPECT_NE(saved.find("preview.files/t" + std::to_string(f.photo1->m_id) + ".jpg"),
                      std::string::npos);
            EXPECT_NE(saved.find("Content-Type: image/jpeg"), std::string::npos);
        }
    }
}

TEST_F(ExportHtmlDlg, AFailedSaveIsShownAndTheDialogStaysOpen) {
    testsupport::WriteBytes(f.File("blocker"), "a file");
    for (const std::string& file :
         {f.File("blocker/Trip.htm"), f.File("Trip.txt"), f.File("blocker/Trip.mht")}) {
        SCOPED_TRACE(file);
        prompts.messages.clear();
        CExportHtmlDlg dlg(Writer());
        dlg.show();
        ASSERT_TRUE(PreviewLoaded(dlg));
        prompts.savePaths.push_back(QString::fromStdString(file));
        Save(dlg);
        EXPECT_EQ(prompts.messages.size(), 1u);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    EXPECT_EQ(testsupport::ReadBytes(f.File("blocker")), "a file");
}

// The engine opens a web archive without running its scripts: what the archive shows is the
// preview as it was drawn, so the markers and the lines must be in the document it keeps.
TEST_F(ExportHtmlDlg, TheArchiveOpensWithTheMarkersAndLinesAsDrawn) {
    const std::string archive = f.File("Trip.mht");
    {
        CExportHtmlDlg dlg(Writer());
        dlg.show();
        ASSERT_TRUE(PreviewLoaded(dlg));
        prompts.savePaths.push_back(QString::fromStdString(archive));
        Save(dlg);
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
    }
    QWebEnginePage page;
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
    page.load(QUrl::fromLocalFile(QString::fromStdString(archive)));
    ASSERT_TRUE(WaitFor([&] { return loaded; }, kWaitMs));
    QString html;
    bool got = false;
    page.toHtml([&](const QString& text) {
        html = text;
        got = true;
    });
    ASSERT_TRUE(WaitFor([&] { return got; }, kWaitMs));
    // Both placemarks with a position, one path for each of the two lines, and the photo.
    for (const wivObject_C* poi :
         {static_cast<wivObject_C*>(f.hut), static_cast<wivObject_C*>(f.bridge)}) {
        EXPECT_TRUE(html.contains(QStringLiteral("data-poi-id=\"%1\"").arg(poi->m_id)));
    }
    EXPECT_EQ(html.count("leaflet-marker-icon"), 2);
    EXPECT_EQ(html.count("<path"), 2);
    EXPECT_FALSE(html.contains("<canvas"));
    EXPECT_TRUE(html.contains(QStringLiteral("t%1.jpg").arg(f.photo1->m_id)));
}

}  // namespace
