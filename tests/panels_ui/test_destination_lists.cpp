// The destination grid, the selection, category and route dialogs driven through their widgets:
// what the grid shows and writes and announces, the header check box, the category names
// checked before any is stored, and the route dialog's names, moves and selections.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_profile.h"
#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "panels/gpx_poi_fields.h"
#include "panels/ui/dest_grid_list_wnd.h"
#include "panels/ui/dest_list_dlg.h"
#include "panels/ui/edit_category_dlg.h"
#include "panels/ui/finder_list_dlg.h"
#include "panels/ui/glyph_box_renderer.h"
#include "panels/ui/gpx_list_texts.h"
#include "panels/ui/route_prop_dlg.h"
#include "panels/ui/select_dest_item_dlg.h"
#include "store/objects/field_value.h"
#include "store/records/object_store.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/panels/destination_fixture.h"
#include "tests/support/qt_app.h"

namespace {

using Grid = CDestGridListWnd;

// The bus's events 8 and 12 while it lives: "8|placemark id|flag|sender",
// "12|operation|placemark id|sender".
class BusLog {
  public:
    // Both kinds share one list in order of arrival, so comparing the whole list also proves that
    // nothing else was announced.
    std::vector<std::string> events;

  private:
    // An event without an object is written with id 0, so the handler does not dereference a null
    // pointer.
    void OnSelect(const EvtObjectSelect& select, int32_t sender) {
        events.push_back("8|" + std::to_string(select.object ? select.object->m_ownId : 0) + "|" +
                         std::to_string(select.selected) + "|" + std::to_string(sender));
    }
    void OnDBModified(const EvtDBModified& change, int32_t sender) {
        events.push_back("12|" + std::to_string(change.operation) + "|" +
                         std::to_string(change.object ? change.object->m_ownId : 0) + "|" +
                         std::to_string(sender));
    }
    // Declared after events, so it is destroyed first and no handler can run on a vector that is
    // already gone. It holds this, so a BusLog has to stay where it was built.
    CEventListener<&BusLog::OnSelect, &BusLog::OnDBModified> m_events{this};
};

class DestinationListTest : public desttest::DestinationTest {
  protected:
    // The application object comes first because widgets and pixmaps need it. The resource folder
    // is set before the string tables are reloaded, and both come before the base fixture is set
    // up. GTS_SOURCE_DIR must be set in the environment.
    void SetUp() override {
        testsupport::QtApp();
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        ReloadStringTables();
        desttest::DestinationTest::SetUp();
        latLongUnit_ = g_LatLongUnit;
    }
    // Undoes SetUp in reverse: the unit option is a global that would leak into later tests, and
    // the resource folder is reset only after the base fixture is down.
    void TearDown() override {
        g_LatLongUnit = latLongUnit_;
        desttest::DestinationTest::TearDown();
        SetProgramResourceFolder("");
        ReloadStringTables();
    }

    // The tests count on the list being in the order of the Add calls: row 0 of a grid filled from
    // it is the first destination added.
    std::vector<DestEntry*> All() {
        std::vector<DestEntry*> entries;
        Dests().ListEntries(entries);
        return entries;
    }
    // Column positions differ with the grid's constructor flags, so they go through ColumnOf. For
    // a column the grid lacks that is -1, where the model has no item to read, so ask only for
    // columns the grid shows.
    static QString Text(const Grid& grid, int row, Grid::Column column) {
        return grid.Model()->item(row, grid.ColumnOf(column))->text();
    }
    // A cell without a background of its own reports the default brush's black, which differs from
    // the highlight and so counts as not highlighted.
    static bool Highlighted(const Grid& grid, int row, Grid::Column column) {
        return grid.Model()->item(row, grid.ColumnOf(column))->background().color() ==
               QColor::fromRgb(Grid::kHighlight);
    }
    // Writes the value "1" straight into the store, past the entry object. A grid filled
    // afterwards has to show it even when the entries were listed before.
    void MarkPreloaded(DestEntry* entry) {
        wivVal_CreateIn(db->GetStore(), u"1", entry->GetPoi(),
                        Dests().GetFieldDef(DestField::kPreload, true));
    }

