// The calories cache "summary.txt" of a project: the calories a device gave for a track, kept
// under the activity's name so that the track gets them back whenever it becomes an activity
// again. A run of entries "name,kcal;" with the kcal as "%f", appended to and never rewritten,
// on one line. Names are UTF-8 with "%", "," and ";" written as "%25", "%2C" and "%3B"; a name
// that is not UTF-8 is read byte by byte (the files of old versions).
#pragma once

#include <map>
#include <set>
#include <string>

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
