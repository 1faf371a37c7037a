// The sport views walked through as a user walks them, in the tracker's window at 1024x700: the
// files of a watch's drive read with File > Read Device Log, the activities opened in View >
// Analysis and View > Statistics by the tabs and rows a user clicks, a ride cut on the map with
// Track > Split Track, merged again with Track > Merge Tracks and given back with the map's Undo.
// What the views show is judged against the files as the FIT format maker's decoder reads them;
// a control the walk needs that is hidden, disabled or cut at that size fails it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTimeZone>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/tab_page_wnds.h"
#include "app/ui/ui_prompts.h"
#include "app/undo_manager.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "base/ui/x_message_box.h"
#include "logger/ui/check_list_grid.h"
#include "logger/ui/dlg_read_log_and_photo.h"
#include "logger/ui/dlg_read_log_from_file.h"
#include "panels/ui/select_track_dlg.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"
#include "sport/ui/sport_graph_wnd.h"
#include "sportviews/ui/act_summary_prop_wnd.h"
#include "sportviews/ui/activity_laps_dlg.h"
#include "sportviews/ui/activity_page_dlg.h"
#include "sportviews/ui/activity_power_dlg.h"
#include "sportviews/ui/activity_summary_dlg.h"
#include "sportviews/ui/activity_tree_ctrl.h"
#include "sportviews/ui/best_efforts_wnd.h"
#include "sportviews/ui/power_curve_chart.h"
#include "sportviews/ui/statistics_page_dlg.h"
#include "sportviews/ui/statistics_work_area_dlg.h"
#include "sportviews/ui/xw_radio_button.h"
#include "store/objects/lap_values.h"
#include "tests/logger/device_files_dir.h"
#include "tests/logger/fit_builder.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/cut_texts.h"
#include "tests/support/format_decoders.h"
#include "tests/support/walk_through.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/map_viewport.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
// Why the user cannot use the control, once the scrolled pages it lies in are scrolled to it, as
// a user scrolls; "" where they can.
std::string Unusable(QWidget* control, QSize screen = testsupport::kWalkScreen) {
    for (QWidget* p = control ? control->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(p))
            scroll->ensureWidgetVisible(control, 0, 0);
    QCoreApplication::processEvents();
    return testsupport::Unusable(control, screen);
}

// The button under root whose caption reads text, or where it shows none (a tool button of an
// icon) whose tool tip does; null for none.
QAbstractButton* ButtonNamed(QWidget* root, const QString& text) {
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        const QString read = button->text().isEmpty() ? button->toolTip() : button->text();
        if (testsupport::ReadText(read) == text) return button;
    }
    return nullptr;
}

// Clicks the button where the user can; fails the test (and clicks nothing) where not.
bool ClickButton(QWidget* root, const QString& text) {
    QAbstractButton* button = ButtonNamed(root, text);
    const std::string why = button ? Unusable(button) : "no button \"" + text.toStdString() + "\"";
    if (!why.empty()) {
        ADD_FAILURE() << "the button \"" << text.toStdString() << "\" cannot be used: " << why;
        return false;
    }
    button->click();
    return true;
}

// Chooses the item of the window's menus the path reads where the user can; fails the test
// where not.
bool ChooseMenu(QMainWindow& window, const QStringList& path) {
    std::string why;
    QAction* item = testsupport::MenuItem(window.menuBar(), path, &why);
    if (!item) {
        ADD_FAILURE() << path.join(" > ").toStdString() << ": " << why;
        return false;
    }
    item->trigger();
    return true;
}

const QSize kSmallWindow(1024, 700);
const std::string kRide = "road-ride-laps-power.fit";

std::string SessionsDir() {
    return devicefiles::DeviceFilesDir() + "/sessions";
}

// 2010-07-04 08:00:00 UTC, and a day.
constexpr int64_t k2010 = 1278230400;
constexpr int64_t kDay = 86400;

// How long the made runs and rides last: past the longest best effort they are compared by
// (20 minutes of power), and no longer, so that they read quickly.
constexpr int kSportSeconds = 21 * 60;

// A FIT file of a run or a ride of kSportSeconds from the start, a record a second with the power
// given and, where asked, a heart rate; its session names its sport (1 running, 2 cycling).
std::string SportFile(int sport, int64_t start, int watts, bool heartRate) {
    using fittest::FitTime;
    fittest::FitBuilder b;
    b.Define(0, 0,
             {{0, 1, fittest::kEnum},
              {1, 2, fittest::kUint16},
              {3, 4, fittest::kUint32z},
              {4, 4, fittest::kUint32}})
        .Data(0, {4, 1, static_cast<uint32_t>(7000 + sport), FitTime(start)});
    std::vector<fittest::Field> fields = {{253, 4, fittest::kUint32},
                                          {0, 4, fittest::kSint32},
                                          {1, 4, fittest::kSint32},
                                          {7, 2, fittest::kUint16}};
    if (heartRate) fields.push_back({3, 1, fittest::kUint8});
    b.Define(1, 20, fields);
    for (int s = 0; s <= kSportSeconds; ++s) {
        std::vector<fittest::Value> values = {
            FitTime(start + s), fittest::Semicircles(47 + 0.00003 * s), fittest::Semicircles(8),
            static_cast<uint32_t>(watts)};
        if (heartRate) values.push_back(140);
        b.Data(1, values);
    }
    b.Define(2, 18,
             {{253, 4, fittest::kUint32},
              {2, 4, fittest::kUint32},
              {7, 4, fittest::kUint32},
              {8, 4, fittest::kUint32},
              {5, 1, fittest::kEnum}})
        .Data(2, {FitTime(start + kSportSeconds), FitTime(start), uint32_t{kSportSeconds} * 1000,
                  uint32_t{kSportSeconds} * 1000, static_cast<uint32_t>(sport)});
    return b.File();
}

