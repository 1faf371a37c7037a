// The "Photo List" pane over a real photo library of generated photos.
#include <gtest/gtest.h>

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "app/cmd_registry.h"
#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/photo_cmd_object.h"
#include "app/ui/tab_page_wnds.h"
#include "base/x_message_box_params.h"
#include "photo/ui/photo_grid_list_wnd.h"
#include "photo/ui/photo_grid_model.h"
#include "photo/ui/photo_list_dlg.h"
#include "photo/ui/photo_prop_grid_wnd.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/photo_ui/three_photos_fixture.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

// The photos announced as chosen while it lives.
struct ChosenPhotos {
    void OnPhotoSelect(const EvtPhotoSelect& select) { photos.push_back(select.photo); }
    // Bare pointers in the order announced. The vector is declared before the listener, so it
    // exists before the first event can arrive and outlives the listener.
    std::vector<CPhoto*> photos;
    CEventListener<&ChosenPhotos::OnPhotoSelect> events{this};
};

// The helpers read the grids through their model or row getters, so a test compares whole rows of
// titles, captions or values at once and a wrong order fails too.
class PhotoListDlgTest : public phototest::ShellPhotosTest {
  protected:
    static QStringList Titles(const CPhotoGridListWnd& grid) {
        QStringList titles;
        for (int column = 0; column < grid.model()->columnCount(); ++column)
            titles << grid.model()->headerData(column, Qt::Horizontal).toString();
        return titles;
    }
    static QString Cell(const CPhotoGridListWnd& grid, int row, int column) {
        return grid.model()->index(row, column).data().toString();
    }
    static QStringList Captions(const CPhotoPropGridWnd& grid) {
        QStringList captions;
        for (int row = 0; row < grid.rowCount(); ++row) captions << grid.GetCaption(row);
        return captions;
    }
    static QStringList Values(const CPhotoPropGridWnd& grid) {
        QStringList values;
        for (int row = 0; row < grid.rowCount(); ++row) values << grid.GetValue(row);
        return values;
    }
    // A click on the row, as the user makes it.
    static void Click(CPhotoGridListWnd& grid, int row, Qt::KeyboardModifiers keys = {}) {
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the grid. The row has to be laid out and in view, which is why the tests that click show
        // the pane first.
        const QRect cell = grid.visualRect(grid.model()->index(row, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, keys, cell.center());
    }
};

TEST_F(PhotoListDlgTest, ListsThePhotosAndShowsTheChosenOnesCameraData) {
    // A fourth photo beside the fixture's three; it is expected in the last row, row 3. Its tags
    // supply the values checked after the click.
    CPhoto* tagged =
        AddPhoto(PhotoFile("tagged.jpg", phototest::At(3),
                           {"-GPSLatitude=47.25", "-GPSLatitudeRef=N", "-GPSLongitude=8.5",
                            "-GPSLongitudeRef=E", "-Make=Maker", "-FocalLength=5.8"}));
    ASSERT_NE(tagged, nullptr);
    CPhotoListDlg pane(*library);
    pane.resize(640, 600);
    pane.show();
    pane.Reload(false);
    CPhotoGridListWnd& grid = *pane.GetGrid();
    // This order gives the column numbers used below: 0 is the name and 5 is "Geo Tagged", which
    // reads "V" with a position and "-" without.
    EXPECT_EQ(Titles(grid), (QStringList{"Photo Name", "Date", "Place Mark", "Latitude",
                                         "Longitude", "Geo Tagged"}));
    ASSERT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(Cell(grid, 0, 0), "p0.jpg");
    EXPECT_EQ(Cell(grid, 3, 0), "tagged.jpg");
    EXPECT_EQ(Cell(grid, 0, 5), "-");
    EXPECT_EQ(Cell(grid, 3, 5), "V");
    EXPECT_EQ(grid.model()->index(3, 5).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter);
    // The first photo is current; nothing selected, nothing to remove.
    EXPECT_EQ(library->GetCurPhoto(), photos[0]);
    EXPECT_EQ(Values(*pane.GetPropGrid()).first(), "p0.jpg");
    EXPECT_EQ(Captions(*pane.GetPropGrid()).first(), "Photo Name");
    // Clearing the selection leaves the current photo alone, which shows that the Remove button
    // follows the selection and not the current photo.
    grid.clearSelection();
    EXPECT_FALSE(pane.GetRemoveButton()->isEnabled());

    // A click makes the row's photo current and announces it; the camera data follow.
    auto chosen = std::make_unique<ChosenPhotos>();
    Click(grid, 3);
    // Copied before the listener goes, so the list holds just what the click announced: one event,
    // with neither the earlier Reload nor the later ShowPhoto in it.
    const std::vector<CPhoto*> announced = chosen->photos;
    chosen.reset();
    EXPECT_EQ(announced, std::vector<CPhoto*>{tagged});
    EXPECT_EQ(library->GetCurPhoto(), tagged);
    EXPECT_TRUE(pane.GetRemoveButton()->isEnabled());
    const QStringList values = Values(*pane.GetPropGrid());
    EXPECT_EQ(values[0], "tagged.jpg");
    EXPECT_EQ(values[2], "Maker");
    // The focal length of 5.8 loses its fraction and is not rounded, which would have given "6
    // mm".
    EXPECT_EQ(values[5], "5 mm");
    // Nothing shown: the captions stay, the values go.
    pane.ShowPhoto(nullptr, false);
    // All ten rows remain, each with an empty value.
    EXPECT_EQ(Values(*pane.GetPropGrid()), QStringList(10, QString()));
    EXPECT_EQ(Captions(*pane.GetPropGrid()).last(), "Exposure Bias");
}

TEST_F(PhotoListDlgTest, RemovingRecordsOneCommandAPhotoAndAsksOnlyForSeveral) {
    testsupport::TempFolder records;
    const std::string recordPath = records.File("record.cmd");
    // Opened before the first removal, so that every command of this test lands in the record.
    cmdRegistry_C::Instance().OpenLogFiles(phototest::U16(recordPath).c_str(), nullptr);
    CPhotoListDlg pane(*library);
    pane.resize(640, 600);
    pane.show();
    pane.Reload(false);
    ScriptedPrompts prompts;
    CPhotoGridListWnd& grid = *pane.GetGrid();

    // One photo goes without a question.
    Click(grid, 1);
    // Row 1 is p1.jpg. Once it is gone p2.jpg moves up to row 1, so the clicks further down pick
    // p0.jpg and p2.jpg.
    QTest::mouseClick(pane.GetRemoveButton(), Qt::LeftButton);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(library->GetPhotoCount(), 2);
    ASSERT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(Cell(grid, 1, 0), "p2.jpg");

    // Two ask once; No keeps both, Yes removes both.
    Click(grid, 0);
    Click(grid, 1, Qt::ControlModifier);
    // The answer is set before the click, because the question is asked and answered while the
    // click is being handled.
    prompts.answers = {kXmbIdNo};
    QTest::mouseClick(pane.GetRemoveButton(), Qt::LeftButton);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "Are you sure you want to delete selection(s)?");
    EXPECT_EQ(library->GetPhotoCount(), 2);
    prompts.answers = {kXmbIdYes};
    // No new selection is made: after No both rows must still be selected, or this click would
    // have nothing to remove.
    QTest::mouseClick(pane.GetRemoveButton(), Qt::LeftButton);
    // The count runs on over the whole test: one question answered No and one answered Yes.
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(library->GetPhotoCount(), 0);
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_FALSE(pane.GetRemoveButton()->isEnabled());

