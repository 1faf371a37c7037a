// CSelectTrackDlg: the tracks a caller hands over, each with a check box, all ticked at first;
// the caller reads the ticked ones after OK, which needs at least one. The dialog never changes
// the tracks.
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

struct wivLine_C;
class QLabel;
class QListWidget;
class QPushButton;

class CSelectTrackDlg : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kGridId = 1233;

    // The list stays the caller's and must outlive the dialog.
    CSelectTrackDlg(const std::vector<wivLine_C*>& tracks, QWidget* parent);

    // The string of the prompt line; 236 unless the caller sets another before exec.
    uint32_t m_nPromptID = 236;
    int exec() override;

    // The ticked tracks, in the caller's order.
    std::vector<wivLine_C*> CheckedTracks() const;
    QListWidget* Grid() const { return m_grid; }

  private:
    void UpdateOkButton();

    const std::vector<wivLine_C*>& m_tracks;
    QLabel* m_prompt;
    QListWidget* m_grid;
    QPushButton* m_ok;
};
