// The browser of the Facebook upload's last page: it logs the user in to Facebook inside the
// program (the login for user agents), keeps the access token in memory only, shows the
// program's own upload page once logged in, and runs the upload itself: the chosen photos into
// a new album, the trip's map page published through the maker's Facebook-app service, and the
// post on the user's feed. The token goes into no file, page or trace.
#pragma once

#include <QString>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "upload/service_result.h"
#include "upload/ui/facebook_page.h"

class CPhoto;
class CUpload2FacebookDlg;
class quvoJsonValue_C;
struct wivLine_C;

class CUpload2FacebookWeb : public FacebookLoginWeb {
  public:
    explicit CUpload2FacebookWeb(CUpload2FacebookDlg* owner);
    ~CUpload2FacebookWeb() override;

    // Watches for the login's answer: a token starts the upload, a refusal ends the wizard.
    void OnNavigateComplete(const QString& url) override;

    // The login without a token, the upload page with one.
    void WritePage() override;
    std::u16string GetUserId();

    bool UploadPhotos(const std::vector<CPhoto*>& photos, int largestEdge);
    std::u16string _queryGMapHtmlLink();
    std::u16string _CreateAlbum(const std::u16string& name);
    std::u16string _UploadPhoto(const std::u16string& albumId, CPhoto* photo,
                                const std::u16string& folder, int largestEdge);
    bool _GetPhotoLink(const std::u16string& photoId, std::u16string& source,
                       std::u16string& picture);
    void SetTripInfo(const std::u16string& text) { m_tripInfo = text; }

    bool UploadGMapHtml(const std::vector<wivLine_C*>& tracks, const std::vector<CPhoto*>& photos);
    // Writes the trip's map page to path: the tracks, the photos' objects and Facebook links,
    // and the scripts of the maker's web application at webApp.
    bool _PrepareGMapHtml(const std::u16string& path, const std::u16string& webApp,
                          const std::vector<wivLine_C*>& tracks,
                          const std::vector<CPhoto*>& photos);
    // The statistics of each track as a JSON array, "[]" for none.
    static std::u16string BuildTrackSummaryJson(const std::vector<wivLine_C*>* tracks);
    bool _UploadGMapHtm2Server(const std::u16string& path, std::u16string& link);
    bool _UploadPictureLink2Server(std::u16string& pictureLink);

    // The post, the project's record at the maker's service, then FinishPosting. False when
    // the post was refused or failed.
    bool PostToFeed(const std::u16string& message, const std::u16string& pageLink,
                    const std::u16string& pictureLink, const std::u16string& name,
                    const std::u16string& description);
    // Opens Facebook's home page in the desktop's browser and ends the wizard with OK.
    bool FinishPosting();

    // The folder of this run's reduced copies and map page, made on first use; removed with
    // everything in it by RemoveWorkFolder.
    const std::u16string& WorkFolder();
    void RemoveWorkFolder();

    // The next number the reduced copies are named with ("P%03d.jpg").
    static int NextPhotoNumber();
    // Hears every second line the upload's progress window shows; none by default.
    static void SetProgressObserver(std::function<void(const QString& line)> observer);

  private:
    bool OnUserPostMessageCmd(const quvoJsonValue_C& root);
    // A message box over the wizard.
    void Show(const QString& text);
    // The members of a reply; a reply that is no JSON object is shown. True when it was read.
    bool ReadReply(const ServiceResult& result, const std::u16string& reply,
                   std::initializer_list<const char16_t*> names,
                   std::vector<std::u16string>& values);
    std::u16string Member(const ServiceResult& result, const std::u16string& reply,
                          const char16_t* name, bool* read = nullptr);

    std::u16string m_mapPageLink;
    std::u16string m_tripInfo;
    CUpload2FacebookDlg* m_owner;
    std::u16string m_workFolder;
};
