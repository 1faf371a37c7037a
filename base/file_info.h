// One file or folder found on disk, with its path split the way the C library splits paths
// (drive, folder, title, extension) and running sums over its content.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/file_find.h"

class CFileInfo {
  public:
    // An empty entry: path "", attributes and CRC all bits set, every other field 0.
    CFileInfo();

    // Looks the path up (wildcards allowed in its last part; the first match counts) and fills
    // the entry from what was found, its folder being the path up to and including its last
    // '/'. When nothing is found the entry stays as it was and the result is false.
    bool Create(const char16_t* path, uint32_t userData = 0);
    // path = folder + the found name; attributes and size from what was found.
    void CreateFromFind(const platform::FoundFile& found, const char16_t* folder,
                        uint32_t userData);

    // "C:" when the path starts with a letter and a colon, else "".
    std::u16string GetFileDrive() const;
    // The folder part with its trailing separator ('/' or '\').
    std::u16string GetFileDir() const;
    // The name without its extension.
    std::u16string GetFileTitle() const;
    // The extension with its dot; "" when none.
    std::u16string GetFileExt() const;
    std::u16string GetFileName() const;
    const std::u16string& GetFilePath() const { return m_path; }
    uint32_t GetUserData() const { return m_userData; }
    uint64_t GetLength() const { return m_size; }
    bool IsDirectory() const {
        return m_attributes != platform::kFileAttrUnknown &&
               (m_attributes & platform::kFileAttrDirectory) != 0;
    }

    // Sum modulo 2^32 of the file's 32-bit little-endian words (a last partial word counts its
    // bytes only) up to limit bytes (rounded up to a multiple of 4; 0 or past the end: the
    // whole file). Continues from where the previous call of this or GetCRC stopped unless
    // restart is set. cancel is polled after every block; counter grows by the bytes summed.
    uint32_t GetChecksum(uint64_t limit, bool restart, const std::atomic<bool>* cancel,
                         std::atomic<uint64_t>* counter);
    // The same with a CRC-32; the result is the final (inverted) CRC once the whole file was
    // read, the running value before that.
    uint32_t GetCRC(uint64_t limit, bool restart, const std::atomic<bool>* cancel,
                    std::atomic<uint64_t>* counter);

  private:
    template <typename Fold>
    void SumFile(uint64_t limit, const std::atomic<bool>* cancel, std::atomic<uint64_t>* counter,
                 Fold fold);

    uint32_t m_userData = 0;
    std::u16string m_path;
    uint32_t m_attributes = platform::kFileAttrUnknown;
    uint64_t m_size = 0;
    // Not filled by the listing; kept for callers that set them.
    uint64_t m_creationTime = 0;
    uint64_t m_lastAccessTime = 0;
    uint64_t m_lastWriteTime = 0;
    uint32_t m_checksum = 0;
    uint32_t m_crc = 0xFFFFFFFFu;
    uint64_t m_summed = 0;
};
