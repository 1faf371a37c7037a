// planner::COptionsDlg: the planner's "Options" dialog. It changes the distance unit, the
// coordinate format and the display language, the values the planner shares with the tracker
// (planner/planner_options.h), and tells the panes on the program bus: EvtUnitChange on OK
// (also when nothing changed) and EvtLanguageChange at once when a language is picked, which
// stays when the dialog is then cancelled. Cancel stores neither unit nor format.
//
// Its group "Routes along roads" names the folder of the routing data, makes the data there from
// an OpenStreetMap extract (at once, with progress and Cancel; the folder is kept when the data
// was made), and chooses the profile and shortest or quickest; OK keeps them and fires
// EvtRoutingChange when they changed.
//
// A main window hosts it from its "&Options..." command:
//
//     planner::RunOptionsDialog(this, [this] { ResetLocalizedResources(); });
//
// The callback runs right after a language was picked and stored, before the panes hear it, so
// the window's menus and titles follow the language at once; it may be empty.
//
// The class lives in the namespace planner because the tracker, whose widgets the planner links,
// has an options dialog of the same name.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

#include "planner/ui/planner_ids.h"
#include "store/projects/event_trigger.h"

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace planner {

class COptionsDlg : public QDialog {
    Q_OBJECT

  public:
    // Control ids (the children's object names).
    static constexpr int kUnitGroupId = plannerid::kCtlOptionsUnitGroup;
    static constexpr int kUnitComboId = plannerid::kCtlOptionsUnitCombo;
    static constexpr int kDmsRadioId = plannerid::kCtlOptionsDmsRadio;
    static constexpr int kDegreesRadioId = plannerid::kCtlOptionsDegreesRadio;
    static constexpr int kLanguageGroupId = plannerid::kCtlOptionsLanguageGroup;
    static constexpr int kLanguageComboId = plannerid::kCtlOptionsLanguageCombo;
    static constexpr int kLineId = plannerid::kCtlOptionsLine;
    static constexpr int kOkId = plannerid::kCtlOk;
    static constexpr int kCancelId = plannerid::kCtlCancel;

    explicit COptionsDlg(QWidget* parent = nullptr,
                         std::function<void()> resetLocalizedResources = {});

    int DoModal() { return exec(); }
    // The key the dialog fires its events under.
    int32_t SenderKey() const { return m_sender.Get(); }

    // Stores the unit and the coordinate format, fires EvtUnitChange and closes with OK.
    void accept() override;

  private:
    void BuildControls();
    void LoadOptions();
    // The caption and every control's text in the UI language.
    void SetTexts();
    // The radio buttons of the chosen format: 0 or 1 checks one, any other value neither.
    void ShowLatLng();
    void OnLanguageChanged(int index);
    void BuildRoutingControls(QBoxLayout& layout);
    // What the named folder holds.
    void ShowRoutingStatus();
    void BrowseRoutingFolder();
    // Asks for an extract and makes the folder's routing data of it.
    void MakeRoutingData();

    QComboBox* m_unitCombo = nullptr;
    QRadioButton* m_dms = nullptr;
    QRadioButton* m_degrees = nullptr;
    QComboBox* m_languageCombo = nullptr;
    QLineEdit* m_routingFolder = nullptr;
    QLabel* m_routingStatus = nullptr;
    QComboBox* m_routingProfile = nullptr;
    QComboBox* m_routingMode = nullptr;
    std::function<void()> m_resetLocalizedResources;
    int m_unit = 0;
    int m_latlng = 0;
    CEventKey m_sender;
};

// Runs the dialog modally over the window.
void RunOptionsDialog(QWidget* window, std::function<void()> resetLocalizedResources);

}  // namespace planner

// The six languages of the planner's texts, in the order the dialog lists them.
struct PlannerLanguage {
    uint16_t id;
    const char16_t* displayName;
};
constexpr int kPlannerLanguageCount = 6;
extern const PlannerLanguage g_PlannerLanguages[kPlannerLanguageCount];
// The language the dialog offers while none is chosen, from the primary language of the user's
// UI language: Chinese (any) 2052, Czech 1029, German 1031, Spanish 3082, French 1036, Italian
// 1040, Japanese 1041, Korean 1042, Dutch 1043, Russian 1049, Thai 1054, any other 1033.
uint16_t PlannerDefaultLanguage(uint16_t userLanguage);
