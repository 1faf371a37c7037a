// Result codes of the project operations: 0 for success, else one of these. The application
// turns each into a message in the user's language; the icon pools and map images share the
// code space.
#pragma once

#include <cstdint>

enum PrjResult : int32_t {
    kPrjOK = 0,
    kPrjErrFolderCreate = 2,      // a folder could not be created or copied
    kPrjErrDBCreate = 3,          // the project database could not be created
    kPrjErrFolderDelete = 5,      // a folder could not be deleted
    kPrjErrProjectDelete = 7,     // a project or template folder could not be deleted
    kPrjErrTemplateReplace = 8,   // the old template could not be replaced
    kPrjErrNotAFolder = 11,       // the path names a file, not a folder
    kPrjErrNoActiveProject = 14,  // no project is open
    kPrjErrOpen = 15,             // no free working-copy name, or the database did not open
    kPrjErrExists = 16,           // a project of that name exists
    kPrjErrNoSuchProject = 17,    // no project of that name exists
    kPrjErrRename = 18,           // the project folder could not be renamed
    kPrjErrCommit = 20,           // the project database could not be committed
    kPrjErrNoSuchTemplate = 21,   // no template of that name exists
};
