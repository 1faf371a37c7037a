/*
 * Keeps account records in two places at once: plain details as values of the options key, secrets
 * in the secret store. One set of templates serves both multi-account services, led by tables that
 * pair value names with record fields; the JogNote functions do the same by hand for a single
 * account. Reading walks the stored name list and joins each sub-key with its secret, while
 * writing clears both places and then rebuilds them from the given list. Failures of the secret
 * store are gathered during a setter and reported once as it ends.
 */
#include "app/options_accounts.h"

#include <utility>
#include <vector>

#include "app/option_key.h"
#include "app/options_jognote.h"
#include "platform/secret_store.h"

namespace {

using platform::SecretName;
using platform::SecretResult;

// A static inside a function is built at its first use, so the notice can be set even while other
// files' globals are still being initialized.
std::function<void()>& Notice() {
    static std::function<void()> notice;
    return notice;
}

// Where one kind of account lives: the values at the root of the options key, the sub-key of
// the accounts, and which texts of the record go to the settings file and which one to the
// secret service.
template <typename Record>
struct AccountPlaces {
    using Field = std::u16string Record::*;
    // These names are the stored format: once one changes, what was saved under the old name is no
    // longer found.
    const char16_t* activeName;
    const char16_t* nameList;
    const char16_t* folder;
    Field username;
    // One loop over these pairs reads or writes the plain texts. The secret's field must not be
    // listed here, or it would end up in the settings file.
    std::vector<std::pair<const char16_t*, Field>> texts;
    const char16_t* secretValue;
    Field secret;
};

// The vector inside is filled during static initialization, so no global initializer of another
// file may read or write accounts.
const AccountPlaces<CFlickrAuth_C> kFlickr = {
    u"FlickrActiveAccountName",
    u"FlickrAccountNameList",
    u"FlickrAccountList",
    &CFlickrAuth_C::username,
    {{u"FlickrAccount_nsid", &CFlickrAuth_C::nsid},
     {u"FlickrAccount_username", &CFlickrAuth_C::username},
     {u"FlickrAccount_fullname", &CFlickrAuth_C::fullname},
     {u"FlickrAccount_perms", &CFlickrAuth_C::perms}},
    u"FlickrAccount_token",
    &CFlickrAuth_C::token,
};

const AccountPlaces<CLocrAuth_C> kLocr = {
    u"LocrActiveAccountName",
    u"LocrAccountNameList",
    u"LocrAccountList",
    &CLocrAuth_C::username,
    {{u"LocrAccount_username", &CLocrAuth_C::username}},
    u"LocrAccount_password",
    &CLocrAuth_C::password,
};

constexpr char16_t kJogNoteFolder[] = u"JogNote";
// Apart from the account, which forgetting the account clears.
constexpr char16_t kJogNoteServiceFolder[] = u"JogNoteService";

// Collects the failures of one setter, so the user is told once.
class SecretWrites {
  public:
    SecretWrites() : m_store(platform::GetSecretStore()) {}
    // Runs at the end of the setter's scope, after its last write. The notice must not throw: an
    // exception leaving a destructor ends the program.
    ~SecretWrites() {
        if (m_failed && Notice()) Notice()();
    }
    SecretWrites(const SecretWrites&) = delete;
    SecretWrites& operator=(const SecretWrites&) = delete;

    void ClearFolder(const std::u16string& folder) {
        Check(m_store ? m_store->ClearFolder(folder) : SecretResult::kUnavailable);
    }
    // An empty secret is not stored: there is nothing to keep.
    void Store(const SecretName& name, const std::u16string& secret) {
        // Leaves before Check, so an empty password does not count as a failure even when there is
        // no store.
        if (secret.empty()) return;
        // The label is text for people: value FlickrAccount_token of account anna gives "GPS trip
        // suite: FlickrAccount_token (anna)".
        std::u16string label = u"GPS trip suite: " + name.value;
        if (!name.account.empty()) label += u" (" + name.account + u")";
        Check(m_store ? m_store->Store(name, label, secret) : SecretResult::kUnavailable);
    }

