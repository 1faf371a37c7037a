/*
 * Cuts the file name or the extension out of a path.
 */
#include "photo/photo_paths.h"

std::u16string PathFileName(std::u16string_view path) {
    const size_t slash = path.rfind(u'/');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::u16string PathExtension(std::u16string_view path) {
    // For "a.b/c" the dot belongs to the folder, so the extension is empty.
    const size_t dot = ExtensionDot(path);
    return dot == std::u16string_view::npos ? std::u16string()
                                            : std::u16string(path.substr(dot + 1));
}
