// The calories of activities: the estimate from an activity's figures where its device gave
// none, and the calories cache "summary.txt" of a project, which keeps the calories a device gave
// for a track under the activity's name so that the track gets them back whenever it becomes an
// activity again. The cache is a run of entries "name,kcal;" with the kcal as "%f", appended to
// and never rewritten, on one line. Names are UTF-8 with "%", "," and ";" written as "%25", "%2C"
// and "%3B"; a name that is not UTF-8 is read byte by byte (the files of old versions).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

// What an activity's calories are estimated from.
enum class SportCalorieSource { kNone, kPower, kHeartRate };

// The figures of an activity and its user that an estimate reads.
struct SportCalorieFigures {
    double averagePower = 0;      // watts
    double averageHeartRate = 0;  // beats a minute
    int64_t movingTime = 0;       // 100 ns units
    double weightKg = 0;
    double ageYears = 0;
    bool female = false;
};

struct SportCalorieEstimate {
    double kcal = 0;
    SportCalorieSource source = SportCalorieSource::kNone;
};

// From the power where the activity has some: the work done over the moving time at the average
// power, in kJ, which a body doing it at about 24 % efficiency burns as kJ / (4.184 x 0.24) kcal,
// about one kcal a kJ. Else from the heart rate with the user's weight: the published regression
// of energy on heart rate, weight, age and gender for exercise, per minute of moving time.
// Nothing (kNone, 0 kcal) where neither applies.
SportCalorieEstimate EstimateSportCalories(const SportCalorieFigures& figures);

class SportCaloriesCache {
  public:
    explicit SportCaloriesCache(std::u16string path) : m_path(std::move(path)) {}

    // Appends an entry; false when the file cannot be written.
    bool Append(const std::u16string& name, double kcal);
    // Reads the file once for the names: the whole kcal of each name's first entry. Names
    // without an entry are left out; a missing or unreadable file gives none.
    std::map<std::u16string, double> Find(const std::set<std::u16string>& names) const;

    static std::string EncodeName(const std::u16string& name);
    static std::u16string DecodeName(const std::string& bytes);

  private:
    std::u16string m_path;
};
