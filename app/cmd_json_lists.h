// The lists that commands record among their arguments and read back when a script plays them:
// texts (file names) and the ids of the open project's lines.
#pragma once

#include <string>
#include <vector>

#include "base/json_value.h"

struct wivLine_C;

// A JSON array of the texts, for the caller's argument object to own.
quvoJsonValue_C* cmdJsonTexts(const std::vector<std::u16string>& texts);
// The texts of the items (cmdArgReader_C::StringOf).
std::vector<std::u16string> cmdTextsOf(const std::vector<const quvoJsonValue_C*>& items);

// A JSON array of the lines' ids, for the caller's argument object to own.
quvoJsonValue_C* cmdJsonLineIds(const std::vector<wivLine_C*>& lines);
// The live line of the open project that the id names; null for none.
wivLine_C* cmdLineOf(const quvoJsonValue_C* id);
// The lines the ids name, in order; ids that name no line are dropped.
std::vector<wivLine_C*> cmdLinesOf(const std::vector<const quvoJsonValue_C*>& ids);
