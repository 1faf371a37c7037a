// The activity tree over a sport store of its own on the real sport bus: how it groups and
// orders the user's activities, what it selects and announces, how it follows removals and
// changes, and the delayed rename of an activity through its label editor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <map>

#include "logger/import/line_sports.h"
#include "sport/log/sport_track.h"
#include "sportviews/ui/activity_tree_ctrl.h"
#include "store/objects/line.h"
#include "store/records/object_records.h"
#include "tests/logger/device_files_dir.h"
#include "tests/logger/project_import.h"
#include "tests/sportviews_ui/activity_view_fixture.h"
#include "tests/support/cut_texts.h"

namespace viewtest {
namespace {

using Lines = std::vector<std::string>;

class ActivityTreeTest : public ActivityViewTest {
  protected:
    // 2009-07-14 Running; 2009-08-01 Running "b"; 2009-08-02 Running "a" and Biking, the
    // Biking one starting first.
    void MakeExample() {
        tempo = Activity(u"Tempo", {2009, 7, 14}, 9, CSportObj::Running);
        b = Activity(u"b", {2009, 8, 1}, 9, CSportObj::Running);
        ride = Activity(u"Ride", {2009, 8, 2}, 7, CSportObj::Cycling);
        a = Activity(u"a", {2009, 8, 2}, 9, CSportObj::Running);
    }

