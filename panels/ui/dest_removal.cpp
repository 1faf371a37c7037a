/*
 * Confirms with the user, then collects the placemarks behind the given entries and hands them
 * over in one command.
 */
#include "panels/ui/dest_removal.h"

#include "app/resource_ids.h"
#include "app/track_cmd_object.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "panels/dest_entry.h"
#include "store/records/object_records.h"

bool RemoveDestinations(QWidget* owner, const std::vector<DestEntry*>& entries) {
    if (entries.empty()) return false;
    if (Prompts().Message(owner, LocalizedMessage(kStrAskDeleteSelection),
                          kXmbYesNo | kXmbIconQuestion) != kXmbIdYes)
        return false;
    std::vector<wivObject_C*> objects;
    for (DestEntry* entry : entries) {
        // An entry whose GetPoi is null is skipped, so the command's list holds no null pointers.
        if (wivPOI_C* poi = entry->GetPoi()) objects.push_back(poi);
    }
    trackCmdObj_C::Instance()->RemoveObjects(objects);
    return true;
}
