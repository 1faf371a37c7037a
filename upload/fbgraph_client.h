// The Facebook Graph API calls of the trip sharing: the user's id, a new album, a photo into
// it, a photo's links and a post on the user's feed. Each is one HTTPS request through
// CHttpClient to the Graph address of the settings, with the certificate checked; ids and the
// access token are percent-encoded wherever they go into an address. Every function is done
// when the exchange completed, whatever the HTTP status, and has no reply when it did not
// (FbRequest_Run).
#pragma once

#include <string>

#include "upload/service_result.h"

// GET "/me?access_token=T"; the reply's "id".
ServiceResult FbGraph_GetMe(const std::u16string& token, std::u16string& reply);
// POST "/me/albums?access_token=T": "name", "message", each when not empty; the reply's "id".
// The reply is handed back only when the exchange completed.
ServiceResult FbGraph_CreateAlbum(const std::u16string& token, const std::u16string& name,
                                  const std::u16string& message, std::u16string& reply);
// POST "/<album>/photos?access_token=T": "message" when not empty, then the photo as "file"
// ("image/jpeg"); the reply's "id".
ServiceResult FbGraph_UploadPhoto(const std::u16string& albumId, const std::u16string& token,
                                  const std::u16string& path, const std::u16string& caption,
                                  std::u16string& reply);
// GET "/<object>?access_token=T"; a photo's "source" and "picture".
ServiceResult FbGraph_GetObject(const std::u16string& objectId, const std::u16string& token,
                                std::u16string& reply);
// POST "/me/feed": "access_token", "message" (FbGraph_PostText); the reply's "id".
ServiceResult FbGraph_PostFeed(const std::u16string& token, const std::u16string& message,
                               const std::u16string& link, const std::u16string& name,
                               const std::u16string& description, std::u16string& reply);

// The text of a feed post: the name and "\n--\n", the message and "\n-----\n", the description
// and "\n", then the link, each piece only when its source is not empty.
std::u16string FbGraph_PostText(const std::u16string& message, const std::u16string& link,
                                const std::u16string& name, const std::u16string& description);
