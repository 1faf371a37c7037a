// A FIT file written in blocks by a benchmark, its CRC kept over every byte written, so that a
// file of a million records is never held whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/logger/fit_builder.h"

namespace benchfit {

class CrcFile {
  public:
    explicit CrcFile(const std::string& path) : m_file(std::fopen(path.c_str(), "wb")) {}
    ~CrcFile() {
        if (m_file) std::fclose(m_file);
    }
    CrcFile(const CrcFile&) = delete;
    CrcFile& operator=(const CrcFile&) = delete;

    // The bytes still to write; Flush writes them.
    std::string& Block() { return m_block; }
    void Flush() {
        m_crc = fittest::Crc16(m_block, m_crc);
        m_ok = m_ok && m_file &&
               std::fwrite(m_block.data(), 1, m_block.size(), m_file) == m_block.size();
        m_block.clear();
    }
    // The CRC after the last block, and the file closed; false when anything failed.
    bool Close() {
        Flush();
        fittest::PutLittle(m_block, m_crc, 2);
        m_ok = m_ok && m_file && std::fwrite(m_block.data(), 1, 2, m_file) == 2;
        const bool closed = m_file && std::fclose(m_file) == 0;
        m_file = nullptr;
        return m_ok && closed;
    }

  private:
    FILE* m_file;
    std::string m_block;
    uint16_t m_crc = 0;
    bool m_ok = true;
};

}  // namespace benchfit
