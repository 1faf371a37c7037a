/*
 * Turns three named commands into batches of activity or course files, two written to given paths
 * and one to a connected device's folder. A script's call enters through the command table, where
 * an entry function reads the JSON arguments and calls the singleton's method. That method logs
 * the command, checks its input, builds a list of deferred file builders and has them written
 * under a progress dialog. The outcome then becomes a message where there is something to tell,
 * and a status for the registry. Paths and lines travel as parallel lists matched by index, so
 * their order must stay the same throughout.
 */
#include "logger/commands/activity_cmd_object.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/cmd_arg_reader.h"
#include "app/cmd_json_lists.h"
#include "app/localized_strings.h"
#include "app/progress_runner.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "logger/commands/read_file_report.h"
#include "logger/files/any/activity_from_points.h"
#include "logger/files/any/log_drive_files.h"
#include "platform/removable_drives.h"
#include "platform/utf16.h"
#include "store/objects/line.h"
#include "store/projects/prj_message.h"

namespace {

constexpr char16_t kExportActivityName[] = u"exportActivity";
constexpr char16_t kExportCourseName[] = u"exportCourse";
constexpr char16_t kSendCourseName[] = u"sendCourseToDevice";

std::u16string Text(uint32_t id) {
    std::u16string text;
    LoadLocalizedString(id, text);
    return text;
}

// The protocol's sport of the line's sport log activity; generic without one.
int32_t SportOfLine(const wivLine_C* line) {
    // Without a sport log, or for a line it has no activity of, the result is 0; the link is used
    // for the second lookup only when an activity was found, which implies a link.
    SportLogLink_A* sportLog = GetSportLogLink();
    CSportTrack* activity = sportLog ? sportLog->GetSportTrackOfLine(line) : nullptr;
    return activity ? ActivitySportOfSportType(sportLog->GetSportType(activity)) : 0;
}

ActivityDescription CourseOfLine(const wivLine_C* line) {
    return ActivityCourseFromTrackLine(line, SportOfLine(line), ActivityPlacesOfLine(line));
}

// The files of the lines at the paths, each made of its line when its turn comes.
std::vector<ActivityExportFile> FilesOf(const std::vector<std::u16string>& paths,
                                        const std::vector<wivLine_C*>& lines, bool course) {
    std::vector<ActivityExportFile> files;
    // The bound on both lists guards the indexing; entries past the shorter list get no file.
    for (size_t i = 0; i < lines.size() && i < paths.size(); ++i) {
        const wivLine_C* line = lines[i];
        // The line pointer and the flag are captured by value because the builder runs after this
        // loop has ended. The line itself is not copied, so it must stay alive until the batch is
        // written.
        files.push_back({paths[i], [line, course] {
                             return course ? CourseOfLine(line)
                                           : ActivityFromTrackLine(line, SportOfLine(line));
                         }});
    }
    return files;
}

// Writes the files under a progress dialog of the text, whose second line names the file being
// written.
ActivityBatchOutcome WriteWithProgress(uint32_t textId,
                                       const std::vector<ActivityExportFile>& files,
                                       ActivityFileFormat format, bool course,
                                       ActivityBatchFailure failure = ActivityBatchFailure::kStop) {
    cmdProgress_C progress(Text(textId), Text(kStrCancel));
    const ActivityBatchProgress report = [&progress, &files](size_t file, int percent) {
        // Each file has an equal share of the bar, whatever its size: at 50 percent of the second
        // of four files (file 1) this gives (100 + 50) / 4 = 37. The division needs a list that is
        // not empty, which is why both callers turn away an empty list of lines first.
        const size_t overall = (file * 100 + static_cast<size_t>(percent)) / files.size();
        // The returned flag carries the dialog's Cancel back to the writer: false asks it to stop.
        return cmdProgress_C::Report(static_cast<int32_t>(overall), files[file].path, &progress);
    };
    ActivityBatchOutcome outcome = WriteActivityFiles(files, format, course, report, failure);
    progress.Close();
    return outcome;
}

// What a send to the device did: the courses written there under the folder, then each one not
// written with why; empty when nothing was written and nothing failed (a cancel at once).
std::u16string SentCoursesText(const std::u16string& folder,
                               const std::vector<std::u16string>& paths,
                               const ActivityBatchOutcome& outcome) {
    std::vector<std::u16string> written;
    std::u16string failed;
    // Outcome i belongs to path i; the double bound covers lists of unequal length.
    for (size_t i = 0; i < outcome.each.size() && i < paths.size(); ++i) {
        const ActivityWriteOutcome& file = outcome.each[i];
        if (file.result == kLoggerDone) {
            written.push_back(paths[i]);
        } else if (file.result != kLoggerCancelled) {
            // The line break comes first, so that the joined messages can follow directly on the
            // heading added below.
            failed += u"\n" + file.message;
        }
    }
    std::u16string text;
    if (!written.empty()) {
        text = FormatText(kStrCoursesSentToDevice, {folder}) + u"\n" +
               ActivityFileNameLines(written, written.size());
    }
    if (!failed.empty()) {
        if (!text.empty()) text += u"\n\n";
        text += Text(kStrCoursesNotSent) + failed;
    }
    return text;
}

cmdResult_S* Report(cmdResult_S& result, bool done) {
    // Finish sets the status and value that the next line hands to the registry, so it has to come
    // first.
    result.Finish(done);
    cmdRegistry_C::Instance().SetResult(result.status, result.value);
    return &result;
}

cmdResult_S* Export(cmdResult_S& result, const char16_t* command, bool course,
                    const std::u16string& format, const std::vector<std::u16string>& paths,
                    const std::vector<wivLine_C*>& lines) {
    // The callers pass a static result that still holds the previous run's values.
    result.Clear();
    quvoJsonValue_C args;
    args.SetObject();
    args.ObjectAdd(u"ext", new quvoJsonValue_C(format));
    args.ObjectAdd(u"exportFileNameList", cmdJsonTexts(paths));
    args.ObjectAdd(u"exportTrackIdList", cmdJsonLineIds(lines));
    // Logged ahead of the checks, so a refused command is in the log as well.
    cmdRegistry_C::Instance().LogCommand(command, args);
    ActivityFileFormat fileFormat = ActivityFileFormat::kFit;
    // Lists of different length are refused as a whole, not cut to the shorter one, since a path
    // could otherwise be matched with the wrong line.
    if (!ActivityFileFormatOf(format, &fileFormat) || lines.empty() ||
        lines.size() != paths.size()) {
        PrjMessageBox(Text(kStrFailedExportTracks), kPrjMessageError);
        return Report(result, false);
    }
    const ActivityBatchOutcome outcome =
        WriteWithProgress(course ? kStrExportingCourses : kStrExportingActivities,
                          FilesOf(paths, lines, course), fileFormat, course);
    // A cancel is the user's own doing: nothing to tell.
    const LoggerResult end = outcome.last.result;
    if (end != kLoggerDone && end != kLoggerCancelled)
        PrjMessageBox(outcome.last.message, kPrjMessageError);
    return Report(result, end == kLoggerDone);
}

// Declared ahead because the table needs their addresses, while their bodies come after it.
cmdResult_S* ExportActivityEntry(const quvoJsonValue_C& args);
cmdResult_S* ExportCourseEntry(const quvoJsonValue_C& args);
cmdResult_S* SendCourseEntry(const quvoJsonValue_C& args);

// Registration takes the row count from this array, so a new command needs only its row here and
// an entry function.
const cmdTableRow_S g_activityCmdTable[] = {
    {kExportActivityName, ExportActivityEntry},
    {kExportCourseName, ExportCourseEntry},
    {kSendCourseName, SendCourseEntry},
};

bool g_registered = false;

// The files and lines of a script's arguments, pair by pair: a pair whose id names no line of
// the open project is left out.
struct Pairs {
    // Both lists have the same length, and the same index means the same pair.
    std::vector<std::u16string> paths;
    std::vector<wivLine_C*> lines;
};

Pairs PairsOf(const cmdArgReader_C& reader) {
    const std::vector<const quvoJsonValue_C*> names = reader.Array(u"exportFileNameList");
    const std::vector<const quvoJsonValue_C*> ids = reader.Array(u"exportTrackIdList");
    Pairs pairs;
    // Names or ids beyond the shorter array are dropped. With three names and two ids, the second
    // of them unknown, one pair remains. Scripts therefore never fail the length check in Export,
    // but they do fail its check for an empty list when no pair is left.
    for (size_t i = 0; i < names.size() && i < ids.size(); ++i) {
        if (wivLine_C* line = cmdLineOf(ids[i])) {
            pairs.paths.push_back(cmdArgReader_C::StringOf(names[i]));
            pairs.lines.push_back(line);
        }
    }
    return pairs;
}

cmdResult_S* ExportActivityEntry(const quvoJsonValue_C& args) {
    const cmdArgReader_C reader(&args);
    const Pairs pairs = PairsOf(reader);
    return activityCmdObj_C::Instance()->ExportActivity(reader.String(u"ext"), pairs.paths,
                                                        pairs.lines);
}

cmdResult_S* ExportCourseEntry(const quvoJsonValue_C& args) {
    const cmdArgReader_C reader(&args);
    const Pairs pairs = PairsOf(reader);
    return activityCmdObj_C::Instance()->ExportCourse(reader.String(u"ext"), pairs.paths,
                                                      pairs.lines);
}

cmdResult_S* SendCourseEntry(const quvoJsonValue_C& args) {
    return activityCmdObj_C::Instance()->SendCourseToDevice(
        cmdLinesOf(cmdArgReader_C(&args).Array(u"exportTrackIdList")));
}

}  // namespace

