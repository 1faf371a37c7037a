// Files that appear whole or not at all.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes the bytes beside the destination and renames them onto it, so that no reader ever
// sees a half-written file; false, with nothing left behind, when any step fails.
bool WriteWholeFile(const std::string& destination, std::string_view bytes);

}  // namespace platform
