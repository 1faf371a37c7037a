// Growable byte buffer that loads or saves a whole file (the logger's memory images).
#pragma once

#include <cstdint>

class quvoByteBuf_C {
  public:
    static constexpr int kLoad = 1;
    static constexpr int kSave = 2;
    // No block is ever smaller than this.
    static constexpr int32_t kMinCapacity = 20480;

    // mode 1 for a buffer that loads a file, 2 for one that saves one. No block yet.
    explicit quvoByteBuf_C(int mode);
    ~quvoByteBuf_C();
    quvoByteBuf_C(const quvoByteBuf_C&) = delete;
    quvoByteBuf_C& operator=(const quvoByteBuf_C&) = delete;

    // Mode 1 only: reserves RoundUp(file size) and reads the whole file. False for a missing,
    // empty or unreadable file, a folder, or a file of 2 GB or more.
    bool LoadFile(const char16_t* path);
    // Mode 2 with some bytes only: writes them as the whole file. False when it cannot be
    // created or written.
    bool SaveFile(const char16_t* path) const;
    // The bytes may be taken from this buffer. False for n <= 0, null bytes, or when the buffer
    // cannot grow (the content stays).
    bool Append(int n, const void* bytes);
    bool AppendByte(uint8_t byte);
    // Length 0, the capacity zero-filled.
    void Clear();
    // Resizes the block to n bytes (n = 0: twice the capacity), never below kMinCapacity nor
    // below the content. False when no memory could be had.
    bool Reserve(int n);
    // (n / 20480) * 20480 + 20480
    static int RoundUp(int n);

    const uint8_t* GetData() const { return m_data; }
    int GetLength() const { return m_length; }
    int GetCapacity() const { return m_capacity; }
    int GetMode() const { return m_mode; }

  private:
    bool Grow(int64_t need);

    int32_t m_mode;
    int32_t m_capacity;
    int32_t m_length;
    uint8_t* m_data;
};
