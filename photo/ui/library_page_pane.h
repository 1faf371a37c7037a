// LibraryPagePane: what the three pages over the photo library have in common (the photo list,
// the photo view and the media list). Each listens on the program bus under a key of its own,
// whose events it ignores; shows the library's current item, with the deferral of PhotoPagePane;
// follows an item chosen elsewhere and the placemark chosen elsewhere; and shows the library
// again after the events that change what the library holds or how it is shown.
//
// Item is what the page shows (a photo or a media file) and Library what holds the items and
// knows the current one; the two kinds the programs have are instantiated in the .cpp file.
#pragma once

#include <cstdint>
#include <vector>

#include "photo/ui/photo_page_pane.h"

struct wivObject_C;

template <class Item, class Library>
class LibraryPagePane : public PhotoPagePane {
  public:
    using PhotoPagePane::Reload;

    // Shows the library again and its current item (its first one when none is current).
    void Reload(bool force) override;
    // Makes the item (may be null) the library's current one and shows it.
    void ShowItem(Item* item, bool force);
    // Sets the buttons for the current item or the list's selection.
    virtual void UpdateButtons() = 0;

    int32_t GetKey() const { return m_key; }

  protected:
    // What the page follows on the bus.
    struct PageEvents {
        // The event that announces the item chosen on another window.
        int32_t chosen;
        // The events after which the page shows the library again.
        std::vector<int32_t> reloadOn;
        // The trace line written before such a reload.
        const char16_t* reloadTrace;
    };

    // The library outlives the page.
    LibraryPagePane(Library& library, QWidget* parent, PageEvents events);
    ~LibraryPagePane() override;

    // Registers the page on the bus; the last step of the page's construction, so that its key
    // follows the keys of what the page holds.
    void Listen();

    // A reload's first step (a list page fills its list), and what a page whose reload waits for
    // its page to be chosen does at once (a list lets go of items that may be gone by then).
    virtual void Fill() {}
    virtual void LetGo() {}
    // Before the page shows another item, also when the showing then waits.
    virtual void BeforeShow() {}
    // Shows the item that has just become the library's current one; null shows none.
    virtual void Present(Item* item) = 0;
    // An event of the reload list: by default the trace line and a reload.
    virtual void OnLibraryEvent(int32_t code);
    // Writes the trace line of the page's reloads.
    void TraceReload() const;
    // A placemark (or other object) chosen on another window; may be null.
    virtual void OnObjectChosen(wivObject_C* object) = 0;

    void ShowCurrent(bool force) override;

    Library& m_library;

  private:
    static int32_t OnEventTrigger(int32_t sender, int32_t code, void* payload, void* self);

    PageEvents m_events;
    int32_t m_key = 0;
};
