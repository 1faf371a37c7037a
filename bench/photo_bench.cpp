/*
 * Prepares projects through the program's single project manager, and photo files for it to work
 * on. OpenWorkspaceProject comes first; OpenLongTrackProject then expects the same folder and
 * name, since it swaps the database file inside that project's folder. MakePhotoTemplate returns
 * JPEG bytes carrying a placeholder time, which WritePhoto overwrites in a copy for each photo.
 */
#include "bench/photo_bench.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "bench/long_track_project.h"
#include "photo/exif_date_time.h"
#include "photo/exif_tool.h"
#include "platform/image_kit.h"
#include "platform/utf16.h"
#include "platform/whole_file.h"
#include "store/objects/line.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc_listener.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"

namespace photobench {
namespace {

// The shot time the template carries, replaced in every copy.
constexpr const char* kTemplateTime = "2000:01:01 00:00:00";

// Reports itself as modified whatever flag the manager sets, and drops messages.
struct Document : prjDocListener_A {
    bool IsModified() const override { return true; }
    void SetModifiedFlag(bool) override {}
    void ShowMessage(const char16_t*) override {}
};

}  // namespace

bool OpenWorkspaceProject(const std::string& folder, const std::string& name) {
    // Static, so that the pointer given to the manager stays valid after this function returns.
    static Document document;
    CProjectMgr& projects = CProjectMgr::g_PrjMgr();
    std::filesystem::create_directories(folder + "/program");
    projects.InitWorkspace(platform::FromUtf8(folder + "/program"));
    if (projects.SetWorkspacePath(platform::FromUtf8(folder + "/ws")) != 0) return false;
    projects.SetDocument(&document);
    std::u16string project = platform::FromUtf8(name);
    int32_t result = -1;
    return projects.CreateNewProject(project, result, false) != nullptr;
}

bool OpenLongTrackProject(const std::string& folder, const std::string& name, uint32_t points) {
    CProjectMgr& projects = CProjectMgr::g_PrjMgr();
    // Saving comes before closing, and a failure of either stops here while the old database file
    // still exists.
    if (projects.SaveActiveProject() != 0 || projects.CloseActiveProject() != 0) return false;
    const std::string file = folder + "/ws/" + name + "/ulvouser.poi";
    std::filesystem::remove(file);
    if (longtrack::WriteProject(file, points).wall < 0) return false;
    int32_t result = -1;
    if (!projects.OpenProject(platform::FromUtf8(name), result)) return false;
    auto* line = static_cast<wivLine_C*>(
        wivStore_FirstObject(projects.GetActiveDB()->GetStore(), kKindLine));
    // Points count from 1, so this is the first point's time; the 64-bit value is passed on as its
    // high and low halves.
    const uint64_t start = longtrack::PointTime(1);
    return line && wivLine_SetStartTime(line, static_cast<uint32_t>(start >> 32),
                                        static_cast<uint32_t>(start));
}

std::string MakePhotoTemplate(const std::string& folder, int width, int height) {
    platform::RasterImage image = platform::RasterImage::Make(width, height);
    uint32_t seed = 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            // The top four bits, 0 to 15, because the low bits of such a generator repeat after
            // short periods.
            const uint32_t grain = seed >> 28;
            // The mask keeps the sum inside its colour channel: 254 + 15 = 269 becomes 13 instead
            // of spilling into the next one.
            const uint32_t r = (x * 255 / width + grain) & 0xFF;
            const uint32_t g = (y * 255 / height + grain) & 0xFF;
            image.At(x, y) = 0xFF000000u | r << 16 | g << 8 | 0x80;
        }
    }
    const std::string path = folder + "/template.jpg";
    if (!platform::GetImageKit()->SaveJpeg(image, platform::FromUtf8(path))) return {};
    ExifToolProcess tool;
    std::string reply;
    // Without -overwrite_original exiftool would leave a backup copy beside the template.
    if (!tool.Run({"-overwrite_original", std::string("-DateTimeOriginal=") + kTemplateTime, path},
                  &reply)) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WritePhoto(const std::string& photoTemplate, const std::string& path, uint64_t shotTime) {
    const std::string time = FormatExifDateTime(shotTime);
    std::string bytes = photoTemplate;
    const size_t at = bytes.find(kTemplateTime);
    // The new time must be as long as the old, 19 characters, or the lengths and offsets stored in
    // the JPEG would no longer fit.
    if (at == std::string::npos || time.size() != std::string(kTemplateTime).size()) return false;
    bytes.replace(at, time.size(), time);
    return platform::WriteWholeFile(path, bytes);
}

}  // namespace photobench
