// CPOIEditDlg: the properties of one point of interest of the POI list: name, category, comment,
// modification time and elevation to edit; position, creation and sampling values shown.
#pragma once

#include <QDialog>
#include <map>

#include "app/resource_ids.h"

class QComboBox;
class QLineEdit;
struct wivPOI_C;

class CPOIEditDlg : public QDialog {
    Q_OBJECT

  public:
    // The controls tests and callers find, by the names they use (app/resource_ids.h numbers
    // them).
    static constexpr int kElevationId = kCtlPoiEditElevation;
    static constexpr int kEpeId = kCtlPoiEditDeviation;
    CPOIEditDlg(wivPOI_C* poi, QWidget* parent);

    QLineEdit* GetEdit(int id) const;
    QComboBox* GetCategoryList() const { return m_category; }

  private:
    void OnOK();

    wivPOI_C* m_poi;
    QComboBox* m_category;
    std::map<int, QLineEdit*> m_edits;
    QString m_shownElevation;
};
