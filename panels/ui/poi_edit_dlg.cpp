/*
 * Edits one point of interest through a form built from a table. The constructor makes a line edit
 * per table row, filling those with a field name in the loop and the others by hand. OnOK copies
 * the form into a plain value object and hands it to RunUndoableEdit, whose callback looks the
 * object up by its id and writes the values. The table thus drives reading and writing alike, and
 * m_edits ties its control ids to the widgets.
 */
#include "panels/ui/poi_edit_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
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
#include "store/objects/poi.h"
#include "store/projects/event_trigger.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

// The edits in the dialog's order: control id, caption string, field (null: not a field),
// whether the user may change it.
struct EditRow {
    int id;
    uint32_t captionId;
    const char16_t* field;
    bool enabled;
};
// A row with a field name is shown and stored by the loops over this table, so a new text field
// needs just a row here. Disabled rows take part as well: OnOK writes their text back as it was
// shown. A row with a null field needs its own code in the constructor, and in OnOK if it can be
// changed.
constexpr EditRow kRows[] = {
    {kCtlPoiEditName, kStrPoiName, nullptr, true},
    {kCtlPoiEditCoordination, kStrCoordination, nullptr, false},
    {kCtlPoiEditElevation, kStrElevation, nullptr, true},
    {kCtlPoiEditComment, kStrComment, kPoiComment, true},
    {kCtlPoiEditCreateTime, kStrCreateTime, kPoiCreateTime, false},
    {kCtlPoiEditModifiedTime, kStrModifiedTime, kPoiModifiedTime, true},
    {kCtlPoiEditSamplingTime, kStrSamplingTime, kPoiSamplingTime, false},
    {kCtlPoiEditSamplingNumber, kStrSamplingNumber, kPoiSamplingNum, false},
    {kCtlPoiEditDeviation, kStrEstimationDeviation, kPoiEpe, false},
    {kCtlPoiEditSatellites, kStrSatelliteCount, kPoiSatCount, false},
};

}  // namespace

CPOIEditDlg::CPOIEditDlg(wivPOI_C* poi, QWidget* parent)
    : QDialog(parent), m_poi(poi), m_category(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("POI Edit..."));
    setSizeGripEnabled(false);
    auto* group = new QGroupBox(LocalizedText(kStrPoiProperty), this);
    Named(group, kCtlPoiEditGroup);
    auto* form = new QFormLayout(group);
    Named(m_category, kCtlPoiEditCategory);
    // The items go in by table order, so an index in the box is an index into POICategoryTable;
    // OnOK relies on that.
    for (const POICategory& category : POICategoryTable) {
        const QString key = QString::fromStdU16String(category.key);
        m_category->addItem(CategoryIcon(key), LocalizedText(category.nameId));
    }
    wivType_C* type = FindGpxType(kTypeGpxPOI);
    for (const EditRow& row : kRows) {
        auto* edit = new QLineEdit(group);
        Named(edit, row.id);
        edit->setEnabled(row.enabled);
        m_edits[row.id] = edit;
        if (row.field)
            edit->setText(QString::fromStdU16String(wivPOI_GetFieldText(type, poi, row.field)));
        form->addRow(LocalizedText(row.captionId), edit);
        // The category box has no row in the table and is slipped in right below the name.
        if (row.id == kCtlPoiEditName) form->addRow(LocalizedText(kStrPoiType), m_category);
    }
    const char16_t* name = wivObj_GetName(poi);
    GetEdit(kCtlPoiEditName)->setText(QString::fromStdU16String(name ? name : u""));
    GetEdit(kCtlPoiEditCoordination)->setText(CoordinationText(poi));
    // Kept exactly as shown, since OnOK compares texts to tell whether the user touched the
    // elevation.
    m_shownElevation = AltitudeText(wivPOI_GetAltitude(poi), false);
    GetEdit(kCtlPoiEditElevation)->setText(m_shownElevation);
    m_category->setCurrentIndex(FindPOICategory(wivPOI_GetFieldText(type, poi, kPoiTypeIndex)));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPOIEditDlg::OnOK);
    layout->addWidget(buttons);
}

// Gives null for an id that is not in kRows. The dialog's own calls use ids from the table and
// therefore do not test the result.
QLineEdit* CPOIEditDlg::GetEdit(int id) const {
    const auto found = m_edits.find(id);
    return found == m_edits.end() ? nullptr : found->second;
}

// Reads the form once, then writes inside one edit. The callback gets a copy of the values and
// touches neither the widgets nor m_poi.
void CPOIEditDlg::OnOK() {
    // What the dialog holds now, written by one edit of the undo history.
    struct Values {
        std::u16string name;
        // Null means that the stored key is to be kept.
        const char16_t* category = nullptr;
        bool newAltitude = false;
        double metres = 0;
        std::vector<std::pair<const char16_t*, std::u16string>> fields;
    } values;
    values.name = GetEdit(kCtlPoiEditName)->text().toStdU16String();
    // Without a chosen category the stored key stays as it was.
    const int category = m_category->currentIndex();
    if (category >= 0 && category < kPOICategoryCount)
        values.category = POICategoryTable[category].key;
    // The elevation shown is rounded: only a changed text is a new altitude.
    const QString elevation = GetEdit(kCtlPoiEditElevation)->text();
    // Were the text read back regardless, an altitude of 123.4 shown as 123 would turn into 123 by
    // merely pressing OK.
    if (elevation != m_shownElevation) {
        values.newAltitude = true;
        values.metres = AltitudeFromText(elevation);
    }
    for (const EditRow& row : kRows) {
        if (row.field)
            values.fields.emplace_back(row.field, GetEdit(row.id)->text().toStdU16String());
    }
    // The id and not the pointer goes into the edit: the callback asks the journal for the object
    // and writes nothing when it is not found.
    const uint32_t id = wivObj_GetId(m_poi);
    RunUndoableEdit(
        [id, values](EditJournal_C& journal, int32_t) {
            auto* poi = journal.Find<wivPOI_C>(kKindPOI, id);
            if (!poi) return;
            wivType_C* type = FindGpxType(kTypeGpxPOI);
            const char16_t* current = wivObj_GetName(poi);
            // A missing name equals an empty edit, so a nameless object is not given an empty
            // name.
            if (values.name != (current ? current : u"")) wivObj_SetName(poi, values.name.c_str());
            if (values.category) wivPOI_SetFieldText(type, poi, kPoiTypeIndex, values.category);
            // A retyped text can still yield the altitude already stored; that is no change
            // either.
            if (values.newAltitude && values.metres != wivPOI_GetAltitude(poi))
                wivObj_SetField(poi, &wivPOI_C::fAltitude, values.metres, true);
            for (const auto& [field, text] : values.fields)
                wivPOI_SetFieldText(type, poi, field, text.c_str());
        },
        kAnonymousSender, false);
    accept();
}
