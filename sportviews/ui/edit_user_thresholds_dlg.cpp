/*
 * Edits an athlete's dated thresholds in a table with one row per value. The constructor adds the
 * user's own entries as rows of editor widgets and below them the device values as plain text
 * items; whether a row has cell widgets is what later tells the two kinds apart. Thresholds reads
 * the editors back into a new set and carries the device values over from the user. OnOK stores,
 * saves and announces that set if it differs from the user's. Without a user the table starts
 * empty and OK just closes.
 */
#include "sportviews/ui/edit_user_thresholds_dlg.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

#include "app/resource_ids.h"
#include "app/sport_events.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "sport/log/sport_user.h"
#include "sportviews/ui/save_sport_log.h"

namespace {

// The kinds in the order of ThresholdKind, with their names.
constexpr uint32_t kKindNames[kThresholdKindCount] = {
    kStrThresholdPower,   kStrThresholdHeartRate,     kStrMaxHeartRateThreshold,
    kStrRestingHeartRate, kStrCriticalPowerThreshold, kStrWPrimeThreshold,
    kStrRunPaceThreshold, kStrSwimPaceThreshold};

// W' is kept in kJ, with its tenths; the others are whole.
int DecimalsOf(int kind) {
    return kind == static_cast<int>(ThresholdKind::WPrime) ? 1 : 0;
}

// A pace is kept in seconds and typed as minutes and seconds.
bool IsPace(int kind) {
    return kind == static_cast<int>(ThresholdKind::RunPace) ||
           kind == static_cast<int>(ThresholdKind::SwimPace);
}

// The editor of a value of the kind.
QWidget* ValueEditor(QWidget* parent, int kind, double value) {
    if (IsPace(kind)) {
        auto* pace = new QTimeEdit(parent);
        pace->setDisplayFormat(QStringLiteral("mm:ss"));
        // Rounded to whole seconds: 274.6 becomes 275 and shows as 04:35.
        pace->setTime(QTime(0, 0).addSecs(static_cast<int>(std::lround(value))));
        return pace;
    }
    auto* number = new QDoubleSpinBox(parent);
    number->setDecimals(DecimalsOf(kind));
    // The range has to come before the value: a new spin box ends at 99.99 and would cut 250 down
    // to that.
    number->setRange(0, 3000);
    number->setValue(value);
    return number;
}

// The value an editor holds; 0 for none.
double ValueIn(const QWidget* editor) {
    // A pace of 00:00 reads as 0, which Thresholds takes for no value. A null editor also gives 0,
    // since both casts then fail.
    if (const auto* pace = qobject_cast<const QTimeEdit*>(editor))
        return QTime(0, 0).secsTo(pace->time());
    if (const auto* number = qobject_cast<const QDoubleSpinBox*>(editor)) return number->value();
    return 0;
}

// A value as the table shows it: a pace as minutes and seconds.
QString ValueText(int kind, double value) {
    if (!IsPace(kind)) return QString::number(value, 'f', DecimalsOf(kind));
    // Rounding before the split keeps the seconds below 60: 299.7 becomes 300 and shows as 5:00,
    // not 4:60.
    const int seconds = static_cast<int>(std::lround(value));
    return QString::asprintf("%d:%02d", seconds / 60, seconds % 60);
}

CSportDate Today() {
    const QDate today = QDate::currentDate();
    return {today.year(), today.month(), today.day()};
}

}  // namespace

CEditUserThresholdsDlg::CEditUserThresholdsDlg(CSportUser* user, QWidget* parent)
    : QDialog(parent),
      m_user(user),
      m_table(Named(new QTableWidget(0, 3, this), kCtlThresholdsTable)),
      m_add(Named(new QPushButton(this), kCtlThresholdsAdd)),
      m_remove(Named(new QPushButton(this), kCtlThresholdsRemove)),
      m_estimate(Named(new QLabel(this), kCtlThresholdsEstimate)) {
    setWindowTitle(LocalizedText(kStrThresholdsTitle));
    m_table->setHorizontalHeaderLabels({LocalizedText(kStrThresholdKind),
                                        LocalizedText(kStrThresholdFrom),
                                        LocalizedText(kStrThresholdValue)});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_add->setText(LocalizedText(kStrAddThreshold));
    m_remove->setText(LocalizedText(kStrRemoveThreshold));
    m_estimate->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_estimate);
    QDialogButtonBox* box = OkCancelButtons(this);
    connect(box, &QDialogButtonBox::accepted, this, &CEditUserThresholdsDlg::OnOK);
    layout->addWidget(box);
    // A new row starts with the value 0, which Thresholds skips, so a row added and left untouched
    // stores nothing.
    connect(m_add, &QPushButton::clicked, this,
            [this] { AddRow(ThresholdKind::Power, Today(), 0); });
    connect(m_remove, &QPushButton::clicked, this, &CEditUserThresholdsDlg::OnRemove);
    resize(520, 360);

    if (!m_user) return;
    const CAthleteThresholds& thresholds = m_user->GetThresholds();
    // Kinds are walked by number from 0, the same numbering that the combo boxes and kKindNames
    // use.
    for (int k = 0; k < kThresholdKindCount; ++k) {
        const auto kind = static_cast<ThresholdKind>(k);
        for (const DatedThreshold& entry : thresholds.Values(kind))
            AddRow(kind, entry.from, entry.value);
    }
    // A loop of its own, so that the device rows follow the user's rows instead of mixing with
    // them kind by kind.
    for (int k = 0; k < kThresholdKindCount; ++k) {
        const auto kind = static_cast<ThresholdKind>(k);
        for (const DatedThreshold& entry : thresholds.DeviceValues(kind))
            AddDeviceRow(kind, entry);
    }
    // The note appears when the maximum heart rate in force today is an estimate. It is worked out
    // once from the stored thresholds and does not follow edits in the table.
    const ThresholdsOn today = thresholds.On(Today(), m_user->GetBirth());
    if (today.maxHeartRate.estimated) {
        m_estimate->setText(
            LocalizedText(kStrMaxHeartRateThreshold) + QStringLiteral(": ") +
            LocalizedFormat(kStrThresholdEstimated, QString::number(today.maxHeartRate.value)));
    }
}

