/*
 * Checks the MD5 and SHA-1 code against fixed digests, against md5sum and sha1sum on random bytes,
 * and for its behaviour when calls come after the digest is finished. The one-shot helpers and the
 * piecewise classes are both covered. The random test needs the two tools on the machine and
 * writes its inputs to a temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"
#include "upload/md5.h"
#include "upload/sha1.h"

namespace {

// The digest as the JogNote client writes it: the five words as eight hexadecimal digits each.
std::string Sha1Hex(const std::string& bytes) {
    SHA1 sha;
    sha.Input(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    uint32_t words[5];
    if (!sha.Result(words)) return "corrupted";
    char hex[41];
    // Each write puts 8 digits and a null, which the next write covers; the last null lands at
    // index 40, hence 41 characters.
    for (int i = 0; i < 5; ++i) std::snprintf(hex + 8 * i, 9, "%08x", words[i]);
    return hex;
}

TEST(Digests, PublishedVectors) {
    struct Case {
        std::string input;
        const char* md5;
        const char* sha1;
    };
    // The lengths matter: 56 bytes plus the padding byte and the 8-byte length exceed one 64-byte
    // block, and a million bytes fill exactly 15625 blocks, leaving the padding a block of its
    // own.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "8215ef0796a20bcaaae116d3876c664a", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21",
         "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.substr(0, 20));
        EXPECT_EQ(Md5Hex(c.input), c.md5);
        EXPECT_EQ(Sha1Hex(c.input), c.sha1);
    }
}

// Fed in pieces of every size, the digests equal those of the tools over the same bytes.
TEST(Digests, RandomBytesMatchTheSystemTools) {
    testsupport::TempFolder folder;
    // A fixed seed gives the same inputs on each run, so a failing index can be reproduced.
    std::mt19937 random(20261214);
    std::vector<std::string> inputs;
    std::vector<std::string> md5Args{"md5sum"}, sha1Args{"sha1sum"};
    for (int i = 0; i < 1000; ++i) {
        // Lengths run from 0 to 299, around several block edges.
        std::string bytes(random() % 300, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        const std::string file = folder.File(std::to_string(i));
        ASSERT_TRUE(testsupport::WriteBytes(file, bytes));
        inputs.push_back(bytes);
        md5Args.push_back(file);
        sha1Args.push_back(file);
    }
    std::string md5Out, sha1Out;
    // One run takes all the files, and the tool prints a line per file in argument order, so line
    // i belongs to inputs[i].
    ASSERT_EQ(testsupport::RunTool(md5Args, &md5Out), 0);
    ASSERT_EQ(testsupport::RunTool(sha1Args, &sha1Out), 0);
    std::istringstream md5Lines(md5Out), sha1Lines(sha1Out);
    for (size_t i = 0; i < inputs.size(); ++i) {
        std::string md5Line, sha1Line;
        std::getline(md5Lines, md5Line);
        std::getline(sha1Lines, sha1Line);
        const std::string& bytes = inputs[i];
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        // Pieces of i % 7 + 1 bytes, so blocks fill across calls.
        MD5 md5;
        SHA1 sha1;
        for (size_t at = 0; at < bytes.size(); at += i % 7 + 1) {
            // The last piece is cut to what is left: 20 bytes at i = 6 go in as 7, 7 and 6. An
            // empty input makes no call at all.
            const size_t n = std::min(i % 7 + 1, bytes.size() - at);
            md5.Update(data + at, n);
            sha1.Input(data + at, n);
        }
        md5.Finalize();
        EXPECT_EQ(md5.HexDigest(), md5Line.substr(0, 32)) << i;
        EXPECT_EQ(Md5Hex(bytes), md5Line.substr(0, 32)) << i;
        uint32_t words[5];
        ASSERT_TRUE(sha1.Result(words));
        char hex[41];
        for (int w = 0; w < 5; ++w) std::snprintf(hex + 8 * w, 9, "%08x", words[w]);
        EXPECT_EQ(hex, sha1Line.substr(0, 40)) << i;
    }
}

TEST(Digests, Sha1GivesItsResultOnceFinishedAndRefusesLaterInput) {
    SHA1 sha;
    sha.Input(reinterpret_cast<const uint8_t*>("abc"), 3);
    // Null with length 0 must neither fail nor alter the digest.
    sha.Input(nullptr, 0);
    uint32_t first[5], second[5] = {};
    ASSERT_TRUE(sha.Result(first));
    ASSERT_TRUE(sha.Result(second));
    EXPECT_EQ(first[0], 0xa9993e36u);
    EXPECT_EQ(std::vector<uint32_t>(first, first + 5), std::vector<uint32_t>(second, second + 5));

    // Input after the result spoils the object: Result then returns false and leaves the caller's
    // array as it was.
    sha.Input(reinterpret_cast<const uint8_t*>("d"), 1);
    uint32_t untouched[5] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(sha.Result(untouched));
    EXPECT_EQ(untouched[0], 1u);

    // Reset clears that state as well, so the next result is the digest of no bytes.
    sha.Reset();
    ASSERT_TRUE(sha.Result(first));
    EXPECT_EQ(first[0], 0xda39a3eeu);
}

TEST(Digests, Md5HasNoTextUntilFinalAndThenIgnoresInput) {
    MD5 md5;
    md5.Update(reinterpret_cast<const uint8_t*>("abc"), 3);
    EXPECT_EQ(md5.HexDigest(), "");
    md5.Finalize();
    // Neither the late bytes nor the second Finalize may change the digest of "abc".
    md5.Update(reinterpret_cast<const uint8_t*>("more"), 4);
    md5.Finalize();
    EXPECT_EQ(md5.HexDigest(), "900150983cd24fb0d6963f7d28e17f72");
    // Init drops the finished digest, so the text is empty again until the next Finalize.
    md5.Init();
    EXPECT_EQ(md5.HexDigest(), "");
    md5.Finalize();
    EXPECT_EQ(md5.HexDigest(), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
