/*
 * Checks the settings store through SettingsKey: user keys live in an SQLite database,
 * installation keys come from an ini file that is only read. The fixture points the store at files
 * in a temporary folder before each test and away from them afterwards. Most tests write through
 * one key and read back through a newly opened one, comparing values as raw bytes. Some look at
 * the database from outside, with stat or the sqlite3 tool, to check file rights and stored rows.
 */
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/installation_settings.h"
#include "platform/settings_files.h"
#include "platform/settings_key.h"
#include "tests/support/test_files.h"

using platform::SettingsKey;
using platform::SettingsRoot;
using platform::SettingsValue;

namespace {

constexpr uint32_t kReadWrite = platform::kKeyQueryValue | platform::kKeySetValue;

// Builds text data as the store hands it out: UTF-16 with the low byte first, then a two-byte
// terminator. For example, u"1" becomes 31 00 00 00, and an empty text is still two bytes long.
std::string Utf16Data(std::u16string_view text, bool terminate = true) {
    std::string data;
    for (char16_t c : text) {
        data.push_back(static_cast<char>(c & 0xFF));
        data.push_back(static_cast<char>(c >> 8));
    }
    if (terminate) data.append(2, '\0');
    return data;
}

SettingsValue Value(std::u16string name, uint32_t type, std::string data) {
    return SettingsValue{std::move(name), type, std::move(data)};
}

// Each test gets its own settings files, away from the rest of the suite's.
class SettingsStoreTest : public testing::Test {
  protected:
    // The database's folders are not made here, so the first key created also shows that the store
    // makes them itself.
    void SetUp() override {
        db_ = tmp_.File("config/gps-trip-suite/settings.db");
        platform::UseSettingsFiles(db_, tmp_.File("installation.ini"));
    }
    // Runs before tmp_ is destroyed, so the store is pointed away from these files before their
    // folder goes.
    void TearDown() override { platform::UseSettingsFiles("", ""); }

    // Opens a key for reading and writing and makes it if it is missing. The result is null on
    // failure, so callers assert on it first.
    std::unique_ptr<SettingsKey> Create(std::u16string_view path) {
        return SettingsKey::Open(SettingsRoot::User, path, kReadWrite, true);
    }
    // Opens the key anew with only the right to read, so the values come from the store and not
    // from the key that wrote them. A missing key and a key without values both give an empty
    // list; tests that need to tell them apart ask Exists.
    std::vector<SettingsValue> Read(std::u16string_view path) {
        std::vector<SettingsValue> values;
        auto key = SettingsKey::Open(SettingsRoot::User, path, platform::kKeyQueryValue, false);
        if (key) key->ReadValues(values);
        return values;
    }

    testsupport::TempFolder tmp_;
    std::string db_;
};

// Runs one statement with the sqlite3 command-line tool and returns what it prints. Errors are
// folded into the output, so a missing tool or a failed statement shows up in the comparison. The
// statement stands inside double quotes in a shell command, so it must not contain double quotes
// itself.
std::string RunSqlite(const std::string& db, const std::string& sql) {
    std::string command = "sqlite3 '" + db + "' \"" + sql + "\" 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

}  // namespace

TEST_F(SettingsStoreTest, FileIsMadeReadableByTheUserAloneAndIsPlainSqlite) {
    mode_t old = umask(0);  // even a permissive umask must not widen the file's rights
    auto key = Create(u"Software\\Vantoro-Ruve Applications\\gpsSorvel\\OptionsSetting");
    umask(old);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->WriteValue(Value(u"DistanceUnit", platform::kSettingsText, Utf16Data(u"1"))));
    ASSERT_TRUE(key->WriteValue(Value(u"GPSComPort", platform::kSettingsNumber, "\x05\0\0\0")));

