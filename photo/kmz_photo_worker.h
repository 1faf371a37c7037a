// The reduced photo copies of a package the globe viewer shows, written on a thread of their own
// after the viewer was started, so that it opens at once and the pictures appear as they are
// written. The worker has its own list of what to write (source and destination of each copy):
// the library may change meanwhile.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class KmzPhotoWorker {
  public:
    struct Copy {
        std::u16string source;
        std::u16string destination;
    };

    // Starts writing the copies, longer side at most largestSide.
    KmzPhotoWorker(std::vector<Copy> copies, int largestSide);
    // Stops after the copy at hand and waits for the thread.
    ~KmzPhotoWorker();
    KmzPhotoWorker(const KmzPhotoWorker&) = delete;
    KmzPhotoWorker& operator=(const KmzPhotoWorker&) = delete;

    bool IsDone() const { return m_done; }

  private:
    void Run();

    const std::vector<Copy> m_copies;
    const int m_largestSide;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};
