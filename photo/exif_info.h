// CExifInfo: the twelve values a photo record takes from the outside metadata tool's text
// reply, one "Tag Name : value" line per tag in the tool's plain numeric form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CExifInfo {
  public:
    CExifInfo() = default;

    // Takes the values of every line; lines of other tags are ignored, and when a tag comes on
    // several lines the last one wins. A line may end in CR LF.
    void ReadExifText(std::string_view text);
    // The value of the line when its tag name (blanks around it removed) is exactly the tag:
    // everything after the first colon, the blank behind it included; empty otherwise.
    static std::string_view GetTagValue(std::string_view line, std::string_view tag);

    // Each stores its parsed value; an empty text, or one that does not parse, changes nothing.
    void SetShotTimeText(std::string_view value);
    void SetLatitude(std::string_view value);
    void SetLongitude(std::string_view value);
    void SetOrientation(std::string_view value);
    void SetMake(std::string_view value);
    void SetModel(std::string_view value);
    void SetFlash(std::string_view value);
    void SetFocalLength(std::string_view value);
    void SetExposureTime(std::string_view value);
    void SetFNumber(std::string_view value);
    void SetIso(std::string_view value);
    void SetExposureCompensation(std::string_view value);

    uint64_t GetShotTime() const { return m_shotTime; }
    double GetLatitude() const { return m_latitude; }
    double GetLongitude() const { return m_longitude; }
    bool HasPosition() const { return m_hasPosition; }
    // A GPS line was there but held no number: the tool leaves the value empty when the file's
    // rational has a zero denominator. Such a position must not be used.
    bool HasBadPosition() const { return m_badPosition; }
    int32_t GetOrientation() const { return m_orientation; }
    // As the tool wrote them (UTF-8), the blank after the colon included.
    const std::string& GetMake() const { return m_make; }
    const std::string& GetModel() const { return m_model; }
    bool GetFlashFired() const { return m_flashFired; }
    double GetFocalLength() const { return m_focalLength; }
    int32_t GetExposure() const { return m_exposure; }
    double GetFNumber() const { return m_fNumber; }
    int32_t GetIso() const { return m_iso; }
    double GetExposureCompensation() const { return m_exposureCompensation; }

  private:
    void SetCoordinate(std::string_view value, double* coordinate);

    uint64_t m_shotTime = 0;
    double m_latitude = 0;
    double m_longitude = 0;
    bool m_hasPosition = false;
    bool m_badPosition = false;
    int32_t m_orientation = 1;
    std::string m_make;
    std::string m_model;
    bool m_flashFired = false;
    double m_focalLength = 0;
    int32_t m_exposure = 1;
    double m_fNumber = 0;
    int32_t m_iso = 0;
    double m_exposureCompensation = 0;
};