class WalkSportViews : public InProcessTrackerTest {
  protected:
    // A watch's drive holding the files (each its bytes, under its name) in its activities
    // folder; the tracker started with its web engine, its window at 1024x700.
    void StartWithDrive(const std::vector<std::pair<std::string, std::string>>& files) {
        drive_ = tmp_.File("watch");
        const std::string folder = drive_ + "/GARMIN/Activities";
        fs::create_directories(folder);
        for (const auto& [name, bytes] : files) testsupport::WriteBytes(folder + "/" + name, bytes);
        drives_ = std::make_unique<ScopedEnv>("GTS_REMOVABLE_DRIVES", drive_);
        Start({}, true);
        Frame().resize(kSmallWindow);
        Frame().show();
        ASSERT_TRUE(testsupport::WaitFor([this] { return Frame().isVisible(); }, 10000));
        ASSERT_EQ(Frame().size(), kSmallWindow);
    }
    static std::string Bytes(const std::string& path) {
        const std::string bytes = testsupport::ReadBytes(path);
        EXPECT_FALSE(bytes.empty()) << path << " is missing (set DEVICE_FILES_DIR)";
        return bytes;
    }
    std::string DrivePath(const std::string& name) const {
        return drive_ + "/GARMIN/Activities/" + name;
    }

    // File > Read Device Log, as a user answers it: read the log only, the files of the drive
    // or, where a folder is given, of the folder the list's Dir button chooses, every file
    // ticked, OK.
    void ReadDeviceLog(const std::string& folder = "") {
        bool listed = false;
        testsupport::WhenModal<CDlgReadLogAndPhoto>(
            [](CDlgReadLogAndPhoto& dialog) { ClickButton(&dialog, "OK"); });
        testsupport::WhenModal<CDlgReadLogFromFile>([&](CDlgReadLogFromFile& dialog) {
            if (!folder.empty()) {
                prompts_.folder = QString::fromStdString(folder);
                if (!ClickButton(&dialog, "Dir")) {
                    dialog.reject();
                    return;
                }
            }
            listed = testsupport::WaitFor([&] { return dialog.IsDated() && dialog.IsMeasured(); },
                                          60000);
            CCheckListGridWnd* grid = dialog.Grid();
            if (grid->CheckedRows().size() != static_cast<size_t>(grid->topLevelItemCount()))
                grid->SetAllChecked(true);
            ClickButton(&dialog, "OK");
            if (dialog.isVisible()) dialog.reject();
        });
        ASSERT_TRUE(ChooseMenu(Frame(), {"File", "Read Device Log..."}));
        ASSERT_TRUE(listed);
    }

