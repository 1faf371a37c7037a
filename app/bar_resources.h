// The menus and tool bars of the program's resources. A menu exists per UI language
// (menus/<language id>/<menu id>.txt), a tool bar once (toolbars/<tool bar id>.txt).
//
// Menu files are UTF-8, one item a line, indented by one tab per level: "POPUP", a tab and the
// text open a sub-menu whose items follow one level deeper; "-" is a separator; any other line
// is the command id in decimal, a tab and the text. In texts "\t" stands for a tab (before a
// key name) and "\\" for a backslash. Blank lines and lines starting with '#' are skipped. Tool
// bar files hold one command id a line, 0 for a separator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MenuItemRes {
    uint32_t id = 0;      // the command; 0 for a separator and a sub-menu
    std::u16string text;  // empty for a separator
    bool popup = false;   // a sub-menu, whose items follow
    std::vector<MenuItemRes> items;

    bool IsSeparator() const { return !popup && id == 0; }
};

// The menu in the desired UI language, else under its primary language, else in English; empty
// when none of them has it. Lines that fit no form are skipped.
std::vector<MenuItemRes> LoadMenuResource(uint32_t id);
// Reads one menu file; empty when it cannot be read.
std::vector<MenuItemRes> ReadMenuFile(const std::string& path);

// The tool bar's buttons in order, 0 for a separator; empty when it has no file.
std::vector<uint32_t> LoadToolBarResource(uint32_t id);