    // SQLite may keep a write-ahead log and a shared-memory file beside the database. They can
    // hold the same settings, so they need the same private rights when they exist.
    for (const std::string& file : {db_, db_ + "-wal", db_ + "-shm"}) {
        struct stat st;
        if (stat(file.c_str(), &st) != 0) continue;  // the log files come and go
        // The mask drops the file type bits and leaves the permissions: 0600 is read and write for
        // the owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
    // The expected rows show the text as plain text and the number as 5, so the data can be read
    // with ordinary SQLite tools and is not kept as raw bytes.
    EXPECT_EQ(RunSqlite(db_,
                        "SELECT k.path, v.name, v.type, v.data FROM settings_value v"
                        " JOIN settings_key k ON k.id = v.key_id ORDER BY v.rowid"),
              "Software\\Vantoro-Ruve Applications\\gpsSorvel\\OptionsSetting|DistanceUnit|1|1\n"
              "Software\\Vantoro-Ruve Applications\\gpsSorvel\\OptionsSetting|GPSComPort|4|5\n");
}

// A settings file that came with wider rights (restored from a backup, copied by hand) is
// made private again when the store opens it.
TEST_F(SettingsStoreTest, AnExistingFileReadableByOthersIsMadePrivate) {
    ASSERT_TRUE(platform::MakeFolders(tmp_.File("config/gps-trip-suite")));
    // SQLite takes an empty file for an empty database, so the store can open this one. The chmod
    // that follows sets 0644 exactly, whatever the umask was.
    ASSERT_TRUE(testsupport::WriteBytes(db_, ""));
    ASSERT_EQ(chmod(db_.c_str(), 0644), 0);
    ASSERT_TRUE(Create(u"Software\\Private"));
    struct stat st;
    ASSERT_EQ(stat(db_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsStoreTest, ValuesKeepTheirTypeDataAndFirstWrittenOrder) {
    auto key = Create(u"Software\\Types");
    ASSERT_TRUE(key);
    // Lengths are given where the data holds zero bytes, so that those bytes are kept. The list,
    // for example, is a, 0, b, c, 0 and the added terminator: six units, twelve bytes. The empty
    // text has two bytes and NoBytes has none, and the two must stay distinct when read back.
    const std::vector<SettingsValue> written = {
        Value(u"Text", platform::kSettingsText, Utf16Data(u"Gr\u00FC\u00DFe \U0001F30D")),
        Value(u"Empty", platform::kSettingsText, Utf16Data(u"")),
        Value(u"Number", platform::kSettingsNumber, std::string("\xFF\xFF\xFF\xFF", 4)),
        Value(u"Bytes", platform::kSettingsBytes, std::string("\0\x01\x02\xFE", 4)),
        Value(u"NoBytes", platform::kSettingsBytes, ""),
        Value(u"List", platform::kSettingsTextList, Utf16Data(std::u16string(u"a\0bc\0", 5))),
    };
    for (const auto& v : written) ASSERT_TRUE(key->WriteValue(v));
    // Rewriting keeps the value's place and its first spelling.
    ASSERT_TRUE(key->WriteValue(Value(u"TEXT", platform::kSettingsText, Utf16Data(u"again"))));

    // Reads through another spelling of the path, which must reach the same key.
    std::vector<SettingsValue> read = Read(u"software\\TYPES");
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, written[i].name);
        EXPECT_EQ(read[i].type, written[i].type);
        // Only the first value was rewritten. Its data is the new text, while the name check above
        // still expects "Text" and not "TEXT".
        EXPECT_EQ(read[i].data, i == 0 ? Utf16Data(u"again") : written[i].data) << i;
    }
}

TEST_F(SettingsStoreTest, KeyPathsAndValueNamesCompareWithoutCase) {
    ASSERT_TRUE(Create(u"Software\\\u00C4rger\\Sub"));
    // Case is ignored beyond ASCII too: the capital and the small a-umlaut name the same key.
    EXPECT_TRUE(SettingsKey::Exists(SettingsRoot::User, u"SOFTWARE\\\u00E4RGER\\sub"));
    EXPECT_TRUE(SettingsKey::Exists(SettingsRoot::User, u"software"));  // parents are keys
    // Leading, doubled and trailing backslashes are ignored, so this is the same path as
    // Software\Ärger.
    EXPECT_TRUE(SettingsKey::Exists(SettingsRoot::User, u"\\Software\\\\\u00C4rger\\"));
    // Sub exists below Ärger only; a part of the path cannot be left out.
    EXPECT_FALSE(SettingsKey::Exists(SettingsRoot::User, u"Software\\Sub"));

    auto key = Create(u"software\\\u00E4rger\\SUB");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->WriteValue(Value(u"\u00C9t\u00E9", platform::kSettingsText, Utf16Data(u"1"))));
    ASSERT_TRUE(key->WriteValue(Value(u"\u00E9T\u00C9", platform::kSettingsText, Utf16Data(u"2"))));
    std::vector<SettingsValue> read = Read(u"Software\\\u00C4rger\\Sub");
    // Both writes reached one value, which keeps the name of the first and the data of the second.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, u"\u00C9t\u00E9");
    EXPECT_EQ(read[0].data, Utf16Data(u"2"));
    EXPECT_TRUE(key->DeleteValue(u"\u00C9T\u00C9"));
    // The value went with the call before, so there is nothing left to delete and the result is
    // false.
    EXPECT_FALSE(key->DeleteValue(u"\u00C9T\u00C9"));
    EXPECT_TRUE(Read(u"Software\\\u00C4rger\\Sub").empty());
}

