// CRouteEditDlg: the properties of one route of the route list: name, comment, start and end
// place and modification time to edit; creation time, length, perimeter and area shown.
#pragma once

#include <QDialog>
#include <map>

#include "app/resource_ids.h"

class QLineEdit;
struct wivLine_C;

class CRouteEditDlg : public QDialog {
    Q_OBJECT

  public:
    // The controls tests and callers find, by the names they use (app/resource_ids.h numbers
    // them).
    static constexpr int kAreaId = kCtlRouteEditArea;
    static constexpr int kCommentId = kCtlRouteEditComment;
    static constexpr int kLengthId = kCtlRouteEditLength;
    static constexpr int kNameId = kCtlRouteEditName;
    static constexpr int kStartId = kCtlRouteEditStart;
    CRouteEditDlg(wivLine_C* route, QWidget* parent);
    QLineEdit* GetEdit(int id) const;

  private:
    void OnOK();

    wivLine_C* m_route;
    std::map<int, QLineEdit*> m_edits;
};
