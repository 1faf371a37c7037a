/*
 * Edits the planner's distance unit, coordinate format, display language and road routing
 * settings. The constructor builds the controls without texts, loads the stored options into them,
 * then writes the texts, finding the controls by object names made from their numeric ids. Unit,
 * coordinate format and routing choices wait in the dialog until accept() stores them and
 * announces them on the program bus. A new display language and freshly made routing data are
 * stored and announced at once, so Cancel does not take them back.
 */
#include "planner/ui/options_dlg.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "app/localized_strings.h"
#include "app/ui/ui_prompts.h"
#include "app/ui_languages.h"
#include "base/x_message_box_params.h"
#include "planner/plan_job.h"
#include "planner/planner_events.h"
#include "planner/planner_options.h"
#include "planner/routing/routing_data_build.h"
#include "planner/routing/routing_engine.h"
#include "planner/ui/plan_job_dialog.h"
#include "planner/ui/planner_texts.h"
#include "planner/ui/prop_dlg_parts.h"
#include "planner/ui/routing_texts.h"
#include "platform/ui_language.h"
#include "store/projects/program_events.h"

// The position in this table is also the position in the language list, and the first entry is the
// one selected when no other matches. The ids are Windows language ids.
const PlannerLanguage g_PlannerLanguages[kPlannerLanguageCount] = {
    {1033, u"English"},
    {2052, u"简体中文 / Simplified Chinese (P.R.C.)"},
    {1028, u"正體中文 / Traditional Chinese"},
    {1029, u"Česky / Czech"},
    {1041, u"日本語 / Japanese"},
    {1042, u"한국어 / Korean"},
};

// Each pair holds a primary language, the low ten bits of a Windows language id, and the full id
// to use for it. Austrian German, 3079, has primary language 7, whose pair names 1031. The table
// also names languages that g_PlannerLanguages does not offer; LoadOptions() then selects the
// first entry of the list.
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
    // SetTexts() walks this table and looks each control up by its id, so a group box, label or
    // button added to the dialog needs a row here to get its text. The routing status label has
    // none because ShowRoutingStatus() writes it.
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
    {plannerid::kCtlOptionsRoutingGroup, plannertext::kRoutesAlongRoads},
    {plannerid::kCtlOptionsRoutingFolderLabel, plannertext::kRoutingDataFolder},
    {plannerid::kCtlOptionsRoutingBrowse, plannertext::kBrowse},
    {plannerid::kCtlOptionsRoutingMake, plannertext::kMakeFromExtract},
    {plannerid::kCtlOptionsRoutingProfileLabel, plannertext::kRoutingProfile},
    {plannerid::kCtlOptionsRoutingModeLabel, plannertext::kRoutingMode},
};
// The position is the meaning: LoadOptions() selects 1 for quickest and accept() reads 1 as
// quickest, so the order must stay.
const char* const kModeTexts[] = {plannertext::kShortest, plannertext::kQuickest};
// The position is the stored distance unit: 0 is metric and 1 is imperial.
const char* const kUnitTexts[] = {plannertext::kMetric, plannertext::kImperial};

// Gives the widget its id as object name, the key by which SetTexts() finds it, and hands it back
// so that it can be created and named in one expression.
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
    BuildRoutingControls(*layout);
    layout->addStretch(1);

    // The shared helper names its buttons "ok" and "cancel". They are renamed to their ids here,
    // so later lookups, as in SetTexts(), must use the numbers.
    Named(AddSeparatorAndButtons(*this, *layout), plannerid::kCtlOptionsLine);
    Named(findChild<QPushButton*>(QStringLiteral("ok")), plannerid::kCtlOk);
    Named(findChild<QPushButton*>(QStringLiteral("cancel")), plannerid::kCtlCancel);

    // The entries are blank but must exist before LoadOptions() selects one of them; SetTexts()
    // fills in the words.
    for (size_t i = 0; i < std::size(kUnitTexts); ++i) m_unitCombo->addItem(QString());
    // The format is kept by the dialog, which sets the buttons from it: a stored format of the
    // tracker's that the planner does not offer checks neither.
    for (QRadioButton* radio : {m_dms, m_degrees}) {
        radio->setAutoExclusive(false);
        connect(radio, &QRadioButton::clicked, this, [this, radio] {
            // Without auto-exclusion a click on the checked button unchecks it. In that case
            // m_latlng keeps its value and ShowLatLng() checks the button again; a click on the
            // other button changes the value, and ShowLatLng() clears the first.
            if (radio->isChecked()) m_latlng = radio == m_dms ? 0 : 1;
            ShowLatLng();
        });
    }
}

