// The planner's map as the built program shows it: the program in its own folder of the build
// tree, its pages in the "resources" folder beside that folder, named as the program finds them
// ("Kalvermont/../resources/web/..."), which the web engine shows by the cleaned address. The
// user's clicks on the page, made with the mouse, add a placemark.
#include <QAbstractButton>
#include <QTest>
#include <filesystem>

#include "planner/ui/placemark_prop_dlg.h"
#include "planner/ui/plan_map_view.h"
#include "tests/planner_program/planner_in_process.h"
#include "tests/support/test_files.h"
#include "tests/webmap_ui/browser_test_util.h"

namespace plannerprogtest {
namespace {

using browsertest::Eval;
using browsertest::kWaitMs;

// The centre of the page's element, in the page's pixels.
QPoint CentreOf(CWebBrowser2& browser, const char* selector) {
    const QVariantList xy =
        Eval(browser, QStringLiteral("(function(){var r=document.querySelector('%1')"
                                     ".getBoundingClientRect();"
                                     "return [Math.round(r.left+r.width/2),"
                                     "Math.round(r.top+r.height/2)];})()")
                          .arg(QLatin1String(selector)))
            .toList();
    return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint();
}

// A click of the mouse where the page shows the element, as the user makes it.
void Click(CWebBrowser2& browser, const char* selector) {
    QWidget* input = browser.focusProxy();
    while (input && input->focusProxy()) input = input->focusProxy();
    ASSERT_NE(input, nullptr);
    QTest::mouseClick(input, Qt::LeftButton, {}, CentreOf(browser, selector));
}

TEST_F(PlannerInProcessTest, AClickOnTheMapOfTheBuiltProgramAddsAPlacemark) {
    // Where the built program finds its pages: no "resources" in its own folder, the one beside.
    const std::string programFolder =
        std::filesystem::path(testsupport::BuildFile(PLANNER_PROGRAM)).parent_path();
    ASSERT_FALSE(std::filesystem::exists(programFolder + "/resources"));
    ASSERT_TRUE(std::filesystem::is_directory(programFolder + "/../resources/web"));
    SetProgramResourceFolder(programFolder + "/../resources/");
    ASSERT_TRUE(Start());
    CWebBrowser2& map = *Frame().MapView()->GetBrowser();
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
            return Eval(map, QStringLiteral("!!document.querySelector('.leaflet-container') && "
                                            "!!document.getElementById('toolPlacemark')"))
                .toBool();
        },
        kWaitMs));
    EXPECT_TRUE(map.GetDocument()->url().path().endsWith(
        QStringLiteral("/resources/web/plannerMain_Pellamoor.htm")));
    EXPECT_FALSE(map.GetDocument()->url().path().contains(QStringLiteral("..")));
    // The page's first command was answered: its texts come from the string table the program
    // names.
    EXPECT_TRUE(testsupport::WaitFor(
        [&] { return Eval(map, QStringLiteral("typeof window.gvoLangTable")) == "object"; },
        kWaitMs));

    int dialogs = 0;
    WhenShown<CPlacemarkPropDlg>([&dialogs](CPlacemarkPropDlg& dialog) {
        ++dialogs;
        dialog.findChild<QAbstractButton*>(QStringLiteral("ok"))->click();
    });
    Click(map, "#toolPlacemark");
    Click(map, "#map");
    ASSERT_TRUE(
        testsupport::WaitFor([&] { return g_curPlan->GetPlacemarks().size() == 1; }, kWaitMs));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(N(g_curPlan->GetPlacemarks().front()->GetName()), "My Placemark");
    // The page draws it.
    EXPECT_TRUE(testsupport::WaitFor(
        [&] {
            return Eval(map, QStringLiteral("document.querySelectorAll('.plan-placemark').length"))
                       .toInt() == 1;
        },
        kWaitMs));
    EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner*");
}

}  // namespace
}  // namespace plannerprogtest
