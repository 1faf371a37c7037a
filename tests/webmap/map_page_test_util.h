// Helpers of the map page tests: node runs a page's data script the way a browser would take it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/store/writer_test_util.h"

namespace mappagetest {

// The page's data script, from the first inline script's CDATA mark to its end, run by node
// with what it needs of a browser; node prints the JSON of the expression after it.
inline std::string RunDataScript(const std::string& folder, const std::string& page,
                                 const std::string& expression) {
    const size_t start = page.find("//<![CDATA[");
    const size_t end = page.find("</script>", start);
    EXPECT_NE(start, std::string::npos);
    const std::string script = "var window = {}; function mapMain() {}\n" +
                               page.substr(start, end - start) + "\nconsole.log(JSON.stringify(" +
                               expression + "));\n";
    const std::string path = folder + "/data.js";
    EXPECT_TRUE(testsupport::WriteBytes(path, script));
    const auto r = writertest::RunTool({"node", path});
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out.substr(0, r.out.find('\n'));
}

}  // namespace mappagetest