void COptionsDlg::BuildRoutingControls(QBoxLayout& layout) {
    const auto label = [this](int id) { return Named(new QLabel(this), id); };
    auto* routing = Named(new QGroupBox(this), plannerid::kCtlOptionsRoutingGroup);
    auto* grid = new QGridLayout(routing);
    grid->addWidget(label(plannerid::kCtlOptionsRoutingFolderLabel), 0, 0);
    m_routingFolder = Named(new QLineEdit(this), plannerid::kCtlOptionsRoutingFolder);
    grid->addWidget(m_routingFolder, 0, 1, 1, 3);
    auto* browse = Named(new QPushButton(this), plannerid::kCtlOptionsRoutingBrowse);
    auto* make = Named(new QPushButton(this), plannerid::kCtlOptionsRoutingMake);
    grid->addWidget(browse, 0, 4);
    m_routingStatus = label(plannerid::kCtlOptionsRoutingStatus);
    m_routingStatus->setWordWrap(true);
    grid->addWidget(m_routingStatus, 1, 1, 1, 3);
    grid->addWidget(make, 1, 4);
    grid->addWidget(label(plannerid::kCtlOptionsRoutingProfileLabel), 2, 0);
    m_routingProfile = Named(new QComboBox(this), plannerid::kCtlOptionsRoutingProfile);
    grid->addWidget(m_routingProfile, 2, 1);
    grid->addWidget(label(plannerid::kCtlOptionsRoutingModeLabel), 2, 2);
    m_routingMode = Named(new QComboBox(this), plannerid::kCtlOptionsRoutingMode);
    grid->addWidget(m_routingMode, 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout.addWidget(routing);
    // The profile's own name is kept as item data and the visible text stays blank until
    // SetTexts(). Loading and saving go by the data, so they do not depend on the display
    // language.
    for (const char* profile : kRoutingProfiles)
        m_routingProfile->addItem(QString(), QString::fromLatin1(profile));
    for (size_t i = 0; i < std::size(kModeTexts); ++i) m_routingMode->addItem(QString());
    // The status follows the field as it is typed, and also when the Browse button or
    // LoadOptions() sets it.
    connect(m_routingFolder, &QLineEdit::textChanged, this, &COptionsDlg::ShowRoutingStatus);
    connect(browse, &QPushButton::clicked, this, &COptionsDlg::BrowseRoutingFolder);
    connect(make, &QPushButton::clicked, this, &COptionsDlg::MakeRoutingData);
}

// Judges the folder as the field names it now, not the stored one. Surrounding blanks are dropped
// here as in MakeRoutingData() and accept(), so all three mean the same folder.
void COptionsDlg::ShowRoutingStatus() {
    const QString folder = m_routingFolder->text().trimmed();
    if (folder.isEmpty()) {
        m_routingStatus->setText(tr("No folder named: routes along roads are drawn straight."));
    } else if (CRoutingEngine::HasData(folder.toStdString())) {
        m_routingStatus->setText(tr("Routing data is there."));
    } else {
        m_routingStatus->setText(
            tr("No routing data here yet: make it from an OpenStreetMap extract."));
    }
}

void COptionsDlg::BrowseRoutingFolder() {
    const QString folder = Prompts().ChooseFolder(this, T(plannertext::kRoutingDataFolder));
    // An empty answer means that no folder was chosen, and the field keeps its text.
    if (!folder.isEmpty()) m_routingFolder->setText(folder);
}

// Builds routing data from an extract that the user picks, into the folder in the field. It ends
// early when no folder is named or no extract is chosen; otherwise a message tells the outcome.
void COptionsDlg::MakeRoutingData() {
    const QString folder = m_routingFolder->text().trimmed();
    if (folder.isEmpty()) {
        Prompts().Message(this, tr("Name the folder of the routing data first."),
                          kXmbOk | kXmbIconExclamation);
        return;
    }
    const QString extract = Prompts().OpenFile(
        this, QStringLiteral("OpenStreetMap extract|*.osm;*.osm.pbf;*.osm.bz2||"), nullptr);
    if (extract.isEmpty()) return;
    CRoutingDataBuild::Outcome outcome;
    // The job fills outcome by reference, and it is read only after RunPlanJob() returns. The job
    // itself uses the two paths, its state and outcome, but none of the dialog's widgets.
    RunPlanJob(this, tr("Routing data"),
               tr("Making the routing data of %1").arg(QFileInfo(extract).fileName()),
               T(plannertext::kCancel), [&](PlanJobState& state) {
                   outcome = CRoutingDataBuild::Run(
                       extract.toStdString(), folder.toStdString(),
                       [&state](const CRoutingDataBuild::Progress& progress) {
                           // The fraction becomes whole per cent, cut and not rounded: 0.257 is
                           // reported as 25.
                           state.Report(RoutingPhaseText(progress.phase).toStdU16String(),
                                        static_cast<int>(progress.fraction * 100));
                           // Returning false is how a cancel by the user reaches the running
                           // build.
                           return !state.IsCancelled();
                       });
               });
    const bool made = outcome.result == CRoutingDataBuild::Result::kDone;
    Prompts().Message(this, RoutingBuildMessage(outcome, extract, folder),
                      kXmbOk | (made ? kXmbIconAsterisk : kXmbIconExclamation));
    if (made) {
        // The data asked for is there: the folder holds from now on, whatever else the dialog
        // ends with, and the map routes with it.
        PlannerOpt_SetRoutingDataFolder(folder.toStdU16String());
        // accept() compares the field with the stored folder, so after this a plain OK announces
        // routing again only if the field, profile or mode has been changed as well.
        CEventTrigger::Instance().Fire(m_sender.Get(), EvtRoutingChange{});
    }
    // The field's text has not changed, so no signal refreshes the status although the folder's
    // contents may be different now.
    ShowRoutingStatus();
}

void COptionsDlg::LoadOptions() {
    // A unit without an entry (nautical miles) leaves the list without a selection and is
    // written back as it was.
    m_unit = PlannerOpt_GetDistanceUnit();
    m_unitCombo->setCurrentIndex(m_unit >= 0 && m_unit < m_unitCombo->count() ? m_unit : -1);
    // Connected after the stored unit is selected, so that loading cannot overwrite m_unit. The
    // check on the index keeps a cleared selection from replacing the unit.
    connect(m_unitCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) m_unit = index;
    });
    m_latlng = PlannerOpt_GetLatLongUnit();
    ShowLatLng();

    uint16_t languageId = PlannerOpt_GetDisplayLanguage();
    // A stored 0 stands for no language chosen: the system's user interface language decides what
    // is selected, and nothing is stored by that.
    if (languageId == 0) languageId = PlannerDefaultLanguage(platform::UserDefaultUILanguage());
    int selected = 0;
    for (int i = 0; i < kPlannerLanguageCount; ++i) {
        m_languageCombo->addItem(QString::fromStdU16String(g_PlannerLanguages[i].displayName),
                                 int(g_PlannerLanguages[i].id));
        if (g_PlannerLanguages[i].id == languageId) selected = i;
    }
    m_languageCombo->setCurrentIndex(selected);
    // Must come after the list is filled and selected. Adding the first item to an empty combo box
    // already changes its current index, which would store and announce a language the user never
    // picked.
    connect(m_languageCombo, &QComboBox::currentIndexChanged, this,
            &COptionsDlg::OnLanguageChanged);

    m_routingFolder->setText(QString::fromStdU16String(PlannerOpt_GetRoutingDataFolder()));
    // Looked up by item data because the visible texts are still blank here. A stored profile that
    // is not in the list leaves the combo box without a selection.
    m_routingProfile->setCurrentIndex(
        m_routingProfile->findData(QString::fromStdString(PlannerOpt_GetRoutingProfile())));
    m_routingMode->setCurrentIndex(PlannerOpt_GetRoutingQuickest() ? 1 : 0);
    // Needed for an empty stored folder: setting an empty text on an empty field emits no
    // textChanged, and the status would stay blank.
    ShowRoutingStatus();
}

