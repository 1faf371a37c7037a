// The main window's status bar and the animation control that lives on it.
#pragma once

#include <QLabel>
#include <QStatusBar>

#include "app/resource_ids.h"

// The status bar: the message pane and the location indicator (kPaneLocationInfo, also the id
// of its text until the main window sets one). At least 25 pixels high.
class CMyStatusBar : public QStatusBar {
    Q_OBJECT

  public:
    static constexpr int kId = kBarStatus;

    explicit CMyStatusBar(QWidget* parent = nullptr);

    // Pane 0 is the message pane, pane 1 the location indicator.
    void SetPaneText(int pane, const QString& text);
    // The pane of a command id (kPaneLocationInfo); -1 when the bar has none.
    int CommandToIndex(int id) const { return id == static_cast<int>(kPaneLocationInfo) ? 1 : -1; }
    QString PaneText(int pane) const;

  private:
    QLabel* m_location;
};

// An animation control on the status bar (id 5005), centred, on the bar's own background.
class CExtStatusBarAnimateCtrl : public QLabel {
    Q_OBJECT

  public:
    static constexpr int kId = kBarStatusAnimation;

    explicit CExtStatusBarAnimateCtrl(QStatusBar* statusBar);
};
