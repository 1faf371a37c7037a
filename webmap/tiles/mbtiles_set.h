// A tile set in an MBTiles file: an SQLite database with a table (or view) "tiles" of zoom level,
// column, row and picture, and a table "metadata" of names and values (name, format, bounds,
// minzoom, maxzoom, and scheme, "xyz" where the rows count from the north as the maps count
// them; by default they count from the south). The file is opened once, read-only and as
// immutable (nothing is written beside it), and each tile is looked up by one query as it is
// asked for. Each query is bounded in steps and time, no value may be larger than a tile, and
// the file's views may use only functions whose work their values bound.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sqlite_statement.h"
#include "webmap/tiles/local_tile_set.h"

struct sqlite3;
struct sqlite3_stmt;

class MBTilesSet : public LocalTileSet {
  public:
    // Null when the file is no SQLite database, has no table of tiles, no tiles, or tiles of a
    // kind other than pictures (notes says which); what the metadata lacks or gets wrong is
    // worked out from the tiles and noted.
    // Opening is given up (null) as soon as stop is set.
    static std::unique_ptr<MBTilesSet> Open(const std::u16string& path,
                                            std::vector<std::u16string>& notes,
                                            const std::atomic<bool>* stop = nullptr);
    ~MBTilesSet() override;

    TileRead Read(int z, int x, int y) override;

  private:
    MBTilesSet() = default;
    bool ReadMetadata(std::vector<std::u16string>& notes);
    bool WorkOutZooms(std::vector<std::u16string>& notes);
    void WorkOutBounds();
    // Runs a query of the file, counting the work and the time it may take afresh: a file of
    // our user's may be large, but a view without end or one slow at every row (a file made to
    // hang its reader) is stopped.
    void StartQuery(int calls, int ms);
    static int Progress(void* self);
    // Lets a query use only the functions whose work its values bound (m_denied names another).
    static int Authorize(void* self, int action, const char*, const char* name, const char*,
                         const char*);
    bool Stopped() const;
    std::unique_ptr<MBTilesSet> GivenUp(std::vector<std::u16string>& notes) const;

    sqlite3* m_db = nullptr;
    std::optional<platform::SqliteStatement> m_tile;
    std::mutex m_mutex;
    bool m_rowsFromNorth = false;
    int m_stepsLeft = 0;
    std::chrono::steady_clock::time_point m_deadline;
    const std::atomic<bool>* m_stop = nullptr;
    std::u16string m_denied;
};