  private:
    // A failure sticks; a later success does not hide it.
    void Check(SecretResult result) { m_failed = m_failed || result != SecretResult::kDone; }

    // Null when there is no secret service; both uses test for it and count it as a failure.
    platform::SecretStore* m_store;
    bool m_failed = false;
};

// Without a store the text stays empty, so callers cannot tell an unreachable service from a
// secret that was never saved.
std::u16string LookupSecret(const SecretName& name) {
    std::u16string secret;
    if (platform::SecretStore* store = platform::GetSecretStore()) store->Lookup(name, &secret);
    return secret;
}

// Calls visit(name, account key) for each account of the name list whose key is stored, in the
// list's order, until visit returns false.
template <typename Record, typename Visit>
void VisitStoredAccounts(const AccountPlaces<Record>& places, OptionKey& key, Visit visit) {
    CRegEntry* names = key.Stored(places.nameList);
    // A closed key, a missing list or a value of another type means no accounts, not an error.
    if (!names || !names->IsMultiString()) return;
    for (size_t i = 0; i < names->GetMultiCount(); ++i) {
        const std::u16string name = names->GetItemAt(i);
        OptionKey account(OptionKey::kRead, std::u16string(places.folder) + u"\\" + name);
        // A listed name whose sub-key is missing is passed over, and the walk goes on.
        if (account.IsOpen() && !visit(name, account)) return;
    }
}

// The static list exists once for each Record type, and its reference goes back to the caller. The
// next call clears and refills it, so copy whatever must outlive that call.
template <typename Record>
std::vector<Record>& ReadAccounts(const AccountPlaces<Record>& places, std::u16string& activeName) {
    static std::vector<Record> accounts;
    accounts.clear();
    OptionKey key(OptionKey::kRead);
    activeName = key.ReadText(places.activeName, u"");
    VisitStoredAccounts(places, key, [&](const std::u16string& name, OptionKey& account) {
        // The first stored account stands in for a missing active name, for this result only:
        // nothing is written back. An active name that is stored is returned without checking that
        // its account exists.
        if (activeName.empty()) activeName = name;
        Record record;
        for (const auto& [value, field] : places.texts)
            record.*field = account.ReadText(value, u"");
        record.*places.secret = LookupSecret({places.folder, name, places.secretValue});
        accounts.push_back(std::move(record));
        return true;
    });
    return accounts;
}

// True when an account of exactly that name is stored; no secret is read.
template <typename Record>
bool HasStoredAccount(const AccountPlaces<Record>& places, const std::u16string& name) {
    bool found = false;
    OptionKey key(OptionKey::kRead);
    VisitStoredAccounts(places, key, [&](const std::u16string& stored, OptionKey&) {
        // The visitor returns true to go on, so the walk ends at the first match.
        found = stored == name;
        return !found;
    });
    return found;
}

// User names must differ: two records of one name would share a sub-key, and reading would return
// the later texts twice. The list passed in may be the static one of ReadAccounts, so nothing in
// here may call that function.
template <typename Record>
void WriteAccounts(const AccountPlaces<Record>& places, const std::vector<Record>& accounts,
                   const std::u16string& activeName) {
    // Declared before the key and so destroyed after it: the notice runs when the settings are
    // already closed.
    SecretWrites secrets;
    OptionKey key(OptionKey::kWrite);
    key.WriteText(places.activeName, activeName);
    // Both places are emptied before the loop. Done later, this would remove the new accounts;
    // left out, accounts no longer in the list would keep their texts and secrets.
    key.DeleteSubKey(places.folder);
    secrets.ClearFolder(places.folder);
    CRegEntry& names = key.Entry(places.nameList);
    names.SetMultiString(u"", 0);
    for (const Record& record : accounts) {
        const std::u16string& name = record.*places.username;
        names.SetItemAt(names.GetMultiCount(), name.c_str());
        OptionKey account(OptionKey::kWrite, std::u16string(places.folder) + u"\\" + name);
        for (const auto& [value, field] : places.texts) account.WriteText(value, record.*field);
        secrets.Store({places.folder, name, places.secretValue}, record.*places.secret);
    }
}

}  // namespace

