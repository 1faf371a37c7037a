// The tracks of a memory dump to tick for the project; every track starts ticked, and the fixes
// of the ones left unticked are dropped from the conversion on OK.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "logger/import/dump_tracks.h"

class CCheckListGridWnd;
class LogRecordBuf_C;

class CDlgTrackListNPZ : public QDialog {
    Q_OBJECT

  public:
    // The records stay the caller's; Cancel leaves them as they were.
    CDlgTrackListNPZ(LogRecordBuf_C& records, int32_t modelType, const std::string& userName,
                     int32_t splitMinutes, QWidget* parent);

    CCheckListGridWnd* Grid() const { return m_grid; }

  private:
    void OnOk();

    LogRecordBuf_C& m_records;
    std::vector<DumpTrackSummary> m_tracks;
    CCheckListGridWnd* m_grid;
};
