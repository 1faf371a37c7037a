/*
 * Checks the account check and the photo upload against a fake locr server. An upload takes four
 * requests: a signature, the account check made with it, a second signature, and the photo posted
 * with that one. The token in both is a digest of the password's digest and the signature, so the
 * password itself is not sent. Serve() starts the server and points the global API address at it,
 * so it has to be called before a client makes a request. The failure table breaks one step or
 * another and tells how far the upload gets.
 */
#include <sys/stat.h>

#include <optional>

#include "tests/support/run_tool.h"
#include "tests/upload/locr_fake.h"
#include "tests/upload/upload_test_server.h"
#include "upload/locr_client.h"
#include "upload/locr_settings.h"
#include "upload/md5.h"

namespace {

using testsupport::FakeHttpServer;
using testsupport::HttpReply;
using testsupport::U;

// UTF-8 bytes with a letter beyond ASCII, so a digest over another encoding of the password would
// differ.
constexpr char kPassword[] = "p\xc3\xa4sswort";

// A redirect whose page would pass for an answer.
const std::string kRedirect =
    "HTTP/1.1 302 Found\r\nLocation: https://127.0.0.2/elsewhere\r\nContent-Length: 16\r\n"
    "Connection: close\r\n\r\n<a status=\"ok\"/>";

// Seconds. The stall time-out of the exchanges that answer, and of the one case that must wait for
// it.
constexpr int kStallTimeout = 60;
constexpr int kShortStallTimeout = 2;

class LocrClientTest : public UploadHttpTest {
  protected:
    void SetUp() override {
        UploadHttpTest::SetUp();
        // Only a case that sets a short stall time-out of its own waits for one (the fake closes
        // every connection when it has answered), so the limits are a loaded machine's: a secure
        // connection to the fake can take seconds to set up.
        Opt_SetHttpConnectTimeout(60);
        Opt_SetHttpStallTimeout(kStallTimeout);
        photo_ = tmp_.File("IMG_7.jpg");
        // The length 14 is given because of the zero byte inside; that byte and the CR LF show
        // whether the photo passes through unchanged.
        ASSERT_TRUE(testsupport::WriteBytes(photo_, std::string("\xff\xd8jpeg\0\r\nbytes", 14)));
    }
    // Sets the address on every call, so that clients reach the server just started. The caller
    // owns that server and must hold it until the requests are done. The fake behind it belongs to
    // the fixture, and the tests set its replies before they call this.
    std::unique_ptr<FakeHttpServer> Serve() {
        auto server = std::make_unique<FakeHttpServer>(fake_.Replier(), Https());
        Opt_SetLocrApiAddress(U(server->Address()));
        return server;
    }
    // Works out the expected token apart from the client's own function: the hex digest of the
    // password, with the signature appended, is hashed again.
    static std::string Token(const std::string& password, const std::string& signature) {
        return Md5Hex(Md5Hex(password) + signature);
    }
    // The account check's query for the signature.
    static std::string AccountPath(const std::string& name, const std::string& signature) {
        return "/api/get_account_xml.php?auth_user_name=" + name + "&api_signature=" + signature +
               "&auth_token=" + Token(kPassword, signature);
    }
    static std::string Field(const std::string& name, const std::string& value) {
        return "--sorvelBoundry\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
               value + "\r\n";
    }
    CLocrAuth_C account_{u"J\u00fcrgen", U(kPassword)};
    LocrFake fake_;
    std::string photo_;
};

TEST_F(LocrClientTest, TheTokenHashesTheHashOfThePasswordWithTheSignature) {
    // md5sum as the judge of the password's digest.
    ASSERT_TRUE(testsupport::WriteBytes(tmp_.File("password"), kPassword));
    std::string judged;
    ASSERT_EQ(testsupport::RunTool({"md5sum", tmp_.File("password")}, &judged), 0);
    // md5sum prints the 32 hex digits before the file name. The literal is checked against them
    // first and Md5Hex after, so an error in the function cannot confirm itself.
    EXPECT_EQ(judged.substr(0, 32), "82c81e1208ef287416f23e0f15e7e2ed");
    EXPECT_EQ(Md5Hex(kPassword), judged.substr(0, 32));

    std::string token;
    Locr_MakeAuthToken(account_, "a1b2c3d4e5", token);
    EXPECT_EQ(token, "e1cdb81caf92eb3969abdd8d7ba0379e");
}

TEST_F(LocrClientTest, AnUploadMakesItsFourRequestsInOrderWithTheExactBody) {
    auto server = Serve();
    CUploadLocrItem item;
    item.description = u"Am See";
    item.tags = u"lake hill";
    item.isFriend = true;
    item.latitude = 25.0339;
    item.longitude = 121.564705;
    LocrClient client(account_);
    ASSERT_TRUE(client.PostPhoto(U(photo_), item).Done());

    const std::vector<std::string> paths = server->Paths();
    // Each signature is used once: sig-1 for the account check, sig-2 for the photo.
    const std::vector<std::string> expected{
        "/api/get_api_signature.php", AccountPath("J%C3%BCrgen", "sig-1"),
        "/api/get_api_signature.php", "/api/post_photo_xml.php"};
    EXPECT_EQ(paths, expected);

    // The expectation above does not stop the test, so at() matters: with fewer than four requests
    // it throws, where [] would read past the end.
    const std::string upload = server->Requests().at(3);
    EXPECT_EQ(upload.substr(0, upload.find("\r\n")), "POST /api/post_photo_xml.php HTTP/1.1");
    EXPECT_EQ(HeaderOf(upload, "Content-Type"), "multipart/form-data; boundary=\"sorvelBoundry\"");
    // No caption for the empty title; the photo under its bare name.
    const std::string body =
        Field("auth_user_name", "J\xc3\xbcrgen") + Field("api_signature", "sig-2") +
        Field("auth_token", Token(kPassword, "sig-2")) + Field("photo_name", "IMG_7.jpg") +
        Field("description", "Am See") + Field("tags", "lake hill") + Field("privacy", "500") +
        Field("latitude", "25.0339") + Field("longitude", "121.565") +
        "--sorvelBoundry\r\nContent-Disposition: form-data; name=\"file\"; "
        "filename=\"IMG_7.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n" +
        testsupport::ReadBytes(photo_) + "\r\n--sorvelBoundry--\r\n";
    EXPECT_EQ(BodyOf(upload), body);
    for (const std::string& request : server->Requests())
        EXPECT_EQ(request.find("p\xc3\xa4sswort"), std::string::npos);
}

TEST_F(LocrClientTest, PrivacyAndCoordinatesAsTheyGoOut) {
    // The widest circle decides the privacy: public gives 0 even with the others set, then friend
    // 500, family 800, and none of them 1000. Coordinates keep six significant digits, so
    // -33.856784 goes out as -33.8568 and -0.000012 as -1.2e-05. An empty title sends no caption,
    // which reads as (none).
    const struct {
        bool isPublic, isFriend, isFamily;
        double latitude, longitude;
        const char* title;
        const char* privacy;
        const char* latitudeText;
        const char* longitudeText;
        const char* caption;
    } cases[] = {
        {true, true, true, 25.0339, 121.564705, "Taipei", "0", "25.0339", "121.565", "Taipei"},
        {false, true, true, -33.856784, 151.215297, "", "500", "-33.8568", "151.215", "(none)"},
        {false, false, true, 0, 0, "", "800", "0", "0", "(none)"},
        {false, false, false, 47.5, -0.000012, "", "1000", "47.5", "-1.2e-05", "(none)"},
    };
    auto server = Serve();
    LocrClient client(account_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.privacy);
        CUploadLocrItem item;
        item.title = U(c.title);
        item.isPublic = c.isPublic;
        item.isFriend = c.isFriend;
        item.isFamily = c.isFamily;
        item.latitude = c.latitude;
        item.longitude = c.longitude;
        ASSERT_TRUE(client.PostPhoto(U(photo_), item).Done());
        const std::string body = BodyOf(server->Requests().back());
        EXPECT_EQ(FieldOf(body, "privacy"), c.privacy);
        EXPECT_EQ(FieldOf(body, "latitude"), c.latitudeText);
        EXPECT_EQ(FieldOf(body, "longitude"), c.longitudeText);
        EXPECT_EQ(FieldOf(body, "caption"), c.caption);
    }
}

