/*
 * Holds the filter of the Statistics view (quantity, sport type, dates, time unit) and feeds it to
 * four tabs: chart, table, fitness and best efforts. A change of a list, date or time unit ends in
 * Refresh, which reads the controls and passes the choice on to all four tabs, whichever is
 * showing. The time unit is kept in m_grouping, and SetGrouping copies it to the radio buttons.
 * ReloadTexts fills the lists as well as the captions, so the constructor has to run it before it
 * selects anything.
 */
#include "sportviews/ui/statistics_work_area_dlg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

#include "app/main_wnd_link.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "sport/figures/effort_figures.h"
#include "sport/log/sport_db.h"
#include "sport/reports/sport_chart_data.h"
#include "sport/ui/chart_wnd.h"
#include "sport/ui/sport_stat_table_wnd.h"
#include "sportviews/ui/best_efforts_wnd.h"
#include "sportviews/ui/fitness_chart_wnd.h"
#include "sportviews/ui/save_sport_log.h"
#include "sportviews/ui/stat_export_filed_dlg.h"
#include "store/projects/program_events.h"

namespace {

// One line of a list: the caption's string id and the number stored with the item. Choices are
// read by that number, not by row: in the sport types, swimming stands in row 6 and carries 9,
// while multi-sport stands in row 7 and carries 6.
struct ListEntry {
    uint32_t caption;
    int data;
};

// The "Show:" list: the chart's quantities (9 is none).
const ListEntry kShowEntries[] = {
    {kStrStatDistance, kSportChartDistance},
    {kStrStatTotalTime, kSportChartTotalTime},
    {kStrStatMovingTime, kSportChartMovingTime},
    {kStrStatCalories, kSportChartCalories},
    {kStrStatTotalAscent, kSportChartAscent},
    {kStrStatAverageSpeed, kSportChartAverageSpeed},
    {kStrStatMaxSpeed, kSportChartMaxSpeed},
    {kStrStatNumberOfActivities, kSportChartCount},
    {kStrStatAverageHeartRate, kSportChartAverageHeartRate},
    {kStrStatMaximumHeartRate, kSportChartMaxHeartRate},
    {kStrStatAverageIntensity, kSportChartAverageIntensity},
    {kStrStatMaximumIntensity, kSportChartMaxIntensity},
    {kStrStatAverageCadence, kSportChartAverageCadence},
    {kStrStatMaximumCadence, kSportChartMaxCadence},
    {kStrStatAveragePower, kSportChartAveragePower},
    {kStrStatMaximumPower, kSportChartMaxPower},
    {kStrStatTrainingLoad, kSportChartTrainingLoad},
};

// The sport types, all of them last.
const ListEntry kSportTypeEntries[] = {
    {kStrSportBiking, 0}, {kStrSportRunning, 1}, {kStrSportWalking, 2},  {kStrSportMotorCycling, 3},
    {kStrSportRowing, 4}, {kStrSportSkiing, 5},  {kStrSportSwimming, 9}, {kStrSportMultiSport, 6},
    {kStrSportOther, 7},  {kStrAllTypes, 8},
};

// The table's captions in SetTexts order; the ninth is its label column's.
const uint32_t kTableCaptions[] = {
    kStrStatDistance,
    kStrStatTotalTime,
    kStrStatMovingTime,
    kStrStatAverageSpeed,
    kStrStatAverageMovingSpeed,
    kStrStatMaxSpeed,
    kStrStatTotalCalories,
    kStrStatTotalAscent,
    kStrDate,
    kStrStatAverageHeartRate,
    kStrStatMaximumHeartRate,
    kStrStatAverageIntensity,
    kStrStatMaximumIntensity,
    kStrStatAverageCadence,
    kStrStatMaximumCadence,
    kStrStatAveragePower,
    kStrStatMaximumPower,
    EffortFigureDescriptionOf(EffortFigure::WeightedPower).columnLabel,
    EffortFigureDescriptionOf(EffortFigure::Intensity).columnLabel,
    EffortFigureDescriptionOf(EffortFigure::DailyLoad).columnLabel,
    EffortFigureDescriptionOf(EffortFigure::Work).columnLabel,
    EffortFigureDescriptionOf(EffortFigure::HeartRateLoad).columnLabel,
};

// Fills a list again in the current language and keeps the chosen row, which works because the
// entries keep their order. The signals are blocked, since clearing and refilling would otherwise
// set off a Refresh with a passing choice. On the very first fill the index is -1 and is put back
// as -1, so nothing is chosen until the constructor does it.
void FillList(QComboBox* list, const ListEntry* entries, size_t count) {
    const int chosen = list->currentIndex();
    const QSignalBlocker quiet(list);
    list->clear();
    for (size_t i = 0; i < count; ++i) {
        list->addItem(LocalizedText(entries[i].caption), entries[i].data);
    }
    list->setCurrentIndex(chosen);
}

// Selects the part of a date (year, month or day) the user clicks into, so that what is typed
// takes its place: the field refuses a digit typed into a part it holds whole already.
class SelectPartOnClick : public QObject {
  public:
    // The picker is the parent and so deletes the filter with itself.
    explicit SelectPartOnClick(QDateEdit* picker) : QObject(picker), m_picker(picker) {}

