// CPlanSection: one stretch of a route's active line, from the start (or a placemark) to the
// next placemark on it (or the end). Times are minutes since midnight of the route's start day
// (1440 and above on the days after); arrivals are stored as minutes after the start time of
// day, at the end placemark under "ArriveTimeField_<pass>" or, for the last stretch, as the
// route's "ArriveTimeField".
#pragma once

class CPlaceMark;
class CPlanRoute;

class CPlanSection {
  public:
    // The arrival at the end in minutes after the start time, elapsed minutes after it at the
    // departure from the distance from (km along the line): a stored arrival later than
    // elapsed holds; otherwise the arrival comes from the average speed that meets the next
    // section's arrival, or 15 km/h without one, and is stored. An arrival that would not lie
    // after elapsed becomes a travel of 10 minutes and is not stored. The following sections
    // that this one's arrival depends on are scheduled on the way.
    int PropagateArrival(int elapsed, double from);
    // The itinerary's edit: the arrival at the clock time (the next day when it lies before
    // the departure), stored as the arrival at the end.
    void SetArrivalClock(int hour, int minute);

    CPlaceMark* startPlacemark = nullptr;
    CPlaceMark* endPlacemark = nullptr;
    int departure = 0;
    int arrival = 0;
    double length = 0;         // km
    double startDistance = 0;  // km from the start of the active line
    int travel = 0;            // minutes
    int rest = 0;              // minutes at the end placemark
    int elevationDiff = 0;     // metres, end minus start
    int sequence = 0;
    CPlanRoute* route = nullptr;
    int pass = 0;  // times the route reached the end placemark before this section
    CPlanSection* next = nullptr;
    // Of a route that estimates its times (CPlanRoute::HasEstimates): the minutes this section
    // takes by the route's profile, and from the start of the route to this section's end;
    // negative for a route that does not.
    double estimate = -1;
    double estimateToEnd = -1;

  private:
    // The stored arrival at the end (and the rest there into rest); 0 for one the schedule
    // estimated itself on a route that estimates its times.
    int ReadStoredArrival();
    // Stores the arrival at the end; user: it is the user's own.
    void StoreArrival(int minutes, bool user);
    // The arrival from the stored one or the speed, given the next section's result; chain is
    // the section the arrivals are counted from, anchored whether the chain ends at a stored
    // arrival that holds.
    int ArrivalAfter(int stored, int elapsed, double from, const int* nextArrival,
                     const CPlanSection& chain, bool anchored) const;
    // By the estimates: the share of the way to the next section's arrival when the chain ends
    // at one that holds, else the estimates themselves; to the nearest minute.
    int EstimatedArrival(int elapsed, const int* nextArrival, const CPlanSection& chain,
                         bool anchored) const;
    int Finish(int arrivalAfterStart, int elapsed, int start, bool anchored);
};
