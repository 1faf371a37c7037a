/*
 * Moves the map options between the options store and the page's controls. The constructor builds
 * the controls, fills them from the store and then sets the texts, which are looked up by control
 * id. The list rows are the working copy of the tile sets: adding and removing change only them,
 * until Apply writes their paths back with the other values and announces the change. Emptying the
 * cache stands apart: it acts at once, on a pool thread, and reports back on the GUI thread.
 */
#include "webmap/ui/maps_options_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QThreadPool>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "webmap/map_pane_page.h"
#include "webmap/tiles/local_tile_set.h"
#include "webmap/tiles/tile_cache.h"
#include "webmap/tiles/ui/map_tiles_change.h"
#include "webmap/tiles/ui/online_tiles.h"

namespace {

// The values index both the list's columns and kColumnTexts, so the two change together. The path
// column must stay last, since the last section is the one that stretches.
enum Column { kNameColumn, kZoomColumn, kBoundsColumn, kPathColumn };
constexpr uint32_t kColumnTexts[] = {kStrTileSetName, kStrTileSetZooms, kStrTileSetBounds,
                                     kStrTileSetPath};
// The labels, group boxes and buttons with the strings that name them.
constexpr struct {
    int control;
    uint32_t text;
} kControlTexts[] = {
    {kCtlMapsOnlineGroup, kStrOnlineTiles},
    {kCtlMapsTileUrlLabel, kStrTileAddress},
    {kCtlMapsCreditLabel, kStrTileAttribution},
    {kCtlMapsSetsGroup, kStrLocalTileSets},
    {kCtlMapsAddFile, kStrAddTileFile},
    {kCtlMapsAddFolder, kStrAddTileFolder},
    {kCtlMapsRemove, kStrRemoveTileSet},
    {kCtlMapsCacheGroup, kStrTileCache},
    {kCtlMapsCacheLimitLabel, kStrTileCacheLimit},
    {kCtlMapsCacheUnit, kStrMegabytes},
    {kCtlMapsEmptyCache, kStrEmptyTileCache},
};
// The largest room the spin box offers: a million megabytes.
constexpr int kMostMegabytes = 1000000;

// Four decimals whatever the locale: 47.5 gives "47.5000".
QString Degrees(double value) {
    return QString::number(value, 'f', 4);
}

// Each cell's whole text as its tip, for where the list is narrower than its texts.
void ShowTips(QTreeWidgetItem* item) {
    for (int column = 0; column < item->columnCount(); ++column)
        item->setToolTip(column, item->text(column));
}

// Counts in steps of 1024 with one decimal in the user's locale: 1572864 bytes show as 1.5 MB in
// an English one.
QString SizeText(uint64_t bytes) {
    return QLocale().formattedDataSize(static_cast<qint64>(bytes), 1,
                                       QLocale::DataSizeTraditionalFormat);
}

}  // namespace

CMapsOptionsPage::CMapsOptionsPage(QWidget* parent) : OptionsPage_A(parent) {
    // The control pointers have no value before this call, so it must come first.
    BuildControls();
    m_url->setText(QString::fromStdU16String(Opt_GetMapTileUrl()));
    m_credit->setText(QString::fromStdU16String(Opt_GetMapTileAttribution()));
    // Stored sets are added without messages; one that cannot be opened still gets its row, or the
    // next Apply would drop it from the options.
    for (const std::u16string& path : Opt_GetMapTileSets())
        AddSet(QString::fromStdU16String(path), false);
    // The spin box clamps the value to its range, and Apply stores what the box then holds.
    m_cacheLimit->setValue(Opt_GetMapTileCacheSize());
    SetTexts();
}

