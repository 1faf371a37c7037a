/*
 * Checks that CThinFrame puts itself in the place of an existing window: under a plain parent it
 * takes over the window's name and geometry, in a layout it takes over the slot. The window
 * becomes the frame's child and fills it inside the border, and focus passes on to it. With no
 * window to wrap, WrapWindow returns false.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "tests/support/qt_app.h"
#include "webmap/ui/thin_frame.h"

namespace {

class ThinFrame : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::QtApp(); }
};

TEST_F(ThinFrame, TheWrappedWindowFillsTheFrameInsideItsBorder) {
    QWidget parent;
    auto* child = new QLineEdit(&parent);
    child->setObjectName(QStringLiteral("1069"));
    child->setGeometry(10, 20, 50, 40);
    auto* frame = new CThinFrame;
    ASSERT_TRUE(frame->WrapWindow(child));
    parent.show();

    // The parent finds the frame under the window's name and lays it out.
    QWidget* found = parent.findChild<QWidget*>(QStringLiteral("1069"), Qt::FindDirectChildrenOnly);
    // The direct-children search cannot return the line edit itself, since WrapWindow has made it
    // a grandchild of the parent.
    ASSERT_EQ(found, frame);
    EXPECT_EQ(child->parentWidget(), frame);
    EXPECT_EQ(frame->geometry(), QRect(10, 20, 50, 40));
    found->setGeometry(0, 0, 400, 300);
    // A border of 2 pixels on each side leaves 400 - 4 = 396 by 300 - 4 = 296.
    EXPECT_EQ(child->size(), QSize(396, 296));
    EXPECT_EQ(child->pos() - frame->contentsRect().topLeft(), QPoint(0, 0));

    // Focus given to the frame goes to the window inside.
    frame->setFocus();
    EXPECT_TRUE(testsupport::WaitFor([&] { return child->hasFocus(); }, 60000));
}

TEST_F(ThinFrame, TakesTheWindowsPlaceInALayout) {
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* child = new QWidget;
    layout->addWidget(child);
    auto* frame = new CThinFrame;
    ASSERT_TRUE(frame->WrapWindow(child));
    parent.resize(400, 300);
    parent.show();
    EXPECT_EQ(layout->indexOf(frame), 0);
    EXPECT_EQ(layout->indexOf(child), -1);
    EXPECT_EQ(frame->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(child->geometry(), QRect(2, 2, 396, 296));
    EXPECT_TRUE(child->isVisible());
}

TEST_F(ThinFrame, NoWindowNoFrame) {
    CThinFrame frame;
    EXPECT_FALSE(frame.WrapWindow(nullptr));
    EXPECT_EQ(frame.parentWidget(), nullptr);
}

}  // namespace