    // Collects the messages raised by the dialogs. They stay until cleared, so loops that count
    // them clear the list before each case.
    ScriptedPrompts prompts;

  private:
    // The unit option as it was before the test, put back by TearDown.
    int latLongUnit_ = 1;
};

// How many pixels of the picture are not transparent.
int Opaque(const QImage& picture) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        // Alpha runs from 0 to 255 and a pixel counts from 129 up, so faint edge pixels are left
        // out. A picture that failed to load has no width or height and gives 0.
        for (int x = 0; x < picture.width(); ++x) count += qAlpha(picture.pixel(x, y)) > 128;
    }
    return count;
}

// No icon button of the two pages is blank (a blank one shows its tip as a text instead), and
// every POI category has its picture.
TEST_F(DestinationListTest, EveryButtonOfThePagesAndEveryCategoryHasItsPicture) {
    for (uint32_t id : {314u, 315u, 316u, 317u, 318u, 319u, 334u, 338u}) {
        const QImage icon(QString::fromStdString(IconResourcePath(id)));
        // A missing or unreadable file loads as an empty image, which fails here before its pixels
        // are counted. Of the 256 pixels in a 16 by 16 icon more than 40 must be opaque.
        ASSERT_EQ(icon.size(), QSize(16, 16)) << id;
        EXPECT_GT(Opaque(icon), 40) << id;
    }
    CDestListDlg destinations;
    CFinderListDlg finder;
    const struct {
        QWidget* page;
        std::vector<int> buttons;
    } pages[] = {
        {&destinations,
         {CDestListDlg::kClearSearchId, CDestListDlg::kClearTagId, CDestListDlg::kImportId,
          CDestListDlg::kExportId, CDestListDlg::kWriteId, CDestListDlg::kReadWaypointsId,
          CDestListDlg::kEditCategoryId, CDestListDlg::kPropertiesId, CDestListDlg::kRemoveId}},
        {&finder,
         {CFinderListDlg::kWriteId, CFinderListDlg::kPropertiesId, CFinderListDlg::kRemoveId}},
    };
    for (const auto& page : pages) {
        for (int id : page.buttons) {
            // Controls carry their decimal id as object name, which is how the tests in this file
            // find them.
            auto* button = page.page->findChild<QPushButton*>(QString::number(id));
            ASSERT_NE(button, nullptr) << id;
            EXPECT_FALSE(button->icon().isNull()) << id;
            EXPECT_TRUE(button->text().isEmpty()) << id;
        }
    }
    // Checks two paths for each category: the picture file behind its icon id, and the lookup by
    // category key that gives the icon.
    for (const POICategory& category : POICategoryTable) {
        const QImage icon(QString::fromStdString(IconResourcePath(category.iconId)));
        EXPECT_GT(Opaque(icon), 100) << category.iconId;
        EXPECT_FALSE(CategoryIcon(QString::fromStdU16String(category.key)).isNull())
            << category.iconId;
    }
}

