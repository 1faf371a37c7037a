// Where the sport store lives: the folder "db.v2" of the workspace. A workspace of the first
// layout (projects directly in the workspace folder) is copied into "db.v2" once; the copy is
// made in a staging folder beside it and moved in only when complete, so an interrupted or
// failed copy leaves "db.v2" as it was and is done again at the next start.
#pragma once

#include <cstdint>
#include <string>

// The name of the hidden sport project; its presence in "db.v2" says the move is done.
extern const char16_t kSportProjectName[];

// Resolves the database folder (no trailing '/') of the workspace folder, making the folders
// it needs and moving a first-layout workspace in. 0, or a result of SportOpenResult with the
// reason in message.
int32_t SportResolveWorkspace(const std::u16string& workspace, std::u16string& dbFolder,
                              std::u16string& message);