    // Each removal was recorded by name, so that the session replays to the same project.
    const std::string bytes = testsupport::ReadBytes(recordPath);
    std::u16string text;
    // Skips the first two bytes, then joins pairs with the low byte first: 0x72 0x00 gives 0x72,
    // "r". The bound i + 1 leaves out an odd last byte instead of reading past the end.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    std::vector<std::string> lines;
    // Each recorded line ends in three characters, \r\r\n, hence the step of 3: for "ab\r\r\n" the
    // end is 2 and the next line starts at 5. Text after the last line end is not collected.
    for (size_t from = 0, end; (end = text.find(u"\r\r\n", from)) != std::u16string::npos;
         from = end + 3)
        lines.push_back(testsupport::N(text.substr(from, end - from)));
    std::vector<std::string> expected;
    // Order of removal: p1 alone, then the pair from the top row down. The attempt answered No
    // must leave no line, and the name written is the full path.
    for (const char* name : {"p1.jpg", "p0.jpg", "p2.jpg"})
        expected.push_back("removePhoto( { \"photoName\" : \"" + dir.File(name) + "\" } );");
    EXPECT_EQ(lines, expected);
}

// The captions follow the UI language; the values and the rows stay as they are.
TEST_F(PhotoListDlgTest, CaptionsFollowALanguageChangeWhileValuesStay) {
    testsupport::TempFolder resources;
    std::filesystem::create_directories(resources.File("strings"));
    // The folder is still the program's own here; it must be read before SetProgramResourceFolder
    // below replaces it.
    std::filesystem::copy_file(ProgramResourceFolder() + "/strings/1033.txt",
                               resources.File("strings/1033.txt"));
    // A German table (1031 is 0x0407, the language set below) with just three texts, each a
    // number, a tab and the words. Any other text has to come from the English table.
    testsupport::WriteBytes(resources.File("strings/1031.txt"),
                            "102\tFotoname\n113\tBelichtungskorrektur\n103\tGeotag\n");
    SetProgramResourceFolder(resources.File(""));
    // Needed after the change of folder so that the texts come from the new tables.
    ReloadStringTables();
    CPhotoListDlg pane(*library);
    pane.Reload(false);
    const QStringList values = [&] {
        QStringList all;
        for (int row = 0; row < 10; ++row) all << pane.GetPropGrid()->GetValue(row);
        return all;
    }();
    const QString firstCell = Cell(*pane.GetGrid(), 0, 0);

    SetDesiredUILanguage(0x0407);
    pane.SetLocalizedTexts();
    // The titles are read while German is still set.
    const QStringList titles = Titles(*pane.GetGrid());
    SetDesiredUILanguage(kNeutralUILanguage);
    ReloadStringTables();
    EXPECT_EQ(titles.first(), "Fotoname");
    EXPECT_EQ(titles.last(), "Geotag");
    EXPECT_EQ(titles[1], "Date");  // English behind
    // Read after the language has been set back, and still German: the property grid keeps the
    // captions it got from SetLocalizedTexts until it is given others.
    const QStringList captions = Captions(*pane.GetPropGrid());
    EXPECT_EQ(captions.first(), "Fotoname");
    EXPECT_EQ(captions.last(), "Belichtungskorrektur");
    EXPECT_EQ(Values(*pane.GetPropGrid()), values);
    EXPECT_EQ(Cell(*pane.GetGrid(), 0, 0), firstCell);
    EXPECT_EQ(pane.GetGrid()->model()->rowCount(), 3);
}

