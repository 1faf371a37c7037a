/*
 * Takes a user from the login page to a finished feed post, in steps that the owning wizard
 * starts. OnNavigateComplete reads the access token from the address of a loaded page and lets the
 * owner begin the upload. UploadPhotos must run before UploadGMapHtml, because it obtains
 * m_mapPageLink and stores on the photos the links that the later step reads. UploadGMapHtml sends
 * the map page and hands its link to the owner. The page's userPostMessage command then leads to
 * PostToFeed, which ends the wizard. The reduced copies and the map page share one temporary
 * folder, which lives as long as this object.
 */
#include "upload/ui/upload_to_facebook_web.h"

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "app/main_wnd_link.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/json_value.h"
#include "base/ui/progress_runner.h"
#include "base/x_message_box_params.h"
#include "photo/photo.h"
#include "platform/desktop_open.h"
#include "platform/temp_folder.h"
#include "platform/utf16.h"
#include "store/projects/project_manager.h"
#include "upload/facebook_settings.h"
#include "upload/fb_request.h"
#include "upload/fbapp_client.h"
#include "upload/fbgraph_client.h"
#include "upload/ui/facebook_page.h"
#include "upload/ui/facebook_upload_wizard.h"
#include "webmap/ui/web_browser.h"

namespace {

constexpr uint32_t kStrUploadingPhotos = 585;  // "Uploading photos to Facebook..."
constexpr uint32_t kStrUploadingOf = 593;      // "Uploading %d of %d photos"
constexpr uint32_t kStrShowOnMap = 613;        // "Show photo on map:"

// What the map page tells the service it was made by.
constexpr char16_t kProductName[] = u"Dravensor_daze 1.0";
constexpr char16_t kProductId[] = u"TAVIK_FYNDEL_DAZE";

std::atomic<int> g_pageCounter{0};
// Shared by all uploads of the process, so numbering runs on from one album to the next instead of
// starting again at 1.
int g_photoCounter = 1;

// The function-local static is built on first use, so setting the observer does not depend on the
// initialization order of other files.
std::function<void(const QString&)>& ProgressObserver() {
    static std::function<void(const QString&)> observer;
    return observer;
}

}  // namespace

// Reads the number the next _UploadPhoto will take, without using it up.
int CUpload2FacebookWeb::NextPhotoNumber() {
    return g_photoCounter;
}

// The observer gets the same "n of m" line as the progress dialog, just before that photo is sent.
// An empty function turns it off.
void CUpload2FacebookWeb::SetProgressObserver(std::function<void(const QString&)> observer) {
    ProgressObserver() = std::move(observer);
}

CUpload2FacebookWeb::CUpload2FacebookWeb(CUpload2FacebookDlg* owner)
    : FacebookLoginWeb(owner, &FacebookService::appId,
                       u"user_photos,read_stream,email,rsvp_event,user_photos,publish_actions"),
      m_owner(owner) {
    // The handler captures this, so the command may be run only while this object lives.
    m_commands.AddJson(u"userPostMessage",
                       [this](const quvoJsonValue_C& root) { return OnUserPostMessageCmd(root); });
}

CUpload2FacebookWeb::~CUpload2FacebookWeb() {
    RemoveWorkFolder();
}

void CUpload2FacebookWeb::Show(const QString& text) {
    Prompts().Message(m_owner, text, kXmbOk);
}

// Shows the message that the reply reader produced, if there is one, so callers need only look at
// the values. Member and _GetPhotoLink index values without checking its size, so it must hold an
// entry for each name even when the reading fails.
bool CUpload2FacebookWeb::ReadReply(const ServiceResult& result, const std::u16string& reply,
                                    std::initializer_list<const char16_t*> names,
                                    std::vector<std::u16string>& values) {
    std::u16string shown;
    const bool read = FbReply_ReadMembers(result, reply, names, values, &shown);
    if (!shown.empty()) Show(QString::fromStdU16String(shown));
    return read;
}

// An empty result alone is ambiguous. The optional read flag separates a reply that could not be
// read, for which ReadReply shows the message it is given, from one that was read but has an empty
// member, where the caller adds its own text.
std::u16string CUpload2FacebookWeb::Member(const ServiceResult& result, const std::u16string& reply,
                                           const char16_t* name, bool* read) {
    std::vector<std::u16string> values;
    const bool ok = ReadReply(result, reply, {name}, values);
    if (read) *read = ok;
    return values[0];
}

