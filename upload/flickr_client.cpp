/*
 * Talks to Flickr: it gets the user's permission, uploads photos and builds the map link. Logging
 * in runs in order: Flickr_GetFrob, then Flickr_OpenAuthPage for the address where the user
 * agrees, then Flickr_GetToken, whose account goes into a session for the later calls. Each
 * request is signed with Flickr_Sign over its fields in order of name, and the XML reply counts as
 * done only if its root says "ok". Flickr_UploadPhoto combines the form upload with
 * Flickr_GetSizes and Flickr_SetLocation.
 */
#include "upload/flickr_client.h"

#include <algorithm>
#include <cstdio>

#include "upload/flickr_settings.h"
#include "upload/http_method.h"
#include "upload/md5.h"
#include "upload/multipart_body.h"
#include "upload/service_exchange.h"
#include "upload/service_trace.h"
#include "upload/utf8_conversion.h"

namespace {

using Params = QueryParams;

constexpr char kBoundary[] = "sorvelBoundry";

// One reading of the settings in UTF-8. A call takes it once, so its signature and its request use
// the same key even if the settings change meanwhile.
struct Service {
    std::string key;
    std::string secret;
    std::string api;
    std::string web;
};

Service ReadService() {
    return {WideToUtf8(Opt_GetFlickrApiKey()), WideToUtf8(Opt_GetFlickrSharedSecret()),
            WideToUtf8(Opt_GetFlickrApiAddress()), WideToUtf8(Opt_GetFlickrWebAddress())};
}

// Six decimals, so 47.5 gives "47.500000". The caller uses the one string for both signature and
// query, as the two must agree to the last digit.
std::string Degrees(double value) {
    char text[64];
    snprintf(text, sizeof text, "%f", value);
    return text;
}

// Addresses handed to the browser go over https only, as every request does.
bool IsHttps(const std::string& address, const char* what) {
    if (address.rfind("https://", 0) == 0) return true;
    ServiceTrace(address, std::string(what) + ": the web site's address is not https");
    return false;
}

// The reply as Flickr judged it: the failure given unless the root's status is "ok".
ServiceResult CheckStat(const ServiceResult& reply, xmlDoc* doc, ServiceStatus failure) {
    // A completed exchange is not enough, because Flickr reports its refusals inside the document.
    // A missing root or attribute counts as a refusal too, as the text is then not "ok".
    return AttributeText(xmlDocGetRootElement(doc), "stat") == u"ok" ? reply : reply.As(failure);
}

// The REST call's reply: done when Flickr answered with its "ok" status, else the failure
// given (no reply when no document came).
ServiceResult GetReply(const Service& service, const Params& params, ServiceStatus failure,
                       XmlDoc& doc) {
    const std::string endpoint = service.api + "/services/rest/";
    // The full address carries the signature and often the token; ExchangeXml is given the bare
    // endpoint as its address text.
    CGetMethod request(Utf8ToWide(endpoint + "?" + QueryString(params)));
    const ServiceResult result = ExchangeXml(request, endpoint, doc);
    return result.Done() ? CheckStat(result, doc.get(), failure) : result;
}

// The root's first element: what the call answered.
xmlNode* Answer(xmlDoc* doc) {
    return FirstElement(xmlDocGetRootElement(doc));
}

// Reads leading digits and stops at the first other character: "1024" gives 1024, "12px" gives 12
// and an empty text 0.
int32_t Number(const std::u16string& text) {
    int32_t value = 0;
    for (char16_t c : text) {
        // The limit is tested before multiplying, so the largest result is 100000000 * 10 + 9,
        // which still fits in 32 bits.
        if (c < u'0' || c > u'9' || value > 100000000) break;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Folds only the letters A to Z; other characters must match exactly.
bool EqualsNoCase(const std::u16string& a, const char16_t* b) {
    const std::u16string other(b);
    if (a.size() != other.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
        if (lower(a[i]) != lower(other[i])) return false;
    }
    return true;
}

// The upload's form: the signed fields, the photo's texts and flags, then the photo's bytes
// under its bare name.
CMultipartBody UploadForm(const Service& service, const std::string& token,
                          const CUploadPhotoItem& item, const std::string& name,
                          std::string bytes) {
    const std::string title = WideToUtf8(item.title);
    const std::string description = WideToUtf8(item.description);
    const std::string tags = WideToUtf8(item.tags);
    const std::string isPublic = item.isPublic ? "1" : "0";
    const std::string isFriend = item.isFriend ? "1" : "0";
    const std::string isFamily = item.isFamily ? "1" : "0";

    // The fields stand in order of name, as Flickr requires for the signature. An optional text is
    // signed under the same condition as it is added to the body below; a field on one side only
    // would make the signature wrong.
    Params signed_{{"api_key", service.key}, {"auth_token", token}};
    if (!description.empty()) signed_.push_back({"description", description});
    signed_.push_back({"is_family", isFamily});
    signed_.push_back({"is_friend", isFriend});
    signed_.push_back({"is_public", isPublic});
    if (!tags.empty()) signed_.push_back({"tags", tags});
    if (!title.empty()) signed_.push_back({"title", title});

    // The order of the parts is free, unlike that of the signed list. Neither the signature itself
    // nor the photo is part of the signed text.
    CMultipartBody body(kBoundary);
    body.AddField("api_key", service.key);
    body.AddField("auth_token", token);
    body.AddField("api_sig", Flickr_Sign(service.secret, signed_));
    if (!title.empty()) body.AddField("title", title);
    if (!description.empty()) body.AddField("description", description);
    if (!tags.empty()) body.AddField("tags", tags);
    body.AddField("is_public", isPublic);
    body.AddField("is_friend", isFriend);
    body.AddField("is_family", isFamily);
    body.AddFile("photo", name, "image/jpeg", std::move(bytes));
    return body;
}

// The source of the first size labelled "Medium" (in any case); empty when there is none.
std::u16string MediumSource(const std::vector<CFlickrSize>& sizes) {
    // The whole label must match, so "Medium 640" is passed over.
    for (const CFlickrSize& size : sizes)
        if (EqualsNoCase(size.label, u"Medium")) return size.source;
    return u"";
}

}  // namespace

// The secret comes first, then each name directly followed by its value: secret "S" with api_key
// "K" and method "M" gives the text "Sapi_keyKmethodM" to hash. Nothing is sorted here, so callers
// must pass the fields in order of name, with the raw values and not the percent-encoded ones.
std::string Flickr_Sign(const std::string& secret, const Params& params) {
    std::string text = secret;
    for (const auto& [name, value] : params) text += name + value;
    return Md5Hex(text);
}

// Looks at the key and the secret only; the addresses are not part of this check.
bool Flickr_IsSetUp() {
    return !Opt_GetFlickrApiKey().empty() && !Opt_GetFlickrSharedSecret().empty();
}

std::unique_ptr<CFlickrSession> FlickrSession_Create(const CFlickrAuth_C& account) {
    return std::make_unique<CFlickrSession>(CFlickrSession{account});
}

// Leaves the caller's pointer null, so a second call does nothing.
void FlickrSession_Destroy(std::unique_ptr<CFlickrSession>& session) {
    session.reset();
}

ServiceResult Flickr_GetFrob(std::u16string& frob) {
    const Service service = ReadService();
    const std::string sig =
        Flickr_Sign(service.secret, {{"api_key", service.key}, {"method", "flickr.auth.getFrob"}});
    XmlDoc doc;
    const ServiceResult result = GetReply(
        service, {{"method", "flickr.auth.getFrob"}, {"api_key", service.key}, {"api_sig", sig}},
        ServiceStatus::kRefused, doc);
    // On failure the caller's frob keeps its old value.
    if (result.Done()) frob = ElementText(Answer(doc.get()));
    return result;
}

// Opens nothing itself: it builds the signed address for the caller to open. On false the address
// is empty, as it is cleared before the check.
bool Flickr_OpenAuthPage(const std::u16string& frob, std::u16string& address) {
    address.clear();
    const Service service = ReadService();
    if (!IsHttps(service.web, "authorisation page not opened")) return false;
    const std::string frob8 = WideToUtf8(frob);
    // The permission asked for is part of the signature, so "write" must be the same here and in
    // the query below.
    const std::string sig = Flickr_Sign(
        service.secret, {{"api_key", service.key}, {"frob", frob8}, {"perms", "write"}});
    address = Utf8ToWide(
        service.web + "/services/auth/?" +
        QueryString(
            {{"api_key", service.key}, {"perms", "write"}, {"frob", frob8}, {"api_sig", sig}}));
    return true;
}

ServiceResult Flickr_GetToken(const std::u16string& frob, CFlickrAuth_C& account) {
    const Service service = ReadService();
    const std::string frob8 = WideToUtf8(frob);
    const std::string sig = Flickr_Sign(
        service.secret,
        {{"api_key", service.key}, {"frob", frob8}, {"method", "flickr.auth.getToken"}});
    XmlDoc doc;
    const ServiceResult result = GetReply(service,
                                          {{"method", "flickr.auth.getToken"},
                                           {"api_key", service.key},
                                           {"frob", frob8},
                                           {"api_sig", sig}},
                                          ServiceStatus::kRefused, doc);
    if (!result.Done()) return result;
    // The answer's children are read by position: first the token, then the permissions, then the
    // user, whose details are attributes. The nodes belong to doc, so it must outlive these reads.
    // After a failure account is unchanged.
    xmlNode* token = FirstElement(Answer(doc.get()));
    xmlNode* perms = NextElement(token);
    xmlNode* user = NextElement(perms);
    account.token = ElementText(token);
    account.perms = ElementText(perms);
    account.nsid = AttributeText(user, "nsid");
    account.username = AttributeText(user, "username");
    account.fullname = AttributeText(user, "fullname");
    return result;
}

ServiceResult Flickr_GetSizes(CFlickrSession& session, const std::u16string& photoId,
                              std::vector<CFlickrSize>& sizes) {
    // Cleared first, so after a failure the list is empty and holds no sizes of an earlier photo.
    sizes.clear();
    const Service service = ReadService();
    const std::string token = WideToUtf8(session.account.token);
    const std::string id = WideToUtf8(photoId);
    const std::string sig = Flickr_Sign(service.secret, {{"api_key", service.key},
                                                         {"auth_token", token},
                                                         {"method", "flickr.photos.getSizes"},
                                                         {"photo_id", id}});
    XmlDoc doc;
    const ServiceResult result = GetReply(service,
                                          {{"method", "flickr.photos.getSizes"},
                                           {"api_key", service.key},
                                           {"photo_id", id},
                                           {"auth_token", token},
                                           {"api_sig", sig}},
                                          ServiceStatus::kNoSizes, doc);
    if (!result.Done()) return result;
    // Takes sizes in the order of the reply and ignores those beyond kFlickrMaxSizes.
    for (xmlNode* size = FirstElement(Answer(doc.get()));
         size && sizes.size() < static_cast<size_t>(kFlickrMaxSizes); size = NextElement(size)) {
        sizes.push_back({AttributeText(size, "label"), Number(AttributeText(size, "width")),
                         Number(AttributeText(size, "height")), AttributeText(size, "source"),
                         AttributeText(size, "url")});
    }
    return result;
}

ServiceResult Flickr_SetLocation(CFlickrSession& session, const std::u16string& photoId,
                                 double latitude, double longitude) {
    const Service service = ReadService();
    const std::string token = WideToUtf8(session.account.token);
    const std::string id = WideToUtf8(photoId);
    const std::string lat = Degrees(latitude);
    const std::string lon = Degrees(longitude);
    const std::string sig =
        Flickr_Sign(service.secret, {{"api_key", service.key},
                                     {"auth_token", token},
                                     {"lat", lat},
                                     {"lon", lon},
                                     {"method", "flickr.photos.geo.setLocation"},
                                     {"photo_id", id}});
    XmlDoc doc;
    return GetReply(service,
                    {{"method", "flickr.photos.geo.setLocation"},
                     {"api_key", service.key},
                     {"photo_id", id},
                     {"lat", lat},
                     {"lon", lon},
                     {"auth_token", token},
                     {"api_sig", sig}},
                    ServiceStatus::kNoLocation, doc);
}

ServiceResult Flickr_UploadPhoto(CFlickrSession& session, const std::u16string& path,
                                 const CUploadPhotoItem& item, std::u16string& photoId,
                                 std::u16string& mediumSource, const std::u16string& fileName) {
    photoId.clear();
    mediumSource.clear();
    std::string bytes;
    // The file is read before anything is sent, so an unreadable one ends the call without a
    // request.
    if (!ReadWholeFile(path, bytes)) return ServiceStatus::kNoFile;
    const Service service = ReadService();
    // The name sent is fileName if given, else that of path, in both cases without its folders.
    // The bytes are moved into the form to spare a copy of the photo.
    CMultipartBody body =
        UploadForm(service, WideToUtf8(session.account.token), item,
                   WideToUtf8(BareFileName(fileName.empty() ? path : fileName)), std::move(bytes));
    std::string content = body.Build();

    const std::string endpoint = service.api + "/services/upload/";
    CRawPostMethod request(Utf8ToWide(endpoint), std::move(content), body.ContentType());
    XmlDoc doc;
    ServiceResult result = ExchangeXml(request, endpoint, doc);
    // Checked only after a completed exchange, so a failed one keeps its own status and does not
    // turn into a refusal.
    if (result.Done()) result = CheckStat(result, doc.get(), ServiceStatus::kRefused);
    if (!result.Done()) return result;
    // From here on the photo is on Flickr. The id is set before the follow-up calls, so the caller
    // has it even if one of them fails.
    photoId = ElementText(Answer(doc.get()));

    std::vector<CFlickrSize> sizes;
    result = Flickr_GetSizes(session, photoId, sizes);
    // Whatever went wrong, a broken connection included, becomes kNoSizes, which tells the caller
    // that the upload itself succeeded. The location is not set in that case.
    if (!result.Done()) return result.As(ServiceStatus::kNoSizes);
    mediumSource = MediumSource(sizes);
    if (item.latitude != 0 && item.longitude != 0) {
        result = Flickr_SetLocation(session, photoId, item.latitude, item.longitude);
        // Here too the status names the failed step; photoId and mediumSource stay filled.
        if (!result.Done()) return result.As(ServiceStatus::kNoLocation);
    }
    return result;
}

bool Flickr_MapLink(const CFlickrSession& session, std::u16string& address) {
    // Without a user id there is no page to link to. On either false return the caller's address
    // is left unchanged.
    if (session.account.nsid.empty()) return false;
    const std::string web = ReadService().web;
    if (!IsHttps(web, "map page not opened")) return false;
    // The nsid's "@" is kept: it is allowed in a path.
    std::string nsid = PercentEncode(WideToUtf8(session.account.nsid));
    // "12%40N01" becomes "12@N01". The search resumes at the "@" just written, which cannot match
    // again, so the loop ends.
    for (size_t at = nsid.find("%40"); at != std::string::npos; at = nsid.find("%40", at))
        nsid.replace(at, 3, "@");
    address = Utf8ToWide(web + "/" + nsid + "/map/");
    return true;
}
