/*
 * Holds the family traits in one constant table; lookups hand out pointers into it, which nobody
 * frees.
 */
#include "logger/link/logger_family.h"

namespace {

// Row order matters: Get takes row type - 1 without comparing the type field, so type 8 is index
// 7. A further row also needs the bound in Get raised.
constexpr LoggerFamily kFamilies[] = {
    {1, "LV-83", 'A', 'A', "LV-83", nullptr, 0, false},
    {2, "Travo 610", 'B', 'B', "Travo 610", "TQ610", 0, false},
    {3, "LV-40C", 'C', 'C', "LV-40C", nullptr, 0, false},
    {4, "LV-55E", 'C', 'C', "LV-55E", nullptr, 0, false},
    {5, "Travo 720", 'D', 0, "Travo 720", "TQ720", 500, true},
    {6, "Travo 720", 'D', 0, "Travo 720", "TQ720", 500, true},
    {7, "Travo 610+", 'B', 'B', "Travo 610 pro", "TQ610", 0, false},
    {8, "TQ580", 0, 'B', "TQ580", nullptr, 1000, false},
    {9, "Quorin 720", 'D', 0, "Quorin 720", "TQ720", 500, true},
    {10, "Quorin 720", 'D', 0, "Quorin 720", "TQ720", 500, true},
    {11, "TQ580VX", 0, 'B', "TQ580VX", nullptr, 1000, false},
    {12, "BNX-70", 'C', 'C', "BNX-70", nullptr, 0, false},
};

}  // namespace

const LoggerFamily* LoggerFamily::Get(int type) {
    return type >= 1 && type <= 12 ? &kFamilies[type - 1] : nullptr;
}

// Any sub-model other than 13, 14 and 15 gets 921600.
int LoggerFamily::SportBaudRate(int subModel) {
    if (subModel == 13 || subModel == 14) return 38400;
    if (subModel == 15) return 115200;
    return 921600;
}
