#include "sportviews/ui/activity_tree_ctrl.h"

#include <QEvent>
#include <QHeaderView>
#include <algorithm>
#include <utility>

#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/ui/bitmap_image_list.h"
#include "app/ui/control_id.h"
#include "app/ui/label_edit_delegate.h"
#include "app/ui/localized_text.h"
#include "logger/ui/activity_export_dlg.h"
#include "sport/calendar/sport_obj.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"
#include "sportviews/activity_days.h"
#include "sportviews/ui/activity_compare_dlg.h"
#include "sportviews/ui/save_sport_log.h"
#include "store/records/object_records.h"

namespace {

constexpr int kActivityRole = Qt::UserRole;

// The name edit that waits for its second: the activity by the id of its sport record, so a
// rename of an activity deleted meanwhile is dropped, and the new name. The program has one tree.
struct PendingRename {
    uint32_t activityId = 0;
    std::u16string name;
};
PendingRename g_pendingRename;

// The activity an item's data names; null for the user, sport-type and month items.
CSportTrack* ActivityOf(const QVariant& data) {
    return reinterpret_cast<CSportTrack*>(data.value<quintptr>());
}

uint32_t ActivityId(CSportTrack* activity) {
    const wivLine_C* record = activity ? activity->GetRecord() : nullptr;
    return record ? record->m_ownId : 0;
}

// The activity of any user whose sport record has the id; null when it is gone.
CSportTrack* FindActivity(SportLogLink_A& sportLog, uint32_t id) {
    for (CSportUser* user : sportLog.FindUsers()) {
        for (CSportTrack* activity : user->GetActivities()) {
            if (ActivityId(activity) == id) return activity;
        }
    }
    return nullptr;
}

// A name shown on one line: line breaks become spaces.
QString Label(const std::u16string& name) {
    QString text = QString::fromStdU16String(name);
    if (name.find_first_of(u"\r\n") == std::u16string::npos) return text;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// Case-insensitive order of labels, as the tree sorts a node's children.
bool LabelLess(const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    const int order = QString::compare(a->text(0), b->text(0), Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a->text(0) < b->text(0);
}

// The item of an activity of a group (a session of a multisport file): shown by the sport of
// its session and its time (ActivitySessionHeading), its name its tip; the name is what an edit
// of its label starts from.
class SessionItem : public QTreeWidgetItem {
  public:
    SessionItem(const QString& name, const std::u16string& heading)
        : QTreeWidgetItem(QStringList(name)), m_heading(QString::fromStdU16String(heading)) {}
    QVariant data(int column, int role) const override {
        if (role == Qt::DisplayRole) return m_heading;
        if (role == Qt::ToolTipRole) return QTreeWidgetItem::data(column, Qt::EditRole);
        return QTreeWidgetItem::data(column, role);
    }

  private:
    QString m_heading;
};

// The sibling after the item, else the one before it; null for an only child.
QTreeWidgetItem* Neighbour(QTreeWidgetItem* item) {
    QTreeWidgetItem* parent = item->parent();
    if (!parent) return nullptr;
    const int at = parent->indexOfChild(item);
    if (QTreeWidgetItem* next = parent->child(at + 1)) return next;
    return at > 0 ? parent->child(at - 1) : nullptr;
}

// Whether the item is a month or a group, which goes when its last activity goes; the user and
// the sport types stay.
bool GoesWhenEmpty(const QTreeWidgetItem* item) {
    return item && item->parent() && item->parent()->parent();
}

}  // namespace

CActivityTreeCtrl::CActivityTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("ctrl%1").arg(kCtlActivityTree));
    SetUpLabelTree(this, [this](const QModelIndex& index, const QString& text) {
        return OnEndLabelEdit(index, text);
    });
    // A label wider than the pane scrolls into view rather than losing its end: a file's name
    // is what tells its day's item apart.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    LoadBitmapImageList(m_images, kBitmapActivityTreeImages, QColor(255, 0, 255), 16);
    m_renameTimer.setSingleShot(true);
    m_renameTimer.setInterval(kRenameDelayMs);
    connect(&m_renameTimer, &QTimer::timeout, this, &CActivityTreeCtrl::OnRenameTimer);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        UpdateExportActions();
        if (!m_filling) NotifySelection();
    });
    m_exportFit.setObjectName(QString::number(kCmdExportActivityFit));
    m_exportTcx.setObjectName(QString::number(kCmdExportActivityTcx));
    for (const auto& [action, format] : {std::pair{&m_exportFit, ActivityFileFormat::kFit},
                                         std::pair{&m_exportTcx, ActivityFileFormat::kTcx}}) {
        connect(action, &QAction::triggered, this, [this, format = format] {
            if (wivLine_C* line = SelectedLine()) ExportActivitiesAsked(this, {line}, format);
        });
        addAction(action);
    }
    m_compareSeparator.setSeparator(true);
    addAction(&m_compareSeparator);
    Named(&m_compare, kCtlActivityTreeCompare);
    connect(&m_compare, &QAction::triggered, this, [this] {
        CSportTrack* activity = GetSelectedActivity();
        if (!activity || !SelectedLine()) return;
        CActivityCompareDlg dialog(activity, window());
        dialog.exec();
    });
    addAction(&m_compare);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    ReloadTexts();
    UpdateExportActions();
}