void CUpload2FacebookWeb::WritePage() {
    CWaitCursor wait;
    // Without a token the login is started instead and no page is written, so this has to be
    // called again once the token is there.
    if (m_accessToken.empty()) {
        BeginLogin();
        return;
    }
    // Our own script and style only: the page commands the program, so nothing from elsewhere
    // runs in it, and the token stays out of it.
    const std::u16string program = FacebookProgramFolderText();
    FacebookPageParts parts;
    parts.styles = {program + u"web/js/facebook/ulvoFacebookUI.css"};
    parts.scripts = {program + u"web/js/facebook/ulvoFacebookUI.js"};
    // The folder ends up inside a quoted script literal, so it goes through FacebookPageScriptText
    // before being joined in.
    parts.globals = {u"var gvoProdPath = '" + FacebookPageScriptText(program) + u"'; \r\n"};
    parts.bodyStart = u"<div id='fi-form'></div>\r\n<div id='fb-root'></div>\r\n";
    parts.formBlockStyle = u"display:none;width:0px;height:0px";
    const std::u16string path = FacebookPageFile(g_pageCounter, u"Upload2FacebookTempFile");
    ShowHtml(FacebookPageText(parts, GetEngineKind()).c_str(), path.c_str());
}

void CUpload2FacebookWeb::OnNavigateComplete(const QString& url) {
    const std::u16string address = url.toStdU16String();
    FbTrace(u">>OnNavigateComplete\nURL=> " + address + u"\n");
    std::u16string token;
    // Runs for pages that have nothing to do with the login answer too; kOther leaves the state
    // untouched. Only kToken gets past the switch, so the code below can rely on a token that was
    // found and is not empty.
    switch (FbLogin_ReadAnswer(address, Opt_GetFacebookService().loginSuccessPage, &token)) {
        case FbLoginAnswer::kOther:
            return;
        case FbLoginAnswer::kDenied:
            if (m_owner) m_owner->EndWizard(QDialog::Rejected);
            return;
        case FbLoginAnswer::kNoToken:
            FbTrace(u">>Can't find AccessToken\n");
            // The address is shown to help explain the failure, and is masked first because it may
            // still carry a token.
            Show(QString::fromStdU16String(FbTrace_MaskToken(address)));
            return;
        case FbLoginAnswer::kEmptyToken:
            FbTrace(u">>AccessToken is empty!\n");
            return;
        case FbLoginAnswer::kToken:
            break;
    }
    FbTrace(u">>AccessToken=***\n");
    // The order matters: GetUserId signs its request with m_accessToken, and StartUpload comes
    // last so that the upload finds both the token and the user id set.
    m_accessToken = token;
    m_userId = GetUserId();
    if (m_owner) m_owner->StartUpload();
}

std::u16string CUpload2FacebookWeb::GetUserId() {
    return FacebookUserId(m_owner, m_accessToken);
}

bool CUpload2FacebookWeb::OnUserPostMessageCmd(const quvoJsonValue_C& root) {
    auto member = [&root](const char16_t* name) {
        // ObjectGet is called on a non-const value, hence the cast; the lambda itself only reads.
        // A missing member or one that is not a string gives empty text, which PostToFeed turns
        // down for HtmlLink but accepts for the others.
        const quvoJsonValue_C* value = const_cast<quvoJsonValue_C&>(root).ObjectGet(name);
        return value && value->GetStringPtr() ? *value->GetStringPtr() : std::u16string();
    };
    PostToFeed(member(u"Message"), member(u"HtmlLink"), member(u"PictureLink"), member(u"Name"),
               member(u"Description"));
    return true;
}

const std::u16string& CUpload2FacebookWeb::WorkFolder() {
    // Made on first need and then reused. If no folder could be made the name stays empty, so the
    // next call tries again, and users of the folder must test for empty.
    if (m_workFolder.empty()) m_workFolder = platform::MakeUniqueTempFolder();
    return m_workFolder;
}

void CUpload2FacebookWeb::RemoveWorkFolder() {
    if (m_workFolder.empty()) return;
    // With the error code a failed removal does not throw, which matters because the destructor
    // calls this. Clearing the name lets a later WorkFolder call make a fresh folder.
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(platform::ToUtf8(m_workFolder)), error);
    m_workFolder.clear();
}

// --- Photos ------------------------------------------------------------------------------------

std::u16string CUpload2FacebookWeb::_queryGMapHtmlLink() {
    std::u16string reply;
    const ServiceResult result = FbApp_RequestHtmlLink(reply);
    bool read = false;
    const std::u16string link = Member(result, reply, u"link", &read);
    // A reply that could not be read is left to ReadReply's message; this text covers the reply
    // that was read but names no link.
    if (read && link.empty()) Show(QStringLiteral("Failed to get photo link!"));
    return link;
}

std::u16string CUpload2FacebookWeb::_CreateAlbum(const std::u16string& name) {
    std::u16string reply;
    const ServiceResult result = FbGraph_CreateAlbum(m_accessToken, name, u"", reply);
    return Member(result, reply, u"id");
}

