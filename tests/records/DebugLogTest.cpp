// The debug log: record heads, the value forms and the hexadecimal dump.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>

#include "jwtest.h"
#include "aextCommon.h"
#include "aextDebug.h"
#include "jwtest.h"

namespace {

// Each record begins with this head: the fixed clock's date and time with microseconds, then the
// base name of the source and the line number passed in, then a tab.
constexpr const char* Head = "*20120305 090703.000042  (mod.cpp 77)\t";

// Each test gets a new area in its own temp directory. It is freed before the base fixture gives
// back the clock.
class DebugLog : public jwtest::FixedClockTest {
protected:
    void SetUp() override {
        jwtest::FixedClockTest::SetUp();
        area_ = jwtest::NewTestArea(dir_.Path());
    }
    void TearDown() override {
        jwtest::FreeTestArea(area_);
        jwtest::FixedClockTest::TearDown();
    }
    // Unlike the error file, the debug file is named with the real process and thread ids, so the
    // name is built at run time.
    std::string DebugFileText() {
        return jwtest::ReadFile(dir_.File("jw_apiexit_debug_" + std::to_string(SysGetProcessId()) + "_5_" +
                                          std::to_string(GetRealThreadId()) + ".txt"));
    }
    // Each test starts with an empty directory, so the file holds only this one dump.
    std::string HexLong(const std::vector<unsigned char>& bytes) {
        debugHexLong(area_, "Data", bytes.data(), static_cast<std::int32_t>(bytes.size()), "mod.cpp", 77);
        return DebugFileText();
    }

