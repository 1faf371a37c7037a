// The sport store's index of its activities: the names they hold (each name once, a second
// activity of a name gets "name(n)") and the track line each stands for.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class CSportTrack;
struct wivLine_C;

class SportActivityIndex {
  public:
    // The name, or the name with "(n)" when an activity holds it; the result is the activity's.
    std::u16string TakeUniqueName(const std::u16string& name, CSportTrack* activity);
    // The activity's name is free again; a name another activity holds stays its.
    void ReleaseName(const std::u16string& name, CSportTrack* activity);
    // Every name the activity holds is free again (it leaves the sport log, or an undo is about
    // to make it anew from its record, whose name must not find itself taken).
    void ReleaseNamesOf(const CSportTrack* activity);
    // Every name held, and by whom.
    const std::map<std::u16string, CSportTrack*>& Names() const { return m_names; }
    // The names held become exactly these.
    void HoldNames(std::map<std::u16string, CSportTrack*> names);

    void BindLine(const wivLine_C* line, CSportTrack* activity);
    // The line no longer stands for the activity; a line that stands for another stays bound.
    void UnbindLine(const wivLine_C* line, const CSportTrack* activity);
    CSportTrack* ActivityOfLine(const wivLine_C* line) const;
    // Every line let go of (their project closed); the names stay.
    void ForgetLines() { m_lines.clear(); }
    void Clear();

  private:
    // A line by its store and its id in it, which stay when its record is read again.
    using LineKey = std::pair<uint8_t, uint32_t>;
    static LineKey KeyOf(const wivLine_C* line);

    std::map<LineKey, CSportTrack*> m_lines;
    std::map<std::u16string, CSportTrack*> m_names;
    // Per name, the n from which its "(n)" forms may be free.
    std::map<std::u16string, int> m_nameHints;
};
