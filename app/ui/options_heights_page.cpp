/*
 * Shows the terrain options and reads them back from the controls, without storing anything
 * itself. The constructor keeps a copy of the stored options in m_stored and fills the fields from
 * it; Options starts from that copy and puts the edited values over it, and COptionsDlg saves the
 * result on OK. The numbers are written, checked and read in the C locale, so a dot is the decimal
 * sign in every user language.
 */
#include "app/ui/options_heights_page.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"

namespace {

// The group boxes, labels and button of the page with the texts they show.
constexpr struct {
    int control;
    uint32_t text;
} kControlTexts[] = {
    {kCtlOptionsHeightsGroup, kStrHeightsGroup},
    {kCtlOptionsSrtmFolderLabel, kStrSrtmFolder},
    {kCtlOptionsSrtmFolderButton, kStrChooseSrtmFolder},
    {kCtlOptionsElevationServerLabel, kStrElevationServer},
    {kCtlOptionsClimbGroup, kStrClimbGroup},
    {kCtlOptionsHysteresisGpsLabel, kStrClimbHysteresisGps},
    {kCtlOptionsHysteresisBaroLabel, kStrClimbHysteresisBaro},
};

// Up to six significant digits without trailing zeros: 2.50 becomes 2.5 and 3.0 becomes 3.
// QString::number ignores the user's locale, which the reading in Options relies on.
QString Metres(double metres) {
    return QString::number(metres, 'g', 6);
}

}  // namespace

COptionsHeightsPage::COptionsHeightsPage(QWidget* parent)
    : QWidget(parent), m_stored(Opt_GetTerrainOptions()) {
    auto* layout = new QVBoxLayout(this);
    const auto group = [&](int id) {
        auto* box = Named(new QGroupBox(this), id);
        layout->addWidget(box);
        return new QGridLayout(box);
    };
    // A field with the label that names it, so that its mnemonic and a screen reader reach it.
    const auto field = [this](QGridLayout* grid, int row, int labelId, int editId) {
        auto* edit = Named(new QLineEdit(this), editId);
        auto* label = Named(new QLabel(this), labelId);
        label->setBuddy(edit);
        // Just the label is placed here; the caller places the edit, since its column span differs
        // from row to row.
        grid->addWidget(label, row, 0);
        return edit;
    };

    QGridLayout* heights = group(kCtlOptionsHeightsGroup);
    QLineEdit* folder = field(heights, 0, kCtlOptionsSrtmFolderLabel, kCtlOptionsSrtmFolderEdit);
    heights->addWidget(folder, 0, 1);
    auto* choose = Named(new QPushButton(this), kCtlOptionsSrtmFolderButton);
    heights->addWidget(choose, 0, 2);
    QLineEdit* server =
        field(heights, 1, kCtlOptionsElevationServerLabel, kCtlOptionsElevationServerEdit);
    heights->addWidget(server, 1, 1, 1, 2);
    heights->setColumnStretch(1, 1);

    QGridLayout* climb = group(kCtlOptionsClimbGroup);
    int row = 0;
    for (const auto& [labelId, id, metres] :
         {std::tuple{kCtlOptionsHysteresisGpsLabel, kCtlOptionsHysteresisGpsEdit,
                     m_stored.hysteresis.gps},
          std::tuple{kCtlOptionsHysteresisBaroLabel, kCtlOptionsHysteresisBaroEdit,
                     m_stored.hysteresis.barometric}}) {
        QLineEdit* edit = field(climb, row, labelId, id);
        // The limits 0 and 100 are checked again in Options, so change both together. The
        // validator still lets an unfinished entry, such as an empty field, stand when OK is
        // pressed.
        auto* validator = new QDoubleValidator(0, 100, 2, edit);
        validator->setLocale(QLocale::c());
        validator->setNotation(QDoubleValidator::StandardNotation);
        edit->setValidator(validator);
        edit->setFixedWidth(70);
        edit->setText(Metres(metres));
        climb->addWidget(edit, row++, 1);
    }
    climb->setColumnStretch(2, 1);
    layout->addStretch(1);

    folder->setText(QString::fromStdU16String(m_stored.srtmFolder));
    server->setText(QString::fromStdU16String(m_stored.elevationServer));
    connect(choose, &QPushButton::clicked, this, &COptionsHeightsPage::OnChooseFolder);
    SetTexts();
}

QLineEdit* COptionsHeightsPage::Edit(int id) const {
    return findChild<QLineEdit*>(IdName(id));
}

// The tab's caption is set by COptionsDlg::SetTexts, which also calls this again after a language
// change.
void COptionsHeightsPage::SetTexts() {
    for (const auto& entry : kControlTexts)
        SetControlText(findChild<QWidget*>(IdName(entry.control)), LocalizedText(entry.text));
}

// An empty answer leaves the field as it was. A chosen folder just goes into the field and is
// stored with the rest on OK.
void COptionsHeightsPage::OnChooseFolder() {
    const QString chosen = Prompts().ChooseFolder(this, LocalizedText(kStrSrtmFolder));
    if (!chosen.isEmpty()) Edit(kCtlOptionsSrtmFolderEdit)->setText(chosen);
}

TerrainOptions_S COptionsHeightsPage::Options() const {
    // A member without a field on the page keeps its stored value this way.
    TerrainOptions_S o = m_stored;
    o.srtmFolder = Edit(kCtlOptionsSrtmFolderEdit)->text().trimmed().toStdU16String();
    o.elevationServer = Edit(kCtlOptionsElevationServerEdit)->text().trimmed().toStdU16String();
    // With 5 stored, the text 7.25 gives 7.25, while an empty text or 150 gives 5.
    const auto metres = [this](int id, double stored) {
        bool ok = false;
        const double value = QLocale::c().toDouble(Edit(id)->text(), &ok);
        return ok && value >= 0 && value <= 100 ? value : stored;
    };
    o.hysteresis.gps = metres(kCtlOptionsHysteresisGpsEdit, m_stored.hysteresis.gps);
    o.hysteresis.barometric = metres(kCtlOptionsHysteresisBaroEdit, m_stored.hysteresis.barometric);
    return o;
}
