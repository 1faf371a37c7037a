#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "base/ui/info_tip.h"
#include "tests/support/qt_app.h"

namespace {

// Waits end as soon as their condition holds, so this costs nothing on a quiet machine.
constexpr int kDeadlineMs = 10000;

// When a widget was last shown, on a clock started by the test.
class ShowClock : public QObject {
  public:
    explicit ShowClock(QWidget* w) {
        w->installEventFilter(this);
        clock.start();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) shownAt = clock.elapsed();
        return false;
    }
    void Restart() {
        clock.restart();
        shownAt = -1;
    }
    QElapsedTimer clock;
    qint64 shownAt = -1;
};

class InfoTip : public ::testing::Test {
  protected:
    void SetUp() override {
        owner.setGeometry(100, 100, 400, 300);
        owner.show();
        tip.Create(&owner);
        QCursor::setPos(300, 250);
        testsupport::ServeEvents(20);
    }

    // The balloon's size for a text, by the rule the tip follows: text plus 12 on either side
    // and 10 above and below.
    QSize TextBalloon(const QString& text) {
        QRect r =
            QFontMetrics(tip.font()).boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, text);
        return QSize(r.width() + 24, r.height() + 20);
    }

    // Where the pointer's tip lands for the shown window.
    QPoint PointerTip() {
        QRect g = tip.geometry();
        return QPoint(g.x() + g.width() - 12, g.y() + g.height() - 10);
    }

    QApplication* app = testsupport::QtApp();  // before any widget
    QWidget owner;
    CXInfoTip tip;
};

TEST_F(InfoTip, AppearsAfterTheDelayWithItsPointerOnThePoint) {
    QPoint at(250, 220);
    QCursor::setPos(at);
    ShowClock shown(&tip);
    tip.Show("Mount Lanner 1320 m", &at);
    ASSERT_TRUE(testsupport::WaitFor([&] { return tip.isVisible(); }, kDeadlineMs));
    EXPECT_GE(shown.shownAt, 450);  // coarse timers may fire up to 5% early
    EXPECT_EQ(PointerTip(), at);
    QSize balloon = TextBalloon("Mount Lanner 1320 m");
    EXPECT_EQ(tip.size(), QSize(balloon.width(), balloon.height() + 25));
    // The window is shaped: the corners are cut away, the pointer is in.
    QRegion shape = tip.mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_TRUE(shape.contains(QPoint(balloon.width() / 2, balloon.height() / 2)));
    EXPECT_TRUE(shape.contains(QPoint(balloon.width() - 14, balloon.height() + 10)));
    EXPECT_FALSE(shape.contains(QPoint(balloon.width() - 36, balloon.height() + 10)));

    // Staying on the point keeps it; one pixel off hides it within the 300 ms watch.
    testsupport::ServeEvents(700);
    EXPECT_TRUE(tip.isVisible());
    QCursor::setPos(at + QPoint(1, 0));
    EXPECT_TRUE(testsupport::WaitFor([&] { return !tip.isVisible(); }, kDeadlineMs));
}

TEST_F(InfoTip, WithoutAPointItUsesTheCursorAtTheCall) {
    QCursor::setPos(180, 240);
    tip.Show("here");
    ASSERT_TRUE(testsupport::WaitFor([&] { return tip.isVisible(); }, kDeadlineMs));
    EXPECT_EQ(PointerTip(), QPoint(180, 240));
}

TEST_F(InfoTip, AnIconWidensTheBalloon) {
    QPoint at(300, 250);
    tip.Show("A", &at);
    ASSERT_TRUE(testsupport::WaitFor([&] { return tip.isVisible(); }, kDeadlineMs));
    QSize plain = tip.size();
    QPixmap icon(32, 48);
    icon.fill(Qt::red);
    tip.SetIcon(icon);
    tip.Show("A", &at);
    testsupport::WaitFor([&] { return tip.size() != plain; }, kDeadlineMs);
    EXPECT_EQ(tip.width(), plain.width() + 37);
    EXPECT_EQ(tip.height(), std::max(plain.height() - 25, 48) + 25);
    // The icon is drawn at 12, 10.
    QImage shot = tip.grab().toImage();
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(Qt::red));
    QSize withIcon = tip.size();
    tip.SetIcon(QPixmap());
    tip.Show("A", &at);
    testsupport::WaitFor([&] { return tip.size() != withIcon; }, kDeadlineMs);
    EXPECT_EQ(tip.size(), plain);
}

TEST_F(InfoTip, ASecondShowReplacesAPendingOne) {
    QPoint first(200, 200), second(320, 260);
    ShowClock shown(&tip);
    // The first balloon must still be pending when the second show comes; a run that the
    // machine held up past the delay proves nothing and is done again.
    bool pending = false;
    for (int attempt = 0; attempt < 5 && !pending; ++attempt) {
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        tip.Show("first text", &first);
        testsupport::ServeEvents(100);
        const bool visible = tip.isVisible();
        pending = sinceFirst.elapsed() < 450;
        if (pending) {
            ASSERT_FALSE(visible);
        } else {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(), QPointF(first), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            tip.RelayEvent(&press);  // hides it and drops a pending show
        }
    }
    ASSERT_TRUE(pending) << "every run was held up past the delay";
    QCursor::setPos(second);
    shown.Restart();
    tip.Show("the second, longer text", &second);
    ASSERT_TRUE(testsupport::WaitFor([&] { return tip.isVisible(); }, kDeadlineMs));
    // Shown once, a full delay after the second call.
    EXPECT_GE(shown.shownAt, 450);
    EXPECT_EQ(PointerTip(), second);
    EXPECT_EQ(tip.width(), TextBalloon("the second, longer text").width());
}

TEST_F(InfoTip, RegisteredToolsShowTheirTextWhenMouseEventsAreRelayed) {
    QWidget* tool = new QWidget(&owner);
    tool->setGeometry(10, 10, 100, 50);
    tool->show();
    tip.AddTool(tool, "Track 7");
    testsupport::ServeEvents(20);
    QPoint inside = tool->mapToGlobal(QPoint(20, 20));
    QCursor::setPos(inside);
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), QPointF(inside), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    tip.RelayEvent(&move);
    ASSERT_TRUE(testsupport::WaitFor([&] { return tip.isVisible(); }, kDeadlineMs));
    EXPECT_EQ(PointerTip(), inside);
    EXPECT_EQ(tip.width(), TextBalloon("Track 7").width());

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    tip.RelayEvent(&press);
    EXPECT_FALSE(tip.isVisible());

    // Away from every tool, a move hides the tip and starts nothing.
    tip.RemoveTool(tool);
    QPoint elsewhere = inside + QPoint(5, 5);
    QCursor::setPos(elsewhere);
    tip.RelayEvent(&move);
    testsupport::ServeEvents(550);
    EXPECT_FALSE(tip.isVisible());
}

}  // namespace
