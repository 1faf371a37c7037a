/*
 * Builds a form from a fixed table of rows, fills the edits from the route's name and GPX fields,
 * and on OK writes the editable ones back through one undoable edit. The table serves both
 * directions: the constructor makes an edit per row and files it under the row's id, and OnOK
 * finds the field name for an id in the same table. Lengths and areas are shown as formatted texts
 * and are not written back.
 */
#include "panels/ui/route_edit_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <string>
#include <utility>
#include <vector>

#include "app/edit_undo.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "panels/gpx_poi_fields.h"
#include "panels/ui/gpx_list_texts.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/projects/event_trigger.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

// The edits in the dialog's order: id, caption, the field shown as text (or the distance and
// area fields shown in units), whether the user may change it.
enum class Shown { kName, kText, kDistance, kArea };
struct EditRow {
    int id;
    uint32_t captionId;
    const char16_t* field;
    Shown shown;
    bool enabled;
};
// The name row has no field because the line's own name calls read and set it. Enabling another
// row here is not enough to save it: its id must also stand in kWrittenIds.
constexpr EditRow kRows[] = {
    {kCtlRouteEditName, kStrLineName, nullptr, Shown::kName, true},
    {kCtlRouteEditComment, kStrComment, kRouteComment, Shown::kText, true},
    {kCtlRouteEditStart, kStrStartPlaceLabel, kRouteBName, Shown::kText, true},
    {kCtlRouteEditEnd, kStrEndPlaceLabel, kRouteEName, Shown::kText, true},
    {kCtlRouteEditCreateTime, kStrCreateTime, kRouteCreate, Shown::kText, false},
    {kCtlRouteEditModifiedTime, kStrModifiedTime, kRouteModified, Shown::kText, true},
    {kCtlRouteEditLength, kStrTotalLength, kRouteDist, Shown::kDistance, false},
    {kCtlRouteEditPerimeter, kStrPerimeter, kRouteCircum, Shown::kDistance, false},
    {kCtlRouteEditArea, kStrArea, kRouteArea, Shown::kArea, false},
};
// Written back on OK, in this order, after the name.
constexpr int kWrittenIds[] = {kCtlRouteEditStart, kCtlRouteEditEnd, kCtlRouteEditModifiedTime,
                               kCtlRouteEditComment};

}  // namespace

CRouteEditDlg::CRouteEditDlg(wivLine_C* route, QWidget* parent) : QDialog(parent), m_route(route) {
    setWindowTitle(LocalizedText(kStrRouteEdit));
    setSizeGripEnabled(false);
    auto* group = new QGroupBox(LocalizedText(kStrLineProperty), this);
    Named(group, kCtlRouteEditGroup);
    auto* form = new QFormLayout(group);
    wivType_C* type = FindGpxType(kTypeGpxRoute);
    for (const EditRow& row : kRows) {
        auto* edit = new QLineEdit(group);
        Named(edit, row.id);
        edit->setEnabled(row.enabled);
        switch (row.shown) {
            case Shown::kName: {
                // The name may be null, and a string must not be constructed from a null pointer.
                const char16_t* name = wivLine_GetName(route);
                edit->setText(QString::fromStdU16String(name ? name : u""));
                break;
            }
            case Shown::kText:
                edit->setText(
                    QString::fromStdU16String(wivLine_GetFieldText(type, route, row.field)));
                break;
            case Shown::kDistance:
                edit->setText(RouteDistanceText(type, route, row.field));
                break;
            case Shown::kArea:
                edit->setText(RouteAreaText(type, route, row.field));
                break;
        }
        // The group box owns the edit; the map only points to it.
        m_edits[row.id] = edit;
        form->addRow(LocalizedText(row.captionId), edit);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRouteEditDlg::OnOK);
    layout->addWidget(buttons);
}

QLineEdit* CRouteEditDlg::GetEdit(int id) const {
    // An id without a row gives null. OnOK uses the result untested, so the ids it asks for must
    // each have a row in kRows.
    const auto found = m_edits.find(id);
    return found == m_edits.end() ? nullptr : found->second;
}

void CRouteEditDlg::OnOK() {
    // What the dialog holds now, written by one edit of the undo history.
    const std::u16string name = GetEdit(kCtlRouteEditName)->text().toStdU16String();
    std::vector<std::pair<const char16_t*, std::u16string>> fields;
    for (int id : kWrittenIds) {
        // Pairs each id with its field: kCtlRouteEditStart matches the third row and yields
        // kRouteBName with that edit's text.
        for (const EditRow& row : kRows) {
            if (row.id == id) fields.emplace_back(row.field, GetEdit(id)->text().toStdU16String());
        }
    }
    // The edit receives the id and copies of the texts instead of m_route or the widgets, and
    // looks the line up in its journal. If the journal has no such line, nothing is written.
    const uint32_t id = wivObj_GetId(m_route);
    RunUndoableEdit(
        [id, name, fields](EditJournal_C& journal, int32_t) {
            auto* route = journal.Find<wivLine_C>(kKindLine, id);
            if (!route) return;
            wivType_C* type = FindGpxType(kTypeGpxRoute);
            wivLine_SetName(route, name.c_str());
            for (const auto& [field, text] : fields)
                wivLine_SetFieldText(type, route, field, text.c_str());
        },
        kAnonymousSender, false);
    accept();
}
