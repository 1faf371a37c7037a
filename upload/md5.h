// The MD5 digest of a byte stream and its hexadecimal text, for the signatures of the
// web-service requests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "upload/digest_context.h"

class MD5 {
  public:
    MD5();
    ~MD5();
    MD5(const MD5&) = delete;
    MD5& operator=(const MD5&) = delete;

    // Starts a new digest.
    void Init();
    // Adds bytes; ignored once the digest is final.
    void Update(const uint8_t* bytes, size_t count);
    // Makes the digest final; later calls do nothing.
    void Finalize();
    // The 16 digest bytes as 32 lower-case hexadecimal digits; empty until Finalize.
    std::string HexDigest() const;

  private:
    DigestContext m_context;
    uint8_t m_digest[16] = {};
    bool m_final = false;
    // The digest could not be computed: it stays empty.
    bool m_failed = false;
};

// The MD5 digest of the bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);
