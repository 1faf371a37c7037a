/*
 * Builds the Options dialog, fills it from the options store and hands the values back on OK. The
 * constructor makes the controls before it loads values and sets texts, because the later steps
 * find the controls by id. m_unit and m_latlng follow the distance unit and the coordinate display
 * as the user changes them, while other controls hold their value until OnOK reads it. A new
 * language takes another path: OnLanguageChanged stores it at once, runs SetTexts again and tells
 * the main window and event listeners. Added pages come from a static list of makers and join
 * through Check, Apply and SetTexts.
 */
#include "app/ui/options_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <iterator>

#include "app/localized_strings.h"
#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/sport_events.h"
#include "app/sport_log_link.h"
#include "app/tool_cmd_object.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/options_heights_page.h"
#include "app/ui_languages.h"
#include "platform/time_zones.h"
#include "platform/ui_language.h"
#include "store/projects/project_manager.h"

namespace {

// The position is the unit number, because m_unit is the index in the combo box: 0 is metric, 1
// imperial and 2 nautical. Reordering the rows would change what a stored number means.
constexpr uint32_t kUnitTexts[] = {kStrMetric, kStrImperial, kStrNautical};
// The group boxes, labels, buttons and check boxes with the strings that name them.
constexpr struct {
    int control;
    uint32_t text;
} kControlTexts[] = {
    {kCtlOptionsUnitGroup, kStrUnitAndCoordination},
    {kCtlOptionsDistanceUnitLabel, kStrDistanceUnit},
    {kCtlOptionsLatLongLabel, kStrLatLong},
    {kCtlOptionsDmsRadio, kStrDegreesMinutesSeconds},
    {kCtlOptionsDegreesRadio, kStrDegrees},
    {kCtlOptionsTrackGroup, kStrTrack},
    {kCtlOptionsSeparateTracksLabel, kStrSeparateTracks},
    {kCtlOptionsSeparateMinutesLabel, kStrMinutes},
    {kCtlOptionsPhotoGroup, kStrPhoto},
    {kCtlOptionsPhotoTimeZoneLabel, kStrPhotoTimeZone},
    {kCtlOptionsPhotoDaylightSaving, kStrDaylightSavingTime},
    {kCtlOptionsMaxDiffTimeLabel, kStrMaxPhotoTrackDiffTime},
    {kCtlOptionsMaxDiffMinutesLabel, kStrMinutes},
    {kCtlOptionsGroupPhotosLabel, kStrGroupPhotos},
    {kCtlOptionsGroupMetersLabel, kStrMeters},
    {kCtlOptionsGroupNote, kStrGroupPhotosNote},
    {kCtlOptionsKmzGroup, kStrGoogleEarthGoogleMap},
    {kCtlOptionsKmzPhotoSizeLabel, kStrPhotoSizeInKmz},
    {kCtlOptionsKmzPixelsLabel, kStrPixels},
    {kCtlOptionsLanguageGroup, kStrDisplayLanguage},
    {kCtlOptionsLanguageLabel, kStrPreferredLanguage},
    {kCtlOptionsChinaMapCheck, kStrDisplayChinaGoogleMap},
    {kCtlOptionsMapServerLabel, kStrMapServer},
    {kCtlOk, kStrOk},
    {kCtlCancel, kStrCancel},
};
// The map servers of the default, the China and the Russia region.
const char* const kMapServers[] = {"maps.vantoro-ruve.example", "cn.maps.vantoro-ruve.example",
                                   "ru.maps.vantoro-ruve.example"};
constexpr uint16_t kTraditionalChinese = 1028;
constexpr uint16_t kSimplifiedChinese = 2052;
// Nine digits keep every count within what the options store.
constexpr int kCountDigits = 9;

// A line edit for a whole number without a sign. The pattern also accepts an empty text, which
// CountOf reads as 0. The length limit caps the number at 999999999, while ten digits could exceed
// the 32 bits CountOf returns.
QLineEdit* CountEdit(int id, QWidget* parent) {
    auto* edit = Named(new QLineEdit(parent), id);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    edit->setMaxLength(kCountDigits);
    edit->setFixedWidth(70);
    return edit;
}

uint32_t CountOf(const QLineEdit* edit) {
    return edit->text().toUInt();
}

void SetCount(QLineEdit* edit, int32_t value) {
    edit->setText(QString::number(value));
}

// Selects the row that holds the data, or the first row when none does. The data must have the
// type the rows were given, which is why the language id is turned into an int on both sides.
void SelectData(QComboBox* combo, const QVariant& data) {
    const int index = combo->findData(data);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

}  // namespace

COptionsDlg::COptionsDlg(QWidget* parent) : QDialog(parent) {
    setSizeGripEnabled(true);
    RefreshActiveMapWnd();
    // The zone records must be there before LoadOptions, which fills the time zone box from them.
    m_zones.Load();
    BuildControls();
    LoadOptions();
    SetTexts();
}

// Searches all levels below the dialog, since the layouts move the controls into their group
// boxes. Ids therefore have to be unique across the pages, and the pointer is null before
// BuildControls has made the box.
QComboBox* COptionsDlg::Combo(int id) const {
    return findChild<QComboBox*>(IdName(id));
}

// A static inside the function exists from the first call on, so AddPage works at start-up
// whatever the order in which other statics are set up. All dialogs share the list.
std::vector<OptionsPageMaker>& COptionsDlg::PageMakers() {
    static std::vector<OptionsPageMaker> makers;
    return makers;
}

void COptionsDlg::AddPage(OptionsPageMaker maker) {
    PageMakers().push_back(std::move(maker));
}

void COptionsDlg::BuildControls() {
    // The options of old on the first page, those of the terrain heights on one of their own,
    // then the pages the parts above the shell add.
    auto* outer = new QVBoxLayout(this);
    m_pages = Named(new QTabWidget(this), kCtlOptionsPages);
    outer->addWidget(m_pages);
    auto* general = new QWidget(m_pages);
    m_pages->addTab(general, QString());
    auto* layout = new QVBoxLayout(general);
    m_heights = new COptionsHeightsPage(m_pages);
    m_pages->addTab(m_heights, QString());
    const auto group = [&](int id) {
        auto* box = Named(new QGroupBox(this), id);
        layout->addWidget(box);
        auto* grid = new QGridLayout(box);
        return grid;
    };
    const auto label = [this](int id) { return Named(new QLabel(this), id); };

    QGridLayout* units = group(kCtlOptionsUnitGroup);
    units->addWidget(label(kCtlOptionsDistanceUnitLabel), 0, 0);
    auto* unitCombo = Named(new QComboBox(this), kCtlOptionsUnitCombo);
    units->addWidget(unitCombo, 0, 1);
    units->addWidget(label(kCtlOptionsLatLongLabel), 0, 2);
    // Both radio buttons end up in the same group box, and Qt unchecks one when the other is
    // checked because they share that parent.
    units->addWidget(Named(new QRadioButton(this), kCtlOptionsDmsRadio), 0, 3);
    units->addWidget(Named(new QRadioButton(this), kCtlOptionsDegreesRadio), 0, 4);
    // Coordinate formats and datums are chosen in the track list: here they never show.
    units->addWidget(label(kCtlOptionsCoorFormatLabel), 1, 0);
    units->addWidget(Named(new QComboBox(this), kCtlOptionsCoorFormatCombo), 1, 1);
    units->addWidget(label(kCtlOptionsCoorDatumLabel), 1, 2);
    units->addWidget(Named(new QComboBox(this), kCtlOptionsCoorDatumCombo), 1, 3);
    units->setColumnStretch(5, 1);

    QGridLayout* track = group(kCtlOptionsTrackGroup);
    track->addWidget(label(kCtlOptionsSeparateTracksLabel), 0, 0);
    track->addWidget(CountEdit(kCtlOptionsSeparateTrackEdit, this), 0, 1);
    track->addWidget(label(kCtlOptionsSeparateMinutesLabel), 0, 2);
    track->setColumnStretch(3, 1);

    QGridLayout* photo = group(kCtlOptionsPhotoGroup);
    photo->addWidget(label(kCtlOptionsPhotoTimeZoneLabel), 0, 0);
    photo->addWidget(Named(new QComboBox(this), kCtlOptionsPhotoTimeZoneCombo), 0, 1, 1, 2);
    photo->addWidget(Named(new QCheckBox(this), kCtlOptionsPhotoDaylightSaving), 0, 3);
    photo->addWidget(label(kCtlOptionsMaxDiffTimeLabel), 1, 0);
    photo->addWidget(CountEdit(kCtlOptionsMaxDiffTimeEdit, this), 1, 1);
    photo->addWidget(label(kCtlOptionsMaxDiffMinutesLabel), 1, 2);
    photo->addWidget(label(kCtlOptionsGroupNote), 2, 0, 1, 4);
    photo->addWidget(label(kCtlOptionsGroupPhotosLabel), 3, 0);
    photo->addWidget(CountEdit(kCtlOptionsGroupDistanceEdit, this), 3, 1);
    photo->addWidget(label(kCtlOptionsGroupMetersLabel), 3, 2);
    photo->setColumnStretch(2, 1);

    QGridLayout* kmz = group(kCtlOptionsKmzGroup);
    kmz->addWidget(label(kCtlOptionsKmzPhotoSizeLabel), 0, 0);
    kmz->addWidget(CountEdit(kCtlOptionsKmzPhotoSizeEdit, this), 0, 1);
    kmz->addWidget(label(kCtlOptionsKmzPixelsLabel), 0, 2);
    kmz->addWidget(label(kCtlOptionsMapServerLabel), 1, 0);
    kmz->addWidget(Named(new QComboBox(this), kCtlOptionsMapServerCombo), 1, 1);
    kmz->addWidget(Named(new QCheckBox(this), kCtlOptionsChinaMapCheck), 1, 2);
    kmz->setColumnStretch(3, 1);

    QGridLayout* language = group(kCtlOptionsLanguageGroup);
    language->addWidget(label(kCtlOptionsLanguageLabel), 0, 0);
    language->addWidget(Named(new QComboBox(this), kCtlOptionsLanguageCombo), 0, 1);
    language->setColumnStretch(1, 1);

    // The destination file is preloaded by its own setting: the box is never shown.
    auto* preload =
        Named(new QCheckBox("Preload destination file(preload.dst) for new project", this),
              kCtlOptionsPreloadCheck);
    // The box is in no layout, so it would lie in the dialog's top left corner if it were shown.
    preload->setFixedSize(0, 0);
    preload->hide();
    layout->addStretch(1);
    // The makers run for each dialog, so every dialog has pages of its own. Qt deletes them with
    // the tabs; m_addedPages just points at them, in the order of their tabs.
    for (const OptionsPageMaker& maker : PageMakers()) {
        OptionsPage_A* page = maker(m_pages);
        m_pages->addTab(page, QString());
        m_addedPages.push_back(page);
    }
    auto* line = Named(new QFrame(this), kCtlOptionsLine);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    auto* buttons = new QDialogButtonBox(this);
    Named(buttons->addButton(QDialogButtonBox::Ok), kCtlOk)->setDefault(true);
    Named(buttons->addButton(QDialogButtonBox::Cancel), kCtlCancel);
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COptionsDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    for (int id : {kCtlOptionsCoorFormatLabel, kCtlOptionsCoorFormatCombo,
                   kCtlOptionsCoorDatumLabel, kCtlOptionsCoorDatumCombo, kCtlOptionsGroupNote}) {
        findChild<QWidget*>(IdName(id))->hide();
    }
    // Empty rows hold the places that SetTexts names. They are added before the connection below,
    // since the first row becomes current by itself and would call the handler.
    for (size_t i = 0; i < std::size(kUnitTexts); ++i) unitCombo->addItem(QString());
    connect(unitCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when nothing is selected, as after a stored unit outside the list;
        // m_unit then keeps its value.
        if (index >= 0) m_unit = index;
    });
    for (int id : {kCtlOptionsDmsRadio, kCtlOptionsDegreesRadio}) {
        auto* radio = findChild<QRadioButton*>(IdName(id));
        // clicked comes from the user and not from setChecked, so ShowLatLng does not set off this
        // handler again.
        connect(radio, &QRadioButton::clicked, this, [this, id, radio] {
            if (radio->isChecked()) m_latlng = id == kCtlOptionsDmsRadio ? 0 : 1;
            ShowLatLng();
        });
    }
}

