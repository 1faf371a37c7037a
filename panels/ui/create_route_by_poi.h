// CCreateRouteByPOI: the places of a new route: the project's points of interest move between
// "All POI" and "Selected POI", where they are put in order; OK makes the route through the
// selected ones.
#pragma once

#include <QDialog>
#include <ctime>
#include <functional>

class QListWidget;

class CCreateRouteByPOI : public QDialog {
    Q_OBJECT

  public:
    explicit CCreateRouteByPOI(QWidget* parent);

    void FillAllList();
    void OnAdd();
    void OnRemove();
    void OnUp();
    void OnDown();
    void OnOK();

    QListWidget* GetAllList() const { return m_all; }
    QListWidget* GetSelectedList() const { return m_selected; }
    // The clock that stamps the route's times (local time); the system's by default.
    static void SetClock(std::function<std::tm()> clock);

  private:
    void SetTexts();
    void Move(int step);

    QListWidget* m_all;
    QListWidget* m_selected;
};
