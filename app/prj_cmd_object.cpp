/*
 * Runs the project commands, called from program code or by name with JSON arguments. For a named
 * command, a table row leads to an entry function that unpacks the arguments and calls the
 * matching prjCmdObj_C method. That method clears its static record, logs the command, lets the
 * document, the exporters, the photo library or the application do the work, and turns the outcome
 * into the record. Logging comes before the work, so a command that fails has been logged too. The
 * returned pointer is to a static record, which the next call of the same command overwrites.
 */
#include "app/prj_cmd_object.h"

#include <iterator>

#include "app/app_link.h"
#include "app/cmd_arg_reader.h"
#include "app/cmd_json_lists.h"
#include "app/debug_dump_file.h"
#include "app/localized_strings.h"
#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/photo_library_link.h"
#include "app/prj_document.h"
#include "app/progress_runner.h"
#include "app/resource_ids.h"
#include "store/exchange/gpx_export.h"
#include "store/exchange/kml_export.h"
#include "store/exchange/track_text_exports.h"
#include "store/projects/prj_message.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"

namespace {

// The GPX variant of the tracker's exports: a track point's speed, temperature, heart rate
// and cadence in its extensions.
constexpr int kTrackerGpxVariant = 2;

void Trace(const char16_t* text) {
    CDebugDumpFile::Instance().WriteLine(text);
}

std::u16string Text(uint32_t id) {
    std::u16string text;
    LoadLocalizedMessage(id, text);
    return text;
}

// The message with its "%s" replaced by the argument, taken as it is.
std::u16string Format(uint32_t id, const std::u16string& argument) {
    std::u16string text = Text(id);
    // Only the first "%s" is replaced: "Open %s" has it at 5, so two characters from there give
    // way to the argument, as in "Open a.kml". A message without it comes back unchanged and the
    // argument is dropped.
    const size_t at = text.find(u"%s");
    return at == std::u16string::npos ? text : text.replace(at, 2, argument);
}

quvoJsonValue_C* JsonText(const std::u16string& text) {
    return new quvoJsonValue_C(text);
}

// Records the command with its one text argument.
void RecordWithText(const char16_t* command, const char16_t* key, const std::u16string& value) {
    quvoJsonValue_C args;
    args.SetObject();
    args.ObjectAdd(key, JsonText(value));
    cmdRegistry_C::Instance().LogCommand(command, args);
}

// The exit command's result: status 1 and the exit code as a JSON integer.
void FinishWithExitCode(cmdResult_S& result, int code) {
    // The records passed in are static and used again, so an earlier exit code is cleared before
    // "return" is added.
    result.Clear();
    result.status = kCmdSuccess;
    result.value.SetObject();
    result.value.ObjectAdd(u"return", new quvoJsonValue_C(static_cast<int32_t>(code)));
}

// Finishes the record by the outcome and stores it as the last result.
cmdResult_S* Report(cmdResult_S& result, bool done) {
    // SetResult is handed the record's status and value, so Finish has to run first.
    result.Finish(done);
    cmdRegistry_C::Instance().SetResult(result.status, result.value);
    return &result;
}

// Any answer but yes counts as no, so an export that asks here still goes on, only unsimplified.
bool AskYes(uint32_t question) {
    return PrjMessageBox(Text(question), kPrjMessageYesNo) == kPrjAnswerYes;
}

// Picks the exporter by an exact match on format: "gpx" is known, "GPX" is not and gives false.
// With no open project it answers false before any question is asked. Only GPX and KML ask about
// simplifying, and both are handed an empty placemark list because this command exports tracks
// alone.
bool WriteTracks(const std::u16string& format, const std::u16string& path,
                 const std::vector<wivLine_C*>& lines) {
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    if (!db) return false;
    wivObjList list;
    for (wivLine_C* line : lines) list.AddTail(line);
    const wivObjList noPlacemarks;
    if (format == u"gpx") {
        GpxExportOptions options;
        options.variant = kTrackerGpxVariant;
        options.simplified = AskYes(kStrAskSimplifyGpx);
        return ExportTracksGpx(path.c_str(), list, noPlacemarks, options);
    }
    if (format == u"nmea") return ExportTracksNmea(db, path.c_str(), list);
    if (format == u"kml") {
        const bool simplified = AskYes(kStrAskSimplifyKml);
        return ExportTracksKml(db, path.c_str(), list, noPlacemarks, false, simplified);
    }
    if (format == u"csv") {
        // Local time is UTC plus the offset; the photo library keeps it the other way round.
        PhotoLibraryLink_A* photos = GetPhotoLibraryLink();
        // A library offset of -7200 seconds is passed on as 7200, which puts 10:00 UTC at 12:00
        // local time; without a library 0 is passed, so local time equals UTC.
        return ExportTracksCsv(db, path.c_str(), list, photos ? -photos->GetSecondOffset() : 0);
    }
    return false;
}

void WriteMapPage() {
    if (MainWndLink_A* wnd = GetMainWndIfCreated()) wnd->WriteMapPage();
}

// Passes true so that the command is logged. The map page is written after the project change, and
// after a failure too, since the result is not checked.
cmdResult_S* NewProjectEntry(const quvoJsonValue_C& args) {
    cmdResult_S* result =
        prjCmdObj_C::Instance()->NewProject(cmdArgReader_C(&args).String(u"projectName"), true);
    WriteMapPage();
    return result;
}

cmdResult_S* OpenProjectEntry(const quvoJsonValue_C& args) {
    cmdResult_S* result =
        prjCmdObj_C::Instance()->OpenProject(cmdArgReader_C(&args).String(u"projectFileName"));
    WriteMapPage();
    return result;
}

cmdResult_S* SaveProjectEntry(const quvoJsonValue_C&) {
    return prjCmdObj_C::Instance()->SaveProject();
}

cmdResult_S* SaveProjectAsEntry(const quvoJsonValue_C& args) {
    return prjCmdObj_C::Instance()->SaveProjectAs(cmdArgReader_C(&args).String(u"projectName"));
}

cmdResult_S* ExportProjectEntry(const quvoJsonValue_C& args) {
    const cmdArgReader_C reader(&args);
    return prjCmdObj_C::Instance()->ExportProject(reader.String(u"projectName"),
                                                  reader.String(u"exportFileName"));
}

// The id list becomes track objects here; ExportTrack turns them back into ids for the log, under
// the same keys that are read here.
cmdResult_S* ExportTrackEntry(const quvoJsonValue_C& args) {
    const cmdArgReader_C reader(&args);
    return prjCmdObj_C::Instance()->ExportTrack(reader.String(u"ext"),
                                                reader.String(u"exportFileName"),
                                                cmdLinesOf(reader.Array(u"exportTrackIdList")));
}

cmdResult_S* ViewInGoogleEarthEntry(const quvoJsonValue_C&) {
    return prjCmdObj_C::Instance()->ViewInGoogleEarth();
}

cmdResult_S* ExportKmzEntry(const quvoJsonValue_C& args) {
    return prjCmdObj_C::Instance()->ExportKMZ(cmdArgReader_C(&args).String(u"kmzFile"));
}

// ExitProg answers a plain number, so the record for the table's caller is built here from that
// code; the record inside ExitProg goes to the registry.
cmdResult_S* ExitProgEntry(const quvoJsonValue_C&) {
    static cmdResult_S result;
    FinishWithExitCode(result, prjCmdObj_C::Instance()->ExitProg());
    return &result;
}

// The names, and the argument keys the entries read, must stay equal to those the methods log, so
// that a logged command can be run again with its own arguments.
const cmdTableRow_S g_prjCmdTable[] = {
    {u"newProject", NewProjectEntry},
    {u"openProject", OpenProjectEntry},
    {u"saveProject", SaveProjectEntry},
    {u"saveProjectAs", SaveProjectAsEntry},
    {u"exportProject", ExportProjectEntry},
    {u"exportTrack", ExportTrackEntry},
    {u"viewInGoogleEarth", ViewInGoogleEarthEntry},
    {u"exportKMZ", ExportKmzEntry},
    {u"exitProg", ExitProgEntry},
};

bool g_registered = false;

}  // namespace