activityCmdObj_C* activityCmdObj_C::Instance() {
    static activityCmdObj_C object;
    return &object;
}

void activityCmdObj_C::RegisterCmdTable() {
    RegisterOnce(g_registered, static_cast<int>(std::size(g_activityCmdTable)), g_activityCmdTable);
}

cmdResult_S* activityCmdObj_C::ExportActivity(const std::u16string& format,
                                              const std::vector<std::u16string>& paths,
                                              const std::vector<wivLine_C*>& lines) {
    // Static, so the returned pointer stays valid after the call; the next run of this command
    // overwrites it. The other commands have their own.
    static cmdResult_S result;
    return Export(result, kExportActivityName, false, format, paths, lines);
}

cmdResult_S* activityCmdObj_C::ExportCourse(const std::u16string& format,
                                            const std::vector<std::u16string>& paths,
                                            const std::vector<wivLine_C*>& lines) {
    static cmdResult_S result;
    return Export(result, kExportCourseName, true, format, paths, lines);
}

cmdResult_S* activityCmdObj_C::SendCourseToDevice(const std::vector<wivLine_C*>& lines) {
    static cmdResult_S result;
    result.Clear();
    quvoJsonValue_C args;
    args.SetObject();
    args.ObjectAdd(u"exportTrackIdList", cmdJsonLineIds(lines));
    cmdRegistry_C::Instance().LogCommand(kSendCourseName, args);
    // An empty list ends with the failed status and without a message, before any drive is
    // searched.
    if (lines.empty()) return Report(result, false);
    const DeviceNewFilesFolder device = FindDeviceNewFilesFolder(platform::RemovableDrives());
    // An empty folder means that no device was found. This is tested before the error, whose
    // message needs the folder's name.
    if (device.folder.empty()) {
        PrjMessageBox(Text(kStrNoSportDevice), kPrjMessageError);
        return Report(result, false);
    }
    // The error is an errno value, worded by strerror; the folder is then the one that could not
    // be made.
    if (device.error != 0) {
        PrjMessageBox(FormatText(kStrDeviceFolderNotMade,
                                 {device.folder, platform::FromUtf8(std::strerror(device.error))}),
                      kPrjMessageError);
        return Report(result, false);
    }
    std::vector<std::u16string> names;
    for (const wivLine_C* line : lines) {
        // A line without a name goes on with an empty one, so names keeps one entry per line and
        // the paths stay in step with the lines.
        const char16_t* name = wivLine_GetName(line);
        names.push_back(ActivityExportFileName(name ? name : u"", 0, u"fit"));
    }
    // All names go in together, because equal ones can be numbered apart only when seen side by
    // side.
    const std::vector<std::u16string> paths = ActivityExportPaths(device.folder, names);
    // A track that cannot be a course (a swim without positions) holds back none of the others.
    const ActivityBatchOutcome outcome =
        WriteWithProgress(kStrSendingCourses, FilesOf(paths, lines, true), ActivityFileFormat::kFit,
                          true, ActivityBatchFailure::kGoOn);
    const bool done = outcome.last.result == kLoggerDone;
    const std::u16string text = SentCoursesText(device.folder, paths, outcome);
    // A cancel before the first course leaves the text empty and shows no box, though the status
    // still says failed. When the send is not done, courses that did get written are listed under
    // the error style too.
    if (!text.empty()) PrjMessageBox(text, done ? kPrjMessageOk : kPrjMessageError);
    return Report(result, done);
}
