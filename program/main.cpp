// Dravensor_daze, the tracker.
#include "program/tracker_program.h"

int main(int argc, char** argv) {
    return RunTracker(argc, argv, ProgramParts());
}
