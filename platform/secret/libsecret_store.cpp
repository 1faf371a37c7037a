/*
 * Keeps secrets in the desktop's secret service through libsecret's synchronous calls, which block
 * the calling thread until the service answers. Names are converted to UTF-8 and passed as
 * attribute pairs under the one schema. Store and Lookup give all three attributes and so address
 * a single setting, while ClearFolder gives the folder alone and so matches the whole group.
 * Checked turns the GError of each call into the result and frees it.
 */
#include "platform/secret/libsecret_store.h"

#include <libsecret/secret.h>

#include <string>

#include "platform/utf16.h"

namespace platform {
namespace {

// Items of both programs carry this schema name, so lookups never match another program's.
const SecretSchema* Schema() {
    // Items are found again by this schema name and these attribute names: changing one would put
    // secrets already stored out of reach of Lookup and ClearFolder.
    static const SecretSchema schema = {"gps-trip-suite.Setting",
                                        SECRET_SCHEMA_NONE,
                                        {
                                            {"folder", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"value", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        },
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// Turns a libsecret failure into the result: any error means the service did not do it.
SecretResult Checked(GError* error, SecretResult ok) {
    if (!error) return ok;
    g_error_free(error);
    return SecretResult::kUnavailable;
}

}  // namespace

SecretResult LibsecretStore::Store(const SecretName& name, const std::u16string& label,
                                   const std::u16string& secret) {
    const std::string folder = ToUtf8(name.folder), account = ToUtf8(name.account),
                      value = ToUtf8(name.value), text = ToUtf8(label), password = ToUtf8(secret);
    GError* error = nullptr;
    // The attribute list is variadic and must end with nullptr. The converted strings are held in
    // locals so that their c_str() pointers stay valid during the call.
    const gboolean stored = secret_password_store_sync(
        Schema(), SECRET_COLLECTION_DEFAULT, text.c_str(), password.c_str(), nullptr, &error,
        "folder", folder.c_str(), "account", account.c_str(), "value", value.c_str(), nullptr);
    const SecretResult result = Checked(error, SecretResult::kDone);
    // A false return counts as a failure even when no error was set.
    return stored ? result : SecretResult::kUnavailable;
}

SecretResult LibsecretStore::Lookup(const SecretName& name, std::u16string* secret) {
    const std::string folder = ToUtf8(name.folder), account = ToUtf8(name.account),
                      value = ToUtf8(name.value);
    GError* error = nullptr;
    gchar* found =
        secret_password_lookup_sync(Schema(), nullptr, &error, "folder", folder.c_str(), "account",
                                    account.c_str(), "value", value.c_str(), nullptr);
    // Cleared first, so a lookup that fails or finds nothing leaves an empty text and not the
    // caller's old one. The pointer must not be null.
    secret->clear();
    if (found) {
        *secret = FromUtf8(found);
        // Unlike g_free, this wipes the password from memory before releasing it.
        secret_password_free(found);
    }
    // An error outranks the missing result: kNotFound is given when the service answered without
    // an error and had no match.
    return Checked(error, found ? SecretResult::kDone : SecretResult::kNotFound);
}

SecretResult LibsecretStore::ClearFolder(const std::u16string& folder) {
    const std::string group = ToUtf8(folder);
    GError* error = nullptr;
    // The return value is left aside because it is also false when there was nothing to remove,
    // which counts as done; the error alone decides.
    secret_password_clear_sync(Schema(), nullptr, &error, "folder", group.c_str(), nullptr);
    return Checked(error, SecretResult::kDone);
}

}  // namespace platform
