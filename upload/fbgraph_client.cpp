/*
 * Builds the Graph API requests for sharing a trip and runs each one through FbRequest_Run. Most
 * carry the token in the address, made by the local Address function; the feed post carries it as
 * a form field. The calls build on each other through the caller, which reads the id from one
 * reply, such as a new album's, and passes it to the next.
 */
#include "upload/fbgraph_client.h"

#include "upload/facebook_settings.h"
#include "upload/fb_request.h"
#include "upload/http_method.h"
#include "upload/utf8_conversion.h"

namespace {

// The Graph address followed by the path and the encoded token as the query.
std::u16string Address(const std::u16string& path, const std::u16string& token) {
    // Only the token is encoded here, "a|b" becoming "a%7Cb". The path goes in as it is because
    // its slashes must stay, so callers encode the ids they put into it.
    return Opt_GetFacebookService().graphAddress + path + u"?access_token=" + PercentEncode(token);
}

}  // namespace

ServiceResult FbGraph_GetMe(const std::u16string& token, std::u16string& reply) {
    CGetMethod request(Address(u"/me", token));
    return FbRequest_Run(request, reply);
}

ServiceResult FbGraph_CreateAlbum(const std::u16string& token, const std::u16string& name,
                                  const std::u16string& message, std::u16string& reply) {
    CPostMethod request(Address(u"/me/albums", token));
    FbRequest_AddGiven(request, {{u"name", &name}, {u"message", &message}});
    // FbRequest_Run overwrites its reply argument even on failure; the local text keeps the
    // caller's reply unchanged then.
    std::u16string body;
    const ServiceResult result = FbRequest_Run(request, body);
    if (result.Done()) reply = body;
    return result;
}

ServiceResult FbGraph_UploadPhoto(const std::u16string& albumId, const std::u16string& token,
                                  const std::u16string& path, const std::u16string& caption,
                                  std::u16string& reply) {
    CPostMethod request(Address(u"/" + PercentEncode(albumId) + u"/photos", token));
    FbRequest_AddGiven(request, {{u"message", &caption}});
    request.AddFile(u"file", path, u"image/jpeg");
    return FbRequest_Run(request, reply);
}

ServiceResult FbGraph_GetObject(const std::u16string& objectId, const std::u16string& token,
                                std::u16string& reply) {
    CGetMethod request(Address(u"/" + PercentEncode(objectId), token));
    return FbRequest_Run(request, reply);
}

std::u16string FbGraph_PostText(const std::u16string& message, const std::u16string& link,
                                const std::u16string& name, const std::u16string& description) {
    // Name "Trip", message "Hi", no description and link "L" give the lines "Trip", "--", "Hi",
    // "-----" and "L".
    std::u16string text;
    if (!name.empty()) text += name + u"\n--\n";
    if (!message.empty()) text += message + u"\n-----\n";
    if (!description.empty()) text += description + u"\n";
    text += link;
    return text;
}

ServiceResult FbGraph_PostFeed(const std::u16string& token, const std::u16string& message,
                               const std::u16string& link, const std::u16string& name,
                               const std::u16string& description, std::u16string& reply) {
    CPostMethod request(Opt_GetFacebookService().graphAddress + u"/me/feed");
    // Sent in the form and so not percent-encoded here, unlike the token in an address.
    request.AddParameter(u"access_token", token);
    request.AddParameter(u"message", FbGraph_PostText(message, link, name, description));
    return FbRequest_Run(request, reply);
}
