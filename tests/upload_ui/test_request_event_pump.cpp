/*
 * Shows a window, starts a 50 ms timer that asks for a repaint at every tick, and then runs a
 * blocking request against a server that gives no reply. The ticks and paints counted show that
 * the thread kept handling events. The pump call has to come before the request.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "tests/support/qt_app.h"
#include "tests/upload/upload_test_server.h"
#include "upload/ui/request_event_pump.h"

namespace {

class RequestEventPump : public UploadHttpTest {};

// While a request waits on a silent server, the GUI thread still paints its window and runs its
// timers.
TEST_F(RequestEventPump, WindowsPaintWhileARequestWaits) {
    testsupport::QtApp();
    struct Painted : QWidget {
        int paints = 0;
        void paintEvent(QPaintEvent*) override { ++paints; }
    } window;
    window.resize(100, 100);
    window.show();
    ASSERT_TRUE(testsupport::WaitFor([&] { return window.paints > 0; }, 5000));
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        window.update();
    });
    timer.start(50);
    PumpEventsWhileRequestsRun();

    testsupport::FakeHttpServer server([](const std::string&) { return std::string(); },
                                       Https(certs_->Good(), 0, true));
    // Showing the window has already painted it, so only paints beyond this count are credited to
    // the wait.
    const int paintsBefore = window.paints;
    CGetMethod request(testsupport::U(server.Address() + "/slow"));
    CHttpClient client;
    EXPECT_EQ(client.Execute(request).status, ServiceStatus::kNoReply);
    EXPECT_GT(ticks, 5);
    EXPECT_GT(window.paints - paintsBefore, 5);
}

}  // namespace
