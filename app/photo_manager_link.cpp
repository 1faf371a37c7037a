/*
 * Keeps one process-wide library pointer without owning or locking it; a later set replaces the
 * earlier one.
 */
#include "app/photo_manager_link.h"

namespace {

PhotoManagerLink_A* g_photoManager = nullptr;

}  // namespace

PhotoManagerLink_A::~PhotoManagerLink_A() = default;

void SetPhotoManagerLink(PhotoManagerLink_A* library) {
    g_photoManager = library;
}

PhotoManagerLink_A* GetPhotoManagerLink() {
    return g_photoManager;
}
