#include "app/project_objects.h"

#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"

wivProjectDB* ActiveProjectDB() {
    return CProjectMgr::g_PrjMgr().GetActiveDB();
}

wivObject_C* FindActiveObject(uint8_t kind, int64_t id) {
    // Ids are 32-bit: a larger number must not wrap around onto another object.
    if (id <= 0 || id > int64_t{UINT32_MAX}) return nullptr;
    wivObject_C* obj = wivProjectDB_FindObject(ActiveProjectDB(), kind, static_cast<uint32_t>(id));
    return obj && !wivObj_IsDeleted(obj) && wivObj_GetKind(obj) == kind ? obj : nullptr;
}
