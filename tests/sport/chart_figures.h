// The profile chart of a line as its pane rebuilds it, for the tests that hold the chart's
// figures against the activity's and the track's summary.
#pragma once

#include "areamap/graph_model.h"
#include "areamap/graph_series.h"
#include "areamap/photo_graph_rebuild.h"

namespace sporttest {

struct ChartFigures {
    GraphHeaderTexts header;
    GraphTrackStats stats;
};

// Speed and altitude over the line, as the pane shows them first.
inline ChartFigures RebuildChart(wivLine_C* line) {
    GraphModel model{0};
    model.SetLine(line);
    model.SetAxisSeries(0, kSeriesSpeed);
    model.SetAxisSeries(1, kSeriesAltitude);
    model.SetPlotRect({45, 35, 555, 380});
    model.ResetXRange();
    RebuildPhotoGraph(model);
    return {model.HeaderTexts(), model.Stats()};
}

}  // namespace sporttest
