// What the logger commands ask of the user interface: the read-log dialogs, message boxes and a
// pause that keeps the window painting. The user interface installs its implementation at
// start-up; without one the dialogs count as declined and nothing is shown.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "logger/link/track_index_entry.h"

class LogRecordBuf_C;

class GpsCmdUi_A {
  public:
    virtual ~GpsCmdUi_A();

    // The device's track index; the user ticks entries (selected). False when not confirmed.
    virtual bool ChooseIndexTracks(std::vector<TrackIndexEntry>& entries) = 0;
    // The fixes of a memory dump; rows the user leaves unticked mark their fixes so that the
    // conversion skips them. False when not confirmed.
    virtual bool ChooseDumpRecords(LogRecordBuf_C& records, int32_t modelFamily,
                                   const std::string& userName, int32_t splitMinutes) = 0;
    // The log files of the removable drives: files receives the ticked ones. In clear mode every
    // file starts ticked and the caption says so. The note says why the files are offered when
    // the drives hold none (no logger answered); with files it only says where they are from.
    // A file whose track would start at one of readBefore (seconds since 1970 UTC) was read
    // before: it is marked so and does not start ticked. False when not confirmed.
    virtual bool ChooseLogFiles(bool clearMode, const std::u16string& note,
                                const std::set<int64_t>& readBefore,
                                std::vector<std::u16string>& files) = 0;
    // A message box over the main window; style as XMessageBox's (base/x_message_box_params.h).
    virtual int32_t ShowMessage(const std::u16string& text, uint32_t style) = 0;
    // The prompt offered when the device's memory is nearly full; true runs the clearing. The
    // box itself keeps the user's "don't show again".
    virtual bool AskClearFullMemory(int32_t percent) = 0;
    // Waits, keeping the window painting.
    virtual void Pause(int32_t ms) = 0;
};

// Null withdraws it.
void SetGpsCmdUi(GpsCmdUi_A* ui);
GpsCmdUi_A* GetGpsCmdUi();
