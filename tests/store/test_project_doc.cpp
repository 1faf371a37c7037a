/*
 * Tests how a wivProjectDoc_C creates, opens and refuses the two files of a project folder: the
 * UTF-16 XML file ulvouser.ulvox and the SQLite database ulvouser.poi. String helpers build
 * project files as raw bytes, a test puts them into its own temporary folder, and Create or Open
 * is then judged by the returned database, error code, state, message text and what is on disk.
 * The written files are also checked by separate programs, xmllint and sqlite3, so a mistake
 * shared by the writer and reader under test does not go unseen.
 */
#include "store/projects/project_doc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "store/objects/type_record.h"
#include "store/projects/project_db.h"
#include "tests/store/store_test_util.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

using storetest::Sqlite3Tool;

std::u16string U(const std::string& s) {
    return platform::FromUtf8(s);
}

// A null pointer becomes empty text, so a getter's result can go straight into a comparison or a
// failure message.
std::string N(const char16_t* s) {
    return platform::ToUtf8(s ? s : u"");
}

// The text as UTF-16LE bytes, with the mark when asked.
std::string Utf16(const std::u16string& text, bool mark = true) {
    // The mark is U+FEFF stored low byte first, hence FF FE.
    std::string bytes = mark ? "\xFF\xFE" : "";
    for (char16_t c : text) {
        // Splitting by value instead of copying memory gives little-endian bytes on any host: 'E'
        // (0x0045) becomes 45 00. A surrogate pair passes through as two separate units.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// A project file with the given attributes and body, as the program writes it.
std::u16string ProjectXml(const std::u16string& attributes, const std::u16string& body = u"") {
    // The closing bracket follows the attributes directly, so each attribute line must bring its
    // own \r\n. An empty body leaves one blank line between the tags, just as WrittenProjectFile
    // has it.
    return u"<ulvoPROJECT\r\n" + attributes + u"    >\r\n" + body + u"\r\n</ulvoPROJECT>\r\n";
}

// What the program writes, byte for byte.
std::string WrittenProjectFile() {
    // Spelled out in full instead of calling ProjectXml, so an error in that helper cannot hide a
    // difference in the program's output.
    return Utf16(
        u"<ulvoPROJECT\r\n"
        u"    name=\"ulvouser\"\r\n"
        u"    language=\"EN\"\r\n"
        u"    poi=\"ulvouser.poi\"\r\n"
        u"    >\r\n"
        u"\r\n"
        u"</ulvoPROJECT>\r\n");
}

const std::u16string kAttrs =
    u"    name=\"ulvouser\"\r\n    language=\"EN\"\r\n    poi=\"ulvouser.poi\"\r\n";

// Runs a program (no shell) and gives its exit status, -1 when it could not be run.
int RunTool(std::vector<std::string> args) {
    // These pointers lead into the strings of args, which must stay unchanged until the spawn. The
    // list ends with a null pointer, as posix_spawnp requires, and args needs at least the program
    // name.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The program is looked up in PATH. Where xmllint is not installed the result is not 0, so the
    // test that uses it fails and is not silently skipped.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// GoogleTest builds a new fixture for each test, so no project file or database carries over from
// one test to the next.
class ProjectDocTest : public testing::Test {
  protected:
    std::string File(const std::string& name) const { return tmp_.File(name); }
    std::u16string Folder() const { return U(tmp_.path()); }
    void WriteXml(const std::string& bytes) {
        // A failed ASSERT leaves only this helper: the test is marked as failed but runs on.
        ASSERT_TRUE(testsupport::WriteBytes(File("ulvouser.ulvox"), bytes));
    }

    testsupport::TempFolder tmp_;
};

TEST_F(ProjectDocTest, CreateWritesTheProjectFileByteForByteAndAnEmptyDatabase) {
    wivProjectDoc_C doc;
    wivProjectDB* db = doc.Create(Folder().c_str(), 0);
    ASSERT_NE(db, nullptr) << N(doc.GetMessage());
    EXPECT_EQ(doc.GetState(), wivProjectDoc_C::kOpen);
    EXPECT_EQ(doc.GetLastError(), 0);
    EXPECT_EQ(N(doc.GetMessage()), " Create DB ... \nCreate successfully. \n");

    // Read while the document is still open: the project file must be complete once Create
    // returns, without waiting for Close.
    EXPECT_EQ(testsupport::ReadBytes(File("ulvouser.ulvox")), WrittenProjectFile());
    // An outside parser agrees that it is well-formed XML.
    EXPECT_EQ(RunTool({"xmllint", "--noout", File("ulvouser.ulvox")}), 0);

    // Closed before sqlite3 reads the file. No Commit was called, so the 21 rows must be on disk
    // after Create and Close alone.
    doc.Close();
    EXPECT_EQ(doc.GetState(), wivProjectDoc_C::kClosed);
    EXPECT_EQ(Sqlite3Tool(File("ulvouser.poi"), "SELECT count(*) FROM ULVO_WIVLib;"), "21\n");
    EXPECT_EQ(Sqlite3Tool(File("ulvouser.poi"), "SELECT count(*) FROM TypeD;"), "0\n");

    // The same object can be used again after a normal Close. Its message starts afresh: the text
    // of Create is no longer in it.
    ASSERT_NE(doc.Open(Folder().c_str()), nullptr) << N(doc.GetMessage());
    EXPECT_EQ(N(doc.GetMessage()), " Generate DB ... \nOpen successfully. \n");
    EXPECT_EQ(doc.GetLanguage(), 0);
    EXPECT_EQ(N(doc.GetLanguageName()), "EN");
}

TEST_F(ProjectDocTest, ProjectFilesAndTheirOutcome) {
    struct Case {
        const char* what;
        std::string bytes;  // "" leaves the file out
        int32_t error;
        // The number expected for the language name: EN is 0, Dutch 3, Korean 11, and a missing
        // attribute counts as 0. It is compared only when error is 0.
        int language;
    } cases[] = {
        {"as written", Utf16(ProjectXml(kAttrs)), 0, 0},
        {"Korean",
         Utf16(ProjectXml(u"    name=\"ulvouser\"\r\n    language=\"Korean\"\r\n"
                          u"    poi=\"ulvouser.poi\"\r\n")),
         0, 11},
        {"no language", Utf16(ProjectXml(u"    name=\"a\"\r\n    poi=\"b\"\r\n")), 0, 0},
        {"attributes in another order, poi naming another file",
         Utf16(
             ProjectXml(u"    poi=\"other.poi\"\r\n    language=\"Dutch\"\r\n    name=\"x\"\r\n")),
         0, 3},
        {"missing file", "", kPrjDocErrParse, 0},
        {"only the mark", "\xFF\xFE", kPrjDocErrParse, 0},
        {"UTF-16LE without the mark", Utf16(ProjectXml(kAttrs), false), kPrjDocErrParse, 0},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<ulvoPROJECT name=\"a\" poi=\"b\"></ulvoPROJECT>",
         kPrjDocErrParse, 0},
        {"unclosed root", Utf16(u"<ulvoPROJECT name=\"a\" poi=\"b\">"), kPrjDocErrParse, 0},
        {"not XML", Utf16(u"ulvoPROJECT name=a"), kPrjDocErrParse, 0},
        {"language in lower case",
         Utf16(ProjectXml(u"    name=\"a\"\r\n    language=\"en\"\r\n    poi=\"b\"\r\n")),
         kPrjDocErrParse, 0},
        {"language outside the table",
         Utf16(ProjectXml(u"    name=\"a\"\r\n    language=\"Klingon\"\r\n    poi=\"b\"\r\n")),
         kPrjDocErrParse, 0},
        {"additional attribute", Utf16(ProjectXml(kAttrs + u"    extra=\"1\"\r\n")),
         kPrjDocErrParse, 0},
        {"child element", Utf16(ProjectXml(kAttrs, u"<child/>")), kPrjDocErrParse, 0},
        {"text inside", Utf16(ProjectXml(kAttrs, u"some text")), kPrjDocErrParse, 0},
        {"no name", Utf16(ProjectXml(u"    language=\"EN\"\r\n    poi=\"b\"\r\n")), kPrjDocErrParse,
         0},
        {"no poi", Utf16(ProjectXml(u"    name=\"a\"\r\n")), kPrjDocErrParse, 0},
        {"empty name", Utf16(ProjectXml(u"    name=\"\"\r\n    poi=\"b\"\r\n")), kPrjDocErrParse,
         0},
        {"another root", Utf16(u"<project name=\"a\" poi=\"b\"></project>"), kPrjDocErrParse, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the previous case's file, or "missing file" would read that one. The database
        // stays once a case has made it; the first case opens with none in the folder and must
        // still succeed.
        fs::remove(File("ulvouser.ulvox"));
        if (!c.bytes.empty()) WriteXml(c.bytes);
        // A new document for each case, because one failed Open would make all later ones fail.
        wivProjectDoc_C doc;
        wivProjectDB* db = doc.Open(Folder().c_str());
        EXPECT_EQ(doc.GetLastError(), c.error);
        // The pointer and the error code must agree: a database comes back exactly when the error
        // is 0.
        EXPECT_EQ(db != nullptr, c.error == 0);
        if (c.error == 0) {
            EXPECT_EQ(doc.GetLanguage(), c.language);
            // The database is always the folder's, whatever the file names.
            EXPECT_EQ(N(doc.GetDBPath()), File("ulvouser.poi"));
        } else {
            EXPECT_EQ(doc.GetState(), wivProjectDoc_C::kFailed);
            const std::string message = N(doc.GetMessage());
            EXPECT_NE(message.find("Error: failed to parse. \n"), std::string::npos) << message;
        }
    }
    // The case whose poi attribute says other.poi must not have created that file.
    EXPECT_FALSE(fs::exists(File("other.poi")));
}

// The order of the blocks matters: the second needs a folder without a project file and then
// writes the valid one that the later database failures depend on.
TEST_F(ProjectDocTest, FailuresOfOpenAndCreate) {
    {
        wivProjectDoc_C doc;
        EXPECT_EQ(doc.Open(nullptr), nullptr);
        EXPECT_EQ(doc.GetLastError(), kPrjDocErrInit);
        EXPECT_EQ(N(doc.GetMessage()), "Error: init project failed. \n");
        EXPECT_FALSE(doc.Commit());
    }
    {
        // A failed document stays failed: it has lost its string pool.
        wivProjectDoc_C doc;
        EXPECT_EQ(doc.Open(Folder().c_str()), nullptr);
        EXPECT_EQ(doc.GetLastError(), kPrjDocErrParse);
        WriteXml(Utf16(ProjectXml(kAttrs)));
        // The file is valid by now, so the error changes from parse to init: the cause is the
        // document's state, not the folder.
        EXPECT_EQ(doc.Open(Folder().c_str()), nullptr);
        EXPECT_EQ(doc.GetLastError(), kPrjDocErrInit);
        EXPECT_EQ(N(doc.GetMessage()), "Error: init project failed. \n");
        EXPECT_EQ(doc.Create(Folder().c_str(), 0), nullptr);
        EXPECT_EQ(doc.GetLastError(), kPrjDocErrCreate);
    }
    {
        wivProjectDoc_C doc;
        // The parent folder "no" does not exist either.
        EXPECT_EQ(doc.Create(U(File("no/such")).c_str(), 0), nullptr);
        EXPECT_EQ(doc.GetLastError(), kPrjDocErrCreate);
    }
    {
        wivProjectDoc_C doc;
        // Korean, number 11, is accepted elsewhere in these tests; 12 is refused with the create
        // error, not the database one.
        EXPECT_EQ(doc.Create(Folder().c_str(), 12), nullptr);
        EXPECT_EQ(doc.GetLastError(), kPrjDocErrCreate);
    }
    // A file that is no database: the project file reads, the database does not open.
    ASSERT_TRUE(testsupport::WriteBytes(File("ulvouser.poi"), std::string(4096, 'x')));
    {
        wivProjectDoc_C doc;
        EXPECT_EQ(doc.Open(Folder().c_str()), nullptr);
        EXPECT_EQ(doc.GetLastError(), kPrjDocErrDB);
        EXPECT_NE(N(doc.GetMessage()).find("Error: failed to generate DB. \n"), std::string::npos);
    }
    {
        wivProjectDoc_C doc;
        // Create does not start over on the unusable file: it reports the database error, and
        // GetDB gives null as well.
        EXPECT_EQ(doc.Create(Folder().c_str(), 0), nullptr);
        EXPECT_EQ(doc.GetLastError(), kPrjDocErrDB);
        EXPECT_NE(N(doc.GetMessage()).find("Error: failed to create DB. \n"), std::string::npos);
        EXPECT_EQ(doc.GetDB(), nullptr);
    }
}

TEST_F(ProjectDocTest, PathsWithAndWithoutTrailingSlash) {
    wivProjectDoc_C doc;
    ASSERT_NE(doc.Create(Folder().c_str(), 0), nullptr);
    const std::string xml = N(doc.GetXmlPath()), db = N(doc.GetDBPath());
    EXPECT_EQ(xml, File("ulvouser.ulvox"));
    EXPECT_EQ(db, File("ulvouser.poi"));
    // Opens again without a Close in between. The added slash must not show up doubled in either
    // path.
    ASSERT_NE(doc.Open((Folder() + u"/").c_str()), nullptr);
    EXPECT_EQ(N(doc.GetXmlPath()), xml);
    EXPECT_EQ(N(doc.GetDBPath()), db);
}

TEST_F(ProjectDocTest, CreateOverAnExistingProjectKeepsItsDatabase) {
    wivProjectDoc_C doc;
    wivProjectDB* db = doc.Create(Folder().c_str(), 0);
    ASSERT_NE(db, nullptr);
    ASSERT_NE(wivStore_CreateType(db->GetStore(), u"Kept", u"Kept", nullptr, nullptr, 9, false),
              nullptr);
    EXPECT_TRUE(doc.Commit());
    doc.Close();
    // With the project closed there is nothing to commit, which counts as a failure.
    EXPECT_FALSE(doc.Commit());
    // Open refuses a file with an additional attribute, so the next Create succeeds only if it
    // replaces the old project file without needing to parse it.
    WriteXml(Utf16(ProjectXml(kAttrs + u"    extra=\"1\"\r\n")));

    ASSERT_NE(doc.Create(Folder().c_str(), 0), nullptr);
    EXPECT_EQ(testsupport::ReadBytes(File("ulvouser.ulvox")), WrittenProjectFile());
    doc.Close();
    // The committed row is still there, so the second Create opened the existing database and did
    // not empty it.
    EXPECT_EQ(Sqlite3Tool(File("ulvouser.poi"), "SELECT fName FROM TypeD;"), "Kept\n");
}

}  // namespace
