// The program's synchronous broadcast bus, and the codes and payloads of its events.
#pragma once

#include <cstdint>

class CMediaFile;
class CPhoto;
class wivObject_C;
class wivWayPoint_C;

// Event codes of the program bus. The comment names the payload; the sender owns it and it is
// valid only while the event is being delivered.
enum EventCode : int32_t {
    kEvtProjectChange = 0,           // null
    kEvtProjectClose = 1,            // null
    kEvtLogChange = 2,               // int32_t*, 0
    kEvtPhotoChange = 4,             // int32_t* kind: 0 added, 1 removed, 2 altered, 3 geotagged
    kEvtPhotoSelect = 5,             // CPhoto** (the chosen photo, may be null)
    kEvtMediaChange = 6,             // int32_t* kind: 0 added, 1 removed
    kEvtMediaSelect = 7,             // CMediaFile** (the chosen media file, may be null)
    kEvtObjectSelect = 8,            // EvtSelectPayload (a point of interest)
    kEvtTrackSelect = 9,             // EvtSelectPayload (a line)
    kEvtTrackPointSelect = 10,       // wivWayPoint_C*
    kEvtDBModified = 12,             // EvtDBModifiedPayload
    kEvtUnitChange = 13,             // int32_t*
    kEvtPositionChange = 14,         // EvtPositionPayload
    kEvtLanguageChange = 16,         // null
    kEvtDisplayTimeChange = 17,      // int32_t* time-zone setting
    kEvtPhotoShow = 18,              // EvtPhotoShowPayload
    kEvtDestinationFileImport = 19,  // null
    kEvtDestinationReload = 20,      // null
    kEvtZoomTo = 21,                 // EvtZoomToPayload
    kEvtTrackDisplayToggle = 23,     // EvtTrackDisplayList (the sending grid's rows)
    kEvtPOIChoose = 25,              // wivObject_C** (a placemark chosen in a list, may be null)
};

// What changed in the store, the first field of kEvtDBModified.
enum DBModifiedOp : int32_t {
    kDBModEdited = 0,             // the edited object, or null when many or all changed
    kDBModLineAdded = 1,          // the line
    kDBModLineRemoved = 2,        // the line
    kDBModPOIAdded = 3,           // the point
    kDBModPOIRemoved = 4,         // null; the point's id in deletedId
    kDBModWayPointsRemoved = 5,   // the line
    kDBModWayPointMoved = 6,      // the line
    kDBModPhotoTimesShifted = 7,  // null
};

struct EvtSelectPayload {
    wivObject_C* object;
    uint8_t selected;  // 1 selected, 0 deselected
};

struct EvtDBModifiedPayload {
    int32_t operation;  // DBModifiedOp
    wivObject_C* object;
    // kDBModPOIRemoved: the placemark is gone by the time the event is fired, only its id is left.
    uint32_t deletedId = 0;
};

struct EvtPositionPayload {
    wivWayPoint_C* wayPoint;  // may be null
    double longitude;
    double latitude;
};

struct EvtPhotoShowPayload {
    uint8_t show;  // 1 show the photo, 0 close the one shown
    CPhoto* photo;
};

// One row of the track grid: its line and whether its check box is ticked.
struct EvtTrackDisplayCell {
    wivObject_C* line;
    uint8_t checked;
};

// The rows in the grid's order.
struct EvtTrackDisplayList {
    const EvtTrackDisplayCell* cells;
    int32_t count;
};

struct EvtZoomToPayload {
    int32_t zoomLevel;
    double latitude;
    double longitude;
};

// Sender keys that no listener holds, so events fired with them reach every listener.
constexpr int32_t kAnonymousSender = -1;
constexpr int32_t kUndoSender = 0;

// Listeners register (usually in their constructor) and get a key that is also their sender key;
// an event is delivered at once to every listener but the one whose key fired it, most recently
// added first. Callbacks may fire, register and unregister while an event is being delivered.
// Not thread-safe: everything happens on the UI thread.
class CEventTrigger {
  public:
    // sender key, event code, payload, the user data given at registration; the result is ignored.
    using Callback = int32_t (*)(int32_t sender, int32_t code, void* payload, void* userData);

    CEventTrigger() = default;
    ~CEventTrigger();
    CEventTrigger(const CEventTrigger&) = delete;
    CEventTrigger& operator=(const CEventTrigger&) = delete;

    // The program bus; it lives until the process ends and is never destroyed, so listeners that
    // unregister from static destructors stay safe.
    static CEventTrigger& Instance();

    // Takes the first unregistered node (keeping its key) or adds one with a new key in front of
    // the list. Keys are positive and unique across every bus. A null callback is refused with -1.
    int32_t Register(Callback callback, void* userData);
    // Empties the callback of every node holding the key; the nodes stay for reuse.
    void Unregister(int32_t key);
    // Calls every registered listener whose key differs from the sender's, in list order.
    void Fire(int32_t sender, int32_t code, void* payload);
    void NotifyWrap(int32_t sender, int32_t code, void* payload) { Fire(sender, code, payload); }

  private:
    struct Node {
        int32_t key;
        void* userData;
        Callback callback;
        Node* next;
    };

    Node* head_ = nullptr;
};

// The sport log's bus: the same class, its own listeners, keys from the same counter.
CEventTrigger& GetSportEventTrigger();