  protected:
    // Acts on the release, when the press has already put the cursor into a part of the date. Text
    // the user selected by dragging is left as it is. The event is passed on in every case, so the
    // line edit still handles it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            !m_picker->findChild<QLineEdit*>()->hasSelectedText())
            m_picker->setSelectedSection(m_picker->currentSection());
        return false;
    }

  private:
    QDateEdit* m_picker;
};

// A control of the work area, named by its id.
QDateEdit* DatePicker(QWidget* parent, int id) {
    auto* picker = Named(new QDateEdit(parent), id);
    picker->setDate(QDate::currentDate());
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    // As far as a date edit reaches.
    picker->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    // A date typed counts once it is complete (Enter, or the focus leaving), not at each key:
    // "2", "20" and "201" on the way to 2015 are no spans to show.
    picker->setKeyboardTracking(false);
    // The clicks on the text reach the inner line edit, not the date edit around it, so the filter
    // is installed there.
    picker->findChild<QLineEdit*>()->installEventFilter(new SelectPartOnClick(picker));
    return picker;
}

}  // namespace

CStatisticsWorkAreaDlg::CStatisticsWorkAreaDlg(QWidget* parent, CSportDB* db)
    : QWidget(parent),
      m_db(db ? db : &CSportDB::Instance()),
      m_events(this, GetSportEventTrigger()) {
    m_optionsGroup = Named(new QGroupBox(this), kCtlStatOptionsGroup);
    m_showLabel = Named(new QLabel(m_optionsGroup), kCtlStatShowLabel);
    m_showList = Named(new QComboBox(m_optionsGroup), kCtlStatShow);
    m_sportTypeLabel = Named(new QLabel(m_optionsGroup), kCtlStatSportTypeLabel);
    m_sportTypeList = Named(new QComboBox(m_optionsGroup), kCtlStatSportType);
    m_fromLabel = Named(new QLabel(m_optionsGroup), kCtlStatFromLabel);
    m_fromPicker = DatePicker(m_optionsGroup, kCtlStatFrom);
    m_toLabel = Named(new QLabel(m_optionsGroup), kCtlStatToLabel);
    m_toPicker = DatePicker(m_optionsGroup, kCtlStatTo);
    m_timeUnitGroup = Named(new QGroupBox(m_optionsGroup), kCtlStatTimeUnitGroup);
    m_monthRadio = Named(new QRadioButton(m_timeUnitGroup), kCtlStatMonth);
    m_weekRadio = Named(new QRadioButton(m_timeUnitGroup), kCtlStatWeek);
    m_dayRadio = Named(new QRadioButton(m_timeUnitGroup), kCtlStatDay);
    m_activityRadio = Named(new QRadioButton(m_timeUnitGroup), kCtlStatActivity);
    m_exportButton = Named(new QPushButton(this), kCtlStatExport);
    m_exportButton->setIcon(QIcon(QString::fromStdString(IconResourcePath(kIconExportReport))));
    m_removeButton = Named(new QPushButton(this), kCtlStatRemove);
    m_viewTabs = Named(new QTabWidget(this), kCtlStatViewTabs);
    m_chart = new CChartWnd(m_viewTabs, m_db);
    m_table = new CSportStatTableWnd(m_viewTabs, m_db);
    m_fitness = Named(new CFitnessChartWnd(m_viewTabs, m_db), kCtlFitnessChart);
    m_bests = Named(new CBestEffortsWnd(m_viewTabs, m_db), kCtlBestEffortsTable);
    // The order of the pages is fixed by number elsewhere: ReloadTexts captions them as 0 to 3,
    // and EnableForPage takes 0 for the chart and 1 for the table. The captions stay empty until
    // ReloadTexts.
    m_viewTabs->addTab(m_chart, QString());
    m_viewTabs->addTab(m_table, QString());
    m_viewTabs->addTab(m_fitness, QString());
    m_viewTabs->addTab(m_bests, QString());

    auto* units = new QHBoxLayout(m_timeUnitGroup);
    for (QRadioButton* radio : {m_monthRadio, m_weekRadio, m_dayRadio, m_activityRadio}) {
        units->addWidget(radio);
    }
    auto* filter = new QGridLayout(m_optionsGroup);
    filter->addWidget(m_showLabel, 0, 0);
    filter->addWidget(m_showList, 1, 0);
    filter->addWidget(m_sportTypeLabel, 0, 1);
    filter->addWidget(m_sportTypeList, 1, 1);
    filter->addWidget(m_fromLabel, 0, 2);
    filter->addWidget(m_fromPicker, 1, 2);
    filter->addWidget(m_toLabel, 0, 3);
    filter->addWidget(m_toPicker, 1, 3);
    // Spans both rows of the grid, beside the labels and their controls.
    filter->addWidget(m_timeUnitGroup, 0, 4, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_exportButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_optionsGroup);
    top->addStretch();
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(m_viewTabs, 1);

    // Fills the two lists, which the selections below need: an index cannot be set in an empty
    // list.
    ReloadTexts();
    m_showList->setCurrentIndex(0);
    // Looked up by its number rather than its row, so the entry may move within the list.
    m_sportTypeList->setCurrentIndex(m_sportTypeList->findData(CSportObj::AllTypes));
    EnableForPage(0);

    // The signals are connected only after the first choices are made, so building the page does
    // not refresh it several times over; the one Refresh at the end does the work.
    const auto refresh = [this] { Refresh(); };
    connect(m_showList, &QComboBox::currentIndexChanged, this, refresh);
    connect(m_sportTypeList, &QComboBox::currentIndexChanged, this, refresh);
    connect(m_fromPicker, &QDateEdit::dateChanged, this, refresh);
    connect(m_toPicker, &QDateEdit::dateChanged, this, refresh);
    // The numbers are the groupings as SetGrouping orders them: 0 day, 1 week, 2 month, 3
    // activity. The signal is clicked and not toggled, so the checks set by SetGrouping do not
    // come back here.
    connect(m_monthRadio, &QRadioButton::clicked, this, [this] { OnGroupingClicked(2); });
    connect(m_weekRadio, &QRadioButton::clicked, this, [this] { OnGroupingClicked(1); });
    connect(m_dayRadio, &QRadioButton::clicked, this, [this] { OnGroupingClicked(0); });
    connect(m_activityRadio, &QRadioButton::clicked, this, [this] { OnGroupingClicked(3); });
    connect(m_exportButton, &QPushButton::clicked, this, &CStatisticsWorkAreaDlg::OnExportReport);
    connect(m_removeButton, &QPushButton::clicked, this, &CStatisticsWorkAreaDlg::OnRemoveSelected);
    connect(m_viewTabs, &QTabWidget::currentChanged, this, &CStatisticsWorkAreaDlg::EnableForPage);

    SetGrouping();
    Refresh();
}

