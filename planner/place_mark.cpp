#include "planner/place_mark.h"

#include <algorithm>
#include <vector>

#include "planner/plan_fields.h"
#include "planner/plan_model.h"
#include "planner/plan_route.h"
#include "planner/vertex_distance.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/record_links.h"
#include "store/objects/view_point.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/values/geo_pixel.h"
#include "store/values/geo_pos.h"

namespace {

// The view points of the line that show the point of interest, from the store's index of the
// point's view points: a walk of the line's chain for each placemark would take as many steps
// as the route has placemarks, which makes linking many of them quadratic.
std::vector<wivViewPoint_C*> ViewPointsOn(const wivLine_C* line, const wivPOI_C* poi) {
    std::vector<wivViewPoint_C*> found;
    wivStore* store = wivObj_GetStore(poi);
    if (!store || !line) return found;
    for (wivObject_C* vp : store->FindViewPointsOf(poi->m_id)) {
        if (static_cast<const wivViewPoint_C*>(vp)->fParentID == line->m_id)
            found.push_back(static_cast<wivViewPoint_C*>(vp));
    }
    return found;
}

}  // namespace

CPlaceMark::CPlaceMark(wivPOI_C* poi) : m_poi(poi) {
    ReadFields();
}

CPlaceMark::~CPlaceMark() {
    PlanModel_UnregisterPlaceMark(m_poi, this);
}

std::unique_ptr<CPlaceMark> CPlaceMark::Create(const std::u16string& name, double latitude,
                                               double longitude, double altitude) {
    wivGeoPos pos;
    wivGeoPos_Set(pos, longitude, latitude, altitude);
    wivPOI_C* poi = wivPOI_Create(CProjectMgr::g_PrjMgr().GetActiveDB(), name.c_str(),
                                  PlanModel_GetPlaceMarkType(), wivPoint{-1, -1}, pos, nullptr, 0);
    if (!poi) return nullptr;
    return std::make_unique<CPlaceMark>(poi);
}

void CPlaceMark::ReadFields() {
    m_type = PlanModel_GetPlaceMarkType();
    m_descriptionDef = FindValDefByKindAndName(m_type, u"Description", kPlanFieldCode, false);
    m_isRestDef = FindValDefByKindAndName(m_type, u"IsRest", kPlanFieldCode, false);
    m_restTimeDef = FindValDefByKindAndName(m_type, u"RestTime", kPlanFieldCode, false);
    m_route = nullptr;
    m_distanceAlong = 0;
    m_nearest = nullptr;
    m_finderNum = PlanField_ToInt(GetAttr(u"FinderNum"));
    PlanModel_RegisterPlaceMark(m_poi, this);
    m_plan = nullptr;
}

void CPlaceMark::SetRoute(CPlanRoute* route, const wivWayPoint_C* onVertex) {
    JoinRoute(route, onVertex, nullptr);
}

void CPlaceMark::SetRouteAtVertex(CPlanRoute* route, wivWayPoint_C* vertex) {
    JoinRoute(route, nullptr, vertex);
}

void CPlaceMark::JoinRoute(CPlanRoute* route, const wivWayPoint_C* onVertex,
                           wivWayPoint_C* shownAt) {
    if (route != m_route) {
        m_route = route;
        wivWayPoint_C* nearest = shownAt ? SnapToVertexShown(shownAt) : nullptr;
        if (!nearest) nearest = SnapToRoute(onVertex);
        if (route && nearest) {
            wivLine_C* line = route->GetActiveLine();
            bool onNearest = false;
            for (wivViewPoint_C* vp : ViewPointsOn(line, m_poi)) {
                if (wivVP_GetWayPoint(vp) == nearest) {
                    onNearest = true;
                } else {
                    wivVP_Delete(vp);
                }
            }
            if (!onNearest) {
                wivVP_Create(wivObj_GetStore(m_poi), GetName().c_str(), nullptr, line, m_poi,
                             nearest, nullptr);
            }
        } else if (!route) {
            wivObjList vps;
            wivPOI_CollectVPs(m_poi, vps);
            for (auto* pos = vps.GetHeadPosition(); pos;)
                wivVP_Delete(static_cast<wivViewPoint_C*>(vps.GetNext(pos)));
        }
        // A route whose active line has no vertices leaves the view points alone.
    }
    const wivLine_C* routeLine = route ? route->GetLine() : nullptr;
    SetAttrInt(u"PLACEMARK_ASSOCATED_ROUTE_ID",
               routeLine ? static_cast<int>(wivObj_GetId(routeLine)) : 0);
}