// While the page is hidden the list lets go of its photos, which may be removed meanwhile, and
// the first visit fills it once. The shell's commands read the list's selection.
TEST_F(PhotoListDlgTest, AHiddenPageOnlyNotesAndFillsOnceWhenOpened) {
    CTabPageWnds tabs;
    tabs.addTab(new QWidget, "Photo View");
    auto* border = new QFrame(&tabs);
    // The factory yields a function that builds the pane for a tab control and its border. The
    // cast gives the test the concrete type, or null if another widget was built.
    auto* pane =
        dynamic_cast<CPhotoListDlg*>(CPhotoListDlg::Factory(*library, link.get())(&tabs, border));
    ASSERT_NE(pane, nullptr);
    (new QVBoxLayout(border))->addWidget(pane);
    tabs.addTab(border, "Photo List");
    // The first tab added to a QTabWidget becomes the current one, so the pane's page starts out
    // hidden.
    EXPECT_FALSE(pane->IsActivePage());
    photoCmdObj_C::Instance()->RemovePhoto(photos[1]->GetOrgPath());
    // No rows at all, rather than the two photos that are left: a hidden list is not filled.
    EXPECT_EQ(pane->GetGrid()->model()->rowCount(), 0);
    int resets = 0;
    // Connected after the removal, so the counter sees just the resets that opening the page
    // causes.
    QObject::connect(pane->GetGrid()->model(), &QAbstractItemModel::modelReset,
                     [&resets] { ++resets; });
    tabs.setCurrentIndex(1);
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(pane->GetGrid()->model()->rowCount(), 2);
    EXPECT_EQ(Cell(*pane->GetGrid(), 1, 0), "p2.jpg");
    pane->GetGrid()->selectAll();
    // The paths come in row order, and photos[1], removed while the page was hidden, is not among
    // them.
    EXPECT_EQ(link->GetSelectedPhotos(),
              (std::vector<std::u16string>{photos[0]->GetOrgPath(), photos[2]->GetOrgPath()}));
    // The pane sits in the border's layout and is destroyed with it. The link must then answer
    // with an empty selection and not reach for the list that is gone.
    delete border;
    EXPECT_TRUE(link->GetSelectedPhotos().empty());
}

