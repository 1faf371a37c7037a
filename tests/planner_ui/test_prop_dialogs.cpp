// The placemark and line property dialogs driven through their widgets over a real plan: what
// they offer and select, what OK returns, and the device-name warnings answered through the
// scripted prompts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "planner/place_mark.h"
#include "planner/plan_route.h"
#include "planner/ui/line_prop_dlg.h"
#include "planner/ui/placemark_prop_dlg.h"
#include "planner/ui/planner_texts.h"
#include "store/values/unit_formatter.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/planner/planner_fixture.h"
#include "tests/support/qt_app.h"

namespace plannertest {
namespace {

// Finds a dialog's widget by its Qt object name, so the tests depend on those names and not on the
// layout. The check is non-fatal: a wrong name or type is reported with the name, but null is
// still returned, and callers use the result at once.
template <class W>
W* Child(QWidget* dialog, const char* name) {
    W* widget = dialog->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Gives the texts in list order. A blank entry comes back as an empty string, so comparing the
// whole list also checks that the blank is there and where it stands.
QStringList Items(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

class PropDialogs : public PlannerTest {
  protected:
    // Qt needs its application object before the first widget is built, so it is requested ahead
    // of the plan set-up.
    void SetUp() override {
        testsupport::QtApp();
        PlannerTest::SetUp();
    }
    // Collects the warnings the dialogs raise. Each test gets a new fixture, so the list starts
    // empty and only a test that loops has to clear it.
    ScriptedPrompts prompts;
};

// Numbers 1, 2 and 5 are taken and the dialog edits the placemark that holds 2. The list must be
// the blank, 2, 3, 4 and 6 to 20: 1 and 5 belong to others, while 2 stays on offer in its numeric
// place.
TEST_F(PropDialogs, FinderListOffersTheFreeNumbersAndTheOwnOneInPlace) {
    CPlanProject* plan = NewPlan("Trip");
    CPlaceMark* edited = nullptr;
    for (int number : {1, 2, 5}) {
        CPlaceMark* mark = AddPlacemarkAt(plan, "P", nullptr, {1, 1});
        mark->SetFinderNum(true, number);
        if (number == 2) edited = mark;
    }
    PlacemarkPropData data;
    data.name = edited->GetName();
    data.latitude = 1.0;
    data.longitude = 1.0;
    data.finderNum = edited->GetFinderNum();
    CPlacemarkPropDlg dialog(data, plan, 0, CUnitFormatter::kKilometres);
    QComboBox* finder = Child<QComboBox>(&dialog, "finder");
    QStringList expected = {QString(), "(2)", "(3)", "(4)"};
    for (int n = 6; n <= 20; ++n) expected << QStringLiteral("(%1)").arg(n);
    EXPECT_EQ(Items(finder), expected);
    EXPECT_EQ(finder->currentText(), "(2)");

    // The empty entry takes the number away.
    finder->setCurrentIndex(0);
    // The dialog is never run modally. A click on OK calls its handler directly, so the result and
    // the data can be read on the next line.
    Child<QAbstractButton>(&dialog, "ok")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetData().finderNum, 0);
}

TEST_F(PropDialogs, FinderListWhenEveryNumberIsTaken) {
    CPlanProject* plan = NewPlan("Full");
    for (int n = 1; n <= 20; ++n) AddPlacemarkAt(plan, "P", nullptr, {0, 0})->SetFinderNum(true, n);
    // With all 20 numbers taken, a placemark without one (0) is offered only the blank, and the
    // holder of 7 gets the blank and its own number.
    const struct {
        int own;
        QStringList items;
        QString selected;
    } cases[] = {{0, {QString()}, QString()}, {7, {QString(), "(7)"}, "(7)"}};
    for (const auto& c : cases) {
        PlacemarkPropData data;
        data.name = u"Mine";
        data.latitude = 2.0;
        data.longitude = 3.0;
        data.finderNum = c.own;
        CPlacemarkPropDlg dialog(data, plan, 0, CUnitFormatter::kKilometres);
        QComboBox* finder = Child<QComboBox>(&dialog, "finder");
        EXPECT_EQ(Items(finder), c.items) << c.own;
        // Index -1 and the selected blank entry both count as no number, so the first case accepts
        // either.
        EXPECT_EQ(finder->currentIndex() < 0 ? QString() : finder->currentText(), c.selected);
    }
}

TEST_F(PropDialogs, PlacemarkShowsPositionAltitudeAndRoutesAndReturnsTheChoice) {
    CPlanProject* plan = NewPlan("Trip");
    CPlanRoute* coast = plan->AddNewRoute(false);
    coast->SetName(u"Coast");
    CPlanRoute* hills = plan->AddNewRoute(false);
    hills->SetName(u"Hills");
    PlacemarkPropData data;
    data.name = u"Spring";
    data.latitude = -33.5;
    data.longitude = 121.25;
    data.description = u"Cold water";
    data.route = hills;
    CPlacemarkPropDlg dialog(data, plan, 0, CUnitFormatter::kKilometres);
    // The sign becomes a letter and the fraction becomes minutes: -33.5 is 33° and 0.5 * 60 = 30'
    // south, and 121.25 is 121° and 0.25 * 60 = 15' east.
    EXPECT_EQ(Child<QLabel>(&dialog, "latitude")->text(), QString::fromUtf8("33°30'0\"S"));
    EXPECT_EQ(Child<QLabel>(&dialog, "longitude")->text(), QString::fromUtf8("121°15'0\"E"));
    // No terrain here: no altitude, where 0 m would be sea level.
    EXPECT_EQ(Child<QLabel>(&dialog, "altitude")->text(), "");
    QComboBox* route = Child<QComboBox>(&dialog, "route");
    EXPECT_EQ(Items(route), (QStringList{QString(), "Coast", "Hills"}));
    EXPECT_EQ(route->currentText(), "Hills");
    EXPECT_EQ(Child<QPlainTextEdit>(&dialog, "description")->toPlainText(), "Cold water");

    // Index 0 is the blank for no route, so index 1 is Coast. The data came in with Hills, so
    // getting the Coast pointer back shows that the row is mapped to its route object.
    route->setCurrentIndex(1);
    Child<QLineEdit>(&dialog, "name")->setText("Spring 2");
    Child<QPlainTextEdit>(&dialog, "description")->setPlainText("Dry in summer");
    Child<QAbstractButton>(&dialog, "ok")->click();
    EXPECT_EQ(dialog.GetData().route, coast);
    EXPECT_EQ(dialog.GetData().name, u"Spring 2");
    EXPECT_EQ(dialog.GetData().description, u"Dry in summer");
    // Without terrain under it the placemark has no altitude.
    EXPECT_EQ(dialog.GetData().altitude, kGeoNoValue);
    // "Spring 2" has 8 plain characters, within the 14 the device keeps, so OK asks nothing.
    EXPECT_TRUE(prompts.messages.empty());

    // Decimal degrees in the other unit.
    CPlacemarkPropDlg decimal(data, plan, 1, CUnitFormatter::kKilometres);
    // In this form the minus sign stays and no hemisphere letter is added.
    EXPECT_EQ(Child<QLabel>(&decimal, "latitude")->text(), QString::fromUtf8("-33.500000°"));
}

TEST_F(PropDialogs, PlacemarkWithoutNameAndPositionShowsNothingAndKeepsItsChoices) {
    CPlanProject* plan = NewPlan("Trip");
    CPlanRoute* route = plan->AddNewRoute(false);
    PlacemarkPropData data;
    data.latitude = 0.0;
    data.longitude = 0.0;
    data.finderNum = 4;
    data.route = route;
    data.description = u"kept out";
    CPlacemarkPropDlg dialog(data, plan, 0, CUnitFormatter::kKilometres);
    // The lists lack even the blank entry here, so nothing can be selected. OK must then hand back
    // the number and route that came in, not read the empty boxes as "none".
    EXPECT_EQ(Child<QComboBox>(&dialog, "finder")->count(), 0);
    EXPECT_EQ(Child<QComboBox>(&dialog, "route")->count(), 0);
    EXPECT_TRUE(Child<QLabel>(&dialog, "latitude")->text().isEmpty());
    EXPECT_TRUE(Child<QPlainTextEdit>(&dialog, "description")->toPlainText().isEmpty());
    Child<QAbstractButton>(&dialog, "ok")->click();
    EXPECT_EQ(dialog.GetData().finderNum, 4);
    EXPECT_EQ(dialog.GetData().route, route);
}

TEST_F(PropDialogs, CancelReturnsNothingNew) {
    PlacemarkPropData data;
    data.name = u"Keep";
    data.latitude = 1;
    data.longitude = 1;
    // The dialog can be built without a plan, which is enough where the lists are not looked at.
    CPlacemarkPropDlg dialog(data, nullptr, 0, CUnitFormatter::kKilometres);
    Child<QLineEdit>(&dialog, "name")->setText("Changed");
    Child<QAbstractButton>(&dialog, "cancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.GetData().name, u"Keep");
}

// Plain names may have 14 characters, but one accented letter lowers the limit to 7. The last
// three cases have 8, 7 and 16 characters: é counts once although it is two bytes in UTF-8, and
// percent signs and markup must appear in the warning as typed.
TEST_F(PropDialogs, BothDialogsWarnOfNamesTheDeviceCuts) {
    const struct {
        QString name;
        int limit;  // 0: no warning
    } cases[] = {
        {"ABCDEFGHIJKLMNO", 14},
        {"ABCDEFGHIJKLMN", 0},
        {QString::fromUtf8("ABCDEFG\xC3\xA9"), 7},
        {QString::fromUtf8("ABCDEF\xC3\xA9"), 0},
        {"%d %s </script>x", 14},
    };
    for (const auto& c : cases) {
        for (int which = 0; which < 2; ++which) {
            // One fixture serves all ten passes, so warnings of the previous pass would spoil the
            // count below.
            prompts.messages.clear();
            std::unique_ptr<QDialog> dialog;
            if (which == 0) {
                PlacemarkPropData data;
                data.name = u"x";
                data.latitude = 1;
                data.longitude = 1;
                dialog = std::make_unique<CPlacemarkPropDlg>(data, nullptr, 0, 0);
            } else {
                LinePropData data;
                data.name = u"x";
                dialog = std::make_unique<CLinePropDlg>(data, 0);
            }
            Child<QLineEdit>(dialog.get(), "name")->setText(c.name);
            Child<QAbstractButton>(dialog.get(), "ok")->click();
            // The warning only informs: the dialog is accepted with or without it.
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            if (c.limit == 0) {
                EXPECT_TRUE(prompts.messages.empty()) << c.name.toStdString();
            } else {
                ASSERT_EQ(prompts.messages.size(), 1u) << c.name.toStdString();
                // The second arg call fills the lowest numbered marker left in the text. That is
                // %2 only because no name in the table has a percent sign followed by a digit.
                EXPECT_EQ(prompts.messages[0],
                          QStringLiteral("(%1) will be trancated to %2 characters when it is "
                                         "synchronized to device.")
                              .arg(c.name)
                              .arg(c.limit));
            }
        }
    }
}

TEST_F(PropDialogs, LineShowsWidthColourAndDistanceAndReturnsTheChoice) {
    LinePropData data;
    data.name = u"Coast";
    // Red sits in the low byte and blue in the high one, so 0x0000FF is pure red. On the way back,
    // red 0x12, green 0x34 and blue 0x56 become 0x563412.
    data.color = 0x0000FF;
    data.width = 3;
    data.distance = 12.3456;
    data.description = u"Along the shore";
    CLinePropDlg dialog(data, CUnitFormatter::kKilometres);
    EXPECT_EQ(dialog.windowTitle(), "Line Properties");
    QComboBox* width = Child<QComboBox>(&dialog, "width");
    EXPECT_EQ(Items(width), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(width->currentText(), "3");
    EXPECT_EQ(dialog.Color(), QColor(255, 0, 0));
    EXPECT_EQ(Child<QLabel>(&dialog, "distance")->text(), "12.346 km");
    // The widths start at 1, so index 7 is width 8.
    width->setCurrentIndex(7);
    dialog.SetColor(QColor(0x12, 0x34, 0x56));
    Child<QAbstractButton>(&dialog, "ok")->click();
    EXPECT_EQ(dialog.GetData().width, 8);
    EXPECT_EQ(dialog.GetData().color, 0x563412u);
    EXPECT_EQ(dialog.GetData().description, u"Along the shore");
}

// Width 9 has no entry among 1 to 8, so nothing is selected and OK returns 0. The incoming 9 is
// not kept, unlike the placemark's number and route when their lists are empty.
TEST_F(PropDialogs, LineWidthOutsideTheListReturnsZero) {
    LinePropData data;
    data.name = u"Wide";
    data.width = 9;
    data.distance = 1;
    CLinePropDlg dialog(data, CUnitFormatter::kKilometres);
    EXPECT_EQ(Child<QComboBox>(&dialog, "width")->currentIndex(), -1);
    Child<QAbstractButton>(&dialog, "ok")->click();
    EXPECT_EQ(dialog.GetData().width, 0);
}

// 12.3456 km is rounded to three decimals, 0.25 km is shown in metres, and a negative distance
// gives dashes with the unit.
TEST_F(PropDialogs, LineDistanceTexts) {
    const struct {
        double km;
        int unit;
        QString text;
    } cases[] = {
        {12.3456, CUnitFormatter::kKilometres, "12.346 km"},
        {0.25, CUnitFormatter::kKilometres, "250 m"},
        {-1, CUnitFormatter::kKilometres, "-- km"},
    };
    for (const auto& c : cases) EXPECT_EQ(LineDistanceText(c.km, c.unit), c.text) << c.km;

    // With no name and a distance of 0 the dialog leaves its fields blank, even the description
    // that was set, and the distance label shows neither "0 m" nor dashes.
    LinePropData empty;
    empty.distance = 0;
    empty.description = u"not shown";
    CLinePropDlg dialog(empty, CUnitFormatter::kKilometres);
    EXPECT_TRUE(Child<QLineEdit>(&dialog, "name")->text().isEmpty());
    EXPECT_TRUE(Child<QLabel>(&dialog, "distance")->text().isEmpty());
    EXPECT_TRUE(Child<QPlainTextEdit>(&dialog, "description")->toPlainText().isEmpty());
}

}  // namespace
}  // namespace plannertest
