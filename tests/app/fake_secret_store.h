// A secret service in memory, which can also play one that is not running.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/secret_store.h"

// Keeps secrets in a map keyed by folder, account and value, so that storing under the same name
// replaces the old secret. Tests may fill or inspect the map directly. Clearing available makes
// the operations report kUnavailable while the stored secrets stay as they are.
class FakeSecretStore : public platform::SecretStore {
  public:
    using Key = std::tuple<std::u16string, std::u16string, std::u16string>;

    bool available = true;
    std::map<Key, std::u16string> secrets;
    int lookups = 0;

    platform::SecretResult Store(const platform::SecretName& name, const std::u16string&,
                                 const std::u16string& secret) override {
        if (!available) return platform::SecretResult::kUnavailable;
        secrets[{name.folder, name.account, name.value}] = secret;
        return platform::SecretResult::kDone;
    }
    platform::SecretResult Lookup(const platform::SecretName& name,
                                  std::u16string* secret) override {
        // Counted before the availability check, so failed lookups count too.
        ++lookups;
        // Emptied first, so no failure leaves an earlier secret in the caller's string.
        secret->clear();
        if (!available) return platform::SecretResult::kUnavailable;
        auto found = secrets.find({name.folder, name.account, name.value});
        if (found == secrets.end()) return platform::SecretResult::kNotFound;
        *secret = found->second;
        return platform::SecretResult::kDone;
    }
    platform::SecretResult ClearFolder(const std::u16string& folder) override {
        if (!available) return platform::SecretResult::kUnavailable;
        // erase returns the following iterator, which keeps the loop valid after a removal.
        for (auto it = secrets.begin(); it != secrets.end();)
            it = std::get<0>(it->first) == folder ? secrets.erase(it) : std::next(it);
        return platform::SecretResult::kDone;
    }
};
