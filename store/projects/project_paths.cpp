/*
 * Treats paths as text with '/' as the separator: the std::u16string functions return a new path,
 * the wivPath_ ones change a quvoWStr_C in place or put a question to quvoPath_C.
 */
#include "store/projects/project_paths.h"

#include <climits>

#include "base/path_query.h"
#include "platform/utf16.h"

namespace {

constexpr char16_t kSep = u'/';

bool EndsInSeparator(const std::u16string& path) {
    return !path.empty() && path.back() == kSep;
}

}  // namespace

std::u16string JoinPath(const std::u16string& folder, const std::u16string& name,
                        bool keepTrailing) {
    std::u16string path = folder;
    // An empty folder gets the separator too, so joining "" and "a" gives "/a", not a relative
    // path.
    if (!EndsInSeparator(path)) path.push_back(kSep);
    path += name;
    path.push_back(kSep);
    if (!keepTrailing) path.pop_back();
    return path;
}

std::u16string MakeFolderPath(const std::u16string& path, bool withSeparator) {
    std::u16string out = path;
    while (out.size() > 1 && EndsInSeparator(out)) out.pop_back();
    // Without this exit the root would become "//" when a separator is asked for.
    if (out == u"/") return out;
    if (withSeparator) out.push_back(kSep);
    return out;
}

void wivPath_AppendComponent(quvoWStr_C& path, const char16_t* name) {
    // Nothing is put before the name, so path must already end in '/'.
    path.Append(name);
    path.AppendChar(kSep);
}

void wivPath_AppendFile(quvoWStr_C& path, const char16_t* fileName) {
    path.Append(fileName);
}

void wivPath_SetTrailingSlash(quvoWStr_C& path, int strip) {
    const int n = path.GetLength();
    const bool ends = n > 0 && path.GetBuffer()[n - 1] == kSep;
    if (strip == 1) {
        if (ends) path = path.Mid(0, n - 1);
    } else if (strip == 0 && !ends) {
        path.AppendChar(kSep);
    }
}

bool wivPath_IsFile(const char16_t* path) {
    return quvoPath_C(path, kSep).IsFile();
}

bool wivPath_IsFolder(const char16_t* path) {
    return quvoPath_C(path, kSep).IsDirectory();
}

bool IsPlainFolderName(const std::u16string& name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    // The limit counts UTF-8 bytes, not characters: 100 characters of three bytes each take 300,
    // above a NAME_MAX of 255.
    if (platform::ToUtf8(name).size() > NAME_MAX) return false;
    return name.find_first_of(u"/\\*?") == std::u16string::npos;
}