    CActivityPageDlg* Analysis() {
        EXPECT_TRUE(ChooseMenu(Frame(), {"View", "Analysis"}));
        return dynamic_cast<CActivityPageDlg*>(Frame().Pane(FramePaneKind::kActivityPage));
    }
    // Clicks the activity's row in the Analysis view's tree.
    void ChooseActivity(CActivityPageDlg& page, CSportTrack* activity) {
        CActivityTreeCtrl& tree = *page.Tree();
        QTreeWidgetItem* item = tree.ItemOf(activity);
        ASSERT_NE(item, nullptr);
        tree.scrollToItem(item);
        const QRect row = tree.visualItemRect(item);
        ASSERT_TRUE(tree.viewport()->rect().contains(row.center()));
        EXPECT_EQ(Unusable(&tree), "");
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, row.center());
        ASSERT_EQ(tree.GetSelectedActivity(), activity);
    }
    // Clicks the page's tab of the text; the page shown.
    static QWidget* OpenTab(QTabWidget& tabs, const QString& text) {
        for (int i = 0; i < tabs.count(); ++i) {
            if (testsupport::ReadText(tabs.tabText(i)) != text) continue;
            QTabBar* bar = tabs.tabBar();
            const QRect tab = bar->tabRect(i);
            EXPECT_TRUE(bar->isVisible() && bar->rect().contains(tab))
                << "the tab " << text.toStdString() << " is not whole in its bar";
            QTest::mouseClick(bar, Qt::LeftButton, {}, tab.center());
            EXPECT_EQ(tabs.currentIndex(), i);
            QCoreApplication::processEvents();
            return tabs.currentWidget();
        }
        ADD_FAILURE() << "no tab " << text.toStdString();
        return nullptr;
    }
    // The Summary page's text once it shows the activity: the page is emptied first, so that
    // the text read is of the page made for it, not of the one shown before.
    void ShowSummary(CActivityPageDlg& page, CSportTrack* activity) {
        OpenTab(*page.TabContainer(), "Summary");
        CActivityTreeCtrl& tree = *page.Tree();
        if (page.SummaryPage()->CurrentActivity() == activity) {
            // Another row first, so that the activity's page is made anew.
            QTreeWidgetItem* top = tree.topLevelItem(0);
            tree.scrollToItem(top);
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                              tree.visualItemRect(top).center());
        }
        browsertest::Eval(*page.SummaryPage()->SummaryWnd(), "document.body.innerHTML = ''");
        ChooseActivity(page, activity);
        OpenTab(*page.TabContainer(), "Summary");
    }
    static QString SummaryText(CActivitySummaryDlg& summary, CSportTrack* activity) {
        QString text;
        const QRegularExpression name(
            QStringLiteral("(^|\\s)") +
            QRegularExpression::escape(QString::fromStdU16String(activity->GetName())) +
            QStringLiteral("(\\s|$)"));
        EXPECT_TRUE(testsupport::WaitFor(
            [&] {
                // The whole page: one read while it is parsed may end above the figures.
                text = browsertest::Eval(*summary.SummaryWnd(),
                                         "document.readyState == 'complete' && document.body ? "
                                         "document.body.innerText : ''")
                           .toString();
                return name.match(text).hasMatch();
            },
            browsertest::kWaitMs))
            << name.pattern().toStdString();
        return text;
    }
    // The Summary's calories row: "1156.0 kcal", with what follows it on its line.
    static QString CaloriesRow(const QString& summary) {
        const QRegularExpressionMatch row =
            QRegularExpression(QStringLiteral("Calorie\\s+([^\\n]*)")).match(summary);
        return row.hasMatch() ? row.captured(1).trimmed() : QString();
    }

    std::vector<CSportTrack*> Activities() {
        CSportUser* user = CSportDB::Instance().GetActiveUser();
        return user ? user->GetActivities() : std::vector<CSportTrack*>();
    }

    std::string drive_;
    std::unique_ptr<ScopedEnv> drives_;
};

// --- The device's figures through split, merge and undo -------------------------------------

uint64_t StartOf(CSportTrack* activity) {
    uint64_t start = 0, end = 0;
    activity->GetStartEndTime(false, start, end);
    return start;
}

// The device's figures of a stretch as the store keeps them, against the decoder's of the file.
void ExpectFigures(const wivLapValues& ours, const testsupport::DecodedSpan& file,
                   const std::string& what) {
    SCOPED_TRACE(what);
    const auto same = [](double kept, const std::optional<double>& given, double scale,
                         const char* name) {
        if (!given) {
            EXPECT_LT(kept, 0) << name;
        } else {
            EXPECT_NEAR(kept, *given * scale, 1e-6 * std::max(1.0, *given * scale)) << name;
        }
    };
    same(ours.elapsed, file.elapsedTime, 1, "elapsed");
    same(ours.timer, file.timerTime, 1, "timer");
    same(ours.distance, file.distance, 1, "distance");
    same(ours.avgHeartRate, file.avgHeartRate, 1, "average heart rate");
    same(ours.maxHeartRate, file.maxHeartRate, 1, "highest heart rate");
    same(ours.avgCadence, file.avgCadence, 1, "average cadence");
    same(ours.maxCadence, file.maxCadence, 1, "highest cadence");
    same(ours.avgPower, file.avgPower, 1, "average power");
    same(ours.maxPower, file.maxPower, 1, "highest power");
    same(ours.normPower, file.normalizedPower, 1, "normalized power");
    same(ours.avgSpeed, file.avgSpeed, 3.6, "average speed");
    same(ours.maxSpeed, file.maxSpeed, 3.6, "highest speed");
    same(ours.ascent, file.ascent, 1, "ascent");
    same(ours.calories, file.calories, 1, "calories");
}

void ExpectAsTheFile(CSportTrack* activity, const testsupport::DecodedFile& file) {
    ASSERT_NE(activity, nullptr);
    const std::vector<wivLapValues> sessions = activity->GetLaps(kLapSession);
    ASSERT_EQ(sessions.size(), file.sessions.size());
    for (size_t i = 0; i < sessions.size(); ++i)
        ExpectFigures(sessions[i], file.sessions[i], "session " + std::to_string(i + 1));
    const std::vector<wivLapValues> laps = activity->GetLaps(kLapLap);
    ASSERT_EQ(laps.size(), file.laps.size());
    for (size_t i = 0; i < laps.size(); ++i)
        ExpectFigures(laps[i], file.laps[i], "lap " + std::to_string(i + 1));
    EXPECT_TRUE(activity->GetLaps(static_cast<uint8_t>(kLapSession | kLapCutWhole)).empty());
    EXPECT_TRUE(activity->GetLaps(static_cast<uint8_t>(kLapLap | kLapCutWhole)).empty());
    EXPECT_EQ(activity->GetCalories(), *file.sessions[0].calories);
    EXPECT_FALSE(activity->IsCaloriesShare());
}

