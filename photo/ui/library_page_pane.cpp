#include "photo/ui/library_page_pane.h"

#include <algorithm>
#include <utility>

#include "app/debug_dump_file.h"
#include "app/main_wnd_link.h"
#include "photo/media_file.h"
#include "photo/media_library.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "store/projects/event_trigger.h"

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
LibraryPagePane<Item, Library>::~LibraryPagePane() {
    if (m_key != 0) CEventTrigger::Instance().Unregister(m_key);
}

template <class Item, class Library>
void LibraryPagePane<Item, Library>::Listen() {
    m_key = CEventTrigger::Instance().Register(OnEventTrigger, this);
}

template <class Item, class Library>
void LibraryPagePane<Item, Library>::Reload(bool force) {
    if (DefersReload(force)) {
        LetGo();
        return;
    }
    Fill();
    Item* current = Items<Library>::Current(m_library);
    ShowItem(current ? current : Items<Library>::First(m_library), false);
    m_reloadPending = false;
    UpdateButtons();
}

template <class Item, class Library>
void LibraryPagePane<Item, Library>::ShowItem(Item* item, bool force) {
    CWaitCursor wait;
    BeforeShow();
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
void LibraryPagePane<Item, Library>::OnLibraryEvent(int32_t) {
    TraceReload();
    Reload(false);
}

template <class Item, class Library>
void LibraryPagePane<Item, Library>::TraceReload() const {
    CDebugDumpFile::Instance().WriteLine(m_events.reloadTrace);
}

template <class Item, class Library>
int32_t LibraryPagePane<Item, Library>::OnEventTrigger(int32_t sender, int32_t code, void* payload,
                                                       void* self) {
    auto* pane = static_cast<LibraryPagePane*>(self);
    if (sender == pane->m_key) return 0;
    const std::vector<int32_t>& reloadOn = pane->m_events.reloadOn;
    if (std::find(reloadOn.begin(), reloadOn.end(), code) != reloadOn.end()) {
        pane->OnLibraryEvent(code);
    } else if (code == pane->m_events.chosen) {
        if (payload) pane->ShowItem(*static_cast<Item**>(payload), false);
    } else if (code == kEvtObjectSelect) {
        const auto* selection = static_cast<const EvtSelectPayload*>(payload);
        pane->OnObjectChosen(selection ? selection->object : nullptr);
    }
    return 0;
}

template class LibraryPagePane<CPhoto, CPhotoManager>;
template class LibraryPagePane<CMediaFile, MediaLibrary_A>;
