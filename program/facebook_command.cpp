#include "program/facebook_command.h"

#include "app/resource_ids.h"
#include "app/ui/main_frame.h"
#include "app/ui/morrowvane_app.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "program/frame_commands.h"
#include "upload/facebook_settings.h"
#include "upload/ui/facebook_upload_wizard.h"

void AddFacebookUploadCommand(CMorrowvaneApp& app) {
    CMainFrame& frame = *app.MainFrame();
    AddFrameCommand(
        frame, {kCmdUploadToFacebook},
        [&frame] {
            if (!Opt_GetFacebookService().IsSetUp()) {
                Prompts().Message(&frame,
                                  QStringLiteral("Sharing on Facebook is not set up: the settings "
                                                 "lack the address of the maker's web server."),
                                  kXmbOk | kXmbIconHand);
                return;
            }
            CUpload2FacebookWizard wizard(QString(), nullptr, 0);
            wizard.AddPages();
            wizard.exec();
        },
        nullptr);
}
