// The destination dialogs driven through their widgets: the name rules of the long form, the
// finder item and the short form, what OK writes and announces, the brief checked before
// anything is written, the tag selector under the dialog, and the position texts.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "panels/ui/destination_prog_dlg.h"
#include "panels/ui/finder_prog_dlg.h"
#include "panels/ui/map_panels.h"
#include "panels/ui/quab_destination_prog_dlg.h"
#include "panels/ui/tag_selector_dlg.h"
#include "store/objects/category.h"
#include "store/objects/field_value.h"
#include "store/records/object_store.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/panels/destination_fixture.h"
#include "tests/support/qt_app.h"

namespace {

// In milliseconds, the limit for the waits on the tag selector.
constexpr int kWaitMs = 10000;

// The DBModified events while it lives: "operation|placemark id|sender".
class EditLog {
  public:
    std::vector<std::string> events;

  private:
    // A change without an object is logged with the id 0.
    void OnDBModified(const EvtDBModified& change, int32_t sender) {
        const uint32_t id = change.object ? change.object->m_ownId : 0;
        events.push_back(std::to_string(change.operation) + "|" + std::to_string(id) + "|" +
                         std::to_string(sender));
    }
    // Declared after events, so it is built after the vector and destroyed before it; the handler
    // never has a dead vector to append to.
    CEventListener<&EditLog::OnDBModified> m_events{this};
};

// The dialogs give each widget its control id, in decimal, as object name, and the search goes by
// that. The result is null if no widget of the type has the id, so the type must fit: a combo box
// is not found as the default QLineEdit.
template <class Widget = QLineEdit>
Widget* Child(QWidget& dialog, int id) {
    return dialog.findChild<Widget*>(QString::number(id));
}

// Every test starts with one destination, "Museum", and its placemark poi. The coordinate unit is
// a global, so it is saved in SetUp and put back in TearDown; otherwise the test that switches it
// would change the texts seen by later tests.
class DestinationDialogTest : public desttest::DestinationTest {
  protected:
    // The Qt application comes first, since no widget can be made without one. The resource folder
    // is set before the string tables are reloaded. GTS_SOURCE_DIR must be set in the environment.
    void SetUp() override {
        testsupport::QtApp();
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        ReloadStringTables();
        desttest::DestinationTest::SetUp();
        museum =
            Dests().AddNew(u"Museum", u"Venues", u"art", 4, u"Open 9-5", u"Old\r\nart", 47.25, 8.5);
        poi = museum->GetPoi();
        ASSERT_NE(poi, nullptr);
        latLongUnit_ = g_LatLongUnit;
    }
    // Undoes SetUp in full: after the folder is emptied the string tables are reloaded again, so
    // that they do not keep this test's texts.
    void TearDown() override {
        g_LatLongUnit = latLongUnit_;
        desttest::DestinationTest::TearDown();
        SetProgramResourceFolder("");
        ReloadStringTables();
    }

    // Rows written to the project's database so far.
    int Changes() {
        // SQLite counts the rows inserted, updated and deleted since the connection was opened.
        // Only the difference between two calls has a meaning; an equal count shows that nothing
        // was written in between.
        return sqlite3_total_changes(db->GetStore()->GetDB()->GetConnection()->GetHandle());
    }
    // Shows the dialog, lets act fill it, presses OK: whether the dialog took it.
    static bool PressOk(CDestPropDlg_V& dialog) {
        // The callers have filled the dialog by now. It is shown first so that being hidden
        // afterwards says something, and click() runs the button's handlers before it returns, so
        // the result can be read at once. The button with id 1 is OK.
        dialog.show();
        Child<QPushButton>(dialog, 1)->click();
        return dialog.result() == QDialog::Accepted && !dialog.isVisible();
    }

    DestEntry* museum = nullptr;
    wivPOI_C* poi = nullptr;
    // Collects the messages the dialogs put up. Tests that go through several cases clear it
    // before each one.
    ScriptedPrompts prompts;

