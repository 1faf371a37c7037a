// The questions before an export of activities or courses, put as the program's other exports
// put them: one file is chosen in a save dialog that proposes its name; for several a folder is
// chosen, each file named there after what it holds (numbered apart where two names meet), and
// files of those names already there are replaced only when the user says so.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "logger/files/any/activity_export.h"

class QWidget;
struct wivLine_C;

// What the questions say, in the program's own texts.
struct ExportFileQuestions {
    // The save dialog's filter ("FIT File (*.fit)|*.fit||") and default extension ("fit").
    QString filter;
    QString extension;
    // The folder browser's title, "%1" the number of files.
    QString folderTitle;
    // Whether to replace the files there already: "%1" the folder, "%2" their names, a line
    // each.
    QString askReplace;
};

// The paths of the files for the names (each "<name>.<extension>"), in their order; empty when
// the user cancelled a dialog or would not have files replaced.
std::vector<std::u16string> AskExportFiles(QWidget* owner, const std::vector<std::u16string>& names,
                                           const ExportFileQuestions& questions);

// The tracker's exports of the open project's lines (activityCmdObj_C): asks where the files go,
// each activity's named after its sport log activity (else its line) and the day it began in
// the time zone the program shows, each course's after its line, then exports them.
void ExportActivitiesAsked(QWidget* owner, const std::vector<wivLine_C*>& lines,
                           ActivityFileFormat format);
void ExportCoursesAsked(QWidget* owner, const std::vector<wivLine_C*>& lines,
                        ActivityFileFormat format);

// The file name an activity export proposes for the line.
std::u16string ActivityFileNameOfLine(const wivLine_C* line, ActivityFileFormat format);
