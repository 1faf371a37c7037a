// The running tracker's web map makes destinations through the destination dialog: the page's
// add tool opens it, Cancel takes the new placemark away again, and a destination removed,
// undone and redone with the map edits' commands leaves the page and the destination list as
// the project is.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <memory>

#include "app/cmd_registry.h"
#include "app/options_store.h"
#include "base/json_reader.h"
#include "panels/destination_db.h"
#include "panels/ui/destination_prog_dlg.h"
#include "panels/ui/placemark_prop_dlg.h"
#include "store/objects/record_links.h"
#include "store/objects/store_lists.h"
#include "store/records/object_store.h"
#include "tests/fakes/fake_tile_server.h"
#include "tests/program/in_process_tracker.h"
#include "tests/store/store_test_util.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/ui/google_map_pane.h"
#include "webmap/ui/google_map_view.h"

namespace {

using apptest::InProcessTrackerTest;
using browsertest::kWaitMs;
using testsupport::WaitFor;

class DestinationsOnTheMapTest : public InProcessTrackerTest {
  protected:
    void SetUp() override {
        InProcessTrackerTest::SetUp();
        // The page's map library is copied into the built resources only; the web map takes
        // its folder when it is made, so it is settled before the start-up.
        SetProgramResourceFolder(apptest::BuildResources());
        Start({}, true);
        Opt_SetMapTileUrl(tiles.TileUrl().toStdU16String());
        auto* pane = dynamic_cast<CGoogleMapPane*>(Frame().Pane(FramePaneKind::kWebMap));
        ASSERT_NE(pane, nullptr);
        view = pane->View();
        db = CProjectMgr::g_PrjMgr().GetActiveDB();
        ASSERT_NE(db, nullptr);
        // The page written here, not one the start-up wrote before with the old tile address,
        // which the new page replaces (and with it what a test did on the old one).
        const QString before = view->GetCurrentUrl();
        pane->WriteMapPage();
        ASSERT_TRUE(WaitFor(
            [&] {
                return view->GetCurrentUrl() != before && browsertest::MapPageMade(*view);
            },
            kWaitMs));
    }

    QVariant Js(const QString& script) { return browsertest::Eval(*view->GetBrowser(), script); }
    bool MarkerShown(uint32_t id) {
        return Js(QStringLiteral("!!gvoMapView.marker(%1)").arg(id)).toBool();
    }

    // The user's add tool on the page, then a click on the map; answer closes the dialog.
    void AddThroughThePage(std::function<void(CDestinationProgDlg&)> answer) {
        bool answered = false;
        testsupport::WhenModal<CDestinationProgDlg>([&](CDestinationProgDlg& dialog) {
            answer(dialog);
            answered = true;
        });
        Js(QStringLiteral("document.querySelector('.gmv-tool-add-dest').click()"));
        Js(QStringLiteral("gvoMapView.map().fire('click', {latlng: L.latLng(47.01, 8.51)})"));
        ASSERT_TRUE(WaitFor([&] { return answered; }, kWaitMs));
    }

    int LivePlacemarks() { return storetest::LiveObjects(db->GetStore(), kKindPOI); }

    static std::vector<std::u16string> ListedNames() {
        std::vector<DestEntry*> entries;
        DestinationDB::Instance().ListEntries(entries);
        std::vector<std::u16string> names;
        for (const DestEntry* entry : entries) names.push_back(entry->GetName());
        return names;
    }

    // A map edit command as its text names it, with its JSON arguments.
    static cmdResult_S* Run(const char16_t* name, const std::u16string& args = u"{}") {
        quvoJsonReader_C reader;
        std::unique_ptr<quvoJsonValue_C> value(reader.ParseW(args.c_str(), int(args.size())));
        const cmdEntryFn entry = cmdRegistry_C::Instance().FindCommand(name);
        EXPECT_NE(entry, nullptr) << platform::ToUtf8(name);
        EXPECT_NE(value, nullptr);
        return entry && value ? entry(*value) : nullptr;
    }

    FakeTileServer tiles;
    CGoogleMapView* view = nullptr;
    wivProjectDB* db = nullptr;
};

// The dialog's own button of that role, clicked.
void Click(QDialog& dialog, QDialogButtonBox::ButtonRole role) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == role) return button->click();
    }
    ADD_FAILURE() << "no button of role " << role;
}

// The tracker's pages are written into its state folder (the working copy of the active
// project): a state folder named through ".." steps, as the web engine never shows it, still
// takes the page's commands.
class DestinationsOnTheMapThroughDotsTest : public DestinationsOnTheMapTest {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(tmp_.File("elsewhere"));
        state_ =
            std::make_unique<apptest::ScopedEnv>("XDG_STATE_HOME", tmp_.File("elsewhere/../state"));
        DestinationsOnTheMapTest::SetUp();
    }
    void TearDown() override {
        DestinationsOnTheMapTest::TearDown();
        state_.reset();
    }

    std::unique_ptr<apptest::ScopedEnv> state_;
};

