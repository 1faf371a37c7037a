// Kalvermont, the planner.
#include "planner/ui/planner_program.h"

int main(int argc, char** argv) {
    return RunPlanner(argc, argv, PlannerProgramParts());
}
