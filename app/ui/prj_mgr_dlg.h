// CPrjMgrDlg: the projects of the workspace in a list, with buttons to open, delete, import and
// export them. The dialog only gathers the user's choice; the project commands and the
// document do the work and report their own failures. In import mode it first asks for project
// files and shows itself only when one of them was imported, with the last of them selected.
#pragma once

#include <QDialog>
#include <QString>
#include <map>
#include <string>

#include "app/resource_ids.h"

class CmyPOIDoc;
class QListWidget;
class QPushButton;

class CPrjMgrDlg : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kListId = kCtlPrjMgrList;
    static constexpr int kOpenId = kCtlPrjMgrOpen;
    static constexpr int kRenameId = kCtlPrjMgrRename;
    static constexpr int kDeleteId = kCtlPrjMgrDelete;
    static constexpr int kImportId = kCtlPrjMgrImport;
    static constexpr int kExportId = kCtlPrjMgrExport;
    static constexpr int kCloseId = kCtlClose;
    static constexpr int kCancel = 2;

    // Export goes through the document's save dialog.
    CPrjMgrDlg(CmyPOIDoc& document, QWidget* parent);

    void SetImportMode(bool on) { m_importMode = on; }
    // kCancel without showing anything when import mode imported nothing; else the dialog's
    // result (kCloseId after Open and Close).
    int DoModal();

    QListWidget* List() const { return m_list; }
    QPushButton* Button(int id) const;

  private:
    void OnInitDialog();
    // Lists the workspace's projects, selecting the one of the name, else the first.
    void FillList(const QString& select);
    void UpdateButtons();
    // The name of the last project imported from the chosen files; empty when none was.
    std::u16string ImportArchives();
    QString SelectedName() const;
    void OnOpen();
    void OnDelete();
    void OnImport();
    void OnExport();

    CmyPOIDoc& m_document;
    QListWidget* m_list;
    std::map<int, QPushButton*> m_buttons;
    QString m_selectName;
    bool m_importMode = false;
};
