/*
 * Plugs the Locr photo upload into the main window and runs it through the shared upload template,
 * given Locr's dialog, wizard and account reader.
 */
#include "program/locr_upload_command.h"

#include "app/options_accounts.h"
#include "app/resource_ids.h"
#include "app/ui/main_frame.h"
#include "app/ui/morrowvane_app.h"
#include "app/ui/ui_prompts.h"
#include "program/frame_commands.h"
#include "program/photo_upload_run.h"
#include "upload/locr_client.h"
#include "upload/ui/locr_auth_dlg.h"
#include "upload/ui/locr_upload_wizard.h"

// A missing set-up, a cancelled account dialog and an unsuccessful wizard run all come back as
// false, so none of them shows the closing message.
void OnUploadPhotosToLocr(QWidget* owner) {
    // Without Locr's address there is nowhere to check an account or send a photo.
    if (RunPhotoUpload<CLocrAuthDlg, CUploadLocrWizard>(
            owner, Locr_IsSetUp(), kStrLocrNotSetUp, Opt_GetLocrAccounts, kCmdUploadPhotosToLocr))
        Prompts().Message(owner, LocalizedText(kStrComplete), kXmbOk);
}

void AddLocrUploadCommand(CMorrowvaneApp& app) {
    CMainFrame& frame = *app.MainFrame();
    AddFrameCommand(
        frame, {kCmdUploadPhotosToLocr}, [&frame] { OnUploadPhotosToLocr(&frame); },
        ProjectHasPhotos);
}
