/*
 * Makes page ids by drawing eight random digits from the platform.
 */
#include "planner/planner_project.h"

#include "platform/temp_folder.h"

int MakeRandomPageId() {
    return platform::RandomDigits(8);
}
