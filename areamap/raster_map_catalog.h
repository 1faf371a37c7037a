// The raster maps found in folders: every ".gmi" and ".map" calibration file of a folder (not
// its subfolders) whose image can be used becomes an entry, and the entries are kept in drawing
// order: coarse maps first, so that finer maps are drawn over them.
//
// Finding a map reads the image's header only (through the installed image kit); its pixels
// are decoded by whoever draws it. A file that cannot be used is left out with a line in the
// program's trace that says why.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "areamap/raster_map_entry.h"

class CFileInfoArray;
struct RasterMapFile;

class RasterMapCatalog {
  public:
    // The largest image a map may have, in pixels: decoded, each takes 4 bytes (256 MiB).
    static constexpr int64_t kMaxImagePixels = int64_t{64} * 1024 * 1024;

    // Both loaders over the folder, then the drawing order of all entries so far.
    void ScanFolder(const std::u16string& folder);
    // The folder's "*.gmi" files in the order of their paths; the number that became entries.
    int LoadGmiFiles(const std::u16string& folder);
    // One file of the folder; true when it became an entry (LastRefusal says why not).
    bool LoadGmi(const std::u16string& folder, const std::u16string& path);
    bool LoadOziExplorerMap(const std::u16string& folder, const std::u16string& path);

    // Entries in drawing order, as of the last ScanFolder.
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    RasterMapEntry& GetEntry(int index) { return *m_entries[static_cast<size_t>(index)]; }
    // Why the last file that was left out was.
    const std::u16string& LastRefusal() const { return m_refusal; }

  private:
    using Reader = bool (*)(const std::u16string&, const std::u16string&, RasterMapFile*,
                            std::u16string*);
    // The files of the listing that match the mask.
    int LoadFiles(const std::u16string& folder, const CFileInfoArray& files, const char16_t* mask,
                  Reader read);
    bool Load(const std::u16string& folder, const std::u16string& path, Reader read);
    bool Refuse(const std::u16string& path, const std::u16string& why);
    void SortEntries();

    // In load order.
    std::vector<std::unique_ptr<RasterMapEntry>> m_loaded;
    std::vector<RasterMapEntry*> m_entries;
    std::u16string m_refusal;
};

// Where the tracker finds raster maps, in scan order: "etc/RasterMap" in the program's data
// folder, then "RasterMap" in the user's data folder ($XDG_DATA_HOME/Dravensor_daze).
std::vector<std::u16string> RasterMapFolders();
