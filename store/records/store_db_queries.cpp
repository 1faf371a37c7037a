// The object queries of the database layer: SELECTs that return ids, resolved in the pools.
#include <string>
#include <vector>

#include "store/records/object_records.h"
#include "store/records/sql_text.h"
#include "store/records/store_db.h"

// The WHERE conditions of a query and the values bound to them. Search texts typed by the user
// are bound, never written into the statement, and their LIKE wildcards are escaped, so a name
// matches as the plain text it is.
class wivStoreDB::Query {
  public:
    // Starts with a complete condition, so each later part can simply begin with AND and the text
    // is never empty behind WHERE.
    std::u16string text = u"fZero=0 ";

    // An id of 0 means "do not filter", so rows whose column holds 0 cannot be asked for through
    // here.
    void Id(const char16_t* column, uint32_t id) {
        if (id != 0) Value(column, static_cast<int64_t>(id));
    }
    // The number goes into the statement text itself, not into a parameter. Unlike Id, a value of
    // 0 is a real condition: SelectMap relies on it to ask for fMapGlobal = 0.
    void Value(const char16_t* column, int64_t value) {
        text += wivSqlFormat("AND %s = %d ", {column, value});
    }
    // A null or empty name adds no condition. Otherwise the name may stand anywhere in fName:
    // 50%_a is bound as %50\%\_a%, where only the outer percent signs are wildcards.
    void Name(const char16_t* name) {
        if (!name || !*name) return;
        text += u"AND fName LIKE ? ESCAPE '\\' ";
        std::u16string pattern = u"%";
        for (const char16_t* p = name; *p; ++p) {
            // The backslash has to be escaped too, because ESCAPE gives it a meaning: left bare,
            // it would change how the character after it is read.
            if (*p == u'%' || *p == u'_' || *p == u'\\') pattern += u'\\';
            pattern += *p;
        }
        pattern += u'%';
        m_texts.push_back(std::move(pattern));
    }
    // A box without width or height means no filter. The corners must come in ascending order,
    // since BETWEEN with a lower bound above the upper one matches no row.
    void MapBox(const char16_t* xColumn, const char16_t* yColumn, const wivMapPosBox& b) {
        if (b.x1 == b.x2 || b.y1 == b.y2) return;
        text += wivSqlFormat("AND ( %s BETWEEN %d AND %d ) AND ( %s BETWEEN %d AND %d ) ",
                             {xColumn, b.x1, b.x2, yColumn, b.y1, b.y2});
    }
    // An invalid or reversed box is dropped, which widens the result instead of emptying it. The
    // order tests let equal bounds through, unlike MapBox, where equal bounds switch the filter
    // off.
    void GeoBox(const char16_t* lonColumn, const char16_t* latColumn, const wivGeoBox& b) {
        if (!wivGeoBox_IsValid(b) || b.min.lon > b.max.lon || b.min.lat > b.max.lat) return;
        text += wivSqlFormat("AND ( %s BETWEEN %f AND %f ) AND ( %s BETWEEN %f AND %f ) ",
                             {lonColumn, b.min.lon, b.max.lon, latColumn, b.min.lat, b.max.lat});
    }
    // A start of 0 or a negative end means no filter: 3 to 7 gives fOrder BETWEEN 3 AND 7, while 0
    // to 7 adds nothing.
    void OrderRange(int32_t from, int32_t to) {
        if (from == 0 || to < 0) return;
        text += wivSqlFormat("AND ( %s BETWEEN %d AND %d ) ", {u"fOrder", from, to});
    }
    // Parameters bound after the texts, in order.
    void AddInt(int32_t value) { m_ints.push_back(value); }

    // SQLite numbers parameters from 1 in the order their question marks appear. The statement
    // must therefore have the marks of the texts before those of the integers, or values land on
    // the wrong columns.
    void Bind(quvoSqlite_C& db) const {
        int p = 1;
        for (const std::u16string& t : m_texts) db.BindText(p++, t.c_str());
        for (int32_t v : m_ints) db.BindInt(p++, v);
    }

  private:
    std::vector<std::u16string> m_texts;
    std::vector<int32_t> m_ints;
};

namespace {

// Types and maps are listed in their user order.
const char16_t* OrderPart(int layout) {
    // For the other layouts nothing is ordered, so callers must not rely on the sequence of the
    // rows.
    return layout == kLayoutTypeD || layout == kLayoutMap ? u"ORDER BY fOrder" : u" ";
}

}  // namespace

