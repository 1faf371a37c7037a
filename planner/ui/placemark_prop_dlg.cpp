/*
 * Edits a copy of one placemark's record, so the plan itself is never written here. The
 * constructor builds the widgets and then calls Load, which fills them from m_data, the unit
 * settings and the plan's free finder numbers and routes. On OK, accept writes the editable fields
 * back into m_data, where GetData finds them. In both lists index -1 means that nothing was
 * chosen, and accept then leaves the stored route or finder number as it was.
 */
#include "planner/ui/placemark_prop_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "planner/place_mark.h"
#include "planner/plan_project.h"
#include "planner/plan_route.h"
#include "planner/ui/planner_texts.h"
#include "planner/ui/prop_dlg_parts.h"
#include "store/terrain/terrain_heights.h"
#include "store/values/coord_value.h"
#include "store/values/lat_long_text.h"
#include "store/values/unit_formatter.h"

namespace {

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}
QString T(const char* text) {
    return QString::fromUtf8(text);
}

// Makes both the list entries and the key findText looks up in Load, so the two match only while
// both come from here.
QString FinderText(int number) {
    return QStringLiteral("(%1)").arg(number);
}

}  // namespace

CPlacemarkPropDlg::CPlacemarkPropDlg(const PlacemarkPropData& data, const CPlanProject* plan,
                                     int latLongUnit, int distanceUnit, QWidget* parent)
    : QDialog(parent), m_data(data) {
    setWindowTitle(T(plannertext::kPlacemarkProperty));
    setSizeGripEnabled(true);
    auto* top = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_finder = new QComboBox(this);
    m_finder->setObjectName(QStringLiteral("finder"));
    m_route = new QComboBox(this);
    m_route->setObjectName(QStringLiteral("route"));
    fields->addRow(T(plannertext::kName), m_name);
    fields->addRow(T(plannertext::kFinderPoint), m_finder);
    fields->addRow(T(plannertext::kAssociatedWith), m_route);
    top->addLayout(fields);

    auto* info = new QGroupBox(T(plannertext::kInfo), this);
    auto* infoRows = new QFormLayout(info);
    m_latitude = new QLabel(info);
    m_latitude->setObjectName(QStringLiteral("latitude"));
    m_longitude = new QLabel(info);
    m_longitude->setObjectName(QStringLiteral("longitude"));
    m_altitude = new QLabel(info);
    m_altitude->setObjectName(QStringLiteral("altitude"));
    infoRows->addRow(T(plannertext::kLatitude), m_latitude);
    infoRows->addRow(T(plannertext::kLongitude), m_longitude);
    infoRows->addRow(T(plannertext::kAltitude), m_altitude);
    top->addWidget(info);

    m_description = AddDescriptionAndButtons(*this, *top);

    // Comes last because Load writes to the widgets created above.
    Load(plan, latLongUnit, distanceUnit);
}

void CPlacemarkPropDlg::Load(const CPlanProject* plan, int latLongUnit, int distanceUnit) {
    // A record without name and position has nothing to show: the lists stay empty.
    if (m_data.name.empty() && m_data.latitude == 0.0 && m_data.longitude == 0.0) return;
    m_name->setText(Q(m_data.name));
    m_latitude->setText(Q(LatLongText(m_data.latitude, CCoordValue::kLatitude, latLongUnit)));
    m_longitude->setText(Q(LatLongText(m_data.longitude, CCoordValue::kLongitude, latLongUnit)));

    // Without terrain under the placemark its altitude stays without value, and none shows.
    const double terrain = TerrainHeightAt(m_data.latitude, m_data.longitude);
    // Replaces whatever altitude the record came with, so GetData returns the terrain height or
    // kGeoNoValue even though the user can't edit it.
    m_data.altitude = std::isnan(terrain) ? kGeoNoValue : terrain;
    if (!std::isnan(terrain)) {
        CUnitFormatter units;
        units.m_nDistanceUnit = distanceUnit;
        std::u16string value, unit;
        units.FormatAltitude(m_data.altitude, value, unit);
        m_altitude->setText(Q(value) + QLatin1Char(' ') + Q(unit));
    }

    std::vector<int> free;
    if (plan) plan->GetFreeFinderSlots(free);
    m_finder->addItem(QString(), 0);
    // Merges the placemark's own number into the free ones, before the first larger one. With free
    // 1, 3, 4 and own number 2 the rows are blank, (1), (2), (3), (4). This keeps the order only
    // if free is ascending. Without an own number the flag starts true and nothing is merged.
    bool ownPlaced = m_data.finderNum <= 0;
    for (const int number : free) {
        if (!ownPlaced && number > m_data.finderNum) {
            m_finder->addItem(FinderText(m_data.finderNum), m_data.finderNum);
            ownPlaced = true;
        }
        m_finder->addItem(FinderText(number), number);
    }
    // The own number is larger than all free ones, or there are none: without a plan and with
    // number 5 the rows are blank and (5).
    if (!ownPlaced) m_finder->addItem(FinderText(m_data.finderNum), m_data.finderNum);
    // The combo box selects its first row by itself when items are added, so -1 has to be set
    // explicitly for a placemark without a number.
    m_finder->setCurrentIndex(
        m_data.finderNum > 0 ? m_finder->findText(FinderText(m_data.finderNum)) : -1);

    // The blank row carries a null pointer; picking it takes the placemark off its route.
    m_route->addItem(QString(), QVariant::fromValue<void*>(nullptr));
    int selected = -1;
    if (plan) {
        for (const auto& route : plan->GetRoutes()) {
            // The count before adding is the row this route is about to get; the first route gets
            // 1, after the blank row.
            if (route.get() == m_data.route) selected = m_route->count();
            m_route->addItem(Q(route->GetName()), QVariant::fromValue<void*>(route.get()));
        }
    }
    // Stays -1 when the placemark has no route or its route isn't in this plan; accept then keeps
    // the stored pointer.
    m_route->setCurrentIndex(selected);
    m_description->setPlainText(Q(m_data.description));
}

void CPlacemarkPropDlg::accept() {
    m_data.name = m_name->text().toStdU16String();
    m_data.description = m_description->toPlainText().toStdU16String();
    if (m_route->currentIndex() >= 0)
        m_data.route = static_cast<CPlanRoute*>(m_route->currentData().value<void*>());
    if (m_finder->currentIndex() >= 0) m_data.finderNum = m_finder->currentData().toInt();
    // Only a notice: the dialog closes afterwards in either case.
    WarnDeviceNameLength(this, m_name->text());
    QDialog::accept();
}
