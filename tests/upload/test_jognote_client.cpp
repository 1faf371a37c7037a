/*
 * Checks the sign-in and the workout upload of JogNoteClient against a fake server, and its
 * signature against digests worked out apart. The token from the sign-in stays in the client and
 * goes into the fields and the signature of the workout request, so the sign-in has to come first.
 * A sent signature is recomputed from the ts field recorded beside it, because the clock decides
 * that value.
 */
#include "upload/jognote_client.h"

#include <string>

#include "tests/upload/jognote_test_server.h"
#include "upload/jognote_upload_item.h"

namespace {

using jognotetest::FieldsOf;
using jognotetest::NamesOf;
using jognotetest::ValueOf;
using testsupport::FakeHttpServer;
using testsupport::HttpReply;
using testsupport::N;
using testsupport::U;

using Names = std::vector<std::string>;

TEST(JogNoteSignature, IsTheHexDigestOfTimestampTokenAndKey) {
    // Checked with sha1sum over the same text.
    const std::u16string key = U(jognotetest::kKey);
    // A null pointer means that there is no token, so the timestamp and the key alone are hashed;
    // with a token, its text goes into the digest too.
    EXPECT_EQ(JogNoteClient::MakeSignature(u"1300000000", key, nullptr),
              u"bce93c006120f68fe94bf30be74e40dd16979d1e");
    const std::u16string token = u"tok42";
    EXPECT_EQ(JogNoteClient::MakeSignature(u"1300000000", key, &token),
              u"51ed00478fcdd4846dcad94d35708001555b198d");
}

TEST(JogNoteSignature, TheTimestampIsSixtyFourBitSeconds) {
    const std::u16string ts = JogNoteClient::Timestamp();
    const long long now = static_cast<long long>(std::time(nullptr));
    EXPECT_NEAR(std::stoll(N(ts)), now, 2);
}

class JogNoteClientTest : public UploadHttpTest {
  protected:
    void SetUp() override {
        // The base goes first, so that the limits set below are the last word even if it sets its
        // own.
        UploadHttpTest::SetUp();
        // No test here waits for a time-out (the fake closes every connection when it has
        // answered, and a refused or plain address fails at once), so the limits are a loaded
        // machine's: a secure connection to the fake can take seconds to set up.
        Opt_SetHttpConnectTimeout(60);
        Opt_SetHttpStallTimeout(60);
    }
};

TEST_F(JogNoteClientTest, SignInSendsItsFieldsInOrderAndKeepsTheToken) {
    FakeHttpServer server(
        [](const std::string&) {
            return HttpReply("200 OK", R"({"app_token":{"token":"tok42","user":1}})");
        },
        Https());
    // A mail with '&' and a password with letters beyond ASCII go as they are.
    JogNoteAccount account{u"a&b@example.org", u"p\u00e4ss\u00df"};
    JogNoteClient client(account, jognotetest::Service(server));
    EXPECT_EQ(client.RequestAppToken().httpStatus, 200);
    EXPECT_EQ(client.Token(), u"tok42");

    ASSERT_EQ(server.Paths(), Names{"/app_tokens.json"});
    const auto fields = FieldsOf(server.Requests()[0]);
    // The whole list is compared, order included, and has no token field, as none exists before
    // the sign-in.
    EXPECT_EQ(NamesOf(fields), (Names{"app_code", "ts", "sig", "mail", "pass"}));
    EXPECT_EQ(ValueOf(fields, "app_code"), "c0de");
    EXPECT_EQ(ValueOf(fields, "mail"), "a&b@example.org");
    EXPECT_EQ(ValueOf(fields, "pass"), "p\xc3\xa4ss\xc3\x9f");
    const std::u16string ts = U(ValueOf(fields, "ts"));
    EXPECT_EQ(ValueOf(fields, "sig"),
              N(JogNoteClient::MakeSignature(ts, U(jognotetest::kKey), nullptr)));
}

TEST_F(JogNoteClientTest, AnEmptyPasswordSendsNoPassField) {
    FakeHttpServer server([](const std::string&) { return HttpReply("404 Not Found", ""); },
                          Https());
    JogNoteAccount account{u"me@example.org", u""};
    JogNoteClient client(account, jognotetest::Service(server));
    EXPECT_EQ(client.RequestAppToken().httpStatus, 404);
    EXPECT_EQ(client.Token(), u"");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(NamesOf(FieldsOf(server.Requests()[0])), (Names{"app_code", "ts", "sig", "mail"}));
}

// Replies that are accepted but hold no token leave it empty; replies that do not arrive whole
// count as no reply.
TEST_F(JogNoteClientTest, TokenRepliesWithoutATokenLeaveItEmpty) {
    // The status tells the two kinds apart. A whole reply keeps its own, even when the text is not
    // JSON or the token is an object. The one that is 10 bytes over the cap, the one cut short and
    // the dropped one all give 0, although the first two began with a 200 line.
    const struct {
        const char* name;
        std::string reply;
        int32_t status;
    } cases[] = {
        {"no app_token", HttpReply("200 OK", R"({"token":"x"})"), 200},
        {"app_token not an object", HttpReply("200 OK", R"({"app_token":"x"})"), 200},
        {"token not text", HttpReply("200 OK", R"({"app_token":{"token":{}}})"), 200},
        {"not JSON", HttpReply("200 OK", "<html>down</html>"), 200},
        {"empty", HttpReply("200 OK", ""), 200},
        {"too long", HttpReply("200 OK", std::string(CHttpClient::kMaxReplyBytes + 10, '{')), 0},
        {"cut", HttpReply("200 OK", R"({"app_token":{"tok)", 500), 0},
        {"refused", HttpReply("500 Internal Server Error", "{}"), 500},
        {"dropped", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server([&](const std::string&) { return c.reply; }, Https());
        JogNoteAccount account{u"me@example.org", u"secret"};
        JogNoteClient client(account, jognotetest::Service(server));
        EXPECT_EQ(client.RequestAppToken().httpStatus, c.status);
        EXPECT_EQ(client.Token(), u"");
    }
}

TEST_F(JogNoteClientTest, NoServerIsNoReply) {
    JogNoteAccount account{u"me@example.org", u"secret"};
    JogNoteClient client(account, {u"https://127.0.0.1:1", u"c", U(jognotetest::kKey)});
    EXPECT_EQ(client.RequestAppToken().httpStatus, 0);
}

TEST_F(JogNoteClientTest, PlainHttpIsNeverUsed) {
    // The reply holds a usable token, so a client that did send over plain HTTP would show it by a
    // status of 200.
    FakeHttpServer server(HttpReply("200 OK", R"({"app_token":{"token":"t"}})"));
    JogNoteAccount account{u"me@example.org", u"secret"};
    JogNoteClient client(account, jognotetest::Service(server));
    EXPECT_EQ(client.RequestAppToken().httpStatus, 0);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(JogNoteClientTest, AWorkoutSendsOnlyTheFieldsItHas) {
    const struct {
        const char* name;
        const char* tokenReply;
        // Filled in member order: track, sport, date, metres, seconds, diary and route. The sport
        // is the prefix of the first three workout fields, as in bike[date]. Metres and seconds of
        // 0 are still sent, while an empty diary or route drops its field.
        CUploadJogNoteItem item;
        Names fields;
    } cases[] = {
        {"all, with token",
         R"({"app_token":{"token":"tok42"}})",
         {nullptr, u"bike", u"2010-03-02", u"12345", u"3599", u"Windy", u"[{\"a\":1}]"},
         {"app_code", "ts", "token", "sig", "bike[date]", "bike[meter]", "bike[sec]", "diary[text]",
          "route[points]"}},
        {"no token, no diary, no route",
         "{}",
         {nullptr, u"jog", u"2010-03-02", u"0", u"0", u"", u""},
         {"app_code", "ts", "sig", "jog[date]", "jog[meter]", "jog[sec]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tokenReply = c.tokenReply;
        FakeHttpServer server(
            [&](const std::string& path) {
                // One handler serves both requests and tells them apart by path; the workout gets
                // an empty object, which is enough for status 200.
                return HttpReply("200 OK", path == "/app_tokens.json" ? tokenReply : "{}");
            },
            Https());
        JogNoteAccount account{u"me@example.org", u"secret"};
        JogNoteClient client(account, jognotetest::Service(server));
        // Signing in fills the client's token before the upload uses it. The second row's reply
        // has none, and the workout goes out all the same.
        ASSERT_EQ(client.RequestAppToken().httpStatus, 200);
        EXPECT_EQ(client.UploadWorkout(c.item).httpStatus, 200);
        ASSERT_EQ(server.Paths(), (Names{"/app_tokens.json", "/aerobics.json"}));
        const auto fields = FieldsOf(server.Requests()[1]);
        EXPECT_EQ(NamesOf(fields), c.fields);
        const std::u16string ts = U(ValueOf(fields, "ts"));
        // Unlike the sign-in, the workout is signed with a pointer to the client's token, which in
        // the second row leads to an empty text.
        EXPECT_EQ(ValueOf(fields, "sig"),
                  N(JogNoteClient::MakeSignature(ts, U(jognotetest::kKey), &client.Token())));
        EXPECT_EQ(ValueOf(fields, N(c.item.sportType) + "[meter]"), N(c.item.metres));
        // The account goes with the sign-in only.
        EXPECT_EQ(server.Requests()[1].find("secret"), std::string::npos);
    }
}

}  // namespace
