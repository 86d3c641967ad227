// The environment listing of the profile: the first 999 entries of the
// environment, sorted byte by byte, with the values of secrets masked and
// every entry in one line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "aextPutTraceProfile.h"
#include "jwtest.h"

using profiletest::ScopedEnvironment;

namespace {

// The dash line that closes the environment listing; both the listing test and the profile test
// expect it as the final line.
constexpr const char* DashLine = "|----------------------------------------------------------";

// Writes the listing while the given entries are in place as the environment, through
// ScopedEnvironment, and returns the captured text. The text is read before the scoped environment
// is destroyed. A nonzero return from PutEnvironmentVariables fails the test, but the text is
// still returned.
std::string Listing(const std::vector<std::string>& environment) {
    ScopedEnvironment scoped(environment);
    jwtest::CaptureArea capture;
    EXPECT_EQ(PutEnvironmentVariables(capture.Area()), 0);
    return capture.Text();
}

TEST(EnvironmentList, SortedWithSecretsMasked) {
    const std::string longValue(5000, 'x');
    // The names cover every masking case. A name containing TOKEN, PASSWORD, SECRET, PASSPHRASE,
    // CREDENTIAL or PASSWD is masked in any case, even with an empty value, while NOTE is kept
    // because only the name counts. The 5000-character value must appear whole.
    std::vector<std::string> lines = jwtest::SplitLines(Listing({
        "PATH=/usr/bin",
        "api_token=abc123",
        "DB_PASSWORD=hunter2",
        "MySecretKey=s3",
        "NOTE=my password is here",
        "PASSPHRASE_FILE=/tmp/p",
        "USER_CREDENTIALS=u:p",
        "OLD_PASSWD=x",
        "EMPTY_TOKEN=",
        "ZLONG=" + longValue,
        "HOME=/home/alice",
        // Entries stay in their lines.
        "FUNC_f%%=() {  echo\n}",
        "A\x1b[1mTOKEN=\r\n",
    }));
    // Byte order puts every upper-case name before api_token, since 'Z' is 0x5A and 'a' is 0x61.
    // The newline and the escape byte are each shown as '.', and the value after A.[1mTOKEN is
    // masked whole, so its \r\n never shows.
    const std::vector<std::string> expected = {
        "|Environment variables",
        "|  A.[1mTOKEN=********",
        "|  DB_PASSWORD=********",
        "|  EMPTY_TOKEN=********",
        "|  FUNC_f%%=() {  echo.}",
        "|  HOME=/home/alice",
        "|  MySecretKey=********",
        "|  NOTE=my password is here",
        "|  OLD_PASSWD=********",
        "|  PASSPHRASE_FILE=********",
        "|  PATH=/usr/bin",
        "|  USER_CREDENTIALS=********",
        "|  ZLONG=" + longValue,
        "|  api_token=********",
        DashLine,
    };
    EXPECT_EQ(lines, expected);
}

TEST(EnvironmentList, OnlyTheFirst999EntriesAreListed) {
    // Entered from V1199 down to V0000: the first 999 are V1199 to V0201.
    std::vector<std::string> environment;
    for (int i = 1199; i >= 0; --i) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "V%04d=value %d", i, i);
        environment.push_back(entry);
    }
    std::vector<std::string> lines = jwtest::SplitLines(Listing(environment));
    // The 999 entries plus the heading and the closing dash line make 1001 lines.
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines.front(), "|Environment variables");
    EXPECT_EQ(lines.back(), DashLine);
    for (int i = 0; i < 999; ++i) {
        char expected[40];
        std::snprintf(expected, sizeof expected, "|  V%04d=value %d", 201 + i, 201 + i);
        // ASSERT stops at the first mismatch instead of reporting hundreds of failures.
        ASSERT_EQ(lines[1 + i], expected);
    }
}

TEST(EnvironmentList, FollowsTheProfileWhenAskedFor) {
    jwtest::CaptureArea capture;
    // The environment is listed in the full profile only when ShowProcessEnvValue is set. It comes
    // after the profile's own closing dash line, with its own heading and dash line.
    capture.Area()->ParmValue.ShowProcessEnvValue = 1;
    {
        // B is given before A so the expected A=1, B=2 shows the sort. The scope ends before the
        // text is checked.
        ScopedEnvironment scoped({"B=2", "A=1"});
        PutProcessProfileRecords(capture.Area(), 0);
    }
    const std::string tail = std::string(DashLine) + "\n|Environment variables\n|  A=1\n|  B=2\n" + DashLine + "\n";
    std::string text = capture.Text();
    // Guards the substr below, where size() - tail.size() would wrap around for a shorter text.
    ASSERT_GT(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

}  // namespace