std::u16string CUpload2FacebookWeb::_UploadPhoto(const std::u16string& albumId, CPhoto* photo,
                                                 const std::u16string& folder, int largestEdge) {
    char name[32];
    // The width is a minimum: 1 gives P001.jpg, 12 gives P012.jpg and 1000 gives P1000.jpg. The
    // number is used up even when the copy or the upload then fails, so names do not repeat within
    // the shared folder.
    std::snprintf(name, sizeof name, "P%03d.jpg", g_photoCounter++);
    const std::u16string path = folder + u"/" + platform::FromUtf8(name);
    // With an empty folder the path would be "/P001.jpg", at the root of the file system, so that
    // case is refused before anything is saved.
    if (folder.empty() || !photo->SaveReducedCopy(path, largestEdge)) return {};
    // The caption carries the map page's link, which is why UploadPhotos asks for the link first,
    // although the page itself is uploaded later.
    const std::u16string caption = LocalizedText(kStrShowOnMap).toStdU16String() + u" " +
                                   m_mapPageLink + u" \r\n \r\n " + photo->GetComment();
    std::u16string reply;
    const ServiceResult result = FbGraph_UploadPhoto(albumId, m_accessToken, path, caption, reply);
    return Member(result, reply, u"id");
}

bool CUpload2FacebookWeb::_GetPhotoLink(const std::u16string& photoId, std::u16string& source,
                                        std::u16string& picture) {
    std::u16string reply;
    const ServiceResult result = FbGraph_GetObject(photoId, m_accessToken, reply);
    std::vector<std::u16string> values;
    ReadReply(result, reply, {u"source", u"picture"}, values);
    // Both outputs are written even when the result is false. A reply with a source but no picture
    // counts as a failure, since the photo's references are stored together.
    source = values[0];
    picture = values[1];
    return !source.empty() && !picture.empty();
}

bool CUpload2FacebookWeb::UploadPhotos(const std::vector<CPhoto*>& photos, int largestEdge) {
    FbTrace(u">>CUpload2FacebookWeb::UploadPhotos()\n");
    FbTrace(u">>_queryGMapHtmlLink()\n");
    // Asked for before the check for an empty list because UploadGMapHtml needs the link even when
    // there are no photos to send.
    m_mapPageLink = _queryGMapHtmlLink();
    if (m_mapPageLink.empty()) return false;
    if (photos.empty()) return true;
    if (m_accessToken.empty()) {
        Show(QStringLiteral("AccessToken is null!"));
        return false;
    }
    CWaitCursor wait;
    quvoProgress_C progress;
    const std::u16string title = LocalizedText(kStrUploadingPhotos).toStdU16String();
    progress.SetTitle(title.c_str());
    progress.SetText(1, title.c_str());
    // The dialog offers no Cancel; stopping comes from the owner's Abandoned, tested before each
    // photo, so a photo already on its way is finished first.
    progress.HideCancel();
    progress.Start();
    FbTrace(u">>_CreateAlbum()\n");
    const std::u16string albumId = _CreateAlbum(CProjectMgr::g_PrjMgr().GetActiveProjectName());
    if (albumId.empty()) {
        progress.Close();
        Show(QStringLiteral("Can't get album id!"));
        return false;
    }
    const std::u16string folder = WorkFolder();
    const int count = static_cast<int>(photos.size());
    progress.SetPos(0, count);
    for (int i = 1; i <= count; ++i) {
        if (m_owner && m_owner->Abandoned()) {
            progress.Close();
            return false;
        }
        CPhoto* photo = photos[static_cast<size_t>(i - 1)];
        // QString::arg needs numbered places, so the printf-style pair is rewritten first. For
        // photo 2 of 5, "Uploading %d of %d photos" becomes "Uploading %1 of %2 photos" and then
        // "Uploading 2 of 5 photos".
        const QString line = LocalizedText(kStrUploadingOf)
                                 .replace(QStringLiteral("%d of %d"), QStringLiteral("%1 of %2"))
                                 .arg(i)
                                 .arg(count);
        progress.SetText(2, line.toStdU16String().c_str());
        if (ProgressObserver()) ProgressObserver()(line);
        progress.SetPos(i);
        FbTrace(u">>_UploadPhoto()\n");
        const std::u16string photoId = _UploadPhoto(albumId, photo, folder, largestEdge);
        // The first photo that fails ends the run. Those before it stay in the album and keep the
        // references already stored on them.
        if (photoId.empty()) {
            progress.Close();
            Show(QStringLiteral("Failed to upload photo!"));
            return false;
        }
        FbTrace(u">>_GetPhotoLink()\n");
        std::u16string source;
        std::u16string picture;
        // A missing link does not stop the run, because the photo itself is uploaded by now; it
        // just gets no new references.
        if (_GetPhotoLink(photoId, source, picture))
            photo->SetFacebookRefs(photoId.c_str(), source.c_str(), picture.c_str());
        else
            Show(QStringLiteral("Failed to get photo link!"));
    }
    progress.Close();
    return true;
}