// Runs at construction and again after each language choice. Replacing item texts leaves the
// selected indexes alone, so the user's unsaved choices survive a change of language.
void COptionsDlg::SetTexts() {
    setWindowTitle(T(plannertext::kOptions));
    for (const auto& entry : kControlTexts) {
        // A control that is not found is null, which fails all three casts and is passed over.
        // Radio buttons and push buttons both count as QAbstractButton.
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
    for (int i = 0; i < m_routingProfile->count(); ++i) {
        m_routingProfile->setItemText(
            i, RoutingProfileName(m_routingProfile->itemData(i).toString().toStdString()));
    }
    for (int i = 0; i < int(std::size(kModeTexts)); ++i)
        m_routingMode->setItemText(i, T(kModeTexts[i]));
}

// setChecked() does not emit clicked, so this cannot call itself again through the handlers. A
// format other than 0 or 1 clears both buttons.
void COptionsDlg::ShowLatLng() {
    m_dms->setChecked(m_latlng == 0);
    m_degrees->setChecked(m_latlng == 1);
}

void COptionsDlg::OnLanguageChanged(int index) {
    // The event carries no language: listeners take the desired UI language.
    if (index >= 0) {
        const auto language = static_cast<uint16_t>(m_languageCombo->itemData(index).toInt());
        // The language is set before the resources are reset, the dialog's texts rewritten and the
        // event fired, because whoever reacts reads the desired language and must find the new
        // one.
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
    // Fired at every OK, even if the unit is the same, and after both unit settings are stored, so
    // a listener that reads the options finds the new coordinate format too.
    CEventTrigger::Instance().Fire(m_sender.Get(), EvtUnitChange{PlannerOpt_GetDistanceUnit()});
    const std::u16string folder = m_routingFolder->text().trimmed().toStdU16String();
    const std::string profile = m_routingProfile->currentData().toString().toStdString();
    const bool quickest = m_routingMode->currentIndex() == 1;
    // Routing is announced only when folder, profile or mode differs from what is stored. All
    // three are written before the one event, so that listeners do not meet a mix of old and new
    // settings.
    if (folder != PlannerOpt_GetRoutingDataFolder() || profile != PlannerOpt_GetRoutingProfile() ||
        quickest != PlannerOpt_GetRoutingQuickest()) {
        PlannerOpt_SetRoutingDataFolder(folder);
        PlannerOpt_SetRoutingProfile(profile);
        PlannerOpt_SetRoutingQuickest(quickest);
        CEventTrigger::Instance().Fire(m_sender.Get(), EvtRoutingChange{});
    }
    QDialog::accept();
}

void RunOptionsDialog(QWidget* window, std::function<void()> resetLocalizedResources) {
    COptionsDlg dialog(window, std::move(resetLocalizedResources));
    dialog.DoModal();
}

}  // namespace planner