// The ride of a bike computer read from the watch's drive, as its maker's decoder reads it, and
// cut on the map 40 minutes in, in its first lap.
class WalkSplitRide : public WalkSportViews {
  protected:
    void SetUp() override {
        WalkSportViews::SetUp();
        const std::string path = SessionsDir() + "/" + kRide;
        file_ = testsupport::DecodeFitFile(path, testsupport::Keep::kShared);
        ASSERT_EQ(file_.problem, "");
        ASSERT_EQ(file_.sessions.size(), 1u);
        ASSERT_TRUE(file_.sessions[0].calories);
        kcal_ = *file_.sessions[0].calories;
        StartWithDrive({{kRide, Bytes(path)}});
        ReadDeviceLog();
        ASSERT_EQ(Activities().size(), 1u);
        ride_ = Activities()[0];
        ExpectAsTheFile(ride_, file_);
    }

    // The Summary of the activity in the Analysis view shows the device's calories alone.
    void ExpectTheDevicesCalories(CSportTrack* activity) {
        CActivityPageDlg* page = Analysis();
        ASSERT_NE(page, nullptr);
        ShowSummary(*page, activity);
        EXPECT_EQ(CaloriesRow(SummaryText(*page->SummaryPage(), activity)),
                  QString::number(kcal_, 'f', 1) + QStringLiteral(" kcal"));
    }

