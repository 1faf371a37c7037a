// The "Please wait..." dialog of long jobs: two text lines, a progress bar and a Cancel button.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

class CPDlg : public QDialog {
    Q_OBJECT

  public:
    CPDlg();

    // Puts the stored title, cancel text and line texts into the controls, as on first showing:
    // a title equal to the line 1 text gives an empty caption, and empty texts change nothing.
    void InitTexts();

    QProgressBar* m_progress;
    QPushButton* m_cancelButton;
    QLabel* m_line1;
    QLabel* m_line2;

    QString m_title = QStringLiteral("Please wait...");
    QString m_cancelText = QStringLiteral("Cancel");
    QString m_line1Text;
    QString m_line2Text;
    bool m_cancelled = false;

  protected:
    // Escape and the close box ask the job to stop, as the Cancel button does: the job keeps
    // running until it polls, so the dialog must stay up to show that it is winding down.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void OnCancel();
};