// Setting a date that differs already refreshes by its signal, with the grouping still the old
// one. The Refresh at the end shows both dates with the new grouping, and is the only one when
// neither date changed.
void CStatisticsWorkAreaDlg::SetPeriod(const CSportDateSpan& span, int32_t grouping) {
    m_fromPicker->setDate(QDate(span.from.year, span.from.month, span.from.day));
    m_toPicker->setDate(QDate(span.to.year, span.to.month, span.to.day));
    // -1 keeps the time unit the user has.
    if (grouping != -1) {
        m_grouping = grouping;
        SetGrouping();
    }
    Refresh();
}

void CStatisticsWorkAreaDlg::Reload() {
    Refresh();
    SetGrouping();
}

void CStatisticsWorkAreaDlg::Refresh() {
    const int show = GetShowChoice();
    const int type = GetSportTypeChoice();
    // A list without a selection gives -1, and there is then no full choice to show; the tabs keep
    // what they have.
    if (show < 0 || type < 0) return;
    const QDate from = m_fromPicker->date();
    const QDate to = m_toPicker->date();
    // Only the chart takes the quantity from the "Show:" list. The table shares its grouping,
    // while fitness and best efforts get just the dates and the sport type.
    m_chart->SetData(from.year(), from.month(), from.day(), to.year(), to.month(), to.day(),
                     m_grouping, show, type);
    m_table->SetData(from.year(), from.month(), from.day(), to.year(), to.month(), to.day(),
                     m_grouping, type);
    const CSportDate first{from.year(), from.month(), from.day()};
    const CSportDate last{to.year(), to.month(), to.day()};
    m_fitness->SetData(first, last, type);
    m_bests->SetData(first, last, type);
}

