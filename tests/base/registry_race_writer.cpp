// Helper of the registry tests: one of two programs that write to the same options key at the
// same time. Usage: registry_race_writer TAG PEER COUNT SHARED_NAME
// Announces itself, waits until its peer has done the same (so the writes overlap), then writes
// COUNT values of its own ("<TAG><i>" = i) and SHARED_NAME = i, each through a CRegistry of
// its own, as the programs' option setters do.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "base/registry.h"
#include "platform/utf16.h"

namespace {

const char16_t kKey[] = u"Software\\Vantoro-Ruve Applications\\gpsSorvel\\OptionsSetting";
constexpr uint32_t kAccess = KEY_QUERY_VALUE | KEY_SET_VALUE;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    std::u16string tag = platform::FromUtf8(argv[1]);
    std::u16string peer = platform::FromUtf8(argv[2]);
    int count = std::atoi(argv[3]);
    std::u16string shared = platform::FromUtf8(argv[4]);
    {
        CRegistry reg(CRegistry::kCreate);
        if (!reg.Open(kKey, HKEY_CURRENT_USER, kAccess)) return 3;
        reg[(u"Ready" + tag).c_str()].SetString(u"1");
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        CRegistry reg;
        if (reg.Open(kKey, HKEY_CURRENT_USER, kAccess) && reg[(u"Ready" + peer).c_str()].Exists())
            break;
        if (std::chrono::steady_clock::now() > deadline) return 4;
        usleep(1000);
    }
    for (int i = 0; i < count; ++i) {
        CRegistry reg(CRegistry::kCreate);
        if (!reg.Open(kKey, HKEY_CURRENT_USER, kAccess)) return 5;
        reg[(tag + platform::FromUtf8(std::to_string(i))).c_str()].SetDword(
            static_cast<uint32_t>(i));
        reg[shared.c_str()].SetString(platform::FromUtf8(std::to_string(i)).c_str());
    }
    return 0;
}
