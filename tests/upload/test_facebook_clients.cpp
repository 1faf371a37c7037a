// The requests of the Facebook Graph client and of the maker's map-page and Facebook-app
// services against a fake HTTPS server, the reading of their replies, the login's answer and
// the token kept out of traces.
#include <functional>
#include <string>
#include <vector>

#include "tests/upload/jognote_test_server.h"
#include "upload/facebook_settings.h"
#include "upload/fb_request.h"
#include "upload/fbapp_client.h"
#include "upload/fbgraph_client.h"

namespace {

using jognotetest::FieldsOf;
using jognotetest::NamesOf;
using jognotetest::ValueOf;
using testsupport::FakeHttpServer;
using testsupport::HttpReply;
using testsupport::N;
using testsupport::U;

using Names = std::vector<std::string>;

// The request line of a recorded request.
std::string LineOf(const std::string& request) {
    // Cuts before the first " HTTP/1.1", which leaves the method and the target, such as "GET
    // /graph/me?access_token=T0k". If that text is not there, find gives npos and the whole
    // request comes back.
    return request.substr(0, request.find(" HTTP/1.1"));
}

// The header of a file part of a recorded request, from its Content-Disposition to its empty
// line; empty without one.
std::string FilePartOf(const std::string& request, const std::string& name) {
    // The trailing "; filename=" is part of the search, so a plain form field of the same name is
    // not taken for a file part.
    const std::string intro = "Content-Disposition: form-data; name=\"" + name + "\"; filename=";
    const size_t at = request.find(intro);
    // The request table relies on this empty result to prove that a call without a file sends no
    // file part.
    if (at == std::string::npos) return {};
    // The search for the empty line starts at the part itself. Starting at 0 would find the end of
    // the request's own headers, which lies before the part.
    return request.substr(at, request.find("\r\n\r\n", at) - at);
}

// Adds to the shared upload fixture the two steps the tests here repeat: aiming the settings at a
// running server and making a file to upload. The temporary folder tmp_ and the certificates
// certs_ are inherited.
class FacebookClientTest : public UploadHttpTest {
  protected:
    // Takes the current settings and replaces just the two addresses, so the app ids and the login
    // page stay as they were. The server must already be running, since its address is needed
    // here. The prefixes /graph and /maker let one server show in its request lines which of the
    // two services a call was meant for.
    void Point(const FakeHttpServer& server) {
        FacebookService service = Opt_GetFacebookService();
        service.graphAddress = U(server.Address()) + u"/graph";
        service.makerAddress = U(server.Address()) + u"/maker";
        Opt_SetFacebookService(service);
    }
    // The name matters as well as the bytes: uploads are expected to send it as the part's
    // filename, without the folder.
    std::string File(const char* name, const std::string& bytes) {
        const std::string path = tmp_.File(name);
        testsupport::WriteBytes(path, bytes);
        return path;
    }
};

// Reads the settings without setting them first, so it holds only while no address set by another
// test is still in force.
TEST_F(FacebookClientTest, TheSettingsHoldTheServicesOwnValuesAndNoMakerServer) {
    const FacebookService service = Opt_GetFacebookService();
    EXPECT_EQ(service.appId, u"640392718250376");
    EXPECT_EQ(service.manageAppId, u"271846093517204");
    EXPECT_EQ(service.graphAddress, u"https://graph.facebook.com");
    EXPECT_EQ(service.loginSuccessPage, u"https://www.facebook.com/connect/login_success.html");
    EXPECT_TRUE(service.makerAddress.empty());
    EXPECT_FALSE(service.IsSetUp());
    // Works on a copy that is never handed back to Opt_SetFacebookService, so the settings in
    // force keep their empty maker address.
    FacebookService maker = service;
    maker.makerAddress = u"http://maker.test";
    // An address alone is not enough: with plain http the service still counts as not set up, and
    // the same host with https is accepted.
    EXPECT_FALSE(maker.IsSetUp());
    maker.makerAddress = u"https://maker.test";
    EXPECT_TRUE(maker.IsSetUp());
}

// Runs each client call once against one server and compares the request line, the names of the
// form fields in their order and the type of the file part. The server answers "{}" to everything,
// so the replies play no part in what is sent.
TEST_F(FacebookClientTest, EveryRequestGoesWhereItShouldWithItsFieldsInOrder) {
    FakeHttpServer server([](const std::string&) { return HttpReply("200 OK", "{}"); }, Https());
    Point(server);
    const std::u16string photo = U(File("P001.jpg", "JPEGDATA"));
    const std::u16string page = U(File("tmpGMapFile_FB.htm", "<html/>"));
    // One call and what it should send. An empty filePart means that the request must have no file
    // part; otherwise it is the content type expected in that part's header.
    struct Case {
        const char* what;
        std::function<ServiceResult(std::u16string&)> call;
        std::string line;
        Names fields;
        std::string filePart;
    };
    // Stands for a text the caller leaves out. The lambdas capture it by reference, like photo and
    // page, so all three must outlive the table. For most calls an empty text drops its field, as
    // the album without a message sends just "name"; the map-page service still sends an empty
    // proj_id.
    const std::u16string none;
    // The order of the rows counts: row i makes request i, and the checks after the loop pick rows
    // 4, 6 and 14 by number. A row put in before one of these shifts them.
    const std::vector<Case> cases = {
        {"me",
         [](auto& r) { return FbGraph_GetMe(u"T0k", r); },
         "GET /graph/me?access_token=T0k",
         {},
         ""},
        {"album, name only",
         [&](auto& r) { return FbGraph_CreateAlbum(u"T0k", u"Alps", none, r); },
         "POST /graph/me/albums?access_token=T0k",
         {"name"},
         ""},
        {"album, both",
         [](auto& r) { return FbGraph_CreateAlbum(u"T0k", u"Alps", u"Hi", r); },
         "POST /graph/me/albums?access_token=T0k",
         {"name", "message"},
         ""},
        {"photo without caption",
         [&](auto& r) { return FbGraph_UploadPhoto(u"77", u"T0k", photo, none, r); },
         "POST /graph/77/photos?access_token=T0k",
         {"file"},
         "image/jpeg"},
        {"photo with caption",
         [&](auto& r) { return FbGraph_UploadPhoto(u"77", u"T0k", photo, u"cap", r); },
         "POST /graph/77/photos?access_token=T0k",
         {"message", "file"},
         "image/jpeg"},
        {"object",
         [](auto& r) { return FbGraph_GetObject(u"88", u"T0k", r); },
         "GET /graph/88?access_token=T0k",
         {},
         ""},
        {"feed",
         [](auto& r) { return FbGraph_PostFeed(u"T0k", u"m", u"l", u"n", u"d", r); },
         "POST /graph/me/feed",
         {"access_token", "message"},
         ""},
        {"page link",
         [](auto& r) { return FbApp_RequestHtmlLink(r); },
         "GET /maker/facebookApp/api_v3/requestHtmlLink.php",
         {},
         ""},
        {"map page, all",
         [&](auto& r) {
             // The page's path is the fifth argument and the version the sixth, yet in the form
             // the file part comes last, after htmlVer.
             return FbApp_UploadGMapFile(u"u1", u"L", u"P 1.0", u"ID", page, u"3.0", r);
         },
         "POST /maker/facebookApp/api_v3/uploadGMapFile.php",
         {"fbUserId", "gmapFileLink", "prodName", "companyName", "htmlVer", "file"},
         "img/jpeg"},
        {"map page without link",
         [&](auto& r) { return FbApp_UploadGMapFile(u"u1", none, u"P", u"ID", page, u"3.0", r); },
         "POST /maker/facebookApp/api_v3/uploadGMapFile.php",
         {"fbUserId", "prodName", "companyName", "htmlVer", "file"},
         "img/jpeg"},
        {"picture link",
         [](auto& r) { return FbApp_UploadPictureLink(u"L", u"P", r); },
         "POST /maker/facebookApp/api_v3/uploadPictureLink.php",
         {"gmapFileLink", "pictureLink"},
         ""},
        {"update, some",
         [&](auto& r) { return FbApp_UpdateProject(u"p", u"L", none, u"d", none, r); },
         "POST /maker/facebookApp/api_v3/updateProject.php",
         {"fbPostId", "gmapFileLink", "description"},
         ""},
        {"update, all",
         [](auto& r) { return FbApp_UpdateProject(u"p", u"L", u"n", u"d", u"P", r); },
         "POST /maker/facebookApp/api_v3/updateProject.php",
         {"fbPostId", "gmapFileLink", "projectName", "description", "pictureLink"},
         ""},
        {"delete",
         [](auto& r) { return FbApp_DeleteProject(u"12:34", u"u1", r); },
         "POST /maker/facebookApp/api_v3/deleteProject.php",
         {"projectID", "userID"},
         ""},
        {"map-page service, empty id",
         [&](auto& r) { return MapPage_UploadHtmlFile(none, page, r); },
         "POST /maker/uploadhtmlfile.php",
         {"proj_id", "proj_type", "file"},
         "text/html"},
    };
    // The calls run in table order on the same server, so its record grows by one request per row.
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Starts with a text of its own, so that "{}" afterwards proves the reply was replaced and
        // not added to.
        std::u16string reply = u"old";
        EXPECT_TRUE(c.call(reply).Done()) << c.what;
        EXPECT_EQ(reply, u"{}") << c.what;
        const auto requests = server.Requests();
        // Each call must make exactly one request. It has to be an ASSERT: with none recorded,
        // back() on an empty list would be undefined.
        ASSERT_EQ(requests.size(), i + 1) << c.what;
        const std::string& request = requests.back();
        EXPECT_EQ(LineOf(request), c.line) << c.what;
        // Compares whole lists, so a missing field, an extra one or a changed order fails alike.
        EXPECT_EQ(NamesOf(FieldsOf(request)), c.fields) << c.what;
        const std::string part = FilePartOf(request, "file");
        if (c.filePart.empty()) {
            EXPECT_TRUE(part.empty()) << c.what;
        } else {
            // Looks for the type inside this part's header only, so the multipart type in the
            // request's own headers cannot satisfy the check.
            EXPECT_NE(part.find("Content-Type: " + c.filePart), std::string::npos) << part;
        }
    }
    // Fetches the full record once more, since the copy in the loop ended with its last turn.
    const auto requests = server.Requests();
    // The feed's token goes in the form, the map-page service's fields as the service wants.
    EXPECT_EQ(ValueOf(FieldsOf(requests[6]), "access_token"), "T0k");
    // The loop has already shown that proj_id is among the names sent, so an empty value here
    // means a field that was sent empty.
    EXPECT_EQ(ValueOf(FieldsOf(requests[14]), "proj_id"), "");
    EXPECT_EQ(ValueOf(FieldsOf(requests[14]), "proj_type"), "Fyndel");
    // Only the bare file name may go out. The path handed to the call also holds the temporary
    // folder.
    EXPECT_NE(FilePartOf(requests[14], "file").find("filename=\"tmpGMapFile_FB.htm\""),
              std::string::npos);
    EXPECT_NE(FilePartOf(requests[4], "file").find("filename=\"P001.jpg\""), std::string::npos);
    // The photo's bytes must arrive unchanged.
    EXPECT_EQ(ValueOf(FieldsOf(requests[4]), "file"), "JPEGDATA");
}

