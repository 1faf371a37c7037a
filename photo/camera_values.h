// The camera values both metadata readers (in process and through the outside tool) fill in the
// same way, so that one photo gives the same record whichever reader took it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// An exposure time in seconds as the photo record keeps it: a positive n for 1/n second, rounded
// to the step of ten the lists show (1/249.6 s gives 250, 1/62 s gives 60, 1/125 s stays 125),
// 0 or less for that many whole seconds, negated (2.5 s gives -2). False, with nothing to store,
// for a time that is not a positive number or whose reciprocal does not fit.
bool ExposureFromSeconds(double seconds, int32_t* exposure);

// Make and model as the records keep and compare them: at most 127 characters, with blanks and
// zeros at both ends removed (the tool puts a blank in front that the EXIF block has not, and
// cameras pad their names).
std::u16string CameraNameText(std::u16string_view text);
