/*
 * Lets the user choose the columns of a statistics export by check boxes and hands the choice to
 * the table. One index k runs through everything: the entry of kExportFields, the box in m_fields
 * and the flag passed to BuildExcelCells. The constructor builds the boxes from the table of
 * fields, ReloadTexts gives them their captions, and OnOK collects the flags.
 */
#include "sportviews/ui/stat_export_filed_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "sport/figures/effort_figures.h"
#include "sport/ui/sport_stat_table_wnd.h"

namespace {

// Per field, in the order of the table's columns: the control's id and the caption's string.
struct ExportField {
    int id;
    // A string's id, not its text, so that ReloadTexts can look it up again in the current
    // language.
    uint32_t caption;
};
// The order is part of the contract with the statistics table: a row moved here would caption one
// column and export another. A new field needs its row at the place of its column, and
// kSportExportFieldCount has to grow with it.
const ExportField kExportFields[kSportExportFieldCount] = {
    {kCtlExportFieldDistance, kStrStatDistance},
    {kCtlExportFieldTotalTime, kStrStatTotalTime},
    {kCtlExportFieldMovingTime, kStrStatMovingTime},
    {kCtlExportFieldAverageSpeed, kStrStatAverageSpeed},
    {kCtlExportFieldAverageMovingSpeed, kStrStatAverageMovingSpeed},
    {kCtlExportFieldMaxSpeed, kStrStatMaxSpeed},
    {kCtlExportFieldTotalCalories, kStrStatTotalCalories},
    {kCtlExportFieldTotalAscent, kStrStatTotalAscent},
    {kCtlExportFieldAverageHeartRate, kStrStatAverageHeartRate},
    {kCtlExportFieldMaximumHeartRate, kStrStatMaximumHeartRate},
    {kCtlExportFieldAverageIntensity, kStrStatAverageIntensity},
    {kCtlExportFieldMaximumIntensity, kStrStatMaximumIntensity},
    {kCtlExportFieldAverageCadence, kStrStatAverageCadence},
    {kCtlExportFieldMaximumCadence, kStrStatMaximumCadence},
    {kCtlExportFieldAveragePower, kStrStatAveragePower},
    {kCtlExportFieldMaximumPower, kStrStatMaximumPower},
    {kCtlExportFieldWeightedPower,
     EffortFigureDescriptionOf(EffortFigure::WeightedPower).columnLabel},
    {kCtlExportFieldPowerIntensity, EffortFigureDescriptionOf(EffortFigure::Intensity).columnLabel},
    {kCtlExportFieldTrainingLoad, EffortFigureDescriptionOf(EffortFigure::DailyLoad).columnLabel},
    {kCtlExportFieldWork, EffortFigureDescriptionOf(EffortFigure::Work).columnLabel},
    {kCtlExportFieldHeartRateLoad,
     EffortFigureDescriptionOf(EffortFigure::HeartRateLoad).columnLabel},
};
// The boxes stand in columns of seven: distance, time, speed and calories; ascent, heart rate
// and cadence; power and load.
constexpr int kFieldsAColumn = 7;

}  // namespace

CStatExportFiledDlg::CStatExportFiledDlg(CSportStatTableWnd* table, QWidget* parent)
    : QDialog(parent), m_group(new QGroupBox(this)), m_table(table) {
    Named(m_group, kCtlExportFieldsGroup);
    auto* boxes = new QGridLayout(m_group);
    for (int k = 0; k < kSportExportFieldCount; ++k) {
        m_fields[k] = new QCheckBox(m_group);
        Named(m_fields[k], kExportFields[k].id);
        m_fields[k]->setChecked(true);
        // Fills downwards first: field 9 goes to row 9 % 7 = 2 of column 9 / 7 = 1, the third box
        // of the second column.
        boxes->addWidget(m_fields[k], k % kFieldsAColumn, k / kFieldsAColumn);
    }
    QDialogButtonBox* buttons = OkCancelButtons(this);
    // The buttons are made by OkCancelButtons and found again by their id names; ReloadTexts needs
    // both pointers to caption them.
    m_ok = buttons->findChild<QPushButton*>(IdName(kCtlOk));
    m_cancel = buttons->findChild<QPushButton*>(IdName(kCtlCancel));
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CStatExportFiledDlg::OnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
    layout->addWidget(buttons);
    // Comes last because it writes to the group, each box and both buttons, which must exist by
    // then.
    ReloadTexts();
}

void CStatExportFiledDlg::ReloadTexts() {
    setWindowTitle(LocalizedText(kStrExportReport));
    m_group->setTitle(LocalizedText(kStrSelectFieldsToExport));
    for (int k = 0; k < kSportExportFieldCount; ++k) {
        m_fields[k]->setText(LocalizedText(kExportFields[k].caption));
    }
    m_ok->setText(LocalizedText(kStrOk));
    m_cancel->setText(LocalizedText(kStrCancel));
}

void CStatExportFiledDlg::OnOK() {
    bool flags[kSportExportFieldCount];
    // Each flag is set here, so the array needs no initial values.
    for (int k = 0; k < kSportExportFieldCount; ++k) flags[k] = m_fields[k]->isChecked();
    // The cells are built before the dialog closes, while the boxes still hold the choice.
    if (m_table) m_table->BuildExcelCells(flags);
    accept();
}
