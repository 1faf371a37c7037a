// The logs (GPX, FIT and TCX files) found in the log folders of the removable drives, newest
// first by their activities' own starts, to tick for reading or, in clear mode, for deleting.
// "Dir" lists the logs of another folder instead. The window shows at once: the files are
// dated and measured on a thread of their own (LogFileScan), and the list fills while the user
// looks, each file in its place.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "logger/files/any/log_drive_files.h"
#include "logger/ui/read_log_style.h"

class CCheckListGridWnd;
class QLabel;
class QPushButton;
class QTreeWidgetItem;

class CDlgReadLogFromFile : public QDialog {
    Q_OBJECT

  public:
    enum Mode { kRead = 0, kClear = 1 };
    // The columns of the list after its check column.
    enum Column { kNameColumn = 1, kDateColumn = 2, kDistanceColumn = 3, kNoteColumn = 4 };
    // Rows ticked from the start when reading.
    static constexpr size_t kTickedRows = 5;

    // Starts listing the drives' logs. In clear mode every file but a course (a plan the user put
    // on the device) starts ticked and the caption is the caller's; an empty caption is the
    // style's.
    CDlgReadLogFromFile(Mode mode, const QString& caption, QWidget* parent,
                        const ReadLogDialogStyle& style = TrackerReadLogStyle());
    ~CDlgReadLogFromFile() override;

    // A line above the list that says why the files are offered (reason) and, while the list
    // holds the drives' files, where they come from (drives); empty texts hide it. Once "Dir"
    // has listed another folder, the line keeps the reason only.
    void SetNote(const QString& reason, const QString& drives = QString());
    // A file whose track would start at one of the times (seconds since 1970 UTC) was read
    // before: its row says so, greyed, and it does not start ticked.
    void SetReadBefore(std::set<int64_t> starts);
    // The number of files listed, known at once, before any is dated.
    size_t FoundFiles() const { return m_found; }
    // Whether every file listed is dated, in its place, and the default ticks set: OK pressed
    // before takes the ticked files once it is, unless "Dir" lists another folder meanwhile.
    bool IsDated() const { return m_dated; }
    // Whether every file's distance is shown.
    bool IsMeasured() const { return m_measured; }
    // The ticked files after OK, in row order.
    const std::vector<std::u16string>& CheckedFiles() const { return m_checked; }
    CCheckListGridWnd* Grid() const { return m_grid; }

    void done(int result) override;

  signals:
    // Every file listed is dated; every file's distance is shown.
    void Dated();
    void Measured();

  private:
    // Lists the files under the folders' label: the rows go, and the scan starts again.
    void List(const QString& folders, std::vector<std::u16string> paths);
    void OnDated(int generation, const std::vector<DatedLogFile>& batch);
    void OnAllDated(int generation);
    void OnMeasured(int generation, const std::vector<std::pair<std::u16string, double>>& batch);
    void OnAllMeasured(int generation);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    // Whether the row starts ticked in read mode: neither a course (unless the style ticks
    // them) nor read before.
    bool Eligible(const DatedLogFile& file) const;
    bool ReadBefore(const DatedLogFile& file) const;
    // Shows the row's note and greys a row read before.
    void ShowNote(QTreeWidgetItem* item, const DatedLogFile& file) const;
    // Until the user ticks or unticks a file: in read mode the first kTickedRows eligible rows,
    // in clear mode every row but a course's.
    void ApplyDefaultTicks();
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
    QPushButton* m_ok = nullptr;
    // The rows' files in row order, newest first.
    std::vector<DatedLogFile> m_rows;
    std::set<int64_t> m_readBefore;
    size_t m_found = 0;
    // The scan of the current listing; batches of an earlier one are passed over.
    std::unique_ptr<LogFileScan> m_scan;
    int m_generation = 0;
    bool m_dated = false;
    bool m_measured = false;
    // Whether the user changed a tick: the default ticks stay as they are from then on.
    bool m_userTicked = false;
    // OK was pressed before the files were dated.
    bool m_okWaiting = false;
    std::vector<std::u16string> m_checked;
};
