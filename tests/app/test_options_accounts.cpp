/*
 * Checks that Flickr, locr and JogNote accounts survive a round trip through the options while
 * their secrets stay out of the settings file. Plain Flickr and locr fields go under one settings
 * key per account, next to a list of names; tokens, passwords and the JogNote mail go to the
 * secret store. The tests write through the setters, then compare what the getters return with
 * what the settings file and the secret store hold. A counter on the secret notice shows how often
 * the user is told that a secret could not be kept.
 */
#include "app/options_accounts.h"

#include <gtest/gtest.h>

#include <string>

#include "app/options_jognote.h"
#include "app/options_store.h"
#include "platform/settings_key.h"
#include "tests/app/options_fixture.h"

namespace {

// Every field but perms carries the name and differs from the others, so mixed-up fields or
// accounts show: the token for ann is token-ann.
CFlickrAuth_C Flickr(const std::u16string& name) {
    return {u"nsid-" + name, name, u"Full " + name, u"token-" + name, u"write"};
}

bool AccountKeyExists(const std::u16string& folder, const std::u16string& name) {
    return platform::SettingsKey::Exists(platform::SettingsRoot::User,
                                         Opt_GetKeyPath() + u"\\" + folder + u"\\" + name);
}

// Adds a count of secret notices to the options fixture. The callback captures this, so TearDown
// has to remove it before the test object is destroyed.
class AccountsTest : public OptionsTest {
  protected:
    void SetUp() override {
        OptionsTest::SetUp();
        Opt_SetSecretNotice([this] { ++notices_; });
    }
    void TearDown() override {
        Opt_SetSecretNotice(nullptr);
        OptionsTest::TearDown();
    }

    // Whether a secret shows in the settings file as sqlite3 dumps it: as text, or as UTF-16 in
    // a value of bytes.
    void ExpectNotInSettingsFile(const std::string& secret) {
        const std::string dump = Sql(".dump");
        EXPECT_EQ(dump.find(HexOfText(secret)), std::string::npos) << secret;
        EXPECT_EQ(dump.find(secret), std::string::npos) << secret;
    }

    int notices_ = 0;
};

TEST_F(AccountsTest, FlickrAccountsRoundTripWithTheTokenInTheSecretServiceOnly) {
    Opt_SetFlickrAccounts({Flickr(u"ann"), Flickr(u"bob")}, u"bob");
    std::u16string active;
    const CFlickrAuthList& accounts = Opt_GetFlickrAccounts(active);
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(active, u"bob");
    EXPECT_EQ(accounts[0].nsid, u"nsid-ann");
    EXPECT_EQ(accounts[0].username, u"ann");
    EXPECT_EQ(accounts[0].fullname, u"Full ann");
    EXPECT_EQ(accounts[0].token, u"token-ann");
    EXPECT_EQ(accounts[0].perms, u"write");
    EXPECT_EQ(accounts[1].token, u"token-bob");
    // The whole map is compared, so a token stored here under any name would fail the test. The
    // number before each colon is the type of the stored value.
    EXPECT_EQ(Stored("FlickrAccountList\\ann"),
              (std::map<std::string, std::string>{{"FlickrAccount_nsid", "1:nsid-ann"},
                                                  {"FlickrAccount_username", "1:ann"},
                                                  {"FlickrAccount_fullname", "1:Full ann"},
                                                  {"FlickrAccount_perms", "1:write"}}));
    ExpectNotInSettingsFile("token-ann");
    EXPECT_EQ(notices_, 0);
}

TEST_F(AccountsTest, NamesWithoutAnAccountKeyAreSkippedAndTheFirstFoundBecomesActive) {
    Opt_SetFlickrAccounts({Flickr(u"ann"), Flickr(u"bob")}, u"");
    // Only the account's key goes. The stored name list still names ann, and the getter has to
    // pass over that entry.
    platform::SettingsKey::DeleteTree(platform::SettingsRoot::User,
                                      Opt_GetKeyPath() + u"\\FlickrAccountList\\ann");
    std::u16string active;
    const CFlickrAuthList& accounts = Opt_GetFlickrAccounts(active);
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].username, u"bob");
    EXPECT_EQ(active, u"bob");

    // A name list that is no list gives no accounts.
    WriteRawText("FlickrAccountNameList", "bob");
    EXPECT_TRUE(Opt_GetFlickrAccounts(active).empty());
}

