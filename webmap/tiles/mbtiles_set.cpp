#include "webmap/tiles/mbtiles_set.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "platform/sqlite_statement.h"
#include "platform/text_case.h"
#include "platform/utf16.h"
#include "webmap/tiles/tile_address.h"

namespace {

// The engine asks whether to go on every this many steps of a query: often enough that a view
// whose every row takes long is stopped soon after its time.
constexpr int kStepsACall = 100;
// One tile's query takes a few hundred steps; a million is beyond any honest file.
constexpr int kTileCalls = 10000;
// Working out zoom levels and bounds walks an index; twenty million steps is a large file.
constexpr int kSurveyCalls = 200000;
// Steps alone do not bound a query whose every step computes a large value: its time does too.
constexpr int kTileMs = 1000;
constexpr int kSurveyMs = 2000;
// No value the set gives (a tile, a name) may be larger than the largest tile with the numbers
// of its row: a view that computes a larger one is stopped at once instead of being given
// gigabytes.
constexpr int kMaxValueBytes = static_cast<int>(kMaxTileBytes) + 1024;

// The functions a set's views may use: those whose work grows with their values alone, which the
// length limit bounds, so that a query stops in time between its steps. The others may run for
// minutes in one call whatever the limit (padding in printf(), matching patterns, replacing).
constexpr const char* kViewFunctions[] = {
    "abs",    "avg",        "char",         "coalesce", "count",    "hex",    "ifnull",    "iif",
    "length", "likelihood", "likely",       "lower",    "max",      "min",    "nullif",    "quote",
    "random", "randomblob", "octet_length", "round",    "sign",     "substr", "substring", "sum",
    "total",  "typeof",     "unhex",        "unicode",  "unlikely", "upper",  "zeroblob"};

// The file name as an SQLite address: every byte but the plain ones escaped, so that no '?' or
// '#' of a name is taken for the address's parameters.
std::string FileAddress(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string address = path.empty() || path[0] != '/' ? "file:" : "file://";
    for (const char byte : path) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '/' || c == '.' || c == '-' || c == '_') {
            address += byte;
        } else {
            address += '%';
            address += kHex[c >> 4];
            address += kHex[c & 15];
        }
    }
    return address + "?immutable=1";
}

std::u16string ErrorText(sqlite3* db) {
    return platform::FromUtf8(sqlite3_errmsg(db));
}

bool ReadZoom(const std::string& text, int& zoom) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), zoom);
    return error == std::errc() && end == text.data() + text.size() && zoom >= 0 &&
           zoom <= kMaxTileZoom;
}

// "west,south,east,north" in degrees, a box that lies on the globe.
bool ReadBounds(const std::string& text, TileSetInfo& info) {
    double v[4];
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        while (at < end && *at == ' ') ++at;
        const auto [next, error] = std::from_chars(at, end, v[i]);
        if (error != std::errc()) return false;
        at = next;
        while (at < end && *at == ' ') ++at;
        if (i < 3 && (at == end || *at++ != ',')) return false;
    }
    if (at != end ||
        !(v[0] >= -180 && v[0] < v[2] && v[2] <= 180 && v[1] >= -90 && v[1] < v[3] && v[3] <= 90)) {
        return false;
    }
    info.hasBounds = true;
    info.west = v[0];
    info.south = std::max(v[1], info.south);
    info.east = v[2];
    info.north = std::min(v[3], info.north);
    return true;
}

// The format of the metadata as the maps name it; empty for none of the pictures.
std::string PictureFormat(const std::string& format) {
    if (format == "png" || format == "webp") return format;
    if (format == "jpg" || format == "jpeg") return "jpg";
    return {};
}

std::string FormatOfType(const char* type) {
    const std::string t = type ? type : "";
    return t == "image/png" ? "png" : t == "image/jpeg" ? "jpg" : t == "image/webp" ? "webp" : "";
}

}  // namespace

