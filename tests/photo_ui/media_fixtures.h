// Helpers of the media pane tests: media files made by the test, a library of them, the player's
// page folder of each test, and looks into the page on display.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/program_resources.h"
#include "photo/media_file.h"
#include "photo/media_library.h"
#include "platform/utf16.h"
#include "store/projects/project_manager.h"
#include "tests/support/qt_app.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/ui/web_browser.h"

namespace mediatest {

// Generous: a 2-core machine under the sanitizers starts the engine slowly.
constexpr int kWaitMs = 60000;

// A mono 16-bit PCM WAV of a 440 Hz tone at 8000 samples a second.
inline void WriteWav(const std::string& path, double seconds) {
    const uint32_t samples = static_cast<uint32_t>(seconds * 8000);
    std::string bytes;
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    bytes += "RIFF";
    put(36 + samples * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        const double wave = std::sin(2 * M_PI * 440 * i / 8000.0);
        put(static_cast<uint32_t>(static_cast<int16_t>(8000 * wave)) & 0xFFFF, 2);
    }
    ASSERT_TRUE(testsupport::WriteBytes(path, bytes));
}

// A 2-second VP8 video of width x height made by vpxenc from frames drawn here (a grey ramp
// that moves). The browser goes by a file's content, not its name, so the video plays under
// any of the media kinds.
inline void MakeVideo(const std::string& path, int width, int height) {
    const std::string frames = path + ".y4m";
    std::string y4m = "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) +
                      " F12:1 Ip C420jpeg\n";
    for (int frame = 0; frame < 24; ++frame) {
        y4m += "FRAME\n";
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) y4m += static_cast<char>((x + y + frame * 8) & 0xFF);
        }
        y4m += std::string(static_cast<size_t>(width / 2 * (height / 2) * 2), '\x80');
    }
    ASSERT_TRUE(testsupport::WriteBytes(frames, y4m));
    ASSERT_EQ(testsupport::RunTool({"vpxenc", "--codec=vp8", "--quiet", "-o", path, frames}), 0);
    std::filesystem::remove(frames);
}

// The project's media files in the order added, as the photo library keeps them.
class FakeMediaLibrary : public MediaLibrary_A {
  public:
    CMediaFile* Add(const std::string& path, wivStore* store = nullptr) {
        files.push_back(
            std::make_unique<CMediaFile>(platform::FromUtf8(path), 0, 0, nullptr, store));
        Relink();
        return files.back().get();
    }
    void Clear() {
        current = nullptr;
        files.clear();
    }

    int32_t GetMediaCount() const override {
        ++counted;
        return static_cast<int32_t>(files.size());
    }
    CMediaFile* GetFirstMedia() override { return files.empty() ? nullptr : files[0].get(); }
    CMediaFile* GetCurMedia() const override { return current; }
    void SetCurMedia(CMediaFile* media) override { current = media; }
    void RemoveMedia(CMediaFile* media) override {
        if (current == media) current = media->GetNext() ? media->GetNext() : media->GetPrev();
        for (auto it = files.begin(); it != files.end(); ++it) {
            if (it->get() == media) {
                files.erase(it);
                break;
            }
        }
        Relink();
    }

    std::vector<std::unique_ptr<CMediaFile>> files;
    CMediaFile* current = nullptr;
    // How often the count was asked for: once each time a list is filled.
    mutable int counted = 0;

  private:
    void Relink() {
        for (size_t i = 0; i < files.size(); ++i) {
            files[i]->SetPrev(i > 0 ? files[i - 1].get() : nullptr);
            files[i]->SetNext(i + 1 < files.size() ? files[i + 1].get() : nullptr);
        }
    }
};

using browsertest::Eval;

// The file name of the page on display ("" before the first).
inline QString PageName(CWebBrowser2& browser) {
    return browser.GetDocument()->url().fileName();
}

