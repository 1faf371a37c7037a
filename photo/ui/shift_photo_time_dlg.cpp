/*
 * Collects a time shift and a choice of photos in a modal dialog, then passes them to a command.
 * Sign and rule live in m_bAddTime and m_nRule: a click writes the member and an Update method
 * sets the buttons from it, so the buttons follow the members. The numbers go the other way,
 * staying in the edits until OnBnClickedOk reads them back. OnShiftPhotoTime uses the getters only
 * after the dialog was accepted.
 */
#include "photo/ui/shift_photo_time_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

#include "app/photo_cmd_object.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "base/c_string.h"
#include "photo/photo_manager.h"

namespace {

// Nine characters always fit the 32-bit values; a longer number would wrap to another shift.
constexpr int kNumberLength = 9;

// Hands back the pointer with its own type, so a widget can be made, named and stored in one
// expression. LocalizeTexts finds some widgets by these names.
template <typename Widget>
Widget* Named(Widget* widget, const char* id) {
    widget->setObjectName(id);
    return widget;
}

QLineEdit* NumberEdit(int32_t value, const char* id, QWidget* parent) {
    auto* edit = Named(new QLineEdit(QString::number(value), parent), id);
    edit->setMaxLength(kNumberLength);
    return edit;
}

// Leading digits with an optional sign; 0 for an empty or non-numeric text.
int32_t EditValue(const QLineEdit* edit) {
    const std::u16string text = edit->text().toStdU16String();
    return quvoWtoi(text.c_str());
}

}  // namespace

