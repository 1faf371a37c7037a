// The destination records: fields as values under the "Dest" type (read back with sqlite3),
// tags, categories, routes, the list's rebuilds, and the list following undo and redo.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/track_cmd_object.h"
#include "app/undo_manager.h"
#include "panels/destination_texts.h"
#include "store/objects/field_value.h"
#include "store/objects/poi.h"
#include "store/projects/project_lookups.h"
#include "tests/panels/destination_fixture.h"

namespace {

using desttest::DestinationTest;
using desttest::ReloadCount;

// Reads the tag list from the singleton. Since only tags that some destination holds are listed,
// the result shrinks when the last holder lets go of a tag.
std::vector<std::u16string> Tags() {
    std::vector<std::u16string> names;
    DestinationDB::Instance().ListTags(names);
    return names;
}

// A quote opens a quoted tag only where a tag begins. In a"b c" it stands inside a word, so the
// space still splits the text and both quotes stay in the tags. An empty pair of quotes gives no
// tag, and a missing closing quote runs to the end. Repeats such as Food and food are both kept
// here and are merged only when a destination's tags are counted. An overlong tag is cut at
// kMaxTagLength and its rest is dropped, not turned into a second tag.
TEST(DestinationTexts, TagTextsSplitIntoTags) {
    const std::u16string longTag(5000, u'x');
    const struct {
        std::u16string text;
        std::vector<std::u16string> tags;
    } cases[] = {
        {u"Food food \"Old Town\"", {u"Food", u"food", u"Old Town"}},
        {u" \tFood\t\tBar ", {u"Food", u"Bar"}},
        {u"\"\" a \"\"", {u"a"}},
        {u"a\"b c\"", {u"a\"b", u"c\""}},
        {u"\"open to the end", {u"open to the end"}},
        {u"", {}},
        {longTag, {std::u16string(kMaxTagLength, u'x')}},
        {u"\"" + longTag + u"\" y", {std::u16string(kMaxTagLength, u'x'), u"y"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitTagText(c.text), c.tags);
}

// The two checks draw different lines. The narrow one goes by character value: U+00FF passes and
// U+0144 does not. The letters check is stricter, so the accented letter that passes the first
// fails the second, as do digits, hyphens and underscores.
TEST(DestinationTexts, DeviceNameRules) {
    EXPECT_TRUE(IsNarrowText(u""));
    EXPECT_TRUE(IsNarrowText(u"Caf\u00e9 \u00ff"));
    EXPECT_FALSE(IsNarrowText(u"Gda\u0144sk"));
    EXPECT_TRUE(IsLettersOrSpace(u"Old Town"));
    for (const char16_t* name : {u"Pier 9", u"Saint-Malo", u"Caf\u00e9", u"a_b"})
        EXPECT_FALSE(IsLettersOrSpace(name));
}

// Each outer group is one route: its first inner group is the route's name and the others are
// destinations in order. Balanced parentheses inside a name belong to the name. Reading stops at
// the first thing that is not a route, so the text starting with x gives none and the empty group
// after R1 hides R2. A leading backslash switches to the escaped form, in which a backslash takes
// the next character literally. A text that breaks off keeps the names read so far.
TEST(DestinationTexts, RouteTextsAsGroups) {
    const struct {
        std::u16string text;
        std::vector<RouteText> routes;
    } cases[] = {
        {u"((R1)(A)(X)(B))", {{u"R1", {u"A", u"X", u"B"}}}},
        {u"((Day 1)(Museum))((Day 2)(Castle)(Harbour))",
         {{u"Day 1", {u"Museum"}}, {u"Day 2", {u"Castle", u"Harbour"}}}},
        {u"x((R1)(A))", {}},
        {u"((R(1))(A(b)))", {{u"R(1)", {u"A(b)"}}}},
        {u"((R1))()((R2))", {{u"R1", {}}}},
        {u"((R1)(A)", {{u"R1", {u"A"}}}},
        {u"", {}},
        // A plain text ends a route at an empty name, as it always has; an escaped one reads on.
        {u"((R1)(A)()(B))", {{u"R1", {u"A"}}}},
        {u"\\((R1)(A)()(B))", {{u"R1", {u"A", u"", u"B"}}}},
        {u"\\((R\\(1)(a\\))(\\\\))", {{u"R(1", {u"a)", u"\\"}}}},
        {u"\\((R1)(A\\", {{u"R1", {u"A"}}}},
        {u"\\x((R1)(A))", {}},
    };
    for (const auto& c : cases) {
        const std::vector<RouteText> routes = ParseRouteText(c.text);
        // The sizes must agree before the loop, because it indexes the expected routes by the
        // position of the parsed ones.
        ASSERT_EQ(routes.size(), c.routes.size()) << platform::ToUtf8(c.text);
        for (size_t i = 0; i < routes.size(); ++i) {
            EXPECT_EQ(routes[i].name, c.routes[i].name);
            EXPECT_EQ(routes[i].destinations, c.routes[i].destinations);
        }
    }
}

TEST(DestinationTexts, AMegabyteOfOpenParenthesesEnds) {
    // Taken a character at a time from the front this would move half a billion characters.
    const std::u16string open(1 << 20, u'(');
    const std::vector<RouteText> routes = ParseRouteText(open);
    ASSERT_EQ(routes.size(), 1u);
    // The first parenthesis opens the route and the second its name; all the others are nested
    // text of that name, which is never closed. That leaves 1048576 - 2 = 1048574 characters.
    EXPECT_EQ(routes[0].name.size(), (1u << 20) - 2);
    EXPECT_TRUE(routes[0].destinations.empty());
    std::u16string many;
    // The opposite shape: many short routes in place of one deep name. Eight characters a hundred
    // thousand times make 800000, and each group must come out as a route of its own.
    for (int i = 0; i < 100000; ++i) many += u"((R)(A))";
    EXPECT_EQ(ParseRouteText(many).size(), 100000u);
}

TEST_F(DestinationTest, FieldsAreValuesUnderTheDestType) {
    // AddNew takes the latitude before the longitude, the reverse of wivGeoPos, which starts with
    // the longitude. The placemark query below shows 8.5 as fRealLong and 47.25 as fRealLati.
    DestEntry* museum =
        Dests().AddNew(u"Museum", u"Venues", u"art", 4, u"Open 9-5", u"Old\r\nmasters", 47.25, 8.5);
    ASSERT_NE(museum->GetPoi(), nullptr);
    // The category is stored as its id, so Venues appears as 1. The line break inside the
    // description must come back byte for byte. A local name has a definition but no row here,
    // because no value has been set for it.
    EXPECT_EQ(DestValues(),
              "Museum|Description|Old\r\nmasters\n"
              "Museum|brief|Open 9-5\n"
              "Museum|catid|1\n"
              "Museum|rating|4\n"
              "Museum|tag|art\n");
    // The placemark: the position, no map position, no altitude, its own icon.
    EXPECT_EQ(Sql("SELECT POI.fName, fLongitude, fLatitude, fRealLong, fRealLati, fAltitude, "
                  "TypeD.fName FROM POI JOIN TypeD ON TypeD.fID = POI.fTypeID;"),
              "Museum|-1.0|-1.0|8.5|47.25|-5000.0|Dest\n");
    // The icon is not a column of the placemark: a VSTag row links the placemark's id in fStartID
    // to the style's id in fEndID.
    EXPECT_EQ(Sql("SELECT VStyle.fVSIconName FROM VSTag JOIN VStyle ON VStyle.fID = VSTag.fEndID "
                  "WHERE VSTag.fStartID = " +
                  std::to_string(museum->GetPoiId()) + ";"),
              "destination.png\n");
    // The definitions and their data-type codes.
    EXPECT_EQ(Sql("SELECT ValD.fName, ValD.fObjType FROM ValD JOIN TypeD ON TypeD.fID = "
                  "ValD.fParentID WHERE TypeD.fName = 'Dest' ORDER BY ValD.fID;"),
              "brief|12\nDescription|12\nrating|9\ntag|12\ncatid|17\npreload|3\nlocalname|12\n");
    // RouteInfo is missing from the seven definitions listed above. Writing the first route text
    // brings its definition into being, and with another data-type code than the other text fields
    // have.
    museum->SetRouteInfo(u"((R)(Museum))");
    museum->SetLocalName(u"Musee");
    EXPECT_EQ(museum->GetListText(), u"Museum(Musee)");
    EXPECT_EQ(Sql("SELECT ValD.fObjType FROM ValD WHERE fName = 'RouteInfo';"), "1\n");
}

TEST_F(DestinationTest, RatingsAndCategoriesReadAsNumbers) {
    DestEntry* hut = Add(u"Hut");
    wivPOI_C* poi = hut->GetPoi();
    wivValue_C* rating = wivPOI_GetValue(Dests().GetFieldDef(DestField::kRating, false), poi);
    ASSERT_NE(rating, nullptr);
    // The value is written and then deleted behind the entry's back, so the getter has to cope
    // with whatever the store holds. A text that is no number reads as 0, while a missing value
    // reads as -1; callers can tell the two apart.
    wivVal_SetText(rating, u"x");
    EXPECT_EQ(hut->GetRating(), 0);
    wivVal_Delete(rating);
    EXPECT_EQ(hut->GetRating(), -1);
    // A category no project has is not set.
    DestEntry* bar = Add(u"Bar", u"", u"Pubs");
    EXPECT_EQ(bar->GetCategoryId(), -1);
    EXPECT_EQ(bar->GetCategoryName(), u"");
    // Category names are matched without regard to case, and what is stored is the id. That is why
    // setting "hotels" reads back as "Hotels", the spelling of the category itself.
    EXPECT_EQ(Dests().FindCategoryId(u"HOTELS"), 3);
    bar->SetCategoryByName(u"hotels");
    EXPECT_EQ(bar->GetCategoryName(), u"Hotels");
}

TEST_F(DestinationTest, TagsAreCountedOncePerDestination) {
    DestEntry* square = Add(u"Square", u"Food food \"Old Town\"");
    std::vector<std::u16string> names;
    square->GetTagNames(names);
    // Food and food are one tag for the destination, shown in the spelling that came first.
    // Counting it twice would leave a hold behind when the text is cleared, and the tag would then
    // stay in the list for good.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Food", u"Old Town"}));
    EXPECT_EQ(Tags(), (std::vector<std::u16string>{u"Food", u"Old Town"}));
    const int food = Dests().FindTagId(u"FOOD");
    EXPECT_GE(food, 1);
    EXPECT_TRUE(square->HasTagId(food));
    EXPECT_TRUE(square->HasTagName(u"old town"));
    // The text is stored as it was typed.
    EXPECT_EQ(square->GetTags(), u"Food food \"Old Town\"");

    DestEntry* market = Add(u"Market", u"food");
    // Clearing the text gives back the square's hold on both of its tags. Food goes from two
    // holders to one and stays listed; Old Town goes from one to none.
    square->SetTags(u"");
    // Food is still held by the market; Old Town by nobody, and so no longer listed.
    EXPECT_EQ(Tags(), (std::vector<std::u16string>{u"Food"}));
    market->SetTags(u"");
    EXPECT_TRUE(Tags().empty());
    // The dictionary keeps the emptied tags with their ids.
    EXPECT_EQ(Dests().FindTagId(u"food"), food);
    // Adding a known tag again returns its old id whatever the case of the letters. The release
    // after it gives back the hold that AddTag took, and an empty name gets -1 in place of an id.
    EXPECT_EQ(Dests().AddTag(u"FOOD"), food);
    Dests().ReleaseTag(food);
    EXPECT_EQ(Dests().AddTag(u""), -1);
}

// The three conditions work together: an empty tag, an empty search text and category -1 each let
// everything through.
TEST_F(DestinationTest, FiltersByTagTextAndCategory) {
    Add(u"Museum", u"art \"Old Town\"", u"Venues");
    Add(u"Cafe", u"food", u"Restaurants");
    Dests().AddNew(u"School", u"Venues", u"", 0, u"", u"\u00e9cole", 47, 8);
    const auto names = [](const std::u16string& tag, const std::u16string& search, int category) {
        std::vector<DestEntry*> list;
        DestinationDB::Instance().FilterEntries(list, tag, search, category);
        std::vector<std::u16string> out;
        for (const DestEntry* entry : list) out.push_back(entry->GetName());
        return out;
    };
    using Names = std::vector<std::u16string>;
    EXPECT_EQ(names(u"", u"", -1), (Names{u"Museum", u"Cafe", u"School"}));
    EXPECT_EQ(names(u"OLD TOWN", u"", -1), Names{u"Museum"});
    // A tag that names none filters nothing.
    EXPECT_EQ(names(u"nothing", u"", 1), (Names{u"Museum", u"School"}));
    // The search looks further than the name. Cafe is found by its tag text, and "brief of m" fits
    // only the brief of Museum, since that of Cafe goes on with a C.
    EXPECT_EQ(names(u"", u"FOOD", -1), Names{u"Cafe"});
    EXPECT_EQ(names(u"", u"brief of m", -1), Names{u"Museum"});
    // Upper-cased by one rule, whatever the locale: the accented letter too.
    EXPECT_EQ(names(u"", u"\u00c9COLE", -1), Names{u"School"});
    EXPECT_EQ(names(u"", u"", 2), Names{u"Cafe"});
}

TEST_F(DestinationTest, RoutesComeFromTheFirstDestinationsText) {
    DestEntry* a = Add(u"A");
    Add(u"B");
    // The text names X, which is no destination. Init reads the routes from the stored text and
    // leaves X out, so R1 has two entries and the text built from the routes no longer mentions
    // it.
    a->SetRouteInfo(u"((R1)(A)(X)(B))((R2)(B))");
    Dests().Init(desttest::kDefaultCategories, false);
    ASSERT_EQ(Dests().GetRouteCount(), 2);
    std::vector<DestEntry*> route;
    Dests().GetRoute(0)->ListEntries(route);
    ASSERT_EQ(route.size(), 2u);
    EXPECT_EQ(route[0]->GetName(), u"A");
    EXPECT_EQ(route[1]->GetName(), u"B");
    EXPECT_EQ(Dests().BuildRouteText(), u"((R1)(A)(B))((R2)(B))");
    // R2 loses its only destination and goes; R1 keeps A.
    std::vector<DestEntry*> entries;
    Dests().ListEntries(entries);
    Dests().DeleteEntry(entries[1]);
    ASSERT_EQ(Dests().GetRouteCount(), 1);
    EXPECT_EQ(Dests().FindRouteByName(u"R2"), nullptr);
    EXPECT_NE(Dests().FindRouteByName(u"R1"), nullptr);

    entries.clear();
    Dests().ListEntries(entries);
    // The text does not begin with a group, so the parser finds no route in it although a complete
    // one follows the x.
    entries[0]->SetRouteInfo(u"x((R1)(A))");
    Dests().Init(desttest::kDefaultCategories, false);
    EXPECT_EQ(Dests().GetRouteCount(), 0);
}

// Every name comes back from the stored text after a rebuild; names that read back from a plain
// text are stored plain, the way texts have always been stored.
TEST_F(DestinationTest, RouteNamesComeBackWhateverTheirParentheses) {
    // The last field tells whether the name can be stored in the plain form. Balanced parentheses
    // and a lone backslash can; an unbalanced parenthesis, an empty name or a backslash next to an
    // unbalanced parenthesis needs the escaped form.
    const struct {
        std::u16string route;
        std::u16string name;
        bool plain;
    } cases[] = {
        {u"R1", u"Park (north)", true}, {u"R1", u"((a)(b)) c", true},
        {u"R1", u"C:\\x", true},        {u"R1", u"Park (north", false},
        {u"R1", u"Park north)", false}, {u"R1", u")(", false},
        {u"R1", u"C:\\x (", false},     {u"R1", u"", false},
        {u"R (1", u"Dock", false},
    };
    DestEntry* first = Add(u"B");
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.route + u" / " + c.name));
        while (Dests().GetRouteCount() > 0) Dests().RemoveRoute(Dests().GetRoute(0));
        DestRoute* route = Dests().AddRoute();
        route->SetName(c.route);
        // The case's destination goes before B in the route, although B was created first and so
        // heads the list. The stored text is therefore read from B, while the order inside the
        // route must stay as appended.
        route->Append(Add(c.name));
        route->Append(first);
        Dests().StoreRoutes();
        const std::u16string stored = first->GetRouteInfo();
        if (c.plain) {
            EXPECT_EQ(stored, u"((" + c.route + u")(" + c.name + u")(B))");
        } else {
            EXPECT_EQ(stored.substr(0, 1), u"\\");
        }

        Dests().Init(desttest::kDefaultCategories, false);
        ASSERT_EQ(Dests().GetRouteCount(), 1);
        EXPECT_EQ(Dests().GetRoute(0)->GetName(), c.route);
        std::vector<DestEntry*> back;
        Dests().GetRoute(0)->ListEntries(back);
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0]->GetName(), c.name);
        EXPECT_EQ(back[1]->GetName(), u"B");
        // Init has rebuilt the list, so B is taken from the new route. The pointer from before the
        // rebuild must not be carried into the next case.
        first = back[1];
    }
}