// The pages a browser finished loading, so that a test waits for the load it caused rather than
// finding the page shown before. The player writes its pages under names it takes in turn, so
// two loads in a row are never of the same page.
class PageLoads {
  public:
    explicit PageLoads(CWebBrowser2& browser) : m_page(browser.GetDocument()) {
        QObject::connect(&browser, &CWebBrowser2::navigateComplete, &browser,
                         [this](const QUrl& url) { m_loads << url; });
        QObject::connect(browser.GetDocument(), &QWebEnginePage::loadingChanged, &browser,
                         [this](const QWebEngineLoadingInfo& info) {
                             m_log << QStringLiteral("%1:%2:%3")
                                          .arg(info.url().fileName())
                                          .arg(int(info.status()))
                                          .arg(info.errorCode());
                         });
    }
    // Every change of loading state so far, for failure messages.
    std::string Log() const { return m_log.join(' ').toStdString(); }
    // Waits for a load of a page whose name starts with the prefix, and forgets the loads up
    // to it. The engine now and then shows a page without reporting its load; a page of that
    // name on display, loaded and other than the one found last time, counts as well. A load
    // reported late for the page found last time counts for nothing.
    bool WaitFor(const QString& prefix) {
        int found = -1;
        bool shown = false;
        testsupport::WaitFor(
            [&] {
                for (int i = 0; i < m_loads.size() && found < 0; ++i) {
                    if (m_loads[i] != m_last && m_loads[i].fileName().startsWith(prefix)) found = i;
                }
                shown = !m_page->isLoading() && m_page->url() != m_last &&
                        m_page->url().fileName().startsWith(prefix);
                return found >= 0 || shown;
            },
            kWaitMs);
        if (found < 0 && !shown) return false;
        m_last = found >= 0 ? m_loads[found] : m_page->url();
        m_loads = found >= 0 ? m_loads.mid(found + 1) : QList<QUrl>();
        return true;
    }

  private:
    QWebEnginePage* m_page;
    QUrl m_last;
    QList<QUrl> m_loads;
    QStringList m_log;
};

// Whether the page on display is the one of the media file at the path and shows its cannot-play
// text in place of the player. The file is checked too: the page of the file shown before may
// still be on display, showing the same text.
inline bool ShowsCannotPlay(CWebBrowser2& browser, const std::string& mediaPath) {
    return Eval(browser, QStringLiteral("(function () { var t = document.getElementById("
                                        "'CannotPlay'); return !!t && !t.hidden && "
                                        "Player.style.display == 'none' ? "
                                        "decodeURIComponent(Player.src) : ''; })()"))
               .toString() == QString::fromStdString("file://" + mediaPath);
}

// Gives the page a user's key press, after which it may start playing, and waits until the page
// has it: the press travels to the page by another way than the scripts that follow, and on a
// busy machine a script may get there first.
inline void GiveUserActivation(CWebBrowser2& browser) {
    QWidget* input = QWebEngineView::forPage(browser.GetDocument())->focusProxy();
    ASSERT_NE(input, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(input, &press);
    QApplication::sendEvent(input, &release);
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
            return Eval(browser, QStringLiteral("navigator.userActivation.hasBeenActive")).toBool();
        },
        kWaitMs))
        << "the page never saw the key press";
}

// Every test: the application, the resources of the source tree, a workspace of its own (the
// player writes its pages into its "db.v2" folder) and a folder for the media files.
class MediaUiTest : public testing::Test {
  protected:
    void SetUp() override {
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
        ASSERT_EQ(CProjectMgr::g_PrjMgr().SetWorkspacePath(
                      platform::FromUtf8(workspace.File("Fyndel_Workspace"))),
                  0);
    }
    void TearDown() override { SetProgramResourceFolder(""); }

    std::string PageFolder() const { return workspace.File("Fyndel_Workspace/db.v2"); }
    // The names and times of the page files: what changes when a page is written.
    std::vector<std::string> PageFiles() const {
        std::vector<std::string> seen;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(PageFolder(), ec)) {
            seen.push_back(e.path().filename().string() + " " +
                           std::to_string(e.last_write_time().time_since_epoch().count()));
        }
        std::sort(seen.begin(), seen.end());
        return seen;
    }
    std::string File(const std::string& name) const { return media.File(name); }

    // First, so that the application exists before the widgets.
    QApplication* app = testsupport::QtApp();
    testsupport::TempFolder workspace;
    testsupport::TempFolder media;
};

}  // namespace mediatest