// Meant to run once, after BuildControls: the lists are appended to, so a second call would double
// their rows.
void COptionsDlg::LoadOptions() {
    m_unit = Opt_GetDistanceUnit();
    Combo(kCtlOptionsUnitCombo)->setCurrentIndex(m_unit);
    m_latlng = Opt_GetLatLongUnit();
    ShowLatLng();
    SetCount(findChild<QLineEdit*>(IdName(kCtlOptionsSeparateTrackEdit)),
             Opt_GetSeparateTrackMinute());

    QComboBox* zones = Combo(kCtlOptionsPhotoTimeZoneCombo);
    for (const TimeZoneRecord& zone : m_zones.Records()) {
        zones->addItem(QString::fromStdU16String(zone.displayName),
                       QString::fromStdU16String(zone.standardName));
    }
    // Sorting moves the rows, so it has to come before findData gives an index.
    zones->model()->sort(0);
    int zone = zones->findData(QString::fromStdU16String(Opt_GetPhotoTimeZone()));
    // A stored zone the system does not know: the computer's own is the natural guess.
    platform::TimeZoneSource* source = platform::GetTimeZoneSource();
    if (zone < 0 && source)
        zone = zones->findData(QString::fromStdU16String(source->SystemZoneId()));
    // When neither zone is found the index is -1: the box shows no choice, and OnOK keeps the
    // stored zone.
    zones->setCurrentIndex(zone);
    findChild<QCheckBox*>(IdName(kCtlOptionsPhotoDaylightSaving))
        ->setChecked(Opt_GetPhotoDaylightSaving());

    SetCount(findChild<QLineEdit*>(IdName(kCtlOptionsMaxDiffTimeEdit)), Opt_GetMaxDiffPhotoTime());
    SetCount(findChild<QLineEdit*>(IdName(kCtlOptionsGroupDistanceEdit)),
             Opt_GetGroupPhotoDistance());
    SetCount(findChild<QLineEdit*>(IdName(kCtlOptionsKmzPhotoSizeEdit)), Opt_GetMaxKMZPhotoSize());

    uint16_t language = Opt_GetDisplayLanguage();
    // With 0 stored, the default is selected in the box but not stored, so pressing OK without
    // picking a language leaves the option at 0.
    if (language == 0) language = DefaultOptionsLanguage(platform::UserDefaultUILanguage());
    QComboBox* languages = Combo(kCtlOptionsLanguageCombo);
    for (const UILanguage& row : g_UILanguages) {
        languages->addItem(QString::fromStdU16String(row.displayName), int(row.id));
    }
    SelectData(languages, int(language));
    // Connected after the selection above; earlier, merely filling the box would store a language
    // and fire the change events.
    connect(languages, &QComboBox::currentIndexChanged, this, &COptionsDlg::OnLanguageChanged);

    findChild<QCheckBox*>(IdName(kCtlOptionsChinaMapCheck))->setChecked(Opt_GetUseChinaGoogleMap());
    QComboBox* servers = Combo(kCtlOptionsMapServerCombo);
    for (int server = 0; server < int(std::size(kMapServers)); ++server) {
        servers->addItem(kMapServers[server], server);
    }
    SelectData(servers, Opt_GetMapServerId());
}

