/*
 * Serves the interface texts from tables held by one process-wide object, whose mutex guards both
 * the desired language and the tables. A table is parsed from its file when a load first needs it
 * and stays in memory until ReloadStringTables drops it. A load tries the desired language, then
 * its primary language, then English.
 */
#include "app/localized_strings.h"

#include <fstream>
#include <map>
#include <mutex>

#include "app/program_resources.h"
#include "platform/utf16.h"

namespace {

using StringTable = std::map<uint32_t, std::u16string>;

// Works on the UTF-8 bytes before conversion: no byte of a multi-byte character can equal a
// backslash.
std::u16string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        // Any other character stands for itself, so an escaped backslash gives one backslash and
        // an escaped q gives q.
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return platform::FromUtf8(out);
}

// A missing file is an empty table: that language has no texts.
StringTable ReadTable(const std::string& path) {
    StringTable table;
    std::ifstream file(path, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        // The file is opened as binary, so a CR before the line feed is still there.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == 0 || tab == std::string::npos) continue;
        // The first non-digit must be the tab, and at most nine digits may precede it: 999999999
        // fits 32 bits, while a ten-digit id could overflow and its line is skipped.
        if (line.find_first_not_of("0123456789") != tab || tab > 9) continue;
        // When an id is repeated, the later line wins.
        table[static_cast<uint32_t>(std::stoul(line.substr(0, tab)))] =
            Unescaped(line.substr(tab + 1));
    }
    return table;
}

class StringResources {
  public:
    static StringResources& Instance() {
        static StringResources resources;
        return resources;
    }

    void SetDesired(uint16_t language) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_desired = language;
    }
    uint16_t Desired() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_desired;
    }
    void Forget() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tables.clear();
    }

    std::u16string Load(uint32_t id) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A language without a table of its own may have one under its primary language alone
        // (Italian texts under 16 serve 0x0410 and 0x0810).
        for (uint16_t language : {m_desired, static_cast<uint16_t>(m_desired & 0x3FF)}) {
            const std::u16string* text = Find(language, id);
            if (text && !text->empty()) return *text;
            // An entry that exists but is empty goes straight to English: an id left empty under
            // 0x0810 is not looked for under 0x10.
            if (text) break;
        }
        const std::u16string* english = Find(kNeutralUILanguage, id);
        return english ? *english : std::u16string();
    }

  private:
    // Called with the mutex held. The pointer leads into the table and dies with Forget, so Load
    // copies the text before it unlocks.
    const std::u16string* Find(uint16_t language, uint32_t id) {
        auto table = m_tables.find(language);
        if (table == m_tables.end())
            table = m_tables.emplace(language, ReadTable(StringTablePath(language))).first;
        auto text = table->second.find(id);
        return text == table->second.end() ? nullptr : &text->second;
    }

    std::mutex m_mutex;
    uint16_t m_desired = kNeutralUILanguage;
    std::map<uint16_t, StringTable> m_tables;
};

}  // namespace

void SetDesiredUILanguage(uint16_t language) {
    StringResources::Instance().SetDesired(language);
}

uint16_t GetDesiredUILanguage() {
    return StringResources::Instance().Desired();
}

void ReloadStringTables() {
    StringResources::Instance().Forget();
}

void LoadLocalizedString(uint32_t id, std::u16string& text) {
    LoadLocalizedMessage(id, text);
    const size_t lineFeed = text.find(u'\n');
    if (lineFeed != std::u16string::npos) text.erase(lineFeed);
}

void LoadLocalizedMessage(uint32_t id, std::u16string& text) {
    text = StringResources::Instance().Load(id);
}
