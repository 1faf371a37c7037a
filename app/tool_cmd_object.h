// The options command: takes the whole set of user options, stores it, hands the photo settings
// to the photo library, makes an account the active one, switches the UI language and rewrites
// the web map page when what it shows changed, and announces the units. The options dialog runs
// it on OK; a script reaches it as toolOptions.
#pragma once

#include <cstdint>
#include <string>

#include "app/cmd_listener_key.h"
#include "app/cmd_object.h"

struct ToolOptions_S {
    int32_t unit = 0;                    // 0 metric, 1 imperial, 2 nautical
    int32_t latlng = 0;                  // 0 degrees, minutes, seconds; 1 degrees
    uint32_t separateTrackInterval = 0;  // minutes
    std::u16string photoTimeZone;        // standard name of the zone
    bool photoDaylightSaving = false;
    uint32_t maxPhotoDiffTime = 0;    // minutes
    uint32_t groupPhotoDistance = 0;  // metres
    // The user name of the Flickr account to make active; empty keeps the active one.
    std::u16string flickrAccount;
    uint32_t kmzMaxPhotoEdgeSize = 0;  // pixels
    bool chinaGoogleMap = false;
    int32_t mapServer = 0;  // 0 default, 1 China region, 2 Russia region
    // Recorded only: nothing here applies it.
    bool preloadDestFile = false;
    uint16_t displayLanguage = 0;
};

class toolCmdObj_C : public cmdObj_V {
  public:
    // The process's object, made on the first call and destroyed at exit.
    static toolCmdObj_C* Instance();

    void RegisterCmdTable() override;

    // Stores and applies every option; fires UnitChange even when nothing changed. The map
    // page is rewritten, and a new language reloads the main window's texts, only while a
    // project is open. Status 2, with nothing recorded or stored, when a number does not fit
    // the options (above 2147483647).
    cmdResult_S* ToolOptions(const ToolOptions_S& options);
    // The answer to a script line whose numbers do not fit the options: status 2, nothing
    // recorded or stored.
    cmdResult_S* RefuseOptions();

  private:
    static cmdResult_S& Result();

    cmdListenerKey_C m_listener;
};
