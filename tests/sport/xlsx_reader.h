// Spreadsheet files read back by independent readers, for the tests of the statistics export.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/utf16.h"
#include "tests/support/run_tool.h"

namespace sporttest {

// Debian's reader of spreadsheet files belongs to the system's own Python.
constexpr const char* kPython = "/usr/bin/python3";

// Each cell of the first sheet as "row column type type text-in-hex", one a line: the types as
// the sheet itself and the spreadsheet reader (openpyxl) give them ("s s": a string), the text from
// the file's string table read by the format's rules (openpyxl reads the escapes of control
// characters as they stand).
inline std::string ReadBack(const std::string& path) {
    const std::string script = R"(
import re, sys, zipfile, openpyxl
import xml.etree.ElementTree as ET
ns = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
book = zipfile.ZipFile(sys.argv[1])
strings = []
if 'xl/sharedStrings.xml' in book.namelist():
    for si in ET.fromstring(book.read('xl/sharedStrings.xml')).iter(ns + 'si'):
        t = ''.join(x.text or '' for x in si.iter(ns + 't'))
        strings.append(re.sub('_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), t))
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for c in ET.fromstring(book.read('xl/worksheets/sheet1.xml')).iter(ns + 'c'):
    cell = ws[c.get('r')]
    value = c.find(ns + 'v')
    text = strings[int(value.text)] if c.get('t') == 's' else value.text
    print(cell.row, cell.column, c.get('t'), cell.data_type,
          text.encode('utf-8', 'surrogatepass').hex())
)";
    std::string out;
    EXPECT_EQ(testsupport::RunTool({kPython, "-c", script, path}, &out), 0) << path;
    return out;
}

inline std::string Hex(const std::string& bytes) {
    static const char* const kDigits = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

inline std::string Line(int row, int column, const std::u16string& text) {
    return std::to_string(row) + " " + std::to_string(column) + " s s " +
           Hex(platform::ToUtf8(text)) + "\n";
}

}  // namespace sporttest
