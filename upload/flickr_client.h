// The calls the program makes to Flickr: the desktop authorisation (frob, browser page, token),
// the photo upload, the sizes of an uploaded photo and its map location. Every call blocks, is
// signed with the shared secret, and answers with its outcome; no call shows a message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/web_accounts.h"
#include "upload/flickr_upload_item.h"
#include "upload/service_result.h"

struct CFlickrSize {
    std::u16string label;
    int32_t width = 0;
    int32_t height = 0;
    std::u16string source;
    std::u16string url;
};

// The sizes read, at most this many.
constexpr int kFlickrMaxSizes = 8;

// True when the API key and the shared secret are set: without them no call is made.
bool Flickr_IsSetUp();

// One upload run or authorisation with one account (a copy is kept).
struct CFlickrSession {
    CFlickrAuth_C account;
};
std::unique_ptr<CFlickrSession> FlickrSession_Create(const CFlickrAuth_C& account);
void FlickrSession_Destroy(std::unique_ptr<CFlickrSession>& session);

// Uploads the file with the item's texts and flags, reads the new photo's sizes and, when the
// item has a position, places it on the map: done, refused (Flickr's failure status for the
// upload), no reply, no file, no sizes or no location. photoId is set once Flickr has taken the
// photo (also when a later step fails); mediumSource is the address of its "Medium" size, empty
// when it has none. fileName is the name the photo goes under (no folder).
ServiceResult Flickr_UploadPhoto(CFlickrSession& session, const std::u16string& path,
                                 const CUploadPhotoItem& item, std::u16string& photoId,
                                 std::u16string& mediumSource,
                                 const std::u16string& fileName = u"");
// Done, no reply or no sizes (Flickr's failure status); sizes holds the records read, the first
// kFlickrMaxSizes at most, none after a failure.
ServiceResult Flickr_GetSizes(CFlickrSession& session, const std::u16string& photoId,
                              std::vector<CFlickrSize>& sizes);
// Done, no reply or no location (Flickr's failure status).
ServiceResult Flickr_SetLocation(CFlickrSession& session, const std::u16string& photoId,
                                 double latitude, double longitude);
// Done, refused (Flickr's failure status) or no reply.
ServiceResult Flickr_GetFrob(std::u16string& frob);
// The address of the page where the user grants write access for the frob; nothing is sent.
// False, with no address, when the web site's address is not https: the page's address carries
// the key, the frob and a signature.
bool Flickr_OpenAuthPage(const std::u16string& frob, std::u16string& address);
// As Flickr_GetFrob; once done, the account's nsid, user name, full name, token and
// permissions are filled.
ServiceResult Flickr_GetToken(const std::u16string& frob, CFlickrAuth_C& account);
// The user's map page; false, with nothing written, when the account has no nsid or the web
// site's address is not https.
bool Flickr_MapLink(const CFlickrSession& session, std::u16string& address);

// The request signature: the MD5 hex digest of the secret followed by each name and value in
// the order given (the caller sorts them by name).
std::string Flickr_Sign(const std::string& secret,
                        const std::vector<std::pair<std::string, std::string>>& params);
