#include "sport/ui/export_track_report_dlg.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>
#include <vector>

#include "app/main_wnd_link.h"
#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/tab_page_wnds.h"
#include "app/ui/ui_prompts.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "base/x_message_box_params.h"
#include "panels/ui/track_texts.h"
#include "sport/activity/activity_lap_rows.h"
#include "sport/figures/training_texts.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_track.h"
#include "sport/reports/rtf_report.h"
#include "store/objects/line.h"
#include "store/projects/project_db.h"
#include "store/ui/window_bitmap.h"
#include "store/values/time_value.h"
#include "store/values/track_profile.h"
#include "webmap/ui/google_map_html_ctrl.h"

namespace {

constexpr int64_t kSecond = 10000000;  // file-time units
// The picture cell's twips per map pixel, in tenths.
constexpr int64_t kPictureCellTenths = 133;
constexpr int32_t kPictureScale = 50;
constexpr int32_t kLabelEdge = 2000;
constexpr int32_t kValueEdge = 6000;
constexpr int32_t kTitleSpaceAfter = 360;
// Colour indexes of the report's colour table.
constexpr int32_t kSilver = 2;
constexpr int32_t kWhite = 3;

constexpr uint32_t kCaptions[] = {kStrTrackName,      kStrStartTime,     kStrEndTime,
                                  kStrReportDuration, kStrTotalDistance, kStrTotalWayPoint};

int64_t FileTime(uint32_t high, uint32_t low) {
    wivTime time;
    time.high = high;
    time.low = low;
    return static_cast<int64_t>(time.Get());
}

// The line's start time and the time of its last logged point; false when it lacks either.
bool LineSpan(const wivLine_C* line, int64_t* start, int64_t* end) {
    uint32_t high = 0;
    uint32_t low = 0;
    if (!line || !wivLine_GetStartTime(line, &high, &low)) return false;
    *start = FileTime(high, low);
    if (!wivLine_GetLastLogData(line, &high, &low)) return false;
    *end = FileTime(high, low);
    return true;
}

// The six texts of the line; the duration as the report writes it (empty without times).
struct TrackValues {
    std::u16string texts[CExportTrackPropGridWnd::kRowCount];
    bool hasSpan = false;
    int64_t duration = 0;
};

TrackValues ValuesOf(wivLine_C* line) {
    TrackValues values;
    if (!line) return values;
    const char16_t* name = wivLine_GetName(line);
    values.texts[CExportTrackPropGridWnd::kName] = name ? name : u"";
    values.texts[CExportTrackPropGridWnd::kStart] = TrackStartText(line).toStdU16String();
    values.texts[CExportTrackPropGridWnd::kEnd] = TrackEndText(line).toStdU16String();
    int64_t start = 0;
    int64_t end = 0;
    values.hasSpan = LineSpan(line, &start, &end);
    if (values.hasSpan) {
        values.duration = end - start;
        FormatDuration(values.duration, &values.texts[CExportTrackPropGridWnd::kDuration]);
    }
    values.texts[CExportTrackPropGridWnd::kDistance] = TrackLengthText(line).toStdU16String();
    values.texts[CExportTrackPropGridWnd::kWayPoints] =
        QString::number(wivLine_CountWayPoints(line)).toStdU16String();
    return values;
}

void SetCellBackground(CRtfReport& rtf, int32_t colour) {
    rtf.CellFormat().shading = true;
    rtf.CellFormat().pattern = 0;
    rtf.CellFormat().background = colour;
}

// A row of cells, the first on silver as the labels are, each reaching to its edge.
void WriteRow(CRtfReport& rtf, const std::vector<std::u16string>& cells,
              const std::vector<int32_t>& edges) {
    rtf.StartRow();
    for (size_t i = 0; i < cells.size() && i < edges.size(); ++i) {
        SetCellBackground(rtf, i == 0 ? kSilver : kWhite);
        rtf.StartCell(edges[i]);
        rtf.WriteParagraph(cells[i], false);
        rtf.EndCell();
    }
    rtf.EndRow();
}

// A heading of the report's own, in a section of its own.
void WriteHeading(CRtfReport& rtf, uint32_t id) {
    rtf.StartSection();
    rtf.ParagraphFormat() = RtfParagraphFormat{0, 120, true};
    rtf.WriteParagraph(training_texts::Label(id), true);
    rtf.ParagraphFormat() = RtfParagraphFormat{};
}

// The laps of the line's activity (activity_lap_rows.h) under their heading, in small print to
// fit the page: a row a lap of our figures, and under it a row of its device's where it gave
// any; nothing for a line that is no activity or whose device gave no laps.
void WriteLaps(CRtfReport& rtf, wivLine_C* line) {
    CSportTrack* activity = line ? CSportDB::Instance().GetSportTrackOfLine(line) : nullptr;
    const std::vector<SportLapRow> laps =
        activity ? SportLapRowsOf(*activity) : std::vector<SportLapRow>();
    if (laps.empty()) return;
    static constexpr int32_t kFigures[] = {
        kLapFigureElapsed,      kLapFigureTimer,        kLapFigureDistance,   kLapFigureAvgSpeed,
        kLapFigureAvgHeartRate, kLapFigureMaxHeartRate, kLapFigureAvgCadence, kLapFigureAvgPower,
        kLapFigureAscent,       kLapFigureCalories,
    };
    // The lap and its start, then the figures, across the page's 9,638 twips.
    std::vector<int32_t> edges = {900, 1700};
    for (size_t i = 0; i < std::size(kFigures); ++i) edges.push_back(edges.back() + 790);
    WriteHeading(rtf, kStrLapsSheet);
    rtf.ParagraphFormat().fontSize = 16;
    std::vector<std::u16string> cells = {training_texts::Label(kStrLapNumber),
                                         training_texts::Label(kStrStartTime)};
    for (int32_t figure : kFigures) cells.push_back(SportLapFigureCaption(figure));
    WriteRow(rtf, cells, edges);
    for (const SportLapRow& lap : laps) {
        const std::u16string number = training_texts::Printed("%.0f", lap.number);
        cells = {number, lap.start};
        bool given = false;
        for (int32_t figure : kFigures) cells.push_back(lap.ours[figure]);
        WriteRow(rtf, cells, edges);
        cells = {training_texts::Formatted(kStrDeviceColumn, number), u""};
        for (int32_t figure : kFigures) {
            cells.push_back(lap.device[figure]);
            given = given || !lap.device[figure].empty();
        }
        if (given) WriteRow(rtf, cells, edges);
    }
    rtf.ParagraphFormat() = RtfParagraphFormat{};
}

// The effort of the line's activity: its figures, its best efforts and the time in its zones
// with their bounds (a run's or a swim's pace zones too), under headings; nothing for a line that
// is no activity or whose activity has neither power, heart-rate nor pace figures.
void WriteEffort(CRtfReport& rtf, wivLine_C* line) {
    // The sport store itself: the figures are its activity's own.
    CSportTrack* activity = line ? CSportDB::Instance().GetSportTrackOfLine(line) : nullptr;
    if (!activity) return;
    const ActivityEffort& effort = activity->GetEffort();
    // An outing without power or a heart-rate load has no effort to tell.
    if (!effort.hasPower && effort.heartRateLoad <= 0 && effort.heartRateZones.empty() &&
        effort.paceZones.empty())
        return;
    WriteHeading(rtf, kStrPowerTab);
    for (const training_texts::NamedValue& figure : training_texts::EffortFigures(effort))
        WriteRow(rtf, {figure.name, figure.value}, {kLabelEdge + 1500, kValueEdge});
    const bool run = activity->GetSportType() == CSportObj::Running;
    const auto bests = training_texts::ActivityBestRows(effort, run);
    if (!bests.empty()) {
        WriteHeading(rtf, kStrBestEfforts);
        for (const training_texts::NamedValue& best : bests)
            WriteRow(rtf, {best.name, best.value}, {kLabelEdge + 1500, kValueEdge});
    }
    const struct {
        uint32_t title;
        std::vector<training_texts::ZoneRow> rows;
    } tables[] = {{kStrPowerZones, training_texts::PowerZoneRows(effort)},
                  {kStrHeartRateZonesOfThreshold, training_texts::HeartRateZoneRows(effort)},
                  {kStrPaceZones, training_texts::PaceZoneRows(
                                      effort, activity->GetSportType() == CSportObj::Swimming)}};
    for (const auto& table : tables) {
        if (table.rows.empty()) continue;
        WriteHeading(rtf, table.title);
        for (const training_texts::ZoneRow& zone : table.rows)
            WriteRow(rtf, {zone.name, zone.range, zone.time, zone.share},
                     {kLabelEdge, kLabelEdge + 2200, kLabelEdge + 3700, kValueEdge + 1000});
    }
}

// The folder part of the path, ending in '/'.
std::u16string FolderOf(const QString& path) {
    QString folder = QFileInfo(path).absolutePath();
    if (!folder.endsWith('/')) folder += '/';
    return folder.toStdU16String();
}

}  // namespace

