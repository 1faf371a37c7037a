// CRenameDlg: shows a track's old name and asks for a new one. OK refuses an empty name and the
// untouched placeholder of the UI language; anything else, blanks included, is taken as typed.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;

class CRenameDlg : public QDialog {
    Q_OBJECT

  public:
    CRenameDlg(std::u16string oldName, QWidget* parent);

    // Empty until the dialog ended with OK.
    const std::u16string& GetNewName() const { return m_newName; }
    QLineEdit* GetEdit() const { return m_edit; }

  private:
    void ResetCaptions();
    void OnBnClickedOk();

    std::u16string m_oldName;
    std::u16string m_newName;
    QLabel* m_oldCaption;
    QLabel* m_newCaption;
    QLineEdit* m_edit;
};
