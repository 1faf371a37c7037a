#include "planner/ui/options_dlg.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "app/localized_strings.h"
#include "app/ui_languages.h"
#include "planner/planner_options.h"
#include "planner/ui/planner_texts.h"
#include "planner/ui/prop_dlg_parts.h"
#include "platform/ui_language.h"
#include "store/projects/program_events.h"

const PlannerLanguage g_PlannerLanguages[kPlannerLanguageCount] = {
    {1033, u"English"},
    {2052, u"简体中文 / Simplified Chinese (P.R.C.)"},
    {1028, u"正體中文 / Traditional Chinese"},
    {1029, u"Česky / Czech"},
    {1041, u"日本語 / Japanese"},
    {1042, u"한국어 / Korean"},
};

uint16_t PlannerDefaultLanguage(uint16_t userLanguage) {
    static constexpr uint16_t kByPrimary[][2] = {
        {4, 2052},  {5, 1029},  {7, 1031},  {10, 3082}, {12, 1036}, {16, 1040},
        {17, 1041}, {18, 1042}, {19, 1043}, {25, 1049}, {30, 1054},
    };
    return LanguageOfPrimary(userLanguage, kByPrimary);
}

namespace planner {

namespace {

// The controls and the texts that name them.
constexpr struct {
    int control;
    const char* text;
} kControlTexts[] = {
    {plannerid::kCtlOptionsUnitGroup, plannertext::kUnitAndCoordination},
    {plannerid::kCtlOptionsDistanceUnitLabel, plannertext::kDistanceUnit},
    {plannerid::kCtlOptionsLatLongLabel, plannertext::kLatLong},
    {plannerid::kCtlOptionsDmsRadio, plannertext::kDegreesMinutesSeconds},
    {plannerid::kCtlOptionsDegreesRadio, plannertext::kDegrees},
    {plannerid::kCtlOptionsLanguageGroup, plannertext::kDisplayLanguage},
    {plannerid::kCtlOptionsLanguageLabel, plannertext::kPreferredLanguage},
};
const char* const kUnitTexts[] = {plannertext::kMetric, plannertext::kImperial};

template <typename W>
W* Named(W* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

QString T(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

COptionsDlg::COptionsDlg(QWidget* parent, std::function<void()> resetLocalizedResources)
    : QDialog(parent), m_resetLocalizedResources(std::move(resetLocalizedResources)) {
    setObjectName(QString::number(plannerid::kDlgOptions));
    setSizeGripEnabled(true);
    BuildControls();
    LoadOptions();
    SetTexts();
}

void COptionsDlg::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    const auto label = [this](int id) { return Named(new QLabel(this), id); };

    auto* units = Named(new QGroupBox(this), plannerid::kCtlOptionsUnitGroup);
    auto* unitGrid = new QGridLayout(units);
    unitGrid->addWidget(label(plannerid::kCtlOptionsDistanceUnitLabel), 0, 0);
    m_unitCombo = Named(new QComboBox(this), plannerid::kCtlOptionsUnitCombo);
    unitGrid->addWidget(m_unitCombo, 0, 1);
    unitGrid->addWidget(label(plannerid::kCtlOptionsLatLongLabel), 1, 0);
    m_dms = Named(new QRadioButton(this), plannerid::kCtlOptionsDmsRadio);
    m_degrees = Named(new QRadioButton(this), plannerid::kCtlOptionsDegreesRadio);
    unitGrid->addWidget(m_dms, 1, 1);
    unitGrid->addWidget(m_degrees, 1, 2);
    unitGrid->setColumnStretch(3, 1);
    layout->addWidget(units);

    auto* language = Named(new QGroupBox(this), plannerid::kCtlOptionsLanguageGroup);
    auto* languageGrid = new QGridLayout(language);
    languageGrid->addWidget(label(plannerid::kCtlOptionsLanguageLabel), 0, 0);
    m_languageCombo = Named(new QComboBox(this), plannerid::kCtlOptionsLanguageCombo);
    languageGrid->addWidget(m_languageCombo, 0, 1);
    languageGrid->setColumnStretch(1, 1);
    layout->addWidget(language);
    layout->addStretch(1);

    Named(AddSeparatorAndButtons(*this, *layout), plannerid::kCtlOptionsLine);
    Named(findChild<QPushButton*>(QStringLiteral("ok")), plannerid::kCtlOk);
    Named(findChild<QPushButton*>(QStringLiteral("cancel")), plannerid::kCtlCancel);

    for (size_t i = 0; i < std::size(kUnitTexts); ++i) m_unitCombo->addItem(QString());
    // The format is kept by the dialog, which sets the buttons from it: a stored format of the
    // tracker's that the planner does not offer checks neither.
    for (QRadioButton* radio : {m_dms, m_degrees}) {
        radio->setAutoExclusive(false);
        connect(radio, &QRadioButton::clicked, this, [this, radio] {
            if (radio->isChecked()) m_latlng = radio == m_dms ? 0 : 1;
            ShowLatLng();
        });
    }
}

void COptionsDlg::LoadOptions() {
    // A unit without an entry (nautical miles) leaves the list without a selection and is
    // written back as it was.
    m_unit = PlannerOpt_GetDistanceUnit();
    m_unitCombo->setCurrentIndex(m_unit >= 0 && m_unit < m_unitCombo->count() ? m_unit : -1);
    connect(m_unitCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) m_unit = index;
    });
    m_latlng = PlannerOpt_GetLatLongUnit();
    ShowLatLng();

