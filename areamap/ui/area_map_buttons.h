// AreaMapButtons: the seven buttons on the area map: Zoom In and Zoom Out at the top left, and a
// row at the top right of Undo, Redo, Area Selection, Remove and Property. Each is named by its
// id and runs the window's command of that id; a timer's tick brings them up to date.
#pragma once

#include <functional>
#include <vector>

class QAbstractButton;
class QTimer;
class QWidget;

class AreaMapButtons {
  public:
    static constexpr int kZoomIn = 144;
    static constexpr int kZoomOut = 133;
    static constexpr int kUndo = 333;
    static constexpr int kRedo = 332;
    static constexpr int kAreaSelect = 336;
    static constexpr int kRemove = 334;
    static constexpr int kProperty = 315;
    // The area selection button's icon while the mode is armed.
    static constexpr int kIconAreaSelectOn = 337;
    // The timer that brings the buttons up to date, and its period.
    static constexpr int kTimerId = 556;
    static constexpr int kTimerMs = 500;

    // What the buttons show.
    struct State {
        bool canvas = false;
        bool project = false;
        bool canUndo = false;
        bool canRedo = false;
        bool areaSelect = false;
        bool canRemove = false;
        bool canEditProperties = false;
    };

    // The buttons on the window, with their tips in the UI language; run takes a clicked
    // button's id, tick is called at each tick of the timer (not started here).
    AreaMapButtons(QWidget* wnd, std::function<void(int)> run, std::function<void()> tick);

    // Null for another id.
    QAbstractButton* Button(int id) const;
    void SetTips();
    // Their places in a window of the width.
    void Layout(int width);
    QTimer* Timer() const { return m_timer; }
    // The buttons show the state; the timer starts again for its next tick.
    void Refresh(const State& state);

  private:
    std::vector<QAbstractButton*> m_buttons;
    QTimer* m_timer = nullptr;
};
