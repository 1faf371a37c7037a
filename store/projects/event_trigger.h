// The program's synchronous broadcast buses: the program bus and the sport log's bus.
//
// An event is a struct that names its code on its bus as `static constexpr int32_t kCode`, one
// struct a code (the code is how a listener knows the struct). It is declared beside what it
// carries: the store's own in store/projects/program_events.h, the photo library's and the sport
// log's with the shell's links to them, so the bus itself knows none of them. The sender fires
// the struct; a listener hands the bus the handlers it has, each a member function that takes one
// event struct (and, when it needs it, the sender key), and each handler hears exactly the events
// of its parameter's type:
//
//     class CTrackPane {
//         void OnLogChange(const EvtLogChange& change);
//         void OnUnitChange(const EvtUnitChange& change);
//         CEventListener<&CTrackPane::OnLogChange, &CTrackPane::OnUnitChange> m_events{this};
//     };
//     CEventTrigger::Instance().Fire(m_events.Get(), EvtUnitChange{unit});
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Sender keys that no listener holds, so events fired with them reach every listener.
constexpr int32_t kAnonymousSender = -1;
constexpr int32_t kUndoSender = 0;

// Listeners register (usually as a member, CEventListener below) and get a key that is also their
// sender key; an event is delivered at once to every listener but the one whose key fired it,
// most recently added first. Listeners may fire, register and unregister while an event is being
// delivered. Not thread-safe: everything happens on the UI thread. The event is the sender's and
// valid only while it is being delivered.
class CEventTrigger {
  public:
    // What the bus delivers to: the code of the event and the event struct of that code.
    class Listener_A {
      public:
        virtual void Hear(int32_t sender, int32_t code, const void* event) = 0;

      protected:
        ~Listener_A() = default;
    };

    CEventTrigger() = default;
    ~CEventTrigger();
    CEventTrigger(const CEventTrigger&) = delete;
    CEventTrigger& operator=(const CEventTrigger&) = delete;

    // The program bus; it lives until the process ends and is never destroyed, so listeners that
    // unregister from static destructors stay safe.
    static CEventTrigger& Instance();

    // Takes the first unregistered node (keeping its key) or adds one with a new key in front of
    // the list. Keys are positive and unique across every bus. A null listener is refused with -1.
    int32_t Register(Listener_A* listener);
    // Empties the listener of every node holding the key; the nodes stay for reuse.
    void Unregister(int32_t key);
    // Hands the event to every registered listener whose key differs from the sender's, in list
    // order.
    template <class Event>
    void Fire(int32_t sender, const Event& event) {
        Deliver(sender, Event::kCode, &event);
    }
    template <class Event>
    void NotifyWrap(int32_t sender, const Event& event) {
        Fire(sender, event);
    }

    // The number of the chain of deliveries under way on this bus, 0 while none is: an event
    // fired while another is being delivered belongs to the chain of that one, an event fired
    // while none is starts a new chain with a number never used before. Listeners hear the
    // answers of other listeners inside the event answered, before or after the event itself as
    // the list order has it; the number tells them which events came of the same change.
    uint64_t Cascade() const { return depth_ > 0 ? cascade_ : 0; }

  private:
    struct Node {
        int32_t key;
        Listener_A* listener;
        Node* next;
    };

    void Deliver(int32_t sender, int32_t code, const void* event);

    Node* head_ = nullptr;
    int depth_ = 0;
    uint64_t cascade_ = 0;
};

// The sport log's bus: the same class, its own listeners, keys from the same counter.
CEventTrigger& GetSportEventTrigger();

// A key on a bus for the life of the object: the sender key of the events its holder fires. By
// itself it hears nothing.
class CEventKey {
  public:
    explicit CEventKey(CEventTrigger& bus = CEventTrigger::Instance());
    ~CEventKey();
    CEventKey(const CEventKey&) = delete;
    CEventKey& operator=(const CEventKey&) = delete;

    int32_t Get() const { return m_key; }

  protected:
    // The key of the listener, which hears what the bus delivers.
    CEventKey(CEventTrigger& bus, CEventTrigger::Listener_A& listener);

  private:
    CEventTrigger& m_bus;
    int32_t m_key;
};

namespace event_detail {

// What a handler is: a member function of Owner taking the event, and maybe the sender key.
template <class Handler>
struct HandlerOf;

template <class OwnerT, class EventT>
struct HandlerOf<void (OwnerT::*)(const EventT&)> {
    using Owner = OwnerT;
    using Event = EventT;
    static constexpr bool kTakesSender = false;
};

template <class OwnerT, class EventT>
struct HandlerOf<void (OwnerT::*)(const EventT&, int32_t)> {
    using Owner = OwnerT;
    using Event = EventT;
    static constexpr bool kTakesSender = true;
};

template <auto Handler>
using EventOf = typename HandlerOf<decltype(Handler)>::Event;

template <auto First, auto...>
struct FirstHandler {
    using Owner = typename HandlerOf<decltype(First)>::Owner;
};

// No code is handled twice: the second handler would never be called.
template <auto... Handlers>
constexpr bool CodesDistinct() {
    constexpr int32_t codes[] = {EventOf<Handlers>::kCode...};
    for (size_t i = 0; i < sizeof...(Handlers); ++i) {
        for (size_t j = i + 1; j < sizeof...(Handlers); ++j) {
            if (codes[i] == codes[j]) return false;
        }
    }
    return true;
}

}  // namespace event_detail

// A listener on a bus for the life of the object, whose owner handles the events of the handlers
// named (member functions of the owner, see the top of this file); other events pass it by.
template <auto... Handlers>
class CEventListener final : private CEventTrigger::Listener_A, public CEventKey {
  public:
    using Owner = typename event_detail::FirstHandler<Handlers...>::Owner;
    static_assert(
        (std::is_same_v<typename event_detail::HandlerOf<decltype(Handlers)>::Owner, Owner> && ...),
        "every handler is a member of the owner");
    static_assert(event_detail::CodesDistinct<Handlers...>(), "one handler an event");

    explicit CEventListener(Owner* owner, CEventTrigger& bus = CEventTrigger::Instance())
        : CEventKey(bus, *this), m_owner(owner) {}

  private:
    void Hear(int32_t sender, int32_t code, const void* event) override {
        (Handle<Handlers>(sender, code, event) || ...);
    }

    // The code says which struct the event is: the one place where it becomes that type.
    template <auto Handler>
    bool Handle(int32_t sender, int32_t code, const void* event) {
        using Event = event_detail::EventOf<Handler>;
        if (code != Event::kCode) return false;
        const Event& typed = *static_cast<const Event*>(event);
        if constexpr (event_detail::HandlerOf<decltype(Handler)>::kTakesSender) {
            (m_owner->*Handler)(typed, sender);
        } else {
            (m_owner->*Handler)(typed);
        }
        return true;
    }

    Owner* m_owner;
};
