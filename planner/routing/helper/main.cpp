// The planner's routing helper: runs the routing engine over one data folder and answers the
// planner's requests, one line each way (planner/routing/routing_protocol.h). Usage:
//     Kalvermont_routing <data folder> <profiles file>
// The planner runs it as a process of its own, so that data that crashes the routing library
// ends this helper and not the planner.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "planner/routing/routing_engine.h"
#include "planner/routing/routing_protocol.h"

namespace {

// The answers go out on a copy of the standard output made before anything else can write
// there: what the library prints of its own goes to the standard error instead.
FILE* g_answers = nullptr;

void Answer(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), g_answers);
    std::fputc('\n', g_answers);
    std::fflush(g_answers);
}

const char* OpenFailure(CRoutingEngine::OpenResult result) {
    switch (result) {
        case CRoutingEngine::OpenResult::kNoData:
            return RoutingFailureWord(RouteFailure::kNoData);
        case CRoutingEngine::OpenResult::kBadProfiles:
            return RoutingFailureWord(RouteFailure::kBadProfiles);
        default:
            return RoutingFailureWord(RouteFailure::kBadData);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int answers = dup(STDOUT_FILENO);
    if (answers < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 2;
    g_answers = fdopen(answers, "w");
    if (!g_answers) return 2;
    if (argc != 3) {
        Answer(std::string("fail ") + RoutingFailureWord(RouteFailure::kBadData));
        return 2;
    }
    CRoutingEngine engine;
    const CRoutingEngine::OpenResult opened = engine.Open(argv[1], argv[2]);
    if (opened != CRoutingEngine::OpenResult::kOk) {
        Answer(std::string("fail ") + OpenFailure(opened));
        return 1;
    }
    Answer("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        RouteRequest request;
        if (!ReadRoutingRequest(line, &request)) {
            Answer("error");
            continue;
        }
        Answer(RoutingAnswerLine(
            engine.Route(request.profile, request.quickest, request.from, request.to)));
    }
    return 0;
}
