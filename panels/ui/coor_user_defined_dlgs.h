// The dialogs that edit the coordinate conversions users define themselves, reading the stored
// values on every run and writing them on OK only. CCoorDatumUserDefinedDlg edits one of the
// three stored datums (mode 0: the user's own, whose ellipsoid is editable; modes 1 and 2: two
// fixed ellipsoids whose shifts are editable). CCoorFormatUserDefinedDlg edits the user's grid
// format; signs of the meridian and start latitude are given by the hemisphere lists only.
// Text that does not start with a finite number reads as 0.
#pragma once

#include <QDialog>
#include <QString>

#include "store/projects/project_manager.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The number at the start of the text; 0 for none and for a number that is not finite.
double LeadingNumber(const QString& text);

class CCoorDatumUserDefinedDlg : public QDialog {
    Q_OBJECT

  public:
    CCoorDatumUserDefinedDlg(int mode, QWidget* parent);

    // The edits of a, 1/f, dx, dy, dz.
    QLineEdit* GetEdit(int field) const { return m_edits[field]; }
    QLabel* GetNameLabel() const { return m_name; }

  private:
    void ShowValues();
    void OnBnClickedOk();

    int m_mode;
    CProjectMgr::CoorDatumData m_datums[3];
    QLabel* m_name;
    QLineEdit* m_edits[5];
};

class CCoorFormatUserDefinedDlg : public QDialog {
    Q_OBJECT

  public:
    enum Field { kMeridian = 0, kStartLat, kEast, kNorth, kScale, kFieldCount };

    explicit CCoorFormatUserDefinedDlg(QWidget* parent);

    QLineEdit* GetEdit(int field) const { return m_edits[field]; }
    // "E"/"W" beside the meridian, "N"/"S" beside the latitude.
    QComboBox* GetMeridianSide() const { return m_meridianSide; }
    QComboBox* GetLatitudeSide() const { return m_latitudeSide; }

  private:
    void ShowValues();
    void OnBnClickedOk();
    // The edit's number with the side's sign; false (message shown) for a negative number.
    bool ReadSigned(int field, QComboBox* side, double* value);

    QLineEdit* m_edits[kFieldCount];
    QComboBox* m_meridianSide;
    QComboBox* m_latitudeSide;
};
