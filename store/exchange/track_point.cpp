#include "store/exchange/track_point.h"

#include "store/objects/view_point.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/values/geo_pos.h"

double wivTrackPoint::Heading() const {
    return hasPrevious ? GeoBearing(previousLongitude, previousLatitude, longitude, latitude) : 0.0;
}

wivTrackPointMaker::wivTrackPointMaker(const wivLine_C* line) {
    // The first view point at each waypoint, found in one walk of the chain: asking each
    // waypoint would walk the chain once a point.
    wivStore* store = line ? wivObj_GetStore(line) : nullptr;
    if (!store) return;
    m_logs = store->GetPool(kKindGPSLog);
    const wivKindPool_C* pool = store->GetPool(kKindVP);
    uint32_t limit = pool ? pool->Count(false) + 1 : 0;
    for (uint32_t id = line->fStartID; id != 0 && limit-- > 0;) {
        auto* vp = static_cast<const wivViewPoint_C*>(wivStore_FindObject(store, kKindVP, id));
        if (!vp || wivObj_IsDeleted(vp)) break;
        m_firstVP.emplace(vp->fWPID, vp);  // keeps the first one of a waypoint
        if (id == line->fEndID) break;
        id = vp->fVPID;
    }
    const wivKindPool_C* points = store->GetPool(kKindWP);
    m_flags = points && points->HasSideColumn(kWayPointFlagsSlot);
    // Most projects have no thermometer, and then no walk is needed to know it.
    if (!points || !points->HasSideColumn(kSensorTemperature)) return;
    wivExport_WalkLine(line, false, [&](const wivWayPoint_C* wp) {
        m_temperature = m_temperature || wivWayPoint_GetSensor(wp, kSensorTemperature) != 0;
    });
}

wivTrackPoint wivTrackPointMaker::Make(const wivWayPoint_C* wp,
                                       const wivWayPoint_C* previous) const {
    wivTrackPoint p;
    p.wayPoint = wp;
    p.longitude = wp->fLongitude;
    p.latitude = wp->fLatitude;
    p.altitude = wp->fAltitude;
    p.baroAltitude = wivWayPoint_GetSensor(wp, kSensorMBarAlti);
    p.heartRate = wivWayPoint_GetSensor(wp, kSensorBPM);
    p.cadence = wivWayPoint_GetSensor(wp, kSensorRPM);
    p.temperature = wivWayPoint_GetSensor(wp, kSensorTemperature);
    p.power = wivWayPoint_GetSensor(wp, kSensorPower);
    const auto* log = wp->fGPSLogID != 0 && m_logs
                          ? static_cast<const wivGPSLog_C*>(m_logs->Find(wp->fGPSLogID))
                          : nullptr;
    p.logged = log && !log->m_deleted;
    if (p.logged) {
        p.time = static_cast<uint64_t>(log->fGPSTime1) << 32 | log->fGPSTime2;
        p.speed = log->fGPSSpeed;
    }
    const uint32_t flags = m_flags ? wivWayPoint_GetFlags(wp) : 0;
    p.hasHeartRate = wivSensor_IsReading(kSensorBPM, p.heartRate, flags);
    p.hasCadence = wivSensor_IsReading(kSensorRPM, p.cadence, flags);
    p.hasPower = wivSensor_IsReading(kSensorPower, p.power, flags);
    p.endsPause = (flags & kPointEndsPause) != 0;
    // A 0 read is a temperature; so is a 0 of a track with a thermometer, read before points
    // told a 0 read apart.
    p.hasTemperature = wivSensor_IsReading(kSensorTemperature, p.temperature, flags) ||
                       (p.logged && m_temperature);
    if (!m_firstVP.empty()) {
        const auto it = m_firstVP.find(wp->m_id);
        if (it != m_firstVP.end()) p.shown = wivVP_GetPOI(it->second);
    }
    if (previous) {
        p.hasPrevious = true;
        p.previousLongitude = previous->fLongitude;
        p.previousLatitude = previous->fLatitude;
    }
    return p;
}