    // The map, at the ride's point 40 minutes in: clicked, and cut there with Track > Split
    // Track. The parts in time order.
    void SplitOnTheMap() {
        ASSERT_TRUE(ChooseMenu(Frame(), {"View", "Tour"}));
        map_ = dynamic_cast<CMainAreaMapWnd*>(Doc().MapPages().GetActiveMapWnd());
        ASSERT_NE(map_, nullptr);
        CMainAreaMapWnd* map = map_;
        Frame().MapTabs()->setCurrentWidget(map);
        ASSERT_TRUE(testsupport::WaitFor([map] { return map->isVisible(); }, 10000));
        wivLine_C* line = GetSportLogLink()->GetLine(ride_);
        ASSERT_NE(line, nullptr);
        const uint64_t start = StartOf(ride_);
        wivWayPoint_C* at = wivLine_GetFirstWayPoint(line);
        for (; at; at = wivWayPoint_GetNext(at, kLevelNone)) {
            uint32_t high = 0, low = 0;
            if (!wivWayPoint_GetLogData(at, &high, &low, nullptr)) continue;
            const uint64_t time = uint64_t{high} << 32 | low;
            if (time >= start + uint64_t{2400} * kTicksPerSecond && wivWayPoint_GetLevel(at) >= 0 &&
                wivWayPoint_GetLevel(at) <= 17)
                break;
        }
        ASSERT_NE(at, nullptr);
        const wivGeoPos pos = wivWayPoint_GetGeoPos(at);
        map->SetViewRect(nullptr);
        MapViewport::Instance().SetView(pos.lon, pos.lat, 17, map->width(), map->height());
        map->Invalidate();
        // The map as it shows there, its objects drawn where a click finds them.
        map->repaint();
        QCoreApplication::processEvents();
        const QPoint where = map->GeoToScreen(pos);
        ASSERT_TRUE(map->rect().contains(where));
        // Hover, press and release, as a hand clicks.
        for (const QEvent::Type type :
             {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButton button =
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, QPointF(where), QPointF(map->mapToGlobal(where)), button, held,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(map, &event);
        }
        Frame().UpdateCommandUI();
        ASSERT_TRUE(ChooseMenu(Frame(), {"Track", "Split Track"}));
        ASSERT_EQ(Activities().size(), 2u);
        first_ = Activities()[0];
        second_ = Activities()[1];
        if (StartOf(second_) < StartOf(first_)) std::swap(first_, second_);
        EXPECT_GT(StartOf(second_), start + uint64_t{2400} * kTicksPerSecond);
    }

    testsupport::DecodedFile file_;
    double kcal_ = 0;
    CSportTrack* ride_ = nullptr;
    CMainAreaMapWnd* map_ = nullptr;
    CSportTrack* first_ = nullptr;
    CSportTrack* second_ = nullptr;
};

// Cut in its first lap, each part holds its share of the device's calories, marked as ours, and
// its piece of the lap cut through: the first part's ends at the cut, the second part's Laps
// page starts there.
TEST_F(WalkSplitRide, EachPartHoldsItsShareOfTheCaloriesAndItsPieceOfTheLap) {
    ExpectTheDevicesCalories(ride_);
    SplitOnTheMap();
    ASSERT_NE(second_, nullptr);
    const uint64_t cutAt = StartOf(second_);
    CActivityPageDlg* page = Analysis();
    ASSERT_NE(page, nullptr);
    double shares = 0;
    for (CSportTrack* part : {first_, second_}) {
        SCOPED_TRACE(platform::ToUtf8(part->GetName()));
        ShowSummary(*page, part);
        const QString row = CaloriesRow(SummaryText(*page->SummaryPage(), part));
        EXPECT_TRUE(row.contains(QStringLiteral("ours"))) << row.toStdString();
        EXPECT_FALSE(row.contains(QStringLiteral("device"))) << row.toStdString();
        shares += row.section(QLatin1Char(' '), 0, 0).toDouble();
        EXPECT_TRUE(part->IsCaloriesShare());
        auto* laps = dynamic_cast<CActivityLapsDlg*>(OpenTab(*page->TabContainer(), "Laps"));
        ASSERT_NE(laps, nullptr);
        QTreeWidget* table = laps->findChild<QTreeWidget*>();
        ASSERT_NE(table, nullptr);
        ASSERT_GT(table->topLevelItemCount(), 0);
        // The first part's first lap ends at the cut; the second part's first row starts there.
        QTreeWidgetItem* row0 = table->topLevelItem(0);
        if (part == first_) {
            EXPECT_EQ(row0->data(0, Qt::UserRole + 1).toULongLong(), cutAt);
        } else {
            EXPECT_EQ(row0->data(0, Qt::UserRole).toULongLong(), cutAt);
        }
    }
    EXPECT_NEAR(shares, kcal_, 0.1 + 1e-9);
    EXPECT_NEAR(first_->GetCalories() + second_->GetCalories(), kcal_, 1e-6);
}

// The two parts merged again with Track > Merge Tracks: the ride as the file has it, the
// Summary showing the device's calories once; the map's Undo gives back the two parts with their
// shares, then the ride as it was read.
TEST_F(WalkSplitRide, MergeAndUndoGiveBackEveryFigureTheRideFileGives) {
    SplitOnTheMap();
    ASSERT_NE(second_, nullptr);
    testsupport::WhenModal<CSelectTrackDlg>([](CSelectTrackDlg& dialog) {
        for (int row = 0; row < dialog.Grid()->RowCount(); ++row)
            dialog.Grid()->SetChecked(row, true);
        ClickButton(&dialog, "OK");
        if (dialog.isVisible()) dialog.reject();
    });
    ASSERT_TRUE(ChooseMenu(Frame(), {"Track", "Merge Tracks..."}));
    ASSERT_EQ(Activities().size(), 1u);
    ExpectAsTheFile(Activities()[0], file_);
    ExpectTheDevicesCalories(Activities()[0]);

    // The map's Undo: the two parts, then the ride as it was read.
    ASSERT_TRUE(ChooseMenu(Frame(), {"View", "Tour"}));
    Frame().MapTabs()->setCurrentWidget(map_);
    ASSERT_TRUE(ClickButton(map_, "Undo"));
    ASSERT_EQ(Activities().size(), 2u);
    double undone = 0;
    for (CSportTrack* part : Activities()) {
        EXPECT_TRUE(part->IsCaloriesShare());
        undone += part->GetCalories();
    }
    EXPECT_NEAR(undone, kcal_, 1e-6);
    ASSERT_TRUE(ClickButton(map_, "Undo"));
    ASSERT_EQ(Activities().size(), 1u);
    ExpectAsTheFile(Activities()[0], file_);
    ExpectTheDevicesCalories(Activities()[0]);
}

// --- The report, copies, the Power page and the best efforts ---------------------------------

// The prompts the test answers, but for the messages of which shown says so: those show in the
// program's own message box, for the test to look at and answer as a user does. The test's
// prompts answer again once it ends.
class ShowingPrompts : public UiPrompts {
  public:
    ShowingPrompts(ScriptedPrompts& scripted, std::function<bool(const QString&)> shown)
        : scripted_(scripted), shown_(std::move(shown)) {
        SetPrompts(this);
    }
    ~ShowingPrompts() override { SetPrompts(&scripted_); }
    int Message(QWidget* owner, const QString& text, uint32_t style,
                const QString& caption) override {
        if (!shown_(text)) return scripted_.Message(owner, text, style, caption);
        scripted_.messages.push_back(text);
        const QString title = caption.isEmpty() ? QStringLiteral("Reading") : caption;
        return XMessageBox(owner, reinterpret_cast<const char16_t*>(text.utf16()),
                           reinterpret_cast<const char16_t*>(title.utf16()), style, nullptr);
    }
    QStringList OpenFiles(QWidget* owner, const QString& filter) override {
        return scripted_.OpenFiles(owner, filter);
    }
    QString OpenFile(QWidget* owner, const QString& filter, int* filterIndex) override {
        return scripted_.OpenFile(owner, filter, filterIndex);
    }
    QString SaveFile(QWidget* owner, const QString& filter, const QString& extension,
                     const QString& fileName) override {
        return scripted_.SaveFile(owner, filter, extension, fileName);
    }
    QString ChooseFolder(QWidget* owner, const QString& title) override {
        return scripted_.ChooseFolder(owner, title);
    }
    bool PrintDialog(QWidget* owner, QPrinter& printer) override {
        return scripted_.PrintDialog(owner, printer);
    }
    bool PageSetup(QWidget* owner, QPrinter& printer) override {
        return scripted_.PageSetup(owner, printer);
    }
    void PrintPreview(QWidget* owner, QPrinter& printer,
                      const std::function<void(QPrinter&)>& paint) override {
        scripted_.PrintPreview(owner, printer, paint);
    }

