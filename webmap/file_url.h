// File addresses of local paths, for the links and pictures of the pages the program writes.
#pragma once

#include <string>

// "file://" followed by the path, every byte of its UTF-8 form other than an ASCII letter, a
// digit, '/', '-', '.', '_' and '~' written as %XX: no file name (a '#', '?', '%', quote or
// blank in it) can change which file the address names or where the address ends. An empty
// path gives "file://".
std::u16string FileUrl(const std::u16string& path);
// The path with the same encoding, without "file://": a relative reference of a page.
std::u16string UrlPathText(const std::u16string& path);