// The store gives a new placemark the id of one deleted before, so a new destination can come
// first in the next rebuild: the routes go wherever the rebuild reads them.
TEST_F(DestinationTest, RoutesFollowTheDestinationThatComesFirst) {
    DestEntry* a = Add(u"A");
    DestEntry* b = Add(u"B");
    DestEntry* c = Add(u"C");
    DestRoute* route = Dests().AddRoute();
    route->SetName(u"R1");
    route->Append(b);
    route->Append(c);
    Dests().StoreRoutes();
    ASSERT_TRUE(Dests().DeleteDestinationOf(a->GetPoi()));
    // D takes A's id and comes first.
    DestEntry* d = Add(u"D");
    // Adding D is enough to give it the route text, before any call to StoreRoutes. The rebuild
    // reads the text of the first destination, so without this the route would be lost.
    EXPECT_EQ(d->GetRouteInfo(), u"((R1)(B)(C))");
    Dests().Init(desttest::kDefaultCategories, false);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"D", u"B", u"C"}));
    EXPECT_EQ(Dests().BuildRouteText(), u"((R1)(B)(C))");

    // Routes edited now are stored where they are read.
    std::vector<DestEntry*> entries;
    Dests().ListEntries(entries);
    Dests().AddRoute()->SetName(u"R2");
    Dests().GetRoute(1)->Append(entries[0]);
    Dests().StoreRoutes();
    Dests().Init(desttest::kDefaultCategories, false);
    EXPECT_EQ(Dests().BuildRouteText(), u"((R1)(B)(C))((R2)(D))");

    // Without routes, taking the first away does not bring back what the next one held before.
    entries.clear();
    Dests().ListEntries(entries);
    // This text is planted on B, which comes first once D is deleted. If it outlived the store and
    // the deletion, Init would read the route Old from it and the count would be 1.
    entries[1]->SetRouteInfo(u"((Old)(C))");
    while (Dests().GetRouteCount() > 0) Dests().RemoveRoute(Dests().GetRoute(0));
    Dests().StoreRoutes();
    ASSERT_TRUE(Dests().DeleteDestinationOf(entries[0]->GetPoi()));
    Dests().Init(desttest::kDefaultCategories, false);
    EXPECT_EQ(Dests().GetRouteCount(), 0);
}

