/*
 * Lists the projects, opens, deletes or exports the selected one, and imports archives. DoModal
 * may import before the dialog shows; then it fills the list and runs the dialog. After a deletion
 * or an import FillList reads the projects anew, and UpdateButtons enables the buttons that need a
 * selection. Projects are handed on by name, the work itself being done by the document and
 * prjCmdObj_C.
 */
#include "app/ui/prj_mgr_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/main_wnd_link.h"
#include "app/prj_cmd_object.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/my_poi_doc.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "store/projects/project_list.h"
#include "store/projects/project_manager.h"

namespace {

const QString kArchiveFilter = QStringLiteral("Map File (*.ulvom)|*.ulvom||");

}  // namespace

CPrjMgrDlg::CPrjMgrDlg(CmyPOIDoc& document, QWidget* parent)
    : QDialog(parent), m_document(document), m_list(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Project Manager"));
    setSizeGripEnabled(true);
    m_list->setObjectName(QString::number(kListId));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Project List:"), this), 0, 0);
    // The list spans rows 1 to 7. The five buttons take rows 1 to 5, row 6 stretches, and Close
    // sits in row 7 at the bottom.
    layout->addWidget(m_list, 1, 0, 7, 1);
    const struct {
        int id;
        const char* text;
        void (CPrjMgrDlg::*handler)();
    } buttons[] = {
        {kOpenId, "&Open", &CPrjMgrDlg::OnOpen},
        // Renaming is offered by no command: the button stays without effect.
        {kRenameId, "&Rename", nullptr},
        {kDeleteId, "&Delete", &CPrjMgrDlg::OnDelete},
        {kImportId, "&Import...", &CPrjMgrDlg::OnImport},
        {kExportId, "&Export...", &CPrjMgrDlg::OnExport},
    };
    int row = 1;
    for (const auto& button : buttons) {
        auto* push = new QPushButton(QString::fromLatin1(button.text), this);
        push->setObjectName(QString::number(button.id));
        // Push buttons in a QDialog are auto-default otherwise, and Enter could then press one of
        // these.
        push->setAutoDefault(false);
        if (button.handler) connect(push, &QPushButton::clicked, this, button.handler);
        layout->addWidget(push, row++, 1, Qt::AlignTop);
        m_buttons[button.id] = push;
    }
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QString::number(kCloseId));
    connect(close, &QPushButton::clicked, this, [this] { done(kCloseId); });
    layout->addWidget(close, 7, 1, Qt::AlignBottom);
    m_buttons[kCloseId] = close;
    layout->setRowStretch(6, 1);
    layout->setColumnStretch(0, 1);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOpen(); });
}

QPushButton* CPrjMgrDlg::Button(int id) const {
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

// m_importMode holds for one call. The import runs first, and when it brings no project the dialog
// never appears; otherwise the last imported project is the one to be selected in the list.
int CPrjMgrDlg::DoModal() {
    m_selectName.clear();
    if (m_importMode) {
        m_importMode = false;
        m_selectName = QString::fromStdU16String(ImportArchives());
        if (m_selectName.isEmpty()) return kCancel;
    }
    OnInitDialog();
    return exec();
}

void CPrjMgrDlg::OnInitDialog() {
    RefreshActiveMapWnd();
    FillList(m_selectName.isEmpty()
                 ? QString::fromStdU16String(CProjectMgr::g_PrjMgr().GetActiveProjectName())
                 : m_selectName);
    // Called directly because a list that is empty and stays so sends no currentRowChanged.
    UpdateButtons();
    m_list->setFocus();
}

// Selects the named project, or the first when the name is empty or not in the list. With no
// projects nothing is current, which UpdateButtons turns into disabled buttons.
void CPrjMgrDlg::FillList(const QString& select) {
    m_list->clear();
    ProjectList projects;
    const int32_t count = CProjectMgr::g_PrjMgr().ListProjects(projects);
    for (int32_t i = 0; i < count; ++i)
        m_list->addItem(QString::fromStdU16String(projects.entries[i].name));
    if (m_list->count() == 0) return;
    const QList<QListWidgetItem*> found = m_list->findItems(select, Qt::MatchExactly);
    m_list->setCurrentItem(select.isEmpty() || found.isEmpty() ? m_list->item(0) : found.first());
}

void CPrjMgrDlg::UpdateButtons() {
    const bool selected = m_list->currentItem() != nullptr;
    // These ids must all be in m_buttons, since [] would add a null pointer for a missing one. The
    // constructor therefore fills the map before it connects the list's signal.
    for (int id : {kOpenId, kRenameId, kDeleteId, kExportId}) m_buttons[id]->setEnabled(selected);
}

QString CPrjMgrDlg::SelectedName() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->text() : QString();
}

// Returns the last name that an import gave, or an empty string. An empty result does not stop the
// remaining files: results A, empty, B, empty give B.
std::u16string CPrjMgrDlg::ImportArchives() {
    const QStringList files = Prompts().OpenFiles(this, kArchiveFilter);
    std::u16string last;
    if (files.isEmpty()) return last;
    CWaitCursor wait;
    for (const QString& file : files) {
        const std::u16string name =
            prjCmdObj_C::Instance()->ImportProjectArchive(file.toStdU16String(), 1);
        if (!name.empty()) last = name;
    }
    return last;
}

void CPrjMgrDlg::OnOpen() {
    const QString name = SelectedName();
    if (name.isEmpty()) return;
    m_document.OpenProject(name.toStdU16String());
    // Ends with the same result code as the Close button, so the value DoModal returns does not
    // tell the two apart.
    done(kCloseId);
}

void CPrjMgrDlg::OnDelete() {
    const QString name = SelectedName();
    if (name.isEmpty()) return;
    if (Prompts().Message(this, LocalizedFormat(kStrAskDelete, name),
                          kXmbYesNo | kXmbIconQuestion) != kXmbIdYes) {
        return;
    }
    prjCmdObj_C::Instance()->DeleteProject(name.toStdU16String());
    // The deleted name is gone, so the empty string moves the selection to the first project left.
    FillList(QString());
    UpdateButtons();
}

void CPrjMgrDlg::OnImport() {
    FillList(QString::fromStdU16String(ImportArchives()));
    UpdateButtons();
}

void CPrjMgrDlg::OnExport() {
    const QString name = SelectedName();
    if (!name.isEmpty()) m_document.SaveProjectFileDialog(name.toStdU16String(), false);
    UpdateButtons();
}
