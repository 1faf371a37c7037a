// CMediaFile: a video, sound or playlist file of the project, with the time the file system gives
// it, its place in the library's media list, the placemark it belongs to and a position. Its file
// record (sub-kind 7) keeps it in the project.
#pragma once

#include <cstdint>
#include <string>

#include "photo/place_position.h"
#include "store/records/object_records.h"

class wivStore;

class CMediaFile {
  public:
    // Only a file of a media kind gets its time and, when none is given and there is a store,
    // a new file record; the record then holds the media file as its run-time data.
    CMediaFile(const std::u16string& path, int32_t clockOffset, int32_t displayOffset,
               wivTagDef_C* record, wivStore* store);
    ~CMediaFile();
    CMediaFile(const CMediaFile&) = delete;
    CMediaFile& operator=(const CMediaFile&) = delete;

    // The extension is one of the media kinds, compared without case.
    bool IsMediaKind() const;
    // "mov" and "mp4", played by the other player page.
    bool IsQuickTimeKind() const;

    // The time moved by the display offset (UTC = local + offset), in the locale's formats.
    std::u16string GetTimeText() const;
    std::u16string GetDateText() const;
    // Adds a signed span in 100 ns units; always true.
    bool ShiftTime(int64_t span);

    void SetPosition(double latitude, double longitude, double altitude);
    // The three values; returns whether they hold a position.
    bool GetPosition(double* latitude, double* longitude, double* altitude) const;
    bool HasPosition() const { return m_position.valid; }

    // The media file that a record tagged to the object holds: the first record of sub-kind 7.
    static CMediaFile* FindMediaOfObject(const wivObject_C* obj);

    const std::u16string& GetPath() const { return m_path; }
    const std::u16string& GetExtension() const { return m_extension; }
    const std::u16string& GetFileName() const { return m_fileName; }
    int32_t GetClockOffset() const { return m_clockOffset; }
    void SetClockOffset(int32_t minutes) { m_clockOffset = minutes; }
    int32_t GetDisplayOffset() const { return m_displayOffset; }
    void SetDisplayOffset(int32_t minutes) { m_displayOffset = minutes; }
    // The file's last-write time (100 ns units since 1601, UTC); 0 when it was not read.
    uint64_t GetTime() const { return m_time; }
    void SetTime(uint64_t time) { m_time = time; }
    wivTagDef_C* GetFileRecord() const { return m_record; }
    CMediaFile* GetNext() const { return m_next; }
    void SetNext(CMediaFile* next) { m_next = next; }
    CMediaFile* GetPrev() const { return m_prev; }
    void SetPrev(CMediaFile* prev) { m_prev = prev; }
    wivObject_C* GetBoundObject() const { return m_boundObject; }
    // The placemark the media file belongs to, or none with null; the file record is tagged to
    // that placemark alone, or to none.
    void SetBoundObject(wivObject_C* obj);
    wivWayPoint_C* GetBoundPoint() const { return m_boundPoint; }
    void SetBoundPoint(wivWayPoint_C* point) { m_boundPoint = point; }

  private:
    std::u16string m_path;
    std::u16string m_extension;
    int32_t m_clockOffset;
    int32_t m_displayOffset;
    uint64_t m_time = 0;
    CMediaFile* m_next = nullptr;
    CMediaFile* m_prev = nullptr;
    wivTagDef_C* m_record = nullptr;
    std::u16string m_fileName;
    wivObject_C* m_boundObject = nullptr;
    PlacePosition m_position;
    wivWayPoint_C* m_boundPoint = nullptr;
};