void CActivityTreeCtrl::ReloadTexts() {
    m_exportFit.setText(LocalizedText(kStrExportAsFit));
    m_exportTcx.setText(LocalizedText(kStrExportAsTcx));
    m_compare.setText(LocalizedText(kStrCompareWith));
}

wivLine_C* CActivityTreeCtrl::SelectedLine() const {
    CSportTrack* activity = GetSelectedActivity();
    return activity ? activity->GetLineQuietly() : nullptr;
}

bool CActivityTreeCtrl::event(QEvent* event) {
    if (event->type() == QEvent::ContextMenu) UpdateExportActions();
    return QTreeWidget::event(event);
}

void CActivityTreeCtrl::UpdateExportActions() {
    const bool line = SelectedLine() != nullptr;
    m_exportFit.setEnabled(line);
    m_exportTcx.setEnabled(line);
    m_compare.setEnabled(line);
}

CActivityTreeCtrl::~CActivityTreeCtrl() {
    // The items go after this part of the tree: their removal announces nothing.
    blockSignals(true);
}

QTreeWidgetItem* CActivityTreeCtrl::NewItem(const QString& text, int image) const {
    return Decorated(new QTreeWidgetItem(QStringList(text)), image);
}

QTreeWidgetItem* CActivityTreeCtrl::Decorated(QTreeWidgetItem* item, int image) const {
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (image < static_cast<int>(m_images.size())) item->setIcon(0, m_images[image]);
    return item;
}

QTreeWidgetItem* CActivityTreeCtrl::NewGroupItem(const ActivityDay_S& first) const {
    // Its day and the name of the file's track, which its activities were named after.
    std::u16string name = first.activity->GetTrackName();
    if (name.empty()) name = first.activity->GetName();
    const CSportDate& d = first.date;
    return NewItem(QStringLiteral("%1/%2/%3 %4")
                       .arg(d.year, 4, 10, QLatin1Char('0'))
                       .arg(d.month, 2, 10, QLatin1Char('0'))
                       .arg(d.day, 2, 10, QLatin1Char('0'))
                       .arg(Label(name)),
                   kFolderImage);
}

QTreeWidgetItem* CActivityTreeCtrl::NewActivityItem(const ActivityDay_S& day) const {
    CSportTrack* activity = day.activity;
    const QString name = Label(activity->GetName());
    QTreeWidgetItem* item =
        day.group != 0
            ? Decorated(new SessionItem(name, ActivitySessionHeading(day)), kActivityImage)
            : NewItem(name, kActivityImage);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, kActivityRole, QVariant::fromValue(reinterpret_cast<quintptr>(activity)));
    return item;
}

void CActivityTreeCtrl::Fill(CSportTrack* select) {
    m_filling = true;
    clear();
    m_dates.clear();
    m_items.clear();
    SportLogLink_A* sportLog = GetSportLogLink();
    CSportUser* user = sportLog ? sportLog->GetActiveUser() : nullptr;
    QTreeWidgetItem* chosen = nullptr;
    QTreeWidgetItem* latest = nullptr;
    CSportDate latestDate;
    if (user) {
        QTreeWidgetItem* root = NewItem(Label(user->GetName()), kUserImage);
        const std::vector<ActivityDay_S> days = CollectActivityDays(*user);
        m_items.reserve(days.size());
        for (int32_t type : ActivityTreeTypes(*user, days)) {
            QTreeWidgetItem* typeItem =
                NewItem(QString::fromStdU16String(SportTypeDisplayName(type)), kFolderImage);
            root->addChild(typeItem);
            QTreeWidgetItem* month = nullptr;
            CSportDate monthOf;
            QList<QTreeWidgetItem*> activities;
            // The item of each group of the month, its activities in start order under it.
            std::map<int32_t, QTreeWidgetItem*> groups;
            const auto finishMonth = [&] {
                if (!month) return;
                std::stable_sort(activities.begin(), activities.end(), LabelLess);
                month->addChildren(activities);
                activities.clear();
                groups.clear();
            };
            for (const ActivityDay_S& day : days) {
                if (ActivityTreeType(day) != type) continue;
                if (!month || day.date.year != monthOf.year || day.date.month != monthOf.month) {
                    finishMonth();
                    monthOf = day.date;
                    month = NewItem(QStringLiteral("%1/%2").arg(monthOf.year).arg(monthOf.month),
                                    kFolderImage);
                    typeItem->addChild(month);
                }
                QTreeWidgetItem* item = NewActivityItem(day);
                if (day.group == 0) {
                    activities.append(item);
                } else {
                    QTreeWidgetItem*& group = groups[day.group];
                    if (!group) {
                        group = NewGroupItem(day);
                        activities.append(group);
                    }
                    group->addChild(item);
                }
                m_items[day.activity] = item;
                if (latestDate < day.date) {
                    latestDate = day.date;
                    latest = item;
                }
                if (day.activity == select) chosen = item;
                m_dates.emplace(day.date, item);
            }
            finishMonth();
        }
        addTopLevelItem(root);
        expandAll();
    }
    m_filling = false;
    if (QTreeWidgetItem* item = chosen ? chosen : latest) {
        setCurrentItem(item);
        scrollToItem(item);
    }
    NotifySelection();
}

