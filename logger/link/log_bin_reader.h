// LogBinReader: turns a logger memory dump (".bin", the used part of the logger's flash copied
// byte for byte) into fixes of a LogRecordBuf_C, in one pass that tolerates garbage and erased
// flash and finds its way back to the records byte by byte.
//
// The dump is a run of 64 KiB sectors. Each begins with a 512-byte header whose u32 at offset 2
// holds the format bits the sector's records are logged with; then come records and marker
// blocks, then erased flash (0xFF) up to the sector's end. The format bits choose the fields of
// a record (in bit order; see the table in the source); a record is its fields followed by the
// XOR of their bytes. All values are little-endian.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

class LogRecordBuf_C;
struct LogRecord_S;

class LogBinReader {
  public:
    static constexpr int64_t kSectorSize = 65536;
    static constexpr int32_t kHeaderSize = 512;
    static constexpr int32_t kChunkSize = 2048;
    // Time, latitude, longitude, height: taken when the first header says nothing (all ones).
    static constexpr uint32_t kDefaultFormat = 0x8000001D;
    static constexpr int32_t kMaxSatellites = 32;

    // The file stays the caller's, open for reading; the model family type decides the
    // layouts that differ between models (0: no logger, nothing is read).
    LogBinReader(FILE* file, int32_t modelType);
    ~LogBinReader();
    LogBinReader(const LogBinReader&) = delete;
    LogBinReader& operator=(const LogBinReader&) = delete;

    // Takes the format bits, adds them to the union of all formats seen and recomputes the
    // sizes.
    void SetFormat(uint32_t format);
    // Reads the whole file from its start into the buffer, whose own acceptance rules apply to
    // every fix. Never fails: a short read ends the parse with what was decoded. Returns the
    // buffer's record count afterwards.
    int32_t Parse(LogRecordBuf_C& records);

    uint32_t GetFormat() const { return m_format; }
    uint32_t GetFormatUnion() const { return m_formatUnion; }
    // Bytes of a record without satellites and without its checksum byte.
    int32_t GetBaseSize() const { return m_baseSize; }
    // Bounds the byte-by-byte search: no record (with its satellites) is longer.
    int32_t GetLargestSize() const { return m_largestSize; }
    int32_t GetSatelliteSize() const { return m_satSize; }
    // Where the satellite-id field starts.
    int32_t GetSatelliteOffset() const { return m_satOffset; }

  private:
    struct Layout;

    void ClearFormat();
    // Scans one chunk of c bytes; the offset after the last record found, or -1.
    int32_t ScanChunk(const uint8_t* chunk, int32_t c, bool last, LogRecordBuf_C& records);
    // The length of the marker block at b (applied to the pending marks), or 0.
    int32_t ConsumeMarker(const uint8_t* chunk, int32_t b, int32_t c, bool* wayMark, bool* logMark);
    // The length of the record's fields at p (its satellite count read from it), or 0 when it
    // cannot be a record of the current format.
    int32_t RecordLength(const uint8_t* p) const;
    void Decode(const uint8_t* p, int32_t length, LogRecord_S& record) const;
    int32_t MakerMarkerLength() const;
    bool SwapsSpeedAndHeight() const;

    FILE* m_file;
    int32_t m_modelType;
    uint32_t m_format = 0;
    uint32_t m_formatUnion = 0;
    int32_t m_baseSize = 0;
    int32_t m_largestSize = 0;
    int32_t m_satSize = 0;
    int32_t m_satOffset = 0;
    std::unique_ptr<Layout> m_layout;
};