// Thousands of photos make as many rows of one model and no widget of a cell's own. (The
// records are made straight from one file: the library would write copies of each.)
TEST_F(PhotoListDlgTest, FiveThousandPhotosFillTheList) {
    // Owns the photos, while the model is handed bare pointers. Declared before the grid, so the
    // photos outlive it.
    std::vector<std::unique_ptr<CPhoto>> records;
    std::vector<CPhoto*> many;
    for (int i = 0; i < 5000; ++i) {
        records.push_back(
            std::make_unique<CPhoto>(photos[i % 3]->GetOrgPath(), 0, 0, nullptr, nullptr));
        many.push_back(records.back().get());
    }
    CPhotoGridListWnd grid;
    grid.resize(640, 400);
    grid.show();
    grid.GetModel()->Fill(many);
    ASSERT_EQ(grid.model()->rowCount(), 5000);
    grid.scrollToBottom();
    // Painting into a pixmap makes the grid really draw its bottom rows, so a widget created for a
    // cell while drawing would be found below.
    grid.grab();
    EXPECT_TRUE(grid.viewport()->findChildren<QWidget*>().isEmpty());
    // The files repeat in threes, and 4999 % 3 is 1.
    EXPECT_EQ(Cell(grid, 4999, 0), "p1.jpg");
    grid.selectAll();
    std::vector<CPhoto*> selected;
    EXPECT_EQ(PhotoGrid_GetSelectedItems(grid, selected), 5000);
    // The pointers must match one by one. Many records share a path, so comparing names would not
    // tell them apart.
    EXPECT_EQ(selected, many);
}
// A placemark chosen elsewhere shows its photo with its cells; one without a photo changes
// nothing.
TEST_F(PhotoListDlgTest, FollowsTheChosenPlacemark) {
    // With this unit the latitude cell shows decimal degrees with six places, as checked below. It
    // is set before the pane is built and filled.
    Opt_SetLatLongUnit(1);
    wivPOI_C* hut = UserPlacemark(u"Hut", 47.25, 8.5);
    photos[2]->SetBoundObject(hut, true);
    // Bound to no photo, so choosing it later must leave everything as it is.
    wivPOI_C* lake = UserPlacemark(u"Lake", 47.5, 8.25);
    CPhotoListDlg pane(*library);
    pane.Reload(false);
    EXPECT_EQ(Cell(*pane.GetGrid(), 2, 2), "Hut");
    EXPECT_EQ(Cell(*pane.GetGrid(), 2, 3), "47.250000\u00B0");
    EXPECT_EQ(Cell(*pane.GetGrid(), 0, 2), "");
    EvtObjectSelect chosen{hut, true};
    // Sent under the anonymous sender, as if from elsewhere in the program. The checks follow
    // without a wait, so the pane has to react before Fire returns.
    CEventTrigger::Instance().Fire(kAnonymousSender, chosen);
    EXPECT_EQ(library->GetCurPhoto(), photos[2]);
    EXPECT_EQ(pane.GetGrid()->GetFocusedPhoto(), photos[2]);
    EXPECT_EQ(pane.GetPropGrid()->GetValue(0), "p2.jpg");
    chosen.object = lake;
    CEventTrigger::Instance().Fire(kAnonymousSender, chosen);
    EXPECT_EQ(library->GetCurPhoto(), photos[2]);
}

}  // namespace
