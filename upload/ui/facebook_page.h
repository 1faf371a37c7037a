// What the program's two Facebook pages share: the login they start with, the user's id read
// with the token, and the page file they show once logged in (our command form, the program's
// globals, and the style sheets and scripts the owner names), written into the sport log's
// page folder under five names in turn.
#pragma once

#include <QString>
#include <atomic>
#include <string>
#include <vector>

#include "upload/facebook_settings.h"
#include "webmap/page_command_table.h"
#include "webmap/ui/web_browser.h"
#include "webmap/ui/web_browser_facade.h"

class QWidget;
class quvoJsonValue_C;

// The browser object of a Facebook page: the token and the user's id it keeps in memory only,
// and its table of page commands ("onInitWeb" in it).
class FacebookLoginWeb : public ulvoWebBrowser {
  public:
    // owner: the window the messages are shown over; appId: the setting of the application the
    // login is for; scope: the permissions it asks for.
    FacebookLoginWeb(QWidget* owner, std::u16string FacebookService::*appId, const char16_t* scope);
    ~FacebookLoginWeb() override;

    // Forgets the token, then makes the browser.
    QWidget* Create(int engineKind, QWidget* parent) override;
    bool OnPageCommand(const QString& text, bool* cancel) override;
    bool ReloadPage() override;

    // Empties the token: a new browser logs in anew.
    void InitService();
    // The login without a token (or user id), the page with it.
    virtual void WritePage() = 0;
    // Navigates to Facebook's OAuth page for the application and the permissions.
    void BeginLogin();

    bool HasToken() const { return !m_accessToken.empty(); }
    const std::u16string& UserId() const { return m_userId; }

  protected:
    // Without a token the page is told "AccessToken is null!".
    bool OnInitWebCmd(const quvoJsonValue_C& root);

    std::u16string m_accessToken;
    std::u16string m_userId;
    QWidget* m_ownerWindow;
    PageCommandTable m_commands;

  private:
    std::u16string FacebookService::*m_appId;
    const char16_t* m_scope;
};

// The user's Facebook id read with the token; empty when there is no token ("AccessToken is
// null!"), the exchange failed, or the reply is no JSON object (its text is shown) or has none.
// told (may be null) says whether the user was shown a message.
std::u16string FacebookUserId(QWidget* owner, const std::u16string& token, bool* told = nullptr);

// The text for a quoted script string, as the maker's service takes its texts.
std::u16string FacebookScriptText(const std::u16string& text);
// The same for a string in a page's script block, with '<' written as "\x3C" besides, so that
// no value (a user id from a reply among them) can end the block.
std::u16string FacebookPageScriptText(const std::u16string& text);

// The program folder, ending in '/', as a page refers to it.
std::u16string FacebookProgramFolderText();

struct FacebookPageParts {
    std::vector<std::u16string> styles;
    std::vector<std::u16string> scripts;
    // The statements of the inline script, each written as it stands.
    std::vector<std::u16string> globals;
    // What the body holds before its context-menu script.
    std::u16string bodyStart;
    // The style of the hidden block that holds the command form.
    std::u16string formBlockStyle;
};

// The page: an XHTML document with the parts and the engine's line ("gBrowserEngine").
std::u16string FacebookPageText(const FacebookPageParts& parts, int engineKind);

// The next page file: "<prefix><n>.htm" in the sport log's page folder (the program folder
// without one), n running 0 to 4 and round again.
std::u16string FacebookPageFile(std::atomic<int>& counter, const char16_t* prefix);
