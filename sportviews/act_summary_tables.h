// The data pages of an activity's summary window (Time, Distance, Speed, Elevation, Heart Rate
// and Cadence): their tables of the activity's figures, each value in the display units or, without
// an activity (null), its placeholder.
#pragma once

#include <string>

class CSportTrack;

namespace act_summary {

// The start and end texts in the activity's zone and the zone's text, or their placeholders.
void StartEndTexts(CSportTrack* activity, std::u16string& start, std::u16string& end,
                   std::u16string& zone);

void WriteTimeTables(std::u16string& page, CSportTrack* activity);
void WriteDistanceTables(std::u16string& page, CSportTrack* activity);
void WriteSpeedTables(std::u16string& page, CSportTrack* activity);
void WriteElevationTables(std::u16string& page, CSportTrack* activity);
void WriteHeartRateTables(std::u16string& page, CSportTrack* activity);
void WriteCadenceTables(std::u16string& page, CSportTrack* activity);

}  // namespace act_summary
