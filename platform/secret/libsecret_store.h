// The desktop's secret service (the freedesktop.org Secret Service over the session bus),
// through libsecret. Secrets go to the default collection (the user's login keyring).
#pragma once

#include "platform/secret_store.h"

namespace platform {

class LibsecretStore : public SecretStore {
  public:
    SecretResult Store(const SecretName& name, const std::u16string& label,
                       const std::u16string& secret) override;
    SecretResult Lookup(const SecretName& name, std::u16string* secret) override;
    SecretResult ClearFolder(const std::u16string& folder) override;
};

}  // namespace platform