  private:
    int latLongUnit_ = 1;
};

TEST_F(DestinationDialogTest, TheLongFormTakesNamesOfFifteenNarrowCharacters) {
    const struct {
        std::u16string name;
        bool taken;
    } cases[] = {{std::u16string(15, u'a'), true},
                 {std::u16string(16, u'a'), false},
                 {u"Caf\u00e9 \u00fc", true},
                 {u"Gda\u0144sk", false},
                 {u"", false},
                 {u"Old Town 9", true}};
    for (const auto& c : cases) {
        prompts.messages.clear();
        // Each case gets a new dialog on the same placemark, and an accepted name stays: the case
        // of 16 letters opens with the 15 letters stored before it.
        CDestinationProgDlg dialog(poi, CDestPropDlg_V::kEditMode, nullptr);
        dialog.NameEdit()->setText(QString::fromStdU16String(c.name));
        EXPECT_EQ(PressOk(dialog), c.taken) << platform::ToUtf8(c.name);
        if (c.taken) {
            EXPECT_TRUE(prompts.messages.empty());
            EXPECT_EQ(museum->GetName(), c.name);
        } else {
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0], LocalizedMessage(kStrInvalidDeviceName));
            // A refused name stays in the field, selected as a whole, so that typing replaces it.
            // For the empty name both sides are empty.
            EXPECT_EQ(dialog.NameEdit()->selectedText(), dialog.NameEdit()->text());
            EXPECT_NE(museum->GetName(), c.name);
        }
    }
}

// Pressing OK without a change writes no row and sends no event in edit mode. In new mode the same
// press sends one event, as the destination has not been announced yet.
TEST_F(DestinationDialogTest, AnUnchangedDestinationIsAnnouncedOnlyInNewMode) {
    EditLog log;
    {
        CDestinationProgDlg dialog(poi, CDestPropDlg_V::kEditMode, nullptr);
        // What the dialog shows of the destination.
        EXPECT_EQ(dialog.NameEdit()->text(), "Museum");
        EXPECT_EQ(Child<QComboBox>(dialog, CDestinationProgDlg::kCategoryId)->currentText(),
                  "Venues");
        EXPECT_EQ(Child<QComboBox>(dialog, CDestinationProgDlg::kRatingId)->currentText(), "4");
        EXPECT_EQ(Child(dialog, CDestinationProgDlg::kBriefId)->text(), "Open 9-5");
        // The description is stored with CR LF, but the text field gives back a plain LF.
        EXPECT_EQ(Child<QPlainTextEdit>(dialog, CDestinationProgDlg::kDescriptionId)->toPlainText(),
                  "Old\nart");
        EXPECT_EQ(Child(dialog, CDestinationProgDlg::kTagsId)->text(), "art");
        // The date field can be used only while the schedule box is checked, and this destination
        // has no schedule.
        EXPECT_FALSE(Child<QDateTimeEdit>(dialog, CDestinationProgDlg::kScheduleId)->isEnabled());
        EXPECT_EQ(dialog.windowTitle(), "Finder Properties");
        const int changes = Changes();
        EXPECT_TRUE(PressOk(dialog));
        EXPECT_EQ(Changes(), changes);
        EXPECT_TRUE(log.events.empty());
    }
    CDestinationProgDlg dialog(poi, CDestPropDlg_V::kNewMode, nullptr);
    EXPECT_TRUE(PressOk(dialog));
    // Operation 0, the id of the placemark, and the dialog's own key as the sender.
    EXPECT_EQ(log.events, std::vector<std::string>{"0|" + std::to_string(museum->GetPoiId()) + "|" +
                                                   std::to_string(dialog.SenderKey())});
}

