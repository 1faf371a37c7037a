// The SHA-1 digest of a byte stream, for the signatures of the web-service requests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "upload/digest_context.h"

class SHA1 {
  public:
    SHA1();
    virtual ~SHA1();
    SHA1(const SHA1&) = delete;
    SHA1& operator=(const SHA1&) = delete;

    // Starts a new digest.
    void Reset();
    // Adds bytes. Input after Result, or beyond 2^64 bits, corrupts the digest and is ignored.
    void Input(const uint8_t* bytes, size_t length);
    // The digest as the five words H0 to H4; the first call finishes it. False, writing
    // nothing, once the digest is corrupted.
    bool Result(uint32_t digest[5]);

  private:
    DigestContext m_context;
    uint32_t m_digest[5] = {};
    // The message length in bits.
    uint32_t m_lengthLow = 0;
    uint32_t m_lengthHigh = 0;
    bool m_computed = false;
    bool m_corrupted = false;
};