TEST_F(DestinationTest, DeletingTakesThePlacemarkOnlyOfAListedDestination) {
    DestEntry* a = Add(u"A", u"art");
    DestEntry* b = Add(u"B", u"");
    const std::string live = "SELECT fName FROM POI WHERE fZero = 0 ORDER BY fName;";
    // An entry the store does not list leaves its placemark.
    DestEntry outside(b->GetPoi());
    Dests().DeleteEntry(&outside);
    EXPECT_EQ(Sql(live), "A\nB\n");
    Dests().DeleteEntry(a);
    EXPECT_EQ(Sql(live), "B\n");
    EXPECT_TRUE(Tags().empty());
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"B"});
}

TEST_F(DestinationTest, CategoriesOfAProjectSurviveInit) {
    // A category is a row of TagD whose name is the id as text. The name shown to the user hangs
    // on it as a text property, which is why renaming leaves the id alone.
    const std::string categories =
        "SELECT TagD.fName, PropText.fValue FROM TagD JOIN PropText ON PropText.fObjID = TagD.fID "
        "WHERE PropText.fObjType = 2 AND PropText.fName = '_CAShowName' AND PropText.fZero = 0 "
        "ORDER BY TagD.fID;";
    EXPECT_EQ(Sql(categories),
              "0|default\n1|Venues\n2|Restaurants\n3|Hotels\n4|Transportation\n5|Others\n");
    Dests().SetCategoryName(1, u"Sights");
    // The names passed to Init only fill a project without categories. Here six exist, so neither
    // the two new names nor the shorter list changes anything. The ids run from 0 to 5, and asking
    // for 6 gives an empty name.
    Dests().Init({u"a", u"b"}, false);
    EXPECT_EQ(Dests().GetCategoryCount(), 6);
    EXPECT_EQ(Dests().GetCategoryName(1), u"Sights");
    EXPECT_EQ(Dests().GetCategoryName(6), u"");
}

