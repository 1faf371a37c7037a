/*
 * Looks up a model family by type number in a constant table and picks a baud rate by sub-model.
 * Get finds type n in row n - 1, so the rows must stay in type order without gaps, and its upper
 * bound must match their number.
 */
#include "logger/logger_family.h"

namespace {

constexpr LoggerFamily kFamilies[] = {
    {1, "LV-83", 'A', nullptr, 0, false},       {2, "Travo 610", 'B', "TQ610", 0, false},
    {3, "LV-40C", 'C', nullptr, 0, false},      {4, "LV-55E", 'C', nullptr, 0, false},
    {5, "Travo 720", 'D', "TQ720", 500, true},  {6, "Travo 720", 'D', "TQ720", 500, true},
    {7, "Travo 610+", 'B', "TQ610", 0, false},  {8, "TQ580", 0, nullptr, 1000, false},
    {9, "Quorin 720", 'D', "TQ720", 500, true}, {10, "Quorin 720", 'D', "TQ720", 500, true},
    {11, "TQ580VX", 0, nullptr, 1000, false},   {12, "BNX-70", 'C', nullptr, 0, false},
};

}  // namespace

const LoggerFamily* LoggerFamily::Get(int type) {
    return type >= 1 && type <= 12 ? &kFamilies[type - 1] : nullptr;
}

int LoggerFamily::SportBaudRate(int subModel) {
    if (subModel == 13 || subModel == 14) return 38400;
    if (subModel == 15) return 115200;
    return 921600;
}
