/*
 * Turns the profiles, failures, phases and outcomes of road routing into translated sentences for
 * the user. Each function depends on its arguments alone and keeps no state. Profiles are matched
 * by their exact key, while the other texts are chosen by enum value. The sentences also promise
 * things the callers must keep true, such as a leg drawn straight or data left as it was.
 */
#include "planner/ui/routing_texts.h"

#include <QObject>

namespace {

// The form that fits inside a sentence, as in "No road for cycling". Its keys must stay in step
// with RoutingProfileName; an unknown or empty profile counts as walking in both.
QString Doing(const std::string& profile) {
    if (profile == "hiking") return QObject::tr("hiking");
    if (profile == "bicycle") return QObject::tr("cycling");
    if (profile == "motorcar") return QObject::tr("driving");
    return QObject::tr("walking");
}

}  // namespace

QString RoutingProfileName(const std::string& profile) {
    if (profile == "hiking") return QObject::tr("Hiking");
    if (profile == "bicycle") return QObject::tr("Cycling");
    if (profile == "motorcar") return QObject::tr("Driving");
    return QObject::tr("Walking");
}

// Empty when the leg has no failure, so a caller can test the text itself. Every other message
// says that the leg is drawn straight. The folder is named only where its data may be at fault,
// and the activity only where the profile matters: "bicycle" with kNoWay gives "No way for cycling
// joins the leg's ends".
QString RouteLegMessage(const RouteLeg& leg, const std::string& profile, const QString& folder) {
    switch (leg.failure) {
        case RouteFailure::kNone:
            return {};
        case RouteFailure::kNoData:
            return QObject::tr(
                "There is no routing data to follow roads with: choose its folder "
                "in Options and make the data there from an OpenStreetMap "
                "extract. The leg is drawn straight.");
        case RouteFailure::kBadData:
            return QObject::tr(
                       "The routing data in %1 cannot be read: it is damaged, cut short "
                       "or made by another version of the routing engine. Make it again "
                       "from an OpenStreetMap extract in Options. The leg is drawn "
                       "straight.")
                .arg(folder);
        case RouteFailure::kBadProfiles:
            return QObject::tr(
                       "The routing profiles cannot be read, or lack the one for %1. "
                       "The leg is drawn straight.")
                .arg(Doing(profile));
        case RouteFailure::kNoRoad:
            // Waypoint 0 is the leg's start; any other value is reported as its end. Both are
            // whole sentences, so each can be translated as one, and the activity is filled into
            // whichever was chosen.
            return (leg.waypoint == 0
                        ? QObject::tr("No road for %1 within 1 km of the leg's start: it is too "
                                      "far from a road, or outside the area of the routing "
                                      "data. The leg is drawn straight.")
                        : QObject::tr("No road for %1 within 1 km of the leg's end: it is too "
                                      "far from a road, or outside the area of the routing "
                                      "data. The leg is drawn straight."))
                .arg(Doing(profile));
        case RouteFailure::kNoWay:
            return QObject::tr(
                       "No way for %1 joins the leg's ends: one-way streets, roads "
                       "closed to it, or road networks that do not meet. The leg is "
                       "drawn straight.")
                .arg(Doing(profile));
        case RouteFailure::kNoEngine:
            return QObject::tr("The planner's routing helper (Kalvermont_routing, beside the "
                               "planner) cannot be started. The leg is drawn straight.");
        case RouteFailure::kTimeout:
            return QObject::tr(
                       "Finding the way took too long; the routing data in %1 may be "
                       "damaged. The leg is drawn straight.")
                .arg(folder);
    }
    // Reached only by a value outside the cases above. With no default label, compilers that check
    // enum switches can point out a newly added failure that has no text.
    return {};
}

QString RoutingPhaseText(CRoutingDataBuild::Phase phase) {
    switch (phase) {
        case CRoutingDataBuild::kReading:
            return QObject::tr("Reading the extract");
        case CRoutingDataBuild::kSorting:
            return QObject::tr("Sorting its nodes and ways");
        case CRoutingDataBuild::kProcessing:
            return QObject::tr("Joining the ways into a road network");
        case CRoutingDataBuild::kPruning:
            return QObject::tr("Leaving out what no route needs");
        case CRoutingDataBuild::kSimplifying:
            return QObject::tr("Finding the network's main junctions");
        // Two phases share one text, so the user sees no change between them.
        case CRoutingDataBuild::kCombining:
        case CRoutingDataBuild::kIndexing:
            return QObject::tr("Indexing the network");
        // Every phase not named above reads as writing, so a new phase needs its own case or it
        // will be shown as this one.
        default:
            return QObject::tr("Writing the routing data");
    }
}

QString RoutingBuildMessage(const CRoutingDataBuild::Outcome& outcome, const QString& extract,
                            const QString& folder) {
    const QString details = QString::fromStdString(outcome.details);
    switch (outcome.result) {
        case CRoutingDataBuild::Result::kDone:
            // Both names go in through one call of arg, which replaces the markers in a single
            // pass. With chained calls, an extract called "a%2.osm" would have its own "%2"
            // replaced by the folder.
            return QObject::tr("The routing data of %1 is ready in %2.").arg(extract, folder);
        case CRoutingDataBuild::Result::kCancelled:
            return QObject::tr("Cancelled: the routing data in %1 is as it was.").arg(folder);
        case CRoutingDataBuild::Result::kNoExtract:
            return QObject::tr(
                       "%1 cannot be read as an OpenStreetMap extract (.osm, .osm.pbf or "
                       ".osm.bz2)%2. The routing data in %3 is as it was.")
                .arg(extract, details.isEmpty() ? QString() : ": " + details, folder);
        // The details bring their own colon, so the sentence also reads well without them:
        // "extract (...): reason." with them, "extract (...)." when they are empty. kFailed does
        // the same with brackets.
        case CRoutingDataBuild::Result::kNoFolder:
            return QObject::tr("The folder %1 cannot be made or written: %2.").arg(folder, details);
        case CRoutingDataBuild::Result::kNoProgram:
            return QObject::tr(
                       "The program planetsplitter of the routing engine cannot be "
                       "started (Debian's package routino). The routing data in %1 is "
                       "as it was.")
                .arg(folder);
        case CRoutingDataBuild::Result::kFailed:
            return QObject::tr(
                       "The routing engine could not make routing data of %1%2. The "
                       "routing data in %3 is as it was.")
                .arg(extract, details.isEmpty() ? QString() : " (" + details + ")", folder);
        case CRoutingDataBuild::Result::kNoRoads:
            return QObject::tr(
                       "%1 holds no road or path to route on. The routing data in %2 is "
                       "as it was.")
                .arg(extract, folder);
        // Unlike the cancelled and most of the failed outcomes, this one does not say that the old
        // data is as it was.
        case CRoutingDataBuild::Result::kNotMoved:
            return QObject::tr("The routing data made could not be put into %1: %2.")
                .arg(folder, details);
    }
    return {};
}
