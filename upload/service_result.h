// What a web-service call came to, as every layer of the web-service clients reports it: the
// request layer says whether a whole reply came and with which HTTP status; each client says
// what the service made of the call. The windows turn the outcome into their messages; no
// layer below them shows one.
#pragma once

#include <cstdint>

// The numbers are the codes the services' failures have always been known by.
enum class ServiceStatus : int {
    kDone = 0,
    // The service answered and refused: a failure status in its reply, a status other than
    // success, or (for an account check) no signature to check with.
    kRefused = 1,
    // No whole reply came, or none the service would send (not XML, a redirect's page).
    kNoReply = 2,
    // The file to send cannot be read; nothing was sent.
    kNoFile = 3,
    // Flickr took the photo, but reading its sizes failed.
    kNoSizes = 5,
    // Flickr took the photo, but placing it on the map failed.
    kNoLocation = 6,
    // The service did not accept the user name and password.
    kInvalidAccount = 7,
};

struct ServiceResult {
    ServiceResult(ServiceStatus status = ServiceStatus::kNoReply, int32_t httpStatus = 0)
        : status(status), httpStatus(httpStatus) {}

    bool Done() const { return status == ServiceStatus::kDone; }
    // The same reply, judged otherwise by the client.
    ServiceResult As(ServiceStatus judged) const { return {judged, httpStatus}; }

    ServiceStatus status;
    // The HTTP status of the whole reply the outcome rests on; 0 when none came.
    int32_t httpStatus;
};
