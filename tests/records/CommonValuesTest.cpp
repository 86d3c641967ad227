// Numbers and pointers in the package's fixed forms, and the notice of an
// unknown structure version.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "jwtest.h"
#include "aextShowCommonValues.h"
#include "jwtest.h"

namespace {

// Each test writes through a capture area and reads back the text the show functions appended to
// it. The base fixture fixes the clock.
class CommonValues : public jwtest::FixedClockTest {
protected:
    CommonArea* Area() { return capture_.Area(); }
    std::string Text() { return capture_.Text(); }
    jwtest::CaptureArea capture_;
};

// The last argument decides how zero looks: with 1, a zero prints "(null)", and with 0 it prints
// as digits. The 8-byte form splits its 16 digits into two groups of 8, so 0x000000012345ABCD
// gives "0x00000001 2345ABCD".
TEST_F(CommonValues, HexadecimalIntegers) {
    Show4ByteIntegerInHex(Area(), 0xAB, 0);
    Show4ByteIntegerInHex(Area(), 0, 1);
    Show4ByteIntegerInHex(Area(), 0, 0);
    Show8ByteIntegerInHex(Area(), 0, 0);
    Show8ByteIntegerInHex(Area(), 0, 1);
    Show8ByteIntegerInHex(Area(), 0x000000012345ABCDULL, 1);
    EXPECT_EQ(Text(), "0x000000AB(null)0x000000000x00000000 00000000(null)0x00000001 2345ABCD");
}

// The width follows sizeof(void*): one group of 8 digits on 32-bit builds and two groups on 64-bit
// builds. The returned length equals the number of characters written.
TEST_F(CommonValues, PointersByTheBuildsWidth) {
    char text[32];
    FormatPointerInHex(text, sizeof text, nullptr, 1);
    EXPECT_STREQ(text, "(null)");
    const void* pointer = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0x1234ABCD));
    int length = FormatPointerInHex(text, sizeof text, pointer, 1);
    std::string expected = sizeof(void*) == 8 ? "0x00000000 1234ABCD" : "0x1234ABCD";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(length, static_cast<int>(expected.size()));
    ShowPointerInHex(Area(), nullptr, 0);
    EXPECT_EQ(Text(), sizeof(void*) == 8 ? "0x00000000 00000000" : "0x00000000");
}

TEST_F(CommonValues, GroupedNumbers) {
    struct Case {
        std::int64_t Value;
        const char* Text;
    };
    // A comma goes after every three digits counted from the right, up to the largest int64, which
    // fills 25 characters.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {100000, "100,000"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
    };
    for (const Case& c : cases) {
        char text[32];
        int length = FormatGroupedNumber(text, sizeof text, c.Value);
        EXPECT_STREQ(text, c.Text);
        EXPECT_EQ(length, static_cast<int>(std::string(c.Text).size()));
    }
    ReformatAndShowNumericValue(Area(), 10000);
    EXPECT_EQ(Text(), "10,000");

    // A buffer that is too small is cut, never overrun.
    char small[4];
    // A 4-byte buffer holds three characters and the terminator, so "1,234,567" becomes "1,2".
    FormatGroupedNumber(small, sizeof small, 1234567);
    EXPECT_STREQ(small, "1,2");
}

TEST_F(CommonValues, UnknownStructureVersion) {
    Area()->UnknownAttributeFlag = 0;
    // One call sets UnknownAttributeFlag, draws the three-line box into the area and appends
    // message 3100 to the error file.
    ShowUnknownStructureVersion(Area(), "ZKMD", 3);
    EXPECT_EQ(Area()->UnknownAttributeFlag, 1);
    EXPECT_EQ(Text(), "|**********************************\n"
                      "|* Unknown : ZKMD version 3\n"
                      "|**********************************\n");
    // The error file is named with the area's fixed context ids. Only the tail is compared because
    // the line begins with the time and ids.
    std::string errors = jwtest::ReadFile(std::string(Area()->TraceDirectory) + "jw_apiexit_error_1234_5.txt");
    const std::string tail = "Msg3100: Unknown API structure : ZKMD version 3\n";
    ASSERT_GE(errors.size(), tail.size());
    EXPECT_EQ(errors.substr(errors.size() - tail.size()), tail);
}

// A name too long for the line is cut; the line feed stays, so the box's
// last rule keeps its own line.
TEST_F(CommonValues, UnknownStructureVersionWithALongName) {
    // Version -2 is only there to check that a negative number does not disturb the cut.
    ShowUnknownStructureVersion(Area(), std::string(300, 'N').c_str(), -2);
    const std::vector<std::string> lines = jwtest::SplitLines(Text());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind("|* Unknown : NNN", 0), 0u);
    // The line is cut to 158 characters, whatever the name's length.
    EXPECT_EQ(lines[1].size(), 158u);
    EXPECT_EQ(lines[2], "|**********************************");
}

}  // namespace
