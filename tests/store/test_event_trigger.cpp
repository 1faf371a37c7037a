/*
 * Checks the order and reach of event delivery on CEventTrigger, where listeners register for a
 * key and each event goes out under a sender's key. The bus walks its nodes from newest to oldest
 * and passes over the sender's own; an unregistered node stays in place, free for the next
 * registrant together with its key. The tests also register, unregister and fire from inside a
 * callback, while such a walk is under way. Listeners share one log, so its sequence is the
 * delivery order across listeners and buses.
 */
#include "store/projects/event_trigger.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "store/projects/program_events.h"

namespace {

// The payload is kept as a bare address to compare, not to read: many events here are temporaries
// that are gone once the statement with Fire ends.
struct Delivery {
    std::string listener;
    int32_t sender;
    int32_t code;
    const void* payload;
    bool operator==(const Delivery& o) const {
        return listener == o.listener && sender == o.sender && code == o.code &&
               payload == o.payload;
    }
};

// A listener that logs what reaches it and may run an action inside its callback.
struct Listener : CEventTrigger::Listener_A {
    Listener(std::string name, std::vector<Delivery>* log, std::function<void()> onEvent)
        : name(std::move(name)), log(log), onEvent(std::move(onEvent)) {}

    std::string name;
    std::vector<Delivery>* log;
    std::function<void()> onEvent;
    // Zero means not yet registered, which callbacks test so as to register only once.
    // Unregistering leaves the value alone, so a reused key can still be compared with it.
    int32_t key = 0;

