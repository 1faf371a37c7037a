// An owner's table of page commands and the dispatch that every page owner shares: a text whose
// token 0 is not "cmd" is left alone; any other is taken off the browser (cancelled) and offered
// to the entries of its name in table order until one handler takes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "webmap/page_command.h"

class quvoJsonValue_C;

class PageCommandTable {
  public:
    // Handlers return true when they took the command; that ends the search.
    using Handler = std::function<bool(const PageCommand&)>;
    using JsonHandler = std::function<bool(const quvoJsonValue_C&)>;

    explicit PageCommandTable(char16_t separator = u':') : m_separator(separator) {}

    // A command with positional arguments: offered when the name matches and the text has
    // exactly tokenCount tokens (0: any count, the handler looks for itself).
    void Add(const char16_t* name, int tokenCount, Handler handler);
    // A command with a JSON tail: tokens 2 to the last joined again and read as one JSON value
    // (a value of type 0 when the command has no tail). A tail that is not valid JSON reaches
    // no handler: a cut or garbled argument must not be acted on.
    void AddJson(const char16_t* name, JsonHandler handler);

    // True when a handler took the command. *cancel (may be null) becomes true for every
    // "cmd" text and is left alone otherwise.
    bool Dispatch(const char16_t* text, int length, bool* cancel) const;

  private:
    struct Entry {
        std::u16string name;
        int tokenCount;
        Handler handler;
        JsonHandler jsonHandler;
    };

    char16_t m_separator;
    std::vector<Entry> m_entries;
};
