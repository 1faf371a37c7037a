// Helpers shared by the tests of the command layer.
#pragma once

#include <string>
#include <vector>

#include "store/projects/prj_message.h"
#include "tests/base/text_test_util.h"

namespace apptest {

// The bytes of a UTF-16LE file with its mark.
inline std::string Utf16File(const std::u16string& text) {
    return "\xFF\xFE" + texttest::Utf16LE(text);
}

// The messages shown while it lives, answered with OK.
class MessageCatcher {
  public:
    MessageCatcher() {
        PrjSetMessageCallback([this](const std::u16string& text, int) {
            texts.push_back(text);
            return int{kPrjAnswerOk};
        });
    }
    ~MessageCatcher() { PrjSetMessageCallback(nullptr); }
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;

    std::vector<std::u16string> texts;
};

}  // namespace apptest
