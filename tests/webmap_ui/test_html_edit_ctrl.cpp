/*
 * Shows generated information pages in a live HTML view and checks what arrives: styles and
 * pictures load, typing alters the page only in design mode, and script from the page or from
 * project texts stays inert. A test builds objects in the open project, has their page composed,
 * saves it to a temporary file and waits for the view to report the load. It then asks the
 * document about itself through script run in a separate world. Loading and key delivery are
 * asynchronous, so the helpers wait for a condition or let events run before anything is compared.
 */
#include "webmap/ui/html_edit_ctrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWebEngineScript>
#include <string>

#include "base/wide_text_buffer.h"
#include "tests/support/qt_app.h"
#include "tests/webmap/info_page_fixture.h"
#include "tests/webmap_ui/browser_test_util.h"

namespace {

using browsertest::kWaitMs;
using testsupport::U;
using testsupport::WaitFor;

// The information pages in the view, as the information form shows them: built for objects of
// the open project, written as UTF-16 page files, loaded, design mode switched off.
class HtmlEditCtrl : public infopage::InfoPageProject {
  protected:
    void SetUp() override {
        InfoPageProject::SetUp();
        view.resize(500, 700);
        view.show();
        QObject::connect(&view, &CWebBrowser2::navigateComplete, &view, [this] { ++loads; });
    }

    // In the program's own script world: the page's is off.
    QVariant Eval(const QString& script) {
        return browsertest::Eval(view, script, QWebEngineScript::ApplicationWorld);
    }
    // True once the view has reported a load that came after this call; false if the file could
    // not be written or the wait ran out.
    bool Show(const std::u16string& page, const std::string& name) {
        const std::string path = tmp.File(name);
        quvoWTextBuf_C text(0);
        text.Append(page.c_str(), static_cast<int>(page.size()));
        // UTF-16LE with a byte-order mark, as the form writes its page files.
        if (!text.SaveToFile(U(path).c_str(), 3)) return false;
        // Taken before navigating, so that a completion arriving early still counts and one from
        // an earlier page does not.
        const int before = loads;
        view.NavigateFile(QString::fromStdString(path));
        return WaitFor([&] { return loads > before; }, kWaitMs);
    }
    std::u16string PageOf(const wivPOI_C* poi) {
        CObjInfoStylize builder(poi);
        std::u16string page;
        builder.BuildPage(page);
        return page;
    }
    QString BodyText() { return Eval(QStringLiteral("document.body.innerText")).toString(); }
    // Polls, because the document may take up the mode some time after the view was told to change
    // it.
    bool DesignModeIs(const char* mode) {
        return WaitFor([&] { return Eval(QStringLiteral("document.designMode")) == mode; },
                       kWaitMs);
    }
    // Sends the keys to the widget that really takes the input: the view hands its focus to an
    // inner widget, which may pass it on once more, so up to two proxies are followed. The wait at
    // the end is a fixed one because, with design mode off, there is no change to wait for.
    void Type(const char* keys) {
        view.activateWindow();
        view.setFocus();
        QWidget* target = view.focusProxy() ? view.focusProxy() : &view;
        if (target->focusProxy()) target = target->focusProxy();
        QTest::keyClicks(target, keys);
        testsupport::ServeEvents(300);
    }

