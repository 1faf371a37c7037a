// LibraryPagePane: what the three pages over the photo library have in common (the photo list,
// the photo view and the media list). Each shows the library's current item, with the deferral
// of PhotoPagePane; follows an item chosen elsewhere and the placemark chosen elsewhere; and
// shows the library again after the events that change what the library holds or how it is
// shown. The handlers of those events are here; each page listens with them under a key of its
// own (a PageListener, its last member, so that its key follows the keys of what it holds).
//
// Item is what the page shows (a photo or a media file) and Library what holds the items and
// knows the current one; the two kinds the programs have are instantiated in the .cpp file.
#pragma once

#include <cstdint>

#include "photo/ui/library_item_events.h"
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

  protected:
    using Events = LibraryItemEvents<Item>;

    // The events after which a page shows the library again.
    enum ReloadOn : uint32_t {
        kReloadOnProjectChange = 1u << 0,
        kReloadOnLibraryChange = 1u << 1,  // the library's own change event
        kReloadOnDBModified = 1u << 2,
        kReloadOnUnitChange = 1u << 3,
        kReloadOnDisplayTimeChange = 1u << 4,
    };

    // What the page follows on the bus.
    struct PageEvents {
        uint32_t reloadOn;  // ReloadOn flags
        // The trace line written before such a reload.
        const char16_t* reloadTrace;
    };

    // The library outlives the page.
    LibraryPagePane(Library& library, QWidget* parent, PageEvents events);
    ~LibraryPagePane() override;

    // A reload's first step (a list page fills its list), and what a page whose reload waits for
    // its page to be chosen does at once (a list lets go of items that may be gone by then).
    virtual void Fill() {}
    virtual void LetGo() {}
    // Before the page shows another item, also when the showing then waits.
    virtual void BeforeShow() {}
    // Shows the item that has just become the library's current one; null shows none.
    virtual void Present(Item* item) = 0;
    // An event the page reloads on (one ReloadOn flag): by default the trace line and a reload.
    virtual void OnLibraryEvent(ReloadOn event);
    // Writes the trace line of the page's reloads.
    void TraceReload() const;
    // A placemark (or other object) chosen on another window; may be null.
    virtual void OnObjectChosen(wivObject_C* object) = 0;

    void ShowCurrent(bool force) override;

    Library& m_library;

  private:
    void OnProjectChange(const EvtProjectChange&) { Heard(kReloadOnProjectChange); }
    void OnLibraryChange(const typename Events::Change&) { Heard(kReloadOnLibraryChange); }
    void OnDBModified(const EvtDBModified&) { Heard(kReloadOnDBModified); }
    void OnUnitChange(const EvtUnitChange&) { Heard(kReloadOnUnitChange); }
    void OnDisplayTimeChange(const EvtDisplayTimeChange&) { Heard(kReloadOnDisplayTimeChange); }
    void Heard(ReloadOn event);
    void OnChosen(const typename Events::Chosen& chosen);
    void OnObjectSelect(const EvtObjectSelect& select) { OnObjectChosen(select.object); }

    PageEvents m_events;

  protected:
    using PageListener =
        CEventListener<&LibraryPagePane::OnProjectChange, &LibraryPagePane::OnLibraryChange,
                       &LibraryPagePane::OnDBModified, &LibraryPagePane::OnUnitChange,
                       &LibraryPagePane::OnDisplayTimeChange, &LibraryPagePane::OnChosen,
                       &LibraryPagePane::OnObjectSelect>;
};
