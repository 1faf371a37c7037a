#include "photo/kmz_photo_worker.h"

#include "photo/reduced_copy.h"

KmzPhotoWorker::KmzPhotoWorker(std::vector<Copy> copies, int largestSide)
    : m_copies(std::move(copies)), m_largestSide(largestSide), m_thread([this] { Run(); }) {}

KmzPhotoWorker::~KmzPhotoWorker() {
    m_stop = true;
    m_thread.join();
}

void KmzPhotoWorker::Run() {
    for (const Copy& copy : m_copies) {
        if (m_stop) break;
        // A copy that cannot be written is left out; the viewer shows the rest.
        SaveReducedJpeg(copy.source, copy.destination, m_largestSide);
    }
    m_done = true;
}
