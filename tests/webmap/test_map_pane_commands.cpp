// The map pane's command table without a browser: which handler each command text reaches, in
// which order, with which token counts and needs, and how the arguments are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "webmap/map_pane_commands.h"
#include "webmap/page_command_table.h"

namespace {

// Records the handlers reached; each takes the command unless told to refuse.
class Recorder : public MapPaneCmdHandler_A {
  public:
    // The table asks these two while it dispatches, so a test can flip the fields below after the
    // commands were added. Neither records a hit.
    bool HasProjectDB() const override { return projectDB; }
    bool HasDocument() const override { return document; }
    bool OnCmdMapMouseMove(const PageCommand& c) override { return Hit("mapMouseMove", c); }
    bool OnCmdMapTypeChanged(const PageCommand& c) override { return Hit("mapTypeChanged", c); }
    bool OnCmdOnSelectPOI(const PageCommand& c) override { return Hit("onSelectPOI", c); }
    bool OnCmdWndZoomTo(const PageCommand& c) override { return Hit("wndZoomTo", c); }
    bool OnCmdRefreshStatus(const PageCommand& c) override { return Hit("RefreshStatus", c); }
    bool OnCmdReloadGoogleMapPage(const PageCommand& c) override {
        return Hit("ReloadGoogleMapPage", c);
    }
    // The label repeats the command's own spelling, which differs from the method name. The case
    // table compares against the label, so the two must stay in step.
    bool OnCmdPOIPropertyEdit(const PageCommand& c) override { return Hit("POIProperyEdit", c); }
    bool OnCmdDestPropertyEdit(const PageCommand& c) override { return Hit("DestProperyEdit", c); }
    bool OnCmdUserAddPOI(const PageCommand& c) override { return Hit("UserAddPOI", c); }
    bool OnCmdUserAddDest(const PageCommand& c) override { return Hit("UserAddDest", c); }
    bool OnCmdPOISaveAsTarget(const PageCommand& c) override { return Hit("POISaveAsTarget", c); }
    bool OnCmdOnInitLayout(const PageCommand& c) override { return Hit("onInitLayout", c); }
    bool OnCmdOnInitGMap(const PageCommand& c) override { return Hit("onInitGMap", c); }
    bool OnCmdScreenCapture(const PageCommand& c) override { return Hit("ScreenCapture", c); }

    // The arguments are ignored here, since the reader functions are tested directly further down.
    // Returning true makes a recorded hit and a taken command coincide, which Run relies on.
    bool Hit(const char* name, const PageCommand&) {
        hits.push_back(name);
        return true;
    }

    bool projectDB = true;
    bool document = true;
    std::vector<std::string> hits;
};

// Joins the real command table to a recording handler. Each test builds its own, so a changed flag
// does not carry over to another test.
struct Dispatcher {
    Dispatcher() { MapPane_AddCommands(table, handler); }

    // The handler reached ("" for none) and whether the navigation was cancelled.
    std::string Run(const std::u16string& text, bool* cancelled = nullptr) {
        // Hits of an earlier command must go first, because one dispatcher runs many texts and the
        // result is read from the front of the list.
        handler.hits.clear();
        // Starts false so that a text the table leaves alone is reported as not cancelled.
        bool cancel = false;
        const bool taken = table.Dispatch(text.data(), static_cast<int>(text.size()), &cancel);
        if (cancelled) *cancelled = cancel;
        // Dispatch may claim a command only if a handler ran, and the next check allows one
        // handler at most per text.
        EXPECT_EQ(taken, !handler.hits.empty());
        EXPECT_LE(handler.hits.size(), 1u);
        return handler.hits.empty() ? std::string() : handler.hits.front();
    }

