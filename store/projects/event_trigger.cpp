#include "store/projects/event_trigger.h"

namespace {

// Shared by every bus, so a key names one listener whichever bus it was given on.
int32_t g_lastKey = 0;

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

int32_t CEventTrigger::Register(Callback callback, void* userData) {
    // An empty callback marks a free node; a listener without one would share its key with the
    // next registrant.
    if (!callback) return kAnonymousSender;
    Node* node = head_;
    while (node && node->callback) node = node->next;
    if (!node) {
        node = new Node{++g_lastKey, nullptr, nullptr, head_};
        head_ = node;
    }
    node->userData = userData;
    node->callback = callback;
    return node->key;
}

void CEventTrigger::Unregister(int32_t key) {
    for (Node* node = head_; node; node = node->next) {
        if (node->key == key) node->callback = nullptr;
    }
}

void CEventTrigger::Fire(int32_t sender, int32_t code, void* payload) {
    // Nodes are never unlinked while the bus lives, so callbacks may register or unregister
    // without breaking this walk; a node added in front of the head is not visited.
    for (Node* node = head_; node; node = node->next) {
        Callback callback = node->callback;
        if (callback && node->key != sender) callback(sender, code, payload, node->userData);
    }
}