// The name, category and rating are changed to values that would be accepted, and only the brief
// is bad. All checks must therefore come before the first write: a dialog that stored field by
// field would leave the museum renamed here.
TEST_F(DestinationDialogTest, ABriefADeviceCannotShowWritesNothing) {
    EditLog log;
    CDestinationProgDlg dialog(poi, CDestPropDlg_V::kEditMode, nullptr);
    dialog.NameEdit()->setText("Gallery");
    Child<QComboBox>(dialog, CDestinationProgDlg::kCategoryId)->setCurrentIndex(3);
    Child<QComboBox>(dialog, CDestinationProgDlg::kRatingId)->setCurrentIndex(1);
    QLineEdit* brief = Child(dialog, CDestinationProgDlg::kBriefId);
    brief->setText(QString::fromUtf16(u"\u0141\u00f3d\u017a"));
    // Taken before OK and compared after reject(), so that neither the refused OK nor the closing
    // may write.
    const int changes = Changes();
    EXPECT_FALSE(PressOk(dialog));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(brief->selectedText(), brief->text());
    dialog.reject();
    EXPECT_EQ(Changes(), changes);
    EXPECT_EQ(museum->GetName(), u"Museum");
    EXPECT_EQ(museum->GetCategoryName(), u"Venues");
    EXPECT_EQ(museum->GetRating(), 4);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(DestinationDialogTest, OkWritesWhatChanged) {
    EditLog log;
    CDestinationProgDlg dialog(poi, CDestPropDlg_V::kEditMode, nullptr);
    // Index 3 is "Hotels" in the project's category list, as checked after OK.
    Child<QComboBox>(dialog, CDestinationProgDlg::kCategoryId)->setCurrentIndex(3);
    Child(dialog, CDestinationProgDlg::kBriefId)->clear();
    Child<QPlainTextEdit>(dialog, CDestinationProgDlg::kDescriptionId)->setPlainText("New\ntext");
    // Blanks separate tags and quotes hold one together, so this text is the two tags "art" and
    // "Old Town".
    Child(dialog, CDestinationProgDlg::kTagsId)->setText("art \"Old Town\"");
    auto* scheduled = Child<QCheckBox>(dialog, CDestinationProgDlg::kScheduleCheckId);
    auto* schedule = Child<QDateTimeEdit>(dialog, CDestinationProgDlg::kScheduleId);
    scheduled->click();
    EXPECT_TRUE(schedule->isEnabled());
    // The odd seconds matter: a schedule cut to whole minutes would come back different in the
    // second dialog.
    const QDateTime when(QDate(2011, 1, 11), QTime(9, 30, 5));
    schedule->setDateTime(when);
    EXPECT_TRUE(PressOk(dialog));
    EXPECT_EQ(museum->GetCategoryName(), u"Hotels");
    EXPECT_EQ(museum->GetBrief(), u"");
    // The line break typed as LF is stored as CR LF.
    EXPECT_EQ(museum->GetDescription(), u"New\r\ntext");
    std::vector<std::u16string> tags;
    Dests().ListTags(tags);
    EXPECT_EQ(tags, (std::vector<std::u16string>{u"art", u"Old Town"}));
    // Five fields changed, but they are announced together in one event.
    EXPECT_EQ(log.events.size(), 1u);
    uint64_t time = 0;
    ASSERT_TRUE(museum->GetSchedule(time));
    // The schedule comes back as it was set.
    CDestinationProgDlg again(poi, CDestPropDlg_V::kEditMode, nullptr);
    EXPECT_TRUE(Child<QCheckBox>(again, CDestinationProgDlg::kScheduleCheckId)->isChecked());
    EXPECT_EQ(Child<QDateTimeEdit>(again, CDestinationProgDlg::kScheduleId)->dateTime(), when);
    // Clearing the brief keeps its value row and empties it. One row with an empty value prints as
    // a single line break.
    EXPECT_EQ(Sql("SELECT Val.fValue FROM Val JOIN ValD ON ValD.fID = Val.fEndID WHERE "
                  "ValD.fName = 'brief' AND Val.fZero = 0;"),
              "\n");
}

TEST_F(DestinationDialogTest, TheTagSelectorAddsATagOnce) {
    // Supplies the two tags "Museum" and "Harbour". The museum itself then keeps only "Harbour",
    // which leaves one tag to be added by clicking; its former "art" is no longer in the list.
    Dests().AddNew(u"Harbour", u"Venues", u"Museum Harbour", 0, u"", u"", 47, 8);
    museum->SetTags(u"Harbour");
    CDestinationProgDlg dialog(poi, CDestPropDlg_V::kEditMode, nullptr);
    dialog.show();
    dialog.activateWindow();
    // A field gets its focus event only in an active window, so the wait must come before
    // setFocus(). Until then there is no selector.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.TagSelector(), nullptr);
    QLineEdit* tags = Child(dialog, CDestinationProgDlg::kTagsId);
    tags->setFocus();
    // The selector is made in answer to the focus. Its existence and its visibility are awaited
    // one after the other, since the second needs the pointer from the first.
    ASSERT_TRUE(testsupport::WaitFor([&] { return dialog.TagSelector(); }, kWaitMs));
    CTagSelectorDlg* selector = dialog.TagSelector();
    ASSERT_TRUE(testsupport::WaitFor([&] { return selector->isVisible(); }, kWaitMs));
    EXPECT_EQ(selector->windowTitle(), "Tag Selector");
    // Right under the dialog, as wide as it.
    EXPECT_EQ(selector->frameGeometry().top(), dialog.frameGeometry().bottom() + 1);
    EXPECT_EQ(selector->frameGeometry().left(), dialog.frameGeometry().left());
    EXPECT_EQ(selector->frameGeometry().width(), dialog.frameGeometry().width());
    // The selector must not take the focus, or the user could not go on typing tags.
    EXPECT_TRUE(tags->hasFocus());
    QListWidget* list = selector->List();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Museum");
    EXPECT_EQ(list->item(1)->text(), "Harbour");
    // The first click appends "Museum" to "Harbour"; the second finds it there and leaves the text
    // alone.
    for (int click = 0; click < 2; ++click) {
        // The rectangle is in coordinates of the list's viewport, so the click has to go to the
        // viewport and not to the list.
        const QRect item = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        EXPECT_EQ(tags->text(), "Harbour Museum");
    }
    Child<QPushButton>(*selector, CTagSelectorDlg::kCloseId)->click();
    EXPECT_FALSE(selector->isVisible());
}

TEST_F(DestinationDialogTest, WithoutTagsNoSelectorWithoutCategoriesNoCategory) {
    museum->SetTags(u"");
    // A project whose categories are all gone.
    wivObjList categories;
    wivProjectDB_ListTags(db, categories);
    // GetNext moves pos on before the category it returns is deleted.
    for (auto* pos = categories.GetHeadPosition(); pos;)
        wivCategory_Delete(static_cast<wivTagDef_C*>(categories.GetNext(pos)));
    // The destination keeps its category id although the category is gone. With nothing to choose
    // from in the combo box, OK must leave that id as it is.
    const int category = museum->GetCategoryId();
    CDestinationProgDlg dialog(poi, CDestPropDlg_V::kEditMode, nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Child(dialog, CDestinationProgDlg::kTagsId)->setFocus();
    // Lets the events that follow the focus change run; without this the check for no selector
    // would pass before one could appear.
    testsupport::ServeEvents(50);
    EXPECT_EQ(dialog.TagSelector(), nullptr);
    EXPECT_EQ(Child<QComboBox>(dialog, CDestinationProgDlg::kCategoryId)->count(), 0);
    EXPECT_TRUE(PressOk(dialog));
    EXPECT_EQ(museum->GetCategoryId(), category);
}

// Stricter than the long form: ten characters pass and eleven do not, and digits, hyphens and
// accented letters are refused, so "Pier 9" fails here.
TEST_F(DestinationDialogTest, FinderItemNamesAreTenLettersOrSpaces) {
    const struct {
        std::u16string name;
        bool taken;
    } cases[] = {{u"Old Town", true}, {u"Abcdefghij", true},  {u"Abcdefghijk", false},
                 {u"Pier 9", false},  {u"Saint-Malo", false}, {u"Caf\u00e9", false},
                 {u"", false}};
    for (const auto& c : cases) {
        prompts.messages.clear();
        CFinderProgDlg dialog(poi, CDestPropDlg_V::kEditMode, nullptr);
        dialog.NameEdit()->setText(QString::fromStdU16String(c.name));
        EXPECT_EQ(PressOk(dialog), c.taken) << platform::ToUtf8(c.name);
        EXPECT_EQ(prompts.messages.size(), c.taken ? 0u : 1u);
        if (c.taken) {
            EXPECT_EQ(museum->GetName(), c.name);
        }
    }
    // The museum is now called "Abcdefghij", the last name taken, which the rules accept. OK
    // without a change must again write and announce nothing.
    EditLog log;
    const int changes = Changes();
    CFinderProgDlg dialog(poi, CDestPropDlg_V::kEditMode, nullptr);
    EXPECT_TRUE(PressOk(dialog));
    EXPECT_EQ(Changes(), changes);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(DestinationDialogTest, ThePositionFollowsTheCoordinateOption) {
    for (int unit : {1, 0}) {
        g_LatLongUnit = unit;
        CFinderProgDlg dialog(poi, CDestPropDlg_V::kEditMode, nullptr);
        EXPECT_EQ(
            Child<QLabel>(dialog, CDestPropDlg_V::kLatitudeId)->text(),
            unit ? QString::fromUtf16(u"47.250000\u00b0") : QString::fromUtf16(u"47\u00b015'0\"N"));
        EXPECT_EQ(
            Child<QLabel>(dialog, CDestPropDlg_V::kLongitudeId)->text(),
            unit ? QString::fromUtf16(u"8.500000\u00b0") : QString::fromUtf16(u"8\u00b030'0\"E"));
        EXPECT_EQ(Child<QLabel>(dialog, CDestPropDlg_V::kLatitudeLabelId)->text(), "Latitude:");
    }
}

// Seven characters pass and eight do not. The last name has only four and is refused for its
// letters.
TEST_F(DestinationDialogTest, TheShortFormTakesSevenCharacters) {
    const struct {
        std::u16string name;
        bool taken;
    } cases[] = {
        {u"Museum7", true}, {u"Museum78", false}, {u"", false}, {u"\u0141\u00f3d\u017a", false}};
    for (const auto& c : cases) {
        prompts.messages.clear();
        CQuabDestinationProgDlg dialog(poi, 0, nullptr);
        dialog.NameEdit()->setText(QString::fromStdU16String(c.name));
        EXPECT_EQ(PressOk(dialog), c.taken) << platform::ToUtf8(c.name);
        EXPECT_EQ(prompts.messages.size(), c.taken ? 0u : 1u);
    }
    EXPECT_EQ(museum->GetName(), u"Museum7");
    // The second argument decides about an unchanged destination: 0 sends no event, 1 sends one.
    for (int always : {0, 1}) {
        EditLog log;
        CQuabDestinationProgDlg dialog(poi, always, nullptr);
        EXPECT_TRUE(PressOk(dialog));
        EXPECT_EQ(log.events.size(), static_cast<size_t>(always));
    }
    // Without a placemark the form still opens, with an empty name and empty position texts.
    CQuabDestinationProgDlg empty(nullptr, 1, nullptr);
    EXPECT_TRUE(empty.NameEdit()->text().isEmpty());
    EXPECT_TRUE(Child<QLabel>(empty, CDestPropDlg_V::kLatitudeId)->text().isEmpty());
    EXPECT_TRUE(Child<QLabel>(empty, CDestPropDlg_V::kLongitudeId)->text().isEmpty());
}

// A destination made from the map is a full entry: it is found by its placemark, with the category
// and description it was given and a rating of 0.
TEST_F(DestinationDialogTest, TheMapPanelsMakeAndTakeDestinations) {
    CMapPanels panels;
    EXPECT_EQ(panels.GetCategoryName(0), u"default");
    wivPOI_C* made = panels.AddDestination(u"My Destination", panels.GetCategoryName(2),
                                           u"from the map", 46.5, 7.25);
    ASSERT_NE(made, nullptr);
    DestEntry* entry = Dests().FindEntry(made);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetCategoryName(), u"Restaurants");
    EXPECT_EQ(entry->GetRating(), 0);
    EXPECT_EQ(entry->GetDescription(), u"from the map");
    panels.DeleteDestination(made);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Museum"});
    // Counts the placemarks with fZero 0. Only the museum's may be left after the deletion.
    EXPECT_EQ(Sql("SELECT count(*) FROM POI WHERE fZero = 0;"), "1\n");
}

}  // namespace