// --- Value grid --------------------------------------------------------------------------------

CExportTrackPropGridWnd::CExportTrackPropGridWnd(QWidget* parent)
    : PropGridWnd({std::begin(kCaptions), std::end(kCaptions)}, parent) {
    setObjectName(IdName(kCtlReportPropGrid));
}

void CExportTrackPropGridWnd::Fill(wivLine_C* line) {
    CWaitCursor wait;
    m_line = line;
    ClearValues();
    if (!line) return;
    TrackValues values = ValuesOf(line);
    // The grid shows the duration in whole seconds, and 0 without times.
    FormatDuration(values.hasSpan ? values.duration / kSecond * kSecond : 0,
                   &values.texts[kDuration]);
    for (int row = 0; row < kRowCount; ++row) SetValue(row, values.texts[row]);
}

bool CExportTrackPropGridWnd::WriteReport(const std::u16string& reportPath,
                                          const std::u16string& picturePath, int mapWidth) {
    CRtfReport& rtf = CRtfReport::Instance();
    if (rtf.Open(reportPath.c_str()) != kRtfOk) {
        rtf.Close();
        return false;
    }
    rtf.RowFormat().alignment = 0;
    RtfCellFormat& cell = rtf.CellFormat();
    cell.verticalAlignment = 1;
    cell.textDirection = 0;
    cell.bottom = RtfBorder{true, 0, 5, 0, 0};
    cell.left = RtfBorder{true, 0, 5, 0, 0};
    cell.right = RtfBorder{true, 0, 30, 0, 0};
    cell.top = RtfBorder{true, 0, 5, 0, 0};
    SetCellBackground(rtf, 0);

    // The title is English in every language.
    rtf.ParagraphFormat() = RtfParagraphFormat{0, kTitleSpaceAfter, true};
    rtf.WriteParagraph(u"Track Report", false);
    rtf.ParagraphFormat() = RtfParagraphFormat{};

    rtf.StartSection();
    rtf.StartRow();
    SetCellBackground(rtf, kWhite);
    rtf.StartCell(static_cast<int32_t>(int64_t{mapWidth} * kPictureCellTenths / 10));
    // No picture, or one that cannot be read, leaves its cell empty.
    if (!picturePath.empty()) rtf.InsertPicture(picturePath.c_str(), kPictureScale, kPictureScale);
    rtf.EndCell();
    rtf.EndRow();

    rtf.StartSection();
    const TrackValues values = ValuesOf(m_line);
    for (int row = 0; row < kRowCount; ++row) {
        rtf.StartRow();
        SetCellBackground(rtf, kSilver);
        rtf.StartCell(kLabelEdge);
        rtf.WriteParagraph(LocalizedText(kCaptions[row]).toStdU16String(), row == 0);
        rtf.EndCell();
        SetCellBackground(rtf, kWhite);
        rtf.StartCell(kValueEdge);
        rtf.WriteParagraph(values.texts[row], false);
        rtf.EndCell();
        rtf.EndRow();
    }
    WriteEffort(rtf, m_line);
    WriteLaps(rtf, m_line);
    return rtf.Close() == kRtfOk;
}