TEST_F(DestinationListTest, RatingsOutsideTheScaleShowNoneAndAPickIsWrittenAndAnnounced) {
    DestEntry* high = Add(u"High");
    DestEntry* unrated = Add(u"Unrated");
    DestEntry* good = Add(u"Good");
    // 7 lies above the scale and -1 below it. Both must read "None", while 3 reads "Good".
    high->SetRating(7);
    unrated->SetRating(-1);
    good->SetRating(3);
    Grid grid(false, true, true, false);
    grid.Fill(All());
    grid.resize(700, 300);
    grid.show();
    EXPECT_EQ(Text(grid, 0, Grid::kRating), "None");
    EXPECT_EQ(Text(grid, 1, Grid::kRating), "None");
    EXPECT_EQ(Text(grid, 2, Grid::kRating), "Good");
    EXPECT_EQ(Text(grid, 0, Grid::kCategory), "Venues");

    // The rating cell's combo, moved one item up from "None" to "Poor".
    const auto pick = [&grid](int row, Qt::Key key) {
        // Opens the cell's editor as a user would and works on the combo box that appears inside
        // the viewport. The ASSERT leaves only this lambda, not the whole test.
        const QModelIndex cell = grid.Model()->index(row, grid.ColumnOf(Grid::kRating));
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        auto* combo = grid.viewport()->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        QTest::keyClick(combo, key);
        // Lets queued events run, so the new value has reached the entry and the model before they
        // are read.
        QApplication::processEvents();
    };
    // Started after the ratings are set and the grid is filled, so it records only what the pick
    // causes.
    BusLog log;
    pick(0, Qt::Key_Up);
    EXPECT_EQ(high->GetRating(), 1);
    EXPECT_EQ(Text(grid, 0, Grid::kRating), "Poor");
    // The result has one line per row found. A single "1" shows that the pick left one rating
    // value for this destination, with no second one beside the old 7.
    EXPECT_EQ(Sql("SELECT Val.fValue FROM Val JOIN ValD ON ValD.fID = Val.fEndID WHERE "
                  "ValD.fName = 'rating' AND Val.fStartID = " +
                  std::to_string(high->GetPoiId()) + ";"),
              "1\n");
    const std::string key = std::to_string(grid.SenderKey());
    std::vector<std::string> changes;
    for (const std::string& event : log.events) {
        // Making the cell current may announce a selection too, so only events that begin with
        // "12|" are kept.
        if (event.rfind("12|", 0) == 0) changes.push_back(event);
    }
    // Exactly one change is expected. It names the destination's placemark and carries the grid's
    // own key as sender, by which listeners can tell where it came from.
    EXPECT_EQ(changes,
              std::vector<std::string>{"12|0|" + std::to_string(high->GetPoiId()) + "|" + key});
}

TEST_F(DestinationListTest, TheFirstTenRowsShowTheirPositionAndPreloadedOnesTheirName) {
    // Thirteen names, PlaceA to PlaceM, so that some rows lie beyond those with a highlighted
    // position.
    for (int i = 0; i < 13; ++i) Add(u"Place" + std::u16string(1, static_cast<char16_t>('A' + i)));
    std::vector<DestEntry*> entries = All();
    // The last row is chosen because its position is not highlighted, which shows that the name
    // highlight does not depend on the position one.
    MarkPreloaded(entries[12]);
    Grid grid(false, false, false, true);
    grid.Fill(entries);
    // These flags give a grid with position columns and no rating column, and a column that is
    // absent is reported as -1.
    EXPECT_EQ(grid.ColumnOf(Grid::kRating), -1);
    for (int row = 0; row < 13; ++row) {
        const bool position = row < Grid::kHighlightedPositionRows;
        EXPECT_EQ(Highlighted(grid, row, Grid::kLatitude), position) << row;
        EXPECT_EQ(Highlighted(grid, row, Grid::kLongitude), position) << row;
        EXPECT_EQ(Highlighted(grid, row, Grid::kName), row == 12) << row;
    }
}

