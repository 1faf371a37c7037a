// The project manager's trace labels: the application hands in its debug-trace writer at
// start-up; without one the labels go nowhere.
#pragma once

using PrjTraceCallback = void (*)(const char16_t* text);

void PrjSetTraceCallback(PrjTraceCallback callback);
void PrjTrace(const char16_t* label);
