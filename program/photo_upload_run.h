// What the photo-upload commands share: without the service's set-up they say so and send
// nothing; while no account of the service is stored and active, its account dialog is shown
// (the accounts read again after each OK, Cancel ending the command); then the service's wizard
// runs over the project's photos.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "photo/photo_manager.h"

// The wizard's result: true after a run in which every photo went up; false when the command
// ended before or the run failed or was cancelled.
template <typename Dialog, typename Wizard, typename Auth>
bool RunPhotoUpload(QWidget* owner, bool setUp, uint32_t notSetUpText,
                    std::vector<Auth>& (*readAccounts)(std::u16string&), uint32_t caption) {
    if (!setUp) {
        Prompts().Message(owner, LocalizedText(notSetUpText), kXmbOk | kXmbIconExclamation);
        return false;
    }
    std::u16string active;
    bool any = !readAccounts(active).empty();
    while (active.empty() || !any) {
        Dialog dialog(owner);
        if (dialog.DoModal() != Dialog::kIdOk) return false;
        any = !readAccounts(active).empty();
    }
    Wizard wizard(LocalizedText(caption), CPhotoManager::Instance(), owner);
    wizard.AddPages();
    wizard.exec();
    return wizard.Result();
}
