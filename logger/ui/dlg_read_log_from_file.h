// The logs (GPX and FIT files) found in the log folders of the removable drives, newest first,
// to tick for reading or, in clear mode, for deleting. "Dir" lists the logs of another folder
// instead.
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "logger/ui/read_log_style.h"

class CCheckListGridWnd;
class QLabel;

class CDlgReadLogFromFile : public QDialog {
    Q_OBJECT

  public:
    enum Mode { kRead = 0, kClear = 1 };

    // In clear mode every file starts ticked and the caption is the caller's; an empty caption
    // is the style's.
    CDlgReadLogFromFile(Mode mode, const QString& caption, QWidget* parent,
                        const ReadLogDialogStyle& style = TrackerReadLogStyle());

    // A line above the list that says why the files are offered (reason) and, while the list
    // holds the drives' files, where they come from (drives); empty texts hide it. Once "Dir"
    // has listed another folder, the line keeps the reason only.
    void SetNote(const QString& reason, const QString& drives = QString());
    // Replaces the listed files, each with its trip distance; in read mode the first five start
    // ticked, and a line under the list says how many of them are. The dialog widens to show
    // the paths and the distances whole, as far as the screen allows.
    void SetFiles(const QString& folder, const std::vector<std::u16string>& paths);
    // The ticked files after OK, in row order.
    const std::vector<std::u16string>& CheckedFiles() const { return m_checked; }
    CCheckListGridWnd* Grid() const { return m_grid; }

  private:
    void OnDir();
    void OnOk();
    void ShowTicks();
    void FitWidth();

    Mode m_mode;
    ReadLogDialogStyle m_style;
    QLabel* m_note;
    QString m_reason;
    QLabel* m_folder;
    CCheckListGridWnd* m_grid;
    QLabel* m_ticks;
    std::vector<std::u16string> m_paths;
    std::vector<std::u16string> m_checked;
};