    void Hear(int32_t sender, int32_t code, const void* event) override {
        // Logging comes before the action, so whatever the action fires stands later in the log
        // than the event that caused it.
        log->push_back({name, sender, code, event});
        if (onEvent) onEvent();
    }
    // The bus keeps this pointer and nothing in the struct unregisters it, so no event may be
    // fired on the bus after the listener is gone unless it was unregistered first.
    void Register(CEventTrigger& bus) { key = bus.Register(this); }
};

std::vector<std::string> Names(const std::vector<Delivery>& log) {
    std::vector<std::string> names;
    for (const Delivery& d : log) names.push_back(d.listener);
    return names;
}

class EventTriggerTest : public testing::Test {
  protected:
    CEventTrigger bus;
    std::vector<Delivery> log;
    Listener a{"a", &log, {}}, b{"b", &log, {}}, c{"c", &log, {}}, d{"d", &log, {}};
};

using Names_t = std::vector<std::string>;

TEST_F(EventTriggerTest, EveryListenerButTheSenderGetsTheEventNewestFirst) {
    a.Register(bus);
    b.Register(bus);
    c.Register(bus);
    ASSERT_GT(a.key, 0);
    ASSERT_NE(a.key, b.key);
    const EvtLogChange word;

    struct Case {
        int32_t sender;
        bool wrap;
        Names_t expected;
    };
    // With a, b and c registered in that order the walk is c, b, a, and the sender drops out: an
    // event from b reaches c, then a. The two special senders match no listener, so all three hear
    // them. Fire and NotifyWrap must deliver alike.
    const Case cases[] = {
        {a.key, false, {"c", "b"}},           {b.key, true, {"c", "a"}},
        {c.key, false, {"b", "a"}},           {kAnonymousSender, false, {"c", "b", "a"}},
        {kUndoSender, true, {"c", "b", "a"}},
    };
    for (const Case& tc : cases) {
        log.clear();
        if (tc.wrap) {
            bus.NotifyWrap(tc.sender, word);
        } else {
            bus.Fire(tc.sender, word);
        }
        EXPECT_EQ(Names(log), tc.expected) << "sender " << tc.sender;
        for (const Delivery& got : log) {
            EXPECT_EQ(got.sender, tc.sender);
            EXPECT_EQ(got.code, kEvtLogChange);
            EXPECT_EQ(got.payload, &word);
        }
    }
}

TEST_F(EventTriggerTest, RegisteringAfterUnregisterReusesTheNodeAndItsKey) {
    a.Register(bus);
    b.Register(bus);
    c.Register(bus);
    bus.Unregister(b.key);
    bus.Fire(kAnonymousSender, EvtProjectChange{});
    EXPECT_EQ(Names(log), (Names_t{"c", "a"}));

    // With b gone the nodes are c, a free one, then a. d takes the free one rather than a new node
    // at the front, so the order becomes c, d, a and not d, c, a.
    d.Register(bus);
    EXPECT_EQ(d.key, b.key);
    log.clear();
    bus.Fire(kAnonymousSender, EvtProjectChange{});
    EXPECT_EQ(Names(log), (Names_t{"c", "d", "a"})) << "a reused node keeps its place";

    // The reuse did not advance the key counter: the next new node gets the next number.
    Listener e{"e", &log, {}};
    e.Register(bus);
    EXPECT_EQ(e.key, c.key + 1);
}

TEST_F(EventTriggerTest, NothingIsCalledWithoutRegisteredListeners) {
    bus.Fire(kAnonymousSender, EvtProjectChange{});
    a.Register(bus);
    b.Register(bus);
    bus.Unregister(a.key);
    bus.Unregister(b.key);
    bus.Fire(kAnonymousSender, EvtProjectChange{});
    bus.Unregister(12345);  // a key nobody holds changes nothing
    EXPECT_TRUE(log.empty());
}

TEST_F(EventTriggerTest, NullCallbackIsRefusedAndDoesNotShareAKey) {
    // The refused registration gets the key that, used as a sender, excludes nobody.
    EXPECT_EQ(bus.Register(nullptr), kAnonymousSender);
    a.Register(bus);
    b.Register(bus);
    EXPECT_NE(a.key, b.key);
}

TEST_F(EventTriggerTest, UnregisteringDuringDeliveryStopsOnlyLaterDeliveries) {
    a.Register(bus);
    b.Register(bus);
    c.Register(bus);
    // c is delivered first; it unregisters itself and a, which the walk has not reached yet.
    c.onEvent = [&] {
        // This frees the node the walk is standing on, and the walk must still get from there to
        // b. It then finds a's node free and passes over it.
        bus.Unregister(c.key);
        bus.Unregister(a.key);
    };
    bus.Fire(kAnonymousSender, EvtDBModified{kDBModEdited, nullptr});
    EXPECT_EQ(Names(log), (Names_t{"c", "b"}));

    log.clear();
    bus.Fire(kAnonymousSender, EvtDBModified{kDBModEdited, nullptr});
    EXPECT_EQ(Names(log), (Names_t{"b"}));
}

TEST_F(EventTriggerTest, ListenerRegisteredDuringDeliveryInANewNodeWaitsForTheNextEvent) {
    a.Register(bus);
    b.Register(bus);
    b.onEvent = [&] {
        // A new node goes to the front of the list, which the walk has already left behind on
        // reaching b, so d first hears the next event and then leads the order.
        if (d.key == 0) d.Register(bus);
    };
    bus.Fire(kAnonymousSender, EvtUnitChange{});
    EXPECT_EQ(Names(log), (Names_t{"b", "a"}));

    log.clear();
    bus.Fire(kAnonymousSender, EvtUnitChange{});
    EXPECT_EQ(Names(log), (Names_t{"d", "b", "a"}));
}

TEST_F(EventTriggerTest, ListenerRegisteredDuringDeliveryInAReusedNodeAheadOfTheWalkIsCalled) {
    a.Register(bus);
    b.Register(bus);
    c.Register(bus);
    bus.Unregister(a.key);  // the tail node is free
    c.onEvent = [&] {
        // d takes a's old node at the tail, which the walk has yet to reach from c, so d still
        // hears this event, as the last one.
        if (d.key == 0) d.Register(bus);
    };
    bus.Fire(kAnonymousSender, EvtUnitChange{});
    EXPECT_EQ(d.key, a.key);
    EXPECT_EQ(Names(log), (Names_t{"c", "b", "d"}));
}

TEST_F(EventTriggerTest, NestedEventsAreDeliveredInsideTheOuterOne) {
    CEventTrigger other;
    a.Register(bus);
    b.Register(bus);
    c.Register(other);
    // b answers the outer event on both buses before the walk goes on to a.
    bool answered = false;
    b.onEvent = [&] {
        if (answered) return;
        answered = true;
        bus.Fire(b.key, EvtTrackSelect{nullptr, false});
        other.Fire(b.key, EvtTrackSelect{nullptr, false});
    };
    bus.Fire(kAnonymousSender, EvtTrackSelect{nullptr, false});
    // b hears the outer event first. Its answer on the same bus skips b as the sender and reaches
    // a, its answer on the other bus reaches c, and then the outer walk resumes with a. Hence
    // log[1] carries b's key and log[3] the outer sender.
    EXPECT_EQ(Names(log), (Names_t{"b", "a", "c", "a"}));
    EXPECT_EQ(log[1].sender, b.key);
    EXPECT_EQ(log[3].sender, kAnonymousSender);
}

// The answers a listener gives inside an event share that event's chain, whichever listener
// hears first; the next event fired from outside starts a new one; a bus hears nothing of
// another bus's chain.
TEST_F(EventTriggerTest, EventsFiredInsideAnotherShareItsChain) {
    CEventTrigger other;
    // Zero means that no event is being delivered; it must be back at zero once the outermost Fire
    // returns.
    EXPECT_EQ(bus.Cascade(), 0u);
    std::vector<uint64_t> chains;
    a.Register(bus);
    b.Register(bus);
    c.Register(other);
    a.onEvent = [&] { chains.push_back(bus.Cascade()); };
    bool answered = false;
    b.onEvent = [&] {
        chains.push_back(bus.Cascade());
        // Only the first outer event is answered, so the second adds just chains[4] from b and
        // chains[5] from a, six in all.
        if (answered) return;
        answered = true;
        bus.Fire(b.key, EvtTrackSelect{nullptr, false});
        other.Fire(b.key, EvtTrackSelect{nullptr, false});
    };
    c.onEvent = [&] { chains.push_back(other.Cascade()); };
    bus.Fire(kAnonymousSender, EvtTrackSelect{nullptr, false});
    EXPECT_EQ(bus.Cascade(), 0u);
    ASSERT_EQ(chains.size(), 4u);  // b, a (b's answer), c (on the other bus), a
    EXPECT_NE(chains[0], 0u);
    EXPECT_EQ(chains[1], chains[0]);
    EXPECT_EQ(chains[3], chains[0]);
    EXPECT_NE(chains[2], 0u);
    bus.Fire(kAnonymousSender, EvtTrackSelect{nullptr, false});
    ASSERT_EQ(chains.size(), 6u);
    EXPECT_GT(chains[4], chains[0]);
    EXPECT_EQ(chains[5], chains[4]);
}

// A typed listener hears the events it has handlers for, each as its own struct and with the
// sender where the handler asks for it; other events and its own pass it by. It leaves the bus
// when it goes, and its node and key go to the next registrant.
struct TypedListener {
    explicit TypedListener(CEventTrigger& bus) : events(this, bus) {}