std::unique_ptr<MBTilesSet> MBTilesSet::Open(const std::u16string& path,
                                             std::vector<std::u16string>& notes,
                                             const std::atomic<bool>* stop) {
    std::unique_ptr<MBTilesSet> set(new MBTilesSet);
    set->m_info.path = path;
    set->m_stop = stop;
    // Immutable: the user's file is read as it is, and nothing is written beside it (no log, no
    // shared memory file), whatever its journal mode. A set is not written while it serves.
    const int rc =
        sqlite3_open_v2(FileAddress(platform::ToUtf8(path)).c_str(), &set->m_db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        notes.push_back(u"it cannot be opened: " + ErrorText(set->m_db));
        return nullptr;
    }
    sqlite3* db = set->m_db;
    // Nothing of the file's own may act beyond reading it; why a set runs untrusted where a
    // store is refused for views: platform/sqlite_statement.h.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    sqlite3_set_authorizer(db, &MBTilesSet::Authorize, set.get());
    sqlite3_progress_handler(db, kStepsACall, &MBTilesSet::Progress, set.get());
    set->StartQuery(kSurveyCalls, kSurveyMs);
    // The picture is taken only when it is of a size to take: its length alone is read first.
    set->m_tile.emplace(
        db,
        "SELECT CASE WHEN length(tile_data) <= ?4 THEN tile_data END, length(tile_data) "
        "FROM tiles WHERE zoom_level = ?1 AND tile_column = ?2 AND tile_row = ?3");
    const int prepared = set->m_tile->Prepared() ? SQLITE_OK : sqlite3_errcode(db);
    if (prepared == SQLITE_NOTADB) {
        notes.push_back(u"it is not an SQLite database");
        return nullptr;
    }
    if (prepared != SQLITE_OK) {
        notes.push_back(set->m_denied.empty() ? u"it has no table of tiles: " + ErrorText(db)
                                              : u"its tiles are computed with " + set->m_denied +
                                                    u"(), which is not run");
        return nullptr;
    }
    if (!set->ReadMetadata(notes) || !set->WorkOutZooms(notes)) return set->GivenUp(notes);
    if (!set->m_info.hasBounds) set->WorkOutBounds();
    if (set->Stopped()) return set->GivenUp(notes);
    // Its reads are bounded by their own steps and time from now on.
    set->m_stop = nullptr;
    return set;
}

bool MBTilesSet::Stopped() const {
    return m_stop && m_stop->load();
}

std::unique_ptr<MBTilesSet> MBTilesSet::GivenUp(std::vector<std::u16string>& notes) const {
    // What a stopped opening found is no fault of the file's.
    if (Stopped()) notes.assign({u"its opening was given up"});
    return nullptr;
}

MBTilesSet::~MBTilesSet() {
    m_tile.reset();
    sqlite3_close(m_db);
}

void MBTilesSet::StartQuery(int calls, int ms) {
    m_stepsLeft = calls;
    m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
}

int MBTilesSet::Authorize(void* self, int action, const char*, const char* name, const char*,
                          const char*) {
    if (action != SQLITE_FUNCTION) return SQLITE_OK;
    for (const char* allowed : kViewFunctions) {
        if (sqlite3_stricmp(name, allowed) == 0) return SQLITE_OK;
    }
    static_cast<MBTilesSet*>(self)->m_denied = platform::FromUtf8(name ? name : "");
    return SQLITE_DENY;
}

int MBTilesSet::Progress(void* self) {
    auto* set = static_cast<MBTilesSet*>(self);
    return --set->m_stepsLeft < 0 || std::chrono::steady_clock::now() > set->m_deadline ||
                   set->Stopped()
               ? 1
               : 0;
}

bool MBTilesSet::ReadMetadata(std::vector<std::u16string>& notes) {
    StartQuery(kSurveyCalls, kSurveyMs);
    // Only the values used are read: others (a style, a legend) may be large.
    platform::SqliteStatement metadata(
        m_db,
        "SELECT name, value FROM metadata WHERE lower(name) IN "
        "('name', 'format', 'bounds', 'minzoom', 'maxzoom', 'scheme')");
    std::string name, format, bounds, minZoom, maxZoom, scheme;
    const struct {
        const char* key;
        std::string* value;
    } fields[] = {{"name", &name},       {"format", &format},   {"bounds", &bounds},
                  {"minzoom", &minZoom}, {"maxzoom", &maxZoom}, {"scheme", &scheme}};
    int rc = SQLITE_DONE;
    while ((rc = metadata.Step()) == SQLITE_ROW) {
        const std::string key = platform::AsciiLowerCased(metadata.Column(0));
        for (const auto& field : fields) {
            if (key == field.key) *field.value = metadata.Column(1);
        }
    }
    // Without a table of metadata all is worked out from the tiles; one that cannot be read is
    // said.
    if (metadata.Prepared() && rc != SQLITE_DONE) {
        notes.push_back(u"its metadata could not be read: " + ErrorText(m_db));
    } else if (!metadata.Prepared() && !m_denied.empty()) {
        notes.push_back(u"its metadata is computed with " + m_denied + u"(), which is not run");
    }
    m_info.name = TileSetInfo_Name(platform::FromUtf8(name), m_info.path, notes);
    m_rowsFromNorth = platform::AsciiLowerCased(scheme) == "xyz";
    format = platform::AsciiLowerCased(format);
    m_info.format = PictureFormat(format);
    if (m_info.format.empty() && !format.empty()) {
        notes.push_back(u"its tiles are " + platform::FromUtf8(format) + u", not pictures");
        return false;
    }
    if (!bounds.empty() && !ReadBounds(bounds, m_info)) {
        notes.push_back(u"its bounds are no box on the globe: " + platform::FromUtf8(bounds));
    }
    int low = 0, high = 0;
    if (ReadZoom(minZoom, low) && ReadZoom(maxZoom, high) && low <= high) {
        m_info.minZoom = low;
        m_info.maxZoom = high;
    } else {
        m_info.minZoom = m_info.maxZoom = -1;
    }
    return true;
}