void CMapsOptionsPage::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    const auto label = [this](int id) { return Named(new QLabel(this), id); };
    const auto button = [this](int id) { return Named(new QPushButton(this), id); };

    auto* online = Named(new QGroupBox(this), kCtlMapsOnlineGroup);
    auto* onlineGrid = new QGridLayout(online);
    m_url = Named(new QLineEdit(this), kCtlMapsTileUrlEdit);
    m_credit = Named(new QLineEdit(this), kCtlMapsCreditEdit);
    onlineGrid->addWidget(label(kCtlMapsTileUrlLabel), 0, 0);
    onlineGrid->addWidget(m_url, 0, 1);
    onlineGrid->addWidget(label(kCtlMapsCreditLabel), 1, 0);
    onlineGrid->addWidget(m_credit, 1, 1);
    layout->addWidget(online);
    // Without a credit of its own, the map shows the one the server asks for.
    connect(m_url, &QLineEdit::textChanged, this, [this](const QString& url) {
        // The placeholder is seen only while the credit field is empty. The connection is made
        // before the constructor fills in the address, so a stored address sets it too.
        m_credit->setPlaceholderText(QString::fromStdU16String(
            MapPane_TileAttribution(MapPane_UsableTileUrl(url.trimmed().toStdU16String()))));
    });

    auto* sets = Named(new QGroupBox(this), kCtlMapsSetsGroup);
    auto* setsLayout = new QVBoxLayout(sets);
    m_sets = Named(new QTreeWidget(this), kCtlMapsSetList);
    m_sets->setColumnCount(static_cast<int>(std::size(kColumnTexts)));
    m_sets->setRootIsDecorated(false);
    m_sets->setSelectionMode(QAbstractItemView::SingleSelection);
    // The name, zoom levels and bounds are shown whole, the path in the room left (the list
    // scrolls sideways where there is none); each cell's tip holds its whole text.
    for (int column : {kNameColumn, kZoomColumn, kBoundsColumn})
        m_sets->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    m_sets->header()->setStretchLastSection(true);
    setsLayout->addWidget(m_sets);
    auto* setButtons = new QHBoxLayout();
    QPushButton* addFile = button(kCtlMapsAddFile);
    QPushButton* addFolder = button(kCtlMapsAddFolder);
    QPushButton* remove = button(kCtlMapsRemove);
    setButtons->addWidget(addFile);
    setButtons->addWidget(addFolder);
    setButtons->addWidget(remove);
    setButtons->addStretch(1);
    setsLayout->addLayout(setButtons);
    // The stretch gives spare height to the list of sets rather than to the other two groups.
    layout->addWidget(sets, 1);
    connect(addFile, &QPushButton::clicked, this, &CMapsOptionsPage::AddFile);
    connect(addFolder, &QPushButton::clicked, this, &CMapsOptionsPage::AddFolder);
    // Deleting an item takes its row out of the list, and with no current item this deletes null,
    // which does nothing. The set's files are not touched.
    connect(remove, &QPushButton::clicked, this, [this] { delete m_sets->currentItem(); });

    auto* cache = Named(new QGroupBox(this), kCtlMapsCacheGroup);
    auto* cacheLayout = new QHBoxLayout(cache);
    m_cacheLimit = Named(new QSpinBox(this), kCtlMapsCacheLimit);
    // Zero is a valid choice: OnlineTiles then stores no newly fetched tiles.
    m_cacheLimit->setRange(0, kMostMegabytes);
    m_emptyCache = button(kCtlMapsEmptyCache);
    cacheLayout->addWidget(label(kCtlMapsCacheLimitLabel));
    cacheLayout->addWidget(m_cacheLimit);
    cacheLayout->addWidget(label(kCtlMapsCacheUnit));
    cacheLayout->addStretch(1);
    cacheLayout->addWidget(m_emptyCache);
    layout->addWidget(cache);
    connect(m_emptyCache, &QPushButton::clicked, this, &CMapsOptionsPage::EmptyCache);
}

QString CMapsOptionsPage::Title() const {
    return LocalizedText(kStrMapsPage);
}

void CMapsOptionsPage::SetTexts() {
    for (const auto& entry : kControlTexts) {
        // An id in kControlTexts needs a widget that BuildControls made under the same id, as the
        // lookup goes by object name.
        SetControlText(findChild<QWidget*>(IdName(entry.control)), LocalizedText(entry.text));
    }
    QStringList columns;
    for (uint32_t text : kColumnTexts) columns << LocalizedText(text);
    m_sets->setHeaderLabels(columns);
}

