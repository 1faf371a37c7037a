/*
 * Writes player pages to numbered files, reusing a small set of names per kind, and finds the
 * folder they go to. The counters live in one shared object and start anew with each run of the
 * program.
 */
#include "photo/media_player_page_files.h"

#include <string>

#include "base/stdio_file_ex.h"
#include "platform/folders.h"
#include "platform/utf16.h"
#include "store/projects/project_manager.h"

namespace {

// Indexed by the value of MediaPageKind, so both must keep the same order.
const char16_t* const kNames[] = {u"mediaPlayerInit", u"MediaPlayerTemp", u"QuickTimePlayerTemp",
                                  u"ObjInfoTempFile"};

constexpr int kNamesPerKind = 5;

bool EndsWith(const std::u16string& text, const std::u16string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

MediaPlayerPageFiles& MediaPlayerPageFiles::Instance() {
    static MediaPlayerPageFiles files;
    return files;
}

std::u16string MediaPlayerPageFiles::Write(MediaPageKind kind, const std::u16string& text,
                                           const std::u16string& folder) {
    return Write(kNames[static_cast<int>(kind)], text, folder);
}

std::u16string MediaPlayerPageFiles::Write(const std::u16string& kindName,
                                           const std::u16string& text, const std::u16string& folder,
                                           std::u16string* attempted) {
    // A kind seen for the first time gets a new counter at 0.
    int& counter = m_counters[kindName];
    const std::u16string number = platform::FromUtf8(std::to_string(counter));
    // Advanced before anything can fail, so a failed write uses up its number too; after 4 comes
    // 0.
    if (++counter >= kNamesPerKind) counter = 0;
    if (attempted) attempted->clear();
    if (folder.empty()) return {};
    const std::u16string path = folder + kindName + number + u".htm";
    if (attempted) *attempted = path;
    CStdioFileEx file(path.c_str(), CStdioFile::modeCreate | CStdioFile::modeWrite |
                                        CStdioFileEx::modeWriteUnicode);
    if (!file.IsOpen()) return {};
    const bool written = file.WriteString(text.c_str());
    // Close runs whether or not the text was written, and its own failure also counts as a failed
    // write.
    return file.Close() && written ? path : std::u16string();
}

std::u16string MediaPlayerPageFolder() {
    const std::u16string workspace = CProjectMgr::g_PrjMgr().GetWorkspacePath();
    if (workspace.empty()) return {};
    // A workspace that already is the db.v2 folder is not extended again. Otherwise the name is
    // appended without a separator, so "/a/" becomes "/a/db.v2/".
    const std::u16string folder =
        EndsWith(workspace, u"/db.v2/") ? workspace : workspace + u"db.v2/";
    return platform::MakeFolders(platform::ToUtf8(folder)) ? folder : std::u16string();
}
