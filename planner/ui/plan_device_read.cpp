#include "planner/ui/plan_device_read.h"

#include <QDialog>
#include <string>

#include "base/ui/progress_runner.h"
#include "logger/import/points_to_project.h"
#include "logger/link/logger_device_info.h"
#include "logger/points/log_point.h"
#include "logger/session/logger_session.h"
#include "logger/ui/dlg_read_log_from_file.h"
#include "logger/ui/dlg_track_list.h"
#include "planner/plan_exchange.h"
#include "planner/plan_model.h"
#include "planner/ui/planner_texts.h"
#include "store/projects/project_manager.h"

namespace {

// Minutes without a fix that split a downloaded log into tracks.
constexpr int32_t kSplitMinutes = 60;

std::u16string Text(const char* text) {
    return QString::fromUtf8(text).toStdU16String();
}

// The progress dialog of a device read, not yet shown.
void SetUpProgress(quvoProgress_C& progress) {
    const std::u16string connecting = Text(plannertext::kConnectingGps);
    progress.SetTitle(connecting.c_str());
    progress.SetCancelText(Text(plannertext::kCancel).c_str());
    progress.SetText(1, connecting.c_str());
    progress.SetPos(0, 100);
}

// What the session reports goes to line 2 and the bar; Cancel stops the session.
bool ReadDeviceProgress(int position, void* userData, int, int64_t, int64_t) {
    auto* progress = static_cast<quvoProgress_C*>(userData);
    progress->SetText(2, Text(plannertext::kConnectingDevice).c_str());
    progress->SetPos(position);
    return !progress->IsCancelled();
}

// The device's answer once the user had a say: a cancelled read is no failure to report.
int Answer(int code) {
    return code == kLoggerCancelled ? kPlanReadDeclined : code;
}

}  // namespace

ReadLogDialogStyle PlannerReadLogStyle() {
    ReadLogDialogStyle style;
    style.caption = QString::fromUtf8(plannertext::kReadLogFromFiles);
    style.dir = QString::fromUtf8(plannertext::kDir);
    style.fileName = QString::fromUtf8(plannertext::kFileName);
    style.distance = QString::fromUtf8(plannertext::kDistanceColumn);
    style.selectFolder = QString::fromUtf8(plannertext::kSelectFolder);
    style.ok = QString::fromUtf8(plannertext::kOk);
    style.cancel = QString::fromUtf8(plannertext::kCancel);
    style.date = QString::fromUtf8(plannertext::kDateColumn);
    style.note = QString::fromUtf8(plannertext::kNoteColumn);
    style.course = QString::fromUtf8(plannertext::kCourseNote);
    style.readBefore = QString::fromUtf8(plannertext::kReadBeforeNote);
    style.ticked = QString::fromUtf8(plannertext::kFilesTicked);
    style.oneTicked = QString::fromUtf8(plannertext::kFileTicked);
    style.dating = QString::fromUtf8(plannertext::kFilesDating);
    style.askOverMany = false;
    // The planner reads a device for its plans: a course is one.
    style.tickCourses = true;
    return style;
}

int PlanReadFromDevice(QWidget* owner, CPlanProject* plan, bool autoScan, int port,
                       std::vector<CPlanRoute*>& routes) {
    CProjectMgr& projects = CProjectMgr::g_PrjMgr();
    wivProjectDB* db = projects.GetActiveDB();
    wivType_C* routeType = db ? PlanModel_GetRouteType() : nullptr;
    wivObjList lines;
    wivObjList pois;

    quvoProgress_C progress;
    SetUpProgress(progress);
    LoggerSession session;
    session.Init(autoScan ? 1 : 0, port, ReadDeviceProgress, &progress);
    int count = 0;
    TrackIndexEntry* index = nullptr;
    int code = session.ReadTrackIndex(count, index);
    if (code == kLoggerNoData || code == kLoggerCancelled) return Answer(code);
    if (code == kLoggerDone) {
        std::vector<TrackIndexEntry> entries(index, index + count);
        CDlgTrackList dialog(entries, owner, PlannerReadLogStyle());
        if (dialog.exec() != QDialog::Accepted) return kPlanReadDeclined;
        progress.Start();
        LogPointBuf_C points(false);
        code = session.DownloadSelectedTracks(count, entries.data(), points);
        if (code == kLoggerDone && routeType) {
            code =
                LoggerPointsToProjectDefault(db, routeType, points, lines, nullptr, nullptr, false);
        }
    } else if (code == kLoggerNotOffered && routeType) {
        // A logger that keeps no track index gives its whole log. A logger that failed to give
        // its index keeps that failure as the answer.
        progress.Start();
        LoggerDeviceInfo info;
        const std::u16string folder = projects.GetActiveProjectPath();
        code = session.DownloadToFile(db, routeType, lines, kSplitMinutes, &info, folder.c_str());
    }
    if (code == kLoggerNoData || code == kLoggerCancelled) return Answer(code);

    if (code != kLoggerDone) {
        // A logger that answered and failed is told as it is: its files would not be read.
        if (code != kLoggerNoPort && code != kLoggerNoLogger) return code;
        // No logger came over the link: the logs the device left on a drive.
        progress.Close();
        CDlgReadLogFromFile dialog(CDlgReadLogFromFile::kRead, QString(), owner,
                                   PlannerReadLogStyle());
        if (dialog.exec() != QDialog::Accepted || dialog.CheckedFiles().empty())
            return kPlanReadDeclined;
        quvoProgress_C reading;
        SetUpProgress(reading);
        reading.Start();
        const std::vector<std::u16string>& files = dialog.CheckedFiles();
        for (size_t i = 0; i < files.size(); ++i) {
            // Cancel keeps what was read so far.
            if (!ReadDeviceProgress(static_cast<int>(i * 100 / files.size()), &reading, 0, 0, 0))
                break;
            wivObjList fileLines;
            wivObjList filePois;
            if (PlanModel_ReadGpxFile(files[i], fileLines, filePois) != kLoggerDone) continue;
            while (wivObject_C* line = fileLines.RemoveHead()) lines.AddTail(line);
            while (wivObject_C* poi = filePois.RemoveHead()) pois.AddTail(poi);
        }
        reading.SetPos(100);
    }
    if (plan) PlanModel_AddDeviceData(plan, lines, pois, routes);
    return kLoggerDone;
}
