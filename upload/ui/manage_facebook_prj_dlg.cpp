/*
 * Shows the trips a user has shared on Facebook and deletes the ones picked on the page. DoModal
 * creates the browser and calls WritePage, which starts the login as long as the token or the user
 * id is missing. OnNavigateComplete catches the login's answer, stores both values and calls
 * WritePage again, which now builds the manager page from the maker's scripts and styles. A delete
 * on that page comes back as a JSON command, and a successful one writes the page anew.
 */
#include "upload/ui/manage_facebook_prj_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <atomic>

#include "app/main_wnd_link.h"
#include "app/ui/localized_text.h"
#include "app/ui/tab_page_wnds.h"
#include "app/ui/ui_prompts.h"
#include "base/json_value.h"
#include "base/x_message_box_params.h"
#include "upload/facebook_settings.h"
#include "upload/fb_request.h"
#include "upload/fbapp_client.h"
#include "upload/ui/facebook_page.h"

namespace {

constexpr uint32_t kStrDelete = 635;     // "Delete"
constexpr uint32_t kStrAskDelete = 636;  // "Are you sure you want to delete this trip?"

// One counter for the whole process, shared by every dialog, from which FacebookPageFile gets what
// it needs to name a page file.
std::atomic<int> g_pageCounter{0};

}  // namespace

CManageFacebookPrjWeb::CManageFacebookPrjWeb(CManageFacebookPrjDlg* owner)
    : FacebookLoginWeb(owner, &FacebookService::manageAppId, u"publish_stream"), m_owner(owner) {
    // The page's script asks for a deletion under this command name, so the name must match the
    // one the script sends.
    m_commands.AddJson(u"userDeletePrj",
                       [this](const quvoJsonValue_C& root) { return OnUserDeletePrjCmd(root); });
}

CManageFacebookPrjWeb::~CManageFacebookPrjWeb() = default;

void CManageFacebookPrjWeb::OnNavigateComplete(const QString& url) {
    const std::u16string address = url.toStdU16String();
    FbTrace(u">>OnNavigateComplete\nURL=> " + address + u"\n");
    std::u16string token;
    // Addresses that carry no token, such as the steps of the login itself, end here without a
    // message.
    if (FbLogin_ReadAnswer(address, Opt_GetFacebookService().loginSuccessPage, &token) !=
        FbLoginAnswer::kToken)
        return;
    m_accessToken = token;
    // Becomes true when FacebookUserId has already told the user what went wrong, so that one
    // failure does not bring two messages.
    bool told = false;
    m_userId = FacebookUserId(m_owner, m_accessToken, &told);
    if (m_userId.empty()) {
        // The login is not started again: that would ask again and again while the service
        // fails. Opening the manager again tries anew.
        if (!told)
            Prompts().Message(m_owner, QStringLiteral("Failed to read your Facebook user id!"),
                              kXmbOk | kXmbIconHand);
        return;
    }
    // Token and id are both set now, so this call takes the page branch of WritePage and not the
    // login.
    WritePage();
}

// Serves both states of the browser: which one it shows depends only on whether m_accessToken and
// m_userId are filled.
void CManageFacebookPrjWeb::WritePage() {
    CWaitCursor wait;
    if (m_accessToken.empty() || m_userId.empty()) {
        BeginLogin();
        return;
    }
    const FacebookService service = Opt_GetFacebookService();
    const std::u16string ext = service.makerAddress + u"/webApp/extJS/ext-3.2.1";
    const std::u16string webApp = service.makerAddress + u"/webApp/sorvel/V3.0";
    const std::u16string program = FacebookProgramFolderText();
    FacebookPageParts parts;
    parts.styles = {ext + u"/resources/css/ext-all.css",
                    webApp + u"/js/facebook/manageFacebookPrjUI.css"};
    // The order matters: Ext's base adapter must load before ext-all.js, and the scripts built on
    // Ext come after both.
    parts.scripts = {ext + u"/adapter/ext/ext-base.js", ext + u"/ext-all.js",
                     ext + u"/examples/ux/DataView-more.js",
                     webApp + u"/js/facebook/historyView.js",
                     webApp + u"/js/facebook/manageFacebookPrjUI.js"};
    // Globals through which the page's scripts learn the paths, the user and the caption of the
    // delete command. The values stand between single quotes in script text, so each goes through
    // FacebookPageScriptText first.
    parts.globals = {
        u"var gvoProdPath = '" + FacebookPageScriptText(program) + u"'; \r\n",
        u"var gvoExtJSPath = '" + FacebookPageScriptText(ext) + u"';\r\n",
        u"var gWebServerPath = '" + FacebookPageScriptText(service.makerAddress) + u"';",
        u"var gUserID = '" + FacebookPageScriptText(m_userId) + u"';\r\n",
        u"var strCapDelete = '" +
            FacebookPageScriptText(LocalizedText(kStrDelete).toStdU16String()) + u"';\r\n"};
    parts.formBlockStyle = u"visibility: hidden; width: 0px; height: 0px";
    m_pagePath = FacebookPageFile(g_pageCounter, u"ManageFacebookPrjTempFile");
    ShowHtml(FacebookPageText(parts, GetEngineKind()).c_str(), m_pagePath.c_str());
}

// Returns true on every path, also when the user says No or the deletion fails; the page is
// rewritten only after a success.
bool CManageFacebookPrjWeb::OnUserDeletePrjCmd(const quvoJsonValue_C& root) {
    const std::u16string projectId =
        FbJson_Text(const_cast<quvoJsonValue_C&>(root).ObjectGet(u"prjID"));
    if (projectId.empty()) {
        Prompts().Message(m_owner, QStringLiteral("Empty project ID!"), kXmbOk);
        return true;
    }
    if (Prompts().Message(m_owner, LocalizedText(kStrAskDelete), kXmbYesNo | kXmbIconQuestion) !=
        kXmbIdYes)
        return true;
    std::u16string reply;
    if (!FbApp_DeleteProject(projectId, m_userId, reply).Done()) {
        Prompts().Message(m_owner, QStringLiteral("Failed to delete project!"), kXmbOk);
        return true;
    }
    // Loads the page again so that its scripts build the list without the deleted trip.
    WritePage();
    return true;
}

CManageFacebookPrjDlg::CManageFacebookPrjDlg()
    : QDialog(nullptr),
      m_tabs(new CTabPageWnds(this)),
      m_close(new QPushButton(this)),
      m_web(this) {
    setWindowTitle(QStringLiteral("Manage Uploaded Projects"));
    m_tabs->setObjectName(QStringLiteral("1462"));
    m_close->setObjectName(QStringLiteral("1"));
    m_close->setText(QStringLiteral("Close"));
    auto* note = new QLabel(this);
    note->setObjectName(QStringLiteral("1079"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    resize(800, 600);
}

// m_web is a plain member, so it is destroyed before QDialog deletes its child widgets, the tabs
// among them.
CManageFacebookPrjDlg::~CManageFacebookPrjDlg() = default;

void CManageFacebookPrjDlg::OnInitDialog() {
    // The tab is added only when the browser control could be made.
    if (QWidget* control = m_web.Create(1, m_tabs)) m_tabs->addTab(control, QStringLiteral("Web"));
    // Nothing is known of the user yet, so this first call starts the login.
    m_web.WritePage();
}

int CManageFacebookPrjDlg::DoModal() {
    OnInitDialog();
    return exec();
}