void Opt_SetSecretNotice(std::function<void()> notice) {
    Notice() = std::move(notice);
}

CFlickrAuthList& Opt_GetFlickrAccounts(std::u16string& activeName) {
    return ReadAccounts(kFlickr, activeName);
}

void Opt_SetFlickrActiveAccount(const std::u16string& name) {
    // The check opens and closes its own reading key before the writing key is made.
    if (!HasStoredAccount(kFlickr, name)) return;
    OptionKey key(OptionKey::kWrite);
    key.WriteText(kFlickr.activeName, name);
}

void Opt_SetFlickrAccounts(const CFlickrAuthList& accounts, const std::u16string& activeName) {
    WriteAccounts(kFlickr, accounts, activeName);
}

CLocrAuthList& Opt_GetLocrAccounts(std::u16string& activeName) {
    return ReadAccounts(kLocr, activeName);
}

void Opt_SetLocrAccounts(const CLocrAuthList& accounts, const std::u16string& activeName) {
    WriteAccounts(kLocr, accounts, activeName);
}

void Opt_GetJogNoteAccount(std::u16string& mail, std::u16string& password) {
    {
        // What an older version left in the settings file is dropped, not carried over.
        OptionKey key(OptionKey::kRead);
        key.Delete(u"JogNoteMail");
        key.Delete(u"JogNotePass");
    }
    // The account part is empty because only one JogNote account is remembered.
    mail = LookupSecret({kJogNoteFolder, u"", u"JogNoteMail_EN"});
    password = LookupSecret({kJogNoteFolder, u"", u"JogNotePass_EN"});
}

void Opt_SetJogNoteAccount(const std::u16string& mail, const std::u16string& password) {
    SecretWrites secrets;
    // Clearing comes first because Store skips empty texts: this call alone is what forgets an
    // account.
    secrets.ClearFolder(kJogNoteFolder);
    secrets.Store({kJogNoteFolder, u"", u"JogNoteMail_EN"}, mail);
    secrets.Store({kJogNoteFolder, u"", u"JogNotePass_EN"}, password);
}

JogNoteService Opt_GetJogNoteService() {
    JogNoteService service;
    OptionKey key(OptionKey::kRead);
    service.apiAddress = key.ReadText(u"JogNoteApiUrl", u"");
    service.appCode = key.ReadText(u"JogNoteAppCode", u"");
    service.signingKey = LookupSecret({kJogNoteServiceFolder, u"", u"JogNoteSigningKey"});
    return service;
}

void Opt_SetJogNoteService(const JogNoteService& service) {
    {
        OptionKey key(OptionKey::kWrite);
        key.WriteText(u"JogNoteApiUrl", service.apiAddress);
        key.WriteText(u"JogNoteAppCode", service.appCode);
    }
    // The settings are closed by now, so a notice that reads the options finds the new address and
    // code.
    SecretWrites secrets;
    secrets.ClearFolder(kJogNoteServiceFolder);
    secrets.Store({kJogNoteServiceFolder, u"", u"JogNoteSigningKey"}, service.signingKey);
}

std::u16string Opt_GetJogNoteSiteAddress() {
    return OptionKey(OptionKey::kRead).ReadText(u"JogNoteSiteUrl", u"");
}

void Opt_SetJogNoteSiteAddress(const std::u16string& address) {
    OptionKey(OptionKey::kWrite).WriteText(u"JogNoteSiteUrl", address);
}
