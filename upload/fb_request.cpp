/*
 * Holds the steps that the Facebook and map-service clients have in common. A client fills a
 * request with FbRequest_AddGiven and runs it with FbRequest_Run; result and reply text then go to
 * FbReply_ReadMembers, which parses the JSON only if the exchange completed. The login is handled
 * apart: FbLogin_ReadAnswer compares the address the browser reached with the configured page and
 * cuts the token out of it. FbTrace masks such tokens before a line is written.
 */
#include "upload/fb_request.h"

#include <algorithm>
#include <memory>

#include "app/debug_dump_file.h"
#include "base/json_reader.h"
#include "base/json_value.h"
#include "upload/http_client.h"
#include "upload/http_method.h"

namespace {

// Shared by the login reader and the trace mask, so both look for a token behind the same key.
constexpr char16_t kTokenKey[] = u"access_token=";

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// The parts of an address: "scheme://authority" in lower case, the path, and the rest (query
// and fragment with their leading "?" or "#").
struct Address {
    std::u16string origin;
    std::u16string path;
    std::u16string rest;
};

Address Split(const std::u16string& url) {
    Address a;
    const size_t scheme = url.find(u"://");
    if (scheme == std::u16string::npos) {
        a.rest = url;
        return a;
    }
    const size_t authority = url.find_first_of(u"/?#", scheme + 3);
    const size_t pathEnd =
        authority == std::u16string::npos ? authority : url.find_first_of(u"?#", authority);
    a.origin = url.substr(0, std::min(authority, url.size()));
    std::transform(a.origin.begin(), a.origin.end(), a.origin.begin(), Lower);
    if (authority != std::u16string::npos) {
        a.path = url.substr(authority, pathEnd == std::u16string::npos ? std::u16string::npos
                                                                       : pathEnd - authority);
        if (pathEnd != std::u16string::npos) a.rest = url.substr(pathEnd);
    }
    if (a.path.empty()) a.path = u"/";
    return a;
}

}  // namespace

void FbRequest_AddGiven(CPostMethod& request, std::initializer_list<FbField> fields) {
    for (const FbField& field : fields)
        if (!field.value->empty()) request.AddParameter(field.name, *field.value);
}

ServiceResult FbRequest_Run(CHttpMethod& request, std::u16string& reply) {
    CHttpClient client;
    const ServiceResult result = client.Execute(request);
    // Copied after a failure too, so text from an earlier call does not survive in reply.
    reply = request.GetResponseBody();
    return result;
}

std::u16string FbJson_Text(const quvoJsonValue_C* value) {
    if (!value) return u"";
    std::u16string text = value->ToString(u"", false);
    // The type is checked as well as the text, so only the literal is cleared and not any value
    // that happens to read "null".
    if (value->GetType() == kJsonLiteral && text == u"null") text.clear();
    return text;
}

bool FbReply_ReadMembers(const ServiceResult& result, const std::u16string& reply,
                         std::initializer_list<const char16_t*> names,
                         std::vector<std::u16string>& values, std::u16string* shown) {
    // Sized before the first return, so FbReply_ReadMember can take values[0] even after a
    // failure.
    values.assign(names.size(), std::u16string());
    if (!result.Done()) return false;
    size_t start = 0;
    while (start < reply.size() && IsSpace(reply[start])) ++start;
    // A blank reply ends here too and sets shown to an empty text.
    if (start >= reply.size() || reply[start] != u'{') {
        if (shown) {
            *shown = reply.substr(start, kFbShownReplyLength);
            if (reply.size() - start > kFbShownReplyLength) *shown += u"...";
        }
        return false;
    }
    quvoJsonReader_C reader;
    std::unique_ptr<quvoJsonValue_C> root(
        reader.ParseW(reply.c_str() + start, static_cast<int>(reply.size() - start)));
    // A reply cut short or otherwise broken is not read, whatever members it began with.
    if (!root || reader.GetErrorCount() > 0) return false;
    size_t i = 0;
    for (const char16_t* name : names) {
        values[i++] = FbJson_Text(root->ObjectGet(name));
    }
    return true;
}

std::u16string FbReply_ReadMember(const ServiceResult& result, const std::u16string& reply,
                                  const char16_t* name, std::u16string* shown) {
    std::vector<std::u16string> values;
    FbReply_ReadMembers(result, reply, {name}, values, shown);
    return values[0];
}

FbLoginAnswer FbLogin_ReadAnswer(const std::u16string& url, const std::u16string& successPage,
                                 std::u16string* token) {
    token->clear();
    const Address page = Split(successPage);
    const Address reached = Split(url);
    if (reached.origin.rfind(u"https://", 0) != 0 || reached.origin != page.origin ||
        reached.path != page.path)
        return FbLoginAnswer::kOther;
    const size_t at = reached.rest.find(kTokenKey);
    // A token takes precedence: the refusal is looked for only when the key is absent.
    if (at == std::u16string::npos) {
        return reached.rest.find(u"error_reason=user_denied") != std::u16string::npos
                   ? FbLoginAnswer::kDenied
                   : FbLoginAnswer::kNoToken;
    }
    // In "#access_token=AB&expires_in=5" the key is at 1 and from is 14, so two characters are
    // taken up to the "&" at 16. Without an "&" the count is huge and substr stops at the end.
    const size_t from = at + std::char_traits<char16_t>::length(kTokenKey);
    *token = reached.rest.substr(from, reached.rest.find(u'&', from) - from);
    return token->empty() ? FbLoginAnswer::kEmptyToken : FbLoginAnswer::kToken;
}

std::u16string FbTrace_MaskToken(const std::u16string& text) {
    std::u16string out = text;
    const size_t keyLength = std::char_traits<char16_t>::length(kTokenKey);
    // "access_token=AB&x" becomes "access_token=***&x", and the search resumes at the "&" behind
    // the stars, so each pass moves forward and the loop ends.
    for (size_t at = out.find(kTokenKey); at != std::u16string::npos;
         at = out.find(kTokenKey, at)) {
        const size_t from = at + keyLength;
        const size_t end = std::min(out.find_first_of(u"&#", from), out.size());
        out.replace(from, end - from, u"***");
        at = from + 3;
    }
    return out;
}

void FbTrace(const std::u16string& text) {
    CDebugDumpFile::Instance().WriteLine(FbTrace_MaskToken(text).c_str());
}
