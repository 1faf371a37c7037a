/*
 * Turns the outcomes of reading log files into the text shown to the user. ReadFilesReport first
 * asks each outcome whether it is news and stays empty when none is. Otherwise every file gets a
 * sentence on what it is and what was kept, then any damage, then the reader's own messages on
 * lines of their own. The wording comes from localized strings filled in by FormatText, and the
 * helpers return empty text where they have nothing to say, so their results can simply be joined.
 */
#include "logger/commands/read_file_report.h"

#include <iterator>

#include "app/localized_strings.h"
#include "app/resource_ids.h"
#include "logger/files/counted_text.h"
#include "platform/utf16.h"

namespace {

std::u16string Text(uint32_t id) {
    std::u16string text;
    LoadLocalizedString(id, text);
    return text;
}

// What a FIT file of a type that holds no activity is, by its type.
struct FitTypeText {
    int32_t type;
    uint32_t textId;
};

// Types 4, 6 and 8 are missing because NoActivityText returns before the search for them. Several
// types may share one text, as 15, 28 and 32 do.
constexpr FitTypeText kNoActivityTypes[] = {
    {1, kStrFitDeviceFile},      {2, kStrFitSettingsFile},         {3, kStrFitSportFile},
    {5, kStrFitWorkoutFile},     {7, kStrFitScheduleFile},         {9, kStrFitWeightFile},
    {10, kStrFitTotalsFile},     {11, kStrFitGoalsFile},           {14, kStrFitBloodPressureFile},
    {15, kStrFitMonitoringFile}, {20, kStrFitActivitySummaryFile}, {28, kStrFitMonitoringFile},
    {32, kStrFitMonitoringFile}, {34, kStrFitSegmentFile},         {35, kStrFitSegmentListFile},
};

// The file types that hold tracks or places: activity, course, locations.
bool HoldsPoints(int32_t fitType) {
    return fitType == 4 || fitType == 6 || fitType == 8;
}

// What a FIT file of a type that holds no activity is; empty for a file of another type.
std::u16string NoActivityText(int32_t fitType) {
    // A negative type gives no text, which lets FileSentence fall back to its general sentence.
    if (fitType < 0 || HoldsPoints(fitType)) return {};
    for (const FitTypeText& row : kNoActivityTypes) {
        if (row.type == fitType) return Text(row.textId);
    }
    // A type outside the table is named by its number, so type 12 puts "12" into the text.
    return FormatText(kStrFitOtherFile, {DecimalText(fitType)});
}

std::u16string Joined(const std::vector<std::u16string>& parts) {
    std::u16string text;
    for (const std::u16string& part : parts) text += (text.empty() ? u"" : u", ") + part;
    return text;
}

// What was kept of a file read as tracks or points of interest.
std::u16string KeptText(const ReadFileOutcome& o) {
    std::vector<std::u16string> kept;
    // Points are mentioned only together with tracks; points of interest are counted on their own,
    // after a comma when both were kept.
    if (o.tracks > 0) {
        kept.push_back(
            FormatText(kStrTracksOfPoints, {CountText(o.tracks, kStrOneTrack, kStrTracks),
                                            CountText(o.points, kStrOnePoint, kStrPoints)}));
    }
    if (o.pois > 0) kept.push_back(CountText(o.pois, kStrOnePoi, kStrPois));
    return Joined(kept);
}

// What was left out of a course: its records without a position, which no route runs through.
std::u16string LeftOutText(const LogFileNotes& n) {
    if (n.withoutPosition <= 0) return {};
    // The leading space separates this from the sentence it is appended to; WithoutPositionText
    // and DamageText do the same.
    return u' ' + FormatText(kStrLeftOutNoPosition,
                             {CountText(n.withoutPosition, kStrOneRecord, kStrRecords)});
}

// The points of an activity kept without a position, where only some have none: an activity
// of none says so as what it is.
std::u16string WithoutPositionText(const ReadFileOutcome& o) {
    const int64_t without = o.notes.withoutPosition;
    // With 3 of 100 points lacking a position the 3 are told; with 100 of 100 this stays silent.
    if (without <= 0 || without >= o.points) return {};
    return u' ' +
           FormatText(kStrKeptWithoutPosition, {CountText(without, kStrOnePoint, kStrPoints)});
}

// The file's own sentence: what it is, and what was kept.
std::u16string FileSentence(const ReadFileOutcome& o) {
    const LogFileNotes& n = o.notes;
    // The first match wins, so the order matters: a cancelled file, a missing project, a repeated
    // activity and a failed store each have their own sentence, and only what remains is put down
    // to a file that was not read.
    if (o.cancelled) return FormatText(kStrFileCancelled, {o.path});
    if (o.noProject) return FormatText(kStrFileNoProject, {o.path});
    if (!o.sameAs.empty()) return FormatText(kStrFileSameActivity, {o.path, o.sameAs});
    if (o.result == kLoggerTrackFailed) return FormatText(kStrFileNotStored, {o.path});
    if (!o.Read()) return FormatText(kStrFileNotRead, {o.path});
    // A course is told by its routes, ahead of the test for tracks and points of interest.
    if (!o.routes.empty()) {
        std::vector<std::u16string> routes;
        for (const std::u16string& name : o.routes)
            routes.push_back(FormatText(kStrCourseRoute, {name}));
        return FormatText(kStrFileCourse,
                          {o.path, Joined(routes), CountText(o.places, kStrOnePlace, kStrPlaces)}) +
               LeftOutText(n);
    }
    if (o.tracks > 0 || o.pois > 0) {
        // The test for points keeps a file with only points of interest, where both counts can be
        // 0, from passing as an activity without positions.
        const bool noPositions = o.points > 0 && n.withoutPosition >= o.points;
        // The format is decided before the positions: a GPX file stays a track log even if none of
        // its points has a position.
        const uint32_t kind = n.fitFileType == 8            ? kStrKindLocations
                              : n.kind == LogFileKind::kGpx ? kStrKindTrackLog
                              : noPositions                 ? kStrKindActivityNoPositions
                                                            : kStrKindActivity;
        return FormatText(kStrFileKept, {o.path, Text(kind), KeptText(o)}) + WithoutPositionText(o);
    }
    // Reached only when the file was read but nothing was kept; its type may explain why.
    const std::u16string noActivity = NoActivityText(n.fitFileType);
    if (!noActivity.empty()) return FormatText(kStrFileNoActivity, {o.path, noActivity});
    return FormatText(kStrFileNothingKept, {o.path});
}

// What the file met that was kept despite it.
std::u16string DamageText(const ReadFileOutcome& o) {
    // For an unread file the first sentence has said it all. The notes below can add up, and a
    // line or byte of 0 means there is nothing to tell.
    if (!o.Read()) return {};
    const LogFileNotes& n = o.notes;
    std::u16string text;
    if (n.crcMismatch) text += u' ' + Text(kStrFileCrcKept);
    if (n.endedEarlyAtLine > 0)
        text += u' ' + FormatText(kStrFileEndsAtLine, {DecimalText(n.endedEarlyAtLine)});
    if (n.damagedAtLine > 0)
        text += u' ' + FormatText(kStrFileDamagedAtLine, {DecimalText(n.damagedAtLine)});
    if (n.endedEarlyAtByte > 0)
        text += u' ' + FormatText(kStrFileEndsAtByte, {DecimalText(n.endedEarlyAtByte)});
    return text;
}

}  // namespace

