// The destination records of the open project as the document and the map edits meet them:
// the document has them loaded with every project, and a placemark can be a destination, which
// its panel deletes together with its record. The panels live above the command layer and
// install themselves here; without them no placemark is a destination.
#pragma once

#include <string>
#include <vector>

struct wivPOI_C;

class DestinationLink_A {
  public:
    virtual ~DestinationLink_A();
    // The project was loaded (made, opened, saved under another name, imported into): its
    // destinations are read again. A project without categories gets the default ones; with
    // preload, a new project takes the destinations of the program's preload file.
    virtual void Init(const std::vector<std::u16string>& defaultCategories, bool preload) = 0;
    // When the placemark is a destination: deletes the destination and the placemark, and
    // answers true. False, with nothing done, for any other placemark.
    virtual bool DeleteDestinationOf(wivPOI_C* placemark) = 0;
};

// The destinations in use; null when none are installed (the caller keeps them alive).
void SetDestinationLink(DestinationLink_A* destinations);
DestinationLink_A* GetDestinationLink();
