// CRouteEditDlg: the properties of one route of the route list: name, comment, start and end
// place and modification time to edit; creation time, length, perimeter and area shown.
#pragma once

#include <QDialog>
#include <map>

class QLineEdit;
struct wivLine_C;

class CRouteEditDlg : public QDialog {
    Q_OBJECT

  public:
    CRouteEditDlg(wivLine_C* route, QWidget* parent);
    QLineEdit* GetEdit(int id) const;

  private:
    void OnOK();

    wivLine_C* m_route;
    std::map<int, QLineEdit*> m_edits;
};