// --- Dialog ------------------------------------------------------------------------------------

CExportTrackReportDlg::CExportTrackReportDlg(wivLine_C* line, QWidget* parent)
    : QDialog(parent),
      m_mapPages(new CTabPageWnds(this)),
      m_webMap(new CGoogleMapHtmlCtrl()),
      m_areaMap(new CMainAreaMapWnd(m_mapPages)),
      m_grid(new CExportTrackPropGridWnd(this)),
      m_withMap(new QCheckBox(this)),
      m_title(new QLabel(this)),
      m_export(new QPushButton(this)),
      m_cancel(new QPushButton(this)),
      m_timer(new QTimer(this)),
      m_line(line) {
    setObjectName(IdName(kDlgExportTrackReport));
    setSizeGripEnabled(true);
    Named(m_mapPages, kCtlReportMapPages);
    Named(m_withMap, kCtlReportWithMap);
    Named(m_title, kCtlReportTitle);
    Named(m_export, kCtlReportExport);
    Named(m_cancel, kCtlCancel);
    Named(m_areaMap, kCtlReportAreaMap);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kTimerMs);

    auto* rule = new QFrame(this);
    Named(rule, kCtlReportRule);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_mapPages, 1);
    layout->addWidget(m_withMap);
    layout->addWidget(m_grid);
    layout->addWidget(rule);
    layout->addLayout(buttons);
    resize(600, 640);

    // The maps are the container's pages; its tab strip is hidden and the box picks the page.
    m_webMap->Create(m_mapPages);
    m_webMap->m_bZoomSync = true;
    m_mapPages->addTab(m_webMap, QStringLiteral("Google Map"));
    m_mapPages->addTab(m_areaMap, QStringLiteral("Map Editor"));
    m_mapPages->tabBar()->hide();
    m_withMap->setChecked(true);
    m_mapPages->setCurrentIndex(kWebMapPage);

    connect(m_withMap, &QCheckBox::clicked, this, &CExportTrackReportDlg::OnWithMap);
    connect(m_export, &QPushButton::clicked, this, &CExportTrackReportDlg::OnExport);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_timer, &QTimer::timeout, this, &CExportTrackReportDlg::OnTimer);

    LoadTrack();
    ReloadTexts();
}

