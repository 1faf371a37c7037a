// What the JogNote tests share: a fake JogNote on HTTPS, its service settings, and the fields of
// the forms it received.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/options_jognote.h"
#include "tests/upload/upload_test_server.h"

namespace jognotetest {

// Supplies the settings that point a client at the fake server, and takes a recorded upload apart
// for checking. FieldsOf turns the multipart body into name and value pairs, which NamesOf and
// ValueOf then read. The key is 16 digits repeated 8 times, 128 characters.
inline const std::string kKey = [] {
    std::string key;
    for (int i = 0; i < 8; ++i) key += "0123456789abcdef";
    return key;
}();

inline JogNoteService Service(const testsupport::FakeHttpServer& server) {
    return {testsupport::U(server.Address()), u"c0de", testsupport::U(kKey)};
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// The fields of a recorded multipart/form-data request, in the order sent.
inline Fields FieldsOf(const std::string& request) {
    Fields fields;
    const std::string body = request.substr(request.find("\r\n\r\n") + 4);
    // The body's first line is the delimiter with its leading dashes, so the header need not be
    // parsed.
    const std::string dash = body.substr(0, body.find("\r\n"));
    const std::string intro = "Content-Disposition: form-data; name=\"";
    size_t at = 0;
    while ((at = body.find(dash + "\r\n" + intro, at)) != std::string::npos) {
        const size_t nameStart = at + dash.size() + 2 + intro.size();
        const size_t nameEnd = body.find('"', nameStart);
        const size_t valueStart = body.find("\r\n\r\n", nameEnd) + 4;
        const size_t valueEnd = body.find("\r\n" + dash, valueStart);
        fields.emplace_back(body.substr(nameStart, nameEnd - nameStart),
                            body.substr(valueStart, valueEnd - valueStart));
        // This stops at the line break before the next delimiter, so the next search finds it. The
        // closing delimiter has "--" after it, matches nothing and ends the loop.
        at = valueEnd;
    }
    return fields;
}

inline std::vector<std::string> NamesOf(const Fields& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.first);
    return names;
}

inline std::string ValueOf(const Fields& fields, const std::string& name) {
    for (const auto& field : fields)
        if (field.first == name) return field.second;
    return "<none>";
}

}  // namespace jognotetest
