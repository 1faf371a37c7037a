// The values a profile chart plots, read from the samples' waypoints and their logger records and
// converted to the program's units (GetUnitFormatter).
#pragma once

#include <cstdint>
#include <vector>

#include "areamap/graph_records.h"
#include "store/records/object_records.h"

// The value of the series at the sample, in the series' whole units (graph_series.h): the
// logged speed, the GPS altitude, the sample's distance and time, the acceleration, the grade
// and ascent given, cadence, heart rate, ground elevation, barometric altitude, sensor speed and
// temperature (tenths of a degree, Fahrenheit in miles and nautical miles) and power (watts).
// missing is set where the sample has no value of the series, which is then 0: a ground
// elevation of 0, a height the point does not have (GraphHasAltitude, as the track's figures leave
// such a point out of its climb), a speed without a logger record, a sensor value the point does
// not have (GraphHasSensorValue) and a sample without a waypoint for any of these. 0 for a series
// code outside 1..14 and an index outside the samples.
int64_t GraphSeriesValue(const std::vector<GraphSample_S>& samples, int series, int index,
                         double ascent, double grade, bool& missing);

// The speed series' value of a logged speed (km/h), and the altitude series' of a GPS altitude
// (metres): what GraphSeriesValue gives for a sample with that record.
int64_t GraphSpeedValue(double kmh);
int64_t GraphAltitudeValue(double metres);
// Whether a GPS altitude (metres) or a barometric one is a height the point has (TrackHeightOf).
bool GraphHasAltitude(double metres, bool barometric);
// Whether the point (null: none) has a value of the sensor, put in value (else 0): for heart
// rate, cadence and power a reading (wivWayPoint_GetReading: a 0 read is one, a 0 the point
// holds for no reading is none); for the other sensors any number, once a point of the project
// has had a value of the sensor (0 degrees and a wheel that stands are readings).
bool GraphHasSensorValue(const wivWayPoint_C* wp, wivSensor sensor, double* value);

// Hundredths of m/s² at the sample: the change of the logged speed since the sample before, over
// the wider interval to the sample after when the speed runs monotonically through this one. 0
// for the first sample, after a sample without a waypoint, and when the interval is not at least
// a whole second forward.
int64_t GraphAcceleration(const std::vector<GraphSample_S>& samples, int index);