    CSportTrack* tempo = nullptr;
    CSportTrack* b = nullptr;
    CSportTrack* ride = nullptr;
    CSportTrack* a = nullptr;
};

TEST_F(ActivityTreeTest, ListsSportTypesAsFirstMetThenMonthsThenNamesAndSelectsTheLatest) {
    MakeExample();
    // A second user's activity is not listed.
    CSportUser* other = store_->CreateUser(u"Bob", false);
    other->AddActivity(Track(u"Other", At({2009, 8, 3}, 9)), u"Trips", 0, false);
    CActivityTreeCtrl tree;
    BusLog bus;
    Reload();
    EXPECT_EQ(Dump(tree), (Lines{"Ann", "  Running", "    2009/7", "      Tempo", "    2009/8",
                                 "      a *", "      b", "  Biking", "    2009/8", "      Ride"}));
    // Of the latest day's activities the first met is selected: the Running one, whose type the
    // user's activities meet first.
    EXPECT_EQ(tree.GetSelectedActivity(), a);
    ASSERT_FALSE(bus.selected.empty());
    EXPECT_EQ(bus.selected.back(), a);
    // Only activities carry their activity; the images tell the levels apart.
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_EQ(root->data(0, Qt::UserRole).value<quintptr>(), 0u);
    EXPECT_FALSE(root->icon(0).isNull());
    EXPECT_FALSE(root->child(0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(tree.ItemOf(a)->flags() & Qt::ItemIsEditable);

    // Asked for an activity, the rebuild selects it.
    bus.Clear();
    tree.Fill(tempo);
    EXPECT_EQ(tree.GetSelectedActivity(), tempo);
    EXPECT_EQ(bus.selected.back(), tempo);
}

// The sessions of the shared triathlon file, imported as Read Device Log imports a file: an
// activity a session, listed together under the multisport type and an item of their day and
// file, in the order swum, ridden and run, each by its sport and its time rather than by names
// that tell them apart by little (the file's, or the times their tracks began), its name its
// tip, the day's label whole however narrow the pane; chosen by their day, the swim.
TEST_F(ActivityTreeTest, AMultisportFilesSessionsAreListedTogetherUnderTheirDay) {
    const ProjectImport made(devicefiles::DeviceFilesDir() + "/sessions/multisport-triathlon.fit",
                             File("triathlon.ulvom"));
    ASSERT_EQ(made.result, kLoggerDone);
    std::vector<wivLine_C*> lines;
    std::map<const wivLine_C*, int32_t> types;
    size_t i = 0;
    for (auto* pos = made.lines.GetHeadPosition(); pos; ++i) {
        auto* line = static_cast<wivLine_C*>(made.lines.GetNext(pos));
        lines.push_back(line);
        types[line] = GpxSportType(made.activities.at(i));
    }
    ASSERT_EQ(lines.size(), 5u);
    // Another activity of the day stays apart.
    CSportTrack* walk = Activity(u"Walk", {2013, 1, 1}, 9, CSportObj::Hiking);
    store_->AddActivitiesFromTracks(lines, types, {});
    std::vector<CSportTrack*> legs;
    for (wivLine_C* line : lines) legs.push_back(store_->GetSportTrackOfLine(line));
    ASSERT_EQ(std::count(legs.begin(), legs.end(), nullptr), 0);
    const CSportDate day = legs[0]->GetStartDate(true);
    const std::string month = std::to_string(day.year) + "/" + std::to_string(day.month);
    char date[16];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", day.year, day.month, day.day);

    // Each leg named after its track, as the import named them: its sport and its time tell it.
    const char* const sports[] = {"Swimming", "Transition", "Biking", "Transition", "Running"};
    std::vector<std::string> headings;
    Lines legLines;
    for (size_t k = 0; k < legs.size(); ++k) {
        uint64_t start = 0, end = 0;
        legs[k]->GetStartEndTime(true, start, end);
        CSportDate on;
        int32_t hour = 0, minute = 0, second = 0;
        FileTimeToDateTimeParts(start, on.year, on.month, on.day, hour, minute, second, 0, false);
        char clock[8];
        std::snprintf(clock, sizeof clock, "%02d:%02d", hour, minute);
        headings.push_back(std::string(sports[k]) + " " + clock);
        legLines.push_back("        " + headings.back());
    }

    CActivityTreeCtrl tree;
    Reload();
    Lines expected = {"Ann",
                      "  Walking",
                      "    2013/1",
                      "      Walk",
                      "  MultiSport",
                      "    " + month,
                      "      " + std::string(date) + " " + N(legs[0]->GetTrackName())};
    expected.insert(expected.end(), legLines.begin(), legLines.end());
    // The latest day's first activity is chosen: the swim.
    expected[7] += " *";
    EXPECT_EQ(Dump(tree), expected);
    // In a pane narrower than the day's label, the label scrolls into view whole.
    tree.resize(120, 400);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    EXPECT_TRUE(tree.isExpanded(tree.indexFromItem(tree.ItemOf(legs[0])->parent())));
    EXPECT_EQ(testsupport::CutTexts(&tree), std::vector<std::string>{});
    // The label's edit starts from the name alone.
    EXPECT_EQ(tree.ItemOf(legs[2])->data(0, Qt::EditRole).toString().toStdU16String(),
              legs[2]->GetName());
    tree.SelectActivity(walk);
    tree.SelectDate(QDate(day.year, day.month, day.day));
    EXPECT_EQ(tree.GetSelectedActivity(), legs[0]);
    // The name unchanged is no rename, whatever the label shows beside it.
    EXPECT_FALSE(tree.OnEndLabelEdit(tree.indexFromItem(tree.ItemOf(legs[3])),
                                     QString::fromStdU16String(legs[3]->GetName())));
    EXPECT_FALSE(tree.IsRenamePending());
    // Its name is its tip, a new name too.
    EXPECT_EQ(tree.ItemOf(legs[2])->toolTip(0).toStdU16String(), legs[2]->GetName());
    tree.ItemOf(legs[2])->setData(0, Qt::EditRole, QStringLiteral("Bike leg"));
    EXPECT_EQ(tree.ItemOf(legs[2])->text(0).toStdString(), headings[2]);
    EXPECT_EQ(tree.ItemOf(legs[2])->toolTip(0), QStringLiteral("Bike leg"));

    // Removed one by one, each selects the next leg; the group and its month go with the last,
    // the type stays.
    for (size_t k = 0; k < legs.size(); ++k) {
        tree.RemoveActivity(legs[k]);
        if (k + 1 < legs.size()) {
            EXPECT_EQ(tree.GetSelectedActivity(), legs[k + 1]) << k;
        }
    }
    EXPECT_EQ(Dump(tree), (Lines{"Ann", "  Walking", "    2013/1", "      Walk", "  MultiSport"}));
}

TEST_F(ActivityTreeTest, WithoutActivitiesOnlyTheUserShowsAndNullIsAnnounced) {
    CActivityTreeCtrl tree;
    BusLog bus;
    Reload();
    EXPECT_EQ(Dump(tree), Lines{"Ann"});
    EXPECT_EQ(bus.selected, std::vector<CSportTrack*>{nullptr});

    // Without an active user the tree stays empty and announces nothing.
    bus.Clear();
    auto empty = std::make_unique<CSportDB>();
    ASSERT_EQ(empty->OpenWorkspace(U(File("empty"))), kSportOpenOk);
    SetSportLogLink(empty.get());
    Reload();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_TRUE(bus.selected.empty());
    SetSportLogLink(store_.get());
}

TEST_F(ActivityTreeTest, AnActivityWithoutTrackIsNotListedAndAnnouncingItClearsTheSelection) {
    MakeExample();
    tempo->SetLine(nullptr);
    CActivityTreeCtrl tree;
    Reload();
    EXPECT_EQ(Dump(tree), (Lines{"Ann", "  Running", "    2009/8", "      a *", "      b",
                                 "  Biking", "    2009/8", "      Ride"}));
    BusLog bus;
    // The log hears the announcement and the tree's own of its new selection, in the order of
    // the bus's listeners.
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtSelectActivity{ride});
    EXPECT_EQ(tree.GetSelectedActivity(), ride);
    EXPECT_EQ(bus.selected, (std::vector<CSportTrack*>{ride, ride}));
    bus.Clear();
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtSelectActivity{tempo});
    EXPECT_EQ(tree.GetSelectedActivity(), nullptr);
    EXPECT_THAT(bus.selected, testing::UnorderedElementsAre(tempo, nullptr));
}

// What a removal leaves and selects, as the removed activity's announcement reaches the tree.
TEST_F(ActivityTreeTest, ARemovalSelectsANeighbourAndDropsAnEmptyMonth) {
    MakeExample();
    CActivityTreeCtrl tree;
    Reload();
    const struct {
        const char* what;
        CSportTrack* removed;
        Lines after;
        CSportTrack* selected;
    } cases[] = {
        {"a neighbour in its month",
         a,
         {"Ann", "  Running", "    2009/7", "      Tempo", "    2009/8", "      b *", "  Biking",
          "    2009/8", "      Ride"},
         b},
        {"the last of a month with another month",
         tempo,
         {"Ann", "  Running", "    2009/8", "      b *", "  Biking", "    2009/8", "      Ride"},
         b},
        {"the last of the only month: the sport type stays",
         ride,
         {"Ann", "  Running", "    2009/8", "      b", "  Biking"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BusLog bus;
        CSportTrack* removed = c.removed;
        removed->Delete(false);
        GetSportEventTrigger().Fire(
            kAnonymousSender, SportEvtActivityChange{kSportActivityRemoved, nullptr, removed});
        EXPECT_EQ(Dump(tree), c.after);
        CSportTrack* expected = c.selected;
        EXPECT_EQ(tree.GetSelectedActivity(), expected);
        ASSERT_FALSE(bus.selected.empty());
        EXPECT_EQ(bus.selected.back(), expected);
        EXPECT_EQ(tree.ItemOf(removed), nullptr);
    }
    // The removed activities' days select nothing any more.
    tree.SelectActivity(b);
    BusLog bus;
    for (const QDate day : {QDate(2009, 7, 14), QDate(2009, 8, 2)}) tree.SelectDate(day);
    EXPECT_EQ(tree.GetSelectedActivity(), b);
    EXPECT_TRUE(bus.selected.empty());
    // A removal of an activity the tree does not list changes nothing.
    GetSportEventTrigger().Fire(kAnonymousSender,
                                SportEvtActivityChange{kSportActivityRemoved, nullptr, a});
    EXPECT_TRUE(bus.selected.empty());
}

TEST_F(ActivityTreeTest, AChangedSportTypeMovesTheActivityAndKeepsItSelected) {
    MakeExample();
    CActivityTreeCtrl tree;
    Reload();
    tree.SelectActivity(b);
    b->SetSportType(CSportObj::Cycling);
    BusLog bus;
    GetSportEventTrigger().Fire(kAnonymousSender,
                                SportEvtActivityChange{kDBModEdited, b->GetLine()});
    EXPECT_EQ(Dump(tree), (Lines{"Ann", "  Running", "    2009/7", "      Tempo", "    2009/8",
                                 "      a", "  Biking", "    2009/8", "      b *", "      Ride"}));
    EXPECT_EQ(tree.GetSelectedActivity(), b);
    ASSERT_FALSE(bus.selected.empty());
    EXPECT_EQ(bus.selected.back(), b);
}

// Names shown as they are, on one line: markup, right-to-left text, line breaks, long names.
TEST_F(ActivityTreeTest, NamesAreShownAsPlainText) {
    const std::u16string longName(10000, u'x');
    const struct {
        std::u16string name;
        QString label;
    } cases[] = {
        {u"<b>bold</b> &amp;", QStringLiteral("<b>bold</b> &amp;")},
        {u"\u05e8\u05d9\u05e6\u05d4 run",
         QString::fromStdU16String(u"\u05e8\u05d9\u05e6\u05d4 run")},
        {u"two\nlines\r\nhere", QStringLiteral("two lines here")},
        {longName, QString::fromStdU16String(longName)},
    };
    int day = 1;
    for (const auto& c : cases) Activity(c.name, {2010, 1, day++}, 9, CSportObj::Running);
    CActivityTreeCtrl tree;
    Reload();
    QStringList labels;
    QTreeWidgetItem* month = tree.topLevelItem(0)->child(0)->child(0);
    for (int i = 0; i < month->childCount(); ++i) labels << month->child(i)->text(0);
    for (const auto& c : cases) EXPECT_TRUE(labels.contains(c.label)) << N(c.name.substr(0, 20));
}

class ActivityTreeRenameTest : public ActivityTreeTest {
  protected:
    // The label editor open on the tree; null when none is.
    static QLineEdit* OpenEditor(CActivityTreeCtrl& tree) {
        for (QLineEdit* editor : tree.findChildren<QLineEdit*>()) {
            if (editor->isVisible()) return editor;
        }
        return nullptr;
    }
    // Edits the label of the selected activity in the tree's own editor and commits it.
    static void EditLabel(CActivityTreeCtrl& tree, const QString& text) {
        tree.editItem(tree.currentItem());
        QLineEdit* editor = OpenEditor(tree);
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        testsupport::ServeEvents(0);
    }
    std::string SportNames() { return Sql("SELECT fName FROM Line WHERE fZero = 0 ORDER BY fID;"); }
};

TEST_F(ActivityTreeRenameTest, AnEditedNameReachesTheStoreASecondLaterAndIsSaved) {
    MakeExample();
    CActivityTreeCtrl tree;
    tree.show();
    Reload();
    BusLog bus;
    wivLine_C* track = a->GetLine();
    EditLabel(tree, QStringLiteral("Evening run"));
    // The label shows it at once; the store learns it later.
    EXPECT_EQ(tree.ItemOf(a)->text(0), "Evening run");
    EXPECT_EQ(N(a->GetName()), "a");
    EXPECT_TRUE(bus.changes.empty());
    ASSERT_TRUE(testsupport::WaitFor([&] { return !bus.changes.empty(); }, 10000));
    EXPECT_EQ(N(a->GetName()), "Evening run");
    EXPECT_EQ(N(wivLine_GetName(track)), "Evening run");
    ASSERT_EQ(bus.changes.size(), 1u);
    EXPECT_EQ(bus.changes[0].operation, kDBModEdited);
    EXPECT_EQ(bus.changes[0].object, track);
    EXPECT_NE(bus.changes[0].sender, kAnonymousSender);
    ASSERT_EQ(bus.modified.size(), 1u);
    EXPECT_EQ(bus.modified[0].operation, kDBModEdited);
    EXPECT_EQ(bus.modified[0].object, track);
    // Saved at once: the sport database holds the name without another save.
    EXPECT_FALSE(store_->IsChanged());
    EXPECT_EQ(SportNames(), "Tempo\nb\nRide\nEvening run\n");
}

TEST_F(ActivityTreeRenameTest, TheSameTextDoesNothingAndAnEmptyOneReopensTheEditor) {
    MakeExample();
    CActivityTreeCtrl tree;
    tree.show();
    Reload();
    BusLog bus;
    EditLabel(tree, QStringLiteral("a"));
    EditLabel(tree, QString());
    EXPECT_EQ(tree.ItemOf(a)->text(0), "a");
    ASSERT_TRUE(testsupport::WaitFor([&] { return OpenEditor(tree) != nullptr; }, 5000));
    QTest::keyClick(OpenEditor(tree), Qt::Key_Escape);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !tree.IsRenamePending(); }, 10000));
    testsupport::ServeEvents(0);
    EXPECT_TRUE(bus.changes.empty());
    EXPECT_TRUE(bus.modified.empty());
    EXPECT_EQ(N(a->GetName()), "a");

    // Blanks are a name.
    EditLabel(tree, QStringLiteral("   "));
    ASSERT_TRUE(testsupport::WaitFor([&] { return !bus.changes.empty(); }, 10000));
    EXPECT_EQ(N(a->GetName()), "   ");
}

TEST_F(ActivityTreeRenameTest, ARenameOfAnActivityDeletedMeanwhileIsDropped) {
    MakeExample();
    CActivityTreeCtrl tree;
    tree.show();
    Reload();
    BusLog bus;
    EditLabel(tree, QStringLiteral("Gone"));
    a->Delete(false);
    // Until the delayed rename has run.
    EXPECT_TRUE(tree.IsRenamePending());
    ASSERT_TRUE(testsupport::WaitFor([&] { return !tree.IsRenamePending(); }, 10000));
    testsupport::ServeEvents(0);
    EXPECT_TRUE(bus.changes.empty());
    EXPECT_TRUE(bus.modified.empty());
}

}  // namespace
}  // namespace viewtest
