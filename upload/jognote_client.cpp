/*
 * Signs in for a token and posts workouts, both as signed multipart forms. RequestAppToken stores
 * the token that a later UploadWorkout puts in its form and its signature, so sign-in comes first
 * when a token is wanted. Both go through Send, which judges the HTTP status. The account is held
 * by reference and must outlive the client.
 */
#include "upload/jognote_client.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>

#include "base/json_reader.h"
#include "base/json_value.h"
#include "upload/http_client.h"
#include "upload/http_method.h"
#include "upload/jognote_upload_item.h"
#include "upload/sha1.h"
#include "upload/utf8_conversion.h"

namespace {

// Widens byte by byte, which is right for ASCII alone; the callers pass only decimal or
// hexadecimal digits.
std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Runs the form: the service accepts with status 200 alone. body: the reply's, once done.
ServiceResult Send(CPostMethod& request, std::u16string* body = nullptr) {
    CHttpClient client;
    const ServiceResult result = client.Execute(request);
    if (!result.Done()) return result;
    if (result.httpStatus != 200) return result.As(ServiceStatus::kRefused);
    if (body) *body = request.GetResponseBody();
    return result;
}

// The text of member "token" of member "app_token", or nothing when either is missing.
bool TokenOfReply(const std::u16string& reply, std::u16string* token) {
    quvoJsonReader_C reader;
    // The members are reached through this root, so the text is copied out before it is destroyed.
    // A reply {"app_token":{"token":"abc"}} gives abc.
    std::unique_ptr<quvoJsonValue_C> root(
        reader.ParseW(reply.c_str(), static_cast<int>(reply.size())));
    if (!root) return false;
    quvoJsonValue_C* appToken = root->ObjectGet(u"app_token");
    if (!appToken) return false;
    quvoJsonValue_C* value = appToken->ObjectGet(u"token");
    if (!value || !value->GetStringPtr()) return false;
    *token = *value->GetStringPtr();
    return true;
}

}  // namespace

JogNoteClient::JogNoteClient(const JogNoteAccount& account)
    : JogNoteClient(account, Opt_GetJogNoteService()) {}

JogNoteClient::JogNoteClient(const JogNoteAccount& account, JogNoteService service)
    : m_account(account), m_service(std::move(service)) {}

JogNoteClient::~JogNoteClient() = default;

std::u16string JogNoteClient::Timestamp() {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(std::time(nullptr)));
    return Ascii(text);
}

// The parts are joined without a separator: timestamp 1700000000, token ab and key k hash the text
// 1700000000abk. A null token and an empty one therefore give the same signature.
std::u16string JogNoteClient::MakeSignature(const std::u16string& timestamp,
                                            const std::u16string& key,
                                            const std::u16string* token) {
    std::u16string text = timestamp;
    if (token) text += *token;
    text += key;
    const std::string bytes = WideToUtf8(text);
    SHA1 sha;
    sha.Input(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    uint32_t digest[5];
    if (!sha.Result(digest)) return {};
    // Forty digits and a final zero. Each round writes eight digits and a zero that the next round
    // overwrites; the last one, at offset 32, ends at index 40. The padding keeps leading zeros,
    // so 0x1f becomes 0000001f.
    char hex[41];
    for (int i = 0; i < 5; ++i)
        std::snprintf(hex + 8 * i, 9, "%08x", static_cast<unsigned>(digest[i]));
    return Ascii(std::string(hex, 40));
}

ServiceResult JogNoteClient::RequestAppToken() {
    // Taken once, because the ts field and the signature must carry the same second.
    const std::u16string ts = Timestamp();
    CPostMethod request(m_service.apiAddress + u"/app_tokens.json");
    request.AddParameter(u"app_code", m_service.appCode);
    request.AddParameter(u"ts", ts);
    request.AddParameter(u"sig", MakeSignature(ts, m_service.signingKey, nullptr));
    if (!m_account.mail.empty()) request.AddParameter(u"mail", m_account.mail);
    if (!m_account.password.empty()) request.AddParameter(u"pass", m_account.password);
    std::u16string reply;
    const ServiceResult result = Send(request, &reply);
    // The result does not depend on the token: after a done sign-in whose reply holds none,
    // m_token is as it was before, so Token() has to be looked at as well.
    if (result.Done() && !reply.empty()) TokenOfReply(reply, &m_token);
    return result;
}

ServiceResult JogNoteClient::UploadWorkout(const CUploadJogNoteItem& item) {
    const std::u16string ts = Timestamp();
    CPostMethod request(m_service.apiAddress + u"/aerobics.json");
    request.AddParameter(u"app_code", m_service.appCode);
    request.AddParameter(u"ts", ts);
    if (!m_token.empty()) request.AddParameter(u"token", m_token);
    // An empty token is left out of the form and adds nothing to the signed text, so the two
    // agree.
    request.AddParameter(u"sig", MakeSignature(ts, m_service.signingKey, &m_token));
    // The sport type is the outer part of the field name: a type of run would give run[date],
    // run[meter] and run[sec].
    request.AddParameter(item.sportType + u"[date]", item.date);
    request.AddParameter(item.sportType + u"[meter]", item.metres);
    request.AddParameter(item.sportType + u"[sec]", item.seconds);
    if (!item.diary.empty()) request.AddParameter(u"diary[text]", item.diary);
    if (!item.route.empty()) request.AddParameter(u"route[points]", item.route);
    return Send(request);
}
