/*
 * Edits a route on a copy: the constructor lists its destinations into m_working, the add, remove
 * and move handlers change that vector, and RefreshLists rebuilds both list widgets from it. A row
 * of the right list is therefore also an index into m_working. The route and the store are written
 * only in OnOK, after its checks, so Cancel drops the edits.
 */
#include "panels/ui/route_prop_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "panels/destination_db.h"
#include "panels/destination_texts.h"
#include "panels/ui/pane_button.h"

namespace {

// Holds the item's DestEntry pointer as a quintptr, so EntryOf gets the entry itself and need not
// search by name.
constexpr int kEntryRole = Qt::UserRole + 1;

// The first item that begins with the text, letters in any case; -1 when none does.
int FindPrefix(const QListWidget* list, const QString& text) {
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text().startsWith(text, Qt::CaseInsensitive)) return row;
    }
    return -1;
}

QPushButton* MoveButton(int id, uint32_t icon, const QString& symbol, QWidget* parent) {
    QPushButton* button = PaneButton(id, icon, parent);
    if (button->icon().isNull()) button->setText(symbol);
    return button;
}

}  // namespace

CDialogQuabRouteProp::CDialogQuabRouteProp(DestRoute* route, QWidget* parent)
    : QDialog(parent),
      m_route(route),
      m_available(new QListWidget(this)),
      m_routeList(new QListWidget(this)),
      m_name(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Dialog"));
    m_available->setObjectName(IdName(kCtlQuabRouteAvailable));
    m_routeList->setObjectName(IdName(kCtlQuabRouteList));
    m_name->setObjectName(IdName(kCtlQuabRouteName));
    // With a null route m_working stays empty, and OnOK does nothing until a destination has been
    // added.
    if (route) route->ListEntries(m_working);

    QPushButton* add = MoveButton(kCtlQuabRouteAdd, kIconMoveRight, QStringLiteral("\u2192"), this);
    QPushButton* remove =
        MoveButton(kCtlQuabRouteRemove, kIconMoveLeft, QStringLiteral("\u2190"), this);
    QPushButton* up = MoveButton(kCtlQuabRouteUp, kIconMoveUp, QStringLiteral("\u2191"), this);
    QPushButton* down =
        MoveButton(kCtlQuabRouteDown, kIconMoveDown, QStringLiteral("\u2193"), this);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(up, &QPushButton::clicked, this, [this] { OnMoveUp(); });
    connect(down, &QPushButton::clicked, this, [this] { OnMoveDown(); });
    QDialogButtonBox* buttons = OkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    // Push buttons in a QDialog are auto-default, so without this Enter in the name field could
    // press one of these instead of OK.
    for (QPushButton* button : {add, remove, up, down}) button->setAutoDefault(false);

    auto* grid = new QGridLayout();
    auto* nameRow = new QHBoxLayout();
    nameRow->addWidget(new QLabel(QStringLiteral("Route:"), this));
    nameRow->addWidget(m_name, 1);
    grid->addLayout(nameRow, 0, 2);
    grid->addWidget(m_available, 1, 0);
    auto* across = new QVBoxLayout();
    across->addStretch(1);
    across->addWidget(add);
    across->addWidget(remove);
    across->addStretch(1);
    grid->addLayout(across, 1, 1);
    grid->addWidget(m_routeList, 1, 2);
    auto* order = new QVBoxLayout();
    order->addStretch(1);
    order->addWidget(up);
    order->addWidget(down);
    order->addStretch(1);
    grid->addLayout(order, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(buttons);
    resize(640, 480);

    m_name->setText(route ? QString::fromStdU16String(route->GetName()) : FreeRouteName());
    RefreshLists({}, {});
}

QString CDialogQuabRouteProp::FreeRouteName() {
    DestinationDB& store = DestinationDB::Instance();
    for (int n = 1;; ++n) {
        // The precision pads to at least three digits and cuts nothing off: 7 gives Route007, 1000
        // gives Route1000.
        const QString name = QString::asprintf("Route%.3d", n);
        if (!store.FindRouteByName(name.toStdU16String())) return name;
    }
}

DestEntry* CDialogQuabRouteProp::EntryOf(QListWidget* list, int row) const {
    QListWidgetItem* item = row >= 0 ? list->item(row) : nullptr;
    return item ? reinterpret_cast<DestEntry*>(item->data(kEntryRole).value<quintptr>()) : nullptr;
}

// Tries the wanted text, then the old selection by its text, then the old position held inside the
// list; with no old position it takes row 0. Example: the last of four rows was moved away, so
// oldIndex is 3, count is 3 and the old text is not found, which gives row 2.
int CDialogQuabRouteProp::ChooseSelection(QListWidget* list, const QString& text, int oldIndex,
                                          const QString& oldText) {
    const int count = list->count();
    if (count == 0) return -1;
    if (!text.isEmpty()) {
        const int found = FindPrefix(list, text);
        if (found >= 0) return found;
    }
    if (oldIndex < 0) return 0;
    const int found = oldText.isEmpty() ? -1 : FindPrefix(list, oldText);
    if (found >= 0) return found;
    return oldIndex < count ? oldIndex : count - 1;
}

void CDialogQuabRouteProp::RefreshLists(const QString& leftText, const QString& rightText) {
    struct Kept {
        int index;
        QString text;
    };
    // The selections must be read before clear(), which deletes the items; the text is kept
    // because the rebuild may shift the rows.
    const auto keep = [](QListWidget* list) {
        QListWidgetItem* item = list->currentRow() >= 0 ? list->currentItem() : nullptr;
        return Kept{item ? list->currentRow() : -1, item ? item->text() : QString()};
    };
    const Kept left = keep(m_available);
    const Kept right = keep(m_routeList);
    m_available->clear();
    m_routeList->clear();
    const auto add = [](QListWidget* list, DestEntry* entry) {
        auto* item = new QListWidgetItem(QString::fromStdU16String(entry->GetName()), list);
        item->setData(kEntryRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
    };
    std::vector<DestEntry*> all;
    DestinationDB::Instance().ListEntries(all);
    // An entry is listed on the left only while m_working lacks it, so OnAdd cannot put the same
    // one in twice.
    for (DestEntry* entry : all) {
        if (std::find(m_working.begin(), m_working.end(), entry) == m_working.end())
            add(m_available, entry);
    }
    for (DestEntry* entry : m_working) add(m_routeList, entry);
    m_available->setCurrentRow(ChooseSelection(m_available, leftText, left.index, left.text));
    m_routeList->setCurrentRow(ChooseSelection(m_routeList, rightText, right.index, right.text));
}

void CDialogQuabRouteProp::OnAdd() {
    DestEntry* entry = EntryOf(m_available, m_available->currentRow());
    if (!entry) return;
    m_working.push_back(entry);
    // The added entry is selected on the right; on the left its name is gone, so the selection
    // normally stays at the same position and repeated clicks add one destination after another.
    RefreshLists({}, QString::fromStdU16String(entry->GetName()));
}

void CDialogQuabRouteProp::OnRemove() {
    const int row = m_routeList->currentRow();
    DestEntry* entry = EntryOf(m_routeList, row);
    if (!entry) return;
    // Only the pointer leaves the vector; the entry lives on in the store, so its name can still
    // be read below.
    m_working.erase(m_working.begin() + row);
    RefreshLists(QString::fromStdU16String(entry->GetName()), {});
}

void CDialogQuabRouteProp::OnMoveUp() {
    const int row = m_routeList->currentRow();
    if (row <= 0 || row >= static_cast<int>(m_working.size())) return;
    DestEntry* entry = m_working[static_cast<size_t>(row)];
    std::swap(m_working[static_cast<size_t>(row)], m_working[static_cast<size_t>(row) - 1]);
    // Selecting by name keeps the moved entry current, so a second click moves it on: from row 2
    // to 1, then to 0.
    RefreshLists({}, QString::fromStdU16String(entry->GetName()));
}

void CDialogQuabRouteProp::OnMoveDown() {
    const int row = m_routeList->currentRow();
    // The last row cannot move down: with three entries, row 2 gives 2 + 1 >= 3.
    if (row < 0 || row + 1 >= static_cast<int>(m_working.size())) return;
    DestEntry* entry = m_working[static_cast<size_t>(row)];
    std::swap(m_working[static_cast<size_t>(row)], m_working[static_cast<size_t>(row) + 1]);
    RefreshLists({}, QString::fromStdU16String(entry->GetName()));
}

void CDialogQuabRouteProp::OnOK() {
    if (m_working.empty()) return;
    const std::u16string name = m_name->text().toStdU16String();
    QString message;
    // Counts UTF-16 units: 14 pass, 15 bring the message.
    if (name.size() > static_cast<size_t>(kMaxNameLength)) {
        message = QStringLiteral("Max name length is %1").arg(kMaxNameLength);
    } else if (name.empty() || !IsNarrowText(name)) {
        message = LocalizedMessage(kStrInvalidDeviceName);
    }
    if (!message.isEmpty()) {
        Prompts().Message(this, message, kXmbOk | kXmbIconExclamation);
        m_name->selectAll();
        m_name->setFocus();
        return;
    }
    // A refused name has returned by now, so it neither empties an existing route nor adds a new
    // one to the store. Clear comes first so that the old destinations do not stay ahead of the
    // new order.
    DestRoute* route = m_route;
    if (route) {
        route->Clear();
    } else {
        route = DestinationDB::Instance().AddRoute();
    }
    route->SetName(name);
    for (DestEntry* entry : m_working) route->Append(entry);
    accept();
}