// A failure and what it gives the account check and the upload, and how far the upload gets.
struct LocrFailure {
    const char* name;
    // Without a value the fake hands out its own numbered signatures.
    std::optional<std::string> signature;
    std::string account, upload;
    int check, post;
    size_t requests;  // of the upload
    // The account check goes out no further than part of its request and waits for the stall
    // time-out, so a short one is set.
    bool stalls = false;
};

void PrintTo(const LocrFailure& c, std::ostream* os) {
    *os << c.name;
}

// The entities nest, a inside b inside c, so a short text expands to a far longer one. The root
// still says ok, yet the reply has to count as unreadable (2).
const std::string kBomb =
    "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
    "]><locr status=\"ok\">&c;</locr>";

// The request count tells where the upload stopped: 1 after the first signature, 2 after the
// account check, 4 after the photo. Up to the account check every failure gives the upload 7,
// whatever the check alone returns: 1 for a bad signature, 7 for a status other than ok, 2 for no
// readable answer. Once the photo is posted, a refusal gives 1 and an unreadable, missing or
// redirected answer 2.
const LocrFailure kLocrFailures[] = {
    {"EmptySignature", HttpReply("200 OK", ""), LocrStatus("ok"), LocrStatus("ok"), 1, 7, 1},
    // Too long to go back in the account check's query: that check never reaches the server
    // whole, and gets no reply.
    {"SignatureOf1MB", HttpReply("200 OK", std::string(1000000, 's')), LocrStatus("ok"),
     LocrStatus("ok"), 2, 7, 1, true},
    {"NoSignatureReply", "", LocrStatus("ok"), LocrStatus("ok"), 1, 7, 1},
    {"SignatureRedirected", kRedirect, LocrStatus("ok"), LocrStatus("ok"), 1, 7, 1},
    {"SignatureRefused", HttpReply("500 Internal Server Error", "x"), LocrStatus("ok"),
     LocrStatus("ok"), 1, 7, 1},
    {"AccountRefused", std::nullopt, LocrStatus("fail"), LocrStatus("ok"), 7, 7, 2},
    {"AccountNoStatus", std::nullopt, HttpReply("200 OK", "<locr/>"), LocrStatus("ok"), 7, 7, 2},
    {"AccountNotXML", std::nullopt, HttpReply("200 OK", "status=ok"), LocrStatus("ok"), 2, 7, 2},
    {"AccountCut", std::nullopt, HttpReply("200 OK", "<locr status=\"ok\"></locr>", 400),
     LocrStatus("ok"), 2, 7, 2},
    {"AccountEntityBomb", std::nullopt, HttpReply("200 OK", kBomb), LocrStatus("ok"), 2, 7, 2},
    {"AccountRedirected", std::nullopt, kRedirect, LocrStatus("ok"), 2, 7, 2},
    {"UploadRefused", std::nullopt, LocrStatus("ok"), LocrStatus("fail"), 0, 1, 4},
    {"UploadNotXML", std::nullopt, LocrStatus("ok"), HttpReply("200 OK", "<html>"), 0, 2, 4},
    {"UploadDropped", std::nullopt, LocrStatus("ok"), "", 0, 2, 4},
    {"UploadRedirected", std::nullopt, LocrStatus("ok"), kRedirect, 0, 2, 4},
};