// Runs a SELECT of ids and appends the matching pool objects to the list, returning how many were
// added. With keep the prepared statement is stored under its SQL text for the next call, so keep
// suits only texts that do not change with the values searched for.
int wivStoreDB::Collect(wivObjList& list, int kind, const std::u16string& sql, const Query& query,
                        bool keep) {
    wivKindPool_C* pool = GetPool(kind);
    // The rows of new records that wait are found too (as far as they can be written).
    if (!m_db || !pool) return 0;
    WriteAllWaiting();
    EnsureTransaction();
    if (keep) {
        // The -1 marks a text that has no handle yet. A handle that is still negative after Keep
        // is asked for again on the next call with the same text.
        const auto kept = m_keptQueries.try_emplace(sql, -1).first;
        if (kept->second < 0) kept->second = m_db->Keep(sql);
        if (!m_db->PrepareKept(kept->second)) return 0;
    } else if (!m_db->Prepare(sql)) {
        return 0;
    }
    query.Bind(*m_db);
    int count = 0;
    bool row = false;
    bool ok = true;
    // The loop ends either on a failed step, with ok false, or after the last row, with row false.
    // Objects added before a failure stay in the list and in the count.
    while ((ok = m_db->Step(&row)) && row) {
        // An id with no object in the pool is passed over, and an object the list does not take is
        // not counted, so the result can be smaller than the number of rows.
        wivObject_C* obj = pool->Find(static_cast<uint32_t>(m_db->ColumnInt(1)));
        if (obj && list.AddTail(obj)) ++count;
    }
    m_db->Finalize();
    Checked(ok);
    return count;
}

// The format receives the conditions first and the order column second; a format with a single %s
// leaves the rows unordered. Numbers are part of the text here, so it differs from search to
// search and the statement is not kept.
int wivStoreDB::SelectWhere(wivObjList& list, int kind, const char* clauseFormat,
                            const Query& query) {
    const char16_t* table = GetTableName(kind);
    if (!table) return 0;
    std::u16string clause = wivSqlFormat(clauseFormat, {query.text.c_str(), u"fOrder"});
    return Collect(list, kind,
                   wivSqlFormat("SELECT %s FROM %s %s;", {u"fID", table, clause.c_str()}), query);
}

// The text depends on the kind alone, so one kept statement for each kind serves every call.
int wivStoreDB::SelectAll(wivObjList& list, int kind) {
    const char16_t* table = GetTableName(kind);
    if (!table) return 0;
    return Collect(list, kind,
                   wivSqlFormat("SELECT %s FROM %s WHERE %s=0 %s;",
                                {u"fID", table, u"fZero", OrderPart(GetLayout(kind))}),
                   Query(), true);
}

int wivStoreDB::SelectPOI(wivObjList& list, int kind, uint32_t mapId, const char16_t* name,
                          const wivMapPosBox& mapBox, const wivGeoBox& geoBox) {
    if (GetLayout(kind) != kLayoutPOI) return 0;
    Query q;
    q.Id(u"fMapID", mapId);
    q.Name(name);
    // Mind the column names: in this layout fLongitude and fLatitude are compared with the map
    // box, and fRealLong and fRealLati with the geographic one. In SelectCP and SelectWP,
    // fLongitude and fLatitude take the geographic box.
    q.MapBox(u"fLongitude", u"fLatitude", mapBox);
    q.GeoBox(u"fRealLong", u"fRealLati", geoBox);
    return SelectWhere(list, kind, "WHERE %s ", q);
}

int wivStoreDB::SelectCP(wivObjList& list, int kind, uint32_t mapId, const char16_t* name,
                         const wivMapPosBox& mapBox, const wivGeoBox& geoBox) {
    if (GetLayout(kind) != kLayoutCP) return 0;
    Query q;
    // This layout refers to its map through fParentID, as the relation table below also has it,
    // and not through fMapID.
    q.Id(u"fParentID", mapId);
    q.Name(name);
    q.MapBox(u"fPosX", u"fPosY", mapBox);
    q.GeoBox(u"fLongitude", u"fLatitude", geoBox);
    return SelectWhere(list, kind, "WHERE %s ", q);
}

int wivStoreDB::SelectVP(wivObjList& list, int kind, uint32_t parentId, uint32_t poiId,
                         uint32_t wpId, const char16_t* name) {
    if (GetLayout(kind) != kLayoutVP) return 0;
    Query q;
    q.Id(u"fParentID", parentId);
    q.Id(u"fPOIID", poiId);
    q.Id(u"fWPID", wpId);
    q.Name(name);
    return SelectWhere(list, kind, "WHERE %s ORDER BY %s ;", q);
}

int wivStoreDB::SelectWP(wivObjList& list, int kind, uint32_t parentId, uint32_t mapId,
                         const wivMapPosBox& mapBox, const wivGeoBox& geoBox, int32_t orderFrom,
                         int32_t orderTo) {
    if (GetLayout(kind) != kLayoutWP) return 0;
    Query q;
    q.Id(u"fParentID", parentId);
    q.Id(u"fMapID", mapId);
    q.MapBox(u"fPosX", u"fPosY", mapBox);
    q.GeoBox(u"fLongitude", u"fLatitude", geoBox);
    q.OrderRange(orderFrom, orderTo);
    return SelectWhere(list, kind, "WHERE %s ORDER BY %s ;", q);
}