TEST_F(DestinationListTest, CoordinatesFollowTheUnitOption) {
    DestEntry* cape = Add(u"Cape");
    // With unit 0 the sign becomes a letter and the fraction becomes minutes: -33.5 gives 33
    // degrees and 0.5 * 60 = 30 minutes S, 18.25 gives 15 minutes E. Unit 1 keeps the sign and
    // writes six decimals.
    cape->SetPosition(-33.5, 18.25);
    const struct {
        int unit;
        QString latitude;
        QString longitude;
    } cases[] = {
        {0, QString::fromUtf16(u"33\u00b030'0\"S"), QString::fromUtf16(u"18\u00b015'0\"E")},
        {1, QString::fromUtf16(u"-33.500000\u00b0"), QString::fromUtf16(u"18.250000\u00b0")}};
    for (const auto& c : cases) {
        // Set before the grid is built and filled, since the cell texts are made with the unit in
        // force at that time.
        g_LatLongUnit = c.unit;
        Grid grid(false, false, false, true);
        grid.Fill(All());
        EXPECT_EQ(Text(grid, 0, Grid::kLatitude), c.latitude) << c.unit;
        EXPECT_EQ(Text(grid, 0, Grid::kLongitude), c.longitude) << c.unit;
    }
}

TEST_F(DestinationListTest, APressAnnouncesNothingTheReleaseAnnouncesTheRow) {
    Add(u"First");
    DestEntry* second = Add(u"Second");
    Grid grid(false, true, true, false);
    grid.Fill(All());
    grid.resize(700, 300);
    grid.show();
    BusLog log;
    // The middle of the second row's name cell in viewport coordinates. The grid was sized and
    // shown first so that the cell has a real place to click.
    const QPoint at = grid.visualRect(grid.Model()->index(1, grid.ColumnOf(Grid::kName))).center();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(log.events.empty());
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
    // One selection event for the whole click, with flag 1 and the grid's key as sender.
    EXPECT_EQ(log.events, std::vector<std::string>{"8|" + std::to_string(second->GetPoiId()) +
                                                   "|1|" + std::to_string(grid.SenderKey())});
    EXPECT_EQ(grid.GetFocusedEntry(), second);
    std::vector<DestEntry*> selected;
    EXPECT_EQ(grid.GetSelectedEntries(selected), 1);
    EXPECT_EQ(selected[0], second);
}

TEST_F(DestinationListTest, TheHeaderBoxSetsEveryRowAndTheChoiceIsTheTickedRows) {
    {
        // With nothing to choose from, OK is disabled, and asking for the selection or the focused
        // entry gives 0 and null.
        CSelectDestItemDlg empty({}, nullptr);
        EXPECT_FALSE(empty.OkButton()->isEnabled());
        std::vector<DestEntry*> none;
        EXPECT_EQ(empty.Grid()->GetSelectedEntries(none), 0);
        EXPECT_EQ(empty.Grid()->GetFocusedEntry(), nullptr);
    }
    for (const char16_t* name : {u"A", u"B", u"C"}) Add(name);
    const std::vector<DestEntry*> entries = All();
    CSelectDestItemDlg dialog(entries, nullptr);
    dialog.show();
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    std::vector<DestEntry*> ticked;
    // Rows start ticked, so OK without any change means all of them.
    EXPECT_EQ(dialog.GetCheckedEntries(ticked), 3);
    QHeaderView* header = dialog.Grid()->horizontalHeader();
    const int check = dialog.Grid()->ColumnOf(Grid::kCheck);
    // The middle of the check column's header, in the header viewport's coordinates, where the box
    // is expected to react.
    const QPoint box(header->sectionViewportPosition(check) + header->sectionSize(check) / 2,
                     header->height() / 2);
    // All rows are ticked at this point, so the first click clears them and the second ticks them
    // again.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(dialog.GetCheckedEntries(ticked), 0);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(dialog.GetCheckedEntries(ticked), 3);
    // The same vector is passed to each call, so the result must replace its contents: appending
    // would leave six entries here. The order is that of the rows.
    EXPECT_EQ(ticked, entries);
    dialog.Grid()->Model()->item(1, check)->setCheckState(Qt::Unchecked);
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The ticks can still be read after OK has closed the dialog, which is when a caller asks for
    // them.
    EXPECT_EQ(dialog.GetCheckedEntries(ticked), 2);
    EXPECT_EQ(ticked, (std::vector<DestEntry*>{entries[0], entries[2]}));
}

