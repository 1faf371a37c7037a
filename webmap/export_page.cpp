/*
 * Writes a project as a map page with a folder of assets beside it. ExportPage_Write first fills
 * the asset folder, then lists the project's lines and POIs, puts the start options into a JSON
 * object and hands all of it to the HTML engine, whose Export writes the page last. The asset
 * folder's name is used in two forms: as it stands for paths on disk, and percent-encoded for
 * references inside the page. Only the result of Export is returned, so a failed copy goes
 * unreported.
 */
#include "webmap/export_page.h"

#include <memory>

#include "base/file_wrappers.h"
#include "base/json_value.h"
#include "base/shell_file_ops.h"
#include "store/exchange/export_text.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/values/geo_box.h"
#include "webmap/file_url.h"
#include "webmap/map_page_language.h"
#include "webmap/map_page_text.h"
#include "webmap/map_pane_page.h"
#include "webmap/project_export_html.h"

namespace {

constexpr int kExportPageKind = 2;
// Lies outside every valid latitude and longitude, so it can't be mistaken for a real edge of the
// box.
constexpr double kNoBound = -5000.0;

// A text of the program's inside a single-quoted script string.
std::u16string ScriptText(const std::u16string& text) {
    wivTextLine_C line;
    line.JsText(text.c_str());
    return line.Str();
}

// The caller owns the new object; FillOptions gives that ownership up with release() as it adds
// the object to the options.
std::unique_ptr<quvoJsonValue_C> Flags(
    std::initializer_list<std::pair<const char16_t*, bool>> flags) {
    auto object = std::make_unique<quvoJsonValue_C>(kJsonObject);
    for (const auto& flag : flags) object->ObjectAdd(flag.first, MapPage_Bool(flag.second));
    return object;
}

// The page's option object: the view, the project's box and what the page offers.
void FillOptions(quvoJsonValue_C& option, const ExportPageInputs& in, bool empty) {
    option.ObjectAdd(u"mapType", MapPage_Int(0));
    option.ObjectAdd(u"mapBigControl", MapPage_Bool(true));
    option.ObjectAdd(u"mapOverview", MapPage_Bool(true));
    option.ObjectAdd(u"callByReload", MapPage_Bool(false));
    if (empty) {
        option.ObjectAdd(u"zoomLevel", MapPage_Int(MapPanePage::kEmptyStartZoom));
        // The cast drops any fraction, so an empty map starts at whole degrees, while a filled one
        // keeps the exact view.
        option.ObjectAdd(u"startLat", MapPage_Int(static_cast<int>(MapPanePage::kEmptyStartLat)));
        option.ObjectAdd(u"startLon", MapPage_Int(static_cast<int>(MapPanePage::kEmptyStartLon)));
    } else {
        option.ObjectAdd(u"zoomLevel", MapPage_Int(in.viewZoom));
        option.ObjectAdd(u"startLat", MapPage_Double(in.viewLat));
        option.ObjectAdd(u"startLon", MapPage_Double(in.viewLon));
    }
    wivGeoBox box;
    // A null or closed project always arrives here with empty set, so the short circuit keeps
    // GetBounds from being called on it. The box is read only after GetBounds succeeded; otherwise
    // all four sides are kNoBound.
    const bool bounded = !empty && wivProjectDB_GetBounds(in.db, box);
    option.ObjectAdd(u"minLon", MapPage_Double(bounded ? box.min.lon : kNoBound));
    option.ObjectAdd(u"minLat", MapPage_Double(bounded ? box.min.lat : kNoBound));
    option.ObjectAdd(u"maxLat", MapPage_Double(bounded ? box.max.lat : kNoBound));
    option.ObjectAdd(u"maxLon", MapPage_Double(bounded ? box.max.lon : kNoBound));
    option.ObjectAdd(
        u"tBar", Flags({{u"funcReload", false}, {u"funcSlideShow", true}, {u"funcAddPOI", false}})
                     .release());
    option.ObjectAdd(u"poiCmd",
                     Flags({{u"funcEdit", false}, {u"funcSaveAsTarget", false}}).release());
    option.ObjectAdd(u"sBar", MapPage_Bool(false));
    option.ObjectAdd(u"iconPosOpt", MapPage_NewIcon(u"locate.png", 32, 32, 24, 25));
    option.ObjectAdd(u"iconLineOpt", MapPage_NewIcon(u"line_flag.png", 32, 32, 12, 28));
    option.ObjectAdd(u"iconMinimapPoiOpt", MapPage_NewIcon(u"line_start.png", 16, 16, 8, 8));
    // The page draws its map from these tiles; nothing else comes from the network.
    option.ObjectAdd(u"tileUrl", MapPage_Text(in.tileUrl.c_str()));
    option.ObjectAdd(u"tileAttribution", MapPage_Text(in.tileAttribution.c_str()));
}

// The archive form's picture of every photo copy: the thumbnail shown, the photo hidden.
std::u16string PhotoImageTags(const wivObjList& records, const std::u16string& assetRef) {
    std::u16string tags;
    for (auto* node = records.GetHeadPosition(); node; node = node->next) {
        const wivObject_C* record = node->data;
        tags += u"<img  src='" + PhotoObj_GetThumbRef(record->m_id, assetRef) + u"'>\n";
        tags += u"<img style='display:none;' src='" + PhotoObj_GetPhotoRef(record->m_id, assetRef) +
                u"'>\n";
    }
    return tags;
}

}  // namespace

