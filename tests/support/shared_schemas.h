// The published schemas that files others read are judged by, kept beside the project in the
// team's shared folder (../shared/schemas from the root of the source tree).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testsupport {

// The schema of the file name: the file the variable names when it is set, else the shared
// copy beside the source tree the tests run from (GTS_SOURCE_DIR); empty when it is not there.
inline std::string SharedSchemaPath(const char* variable, const std::string& name) {
    if (const char* set = std::getenv(variable)) return access(set, R_OK) == 0 ? set : "";
    const char* root = std::getenv("GTS_SOURCE_DIR");
    const std::string path = std::string(root ? root : ".") + "/../shared/schemas/" + name;
    return access(path.c_str(), R_OK) == 0 ? path : "";
}

}  // namespace testsupport
