// What the clients of Facebook and of the maker's services share: the form fields sent only
// when given, one run of a request, the reading of a JSON reply, the login redirect and the
// token kept out of traces.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "upload/service_result.h"

class CHttpMethod;
class CPostMethod;
class quvoJsonValue_C;

struct FbField {
    const char16_t* name;
    const std::u16string* value;
};

// Adds the fields in order, leaving out those whose value is empty.
void FbRequest_AddGiven(CPostMethod& request, std::initializer_list<FbField> fields);
// Runs the request once: done when the exchange completed, whatever the HTTP status (the callers
// read the reply, which is the service's answer either way), no reply when it did not; the
// reply's text (empty when nothing came) goes to reply either way.
ServiceResult FbRequest_Run(CHttpMethod& request, std::u16string& reply);

// A reply the user is shown instead of read is cut to this many characters.
constexpr size_t kFbShownReplyLength = 400;

// A JSON value as plain text: empty for none and for null (a null is no value, not the word).
std::u16string FbJson_Text(const quvoJsonValue_C* value);

// Reads members of a JSON object reply: each as plain text (FbJson_Text), empty when missing or
// when the reply cannot be read. A failed exchange (result not done) reads nothing. A reply that
// does not begin with "{" after leading white space is an error text of the service: it goes to
// shown (cut to a readable length), for the caller to show. False unless the reply was read.
bool FbReply_ReadMembers(const ServiceResult& result, const std::u16string& reply,
                         std::initializer_list<const char16_t*> names,
                         std::vector<std::u16string>& values, std::u16string* shown);
// One member, as above.
std::u16string FbReply_ReadMember(const ServiceResult& result, const std::u16string& reply,
                                  const char16_t* name, std::u16string* shown);

enum class FbLoginAnswer {
    kOther,    // not the login's answer: another page
    kDenied,   // the user refused
    kNoToken,  // the answer page without a token or a refusal
    kEmptyToken,
    kToken,
};

// Whether the address the browser reached is the login-success page of the settings (https,
// the same host and port, exactly its path) and what it says. The token is the text after
// "access_token=" in its query or fragment, up to the next "&".
FbLoginAnswer FbLogin_ReadAnswer(const std::u16string& url, const std::u16string& successPage,
                                 std::u16string* token);

// The text with the value of every "access_token=" (up to the next "&", "#" or the end)
// replaced by "***", for the trace.
std::u16string FbTrace_MaskToken(const std::u16string& text);
// Writes the text to the program's trace with every token masked.
void FbTrace(const std::u16string& text);