wivWayPoint_C* CPlaceMark::SnapToRoute(const wivWayPoint_C* onVertex) {
    m_nearest = nullptr;
    m_distanceAlong = 0;
    wivLine_C* line = m_route ? m_route->GetActiveLine() : nullptr;
    if (!m_poi || !line) return nullptr;
    const double lon = m_poi->fRealLong, lat = m_poi->fRealLati;
    wivObjList vertices;
    wivLine_ListWayPoints(line, vertices, false, kLevelNone);
    // The vertices of the line the placemark lies on already. One of them keeps it when no
    // vertex is nearer: a point a logger recorded twice is two vertices at one place, and the
    // name of the second moved onto the first (which shows and writes one name) would be lost.
    std::vector<const wivWayPoint_C*> own;
    if (onVertex) own.push_back(onVertex);
    for (const wivViewPoint_C* vp : ViewPointsOn(line, m_poi)) own.push_back(wivVP_GetWayPoint(vp));
    const auto isOwn = [&own](const wivWayPoint_C* wp) {
        return std::find(own.begin(), own.end(), wp) != own.end();
    };
    double best = 1000000.0;
    wivWayPoint_C* nearest = nullptr;
    for (auto* pos = vertices.GetHeadPosition(); pos;) {
        auto* wp = static_cast<wivWayPoint_C*>(vertices.GetNext(pos));
        if (nearest && SurelyFartherThan(lat, wp->fLatitude, best)) continue;
        const double d = GeoDistanceKm(lon, lat, wp->fLongitude, wp->fLatitude);
        // Else the first of equal distances stays.
        if (d < best || (d == best && isOwn(wp) && !isOwn(nearest))) {
            best = d;
            nearest = wp;
        }
    }
    if (!nearest) return nullptr;
    SnapTo(line, nearest);
    return nearest;
}

wivWayPoint_C* CPlaceMark::SnapToVertexShown(wivWayPoint_C* vertex) {
    wivLine_C* line = m_route ? m_route->GetActiveLine() : nullptr;
    if (!m_poi || !line || vertex->fParentID != line->m_id) return nullptr;
    // The vertex is the only one of the line that shows the placemark, and the placemark lies
    // on it: the search would find no vertex nearer than nothing, and of those as near it keeps
    // the one it lies on already.
    const std::vector<wivViewPoint_C*> shownBy = ViewPointsOn(line, m_poi);
    if (shownBy.empty()) return nullptr;
    for (const wivViewPoint_C* vp : shownBy)
        if (vp->fWPID != vertex->m_id) return nullptr;
    if (GeoDistanceKm(m_poi->fRealLong, m_poi->fRealLati, vertex->fLongitude, vertex->fLatitude) !=
        0.0)
        return nullptr;
    SnapTo(line, vertex);
    return vertex;
}

void CPlaceMark::SnapTo(wivLine_C* line, wivWayPoint_C* nearest) {
    // Each coordinate that changes is saved at once; the altitude stays.
    wivObj_SetField(m_poi, &wivPOI_C::fRealLati, nearest->fLatitude, true);
    wivObj_SetField(m_poi, &wivPOI_C::fRealLong, nearest->fLongitude, true);
    m_nearest = nearest;
    m_distanceAlong = wivLine_GetDistanceTo(line, nearest);
}

std::u16string CPlaceMark::GetName() const {
    const char16_t* name = m_poi ? wivObj_GetName(m_poi) : nullptr;
    return name ? name : u"";
}

void CPlaceMark::SetName(const std::u16string& name) {
    if (m_poi) wivObj_SetName(m_poi, name.c_str());
}

std::u16string CPlaceMark::GetDescription() const {
    return m_poi ? PlanField_GetText(m_poi, m_descriptionDef) : u"";
}

void CPlaceMark::SetDescription(const std::u16string& text) {
    if (m_poi) PlanField_SetText(m_poi, m_descriptionDef, text.c_str());
}

void CPlaceMark::SetFinderNum(bool enabled, int number) {
    m_finderNum = enabled ? number : 0;
    SetAttrInt(u"FinderNum", m_finderNum);
}

void CPlaceMark::SetAttr(const char16_t* name, const std::u16string& text) {
    PlanField_Set(m_poi, m_poi ? wivObj_GetType(m_poi) : nullptr, name, text);
}

std::u16string CPlaceMark::GetAttr(const char16_t* name) const {
    return PlanField_Get(m_poi, m_poi ? wivObj_GetType(m_poi) : nullptr, name);
}

void CPlaceMark::SetAttrInt(const char16_t* name, int value) {
    SetAttr(name, PlanField_FormatInt(value));
}

int CPlaceMark::GetArriveTime(int pass) const {
    return PlanField_ToInt(GetAttr(PlanField_Key(u"ArriveTimeField", pass).c_str()));
}

void CPlaceMark::SetArriveTime(int pass, int minutes) {
    SetAttrInt(PlanField_Key(u"ArriveTimeField", pass).c_str(), minutes);
}

int CPlaceMark::GetRestTime(int pass) const {
    return PlanField_ToInt(GetAttr(PlanField_Key(u"RestTimeField", pass).c_str()));
}

void CPlaceMark::SetRestTime(int pass, int minutes) {
    SetAttrInt(PlanField_Key(u"RestTimeField", pass).c_str(), minutes);
}

bool CPlaceMark::IsUserArriveTime(int pass) const {
    return PlanField_ToInt(GetAttr(PlanField_Key(u"UserArriveTimeField", pass).c_str())) != 0;
}

void CPlaceMark::SetUserArriveTime(int pass, bool user) {
    SetAttrInt(PlanField_Key(u"UserArriveTimeField", pass).c_str(), user ? 1 : 0);
}