// Choosing the active account by name: an exact name of a stored account only; the accounts
// and their tokens stay, even while the secret service is away, and no secret is read for it.
TEST_F(AccountsTest, ActiveFlickrAccountByName) {
    Opt_SetFlickrAccounts({Flickr(u"ann"), Flickr(u"bob")}, u"ann");
    secrets_.available = false;
    // The cases build on one another: bob becomes active, then Ann (wrong case) and carl (no such
    // account) leave bob in place, and ann takes over last.
    for (const auto& [name, active] : {std::pair{u"bob", u"bob"}, std::pair{u"Ann", u"bob"},
                                       std::pair{u"carl", u"bob"}, std::pair{u"ann", u"ann"}}) {
        // Taken right before the setter and compared right after it, so that lookups made by the
        // getter further down do not count.
        const int lookups = secrets_.lookups;
        Opt_SetFlickrActiveAccount(name);
        EXPECT_EQ(secrets_.lookups, lookups);
        std::u16string stored;
        EXPECT_EQ(Opt_GetFlickrAccounts(stored).size(), 2u);
        EXPECT_EQ(stored, std::u16string(active));
    }
    secrets_.available = true;
    std::u16string stored;
    // Had the setter written the accounts again while the service was away, bob's token would be
    // lost by now.
    EXPECT_EQ(Opt_GetFlickrAccounts(stored)[1].token, u"token-bob");
    EXPECT_EQ(notices_, 0);
}

TEST_F(AccountsTest, SavingReplacesEveryStoredAccountAndItsSecrets) {
    Opt_SetFlickrAccounts({Flickr(u"a"), Flickr(u"b"), Flickr(u"c"), Flickr(u"d"), Flickr(u"e")},
                          u"a");
    // Drops the first, the middle and the last of five accounts, so a clean-up that skips entries
    // while it deletes would leave a key behind.
    Opt_SetFlickrAccounts({Flickr(u"b"), Flickr(u"d")}, u"d");
    for (const char16_t* gone : {u"a", u"c", u"e"}) {
        EXPECT_FALSE(AccountKeyExists(u"FlickrAccountList", gone));
        EXPECT_EQ(secrets_.secrets.count({u"FlickrAccountList", gone, u"FlickrAccount_token"}), 0u);
    }
    EXPECT_TRUE(AccountKeyExists(u"FlickrAccountList", u"d"));
    // One token each for b and d; a higher count would mean secrets left from the first save.
    EXPECT_EQ(secrets_.secrets.size(), 2u);

    Opt_SetFlickrAccounts({}, u"");
    // Filled beforehand to show that the getter clears the active name when there are no accounts.
    std::u16string active = u"x";
    EXPECT_TRUE(Opt_GetFlickrAccounts(active).empty());
    EXPECT_EQ(active, u"");
    EXPECT_EQ(Stored()["FlickrAccountNameList"], "7:");  // an empty list
    EXPECT_FALSE(AccountKeyExists(u"FlickrAccountList", u"d"));
    EXPECT_TRUE(secrets_.secrets.empty());
}

TEST_F(AccountsTest, LocrPasswordsGoToTheSecretServiceOnly) {
    Opt_SetLocrAccounts({{u"ann", u"pw-ann-1"}, {u"bob", u"pw-bob-2"}}, u"ann");
    std::u16string active;
    const CLocrAuthList& accounts = Opt_GetLocrAccounts(active);
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(active, u"ann");
    EXPECT_EQ(accounts[1].username, u"bob");
    EXPECT_EQ(accounts[1].password, u"pw-bob-2");
    EXPECT_EQ(Stored("LocrAccountList\\bob"),
              (std::map<std::string, std::string>{{"LocrAccount_username", "1:bob"}}));
    ExpectNotInSettingsFile("pw-bob-2");
}

