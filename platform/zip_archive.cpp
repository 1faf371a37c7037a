/*
 * Writes and reads ZIP archives through minizip's zip and unzip calls. Paths come in as UTF-16 and
 * reach the library as UTF-8 by way of NativePath, whose empty result makes the caller refuse the
 * path. ZipWriter wants Create, then its adds, then Close; a failed write into the archive is
 * remembered in m_failed and turns the answer of Close to false. ZipReader lists the directory
 * once in Open, into two vectors that share an index, and UnzipItem and ReadItem use that index to
 * jump to an entry and inflate it in chunks.
 */
#include "platform/zip_archive.h"

#include <sys/stat.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "platform/utf16.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr uLong kUtf8NamesFlag = 0x800;  // general purpose bit 11: names are UTF-8
constexpr uLong kDosFolderAttribute = 0x10;
// Made on Unix, ZIP 2.0: readers then take the names as the UTF-8 flag says and the permissions
// from the high half of the external attributes.
constexpr uLong kVersionMadeBy = (3 << 8) | 20;
constexpr uLong kUnixFileMode = 0100644;
constexpr uLong kUnixFolderMode = 040755;
constexpr size_t kCopyChunk = 64 * 1024;

// The UTF-8 form of a path, empty when the text holds an unpaired surrogate: a name changed by
// the conversion could open some other file.
std::string NativePath(std::u16string_view path) {
    std::string native = ToUtf8(path);
    if (FromUtf8(native) != path) return {};
    return native;
}

// Turns "a\b" into "a/b", or into "a/b/" for a folder, since the closing slash is what marks a
// folder in a ZIP. An empty folder name comes out as "/", which is why AddFolder asks for at least
// two bytes.
std::string ItemName(std::u16string_view name, bool folder) {
    std::u16string slashed(name);
    for (char16_t& c : slashed) {
        if (c == u'\\') c = u'/';
    }
    if (folder && (slashed.empty() || slashed.back() != u'/')) slashed += u'/';
    return NativePath(slashed);
}

// Names without the UTF-8 flag come from older tools; those that are not UTF-8 all the same
// are taken byte by byte.
std::u16string DecodeName(const std::string& raw, uLong flags) {
    std::u16string text = FromUtf8(raw);
    // Without the flag, the text is kept only when encoding it again gives the very same bytes,
    // which proves that they were UTF-8.
    if ((flags & kUtf8NamesFlag) || ToUtf8(text) == raw) return text;
    text.clear();
    // The unsigned type matters: byte 0xE9 becomes U+00E9, where a signed char would be widened to
    // 0xFFE9.
    for (unsigned char c : raw) text += static_cast<char16_t>(c);
    return text;
}

