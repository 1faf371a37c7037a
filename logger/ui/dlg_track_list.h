// The tracks of a logger's track index to tick for reading; every track starts ticked.
#pragma once

#include <QDialog>
#include <vector>

#include "logger/link/track_index_entry.h"
#include "logger/ui/read_log_style.h"

class CCheckListGridWnd;

class CDlgTrackList : public QDialog {
    Q_OBJECT

  public:
    // The entries stay the caller's; OK sets the selected flag of each ticked one.
    CDlgTrackList(std::vector<TrackIndexEntry>& entries, QWidget* parent,
                  const ReadLogDialogStyle& style = TrackerReadLogStyle());

    CCheckListGridWnd* Grid() const { return m_grid; }

  private:
    void OnOk();

    std::vector<TrackIndexEntry>& m_entries;
    CCheckListGridWnd* m_grid;
};