// Runs at construction and again after each language pick, so it changes texts in place and leaves
// values and selections alone.
void COptionsDlg::SetTexts() {
    setWindowTitle(LocalizedText(kStrOptions));
    m_pages->setTabText(0, LocalizedText(kStrOptionsGeneral));
    for (OptionsPage_A* page : m_addedPages) {
        page->SetTexts();
        m_pages->setTabText(m_pages->indexOf(page), page->Title());
    }
    for (const auto& entry : kControlTexts) {
        SetControlText(findChild<QWidget*>(IdName(entry.control)), LocalizedText(entry.text));
    }
    QComboBox* units = Combo(kCtlOptionsUnitCombo);
    for (int i = 0; i < int(std::size(kUnitTexts)); ++i) {
        units->setItemText(i, LocalizedText(kUnitTexts[i]));
    }
    findChild<QWidget*>(IdName(kCtlOptionsGroupNote))->hide();
    m_pages->setTabText(m_pages->indexOf(m_heights), LocalizedText(kStrHeightsPage));
    m_heights->SetTexts();
}

// Checks the button that belongs to m_latlng, 0 for degrees, minutes and seconds and 1 for
// degrees. Another stored number checks neither and goes back unchanged on OK unless the user
// clicks.
void COptionsDlg::ShowLatLng() {
    auto* dms = findChild<QRadioButton*>(IdName(kCtlOptionsDmsRadio));
    auto* degrees = findChild<QRadioButton*>(IdName(kCtlOptionsDegreesRadio));
    if (m_latlng == 0) dms->setChecked(true);
    if (m_latlng == 1) degrees->setChecked(true);
}