    uint16_t languageId = PlannerOpt_GetDisplayLanguage();
    if (languageId == 0) languageId = PlannerDefaultLanguage(platform::UserDefaultUILanguage());
    int selected = 0;
    for (int i = 0; i < kPlannerLanguageCount; ++i) {
        m_languageCombo->addItem(QString::fromStdU16String(g_PlannerLanguages[i].displayName),
                                 int(g_PlannerLanguages[i].id));
        if (g_PlannerLanguages[i].id == languageId) selected = i;
    }
    m_languageCombo->setCurrentIndex(selected);
    connect(m_languageCombo, &QComboBox::currentIndexChanged, this,
            &COptionsDlg::OnLanguageChanged);
}

void COptionsDlg::SetTexts() {
    setWindowTitle(T(plannertext::kOptions));
    for (const auto& entry : kControlTexts) {
        QWidget* control = findChild<QWidget*>(QString::number(entry.control));
        if (auto* box = qobject_cast<QGroupBox*>(control)) box->setTitle(T(entry.text));
        if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(T(entry.text));
        if (auto* text = qobject_cast<QLabel*>(control)) text->setText(T(entry.text));
    }
    findChild<QPushButton*>(QString::number(plannerid::kCtlOk))->setText(T(plannertext::kOk));
    findChild<QPushButton*>(QString::number(plannerid::kCtlCancel))
        ->setText(T(plannertext::kCancel));
    for (int i = 0; i < int(std::size(kUnitTexts)); ++i)
        m_unitCombo->setItemText(i, T(kUnitTexts[i]));
}

void COptionsDlg::ShowLatLng() {
    m_dms->setChecked(m_latlng == 0);
    m_degrees->setChecked(m_latlng == 1);
}

void COptionsDlg::OnLanguageChanged(int index) {
    // The event carries no language: listeners take the desired UI language.
    if (index >= 0) {
        const auto language = static_cast<uint16_t>(m_languageCombo->itemData(index).toInt());
        SetDesiredUILanguage(language);
        PlannerOpt_SetDisplayLanguage(language);
        if (m_resetLocalizedResources) m_resetLocalizedResources();
        SetTexts();
    }
    CEventTrigger::Instance().Fire(m_sender.Get(), EvtLanguageChange{});
}

void COptionsDlg::accept() {
    PlannerOpt_SetDistanceUnit(m_unit);
    PlannerOpt_SetLatLongUnit(m_latlng);
    CEventTrigger::Instance().Fire(m_sender.Get(), EvtUnitChange{PlannerOpt_GetDistanceUnit()});
    QDialog::accept();
}

void RunOptionsDialog(QWidget* window, std::function<void()> resetLocalizedResources) {
    COptionsDlg dialog(window, std::move(resetLocalizedResources));
    dialog.DoModal();
}

}  // namespace planner
