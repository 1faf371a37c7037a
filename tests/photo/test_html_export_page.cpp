// The exported map page of a project with photos: the page and its asset folder, every
// reference of the page naming a file there whatever the title holds, node reading the data,
// the archive form's embedded scripts and pictures, and a page that cannot be written.
#include <filesystem>
#include <regex>

#include "photo/html_export_photos.h"
#include "platform/image_kit.h"
#include "tests/photo/library_fixture.h"
#include "tests/webmap/map_page_test_util.h"
#include "webmap/export_page.h"
#include "webmap/file_url.h"
#include "webmap/map_pane_page.h"

namespace phototest {
namespace {

// The build tree's page assets (the map library among them), two folders above the test.
std::string ResourceFolder() {
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    return (exe.parent_path().parent_path().parent_path() / "resources").string() + "/";
}

std::string PercentDecoded(const std::string& ref) {
    std::string out;
    for (size_t i = 0; i < ref.size(); ++i) {
        if (ref[i] == '%' && i + 2 < ref.size()) {
            out += static_cast<char>(std::stoi(ref.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += ref[i];
        }
    }
    return out;
}

// Every reference of the page: script and picture sources, style imports, and the
// photo entries of the markers.
std::vector<std::string> References(std::string page) {
    // Files copied into the page are code, not references.
    for (size_t at = page.find("<!-- START HERE -->"); at != std::string::npos;
         at = page.find("<!-- START HERE -->", at)) {
        page.erase(at, page.find("<!-- END HERE -->", at) - at + 1);
    }
    std::vector<std::string> refs;
    const std::regex pattern(
        "src=\"([^\"]*)\"|src='([^']*)'|url\\(\"([^\"]*)\"\\)|'(?:thumb|link)':'([^']*)'");
    for (std::sregex_iterator it(page.begin(), page.end(), pattern), end; it != end; ++it) {
        for (size_t group = 1; group < it->size(); ++group) {
            if ((*it)[group].matched) refs.push_back((*it)[group].str());
        }
    }
    return refs;
}

class ExportPageTest : public LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        TrackAt({0, 100, 200});
        UserPlacemark(u"Hut", 47.0005, 8.0);
        std::filesystem::create_directories(dir.File("card"));
        for (int i = 0; i < 2; ++i) {
            const std::string path = dir.File("card/IMG" + std::to_string(i) + ".jpg");
            MakeJpeg(path, 1200, 900);
            SetTags(path, {"-DateTimeOriginal=" + FormatExifDateTime(At(10 + i))});
            photos.push_back(AddPhoto(path));
        }
        library->AutoBind();
        in.db = DB();
        in.viewZoom = 13;
        in.viewLat = 47.001;
        in.viewLon = 8.0;
        in.resources = U16(ResourceFolder());
        in.tileUrl = u"https://tile.example.org/{z}/{x}/{y}.png";
    }

    // Writes the page of that title into out/ and returns its text.
    std::string Export(const std::string& title, bool archive) {
        std::filesystem::create_directories(dir.File("out"));
        HtmlExportPhotos copies(*library, nullptr, nullptr);
        copies.Fill(in);
        const std::string page = dir.File("out/" + title + ".htm");
        EXPECT_TRUE(ExportPage_Write(in, U16(dir.File("out/")), U16(page), U16(title), archive));
        in.photoRecords = nullptr;
        in.media = nullptr;
        in.copyPhotos = nullptr;
        return testsupport::ReadBytes(page);
    }

    std::vector<CPhoto*> photos;
    ExportPageInputs in;
};

TEST_F(ExportPageTest, APageWithItsAssetFolder) {
    const std::string page = Export("Trip", false);
    ASSERT_EQ(page.substr(0, 3), "\xEF\xBB\xBF");
    const std::string assets = dir.File("out/Trip.files/");
    for (const char* entry : {"web/js/leaflet/leaflet.js", "web/js/gmapV3/gmapviewV3_1.js",
                              "web/js/imgctrl/lytebox.css", "images"}) {
        EXPECT_TRUE(std::filesystem::exists(assets + entry)) << entry;
    }
    for (const CPhoto* photo : photos) {
        for (const auto& [prefix, side] : {std::pair{u"p", 480}, std::pair{u"t", 160}}) {
            const std::string copy = assets + platform::ToUtf8(photo->GetCopyName(prefix));
            int width = 0, height = 0;
            ASSERT_TRUE(platform::GetImageKit()->ReadSize(U16(copy), &width, &height)) << copy;
            EXPECT_EQ(std::max(width, height), side);
        }
    }
    // Nothing comes from the network but the tiles.
    // (The document type and namespaces name the standard's address; nothing loads it.)
    EXPECT_FALSE(
        std::regex_search(page, std::regex("https?://(?!tile\\.example\\.org/|www\\.w3\\.org/)")));

    const std::string json = mappagetest::RunDataScript(
        dir.path(), page,
        "{markers: gvoaMarkers.length, lines: gvoaLines.length, zoom: gvoInitOption.zoomLevel, "
        "tiles: gvoInitOption.tileUrl, product: gvsProductPath, onload: window.onload === "
        "mapMain}");
    EXPECT_EQ(json,
              "{\"markers\":2,\"lines\":1,\"zoom\":13,\"tiles\":\"https://tile.example.org/{z}/{x}/"
              "{y}.png\",\"product\":\"Trip.files/\",\"onload\":true}");
}

TEST_F(ExportPageTest, EveryReferenceResolvesWhateverTheTitle) {
    for (const std::string& title : {std::string("Trip"), std::string("My \"trip\" #1 50% & O'Hara "
                                                                     "\xC3\xBC </script>")}) {
        // A file name cannot hold '/': the title's script end is "<\script>" on disk.
        const std::string name = std::regex_replace(title, std::regex("/"), "\\");
        SCOPED_TRACE(name);
        for (bool archive : {false, true}) {
            const std::string page = Export(name, archive);
            const std::vector<std::string> refs = References(page);
            EXPECT_GE(refs.size(), archive ? 8u : 5u);
            for (const std::string& ref : refs) {
                if (ref.rfind("https://", 0) == 0) continue;
                std::string file =
                    PercentDecoded(std::regex_replace(ref, std::regex("&amp;"), "&"));
                EXPECT_TRUE(std::filesystem::exists(dir.File("out/" + file))) << ref;
            }
            const std::string json = mappagetest::RunDataScript(
                dir.path(), page, "[gvsProductPath, gvoaMarkers.length]");
            EXPECT_EQ(json, "[\"" + platform::ToUtf8(UrlPathText(U16(name + ".files"))) + "/\",2]");
        }
    }
}

TEST_F(ExportPageTest, TheArchiveFormCarriesItsScriptsAndPictures) {
    const std::string page = Export("preview", true);
    EXPECT_EQ(page.find("<script src="), std::string::npos);
    EXPECT_NE(page.find("<!-- embedded JSS file from"), std::string::npos);
    EXPECT_EQ(page.find("<!-- can not open file! -->"), std::string::npos);
    for (const CPhoto* photo : photos) {
        EXPECT_NE(
            page.find("<img  src='preview.files/" + platform::ToUtf8(photo->GetCopyName(u"t")) +
                      "'>\n<img style='display:none;' src='preview.files/" +
                      platform::ToUtf8(photo->GetCopyName(u"p")) + "'>\n"),
            std::string::npos);
    }
}

TEST_F(ExportPageTest, AnEmptyProjectAndAPageThatCannotBeWritten) {
    in.db = nullptr;
    const std::string json = mappagetest::RunDataScript(
        dir.path(), Export("Empty", false),
        "[gvoInitOption.zoomLevel, gvoInitOption.startLat, gvoInitOption.startLon, "
        "gvoInitOption.minLat, gvoaMarkers.length, gvoaLines.length]");
    EXPECT_EQ(json, "[2,45,10,-5000,0,0]");

    // A folder that cannot hold the page (a file stands in its way): false, and no page.
    in.db = DB();
    testsupport::WriteBytes(dir.File("blocker"), "a file");
    EXPECT_FALSE(ExportPage_Write(in, U16(dir.File("blocker/")), U16(dir.File("blocker/Trip.htm")),
                                  u"Trip", false));
    EXPECT_EQ(testsupport::ReadBytes(dir.File("blocker")), "a file");
}

}  // namespace
}  // namespace phototest
