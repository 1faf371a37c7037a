/*
 * Runs the Flickr client against a fake HTTPS server that picks its reply by the method named in
 * the request, and compares addresses, signatures and form bodies exactly. The fixture sets the
 * key, the shared secret and the web address; a test that needs replies changes the reply table,
 * builds a server on it and passes it to Serve before its first call. Expected signatures are MD5
 * sums over the secret followed by the parameters sorted by name. An upload makes up to three
 * calls, for the photo, its sizes and its location, and the tests follow what remains when one of
 * them fails.
 */
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "tests/app/fake_secret_store.h"
#include "tests/upload/upload_test_server.h"
#include "upload/flickr_client.h"
#include "upload/flickr_settings.h"
#include "upload/md5.h"

namespace {

using testsupport::FakeHttpServer;
using testsupport::HttpReply;
using testsupport::U;

// Two signatures below are written out as finished digests instead of being computed. Changing the
// key or the secret means new digests there.
constexpr char kKey[] = "9a0554259914a86fb9e7eb014e4e5d52";
constexpr char kSecret[] = "00ac43868c7b1c87";
constexpr char kToken[] = "72157600000000001-fedcba9876543210";

// Wraps the inner XML in the envelope of a successful reply. The text is inserted as it is, so
// callers must escape it themselves.
std::string Ok(const std::string& inner) {
    return HttpReply("200 OK", "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\">\n" +
                                   inner + "\n</rsp>\n");
}

// The HTTP status stays 200 and the refusal is told only by stat="fail", so a client that looked
// at the status alone would take this for success.
std::string Fail(const std::string& message) {
    return HttpReply("200 OK",
                     "<rsp stat=\"fail\">\n  <err code=\"1\" msg=\"" + message + "\" />\n</rsp>");
}

// Builds count entries whose values follow from their index: entry 7 is 100 * 8 = 800 wide and its
// source ends in 7.jpg. The label "medium" goes to index 2, so it needs a count of at least 3.
std::string Sizes(int count, bool withMedium) {
    std::string inner = "<sizes canblog=\"0\">";
    for (int i = 0; i < count; ++i) {
        const std::string label = withMedium && i == 2 ? "medium" : "Size" + std::to_string(i);
        inner += "\n  <size label=\"" + label + "\" width=\"" + std::to_string(100 * (i + 1)) +
                 "\" height=\"75\" source=\"https://img.example/" + std::to_string(i) +
                 ".jpg\" url=\"https://page.example/" + std::to_string(i) + "\" />";
    }
    return Ok(inner + "\n</sizes>");
}

// A server that answers each method (or the upload) with its own reply.
class FlickrFake {
  public:
    // The defaults let a whole login and upload succeed, so a test replaces just the reply it is
    // about. The keys are method names, apart from "upload", which has an address of its own.
    std::map<std::string, std::string> replies{
        {"upload", Ok("<photoid>5001</photoid>")},
        {"flickr.photos.getSizes", Sizes(3, true)},
        {"flickr.photos.geo.setLocation", Ok("")},
        {"flickr.auth.getFrob", Ok("<frob>746563215463214621</frob>")},
        {"flickr.auth.getToken",
         Ok("<auth>\n <token>" + std::string(kToken) +
            "</token>\n <perms>write</perms>\n <user nsid=\"12037949754@N01\" username=\"bees\" "
            "fullname=\"Cal H\" />\n</auth>")}};

    // The function keeps a pointer to this object, which must outlive the server using it. It
    // looks the reply up on each request, so a change to the table also reaches a server that is
    // already running.
    FakeHttpServer::Replier Replier() {
        return [this](const std::string& path) {
            if (path.rfind("/services/upload/", 0) == 0) return replies["upload"];
            // The name lies between "method=", 7 characters long, and the next ampersand. In
            // "?method=flickr.auth.getFrob&api_key=" that gives flickr.auth.getFrob.
            const size_t at = path.find("method=");
            const std::string method = path.substr(at + 7, path.find('&', at) - at - 7);
            // An unknown method is added to the map with an empty reply, the same reply the
            // "dropped" case uses.
            return replies[method];
        };
    }
};

// Gives each test a fake secret store and a complete Flickr setup. The API address is left out,
// since it is known only once a test has started its server.
class FlickrClientTest : public UploadHttpTest {
  protected:
    void SetUp() override {
        UploadHttpTest::SetUp();
        // The fake store must be in place before the shared secret is set, so that the secret goes
        // into it.
        platform::SetSecretStore(&secrets_);
        Opt_SetFlickrApiKey(U(kKey));
        ASSERT_TRUE(Opt_SetFlickrSharedSecret(U(kSecret)));
        Opt_SetFlickrWebAddress(u"https://web.example");
    }
    void TearDown() override {
        // The store is a member of this fixture, so the pointer to it is withdrawn before the
        // member is destroyed.
        platform::SetSecretStore(nullptr);
        UploadHttpTest::TearDown();
    }
    // Call it again for every new server; the last address set is the one that counts.
    void Serve(FakeHttpServer& server) { Opt_SetFlickrApiAddress(U(server.Address())); }

