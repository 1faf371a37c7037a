// Files that appear whole or not at all.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A file written beside its destination as it goes and renamed onto it once complete, so that
// no reader ever sees a half-written file, and a failed or abandoned file leaves whatever the
// destination held before. The file gets the permissions of any new file (0666 less the umask).
class WholeFileWriter {
  public:
    WholeFileWriter() = default;
    // Abandons an uncommitted file.
    ~WholeFileWriter() { Abandon(); }
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // Starts the file beside the destination; false when it cannot be made (every later call
    // then fails too).
    bool Open(const std::string& destination);
    // Appends the bytes; false when they could not all be written (a full disk, a file-size
    // limit), and from then on every call fails and writes nothing.
    bool Write(std::string_view bytes);
    // Closes the file and renames it onto the destination. False, with nothing left behind,
    // when any write, the close or the rename failed.
    bool Commit();
    // Removes the unfinished file; the destination stays as it was.
    void Abandon();

    // Open and no write has failed.
    bool IsGood() const { return m_fd >= 0; }
    // The file being written, for a writer that takes a path instead of bytes: Commit renames
    // whatever stands under this name by then onto the destination.
    const std::string& WritingPath() const { return m_temp; }

  private:
    std::string m_destination;
    std::string m_temp;
    int m_fd = -1;
};

// Writes the bytes through a WholeFileWriter: the destination holds them all, or stays as it
// was and false is returned.
bool WriteWholeFile(const std::string& destination, std::string_view bytes);

}  // namespace platform
