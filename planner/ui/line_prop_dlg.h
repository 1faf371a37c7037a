// The line property dialog: name, drawing colour and width and description of one route of the
// active plan, with its length shown only.
#pragma once

#include <QColor>
#include <QDialog>

#include "planner/plan_prop_data.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CLinePropDlg : public QDialog {
    Q_OBJECT

  public:
    // distanceUnit is the DistanceUnit setting.
    CLinePropDlg(const LinePropData& data, int distanceUnit, QWidget* parent = nullptr);

    const LinePropData& GetData() const { return m_data; }
    // The colour the colour button shows and returns on OK.
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);

    void accept() override;

  private:
    void PickColor();

    LinePropData m_data;
    QColor m_color;
    QLineEdit* m_name;
    QPushButton* m_colorButton;
    QComboBox* m_width;
    QLabel* m_distance;
    QPlainTextEdit* m_description;
};

// The distance label's text: the detailed distance and its unit, "--" for a negative one.
QString LineDistanceText(double km, int distanceUnit);
