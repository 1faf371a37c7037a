/*
 * Puts one upload handler behind two command ids, both enabled by ProjectHasPhotos. The handler
 * leaves the run to the RunPhotoUpload template, which gets the dialog and wizard as type
 * arguments.
 */
#include "program/flickr_upload_command.h"

#include "app/options_accounts.h"
#include "app/resource_ids.h"
#include "app/ui/main_frame.h"
#include "app/ui/morrowvane_app.h"
#include "program/frame_commands.h"
#include "program/photo_upload_run.h"
#include "upload/flickr_client.h"
#include "upload/ui/flickr_auth_dlg.h"
#include "upload/ui/flickr_upload_wizard.h"

// Flickr_IsSetUp is called here, at each run, while Opt_GetFlickrAccounts is handed over as a
// function.
void OnUploadPhotosToFlickr(QWidget* owner) {
    // Without the application's key and secret nothing could be signed: nothing is sent. A
    // finished run says nothing.
    RunPhotoUpload<CFlickrAuthDlg, CUploadPhotoWizard>(owner, Flickr_IsSetUp(), kStrFlickrNotSetUp,
                                                       Opt_GetFlickrAccounts,
                                                       kStrUploadPhotosToFlickr);
}

void AddFlickrUploadCommand(CMorrowvaneApp& app) {
    CMainFrame& frame = *app.MainFrame();
    AddFrameCommand(
        frame, {kCmdUploadPhotosToFlickr, kCmdUploadPhotosToFlickrToo},
        [&frame] { OnUploadPhotosToFlickr(&frame); }, ProjectHasPhotos);
}