TEST_F(DestinationListTest, CategoryNamesAreAllCheckedBeforeAnyIsStored) {
    // The limit is 15 characters: 16 are refused and 15 taken. A Chinese character and an empty
    // name are refused as well. The accepted case must stay last, because it stores "Sights" while
    // each round begins by expecting "Venues".
    const struct {
        std::u16string third;
        bool taken;
    } cases[] = {{std::u16string(16, u'x'), false},
                 {u"\u4e2d", false},
                 {u"", false},
                 {std::u16string(15, u'x'), true}};
    for (const auto& c : cases) {
        prompts.messages.clear();
        CEditCategoryDlg dialog(nullptr);
        dialog.show();
        EXPECT_EQ(dialog.Edit(1)->text(), "Venues");
        dialog.Edit(0)->setText("Anything");
        dialog.Edit(1)->setText("Sights");
        // The doubtful name goes in the third field, after two valid ones, so a dialog that stored
        // names while checking them would already have changed the first two.
        dialog.Edit(2)->setText(QString::fromStdU16String(c.third));
        dialog.findChild<QPushButton*>("1")->click();
        EXPECT_EQ(dialog.isVisible(), !c.taken);
        EXPECT_EQ(prompts.messages.size(), c.taken ? 0u : 1u);
        if (c.taken) {
            EXPECT_EQ(Dests().GetCategoryName(1), u"Sights");
            EXPECT_EQ(Dests().GetCategoryName(2), c.third);
        } else {
            EXPECT_EQ(prompts.messages[0], LocalizedMessage(kStrInvalidDeviceName));
            // The refused field's text is selected, ready to be typed over. For the empty name
            // both sides are empty.
            EXPECT_EQ(dialog.Edit(2)->selectedText(), dialog.Edit(2)->text());
            // Nothing stored, also not the valid names before the refused one.
            EXPECT_EQ(Dests().GetCategoryName(0), u"default");
            EXPECT_EQ(Dests().GetCategoryName(1), u"Venues");
            dialog.reject();
        }
    }
}

TEST_F(DestinationListTest, SetAsDefaultKeepsTheNamesForNewProjects) {
    CEditCategoryDlg dialog(nullptr);
    dialog.show();
    // Index 4 is the fifth name, the last one that new projects take.
    dialog.Edit(4)->setText("Trains");
    dialog.findChild<QPushButton*>(QString::number(CEditCategoryDlg::kSetAsDefaultId))->click();
    // The defaults are already kept at this point, before OK, and Cancel is disabled from then on.
    EXPECT_FALSE(dialog.CancelButton()->isEnabled());
    // New projects take the first five.
    EXPECT_EQ(
        Opt_GetDefaultCategories(),
        (std::vector<std::u16string>{u"default", u"Venues", u"Restaurants", u"Hotels", u"Trains"}));
    dialog.findChild<QPushButton*>("1")->click();
    EXPECT_FALSE(dialog.isVisible());
}

