/*
 * Compares the text of the page built for a failed load, character by character for two error
 * codes, then checks how markup inside the address comes out.
 */
#include <gtest/gtest.h>

#include "tests/support/utf_text.h"
#include "webmap/load_error_page.h"

namespace {

using testsupport::N;

TEST(LoadErrorPage, NamesTheUrlAndTheCode) {
    EXPECT_EQ(N(LoadErrorPage(-105, u"http://a.invalid/x")),
              "<html><head><title>Load Failed</title></head><body><h1>Load Failed</h1><h2>Load "
              "of URL http://a.invalid/x failed with error code -105.</h2></body></html>");
    // Code -400 gets a page of its own, which shows neither the address nor the code.
    EXPECT_EQ(N(LoadErrorPage(-400, u"http://a.invalid/form")),
              "<html><head><title>Expired Form Data</title></head><body><h1>Expired Form "
              "Data</h1><h2>Your form request has expired. Click reload to re-submit the form "
              "data.</h2></body></html>");
}

TEST(LoadErrorPage, TheUrlCannotAddMarkup) {
    const std::string page =
        N(LoadErrorPage(-102, u"http://h/</h2><script>x()</script>?a=1&amp;b=<b>"));
    // An ampersand that already begins an entity is escaped again, so the reader sees the address
    // as it was given.
    EXPECT_NE(page.find("URL http://h/&lt;/h2&gt;&lt;script&gt;x()&lt;/script&gt;"
                        "?a=1&amp;amp;b=&lt;b&gt; failed"),
              std::string::npos)
        << page;
    // The page has no script of its own, so a script tag here could only come from the address.
    EXPECT_EQ(page.find("<script>"), std::string::npos);
}

}  // namespace
