/*
 * Builds the requests to the maker's map-page and Facebook-app services. Each function reads the
 * server address from the settings, puts its script name behind it, adds the form fields and hands
 * the request to FbRequest_Run, which fills reply. Nothing is kept between calls, so a changed
 * address takes effect with the next request. The replies are passed on unread; picking out a link
 * is left to the caller.
 */
#include "upload/fbapp_client.h"

#include <initializer_list>
#include <utility>

#include "upload/facebook_settings.h"
#include "upload/fb_request.h"
#include "upload/http_method.h"

ServiceResult MapPage_UploadHtmlFile(const std::u16string& projectId, const std::u16string& path,
                                     std::u16string& reply) {
    CPostMethod request(Opt_GetFacebookService().makerAddress + u"/uploadhtmlfile.php");
    // Added directly and not through FbRequest_AddGiven, which would leave out an empty id.
    request.AddParameter(u"proj_id", projectId);
    request.AddParameter(u"proj_type", u"Fyndel");
    request.AddFile(u"file", path, u"text/html");
    return FbRequest_Run(request, reply);
}

std::u16string FbApp_GetServiceBase() {
    // Ends in "/", so callers append a bare script name.
    return Opt_GetFacebookService().makerAddress + u"/facebookApp/api_v3/";
}

ServiceResult FbApp_RequestHtmlLink(std::u16string& reply) {
    CGetMethod request(FbApp_GetServiceBase() + u"requestHtmlLink.php");
    return FbRequest_Run(request, reply);
}

ServiceResult FbApp_UploadGMapFile(const std::u16string& userId, const std::u16string& mapPageLink,
                                   const std::u16string& productName,
                                   const std::u16string& productId, const std::u16string& path,
                                   const std::u16string& pageVersion, std::u16string& reply) {
    CPostMethod request(FbApp_GetServiceBase() + u"uploadGMapFile.php");
    // The names on the left are what the service expects and need not match the arguments:
    // productId travels as "companyName" and pageVersion as "htmlVer".
    FbRequest_AddGiven(request, {{u"fbUserId", &userId},
                                 {u"gmapFileLink", &mapPageLink},
                                 {u"prodName", &productName},
                                 {u"companyName", &productId},
                                 {u"htmlVer", &pageVersion}});
    request.AddFile(u"file", path, u"img/jpeg");
    return FbRequest_Run(request, reply);
}

ServiceResult FbApp_UploadPictureLink(const std::u16string& mapPageLink,
                                      const std::u16string& pictureLink, std::u16string& reply) {
    CPostMethod request(FbApp_GetServiceBase() + u"uploadPictureLink.php");
    FbRequest_AddGiven(request, {{u"gmapFileLink", &mapPageLink}, {u"pictureLink", &pictureLink}});
    return FbRequest_Run(request, reply);
}

ServiceResult FbApp_UpdateProject(const std::u16string& postId, const std::u16string& mapPageLink,
                                  const std::u16string& projectName,
                                  const std::u16string& description,
                                  const std::u16string& pictureLink, std::u16string& reply) {
    CPostMethod request(FbApp_GetServiceBase() + u"updateProject.php");
    // An empty argument is left out and not sent as an empty value, so this call cannot ask for a
    // text to be blanked.
    FbRequest_AddGiven(request, {{u"fbPostId", &postId},
                                 {u"gmapFileLink", &mapPageLink},
                                 {u"projectName", &projectName},
                                 {u"description", &description},
                                 {u"pictureLink", &pictureLink}});
    return FbRequest_Run(request, reply);
}

ServiceResult FbApp_DeleteProject(const std::u16string& projectId, const std::u16string& userId,
                                  std::u16string& reply) {
    CPostMethod request(FbApp_GetServiceBase() + u"deleteProject.php");
    // The ids are not checked: with an empty one the request still goes out, only without that
    // field.
    FbRequest_AddGiven(request, {{u"projectID", &projectId}, {u"userID", &userId}});
    return FbRequest_Run(request, reply);
}