CSportTrack* CActivityTreeCtrl::GetSelectedActivity() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) return nullptr;
    return ActivityOf(selected.first()->data(0, kActivityRole));
}

QTreeWidgetItem* CActivityTreeCtrl::ItemOf(CSportTrack* activity) const {
    const auto found = m_items.find(activity);
    return found == m_items.end() ? nullptr : found->second;
}

void CActivityTreeCtrl::NotifySelection() {
    if (topLevelItemCount() == 0) return;
    GetSportEventTrigger().Fire(m_events.Get(), SportEvtSelectActivity{GetSelectedActivity()});
}

void CActivityTreeCtrl::SelectActivity(CSportTrack* activity) {
    if (!activity) return;
    QTreeWidgetItem*& item = m_items[activity];
    if (!item) {
        clearSelection();
        return;
    }
    setCurrentItem(item);
    scrollToItem(item);
}

void CActivityTreeCtrl::RemoveActivity(CSportTrack* activity) {
    const auto found = m_items.find(activity);
    if (found == m_items.end() || !found->second) return;
    QTreeWidgetItem* item = std::exchange(found->second, nullptr);
    // The day keeps no key to an item that is gone.
    for (auto it = m_dates.begin(); it != m_dates.end();) {
        it = it->second == item ? m_dates.erase(it) : std::next(it);
    }
    m_filling = true;
    QTreeWidgetItem* next = Neighbour(item);
    QTreeWidgetItem* parent = item->parent();
    delete item;
    // A group or a month left empty goes, and the neighbour of what went is chosen.
    while (!next && GoesWhenEmpty(parent) && parent->childCount() == 0) {
        QTreeWidgetItem* empty = parent;
        next = Neighbour(empty);
        parent = empty->parent();
        delete empty;
    }
    // Of a month or a group chosen, its first activity.
    while (next && !ActivityOf(next->data(0, kActivityRole)) && next->childCount() > 0) {
        next->setExpanded(true);
        next = next->child(0);
    }
    m_filling = false;
    if (next) {
        setCurrentItem(next);
        scrollToItem(next);
    } else {
        clearSelection();
    }
    NotifySelection();
}

void CActivityTreeCtrl::SelectDate(const QDate& date) {
    const auto found = m_dates.find(CSportDate{date.year(), date.month(), date.day()});
    if (found == m_dates.end()) return;
    QTreeWidgetItem* item = found->second;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
    setCurrentItem(item);
    scrollToItem(item);
}

bool CActivityTreeCtrl::OnEndLabelEdit(const QModelIndex& index, const QString& text) {
    if (text.isEmpty()) {
        // No activity goes without a name: the editor opens again.
        QTimer::singleShot(0, this, [this] {
            if (QTreeWidgetItem* item = currentItem()) editItem(item);
        });
        return false;
    }
    // The name as the editor began with it: a session's label shows its sport too.
    if (text == index.data(Qt::EditRole).toString()) return false;
    // The label's own activity: the one selected while the editor is open.
    const uint32_t id = ActivityId(ActivityOf(index.data(kActivityRole)));
    if (!id) return false;
    g_pendingRename = {id, text.toStdU16String()};
    m_renameTimer.start();
    return true;
}

void CActivityTreeCtrl::OnRenameTimer() {
    const PendingRename pending = std::exchange(g_pendingRename, PendingRename());
    SportLogLink_A* sportLog = GetSportLogLink();
    CSportTrack* activity =
        sportLog && pending.activityId ? FindActivity(*sportLog, pending.activityId) : nullptr;
    if (!activity) return;
    sportLog->SetName(activity, pending.name);
    // Saved at once: a crash before the next save would lose the new name.
    SaveSportLog(this);
    wivLine_C* line = sportLog->GetLine(activity);
    GetSportEventTrigger().Fire(m_events.Get(), SportEvtActivityChange{kDBModEdited, line});
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtDBModified{kDBModEdited, line});
}

void CActivityTreeCtrl::OnUsersReloaded(const SportEvtUsersReloaded&) {
    Fill(nullptr);
}

void CActivityTreeCtrl::OnActivityChange(const SportEvtActivityChange& change) {
    if (change.operation == kDBModEdited) {
        Fill(GetSelectedActivity());
    } else if (change.operation == kSportActivityRemoved && change.activity) {
        RemoveActivity(change.activity);
    }
}

void CActivityTreeCtrl::OnSelectActivity(const SportEvtSelectActivity& select) {
    SelectActivity(select.activity);
}