prjCmdObj_C* prjCmdObj_C::Instance() {
    static prjCmdObj_C object;
    return &object;
}

void prjCmdObj_C::RegisterCmdTable() {
    // The count is taken from the table itself, so a new row needs no change here.
    RegisterOnce(g_registered, static_cast<int>(std::size(g_prjCmdTable)), g_prjCmdTable);
}

// With record false the command stays out of the log, which suits a project the program makes by
// itself. Without a document the command fails.
cmdResult_S* prjCmdObj_C::NewProject(const std::u16string& name, bool record) {
    static cmdResult_S result;
    result.Clear();
    if (record) RecordWithText(u"newProject", u"projectName", name);
    prjDocument_A* document = GetPrjDocument();
    // The two trace lines bracket the document's call, so a dump that ends with the first one
    // shows that the creation did not return.
    Trace(u">>start pDoc->NewProject\n");
    const bool done = document && document->NewProject(name, u"", true);
    Trace(u">>end pDoc->NewProject\n");
    result.Finish(done);
    return &result;
}

cmdResult_S* prjCmdObj_C::OpenProject(const std::u16string& path) {
    static cmdResult_S result;
    result.Clear();
    RecordWithText(u"openProject", u"projectFileName", path);
    prjDocument_A* document = GetPrjDocument();
    // A file that gave no project leaves the active one as it is: there is nothing to open. A
    // different project of the file's name is replaced only when the user says so. Either way
    // the active project's unsaved changes are asked about first: replacing a project of the
    // file's name closes it, and its changes with it.
    const bool opened = document && document->AfterSaveQuestion([document, &path] {
        // The import yields the project's name in the workspace, and OpenProject needs that name,
        // not the path. An empty name gives false before OpenProject is reached. The path is
        // captured by reference, so this function must run before the command returns.
        const std::u16string name = document->ImportProjectArchive(path, 1);
        return !name.empty() && document->OpenProject(name);
    });
    return Report(result, opened);
}

