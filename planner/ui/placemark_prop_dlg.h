// The placemark property dialog: name, finder number, associated route and description of one
// placemark of the active plan, with its position and the terrain altitude there shown only.
#pragma once

#include <QDialog>

#include "planner/plan_prop_data.h"

class CPlanProject;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CPlacemarkPropDlg : public QDialog {
    Q_OBJECT

  public:
    // plan (may be null) gives the finder numbers held and the routes offered; the units are
    // the LatLongUnit and DistanceUnit settings.
    CPlacemarkPropDlg(const PlacemarkPropData& data, const CPlanProject* plan, int latLongUnit,
                      int distanceUnit, QWidget* parent = nullptr);

    // The record as read back on OK.
    const PlacemarkPropData& GetData() const { return m_data; }

    void accept() override;

  private:
    void Load(const CPlanProject* plan, int latLongUnit, int distanceUnit);

    PlacemarkPropData m_data;
    QLineEdit* m_name;
    QComboBox* m_finder;
    QComboBox* m_route;
    QLabel* m_latitude;
    QLabel* m_longitude;
    QLabel* m_altitude;
    QPlainTextEdit* m_description;
};