// Goes through three situations, each with its own server or address: an error status, a
// certificate that is refused, and a port where nothing answers. Done() speaks of the exchange
// alone, so a caller must judge the text of the reply itself.
TEST_F(FacebookClientTest, TheMapPageServiceAnswersWithItsCodes) {
    const std::u16string page = U(File("upload.html", "<html/>"));
    {
        // An error status is still an answer: 0 and the service's page.
        FakeHttpServer server(
            [](const std::string&) { return HttpReply("404 Not Found", "<html>gone</html>"); },
            Https());
        // Each block has its own server that ends with it, so the settings must be pointed anew
        // before the first call.
        Point(server);
        std::u16string reply;
        EXPECT_TRUE(MapPage_UploadHtmlFile(u"12345678", page, reply).Done());
        EXPECT_EQ(reply, u"<html>gone</html>");
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(ValueOf(FieldsOf(server.Requests()[0]), "proj_id"), "12345678");
    }
    {
        // A server whose certificate no trusted authority signed is not talked to.
        FakeHttpServer server([](const std::string&) { return HttpReply("200 OK", "{}"); },
                              Https(certs_->NotSignedByTheCa()));
        // The certificate is refused while the connection is being set up, before the request is
        // written. That is why both clients report kNoReply and the server has recorded nothing,
        // neither the page nor the token.
        Point(server);
        std::u16string reply;
        EXPECT_EQ(MapPage_UploadHtmlFile(u"1", page, reply).status, ServiceStatus::kNoReply);
        std::u16string me;
        EXPECT_EQ(FbGraph_GetMe(u"T", me).status, ServiceStatus::kNoReply);
        EXPECT_TRUE(server.Requests().empty());
    }
    // Nobody listening.
    FacebookService service = Opt_GetFacebookService();
    // Port 1 on the local machine is expected to have no listener, so the connection fails without
    // a server having to be started.
    service.makerAddress = u"https://127.0.0.1:1";
    Opt_SetFacebookService(service);
    // The old text must be gone after the failure: this call empties the reply, whereas a failed
    // FbGraph_CreateAlbum keeps it.
    std::u16string reply = u"old";
    EXPECT_EQ(MapPage_UploadHtmlFile(u"1", page, reply).status, ServiceStatus::kNoReply);
    EXPECT_EQ(reply, u"");
}