CExportTrackReportDlg::~CExportTrackReportDlg() = default;

void CExportTrackReportDlg::ReloadTexts() {
    const QString title = LocalizedText(kStrExportTrackReport);
    setWindowTitle(title);
    m_title->setText(title);
    m_withMap->setText(LocalizedText(kStrExportTrackWithMap));
    m_export->setText(LocalizedText(kStrExportDots));
    m_cancel->setText(LocalizedText(kStrCancel));
    m_grid->ReloadCaptions();
}

void CExportTrackReportDlg::LoadTrack() {
    SportLogLink_A* sportLog = GetSportLogLink();
    if (CSportTrack* activity = sportLog ? sportLog->GetSportTrackOfLine(m_line) : nullptr) {
        m_webMap->ShowSportObj(activity, nullptr);
    }
    if (wivProjectDB* db = ActiveProjectDB()) {
        m_areaMap->Reset();
        const QRect client = m_areaMap->rect();
        m_areaMap->SetViewRect(&client);
        m_areaMap->SetMapObject(db->GetGlobalMap());
        if (!m_areaMap->HasImage()) m_areaMap->FitToData();
        m_areaMap->CreateBlankImage();
        m_areaMap->AfterViewChange();
        m_areaMap->Invalidate();
        m_areaMap->SetSingleLine(m_line);
    }
    m_grid->Fill(m_line);
}

void CExportTrackReportDlg::OnWithMap() {
    m_mapPages->setCurrentIndex(m_withMap->isChecked() ? kWebMapPage : kAreaMapPage);
}

void CExportTrackReportDlg::OnExport() {
    const QString path = Prompts().SaveFile(this, QStringLiteral("RTF (*.rtf)|*.rtf||"),
                                            QStringLiteral("rtf"), QStringLiteral("TrackReport"));
    if (path.isEmpty()) return;
    m_reportPath = path.toStdU16String();
    m_picturePath = FolderOf(path) + kPictureName;
    m_timer->start();
}

void CExportTrackReportDlg::OnTimer() {
    m_timer->stop();
    if (m_reportPath.empty() || m_picturePath.empty()) return;
    // A capture that failed has been told and makes a report without a picture: an older
    // "MapCapture.bmp" in the folder is another map's.
    const bool captured = SaveWindowBitmap(m_mapPages, m_picturePath.c_str(), false);
    const int width = m_mapPages->width();
    if (!m_grid->WriteReport(m_reportPath, captured ? m_picturePath : std::u16string(), width)) {
        // The file that was there stays; the user may choose another.
        const QString text =
            LocalizedText(kStrFailedCreateFile)
                .replace(QStringLiteral("%s"), QString::fromStdU16String(m_reportPath));
        Prompts().Message(this, text, kXmbOk | kXmbIconExclamation);
        return;
    }
    Prompts().Message(this, LocalizedText(kStrReportExported), kXmbOk);
    accept();
}

void CExportTrackReportDlg::done(int result) {
    // A report not yet written is not written after the dialog ended.
    m_timer->stop();
    QDialog::done(result);
}
