#include "app/ui/options_heights_page.h"

#include <QDoubleValidator>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"

namespace {

// The labels and group boxes of the page with the strings that name them; the labels are known
// by their strings, as they have no ids of their own.
constexpr uint32_t kLabels[] = {kStrSrtmFolder, kStrElevationServer, kStrClimbHysteresisGps,
                                kStrClimbHysteresisBaro};

QString IdName(int id) {
    return QString::number(id);
}

QString Metres(double metres) {
    return QString::number(metres, 'g', 6);
}

}  // namespace

COptionsHeightsPage::COptionsHeightsPage(QWidget* parent)
    : QWidget(parent), m_stored(Opt_GetTerrainOptions()) {
    auto* layout = new QVBoxLayout(this);
    const auto group = [&](uint32_t title) {
        auto* box = new QGroupBox(this);
        box->setObjectName(IdName(static_cast<int>(title)));
        layout->addWidget(box);
        return new QGridLayout(box);
    };
    const auto label = [this](uint32_t text) {
        auto* shown = new QLabel(this);
        shown->setObjectName(IdName(static_cast<int>(text)));
        return shown;
    };
    const auto edit = [this](int id) {
        auto* field = new QLineEdit(this);
        field->setObjectName(IdName(id));
        return field;
    };

    QGridLayout* heights = group(kStrHeightsGroup);
    heights->addWidget(label(kStrSrtmFolder), 0, 0);
    QLineEdit* folder = edit(kCtlOptionsSrtmFolderEdit);
    heights->addWidget(folder, 0, 1);
    auto* choose = new QPushButton(this);
    choose->setObjectName(IdName(kCtlOptionsSrtmFolderButton));
    heights->addWidget(choose, 0, 2);
    heights->addWidget(label(kStrElevationServer), 1, 0);
    QLineEdit* server = edit(kCtlOptionsElevationServerEdit);
    heights->addWidget(server, 1, 1, 1, 2);
    heights->setColumnStretch(1, 1);

    QGridLayout* climb = group(kStrClimbGroup);
    int row = 0;
    for (const auto& [text, id, metres] :
         {std::tuple{kStrClimbHysteresisGps, kCtlOptionsHysteresisGpsEdit, m_stored.hysteresis.gps},
          std::tuple{kStrClimbHysteresisBaro, kCtlOptionsHysteresisBaroEdit,
                     m_stored.hysteresis.barometric}}) {
        climb->addWidget(label(text), row, 0);
        QLineEdit* field = edit(id);
        auto* validator = new QDoubleValidator(0, 100, 2, field);
        validator->setLocale(QLocale::c());
        validator->setNotation(QDoubleValidator::StandardNotation);
        field->setValidator(validator);
        field->setFixedWidth(70);
        field->setText(Metres(metres));
        climb->addWidget(field, row++, 1);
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

void COptionsHeightsPage::SetTexts() {
    for (uint32_t text : kLabels) {
        findChild<QLabel*>(IdName(static_cast<int>(text)))->setText(LocalizedText(text));
    }
    for (uint32_t title : {kStrHeightsGroup, kStrClimbGroup}) {
        findChild<QGroupBox*>(IdName(static_cast<int>(title)))->setTitle(LocalizedText(title));
    }
    findChild<QPushButton*>(IdName(kCtlOptionsSrtmFolderButton))
        ->setText(LocalizedText(kStrChooseSrtmFolder));
}

void COptionsHeightsPage::OnChooseFolder() {
    QLineEdit* folder = Edit(kCtlOptionsSrtmFolderEdit);
    const QString chosen =
        QFileDialog::getExistingDirectory(this, LocalizedText(kStrSrtmFolder), folder->text());
    if (!chosen.isEmpty()) folder->setText(chosen);
}

TerrainOptions_S COptionsHeightsPage::Options() const {
    TerrainOptions_S o = m_stored;
    o.srtmFolder = Edit(kCtlOptionsSrtmFolderEdit)->text().trimmed().toStdU16String();
    o.elevationServer = Edit(kCtlOptionsElevationServerEdit)->text().trimmed().toStdU16String();
    const auto metres = [this](int id, double stored) {
        bool ok = false;
        const double value = QLocale::c().toDouble(Edit(id)->text(), &ok);
        return ok && value >= 0 && value <= 100 ? value : stored;
    };
    o.hysteresis.gps = metres(kCtlOptionsHysteresisGpsEdit, m_stored.hysteresis.gps);
    o.hysteresis.barometric = metres(kCtlOptionsHysteresisBaroEdit, m_stored.hysteresis.barometric);
    return o;
}