// Stores the picked language and refreshes the texts in any case, but writes the map page and
// fires the events only when the language differs from the one stored before.
void COptionsDlg::OnLanguageChanged(int index) {
    if (index < 0) return;
    const uint16_t stored = Opt_GetDisplayLanguage();
    const auto language =
        static_cast<uint16_t>(Combo(kCtlOptionsLanguageCombo)->itemData(index).toInt());
    SetDesiredUILanguage(language);
    Opt_SetDisplayLanguage(language);
    // Each Chinese script has the map of its own region.
    if (language == kTraditionalChinese || language == kSimplifiedChinese) {
        // 1028 gives server 0 and 2052 gives server 1; other languages leave the server as it is.
        // The box is moved along with the stored id so that OnOK hands on the same server. This
        // works because row and id are equal there.
        const int server = language == kTraditionalChinese ? 0 : 1;
        Opt_SetMapServerId(server);
        Combo(kCtlOptionsMapServerCombo)->setCurrentIndex(server);
    }
    MainWndLink_A* wnd = GetMainWndIfCreated();
    if (wnd) wnd->ResetLocalizedResources();
    SetTexts();
    if (language == stored) return;
    if (wnd && CProjectMgr::g_PrjMgr().GetActiveDB()) wnd->WriteMapPage();
    CEventTrigger::Instance().Fire(m_listener.Get(), EvtLanguageChange{});
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtLanguageChange{});
}

