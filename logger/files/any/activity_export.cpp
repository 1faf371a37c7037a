/*
 * Names the files of an export and writes them one after another through the FIT or TCX writer.
 * The output of each step fits the next: a name and a day give a file name, a list of such names
 * gives paths distinct within the batch, and those paths go into the batch writer with a function
 * that makes each description. The functions share no state, so what a batch did is known only
 * from the outcome it returns.
 */
#include "logger/files/any/activity_export.h"

#include <algorithm>
#include <ctime>

#include "logger/files/activity_sports.h"
#include "logger/files/fit/fit_writer.h"
#include "logger/files/tcx/tcx_writer.h"
#include "platform/utf16.h"
#include "store/exchange/export_file_name.h"

namespace {

namespace fp = fitprofile;

// Pads with zeros on the left, so 3 at width 2 gives "03"; a number already wider than the width
// is kept whole.
std::u16string Digits(int value, int width) {
    std::u16string text = platform::FromUtf8(std::to_string(value));
    while (text.size() < static_cast<size_t>(width)) text.insert(0, u"0");
    return text;
}

}  // namespace

// The match is exact, and on false *format keeps the value it had.
bool ActivityFileFormatOf(const std::u16string& extension, ActivityFileFormat* format) {
    if (extension == u"fit") {
        *format = ActivityFileFormat::kFit;
    } else if (extension == u"tcx") {
        *format = ActivityFileFormat::kTcx;
    } else {
        return false;
    }
    return true;
}

const char16_t* ActivityFileExtension(ActivityFileFormat format) {
    return format == ActivityFileFormat::kTcx ? u"tcx" : u"fit";
}

int32_t ActivitySportOfSportType(int32_t sportType) {
    switch (sportType) {
        case 0:
            return fp::sport::kCycling;
        case 1:
            return fp::sport::kRunning;
        case 2:
            return fp::sport::kHiking;
        case 3:
            return fp::sport::kMotorcycling;
        case 4:
            return fp::sport::kRowing;
        case 5:
            return fp::sport::kAlpineSkiing;
        case 6:
            return fp::sport::kMultisport;
        case 9:
            return fp::sport::kSwimming;
        // Types 7 and 8 have no case of their own and end here too.
        default:
            return fp::sport::kGeneric;
    }
}

std::u16string ActivityExportFileName(const std::u16string& name, int64_t localSeconds,
                                      const char16_t* extension) {
    std::u16string base = name.empty() ? u"Activity" : name;
    if (localSeconds != 0) {
        const time_t t = static_cast<time_t>(localSeconds);
        struct tm day = {};
        // The seconds are already in the user's time, so they are split as UTC; a local conversion
        // would shift them a second time and could give the wrong day. 86400 gives 1970-01-02.
        if (gmtime_r(&t, &day)) {
            base += u" " + Digits(day.tm_year + 1900, 4) + u"-" + Digits(day.tm_mon + 1, 2) + u"-" +
                    Digits(day.tm_mday, 2);
        }
    }
    // Runs before the extension is added, so only the name and date are subject to it.
    SanitizeFileName(base);
    return base + u"." + extension;
}

std::vector<std::u16string> ActivityExportPaths(const std::u16string& folder,
                                                const std::vector<std::u16string>& names) {
    std::u16string prefix = folder;
    if (!prefix.empty() && prefix.back() != u'/') prefix += u'/';
    std::vector<std::u16string> paths;
    for (const std::u16string& name : names) {
        const size_t dot = name.rfind(u'.');
        const std::u16string stem = dot == std::u16string::npos ? name : name.substr(0, dot);
        const std::u16string extension = dot == std::u16string::npos ? u"" : name.substr(dot);
        std::u16string path = prefix + name;
        // Tries numbers until the path is new among those already given out, not among files on
        // disk. "a.fit", "a.fit", "a (2).fit" become "a.fit", "a (2).fit", "a (2) (2).fit".
        for (int n = 2; std::find(paths.begin(), paths.end(), path) != paths.end(); ++n)
            path = prefix + stem + u" (" + platform::FromUtf8(std::to_string(n)) + u")" + extension;
        paths.push_back(path);
    }
    return paths;
}

std::u16string ActivityFileNameLines(const std::vector<std::u16string>& paths, size_t count) {
    std::u16string text;
    // A count beyond the list is cut to its length.
    for (size_t i = 0; i < count && i < paths.size(); ++i) {
        const size_t slash = paths[i].rfind(u'/');
        if (i > 0) text += u'\n';
        text += paths[i].substr(slash == std::u16string::npos ? 0 : slash + 1);
    }
    return text;
}

ActivityBatchOutcome WriteActivityFiles(const std::vector<ActivityExportFile>& files,
                                        ActivityFileFormat format, bool course,
                                        const ActivityBatchProgress& progress,
                                        ActivityBatchFailure failure) {
    ActivityBatchOutcome batch;
    ActivityWriteOutcome failed;
    for (size_t i = 0; i < files.size(); ++i) {
        const ActivityExportFile& file = files[i];
        // Asked before the description is made, so a cancel here spares that work.
        if (progress && !progress(i, 0)) {
            batch.last = ActivityWriteCancelled(
                format == ActivityFileFormat::kTcx ? u"TCX" : u"FIT", file.path.c_str());
            batch.each.push_back(batch.last);
            return batch;
        }
        const ActivityDescription activity = file.make ? file.make() : ActivityDescription();
        const ActivityWriteProgress step = [&progress, i](int percent) {
            return !progress || progress(i, percent);
        };
        const char16_t* path = file.path.c_str();
        if (format == ActivityFileFormat::kTcx) {
            batch.last = course ? TcxWriter_WriteCourse(path, activity, step)
                                : TcxWriter_WriteActivity(path, activity, step);
        } else {
            batch.last = course ? FitWriter_WriteCourse(path, activity, step)
                                : FitWriter_WriteActivity(path, activity, step);
        }
        // Added for failures and cancels too, which keeps each[i] the outcome of files[i].
        batch.each.push_back(batch.last);
        if (batch.last.result == kLoggerCancelled) return batch;
        if (batch.last.result != kLoggerDone) {
            if (failure == ActivityBatchFailure::kStop) return batch;
            // Kept aside because the next file overwrites batch.last.
            failed = batch.last;
            continue;
        }
        ++batch.written;
    }
    // Still kLoggerDone if nothing failed. With kGoOn and the second of three files failing,
    // written is 2, each holds 3 and last is the second's outcome.
    if (failed.result != kLoggerDone) batch.last = failed;
    return batch;
}