cmdResult_S* prjCmdObj_C::SaveProject() {
    static cmdResult_S result;
    result.Clear();
    cmdRegistry_C::Instance().LogCommand(u"saveProject", quvoJsonValue_C());
    prjDocument_A* document = GetPrjDocument();
    return Report(result, document && document->SaveProject());
}

cmdResult_S* prjCmdObj_C::SaveProjectAs(const std::u16string& name) {
    static cmdResult_S result;
    result.Clear();
    RecordWithText(u"saveProjectAs", u"projectName", name);
    prjDocument_A* document = GetPrjDocument();
    return Report(result, document && document->SaveProjectAs(name));
}

cmdResult_S* prjCmdObj_C::ExportProject(const std::u16string& name, const std::u16string& path) {
    static cmdResult_S result;
    result.Clear();
    quvoJsonValue_C args;
    args.SetObject();
    args.ObjectAdd(u"projectName", JsonText(name));
    args.ObjectAdd(u"exportFileName", JsonText(path));
    cmdRegistry_C& registry = cmdRegistry_C::Instance();
    registry.LogCommand(u"exportProject", args);
    prjDocument_A* document = GetPrjDocument();
    // A missing document counts as kFailed, so it is reported as a failure and not as the user's
    // choice.
    const prjOutcome outcome = document ? document->ExportProject(name, path) : prjOutcome::kFailed;
    // A declined export is neither done nor failed, so Finish is skipped and the record stays as
    // Clear left it. It is still stored, or the registry would go on holding the previous
    // command's result.
    if (outcome == prjOutcome::kDeclined) {
        registry.SetResult(result.status, result.value);
        return &result;
    }
    return Report(result, outcome == prjOutcome::kDone);
}

