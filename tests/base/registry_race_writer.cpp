// Helper of the registry tests: one of two programs that write to the same options key at the
// same time. Usage: registry_race_writer TAG PEER COUNT SHARED_NAME
// Announces itself, waits until its peer has done the same, then writes COUNT values of its own
// ("<TAG><i>" = i) and SHARED_NAME = i, each through a CRegistry of its own, as the programs'
// option setters do, keeping in step with its peer.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "base/registry.h"
#include "platform/utf16.h"

namespace {

const char16_t kKey[] = u"Software\\Vantoro-Ruve Applications\\gpsSorvel\\OptionsSetting";
constexpr uint32_t kAccess = KEY_QUERY_VALUE | KEY_SET_VALUE;

// Waits until the value exists; false after a minute, which only a peer that died would take.
bool WaitForValue(const std::u16string& name) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        CRegistry reg;
        if (reg.Open(kKey, HKEY_CURRENT_USER, kAccess) && reg[name.c_str()].Exists()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        usleep(1000);
    }
}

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
    if (!WaitForValue(u"Ready" + peer)) return 4;
    for (int i = 0; i < count; ++i) {
        // At most one write ahead of the peer, so the two really write at the same time
        // however the machine schedules them.
        if (i > 0 && !WaitForValue(peer + platform::FromUtf8(std::to_string(i - 1)))) return 4;
        CRegistry reg(CRegistry::kCreate);
        if (!reg.Open(kKey, HKEY_CURRENT_USER, kAccess)) return 5;
        reg[(tag + platform::FromUtf8(std::to_string(i))).c_str()].SetDword(
            static_cast<uint32_t>(i));
        reg[shared.c_str()].SetString(platform::FromUtf8(std::to_string(i)).c_str());
    }
    return 0;
}
