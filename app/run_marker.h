// The run marker: a file that exists while the tracker runs, so that the next start can tell
// that the last run ended without its exit steps (a crash, a kill, a power cut). The running
// program holds a lock on the file: a marker that nobody holds was left behind, while one that
// is held belongs to another running tracker and stays its own.
#pragma once

#include <string>

class CRunMarker {
  public:
    enum Found {
        kCreated,   // there was no marker; this program made one and holds it
        kLeftOver,  // a marker was left behind; this program took it over and holds it
        kInUse,     // another running program holds the marker; this one holds none
        kFailed,    // the file cannot be made or opened; this program holds none
    };

    CRunMarker() = default;
    // Lets go of the marker without deleting it, as a run that never reached its exit steps.
    ~CRunMarker();
    CRunMarker(const CRunMarker&) = delete;
    CRunMarker& operator=(const CRunMarker&) = delete;

    // Makes the marker at path, or takes over one that was left behind.
    Found Prepare(const std::u16string& path);
    // Deletes the marker when this program holds it.
    void Remove();
    bool IsHeld() const { return m_fd >= 0; }

  private:
    void Release();

    int m_fd = -1;
    std::string m_path;
};