// Asks every added page before the first Apply, so a refusal by a later page does not leave the
// earlier ones already stored. The first page that refuses comes to the front, and the pages after
// it are not asked.
void COptionsDlg::OnOK() {
    for (OptionsPage_A* page : m_addedPages) {
        if (!page->Check()) {
            m_pages->setCurrentWidget(page);
            return;
        }
    }
    for (OptionsPage_A* page : m_addedPages) page->Apply();
    ToolOptions_S o;
    o.unit = m_unit;
    o.latlng = m_latlng;
    o.separateTrackInterval = CountOf(findChild<QLineEdit*>(IdName(kCtlOptionsSeparateTrackEdit)));
    o.maxPhotoDiffTime = CountOf(findChild<QLineEdit*>(IdName(kCtlOptionsMaxDiffTimeEdit)));
    o.groupPhotoDistance = CountOf(findChild<QLineEdit*>(IdName(kCtlOptionsGroupDistanceEdit)));
    o.kmzMaxPhotoEdgeSize = CountOf(findChild<QLineEdit*>(IdName(kCtlOptionsKmzPhotoSizeEdit)));
    QComboBox* zones = Combo(kCtlOptionsPhotoTimeZoneCombo);
    // With no zone to choose, the stored one stays.
    o.photoTimeZone = zones->currentIndex() >= 0 ? zones->currentData().toString().toStdU16String()
                                                 : Opt_GetPhotoTimeZone();
    o.photoDaylightSaving =
        findChild<QCheckBox*>(IdName(kCtlOptionsPhotoDaylightSaving))->isChecked();
    o.chinaGoogleMap = findChild<QCheckBox*>(IdName(kCtlOptionsChinaMapCheck))->isChecked();
    QComboBox* servers = Combo(kCtlOptionsMapServerCombo);
    o.mapServer = servers->currentIndex() >= 0 ? servers->currentData().toInt() : 0;
    // These two are read back from the store: the language was saved when it was picked, and no
    // visible control changes the other.
    o.displayLanguage = Opt_GetDisplayLanguage();
    o.preloadDestFile = Opt_GetPreloadDestFile();
    toolCmdObj_C::Instance()->ToolOptions(o);
    SaveTerrainOptions(m_heights->Options());
    accept();
}
