// The activity properties, birth date and weight dialogs, driven through their widgets: what
// they start with, what OK stores (read back from the saved sport database with sqlite3), what
// they refuse, and that Cancel stores nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

#include "app/sport_events.h"
#include "sportviews/ui/activity_track_prop_dlg.h"
#include "sportviews/ui/edit_user_birth_dlg.h"
#include "sportviews/ui/edit_user_weight_dlg.h"
#include "store/projects/event_trigger.h"
#include "store/records/object_records.h"
#include "tests/sportviews_ui/summary_ui_fixture.h"

namespace summarytest {
namespace {

// Looks a widget up by both its object name and its type; the dialogs name their widgets with
// numbers written as text. A miss is recorded with the id and gives null. Callers use the result
// directly, so the id and W must both match a widget of the dialog.
template <class W>
W* Child(QWidget* dialog, const char* id) {
    W* widget = dialog->findChild<W*>(QString::fromLatin1(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

// Clicks without showing the dialog: click() runs the connected slots before it returns, so the
// result, the prompts and the announcements can be checked on the next line. In these dialogs "1"
// is OK and "2" is Cancel.
void Press(QDialog& dialog, const char* button) {
    Child<QAbstractButton>(&dialog, button)->click();
}

// Counts the change announcements on both buses.
struct Announcements {
    void OnSport(const SportEvtActivityChange& change) {
        ++sport;
        sportObject = change.object;
    }
    void OnProgram(const EvtDBModified& change) {
        ++program;
        programObject = change.object;
    }
    int sport = 0;
    int program = 0;
    wivObject_C* sportObject = nullptr;
    wivObject_C* programObject = nullptr;
    // The listeners come after the counters, so they are constructed last and destroyed first: no
    // announcement can reach a counter that is not yet set or already gone.
    CEventListener<&Announcements::OnSport> sportEvents{this, GetSportEventTrigger()};
    CEventListener<&Announcements::OnProgram> programEvents{this};
};

class SportDialogs : public SummaryUiTest {
  protected:
    // Reads the saved values of one type as "name=value" lines. keys goes into the SQL as it is,
    // so each name needs its own single quotes. The rows are sorted by their whole text, whatever
    // the order of keys, and are not narrowed to one object: values of a second activity would
    // show up too.
    std::string Fields(const std::string& type, const std::string& keys) {
        return Sql(
            "SELECT d.fName || '=' || v.fValue FROM Val v JOIN ValD d ON v.fEndID = d.fID "
            "JOIN TypeD t ON d.fParentID = t.fID WHERE t.fName = '" +
            type + "' AND d.fName IN (" + keys + ") ORDER BY 1");
    }
};

// The bias is in minutes and counts against the UTC offset: -120 is UTC+02:00. Two zones share it,
// so only the name can pick Zone/East2, and an unknown name falls back to the first of them. No
// listed zone has 600. The last case has a bias that fits Zone/West, yet the empty name leads to
// the computer's zone without trying the bias.
TEST_F(SportDialogs, PropertiesSelectTheZoneByNameThenByBiasThenTheComputers) {
    const struct {
        const char* what;
        int32_t bias;
        std::u16string name;
        std::string selected;
    } cases[] = {
        {"by name", -120, u"Zone/East2", "(UTC+02:00) Zone/East2"},
        {"by bias, first in the list", -120, u"Elsewhere/Gone", "(UTC+02:00) Zone/East"},
        {"the computer's", 600, u"Elsewhere/Gone", "(UTC+01:00) Zone/Home"},
        {"no name: the computer's", 300, u"", "(UTC+01:00) Zone/Home"},
    };
    int n = 0;
    for (const auto& c : cases) {
        CSportTrack* a = NewActivity(u"Zone" + U(std::to_string(n++)), {});
        a->SetTimeZone(c.bias, true, c.name);
        CActivityTrackPropDlg dialog(a);
        auto* zones = Child<QComboBox>(&dialog, "1068");
        EXPECT_EQ(zones->currentText().toStdString(), c.selected) << c.what;
        EXPECT_TRUE(Child<QCheckBox>(&dialog, "1079")->isChecked());
        // The entries are sorted by their texts.
        EXPECT_EQ(zones->itemText(0).toStdString(), "(UTC+01:00) Zone/Home");
    }
}

TEST_F(SportDialogs, PropertiesOkStoresEveryFieldAnnouncesOnceAndSaves) {
    CSportTrack* a = FixtureActivity();
    Announcements heard;
    CActivityTrackPropDlg dialog(a);
    EXPECT_EQ(Child<QLineEdit>(&dialog, "1066")->text(),
              QStringLiteral("<img src=x onerror=alert(1)>"));
    EXPECT_EQ(Child<QComboBox>(&dialog, "1075")->currentText(), QStringLiteral("Running"));
    Child<QLineEdit>(&dialog, "1063")->setText(QStringLiteral("Evening run"));
    // The enum value serves as the index, so the box must list the sport types in the order of the
    // enum; the stored SportType=Skiing below confirms it.
    Child<QComboBox>(&dialog, "1075")->setCurrentIndex(CSportObj::Skiing);
    Child<QComboBox>(&dialog, "1068")->setCurrentText(QStringLiteral("(UTC-05:00) Zone/West"));
    Child<QCheckBox>(&dialog, "1079")->setChecked(false);
    Child<QLineEdit>(&dialog, "1066")->setText(QStringLiteral("rain"));
    Child<QLineEdit>(&dialog, "1077")->setText(QStringLiteral("Bo"));
    Child<QLineEdit>(&dialog, "1078")->setText(QStringLiteral("Hut"));
    // The escape \xBC ends before the h, which is no hex digit, so this literal needs no split.
    Child<QLineEdit>(&dialog, "1080")->setText(QString::fromUtf8("M\xC3\xBChle"));
    Child<QPlainTextEdit>(&dialog, "1069")->setPlainText(QStringLiteral("two\nlines"));
    Press(dialog, "1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Ten stored values change, but listeners on each bus hear a single announcement.
    EXPECT_EQ(heard.sport, 1);
    EXPECT_EQ(heard.program, 1);
    // What is announced is the activity's line, not the activity itself, and both buses carry the
    // same object.
    EXPECT_EQ(heard.sportObject, static_cast<wivObject_C*>(a->GetLine()));
    EXPECT_EQ(heard.programObject, heard.sportObject);
    // Saved: the database file holds every field.
    EXPECT_EQ(Fields("TypeTrack",
                     "'SportType', 'FieldTimeZone', 'FieldDST', 'FieldTimeZoneString', "
                     "'FieldWeather', 'FieldAttendee', 'FieldStartPlace', 'FieldEndPlace', "
                     "'FieldNote', 'FieldTrackName'"),
              "FieldAttendee=Bo\nFieldDST=0\nFieldEndPlace=M\xC3\xBChle\nFieldNote=two\nlines\n"
              "FieldStartPlace=Hut\nFieldTimeZone=300\nFieldTimeZoneString=Zone/West\n"
              "FieldTrackName=Evening run\nFieldWeather=rain\nSportType=Skiing\n");
    // The new name must reach the line's own row as well as the FieldTrackName value checked
    // above.
    EXPECT_EQ(Sql("SELECT count(*) FROM Line WHERE fName = 'Evening run'"), "1\n");
}

TEST_F(SportDialogs, PropertiesRefuseAnEmptyNameButTakeBlanks) {
    CSportTrack* a = FixtureActivity();
    const std::u16string name = a->GetName();
    Announcements heard;
    {
        CActivityTrackPropDlg dialog(a);
        Child<QLineEdit>(&dialog, "1063")->clear();
        Child<QLineEdit>(&dialog, "1066")->setText(QStringLiteral("changed"));
        Press(dialog, "1");
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], QStringLiteral("You must give a name."));
        // The refusal comes before anything is stored: the valid weather text typed beside the
        // empty name is not taken over either.
        EXPECT_EQ(a->GetName(), name);
        EXPECT_EQ(N(a->GetWeather()), "<img src=x onerror=alert(1)>");
        EXPECT_EQ(heard.sport + heard.program, 0);
    }
    CActivityTrackPropDlg dialog(a);
    Child<QLineEdit>(&dialog, "1063")->setText(QStringLiteral("   "));
    // Only the name is required. An emptied weather field is accepted and replaces the old text,
    // and the count of prompts stays at the one from the first dialog.
    Child<QLineEdit>(&dialog, "1066")->clear();
    Press(dialog, "1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(N(a->GetName()), "   ");
    EXPECT_EQ(N(a->GetWeather()), "");
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(SportDialogs, PropertiesCancelStoresNothing) {
    CSportTrack* a = FixtureActivity();
    // Saved first so that the store starts unchanged; otherwise IsChanged() at the end could
    // report the fixture's own edits instead of the dialog's.
    ASSERT_TRUE(store->Save());
    Announcements heard;
    CActivityTrackPropDlg dialog(a);
    Child<QLineEdit>(&dialog, "1063")->setText(QStringLiteral("Other name"));
    Child<QPlainTextEdit>(&dialog, "1069")->setPlainText(QStringLiteral("other"));
    Press(dialog, "2");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(N(a->GetNote()), "Line one\r\nLine <two>");
    EXPECT_EQ(N(a->GetName()), "Ride <script>alert(1)</script>");
    EXPECT_EQ(heard.sport + heard.program, 0);
    EXPECT_FALSE(store->IsChanged());
}

TEST_F(SportDialogs, BirthStartsAt1980AndStoresTheChosenDate) {
    CSportUser* bo = store->CreateUser(u"Bo", false);
    {
        CEditUserBirthDlg dialog(bo);
        auto* date = Child<QDateEdit>(&dialog, "1379");
        EXPECT_EQ(date->date(), QDate(1980, 1, 1));
        EXPECT_EQ(date->maximumDate(), QDate::currentDate());
        Press(dialog, "2");
        // 1980 is only what the dialog proposes. After Cancel the user still has the empty date.
        EXPECT_EQ(bo->GetBirth(), CSportDate{});
    }
    CEditUserBirthDlg dialog(bo);
    Child<QDateEdit>(&dialog, "1379")->setDate(QDate(1900, 6, 15));
    Press(dialog, "1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(bo->GetBirth(), (CSportDate{1900, 6, 15}));
    // The date is saved as year, month and day separated by blanks, without leading zeros, under
    // the user's own POI row.
    EXPECT_EQ(Sql("SELECT v.fValue FROM Val v JOIN ValD d ON v.fEndID = d.fID JOIN POI p ON "
                  "v.fStartID = p.fID WHERE d.fName = 'FieldBirth' AND p.fName = 'Bo'"),
              "1900 6 15\n");
    // Born in 1900: the age counts from 1980.
    CSportTrack* a = NewActivity(u"Old", {});
    a->SetUser(bo);
    // Only the years are subtracted, so the birthday in June plays no part. In 2020, for example,
    // the age is 40 and the result 180; counted from 1900 it would be 100.
    EXPECT_EQ(a->GetMaxHeartRate(), 220 - (QDate::currentDate().year() - 1980));
}

TEST_F(SportDialogs, WeightStartsAt50AndStoresOnlyANumberOfZeroOrMore) {
    CSportUser* bo = store->CreateUser(u"Bo", false);
    {
        CEditUserWeightDlg dialog(bo);
        EXPECT_EQ(Child<QLineEdit>(&dialog, "1454")->text(), QStringLiteral("50.0"));
        Child<QLineEdit>(&dialog, "1454")->clear();
        Press(dialog, "1");
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], QStringLiteral("Can not be empty"));
        EXPECT_EQ(prompts.styles[0], kXmbOk | kXmbIconHand);
        // The refused dialog stays usable: the same one takes a valid number and is then accepted.
        Child<QLineEdit>(&dialog, "1454")->setText(QStringLiteral("72.5"));
        Press(dialog, "1");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Stored with six decimals, while the dialog opened next shows one.
    EXPECT_EQ(Sql("SELECT v.fValue FROM Val v JOIN ValD d ON v.fEndID = d.fID JOIN POI p ON "
                  "v.fStartID = p.fID WHERE d.fName = 'FieldWeight' AND p.fName = 'Bo'"),
              "72.500000\n");
    {
        CEditUserWeightDlg dialog(bo);
        EXPECT_EQ(Child<QLineEdit>(&dialog, "1454")->text(), QStringLiteral("72.5"));
        // Pasted text is not typed: OK checks it.
        Child<QLineEdit>(&dialog, "1454")->setText(QStringLiteral("1e400"));
        Press(dialog, "1");
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // 1e400 is beyond the range of a double, so OK prompts a second time; Cancel then leaves
        // the stored 72.5 as it was.
        EXPECT_EQ(prompts.messages.size(), 2u);
        Press(dialog, "2");
        EXPECT_DOUBLE_EQ(bo->GetWeight(), 72.5);
    }

    // A hundred nines round to the same double as 1e100, so a long but finite number is accepted.
    // The string has to outlive the cases, which hold a pointer into it.
    const std::string digits100(100, '9');
    // Blanks around a number are ignored. A comma is a decimal sign only under a locale that uses
    // it, while 72.5 under de_DE stays 72.5 and does not become 725 by reading the point as a
    // group separator. The typographic minus U+2212 and the Arabic-Indic digit three are refused.
    // The minus literal is split because the 3 would otherwise be read as part of the hex escape.
    const struct {
        const char* text;
        const char* locale;
        double weight;  // -1: refused
    } cases[] = {
        {"72.5", "C", 72.5},
        {"0", "C", 0},
        {"  80 ", "C", 80},
        {"1e400", "C", -1},
        {"-3", "C", -1},
        {"\xE2\x88\x92"
         "3",
         "C", -1},
        {"nan", "C", -1},
        {"inf", "C", -1},
        {"72,5", "C", -1},
        {"72,5", "de_DE", 72.5},
        {"72.5", "de_DE", 72.5},
        {"7.2.5", "C", -1},
        {".", "C", -1},
        {"\xD9\xA3", "C", -1},
        {digits100.c_str(), "C", 1e100},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        const std::optional<double> weight =
            CEditUserWeightDlg::ParseWeight(QString::fromUtf8(c.text));
        // Put back before the checks: a failing ASSERT leaves the test at once and would hand the
        // case's locale on to later tests.
        QLocale::setDefault(QLocale::c());
        if (c.weight < 0) {
            EXPECT_FALSE(weight.has_value()) << c.text;
        } else {
            ASSERT_TRUE(weight.has_value()) << c.text;
            EXPECT_DOUBLE_EQ(*weight, c.weight) << c.text;
        }
    }
}

}  // namespace
}  // namespace summarytest
