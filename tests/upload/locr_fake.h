// A fake Locr for the tests of the Locr client, its dialog, wizard and command: each API script
// answers with its reply, and the signature script numbers its signatures unless given a reply
// of its own.
#pragma once

#include <optional>
#include <string>

#include "tests/support/fake_http_server.h"

// A Locr reply of the status.
inline std::string LocrStatus(const std::string& status) {
    return testsupport::HttpReply(
        "200 OK", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<locr status=\"" + status +
                      "\"><id>1</id></locr>");
}

// The value of a form field of an upload body; "(none)" when the body has no such part.
inline std::string FieldOf(const std::string& body, const std::string& name) {
    const std::string head = "form-data; name=\"" + name + "\"\r\n\r\n";
    const size_t at = body.find(head);
    if (at == std::string::npos) return "(none)";
    const size_t start = at + head.size();
    return body.substr(start, body.find("\r\n", start) - start);
}

class LocrFake {
  public:
    std::optional<std::string> signature;  // none: "sig-1", "sig-2", ...
    std::string account = LocrStatus("ok");
    std::string upload = LocrStatus("ok");
    int signatures = 0;

    testsupport::FakeHttpServer::Replier Replier() {
        return [this](const std::string& path) {
            if (path.rfind("/api/get_api_signature.php", 0) == 0) {
                ++signatures;
                return signature
                           ? *signature
                           : testsupport::HttpReply("200 OK", "sig-" + std::to_string(signatures));
            }
            if (path.rfind("/api/get_account_xml.php?", 0) == 0) return account;
            if (path.rfind("/api/post_photo_xml.php", 0) == 0) return upload;
            return testsupport::HttpReply("404 Not Found", "");
        };
    }
};
