// AreaMapButtons: the seven buttons on the area map: Zoom In and Zoom Out at the top left, and a
// row at the top right of Undo, Redo, Area Selection, Remove and Property. Each is named by its
// id and runs the window's command of that id; the window brings them up to date on the events
// that change what they show.
#pragma once

#include <functional>
#include <vector>

class QAbstractButton;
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
    // button's id.
    AreaMapButtons(QWidget* wnd, std::function<void(int)> run);

    // Null for another id.
    QAbstractButton* Button(int id) const;
    void SetTips();
    // Their places in a window of the width.
    void Layout(int width);
    // The buttons show the state; only a button whose state differs is set (and repainted).
    void Refresh(const State& state);

  private:
    std::vector<QAbstractButton*> m_buttons;
};
