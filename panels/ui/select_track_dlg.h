// CSelectTrackDlg: the tracks a caller hands over, one row each with a check box, the name,
// start and end time and length, all checked at first; the caller reads the check states after
// OK, which needs at least one checked row. The check box in the header sets every row. The
// dialog never changes the tracks.
#pragma once

#include <QDialog>
#include <QTableView>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/resource_ids.h"

struct wivLine_C;
class QLabel;
class QPushButton;
class QStandardItemModel;
class TrackGridHeader;

class CSelTrackGridListWnd : public QTableView {
    Q_OBJECT

  public:
    explicit CSelTrackGridListWnd(QWidget* parent);

    // One row per track, in the list's order.
    void Fill(const std::vector<wivLine_C*>& tracks);
    bool IsChecked(int row) const;
    void SetChecked(int row, bool checked);
    int RowCount() const;
    QString Text(int row, int column) const;
    TrackGridHeader* GetHeader() const { return m_header; }

  signals:
    // A check box changed (a row's or the header's).
    void ChecksChanged();

  private:
    QStandardItemModel* m_model;
    TrackGridHeader* m_header;
};

class CSelectTrackDlg : public QDialog {
    Q_OBJECT

  public:
    // The list stays the caller's and must outlive the dialog.
    CSelectTrackDlg(const std::vector<wivLine_C*>& tracks, QWidget* parent);

    // The string of the prompt line; kStrSelectTracksToAdd unless the caller sets another
    // before exec.
    uint32_t m_nPromptID = kStrSelectTracksToAdd;
    int exec() override;

    // Per input track in its order: the track and whether its row is checked.
    std::vector<std::pair<wivLine_C*, bool>> GetTrackChecks() const;
    // The checked tracks, in the caller's order.
    std::vector<wivLine_C*> CheckedTracks() const;
    CSelTrackGridListWnd* Grid() const { return m_grid; }
    QLabel* Prompt() const { return m_prompt; }

  private:
    void UpdateOkButton();

    const std::vector<wivLine_C*>& m_tracks;
    QLabel* m_prompt;
    CSelTrackGridListWnd* m_grid;
    QPushButton* m_ok;
};
