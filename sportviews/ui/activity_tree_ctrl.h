// CActivityTreeCtrl: the tree of the activity page. Under the active user's name it lists the
// user's activities that have a track line, by sport type (in the order the user's activities
// first meet them) and calendar month, each month's activities by name. The activities of one
// file and day (the sessions of a multisport file) are listed together under the multisport type,
// under an item of their day and file, in start order, each by the sport of its session and its
// time, its name its tip. It is
// the source of the page's selection: every change of its selected item announces the selected
// activity on the sport bus (null for the user, sport-type, month and group items). It rebuilds
// when the users are reloaded or activities change, drops the item of a removed activity and
// selects an activity another part announces. Editing an activity's label renames the activity and
// its track one second later. Its right-click menu exports the selected activity's track as a FIT
// or a TCX activity file, and compares it with another activity (activity_compare_dlg.h).
#pragma once

#include <QAction>
#include <QDate>
#include <QIcon>
#include <QTimer>
#include <QTreeWidget>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/sport_events.h"
#include "sport/calendar/sport_calendar.h"
#include "sportviews/activity_days.h"

class CSportTrack;
struct wivLine_C;

class CActivityTreeCtrl : public QTreeWidget {
    Q_OBJECT

  public:
    // The images the items show, in kBitmapActivityTreeImages.
    static constexpr int kUserImage = 0;
    static constexpr int kFolderImage = 2;
    static constexpr int kActivityImage = 9;
    // How long an edited name waits before it reaches the sport log.
    static constexpr int kRenameDelayMs = 1000;

    explicit CActivityTreeCtrl(QWidget* parent = nullptr);
    ~CActivityTreeCtrl() override;

    // Rebuilds the whole tree from the active user and selects the activity given, else the
    // latest activity (the first met of the latest day), else nothing; then announces the
    // selection.
    void Fill(CSportTrack* select);
    // The selected item's activity; null without one or for an item that is no activity.
    CSportTrack* GetSelectedActivity() const;
    // Announces the selected activity on the sport bus, when the tree has any item.
    void NotifySelection();
    // Selects the activity's item; an activity without an item clears the selection.
    void SelectActivity(CSportTrack* activity);
    // Removes the activity's item and selects a neighbour of it; a group or a month left empty
    // goes, the sport type stays.
    void RemoveActivity(CSportTrack* activity);
    // Selects the first activity met of that local day and expands its month; a day without an
    // activity changes nothing.
    void SelectDate(const QDate& date);

    // The item of an activity; null when the tree does not list it.
    QTreeWidgetItem* ItemOf(CSportTrack* activity) const;

    // The end of a label edit: the new text of the edited item. Whether the label takes it.
    bool OnEndLabelEdit(const QModelIndex& index, const QString& text);
    // Whether an edited name still waits to reach the sport log.
    bool IsRenamePending() const { return m_renameTimer.isActive(); }

    // The texts of the right-click menu in the UI language.
    void ReloadTexts();
    // The right-click menu's exports of the selected activity, enabled while it has a track.
    QAction* ExportFitAction() { return &m_exportFit; }
    QAction* ExportTcxAction() { return &m_exportTcx; }
    // "Compare With...": the selected activity beside another, enabled while it has a track.
    QAction* CompareAction() { return &m_compare; }

  protected:
    // A right click first sets the menu's items to the activity selected then: its track may
    // have come or gone with a project since the selection.
    bool event(QEvent* event) override;

  private:
    void OnUsersReloaded(const SportEvtUsersReloaded&);
    void OnActivityChange(const SportEvtActivityChange& change);
    void OnSelectActivity(const SportEvtSelectActivity& select);
    void OnRenameTimer();
    QTreeWidgetItem* NewItem(const QString& text, int image) const;
    // The item selectable, not editable, with the image.
    QTreeWidgetItem* Decorated(QTreeWidgetItem* item, int image) const;
    QTreeWidgetItem* NewActivityItem(const ActivityDay_S& day) const;
    // The item of a group (activity_days.h) of which the day is the first.
    QTreeWidgetItem* NewGroupItem(const ActivityDay_S& first) const;
    // The selected activity's track, null without one.
    wivLine_C* SelectedLine() const;
    void UpdateExportActions();

    std::vector<QIcon> m_images;
    // The item of the first activity met of each local day.
    std::map<CSportDate, QTreeWidgetItem*> m_dates;
    // The item of each listed activity; null for one announced without an item.
    std::unordered_map<CSportTrack*, QTreeWidgetItem*> m_items;
    // While the tree is rebuilt its selection changes announce nothing.
    bool m_filling = false;
    QTimer m_renameTimer;
    QAction m_exportFit;
    QAction m_exportTcx;
    QAction m_compareSeparator;
    QAction m_compare;
    CEventListener<&CActivityTreeCtrl::OnUsersReloaded, &CActivityTreeCtrl::OnActivityChange,
                   &CActivityTreeCtrl::OnSelectActivity>
        m_events{this, GetSportEventTrigger()};
};
