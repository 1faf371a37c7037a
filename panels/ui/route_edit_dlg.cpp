#include "panels/ui/route_edit_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "panels/gpx_poi_fields.h"
#include "panels/ui/gpx_list_texts.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"

namespace {

constexpr uint32_t kStrRouteEdit = 688, kStrLineProperty = 639;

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
constexpr EditRow kRows[] = {
    {CRouteEditDlg::kNameId, 640, nullptr, Shown::kName, true},
    {CRouteEditDlg::kCommentId, 614, kRouteComment, Shown::kText, true},
    {CRouteEditDlg::kStartId, 463, kRouteBName, Shown::kText, true},
    {CRouteEditDlg::kEndId, 464, kRouteEName, Shown::kText, true},
    {CRouteEditDlg::kCreateId, 604, kRouteCreate, Shown::kText, false},
    {CRouteEditDlg::kModifiedId, 616, kRouteModified, Shown::kText, true},
    {CRouteEditDlg::kLengthId, 641, kRouteDist, Shown::kDistance, false},
    {CRouteEditDlg::kPerimeterId, 642, kRouteCircum, Shown::kDistance, false},
    {CRouteEditDlg::kAreaId, 579, kRouteArea, Shown::kArea, false},
};
// Written back on OK, in this order, after the name.
constexpr int kWrittenIds[] = {CRouteEditDlg::kStartId, CRouteEditDlg::kEndId,
                               CRouteEditDlg::kModifiedId, CRouteEditDlg::kCommentId};

}  // namespace

CRouteEditDlg::CRouteEditDlg(wivLine_C* route, QWidget* parent) : QDialog(parent), m_route(route) {
    setWindowTitle(LocalizedText(kStrRouteEdit));
    setSizeGripEnabled(false);
    auto* group = new QGroupBox(LocalizedText(kStrLineProperty), this);
    group->setObjectName(QStringLiteral("1429"));
    auto* form = new QFormLayout(group);
    wivType_C* type = FindGpxType(kTypeGpxRoute);
    for (const EditRow& row : kRows) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::number(row.id));
        edit->setEnabled(row.enabled);
        switch (row.shown) {
            case Shown::kName: {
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
    const auto found = m_edits.find(id);
    return found == m_edits.end() ? nullptr : found->second;
}

void CRouteEditDlg::OnOK() {
    wivType_C* type = FindGpxType(kTypeGpxRoute);
    wivLine_SetName(m_route, GetEdit(kNameId)->text().toStdU16String().c_str());
    for (int id : kWrittenIds) {
        for (const EditRow& row : kRows) {
            if (row.id == id)
                wivLine_SetFieldText(type, m_route, row.field,
                                     GetEdit(id)->text().toStdU16String().c_str());
        }
    }
    accept();
}