    void OnDBModified(const EvtDBModified& change, int32_t sender) {
        heard.push_back("DBModified " + std::to_string(change.operation) + " " +
                        std::to_string(change.deletedId) + " from " + std::to_string(sender));
    }
    void OnUnitChange(const EvtUnitChange& change) {
        heard.push_back("UnitChange " + std::to_string(change.distanceUnit));
    }

    std::vector<std::string> heard;
    // Declared last, so it registers once heard is ready to be filled and leaves the bus before
    // heard is destroyed. The handlers must stand above it to be named as template arguments.
    CEventListener<&TypedListener::OnDBModified, &TypedListener::OnUnitChange> events;
};

TEST_F(EventTriggerTest, TypedListenerHearsItsEventsAsTheirStructs) {
    a.Register(bus);
    auto typed = std::make_unique<TypedListener>(bus);
    const int32_t key = typed->events.Get();
    // a sends this event and so does not log it; of the four fired here it hears the other three.
    // The typed listener hears two: it has no handler for EvtProjectChange, and the last event is
    // its own.
    bus.Fire(a.key, EvtDBModified{kDBModPOIRemoved, nullptr, 42});
    bus.Fire(kAnonymousSender, EvtProjectChange{});
    bus.Fire(kAnonymousSender, EvtUnitChange{2});
    bus.Fire(key, EvtUnitChange{1});
    EXPECT_EQ(typed->heard,
              (Names_t{"DBModified 4 42 from " + std::to_string(a.key), "UnitChange 2"}));
    EXPECT_EQ(Names(log), (Names_t{"a", "a", "a"}));

    typed.reset();
    log.clear();
    bus.Fire(kAnonymousSender, EvtUnitChange{3});
    EXPECT_EQ(Names(log), (Names_t{"a"}));
    // Takes the node and key that the typed listener has just released, but without a callback, so
    // the walk has nothing to call there.
    const CEventKey sender(bus);
    EXPECT_EQ(sender.Get(), key);
    bus.Fire(kAnonymousSender, EvtUnitChange{3});
    EXPECT_EQ(Names(log), (Names_t{"a", "a"})) << "a sender's key hears nothing";
}

// A key can be used as the sender on a bus other than the one that issued it, so a number given
// out twice would silence an unrelated listener there.
TEST(EventTriggerKeys, KeysAreUniqueAcrossTheProgramAndSportBuses) {
    std::vector<Delivery> log;
    // Sized once and not grown afterwards: the buses hold pointers to the elements, which a
    // reallocation would leave dangling.
    std::vector<Listener> listeners(6, Listener{"x", &log, {}});
    std::set<int32_t> keys;
    for (size_t i = 0; i < listeners.size(); ++i) {
        listeners[i].Register(i % 2 ? GetSportEventTrigger() : CEventTrigger::Instance());
        EXPECT_GT(listeners[i].key, 0);
        keys.insert(listeners[i].key);
    }
    EXPECT_EQ(keys.size(), listeners.size());
    EXPECT_NE(&GetSportEventTrigger(), &CEventTrigger::Instance());
    // Both buses outlive the test, so each listener must leave the one it joined, picked by the
    // same odd or even index, before the vector is destroyed.
    for (size_t i = 0; i < listeners.size(); ++i) {
        (i % 2 ? GetSportEventTrigger() : CEventTrigger::Instance()).Unregister(listeners[i].key);
    }
}

}  // namespace
