#include "app/track_undo.h"

#include "app/map_edit_events.h"
#include "app/project_objects.h"
#include "app/sport_log_link.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/visual_style.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

RemoveTrackUndo_C::RemoveTrackUndo_C(wivLine_C* line) : m_line(g_UndoLines.Record(line)) {
    if (!line) return;
    const char16_t* name = wivLine_GetName(line);
    m_name = name ? name : u"";
    m_typeId = line->fTypeID;
    m_mapId = line->fMapID;
    m_hasTimeRange = wivObj_GetStartTimeProps(line, &m_t1, &m_t2);
    if (const wivVStyle_C* style = wivObj_GetVStyle(line)) {
        m_hasStyle = true;
        wivVStyle_GetColor(style, &m_red, &m_green, &m_blue, nullptr);
        m_pattern = style->fVSPattern;
        m_width = style->fVSWidth;
    }
    m_fields = FieldValuesSnapshot_S::Of(line);
    // Points that no other step refers to need no reference: no later step can name a point of
    // a removed line.
    wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line);
    uint32_t limit = wp ? wivWayPoint_ChainLimit(wp) : 0;
    for (; wp && limit-- > 0; wp = wivWayPoint_GetNext(wp, kLevelNone)) {
        m_points.push_back(WayPointSnapshot_S::Of(wp, false));
        if (wivObj_GetId(wp) == line->fLstWPID) break;
    }
}

void RemoveTrackUndo_C::Undo() {
    wivProjectDB* db = ActiveProjectDB();
    if (!db) return;
    auto* type = static_cast<wivType_C*>(FindActiveObject(kKindTypeD, m_typeId));
    if (!type) type = FindOrCreateRouteType(db);
    auto* map = static_cast<wivMap_C*>(FindActiveObject(kKindMap, m_mapId));
    wivLine_C* line = wivLine_Create(db, m_name.c_str(), type, map, nullptr);
    if (!line) return;
    g_UndoLines.Recreated(m_line, line);
    if (m_hasTimeRange) wivLine_SetStartTime(line, m_t1, m_t2);
    if (m_hasStyle) {
        wivVStyle_C* style = wivObj_EnsureOwnVStyle(db->GetStore(), line);
        wivVStyle_SetColor(style, m_red, m_green, m_blue, 255);
        wivVStyle_SetWidth(style, m_width);
        wivObj_SetField(style, &wivVStyle_C::fVSPattern, m_pattern, true);
    }
    m_fields.RestoreTo(line);
    wivWayPoint_C* last = nullptr;
    for (const WayPointSnapshot_S& s : m_points) {
        last = s.Recreate(line, last);
        if (!last) break;
    }
    FireDBModified(kUndoSender, kDBModLineAdded, line);
}

void RemoveTrackUndo_C::Remove(int32_t sender) {
    auto* line = static_cast<wivLine_C*>(g_UndoLines.Find(m_line.get()));
    if (!line) return;
    // The line goes whether or not the sport log made an activity of it: the step that was
    // recorded says it is removed.
    SportLogLink_A* sportLog = GetSportLogLink();
    CSportTrack* activity = sportLog ? sportLog->GetSportTrackOfLine(line) : nullptr;
    if (activity) sportLog->DeleteActivity(activity);
    wivLine_Delete(line, false);
    g_UndoLines.Deleted(m_line.get());
    for (const WayPointSnapshot_S& s : m_points) g_UndoWayPoints.Deleted(s.ref.get());
    if (activity) FireActivityRemoved(activity);
    FireDBModified(sender, kDBModLineRemoved, line);
}