  private:
    ScriptedPrompts& scripted_;
    std::function<bool(const QString&)> shown_;
};

// A drive of seventy files read at once: the ride, a copy of it and 68 walks of other days.
// The copy is the same activity, read once, and the one report says so; the report's box, taller
// in lines than the screen, stays on the screen with its OK button, which ends it.
TEST_F(WalkSportViews, SeventyFilesAndACopyGiveOneReportThatSaysSo) {
    const std::string ride = Bytes(SessionsDir() + "/" + kRide);
    std::vector<std::pair<std::string, std::string>> files = {{kRide, ride},
                                                              {"ride-copy.fit", ride}};
    for (int i = 0; i < 68; ++i) {
        const std::string day = QDateTime::fromSecsSinceEpoch(k2010 + i * kDay, QTimeZone::utc())
                                    .toString(Qt::ISODate)
                                    .toStdString();
        const std::string later =
            QDateTime::fromSecsSinceEpoch(k2010 + i * kDay + 600, QTimeZone::utc())
                .toString(Qt::ISODate)
                .toStdString();
        files.push_back({"walk-" + std::to_string(i + 1) + ".gpx",
                         "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"test\" "
                         "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>"
                         "<trkpt lat=\"47.1\" lon=\"8.1\"><time>" +
                             day + "</time></trkpt><trkpt lat=\"47.11\" lon=\"8.1\"><time>" +
                             later + "</time></trkpt></trkseg></trk></gpx>"});
    }
    StartWithDrive(files);
    // Seventy files: the program asks whether to go on with so many, and the user does.
    prompts_.answers = {kXmbIdYes};
    const ShowingPrompts showing(prompts_, [](const QString& text) {
        return text.contains(QStringLiteral(": the same activity as "));
    });
    bool looked = false;
    // The box of the report: the modal window that shows its text.
    testsupport::PollDuringTest([&looked] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        const QList<QLabel*> labels = modal ? modal->findChildren<QLabel*>() : QList<QLabel*>();
        const bool report = std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
            return label->text().contains(QStringLiteral(": the same activity as "));
        });
        if (!report) return false;
        QDialog& box = *modal;
        looked = true;
        const QRect screen = box.screen()->availableGeometry();
        // No taller than the screen, its OK button on it: the lines scroll.
        EXPECT_LE(box.frameGeometry().height(), screen.height());
        EXPECT_NE(box.findChild<QScrollArea*>(), nullptr);
        QAbstractButton* ok = ButtonNamed(&box, "OK");
        EXPECT_TRUE(ok && screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
        EXPECT_EQ(ok ? Unusable(ok, screen.size()) : "missing", "");
        if (ok) ok->click();
        if (box.isVisible()) box.reject();
        return true;
    });
    ReadDeviceLog();
    EXPECT_TRUE(looked);
    ASSERT_EQ(prompts_.messages.size(), 2u);
    const QString report = prompts_.messages[1];
    // A line for each of the seventy files; the one read second of the two copies is the
    // activity of the one read first (the list orders them as it will).
    const QString original = QString::fromStdString(DrivePath(kRide));
    const QString copy = QString::fromStdString(DrivePath("ride-copy.fit"));
    const QString same = QStringLiteral(": the same activity as ");
    EXPECT_NE(report.contains(copy + same + original), report.contains(original + same + copy))
        << report.toStdString();
    for (const auto& [name, bytes] : files)
        EXPECT_TRUE(report.contains(QString::fromStdString(DrivePath(name)) + QLatin1Char(':')))
            << name;
    // The walks are track logs, no activities: the ride is the one activity, once.
    ASSERT_EQ(Activities().size(), 1u);
    const QString read = report.contains(copy + same) ? QStringLiteral("road-ride-laps-power")
                                                      : QStringLiteral("ride-copy");
    EXPECT_EQ(QString::fromStdU16String(Activities()[0]->GetName()), read);
    // The ride once in the Analysis view's tree, and no event of two legs made of it.
    CActivityPageDlg* page = Analysis();
    ASSERT_NE(page, nullptr);
    QStringList labels;
    for (QTreeWidgetItemIterator it(page->Tree()); *it; ++it) labels << (*it)->text(0);
    EXPECT_EQ(labels.count(read), 1) << labels.join(u',').toStdString();
    EXPECT_FALSE(labels.join(u',').contains(QStringLiteral("MultiSport")));
}