// --- Map page ----------------------------------------------------------------------------------

bool CUpload2FacebookWeb::UploadGMapHtml(const std::vector<wivLine_C*>& tracks,
                                         const std::vector<CPhoto*>& photos) {
    FbTrace(u">>CUpload2FacebookWeb::UploadGMapHtml\n");
    const std::u16string folder = WorkFolder();
    if (folder.empty()) return false;
    const std::u16string path = folder + u"/tmpGMapFile_FB.htm";
    FbTrace(u">>_PrepareGMapHtml\n");
    const std::u16string webApp = Opt_GetFacebookService().makerAddress + u"/webApp/sorvel/V3.0";
    if (!_PrepareGMapHtml(path, webApp, tracks, photos)) return false;
    FbTrace(u">>_UploadGMapHtm2Server\n");
    std::u16string link;
    if (!_UploadGMapHtm2Server(path, link)) {
        Show(QStringLiteral("Failed to get photo link!"));
        return false;
    }
    std::u16string picture;
    std::u16string id;
    std::u16string source;
    std::u16string thumb;
    // Only the first photo can supply the post's picture, through the thumbnail link that
    // UploadPhotos stored on it. Without stored references picture stays empty.
    if (!photos.empty() && photos[0]->GetFacebookRefs(&id, &source, &thumb)) picture = thumb;
    FbTrace(u">>_UploadPictureLink2Server\n");
    // The result is not tested, as the picture is optional: on success picture holds the service's
    // own link, on failure it keeps the thumbnail link, and the post is prepared either way.
    _UploadPictureLink2Server(picture);
    FbTrace(u">>pSheet->Prepare2SendMsg\n");
    if (m_owner) m_owner->Prepare2SendMsg(link, picture);
    return true;
}

bool CUpload2FacebookWeb::_UploadGMapHtm2Server(const std::u16string& path, std::u16string& link) {
    std::u16string reply;
    // Needs m_userId from the login and m_mapPageLink from UploadPhotos. The link that comes back
    // is kept apart from m_mapPageLink and is the one the post will use.
    const ServiceResult result = FbApp_UploadGMapFile(m_userId, m_mapPageLink, kProductName,
                                                      kProductId, path, u"3.0", reply);
    link = Member(result, reply, u"link");
    return !link.empty();
}

bool CUpload2FacebookWeb::_UploadPictureLink2Server(std::u16string& pictureLink) {
    // No picture counts as success and sends no request. Otherwise pictureLink is both input and
    // output: it is replaced only when the service returns a photoLink, and is unchanged on
    // failure.
    if (pictureLink.empty()) return true;
    std::u16string reply;
    const ServiceResult result = FbApp_UploadPictureLink(m_mapPageLink, pictureLink, reply);
    bool read = false;
    const std::u16string photoLink = Member(result, reply, u"photoLink", &read);
    if (photoLink.empty()) {
        if (read) Show(QStringLiteral("Failed to get photo link!"));
        return false;
    }
    pictureLink = photoLink;
    return true;
}

// --- Post --------------------------------------------------------------------------------------

bool CUpload2FacebookWeb::PostToFeed(const std::u16string& message, const std::u16string& pageLink,
                                     const std::u16string& pictureLink, const std::u16string& name,
                                     const std::u16string& description) {
    if (m_accessToken.empty()) {
        Show(QStringLiteral("AccessToken is null!"));
        return false;
    }
    // The page link is the one text that must be present; message, name, description and picture
    // may be empty.
    if (pageLink.empty()) {
        Show(QStringLiteral("Html URL is empty!"));
        return false;
    }
    std::u16string reply;
    const ServiceResult result =
        FbGraph_PostFeed(m_accessToken, message, pageLink, name, description, reply);
    const std::u16string postId = Member(result, reply, u"id");
    if (postId.empty()) {
        // Nothing was posted: the user is told so, and the wizard ends without a home page.
        Show(QStringLiteral("Failed to post the message on Facebook!"));
        return false;
    }
    std::u16string updateReply;
    // This has to follow the post, because the project is updated with the new post's id. Name and
    // description go through FacebookScriptText here, while the post itself received them as they
    // were.
    if (!FbApp_UpdateProject(postId, pageLink, FacebookScriptText(name),
                             FacebookScriptText(description), pictureLink, updateReply)
             .Done())
        return false;
    return FinishPosting();
}

bool CUpload2FacebookWeb::FinishPosting() {
    platform::OpenWithDesktop(Opt_GetFacebookService().homePage);
    if (m_owner) m_owner->EndWizard(QDialog::Accepted);
    return true;
}