// The time is broken down as local time, because a ZIP date field carries no zone. The month stays
// 0 to 11 as minizip expects, but the year is wanted in full: tm_year 124 becomes 2024.
zip_fileinfo InfoFor(time_t when, bool folder) {
    zip_fileinfo info{};
    struct tm local {};
    localtime_r(&when, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    // The Unix mode sits in the upper 16 bits: a file gets 0x81A40000, a folder 0x41ED0010 with
    // the DOS folder bit in the lower half.
    info.external_fa = folder ? (kUnixFolderMode << 16) | kDosFolderAttribute : kUnixFileMode << 16;
    return info;
}

// Drops the result of fclose, which is fine for files that were read. UnzipItem, which writes,
// takes its file out of the pointer and checks the close itself.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

// Rebuilds the name part by part rather than editing it, so "a\.\b//c" gives "a/b/c". The result
// is stored only on success, and relative may be null when just the verdict is wanted.
bool SafeRelativePath(std::u16string_view name, std::u16string* relative) {
    if (name.empty() || name.front() == u'/' || name.front() == u'\\') return false;
    if (name.size() >= 2 && name[1] == u':') return false;  // "C:" and the like
    std::u16string out;
    size_t start = 0;
    // The test includes name.size() so that the last part is handled too. For "a/" the second
    // round sees an empty part at 2, then start becomes 3 and the loop ends.
    while (start <= name.size()) {
        size_t end = name.find_first_of(u"/\\", start);
        if (end == std::u16string_view::npos) end = name.size();
        const std::u16string_view part = name.substr(start, end - start);
        if (part == u"..") return false;
        // A NUL would end the path early once it is passed on as a C string, and another file
        // would be opened than the one checked.
        if (part.find(u'\0') != std::u16string_view::npos) return false;
        if (!part.empty() && part != u".") {
            if (!out.empty()) out += u'/';
            out += part;
        }
        start = end + 1;
    }
    // Names such as "." or "./" pass every test above and yet leave nothing.
    if (out.empty()) return false;
    if (relative) *relative = std::move(out);
    return true;
}

// --- Writing ----------------------------------------------------------------------------------

ZipWriter::~ZipWriter() {
    // The result is lost here, so a caller who needs to know that the archive is whole calls Close
    // itself.
    Close();
}

bool ZipWriter::Create(std::u16string_view path) {
    // Finishes an archive that is still open; its result is not passed on.
    Close();
    const std::string native = NativePath(path);
    if (native.empty()) return false;
    m_zip = zipOpen64(native.c_str(), APPEND_STATUS_CREATE);
    m_failed = false;
    return m_zip != nullptr;
}

bool ZipWriter::AddFile(std::u16string_view itemName, std::u16string_view source) {
    const std::string name = ItemName(itemName, false);
    const std::string native = NativePath(source);
    if (!m_zip || name.empty() || native.empty()) return false;
    FilePtr in(std::fopen(native.c_str(), "rb"));
    struct stat st {};
    // Asks the open handle, so size and time belong to the very file that is read. A folder may
    // open for reading on Unix, hence the check. Refusals up to this point write nothing to the
    // archive and leave m_failed alone.
    if (!in || fstat(fileno(in.get()), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    const zip_fileinfo info = InfoFor(st.st_mtime, false);
    // Must be settled before the data is written, as the local header comes first. 0xFFFFFFFF
    // itself already needs ZIP64, because in the 32-bit size fields that value means "see the
    // extra field".
    const int zip64 = static_cast<uint64_t>(st.st_size) >= 0xFFFFFFFFu ? 1 : 0;
    if (zipOpenNewFileInZip4_64(m_zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, 0, kVersionMadeBy, kUtf8NamesFlag,
                                zip64) != ZIP_OK) {
        m_failed = true;
        return false;
    }
    std::unique_ptr<char[]> buffer(new char[kCopyChunk]);
    bool ok = true;
    size_t got;
    while ((got = std::fread(buffer.get(), 1, kCopyChunk, in.get())) > 0) {
        if (zipWriteInFileInZip(m_zip, buffer.get(), static_cast<unsigned>(got)) != ZIP_OK) {
            ok = false;
            break;
        }
    }
    if (std::ferror(in.get())) ok = false;
    // The item is closed after a failed write as well, so that minizip is not left with an open
    // item.
    if (zipCloseFileInZip(m_zip) != ZIP_OK) ok = false;
    if (!ok) m_failed = true;
    return ok;
}

bool ZipWriter::AddFolder(std::u16string_view itemName) {
    const std::string name = ItemName(itemName, true);
    if (!m_zip || name.size() < 2) return false;
    const zip_fileinfo info = InfoFor(std::time(nullptr), true);
    // Method 0 stores without deflating; the item is closed at once as a folder has no data.
    if (zipOpenNewFileInZip4_64(m_zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0,
                                0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                kVersionMadeBy, kUtf8NamesFlag, 0) != ZIP_OK ||
        zipCloseFileInZip(m_zip) != ZIP_OK) {
        m_failed = true;
        return false;
    }
    return true;
}

bool ZipWriter::Close() {
    if (!m_zip) return false;
    const bool closed = zipClose(m_zip, nullptr) == ZIP_OK;
    // The handle is gone whatever zipClose answered. A second Close, such as the destructor's,
    // finds null and returns false.
    m_zip = nullptr;
    return closed && !m_failed;
}

// --- Reading ----------------------------------------------------------------------------------

ZipReader::~ZipReader() {
    Close();
}

// Leaves m_base as it is, so a base folder set before Open still holds after it.
void ZipReader::Close() {
    if (m_unzip) unzClose(m_unzip);
    m_unzip = nullptr;
    m_items.clear();
    m_positions.clear();
    m_madeFolder.clear();
}

bool ZipReader::Open(std::u16string_view path) {
    Close();
    const std::string native = NativePath(path);
    if (native.empty()) return false;
    m_unzip = unzOpen64(native.c_str());
    if (!m_unzip) return false;
    // One pass over the directory, so that items are reached by index without walking again.
    // A name is at most 65,535 bytes (its length has 16 bits): read with its entry at once.
    std::string raw(size_t{1} << 16, '\0');
    // An entry that cannot be read ends the listing; the items found before it stay usable and
    // Open still returns true.
    for (int rc = unzGoToFirstFile(m_unzip); rc == UNZ_OK; rc = unzGoToNextFile(m_unzip)) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_unzip, &info, raw.data(), raw.size(), nullptr, 0, nullptr,
                                    0) != UNZ_OK ||
            info.size_filename > raw.size()) {
            break;
        }
        unz64_file_pos pos{};
        if (unzGetFilePos64(m_unzip, &pos) != UNZ_OK) break;
        ZipItem item;
        item.name = DecodeName(raw.substr(0, info.size_filename), info.flag);
        item.size = info.uncompressed_size;
        item.isFolder =
            !item.name.empty() && (item.name.back() == u'/' || item.name.back() == u'\\' ||
                                   (info.external_fa & kDosFolderAttribute) != 0);
        // Both vectors grow together, so that index i means the same entry in each.
        m_items.push_back(std::move(item));
        m_positions.push_back({pos.pos_in_zip_directory, pos.num_of_file});
    }
    return true;
}

