#include "program/flickr_upload_command.h"

#include "app/localized_strings.h"
#include "app/options_accounts.h"
#include "app/resource_ids.h"
#include "app/ui/main_frame.h"
#include "app/ui/morrowvane_app.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "photo/photo_manager.h"
#include "program/frame_commands.h"
#include "upload/flickr_client.h"
#include "upload/ui/flickr_auth_dlg.h"
#include "upload/ui/flickr_upload_wizard.h"

namespace {

// The menu's second id of the command.
constexpr int kCmdUploadPhotosToFlickrToo = 33010;
constexpr uint32_t kStrFlickrNotSetUp = 897;

QString Str(uint32_t id) {
    std::u16string text;
    LoadLocalizedString(id, text);
    return QString::fromStdU16String(text);
}

}  // namespace

void OnUploadPhotosToFlickr(QWidget* owner) {
    // Without the application's key and secret nothing could be signed: nothing is sent.
    if (!Flickr_IsSetUp()) {
        Prompts().Message(owner, Str(kStrFlickrNotSetUp), kXmbOk | kXmbIconExclamation);
        return;
    }
    std::u16string active;
    bool any = !Opt_GetFlickrAccounts(active).empty();
    while (active.empty() || !any) {
        CFlickrAuthDlg dialog(owner);
        if (dialog.DoModal() != CFlickrAuthDlg::kIdOk) return;
        any = !Opt_GetFlickrAccounts(active).empty();
    }
    CUploadPhotoWizard wizard(Str(181), CPhotoManager::Instance(), owner);
    wizard.AddPages();
    wizard.exec();
}

void AddFlickrUploadCommand(CMorrowvaneApp& app) {
    CMainFrame& frame = *app.MainFrame();
    AddFrameCommand(
        frame, {kCmdUploadPhotosToFlickr, kCmdUploadPhotosToFlickrToo},
        [&frame] { OnUploadPhotosToFlickr(&frame); }, ProjectHasPhotos);
}