TEST_F(SettingsStoreTest, DeletingATreeTakesTheKeyAndWhatIsBelowItOnly) {
    // S\OptX and S\Opt2 begin with the same letters as S\Opt but are its neighbours. A deletion
    // that compared the path's beginning without the separator would take them too.
    for (auto path : {u"S\\Opt", u"S\\Opt\\A\\B\\C", u"S\\Opt\\D", u"S\\OptX", u"S\\Opt2\\E"}) {
        auto key = Create(path);
        ASSERT_TRUE(key);
        ASSERT_TRUE(key->WriteValue(Value(u"v", platform::kSettingsText, Utf16Data(path))));
    }
    EXPECT_TRUE(SettingsKey::DeleteTree(SettingsRoot::User, u"s\\opt"));
    // S\Opt\A was never created by itself. It exists only as a parent of S\Opt\A\B\C and must go
    // as well.
    for (auto gone : {u"S\\Opt", u"S\\Opt\\A", u"S\\Opt\\A\\B\\C", u"S\\Opt\\D"})
        EXPECT_FALSE(SettingsKey::Exists(SettingsRoot::User, gone));
    for (auto kept : {u"S", u"S\\OptX", u"S\\Opt2\\E"}) {
        EXPECT_TRUE(SettingsKey::Exists(SettingsRoot::User, kept));
    }
    EXPECT_EQ(Read(u"S\\OptX").size(), 1u);
    // Five values were written, one for each key, and three of them lay in the deleted tree.
    EXPECT_EQ(RunSqlite(db_, "SELECT count(*) FROM settings_value"), "2\n");  // no orphans

    EXPECT_FALSE(SettingsKey::DeleteTree(SettingsRoot::User, u"S\\Opt"));  // gone already
    EXPECT_FALSE(SettingsKey::DeleteTree(SettingsRoot::User, u""));        // never the root
    // A path of separators alone is the root as well, and is refused in the same way.
    EXPECT_FALSE(SettingsKey::DeleteTree(SettingsRoot::User, u"\\\\"));
    EXPECT_TRUE(SettingsKey::Exists(SettingsRoot::User, u"S\\OptX"));
}

