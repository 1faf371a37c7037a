// The destination records of the open project as the map edits meet them: a placemark can be
// a destination, which its panel deletes together with its record. The panels live above the
// command layer and install themselves here; without them no placemark is a destination.
#pragma once

struct wivPOI_C;

class DestinationLink_A {
  public:
    virtual ~DestinationLink_A();
    // When the placemark is a destination: deletes the destination and the placemark, and
    // answers true. False, with nothing done, for any other placemark.
    virtual bool DeleteDestinationOf(wivPOI_C* placemark) = 0;
};

// The destinations in use; null when none are installed (the caller keeps them alive).
void SetDestinationLink(DestinationLink_A* destinations);
DestinationLink_A* GetDestinationLink();
