// How a program builds the read-log dialogs: the fixed texts they show and whether OK asks
// before reading many files. The tracker's come from its string table; the planner gives its
// own.
#pragma once

#include <QString>

struct ReadLogDialogStyle {
    QString caption;       // "Read log from files"
    QString dir;           // "Dir"
    QString fileName;      // "File Name"
    QString distance;      // "Distance"
    QString selectFolder;  // "Select Folder:"
    QString ok;            // "OK"
    QString cancel;        // "Cancel"
    // Whether OK of the file list asks before reading more than 20 ticked files.
    bool askOverMany = true;
};

// The tracker's, in the current UI language.
ReadLogDialogStyle TrackerReadLogStyle();