bool MBTilesSet::WorkOutZooms(std::vector<std::u16string>& notes) {
    StartQuery(kSurveyCalls, kSurveyMs);
    const bool known = m_info.minZoom >= 0;
    platform::SqliteStatement zooms(m_db,
                                    known ? "SELECT zoom_level, zoom_level FROM tiles LIMIT 1"
                                          : "SELECT min(zoom_level), max(zoom_level) FROM tiles");
    const int rc = zooms.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // Too large a file to walk: every level is tried.
        notes.push_back(u"its zoom levels could not be read: " + ErrorText(m_db));
        m_info.minZoom = 0;
        m_info.maxZoom = kMaxTileZoom;
    } else if (rc == SQLITE_DONE || sqlite3_column_type(zooms.Get(), 0) == SQLITE_NULL) {
        notes.push_back(u"it holds no tiles");
        return false;
    } else if (!known) {
        m_info.minZoom = std::clamp(sqlite3_column_int(zooms.Get(), 0), 0, kMaxTileZoom);
        m_info.maxZoom =
            std::clamp(sqlite3_column_int(zooms.Get(), 1), m_info.minZoom, kMaxTileZoom);
    }
    if (!m_info.format.empty()) return true;
    // No format in the metadata: the first tile tells.
    StartQuery(kSurveyCalls, kSurveyMs);
    platform::SqliteStatement first(
        m_db,
        "SELECT CASE WHEN length(tile_data) <= ?1 THEN tile_data END FROM tiles "
        "WHERE tile_data IS NOT NULL LIMIT 1");
    sqlite3_bind_int64(first.Get(), 1, static_cast<sqlite3_int64>(kMaxTileBytes));
    if (first.Row()) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(first.Get(), 0));
        const int size = sqlite3_column_bytes(first.Get(), 0);
        m_info.format = FormatOfType(TileImageType(std::string_view(bytes ? bytes : "", size)));
    }
    if (m_info.format.empty()) {
        notes.push_back(u"its tiles are no PNG, JPEG or WebP pictures");
        return false;
    }
    return true;
}

void MBTilesSet::WorkOutBounds() {
    StartQuery(kSurveyCalls, kSurveyMs);
    platform::SqliteStatement span(
        m_db,
        "SELECT min(tile_column), max(tile_column), min(tile_row), max(tile_row) "
        "FROM tiles WHERE zoom_level = ?1");
    sqlite3_bind_int(span.Get(), 1, m_info.minZoom);
    if (!span.Row() || sqlite3_column_type(span.Get(), 0) == SQLITE_NULL) return;
    const int z = m_info.minZoom;
    const int last = (1 << z) - 1;
    const auto column = [&](int i) {
        return std::clamp(sqlite3_column_int(span.Get(), i), 0, last);
    };
    int y0 = column(2), y1 = column(3);
    if (!m_rowsFromNorth) {
        const int lowest = y0;
        y0 = last - y1;
        y1 = last - lowest;
    }
    TileSetInfo_SetTileBounds(m_info, z, column(0), y0, column(1), y1);
}

TileRead MBTilesSet::Read(int z, int x, int y) {
    TileRead out;
    const int row = m_rowsFromNorth ? y : (1 << z) - 1 - y;
    std::lock_guard<std::mutex> lock(m_mutex);
    StartQuery(kTileCalls, kTileMs);
    platform::SqliteStatement& query = *m_tile;
    query.Reset();
    query.Number(1, z).Number(2, x).Number(3, row).Number(4, static_cast<int64_t>(kMaxTileBytes));
    const int rc = query.Step();
    sqlite3_stmt* const tileRow = query.Get();
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(tileRow, 0) != SQLITE_NULL) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(tileRow, 0));
            const std::string_view tile(bytes ? bytes : "", sqlite3_column_bytes(tileRow, 0));
            if (const char* type = TileImageType(tile)) {
                out.status = TileRead::kFound;
                out.bytes.assign(tile);
                out.contentType = type;
            } else {
                out.status = TileRead::kSkipped;
                out.why = TileSkipReason(z, x, y, u"is no PNG, JPEG or WebP picture");
            }
        } else if (sqlite3_column_type(tileRow, 1) != SQLITE_NULL) {
            out.status = TileRead::kSkipped;
            out.why = TileSkipReason(z, x, y, u"is larger than a map picture can be");
        }
    } else if (rc != SQLITE_DONE) {
        out.status = TileRead::kSkipped;
        out.why = TileSkipReason(z, x, y, (u"cannot be read: " + ErrorText(m_db)).c_str());
    }
    query.Reset();
    return out;
}
