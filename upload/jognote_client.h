// The two requests the JogNote upload makes, both signed: signing in for an application token,
// and posting one workout. Both are HTTPS POSTs through CHttpClient to the API address of the
// service settings. Nothing of the account, the token or the key is written to the trace.
#pragma once

#include <cstdint>
#include <string>

#include "app/options_jognote.h"
#include "upload/service_result.h"

struct CUploadJogNoteItem;

struct JogNoteAccount {
    std::u16string mail;
    std::u16string password;
};

class JogNoteClient {
  public:
    // The account is read at sign-in, not copied. The service is read from the settings.
    explicit JogNoteClient(const JogNoteAccount& account);
    JogNoteClient(const JogNoteAccount& account, JogNoteService service);
    ~JogNoteClient();
    JogNoteClient(const JogNoteClient&) = delete;
    JogNoteClient& operator=(const JogNoteClient&) = delete;

    // Signs in: done when the service accepted with status 200 (the token is then taken from
    // the reply, when it holds one), refused with another status, or no reply (status 0).
    ServiceResult RequestAppToken();
    // Posts the item's workout; the outcome as above.
    ServiceResult UploadWorkout(const CUploadJogNoteItem& item);

    const std::u16string& Token() const { return m_token; }

    // The lower-case hexadecimal SHA-1 of the timestamp, the token when given and the signing
    // key, in that order.
    static std::u16string MakeSignature(const std::u16string& timestamp, const std::u16string& key,
                                        const std::u16string* token);
    // Whole seconds since 1970-01-01 00:00 UTC, decimal.
    static std::u16string Timestamp();

  private:
    std::u16string m_token;
    const JogNoteAccount& m_account;
    JogNoteService m_service;
};
