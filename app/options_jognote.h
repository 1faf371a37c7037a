// Where the JogNote training diary is reached and how the program identifies itself to it. None
// of it is built into the program: the API address, the site address and the application code
// live in the settings file, the signing key in the desktop's secret service only. Empty
// values mean JogNote is not set up.
#pragma once

#include <string>

struct JogNoteService {
    // The API's base address (https), without a trailing "/".
    std::u16string apiAddress;
    // The application code sent with every request.
    std::u16string appCode;
    // Mixed into every request signature, never sent.
    std::u16string signingKey;

    bool IsSetUp() const { return !apiAddress.empty() && !appCode.empty() && !signingKey.empty(); }
};

JogNoteService Opt_GetJogNoteService();
// The signing key goes to the secret service; when it cannot be kept there it is dropped and
// the secret notice tells the user.
void Opt_SetJogNoteService(const JogNoteService& service);

// The JogNote site's own address, whose top page the account page links to; empty when unset.
std::u16string Opt_GetJogNoteSiteAddress();
void Opt_SetJogNoteSiteAddress(const std::u16string& address);