// Each failure a test of its own: every one sets up secure connections to the fake, which take
// their time under the sanitizers.
class LocrFailureTest : public LocrClientTest, public testing::WithParamInterface<LocrFailure> {};

TEST_P(LocrFailureTest, FailuresGiveTheirCodes) {
    const LocrFailure& c = GetParam();
    fake_.signature = c.signature;
    fake_.account = c.account;
    fake_.upload = c.upload;
    Opt_SetHttpStallTimeout(c.stalls ? kShortStallTimeout : kStallTimeout);
    {
        // The account check has a server of its own, which is gone at the end of the block, so the
        // count below covers the upload alone.
        auto server = Serve();
        LocrClient client(account_);
        EXPECT_EQ(Locr_GetAccount(client).status, ServiceStatus(c.check));
    }
    auto server = Serve();
    LocrClient client(account_);
    EXPECT_EQ(client.PostPhoto(U(photo_), CUploadLocrItem()).status, ServiceStatus(c.post));
    EXPECT_EQ(server->Requests().size(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocrFailureTest, testing::ValuesIn(kLocrFailures),
                         [](const testing::TestParamInfo<LocrFailure>& info) {
                             // The names become part of the test names, where googletest takes
                             // only letters, digits and underscores, so the table's names have no
                             // spaces and must differ.
                             return std::string(info.param.name);
                         });

TEST_F(LocrClientTest, AMissingPhotoIsNotSent) {
    auto server = Serve();
    LocrClient client(account_);
    EXPECT_EQ(client.PostPhoto(U(tmp_.File("gone.jpg")), CUploadLocrItem()).status,
              ServiceStatus::kNoFile);
    // Both signatures and the account check have gone out by the time the photo is found missing;
    // only the fourth request, the post, is left out.
    EXPECT_EQ(server->Paths().size(), 3u);
}

// User names and signatures cannot add parameters or break the form; the password never
// travels, however long.
TEST_F(LocrClientTest, HostileTextsStayInTheirPlace) {
    // The query escapes what the token does not: CR LF travels as %0D%0A, but the digest covers
    // the two raw bytes. A signature with a zero byte ends there, so "ab\0cd" counts as ab.
    const struct {
        const char* name;
        std::u16string user;
        std::string signature;  // as sent
        std::optional<std::string> reply;
        std::string query;  // of the account check, up to the token
    } cases[] = {
        {"plain", u"ann", "sig-1", std::nullopt, "auth_user_name=ann&api_signature=sig-1"},
        {"reserved", u"a&b#c=d e", "sig-1", std::nullopt,
         "auth_user_name=a%26b%23c%3Dd%20e&api_signature=sig-1"},
        {"signature with CR LF", u"ann", "ab\r\ncd", HttpReply("200 OK", "ab\r\ncd"),
         "auth_user_name=ann&api_signature=ab%0D%0Acd"},
        {"signature with NUL", u"ann", "ab", HttpReply("200 OK", std::string("ab\0cd", 5)),
         "auth_user_name=ann&api_signature=ab"},
    };
    const std::string password(2000, 'q');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.signature = c.reply;
        fake_.signatures = 0;
        auto server = Serve();
        const CLocrAuth_C account{c.user, U(password)};
        LocrClient client(account);
        ASSERT_TRUE(client.PostPhoto(U(photo_), CUploadLocrItem()).Done());
        const std::vector<std::string> paths = server->Paths();
        ASSERT_EQ(paths.size(), 4u);
        EXPECT_EQ(paths[1], "/api/get_account_xml.php?" + c.query +
                                "&auth_token=" + Md5Hex(Md5Hex(password) + c.signature));
        const std::string body = BodyOf(server->Requests()[3]);
        EXPECT_EQ(FieldOf(body, "auth_user_name"), testsupport::N(c.user));
        for (const std::string& request : server->Requests())
            EXPECT_EQ(request.find(password), std::string::npos);
    }
}

TEST_F(LocrClientTest, AFileNameCannotBreakTheForm) {
    // A file name may hold anything but a slash and a zero byte, quotes and line breaks included.
    const std::string folder = tmp_.File("a\"b\r\nX-Injected: 1");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string path = folder + "/we\"ird\r\nContent-Type: text-html.jpg";
    ASSERT_TRUE(testsupport::WriteBytes(path, "jpeg"));
    auto server = Serve();
    LocrClient client(account_);
    ASSERT_TRUE(client.PostPhoto(U(path), CUploadLocrItem()).Done());
    const std::string request = server->Requests().at(3);
    const std::string body = BodyOf(request);
    EXPECT_EQ(body.find(folder), std::string::npos);
    EXPECT_EQ(body.find("X-Injected"), std::string::npos);
    EXPECT_EQ(HeaderOf(request, "X-Injected"), "");
    // The quote and the line break turn into %22 and %0D%0A, so the name stays one quoted value
    // and its Content-Type text starts no header line.
    EXPECT_NE(body.find("name=\"file\"; filename=\"we%22ird%0D%0AContent-Type: "
                        "text-html.jpg\"\r\nContent-Type: image/jpeg\r\n\r\njpeg\r\n"
                        "--sorvelBoundry--\r\n"),
              std::string::npos);
}

TEST_F(LocrClientTest, WithoutAnAddressLocrIsNotSetUp) {
    // Holds only because no Serve() has set the address before.
    EXPECT_FALSE(Locr_IsSetUp());
    Opt_SetLocrApiAddress(u"https://locr.example");
    EXPECT_TRUE(Locr_IsSetUp());
    // A plain-HTTP address sends nothing: the password's token never goes in clear.
    FakeHttpServer plain(fake_.Replier());
    Opt_SetLocrApiAddress(U(plain.Address()));
    LocrClient client(account_);
    // The refusal comes before the first signature is asked for, so the plain server sees nothing
    // at all.
    EXPECT_EQ(Locr_GetAccount(client).status, ServiceStatus::kRefused);
    EXPECT_TRUE(plain.Requests().empty());
}

}  // namespace
