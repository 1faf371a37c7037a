// The tracker's heatmap: every track of the workspace's projects (the open one from its working
// copy) with what the sport log says of the activities among them, kept current as maps ask.
#pragma once

void InstallTrackerHeatmap();
