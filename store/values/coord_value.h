// One latitude or longitude in decimal degrees with its text form: formatted through a small
// pattern language of '%' codes, parsed from what users type. Texts are narrow (ASCII); callers
// convert them and add the degree sign themselves.
#pragma once

#include <string>

class CCoordValue {
  public:
    enum { kNotSet = 0, kLongitude = 1, kLatitude = 2, kInvalid = 3 };

    // Hemisphere letter, whole degrees, a blank, minutes with fraction.
    static const char* const kDefaultPattern;

    CCoordValue() = default;
    explicit CCoordValue(int kind);
    // Stores kind and degrees and formats them with the pattern.
    CCoordValue(double degrees, int kind, const std::string& pattern);
    // (degrees + minutes / 60 + seconds / 3600) signed by the letter, which also sets the kind.
    CCoordValue(char hemisphere, int degrees, int minutes, int seconds, const std::string& pattern);
    // Parses the text freely.
    CCoordValue(const std::string& text, int kind);
    // Parses the text against the pattern, position by position.
    CCoordValue(const std::string& text, const std::string& pattern, int kind);
    // The first two texts joined, then a blank and each of the other two that is not empty;
    // parsed freely.
    CCoordValue(const std::string& text1, const std::string& text2, const std::string& text3,
                const std::string& text4);

    void SetValue(double degrees, const std::string& pattern, int kind);
    void SetDegrees(double degrees);
    // Parses against the pattern, or freely when the pattern is empty.
    void SetText(const std::string& text, const std::string& pattern, int kind);
    void AssignText(const std::string& text);
    // Formats the degrees with the pattern (the default one when empty) into the text; a value
    // outside -180 to 180 becomes invalid and gives the empty text.
    std::string Format(const std::string& pattern);

    std::string GetText() const { return m_strText; }
    double GetDegrees() const { return m_dDegrees; }
    int GetKind() const { return m_nKind; }
    bool IsLongitude() const { return m_nKind == kLongitude; }
    bool IsLatitude() const { return m_nKind == kLatitude; }
    bool IsInvalid() const { return m_nKind == kInvalid; }

    // "N" or "S" for a latitude, else "E" or "W"; 0 counts as north or east.
    const char* GetHemisphere() const;
    int GetWholeDegrees() const;
    int GetWholeMinutes() const;
    double GetMinutes() const;
    double GetSeconds() const;
    int GetRoundedSeconds() const;

    void Reset();

  private:
    void SetInvalid();
    void ParseFree();
    void ParsePattern(const std::string& pattern);
    void Finish(double whole, double minutes, double seconds, double sign);
    // Minutes past the whole degrees, before the guard against tiny negative values.
    double RawMinutes() const;

    int m_nKind = kNotSet;
    std::string m_strText;
    double m_dDegrees = 0;
};
