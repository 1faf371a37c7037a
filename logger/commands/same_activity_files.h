// Copies of one activity among the files Read Device Log reads together (a watch's file copied to
// a folder beside the watch's own, both ticked): the second is the same activity, read once, not
// a second leg of it nor a second outing.
#pragma once

#include <string>
#include <vector>

#include "logger/files/any/log_file_reader.h"

class SameActivityFiles {
  public:
    // The file kept earlier that holds the same activity as the file at path: one written by the
    // same device (its serial number) starting at the same second, or, where the files name no
    // device, one of the same bytes; empty for none. A file whose start is unknown is no copy.
    std::u16string EarlierCopy(const std::u16string& path);
    // Remembers the file last asked about, read and kept, for the files after it.
    void Keep(const std::u16string& path);

  private:
    struct Seen {
        std::u16string path;
        LogFileHead head;
    };
    std::vector<Seen> m_kept;
    Seen m_asked;
};
