// A sport store of its own, installed as the program's sport log, with one active user whose
// activities the views show; what the sport and program buses carry meanwhile; and the views'
// contents as text.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QTableView>
#include <QTreeWidget>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/program_resources.h"
#include "app/sport_events.h"
#include "app/sport_log_link.h"
#include "sportviews/ui/activity_calendar.h"
#include "tests/sport/sport_store_fixture.h"
#include "tests/support/qt_app.h"

namespace viewtest {

using sporttest::N;
using sporttest::U;

inline uint64_t At(const CSportDate& date, int hour) {
    uint64_t noon = 0;
    SportDateToFileTime(date, noon);
    return noon + static_cast<uint64_t>((hour - 12) * 60 * kTicksPerMinute);
}

// The sport bus's selections and changes and the program bus's edits, as the views fire them.
struct BusLog {
    struct Change {
        int32_t operation;
        wivObject_C* object;
        int32_t sender;
    };
    void OnSelect(const SportEvtSelectActivity& event) { selected.push_back(event.activity); }
    void OnChange(const SportEvtActivityChange& event, int32_t sender) {
        changes.push_back({event.operation, event.object, sender});
    }
    void OnDBModified(const EvtDBModified& event) {
        modified.push_back({event.operation, event.object, 0});
    }
    void Clear() {
        selected.clear();
        changes.clear();
        modified.clear();
    }

    std::vector<CSportTrack*> selected;
    std::vector<Change> changes;
    std::vector<Change> modified;
    CEventListener<&BusLog::OnSelect, &BusLog::OnChange> sport{this, GetSportEventTrigger()};
    CEventListener<&BusLog::OnDBModified> program{this};
};

class ActivityViewTest : public sporttest::SportStoreTest {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        SetProgramResourceFolder(Resources());
        store_ = OpenStore();
        user_ = store_->CreateUser(u"Ann", true);
        SetSportLogLink(store_.get());
    }
    void TearDown() override {
        SetSportLogLink(nullptr);
        SetProgramResourceFolder("");
    }
    // The program's resources in the source tree: strings and images.
    static std::string Resources() {
        const char* source = std::getenv("GTS_SOURCE_DIR");
        return std::string(source ? source : ".") + "/resources/";
    }

    // An activity of the user with a track of that name, starting at the hour of the day.
    CSportTrack* Activity(const std::u16string& name, const CSportDate& date, int hour,
                          int32_t type) {
        CSportTrack* activity =
            user_->AddActivity(Track(name, At(date, hour)), u"Trips", type, false);
        activity->ComputeStatistics();
        return activity;
    }
    // The users were loaded: every view rebuilds.
    static void Reload() {
        GetSportEventTrigger().Fire(kAnonymousSender,
                                    SportEvtUsersReloaded{kSportUserMadeActive, nullptr});
    }

    std::unique_ptr<CSportDB> store_;
    CSportUser* user_ = nullptr;
};

// The tree's items, two spaces deeper a level; the selected one marked with '*' and a collapsed
// one with '+'.
inline std::vector<std::string> Dump(const QTreeWidget& tree) {
    std::vector<std::string> lines;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        std::string line(static_cast<size_t>(depth) * 2, ' ');
        line += item->text(0).toStdString();
        if (item->isSelected()) line += " *";
        if (item->childCount() > 0 && !item->isExpanded()) line += " +";
        lines.push_back(line);
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(tree.topLevelItem(i), 0);
    return lines;
}

// The day cells of the calendar's month grid with their rectangles in the calendar's
// coordinates. The grid starts in the month before the shown one and ends in the one after.
inline std::map<QDate, QRect> DayCells(const QCalendarWidget& calendar) {
    std::map<QDate, QRect> cells;
    auto* view = calendar.findChild<QTableView*>();
    if (!view) return cells;
    const QDate first(calendar.yearShown(), calendar.monthShown(), 1);
    QAbstractItemModel* model = view->model();
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const int day = model->data(index, Qt::DisplayRole).toInt();
            if (day <= 0) continue;
            QDate date(first.year(), first.month(), 1);
            if (row == 1 && day > 7) date = first.addMonths(-1);
            if (row >= 5 && day < 15) date = first.addMonths(1);
            date.setDate(date.year(), date.month(), day);
            const QRect rect = view->visualRect(index);
            cells[date] = QRect(view->viewport()->mapTo(&calendar, rect.topLeft()), rect.size());
        }
    }
    return cells;
}

// The days whose cell shows the mark colour near its top-left corner in the picture.
inline std::vector<QDate> MarkedDays(const QCalendarWidget& calendar, const QImage& picture) {
    std::vector<QDate> marked;
    for (const auto& [date, rect] : DayCells(calendar)) {
        const QColor colour = picture.pixelColor(rect.topLeft() + QPoint(2, 2));
        if (colour.rgb() == CActivityCalendar::MarkColor().rgb()) marked.push_back(date);
    }
    return marked;
}

}  // namespace viewtest