bool ReadFileOutcome::IsNews() const {
    // A file is no news only if all of this holds: read and stored without trouble, tracks kept,
    // no course, no point lacking a position, no message. A file holding just points of interest
    // is therefore news.
    return !(Read() && result == kLoggerDone && routes.empty() && tracks > 0 &&
             notes.withoutPosition == 0 && !IsTrouble() && notes.messages.empty());
}

bool ReadFileOutcome::IsTrouble() const {
    return !Read() || notes.crcMismatch || notes.damaged || notes.endedEarlyAtLine > 0 ||
           notes.damagedAtLine > 0 || notes.endedEarlyAtByte > 0;
}

std::u16string FormatText(uint32_t id, const std::vector<std::u16string>& arguments) {
    const std::u16string format = Text(id);
    std::u16string text;
    for (size_t i = 0; i < format.size(); ++i) {
        // The zero after the last character keeps a closing % from reading past the end; such a %
        // is copied as it is.
        const char16_t next = i + 1 < format.size() ? format[i + 1] : u'\0';
        if (format[i] == u'%' && next >= u'1' && next <= u'9') {
            // %1 is the first argument, so %2 takes index 1, and a translation may put them in any
            // order. A number without an argument vanishes from the text. Only one digit is read:
            // %10 is %1 followed by a 0. Inserted text is not searched again, so a path containing
            // %1 stays intact.
            const size_t index = static_cast<size_t>(next - u'1');
            if (index < arguments.size()) text += arguments[index];
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

std::u16string CountText(int64_t count, uint32_t oneId, uint32_t manyId) {
    // Only 1 takes the singular text; 0 uses the plural one.
    return FormatText(count == 1 ? oneId : manyId, {DecimalText(count)});
}

std::u16string ReadFileOutcome_Text(const ReadFileOutcome& outcome) {
    std::u16string text = FileSentence(outcome) + DamageText(outcome);
    for (const std::u16string& said : outcome.notes.messages) text += u"\n" + said;
    return text;
}

std::u16string ReadFilesReport(const std::vector<ReadFileOutcome>& outcomes) {
    bool news = false;
    // One file with news brings the whole report, in which the uneventful files are listed too. An
    // empty list gives an empty text.
    for (const ReadFileOutcome& outcome : outcomes) news = news || outcome.IsNews();
    if (!news) return {};
    std::u16string text = Text(kStrReadFilesHeading);
    for (const ReadFileOutcome& outcome : outcomes) text += u"\n" + ReadFileOutcome_Text(outcome);
    return text;
}
