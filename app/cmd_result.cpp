/*
 * Resets a result record, or fills in its status and the matching JSON together.
 */
#include "app/cmd_result.h"

void cmdResult_S::Clear() {
    status = kCmdNothingDone;
    value.Free();
}

void cmdResult_S::Finish(bool success) {
    status = success ? kCmdSuccess : kCmdFailure;
    value.SetObject();
    value.ObjectAdd(u"return", new quvoJsonValue_C(success ? u"true" : u"false"));
}
