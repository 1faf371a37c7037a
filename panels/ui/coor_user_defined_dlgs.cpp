/*
 * Builds two dialogs that load stored values into text edits and write them back when OK is
 * pressed. Each constructor makes its edits first and calls ShowValues last, since ShowValues
 * fills them. OK turns the text back into numbers through LeadingNumber and hands them to the
 * options store before accepting, so closing a dialog any other way writes nothing. The edits are
 * reached by index, so the id tables, the captions and the field order have to stay in step.
 */
#include "panels/ui/coor_user_defined_dlgs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <charconv>
#include <cmath>
#include <string>

#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"

namespace {

// The member f holds the inverse flattening, such as 298.3, not the flattening itself; it goes
// into the edit captioned 1/f and into the datum's F unchanged.
struct Ellipsoid {
    const char* name;
    double a;
    double f;
};
// The ellipsoids of modes 1 and 2.
constexpr Ellipsoid kFixed[] = {{"Beijing 1954", 6378245, 298.3}, {"xi an 80", 6378140, 298.257}};

// One id per edit, in the order of m_edits: 0 and 1 are the ellipsoid, 2 to 4 the shifts.
// ShowValues and OnBnClickedOk use these indices as plain numbers, so a new order has to reach
// them too.
constexpr int kDatumEditIds[] = {kCtlCoorDatumA, kCtlCoorDatumInverseFlattening, kCtlCoorDatumDx,
                                 kCtlCoorDatumDy, kCtlCoorDatumDz};
constexpr const char* kDatumCaptions[] = {"a", "1/f", "dx", "dy", "dz"};
// Indexed by CCoorFormatUserDefinedDlg::Field, so it has to keep that order.
constexpr int kFormatEditIds[] = {kCtlCoorFormatMeridian, kCtlCoorFormatStartLatitude,
                                  kCtlCoorFormatEast, kCtlCoorFormatNorth, kCtlCoorFormatScale};

}  // namespace

// std::from_chars expects a decimal point whatever the locale and stops at the first character
// that does not fit: "12.5 m" gives 12.5 and "abc" gives 0.
double LeadingNumber(const QString& text) {
    const std::string utf8 = text.trimmed().toStdString();
    const char* begin = utf8.data();
    const char* end = begin + utf8.size();
    // from_chars accepts a minus sign but no plus, so without this step "+5" would read as 0.
    if (begin != end && *begin == '+') ++begin;
    double value = 0;
    const auto [rest, error] = std::from_chars(begin, end, value);
    // A number too large for a double comes back as an error, while "inf" and "nan" parse without
    // one and need the separate test.
    if (error != std::errc() || !std::isfinite(value)) return 0;
    (void)rest;
    return value;
}

// --- Datum -----------------------------------------------------------------------------------

CCoorDatumUserDefinedDlg::CCoorDatumUserDefinedDlg(int mode, QWidget* parent)
    : QDialog(parent), m_mode(mode >= 0 && mode <= 2 ? mode : 0), m_name(new QLabel(this)) {
    Named(m_name, kCtlCoorDatumName);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_name, 0, 0, 1, 2);
    for (int field = 0; field < 5; ++field) {
        m_edits[field] = Named(new QLineEdit(this), kDatumEditIds[field]);
        layout->addWidget(new QLabel(kDatumCaptions[field], this), field + 1, 0);
        layout->addWidget(m_edits[field], field + 1, 1);
    }
    // The fixed ellipsoids keep their axis and flattening.
    m_edits[0]->setEnabled(m_mode == 0);
    m_edits[1]->setEnabled(m_mode == 0);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCoorDatumUserDefinedDlg::OnBnClickedOk);
    layout->addWidget(buttons, 6, 0, 1, 2);
    setWindowTitle(LocalizedText(kStrUserDefined));
    // Mode 1 takes kFixed[0] and mode 2 takes kFixed[1]. A mode outside 0 to 2 was turned into 0
    // above, so the index stays in range.
    m_name->setText(m_mode == 0 ? LocalizedText(kStrUserDefinedDatum)
                                : QString::fromLatin1(kFixed[m_mode - 1].name));
    ShowValues();
}

// Loads all three datums though only one is shown, because OnBnClickedOk writes the whole array
// back and has to carry the other two along.
void CCoorDatumUserDefinedDlg::ShowValues() {
    Opt_GetDefinedCoorDatum(m_datums);
    const CProjectMgr::CoorDatumData& d = m_datums[m_mode];
    // For modes 1 and 2 the ellipsoid comes from kFixed, whatever the store holds.
    const double a = m_mode == 0 ? d.A : kFixed[m_mode - 1].a;
    const double f = m_mode == 0 ? d.F : kFixed[m_mode - 1].f;
    m_edits[0]->setText(QString::asprintf("%.3f", a));
    m_edits[1]->setText(QString::asprintf("%.9f", f));
    // The shifts are shown without decimals and OK reads the text back, so a stored 12.6 appears
    // as 13 and is saved as 13.
    m_edits[2]->setText(QString::asprintf("%.0f", d.Dx));
    m_edits[3]->setText(QString::asprintf("%.0f", d.Dy));
    m_edits[4]->setText(QString::asprintf("%.0f", d.Dz));
}