cmdResult_S* prjCmdObj_C::ExportTrack(const std::u16string& format, const std::u16string& path,
                                      const std::vector<wivLine_C*>& lines) {
    static cmdResult_S result;
    result.Clear();
    quvoJsonValue_C args;
    args.SetObject();
    args.ObjectAdd(u"ext", JsonText(format));
    args.ObjectAdd(u"exportFileName", JsonText(path));
    args.ObjectAdd(u"exportTrackIdList", cmdJsonLineIds(lines));
    cmdRegistry_C::Instance().LogCommand(u"exportTrack", args);
    const bool done = WriteTracks(format, path, lines);
    // One message covers the different failures: no open project, an unknown format, or an
    // exporter that answered false.
    if (!done) PrjMessageBox(Text(kStrFailedExportTracks), kPrjMessageError);
    return Report(result, done);
}

cmdResult_S* prjCmdObj_C::ViewInGoogleEarth() {
    static cmdResult_S result;
    result.Clear();
    cmdRegistry_C::Instance().LogCommand(u"viewInGoogleEarth", quvoJsonValue_C());
    PhotoLibraryLink_A* photos = GetPhotoLibraryLink();
    std::u16string notOpened;
    // A failure takes one of three forms: a name in notOpened means the file is there but was not
    // opened, an empty notOpened means it was not written, and without a photo library no message
    // appears, only the failed result.
    const bool shown = photos && photos->ViewInGoogleEarth(Opt_GetMaxKMZPhotoSize(), &notOpened);
    // Said, as the statistics export says it for spreadsheets: the user can still open the file.
    if (!shown && !notOpened.empty()) {
        PrjMessageBox(Format(kStrKmlFileNotOpened, notOpened), kPrjMessageError);
    } else if (!shown && photos) {
        PrjMessageBox(Text(kStrKmlFileNotWritten), kPrjMessageError);
    }
    return Report(result, shown);
}

cmdResult_S* prjCmdObj_C::ExportKMZ(const std::u16string& path) {
    static cmdResult_S result;
    result.Clear();
    RecordWithText(u"exportKMZ", u"kmzFile", path);
    // The dialog object must outlive ExportKmz, which gets its address for the callback. Once
    // Cancel is pressed the callback answers false, asking the export to stop. The destructor
    // closes the dialog when the method returns, after the result is stored.
    cmdProgress_C progress(Text(kStrGeneratingKmz), Text(kStrCancel));
    PhotoLibraryLink_A* photos = GetPhotoLibraryLink();
    const bool done = photos && photos->ExportKmz(path, Opt_GetMaxKMZPhotoSize(),
                                                  cmdProgress_C::Report, &progress);
    return Report(result, done);
}

int prjCmdObj_C::ExitProg() {
    static cmdResult_S result;
    result.Clear();
    cmdRegistry_C& registry = cmdRegistry_C::Instance();
    registry.LogCommand(u"exitProg", quvoJsonValue_C());
    AppLink_A* app = GetAppLink();
    // The code comes from the application's exit steps: a 3 from ShutDown is stored as "return": 3
    // and answered as 3. Without an application it is 0.
    const int code = app ? app->ShutDown() : 0;
    // The program ends here: no later line of a script that is playing may run.
    registry.StopScript();
    FinishWithExitCode(result, code);
    registry.SetResult(result.status, result.value);
    return code;
}

// Deleting goes straight to the document: it is not logged and leaves the registry's last result
// alone. No document gives false.
bool prjCmdObj_C::DeleteProject(const std::u16string& name) {
    prjDocument_A* document = GetPrjDocument();
    return document && document->DeleteProject(name);
}

// An empty name means nothing was imported, also when there is no document, so one check is enough
// for the caller.
std::u16string prjCmdObj_C::ImportProjectArchive(const std::u16string& path, int32_t flag) {
    prjDocument_A* document = GetPrjDocument();
    return document ? document->ImportProjectArchive(path, flag) : u"";
}