// At 1024x700: the Power page's Thresholds button and its best efforts whole, the Summary's side
// chart with both its axes; a ride without heart rate says so where its zones would be; and the
// Statistics' best efforts over all types are each sport's own: a run's power is no rider's best.
TEST_F(WalkSportViews, ThePowerPageAndTheBestEffortsAt1024x700) {
    StartWithDrive({{kRide, Bytes(SessionsDir() + "/" + kRide)},
                    {"run-with-power.fit", SportFile(1, k2010, 420, true)},
                    {"ride-without-heart-rate.fit", SportFile(2, k2010 + kDay, 150, false)}});
    ReadDeviceLog();
    ASSERT_EQ(Activities().size(), 3u);
    CSportTrack *ride = nullptr, *run = nullptr, *noHeart = nullptr;
    for (CSportTrack* activity : Activities()) {
        if (activity->GetSportType() == CSportObj::Running)
            run = activity;
        else if (activity->GetHighHeartRate() > 0)
            ride = activity;
        else
            noHeart = activity;
    }
    ASSERT_NE(ride, nullptr);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(noHeart, nullptr);

    CActivityPageDlg* page = Analysis();
    ASSERT_NE(page, nullptr);
    ChooseActivity(*page, ride);
    // The Summary's side chart: the speed on its left axis, the height on its right one.
    OpenTab(*page->TabContainer(), "Summary");
    CSportGraphWnd* chart = page->SummaryPage()->GraphWnd();
    ASSERT_TRUE(testsupport::WaitFor([chart] { return !chart->Model().Samples().empty(); }, 10000));
    int right = 0;
    for (const testsupport::PaintedText& text : testsupport::PaintedTexts(chart))
        if (text.rect.left() > chart->width() - 45 && !text.text.trimmed().isEmpty()) ++right;
    EXPECT_GE(right, 2) << chart->width() << "x" << chart->height();
    EXPECT_EQ(Unusable(chart), "");
    EXPECT_EQ(testsupport::CutTexts(chart), std::vector<std::string>{});

    auto* power = dynamic_cast<CActivityPowerDlg*>(OpenTab(*page->TabContainer(), "Power"));
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(Unusable(power->ThresholdsButton()), "");
    EXPECT_EQ(Unusable(power->Bests()), "");
    EXPECT_GT(power->Bests()->rowCount(), 0);
    EXPECT_FALSE(power->NoHeartRate()->isVisible());
    // The best curve of all time is the rides': the run's 420 W are no rider's.
    ASSERT_FALSE(power->Chart()->Curves().empty());
    for (const CurvePoint& point : power->Chart()->Curves()[0].points)
        EXPECT_LT(point.watts, 420) << point.seconds;
    ChooseActivity(*page, noHeart);
    EXPECT_EQ(Unusable(power->NoHeartRate()), "");
    EXPECT_EQ(power->NoHeartRate()->text(), QStringLiteral("The activity recorded no heart rate."));
    EXPECT_FALSE(power->HeartRateZones()->isVisible());

    // View > Statistics, all of the user's years, over every sport type: Best Efforts.
    ASSERT_TRUE(ChooseMenu(Frame(), {"View", "Statistics"}));
    auto* statistics = Frame().findChild<CStatisticsPageDlg*>();
    ASSERT_NE(statistics, nullptr);
    QAbstractButton* all = statistics->PeriodButton(CStatisticsPageDlg::kAllPeriods);
    EXPECT_EQ(Unusable(all), "");
    all->click();
    CBestEffortsWnd* bests = statistics->WorkArea()->Bests();
    ASSERT_EQ(OpenTab(*statistics->WorkArea()->ViewTabs(), "Best Efforts"), bests);
    // Each sport under its name: Cycling's 5 s best is a ride's, Running's the run's.
    QString sport;
    std::map<QString, CSportTrack*> bestFive;
    for (int row = 0; row < bests->rowCount(); ++row) {
        const QString name = bests->item(row, 0)->text();
        if (bests->columnSpan(row, 0) > 1)
            sport = name;
        else if (name == QStringLiteral("Best 5 s power"))
            bestFive[sport] = bests->ActivityOfRow(row);
    }
    ASSERT_EQ(bestFive.size(), 2u);
    EXPECT_EQ(bestFive.begin()->second->GetSportType(), CSportObj::Cycling);
    EXPECT_EQ(bestFive.rbegin()->second, run);
    EXPECT_EQ(testsupport::CutTexts(bests), std::vector<std::string>{});
}

// --- Every session's timer on every page, as its device counted it ---------------------------

// The FIT files of the device files' folders go in parts by the work of their read, each part a
// folder the user reads: a file costs as much as a quarter of a megabyte of records more, besides
// its size (the pages of its sessions, the list's look at it).
constexpr int kTimerParts = 5;
constexpr uintmax_t kCostOfAFile = 256 * 1024;

constexpr double kFileTimeOf1970 = 11644473600.0;

double SecondsOf(uint64_t fileTime) {
    return static_cast<double>(fileTime) / kTicksPerSecond - kFileTimeOf1970;
}

// A clock's text, "1:02:03", "02:03" or "2:03" at its start, in seconds; none where it reads no
// clock.
std::optional<double> ClockSeconds(const QString& text) {
    const QRegularExpressionMatch clock =
        QRegularExpression(QStringLiteral("^\\s*(?:(\\d+):)?(\\d+):(\\d\\d)\\b")).match(text);
    if (!clock.hasMatch()) return std::nullopt;
    return clock.captured(1).toDouble() * 3600 + clock.captured(2).toDouble() * 60 +
           clock.captured(3).toDouble();
}

// A session a file gives its timer time of, as the maker's decoder reads it.
struct TimedSession {
    std::string file;
    double start = 0;
    double end = 0;
    double timer = 0;
};

class WalkDeviceTimer : public WalkSportViews, public testing::WithParamInterface<int> {};

