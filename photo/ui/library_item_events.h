// The events of the program bus that name an item of the photo library, by the kind of item: its
// library changed, or an item was chosen. The lists and pages over the library
// (library_grid_wnd.h, library_page_pane.h) are written once for photos and media files.
#pragma once

#include "app/photo_events.h"

template <class Item>
struct LibraryItemEvents;

template <>
struct LibraryItemEvents<CPhoto> {
    using Change = EvtPhotoChange;
    using Chosen = EvtPhotoSelect;
    static CPhoto* ItemOf(const EvtPhotoSelect& chosen) { return chosen.photo; }
    // A choice of no photo shows none.
    static constexpr bool kNoneShown = true;
};

template <>
struct LibraryItemEvents<CMediaFile> {
    using Change = EvtMediaChange;
    using Chosen = EvtMediaSelect;
    static CMediaFile* ItemOf(const EvtMediaSelect& chosen) { return chosen.media; }
    // A dropped choice (no file) leaves a page as it is.
    static constexpr bool kNoneShown = false;
};
