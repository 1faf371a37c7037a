// The device write of the destination pages: the destinations' names and positions go to the
// logger as its finder points (at most the first five; see LoggerSession::WriteFinderPoints).
// The session runs on a thread of its own behind the progress dialog of the logger commands, so
// the window keeps painting and Cancel stays live however long the device keeps silent.
#pragma once

#include <vector>

class DestEntry;
class QWidget;

// Nothing at all, not even the progress dialog, for an empty list. A device of a family that
// takes no finder points brings "Do not support this device"; other failures the logger's
// message for their result.
void WriteFinderList(QWidget* owner, const std::vector<DestEntry*>& entries);