// The pointer goes into m_items and is valid until the next Close or Open.
const ZipItem* ZipReader::GetItem(int index) const {
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return &m_items[static_cast<size_t>(index)];
}

// Joins base folder and cleaned name: "/out" and "a\b.txt" give "/out/a/b.txt". With an empty base
// the path is relative to the working directory.
bool ZipReader::UnzipItem(int index, std::u16string_view name) {
    const ZipItem* item = GetItem(index);
    std::u16string relative;
    if (!item || !SafeRelativePath(name, &relative)) return false;
    std::u16string target = m_base;
    if (!target.empty() && target.back() != u'/') target += u'/';
    target += relative;
    const std::string native = NativePath(target);
    if (native.empty()) return false;
    std::error_code ec;
    const fs::path out(native);
    if (item->isFolder) {
        fs::create_directories(out, ec);
        // Asks for the folder itself, since create_directories returns false also for one that was
        // there already.
        return fs::is_directory(out, ec);
    }
    // Items of one folder come one after the other: its folders are made (or checked) once,
    // not once an item.
    if (out.has_parent_path() && out.parent_path().native() != m_madeFolder) {
        fs::create_directories(out.parent_path(), ec);
        if (!ec) m_madeFolder = out.parent_path().native();
    }

    // Opened before the target, so an entry that cannot be opened does not empty an existing file.
    if (!OpenItem(index)) return false;
    bool ok = true;
    {
        FilePtr file(std::fopen(native.c_str(), "wb"));
        if (!file) {
            unzCloseCurrentFile(m_unzip);
            return false;
        }
        std::unique_ptr<char[]> buffer(new char[kCopyChunk]);
        int got;
        while ((got = unzReadCurrentFile(m_unzip, buffer.get(), kCopyChunk)) > 0) {
            if (std::fwrite(buffer.get(), 1, static_cast<size_t>(got), file.get()) !=
                static_cast<size_t>(got)) {
                ok = false;
                break;
            }
        }
        if (got < 0) ok = false;
        // Reports a CRC that does not match the data read.
        if (unzCloseCurrentFile(m_unzip) != UNZ_OK) ok = false;
        // Buffered bytes may reach the disk only here, so a full disk can show up as late as this.
        // release() keeps FileCloser from closing the file twice.
        if (std::fclose(file.release()) != 0) ok = false;
    }
    if (!ok) fs::remove(out, ec);
    return ok;
}

// Does not check the index: callers go through GetItem first. On success the entry stays open, and
// the caller has to call unzCloseCurrentFile.
bool ZipReader::OpenItem(int index) {
    const Entry& at = m_positions[static_cast<size_t>(index)];
    unz64_file_pos pos{at.posInDirectory, at.numOfFile};
    return unzGoToFilePos64(m_unzip, &pos) == UNZ_OK && unzOpenCurrentFile(m_unzip) == UNZ_OK;
}

bool ZipReader::ReadItem(int index, uint64_t maxBytes, std::vector<unsigned char>* bytes) {
    const ZipItem* item = GetItem(index);
    // A refusal here leaves the caller's old bytes untouched; a failure further down clears them.
    if (!item || item->isFolder || !bytes || !OpenItem(index)) return false;
    bytes->clear();
    // The size the entry claims only reserves room: what counts is what inflates.
    bytes->reserve(static_cast<size_t>(std::min(item->size, maxBytes)));
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kCopyChunk]);
    bool ok = true;
    int got;
    while ((got = unzReadCurrentFile(m_unzip, buffer.get(), kCopyChunk)) > 0) {
        // Tested before the chunk is added. With maxBytes 100,000 the first 65,536 bytes pass and
        // a second full chunk would make 131,072, so reading stops; exactly maxBytes is still
        // accepted.
        if (bytes->size() + static_cast<size_t>(got) > maxBytes) {
            ok = false;
            break;
        }
        bytes->insert(bytes->end(), buffer.get(), buffer.get() + got);
    }
    if (got < 0) ok = false;
    // Reports a CRC that does not match the data read, where all of it was read.
    if (unzCloseCurrentFile(m_unzip) != UNZ_OK) ok = false;
    if (!ok) bytes->clear();
    return ok;
}

}  // namespace platform
