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
    // The file list's further columns and what it says of its files.
    QString date;        // "Date"
    QString note;        // "Note"
    QString course;      // "Course"
    QString readBefore;  // "Already read"
    QString ticked;      // "%1 of %2 files ticked"
    QString oneTicked;   // "%1 of %2 file ticked", of a list of one file
    QString dating;      // "Dating the files: %1 of %2"
    // Whether OK of the file list asks before reading more than 20 ticked files.
    bool askOverMany = true;
    // Whether a course starts ticked like an activity: where a course is what the program
    // reads a device for.
    bool tickCourses = false;
};

// The tracker's, in the current UI language.
ReadLogDialogStyle TrackerReadLogStyle();