std::u16string ExportPage_AssetFolderName(const std::u16string& title) {
    // The folder on disk and the references in the page both take the name from here, so they
    // can't drift apart.
    return title + u".files";
}

bool ExportPage_Write(const ExportPageInputs& in, const std::u16string& folder,
                      const std::u16string& pagePath, const std::u16string& title, bool archive) {
    const std::u16string assetName = ExportPage_AssetFolderName(title);
    // Plain joining: a folder passed without its final '/' would run into the asset folder's name.
    const std::u16string assetFolder = folder + assetName + u"/";
    // The assets are best effort: the page is worth having without any of them.
    quvoCreateDirectory(assetFolder.c_str());
    // The links built below read linkBase + "web/...", so they resolve only if the copy keeps a
    // "web" level inside the asset folder.
    quvoCopyFolder((in.resources + u"web").c_str(), assetFolder.c_str(), true);
    quvoCopyFolder((in.resources + u"web/js/imgctrl/images").c_str(), assetFolder.c_str(), true);
    if (in.copyPhotos) in.copyPhotos(assetFolder);

    // References name the asset folder percent-encoded, so that any title stays one path.
    const std::u16string assetRef = UrlPathText(assetName);
    HtmlExportTarget target;
    target.kind = kExportPageKind;
    target.pagePath = pagePath;
    target.assetRef = assetRef;
    target.chinaMap = in.chinaMap;
    target.media = in.media;

    wivObjList lines, pois;
    // With no open project both lists stay empty, and the page is still written.
    const bool open = in.db && in.db->IsOpen();
    if (open) {
        wivProjectDB_ListLines(in.db, lines, nullptr, true);
        wivGeoBox everywhere;
        wivProjectDB_ListPOIs(in.db, pois, nullptr, everywhere);
    }
    const int photoCount = in.photoRecords ? in.photoRecords->GetCount() : 0;
    // Photos alone make a project count as filled, so it then opens at the caller's view and not
    // at the empty start position.
    const bool empty = !open || (lines.GetCount() == 0 && pois.GetCount() == 0 && photoCount == 0);
    // Declared before the engine, which is given its address below, so it is destroyed after the
    // engine.
    quvoJsonValue_C option(kJsonObject);
    FillOptions(option, in, empty);

    wivProjExportHtml_C engine(target, lines, pois, in.photoRecords);
    const std::u16string linkBase = assetRef + u"/";
    // The archive form reads the script from the program's own folder by its plain path; the saved
    // form only refers to the copy in the asset folder, by the encoded path.
    const auto script = [&](const std::u16string& path) {
        if (archive) {
            engine.head.AddFile(in.resources + path, true);
        } else {
            engine.head.AddFile(linkBase + path, false);
        }
    };
    script(u"web/js/leaflet/leaflet.js");
    // Bypasses the helper above: the language script is taken from the program's folder in both
    // forms, chosen by languageIndex.
    engine.head.AddFile(
        in.resources + u"web/js/gmap/stbl/" + GetMapLanguageScriptName(in.languageIndex), true);
    script(u"web/js/imgctrl/lytebox.js");
    script(u"web/js/gmapV3/gmapviewV3_1.js");
    // Style sheets stay references into the asset folder in both forms, even where the archive
    // takes in the scripts.
    engine.head.AddStyle(linkBase + u"web/js/leaflet/leaflet.css", false);
    engine.head.AddStyle(linkBase + u"web/js/imgctrl/lytebox.css", false);
    engine.head.AddStyle(linkBase + u"web/css/gmapviewV3.css", false);
    engine.head.AddGlobal(u"gvoInitOption", &option);
    // The path sits inside a single-quoted script string. An apostrophe in the title has already
    // become %27 in linkBase.
    engine.head.AddGlobal(u"gvsProductPath = '" + ScriptText(linkBase) + u"';");
    engine.head.AddGlobal(u"gvnPoiType = 9;");
    engine.head.AddGlobal(u"gvnLineType = 11;");
    if (in.chinaMap) engine.head.AddGlobal(u"gvbChinaMap = true;");
    engine.head.AddGlobal(u"gApJsCtrl = false;");
    // The web archive keeps the page as drawn, without running its scripts again.
    if (archive) engine.head.AddGlobal(u"gvbVectorLines = true;");
    // The load event fires after the document is parsed, so the gMap element exists by the time
    // mapMain runs.
    engine.head.AddGlobal(u"window.onload = mapMain;");

    engine.body.AddGlobal(u"initLayout();");
    // This assigns the text and the next line appends to it; in the other order the picture tags
    // would be lost.
    engine.body.text = u"<div id='gMap' style='width:100%; height:100%'></div>\r\n";
    if (archive && in.photoRecords) engine.body.text += PhotoImageTags(*in.photoRecords, assetRef);
    return engine.Export();
}
