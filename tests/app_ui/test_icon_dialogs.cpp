/*
 * Runs the icon manager and icon selector dialogs for real against a temporary program folder,
 * then checks the list, the files on disk and the messages shown. The fixture points the shared
 * icon manager at its own and shipped icon folders, and a pool built on that manager feeds the
 * dialogs. Run queues a test's action before entering the modal loop, so the action works on the
 * open dialog. Scripted prompts stand in for message boxes and file choices, and keep what was
 * asked. Two further tests cover a language change between two windows and the notice given when a
 * password cannot be stored.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/icon_image_pool.h"
#include "app/localized_strings.h"
#include "app/options_accounts.h"
#include "app/program_resources.h"
#include "app/ui/icon_mgr_dialog.h"
#include "app/ui/icon_selector_dialog.h"
#include "app/ui/secret_notice.h"
#include "platform/image/qt_image_kit.h"
#include "platform/secret_store.h"
#include "platform/settings_files.h"
#include "platform/utf16.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// Fills the picture with one colour, so that a single pixel is enough to tell which icon a list
// item shows. The ASSERT leaves just this helper: a failed save is reported, but the calling test
// goes on.
void WriteIcon(const std::string& path, QRgb colour) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

// The item texts of the list, in order.
QStringList Texts(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// Gives null when no item has exactly this text, and the first one when several do. Tests that use
// the result directly count on the item being listed.
QListWidgetItem* Item(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Ends a label edit with the text, as the list's editor does.
void EditLabel(QListWidget* list, QListWidgetItem* item, const QString& text) {
    QLineEdit editor;
    editor.setText(text);
    // Storing through the list's own delegate changes the item the way a finished edit does, so
    // the dialog gets its chance to refuse or correct the label without an editor being opened on
    // screen.
    list->itemDelegate()->setModelData(&editor, list->model(),
                                       list->model()->index(list->row(item), 0));
}

// The program's icon folder with three icons (one not a picture) and a shipped one under it.
class IconDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        platform::InstallQtImageKit();
        // GTS_SOURCE_DIR must be set in the environment, since a std::string cannot be built from
        // a null pointer.
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
        // Comes after the folder is set, so that the texts are read from there and not kept from
        // an earlier test.
        ReloadStringTables();
        fs::create_directories(tmp_.File("program/icon"));
        fs::create_directories(tmp_.File("shipped"));
        fs::create_directories(tmp_.File("import"));
        WriteIcon(Icon("camera.png"), qRgb(0, 0, 200));
        WriteIcon(Icon("flag.png"), qRgb(200, 0, 0));
        // Has a picture's extension but content that cannot be decoded, for the case where the
        // list falls back to the default icon.
        WriteBytes(Icon("notes.png"), "not a picture");
        WriteIcon(tmp_.File("shipped/anchor.png"), qRgb(0, 150, 0));
        // The root is the folder above "icon"; the manager looks for the program's icons in that
        // subfolder.
        icons_.SetRootFolder(platform::FromUtf8(tmp_.File("program")));
        icons_.SetShippedFolder(platform::FromUtf8(tmp_.File("shipped")));
    }
    // The icon manager, image kit, resource folder and language are shared by the whole process,
    // so they are put back for the tests that follow. The language is reset before the tables are
    // reloaded.
    void TearDown() override {
        icons_.SetShippedFolder(u"");
        platform::SetImageKit(nullptr);
        SetProgramResourceFolder("");
        SetDesiredUILanguage(kNeutralUILanguage);
        ReloadStringTables();
    }

    std::string Icon(const std::string& name) { return tmp_.File("program/icon/" + name); }

    // Runs the dialog; act runs once it is shown and must end it.
    template <typename Dialog>
    int Run(Dialog& dialog, std::function<void()> act) {
        // The timer is queued before DoModal and fires once events are served. The dialog is its
        // context object, so a dialog destroyed earlier cancels the call. act is captured by copy
        // because Run may have returned by then, as it does when the dialog ends without being
        // shown.
        QTimer::singleShot(0, &dialog, [&dialog, act] {
            act();
            // Keeps a test from hanging in the modal loop when act returns without ending the
            // dialog, for example after a failed ASSERT, which leaves just the lambda.
            if (dialog.isVisible()) dialog.done(-1);
        });
        return dialog.DoModal();
    }

    testsupport::TempFolder tmp_;
    SystemPoolIconMgr& icons_ = SystemPoolIconMgr::Instance();
    // Made with the fixture, before SetUp names the folders, so the pool has to pick up the icons
    // later. It must stay below icons_, which it is built from.
    IconPool pool_{icons_, 16, 16};
    ScriptedPrompts prompts_;
};

TEST_F(IconDialogTest, ListShowsEveryIconWithItsImageOrTheDefaultOne) {
    CIconMgrDlg dialog(pool_);
    Run(dialog, [&] {
        QListWidget* list = dialog.List();
        // By name anchor.png would come first; its place at the end shows that shipped icons
        // follow those of the program's own folder.
        EXPECT_EQ(Texts(list), (QStringList{"camera.png", "flag.png", "notes.png", "anchor.png"}));
        const QImage flag = Item(list, "flag.png")->icon().pixmap(16, 16).toImage();
        EXPECT_EQ(flag.pixel(8, 8), qRgb(200, 0, 0));
        // Not a picture: listed, with the default icon.
        const QImage notes = Item(list, "notes.png")->icon().pixmap(16, 16).toImage();
        // The empty name stands for the default icon, which gives the picture to compare with.
        const platform::RasterImage& fallback = pool_.Images()[pool_.IndexOf(u"")];
        EXPECT_EQ(notes.pixel(8, 8), fallback.At(8, 8));
        EXPECT_EQ(pool_.IndexOf(u"Route"), 1);
        // An undecodable file and an unknown name both give 0, so the index cannot tell whether an
        // icon of that name exists.
        EXPECT_EQ(pool_.IndexOf(u"notes.png"), 0);
        EXPECT_EQ(pool_.IndexOf(u"unknown"), 0);
        // The delete button follows the selection.
        auto* remove = dialog.findChild<QPushButton*>("1054");
        EXPECT_FALSE(remove->isEnabled());
        list->setCurrentRow(0);
        EXPECT_TRUE(remove->isEnabled());
        dialog.findChild<QPushButton*>("8")->click();
    });
    // The dialog's result is the id of the button that closed it, which is also the button's
    // object name.
    EXPECT_EQ(dialog.result(), 8);
    EXPECT_EQ(dialog.windowTitle(), "Icon Manager");
    EXPECT_EQ(dialog.findChild<QLabel*>("1047")->text(), "Icon Pool:");
}

TEST_F(IconDialogTest, ImportAsksOncePerExistingNameAndRefusesNamesLeavingTheFolder) {
    WriteIcon(tmp_.File("import/flag.png"), qRgb(1, 2, 3));
    WriteIcon(tmp_.File("import/boat.png"), qRgb(4, 5, 6));
    WriteIcon(tmp_.File("import/camera.png"), qRgb(7, 8, 9));
    WriteIcon(tmp_.File("import/anchor.png"), qRgb(7, 8, 9));
    // Kept to prove later that the refused replacement left the file byte for byte as it was.
    const std::string oldCamera = ReadBytes(Icon("camera.png"));
    // The last path has ".." as its file name. Joined to the icon folder it would mean the program
    // folder itself, so it must be refused.
    prompts_.files = {QString::fromStdString(tmp_.File("import/flag.png")),
                      QString::fromStdString(tmp_.File("import/boat.png")),
                      QString::fromStdString(tmp_.File("import/camera.png")),
                      QString::fromStdString(tmp_.File("import/anchor.png")),
                      QString::fromStdString(tmp_.File("import/sub/.."))};
    // The answers are used in order and just for names that exist: flag, camera and then anchor,
    // which is replaced. boat.png is new and takes none.
    prompts_.answers = {kXmbIdOk, kXmbIdCancel, kXmbIdOk};  // flag: replace, camera: keep

    CIconMgrDlg dialog(pool_);
    Run(dialog, [&] {
        dialog.findChild<QPushButton*>("1053")->click();
        EXPECT_TRUE(Item(dialog.List(), "boat.png"));
    });
    ASSERT_EQ(prompts_.messages.size(), 4u);
    EXPECT_EQ(prompts_.messages[0],
              "Icon " + QString::fromStdString(tmp_.File("import/flag.png")) +
                  " is existing in icon pool.\nReplace it with the imported icon?");
    EXPECT_EQ(prompts_.styles[0], kXmbOkCancel | kXmbIconQuestion);
    EXPECT_TRUE(prompts_.messages[1].contains("camera.png"));
    EXPECT_TRUE(prompts_.messages[2].contains("anchor.png"));  // a shipped icon counts too
    EXPECT_EQ(prompts_.messages[3], "Name exists or is invalid. Please give another new name.");
    EXPECT_EQ(ReadBytes(Icon("flag.png")), ReadBytes(tmp_.File("import/flag.png")));
    EXPECT_EQ(ReadBytes(Icon("camera.png")), oldCamera);
    EXPECT_TRUE(fs::exists(Icon("boat.png")));
    // Agreeing to replace a shipped icon puts the imported file into the program's own icon
    // folder.
    EXPECT_TRUE(fs::exists(Icon("anchor.png")));
    // The single entry is the "icon" folder, so the ".." path left nothing beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp_.File("program")), {}), 1);
    EXPECT_TRUE(prompts_.lastFilter.startsWith("Icon File (BMP;JPEG;GIF;TIFF;PNG;ICO)|"));
}

TEST_F(IconDialogTest, ImportFirstThatIsCancelledShowsNothing) {
    CIconMgrDlg dialog(pool_);
    // The file choice now comes before the dialog is shown. No files are scripted here, so the
    // choice counts as cancelled and the dialog ends at once.
    dialog.SetImportFirst(true);
    bool shown = false;
    EXPECT_EQ(Run(dialog, [&] { shown = dialog.isVisible(); }), IconListDialog::kCancel);
    EXPECT_EQ(prompts_.openDialogs, 1);
    // The action queued by Run is still waiting, since no modal loop ran. Serving events lets it
    // look at the dialog, which must still be hidden.
    testsupport::ServeEvents(10);
    EXPECT_FALSE(shown);
}

TEST_F(IconDialogTest, RenameKeepsTheOldLabelWhenRefused) {
    CIconMgrDlg dialog(pool_);
    Run(dialog, [&] {
        QListWidget* list = dialog.List();
        const struct {
            const char* from;
            const char* to;
            const char* label;  // the label afterwards
            int errors;         // messages shown so far
        } cases[] = {
            {"flag.png", "camera", "flag.png", 1},      // taken: code 9
            {"flag.png", "camera.png", "flag.png", 2},  // taken, typed with its extension
            {"flag.png", "anchor", "flag.png", 3},      // a shipped icon's name
            {"flag.png", "../escape", "flag.png", 4},   // leaves the folder
            {"flag.png", "", "flag.png", 4},            // an empty label is refused quietly
            {"flag.png", "boat.png", "boat.png", 4},    // renamed, extension not doubled
        };
        // The cases share one dialog and depend on their order: the first five must leave flag.png
        // in place for the sixth to rename. The error count runs on, so the empty label shows as 4
        // staying 4.
        for (const auto& c : cases) {
            QListWidgetItem* item = Item(list, c.from);
            ASSERT_TRUE(item) << c.from;
            EditLabel(list, item, c.to);
            EXPECT_EQ(item->text(), c.label) << c.to;
            EXPECT_EQ(prompts_.messages.size(), size_t(c.errors)) << c.to;
        }
        dialog.done(8);
    });
    for (const QString& message : prompts_.messages)
        EXPECT_EQ(message, "Name exists or is invalid. Please give another new name.");
    EXPECT_TRUE(fs::exists(Icon("boat.png")));
    EXPECT_FALSE(fs::exists(Icon("flag.png")));
    // From program/icon, "../escape" with the extension added would have ended up here.
    EXPECT_FALSE(fs::exists(tmp_.File("program/escape.png")));
    EXPECT_TRUE(fs::exists(Icon("camera.png")));
}

TEST_F(IconDialogTest, DeleteRemovesTheSelectedIconsAndReportsWhatCannotGo) {
    CIconMgrDlg dialog(pool_);
    Run(dialog, [&] {
        QListWidget* list = dialog.List();
        Item(list, "camera.png")->setSelected(true);
        // A shipped icon cannot be deleted. It is selected together with a deletable one to show
        // that its failure is reported by name and does not keep camera.png from going.
        Item(list, "anchor.png")->setSelected(true);
        dialog.findChild<QPushButton*>("1054")->click();
        EXPECT_EQ(Texts(list), (QStringList{"flag.png", "notes.png", "anchor.png"}));
        dialog.done(8);
    });
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0], "Failed to delete file - anchor.png!");
    EXPECT_FALSE(fs::exists(Icon("camera.png")));
}

TEST_F(IconDialogTest, SelectorStartsOnTheCurrentIconAndGivesTheChosenOne) {
    CIconSelectorDlg keep("flag.png", pool_);
    EXPECT_EQ(Run(keep,
                  [&] {
                      EXPECT_EQ(keep.List()->currentItem()->text(), "flag.png");
                      keep.findChild<QPushButton*>("1")->click();
                  }),
              IconListDialog::kOk);
    // Read after the dialog has closed, so the dialog must hold the chosen name beyond its modal
    // loop. OK without a new choice gives back the name passed in.
    EXPECT_EQ(keep.GetSelectedIconName(), "flag.png");

    CIconSelectorDlg choose("flag.png", pool_);
    EXPECT_EQ(Run(choose,
                  [&] {
                      choose.List()->setCurrentItem(Item(choose.List(), "anchor.png"));
                      choose.findChild<QPushButton*>("1")->click();
                  }),
              IconListDialog::kOk);
    EXPECT_EQ(choose.GetSelectedIconName(), "anchor.png");

    CIconSelectorDlg cancel("flag.png", pool_);
    EXPECT_EQ(Run(cancel, [&] { cancel.findChild<QPushButton*>("2")->click(); }),
              IconListDialog::kCancel);
    EXPECT_EQ(cancel.findChild<QPushButton*>("1")->text(), "OK");
}

TEST_F(IconDialogTest, ALanguageChosenWhileRunningReachesWindowsMadeAfter) {
    fs::create_directories(tmp_.File("resources/strings"));
    fs::copy_file(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/strings/1033.txt",
                  tmp_.File("resources/strings/1033.txt"));
    // Holds just three texts, so that others, such as that of the Close button, have to come from
    // the English table copied above.
    WriteBytes(tmp_.File("resources/strings/1031.txt"),
               "162\tSymbolverwaltung\n163\tSymbole:\n164\tImportieren...\n");
    SetProgramResourceFolder(tmp_.File("resources"));
    ReloadStringTables();

    CIconMgrDlg before(pool_);
    // 0x0407 is 1031 in decimal (4 * 256 + 7), the number in the name of the German table.
    SetDesiredUILanguage(0x0407);
    CIconMgrDlg after(pool_);
    // A window takes its texts when it is made, so the one made before the change stays English.
    EXPECT_EQ(before.windowTitle(), "Icon Manager");
    EXPECT_EQ(after.windowTitle(), "Symbolverwaltung");
    EXPECT_EQ(after.findChild<QLabel*>("1047")->text(), "Symbole:");
    EXPECT_EQ(after.findChild<QPushButton*>("1053")->text(), "Importieren...");
    EXPECT_EQ(after.findChild<QPushButton*>("8")->text(), "Close");  // English behind
}

TEST_F(IconDialogTest, TheUserIsToldWhenTheSecretServiceKeepsNothing) {
    testsupport::TempFolder settings;
    // A settings file of the test's own keeps the account out of the user's settings.
    platform::UseSettingsFiles(settings.File("settings.db"), "");
    platform::SetSecretStore(nullptr);
    InstallSecretNotice();
    // With no secret store in place the password cannot be kept, and storing the account sets off
    // the notice installed just before.
    Opt_SetLocrAccounts({{u"ann", u"secret"}}, u"ann");
    Opt_SetSecretNotice(nullptr);
    // Leaves the temporary settings file before its folder goes at the end of the test.
    platform::UseSettingsFiles("", "");
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.messages[0].contains("keyring"));
    EXPECT_EQ(prompts_.styles[0], kXmbOk | kXmbIconExclamation);
}

}  // namespace
