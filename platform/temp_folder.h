// Fresh private folders for files that are written and then handed to a page or an upload,
// and the random digits that name such uploads.
#pragma once

#include <string>

namespace platform {

// Makes a new folder, readable by the user alone, under the temporary folder ($TMPDIR when it
// is an absolute path, else /tmp) and returns its path without a trailing '/'. "" when none
// can be made: the caller must then not fall back on the shared temporary folder itself.
std::u16string MakeUniqueTempFolder();

// A number of n random decimal digits (leading zeros allowed), from the system's
// cryptographic source. n is kept to 0..9, as an int holds no more; 0 digits give 0.
int RandomDigits(int n);

}  // namespace platform