    // The same user and token that the default getToken reply holds, so an upload goes out as if
    // the login had just been made.
    static CFlickrAuth_C Account() {
        CFlickrAuth_C account;
        account.nsid = u"12037949754@N01";
        account.username = u"bees";
        account.token = U(kToken);
        account.perms = u"write";
        return account;
    }

    FakeSecretStore secrets_;
    FlickrFake fake_;
};

// Follows the login in its order: fetch a frob, build the page where the user agrees, then trade
// the frob for a token.
TEST_F(FlickrClientTest, AuthorisationCallsGoOutSignedInTheirOrder) {
    FakeHttpServer server(fake_.Replier(), Https());
    Serve(server);
    std::u16string frob;
    ASSERT_TRUE(Flickr_GetFrob(frob).Done());
    EXPECT_EQ(frob, u"746563215463214621");

    std::u16string page;
    ASSERT_TRUE(Flickr_OpenAuthPage(frob, page));
    // Names and values are joined without separators in alphabetical order, so frob comes before
    // perms here although the address has perms first.
    const std::string pageSig =
        Md5Hex(std::string(kSecret) + "api_key" + kKey + "frob746563215463214621permswrite");
    EXPECT_EQ(page, U("https://web.example/services/auth/?api_key=" + std::string(kKey) +
                      "&perms=write&frob=746563215463214621&api_sig=" + pageSig));

    CFlickrAuth_C account;
    ASSERT_TRUE(Flickr_GetToken(frob, account).Done());
    EXPECT_EQ(account.token, U(kToken));
    EXPECT_EQ(account.perms, u"write");
    EXPECT_EQ(account.nsid, u"12037949754@N01");
    EXPECT_EQ(account.username, u"bees");
    EXPECT_EQ(account.fullname, u"Cal H");

    // The method is signed as a parameter like the others and sorts after frob, while in the
    // address it stands first.
    const std::string tokenSig = Md5Hex(std::string(kSecret) + "api_key" + kKey +
                                        "frob746563215463214621methodflickr.auth.getToken");
    // Two paths and no more: Flickr_OpenAuthPage only builds an address and sends no request
    // itself.
    const std::vector<std::string> expected{
        "/services/rest/?method=flickr.auth.getFrob&api_key=" + std::string(kKey) +
            "&api_sig=8ad70cd3888ce493c8dde4931f7d6bd0",
        "/services/rest/?method=flickr.auth.getToken&api_key=" + std::string(kKey) +
            "&frob=746563215463214621&api_sig=" + tokenSig};
    EXPECT_EQ(server.Paths(), expected);
}

// Checks a full upload down to the last byte of its body, then the two calls that use the photo id
// from the first reply.
TEST_F(FlickrClientTest, UploadSendsTheExactBodyThenSizesThenLocation) {
    // The explicit length keeps the zero byte in the middle, where a plain C string would end. It
    // also takes in the literal's closing zero: 4 + 4 + 1 + 5 + 1 = 15. The body must carry both
    // zeros.
    const std::string photo = std::string("\xff\xd8\xff\xe0jpeg\0bytes", 15);
    ASSERT_TRUE(testsupport::WriteBytes(tmp_.File("IMG_1.jpg"), photo));
    FakeHttpServer server(fake_.Replier(), Https());
    Serve(server);
    auto session = FlickrSession_Create(Account());
    CUploadPhotoItem item;
    // A letter outside ASCII shows the encoding: the title must travel as UTF-8, with this letter
    // as the bytes C3 BC.
    item.title = u"Z\u00fcrich";
    item.isFriend = true;
    item.latitude = 47.376887;
    item.longitude = -8.541694;
    std::u16string id, medium;
    ASSERT_TRUE(Flickr_UploadPhoto(*session, U(tmp_.File("IMG_1.jpg")), item, id, medium).Done());
    EXPECT_EQ(id, u"5001");
    // This is the source address of the entry labelled "medium", index 2, and not its page
    // address.
    EXPECT_EQ(medium, u"https://img.example/2.jpg");
    FlickrSession_Destroy(session);

    const std::vector<std::string> requests = server.Requests();
    // Upload, sizes and location, in that order; the checks below pick them by index.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")), "POST /services/upload/ HTTP/1.1");
    EXPECT_EQ(HeaderOf(requests[0], "Content-Type"),
              "multipart/form-data; boundary=\"sorvelBoundry\"");
    // One text part of the form: boundary line, header, empty line, value. The line break after
    // the value belongs to the next boundary.
    auto field = [](const std::string& name, const std::string& value) {
        return "--sorvelBoundry\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
               value + "\r\n";
    };
    // The token and the signature go in the form and not in the address. The three visibility
    // flags are sent even when they are 0, but tags, left empty here, get no part at all. The
    // photo comes last.
    const std::string body = field("api_key", kKey) + field("auth_token", kToken) +
                             field("api_sig", "4db5fe52c32d8780185007252879383b") +
                             field("title", "Z\xc3\xbcrich") + field("is_public", "0") +
                             field("is_friend", "1") + field("is_family", "0") +
                             "--sorvelBoundry\r\nContent-Disposition: form-data; "
                             "name=\"photo\"; filename=\"IMG_1.jpg\"\r\nContent-Type: "
                             "image/jpeg\r\n\r\n" +
                             photo + "\r\n--sorvelBoundry--\r\n";
    EXPECT_EQ(BodyOf(requests[0]), body);

    const std::string sizesSig = Md5Hex(std::string(kSecret) + "api_key" + kKey + "auth_token" +
                                        kToken + "methodflickr.photos.getSizesphoto_id5001");
    // The position is signed with the same digits as it is sent, six decimals and a leading minus,
    // and lat and lon sort between auth_token and method.
    const std::string whereSig =
        Md5Hex(std::string(kSecret) + "api_key" + kKey + "auth_token" + kToken +
               "lat47.376887lon-8.541694" + "methodflickr.photos.geo.setLocationphoto_id5001");
    const std::vector<std::string> paths = server.Paths();
    EXPECT_EQ(paths[1],
              "/services/rest/?method=flickr.photos.getSizes&api_key=" + std::string(kKey) +
                  "&photo_id=5001&auth_token=" + kToken + "&api_sig=" + sizesSig);
    EXPECT_EQ(paths[2], "/services/rest/?method=flickr.photos.geo.setLocation&api_key=" +
                            std::string(kKey) + "&photo_id=5001&lat=47.376887&lon=-8.541694" +
                            "&auth_token=" + kToken + "&api_sig=" + whereSig);
}

// Breaks the upload at each of its steps in turn and checks the status, both output texts and how
// many requests were made.
TEST_F(FlickrClientTest, UploadOutcomesFollowEachStep) {
    struct Case {
        const char* name;
        std::string upload, sizes, location;
        double latitude;
        int result;
        const char16_t* id;
        const char16_t* medium;
        size_t requests;
    };
    // Once the upload has given an id, that id is kept even if a later step fails. A failed sizes
    // call ends the chain after 2 requests, but a list without "medium" is no failure: status 0,
    // an empty address and still 3 requests. Latitude 0 counts as no position whatever the
    // longitude, so the refusing location reply in that row is never fetched.
    const Case cases[] = {
        {"no medium size", Ok("<photoid>7</photoid>"), Sizes(3, false), Ok(""), 1, 0, u"7", u"", 3},
        {"nine sizes, eight read", Ok("<photoid>7</photoid>"), Sizes(9, false), Ok(""), 1, 0, u"7",
         u"", 3},
        {"sizes fail", Ok("<photoid>7</photoid>"), Fail("Photo not found"), Ok(""), 1, 5, u"7", u"",
         2},
        {"sizes not XML", Ok("<photoid>7</photoid>"), HttpReply("200 OK", "oops"), Ok(""), 1, 5,
         u"7", u"", 2},
        {"latitude 0: no location call", Ok("<photoid>7</photoid>"), Sizes(3, true), Fail("x"), 0,
         0, u"7", u"https://img.example/2.jpg", 2},
        {"location fails", Ok("<photoid>7</photoid>"), Sizes(3, true), Fail("x"), 1, 6, u"7",
         u"https://img.example/2.jpg", 3},
        {"upload refused", Fail("Invalid auth token"), Sizes(3, true), Ok(""), 1, 1, u"", u"", 1},
        {"upload not XML", HttpReply("200 OK", "<html>"), Sizes(3, true), Ok(""), 1, 2, u"", u"",
         1},
        {"upload cut", HttpReply("200 OK", "<rsp stat=\"ok\"><photoid>7</photoid></rsp>", 500),
         Sizes(3, true), Ok(""), 1, 2, u"", u"", 1},
    };
    ASSERT_TRUE(testsupport::WriteBytes(tmp_.File("p.jpg"), "jpeg"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.replies["upload"] = c.upload;
        fake_.replies["flickr.photos.getSizes"] = c.sizes;
        fake_.replies["flickr.photos.geo.setLocation"] = c.location;
        // A new server for each case, so that its request count starts at zero.
        FakeHttpServer server(fake_.Replier(), Https());
        Serve(server);
        auto session = FlickrSession_Create(Account());
        CUploadPhotoItem item;
        item.latitude = c.latitude;
        item.longitude = 8.5;
        // Neither text may survive: a refused upload must leave both empty, not with values from
        // an earlier photo.
        std::u16string id = u"stale", medium = u"stale";
        EXPECT_EQ(Flickr_UploadPhoto(*session, U(tmp_.File("p.jpg")), item, id, medium).status,
                  ServiceStatus(c.result));
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(medium, c.medium);
        EXPECT_EQ(server.Requests().size(), c.requests);
    }
}

// The reply lists nine sizes and the table must stop at eight, without the surplus entry making
// the call fail.
TEST_F(FlickrClientTest, SizesAreReadUpToEight) {
    fake_.replies["flickr.photos.getSizes"] = Sizes(9, true);
    FakeHttpServer server(fake_.Replier(), Https());
    Serve(server);
    auto session = FlickrSession_Create(Account());
    std::vector<CFlickrSize> table;
    ASSERT_TRUE(Flickr_GetSizes(*session, u"7", table).Done());
    ASSERT_EQ(table.size(), 8u);
    EXPECT_EQ(table[2].label, u"medium");
    // Index 7 is the last entry kept, 100 * (7 + 1) = 800 wide, so the cut falls after the eighth
    // and not before it.
    EXPECT_EQ(table[7].width, 800);
    EXPECT_EQ(table[7].height, 75);
    EXPECT_EQ(table[7].url, u"https://page.example/7");

    fake_.replies["flickr.photos.getSizes"] = Fail("gone");
    FakeHttpServer failing(fake_.Replier(), Https());
    Serve(failing);
    EXPECT_EQ(Flickr_GetSizes(*session, u"7", table).status, ServiceStatus::kNoSizes);
    // The eight entries of the first call must be gone, so a caller cannot mistake them for sizes
    // of the failed one.
    EXPECT_EQ(table.size(), 0u);
}

// Feeds the frob call replies that are malformed, oversized, incomplete or refused. All but the
// last must end as status 2.
TEST_F(FlickrClientTest, HostileRepliesCountAsNoReply) {
    // Each entity repeats the one before it several times, so a short reply would grow to
    // thousands of characters if the parser expanded it.
    const std::string bomb =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]><rsp stat=\"ok\"><frob>&d;</frob></rsp>";
    // A parser that followed the external entity would put the text of a local file into the frob.
    const std::string external =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
        "<rsp stat=\"ok\"><frob>&x;</frob></rsp>";
    // 10 << 20 is 10485760 characters in a well-formed reply, so the size is the only thing wrong
    // with it.
    const std::string huge =
        "<rsp stat=\"ok\"><frob>" + std::string(10 << 20, 'f') + "</frob></rsp>";
    // "empty" is a proper HTTP reply without a body, while "dropped" has no reply text at all. The
    // redirect carries a usable frob that must not be taken because of its status. The last row
    // differs in kind: the reply is readable and says no, which gives 1 instead of 2.
    const struct {
        const char* name;
        std::string reply;
        int result;
    } cases[] = {
        {"entity bomb", HttpReply("200 OK", bomb), 2},
        {"external entity", HttpReply("200 OK", external), 2},
        {"10 MB", HttpReply("200 OK", huge), 2},
        {"no XML", HttpReply("200 OK", "frob=1"), 2},
        {"empty", HttpReply("200 OK", ""), 2},
        {"cut", HttpReply("200 OK", "<rsp stat=\"ok\"><frob>1</frob></rsp>", 400), 2},
        {"dropped", "", 2},
        {"redirect", HttpReply("302 Found", "<rsp stat=\"ok\"><frob>1</frob></rsp>"), 2},
        {"failure status", Fail("Invalid API Key"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.replies["flickr.auth.getFrob"] = c.reply;
        FakeHttpServer server(fake_.Replier(), Https());
        Serve(server);
        // A failed call must leave the caller's frob alone, unlike the upload, which empties its
        // outputs.
        std::u16string frob = u"kept";
        EXPECT_EQ(Flickr_GetFrob(frob).status, ServiceStatus(c.result));
        EXPECT_EQ(frob, u"kept");
    }
}

// The photo id comes from the server and goes into the address of the next call, so it must be
// encoded there like any outside text.
TEST_F(FlickrClientTest, AReplyCannotAddParametersToTheNextCall) {
    fake_.replies["upload"] = Ok("<photoid>9&amp;auth_token=evil&amp;x=%41 b</photoid>");
    ASSERT_TRUE(testsupport::WriteBytes(tmp_.File("p.jpg"), "jpeg"));
    FakeHttpServer server(fake_.Replier(), Https());
    Serve(server);
    auto session = FlickrSession_Create(Account());
    CUploadPhotoItem item;
    std::u16string id, medium;
    EXPECT_TRUE(Flickr_UploadPhoto(*session, U(tmp_.File("p.jpg")), item, id, medium).Done());
    // The XML reader turns &amp; into &, but %41 is plain text to it and must not become a letter.
    EXPECT_EQ(id, u"9&auth_token=evil&x=%41 b");
    // The signature is made over the raw id. Only the address holds the encoded form, where & is
    // %26, = is %3D, the space is %20 and the percent sign itself is %25, so %41 travels as %2541.
    const std::string sig =
        Md5Hex(std::string(kSecret) + "api_key" + kKey + "auth_token" + kToken +
               "methodflickr.photos.getSizesphoto_id" + "9&auth_token=evil&x=%41 b");
    EXPECT_EQ(server.Paths().at(1),
              "/services/rest/?method=flickr.photos.getSizes&api_key=" + std::string(kKey) +
                  "&photo_id=9%26auth_token%3Devil%26x%3D%2541%20b" + "&auth_token=" + kToken +
                  "&api_sig=" + sig);
}

// Puts line breaks, quotes and the usual boundary into the title, the tags and the path, and
// checks that the form still has exactly the parts it should.
TEST_F(FlickrClientTest, TextsHoldingTheBoundaryOrQuotesCannotBreakTheForm) {
    // The folder's name would add a header line if the path were sent as it is. Line breaks and
    // quotes are allowed in POSIX file names.
    const std::string folder = tmp_.File("a\"b\r\nX-Injected: 1");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string path = folder + "/we\"ird\r\nContent-Type: text-html.jpg";
    // A 0-byte photo.
    ASSERT_TRUE(std::ofstream(path).good());
    FakeHttpServer server(fake_.Replier(), Https());
    Serve(server);
    auto session = FlickrSession_Create(Account());
    CUploadPhotoItem item;
    // The title holds a complete boundary line and a second is_public header, which would open a
    // new part if the usual boundary were kept.
    item.title = u"a\r\n--sorvelBoundry\r\nContent-Disposition: form-data; name=\"is_public\"";
    item.tags = u"\"quoted\"";
    std::u16string id, medium;
    ASSERT_TRUE(Flickr_UploadPhoto(*session, U(path), item, id, medium).Done());

    const std::string request = server.Requests().at(0);
    const std::string type = HeaderOf(request, "Content-Type");
    const std::string prefix = "multipart/form-data; boundary=\"";
    ASSERT_EQ(type.rfind(prefix, 0), 0u);
    // Takes what stands between the prefix and the closing quote; the extra 1 removes that quote.
    const std::string boundary = type.substr(prefix.size(), type.size() - prefix.size() - 1);
    // The client must have chosen another boundary because the usual one occurs in a value.
    EXPECT_NE(boundary, "sorvelBoundry");
    const std::string body = BodyOf(request);
    // Every part starts at a boundary line of its own: nine parts and the closing line.
    size_t parts = 0;
    // The closing line starts with the same characters as the others and is counted too. The nine
    // parts are the eight of the plain upload and the tags, so 9 + 1 = 10.
    for (size_t at = body.find("--" + boundary); at != std::string::npos;
         at = body.find("--" + boundary, at + 1))
        ++parts;
    EXPECT_EQ(parts, 10u);
    // In the filename the quote becomes %22 and the line break %0D%0A, so the header stays on one
    // line. As the photo has no bytes, the empty line after the header is followed at once by the
    // line break before the closing boundary.
    EXPECT_NE(body.find("name=\"photo\"; filename=\"we%22ird%0D%0AContent-Type: "
                        "text-html.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n\r\n--" +
                        boundary + "--\r\n"),
              std::string::npos);
    // Neither the body nor the headers may show anything of the folder; just the last piece of the
    // path is sent.
    EXPECT_EQ(body.find("X-Injected"), std::string::npos);
    EXPECT_EQ(HeaderOf(request, "X-Injected"), "");
}

// The photo is opened before anything is sent, so a missing file gives kNoFile and the service
// never sees a half-made upload.
TEST_F(FlickrClientTest, AMissingPhotoSendsNothing) {
    FakeHttpServer server(fake_.Replier(), Https());
    Serve(server);
    auto session = FlickrSession_Create(Account());
    CUploadPhotoItem item;
    std::u16string id, medium;
    EXPECT_EQ(Flickr_UploadPhoto(*session, U(tmp_.File("gone.jpg")), item, id, medium).status,
              ServiceStatus::kNoFile);
    EXPECT_TRUE(server.Requests().empty());
}

// The user's id is the one variable piece of the link and goes in with its @ unencoded. Without an
// id there is no page to show, so the call returns false and leaves the address as it was.
TEST_F(FlickrClientTest, MapLinkNeedsTheUsersId) {
    auto session = FlickrSession_Create(Account());
    std::u16string address = u"unchanged";
    ASSERT_TRUE(Flickr_MapLink(*session, address));
    EXPECT_EQ(address, u"https://web.example/12037949754@N01/map/");
    session->account.nsid.clear();
    address = u"unchanged";
    EXPECT_FALSE(Flickr_MapLink(*session, address));
    EXPECT_EQ(address, u"unchanged");
}

// The pages handed to the browser carry the key, the frob and a signature, or the user's id:
// they go over https only, as every request does.
TEST_F(FlickrClientTest, BrowserPagesAreOnlyMadeForAnHttpsWebSite) {
    auto session = FlickrSession_Create(Account());
    // Plain http, an address without a scheme and a scheme of another kind must all be refused.
    for (const char16_t* web : {u"http://web.example", u"web.example", u"ftp://web.example"}) {
        Opt_SetFlickrWebAddress(web);
        std::u16string page = u"unchanged";
        EXPECT_FALSE(Flickr_OpenAuthPage(u"746563215463214621", page));
        // The two calls differ on refusal: the authorisation page is emptied, while the map link
        // keeps its old text.
        EXPECT_EQ(page, u"");
        std::u16string map = u"unchanged";
        EXPECT_FALSE(Flickr_MapLink(*session, map));
        EXPECT_EQ(map, u"unchanged");
    }
}

// Both the key and the secret are needed, and each is taken away alone.
TEST_F(FlickrClientTest, WithoutKeyOrSecretFlickrIsNotSetUp) {
    EXPECT_TRUE(Flickr_IsSetUp());
    secrets_.available = false;
    EXPECT_FALSE(Flickr_IsSetUp());
    // The store is made available again first, so that the last check can fail only because of the
    // empty key.
    secrets_.available = true;
    Opt_SetFlickrApiKey(u"");
    EXPECT_FALSE(Flickr_IsSetUp());
}

}  // namespace
