// The calls the program makes to Locr: the request signature the service hands out, the check of
// an account's user name and password, and the photo upload with its texts, privacy and
// position. Every call blocks and answers with its outcome; none shows a message. The password
// itself never goes over the wire: only a token made from it and the signature.
#pragma once

#include <libxml/tree.h>

#include <string>

#include "app/web_accounts.h"
#include "upload/flickr_upload_item.h"
#include "upload/service_result.h"

// One photo queued for Locr: the fields of a Flickr queue item.
using CUploadLocrItem = CUploadPhotoItem;

// True when the settings name Locr's address: without it no call is made.
bool Locr_IsSetUp();

// The calls made in the name of one account, which the client refers to and does not own.
class LocrClient {
  public:
    explicit LocrClient(const CLocrAuth_C& account);
    ~LocrClient();
    LocrClient(const LocrClient&) = delete;
    LocrClient& operator=(const LocrClient&) = delete;

    // Checks the account, then uploads the file under its bare name: done, refused (Locr's
    // status for the upload), no reply (also without a fresh signature), no file, or invalid
    // account (the check failed in any way). Four requests: a signature, the account check, a
    // fresh signature and the upload.
    ServiceResult PostPhoto(const std::u16string& path, const CUploadLocrItem& item);
    // Done when the root element's "status" is "ok", else refused.
    static ServiceStatus CheckStatus(xmlDoc* doc);

    const CLocrAuth_C& Account() const { return m_account; }

  private:
    const CLocrAuth_C& m_account;
};

// The body of the service's signature reply as received; no reply when it is empty or none
// came.
ServiceResult Locr_GetApiSignature(std::string& signature);
// The MD5 hex digest of the MD5 hex digest of the password (UTF-8) followed by the signature.
void Locr_MakeAuthToken(const CLocrAuth_C& account, const std::string& signature,
                        std::string& token);
// Checks the client's account with Locr: done, refused (no signature to check with), no reply,
// or invalid account (Locr's status).
ServiceResult Locr_GetAccount(LocrClient& client);
// What a photo's flags send: 0 public, else 500 friends, else 800 family, else 1000.
int Locr_PrivacyValue(const CUploadLocrItem& item);