    Recorder handler;
    PageCommandTable table;
};

// Builds a command without going through the table, so the readers also meet texts whose token
// count the table would turn away.
PageCommand Command(const std::u16string& text) {
    return PageCommand(text.data(), static_cast<int>(text.size()));
}

// Most commands want an exact count: mapMouseMove takes two arguments, and both one and three are
// refused. UserAddPOI and UserAddDest need at least two and accept more, as their text may itself
// be split at colons. The name must match in case too, so screencapture reaches nothing.
TEST(MapPaneCommands, EachCommandReachesItsHandlerWithItsTokenCountOnly) {
    const struct {
        const char16_t* text;
        const char* handler;  // "" for none
    } cases[] = {
        {u"cmd:mapMouseMove:47.1:8.2", "mapMouseMove"},
        {u"cmd:mapMouseMove:47.1", ""},
        {u"cmd:mapMouseMove:47.1:8.2:1", ""},
        {u"cmd:mapTypeChanged:Earth", "mapTypeChanged"},
        {u"cmd:mapTypeChanged", ""},
        {u"cmd:onSelectPOI:9:5", "onSelectPOI"},
        {u"cmd:onSelectPOI:9", ""},
        {u"cmd:wndZoomTo:47:8:12", "wndZoomTo"},
        {u"cmd:wndZoomTo:47:8", ""},
        {u"cmd:RefreshStatus:1:2:3:4:5:6", "RefreshStatus"},
        {u"cmd:RefreshStatus:1:2:3", ""},
        {u"cmd:ReloadGoogleMapPage", "ReloadGoogleMapPage"},
        {u"cmd:ReloadGoogleMapPage:x", ""},
        {u"cmd:POIProperyEdit:3", "POIProperyEdit"},
        {u"cmd:DestProperyEdit:3", "DestProperyEdit"},
        {u"cmd:DestProperyEdit", ""},
        {u"cmd:UserAddPOI:47:8", "UserAddPOI"},
        {u"cmd:UserAddPOI:47:8:Name:true:a:b:c", "UserAddPOI"},
        {u"cmd:UserAddPOI:47", ""},
        {u"cmd:UserAddPOI", ""},
        {u"cmd:UserAddDest:47:8", "UserAddDest"},
        {u"cmd:UserAddDest:47:8:x:y", "UserAddDest"},
        {u"cmd:UserAddDest:47", ""},
        {u"cmd:POISaveAsTarget:3", "POISaveAsTarget"},
        {u"cmd:onInitLayout", "onInitLayout"},
        {u"cmd:onInitGMap", "onInitGMap"},
        {u"cmd:ScreenCapture", "ScreenCapture"},
        {u"cmd:ScreenCapture:now", ""},
        {u"cmd:screencapture", ""},
        {u"cmd:Unknown:1", ""},
    };
    Dispatcher d;
    for (const auto& c : cases) {
        bool cancelled = false;
        EXPECT_EQ(d.Run(c.text, &cancelled), c.handler) << std::string(c.text, c.text + 40);
        // Every command text is taken off the browser, whether a handler took it or not.
        EXPECT_TRUE(cancelled);
    }
}

TEST(MapPaneCommands, CommandsOnObjectsNeedAProjectAndZoomNeedsADocument) {
    Dispatcher d;
    d.handler.projectDB = false;
    for (const char16_t* text : {u"cmd:onSelectPOI:9:1", u"cmd:POIProperyEdit:1",
                                 u"cmd:DestProperyEdit:1", u"cmd:POISaveAsTarget:1"}) {
        // These texts have valid token counts, so the missing project is the sole reason they
        // reach no handler.
        EXPECT_EQ(d.Run(text), "");
    }
    // The others do not ask for the project.
    EXPECT_EQ(d.Run(u"cmd:wndZoomTo:47:8:12"), "wndZoomTo");
    EXPECT_EQ(d.Run(u"cmd:UserAddPOI:47:8"), "UserAddPOI");
    d.handler.document = false;
    // The same text reached its handler above while the document flag was set. The project flag is
    // still false here, so the mouse move that follows passes with neither.
    EXPECT_EQ(d.Run(u"cmd:wndZoomTo:47:8:12"), "");
    EXPECT_EQ(d.Run(u"cmd:mapMouseMove:47:8"), "mapMouseMove");
}

TEST(MapPaneCommands, OnlyTheLowerCaseTokenMakesACommand) {
    Dispatcher d;
    // Starts true so that the false expected below has to be written by Run.
    bool cancelled = true;
    EXPECT_EQ(d.Run(u"CMD:ScreenCapture", &cancelled), "");
    EXPECT_FALSE(cancelled);
    // The command token has to open the text; finding it later in an address is not enough, and
    // the browser keeps that navigation.
    EXPECT_EQ(d.Run(u"https://example.org/cmd:ScreenCapture", &cancelled), "");
    EXPECT_FALSE(cancelled);
}

TEST(MapPaneCommands, UserAddPOIReadsNameFlagAndTextPieces) {
    UserAddPOIArgs args;
    ASSERT_TRUE(MapPane_ReadUserAddPOI(Command(u"cmd:UserAddPOI:47.5:8.25:Camp:true:a:b"), args));
    EXPECT_DOUBLE_EQ(args.latitude, 47.5);
    EXPECT_DOUBLE_EQ(args.longitude, 8.25);
    EXPECT_EQ(args.name, u"Camp");
    EXPECT_TRUE(args.saveAsTarget);
    // The pieces after the flag are joined without the colon that separated them, so a:b becomes
    // ab.
    EXPECT_EQ(args.description, u"ab");

    UserAddPOIArgs plain;
    ASSERT_TRUE(MapPane_ReadUserAddPOI(Command(u"cmd:UserAddPOI:-33.5:-70.25"), plain));
    // With coordinates alone, the name falls back to a fixed default, the flag to false and the
    // description to empty.
    EXPECT_EQ(plain.name, u"My PlaceMark");
    EXPECT_FALSE(plain.saveAsTarget);
    EXPECT_EQ(plain.description, u"");

    // The flag is the exact word; tags leave the text, a closing bracket ends a line.
    UserAddPOIArgs tagged;
    ASSERT_TRUE(
        MapPane_ReadUserAddPOI(Command(u"cmd:UserAddPOI:47:8:Camp:True:<b>x</b>y:<br>z"), tagged));
    EXPECT_FALSE(tagged.saveAsTarget);
    // Only the absence of tags and the survival of the letters are checked, so the exact line
    // breaks stay open.
    EXPECT_EQ(tagged.description.find(u'<'), std::u16string::npos);
    EXPECT_NE(tagged.description.find(u'x'), std::u16string::npos);
    EXPECT_NE(tagged.description.find(u'z'), std::u16string::npos);

    UserAddDestArgs dest;
    ASSERT_TRUE(MapPane_ReadUserAddDest(Command(u"cmd:UserAddDest:47:8:one:two"), dest));
    // A destination has no name or flag token: the name is fixed, and "one", which would be the
    // name in UserAddPOI, already belongs to the text.
    EXPECT_EQ(dest.name, u"My Destination");
    EXPECT_EQ(dest.text, u"onetwo");
}

// Covers missing and non-numeric coordinates, latitude beyond 90, longitude beyond 180, a value
// too large for a double, and nan, which plain range comparisons can let through.
TEST(MapPaneCommands, ShortOrBadPositionsAreRefused) {
    for (const char16_t* text :
         {u"cmd:UserAddPOI", u"cmd:UserAddPOI:47", u"cmd:UserAddPOI:north:east",
          u"cmd:UserAddPOI:91:8", u"cmd:UserAddPOI:47:181", u"cmd:UserAddPOI:1e400:8",
          u"cmd:UserAddPOI:nan:8", u"cmd:UserAddPOI:47:\u00e9"}) {
        UserAddPOIArgs poi;
        EXPECT_FALSE(MapPane_ReadUserAddPOI(Command(text), poi)) << std::string(text, text + 20);
        std::u16string dest = text;
        // Turns cmd:UserAddPOI:47 into cmd:UserAddDest:47, so both readers face the same
        // positions. Each text must contain POI, or replace throws.
        dest.replace(dest.find(u"POI"), 3, u"Dest");
        UserAddDestArgs destArgs;
        EXPECT_FALSE(MapPane_ReadUserAddDest(Command(dest), destArgs));
    }
}

// Leading digits count and the rest is dropped, so 12abc gives 12. A value past the 32-bit limit
// gives 0 and is neither clamped nor wrapped: 4294967301 is 2^32 + 5 and would come out as 5 if
// merely cut to 32 bits.
TEST(MapPaneCommands, NumbersBeyondThirtyTwoBitsOrWithoutDigitsAreZero) {
    const struct {
        const char16_t* token;
        int32_t value;
    } cases[] = {
        {u"5", 5},          {u"-3", -3},        {u"12abc", 12},
        {u"abc", 0},        {u"", 0},           {u"2147483647", 2147483647},
        {u"2147483648", 0}, {u"4294967301", 0}, {u"99999999999999999999999", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MapPane_ReadNumber(c.token), c.value);
}

}  // namespace
