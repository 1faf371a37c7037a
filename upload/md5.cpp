/*
 * Wraps an OpenSSL digest context in a fixed sequence: Init, Update as often as needed, Finalize,
 * then HexDigest. A failed step sets m_failed, which lasts until the next Init and makes the
 * digest text empty.
 */
#include "upload/md5.h"

#include <openssl/evp.h>

MD5::MD5() : m_context(NewDigestContext()) {
    Init();
}

MD5::~MD5() = default;

void MD5::Init() {
    m_final = false;
    m_failed = !m_context || EVP_DigestInit_ex(m_context.get(), EVP_md5(), nullptr) != 1;
}

void MD5::Update(const uint8_t* bytes, size_t count) {
    if (m_final || m_failed || count == 0) return;
    if (EVP_DigestUpdate(m_context.get(), bytes, count) != 1) m_failed = true;
}

void MD5::Finalize() {
    if (m_final) return;
    m_final = true;
    if (!m_failed && EVP_DigestFinal_ex(m_context.get(), m_digest, nullptr) != 1) m_failed = true;
}

std::string MD5::HexDigest() const {
    if (!m_final || m_failed) return {};
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : m_digest) {
        // The high four bits come first, so the byte 0xA7 gives "a7".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

std::string Md5Hex(std::string_view bytes) {
    MD5 digest;
    digest.Update(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    digest.Finalize();
    return digest.HexDigest();
}