    // Must stay above the view: members are built in the order of declaration, and a widget needs
    // the application to exist.
    QApplication* app = testsupport::QtApp();
    CHtmlEditCtrl2 view;
    int loads = 0;
};

TEST_F(HtmlEditCtrl, PageLoadsItsStyleSheetAndEveryPicture) {
    AttachPicture("tower.jpg", 40);
    wivType_C* sights = SubType(u"Sights", u"pin.png", placeMark);
    wivPOI_C* poi = Placemark(u"Taipei 101", sights);
    Value(poi, Field(sights, u"Rating", 9), u"Good");
    Value(poi, Field(sights, u"Price", 16), u"Expensive");
    // The sound's name has a picture's ending inside it, yet it must give a play button; the count
    // of six pictures below relies on that.
    Value(poi, Field(sights, u"Guide", 11), u"tower.jpg.mp3");
    Value(poi, Field(sights, u"Photo", 15), u"tower.jpg");
    Value(poi, Field(placeMark, u"_Note", 12), u"note");
    Attach("tower.jpg.mp3", "sound");
    ASSERT_TRUE(Show(PageOf(poi), "ObjInfoTempFile0.htm"));

    EXPECT_EQ(Eval(QStringLiteral("document.styleSheets.length")).toInt(), 1);
    // A sheet may be listed and still be empty, so its rules are counted, and the label's weight
    // then shows that they take effect.
    EXPECT_GT(Eval(QStringLiteral("document.styleSheets[0].cssRules.length")).toInt(), 0);
    EXPECT_EQ(Eval(QStringLiteral("getComputedStyle(document.querySelector('.GoldLabel'))"
                                  ".fontWeight"))
                  .toString(),
              "700");
    // The type icon from the pool, two rating strips, the play and note buttons, the photo.
    EXPECT_EQ(Eval(QStringLiteral("document.images.length")).toInt(), 6);
    EXPECT_TRUE(WaitFor(
        [&] {
            // A picture that failed to load is complete too; only a natural width above 0 tells
            // that it was decoded.
            return Eval(QStringLiteral("Array.from(document.images).every("
                                       "i => i.complete && i.naturalWidth > 0)"))
                .toBool();
        },
        kWaitMs))
        << Eval(QStringLiteral("Array.from(document.images).filter(i => !i.naturalWidth)"
                               ".map(i => i.src).join(' ')"))
               .toString()
               .toStdString();
    EXPECT_EQ(Eval(QStringLiteral("document.querySelector('img[src$=\"Rating_3.png\"]')"
                                  ".naturalWidth"))
                  .toInt(),
              60);
    EXPECT_EQ(Eval(QStringLiteral("document.querySelector('img.normal').naturalWidth")).toInt(),
              40);
    EXPECT_EQ(view.GetLastError(), "");
}

TEST_F(HtmlEditCtrl, DesignModeNeedsALoadedPageAndTypingChangesNothingWhileItIsOff) {
    // With no page loaded, even switching the mode off is refused.
    EXPECT_FALSE(view.EnsureDocument());
    EXPECT_FALSE(view.SetDesignMode(false));
    EXPECT_FALSE(view.SetDesignMode(true));

    wivPOI_C* poi = Placemark(u"Quiet", placeMark);
    ASSERT_TRUE(Show(PageOf(poi), "ObjInfoTempFile1.htm"));
    EXPECT_TRUE(view.EnsureDocument());
    const QString shown = BodyText();
    ASSERT_TRUE(shown.contains(QStringLiteral("Quiet")));

    // Switched on, the same keys reach the page and change it: the keys are delivered.
    ASSERT_TRUE(view.SetDesignMode(true));
    ASSERT_TRUE(DesignModeIs("on"));
    Eval(QStringLiteral("document.body.focus()"));
    Type("xyz");
    EXPECT_TRUE(WaitFor([&] { return BodyText().contains(QStringLiteral("xyz")); }, kWaitMs))
        << BodyText().toStdString();

    // The same object's page from a new file, so the text typed above is gone and the body must
    // again equal the text first shown.
    ASSERT_TRUE(Show(PageOf(poi), "ObjInfoTempFile2.htm"));
    ASSERT_TRUE(view.SetDesignMode(false));
    ASSERT_TRUE(DesignModeIs("off"));
    Eval(QStringLiteral("document.body.focus()"));
    Type("xyz");
    EXPECT_EQ(BodyText(), shown);
    EXPECT_EQ(view.GetLastError(), "");
}

// Neither the project's texts nor the page run script: the page's script world is off, and the
// texts arrive as texts.
TEST_F(HtmlEditCtrl, NoScriptRunsFromThePage) {
    // Each text would put its own word in the title if it ran, so a wrong title names the field it
    // came from.
    const std::u16string name = u"<script>document.title='name'</script>";
    wivType_C* type = SubType(u"<img src=x onerror=\"document.title='type'\">", u"", placeMark);
    wivPOI_C* poi = Placemark(name.c_str(), type);
    Value(poi, Field(type, u"Site", 10), u"\"><script>document.title='site'</script>");
    Value(poi, Field(type, u"Link", 10), u"javascript:document.title='link'");
    ASSERT_TRUE(Show(PageOf(poi), "ObjInfoTempFile3.htm"));
    EXPECT_EQ(Eval(QStringLiteral("document.title")).toString(), "POI Info");
    EXPECT_EQ(Eval(QStringLiteral("document.querySelectorAll('script, svg').length")).toInt(), 0);
    EXPECT_EQ(Eval(QStringLiteral("document.querySelector('.POIHdr').textContent")).toString(),
              QString::fromStdU16String(name));
    // Both values become web links with the prefix put in front: seven letters of a bare
    // "javascript:" value would read "javascr" instead.
    EXPECT_EQ(Eval(QStringLiteral("Array.from(document.links).map(a => a.getAttribute('href')"
                                  ".slice(0, 7)).join()"))
                  .toString(),
              "http://,http://");
    EXPECT_EQ(Eval(QStringLiteral("Array.from(document.links).some(a => a.protocol == "
                                  "'javascript:')"))
                  .toBool(),
              false);

    // A page file with scripts of its own runs none of them either.
    const std::string own = tmp.File("own.htm");
    // Three ways to start a script, each with a title of its own: the load handler, an inline
    // block and the error handler of a missing picture.
    ASSERT_TRUE(testsupport::WriteBytes(
        own,
        "<html><head><title>own</title></head><body onload=\"document.title='onload'\">"
        "<script>document.title='inline'</script>"
        "<img src=\"missing.png\" onerror=\"document.title='onerror'\"></body></html>"));
    const int before = loads;
    view.NavigateFile(QString::fromStdString(own));
    ASSERT_TRUE(WaitFor([&] { return loads > before; }, kWaitMs));
    // Gives handlers that fire late, such as the picture's, time to act before the title is read.
    testsupport::ServeEvents(300);
    EXPECT_EQ(Eval(QStringLiteral("document.title")).toString(), "own");
}

}  // namespace
