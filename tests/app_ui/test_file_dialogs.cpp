// The program's file dialogs open in the folder the user last took a file or folder from, and
// before that in the user's documents folder, never inside the program's own workspace.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/ui/ui_prompts.h"
#include "platform/settings_files.h"
#include "platform/utf16.h"
#include "store/projects/project_manager.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"

namespace {

QString Canonical(const QString& folder) {
    return QFileInfo(folder).canonicalFilePath();
}

// Once the file dialog shows, notes the folder it opened in and lets the act close it.
void WhenDialogShown(QString* openedIn, std::function<void(QFileDialog&)> act) {
    testsupport::WhenModal<QFileDialog>([openedIn, act](QFileDialog& dialog) {
        *openedIn = Canonical(dialog.directory().absolutePath());
        act(dialog);
    });
}

}  // namespace

TEST(FileDialogs, OpenWhereTheUserLastWasElseInTheDocuments) {
    testsupport::QtApp();
    testsupport::TempFolder tmp;
    platform::UseSettingsFiles(tmp.File("settings.db"), "");
    // The documents folder as the desktop names it, the projects' workspace inside it.
    const std::string documents = std::string(std::getenv("HOME")) + "/Documents";
    std::filesystem::create_directories(documents);
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    manager.InitWorkspace(platform::FromUtf8(tmp.File("program")));
    ASSERT_EQ(manager.SetWorkspacePath(platform::FromUtf8(documents + "/Fyndel_Workspace")), 0);
    std::filesystem::create_directories(tmp.File("logs/day"));
    const std::string track = tmp.File("logs/track.gpx");
    ASSERT_TRUE(testsupport::WriteBytes(track, "<gpx/>"));
    const QString logs = Canonical(QString::fromStdString(tmp.File("logs")));
    ASSERT_FALSE(Canonical(QString::fromStdString(documents)).isEmpty());

    QString openedIn;
    WhenDialogShown(&openedIn, [&](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(track));
        static_cast<QDialog&>(dialog).accept();
    });
    int filterIndex = 0;
    EXPECT_EQ(Canonical(Prompts().OpenFile(nullptr, "GPX File(*.gpx)|*.gpx||", &filterIndex)),
              Canonical(QString::fromStdString(track)));
    EXPECT_EQ(openedIn, Canonical(QString::fromStdString(documents)));

    // The next dialogs of every kind open where that file was; a cancelled one changes nothing.
    WhenDialogShown(&openedIn, [](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(Prompts().SaveFile(nullptr, "GPX File(*.gpx)|*.gpx||", "gpx", "out.gpx").isEmpty());
    EXPECT_EQ(openedIn, logs);
    WhenDialogShown(&openedIn, [](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(Prompts().OpenFiles(nullptr, "GPX File(*.gpx)|*.gpx||").isEmpty());
    EXPECT_EQ(openedIn, logs);

    // A folder chosen is where the next dialog opens.
    WhenDialogShown(&openedIn, [&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(tmp.File("logs/day")));
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(Canonical(Prompts().ChooseFolder(nullptr, "Folder")),
              Canonical(QString::fromStdString(tmp.File("logs/day"))));
    EXPECT_EQ(openedIn, logs);
    WhenDialogShown(&openedIn, [](QFileDialog& dialog) { dialog.reject(); });
    Prompts().OpenFile(nullptr, "GPX File(*.gpx)|*.gpx||", nullptr);
    EXPECT_EQ(openedIn, Canonical(QString::fromStdString(tmp.File("logs/day"))));
    platform::UseSettingsFiles("", "");
}

// Each filter shows its patterns once, in lower and upper case: a description that names them
// in brackets already loses those, one whose brackets hold words keeps them.
TEST(FileDialogs, EachFilterShowsItsPatternsOnce) {
    testsupport::QtApp();
    const struct {
        const char* filter;
        QStringList shown;
    } cases[] = {
        {"KML File (*.kml)|*.kml||", {"KML File (*.kml *.KML)"}},
        {"GPX File(*.gpx)|*.gpx|NMEA0183 File(*.nmea)|*.nmea||",
         {"GPX File (*.gpx *.GPX)", "NMEA0183 File (*.nmea *.NMEA)"}},
        {"Destination File (*.dst)|*.dst|All Files|*.*||",
         {"Destination File (*.dst *.DST)", "All Files (*.*)"}},
        {"Icon File (BMP;PNG)|*.BMP;*.PNG||", {"Icon File (BMP;PNG) (*.bmp *.BMP *.png *.PNG)"}},
        {"(*.htm; *.html)|*.htm;*.html||", {"(*.htm *.HTM *.html *.HTML)"}},
    };
    for (const auto& c : cases) {
        QStringList shown;
        testsupport::WhenModal<QFileDialog>([&shown](QFileDialog& dialog) {
            shown = dialog.nameFilters();
            dialog.reject();
        });
        EXPECT_TRUE(Prompts().SaveFile(nullptr, c.filter, "kml", QString()).isEmpty());
        EXPECT_EQ(shown, c.shown) << c.filter;
    }
}