TEST_F(DestinationsOnTheMapThroughDotsTest, TheAddToolOpensTheDestinationDialog) {
    ASSERT_TRUE(view->GetCurrentUrl().contains(QLatin1String("/state/")))
        << view->GetCurrentUrl().toStdString();
    AddThroughThePage([](CDestinationProgDlg& dialog) {
        dialog.NameEdit()->setText(QStringLiteral("Harbour"));
        Click(dialog, QDialogButtonBox::AcceptRole);
    });
    EXPECT_EQ(ListedNames(), std::vector<std::u16string>{u"Harbour"});
}

// One run of the tracker carries the whole story: its start-up with the page costs most of the
// time.
TEST_F(DestinationsOnTheMapTest, TheAddToolMakesOneCancelLeavesNoneAndUndoRedoAreFollowed) {
    const int before = LivePlacemarks();
    AddThroughThePage(
        [](CDestinationProgDlg& dialog) { Click(dialog, QDialogButtonBox::RejectRole); });
    testsupport::ServeEvents(200);
    EXPECT_EQ(LivePlacemarks(), before);
    EXPECT_TRUE(ListedNames().empty());

    AddThroughThePage([](CDestinationProgDlg& dialog) {
        dialog.NameEdit()->setText(QStringLiteral("Harbour"));
        Click(dialog, QDialogButtonBox::AcceptRole);
    });
    const int with = LivePlacemarks();
    EXPECT_EQ(with, before + 1);
    ASSERT_EQ(ListedNames(), std::vector<std::u16string>{u"Harbour"});
    std::vector<DestEntry*> entries;
    DestinationDB::Instance().ListEntries(entries);
    const uint32_t id = entries.front()->GetPoiId();
    EXPECT_NEAR(entries.front()->GetPoi()->fRealLati, 47.01, 1e-6);
    ASSERT_TRUE(WaitFor([&] { return MarkerShown(id); }, kWaitMs));

    const std::u16string placemark =
        u"{\"objectAry\": [{\"objectType\": \"placemark\", \"objectId\": " +
        platform::FromUtf8(std::to_string(id)) + u"}]}";
    ASSERT_NE(Run(u"removeObject", placemark), nullptr);
    EXPECT_EQ(LivePlacemarks(), with - 1);
    EXPECT_TRUE(ListedNames().empty());
    EXPECT_TRUE(WaitFor([&] { return !MarkerShown(id); }, kWaitMs));

    ASSERT_NE(Run(u"undo"), nullptr);
    EXPECT_EQ(LivePlacemarks(), with);
    EXPECT_EQ(ListedNames(), std::vector<std::u16string>{u"Harbour"});
    EXPECT_TRUE(WaitFor([&] { return MarkerShown(id); }, kWaitMs));

    ASSERT_NE(Run(u"redo"), nullptr);
    EXPECT_EQ(LivePlacemarks(), with - 1);
    EXPECT_TRUE(ListedNames().empty());
    EXPECT_TRUE(WaitFor([&] { return !MarkerShown(id); }, kWaitMs));
    EXPECT_TRUE(prompts_.messages.empty());
}

// A placemark added with the page's tool opens its property dialog: OK keeps it under the name
// given, Cancel takes it away. The Edit button of a placemark's balloon opens the dialog too.
TEST_F(DestinationsOnTheMapTest, APlacemarkOfThePageOpensItsPropertyDialog) {
    const int before = LivePlacemarks();
    const auto addWith = [&](bool ok) {
        bool answered = false;
        testsupport::WhenModal<CPlacemarkPropDlg>([&](CPlacemarkPropDlg& dialog) {
            dialog.findChild<QLineEdit*>(QString::number(CPlacemarkPropDlg::kNameId))
                ->setText(QStringLiteral("Spring"));
            Click(dialog, ok ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole);
            answered = true;
        });
        Js(QStringLiteral("document.querySelector('.gmv-tool-add-poi').click()"));
        Js(QStringLiteral("gvoMapView.map().fire('click', {latlng: L.latLng(47.02, 8.52)})"));
        ASSERT_TRUE(WaitFor([&] { return answered; }, kWaitMs));
        testsupport::ServeEvents(200);
    };
    addWith(false);
    EXPECT_EQ(LivePlacemarks(), before);
    addWith(true);
    ASSERT_EQ(LivePlacemarks(), before + 1);
    auto* spring = static_cast<wivPOI_C*>(wivStore_FirstObject(db->GetStore(), kKindPOI));
    while (spring && (spring->m_deleted || std::u16string(wivObj_GetName(spring)) != u"Spring"))
        spring = static_cast<wivPOI_C*>(wivStore_NextObject(db->GetStore(), spring));
    ASSERT_NE(spring, nullptr);
    const uint32_t id = spring->m_ownId;
    ASSERT_TRUE(WaitFor([&] { return MarkerShown(id); }, kWaitMs));

    bool opened = false;
    testsupport::WhenModal<CPlacemarkPropDlg>([&](CPlacemarkPropDlg& dialog) {
        opened = true;
        dialog.reject();
    });
    Js(QStringLiteral("gvoMapView.marker(%1).openPopup()").arg(id));
    ASSERT_TRUE(WaitFor(
        [&] { return Js(QStringLiteral("!!document.querySelector('.gmv-edit')")).toBool(); },
        kWaitMs));
    Js(QStringLiteral("document.querySelector('.gmv-edit').click()"));
    EXPECT_TRUE(WaitFor([&] { return opened; }, kWaitMs));
}

}  // namespace
