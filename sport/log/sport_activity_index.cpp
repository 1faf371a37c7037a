/*
 * Maps names and track lines to the activities that hold them. Names are unique: TakeUniqueName
 * picks a free form and remembers in a hint where to go on counting, and whatever frees or
 * replaces names drops the hints. The activities are held as plain pointers and are not deleted
 * here, so one must be released before it goes away.
 */
#include "sport/log/sport_activity_index.h"

#include "platform/utf16.h"
#include "store/records/object_records.h"

std::u16string SportActivityIndex::TakeUniqueName(const std::u16string& name,
                                                  CSportTrack* activity) {
    std::u16string candidate = name;
    const auto held = m_names.find(candidate);
    // A name the activity holds itself is its own to take again.
    if (held != m_names.end() && held->second != activity) {
        // Every "(n)" form below the hint is taken: many activities of one name need not try
        // them all again.
        int& hint = m_nameHints[name];
        // A new hint is 0, so counting starts at 1. With "Run" and "Run(1)" taken, the result is
        // "Run(2)" and the hint becomes 3.
        int n = hint > 1 ? hint : 1;
        do {
            candidate = name + u"(" + platform::FromUtf8(std::to_string(n)) + u")";
            ++n;
        } while (m_names.count(candidate));
        hint = n;
    }
    m_names[candidate] = activity;
    return candidate;
}

void SportActivityIndex::ReleaseName(const std::u16string& name, CSportTrack* activity) {
    const auto found = m_names.find(name);
    if (found != m_names.end() && found->second == activity) {
        m_names.erase(found);
        // The name is free again, and it may be a form below a hint.
        m_nameHints.clear();
    }
}

// The map is ordered by name, so finding all names of one activity takes a walk through the whole
// of it.
void SportActivityIndex::ReleaseNamesOf(const CSportTrack* activity) {
    bool released = false;
    for (auto it = m_names.begin(); it != m_names.end();) {
        if (it->second == activity) {
            it = m_names.erase(it);
            released = true;
        } else {
            ++it;
        }
    }
    if (released) m_nameHints.clear();
}

void SportActivityIndex::HoldNames(std::map<std::u16string, CSportTrack*> names) {
    m_names = std::move(names);
    // The hints were counted against the names just replaced.
    m_nameHints.clear();
}

SportActivityIndex::LineKey SportActivityIndex::KeyOf(const wivLine_C* line) {
    return {line->m_storeIndex, line->m_ownId};
}

// A line already bound goes over to the new activity.
void SportActivityIndex::BindLine(const wivLine_C* line, CSportTrack* activity) {
    if (line) m_lines[KeyOf(line)] = activity;
}

void SportActivityIndex::UnbindLine(const wivLine_C* line, const CSportTrack* activity) {
    if (!line) return;
    const auto found = m_lines.find(KeyOf(line));
    // A late unbind by the former activity must not undo that newer binding.
    if (found != m_lines.end() && found->second == activity) m_lines.erase(found);
}

CSportTrack* SportActivityIndex::ActivityOfLine(const wivLine_C* line) const {
    if (!line) return nullptr;
    const auto found = m_lines.find(KeyOf(line));
    return found == m_lines.end() ? nullptr : found->second;
}

void SportActivityIndex::Clear() {
    m_lines.clear();
    m_names.clear();
    m_nameHints.clear();
}
