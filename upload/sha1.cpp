/*
 * Computes SHA-1 through OpenSSL while keeping its own bit count and two state flags. Input feeds
 * the context, the first Result finishes it and stores the words, and later calls of Result return
 * those stored words. Once m_corrupted is set, only Reset can clear it.
 */
#include "upload/sha1.h"

#include <openssl/evp.h>

SHA1::SHA1() : m_context(NewDigestContext()) {
    Reset();
}

SHA1::~SHA1() = default;

void SHA1::Reset() {
    m_lengthLow = m_lengthHigh = 0;
    m_computed = false;
    // Without a working context there is no digest to give.
    m_corrupted = !m_context || EVP_DigestInit_ex(m_context.get(), EVP_sha1(), nullptr) != 1;
}

void SHA1::Input(const uint8_t* bytes, size_t length) {
    if (length == 0) return;
    if (m_computed || m_corrupted) {
        m_corrupted = true;
        return;
    }
    const uint64_t bits = (uint64_t{m_lengthHigh} << 32) | m_lengthLow;
    // Compares by division so the check itself cannot overflow: from an empty count, up to 2^61 -
    // 1 bytes are accepted.
    if (length > (UINT64_MAX - bits) / 8) {
        m_corrupted = true;
        return;
    }
    const uint64_t total = bits + uint64_t{length} * 8;
    m_lengthLow = static_cast<uint32_t>(total);
    m_lengthHigh = static_cast<uint32_t>(total >> 32);
    if (EVP_DigestUpdate(m_context.get(), bytes, length) != 1) m_corrupted = true;
}

bool SHA1::Result(uint32_t digest[5]) {
    if (m_corrupted) return false;
    if (!m_computed) {
        unsigned char bytes[20];
        if (EVP_DigestFinal_ex(m_context.get(), bytes, nullptr) != 1) {
            m_corrupted = true;
            return false;
        }
        for (int i = 0; i < 5; ++i) {
            // The bytes are big-endian: 01 02 03 04 becomes 0x01020304. Widening to uint32_t
            // before the shift keeps a high byte of 0x80 or more out of the sign bit of an int.
            m_digest[i] = uint32_t{bytes[4 * i]} << 24 | uint32_t{bytes[4 * i + 1]} << 16 |
                          uint32_t{bytes[4 * i + 2]} << 8 | uint32_t{bytes[4 * i + 3]};
        }
        m_computed = true;
    }
    for (int i = 0; i < 5; ++i) digest[i] = m_digest[i];
    return true;
}
