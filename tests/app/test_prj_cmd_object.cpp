#include "app/prj_cmd_object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app_link.h"
#include "app/cmd_registry.h"
#include "app/main_wnd_link.h"
#include "app/photo_library_link.h"
#include "app/prj_document.h"
#include "app/program_resources.h"
#include "app/progress_runner.h"
#include "tests/app/app_test_util.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

using apptest::Utf16File;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::U;
using testsupport::WriteBytes;
using texttest::Hex;

namespace {

std::vector<std::u16string> g_calls;

// A document that notes what it was asked; a file imports as the project "Trip" unless its
// name starts with "bad".
class FakeDocument : public prjDocument_A {
  public:
    bool NewProject(const std::u16string& name, const std::u16string&, bool report) override {
        g_calls.push_back(u"new " + name + (report ? u" report" : u""));
        return true;
    }
    bool OpenProject(const std::u16string& name) override {
        g_calls.push_back(u"open " + name);
        return true;
    }
    bool SaveProject() override { return true; }
    bool SaveProjectAs(const std::u16string&) override { return true; }
    prjOutcome ExportProject(const std::u16string&, const std::u16string&) override {
        return prjOutcome::kDone;
    }
    bool DeleteProject(const std::u16string&) override { return true; }
    std::u16string ImportProjectArchive(const std::u16string& path, int32_t flag) override {
        g_calls.push_back(u"import " + path + (flag ? u" asking" : u""));
        return path.rfind(u"bad", 0) == 0 ? u"" : u"Trip";
    }
    bool IsModified() const override { return false; }
    void SetModifiedFlag(bool) override {}
    void ShowMessage(const char16_t*) override {}
};

class FakeApp : public AppLink_A {
  public:
    int ShutDown() override {
        g_calls.push_back(u"shut down");
        return 3;
    }
};

cmdResult_S* Later(const quvoJsonValue_C&) {
    g_calls.push_back(u"later");
    return nullptr;
}

std::u16string ResultText(const cmdResult_S& result) {
    return U(std::to_string(result.status)) + u" " + result.value.ToString(u"", true);
}

}  // namespace

// The project commands as the start-up and scripts run them: a new project is not recorded,
// opening one is, and a file that gives no project opens nothing. exitProg records itself,
// runs the exit steps, answers the exit code and ends the script that ran it.
TEST(ProjectCommands, RecordsResultsAndTheExit) {
    TempFolder tmp;
    const std::string record = tmp.File("record.cmd");
    const std::string script = tmp.File("script.cmd");
    ASSERT_TRUE(WriteBytes(script, Utf16File(u"openProject( { \"projectFileName\" : \"t.ulvom\" "
                                             u"} );\r\r\nexitProg();\r\r\nlater();\r\r\n")));
    cmdRegistry_C& registry = cmdRegistry_C::Instance();
    registry.OpenLogFiles(U(record).c_str(), nullptr, U(script).c_str());
    prjCmdObj_C::Instance()->RegisterCmdTable();
    registry.AddCommand(u"later", Later);
    FakeDocument document;
    FakeApp app;
    SetPrjDocument(&document);
    SetAppLink(&app);

    EXPECT_EQ(ResultText(*prjCmdObj_C::Instance()->NewProject(u"Untitled", false)),
              u"1  { \"return\" : \"true\" } ");
    EXPECT_EQ(ResultText(*prjCmdObj_C::Instance()->OpenProject(u"bad.ulvom")),
              u"2  { \"return\" : \"false\" } ");
    EXPECT_EQ(ResultText(registry.GetResult()), u"2  { \"return\" : \"false\" } ");
    registry.PlayScript(U(script).c_str());
    EXPECT_EQ(ResultText(registry.GetResult()), u"1  { \"return\" : 3 } ");

    EXPECT_EQ(g_calls,
              (std::vector<std::u16string>{u"new Untitled report", u"import bad.ulvom asking",
                                           u"import t.ulvom asking", u"open Trip", u"shut down"}));
    EXPECT_EQ(Hex(ReadBytes(record)),
              Hex(Utf16File(u"openProject( { \"projectFileName\" : \"bad.ulvom\" } );\r\r\n"
                            u"openProject( { \"projectFileName\" : \"t.ulvom\" } );\r\r\n"
                            u"exitProg();\r\r\n")));
    SetPrjDocument(nullptr);
    SetAppLink(nullptr);
}