// The Destinations page over 10,000 destinations: search texts with quotes match the tag text
// as typed, an unbalanced quote in a tag text still makes a tag to filter by, and a search text
// of 100 KB finds nothing and lets go of nothing.
TEST_F(DestinationListTest, TheDestinationsPageSearchesTenThousandDestinations) {
    wivType_C* type = Dests().GetDestType(true);
    wivFieldDef_C* tag = Dests().GetFieldDef(DestField::kTag, true);
    for (int i = 0; i < 10000; ++i) {
        const std::u16string name = u"D" + platform::FromUtf8(std::to_string(i));
        // Placemarks are created directly in the database, each 0.0001 further along the first
        // coordinate than the one before, so no two share a place. The destination list learns of
        // them only through the Init call below.
        wivPOI_C* poi = wivPOI_Create(db, name.c_str(), type, wivPoint{},
                                      wivGeoPos{8.0 + i * 1e-4, 47.0, 0}, nullptr, 0);
        ASSERT_NE(poi, nullptr);
        // Numbers 0, 1000 up to 9000 get the first tag text, and 500, 1500 up to 9500 the second:
        // ten destinations each.
        if (i % 1000 == 0) wivVal_CreateIn(db->GetStore(), u"\"Old Town\" food", poi, tag);
        if (i % 1000 == 500) wivVal_CreateIn(db->GetStore(), u"\"harbour view", poi, tag);
    }
    Dests().Init(desttest::kDefaultCategories, false);
    CDestListDlg page;
    page.resize(700, 600);
    page.show();
    auto* search = page.findChild<QLineEdit*>(QString::number(CDestListDlg::kSearchId));
    ASSERT_EQ(page.Grid()->RowCount(), 10000);
    // Upper and lower case are treated alike, so the lower case "old town" in quotes finds its
    // ten. A lone quote occurs in both tag texts and finds 20, while view with a quote after it
    // finds none, as that tag text never closes its quote. The empty text comes last and brings
    // all 10,000 rows back for the tag click below.
    const struct {
        QString text;
        int rows;
    } cases[] = {
        {"D9999", 1},      {"\"old town\"", 10}, {"\"", 20},
        {"\"harbour", 10}, {"view\"", 0},        {QString(100 * 1024, QChar('D')), 0},
        {"", 10000},
    };
    for (const auto& c : cases) {
        search->setText(c.text);
        // Read directly after setText, so the filter has to run within that call. Only 20
        // characters of the text are printed, which keeps the 100 KB case out of a failure
        // message.
        EXPECT_EQ(page.Grid()->RowCount(), c.rows) << c.text.left(20).toStdString();
    }
    auto* tags = page.findChild<QListWidget*>(QString::number(CDestListDlg::kTagListId));
    // The list shows the tag without its opening quote, and once only although ten destinations
    // carry it.
    const QList<QListWidgetItem*> harbour = tags->findItems("harbour view", Qt::MatchExactly);
    ASSERT_EQ(harbour.size(), 1);
    QTest::mouseClick(tags->viewport(), Qt::LeftButton, {},
                      tags->visualItemRect(harbour[0]).center());
    // The search text is empty by now, so the tag alone narrows the 10,000 rows to ten.
    EXPECT_EQ(page.Grid()->RowCount(), 10);
}

// The dialog opens where it was last closed, Cancel or OK, with its size.
TEST_F(DestinationListTest, TheCategoryDialogOpensWhereItWasClosed) {
    // Drops any position kept earlier, so the second dialog can only take its place from the
    // first. The call at the end leaves none for later tests.
    DeleteAppProfile();
    const QRect place(140, 120, 420, 300);
    {
        CEditCategoryDlg dialog(nullptr);
        dialog.show();
        // Set after show, so it replaces whatever place the dialog chose when it opened.
        dialog.setGeometry(place);
        dialog.reject();
    }
    EXPECT_FALSE(ReadAppProfileBytes(u"FyndelDazeApp-resizable-dialog-positions: 3.1.0",
                                     u"CEditCategoryDlg-Saved-Position")
                     .empty());
    CEditCategoryDlg dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.geometry(), place);
    DeleteAppProfile();
}

class RouteDialogTest : public DestinationListTest {
  protected:
    // Texts from top to bottom, so a comparison checks the order as well as the contents.
    static QStringList Items(const QListWidget* list) {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
        return texts;
    }
    // The id must belong to a button of the dialog. Qt ignores click on a disabled button, so such
    // a call changes nothing. Id 1 is OK.
    static void Click(CDialogQuabRouteProp& dialog, int id) {
        dialog.findChild<QPushButton*>(QString::number(id))->click();
    }
};

