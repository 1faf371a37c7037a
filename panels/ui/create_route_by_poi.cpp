/*
 * Offers the project's points of interest in one list and lets the user gather and order some of
 * them in a second. Each row carries a pointer to its object as item data, and the item itself
 * moves between the lists, so the pointer travels with it. On OK the second list is read from top
 * to bottom and passed, with one time from a replaceable clock, to the function that makes the
 * route. The rows do not own the objects, which have to stay alive while the dialog is in use.
 */
#include "panels/ui/create_route_by_poi.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <vector>

#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "panels/gpx_poi_fields.h"
#include "panels/gpx_routes.h"
#include "store/objects/poi.h"

namespace {

std::tm SystemTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// The clock lives in a static made on first use and shared by every instance of the dialog;
// returning a reference lets SetClock replace it.
std::function<std::tm()>& Clock() {
    static std::function<std::tm()> clock = SystemTime;
    return clock;
}

// Reads back what FillAllList stored, so the role and the void* type have to match the ones used
// there.
wivPOI_C* PoiOf(const QListWidgetItem* item) {
    return static_cast<wivPOI_C*>(item->data(Qt::UserRole).value<void*>());
}

// Takes the current item of one list to the end of the other.
void MoveCurrent(QListWidget* from, QListWidget* to) {
    to->scrollToTop();
    const int row = from->currentRow();
    // currentRow is -1 when the list has no current item, as when it is empty.
    if (row < 0) return;
    // takeItem releases the item from its list and addItem gives it to the other, so it is neither
    // freed nor copied.
    QListWidgetItem* item = from->takeItem(row);
    to->addItem(item);
    // The moved row becomes current, so the opposite button can take it straight back, and Up and
    // Down act on it in the selected list.
    to->setCurrentItem(item);
}

}  // namespace

CCreateRouteByPOI::CCreateRouteByPOI(QWidget* parent)
    : QDialog(parent), m_all(new QListWidget(this)), m_selected(new QListWidget(this)) {
    setSizeGripEnabled(false);
    Named(m_all, kCtlRouteByPoiAll);
    Named(m_selected, kCtlRouteByPoiSelected);
    auto* grid = new QGridLayout(this);
    auto* allLabel = Named(new QLabel(this), kCtlRouteByPoiAllLabel);
    auto* selectedLabel = Named(new QLabel(this), kCtlRouteByPoiSelectedLabel);
    auto* middle = new QVBoxLayout();
    auto* side = new QVBoxLayout();
    QPushButton* add = Named(new QPushButton(this), kCtlRouteByPoiAdd);
    QPushButton* remove = Named(new QPushButton(this), kCtlRouteByPoiRemove);
    QPushButton* up = Named(new QPushButton(this), kCtlRouteByPoiUp);
    QPushButton* down = Named(new QPushButton(this), kCtlRouteByPoiDown);
    middle->addStretch(1);
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch(1);
    side->addStretch(1);
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch(1);
    grid->addWidget(allLabel, 0, 0);
    grid->addWidget(selectedLabel, 0, 2);
    grid->addWidget(m_all, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_selected, 1, 2);
    grid->addLayout(side, 1, 3);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    grid->addWidget(buttons, 2, 0, 1, 4);
    connect(add, &QPushButton::clicked, this, &CCreateRouteByPOI::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CCreateRouteByPOI::OnRemove);
    connect(up, &QPushButton::clicked, this, &CCreateRouteByPOI::OnUp);
    connect(down, &QPushButton::clicked, this, &CCreateRouteByPOI::OnDown);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCreateRouteByPOI::OnOK);
    // SetTexts looks the labels and buttons up by name, so it can run only after they are made and
    // named.
    SetTexts();
    FillAllList();
}

void CCreateRouteByPOI::SetClock(std::function<std::tm()> clock) {
    // An empty function brings the system clock back.
    Clock() = clock ? std::move(clock) : SystemTime;
}

void CCreateRouteByPOI::SetTexts() {
    setWindowTitle(LocalizedText(kStrCreateRouteByPoi));
    findChild<QLabel*>(IdName(kCtlRouteByPoiAllLabel))->setText(LocalizedText(kStrAllPoi));
    findChild<QLabel*>(IdName(kCtlRouteByPoiSelectedLabel))
        ->setText(LocalizedText(kStrSelectedPoi));
    findChild<QPushButton*>(IdName(kCtlRouteByPoiUp))->setText(LocalizedText(kStrUp));
    findChild<QPushButton*>(IdName(kCtlRouteByPoiDown))->setText(LocalizedText(kStrDown));
    findChild<QPushButton*>(IdName(kCtlRouteByPoiAdd))->setText(LocalizedText(kStrAdd) + " >>");
    findChild<QPushButton*>(IdName(kCtlRouteByPoiRemove))
        ->setText("<< " + LocalizedText(kStrRemove));
}

// Appends one row per object and clears neither list, so a second call would add the objects
// again.
void CCreateRouteByPOI::FillAllList() {
    wivObjList pois;
    ListProjectPOIs(ActiveProjectDB(), pois);
    for (auto* pos = pois.GetHeadPosition(); pos;) {
        // GetNext also moves pos on, which is the step of this loop.
        wivObject_C* poi = pois.GetNext(pos);
        const char16_t* name = wivObj_GetName(poi);
        auto* item = new QListWidgetItem(QString::fromStdU16String(name ? name : u""));
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(poi)));
        m_all->addItem(item);
    }
}

void CCreateRouteByPOI::OnAdd() {
    MoveCurrent(m_all, m_selected);
}

void CCreateRouteByPOI::OnRemove() {
    MoveCurrent(m_selected, m_all);
}

// The target is the row's final index once it has been taken out: with three rows, moving row 1
// down leaves two and inserts at 2, the end. Row 0 moved up gives -1 and the last row moved down
// gives count(), and both leave the list alone.
void CCreateRouteByPOI::Move(int step) {
    const int row = m_selected->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= m_selected->count()) return;
    QListWidgetItem* item = m_selected->takeItem(row);
    m_selected->insertItem(to, item);
    // Taking the item out makes another row current; setting it again lets repeated clicks carry
    // the same place along.
    m_selected->setCurrentItem(item);
}

void CCreateRouteByPOI::OnUp() {
    Move(-1);
}

void CCreateRouteByPOI::OnDown() {
    Move(1);
}

void CCreateRouteByPOI::OnOK() {
    // Without an active project no route is made and the dialog stays open.
    if (!ActiveProjectDB()) return;
    std::vector<wivPOI_C*> places;
    for (int row = 0; row < m_selected->count(); ++row)
        places.push_back(PoiOf(m_selected->item(row)));
    // The clock is read here, so the time is that of pressing OK, not of opening the dialog. An
    // empty selection is passed on as an empty vector, and the dialog still closes.
    CreateRouteThroughPOIs(places, Clock()());
    accept();
}