// The number members are declared before the edits, so they already hold their initial 0 when
// NumberEdit reads them; declared after the edits, they would be read uninitialized.
CShiftPhotoTimeDlg::CShiftPhotoTimeDlg(CPhotoManager& library, QWidget* parent)
    : QDialog(parent),
      m_plus(Named(new QRadioButton(QStringLiteral("+"), this), "1157")),
      m_minus(Named(new QRadioButton(QStringLiteral("-"), this), "1158")),
      m_days(NumberEdit(m_nDays, "1159", this)),
      m_hours(NumberEdit(m_nHours, "1160", this)),
      m_minutes(NumberEdit(m_nMinutes, "1161", this)),
      m_seconds(NumberEdit(m_nSeconds, "1162", this)),
      m_allPhotos(Named(new QRadioButton(this), "1337")),
      m_selectedPhotos(Named(new QRadioButton(this), "1267")),
      m_byCamera(Named(new QRadioButton(this), "1268")),
      m_camera(Named(new QComboBox(this), "1232")) {
    // The sign and the rule are two groups of their own, kept by the handlers below.
    for (QRadioButton* button : {m_plus, m_minus, m_allPhotos, m_selectedPhotos, m_byCamera})
        button->setAutoExclusive(false);

    auto* period = new QGridLayout;
    period->addWidget(m_plus, 0, 0);
    period->addWidget(m_minus, 1, 0);
    const struct {
        QLineEdit* edit;
        uint32_t labelId;
        const char* labelName;
    } fields[] = {{m_days, kStrDays, "1164"},
                  {m_hours, kStrHours, "1165"},
                  {m_minutes, kStrMinutes, "1166"},
                  {m_seconds, kStrSeconds, "1167"}};
    int column = 1;
    for (const auto& field : fields) {
        period->addWidget(field.edit, 0, column);
        period->addWidget(Named(new QLabel(LocalizedText(field.labelId), this), field.labelName), 1,
                          column);
        ++column;
    }

    auto* rules = Named(new QGroupBox(this), "1336");
    auto* ruleLayout = new QGridLayout(rules);
    // Adding the buttons to this layout makes them children of the group box instead of the
    // dialog.
    ruleLayout->addWidget(m_allPhotos, 0, 0);
    ruleLayout->addWidget(m_selectedPhotos, 0, 1);
    ruleLayout->addWidget(m_byCamera, 1, 0);
    ruleLayout->addWidget(m_camera, 1, 1);

    auto* ok = Named(new QPushButton(this), "1");
    auto* cancel = Named(new QPushButton(this), "2");
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addWidget(rules);
    layout->addLayout(buttons);

    // Without auto-exclusion a click toggles the button, so clicking an already checked "+"
    // unchecks it, sets m_bAddTime to false and moves the mark to "-".
    connect(m_plus, &QRadioButton::clicked, this, [this] {
        m_bAddTime = m_plus->isChecked();
        UpdateSignButtons();
    });
    connect(m_minus, &QRadioButton::clicked, this, [this] {
        m_bAddTime = !m_minus->isChecked();
        UpdateSignButtons();
    });
    const std::pair<QRadioButton*, int32_t> ruleButtons[] = {
        {m_allPhotos, kShiftAllPhotos},
        {m_selectedPhotos, kShiftSelectedPhotos},
        {m_byCamera, kShiftPhotosOfCamera}};
    for (const auto& [button, rule] : ruleButtons) {
        // The lambda keeps its own copy of the rule, since the array ends with the constructor.
        // Clicking the rule already chosen unchecks its button for a moment; UpdateRuleButtons
        // checks it again.
        connect(button, &QRadioButton::clicked, this, [this, rule = rule] {
            m_nRule = rule;
            UpdateRuleButtons();
        });
    }
    connect(ok, &QPushButton::clicked, this, &CShiftPhotoTimeDlg::OnBnClickedOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    RefreshActiveMapWnd();
    LocalizeTexts();
    std::vector<std::u16string> cameras;
    library.GetCameraNames(cameras);
    for (const std::u16string& camera : cameras)
        m_camera->addItem(QString::fromStdU16String(camera));
    if (!cameras.empty()) m_camera->setCurrentIndex(0);
    UpdateSignButtons();
    UpdateRuleButtons();
}

// The sign travels as a flag beside the numbers, which are not normalized: "-" with 90 minutes
// gives {false, 0, 0, 90, 0}.
PhotoTimeShift_S CShiftPhotoTimeDlg::GetShift() const {
    return PhotoTimeShift_S{m_bAddTime, m_nDays, m_nHours, m_nMinutes, m_nSeconds};
}

// Needs the group box and both push buttons to exist under their object names, because the
// findChild results are used unchecked.
void CShiftPhotoTimeDlg::LocalizeTexts() {
    setWindowTitle(LocalizedText(kStrShiftingPhotoTime));
    findChild<QGroupBox*>("1336")->setTitle(LocalizedText(kStrApplyPhotos));
    m_allPhotos->setText(LocalizedText(kStrAllPhotos));
    m_selectedPhotos->setText(LocalizedText(kStrSelectedPhotos));
    m_byCamera->setText(LocalizedText(kStrByCamera));
    findChild<QPushButton*>("1")->setText(LocalizedText(kStrOk));
    findChild<QPushButton*>("2")->setText(LocalizedText(kStrCancel));
}

// setChecked does not emit clicked, so the click handlers can call this without being entered
// again.
void CShiftPhotoTimeDlg::UpdateSignButtons() {
    m_plus->setChecked(m_bAddTime);
    m_minus->setChecked(!m_bAddTime);
}

void CShiftPhotoTimeDlg::UpdateRuleButtons() {
    m_allPhotos->setChecked(m_nRule == kShiftAllPhotos);
    m_selectedPhotos->setChecked(m_nRule == kShiftSelectedPhotos);
    m_byCamera->setChecked(m_nRule == kShiftPhotosOfCamera);
    m_camera->setEnabled(m_nRule == kShiftPhotosOfCamera);
}

void CShiftPhotoTimeDlg::OnBnClickedOk() {
    m_nDays = EditValue(m_days);
    m_nHours = EditValue(m_hours);
    m_nMinutes = EditValue(m_minutes);
    m_nSeconds = EditValue(m_seconds);
    // The name is taken only for the camera rule; otherwise, or when the library has no cameras
    // and the index is -1, m_strCamera stays empty.
    if (m_nRule == kShiftPhotosOfCamera && m_camera->currentIndex() >= 0)
        m_strCamera = m_camera->currentText().toStdU16String();
    accept();
}

void OnShiftPhotoTime(CPhotoManager& library, QWidget* parent) {
    CShiftPhotoTimeDlg dialog(library, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    // GetCamera returns a reference into the dialog, which is still alive here because it is a
    // local of this function.
    photoCmdObj_C::Instance()->ShiftPhotoTime(dialog.GetRule(), dialog.GetCamera(),
                                              dialog.GetShift());
}
