/*
 * Holds the one user interface pointer through which the logger commands ask.
 */
#include "logger/commands/gps_cmd_ui.h"

namespace {

GpsCmdUi_A* g_ui = nullptr;

}  // namespace

GpsCmdUi_A::~GpsCmdUi_A() = default;

void SetGpsCmdUi(GpsCmdUi_A* ui) {
    g_ui = ui;
}

GpsCmdUi_A* GetGpsCmdUi() {
    return g_ui;
}
