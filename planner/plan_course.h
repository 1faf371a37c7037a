// A plan's routes as courses for a sport device: each route's active line, its heights from the
// elevation grid, with the plan's placemarks on it as course points under their names, written
// as FIT or TCX course files (to files the user chose, or into a sport device's folder for new
// files).
#pragma once

#include <string>
#include <vector>

#include "logger/files/any/activity_export.h"

class CPlanProject;
class CPlanRoute;
class PlanJobState;

// The course of the route: its active line's vertices (ActivityCourseFromTrackLine) named as the
// route, the placemarks on it (CollectPlacemarks) at their nearest vertices.
ActivityDescription PlanModel_CourseOfRoute(CPlanRoute* route);

// The name of each route's course file, "<route>.<extension>", in the plan's order; empty
// without a plan or routes.
std::vector<std::u16string> PlanModel_CourseFileNames(CPlanProject* plan,
                                                      ActivityFileFormat format);

// Writes the plan's routes as course files in the format, the i-th route to paths[i] (the
// placemarks snapped again and the heights filled first). job, when given, hears each file's
// name and the progress and may stop the batch: the files written before stay, nothing of the
// file begun is left (WriteActivityFiles).
ActivityBatchOutcome PlanModel_ExportCourses(CPlanProject* plan,
                                             const std::vector<std::u16string>& paths,
                                             ActivityFileFormat format,
                                             PlanJobState* job = nullptr);
