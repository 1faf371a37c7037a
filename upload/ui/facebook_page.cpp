/*
 * Runs the browser side of a Facebook page: it opens the OAuth page, reads the user's id with a
 * token, and puts together the text and file name of a local page. The browser object empties its
 * token both when constructed and when the browser is made, so each new browser starts logged out.
 * WritePage, which the derived class supplies, is the entry for showing and reloading. Commands
 * from the page arrive as text and go through one command table. The free functions keep no state,
 * so the caller escapes values first, then joins the parts and picks a file.
 */
#include "upload/ui/facebook_page.h"

#include "app/program_resources.h"
#include "app/sport_log_link.h"
#include "app/ui/ui_prompts.h"
#include "base/wide_string.h"
#include "base/x_message_box_params.h"
#include "platform/utf16.h"
#include "upload/facebook_settings.h"
#include "upload/fb_request.h"
#include "upload/fbgraph_client.h"
#include "webmap/file_url.h"
#include "webmap/map_page_text.h"

FacebookLoginWeb::FacebookLoginWeb(QWidget* owner, std::u16string FacebookService::*appId,
                                   const char16_t* scope)
    : m_ownerWindow(owner), m_appId(appId), m_scope(scope) {
    InitService();
    m_commands.AddJson(u"onInitWeb",
                       [this](const quvoJsonValue_C& root) { return OnInitWebCmd(root); });
}

FacebookLoginWeb::~FacebookLoginWeb() = default;

QWidget* FacebookLoginWeb::Create(int engineKind, QWidget* parent) {
    InitService();
    return ulvoWebBrowser::Create(engineKind, parent);
}

void FacebookLoginWeb::InitService() {
    m_accessToken.clear();
}

bool FacebookLoginWeb::ReloadPage() {
    // A reload writes the page anew instead of asking the engine for the old document, so it
    // follows the token as it stands now.
    WritePage();
    return true;
}

bool FacebookLoginWeb::OnPageCommand(const QString& text, bool* cancel) {
    // The named copy keeps the characters alive while Dispatch reads them through c_str().
    const std::u16string command = text.toStdU16String();
    return m_commands.Dispatch(command.c_str(), static_cast<int>(command.size()), cancel);
}

bool FacebookLoginWeb::OnInitWebCmd(const quvoJsonValue_C&) {
    if (m_accessToken.empty())
        Prompts().Message(m_ownerWindow, QStringLiteral("AccessToken is null!"), kXmbOk);
    return true;
}

void FacebookLoginWeb::BeginLogin() {
    const FacebookService service = Opt_GetFacebookService();
    // The application id is read through a pointer to member, so the same login code serves
    // whichever id setting the constructor was given.
    Navigate(QString::fromStdU16String(service.graphAddress + u"/oauth/authorize?client_id=" +
                                       service.*m_appId + u"&redirect_uri=" +
                                       service.loginSuccessPage +
                                       u"&type=user_agent&display=popup&scope=" + m_scope));
}

std::u16string FacebookUserId(QWidget* owner, const std::u16string& token, bool* told) {
    // Cleared before the first return, so a caller that passes told can rely on it on every path.
    if (told) *told = false;
    if (token.empty()) {
        Prompts().Message(owner, QStringLiteral("AccessToken is null!"), kXmbOk);
        if (told) *told = true;
        return {};
    }
    std::u16string reply;
    const ServiceResult result = FbGraph_GetMe(token, reply);
    std::u16string shown;
    const std::u16string id = FbReply_ReadMember(result, reply, u"id", &shown);
    if (!shown.empty()) {
        Prompts().Message(owner, QString::fromStdU16String(shown), kXmbOk);
        if (told) *told = true;
    }
    return id;
}

std::u16string FacebookScriptText(const std::u16string& text) {
    quvoWStr_C s(text.c_str());
    s.EscapeJs();
    // A null buffer becomes an empty string, because building a std::u16string from a null pointer
    // is undefined.
    return s.GetBuffer() ? std::u16string(s.GetBuffer()) : std::u16string();
}

std::u16string FacebookPageScriptText(const std::u16string& text) {
    std::u16string out;
    // The '<' is replaced after the escaping, so FacebookScriptText does not see the backslash
    // added here. For example, a<b comes out as a\x3Cb.
    for (char16_t c : FacebookScriptText(text)) {
        if (c == u'<')
            out += u"\\x3C";
        else
            out += c;
    }
    return out;
}

std::u16string FacebookProgramFolderText() {
    std::u16string folder = platform::FromUtf8(ProgramResourceFolder());
    // An empty folder stays empty: adding the slash would turn it into the file system root.
    if (!folder.empty() && folder.back() != u'/') folder += u'/';
    return UrlPathText(folder);
}

std::u16string FacebookPageText(const FacebookPageParts& parts, int engineKind) {
    // The parts go in as they are, so the caller must have escaped them for their place. The
    // engine line follows the globals and therefore wins over a gBrowserEngine set there; an
    // engineKind other than 0 or 1 gets no such line.
    std::u16string page =
        u"<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Strict//EN' "
        u"'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd'>\r\n"
        u"<html xmlns='http://www.w3.org/1999/xhtml' xmlns:fb='http://www.facebook.com/2008/fbml'>"
        u"\r\n<head>\r\n";
    for (const std::u16string& style : parts.styles)
        page += u"<link rel='stylesheet' type='text/css' href='" + style + u"' />\r\n";
    for (const std::u16string& script : parts.scripts)
        page += u"<script type='text/javascript' src='" + script + u"'></script>\r\n";
    page += u"<script type='text/javascript'>\r\n//<![CDATA[\r\n";
    for (const std::u16string& global : parts.globals) page += global;
    if (engineKind == 0) page += u"gBrowserEngine = 'CHROME'; \r\n";
    if (engineKind == 1) page += u"gBrowserEngine = 'IE'; \r\n";
    page += u"//]]>\r\n</script>\r\n</head>\r\n<body>\r\n" + parts.bodyStart +
            u"<script type='text/javascript'>document.oncontextmenu=showContextMenu;</script>\r\n"
            u"<div style='" +
            parts.formBlockStyle +
            u"'><form id='appCmdForm' name='appCmdForm' method='POST' enctype='text/plain' "
            u"action='' accept-charset='UTF-8'><div id='appData'></div></form></div>\r\n"
            u"</body>\r\n</html>\r\n";
    return page;
}

std::u16string FacebookPageFile(std::atomic<int>& counter, const char16_t* prefix) {
    std::u16string folder;
    if (SportLogLink_A* sportLog = GetSportLogLink()) folder = sportLog->GetDBFolder();
    // A sport log whose folder is empty is treated like no sport log at all.
    if (folder.empty()) folder = platform::FromUtf8(ProgramResourceFolder());
    return MapPage_NextFile(counter, folder, prefix);
}
