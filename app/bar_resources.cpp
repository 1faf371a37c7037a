/*
 * Turns text files into menu trees and tool bar button lists. LoadMenuResource tries one language
 * folder after another and hands each path to ReadMenuFile, which builds the tree from the
 * indentation; LoadToolBarResource reads a flat list. Malformed lines are skipped, and a file that
 * cannot be opened gives an empty result.
 */
#include "app/bar_resources.h"

#include <fstream>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "platform/utf16.h"

namespace {

std::u16string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only these two escapes are decoded; a backslash before anything else, or at the end,
        // stays as it is. Working on bytes is sound because in UTF-8 a backslash byte is never
        // part of a longer character.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 't' || text[i + 1] == '\\')) {
            out += text[++i] == 't' ? '\t' : '\\';
        } else {
            out += text[i];
        }
    }
    return platform::FromUtf8(out);
}

// A command id in decimal that fits its type; false for anything else.
bool ParseId(const std::string& text, uint32_t& id) {
    // At most nine digits, so the largest value is 999999999: it fits 32 bits and stoul cannot
    // throw.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    id = static_cast<uint32_t>(std::stoul(text));
    return true;
}

std::string MenuPath(uint16_t language, uint32_t id) {
    const std::string folder = ProgramTableFolder();
    if (folder.empty()) return {};
    return folder + "menus/" + std::to_string(language) + "/" + std::to_string(id) + ".txt";
}

}  // namespace

std::vector<MenuItemRes> ReadMenuFile(const std::string& path) {
    std::vector<MenuItemRes> menu;
    std::ifstream file(path, std::ios::binary);
    // The open sub-menus, outermost first: an item goes to the one of its depth.
    std::vector<std::vector<MenuItemRes>*> open{&menu};
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t depth = line.find_first_not_of('\t');
        if (depth == std::string::npos || line[depth] == '#') continue;
        // Deeper than the innermost open sub-menu: the line belongs to nothing.
        if (depth >= open.size()) continue;
        // Closes the sub-menus deeper than this line. With three lists open, a line at depth 1
        // leaves two, and its item goes into the second.
        open.resize(depth + 1);
        const std::string body = line.substr(depth);
        MenuItemRes item;
        const size_t tab = body.find('\t');
        if (body == "-") {
        } else if (tab != std::string::npos && body.compare(0, tab, "POPUP") == 0) {
            item.popup = true;
            item.text = Unescaped(body.substr(tab + 1));
        } else if (tab == std::string::npos || !ParseId(body.substr(0, tab), item.id) ||
                   item.id == 0) {
            // An id of 0 with a text is refused, since the item would otherwise pass for a
            // separator.
            continue;
        } else {
            item.text = Unescaped(body.substr(tab + 1));
        }
        open.back()->push_back(std::move(item));
        // The pointer leads into an element of the parent list, which may move when that list
        // grows. It stays valid because the parent gets its next item only after the resize above
        // has dropped the pointer.
        if (open.back()->back().popup) open.push_back(&open.back()->back().items);
    }
    return menu;
}

std::vector<MenuItemRes> LoadMenuResource(uint32_t id) {
    const uint16_t desired = GetDesiredUILanguage();
    // The low ten bits are the primary language: 0x0C07 falls back to 0x0007, then to the neutral
    // one.
    for (uint16_t language :
         {desired, static_cast<uint16_t>(desired & 0x3FF), kNeutralUILanguage}) {
        std::vector<MenuItemRes> menu = ReadMenuFile(MenuPath(language, id));
        if (!menu.empty()) return menu;
    }
    return {};
}

std::vector<uint32_t> LoadToolBarResource(uint32_t id) {
    std::vector<uint32_t> buttons;
    const std::string folder = ProgramResourceFolder();
    if (folder.empty()) return buttons;
    std::ifstream file(folder + "toolbars/" + std::to_string(id) + ".txt", std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        uint32_t button = 0;
        if (ParseId(line, button)) buttons.push_back(button);
    }
    return buttons;
}
