/*
 * Walks the accessors in order, passing over null ones and those that return null.
 */
#include "app/cmd_tables.h"

#include "app/cmd_object.h"

void RegisterAllCmdTables(const cmdObjAccessor* accessors, int count) {
    for (int i = 0; i < count; ++i) {
        if (cmdObj_V* object = accessors[i] ? accessors[i]() : nullptr) object->RegisterCmdTable();
    }
}