namespace {

// What the progress dialog was told; Cancel counts as pressed once the bar has moved.
struct ProgressNotes {
    std::vector<std::u16string> texts;
    std::vector<int32_t> positions;
    bool started = false;
    bool closed = false;
};

class FakeProgress : public ProgressRunner_A {
  public:
    explicit FakeProgress(ProgressNotes& notes) : m_notes(notes) {}
    void SetTitle(const std::u16string& text) override {
        m_notes.texts.push_back(u"title " + text);
    }
    void SetText(int line, const std::u16string& text) override {
        m_notes.texts.push_back(U(std::to_string(line)) + u" " + text);
    }
    void SetCancelText(const std::u16string& text) override {
        m_notes.texts.push_back(u"cancel " + text);
    }
    void SetPos(int32_t percent) override { m_notes.positions.push_back(percent); }
    void HideCancel() override {}
    bool IsCancelled() override { return m_notes.positions.size() > 1; }
    void Start() override { m_notes.started = true; }
    void Close() override { m_notes.closed = true; }

  private:
    ProgressNotes& m_notes;
};

class FakeWindow : public MainWndLink_A {
  public:
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    std::unique_ptr<ProgressRunner_A> CreateProgress() override {
        return std::make_unique<FakeProgress>(notes);
    }
    ProgressNotes notes;
};

// Packs three photos, one report each, and stops when a report answers false.
class FakePhotos : public PhotoLibraryStandIn {
  public:
    bool ExportKmz(const std::u16string& path, int32_t, ProgressFn progress, void* user) override {
        packedTo = path;
        for (int i = 1; i <= 3; ++i) {
            if (!progress(i * 30, u"photo" + U(std::to_string(i)) + u".jpg", user)) return false;
            ++packed;
        }
        return true;
    }
    std::u16string packedTo;
    int packed = 0;
};

// A globe viewer that answers as it is told.
class FakeViewer : public PhotoLibraryStandIn {
  public:
    bool ViewInGoogleEarth(int32_t, std::u16string* notOpened) override {
        if (!unopened.empty()) *notOpened = unopened;
        return shown;
    }
    bool shown = false;
    std::u16string unopened;
};

}  // namespace

// Cancel in the KMZ progress dialog stops the packing, and the command reports the failure.
TEST(ProjectCommands, CancellingTheKmzProgressStopsTheExport) {
    SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
    FakeWindow window;
    FakePhotos photos;
    SetMainWndLink(&window);
    SetPhotoLibraryLink(&photos);

    EXPECT_EQ(ResultText(*prjCmdObj_C::Instance()->ExportKMZ(u"/tmp/trip.kmz")),
              u"2  { \"return\" : \"false\" } ");
    EXPECT_EQ(photos.packedTo, u"/tmp/trip.kmz");
    EXPECT_EQ(photos.packed, 1);
    EXPECT_EQ(window.notes.texts, (std::vector<std::u16string>{u"title Generating KMZ file...",
                                                               u"1 Generating KMZ file...",
                                                               u"cancel Cancel", u"2 photo1.jpg"}));
    EXPECT_EQ(window.notes.positions, (std::vector<int32_t>{0, 30}));
    EXPECT_TRUE(window.notes.started);
    EXPECT_TRUE(window.notes.closed);

    SetPhotoLibraryLink(nullptr);
    SetMainWndLink(nullptr);
    SetProgramResourceFolder("");
}

// "View in Google Earth" with no program for KML files says so, with the file to open by hand,
// as the statistics export says it for spreadsheets; a package that was not written is said too.
TEST(ProjectCommands, AGlobeViewThatNoProgramOpensIsSaid) {
    SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
    FakeViewer viewer;
    SetPhotoLibraryLink(&viewer);
    const struct {
        bool shown;
        std::u16string unopened;
        std::vector<std::u16string> said;
    } cases[] = {
        {true, u"", {}},
        {false,
         u"/tmp/view/1/track.kml",
         {u"No program opened the KML file /tmp/view/1/track.kml. Open it with a program of your "
          u"choice that shows KML files."}},
        {false, u"", {u"The KML file for the globe viewer cannot be written."}},
    };
    for (const auto& c : cases) {
        apptest::MessageCatcher messages;
        viewer.shown = c.shown;
        viewer.unopened = c.unopened;
        const cmdResult_S& result = *prjCmdObj_C::Instance()->ViewInGoogleEarth();
        EXPECT_EQ(ResultText(result),
                  c.shown ? u"1  { \"return\" : \"true\" } " : u"2  { \"return\" : \"false\" } ");
        EXPECT_EQ(messages.texts, c.said);
    }
    SetPhotoLibraryLink(nullptr);
    SetProgramResourceFolder("");
}