int wivStoreDB::SelectLine(wivObjList& list, int kind, uint32_t parentId, uint32_t vpId,
                           bool groupsOnly, uint32_t mapId, const char16_t* name) {
    if (GetLayout(kind) != kLayoutLine) return 0;
    Query q;
    q.Id(u"fParentID", parentId);
    q.Id(u"fVPID", vpId);
    q.Id(u"fMapID", mapId);
    // Without groupsOnly there is no condition on fIsGroup, so groups and other lines come back
    // together.
    if (groupsOnly) q.Value(u"fIsGroup", 1);
    q.Name(name);
    return SelectWhere(list, kind, "WHERE %s ", q);
}

int wivStoreDB::SelectMap(wivObjList& list, int kind, int globalSel, int calibratedSel,
                          uint32_t parentId, const char16_t* name) {
    if (GetLayout(kind) != kLayoutMap) return 0;
    Query q;
    // The selectors have three states: 1 asks for the value 0, 2 asks for the value 1, and
    // anything else leaves the column out of the search.
    if (globalSel == 1 || globalSel == 2) q.Value(u"fMapGlobal", globalSel - 1);
    if (calibratedSel == 1 || calibratedSel == 2) q.Value(u"fBeCal", calibratedSel - 1);
    q.Id(u"fParentID", parentId);
    q.Name(name);
    return SelectWhere(list, kind, "WHERE %s ORDER BY %s ", q);
}

// Gives the column through which records of the layout refer to the related kind, or null when the
// related kind is 0, has no layout or is not paired with the layout in the table.
const char16_t* wivStoreDB::RelationColumn(int layout, int relatedKind) const {
    struct Relation {
        uint8_t layout, relatedLayout;
        const char16_t* column;
    };
    static const Relation kRelations[] = {
        {kLayoutTypeD, kLayoutTypeD, u"fParentID"}, {kLayoutValD, kLayoutTypeD, u"fParentID"},
        {kLayoutCP, kLayoutMap, u"fParentID"},      {kLayoutPOI, kLayoutTypeD, u"fTypeID"},
        {kLayoutPOI, kLayoutMap, u"fMapID"},        {kLayoutWP, kLayoutMap, u"fMapID"},
        {kLayoutLine, kLayoutTypeD, u"fTypeID"},    {kLayoutLine, kLayoutLine, u"fParentID"},
        {kLayoutLine, kLayoutVP, u"fVPID"},         {kLayoutMap, kLayoutMap, u"fParentID"},
        {kLayoutVP, kLayoutTypeD, u"fTypeID"},      {kLayoutVP, kLayoutPOI, u"fPOIID"},
        {kLayoutVP, kLayoutLine, u"fParentID"},     {kLayoutVP, kLayoutMap, u"fMapID"},
    };
    const int relatedLayout = relatedKind != 0 ? GetLayout(relatedKind) : 0;
    if (relatedLayout == 0) return nullptr;
    for (const Relation& r : kRelations) {
        if (r.layout == layout && r.relatedLayout == relatedLayout) return r.column;
    }
    return nullptr;
}

// The first relation is required; the second only narrows the result and is silently dropped when
// it has no column. Ids are bound as they are, so an id of 0 finds records whose column holds 0,
// unlike in Query::Id. With the ids outside the text, the statement can be kept.
int wivStoreDB::SelectByRelation(wivObjList& list, int kind, int kind1, uint32_t id1, int kind2,
                                 uint32_t id2) {
    const int layout = GetLayout(kind);
    const char16_t* table = GetTableName(kind);
    const char16_t* column1 = RelationColumn(layout, kind1);
    const char16_t* column2 = RelationColumn(layout, kind2);
    if (!table || !column1) return 0;
    Query q;
    q.AddInt(static_cast<int32_t>(id1));
    std::u16string sql;
    if (column2) {
        q.AddInt(static_cast<int32_t>(id2));
        sql = wivSqlFormat("SELECT %s FROM %s WHERE %s=0 AND %s=? AND %s=? %s;",
                           {u"fID", table, u"fZero", column1, column2, OrderPart(layout)});
    } else {
        sql = wivSqlFormat("SELECT %s FROM %s WHERE %s=0 AND %s=? %s;",
                           {u"fID", table, u"fZero", column1, OrderPart(layout)});
    }
    return Collect(list, kind, sql, q, true);
}

int wivStoreDB::SelectProperties(wivObjList& list, int kind, int objKind, uint32_t objId) {
    const int layout = GetLayout(kind);
    if (layout != kLayoutPropInt && layout != kLayoutPropDouble && layout != kLayoutPropText) {
        return 0;
    }
    Query q;
    // Only the low byte of the kind is compared, so a kind of 0x103 would search for 3.
    q.AddInt(objKind & 0xFF);
    q.AddInt(static_cast<int32_t>(objId));
    return Collect(list, kind,
                   wivSqlFormat("SELECT %s FROM %s WHERE %s=0 AND %s=? AND %s=?;",
                                {u"fID", GetTableName(kind), u"fZero", u"fObjType", u"fObjID"}),
                   q, true);
}
