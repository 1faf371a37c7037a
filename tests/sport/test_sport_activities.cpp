// Activities of a user: made from tracks, named, replaced, loaded back and queried by day,
// week, month and sport type.
#include <gtest/gtest.h>

#include "sport/log/sport_equipment.h"
#include "sport/log/sport_values.h"
#include "store/objects/poi.h"
#include "tests/sport/sport_store_fixture.h"

namespace sporttest {
namespace {

// Gives the instant of a full hour on a date, counted from the noon that SportDateToFileTime
// returns. An hour before 12 makes the offset negative; cast to unsigned it wraps, and the sum
// still lands on the right tick. Hour 9 takes 180 minutes off noon, hour 18 adds 360.
uint64_t At(const CSportDate& date, int hour) {
    uint64_t noon = 0;
    SportDateToFileTime(date, noon);
    return noon + static_cast<uint64_t>((hour - 12) * 60 * kTicksPerMinute);
}

// Keeps the order of the list, so a comparison with the result checks the order of the activities
// as well as their names.
std::vector<std::string> Names(const std::vector<CSportTrack*>& activities) {
    std::vector<std::string> names;
    for (CSportTrack* activity : activities) names.push_back(N(activity->GetName()));
    return names;
}

// Three tracks of one name go into the same folder, then one activity is renamed and another
// deleted, to see which names AddActivity gives out after each step.
TEST_F(SportStoreTest, ActivitiesTakeUniqueNamesThatStayTaken) {
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    wivLine_C* first = Track(u"Ride", At({2009, 3, 1}, 9));
    CSportTrack* a = user->AddActivity(first, u"Trips", 0, false);
    CSportTrack* b = user->AddActivity(Track(u"Ride", At({2009, 3, 2}, 9)), u"Trips", 0, false);
    CSportTrack* c = user->AddActivity(Track(u"Ride", At({2009, 3, 3}, 9)), u"Trips", 0, false);
    EXPECT_EQ(Names({a, b, c}), (std::vector<std::string>{"Ride", "Ride(1)", "Ride(2)"}));
    // The track takes its activity's name.
    EXPECT_EQ(N(wivLine_GetName(first)), "Ride");
    EXPECT_EQ(store->GetSportTrackOfLine(first), a);
    // An activity's own name does not count as taken against itself, so setting it again adds no
    // "(1)".
    a->SetName(u"Ride");
    EXPECT_EQ(N(a->GetName()), "Ride");
    // A rename reaches the track too, not only the activity's record.
    a->SetName(u"Run");
    EXPECT_EQ(N(wivLine_GetName(first)), "Run");
    // The first activity is called "Run" by now, yet a new "Ride" does not get the plain name
    // back: the numbering goes on at 3.
    CSportTrack* d = user->AddActivity(Track(u"Ride", At({2009, 3, 4}, 9)), u"Trips", 0, false);
    EXPECT_EQ(N(d->GetName()), "Ride(3)");
    d->Delete(false);
    EXPECT_EQ(user->GetActivities().size(), 3u);
    // Deletion differs from renaming: the number of the deleted activity is given out again, so
    // this one becomes "Ride(3)" as well.
    CSportTrack* e = user->AddActivity(Track(u"Ride", At({2009, 3, 5}, 9)), u"Trips", 0, false);
    EXPECT_EQ(N(e->GetName()), "Ride(3)");
}

// AddActivity is called twice for the same line, the second time with true as its last argument.
// That call puts a new activity in the place of the old one and carries over the note, weather,
// calories, sport type and equipment list.
TEST_F(SportStoreTest, AReplacedActivityKeepsWhatTheUserEntered) {
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    const uint64_t start = At({2009, 3, 8}, 7);
    wivLine_C* line = Track(u"Morning", start);
    CSportTrack* old = user->AddActivity(line, u"Trips", CSportObj::Running, false);
    old->SetNote(u"windy");
    old->SetWeather(u"rain");
    old->SetCalories(512.5);
    old->SetTimeZone(-60, true, u"Berlin");
    old->SetField(u"FieldTrackEquipmentList", u"3,7");
    old->ComputeStatistics();
    // Cycling is asked for here on purpose: the type already set on the old activity, Running, has
    // to win over the argument.
    CSportTrack* fresh = user->AddActivity(line, u"Trips", CSportObj::Cycling, true);
    ASSERT_NE(fresh, old);
    // The old object can still be called after the replacement, but it no longer has a record
    // behind it.
    EXPECT_EQ(old->GetRecord(), nullptr);
    EXPECT_EQ(user->GetActivities(), std::vector<CSportTrack*>{fresh});
    EXPECT_EQ(N(fresh->GetNote()), "windy");
    EXPECT_EQ(N(fresh->GetWeather()), "rain");
    EXPECT_DOUBLE_EQ(fresh->GetCalories(), 512.5);
    EXPECT_EQ(fresh->GetSportType(), CSportObj::Running);
    EXPECT_EQ(N(fresh->GetField(u"FieldTrackEquipmentList")), "3,7");
    EXPECT_EQ(store->GetSportTrackOfLine(line), fresh);
    // The name comes without "(1)": the activity being replaced does not block its own name for
    // its successor.
    EXPECT_EQ(N(fresh->GetName()), "Morning");
}

// The bias counts the minutes from local time to UTC, so local time is UTC minus the bias, plus 60
// minutes when daylight time is on. With -60 and daylight that makes 120 minutes, which moves
// 23:00 on 8 March to 01:00 on 9 March. A bias of 1000000 is far outside any real zone and is
// still applied in full: 694 days, 10 hours and 40 minutes back, to 14 April 2007.
TEST_F(SportStoreTest, LocalStartsFollowTheActivitysZone) {
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    const uint64_t start = At({2009, 3, 8}, 23);
    CSportTrack* activity = user->AddActivity(Track(u"Late", start), u"Trips", 0, false);
    activity->ComputeStatistics();
    const struct {
        int32_t bias;
        bool daylight;
        int64_t minutes;
        CSportDate day;
    } cases[] = {
        {-60, true, 120, {2009, 3, 9}},
        {300, false, -300, {2009, 3, 8}},
        {0, false, 0, {2009, 3, 8}},
        {1000000, false, -1000000, {2007, 4, 14}},
    };
    for (const auto& c : cases) {
        activity->SetTimeZone(c.bias, c.daylight, u"");
        uint64_t local = 0, end = 0;
        activity->GetStartEndTime(true, local, end);
        // The unsigned difference wraps when local time lies before the start; the cast to a
        // signed type turns it back into a negative number of ticks.
        EXPECT_EQ(static_cast<int64_t>(local - start), c.minutes * kTicksPerMinute) << c.bias;
        EXPECT_TRUE(activity->GetStartDate(true) == c.day) << c.bias;
    }
}

// Writes two users with their activities, closes the store and opens it again, so that everything
// checked afterwards comes from what Save wrote.
TEST_F(SportStoreTest, ActivitiesLoadBackWithTheirUser) {
    {
        // The inner scope destroys this store before the second one is opened; no pointer taken
        // inside it may be used after the block.
        auto store = OpenStore();
        CSportUser* ann = store->CreateUser(u"Ann", true);
        CSportUser* bob = store->CreateUser(u"Bob", false);
        CSportTrack* ride =
            ann->AddActivity(Track(u"Ride", At({2009, 3, 1}, 9)), u"Trips", 0, false);
        ride->ComputeStatistics();
        ride->SetTimeZone(-60, false, u"Berlin");
        bob->AddActivity(Track(u"Ride", At({2009, 3, 2}, 9)), u"Trips", 1, false)
            ->ComputeStatistics();
        // A record whose user is gone, and one of a sport nobody knows.
        ann->AddActivity(Track(u"Orphan", At({2009, 3, 3}, 9)), u"Trips", 0, false)
            ->SetField(u"FieldUserID", u"9999");
        // The sport type is written as a word where a number belongs. The activity must still
        // load, with the type Others.
        ann->AddActivity(Track(u"Odd", At({2009, 3, 4}, 9)), u"Trips", 0, false)
            ->SetField(u"SportType", u"cycling");
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    ASSERT_EQ(store->FindUsers().size(), 2u);
    CSportUser* ann = store->FindUsers()[0];
    CSportUser* bob = store->FindUsers()[1];
    // "Orphan" names user 9999, who does not exist, so it turns up in neither user's list. "Odd"
    // stays with Ann in spite of its unreadable type.
    ASSERT_EQ(Names(ann->GetActivities()), (std::vector<std::string>{"Ride", "Odd"}));
    // Names are unique across the users of a store, not for each user alone: Ann's "Ride" made
    // Bob's a "Ride(1)" when it was added.
    EXPECT_EQ(Names(bob->GetActivities()), std::vector<std::string>{"Ride(1)"});
    CSportTrack* ride = ann->GetActivities()[0];
    EXPECT_EQ(ride->GetUser(), ann);
    // A loaded activity has no line attached here, yet its start time can still be read.
    EXPECT_EQ(ride->GetLine(), nullptr);
    uint64_t start = 0, end = 0;
    ride->GetStartEndTime(false, start, end);
    EXPECT_EQ(start, At({2009, 3, 1}, 9));
    // Bias and daylight start with values other than the expected ones, so a GetTimeZone that
    // filled in nothing would fail the checks below.
    int32_t bias = 0;
    bool daylight = true;
    std::u16string zone;
    ride->GetTimeZone(bias, daylight, zone);
    EXPECT_EQ(bias, -60);
    EXPECT_FALSE(daylight);
    EXPECT_EQ(N(zone), "Berlin");
    EXPECT_EQ(ann->GetActivities()[1]->GetSportType(), CSportObj::Others);
    EXPECT_EQ(bob->GetActivities()[0]->GetSportType(), CSportObj::Running);
}

// The rides are added out of order and the queries must return them by start time: "e" of 1999
// first, and "c" at 9:00 before "d" at 18:00 of the same day.
TEST_F(SportStoreTest, QueriesByDayRangeAndSportType) {
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    const struct {
        const char16_t* name;
        CSportDate day;
        int hour;
        int32_t type;
    } rides[] = {
        {u"c", {2009, 3, 14}, 9, 0},  {u"a", {2009, 2, 28}, 9, 1},  {u"b", {2009, 3, 1}, 9, 0},
        {u"d", {2009, 3, 14}, 18, 2}, {u"e", {1999, 12, 31}, 9, 0}, {u"f", {2009, 3, 2}, 7, 9},
    };
    for (const auto& r : rides)
        user->AddActivity(Track(r.name, At(r.day, r.hour)), u"Trips", r.type, false)
            ->ComputeStatistics();
    // Both ends of a date range belong to it: 28 February to 1 March finds "a" and "b". Tests
    // combine, so 1 to 14 March with type 0 leaves out "f" (type 9) and "d" (type 2). Type 8
    // stands for every type, while 5 and 7 find nothing because no ride has them.
    const struct {
        bool day;
        CSportDate on;
        bool range;
        CSportDate from, to;
        int32_t type;  // -1: no test
        std::vector<std::string> names;
    } cases[] = {
        {false, {}, false, {}, {}, -1, {"e", "a", "b", "f", "c", "d"}},
        {true, {2009, 3, 14}, false, {}, {}, -1, {"c", "d"}},
        {false, {}, true, {2009, 2, 28}, {2009, 3, 1}, -1, {"a", "b"}},
        {false, {}, true, {2009, 3, 1}, {2009, 3, 14}, 0, {"b", "c"}},
        {false, {}, false, {}, {}, 8, {"e", "a", "b", "f", "c", "d"}},
        {false, {}, false, {}, {}, 5, {}},
        {false, {}, false, {}, {}, 9, {"f"}},
        {false, {}, false, {}, {}, 7, {}},
    };
    for (const auto& c : cases) {
        CSportFilter filter;
        filter.dayTest = c.day;
        filter.day = c.on;
        if (c.range) filter.SetDateRange(c.from, c.to);
        // Type 0 is a real sport type, so only a negative number can mean that the filter's type
        // test stays off.
        if (c.type >= 0) filter.SetSportType(c.type);
        std::vector<CSportTrack*> found;
        user->QueryActivities(filter, found, false, false);
        EXPECT_EQ(Names(found), c.names) << c.on.day << " " << c.from.day << " " << c.type;
    }
    std::vector<CSportDate> dates;
    // Days are counted once each: 28 February and 1, 2 and 14 March make four, although two rides
    // fall on the 14th; "e" lies outside the year.
    EXPECT_EQ(user->CollectActivityDates({2009, 1, 1}, {2009, 12, 31}, false, dates, 8, false), 4);
    std::vector<int32_t> types;
    // The distinct types are 0, 1, 2 and 9.
    EXPECT_EQ(user->CollectSportTypes(types), 4);
}

// The link between activities and equipment is stored as a comma-separated list of object ids in
// the activity. After loading it must work in both directions.
TEST_F(SportStoreTest, ActivitiesLinkTheEquipmentTheyName) {
    {
        auto store = OpenStore();
        CSportUser* ann = store->CreateUser(u"Ann", true);
        const std::u16string annId = SportFormatInt(ann->GetObjectId());
        std::u16string ids;
        for (const char16_t* name : {u"bike", u"shoes"}) {
            wivPOI_C* poi =
                wivPOI_Create(store->GetDatabase(), name, store->RecordType(kSportEquipmentKind),
                              wivPoint(), wivGeoPos(), nullptr, 0);
            SportFields fields(store.get(), kSportEquipmentKind, poi);
            // Each piece of equipment names its owner by the id of the user, written as text.
            fields.SetText(u"EquipmentValueUserID", annId);
            fields.SetText(u"EquipmentValueName", name);
            // Each id is put in front of the earlier ones, so the list reads shoes, bike, the
            // reverse of the order of creation. This lets the test tell list order from creation
            // order.
            ids = SportFormatInt(wivObj_GetId(poi)) + (ids.empty() ? u"" : u"," + ids);
        }
        CSportTrack* ride = ann->AddActivity(Track(u"Ride", At({2009, 3, 1}, 9)), u"T", 0, false);
        // Two entries that lead nowhere are added, one that is no number and one that no equipment
        // has. Both must be passed over without losing the good ones.
        ride->SetField(u"FieldTrackEquipmentList", ids + u",x,9999");
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    CSportTrack* ride = store->GetActiveUser()->GetActivities().at(0);
    ASSERT_EQ(ride->GetEquipment().size(), 2u);
    EXPECT_EQ(N(ride->GetEquipment()[0]->name), "shoes");
    EXPECT_EQ(N(ride->GetEquipment()[1]->name), "bike");
    EXPECT_EQ(ride->GetEquipment()[0]->activities, std::vector<CSportTrack*>{ride});
    // Deleting the activity must also take it out of its equipment's list, or that list would keep
    // a pointer to a deleted activity.
    ride->Delete(false);
    EXPECT_TRUE(store->GetActiveUser()->Equipment().begin()->second->activities.empty());
}

}  // namespace
}  // namespace sporttest
