#include "store/projects/event_trigger.h"

namespace {

// Shared by every bus, so a key names one listener whichever bus it was given on.
int32_t g_lastKey = 0;

// The listener of a key that only sends.
class HearsNothing final : public CEventTrigger::Listener_A {
  public:
    void Hear(int32_t, int32_t, const void*) override {}
};

CEventTrigger::Listener_A& Deaf() {
    static HearsNothing deaf;
    return deaf;
}

}  // namespace

CEventTrigger::~CEventTrigger() {
    while (head_) {
        Node* next = head_->next;
        delete head_;
        head_ = next;
    }
}

CEventTrigger& CEventTrigger::Instance() {
    static CEventTrigger* bus = new CEventTrigger;
    return *bus;
}

CEventTrigger& GetSportEventTrigger() {
    static CEventTrigger* bus = new CEventTrigger;
    return *bus;
}

int32_t CEventTrigger::Register(Listener_A* listener) {
    // An empty node is a free one; a null listener would share its key with the next registrant.
    if (!listener) return kAnonymousSender;
    Node* node = head_;
    while (node && node->listener) node = node->next;
    if (!node) {
        node = new Node{++g_lastKey, nullptr, head_};
        head_ = node;
    }
    node->listener = listener;
    return node->key;
}

void CEventTrigger::Unregister(int32_t key) {
    for (Node* node = head_; node; node = node->next) {
        if (node->key == key) node->listener = nullptr;
    }
}

void CEventTrigger::Deliver(int32_t sender, int32_t code, const void* event) {
    // Left however the walk ends, so a later event starts a chain of its own.
    struct Depth {
        explicit Depth(CEventTrigger& bus) : bus(bus) {
            if (bus.depth_++ == 0) ++bus.cascade_;
        }
        ~Depth() { --bus.depth_; }
        CEventTrigger& bus;
    } depth(*this);
    // Nodes are never unlinked while the bus lives, so listeners may register or unregister
    // without breaking this walk; a node added in front of the head is not visited.
    for (Node* node = head_; node; node = node->next) {
        Listener_A* listener = node->listener;
        if (listener && node->key != sender) listener->Hear(sender, code, event);
    }
}

CEventKey::CEventKey(CEventTrigger& bus) : CEventKey(bus, Deaf()) {}

CEventKey::CEventKey(CEventTrigger& bus, CEventTrigger::Listener_A& listener)
    : m_bus(bus), m_key(bus.Register(&listener)) {}

CEventKey::~CEventKey() {
    m_bus.Unregister(m_key);
}
