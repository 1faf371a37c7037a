/*
 * Saves the sport log and shows the log's own error text if that fails; without a log there is
 * nothing to save, which counts as success.
 */
#include "sportviews/ui/save_sport_log.h"

#include <QString>

#include "app/sport_log_link.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"

bool SaveSportLog(QWidget* owner) {
    SportLogLink_A* sportLog = GetSportLogLink();
    if (!sportLog || sportLog->Save()) return true;
    Prompts().Message(owner, QString::fromStdU16String(sportLog->GetSaveError()),
                      kXmbOk | kXmbIconExclamation);
    return false;
}