void CStatisticsWorkAreaDlg::SetGrouping() {
    // The place in this array is the grouping's number, so the order must not change, though the
    // buttons stand differently on the page.
    QRadioButton* const radios[] = {m_dayRadio, m_weekRadio, m_monthRadio, m_activityRadio};
    // An unknown grouping leaves the buttons as they were.
    if (m_grouping < 0 || m_grouping > 3) return;
    for (int g = 0; g < 4; ++g) {
        // Unchecking one of an exclusive group needs the group's exclusivity off.
        radios[g]->setAutoExclusive(false);
        radios[g]->setChecked(g == m_grouping);
        radios[g]->setAutoExclusive(true);
    }
}

// Gives all texts anew in the current language, including those the store and the chart keep. The
// choices and the data stay as they are, so nothing is queried again here.
void CStatisticsWorkAreaDlg::ReloadTexts() {
    m_optionsGroup->setTitle(LocalizedText(kStrSelectOptionsForGraph));
    m_showLabel->setText(LocalizedText(kStrShowLabel));
    m_fromLabel->setText(LocalizedText(kStrFromLabel));
    m_toLabel->setText(LocalizedText(kStrToLabel));
    m_timeUnitGroup->setTitle(LocalizedText(kStrTimeUnit));
    m_monthRadio->setText(LocalizedText(kStrGroupMonth));
    m_weekRadio->setText(LocalizedText(kStrGroupWeek));
    m_dayRadio->setText(LocalizedText(kStrGroupDay));
    m_activityRadio->setText(LocalizedText(kStrGroupActivity));

    std::vector<std::u16string> captions;
    for (uint32_t id : kTableCaptions) captions.push_back(LocalizedText(id).toStdU16String());
    m_table->SetTexts(captions);
    // These captions are kept outside this window and assigned through the reference returned,
    // which is why the chart is repainted at the end.
    SportChartAverageCaption() = LocalizedText(kStrStatAverage).toStdU16String();
    SportChartCountCaption() = LocalizedText(kStrStatCountCaption).toStdU16String();
    m_db->SetLabelText(LocalizedText(kStrStatCountCaption).toStdU16String());
    // The table and the store share one list of captions but for the ninth: the table heads its
    // label column with the date, the store names its count there. The replacement must therefore
    // come after SetTexts and before SetTotalsLabels.
    captions[8] = LocalizedText(kStrStatNumberOfActivities).toStdU16String();
    m_db->SetTotalsLabels(captions);

    // Keeps the rows chosen and raises no signals, so a change of language causes no Refresh.
    FillList(m_showList, kShowEntries, std::size(kShowEntries));
    FillList(m_sportTypeList, kSportTypeEntries, std::size(kSportTypeEntries));

    m_exportButton->setText(LocalizedText(kStrExportReport));
    // The English text already ends in a colon, as most languages' do: it stays as it is.
    m_sportTypeLabel->setText(LocalizedText(kStrSportTypeLabel));
    m_removeButton->setText(LocalizedText(kStrRemoveSelectedItems));
    m_viewTabs->setTabText(0, LocalizedText(kStrChartView));
    m_viewTabs->setTabText(1, LocalizedText(kStrTableView));
    m_viewTabs->setTabText(2, LocalizedText(kStrFitnessView));
    m_viewTabs->setTabText(3, LocalizedText(kStrBestEffortsView));
    m_bests->ReloadTexts();
    // The column labels the store has just been given.
    if (const int columns = m_table->model()->columnCount(); columns > 0) {
        // The model's headers are announced as changed from here, so that the view reads them
        // again. Sections run from 0 to columns - 1, and a model without columns has no such
        // range.
        emit m_table->model()->headerDataChanged(Qt::Horizontal, 0, columns - 1);
    }
    m_chart->update();
    m_fitness->update();
}

