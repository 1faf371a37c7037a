// The maker's two web services for shared trips: the map-page service, which publishes a map
// page under a link of its own, and the Facebook-app service, which keeps the map pages and
// pictures of trips shared on Facebook and the list of them. One function a request, each an
// HTTPS request through CHttpClient to the maker's web server of the settings as they are when
// the request is made. Every function is done when the exchange completed, whatever the HTTP
// status, and has no reply when it did not (FbRequest_Run), and hands back the reply's text
// (empty when nothing came).
#pragma once

#include <string>

#include "upload/service_result.h"

// POST "/uploadhtmlfile.php": "proj_id" (also when empty), "proj_type" "Fyndel", the page as
// "file" ("text/html").
ServiceResult MapPage_UploadHtmlFile(const std::u16string& projectId, const std::u16string& path,
                                     std::u16string& reply);

// The Facebook-app service's base: "/facebookApp/api_v3/" on the maker's web server of the
// settings.
std::u16string FbApp_GetServiceBase();

// GET "requestHtmlLink.php"; the reply's "link".
ServiceResult FbApp_RequestHtmlLink(std::u16string& reply);
// POST "uploadGMapFile.php": "fbUserId", "gmapFileLink", "prodName", "companyName", "htmlVer",
// each only when not empty, then the page as "file" ("img/jpeg"); the reply's "link".
ServiceResult FbApp_UploadGMapFile(const std::u16string& userId, const std::u16string& mapPageLink,
                                   const std::u16string& productName,
                                   const std::u16string& productId, const std::u16string& path,
                                   const std::u16string& pageVersion, std::u16string& reply);
// POST "uploadPictureLink.php": "gmapFileLink", "pictureLink", each when not empty; the reply's
// "photoLink".
ServiceResult FbApp_UploadPictureLink(const std::u16string& mapPageLink,
                                      const std::u16string& pictureLink, std::u16string& reply);
// POST "updateProject.php": "fbPostId", "gmapFileLink", "projectName", "description",
// "pictureLink", each when not empty.
ServiceResult FbApp_UpdateProject(const std::u16string& postId, const std::u16string& mapPageLink,
                                  const std::u16string& projectName,
                                  const std::u16string& description,
                                  const std::u16string& pictureLink, std::u16string& reply);
// POST "deleteProject.php": "projectID", "userID", each when not empty.
ServiceResult FbApp_DeleteProject(const std::u16string& projectId, const std::u16string& userId,
                                  std::u16string& reply);
