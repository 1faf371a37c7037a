/*
 * Runs the shared cycle of a library page: a bus event or a choice arrives, the library's current
 * item is set, and the page either presents it or puts the work off. Reload refills the page and
 * then goes through ShowItem, so both routes set the current item in one place. DefersReload and
 * DefersShow decide whether to wait, and the pending flags are cleared once the work is done.
 */
#include "photo/ui/library_page_pane.h"

#include <utility>

#include "app/debug_dump_file.h"
#include "app/main_wnd_link.h"
#include "photo/media_file.h"
#include "photo/media_library.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"

namespace {

// How each library names its current and its first item.
template <class Library>
struct Items;

template <>
struct Items<CPhotoManager> {
    static CPhoto* Current(CPhotoManager& library) { return library.GetCurPhoto(); }
    static CPhoto* First(CPhotoManager& library) { return library.GetFirstPhoto(); }
    static void SetCurrent(CPhotoManager& library, CPhoto* photo) { library.SetCurPhoto(photo); }
};

template <>
struct Items<MediaLibrary_A> {
    static CMediaFile* Current(MediaLibrary_A& library) { return library.GetCurMedia(); }
    static CMediaFile* First(MediaLibrary_A& library) { return library.GetFirstMedia(); }
    static void SetCurrent(MediaLibrary_A& library, CMediaFile* media) {
        library.SetCurMedia(media);
    }
};

}  // namespace

template <class Item, class Library>
LibraryPagePane<Item, Library>::LibraryPagePane(Library& library, QWidget* parent,
                                                PageEvents events)
    : PhotoPagePane(parent), m_library(library), m_events(std::move(events)) {}

template <class Item, class Library>
LibraryPagePane<Item, Library>::~LibraryPagePane() = default;

template <class Item, class Library>
void LibraryPagePane<Item, Library>::Reload(bool force) {
    if (DefersReload(force)) {
        LetGo();
        return;
    }
    Fill();
    Item* current = Items<Library>::Current(m_library);
    // With no current item the first one becomes current, because ShowItem stores what it is
    // given.
    ShowItem(current ? current : Items<Library>::First(m_library), false);
    m_reloadPending = false;
    // ShowItem may have returned before its own update, so the buttons are set here as well.
    UpdateButtons();
}

template <class Item, class Library>
void LibraryPagePane<Item, Library>::ShowItem(Item* item, bool force) {
    CWaitCursor wait;
    BeforeShow();
    // The current item is stored before the deferral check, so a later ShowCurrent finds the right
    // one.
    Items<Library>::SetCurrent(m_library, item);
    if (DefersShow(force)) return;
    Present(item);
    UpdateButtons();
    m_showPending = false;
}

template <class Item, class Library>
void LibraryPagePane<Item, Library>::ShowCurrent(bool force) {
    ShowItem(Items<Library>::Current(m_library), force);
}

template <class Item, class Library>
void LibraryPagePane<Item, Library>::OnLibraryEvent(ReloadOn) {
    TraceReload();
    Reload(false);
}

template <class Item, class Library>
void LibraryPagePane<Item, Library>::TraceReload() const {
    CDebugDumpFile::Instance().WriteLine(m_events.reloadTrace);
}

template <class Item, class Library>
void LibraryPagePane<Item, Library>::Heard(ReloadOn event) {
    // The flags select by bit: a page with project, library, unit and display time has 1 + 2 + 8 +
    // 16 = 27, so a database change (27 & 4 = 0) is ignored and a unit change (27 & 8 = 8) goes
    // through.
    if (m_events.reloadOn & event) OnLibraryEvent(event);
}

template <class Item, class Library>
void LibraryPagePane<Item, Library>::OnChosen(const typename Events::Chosen& chosen) {
    Item* item = Events::ItemOf(chosen);
    if (item || Events::kNoneShown) ShowItem(item, false);
}

template class LibraryPagePane<CPhoto, CPhotoManager>;
template class LibraryPagePane<CMediaFile, MediaLibrary_A>;
