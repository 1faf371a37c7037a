// The sport log's save after a dialog of the activity views changed it.
#pragma once

class QWidget;

// Saves the sport log; when that fails the user is told why (the changes stay, and the next
// save tries again). False then.
bool SaveSportLog(QWidget* owner);
