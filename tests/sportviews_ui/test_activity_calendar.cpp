// The activity calendar over a sport store of its own on the real sport bus: the days it marks,
// read from the picture it paints, and the month and day it shows for the announced activity.
#include <gtest/gtest.h>

#include "sport/log/sport_track.h"
#include "sportviews/ui/activity_calendar.h"
#include "tests/sportviews_ui/activity_view_fixture.h"

namespace viewtest {
namespace {

class ActivityCalendarTest : public ActivityViewTest {};

TEST_F(ActivityCalendarTest, MarksExactlyTheDaysOfActivitiesWithATrack) {
    CSportTrack* first = Activity(u"First", {2009, 7, 14}, 9, CSportObj::Running);
    Activity(u"Twice", {2009, 7, 20}, 8, CSportObj::Running);
    Activity(u"Twice again", {2009, 7, 20}, 18, CSportObj::Cycling);
    // A day of August that July's grid shows.
    Activity(u"Next month", {2009, 8, 2}, 9, CSportObj::Hiking);
    Activity(u"Without track", {2009, 7, 25}, 9, CSportObj::Running)->SetLine(nullptr);
    CActivityCalendar calendar;
    calendar.resize(360, 260);
    Reload();
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtSelectActivity{first});
    // The selection's highlight would hide the mark of its own day.
    calendar.setSelectedDate(QDate(2009, 7, 2));
    const QImage picture = calendar.grab().toImage();
    ASSERT_EQ(DayCells(calendar).size(), 42u);
    EXPECT_EQ(MarkedDays(calendar, picture),
              (std::vector<QDate>{QDate(2009, 7, 14), QDate(2009, 7, 20), QDate(2009, 8, 2)}));
    // The other days keep a white ground.
    const QRect plain = DayCells(calendar).at(QDate(2009, 7, 15));
    EXPECT_EQ(picture.pixelColor(plain.topLeft() + QPoint(2, 2)).rgb(), QColor(Qt::white).rgb());

    // Activities added later show after the next announcement of a change.
    Activity(u"Late", {2009, 7, 28}, 9, CSportObj::Running);
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtActivitiesAdded{});
    EXPECT_EQ(MarkedDays(calendar, calendar.grab().toImage()).size(), 4u);
}

TEST_F(ActivityCalendarTest, ShowsTheMonthAndDayOfTheAnnouncedActivityOrToday) {
    CSportTrack* july = Activity(u"July", {2009, 7, 14}, 9, CSportObj::Running);
    CSportTrack* march = Activity(u"March", {2011, 3, 31}, 23, CSportObj::Running);
    CActivityCalendar calendar;
    Reload();
    const struct {
        CSportTrack* activity;
        QDate shown;
    } cases[] = {
        {july, QDate(2009, 7, 14)},
        {march, QDate(2011, 3, 31)},
        {nullptr, QDate::currentDate()},
    };
    for (const auto& c : cases) {
        GetSportEventTrigger().Fire(kAnonymousSender, SportEvtSelectActivity{c.activity});
        EXPECT_EQ(calendar.selectedDate(), c.shown);
        EXPECT_EQ(calendar.yearShown(), c.shown.year());
        EXPECT_EQ(calendar.monthShown(), c.shown.month());
    }
    // In the activity's own zone a late start may fall on the next day.
    march->SetTimeZone(-120, false, u"UTC+2");
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtSelectActivity{march});
    EXPECT_EQ(calendar.selectedDate(), QDate(2011, 4, 1));
    EXPECT_EQ(calendar.monthShown(), 4);
}

}  // namespace
}  // namespace viewtest
