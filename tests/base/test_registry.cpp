/*
 * Tests CRegistry and CRegEntry, a registry interface with cached entries over the settings store.
 * Opening a key loads its values into entries; setting or deleting an entry changes the cache and,
 * when there is a key to write to, the store as well. The tests therefore look from two sides:
 * through the entries, and through Stored, which reads the store directly. The fixture gives each
 * of its tests its own files, and where loading is to be checked a second CRegistry opens the
 * path. The last test runs two writer processes against one settings file.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/registry.h"
#include "platform/settings_files.h"
#include "platform/settings_key.h"
#include "platform/utf16.h"
#include "tests/support/test_files.h"

// POSIX leaves this declaration to the program; the two-process test copies its environment from
// here.
extern char** environ;

namespace {

const char16_t kOptions[] = u"Software\\Vantoro-Ruve Applications\\gpsSorvel\\OptionsSetting";
constexpr uint32_t kAccess = KEY_QUERY_VALUE | KEY_SET_VALUE;

// A null text turns into a visible marker, so it cannot pass for an empty string in a comparison.
std::string Narrow(const char16_t* text) {
    return platform::ToUtf8(text ? text : u"<null>");
}

// Each test gets a settings database of its own.
class RegistryTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::UseSettingsFiles(tmp_.File("settings.db"), tmp_.File("installation.ini"));
    }
    void TearDown() override { platform::UseSettingsFiles("", ""); }

    // What the store holds for a value, bypassing every cache: "" when it is not there.
    static std::string Stored(const char16_t* path, const char16_t* name,
                              uint32_t* type = nullptr) {
        std::vector<platform::SettingsValue> values;
        auto key =
            platform::SettingsKey::Open(platform::SettingsRoot::User, path, KEY_QUERY_VALUE, false);
        // A missing key and a missing value both give an empty string, and type then keeps
        // whatever it held.
        if (!key || !key->ReadValues(values)) return "";
        for (const auto& v : values) {
            if (v.name == name) {
                if (type) *type = v.type;
                return v.data;
            }
        }
        return "";
    }

    testsupport::TempFolder tmp_;
};

// Builds the bytes the store keeps for text: each 16-bit unit with its low byte first and no
// terminator added. The character 3 (0x33) with a NUL becomes 33 00 00 00.
std::string Utf16Data(std::u16string_view text) {
    std::string data;
    for (char16_t c : text) {
        data.push_back(static_cast<char>(c & 0xFF));
        data.push_back(static_cast<char>(c >> 8));
    }
    return data;
}

}  // namespace

TEST_F(RegistryTest, MissingValueReadsEmptyAndDoesNotExist) {
    CRegistry reg(CRegistry::kCreate);
    ASSERT_TRUE(reg.Open(kOptions, HKEY_CURRENT_USER, kAccess));
    // Looking up a name makes an entry even when the key has no such value, so the reference can
    // be used and simply reads as empty.
    CRegEntry& entry = reg[u"DistanceUnit"];
    EXPECT_FALSE(entry.Exists());
    EXPECT_EQ(entry.GetType(), REG_NONE);
    EXPECT_EQ(Narrow(entry.GetString()), "");
    EXPECT_EQ(entry.GetDword(), 0u);
    EXPECT_EQ(entry.GetMultiCount(), 0u);
    EXPECT_EQ(&reg[u"distanceunit"], &entry);  // the same entry, found without case
}

TEST_F(RegistryTest, ValuesOfEveryTypeReachTheStoreAndLoadBack) {
    const unsigned char bytes[] = {1, 2, 0, 255};
    const char16_t list[] = u"COM3\0COM4\0";  // two strings and the list's final NUL
    {
        CRegistry reg(CRegistry::kCreate);
        ASSERT_TRUE(reg.Open(kOptions, HKEY_CURRENT_USER, kAccess));
        reg[u"GPSComPort"].SetString(u"3");
        reg[u"Baud"].SetDword(921600);
        reg[u"Blob"].SetBinary(bytes, sizeof bytes);
        // The count covers every unit: two strings of 4 with their NULs and the final NUL, 5 + 5 +
        // 1 = 11.
        reg[u"Ports"].SetMultiString(list, 11);
        reg[u"Nothing"].SetBinary(bytes, 0);  // a count of 0 sets nothing
        EXPECT_FALSE(reg[u"Nothing"].Exists());
    }
    uint32_t type = 0;
    // The terminator is stored with the text, hence two units for one character.
    EXPECT_EQ(Stored(kOptions, u"GPSComPort", &type), Utf16Data(std::u16string(u"3\0", 2)));
    EXPECT_EQ(type, uint32_t(REG_SZ));
    EXPECT_EQ(Stored(kOptions, u"Baud", &type), std::string("\x00\x10\x0E\x00", 4));
    EXPECT_EQ(type, uint32_t(REG_DWORD));

    // A new object has an empty cache, so what it shows was loaded from the store. The path
    // differs in case from the one written.
    CRegistry reg;
    ASSERT_TRUE(reg.Open(u"SOFTWARE\\vantoro-ruve applications\\GPSSORVEL\\optionssetting",
                         HKEY_CURRENT_USER, kAccess));
    CRegEntry& port = reg[u"gpscomport"];
    EXPECT_TRUE(port.Exists());
    // The entry keeps the spelling under which the value was stored, not the one used to look it
    // up.
    EXPECT_EQ(Narrow(port.GetName()), "GPSComPort");
    EXPECT_EQ(Narrow(port.GetString()), "3");
    EXPECT_EQ(reg[u"baud"].GetType(), REG_DWORD);
    EXPECT_EQ(reg[u"baud"].GetDword(), 921600u);
    unsigned char read[8] = {};
    EXPECT_EQ(reg[u"Blob"].GetBinaryLength(), 4u);
    // At most the 3 bytes asked for are copied. The fourth source byte is 255, so the zero in
    // read[3] shows that nothing was written behind them.
    EXPECT_EQ(reg[u"Blob"].GetBinary(read, 3), 3u);
    EXPECT_EQ(std::memcmp(read, bytes, 3), 0);
    EXPECT_EQ(read[3], 0);
    ASSERT_EQ(reg[u"Ports"].GetMultiCount(), 2u);
    EXPECT_EQ(Narrow(reg[u"Ports"].GetItemAt(1)), "COM4");
    EXPECT_FALSE(reg[u"Nothing"].Exists());
}

TEST_F(RegistryTest, EveryTypeHasATextForm) {
    CRegEntry entry;  // belongs to no key: sets only the cache
    entry.SetDword(4294967295u);
    EXPECT_EQ(Narrow(entry.GetString()), "4294967295");
    const char bytes[] = {'4', 0, '2', 0, '7'};  // the odd last byte fills no unit
    entry.SetBinary(bytes, 5);
    EXPECT_EQ(Narrow(entry.GetString()), "42");
    entry.SetMultiString(u"a\0bc\0", 6);
    const char16_t* text = entry.GetString();
    EXPECT_EQ(std::u16string(text, 5), std::u16string(u"a\0bc\0", 5));  // reads as "a"
    EXPECT_EQ(entry.GetBinaryLength(), 0u);  // no bytes left over from the earlier type
}

TEST_F(RegistryTest, TextsAndBytesReadAsUnsignedNumbersInBaseZero) {
    struct Case {
        const char16_t* text;
        uint32_t number;
    };
    // Parsing picks the base from the prefix, as strtoul does with base 0: 0x is hexadecimal, a
    // leading 0 octal. It stops at the first character that does not fit, so 08 gives 0 and 12abc
    // gives 12. A minus wraps around in 32 bits, -2 becoming 0xFFFFFFFE, while a size beyond 32
    // bits gives 0xFFFFFFFF, even with a minus.
    const Case cases[] = {
        {u"42", 42},
        {u"  \t7", 7},
        {u"+5", 5},
        {u"0x1F", 31},
        {u"0X1f", 31},
        {u"017", 15},
        {u"08", 0},
        {u"0x", 0},
        {u"12abc", 12},
        {u"abc", 0},
        {u"", 0},
        {u"-1", 0xFFFFFFFFu},
        {u"-2", 0xFFFFFFFEu},
        {u"4294967295", 0xFFFFFFFFu},
        {u"4294967296", 0xFFFFFFFFu},
        {u"-99999999999", 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        CRegEntry text;
        text.SetString(c.text);
        EXPECT_EQ(text.GetDword(), c.number) << Narrow(c.text);
        std::string units = Utf16Data(c.text);
        CRegEntry bytes;
        bytes.SetBinary(units.data(), units.size());
        if (!units.empty()) {
            EXPECT_EQ(bytes.GetDword(), c.number) << Narrow(c.text);
        }
    }
    CRegEntry list;
    list.SetMultiString(u"7\0\0", 3);
    // A string list has no value as a number, even when its first string is one.
    EXPECT_EQ(list.GetDword(), 0u);
}

TEST_F(RegistryTest, LongTextsAreWrittenWholeButCachedCutAndDataPastTheBufferIsNotLoaded) {
    const std::u16string whole(3000, u'x');
    {
        CRegistry reg(CRegistry::kCreate);
        ASSERT_TRUE(reg.Open(kOptions, HKEY_CURRENT_USER, kAccess));
        reg[u"Long"].SetString(whole.c_str());
        EXPECT_EQ(std::u16string(reg[u"Long"].GetString()).size(), 2047u);
        // 1023 units and a terminator fill the 2048-byte buffer of a load exactly.
        reg[u"Fits"].SetString(std::u16string(1023, u'f').c_str());
        // With its terminator this is 1025 units or 2050 bytes, 2 more than the load buffer holds.
        reg[u"TooBig"].SetString(std::u16string(1024, u't').c_str());
        // Names have a limit as well: 7 + 252 = 259 characters load, 260 do not.
        reg[(u"Name259" + std::u16string(252, u'n')).c_str()].SetString(u"1");
        reg[(u"Name260" + std::u16string(253, u'n')).c_str()].SetString(u"1");
    }
    EXPECT_EQ(Stored(kOptions, u"Long"), Utf16Data(whole) + std::string(2, '\0'));

    CRegistry reg;
    ASSERT_TRUE(reg.Open(kOptions, HKEY_CURRENT_USER, kAccess));
    EXPECT_FALSE(reg[u"Long"].Exists());
    EXPECT_TRUE(reg[u"Fits"].Exists());
    EXPECT_EQ(std::u16string(reg[u"Fits"].GetString()).size(), 1023u);
    EXPECT_FALSE(reg[u"TooBig"].Exists());
    EXPECT_TRUE(reg[(u"Name259" + std::u16string(252, u'n')).c_str()].Exists());
    EXPECT_FALSE(reg[(u"Name260" + std::u16string(253, u'n')).c_str()].Exists());
}

TEST_F(RegistryTest, ReopeningTheSamePathKeepsEntriesAnotherPathForgetsThem) {
    const char16_t kOther[] = u"Software\\Vantoro-Ruve Applications\\Kalvermont\\OptionsSetting";
    {
        CRegistry other(CRegistry::kCreate);
        ASSERT_TRUE(other.Open(kOther, HKEY_CURRENT_USER, kAccess));
    }
    CRegistry reg(CRegistry::kCreate);
    ASSERT_TRUE(reg.Open(kOptions, HKEY_CURRENT_USER, kAccess));
    // The reference is taken while the key is open and stays good across Close, which ends access
    // to the store but leaves the entries in place.
    CRegEntry& cached = reg[u"OnlyInCache"];
    reg.Close();
    cached.SetString(u"kept");  // no open key: the cache alone changes
    EXPECT_TRUE(cached.Exists());
    EXPECT_EQ(Stored(kOptions, u"OnlyInCache"), "");

    ASSERT_TRUE(reg.Open(u"software\\VANTORO-RUVE APPLICATIONS\\gpssorvel\\optionssetting",
                         HKEY_CURRENT_USER, kAccess));
    // Paths are compared without case, so this counts as the same key and the unsaved entry
    // survives.
    EXPECT_EQ(&reg[u"OnlyInCache"], &cached);
    EXPECT_EQ(Narrow(reg[u"OnlyInCache"].GetString()), "kept");

    // Another path empties the cache, so cached must not be used from here on.
    ASSERT_TRUE(reg.Open(kOther, HKEY_CURRENT_USER, kAccess));
    EXPECT_FALSE(reg[u"OnlyInCache"].Exists());
}

TEST_F(RegistryTest, OpenWithoutCreateFailsOnAMissingKeyButRemembersThePath) {
    CRegistry reg;
    EXPECT_FALSE(reg.Open(kOptions, HKEY_CURRENT_USER, kAccess));
    EXPECT_FALSE(CRegistry::KeyExists(kOptions, HKEY_CURRENT_USER));
    reg[u"DistanceUnit"].SetString(u"1");  // nowhere to write it
    EXPECT_TRUE(reg[u"DistanceUnit"].Exists());

    CRegistry creating(CRegistry::kCreate);
    ASSERT_TRUE(creating.Open(kOptions, HKEY_CURRENT_USER, kAccess));
    EXPECT_TRUE(CRegistry::KeyExists(u"Software\\Vantoro-Ruve Applications", HKEY_CURRENT_USER));
    // The value set before the key existed is not caught up later: making the key through another
    // object leaves it empty.
    EXPECT_EQ(Stored(kOptions, u"DistanceUnit"), "");
    // The remembered path is the one reopened.
    ASSERT_TRUE(reg.Open(kOptions, HKEY_CURRENT_USER, kAccess));
    reg[u"DistanceUnit"].SetString(u"2");
    EXPECT_EQ(Stored(kOptions, u"DistanceUnit"), Utf16Data(std::u16string(u"2\0", 2)));
}

TEST_F(RegistryTest, OpenPerAccessWritesThroughAClosedKeyAndNoCacheReadsFresh) {
    CRegistry perAccess(CRegistry::kCreate | CRegistry::kOpenPerAccess);
    ASSERT_TRUE(perAccess.Open(kOptions, HKEY_CURRENT_USER, kAccess));
    EXPECT_FALSE(perAccess.SubKeyExists(u""));  // closed between operations
    // Each set or delete opens the key for its own duration and closes it again.
    perAccess[u"LatLongUnit"].SetString(u"1");
    EXPECT_EQ(Stored(kOptions, u"LatLongUnit"), Utf16Data(std::u16string(u"1\0", 2)));
    EXPECT_TRUE(perAccess[u"LatLongUnit"].Delete());
    EXPECT_EQ(Stored(kOptions, u"LatLongUnit"), "");

    CRegistry cached, fresh(CRegistry::kNoCache);
    // Both objects open before the language is written, so the one with a cache has loaded the key
    // without it and goes on reading an empty text, while kNoCache asks the store again.
    ASSERT_TRUE(cached.Open(kOptions, HKEY_CURRENT_USER, kAccess));
    ASSERT_TRUE(fresh.Open(kOptions, HKEY_CURRENT_USER, kAccess));
    EXPECT_FALSE(fresh[u"DisplayLanguage"].Exists());
    {
        CRegistry planner;  // the other program sets the language
        ASSERT_TRUE(planner.Open(kOptions, HKEY_CURRENT_USER, kAccess));
        planner[u"DisplayLanguage"].SetString(u"1031");
    }
    EXPECT_EQ(Narrow(fresh[u"DisplayLanguage"].GetString()), "1031");
    EXPECT_TRUE(fresh[u"DisplayLanguage"].Exists());
    EXPECT_EQ(Narrow(cached[u"DisplayLanguage"].GetString()), "");
}

TEST_F(RegistryTest, DeleteKeyRemovesTheWholeTreeAndNothingBeside) {
    // Opening the deep path makes B and C on the way. The key AB is the neighbour whose path
    // begins with the same text as A; deleting by plain prefix would take it too.
    const char16_t* keys[] = {u"Software\\Prof\\A", u"Software\\Prof\\A\\B\\C\\D",
                              u"Software\\Prof\\A\\E", u"Software\\Prof\\AB"};
    for (const char16_t* path : keys) {
        CRegistry reg(CRegistry::kCreate);
        ASSERT_TRUE(reg.Open(path, HKEY_CURRENT_USER, kAccess));
        reg[u"v"].SetDword(1);
    }
    CRegistry reg;
    ASSERT_TRUE(reg.Open(u"software\\prof\\a", HKEY_CURRENT_USER, kAccess));
    EXPECT_TRUE(reg.SubKeyExists(u"b\\c"));
    EXPECT_FALSE(reg.SubKeyExists(u"X"));
    reg.DeleteKey();
    EXPECT_FALSE(reg.SubKeyExists(u"E"));  // closed
    for (const char16_t* gone : {keys[0], keys[1], u"Software\\Prof\\A\\B", keys[2]})
        EXPECT_FALSE(CRegistry::KeyExists(gone, HKEY_CURRENT_USER)) << Narrow(gone);
    EXPECT_TRUE(CRegistry::KeyExists(u"Software\\Prof\\AB", HKEY_CURRENT_USER));

    CRegistry root;
    ASSERT_TRUE(root.Open(u"", HKEY_CURRENT_USER, kAccess));
    root.DeleteKey();  // the root itself is never deleted
    EXPECT_TRUE(CRegistry::KeyExists(u"Software\\Prof\\AB", HKEY_CURRENT_USER));
}

TEST_F(RegistryTest, StringListsSplitEditAndWriteBack) {
    struct Case {
        std::u16string units;
        std::vector<std::u16string> strings;
    };
    // Each NUL ends a string, and the final one ends the list, so a with two NULs gives just a. If
    // the final NUL is absent the last string still counts, and an empty string between others is
    // kept as an item.
    const Case cases[] = {
        {std::u16string(u"a\0", 2), {}},  // two units or fewer give no strings
        {std::u16string(u"\0\0", 2), {}},
        {std::u16string(u"a\0\0", 3), {u"a"}},
        {std::u16string(u"ab\0cd\0\0", 7), {u"ab", u"cd"}},
        {std::u16string(u"ab\0cd", 5), {u"ab", u"cd"}},  // no final NUL
        {std::u16string(u"a\0\0b\0\0", 6), {u"a", u"", u"b"}},
    };
    for (const auto& c : cases) {
        CRegEntry entry;
        entry.SetMultiString(c.units.data(), c.units.size());
        EXPECT_TRUE(entry.IsMultiString());
        ASSERT_EQ(entry.GetMultiCount(), c.strings.size()) << Narrow(c.units.c_str());
        for (size_t i = 0; i < c.strings.size(); ++i)
            EXPECT_EQ(std::u16string(entry.GetItemAt(i)), c.strings[i]);
    }

    CRegistry reg(CRegistry::kCreate);
    ASSERT_TRUE(reg.Open(kOptions, HKEY_CURRENT_USER, kAccess));
    CRegEntry& names = reg[u"FlickrAccountNameList"];
    // Index 0 on an entry without a value starts a list, and an index equal to the count appends.
    // Index 0 later replaces, as the string exists by then.
    names.SetItemAt(0, u"anna");
    names.SetItemAt(1, u"ben");
    names.SetItemAt(5, u"skipped");  // past the end: nothing
    names.SetItemAt(0, u"ada");
    // Each name takes 3 units and its NUL, and the list's end one more: 4 + 4 + 1 = 9.
    EXPECT_EQ(names.GetMultiLength(), 9u);  // "ada\0ben\0\0"
    EXPECT_EQ(Stored(kOptions, u"FlickrAccountNameList"),
              Utf16Data(std::u16string(u"ada\0ben\0\0", 9)));

    char16_t buffer[6];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // Five of the 9 units fit before the closing NUL, so ben is cut to b.
    names.GetMultiString(buffer, 6);  // cut short, still ending in a NUL
    EXPECT_EQ(std::u16string(buffer, 6), std::u16string(u"ada\0b\0", 6));

    names.RemoveItemAt(0);
    names.RemoveItemAt(3);  // no such string
    EXPECT_EQ(Stored(kOptions, u"FlickrAccountNameList"), Utf16Data(std::u16string(u"ben\0\0", 5)));
    // Taking out the last string leaves an empty list, not a missing value.
    names.RemoveItemAt(0);
    EXPECT_EQ(names.GetMultiLength(), 0u);
    EXPECT_TRUE(names.Exists());

    CRegEntry text;
    text.SetString(u"x");
    // An entry that holds text has no list to give; the buffer, still holding ada, is set to an
    // empty string.
    text.GetMultiString(buffer, 6);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(RegistryTest, DeletingAValueAndAssigningOneEntryToAnother) {
    CRegistry reg(CRegistry::kCreate);
    ASSERT_TRUE(reg.Open(kOptions, HKEY_CURRENT_USER, kAccess));
    reg[u"JogNoteMail"].SetString(u"old@example.org");
    EXPECT_TRUE(reg[u"jognotemail"].Delete());
    EXPECT_FALSE(reg[u"JogNoteMail"].Exists());
    EXPECT_FALSE(reg[u"JogNoteMail"].Delete());  // not in the key any more
    EXPECT_EQ(Stored(kOptions, u"JogNoteMail"), "");
    CRegEntry unnamed;
    EXPECT_FALSE(unnamed.Delete());

    // An entry made with a null owner has a name but no key behind it, so it changes only its
    // cache.
    CRegEntry source(nullptr, u"Source");
    source.SetDword(7);
    unnamed.Assign(source);
    EXPECT_EQ(Narrow(unnamed.GetName()), "Source");
    EXPECT_EQ(unnamed.GetDword(), 7u);

    reg[u"Workspace_Daze_Location"].Assign(source);  // keeps its own name, writes through
    EXPECT_EQ(Stored(kOptions, u"Workspace_Daze_Location"), std::string("\x07\0\0\0", 4));
    CRegEntry list;
    list.SetMultiString(u"p\0q\0\0", 5);
    // Assigning a list over a number changes the type as well, in the cache and in the store.
    reg[u"Workspace_Daze_Location"].Assign(list);
    EXPECT_EQ(reg[u"Workspace_Daze_Location"].GetMultiCount(), 2u);
    EXPECT_EQ(Stored(kOptions, u"Workspace_Daze_Location"),
              Utf16Data(std::u16string(u"p\0q\0\0", 5)));
}

TEST_F(RegistryTest, TheInstallationKeyIsReadButNeverWritten) {
    const char16_t kBundle[] = u"Software\\Vantoro-Ruve Applications\\FyndelDaze\\Bundle";
    ASSERT_TRUE(testsupport::WriteBytes(
        tmp_.File("installation.ini"),
        "[Software\\Vantoro-Ruve Applications\\FyndelDaze\\Bundle]\nLogoFileName=logo.bmp\n"));
    const std::string before = testsupport::ReadBytes(tmp_.File("installation.ini"));
    CRegistry reg(CRegistry::kCreate);
    ASSERT_TRUE(reg.Open(kBundle, HKEY_LOCAL_MACHINE, kAccess));  // asks for set access too
    EXPECT_EQ(Narrow(reg[u"logofilename"].GetString()), "logo.bmp");
    EXPECT_FALSE(reg[u"CompanyName"].Exists());
    // The write reaches neither the file nor, as the KeyExists check below shows, a user key of
    // the same path.
    reg[u"LogoFileName"].SetString(u"other.bmp");
    EXPECT_FALSE(reg[u"LogoFileName"].Delete());
    EXPECT_EQ(testsupport::ReadBytes(tmp_.File("installation.ini")), before);
    EXPECT_FALSE(CRegistry::KeyExists(kBundle, HKEY_CURRENT_USER));

    // Missing installation values read as missing, as a missing key does.
    CRegistry missing;
    EXPECT_FALSE(missing.Open(u"Software\\Other", HKEY_LOCAL_MACHINE, kAccess));
    EXPECT_FALSE(missing[u"LogoFileName"].Exists());
}

// The tracker and the planner write to the options key at the same time: each in a process of
// its own, each opening the key anew for every write as the option setters do. Neither may
// lose a write, neither the values only it writes nor its writes of a value both write.
TEST(RegistryConcurrency, TwoProgramsWritingAtOnceLoseNothing) {
    testsupport::TempFolder config;  // a new settings file, made by the racing programs
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // Sixteen characters cover the name with its equals sign, so longer names that start alike
        // are kept. The old setting has to go, since with two entries of one name it is unclear
        // which a program reads.
        if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0) env.push_back(*e);
    }
    env.push_back("XDG_CONFIG_HOME=" + config.path());
    std::vector<char*> envp;
    // envp points into the strings of env, so it is built only after env is complete; a later
    // push_back could move them. The null pointer ends the list for posix_spawn.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const int kCount = 150;
    const std::string count = std::to_string(kCount);
    const std::string writer = testsupport::BuildFile(REGISTRY_RACE_WRITER);
    const char* programs[2][5] = {
        {writer.c_str(), "Tracker", "Planner", count.c_str(), "DistanceUnit"},
        {writer.c_str(), "Planner", "Tracker", count.c_str(), "LatLongUnit"},
    };
    pid_t pids[2];
    for (int p = 0; p < 2; ++p) {
        char* argv[] = {const_cast<char*>(programs[p][0]), const_cast<char*>(programs[p][1]),
                        const_cast<char*>(programs[p][2]), const_cast<char*>(programs[p][3]),
                        const_cast<char*>(programs[p][4]), nullptr};
        // Both processes are started before either is waited for; otherwise the writes could not
        // overlap.
        ASSERT_EQ(posix_spawn(&pids[p], writer.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // An exit code exists only after a normal exit, so a process ended by a signal fails here
        // first.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    platform::UseSettingsFiles(config.File("gps-trip-suite/settings.db"), "");
    CRegistry reg;
    ASSERT_TRUE(reg.Open(kOptions, HKEY_CURRENT_USER, kAccess));
    for (const char16_t* tag : {u"Tracker", u"Planner"}) {
        for (int i = 0; i < kCount; ++i) {
            std::u16string name = tag + platform::FromUtf8(std::to_string(i));
            CRegEntry& entry = reg[name.c_str()];
            ASSERT_TRUE(entry.Exists()) << Narrow(name.c_str());
            EXPECT_EQ(entry.GetDword(), static_cast<uint32_t>(i));
        }
    }
    EXPECT_EQ(reg[u"DistanceUnit"].GetDword(), static_cast<uint32_t>(kCount - 1));
    EXPECT_EQ(reg[u"LatLongUnit"].GetDword(), static_cast<uint32_t>(kCount - 1));

    // The values are kept in the order first written: the two programs' values alternate
    // there many times only if their writes really overlapped.
    std::vector<platform::SettingsValue> values;
    auto key =
        platform::SettingsKey::Open(platform::SettingsRoot::User, kOptions, KEY_QUERY_VALUE, false);
    ASSERT_TRUE(key && key->ReadValues(values));
    int switches = 0;
    for (size_t i = 1; i < values.size(); ++i) {
        // The first letter tells the writers apart: T T P T has two changes, and two programs run
        // one after the other would give only a few.
        if (values[i].name[0] != values[i - 1].name[0]) ++switches;
    }
    EXPECT_GT(switches, 10);
    // Without the fixture no TearDown resets the paths.
    platform::UseSettingsFiles("", "");
}
