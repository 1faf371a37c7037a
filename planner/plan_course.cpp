/*
 * Turns a plan's routes into courses and hands them to the batch writer. File names and export
 * both follow the order of GetRoutes, so a name and a path with the same index mean the same
 * route. The export queues a path and a closure per route; heights and course points are worked
 * out only when that closure runs.
 */
#include "planner/plan_course.h"

#include "logger/files/any/activity_from_points.h"
#include "planner/place_mark.h"
#include "planner/plan_job.h"
#include "planner/plan_project.h"
#include "planner/plan_route.h"
#include "store/objects/poi.h"

ActivityDescription PlanModel_CourseOfRoute(CPlanRoute* route) {
    if (!route) return {};
    route->BuildSections();
    std::vector<ActivityPlace> places;
    for (CPlaceMark* placeMark : route->CollectPlacemarks()) {
        // The position comes from the point of interest and the place on the line from the vertex,
        // so a placemark lacking either is skipped.
        if (!placeMark->GetPOI() || !placeMark->GetNearestVertex()) continue;
        const wivGeoPos pos = wivPOI_GetGeoPos(placeMark->GetPOI());
        ActivityPlace place;
        place.wayPoint = placeMark->GetNearestVertex();
        place.name = placeMark->GetName();
        place.lat = pos.lat;
        place.lon = pos.lon;
        places.push_back(std::move(place));
    }
    ActivityDescription course = ActivityCourseFromTrackLine(route->GetActiveLine(), 0, places);
    course.name = route->GetName();
    return course;
}

std::vector<std::u16string> PlanModel_CourseFileNames(CPlanProject* plan,
                                                      ActivityFileFormat format) {
    std::vector<std::u16string> names;
    if (!plan) return names;
    for (const auto& route : plan->GetRoutes())
        names.push_back(ActivityExportFileName(route->GetName(), 0, ActivityFileExtension(format)));
    return names;
}

ActivityBatchOutcome PlanModel_ExportCourses(CPlanProject* plan,
                                             const std::vector<std::u16string>& paths,
                                             ActivityFileFormat format, PlanJobState* job) {
    std::vector<ActivityExportFile> files;
    if (plan) {
        // Must precede the closures, which read each placemark's nearest vertex.
        plan->ResnapPlacemarks();
        const auto& routes = plan->GetRoutes();
        // The shorter list decides: three routes with two paths give two files.
        for (size_t i = 0; i < routes.size() && i < paths.size(); ++i) {
            // The closure keeps this bare pointer, so the plan must hold its routes until the
            // batch ends.
            CPlanRoute* route = routes[i].get();
            files.push_back({paths[i], [route] {
                                 route->FillElevations();
                                 return PlanModel_CourseOfRoute(route);
                             }});
        }
    }
    const ActivityBatchProgress progress = [&files, job](size_t file, int percent) {
        if (!job) return true;
        // Second of four files at 50 percent: (100 + 50) / 4 = 37.
        job->Report(u"File " + files[file].path,
                    static_cast<int>((file * 100 + static_cast<size_t>(percent)) / files.size()));
        return !job->IsCancelled();
    };
    return WriteActivityFiles(files, format, true, progress);
}
