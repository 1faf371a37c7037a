/*
 * Reads and writes the Flickr addresses and API key as named texts through OptionKey, and the
 * shared secret through the platform's secret store. Each getter and setter opens its storage anew
 * and nothing is cached here, so a getter always asks the storage again. The two addresses have
 * built-in defaults, while the key and the secret come back empty when unset.
 */
#include "upload/flickr_settings.h"

#include "app/option_key.h"
#include "platform/secret_store.h"

namespace {

constexpr char16_t kApiAddress[] = u"FlickrApiAddress";
constexpr char16_t kWebAddress[] = u"FlickrWebAddress";
constexpr char16_t kApiKey[] = u"FlickrApiKey";
// Apart from the accounts' folder, which is emptied whenever the accounts are written.
const platform::SecretName kSharedSecret{u"FlickrService", u"", u"FlickrSharedSecret"};

std::u16string ReadText(const char16_t* name, const std::u16string& byDefault) {
    return OptionKey(OptionKey::kRead).ReadNonEmptyText(name, byDefault);
}

void WriteText(const char16_t* name, const std::u16string& text) {
    OptionKey key(OptionKey::kWrite);
    key.WriteText(name, text);
}

}  // namespace

std::u16string Opt_GetFlickrApiAddress() {
    return ReadText(kApiAddress, u"https://api.flickr.com");
}

void Opt_SetFlickrApiAddress(const std::u16string& address) {
    WriteText(kApiAddress, address);
}

std::u16string Opt_GetFlickrWebAddress() {
    return ReadText(kWebAddress, u"https://www.flickr.com");
}

void Opt_SetFlickrWebAddress(const std::u16string& address) {
    WriteText(kWebAddress, address);
}

std::u16string Opt_GetFlickrApiKey() {
    return ReadText(kApiKey, u"");
}

void Opt_SetFlickrApiKey(const std::u16string& key) {
    WriteText(kApiKey, key);
}

std::u16string Opt_GetFlickrSharedSecret() {
    std::u16string secret;
    platform::SecretStore* store = platform::GetSecretStore();
    // Every outcome but kDone empties the text, so no store, no entry and a failed lookup look the
    // same to the caller.
    if (!store || store->Lookup(kSharedSecret, &secret) != platform::SecretResult::kDone)
        secret.clear();
    return secret;
}

bool Opt_SetFlickrSharedSecret(const std::u16string& secret) {
    platform::SecretStore* store = platform::GetSecretStore();
    // The store is tested first: without one the answer is false and Store is not called.
    return store && store->Store(kSharedSecret, u"Flickr shared secret", secret) ==
                        platform::SecretResult::kDone;
}