TEST_F(DestinationTest, EveryRebuildIsAnnouncedAnEmptyOneToo) {
    ReloadCount reloads;
    Dests().Init(desttest::kDefaultCategories, false);
    EXPECT_EQ(reloads.count, 1);
    EXPECT_TRUE(Names().empty());
    // A list that is current is not rebuilt.
    EXPECT_EQ(reloads.count, 1);
    // An added destination enters the current list directly, so it is visible at once while the
    // count of rebuilds stays at 1.
    Add(u"A");
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"A"});
    EXPECT_EQ(reloads.count, 1);
    Dests().Init(desttest::kDefaultCategories, false);
    EXPECT_EQ(reloads.count, 2);
}

TEST_F(DestinationTest, TheListFollowsUndoAndRedoOfARemoval) {
    DestEntry* museum = Add(u"Museum", u"art");
    Add(u"Castle");
    wivPOI_C* placeMark = wivPOI_Create(db, u"Bench", FindOrCreatePlaceMarkType(), wivPoint{},
                                        wivGeoPos{8.5, 47.0, 0}, nullptr, 0);
    ASSERT_NE(placeMark, nullptr);
    // One removal takes a destination and a plain placemark together, so a single undo has to
    // bring back both, yet only the destination may return to the list.
    std::vector<wivObject_C*> objects{museum->GetPoi(), placeMark};
    trackCmdObj_C::Instance()->RemoveObjects(objects);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Castle"});
    EXPECT_EQ(Sql("SELECT count(*) FROM POI WHERE fZero = 0;"), "1\n");

    // Counting starts after the removal, so the one rebuild expected below belongs to the undo.
    // The count is checked after Names(), when the list has been asked for.
    ReloadCount reloads;
    UndoMgr_Undo();
    // Both come back; the destination with its values, listed again.
    std::vector<std::u16string> names = Names();
    // Sorted because the order after an undo is not part of what is tested.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Castle", u"Museum"}));
    EXPECT_EQ(reloads.count, 1);
    std::vector<DestEntry*> entries;
    Dests().ListEntries(entries);
    for (const DestEntry* entry : entries)
        EXPECT_EQ(entry->GetBrief(), u"brief of " + entry->GetName());
    EXPECT_EQ(Tags(), std::vector<std::u16string>{u"art"});

    UndoMgr_Redo();
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Castle"});
    EXPECT_EQ(Sql("SELECT fName FROM POI WHERE fZero = 0;"), "Castle\n");
    EXPECT_TRUE(Tags().empty());
}