// The path column is a row's identity: it is what duplicates are checked against and what Apply
// saves. With tell set, a set that fails to open is refused with a message; without it, the row is
// added with the reason in place of the bounds.
bool CMapsOptionsPage::AddSet(const QString& path, bool tell) {
    // An empty answer from the file or folder prompt ends here without a message.
    if (path.isEmpty()) return false;
    for (int i = 0; i < m_sets->topLevelItemCount(); ++i) {
        // A path already listed counts as added. The texts are compared exactly, so two spellings
        // of one path make two rows.
        if (m_sets->topLevelItem(i)->text(kPathColumn) == path) return true;
    }
    std::vector<std::u16string> notes;
    const std::unique_ptr<LocalTileSet> set = LocalTileSet::Open(path.toStdU16String(), notes);
    if (!set && tell) {
        Prompts().Message(
            this,
            LocalizedFormat(kStrNoTileSet,
                            path + QStringLiteral(": ") +
                                QString::fromStdU16String(notes.empty() ? u"" : notes.front())),
            kXmbOk | kXmbIconExclamation);
        return false;
    }
    // Giving the list as parent appends the row and makes the list its owner.
    auto* item = new QTreeWidgetItem(m_sets);
    item->setText(kPathColumn, path);
    if (!set) {
        // A listed set that cannot serve (gone, damaged) stays listed, so that it can be removed.
        item->setText(kNameColumn, path.section(QLatin1Char('/'), -1));
        // Only the first note fits the cell; the zoom cell stays empty.
        item->setText(kBoundsColumn,
                      QString::fromStdU16String(notes.empty() ? u"" : notes.front()));
        ShowTips(item);
        return true;
    }
    const TileSetInfo& info = set->Info();
    item->setText(kNameColumn, QString::fromStdU16String(info.name));
    item->setText(kZoomColumn, QStringLiteral("%1 - %2").arg(info.minZoom).arg(info.maxZoom));
    if (info.hasBounds) {
        // South-west corner first, then north-east, latitude before longitude: 45.8, 5.9, 47.8 and
        // 10.5 give "45.8000, 5.9000 - 47.8000, 10.5000".
        item->setText(kBoundsColumn, QStringLiteral("%1, %2 - %3, %4")
                                         .arg(Degrees(info.south), Degrees(info.west),
                                              Degrees(info.north), Degrees(info.east)));
    }
    // The tips are copies of the cell texts, so this follows the last setText.
    ShowTips(item);
    // The new row becomes the current one, which is the row the remove button acts on.
    m_sets->setCurrentItem(item);
    return true;
}

void CMapsOptionsPage::AddFile() {
    AddSet(Prompts().OpenFile(this, LocalizedText(kStrTileSetFilter), nullptr), true);
}

void CMapsOptionsPage::AddFolder() {
    AddSet(Prompts().ChooseFolder(this, LocalizedText(kStrChooseTileFolder)), true);
}

void CMapsOptionsPage::EmptyCache() {
    // Emptying a large cache gives much room back to the file system: off the GUI thread.
    m_emptyCache->setEnabled(false);
    QPointer<CMapsOptionsPage> page(this);
    QThreadPool::globalInstance()->start([page] {
        // The page has no OnlineTiles at hand, so it opens a cache object of its own on the
        // default folder.
        const uint64_t freed = TileCache(OnlineTiles::DefaultCacheFolder()).Empty();
        // Widgets may be used only on the GUI thread, so the button and the message wait for a
        // queued call.
        QMetaObject::invokeMethod(
            page.data(),
            [page, freed] {
                if (!page) return;
                page->m_emptyCache->setEnabled(true);
                Prompts().Message(page, LocalizedFormat(kStrTileCacheEmptied, SizeText(freed)),
                                  kXmbOk | kXmbIconAsterisk);
            },
            Qt::QueuedConnection);
    });
}

// Accepts an empty address, meaning no online tiles are set, and otherwise one that
// MapPane_UsableTileUrl gives a result for. It trims as Apply does, so the text checked is the
// text stored; Apply checks nothing itself.
bool CMapsOptionsPage::Check() {
    const QString url = m_url->text().trimmed();
    if (url.isEmpty() || !MapPane_UsableTileUrl(url.toStdU16String()).empty()) return true;
    Prompts().Message(this, LocalizedMessage(kStrBadTileAddress), kXmbOk | kXmbIconExclamation);
    m_url->setFocus();
    return false;
}

void CMapsOptionsPage::Apply() {
    Opt_SetMapTileUrl(m_url->text().trimmed().toStdU16String());
    Opt_SetMapTileAttribution(m_credit->text().trimmed().toStdU16String());
    std::vector<std::u16string> paths;
    for (int i = 0; i < m_sets->topLevelItemCount(); ++i)
        paths.push_back(m_sets->topLevelItem(i)->text(kPathColumn).toStdU16String());
    // The paths go in list order and include the rows that could not be opened.
    Opt_SetMapTileSets(paths);
    Opt_SetMapTileCacheSize(m_cacheLimit->value());
    // Announced last, so that whoever reads the options in response finds all the new values.
    MapTilesChange::Instance().Announce();
}
