/*
 * Registers the main frame commands that open the Facebook upload wizard and the manager of
 * uploaded projects. Both handlers go through SetUp first and end after its message when the
 * service is not set up, so neither window is even constructed then. No enable condition is
 * passed, so AddFrameCommand installs no update handler.
 */
#include "program/facebook_command.h"

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/morrowvane_app.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "program/frame_commands.h"
#include "upload/facebook_settings.h"
#include "upload/ui/facebook_upload_wizard.h"
#include "upload/ui/manage_facebook_prj_dlg.h"

namespace {

constexpr uint32_t kStrFacebookNotSetUp = 891;

// False, with a message, while the settings lack the maker's web server.
bool SetUp(QWidget* owner) {
    if (Opt_GetFacebookService().IsSetUp()) return true;
    Prompts().Message(owner, LocalizedText(kStrFacebookNotSetUp), kXmbOk | kXmbIconHand);
    return false;
}

}  // namespace

void AddFacebookUploadCommand(CMorrowvaneApp& app) {
    CMainFrame& frame = *app.MainFrame();
    AddFrameCommand(
        frame, {kCmdUploadToFacebook},
        [&frame] {
            // Asked at each run, not when the command is registered.
            if (!SetUp(&frame)) return;
            CUpload2FacebookWizard wizard(QString(), nullptr, 0);
            wizard.AddPages();
            wizard.exec();
        },
        nullptr);
}

void AddManageFacebookProjectsCommand(CMorrowvaneApp& app) {
    CMainFrame& frame = *app.MainFrame();
    AddFrameCommand(
        frame, {kCmdManageUploadedProjects},
        [&frame] {
            if (!SetUp(&frame)) return;
            CManageFacebookPrjDlg dialog;
            dialog.DoModal();
        },
        nullptr);
}