// A folder of device files read with File > Read Device Log, chosen with the list's Dir button:
// of each session whose message gives its timer time, the activity's Summary shows it as its
// Timer Time, the laps of its Laps page add up to it (each row shown to the second), and its
// Power page counts its figures over it, to a second; every page the walk reads is whole at
// 1024x700.
TEST_P(WalkDeviceTimer, EveryPageShowsTheTimerOfTheSessionAsItsDeviceCounted) {
    std::vector<std::pair<uintmax_t, fs::path>> byWork;
    for (const fs::path& file : devicefiles::AllDeviceFiles())
        if (file.extension() == ".fit")
            byWork.emplace_back(fs::file_size(file) + kCostOfAFile, file);
    ASSERT_FALSE(byWork.empty()) << "no FIT files in " << devicefiles::DeviceFilesDir()
                                 << " nor in " << devicefiles::SportFilesDir()
                                 << " (set DEVICE_FILES_DIR)";
    const std::vector<fs::path> files =
        devicefiles::ItemsOfPart(std::move(byWork), kTimerParts, static_cast<size_t>(GetParam()));
    const std::string folder = tmp_.File("device files");
    fs::create_directories(folder);
    std::vector<TimedSession> sessions;
    for (size_t i = 0; i < files.size(); ++i) {
        const testsupport::DecodedFile decoded =
            testsupport::DecodeFitFile(files[i].string(), testsupport::Keep::kShared);
        ASSERT_EQ(decoded.problem, "") << files[i].string();
        // Two folders may hold files of one name.
        const std::string name = std::to_string(i + 1) + "-" + files[i].filename().string();
        fs::copy_file(files[i], folder + "/" + name);
        const std::vector<testsupport::DecodedSpan> spans =
            testsupport::StretchesAsTheFileSays(decoded, decoded.sessions);
        for (const testsupport::DecodedSpan& span : spans)
            if (span.start && span.end && span.timerTime)
                sessions.push_back({name, *span.start, *span.end, *span.timerTime});
    }
    StartWithDrive({});
    ReadDeviceLog(folder);
    CActivityPageDlg* page = Analysis();
    ASSERT_NE(page, nullptr);
    for (const TimedSession& session : sessions) {
        std::ostringstream what;
        what << session.file << ", session at " << std::fixed << session.start << " (timer "
             << session.timer << " s)";
        SCOPED_TRACE(what.str());
        // The session's activity: the one that starts within it.
        CSportTrack* activity = nullptr;
        for (CSportTrack* each : Activities()) {
            const double at = SecondsOf(StartOf(each));
            if (each->GetLineQuietly() && at >= session.start - 1 && at <= session.end)
                activity = each;
        }
        if (!activity) {
            ADD_FAILURE() << "no activity";
            continue;
        }
        ShowSummary(*page, activity);
        const QRegularExpressionMatch row =
            QRegularExpression(QStringLiteral("Timer Time\\s+([^\\n]*)"))
                .match(SummaryText(*page->SummaryPage(), activity));
        const std::optional<double> summary = ClockSeconds(row.captured(1));
        ASSERT_TRUE(summary) << row.captured(0).toStdString();
        EXPECT_NEAR(*summary, session.timer, 1) << "Summary";

        auto* laps = dynamic_cast<CActivityLapsDlg*>(OpenTab(*page->TabContainer(), "Laps"));
        ASSERT_NE(laps, nullptr);
        ASSERT_EQ(laps->CurrentActivity(), activity);
        QTreeWidget* table = laps->Table();
        EXPECT_EQ(Unusable(table), "");
        int timer = -1;
        for (int c = 0; c < table->columnCount(); ++c)
            if (!table->isColumnHidden(c) &&
                table->headerItem()->text(c) == QStringLiteral("Timer"))
                timer = c;
        ASSERT_GE(timer, 0) << "no Timer column";
        // Rows of the device's laps where the file gives them; splits of our own are no laps of
        // its timer.
        if (table->headerItem()->text(0) == QStringLiteral("Lap")) {
            double together = 0;
            for (int r = 0; r < table->topLevelItemCount(); ++r) {
                const QString cell = table->topLevelItem(r)->text(timer);
                const std::optional<double> seconds = ClockSeconds(cell);
                EXPECT_TRUE(seconds) << "lap " << r + 1 << ": " << cell.toStdString();
                together += seconds.value_or(0);
            }
            // Each row shows its lap's timer to the nearest second.
            EXPECT_NEAR(together, session.timer, 1 + 0.5 * table->topLevelItemCount())
                << "Laps page";
        }

        auto* power = dynamic_cast<CActivityPowerDlg*>(OpenTab(*page->TabContainer(), "Power"));
        ASSERT_NE(power, nullptr);
        ASSERT_EQ(power->CurrentActivity(), activity);
        EXPECT_EQ(Unusable(power->Figures()), "");
        // The figures the page shows (the load, the share of the timer with power) count this.
        EXPECT_NEAR(activity->GetEffort().timerSeconds, session.timer, 1) << "Power page";
    }
    std::cout << files.size() << " files, " << sessions.size() << " sessions judged\n";
}

INSTANTIATE_TEST_SUITE_P(Part, WalkDeviceTimer, testing::Range(0, kTimerParts));

}  // namespace
}  // namespace apptest