int CEditUserThresholdsDlg::AddRow(ThresholdKind kind, const CSportDate& from, double value) {
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* kinds = new QComboBox(m_table);
    for (uint32_t name : kKindNames) kinds->addItem(LocalizedText(name));
    // Chosen before the change handler is connected, so setting up a row does not replace its
    // editor and lose the value.
    kinds->setCurrentIndex(static_cast<int>(kind));
    m_table->setCellWidget(row, 0, kinds);
    auto* date = new QDateEdit(m_table);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setCalendarPopup(true);
    date->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    const QDate day(from.year, from.month, from.day);
    // An entry whose date is no calendar day is shown with today's date.
    date->setDate(day.isValid() ? day : QDate::currentDate());
    m_table->setCellWidget(row, 1, date);
    m_table->setCellWidget(row, 2, ValueEditor(m_table, static_cast<int>(kind), value));
    // The row's editor follows its kind: a pace takes minutes and seconds.
    connect(kinds, &QComboBox::currentIndexChanged, this, [this, kinds](int index) {
        // The row is searched by its combo box because removing rows shifts the numbers; a
        // captured row number could point at another row.
        for (int r = 0; r < m_table->rowCount(); ++r) {
            if (m_table->cellWidget(r, 0) != kinds) continue;
            QWidget* editor = m_table->cellWidget(r, 2);
            // Between two plain numbers the typed value stays and just its decimals change: 21.4
            // as W' becomes 21 as power. Where a pace is involved a new editor starts at 0, since
            // seconds and watts do not convert; this also holds from one pace to the other.
            if (auto* number = qobject_cast<QDoubleSpinBox*>(editor); number && !IsPace(index))
                number->setDecimals(DecimalsOf(index));
            else
                m_table->setCellWidget(r, 2, ValueEditor(m_table, index, 0));
        }
    });
    return row;
}

// Filled with items and no cell widgets; OnRemove and Thresholds pass the row over for that
// reason.
void CEditUserThresholdsDlg::AddDeviceRow(ThresholdKind kind, const DatedThreshold& given) {
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    const QDate day(given.from.year, given.from.month, given.from.day);
    const QString cells[] = {
        LocalizedText(kKindNames[static_cast<int>(kind)]),
        LocalizedFormat(kStrThresholdFromDevice, day.toString(QStringLiteral("yyyy-MM-dd"))),
        ValueText(static_cast<int>(kind), given.value)};
    for (int column = 0; column < 3; ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        // As the device gave it: neither edited nor removed here.
        item->setFlags(Qt::ItemIsEnabled);
        m_table->setItem(row, column, item);
    }
}

// The device values come from the user, not from the table, whose text rows are not read back.
// Without them OK would drop what the devices gave, and the comparison in OnOK would find a change
// where nothing was edited.
CAthleteThresholds CEditUserThresholdsDlg::Thresholds() const {
    CAthleteThresholds thresholds;
    if (m_user) {
        for (int k = 0; k < kThresholdKindCount; ++k) {
            const auto kind = static_cast<ThresholdKind>(k);
            for (const DatedThreshold& entry : m_user->GetThresholds().DeviceValues(kind))
                thresholds.SetDevice(kind, entry.from, entry.value);
        }
    }
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const auto* kinds = qobject_cast<QComboBox*>(m_table->cellWidget(row, 0));
        const auto* date = qobject_cast<QDateEdit*>(m_table->cellWidget(row, 1));
        const double value = ValueIn(m_table->cellWidget(row, 2));
        // Device rows fall out here for want of editors. Written as !(value > 0), the test refuses
        // zero and NaN alike.
        if (!kinds || !date || !(value > 0)) continue;
        const QDate day = date->date();
        // The combo box index is the kind itself, so kKindNames has to keep the order of
        // ThresholdKind.
        thresholds.Set(static_cast<ThresholdKind>(kinds->currentIndex()),
                       {day.year(), day.month(), day.day()}, value);
    }
    return thresholds;
}

void CEditUserThresholdsDlg::OnRemove() {
    QList<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) {
        // The devices' rows are no row of the user's.
        if (m_table->cellWidget(index.row(), 0)) rows.append(index.row());
    }
    // Removed from the bottom up: with rows 2 and 5 chosen, taking out 2 first would move 5 to 4
    // and the wrong row would go.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows) m_table->removeRow(row);
}

void CEditUserThresholdsDlg::OnOK() {
    if (m_user) {
        const CAthleteThresholds thresholds = Thresholds();
        // An unchanged set is neither saved nor announced, which spares listeners a needless
        // refresh.
        if (thresholds != m_user->GetThresholds()) {
            m_user->SetThresholds(thresholds);
            SaveSportLog(this);
            // Sent after the user has the new thresholds, so a listener that recalculates at once
            // reads the new values. Both pointers are null, as the change belongs to no single
            // activity.
            GetSportEventTrigger().Fire(kAnonymousSender,
                                        SportEvtActivityChange{kDBModEdited, nullptr, nullptr});
        }
    }
    accept();
}
