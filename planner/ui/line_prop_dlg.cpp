/*
 * Lets the user edit a copy of one route's name, colour, width and description. The constructor
 * fills the controls from m_data, and accept() writes them back into it, so GetData() returns the
 * edits only after OK. The colour is kept in m_color because the button merely displays it. The
 * distance is formatted for display and never written back.
 */
#include "planner/ui/line_prop_dlg.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "planner/ui/planner_texts.h"
#include "planner/ui/prop_dlg_parts.h"
#include "store/values/unit_formatter.h"

namespace {

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}
QString T(const char* text) {
    return QString::fromUtf8(text);
}

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. The top byte is ignored.
QColor FromBgr(uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
uint32_t ToBgr(const QColor& color) {
    return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
           (static_cast<uint32_t>(color.blue()) << 16);
}

}  // namespace

QString LineDistanceText(double km, int distanceUnit) {
    CUnitFormatter units;
    units.m_nDistanceUnit = distanceUnit;
    std::u16string value, unit;
    units.FormatDistance(km, value, unit, true);
    // Only the number is replaced, so the unit of the chosen system still follows the dashes.
    if (km < 0) value = u"--";
    return Q(value) + QLatin1Char(' ') + Q(unit);
}

CLinePropDlg::CLinePropDlg(const LinePropData& data, int distanceUnit, QWidget* parent)
    : QDialog(parent), m_data(data), m_color(FromBgr(data.color)) {
    setWindowTitle(T(plannertext::kLineProperties));
    setSizeGripEnabled(true);
    auto* top = new QVBoxLayout(this);
    auto* nameRow = new QFormLayout;
    nameRow->setLabelAlignment(Qt::AlignRight);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    nameRow->addRow(T(plannertext::kName), m_name);
    top->addLayout(nameRow);

    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(new QLabel(T(plannertext::kColor), this));
    m_colorButton = new QPushButton(this);
    m_colorButton->setObjectName(QStringLiteral("color"));
    connect(m_colorButton, &QPushButton::clicked, this, &CLinePropDlg::PickColor);
    styleRow->addWidget(m_colorButton);
    styleRow->addWidget(new QLabel(T(plannertext::kWidth), this));
    m_width = new QComboBox(this);
    m_width->setObjectName(QStringLiteral("width"));
    for (int width = 1; width <= 8; ++width) m_width->addItem(QString::number(width));
    styleRow->addWidget(m_width);
    styleRow->addStretch(1);
    top->addLayout(styleRow);

    auto* info = new QGroupBox(T(plannertext::kInfo), this);
    auto* infoRows = new QFormLayout(info);
    m_distance = new QLabel(info);
    m_distance->setObjectName(QStringLiteral("distance"));
    infoRows->addRow(T(plannertext::kDistance), m_distance);
    top->addWidget(info);

    m_description = AddDescriptionAndButtons(*this, *top);

    // Item 0 is width 1, so width 3 selects index 2; a width outside 1 to 8 selects nothing. This
    // comes before the early return, so a record without name and length still shows its width.
    m_width->setCurrentIndex(m_data.width >= 1 && m_data.width <= 8 ? m_data.width - 1 : -1);
    // A record without name and length has nothing to show.
    if (m_data.name.empty() && m_data.distance == 0.0) return;
    m_name->setText(Q(m_data.name));
    SetColor(m_color);
    m_distance->setText(LineDistanceText(m_data.distance, distanceUnit));
    m_description->setPlainText(Q(m_data.description));
}

void CLinePropDlg::SetColor(const QColor& color) {
    m_color = color;
    m_colorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
}

void CLinePropDlg::PickColor() {
    const QColor chosen = QColorDialog::getColor(m_color, this);
    // A cancelled colour dialog returns an invalid colour, and the old one stays.
    if (chosen.isValid()) SetColor(chosen);
}

void CLinePropDlg::accept() {
    m_data.name = m_name->text().toStdU16String();
    m_data.description = m_description->toPlainText().toStdU16String();
    m_data.color = ToBgr(m_color);
    m_data.width = m_width->currentIndex() + 1;
    // The warning gives no answer back: the name is already in m_data and the dialog closes either
    // way.
    WarnDeviceNameLength(this, m_name->text());
    QDialog::accept();
}
