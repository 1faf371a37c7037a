/*
 * Signs, checks and sends requests to the Locr scripts below the address from the settings. A
 * request made for an account needs a signature fetched first and a token derived from it and the
 * password. PostPhoto chains the steps: account check, new signature, file read, multipart body,
 * upload. The first step that fails ends the call, and As replaces the status while keeping the
 * HTTP status of the reply behind it.
 */
#include "upload/locr_client.h"

#include <charconv>

#include "upload/http_method.h"
#include "upload/locr_settings.h"
#include "upload/md5.h"
#include "upload/multipart_body.h"
#include "upload/service_exchange.h"
#include "upload/utf8_conversion.h"

namespace {

// A preference, not a guarantee: CMultipartBody::Build replaces it when it occurs in a part.
constexpr char kBoundary[] = "sorvelBoundry";

std::string Endpoint(const char* script) {
    return WideToUtf8(Opt_GetLocrApiAddress()) + "/api/" + script;
}

// At most six significant digits, as "%g" prints them, whatever the locale.
std::string Degrees(double value) {
    // Six significant digits with sign, point and exponent fit easily in 32 characters, so the
    // conversion's error code is not looked at. 47.497912 becomes "47.4979".
    char text[32];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

}  // namespace

bool Locr_IsSetUp() {
    return !Opt_GetLocrApiAddress().empty();
}

LocrClient::LocrClient(const CLocrAuth_C& account) : m_account(account) {}

LocrClient::~LocrClient() = default;

// A reply without a root element or without the attribute gives an empty text and so counts as
// refused.
ServiceStatus LocrClient::CheckStatus(xmlDoc* doc) {
    return AttributeText(xmlDocGetRootElement(doc), "status") == u"ok" ? ServiceStatus::kDone
                                                                       : ServiceStatus::kRefused;
}

ServiceResult Locr_GetApiSignature(std::string& signature) {
    CGetMethod request(Utf8ToWide(Endpoint("get_api_signature.php")));
    std::string body;
    const ServiceResult result = FetchReply(request, body);
    if (!result.Done()) return result;
    if (body.empty()) return result.As(ServiceStatus::kNoReply);
    // Written on success alone; after a failure the caller's string is unchanged.
    signature = body;
    return result;
}

void Locr_MakeAuthToken(const CLocrAuth_C& account, const std::string& signature,
                        std::string& token) {
    // The signature is appended to the 32 hexadecimal digits of the inner digest, not to its 16
    // raw bytes.
    token = Md5Hex(Md5Hex(WideToUtf8(account.password)) + signature);
}

ServiceResult Locr_GetAccount(LocrClient& client) {
    std::string signature;
    const ServiceResult signed_ = Locr_GetApiSignature(signature);
    if (!signed_.Done()) return signed_.As(ServiceStatus::kRefused);
    std::string token;
    Locr_MakeAuthToken(client.Account(), signature, token);
    // Kept apart from the query, because ExchangeXml uses this address for parsing and tracing,
    // where the signature and token have no place.
    const std::string endpoint = Endpoint("get_account_xml.php");
    CGetMethod request(
        Utf8ToWide(endpoint + "?" +
                   QueryString({{"auth_user_name", WideToUtf8(client.Account().username)},
                                {"api_signature", signature},
                                {"auth_token", token}})));
    XmlDoc doc;
    const ServiceResult result = ExchangeXml(request, endpoint, doc);
    if (!result.Done()) return result;
    return LocrClient::CheckStatus(doc.get()) == ServiceStatus::kDone
               ? result
               : result.As(ServiceStatus::kInvalidAccount);
}

// The widest audience wins: a photo flagged both friend and family sends 500, and a public one
// sends 0 whatever the other flags are.
int Locr_PrivacyValue(const CUploadLocrItem& item) {
    if (item.isPublic) return 0;
    if (item.isFriend) return 500;
    if (item.isFamily) return 800;
    return 1000;
}

ServiceResult LocrClient::PostPhoto(const std::u16string& path, const CUploadLocrItem& item) {
    const ServiceResult check = Locr_GetAccount(*this);
    if (!check.Done()) return check.As(ServiceStatus::kInvalidAccount);
    std::string signature;
    const ServiceResult signed_ = Locr_GetApiSignature(signature);
    if (!signed_.Done()) return signed_.As(ServiceStatus::kNoReply);
    std::string token;
    Locr_MakeAuthToken(m_account, signature, token);

    std::string bytes;
    // The file is read after the account check, so an unreadable file is reported only for an
    // accepted account. No HTTP status goes with this outcome.
    if (!ReadWholeFile(path, bytes)) return ServiceStatus::kNoFile;
    // The photo goes under its own name: the folders it lies in stay here.
    const std::string name = WideToUtf8(BareFileName(path));
    CMultipartBody body(kBoundary);
    body.AddField("auth_user_name", WideToUtf8(m_account.username));
    body.AddField("api_signature", signature);
    body.AddField("auth_token", token);
    body.AddField("photo_name", name);
    const std::pair<const char*, const std::u16string*> texts[] = {
        {"caption", &item.title}, {"description", &item.description}, {"tags", &item.tags}};
    // Empty texts are left out of the body altogether, not sent as empty fields.
    for (const auto& [field, text] : texts)
        if (!text->empty()) body.AddField(field, WideToUtf8(*text));
    body.AddField("privacy", std::to_string(Locr_PrivacyValue(item)));
    body.AddField("latitude", Degrees(item.latitude));
    body.AddField("longitude", Degrees(item.longitude));
    body.AddFile("file", name, "image/jpeg", std::move(bytes));
    // Build has to run before ContentType below: it may change the boundary, and the header must
    // name the one the body uses.
    std::string content = body.Build();

    const std::string endpoint = Endpoint("post_photo_xml.php");
    CRawPostMethod request(Utf8ToWide(endpoint), std::move(content), body.ContentType());
    XmlDoc doc;
    const ServiceResult result = ExchangeXml(request, endpoint, doc);
    return result.Done() ? result.As(CheckStatus(doc.get())) : result;
}
