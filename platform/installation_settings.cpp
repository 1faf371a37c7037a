/*
 * Turns the text of a settings file into a list of keys in memory and answers questions about it
 * without regard to case. Load reads the whole file and hands it to Parse, which finds or adds
 * keys through KeyAt and fills in their values; KeyExists and ReadValues then search that list.
 * Both sides fold paths with UpperCased before they compare, so the two must keep using the same
 * folding. A new Load or Parse drops what an earlier one left.
 */
#include "platform/installation_settings.h"

#include <fstream>
#include <iterator>

#include "platform/settings_key.h"
#include "platform/text_case.h"
#include "platform/utf16.h"

namespace platform {

bool InstallationSettings::Load(const std::string& file) {
    keys_.clear();
    if (file.empty()) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    Parse(text);
    return true;
}

void InstallationSettings::Parse(std::string_view text) {
    keys_.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Values above the first bracket line go to the key with the empty path. The key is held as an
    // index, not a reference, because KeyAt may grow keys_ and move its elements.
    size_t key = KeyAt(u"");
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a line end: then everything is taken, since npos + 1 would wrap
        // to 0 and the loop would not advance.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[' && line.back() == ']') {
            std::u16string path = FromUtf8(line.substr(1, line.size() - 2));
            key = KeyAt(SettingsKey::NormalizePath(path));
            continue;
        }
        // The first '=' splits the line: "A=b=c" gives the name "A" and the value "b=c".
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        SettingsValue value;
        value.name = FromUtf8(line.substr(0, eq));
        value.type = kSettingsText;
        value.data = TextData(FromUtf8(line.substr(eq + 1)));
        // A name given twice keeps its last value.
        auto& values = keys_[key].values;
        auto same = values.begin();
        while (same != values.end() && !EqualNoCase(same->name, value.name)) ++same;
        if (same != values.end())
            *same = std::move(value);
        else
            values.push_back(std::move(value));
    }
}

size_t InstallationSettings::KeyAt(const std::u16string& path) {
    std::u16string folded = UpperCased(path);
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i].folded == folded) return i;
    }
    keys_.push_back(Key{folded, {}});
    return keys_.size() - 1;
}

bool InstallationSettings::KeyExists(std::u16string_view path) const {
    std::u16string folded = UpperCased(path);
    for (const auto& key : keys_) {
        if (key.folded == folded) return true;
        // A stored SOFTWARE\MAKER makes SOFTWARE exist as a parent, because a backslash follows
        // its 8 characters; SOFT does not match. The empty path is the parent of every key.
        if (folded.empty() || (key.folded.size() > folded.size() &&
                               key.folded.compare(0, folded.size(), folded) == 0 &&
                               key.folded[folded.size()] == u'\\'))
            return true;
    }
    return false;
}

bool InstallationSettings::ReadValues(std::u16string_view path,
                                      std::vector<SettingsValue>& values) const {
    values.clear();
    if (!KeyExists(path)) return false;
    std::u16string folded = UpperCased(path);
    for (const auto& key : keys_) {
        // A path that exists just as a parent matches no key here, so the result is true with an
        // empty list.
        if (key.folded == folded) values = key.values;
    }
    return true;
}

}  // namespace platform
