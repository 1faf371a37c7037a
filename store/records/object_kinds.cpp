/*
 * Holds the constant table that ties each object kind to its layout, record size and table name,
 * and fills the byte-per-kind filter that selects kinds for a query.
 */
#include "store/records/object_kinds.h"

#include <cstring>

#include "store/records/object_records.h"

namespace {

// A kind sits at index kind - 1, so WP (10) is at index 9; rows sharing a layout also share a
// record type.
const wivKindDef kKindTable[] = {
    {kKindTypeD, kLayoutTypeD, sizeof(wivType_C), u"TypeD"},
    {kKindTagD, kLayoutTagDef, sizeof(wivTagDef_C), u"TagD"},
    {kKindFileD, kLayoutTagDef, sizeof(wivTagDef_C), u"FileD"},
    {kKindValD, kLayoutValD, sizeof(wivFieldDef_C), u"ValD"},
    {kKindNTag, kLayoutTag, sizeof(wivTag_C), u"NTag"},
    {kKindFTag, kLayoutTag, sizeof(wivTag_C), u"FTag"},
    {kKindVal, kLayoutVal, sizeof(wivValue_C), u"Val"},
    {kKindCP, kLayoutCP, sizeof(wivCalibPoint_C), u"CP"},
    {kKindPOI, kLayoutPOI, sizeof(wivPOI_C), u"POI"},
    {kKindWP, kLayoutWP, sizeof(wivWayPoint_C), u"WP"},
    {kKindLine, kLayoutLine, sizeof(wivLine_C), u"Line"},
    {kKindMap, kLayoutMap, sizeof(wivMap_C), u"Map"},
    {kKindPropInt, kLayoutPropInt, sizeof(wivPropInt_C), u"PropInt"},
    {kKindPropDouble, kLayoutPropDouble, sizeof(wivPropDouble_C), u"PropDouble"},
    {kKindPropText, kLayoutPropText, sizeof(wivPropText_C), u"PropText"},
    {kKindVP, kLayoutVP, sizeof(wivViewPoint_C), u"VP"},
    {kKindGPSLog, kLayoutGPSLog, sizeof(wivGPSLog_C), u"GPSLog"},
    {kKindVStyle, kLayoutVStyle, sizeof(wivVStyle_C), u"VStyle"},
    {kKindVSTag, kLayoutTag, sizeof(wivTag_C), u"VSTag"},
    {kKindLap, kLayoutLap, sizeof(wivLap_C), u"Lap"},
    {kKindNone, 0, 0, nullptr},
};

}  // namespace

// No length is returned: a walk must stop at the row of kind 0, whose name is null.
const wivKindDef* wivKindTable() {
    return kKindTable;
}

// Must run before Set or Has, since the bytes start indeterminate; any nonzero value selects every
// kind.
void ObjKindFilter::Init(uint8_t value) {
    std::memset(kinds, value, sizeof(kinds));
}

// Only adds a kind; numbers out of range are ignored, so 0 cannot write before the array.
void ObjKindFilter::Set(int kind) {
    if (kind >= 1 && kind <= kKindCount) kinds[kind - 1] = 1;
}
