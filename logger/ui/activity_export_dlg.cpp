/*
 * Proposes file names for the lines to export, asks the user where the files go, and hands the
 * paths and lines to the command object. Both exports run the same way: one name is built for each
 * line, AskExportFiles turns the names into paths, and an empty answer ends the export with
 * nothing written. Names, paths and lines run in parallel, so their order must stay the same from
 * start to end.
 */
#include "logger/ui/activity_export_dlg.h"

#include <QFileInfo>
#include <QStringList>

#include "app/photo_library_link.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "logger/commands/activity_cmd_object.h"
#include "store/exchange/export_text.h"
#include "store/objects/line.h"

namespace {

ExportFileQuestions QuestionsOf(ActivityFileFormat format, bool course) {
    ExportFileQuestions q;
    const bool tcx = format == ActivityFileFormat::kTcx;
    const QString kind = course ? QStringLiteral("Course") : QStringLiteral("Activity");
    // Each filter is a label and a pattern parted by "|" and closed by "||": a FIT course gives
    // "FIT Course File (*.fit)|*.fit||".
    q.filter =
        tcx ? "TCX " + kind + " File (*.tcx)|*.tcx||" : "FIT " + kind + " File (*.fit)|*.fit||";
    q.extension = QString::fromUtf16(ActivityFileExtension(format));
    q.folderTitle = LocalizedText(kStrChooseExportFolder);
    q.askReplace = LocalizedMessage(kStrAskReplaceFiles);
    return q;
}

// Where the line's activity began, in the time the program shows; 0 when it has no time.
int64_t LocalStart(const wivLine_C* line) {
    uint32_t high = 0;
    uint32_t low = 0;
    if (!wivLine_GetStartTime(line, &high, &low) || (high == 0 && low == 0)) return 0;
    const int64_t utc = wivFileTime_ToUnixSeconds(high, low);
    PhotoLibraryLink_A* photos = GetPhotoLibraryLink();
    // The offset is in minutes and is subtracted, so -120 moves the start 7200 seconds later.
    // Without the link the time stays in UTC.
    return utc - (photos ? int64_t{photos->GetSecondOffset()} * 60 : 0);
}

// A null name becomes an empty string here, because building a std::u16string from a null pointer
// is undefined.
std::u16string LineName(const wivLine_C* line) {
    const char16_t* name = wivLine_GetName(line);
    return name ? name : u"";
}

}  // namespace

std::u16string ActivityFileNameOfLine(const wivLine_C* line, ActivityFileFormat format) {
    std::u16string name = LineName(line);
    // The line's own name stays when there is no sport log or it holds no activity for the line.
    if (SportLogLink_A* sportLog = GetSportLogLink()) {
        if (CSportTrack* activity = sportLog->GetSportTrackOfLine(line))
            name = sportLog->GetName(activity);
    }
    return ActivityExportFileName(name, LocalStart(line), ActivityFileExtension(format));
}

std::vector<std::u16string> AskExportFiles(QWidget* owner, const std::vector<std::u16string>& names,
                                           const ExportFileQuestions& questions) {
    if (names.empty()) return {};
    // A single file skips the folder and replace questions, and the path chosen is taken as it
    // stands, even where it differs from the proposed name.
    if (names.size() == 1) {
        const QString path = Prompts().SaveFile(owner, questions.filter, questions.extension,
                                                QString::fromStdU16String(names[0]));
        if (path.isEmpty()) return {};
        return {path.toStdU16String()};
    }
    const QString folder =
        Prompts().ChooseFolder(owner, questions.folderTitle.arg(static_cast<int>(names.size())));
    if (folder.isEmpty()) return {};
    std::vector<std::u16string> paths = ActivityExportPaths(folder.toStdU16String(), names);
    QStringList there;
    // The check runs over the finished paths and not the names, since files whose names meet are
    // numbered apart.
    for (const std::u16string& path : paths) {
        const QFileInfo file(QString::fromStdU16String(path));
        if (file.exists()) there << file.fileName();
    }
    // The two-argument arg() fills both places in one pass, so a "%2" inside a folder's name is
    // not taken for a place. Any answer but Yes drops the whole export, including the files that
    // would replace nothing.
    if (!there.isEmpty() &&
        Prompts().Message(owner, questions.askReplace.arg(folder, there.join('\n')),
                          kXmbYesNo | kXmbIconQuestion) != kXmbIdYes) {
        return {};
    }
    return paths;
}

void ExportActivitiesAsked(QWidget* owner, const std::vector<wivLine_C*>& lines,
                           ActivityFileFormat format) {
    std::vector<std::u16string> names;
    for (const wivLine_C* line : lines) names.push_back(ActivityFileNameOfLine(line, format));
    const std::vector<std::u16string> paths =
        AskExportFiles(owner, names, QuestionsOf(format, false));
    if (!paths.empty())
        activityCmdObj_C::Instance()->ExportActivity(ActivityFileExtension(format), paths, lines);
}

void ExportCoursesAsked(QWidget* owner, const std::vector<wivLine_C*>& lines,
                        ActivityFileFormat format) {
    std::vector<std::u16string> names;
    // A course passes 0 as its start, the value LocalStart gives a line without a time, and keeps
    // the line's name without asking the sport log.
    for (const wivLine_C* line : lines)
        names.push_back(ActivityExportFileName(LineName(line), 0, ActivityFileExtension(format)));
    const std::vector<std::u16string> paths =
        AskExportFiles(owner, names, QuestionsOf(format, true));
    if (!paths.empty())
        activityCmdObj_C::Instance()->ExportCourse(ActivityFileExtension(format), paths, lines);
}