// Pins the opposite rule to the map-page service: when no answer comes, album creation does not
// touch the caller's string, so code that calls it must look at the status and not at an empty
// reply.
TEST_F(FacebookClientTest, AFailedAlbumLeavesTheReplyAsItWas) {
    FacebookService service = Opt_GetFacebookService();
    service.graphAddress = u"https://127.0.0.1:1";
    Opt_SetFacebookService(service);
    std::u16string reply = u"kept";
    EXPECT_EQ(FbGraph_CreateAlbum(u"T", u"n", u"", reply).status, ServiceStatus::kNoReply);
    EXPECT_EQ(reply, u"kept");
}

// Ids and tokens are percent-encoded before they enter the address, so that a slash, question
// mark, ampersand or hash in them stays part of the value.
TEST_F(FacebookClientTest, IdsAndTokensCannotReachAnotherEndpoint) {
    FakeHttpServer server([](const std::string&) { return HttpReply("200 OK", "{}"); }, Https());
    Point(server);
    // A token of 10240 characters must go out whole, both in a form upload and in a plain GET, so
    // no fixed buffer may cut it.
    const std::u16string longToken(10240, u'a');
    std::u16string reply;
    // The slashes become %2F, which keeps "../me/feed" one single path segment. In the token &
    // turns into %26, = into %3D and # into %23, so it adds no parameter and starts no fragment.
    FbGraph_GetObject(u"../me/feed", u"T&x=1#f", reply);
    FbGraph_UploadPhoto(u"1/2?3#4", longToken, U(File("p.jpg", "x")), u"", reply);
    FbGraph_GetMe(longToken, reply);
    const auto requests = server.Requests();
    // Guards the three index accesses below. The calls' own results are not looked at, because
    // this test is about what was sent.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(LineOf(requests[0]), "GET /graph/..%2Fme%2Ffeed?access_token=T%26x%3D1%23f");
    EXPECT_EQ(LineOf(requests[1]),
              "POST /graph/1%2F2%3F3%234/photos?access_token=" + std::string(10240, 'a'));
    EXPECT_EQ(LineOf(requests[2]), "GET /graph/me?access_token=" + std::string(10240, 'a'));
}