TEST_F(SettingsStoreTest, OpenKeysHonourAccessAndDeletion) {
    ASSERT_TRUE(Create(u"Software\\Access"));
    EXPECT_FALSE(SettingsKey::Open(SettingsRoot::User, u"Software\\Missing", kReadWrite, false));
    // The failed open must not have made the key as a side effect.
    EXPECT_FALSE(SettingsKey::Exists(SettingsRoot::User, u"Software\\Missing"));

    auto readOnly =
        SettingsKey::Open(SettingsRoot::User, u"Software\\Access", platform::kKeyQueryValue, false);
    auto writeOnly =
        SettingsKey::Open(SettingsRoot::User, u"Software\\Access", platform::kKeySetValue, false);
    ASSERT_TRUE(readOnly && writeOnly);
    std::vector<SettingsValue> values;
    // Each key does only what it was opened for. The refused write leaves nothing behind, so the
    // single value counted below is the one written through the other key, which the reading key
    // sees at once.
    EXPECT_FALSE(readOnly->WriteValue(Value(u"x", platform::kSettingsText, Utf16Data(u"1"))));
    EXPECT_FALSE(writeOnly->ReadValues(values));
    EXPECT_TRUE(writeOnly->WriteValue(Value(u"x", platform::kSettingsText, Utf16Data(u"1"))));
    EXPECT_TRUE(readOnly->ReadValues(values));
    EXPECT_EQ(values.size(), 1u);

    // A key deleted by someone else takes no more writes, as a deleted key would not.
    ASSERT_TRUE(SettingsKey::DeleteTree(SettingsRoot::User, u"Software\\Access"));
    // The key object outlives the key it was opened on. A late write must fail and must not bring
    // the key back, which the last check confirms.
    EXPECT_FALSE(writeOnly->WriteValue(Value(u"y", platform::kSettingsText, Utf16Data(u"1"))));
    EXPECT_FALSE(readOnly->ReadValues(values));
    EXPECT_FALSE(SettingsKey::Exists(SettingsRoot::User, u"Software\\Access"));
}

TEST_F(SettingsStoreTest, InstallationValuesAreReadFromTheFileAndNeverWritten) {
    ASSERT_TRUE(
        testsupport::WriteBytes(tmp_.File("installation.ini"),
                                "\xEF\xBB\xBF# shipped with the program\r\n"
                                "[Software\\Vantoro-Ruve Applications\\FyndelDaze\\Bundle]\r\n"
                                "CompanyName=Vantoro = Ruve \xC3\xA4\r\n"
                                "\r\n"
                                "; older entry, replaced below\n"
                                "LogoFileName=old.bmp\n"
                                "not a value line\n"
                                "logofilename=logo.bmp\n"
                                "OnlineSupport=\n"));
    const std::u16string bundle = u"software\\vantoro-ruve applications\\fyndeldaze\\bundle";
    // Opening with the right to write succeeds here; the refusal comes later, from each attempt to
    // write or delete.
    auto key = SettingsKey::Open(SettingsRoot::Installation, bundle, kReadWrite, false);
    ASSERT_TRUE(key);
    std::vector<SettingsValue> values;
    ASSERT_TRUE(key->ReadValues(values));
    // Three values are left from the lines of the section. The byte order mark, comments, the
    // blank line and the line without an equals sign add nothing, and the two spellings of
    // LogoFileName count as one.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].name, u"CompanyName");
    EXPECT_EQ(values[0].type, platform::kSettingsText);
    // The line is split at its first equals sign, so the second one stays in the text. The
    // carriage return at the line's end is dropped.
    EXPECT_EQ(values[0].data, Utf16Data(u"Vantoro = Ruve \u00E4"));
    // The later entry replaces the older one in place, so the value keeps its second position.
    EXPECT_EQ(values[1].data, Utf16Data(u"logo.bmp"));
    EXPECT_EQ(values[2].name, u"OnlineSupport");
    EXPECT_EQ(values[2].data, Utf16Data(u""));

    EXPECT_FALSE(key->WriteValue(Value(u"CompanyName", platform::kSettingsText, Utf16Data(u"x"))));
    EXPECT_FALSE(key->DeleteValue(u"CompanyName"));
    EXPECT_FALSE(SettingsKey::DeleteTree(SettingsRoot::Installation, bundle));
    EXPECT_TRUE(
        SettingsKey::Exists(SettingsRoot::Installation, u"Software\\Vantoro-Ruve Applications"));
    // Asking for the key to be made does not help under the installation root: what the file lacks
    // cannot be opened.
    EXPECT_FALSE(
        SettingsKey::Open(SettingsRoot::Installation, u"Software\\Other", kReadWrite, true));
    // The installation root is not the user's: nothing of it shows there.
    EXPECT_FALSE(SettingsKey::Exists(SettingsRoot::User, bundle));

    // A missing installation file means that no installation keys exist; the open returns null.
    platform::UseSettingsFiles(db_, tmp_.File("no-such-file.ini"));
    EXPECT_FALSE(SettingsKey::Open(SettingsRoot::Installation, bundle, kReadWrite, false));
}
