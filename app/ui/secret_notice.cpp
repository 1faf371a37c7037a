/*
 * Registers a callback with the options that shows a localized warning box, without an owner
 * window, whenever they call it.
 */
#include "app/ui/secret_notice.h"

#include "app/options_accounts.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"

void InstallSecretNotice() {
    Opt_SetSecretNotice([] {
        Prompts().Message(nullptr, LocalizedMessage(kStrKeyringNotRunning),
                          kXmbOk | kXmbIconExclamation);
    });
}
