/*
 * Gives the HTTP client a wait hook that serves Qt's pending non-input events.
 */
#include "upload/ui/request_event_pump.h"

#include <QCoreApplication>

#include "upload/http_client.h"

void PumpEventsWhileRequestsRun() {
    CHttpClient::SetWaitHook(
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
}
