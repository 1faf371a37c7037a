/*
 * Registers a command table once, guarded by a flag that the caller keeps.
 */
#include "app/cmd_object.h"

cmdObj_V::~cmdObj_V() = default;

void cmdObj_V::RegisterOnce(bool& registered, int count, const cmdTableRow_S* rows) {
    if (registered) return;
    registered = true;
    cmdRegistry_C::Instance().RegisterCmdTable(count, rows);
}