TEST_F(RouteDialogTest, ANewRouteTakesTheFirstFreeNameAndAtMostFourteenCharacters) {
    DestEntry* museum = Add(u"Museum");
    // The names leave a gap at 002, which tells the first free number from the one after the
    // highest, 004.
    for (const char16_t* name : {u"Route001", u"Route003"}) {
        DestRoute* route = Dests().AddRoute();
        route->SetName(name);
        route->Append(museum);
    }
    CDialogQuabRouteProp dialog(nullptr, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.NameEdit()->text(), "Route002");
    // OK with an empty route does nothing and says nothing.
    Click(dialog, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(prompts.messages.empty());
    // Gives the route a stop, so that the refusals below can come only from the name.
    Click(dialog, CDialogQuabRouteProp::kAddId);
    // Fifteen Chinese characters break both rules and get the length message, so the length is
    // checked before the characters. The empty name and the a with a macron pass the length check
    // and are refused as invalid.
    const struct {
        QString name;
        QString message;
    } cases[] = {{QString(15, QChar('a')), "Max name length is 14"},
                 {QString(15, QChar(0x4e2d)), "Max name length is 14"},
                 {QString(), LocalizedMessage(kStrInvalidDeviceName)},
                 {QString::fromUtf16(u"R\u0101"), LocalizedMessage(kStrInvalidDeviceName)}};
    for (const auto& c : cases) {
        prompts.messages.clear();
        dialog.NameEdit()->setText(c.name);
        Click(dialog, 1);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], c.message);
    }
    // Fourteen characters are just within the limit, and the dialog that refused four names before
    // still accepts this one.
    dialog.NameEdit()->setText(QString(14, QChar('a')));
    Click(dialog, 1);
    EXPECT_FALSE(dialog.isVisible());
    DestRoute* made = Dests().FindRouteByName(std::u16string(14, u'a'));
    ASSERT_NE(made, nullptr);
    std::vector<DestEntry*> stops;
    EXPECT_EQ(made->ListEntries(stops), 1);
}