TEST_F(DestinationTest, ClosingTheProjectEmptiesTheList) {
    DestEntry* a = Add(u"A");
    // The id is copied while the project is open, to compare it with a placemark of the next
    // project.
    const uint32_t id = a->GetPoiId();
    CProjectMgr::g_PrjMgr().CloseActiveProject();
    EXPECT_TRUE(Names().empty());
    // Without a project AddNew still returns an entry, so the call can be chained, but no
    // placemark stands behind it.
    EXPECT_EQ(Dests().AddNew(u"B", u"", u"", 0, u"", u"", 1, 2)->GetPoi(), nullptr);
    // The next project's placemark of the same id is not that destination.
    db = desttest::OpenNewProject(tmp, u"Other");
    ASSERT_NE(db, nullptr);
    Dests().Init(desttest::kDefaultCategories, false);
    wivPOI_C* poi = wivPOI_Create(db, u"Plain", FindOrCreatePlaceMarkType(), wivPoint{},
                                  wivGeoPos{1, 2, 0}, nullptr, 0);
    ASSERT_NE(poi, nullptr);
    // This is the condition that makes the test mean something: both placemarks have the same id.
    // A lookup that had kept the old ids would now take Plain for the destination A.
    EXPECT_EQ(wivObj_GetId(poi), id);
    EXPECT_EQ(Dests().FindEntry(poi), nullptr);
    EXPECT_TRUE(Names().empty());
}

