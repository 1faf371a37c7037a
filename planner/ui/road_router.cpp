#include "planner/ui/road_router.h"

#include <QMetaObject>

#include "planner/planner_options.h"
#include "platform/utf16.h"

CRoadRouter::CRoadRouter(QObject* parent) : QObject(parent) {
    m_service = std::make_unique<CRoutingService>(
        OptionsFromSettings(), [this](const RoutingJob& job, const std::vector<RouteLeg>& legs) {
            // The answer crosses to the window's thread; one for a router gone is dropped there.
            QMetaObject::invokeMethod(
                this, [this, job, legs] { emit routed(job, legs); }, Qt::QueuedConnection);
        });
}

// The service goes first: its thread may still hand over an answer until it has ended.
CRoadRouter::~CRoadRouter() {
    m_service.reset();
}

CRoutingProcess::Options CRoadRouter::OptionsFromSettings() {
    CRoutingProcess::Options options;
    options.helper = RoutingHelperPath();
    options.dataFolder = platform::ToUtf8(PlannerOpt_GetRoutingDataFolder());
    return options;
}

void CRoadRouter::Route(RoutingJob job) {
    m_service->Submit(std::move(job));
}

void CRoadRouter::ReadOptions() {
    CRoutingProcess::Options options = m_service->GetOptions();
    options.dataFolder = platform::ToUtf8(PlannerOpt_GetRoutingDataFolder());
    m_service->SetOptions(options);
}
