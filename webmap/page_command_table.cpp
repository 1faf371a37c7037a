/*
 * Holds a page owner's commands in the order they were added and routes each text to them.
 * Dispatch parses the text, cancels it if it is a command, and tries the entries of its name until
 * a handler returns true.
 */
#include "webmap/page_command_table.h"

#include <memory>

#include "base/json_reader.h"
#include "base/json_value.h"

void PageCommandTable::Add(const char16_t* name, int tokenCount, Handler handler) {
    m_entries.push_back({name, tokenCount, std::move(handler), nullptr});
}

void PageCommandTable::AddJson(const char16_t* name, JsonHandler handler) {
    m_entries.push_back({name, 0, nullptr, std::move(handler)});
}

bool PageCommandTable::Dispatch(const char16_t* text, int length, bool* cancel) const {
    const PageCommand command(text, length, m_separator);
    if (!command.IsCommand()) return false;
    if (cancel) *cancel = true;
    std::unique_ptr<quvoJsonValue_C> json;
    for (const Entry& entry : m_entries) {
        if (!command.IsNamed(entry.name.c_str())) continue;
        if (entry.handler) {
            // The count includes "cmd" and the name, so a command with two arguments is registered
            // with 4.
            if (entry.tokenCount != 0 && entry.tokenCount != command.GetCount()) continue;
            if (entry.handler(command)) return true;
            continue;
        }
        // The tail is parsed at the first JSON entry reached and shared by later ones; invalid
        // JSON ends the search, with the text already cancelled.
        if (!json) {
            const std::u16string tail = command.JoinFrom(2);
            if (tail.empty()) {
                json = std::make_unique<quvoJsonValue_C>();
            } else {
                quvoJsonReader_C reader;
                json.reset(reader.ParseW(tail.c_str(), static_cast<int>(tail.size())));
                if (reader.GetErrorCount() > 0) return false;
            }
        }
        if (entry.jsonHandler(*json)) return true;
    }
    return false;
}
