// The sport store over a workspace: what it writes, what it loads back, and its users' records.
#include <gtest/gtest.h>

#include <filesystem>

#include "sport/log/sport_equipment.h"
#include "sport/log/sport_values.h"
#include "store/objects/poi.h"
#include "tests/sport/sport_store_fixture.h"

namespace sporttest {
namespace {

// Opening the store is enough to create the database: no Save is called, yet the file must exist,
// with no user in it and therefore a null active user.
TEST_F(SportStoreTest, AFreshWorkspaceGetsTheSportProject) {
    auto store = OpenStore();
    EXPECT_TRUE(std::filesystem::is_regular_file(DBFile()));
    EXPECT_EQ(N(store->GetDBFolder()), File("ws/db.v2/"));
    EXPECT_TRUE(store->FindUsers().empty());
    EXPECT_EQ(store->GetActiveUser(), nullptr);
}

// The first store lives in an inner block so that it is destroyed before the query and the second
// OpenStore; what they see must have come through the database, not from objects still in memory.
TEST_F(SportStoreTest, TheProfileIsWrittenAsTextAndReadBackWhole) {
    {
        auto store = OpenStore();
        CSportUser* ann = store->CreateUser(u"Ann", true);
        ASSERT_NE(ann, nullptr);
        // The values are year, month, day, weight and height. The birth date is stored unpadded as
        // "1965 4 1" and the doubles with six decimals, 72.5 as "72.500000". The goal is left
        // untouched here, yet the query expects its defaults among the saved fields too.
        store->SetUserProfile(ann, {1965, 4, 1, 72.5, 1.82});
        ASSERT_TRUE(store->Save()) << N(store->GetLastMessage());
    }
    // Each field as its exact text under the user type's definition of its key.
    EXPECT_EQ(Sql("SELECT d.fName, v.fValue FROM Val v JOIN ValD d ON v.fEndID = d.fID "
                  "JOIN TypeD t ON d.fParentID = t.fID WHERE t.fName = 'TypeUser' AND d.fName "
                  "IN ('FieldWeight', 'FieldHeight', 'FieldBirth', 'ActiveUser', "
                  "'FieldGoalTotalTime2', 'FieldGoalYearDistance0', 'FieldGoalSportType3') "
                  "ORDER BY d.fName"),
              "ActiveUser|1\nFieldBirth|1965 4 1\nFieldGoalSportType3|0\n"
              "FieldGoalTotalTime2|5\nFieldGoalYearDistance0|3000.000000\n"
              "FieldHeight|1.820000\nFieldWeight|72.500000\n");
    auto again = OpenStore();
    CSportUser* ann = again->GetActiveUser();
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(N(ann->GetName()), "Ann");
    EXPECT_DOUBLE_EQ(ann->GetWeight(), 72.5);
    EXPECT_DOUBLE_EQ(ann->GetHeight(), 1.82);
    EXPECT_TRUE(ann->GetBirth() == (CSportDate{1965, 4, 1}));
}

// Ann and Bob are created inactive and get the flag as raw field text, because SetActiveUser would
// leave just one of them active. The two texts have to outlast the save for the reload to meet the
// conflict.
TEST_F(SportStoreTest, OfTwoUsersStoredActiveTheLaterWins) {
    {
        auto store = OpenStore();
        store->CreateUser(u"Ann", false)->Fields().SetText(u"ActiveUser", u"1");
        store->CreateUser(u"Bob", false)->Fields().SetText(u"ActiveUser", u"1");
        store->CreateUser(u"Cid", false);
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    ASSERT_EQ(store->FindUsers().size(), 3u);
    ASSERT_NE(store->GetActiveUser(), nullptr);
    EXPECT_EQ(N(store->GetActiveUser()->GetName()), "Bob");
    // The indexes take the users in the order they were created: 2 is Cid and 1 is Bob. Making Cid
    // active has to clear the flag Bob won on loading.
    store->SetActiveUser(store->FindUsers()[2]);
    EXPECT_FALSE(store->FindUsers()[1]->IsActive());
}

// Schedule type 5 is none of the types 0, 1 and 2 that the schedule test resolves. Loading such a
// goal switches its fitness part off but keeps the other values stored with it, here the start
// weight of 80.5.
TEST_F(SportStoreTest, GoalDefaultsAndAFitnessGoalOfNoKnownSchedule) {
    {
        auto store = OpenStore();
        CSportUser* user = store->CreateUser(u"Ann", true);
        user->Fields().SetText(u"FieldGoalHasFitnessGoal", u"1");
        user->Fields().SetText(u"FieldGoalSetScheduleType", u"5");
        user->Fields().SetText(u"FieldGoalStartWeight", u"80.5");
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    CSportGoal& goal = store->GetActiveUser()->Goal();
    EXPECT_FALSE(goal.hasFitnessGoal);
    EXPECT_DOUBLE_EQ(goal.startWeight, 80.5);
    // Nothing stored these values, so they are the defaults, one for each of three slots. The
    // total time of 5 in slot 2 and the distance of 3000 in slot 0 are the same defaults that the
    // profile test finds as text.
    const int32_t totalTime[3] = {280, 20, 5}, calories[3] = {120000, 10000, 2800},
                  times[3] = {0, 0, 3};
    const double distance[3] = {3000, 300, 60};
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(goal.totalTime[slot], totalTime[slot]);
        EXPECT_EQ(goal.calories[slot], calories[slot]);
        EXPECT_EQ(goal.times[slot], times[slot]);
        EXPECT_DOUBLE_EQ(goal.distance[slot], distance[slot]);
        EXPECT_DOUBLE_EQ(goal.ascent[slot], 0);
    }
    // Type 3 alone is off by default, so the comparison with type != 3 expects false there and
    // true for the other seven.
    for (int type = 0; type < 8; ++type) EXPECT_EQ(goal.sportTypes[type], type != 3) << type;
    // The flag was stored as "1" and turned off while loading. This save must carry the correction
    // back, or the database would go on claiming a fitness goal.
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(Sql("SELECT v.fValue FROM Val v JOIN ValD d ON v.fEndID = d.fID "
                  "WHERE d.fName = 'FieldGoalHasFitnessGoal'"),
              "0\n");
}

// Each case supplies one of weekly loss, number of weeks or goal date, and ResolveSchedule derives
// the other two from it, the start date and the weight to lose.
TEST(SportGoal, TheScheduleGivesWhatItsTypeLacks) {
    const struct {
        // Type 0 starts from the weekly loss: 10 to lose at 0.5 makes 20 weeks, and 140 days after
        // 1 January 2009 is 21 May. Type 1 starts from the weeks: 10 over 4 weeks is 2.5 a week,
        // ending 28 days on. Type 2 starts from the goal date.
        int32_t type;
        double start, goal, loss;
        int32_t weeks;
        CSportDate goalDate;
        double wantLoss;
        // A started week counts as whole: 1 to 30 January is 29 days, hence 5 weeks and a loss of
        // 10 / 5 = 2. The count also has a ceiling: 10 at 0.001 would take 10,000 weeks but gives
        // 1001, while the loss stays as entered.
        int32_t wantWeeks;
        // With nothing to lose or zero weeks given, the goal date falls on the start date. A goal
        // date before the start is kept as it is, with weeks and loss at 0, so no case divides by
        // zero weeks.
        CSportDate wantDate;
    } cases[] = {
        {0, 80, 70, 0.5, 0, {}, 0.5, 20, {2009, 5, 21}},
        {0, 80, 70, 0.001, 0, {}, 0.001, 1001, {2028, 3, 9}},
        {0, 70, 80, 0.5, 0, {}, 0.5, 0, {2009, 1, 1}},
        {1, 80, 70, 0, 4, {}, 2.5, 4, {2009, 1, 29}},
        {1, 80, 70, 0, 0, {}, 0, 0, {2009, 1, 1}},
        {2, 80, 70, 0, 0, {2009, 1, 30}, 2, 5, {2009, 1, 30}},
        {2, 80, 70, 0, 0, {2008, 12, 1}, 0, 0, {2008, 12, 1}},
    };
    for (const auto& c : cases) {
        CSportGoal goal;
        goal.scheduleType = c.type;
        goal.startDate = {2009, 1, 1};
        goal.startWeight = c.start;
        goal.weightGoal = c.goal;
        goal.lossPerWeek = c.loss;
        goal.numOfWeeks = c.weeks;
        goal.goalDate = c.goalDate;
        // The inputs must be in place before this call, which overwrites the derived fields in the
        // goal itself.
        goal.ResolveSchedule();
        EXPECT_DOUBLE_EQ(goal.lossPerWeek, c.wantLoss) << c.type << " " << c.loss;
        EXPECT_EQ(goal.numOfWeeks, c.wantWeeks) << c.type << " " << c.loss;
        EXPECT_TRUE(goal.goalDate == c.wantDate) << c.type << " " << goal.goalDate.year << "-"
                                                 << goal.goalDate.month << "-" << goal.goalDate.day;
    }
}

TEST_F(SportStoreTest, DailyRecordsAndFoodsRoundTrip) {
    {
        auto store = OpenStore();
        CSportUser* user = store->CreateUser(u"Ann", true);
        auto record = std::make_unique<CDateRecord>();
        record->date = {1999, 12, 30};  // before the day numbers' origin
        record->weight = 71.25;
        record->heartRate = 58;
        // 1,048,576 characters, to show that a long text is neither cut nor refused on its way
        // through the database.
        record->diary = std::u16string(1 << 20, u'x');
        // The comma inside the name is deliberate. The stored form puts this name last, as
        // "2,0.500000,,oats, rolled", so a comma in it cannot be taken for a separator.
        record->foods.push_back({2, u"oats, rolled", u"", 0.5});
        record->foods.push_back({0, u"", u"tea", 0});
        user->PutDailyRecord(std::move(record));
        // A record holding nothing but its date is not worth a row: the query below finds only the
        // 1999 record, and looking up this day after the reload gives null.
        auto empty = std::make_unique<CDateRecord>();
        empty->date = {2009, 3, 8};
        user->PutDailyRecord(std::move(empty));
        ASSERT_TRUE(store->Save());
    }
    // A daily record is named after its date, written like the birth date without padding.
    EXPECT_EQ(Sql("SELECT p.fName FROM POI p JOIN TypeD t ON p.fTypeID = t.fID "
                  "WHERE t.fName = 'TypeDateRecord'"),
              "1999 12 30\n");
    auto store = OpenStore();
    const CDateRecord* record = store->GetActiveUser()->FindDailyRecord({1999, 12, 30});
    ASSERT_NE(record, nullptr);
    EXPECT_DOUBLE_EQ(record->weight, 71.25);
    EXPECT_EQ(record->heartRate, 58);
    EXPECT_EQ(record->diary.size(), size_t{1} << 20);
    // The foods must come back in the order they were added, since the checks below go by index.
    ASSERT_EQ(record->foods.size(), 2u);
    EXPECT_EQ(record->foods[0].number, 2);
    EXPECT_EQ(N(record->foods[0].first), "oats, rolled");
    EXPECT_EQ(N(record->foods[0].second), "");
    EXPECT_DOUBLE_EQ(record->foods[0].value, 0.5);
    EXPECT_EQ(N(record->foods[1].first), "");
    EXPECT_EQ(N(record->foods[1].second), "tea");
    EXPECT_EQ(store->GetActiveUser()->FindDailyRecord({2009, 3, 8}), nullptr);
}

// A save writes what changed since the last one: a record put for a day that already has one
// replaces it in the store, and a goal changed after a save is written by the next.
TEST_F(SportStoreTest, ChangesAfterASaveAreWrittenByTheNext) {
    // Builds records that differ in weight and diary but share one date, so that the second put
    // meets a day already taken.
    const auto record = [](double weight, const char16_t* diary) {
        auto r = std::make_unique<CDateRecord>();
        r->date = {2012, 6, 30};
        r->weight = weight;
        r->diary = diary;
        return r;
    };
    {
        auto store = OpenStore();
        CSportUser* user = store->CreateUser(u"Ann", true);
        user->PutDailyRecord(record(70.5, u"first"));
        ASSERT_TRUE(store->Save());
        user->PutDailyRecord(record(69.75, u"second"));
        // Goal() hands out a reference and these are plain assignments, so no setter reports the
        // change; Save has to notice it by itself.
        user->Goal().weightGoal = 65;
        user->Goal().startWeight = 70.5;
        ASSERT_TRUE(store->Save());
        // Only the weight goal changes before the third save. The start weight from the second
        // save must survive it, which the last check confirms.
        user->Goal().weightGoal = 64.5;
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(Sql("SELECT p.fName FROM POI p JOIN TypeD t ON p.fTypeID = t.fID "
                  "WHERE t.fName = 'TypeDateRecord' AND p.fZero = 0"),
              "2012 6 30\n");
    auto store = OpenStore();
    CSportUser* user = store->GetActiveUser();
    const CDateRecord* day = user->FindDailyRecord({2012, 6, 30});
    ASSERT_NE(day, nullptr);
    EXPECT_DOUBLE_EQ(day->weight, 69.75);
    EXPECT_EQ(N(day->diary), "second");
    EXPECT_DOUBLE_EQ(user->Goal().weightGoal, 64.5);
    EXPECT_DOUBLE_EQ(user->Goal().startWeight, 70.5);
}

// The text order is number, value, second name, first name, which differs from the member order
// used when a CFoodRecord is built in braces. Missing or empty parts become 0 or an empty string,
// so "7" yields number 7 and nothing else.
TEST(SportFoods, FourFieldsAtTheFirstThreeCommas) {
    const struct {
        const char* text;
        int32_t number;
        double value;
        const char* second;
        const char* first;
    } cases[] = {
        {"3,1.500000,cup,milk", 3, 1.5, "cup", "milk"},
        {"3,,,", 3, 0, "", ""},
        {"1,2,b,a,with,commas", 1, 2, "b", "a,with,commas"},
        {"7", 7, 0, "", ""},
        {"", 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        const CFoodRecord food = ParseFoodRecord(U(c.text));
        EXPECT_EQ(food.number, c.number) << c.text;
        EXPECT_DOUBLE_EQ(food.value, c.value) << c.text;
        EXPECT_EQ(N(food.second), c.second) << c.text;
        EXPECT_EQ(N(food.first), c.first) << c.text;
    }
    // Formatting is the reverse of parsing and writes the value with six decimals.
    EXPECT_EQ(N(FormatFoodRecord({2, u"milk", u"cup", 1.5})), "2,1.500000,cup,milk");
}

// A record of a kind nothing in the program makes, as an older program left it.
wivPOI_C* MakeRecord(CSportDB& store, const SportRecordKind& kind, const char16_t* name,
                     std::initializer_list<std::pair<const char16_t*, const char16_t*>> fields) {
    // The record type comes from the store for the given kind, which is how loading can later tell
    // equipment from maintenance records. The position is left at its default.
    wivPOI_C* poi = wivPOI_Create(store.GetDatabase(), name, store.RecordType(kind), wivPoint(),
                                  wivGeoPos(), nullptr, 0);
    // The kind is passed along with the object because the field keys are looked up among that
    // kind's own definitions.
    SportFields values(&store, kind, poi);
    for (const auto& [key, text] : fields) values.SetText(key, text);
    return poi;
}

TEST_F(SportStoreTest, EquipmentIsFiledUnderItsOwnerAndWrittenBack) {
    {
        auto store = OpenStore();
        CSportUser* ann = store->CreateUser(u"Ann", true);
        // Ownership is recorded as the decimal text of the user's object id. The id must therefore
        // exist as soon as the user is created and stay the same after saving and reopening.
        const std::u16string annId = SportFormatInt(ann->GetObjectId());
        // The texts are deliberately not in the form the program writes: a short price, an alarm
        // flag of 2 and a date without a day. Loading has to accept them as 499.9, true and 2008 5
        // 0.
        wivPOI_C* bike = MakeRecord(*store, kSportEquipmentKind, u"bike",
                                    {{u"EquipmentValueUserID", annId.c_str()},
                                     {u"EquipmentValueName", u"Red bike"},
                                     {u"EquipmentValuePrice", u"499.9"},
                                     {u"EquipmentValueAlarmSet", u"2"},
                                     {u"EquipmentValuePurchaseDate", u"2008 5"}});
        // No user has the id 9999, so this equipment is filed under nobody and must be left alone
        // by the later save.
        MakeRecord(*store, kSportEquipmentKind, u"stray",
                   {{u"EquipmentValueUserID", u"9999"}, {u"EquipmentValueName", u"Lost"}});
        const std::u16string bikeId = SportFormatInt(wivObj_GetId(bike));
        MakeRecord(*store, kSportMaintainRecordKind, u"m1",
                   {{u"MRecordEquipmentId", bikeId.c_str()},
                    {u"MRecordName", u"chain"},
                    {u"MRecordAlarm", u"2.750000"}});
        MakeRecord(*store, kSportMaintainRecordKind, u"m2",
                   {{u"MRecordEquipmentId", bikeId.c_str()}, {u"MRecordName", u"tyres"}});
        MakeRecord(*store, kSportMaintainRecordKind, u"m3",
                   {{u"MRecordEquipmentId", u"9999"}, {u"MRecordName", u"orphan"}});
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    auto& equipment = store->GetActiveUser()->Equipment();
    ASSERT_EQ(equipment.size(), 1u);
    // The map's values are pointers to the equipment. Taking the first entry relies on the size
    // check just above, as an empty map would have none.
    CSportEquipment* bike = equipment.begin()->second;
    EXPECT_EQ(N(bike->name), "Red bike");
    EXPECT_DOUBLE_EQ(bike->price, 499.9);
    EXPECT_TRUE(bike->alarmSet);
    EXPECT_TRUE(bike->purchaseDate == (CSportDate{2008, 5, 0}));
    ASSERT_EQ(bike->maintainRecords.size(), 2u);
    EXPECT_EQ(N(bike->maintainRecords[0]->name), "chain");
    EXPECT_EQ(N(bike->maintainRecords[1]->name), "tyres");
    // The amount stored under the alarm's key by older stores moves to a key of its own.
    EXPECT_EQ(bike->maintainRecords[0]->alarm, 2);
    EXPECT_DOUBLE_EQ(bike->maintainRecords[0]->alarmAmount, 2.75);
    // The test changes nothing after loading, yet this save rewrites the fields in their standard
    // form: the flag 2 becomes 1, the price gains six decimals, and the date that was absent is
    // added as "0 0".
    ASSERT_TRUE(store->Save());
    // The query ends at the name comparison on purpose: each check appends a quoted record name
    // and its own conditions. Rows come out as key=value, and ORDER BY 1 sorts by that text,
    // keeping the result stable.
    const std::string fields =
        "SELECT d.fName || '=' || v.fValue FROM Val v JOIN ValD d ON "
        "v.fEndID = d.fID JOIN POI p ON v.fStartID = p.fID AND "
        "v.fStartType = 9 WHERE p.fName = ";
    EXPECT_EQ(Sql(fields + "'bike' AND d.fName IN ('EquipmentValueAlarmSet', "
                           "'EquipmentValuePrice', 'EquipmentValueExpectedLifeDate') ORDER BY 1"),
              "EquipmentValueAlarmSet=1\nEquipmentValueExpectedLifeDate=0 0\n"
              "EquipmentValuePrice=499.900000\n");
    // The old text "2.750000" was read twice, as the whole number 2 for the alarm and as 2.75 for
    // the amount. After this save each has its own field, so a later load no longer depends on the
    // mixed one.
    EXPECT_EQ(Sql(fields + "'m1' AND d.fName IN ('MRecordAlarm', 'MRecordAlarmAmount') ORDER BY 1"),
              "MRecordAlarm=2\nMRecordAlarmAmount=2.750000\n");
    // Neither the stray equipment nor the orphaned record gained fields.
    EXPECT_EQ(Sql(fields + "'stray' ORDER BY 1"),
              "EquipmentValueName=Lost\nEquipmentValueUserID=9999\n");
    EXPECT_EQ(Sql(fields + "'m3' ORDER BY 1"), "MRecordEquipmentId=9999\nMRecordName=orphan\n");
    // Each kind's definitions lie under its own type.
    EXPECT_EQ(Sql("SELECT t.fName, count(*) FROM ValD d JOIN TypeD t ON d.fParentID = t.fID "
                  "WHERE (t.fName = 'WivTypeNameEquipment' AND d.fName NOT LIKE "
                  "'EquipmentValue%') OR (t.fName = 'WivTypeNameMaintainRecord' AND d.fName NOT "
                  "LIKE 'MRecord%') GROUP BY t.fName"),
              "");
}

}  // namespace
}  // namespace sporttest