TEST(FacebookPostText, PutsThePiecesGivenInOrder) {
    struct Case {
        const char16_t* message;
        const char16_t* link;
        const char16_t* name;
        const char16_t* description;
        const char16_t* text;
    };
    const Case cases[] = {
        {u"", u"http://l", u"", u"", u"http://l"},
        {u"", u"http://l", u"Trip", u"", u"Trip\n--\nhttp://l"},
        {u"Hi", u"http://l", u"Trip", u"Nice", u"Trip\n--\nHi\n-----\nNice\nhttp://l"},
        {u"", u"", u"", u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FbGraph_PostText(c.message, c.link, c.name, c.description), c.text) << N(c.text);
}

// Reading succeeds only for a finished exchange whose text is a complete JSON object. Other text
// counts as a message of the service and goes to shown, while values still gets its entries.
TEST(FacebookReply, ReadsMembersOrShowsTheServicesText) {
    std::vector<std::u16string> values;
    std::u16string shown;
    EXPECT_TRUE(FbReply_ReadMembers(ServiceStatus::kDone, u"  {\"id\":\"7\",\"n\":12}",
                                    {u"id", u"n", u"x"}, values, &shown));
    // One entry per name asked for, in the order asked: the string 7, the number 12 as text, and
    // an empty entry for the missing x. Callers can therefore index by position.
    EXPECT_EQ(values, (std::vector<std::u16string>{u"7", u"12", u""}));
    EXPECT_TRUE(shown.empty());

    // An error sentence of the service is shown as it is, a long one cut.
    EXPECT_FALSE(
        FbReply_ReadMembers(ServiceStatus::kDone, u"\n Not allowed", {u"id"}, values, &shown));
    // The line break and the space in front are dropped before the text is shown.
    EXPECT_EQ(shown, u"Not allowed");
    // values still held "7" from the first call, so this also proves that a failed reading
    // overwrites old entries and leaves one that can be indexed.
    EXPECT_EQ(values[0], u"");
    const std::u16string page = u"<html>" + std::u16string(5000, u'x');
    EXPECT_FALSE(FbReply_ReadMembers(ServiceStatus::kDone, page, {u"id"}, values, &shown));
    // The page has 5006 characters, 6 for the tag and 5000 more. Its first kFbShownReplyLength
    // characters are kept and three dots mark the cut.
    EXPECT_EQ(shown, page.substr(0, kFbShownReplyLength) + u"...");

    // A failed exchange shows nothing; broken or member-less JSON reads as empty.
    shown.clear();
    // The status decides first: "oops" would be shown after a finished exchange, but here it is
    // not.
    EXPECT_FALSE(FbReply_ReadMembers(ServiceStatus::kNoReply, u"oops", {u"id"}, values, &shown));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(FbReply_ReadMember(ServiceStatus::kDone, u"{\"id\":", u"id", &shown), u"");
    // A reply cut short after a whole member is no answer either.
    EXPECT_FALSE(FbReply_ReadMembers(ServiceStatus::kDone, u"{\"id\":\"7\",\"n\":", {u"id"}, values,
                                     &shown));
    // The member id was complete, yet it must not be returned, since the object around it never
    // closes.
    EXPECT_EQ(values[0], u"");
    EXPECT_EQ(FbReply_ReadMember(ServiceStatus::kDone, u"{}", u"id", &shown), u"");
    EXPECT_TRUE(shown.empty());
}

// A JSON null is no value; the word as a string is a value like any other.
TEST(FacebookReply, ANullMemberIsNoValue) {
    // Null reads like a member that is absent, so a caller cannot tell the two apart. False and 0
    // are real values and come back as the texts "false" and "0".
    std::vector<std::u16string> values;
    EXPECT_TRUE(FbReply_ReadMembers(ServiceStatus::kDone,
                                    u"{\"a\":null,\"b\":\"null\",\"c\":false,\"d\":0}",
                                    {u"a", u"b", u"c", u"d"}, values, nullptr));
    EXPECT_EQ(values, (std::vector<std::u16string>{u"", u"null", u"false", u"0"}));
    // The reader for a single member must follow the same rule, and accept nullptr when the caller
    // has no use for the shown text.
    EXPECT_EQ(FbReply_ReadMember(ServiceStatus::kDone, u" {\"link\": null }", u"link", nullptr),
              u"");
}

// The address is compared with the success page by scheme, host, port and path before its token is
// looked at. A token in any other address gives kOther and an empty token.
TEST(FacebookLogin, TakesTheTokenOnlyFromTheSuccessPage) {
    // Has a port of its own, so that the row with the same host and path but no port must be
    // turned down.
    const std::u16string page = u"https://www.example.com:8443/connect/login_success.html";
    struct Case {
        std::u16string url;
        FbLoginAnswer answer;
        std::u16string token;
    };
    const std::u16string big(10240, u'k');
    // The token is read from the part after #, the refusal from the part after ?. "#state=1" has
    // no token member at all and gives kNoToken, while "access_token=" without a value gives
    // kEmptyToken. Letter case in the host makes no difference, but ".evil" after the path does.
    const Case cases[] = {
        {page + u"#access_token=T&expires_in=5", FbLoginAnswer::kToken, u"T"},
        {page + u"#access_token=" + big, FbLoginAnswer::kToken, big},
        {u"https://WWW.EXAMPLE.COM:8443/connect/login_success.html#access_token=T",
         FbLoginAnswer::kToken, u"T"},
        {page + u"?error_reason=user_denied&error=access_denied", FbLoginAnswer::kDenied, u""},
        {page + u"#state=1", FbLoginAnswer::kNoToken, u""},
        {page + u"#access_token=&expires_in=5", FbLoginAnswer::kEmptyToken, u""},
        // Pages that merely mention the success page, or lie elsewhere.
        {u"https://www.example.com:8443/other?r=/connect/login_success.html#access_token=T",
         FbLoginAnswer::kOther, u""},
        {u"https://evil.test/www.example.com:8443/connect/login_success.html#access_token=T",
         FbLoginAnswer::kOther, u""},
        {u"http://www.example.com:8443/connect/login_success.html#access_token=T",
         FbLoginAnswer::kOther, u""},
        {u"https://www.example.com/connect/login_success.html#access_token=T",
         FbLoginAnswer::kOther, u""},
        {u"https://www.example.com:8443/connect/login_success.html.evil#access_token=T",
         FbLoginAnswer::kOther, u""},
        {u"about:blank", FbLoginAnswer::kOther, u""},
    };
    for (const Case& c : cases) {
        // The old value must be replaced in every row, with an empty string wherever the answer is
        // not kToken.
        std::u16string token = u"old";
        // Shortens the address in the failure message, because one row is over 10240 characters
        // long.
        EXPECT_EQ(FbLogin_ReadAnswer(c.url, page, &token), c.answer) << N(c.url.substr(0, 120));
        EXPECT_EQ(token, c.token) << N(c.url.substr(0, 120));
    }
}

// A token ends at & or # or at the end of the text, and what follows is kept: "X#b" becomes
// "***#b". The second case holds two tokens, so masking must go on after the first one. Text
// without a token comes back unchanged.
TEST(FacebookTrace, MasksEveryToken) {
    EXPECT_EQ(FbTrace_MaskToken(u"https://h/p#access_token=SECRET&expires_in=5"),
              u"https://h/p#access_token=***&expires_in=5");
    EXPECT_EQ(FbTrace_MaskToken(u"a access_token=X#b access_token=Y"),
              u"a access_token=***#b access_token=***");
    EXPECT_EQ(FbTrace_MaskToken(u"no token"), u"no token");
}

}  // namespace
