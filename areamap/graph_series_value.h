// The values a profile chart plots, read from the samples' waypoints and their logger records and
// converted to the program's units (GetUnitFormatter).
#pragma once

#include <cstdint>
#include <vector>

#include "areamap/graph_records.h"

// The value of the series at the sample, in the series' whole units (graph_series.h): the
// logged speed, the GPS altitude, the sample's distance and time, the acceleration, the grade
// and ascent given, cadence, heart rate, ground elevation, barometric altitude, sensor speed and
// temperature (tenths of a degree, Fahrenheit in miles and nautical miles) and power (watts).
// missing is set for a ground elevation of 0, for a point without power and for a height the
// point does not have (GraphHasAltitude), whose value is then 0, as the track's figures leave
// such a point out of its climb. 0 for a series code outside 1..14, an index outside the
// samples, and a value the sample's waypoint or logger record does not have.
int64_t GraphSeriesValue(const std::vector<GraphSample_S>& samples, int series, int index,
                         double ascent, double grade, bool& missing);

// The speed series' value of a logged speed (km/h), and the altitude series' of a GPS altitude
// (metres): what GraphSeriesValue gives for a sample with that record.
int64_t GraphSpeedValue(double kmh);
int64_t GraphAltitudeValue(double metres);
// Whether a GPS altitude (metres) or a barometric one is a height the point has (TrackHeightOf).
bool GraphHasAltitude(double metres, bool barometric);

// Hundredths of m/s² at the sample: the change of the logged speed since the sample before, over
// the wider interval to the sample after when the speed runs monotonically through this one. 0
// for the first sample, after a sample without a waypoint, and when the interval is not at least
// a whole second forward.
int64_t GraphAcceleration(const std::vector<GraphSample_S>& samples, int index);
