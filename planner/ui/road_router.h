// CRoadRouter: the planner window's way to the routing along roads. It asks the routing helper
// on a thread of its own (CRoutingService), over the routing data folder of the options, and
// hands each answer back on the window's thread; a new question of the same key replaces one
// that still waits. After the options changed, ReadOptions makes it take the new folder.
#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "planner/routing/routing_service.h"

class CRoadRouter : public QObject {
    Q_OBJECT

  public:
    explicit CRoadRouter(QObject* parent = nullptr);
    ~CRoadRouter() override;

    void Route(RoutingJob job);
    // The data folder of the options, for the questions from now on.
    void ReadOptions();
    CRoutingProcess::Options GetOptions() const { return m_service->GetOptions(); }
    // The options the router was made with, from the planner's settings.
    static CRoutingProcess::Options OptionsFromSettings();

  signals:
    // On the window's thread.
    void routed(const RoutingJob& job, const std::vector<RouteLeg>& legs);

  private:
    std::unique_ptr<CRoutingService> m_service;
};
