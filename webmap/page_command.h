// A command text that a page sends to the program: the token "cmd", the command name and the
// arguments, joined by a separator (':' on every page but the media player's, which uses '#').
#pragma once

#include <string>
#include <vector>

class PageCommand {
  public:
    // The one text that asks the owner to write and show its page again; it is no command.
    static constexpr const char16_t* kReloadPageText = u"CMD:ReloadPage";
    // Longer texts are no command: no page of ours sends anything near this.
    static constexpr int kMaxTextLength = 512 * 1024;
    // The splitter keeps no more tokens than this; a text with more is no command rather than
    // one whose last arguments are silently cut off.
    static constexpr int kMaxTokens = 4095;

    // Runs of separators count as one and give no empty token, so "cmd:a::b" has three tokens.
    PageCommand(const char16_t* text, int length, char16_t separator = u':');

    // Token 0 is exactly "cmd".
    bool IsCommand() const { return !m_tokens.empty() && m_tokens[0] == u"cmd"; }
    int GetCount() const { return static_cast<int>(m_tokens.size()); }
    // "" past the last token.
    const std::u16string& GetToken(int index) const;
    // Token 1, compared with case.
    bool IsNamed(const char16_t* name) const { return GetCount() > 1 && m_tokens[1] == name; }
    // Tokens first to the last one joined again by the separator ("" when first is past them):
    // the JSON tail of a command, or a report that the page spread over several tokens.
    std::u16string JoinFrom(int first) const;
    std::u16string Join(int first, int last) const;

  private:
    std::vector<std::u16string> m_tokens;
    char16_t m_separator;
};
