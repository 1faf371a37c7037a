/*
 * Exercises types, their field definitions, the values that objects hold in those fields, and
 * categories with their tags, all against a project store that is written to disk. A type leads to
 * a linked chain of definitions, and a value ties one definition to one object, so the tests build
 * types first, then definitions, then objects and values. Chains and sibling orders are flattened
 * to strings so that one comparison covers the whole sequence. Several tests reopen the store to
 * show that the rows, not just the records in memory, hold the result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/objects/category.h"
#include "store/objects/field_definition.h"
#include "store/objects/field_value.h"
#include "store/objects/property.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/objects/type_record.h"
#include "store/objects/view_point.h"
#include "store/records/kind_pool.h"
#include "tests/store/project_fixture.h"

using namespace storetest;

namespace {

// RemoveHead empties the lists as the helpers print them. Every entry ends in a space, which is
// why the expected strings do too.
class TypesAndFields : public ProjectStore {
  protected:
    wivType_C* Type(const char16_t* name, wivType_C* parent = nullptr, wivType_C* after = nullptr,
                    uint8_t kind = kKindPOI) {
        return wivStore_CreateType(&store, name, u"icon", parent, after, kind, false);
    }
    // "name:order" of the children of a parent, in their order.
    std::string Orders(wivType_C* parent) {
        wivObjList list;
        wivStore_ListRelated(&store, list, kKindTypeD, kKindTypeD, parent ? parent->m_id : 0);
        std::string out;
        while (wivObject_C* r = list.RemoveHead()) {
            auto* t = static_cast<wivType_C*>(r);
            out += Narrow(t->fName) + ":" + std::to_string(t->fOrder) + " ";
        }
        return out;
    }
    std::string Names(wivObjList& list) {
        std::string out;
        while (wivObject_C* r = list.RemoveHead()) {
            out += Narrow(static_cast<wivFieldDef_C*>(r)->fName) + " ";
        }
        return out;
    }
    std::string Chain(const wivType_C* type) {
        wivObjList list;
        // False leaves out the definitions inherited from ancestor types, so an empty result means
        // the type has none of its own.
        wivType_ListValDefs(type, list, false);
        return Names(list);
    }
    // "name<prev|next>" of every definition of the type's chain.
    std::string Links(const wivType_C* type) {
        wivObjList list;
        wivType_ListValDefs(type, list, false);
        std::string out;
        while (wivObject_C* r = list.RemoveHead()) {
            auto* d = static_cast<wivFieldDef_C*>(r);
            out += Narrow(d->fName) + "<" + std::to_string(d->fPrevID) + "|" +
                   std::to_string(d->fNextID) + "> ";
        }
        return out;
    }
};

TEST_F(TypesAndFields, NewTypesTakeTheirPlaceAmongSiblings) {
    wivType_C* root = Type(u"root");
    EXPECT_EQ(root->fOrder, 1);
    wivType_C* a = Type(u"a", root);
    wivType_C* b = Type(u"b", root);
    Type(u"c", root);
    EXPECT_EQ(Orders(root), "a:1 b:2 c:3 ");
    // x takes the order after b, 3, and c moves from 3 to 4.
    Type(u"x", root, b);
    EXPECT_EQ(Orders(root), "a:1 b:2 x:3 c:4 ");
    Type(u"y", root);
    EXPECT_EQ(Orders(root), "a:1 b:2 x:3 c:4 y:5 ");
    // "after" under another parent does not count: the new type goes last.
    Type(u"z", root, Type(u"elsewhere"));
    EXPECT_EQ(Orders(root), "a:1 b:2 x:3 c:4 y:5 z:6 ");

    // Types of files that predate the order column all have order 0: inserting renumbers.
    wivType_C* old = Type(u"old");
    for (const char16_t* n : {u"p", u"q", u"r"}) {
        wivObj_SetField(Type(n, old), &wivType_C::fOrder, 0, true);
    }
    // Ids are handed out in sequence, so old's id plus one is p. With every order at 0 there is no
    // place between p and q to insert at, so all four are numbered afresh from 1.
    Type(u"s", old, static_cast<wivType_C*>(Find(kKindTypeD, old->m_id + 1)));
    EXPECT_EQ(Orders(old), "p:1 s:2 q:3 r:4 ");
    (void)a;
}

TEST_F(TypesAndFields, TypeFlagsAndKinds) {
    wivType_C* poi =
        wivStore_CreateType(&store, u"Place Mark", u"Place Mark", nullptr, nullptr, kKindPOI, true);
    // Kind 0 is passed here; the child takes the kind of its parent.
    wivType_C* child = wivStore_CreateType(&store, u"c", u"i", poi, nullptr, 0, false);
    wivType_C* route = wivStore_CreateType(&store, u"Route", u"DefaultRouteIcon", nullptr, nullptr,
                                           kKindLine, true);
    wivType_C* user = wivStore_CreateType(&store, u"u", u"i", nullptr, nullptr, kKindLine, false);
    // The missing name is what is refused: a later test creates a named type with the same kind 9.
    EXPECT_EQ(wivStore_CreateType(&store, nullptr, u"i", nullptr, nullptr, 9, false), nullptr);
    EXPECT_EQ(wivType_GetObjKind(child), kKindPOI);
    EXPECT_FALSE(wivType_IsSystem(child));
    EXPECT_TRUE(wivType_IsSystem(route));
    EXPECT_TRUE(wivType_HasAncestor(child, poi));
    EXPECT_TRUE(wivType_IsAncestorOf(poi, child));
    EXPECT_FALSE(wivType_HasAncestor(poi, poi));
    EXPECT_FALSE(wivType_HasAncestor(user, poi));
    (void)user;
    Reopen();
    // The system mark adds 128 to the kind: 9 + 128 = 137 for the system placemark type and 11 +
    // 128 = 139 for the route, while c and u keep plain 9 and 11. The refused type left no row.
    // Orders count separately under each parent, so c starts at 1 again.
    EXPECT_EQ(Tool("SELECT fName, fUserFlag, fParentID, fOrder FROM TypeD;"),
              "Place Mark|137|0|1\nc|9|1|1\nRoute|139|0|2\nu|11|0|3\n");
}

struct MoveCase {
    const char* what;
    int moved;  // index into a, b, c, d
    int after;  // index, or -1 for the front
    const char* orders;
    // False for a move that leaves every sibling where it is: the store's change count must then
    // stay the same.
    bool writes;
};

TEST_F(TypesAndFields, ReorderingTypes) {
    const MoveCase cases[] = {
        {"first after third", 0, 2, "b:1 c:2 a:3 d:4 ", true},
        {"last after first", 3, 0, "a:1 d:2 b:3 c:4 ", true},
        {"third to the front", 2, -1, "c:1 a:2 b:3 d:4 ", true},
        {"first to the front", 0, -1, "a:1 b:2 c:3 d:4 ", false},
        {"after itself", 1, 1, "a:1 b:2 c:3 d:4 ", false},
    };
    for (const MoveCase& c : cases) {
        wivType_C* parent = Type(u"parent");
        wivType_C* kids[4];
        const char16_t* names[4] = {u"a", u"b", u"c", u"d"};
        for (int i = 0; i < 4; ++i) kids[i] = Type(names[i], parent);
        const int before = Changes();
        // Null means the front here, whereas a null "after" on creation puts the type last. In the
        // first case a goes behind c: b and c step down to 1 and 2, a gets 3 and d keeps 4.
        wivType_Reorder(kids[c.moved], c.after < 0 ? nullptr : kids[c.after]);
        EXPECT_EQ(Orders(parent), c.orders) << c.what;
        EXPECT_EQ(Changes() != before, c.writes) << c.what;
    }
    // "after" must be a sibling.
    wivType_C* p = Type(u"p");
    wivType_C* k = Type(u"k", p);
    Type(u"l", p);
    wivType_Reorder(k, Type(u"stranger"));
    EXPECT_EQ(Orders(p), "k:1 l:2 ");
}

TEST_F(TypesAndFields, FieldDefinitionChains) {
    wivType_C* t = Type(u"t");
    // Ids start at 1, so A is 1, B is 2 and X below is 3; a 0 in a link marks an end of the chain.
    // With null for the definition to follow, a new one is appended.
    wivFieldDef_C* a = wivValD_Create(&store, u"A", t, kKindPOI, nullptr, false);
    wivFieldDef_C* b = wivValD_Create(&store, u"B", t, kKindPOI, nullptr, true);
    // The type names its first definition by id and the others are reached through the links, so
    // fValID has to change whenever the head is moved or deleted.
    EXPECT_EQ(t->fValID, a->m_id);
    EXPECT_EQ(Links(t), "A<0|2> B<1|0> ");
    EXPECT_TRUE(wivValD_IsSystem(b));
    EXPECT_FALSE(wivValD_IsSystem(a));
    EXPECT_EQ(wivValD_GetParentType(b), t);
    // Inserted in the middle, both neighbours link to it, so that walking back finds it too.
    wivFieldDef_C* x = wivValD_Create(&store, u"X", t, kKindPOI, a, false);
    EXPECT_EQ(Links(t), "A<0|3> X<1|2> B<3|0> ");
    // Deleting B, whose back link names X, leaves A and X.
    wivValD_Delete(b);
    EXPECT_EQ(Links(t), "A<0|3> X<1|0> ");
    // Moving the head touches both ends: X becomes first and loses its back link, and A's next
    // link is cleared to 0. Null in the call after it means the front, not the end as in
    // wivValD_Create.
    wivValD_MoveAfter(a, x);
    EXPECT_EQ(Links(t), "X<0|1> A<3|0> ");
    wivValD_MoveAfter(a, nullptr);
    EXPECT_EQ(Links(t), "A<0|3> X<1|0> ");
    wivValD_Delete(a);
    EXPECT_EQ(t->fValID, x->m_id);
    EXPECT_EQ(Links(t), "X<0|0> ");
    wivValD_Delete(x);
    EXPECT_EQ(t->fValID, 0u);
    EXPECT_EQ(Chain(t), "");

    // The chain is read back from the rows.
    wivType_C* u = Type(u"u");
    for (const char16_t* n : {u"one", u"two", u"three"}) {
        wivValD_Create(&store, n, u, kKindPOI, nullptr, false);
    }
    // The id is kept because the type is looked up afresh once the store has reopened.
    const uint32_t uid = u->m_id;
    Reopen();
    EXPECT_EQ(Chain(Find<wivType_C>(kKindTypeD, uid)), "one two three ");
}

TEST_F(TypesAndFields, InheritedDefinitionsComeFirstAndBrokenChainsEnd) {
    wivType_C* root = Type(u"root");
    wivType_C* mid = Type(u"mid", root);
    wivType_C* leaf = Type(u"leaf", mid);
    wivValD_Create(&store, u"R1", root, kKindPOI, nullptr, false);
    wivValD_Create(&store, u"L1", leaf, kKindPOI, nullptr, false);
    wivValD_Create(&store, u"M1", mid, kKindPOI, nullptr, false);
    wivValD_Create(&store, u"R2", root, kKindPOI, nullptr, false);
    wivFieldDef_C* l2 = wivValD_Create(&store, u"L2", leaf, kKindPOI, nullptr, false);
    wivValD_Create(&store, u"L3", leaf, kKindPOI, nullptr, false);
    wivObjList list;
    // The topmost ancestor's chain comes first, then mid's, then the leaf's own, whatever the
    // order of creation across types. The return value counts them: 2 + 1 + 3 = 6.
    EXPECT_EQ(wivType_ListValDefs(leaf, list, true), 6);
    EXPECT_EQ(Names(list), "R1 R2 M1 L1 L2 L3 ");
    // No definition has id 99, as just six were created. The walk has to end after L2 with a count
    // of 2; L3 still exists but can't be reached from the head.
    wivObj_SetField(l2, &wivFieldDef_C::fNextID, 99u, true);
    EXPECT_EQ(wivType_ListValDefs(leaf, list, false), 2);
    EXPECT_EQ(Names(list), "L1 L2 ");
}

// Moves a view point with three values, two in A's fields and one in T's, from one type to
// another. A "to" of -1 stands for no type.
struct MigrateCase {
    const char* what;
    int from, to;        // indexes into the types below
    const char* values;  // "definition=text" of the view point's values afterwards
};

// Types:      0 top (T)          definitions: T: Note
//            /      \                         A: Depth, Note
//        1 A          2 B                     B: Note, Depth, Depth
//        |                                    C: Colour
//       3 C                                   4 other: Note
// 4 other (a second top type)
TEST_F(TypesAndFields, ValuesFollowTheViewPointsType) {
    // C inherits from A and T, so all three values stay; T offers just its own Note. In B, A's
    // Depth and Note find namesakes, and T.Note stays because B inherits it too. The type "other"
    // also has a Note, but an equal name doesn't count between unrelated types.
    const MigrateCase cases[] = {
        {"down to a child keeps all", 1, 3, "A.Depth=3 A.Note=a T.Note=t "},
        {"up to the top drops the branch's", 1, 0, "T.Note=t "},
        {"to a sibling moves by kind and name", 1, 2, "B.Depth=3 B.Note=a T.Note=t "},
        {"to an unrelated type drops all", 1, 4, ""},
        {"to no type drops all", 1, -1, ""},
    };
    for (const MigrateCase& c : cases) {
        wivType_C* types[5];
        types[0] = Type(u"T");
        types[1] = Type(u"A", types[0]);
        types[2] = Type(u"B", types[0]);
        types[3] = Type(u"C", types[1]);
        types[4] = Type(u"other");
        auto def = [&](int type, const char16_t* name) {
            return wivValD_Create(&store, name, types[type], kKindVP, nullptr, false);
        };
        wivFieldDef_C* tNote = def(0, u"Note");
        wivFieldDef_C* aDepth = def(1, u"Depth");
        wivFieldDef_C* aNote = def(1, u"Note");
        def(2, u"Note");
        // B gets two definitions that match A's single Depth value, which must still come out
        // once.
        def(2, u"Depth");
        def(2, u"Depth");
        def(3, u"Colour");
        def(4, u"Note");
        auto* line = wivStore_CreateLine(&store, u"l", false, nullptr, nullptr, nullptr, nullptr);
        wivWayPointFields fields;
        fields.line = line;
        auto* wp = wivStore_CreateWayPoint(&store, fields);
        wivViewPoint_C* vp = wivVP_Create(&store, u"vp", types[c.from], line, nullptr, wp, nullptr);
        wivVal_CreateIn(&store, u"3", vp, aDepth);
        wivVal_CreateIn(&store, u"a", vp, aNote);
        wivVal_CreateIn(&store, u"t", vp, tNote);

        wivVP_SetType(vp, c.to < 0 ? nullptr : types[c.to]);
        EXPECT_EQ(vp->fTypeID, c.to < 0 ? 0u : types[c.to]->m_id) << c.what;
        wivObjList values;
        // The values come in the order they were created, not in that of the definitions: B
        // defines Note before Depth, yet Depth=3 is printed first.
        wivVP_ListValues(vp, values, nullptr);
        std::string got;
        while (wivObject_C* r = values.RemoveHead()) {
            auto* v = static_cast<wivValue_C*>(r);
            wivFieldDef_C* d = wivVal_GetDef(v);
            got += Narrow(wivValD_GetParentType(d)->fName) + "." + Narrow(d->fName) + "=" +
                   Narrow(v->fValue) + " ";
        }
        EXPECT_EQ(got, c.values) << c.what;
        // The second Depth of B was never taken: each target serves one value.
        store.Close();
        // Each case needs an empty project, so the file is removed after the store has closed it,
        // and Open starts a new one. A failed Open ends the test, since the next case would
        // otherwise work on a closed store.
        std::remove(Path().c_str());
        ASSERT_TRUE(Open());
    }
}

TEST_F(TypesAndFields, FieldsByNameUseOneDefinitionPerName) {
    wivType_C* huts = Type(u"Huts");
    wivType_C* lakes = Type(u"Lakes");
    auto* hut = wivStore_CreatePOI(&store, u"hut", {}, {}, 0, huts, nullptr);
    auto* lake = wivStore_CreatePOI(&store, u"lake", {}, {}, 0, lakes, nullptr);
    EXPECT_EQ(Narrow(wivObj_GetValueByName(huts, hut, u"Description")), "");
    EXPECT_TRUE(wivObj_SetValueByName(huts, hut, u"Description", u"wooden"));
    // The second call replaces "wooden" in the same value; a further record would make the count
    // below 3 instead of 2.
    EXPECT_TRUE(wivObj_SetValueByName(huts, hut, u"Description", u"stone"));
    // Another type, the same name: the definition found first serves.
    EXPECT_TRUE(wivObj_SetValueByName(lakes, lake, u"Description", u"deep"));
    EXPECT_EQ(Chain(huts), "Description ");
    EXPECT_EQ(Chain(lakes), "");
    EXPECT_EQ(store.GetPool(kKindVal)->Count(true), 2u);
    // The type passed in doesn't narrow the lookup: with lakes, the hut's value is still found, as
    // the name leads to the one definition under Huts.
    EXPECT_EQ(Narrow(wivObj_GetValueByName(lakes, hut, u"Description")), "stone");
    EXPECT_EQ(Narrow(wivObj_GetValueByName(lakes, lake, u"Description")), "deep");
    // Only POIs and lines have fields by name.
    EXPECT_FALSE(wivObj_SetValueByName(huts, huts, u"Description", u"x"));
}

// The definitions found by name belong to the project they were found in. After the project
// closes and another opens, a name must be looked up again in the new one, never served from
// the closed store's records.
TEST_F(TypesAndFields, FieldsByNameAfterAProjectSwitch) {
    wivType_C* first = Type(u"first");
    auto* poi = wivStore_CreatePOI(&store, u"p", {}, {}, 0, first, nullptr);
    ASSERT_TRUE(wivObj_SetValueByName(first, poi, u"Description", u"one"));
    store.Close();

    testsupport::TempFolder other;
    const std::u16string otherPath = U16(other.File("ulvouser.poi"));
    // The same store object opens the next project, as the project manager's does.
    wivStore& next = store;
    ASSERT_TRUE(next.Open(wivKindTable(), otherPath.c_str(), nullptr));
    // A cache kept across projects would serve the name from a record of the closed store.
    wivType_C* second = wivStore_CreateType(&next, u"second", u"i", nullptr, nullptr, 9, false);
    auto* poi2 = wivStore_CreatePOI(&next, u"q", {}, {}, 0, second, nullptr);
    EXPECT_EQ(Narrow(wivObj_GetValueByName(second, poi2, u"Description")), "");
    ASSERT_TRUE(wivObj_SetValueByName(second, poi2, u"Description", u"two"));
    wivObjList defs;
    wivType_ListValDefs(second, defs, false);
    // The cast below needs an entry to take, so the test stops here unless second has exactly one
    // definition of its own.
    ASSERT_EQ(defs.GetCount(), 1);
    auto* def = static_cast<wivFieldDef_C*>(defs.RemoveHead());
    EXPECT_EQ(wivObj_GetStore(def), &next);
    EXPECT_EQ(wivObj_GetValue(def, poi2)->fValue, wivStore_InternString(&next, u"two"));

    // A definition deleted while the project is open is not served either.
    wivValD_Delete(def);
    // Setting the name again has to make a new definition, after which the chain shows one
    // Description and the new text reads back.
    ASSERT_TRUE(wivObj_SetValueByName(second, poi2, u"Description", u"three"));
    EXPECT_EQ(Chain(second), "Description ");
    EXPECT_EQ(Narrow(wivObj_GetValueByName(second, poi2, u"Description")), "three");
}

TEST_F(TypesAndFields, CategoriesAnnotationsAndTagEnds) {
    wivTagDef_C* cat = wivCategory_Create(&store, u"12", nullptr, nullptr);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(wivObj_GetCAShowName(cat), nullptr);
    EXPECT_FALSE(wivObj_HasCAShowName(cat));
    EXPECT_TRUE(wivObj_SetCAShowName(cat, u"Huts"));
    EXPECT_TRUE(wivObj_SetCAShowName(cat, u"Mountain huts"));
    // Setting the show name twice rewrites one property record instead of adding another.
    EXPECT_EQ(store.GetPool(kKindPropText)->Count(true), 1u);
    EXPECT_EQ(Narrow(wivObj_GetCAShowName(cat)), "Mountain huts");
    EXPECT_EQ(wivObj_GetCAAppStr(cat), nullptr);

    auto* poi = wivStore_CreatePOI(&store, u"p", {}, {}, 0, nullptr, nullptr);
    EXPECT_EQ(wivObj_GetAnnotation(poi), nullptr);
    EXPECT_TRUE(wivObj_SetAnnotation(poi, u"note"));
    EXPECT_EQ(Narrow(wivObj_GetAnnotation(poi)), "note");
    EXPECT_TRUE(wivObj_SetAnnotation(poi, nullptr));
    EXPECT_EQ(wivObj_GetAnnotation(poi), nullptr);

    wivTag_C* tag = wivCategory_TagObject(cat, poi);
    EXPECT_EQ(wivTag_GetStartObject(tag), poi);
    EXPECT_EQ(wivTag_GetCategory(tag), cat);
    EXPECT_EQ(wivTag_GetPOI(tag), poi);
    wivObjList members;
    EXPECT_EQ(wivCategory_ListMembers(cat, members), 1);
    wivTag_SetEnd(tag, nullptr);  // a missing end deletes the tag
    // The deleted record can still be read here, with m_deleted set; the member listing is what
    // has to skip it.
    EXPECT_TRUE(tag->m_deleted);
    EXPECT_EQ(wivCategory_ListMembers(cat, members), 0);
    const uint32_t catId = cat->m_id;
    Reopen();
    EXPECT_EQ(Narrow(wivObj_GetCAShowName(Find(kKindTagD, catId))), "Mountain huts");
    // The show name is kept as a property called _CAShowName. The annotation that was set and then
    // removed must not appear among these rows.
    EXPECT_EQ(Tool("SELECT fName, fValue FROM PropText WHERE fZero=0;"),
              "_CAShowName|Mountain huts\n");
}

}  // namespace

// An object's values come from the store's index of links by their object: it must follow every
// creation, deletion, reuse of a deleted record for another object and reopening, and give the
// values in id order as a walk over every value would.
TEST_F(TypesAndFields, ValuesOfAnObjectFollowCreationDeletionReuseAndReopen) {
    wivType_C* type = Type(u"T");
    wivFieldDef_C* a = wivValD_Create(&store, u"a", type, kKindPOI, nullptr, false);
    wivFieldDef_C* b = wivValD_Create(&store, u"b", type, kKindPOI, a, false);
    wivPoint px;
    wivPoint_Set(px, 0, 0);
    wivGeoPos pos;
    wivGeoPos_Set(pos, 8, 47, 0);
    wivPOI_C* one = wivStore_CreatePOI(&store, u"one", px, pos, 0, type, nullptr);
    wivPOI_C* two = wivStore_CreatePOI(&store, u"two", px, pos, 0, type, nullptr);
    auto texts = [&](const wivPOI_C* poi) {
        wivObjList values;
        wivObj_ListValues(poi, values, nullptr, false);
        std::string out;
        while (wivObject_C* r = values.RemoveHead()) {
            out += Narrow(static_cast<wivValue_C*>(r)->fValue) + " ";
        }
        return out;
    };
    auto text = [](const wivFieldDef_C* def, const wivPOI_C* poi) {
        const wivValue_C* v = wivPOI_GetValue(def, poi);
        return v ? Narrow(v->fValue) : std::string("-");
    };

    // The values get ids 1 (1b), 2 (2a) and 3 (1a). The field b is filled before a, so "1b 1a"
    // shows that the ids decide the order, not the type's chain of definitions.
    wivValue_C* oneB = wivStore_CreateValue(&store, one, b, u"1b");
    wivStore_CreateValue(&store, two, a, u"2a");
    wivValue_C* oneA = wivStore_CreateValue(&store, one, a, u"1a");
    EXPECT_EQ(texts(one), "1b 1a ");
    EXPECT_EQ(texts(two), "2a ");
    EXPECT_EQ(text(a, one), "1a");

    wivVal_Delete(oneB);
    EXPECT_EQ(texts(one), "1a ");
    EXPECT_EQ(text(b, one), "-");
    // The deleted record is reused, now for the other placemark, below the id of 1a.
    wivValue_C* twoB = wivStore_CreateValue(&store, two, b, u"2b");
    // Id 1 has passed from one to two: the index has to drop it for the first placemark and place
    // it before id 2 for the second. Appending it would give "2a 2b".
    EXPECT_EQ(twoB->m_id, 1u);
    EXPECT_EQ(texts(one), "1a ");
    EXPECT_EQ(texts(two), "2b 2a ");
    EXPECT_EQ(text(b, two), "2b");
    EXPECT_EQ(text(a, one), "1a");
    EXPECT_EQ(oneA->m_id, 3u);

    // The ids are saved because both placemarks are looked up afresh after reopening; the index
    // must then give the same lists from the stored rows.
    const uint32_t oneId = one->m_id, twoId = two->m_id;
    Reopen();
    one = Find<wivPOI_C>(kKindPOI, oneId);
    two = Find<wivPOI_C>(kKindPOI, twoId);
    EXPECT_EQ(texts(one), "1a ");
    EXPECT_EQ(texts(two), "2b 2a ");
    // This must take both of two's values, ids 1 and 2, and leave id 3, which belongs to the other
    // placemark.
    wivObj_DeleteValues(two, nullptr, false);
    EXPECT_EQ(texts(two), "");
    EXPECT_EQ(texts(one), "1a ");
}
