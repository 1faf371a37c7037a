// The start-up step that hands every command object's table to the command registry.
#pragma once

class cmdObj_V;

// A command object's accessor (its Instance), which makes the object on the first call.
using cmdObjAccessor = cmdObj_V* (*)();

// Makes the command objects in the order given and registers their tables; the tracker lists
// the project, GPS, activity, photo, track, tool and help objects in this order, so that they go
// at exit in the reverse order. A second call registers nothing new.
void RegisterAllCmdTables(const cmdObjAccessor* accessors, int count);
