// The text of a TCX document for the tests that write their own device files.
#pragma once

#include <string>

namespace testsupport {

// A TCX document of the activities' text, in the format's namespace with the activity
// extension's as "x".
inline std::string TcxDocument(const std::string& activities) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/"
           "TrainingCenterDatabase/v2\" xmlns:x=\"http://www.garmin.com/xmlschemas/"
           "ActivityExtension/v2\"><Activities>" +
           activities + "</Activities></TrainingCenterDatabase>\n";
}

}  // namespace testsupport
