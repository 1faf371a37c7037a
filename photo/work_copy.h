// Copies of photos in the program's private work folder. The outside metadata tool reads and
// rewrites only files there, under names the program made, so no name a user chose (quotes, a
// leading '-', a line break) ever reaches its argument lines; turned display copies live there
// too.
#pragma once

#include <string>

// The folder: made on first use in $TMPDIR (else /tmp, also when $TMPDIR holds characters
// other than letters, digits and "/._+-"), mode 0700; removed with its content when the program
// ends. Ends in '/'; empty when it cannot be made.
const std::string& PhotoWorkFolder();
// Removes the work folders in the same place that runs of this user left behind when they were
// killed: only those whose process has ended, never one another running instance uses. Returns
// how many went.
int RemoveLeftPhotoWorkFolders();

// A file of the work folder, removed together with the tool's backup of it when the object goes.
class WorkCopy {
  public:
    WorkCopy() = default;
    // Takes over a file of the work folder.
    explicit WorkCopy(std::string path) : m_path(std::move(path)) {}
    ~WorkCopy();
    WorkCopy(WorkCopy&& other) noexcept : m_path(other.Release()) {}
    WorkCopy& operator=(WorkCopy&& other) noexcept;
    WorkCopy(const WorkCopy&) = delete;
    WorkCopy& operator=(const WorkCopy&) = delete;

    // Copies the source into a new file "JPE" + six letters and digits + the source's extension
    // when that is a plain one (letters and digits), which the tool needs to know what it
    // rewrites. A file held before is removed first. False when nothing could be made.
    bool Make(const std::string& source);
    const std::string& Path() const { return m_path; }
    bool IsEmpty() const { return m_path.empty(); }
    // The tool keeps the file as it was before a change under this name.
    std::string BackupPath() const { return m_path + "_original"; }
    // Removes the file and its backup now.
    void Remove();
    // Gives up the file without removing it.
    std::string Release();

  private:
    std::string m_path;
};

// The path with a text put in front of its extension ("/t/JPEab12.jpg" and ".r" give
// "/t/JPEab12.r.jpg"; without an extension the text is appended).
std::string InsertBeforeExtension(const std::string& path, const std::string& text);

// Copies the work copy over the destination (see ReplaceFileWithCopy), then removes the work
// copy; true when the destination holds the new content.
bool CopyBackWorkCopy(WorkCopy& work, const std::string& destination);
