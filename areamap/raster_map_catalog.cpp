/*
 * Turns the calibration files of a folder into map entries and orders them for drawing. Each file
 * passes through a format reader, a check of its image and the building of its entry; a failure at
 * any step records the reason and drops just that file. Loaded entries are owned in load order by
 * one list, while a second list of plain pointers holds the drawing order. Only a folder scan
 * refreshes that second list, so files loaded singly show up there after the next scan.
 */
#include "areamap/raster_map_catalog.h"

#include <algorithm>

#include "app/debug_dump_file.h"
#include "app/program_resources.h"
#include "areamap/raster_map_files.h"
#include "base/file_info_array.h"
#include "platform/file_find.h"
#include "platform/folders.h"
#include "platform/image_kit.h"
#include "platform/regular_file.h"
#include "platform/utf16.h"

namespace {

// The folder's files (not its subfolders) that match the mask, in the listing's order: sorting
// them as they come in would compare each with all before it.
CFileInfoArray ListFiles(const std::u16string& folder, const char16_t* mask) {
    CFileInfoArray files;
    files.AddDir(folder.c_str(), mask, false, 0, false);
    return files;
}

// The size in the image's header; false, with the reason, when no image of a usable size is
// there.
bool ReadImageSize(const std::u16string& path, int* width, int* height, std::u16string* why) {
    platform::ImageKit* kit = platform::GetImageKit();
    if (!platform::IsRegularFile(platform::ToUtf8(path))) {
        *why = u"its image is no regular file: " + path;
        return false;
    }
    // Without an installed image kit each map is refused here as unreadable.
    if (!kit || !kit->ReadSize(path, width, height) || *width <= 0 || *height <= 0) {
        *why = u"its image cannot be read: " + path;
        return false;
    }
    // Multiplied in 64 bits, as the product of two ints can overflow. An 8192 by 8192 image is
    // exactly at the limit and passes.
    if (int64_t{*width} * *height > RasterMapCatalog::kMaxImagePixels) {
        *why = u"its image is larger than 64 megapixels: " + path;
        return false;
    }
    return true;
}

}  // namespace

void RasterMapCatalog::ScanFolder(const std::u16string& folder) {
    // One listing serves both loaders.
    const CFileInfoArray files = ListFiles(folder, u"*");
    LoadFiles(folder, files, u"*.gmi", ReadGmiFile);
    LoadFiles(folder, files, u"*.map", ReadOziMapFile);
    // Entries accumulate over calls, so scanning a second folder sorts its maps together with
    // those of the first.
    SortEntries();
}

int RasterMapCatalog::LoadGmiFiles(const std::u16string& folder) {
    return LoadFiles(folder, ListFiles(folder, u"*.gmi"), u"*.gmi", ReadGmiFile);
}

bool RasterMapCatalog::LoadGmi(const std::u16string& folder, const std::u16string& path) {
    return Load(folder, path, ReadGmiFile);
}

bool RasterMapCatalog::LoadOziExplorerMap(const std::u16string& folder,
                                          const std::u16string& path) {
    return Load(folder, path, ReadOziMapFile);
}

int RasterMapCatalog::LoadFiles(const std::u16string& folder, const CFileInfoArray& files,
                                const char16_t* mask, Reader read) {
    // In the order of their paths, compared with case.
    std::vector<const std::u16string*> paths;
    for (int i = 0; i < files.GetSize(); ++i) {
        const std::u16string& path = files[i].GetFilePath();
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as
        // the name.
        const std::u16string_view name = std::u16string_view(path).substr(path.rfind(u'/') + 1);
        // Only pointers are kept, so the listing must outlive the loop that loads them.
        if (platform::MatchesMask(name, mask)) paths.push_back(&path);
    }
    std::sort(paths.begin(), paths.end(),
              [](const std::u16string* a, const std::u16string* b) { return *a < *b; });
    int loaded = 0;
    for (const std::u16string* path : paths) {
        // A refused file does not stop the others; it is just not counted.
        if (Load(folder, *path, read)) ++loaded;
    }
    return loaded;
}

bool RasterMapCatalog::Load(const std::u16string& folder, const std::u16string& path, Reader read) {
    RasterMapFile file;
    std::u16string why;
    if (!read(folder, path, &file, &why)) return Refuse(path, why);
    int width = 0, height = 0;
    if (!ReadImageSize(file.imagePath, &width, &height, &why)) return Refuse(path, why);
    // A ".gmi" states its image's size.
    if (file.width > 0 && (width != file.width || height != file.height))
        return Refuse(path, u"its image is not of the size the file states: " + file.imagePath);
    auto entry = std::make_unique<RasterMapEntry>();
    // The entry joins the catalog only once it is fully built; on failure the unique_ptr frees it.
    if (!RasterMapEntry_Build(file, width, height, entry.get(), &why)) return Refuse(path, why);
    m_loaded.push_back(std::move(entry));
    return true;
}

bool RasterMapCatalog::Refuse(const std::u16string& path, const std::u16string& why) {
    // A later success does not clear this, so it is meaningful only right after a load returned
    // false. The constant false result lets Load return the refusal directly.
    m_refusal = why;
    CDebugDumpFile::Instance().WriteLine(
        (u">>Raster map left out: " + path + u": " + why + u"\n").c_str());
    return false;
}

void RasterMapCatalog::SortEntries() {
    // Newest first, then coarse before fine; equal resolutions keep no defined order.
    m_entries.clear();
    // The entries live on the heap, so these pointers survive growth of m_loaded. The stable sort
    // keeps this newest-first order among equals: A, B, C loaded with 0.01, 0.02 and 0.01 degrees
    // per pixel end up as B, C, A.
    for (auto it = m_loaded.rbegin(); it != m_loaded.rend(); ++it) m_entries.push_back(it->get());
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const RasterMapEntry* a, const RasterMapEntry* b) {
                         return a->DegreesPerPixel() > b->DegreesPerPixel();
                     });
}

std::vector<std::u16string> RasterMapFolders() {
    std::vector<std::u16string> folders;
    const std::string program = ProgramResourceFolder();
    // An empty program folder is skipped, since the path would otherwise be relative to the
    // working directory. The names are joined without a separator, so the folder strings must end
    // in a slash.
    if (!program.empty()) folders.push_back(platform::FromUtf8(program + "etc/RasterMap"));
    folders.push_back(platform::FromUtf8(platform::DataFolder("Dravensor_daze") + "RasterMap"));
    return folders;
}
