// Finding files by name patterns, as the programs' file listings and file operations expect
// it: '*' and '?' wildcards in the last part of a path, letters matched without case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// File attribute bits, valued as the programs' file records hold them.
constexpr uint32_t kFileAttrReadOnly = 0x01;  // the owner may not write it
constexpr uint32_t kFileAttrHidden = 0x02;    // the name starts with a dot
constexpr uint32_t kFileAttrDirectory = 0x10;
constexpr uint32_t kFileAttrNormal = 0x80;  // a file with none of the other bits
constexpr uint32_t kFileAttrUnknown = 0xFFFFFFFF;

struct FoundFile {
    std::u16string name;  // the entry's name, without its folder
    // The name as the file system holds it. A name that is not UTF-8 has no exact UTF-16 form
    // (name shows U+FFFD in its place): act on the entry through this one.
    std::string nativeName;
    uint32_t attributes = kFileAttrUnknown;
    uint64_t size = 0;  // 0 for folders
    // What the entry is on disk (after links), the same for every path that leads to it.
    uint64_t device = 0;
    uint64_t inode = 0;
};

bool HasWildcards(std::u16string_view text);

// '*' matches any run of characters, '?' exactly one; other characters match without case.
// "*.*" matches every name, with or without a dot.
bool MatchesMask(std::u16string_view name, std::u16string_view mask);

// The entries of folder ("." and ".." excepted) whose names match mask, ordered by name
// without case and then by name. Empty when the folder cannot be read.
std::vector<FoundFile> FindFiles(std::u16string_view folder, std::u16string_view mask);

// The entries that a path pattern names: wildcards count only in its last part; a last part
// without wildcards names that one entry when it exists. folder receives the pattern's folder
// part, up to and including its last '/'. A pattern ending in '/' names nothing.
std::vector<FoundFile> FindMatches(std::u16string_view pattern, std::u16string* folder);

// Attributes and size of the entry at path (symbolic links followed); false when there is
// none.
bool StatFile(std::u16string_view path, FoundFile& info);

}  // namespace platform
