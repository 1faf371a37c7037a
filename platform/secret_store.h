// Secrets (passwords, access tokens) kept out of the settings file, in the desktop's secret
// service. The core sees only this interface; the program installs the libsecret store of
// platform/secret at start-up. Without a store nothing can be kept, and callers say so.
#pragma once

#include <string>

namespace platform {

// What a secret is filed under: the group it belongs to (such as "FlickrAccountList"), the
// account inside it ("" where there is none) and the setting it stands for
// ("FlickrAccount_token").
struct SecretName {
    std::u16string folder;
    std::u16string account;
    std::u16string value;
};

enum class SecretResult {
    kDone,
    kNotFound,     // a lookup found nothing
    kUnavailable,  // no secret service answers, or it refused
};

class SecretStore {
  public:
    virtual ~SecretStore() = default;
    // Replaces what is filed under the name. The label is what the desktop's keyring manager
    // shows for it.
    virtual SecretResult Store(const SecretName& name, const std::u16string& label,
                               const std::u16string& secret) = 0;
    virtual SecretResult Lookup(const SecretName& name, std::u16string* secret) = 0;
    // Removes every secret of the group; kDone also when there was none.
    virtual SecretResult ClearFolder(const std::u16string& folder) = 0;
};

// The store in use (null until one is installed); the caller keeps it alive.
void SetSecretStore(SecretStore* store);
SecretStore* GetSecretStore();

}  // namespace platform
