// The checkable track list and the track selection dialog.
//
// CSelTrackGridListWnd: tracks one row each with a check box, the name, start and end time and
// length, all checked at each fill; the check box in the header sets every row. The dialog
// offers it, and so do the upload wizards that send tracks (filled with every line of the
// project).
//
// CSelectTrackDlg: the tracks a caller hands over in that list, every one ticked unless the
// caller ticks only some; the caller reads the check states after OK, which needs at least one
// checked row. The dialog never changes the tracks.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/resource_ids.h"
#include "panels/ui/object_grid.h"

struct wivLine_C;
class QLabel;
class QPushButton;
class SelTrackGridModel;

class CSelTrackGridListWnd : public CheckedGridView {
    Q_OBJECT

  public:
    enum Column { kCheck = CheckedRowsModel::kCheck, kName, kStart, kEnd, kLength, kColumnCount };

    explicit CSelTrackGridListWnd(QWidget* parent);

    // One checked row per track, in the list's order.
    void Fill(const std::vector<wivLine_C*>& tracks);
    // Every line of the active project, in the store's order.
    void FillTracks();
    bool IsChecked(int row) const;
    void SetChecked(int row, bool checked);
    int RowCount() const;
    QString Text(int row, int column) const;
    // The checked rows, top to bottom, and their tracks.
    std::vector<int> CheckedRows() const;
    std::vector<wivLine_C*> CheckedTracks() const;

  protected:
    // Choosing a row here tells no one.
    void OnFocusedRelease(wivObject_C*) override {}

  private:
    SelTrackGridModel* m_model;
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
    // Ticks the rows of those tracks and no other (every row is ticked until then).
    void TickOnly(const std::vector<wivLine_C*>& tracks);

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
