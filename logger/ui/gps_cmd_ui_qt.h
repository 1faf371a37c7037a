// The logger commands' dialogs, message boxes and pauses over the main window.
#pragma once

#include <QPointer>
#include <QWidget>

#include "logger/commands/gps_cmd_ui.h"

class GpsCmdUiQt : public GpsCmdUi_A {
  public:
    // The dialogs' parent; null puts them on their own.
    explicit GpsCmdUiQt(QWidget* owner) : m_owner(owner) {}

    bool ChooseIndexTracks(std::vector<TrackIndexEntry>& entries) override;
    bool ChooseDumpRecords(LogRecordBuf_C& records, int32_t modelFamily,
                           const std::string& userName, int32_t splitMinutes) override;
    bool ChooseLogFiles(bool clearMode, const std::u16string& note,
                        const std::set<int64_t>& readBefore,
                        std::vector<std::u16string>& files) override;
    int32_t ShowMessage(const std::u16string& text, uint32_t style) override;
    bool AskClearFullMemory(int32_t percent) override;
    void Pause(int32_t ms) override;

  private:
    // The main window may go before the program ends.
    QPointer<QWidget> m_owner;
};