TEST_F(RouteDialogTest, MovesKeepTheChosenDestinationSelected) {
    for (const char16_t* name : {u"Alpha", u"Bravo", u"Charlie"}) Add(name);
    CDialogQuabRouteProp dialog(nullptr, nullptr);
    dialog.show();
    QListWidget* left = dialog.Available();
    QListWidget* right = dialog.RouteList();
    // No row is chosen in between: each Add leaves a current item in the left list for the next
    // one, and the item just added becomes current on the right.
    for (int i = 0; i < 3; ++i) Click(dialog, CDialogQuabRouteProp::kAddId);
    EXPECT_EQ(left->count(), 0);
    EXPECT_EQ(Items(right), (QStringList{"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(right->currentItem()->text(), "Charlie");
    // The moves build on each other. Up on the first row and down on the last change nothing. Then
    // Bravo goes down from row 1, giving Alpha, Charlie, Bravo, and the last move takes it from
    // row 2 back up.
    const struct {
        int selected;
        int button;
        QStringList order;
        QString after;
    } moves[] = {
        {0, CDialogQuabRouteProp::kUpId, {"Alpha", "Bravo", "Charlie"}, "Alpha"},
        {2, CDialogQuabRouteProp::kDownId, {"Alpha", "Bravo", "Charlie"}, "Charlie"},
        {1, CDialogQuabRouteProp::kDownId, {"Alpha", "Charlie", "Bravo"}, "Bravo"},
        {2, CDialogQuabRouteProp::kUpId, {"Alpha", "Bravo", "Charlie"}, "Bravo"},
    };
    for (const auto& m : moves) {
        right->setCurrentRow(m.selected);
        Click(dialog, m.button);
        EXPECT_EQ(Items(right), m.order) << m.selected;
        EXPECT_EQ(right->currentItem()->text(), m.after) << m.selected;
    }
    // A removed destination returns to the left list and is selected there, so it could be added
    // again at once.
    right->setCurrentRow(0);
    Click(dialog, CDialogQuabRouteProp::kRemoveId);
    EXPECT_EQ(Items(left), QStringList{"Alpha"});
    EXPECT_EQ(left->currentItem()->text(), "Alpha");
    // Cancel leaves the store without the route.
    dialog.reject();
    EXPECT_EQ(Dests().GetRouteCount(), 0);
}

TEST_F(RouteDialogTest, ASelectionByTextTakesTheFirstItemThatBeginsWithIt) {
    Add(u"Parking");
    Add(u"Park");
    CDialogQuabRouteProp dialog(nullptr, nullptr);
    // "Park" would match exactly, but "Parking" stands first and also begins with the text. Upper
    // and lower case make no difference.
    dialog.RefreshLists(QStringLiteral("park"), {});
    EXPECT_EQ(dialog.Available()->currentItem()->text(), "Parking");
    dialog.Available()->setCurrentRow(1);
    Click(dialog, CDialogQuabRouteProp::kAddId);
    // Needs no selection of its own, since Add has just made "Park" the current item of the route.
    Click(dialog, CDialogQuabRouteProp::kRemoveId);
    // The removed "Park" is selected again by its text: the first item that begins with it.
    EXPECT_EQ(dialog.Available()->currentItem()->text(), "Parking");
}

TEST_F(RouteDialogTest, StoredRoutesComeBackWithTheNextRebuild) {
    for (const char16_t* name : {u"Museum", u"Harbour (old)", u"Castle"}) Add(name);
    const std::vector<DestEntry*> entries = All();
    CDialogQuabRouteProp dialog(nullptr, nullptr);
    dialog.show();
    dialog.Available()->setCurrentRow(1);
    // Takes "Harbour (old)" from row 1. The next Add then takes "Castle", the item that followed
    // it, and "Museum" stays behind.
    Click(dialog, CDialogQuabRouteProp::kAddId);
    Click(dialog, CDialogQuabRouteProp::kAddId);
    dialog.NameEdit()->setText("Day 1");
    Click(dialog, 1);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    Dests().StoreRoutes();
    // All routes go into one text: an outer pair of brackets, then one group per route with its
    // name and stops each in brackets. The brackets in "Harbour (old)" are written as they are, so
    // reading has to count pairs and not stop at the first closing one.
    EXPECT_EQ(Sql("SELECT Val.fValue FROM Val JOIN ValD ON ValD.fID = Val.fEndID WHERE "
                  "ValD.fName = 'RouteInfo';"),
              "((Day 1)(Harbour (old))(Castle))\n");
    // Rebuilds the destinations and routes from the store. The stops are then compared by name,
    // not by pointers taken before the rebuild.
    Dests().Init(desttest::kDefaultCategories, false);
    ASSERT_EQ(Dests().GetRouteCount(), 1);
    std::vector<DestEntry*> stops;
    Dests().GetRoute(0)->ListEntries(stops);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0]->GetName(), u"Harbour (old)");
    EXPECT_EQ(stops[1]->GetName(), u"Castle");
}

}  // namespace

namespace {

// The glyphs drawn with the device cells' font: a letter and a Chinese character draw pixels
// inside the box, a space draws none.
TEST(DestinationGlyphDrawing, CharactersDrawAndABlankDrawsNothing) {
    // This test uses no fixture, so it asks for the application object itself, which drawing text
    // with a font needs.
    testsupport::QtApp();
    // Draws one character into a fresh box between the given left and right columns and counts the
    // black cells, so no call sees the pixels of another.
    const auto pixels = [](char16_t character, int left, int right) {
        GlyphBox box;
        RenderGlyphBox(character, left, right, box);
        int count = 0;
        for (const auto& row : box.black) {
            for (bool black : row) count += black ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(pixels(u'A', 0, kGlyphBoxSide), 0);
    // A narrower span, two columns in from each side, must still leave room for a visible glyph.
    EXPECT_GT(pixels(u'\u4e2d', 2, kGlyphBoxSide - 2), 0);
    EXPECT_EQ(pixels(u' ', 0, kGlyphBoxSide), 0);
}

}  // namespace