    jwtest::TempDir dir_;
    CommonArea* area_ = nullptr;
};

// Traced results: a null string shows "(null)", a fixed length of 2 keeps "ab", hex-short prints
// the bytes with no spaces ("00AB"), and a double gets six decimals.
TEST_F(DebugLog, OneLineWriters) {
    const unsigned char bytes[] = {0x00, 0xAB};
    debugTitle(area_, "Start", "mod.cpp", 77);
    debugString(area_, "Name", "QM1", "mod.cpp", 77);
    debugString(area_, "Nothing", nullptr, "mod.cpp", 77);
    debugInteger(area_, "Int", -5, "mod.cpp", 77);
    debugUnsignedInteger(area_, "Unsigned", 4294967295u, "mod.cpp", 77);
    debugInt64(area_, "Int64", -9000000000LL, "mod.cpp", 77);
    debugUnsignedInt64(area_, "Uint64", 18000000000ULL, "mod.cpp", 77);
    debugDouble(area_, "Double", 1.5, "mod.cpp", 77);
    debugFixedLenChar(area_, "Fixed", "abcdef", 2, "mod.cpp", 77);
    debugHexShort(area_, "Hex", bytes, 2, "mod.cpp", 77);
    // A value from outside stays in its record's line.
    debugString(area_, "Object", "Q\n-\x1b[1m\x7f\xc3\xa9", "mod.cpp", 77);
    // Carriage return, line feed and tab each become one dot, just as the line feed, ESC and DEL
    // do in the record above. The UTF-8 bytes pass through unchanged.
    debugFixedLenChar(area_, "Field", "a\rb\n\tc", 6, "mod.cpp", 77);
    std::string h = Head;
    EXPECT_EQ(DebugFileText(), h + "Start:\t\n" + h + "Name:\tQM1\n" + h + "Nothing:\t(null)\n" + h +
                                   "Int:\t-5\n" + h + "Unsigned:\t4294967295\n" + h + "Int64:\t-9000000000\n" + h +
                                   "Uint64:\t18000000000\n" + h + "Double:\t1.500000\n" + h + "Fixed:\tab\n" + h +
                                   "Hex:\t00AB\n" + h + "Object:\tQ.-.[1m.\xc3\xa9\n" + h + "Field:\ta.b..c\n");
}

// Rows hold 16 bytes. Row 0x10 equals row 0x00, so it becomes one "same as above" line giving its
// range. Row 0x20 is the last row and is printed in full even though it repeats. An empty line
// ends the dump.
TEST_F(DebugLog, HexDumpFoldsRepeatedRows) {
    std::string h = Head;
    std::string zeroRow = " 00000000 00000000 00000000 00000000  [................]\n";
    EXPECT_EQ(HexLong(std::vector<unsigned char>(48, 0)), h + "Data:\t(48 = 0x30 bytes)\n" + "00000000: " +
                                                              zeroRow + "00000010-0000001F same as above\n" +
                                                              "00000020: " + zeroRow + "\n");
}

// With only two rows, the repeated row is also the last one, so it is printed and no fold appears.
TEST_F(DebugLog, HexDumpPrintsTheLastRowAlways) {
    std::string h = Head;
    std::string row = " 41414141 41414141 41414141 41414141  [AAAAAAAAAAAAAAAA]\n";
    EXPECT_EQ(HexLong(std::vector<unsigned char>(32, 'A')),
              h + "Data:\t(32 = 0x20 bytes)\n" + "00000000: " + row + "00000010: " + row + "\n");
}

// The hex column of the short last row is padded with blanks so the bracketed text lines up with
// the full row above. The byte 0x01 shows as a dot.
TEST_F(DebugLog, HexDumpShortLastRow) {
    const char* text = "ABCDEFGHIJKLMNO\x01QRST";
    std::vector<unsigned char> bytes(text, text + 20);
    std::string h = Head;
    EXPECT_EQ(HexLong(bytes), h + "Data:\t(20 = 0x14 bytes)\n" +
                                  "00000000:  41424344 45464748 494A4B4C 4D4E4F01  [ABCDEFGHIJKLMNO.]\n" +
                                  "00000010:  51525354                             [QRST]\n" + "\n");
}

TEST_F(DebugLog, HexDumpOfNothing) {
    std::string h = Head;
    // Zero bytes still give the header line, then the empty line that ends every dump.
    EXPECT_EQ(HexLong({}), h + "Data:\t(0 = 0x0 bytes)\n\n");
}

// A debug file name under which a file stands that the exit may not write
// into (here a second name of the user's own file elsewhere) takes no
// record, and the area's error file names it once, with why.
TEST_F(DebugLog, ARefusedDebugFileIsNamedOnceInTheErrorFile) {
    jwtest::TempDir elsewhere;
    jwtest::WriteFile(elsewhere.File("secret"), "the user's own text\n");
    const std::string debugFile =
        dir_.File("jw_apiexit_debug_" + std::to_string(SysGetProcessId()) + "_5_" + std::to_string(GetRealThreadId()) +
                  ".txt");
    // link() gives the outside file a second name at the debug file's path. Both records are
    // refused, the outside file keeps its text, and the error file holds a single message.
    ASSERT_EQ(link(elsewhere.File("secret").c_str(), debugFile.c_str()), 0);
    debugTitle(area_, "Start", "mod.cpp", 77);
    debugInteger(area_, "Int", -5, "mod.cpp", 77);
    EXPECT_EQ(jwtest::ReadFile(elsewhere.File("secret")), "the user's own text\n");
    EXPECT_EQ(jwtest::MessageBodies(dir_.File("jw_apiexit_error_1234_5.txt")),
              jwtest::RefusedFileMessage(debugFile, "a file with a second name"));
}

// With a null area, the file goes to the current directory and the middle number is 0 instead of
// 5.
TEST_F(DebugLog, WithoutCommonAreaInCurrentDirectory) {
    jwtest::TempDir current;
    jwtest::WorkingDirectory cd(current.Path());
    debugInteger(nullptr, "Value", 7, "mod.cpp", 77);
    std::string name = "jw_apiexit_debug_" + std::to_string(SysGetProcessId()) + "_0_" +
                       std::to_string(GetRealThreadId()) + ".txt";
    EXPECT_EQ(jwtest::ReadFile(current.File(name)), std::string(Head) + "Value:\t7\n");
}

// The result is the part after the last '/'; a name without a slash comes back whole.
TEST(DebugSourceName, BaseNameOfThePath) {
    EXPECT_STREQ(DebugSourceName("/src/runtime/aextCommon.cpp"), "aextCommon.cpp");
    EXPECT_STREQ(DebugSourceName("aextCommon.cpp"), "aextCommon.cpp");
    EXPECT_STREQ(DebugSourceName(__FILE__), "DebugLogTest.cpp");
}

}  // namespace
