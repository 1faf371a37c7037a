#include "base/byte_buffer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/file_wrappers.h"
#include "base/memory_alloc.h"
#include "base/path_query.h"

quvoByteBuf_C::quvoByteBuf_C(int mode)
    : m_mode(mode), m_capacity(0), m_length(0), m_data(nullptr) {}

quvoByteBuf_C::~quvoByteBuf_C() {
    quvoFree(m_data);
}

int quvoByteBuf_C::RoundUp(int n) {
    return (n / kMinCapacity) * kMinCapacity + kMinCapacity;
}

bool quvoByteBuf_C::Reserve(int n) {
    int64_t bytes = n == 0 ? int64_t{m_capacity} * 2 : n;
    bytes = std::max({bytes, int64_t{kMinCapacity}, int64_t{m_length}});
    if (bytes > INT32_MAX) return false;
    if (bytes == m_capacity) return true;
    void* block = m_data ? quvoRealloc(m_data, static_cast<size_t>(bytes), false)
                         : quvoMalloc(static_cast<size_t>(bytes), true);
    if (!block) return false;  // the old block and its bytes stay
    m_data = static_cast<uint8_t*>(block);
    m_capacity = static_cast<int32_t>(bytes);
    return true;
}

bool quvoByteBuf_C::Grow(int64_t need) {
    if (need < m_capacity) return true;
    if (need > INT32_MAX) return false;
    // Growing to the exact need would copy the whole buffer on every appended byte.
    const int64_t bytes = std::max(need, std::min(int64_t{m_capacity} * 2, int64_t{INT32_MAX}));
    return Reserve(static_cast<int>(bytes));
}

bool quvoByteBuf_C::Append(int n, const void* bytes) {
    if (n <= 0 || !bytes) return false;
    // Bytes taken from this buffer are found again in the block that replaces it.
    const auto at = reinterpret_cast<uintptr_t>(bytes);
    const auto start = reinterpret_cast<uintptr_t>(m_data);
    const bool own = m_data && at >= start && at < start + static_cast<uintptr_t>(m_capacity);
    if (!Grow(int64_t{m_length} + n)) return false;
    if (own) bytes = m_data + (at - start);
    std::memcpy(m_data + m_length, bytes, static_cast<size_t>(n));
    m_length += n;
    return true;
}

bool quvoByteBuf_C::AppendByte(uint8_t byte) {
    return Append(1, &byte);
}

void quvoByteBuf_C::Clear() {
    m_length = 0;
    if (m_data) std::memset(m_data, 0, static_cast<size_t>(m_capacity));
}

bool quvoByteBuf_C::LoadFile(const char16_t* path) {
    if (m_mode != kLoad) return false;
    if (m_length > 0) Clear();
    // A negative size is a file of 2 GB or more, which no block here can hold.
    const int32_t size = quvoPath_C(path, u'/').GetFileSize();
    if (size <= 0 || size > INT32_MAX - kMinCapacity) return false;
    FILE* stream = quvoFOpen(path, u"rb");
    if (!stream) return false;
    if (!Reserve(RoundUp(size))) {
        std::fclose(stream);
        return false;
    }
    m_length =
        static_cast<int32_t>(std::fread(m_data, 1, static_cast<size_t>(m_capacity) - 1, stream));
    // The size counts only the low 32 bits: a file of 4 GB or more can look small. Bytes left
    // behind the block mean that only its start was read, which is no load of the file.
    const bool whole = std::fgetc(stream) == EOF;
    std::fclose(stream);
    if (!whole) Clear();
    return whole;
}

bool quvoByteBuf_C::SaveFile(const char16_t* path) const {
    if (m_mode != kSave || m_length <= 0) return false;
    FILE* stream = quvoFOpen(path, u"wb");
    if (!stream) return false;
    const bool written = std::fwrite(m_data, 1, static_cast<size_t>(m_length), stream) ==
                         static_cast<size_t>(m_length);
    const bool closed = std::fclose(stream) == 0;
    return written && closed;
}