// Changes only this mode's entry in the array that ShowValues loaded, then stores all three. No
// range is checked here; an empty edit is stored as 0.
void CCoorDatumUserDefinedDlg::OnBnClickedOk() {
    CProjectMgr::CoorDatumData& d = m_datums[m_mode];
    if (m_mode == 0) {
        d.A = LeadingNumber(m_edits[0]->text());
        d.F = LeadingNumber(m_edits[1]->text());
    } else {
        d.A = kFixed[m_mode - 1].a;
        d.F = kFixed[m_mode - 1].f;
    }
    d.Dx = LeadingNumber(m_edits[2]->text());
    d.Dy = LeadingNumber(m_edits[3]->text());
    d.Dz = LeadingNumber(m_edits[4]->text());
    Opt_SetDefinedCoorDatum(m_datums);
    accept();
}

// --- Grid format -----------------------------------------------------------------------------

CCoorFormatUserDefinedDlg::CCoorFormatUserDefinedDlg(QWidget* parent)
    : QDialog(parent), m_meridianSide(new QComboBox(this)), m_latitudeSide(new QComboBox(this)) {
    Named(m_meridianSide, kCtlCoorFormatMeridianSide);
    Named(m_latitudeSide, kCtlCoorFormatLatitudeSide);
    m_meridianSide->addItems({QStringLiteral("E"), QStringLiteral("W")});
    m_latitudeSide->addItems({QStringLiteral("N"), QStringLiteral("S")});
    auto* layout = new QGridLayout(this);
    auto* heading = new QLabel(LocalizedText(kStrUserDefinedFormat), this);
    Named(heading, kCtlCoorFormatHeading);
    layout->addWidget(heading, 0, 0, 1, 3);
    for (int field = 0; field < kFieldCount; ++field) {
        m_edits[field] = Named(new QLineEdit(this), kFormatEditIds[field]);
        // Caption texts and label ids are counted up from the first one, so the ids that follow
        // each of them have to run in the order of Field.
        auto* caption =
            new QLabel(LocalizedText(kStrCentralMeridian + static_cast<uint32_t>(field)), this);
        Named(caption, kCtlCoorFormatFirstLabel + field);
        layout->addWidget(caption, field + 1, 0);
        layout->addWidget(m_edits[field], field + 1, 1);
    }
    layout->addWidget(m_meridianSide, kMeridian + 1, 2);
    layout->addWidget(m_latitudeSide, kStartLat + 1, 2);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCoorFormatUserDefinedDlg::OnBnClickedOk);
    layout->addWidget(buttons, kFieldCount + 1, 0, 1, 3);
    setWindowTitle(LocalizedText(kStrUserDefined));
    ShowValues();
}

void CCoorFormatUserDefinedDlg::ShowValues() {
    double values[kFieldCount] = {};
    Opt_GetDefinedCoorFormat(values[kMeridian], values[kStartLat], values[kEast], values[kNorth],
                             values[kScale]);
    // The sign moves into the lists, where index 1 is W or S: -117.5 selects W and shows
    // 117.500000. Zero selects E or N.
    m_meridianSide->setCurrentIndex(values[kMeridian] < 0 ? 1 : 0);
    m_latitudeSide->setCurrentIndex(values[kStartLat] < 0 ? 1 : 0);
    m_edits[kMeridian]->setText(QString::asprintf("%f", std::fabs(values[kMeridian])));
    m_edits[kStartLat]->setText(QString::asprintf("%f", std::fabs(values[kStartLat])));
    m_edits[kEast]->setText(QString::asprintf("%.1f", values[kEast]));
    m_edits[kNorth]->setText(QString::asprintf("%.1f", values[kNorth]));
    m_edits[kScale]->setText(QString::asprintf("%.7f", values[kScale]));
}

bool CCoorFormatUserDefinedDlg::ReadSigned(int field, QComboBox* side, double* value) {
    *value = LeadingNumber(m_edits[field]->text());
    // The list alone decides the sign; if a minus were let through, "-10" beside W would be
    // negated into +10.
    if (*value < 0) {
        Prompts().Message(this, QStringLiteral("Can not be negative."), kXmbOk);
        m_edits[field]->setFocus();
        return false;
    }
    if (side->currentIndex() == 1) *value = -*value;
    return true;
}

// The second signed field is read only when the first is good, so at most one message appears.
// After a failure nothing is stored and the dialog stays open. East, north and scale are taken as
// typed, negative numbers included.
void CCoorFormatUserDefinedDlg::OnBnClickedOk() {
    double meridian = 0;
    double latitude = 0;
    if (!ReadSigned(kMeridian, m_meridianSide, &meridian) ||
        !ReadSigned(kStartLat, m_latitudeSide, &latitude))
        return;
    Opt_SetDefinedCoorFormat(meridian, latitude, LeadingNumber(m_edits[kEast]->text()),
                             LeadingNumber(m_edits[kNorth]->text()),
                             LeadingNumber(m_edits[kScale]->text()));
    accept();
}