TEST_F(AccountsTest, WithoutASecretServiceNothingIsKeptInTheClearAndTheUserIsTold) {
    secrets_.available = false;
    Opt_SetFlickrAccounts({Flickr(u"ann"), Flickr(u"bob")}, u"ann");
    EXPECT_EQ(notices_, 1);  // once for the whole list
    Opt_SetLocrAccounts({{u"ann", u"pw-ann-1"}}, u"ann");
    Opt_SetJogNoteAccount(u"ann@example.org", u"jog-pw-3");
    // One notice for Flickr, one for locr and one for JogNote, whose mail and password are two
    // secrets but lead to a single notice.
    EXPECT_EQ(notices_, 3);
    for (const char* secret : {"token-ann", "token-bob", "pw-ann-1", "ann@example.org", "jog-pw-3"})
        ExpectNotInSettingsFile(secret);

    // The accounts stay, without their secrets.
    std::u16string active;
    const CFlickrAuthList& accounts = Opt_GetFlickrAccounts(active);
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].token, u"");

    // No secret store installed at all is the same.
    platform::SetSecretStore(nullptr);
    Opt_SetLocrAccounts({{u"ann", u"pw-ann-1"}}, u"ann");
    EXPECT_EQ(notices_, 4);
    ExpectNotInSettingsFile("pw-ann-1");
}

TEST_F(AccountsTest, JogNoteAccountRoundTripsAndDropsWhatOlderVersionsKept) {
    Opt_SetJogNoteAccount(u"ann@example.org", u"jog-pw-3");
    std::u16string mail, password;
    Opt_GetJogNoteAccount(mail, password);
    EXPECT_EQ(mail, u"ann@example.org");
    EXPECT_EQ(password, u"jog-pw-3");
    ExpectNotInSettingsFile("ann@example.org");
    ExpectNotInSettingsFile("jog-pw-3");

    Opt_SetJogNoteAccount(u"", u"");  // forget it
    Opt_GetJogNoteAccount(mail, password);
    EXPECT_EQ(mail + password, u"");
    EXPECT_TRUE(secrets_.secrets.empty());

    // Creates the options key, which the raw rows below need; the JogNote account itself leaves
    // its mail and password out of the settings.
    Opt_SetDistanceUnit(0);
    WriteRawText("JogNoteMail", "old@example.org");
    WriteRawText("JogNotePass", "old-pw");
    // The getter does not return the plain values and deletes them as well, which the count of
    // stored names confirms.
    Opt_GetJogNoteAccount(mail, password);
    EXPECT_EQ(mail + password, u"");
    EXPECT_EQ(Stored().count("JogNoteMail") + Stored().count("JogNotePass"), 0u);
    EXPECT_EQ(notices_, 0);
}

// The service's key is a secret of its own: forgetting the account keeps it, and without it
// the service is not set up.
TEST_F(AccountsTest, JogNoteServiceKeepsItsKeyInTheSecretServiceOnly) {
    EXPECT_FALSE(Opt_GetJogNoteService().IsSetUp());
    Opt_SetJogNoteService({u"https://api.example.org", u"c0de", u"key-0123"});
    Opt_SetJogNoteAccount(u"", u"");
    const JogNoteService service = Opt_GetJogNoteService();
    EXPECT_EQ(service.apiAddress, u"https://api.example.org");
    EXPECT_EQ(service.appCode, u"c0de");
    EXPECT_EQ(service.signingKey, u"key-0123");
    EXPECT_TRUE(service.IsSetUp());
    ExpectNotInSettingsFile("key-0123");

    // Address and code alone do not make the service set up. Reading without the secret service
    // gives no notice; the notices in the tests above come from saving.
    secrets_.available = false;
    EXPECT_FALSE(Opt_GetJogNoteService().IsSetUp());
    EXPECT_EQ(notices_, 0);
}

}  // namespace