TEST_F(DestinationTest, TenThousandDestinationsLoad) {
    wivType_C* type = Dests().GetDestType(true);
    wivFieldDef_C* tag = Dests().GetFieldDef(DestField::kTag, true);
    // The placemarks and their tags go straight into the store, past AddNew, so that the single
    // Init below has to load them all. With i % 100 there are the tags t0 to t99, each on a
    // hundred destinations.
    for (int i = 0; i < 10000; ++i) {
        const std::u16string name = u"D" + DecimalText(i);
        wivPOI_C* poi = wivPOI_Create(db, name.c_str(), type, wivPoint{},
                                      wivGeoPos{8.0 + i * 1e-4, 47.0, 0}, nullptr, 0);
        ASSERT_NE(poi, nullptr);
        wivVal_CreateIn(db->GetStore(), (u"t" + DecimalText(i % 100)).c_str(), poi, tag);
    }
    Dests().Init(desttest::kDefaultCategories, false);
    std::vector<DestEntry*> entries;
    EXPECT_EQ(Dests().ListEntries(entries), 10000);
    EXPECT_EQ(Tags().size(), 100u);
    // The entries are listed in the order in which they were created, so the last index holds the
    // last name.
    EXPECT_EQ(entries[9999]->GetName(), u"D9999");
}

}  // namespace