int CStatisticsWorkAreaDlg::GetShowChoice() const {
    // Tells "nothing chosen" from the entry whose number is 0: data read without a selection would
    // turn into 0 as well.
    return m_showList->currentIndex() < 0 ? -1 : m_showList->currentData().toInt();
}

int CStatisticsWorkAreaDlg::GetSportTypeChoice() const {
    return m_sportTypeList->currentIndex() < 0 ? -1 : m_sportTypeList->currentData().toInt();
}

void CStatisticsWorkAreaDlg::EnableForPage(int page) {
    // A tab widget reports -1 when it has no current page.
    if (page < 0 || page > 3) return;
    // The quantity matters to the chart alone, and rows can be removed only in the table, so the
    // controls follow the page.
    m_showLabel->setEnabled(page == 0);
    m_showList->setEnabled(page == 0);
    m_removeButton->setEnabled(page == 1);
}

void CStatisticsWorkAreaDlg::OnGroupingClicked(int32_t grouping) {
    // Stored first, as both calls below read m_grouping.
    m_grouping = grouping;
    SetGrouping();
    Refresh();
}

void CStatisticsWorkAreaDlg::OnExportReport() {
    CStatExportFiledDlg dialog(m_table, this);
    // Returns when the dialog is closed. The export itself is started by the dialog's OK, through
    // the table passed to it.
    dialog.exec();
}

void CStatisticsWorkAreaDlg::OnRemoveSelected() {
    m_table->RemoveSelected();
    // A failed save keeps the changes for the next one; the user hears why.
    SaveSportLog(this);
    // The own tabs are brought up to date before the others hear of the change. This happens
    // whatever the save returned, since the removal stands in memory either way.
    Refresh();
    // The change is told on two buses: the sport bus for the sport views, and the program's own
    // for listeners to changes of the database.
    GetSportEventTrigger().Fire(kAnonymousSender,
                                SportEvtActivityChange{kDBModEdited, nullptr, nullptr});
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtDBModified{kDBModEdited, nullptr});
}

void CStatisticsWorkAreaDlg::OnLanguageChange(const SportEvtLanguageChange&) {
    ReloadTexts();
}
