// CDialogQuabRouteProp: edits one route through destinations: the destinations not in it on the
// left, the route's in order on the right, buttons to move them across and up and down, and the
// route's name. Given no route it proposes the first free name Route001, Route002, ...; OK
// writes the name and the order into the route (made now when there was none); the caller
// stores the routes.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "app/resource_ids.h"

class DestEntry;
class DestRoute;
class QLineEdit;
class QListWidget;

class CDialogQuabRouteProp : public QDialog {
    Q_OBJECT

  public:
    // The controls tests and callers find, by the names they use (app/resource_ids.h numbers
    // them).
    static constexpr int kAddId = kCtlQuabRouteAdd;
    static constexpr int kDownId = kCtlQuabRouteDown;
    static constexpr int kRemoveId = kCtlQuabRouteRemove;
    static constexpr int kUpId = kCtlQuabRouteUp;
    static constexpr int kMaxNameLength = 14;

    // route: one of the store's, or null for a new one.
    CDialogQuabRouteProp(DestRoute* route, QWidget* parent);

    // Rebuilds both lists; each selects the first item that begins with its text (letters in
    // any case) when one is given, else what it had selected.
    void RefreshLists(const QString& leftText, const QString& rightText);
    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnOK();

    QListWidget* Available() const { return m_available; }
    QListWidget* RouteList() const { return m_routeList; }
    QLineEdit* NameEdit() const { return m_name; }
    // The first "Route%.3d" the store has no route of.
    static QString FreeRouteName();

  private:
    DestEntry* EntryOf(QListWidget* list, int row) const;
    // The item of the selection rules, -1 for an empty list.
    static int ChooseSelection(QListWidget* list, const QString& text, int oldIndex,
                               const QString& oldText);

    DestRoute* m_route;
    std::vector<DestEntry*> m_working;
    QListWidget* m_available;
    QListWidget* m_routeList;
    QLineEdit* m_name;
};
