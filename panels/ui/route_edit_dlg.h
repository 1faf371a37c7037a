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
    static constexpr int kNameId = 1425, kCommentId = 1227, kStartId = 1078, kEndId = 1080,
                         kCreateId = 1230, kModifiedId = 1231, kLengthId = 1426,
                         kPerimeterId = 1427, kAreaId = 1428;

    CRouteEditDlg(wivLine_C* route, QWidget* parent);
    QLineEdit* GetEdit(int id) const;

  private:
    void OnOK();

    wivLine_C* m_route;
    std::map<int, QLineEdit*> m_edits;
};
