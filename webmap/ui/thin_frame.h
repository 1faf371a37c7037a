// CThinFrame: a 2-pixel border put around a window that already exists, keeping the window
// filling the rest. The frame takes the window's place in its parent (its layout slot, its
// geometry and its object name), so code that lays out that window now lays out the frame.
#pragma once

#include <QWidget>

class CThinFrame : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kBorder = 2;

    CThinFrame();

    // Moves the child into the frame; false (the child left where it was) for no child. The
    // frame then belongs to the child's former parent.
    bool WrapWindow(QWidget* child);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* m_child = nullptr;
};
