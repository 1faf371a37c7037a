// Dravensor_daze, the tracker.
#include "app/main/tracker_program.h"

int main(int argc, char** argv) {
    return RunTracker(argc, argv, ProgramParts());
}
