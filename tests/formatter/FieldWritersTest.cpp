// The value writers of the parsed displays: each line checked whole.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "FormatterTestSupport.h"
#include "aextShowParsed.h"
#include "aextShowParsedFields.h"

using formattertest::Capture;
using formattertest::Field;
using formattertest::Lines;
using formattertest::UnknownBox;

namespace {

// Pairs a call that writes into a capture area with the exact text it must leave there. The text
// is compared whole, so a stray blank or a missing line feed fails the case.
struct WriterCase {
    const char* name;
    std::function<void(CommonArea*)> write;
    std::string expected;
};

// Each case gets a new Capture built with the given display CCSID, so neither output nor settings
// carry over from one case to the next. SCOPED_TRACE adds the case name to any failure.
void RunCases(const WriterCase* cases, std::size_t count, std::int32_t ccsid = 0) {
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].name);
        Capture capture(ccsid);
        cases[i].write(capture.Area());
        EXPECT_EQ(capture.Text(), cases[i].expected);
    }
}

// Takes N from the array's own type, so callers pass only the array and its count always matches.
template <std::size_t N>
void RunCases(const WriterCase (&cases)[N], std::int32_t ccsid = 0) {
    RunCases(cases, N, ccsid);
}

TEST(FieldWriters, PrefixesAndNumbers) {
    // Worked widths: "Version" has 7 characters, so 18 blanks bring it to 25 before ": ".
    // Fixed-width numbers are right-aligned in 6 columns, as "    42" shows. The separator is
    // filled with dashes to 29 characters: "|> --- MD version 2" is 19 characters plus 10 dashes,
    // and "CNO version 5" leaves room for 9. "LONGLABELNAME version 12" already reaches 31, so it
    // gets none.
    const WriterCase cases[] = {
        {"prefix pads the name to 25", [](CommonArea* a) { ShowFieldName(a, "Version"); },
         "|> Version                  : "},
        {"a longer name is written whole",
         [](CommonArea* a) { ShowFieldName(a, "AVeryLongFieldNameOfThirtyChars"); },
         "|> AVeryLongFieldNameOfThirtyChars: "},
        {"number with line end", [](CommonArea* a) { ShowFieldValueZklong(a, "Priority", -5, true); },
         Field("Priority", "-5") + "\n"},
        {"empty name continues the line", [](CommonArea* a) { ShowFieldValueZklong(a, "", 7, false); }, "7"},
        {"fixed width", [](CommonArea* a) { ShowFieldValueZklongFixedLen(a, "Count", 42, true); },
         Field("Count", "    42") + "\n"},
        {"64-bit with description",
         [](CommonArea* a) { ShowFieldValueZkInt64FixedLen(a, "Total", 5000000000LL, "five"); },
         Field("Total", "5000000000 (five)") + "\n"},
        {"64-bit without description", [](CommonArea* a) { ShowFieldValueZkInt64FixedLen(a, "Total", -3, ""); },
         Field("Total", "    -3") + "\n"},
        {"option list joins with slashes",
         [](CommonArea* a) {
             // The shared counter is what lets the second description be joined to the first with
             // " / ". The check after the calls confirms that each call counted once.
             int count = 0;
             ShowAttributeDescription(a, &count, "ONE");
             ShowAttributeDescription(a, &count, "TWO");
             EXPECT_EQ(count, 2);
         },
         "ONE / TWO"},
        {"CCSID 0", [](CommonArea* a) { ShowParsedCommonCcsid(a, "CodedCharSetId", 0, false); },
         Field("CodedCharSetId", "0 (default / queue_manager)") + "\n"},
        {"CCSID fixed width without a name", [](CommonArea* a) { ShowParsedCommonCcsid(a, "", 0, true); },
         "     0 (default / queue_manager)\n"},
        {"version separator MD 2", [](CommonArea* a) { ShowDataVersion(a, "MD", 2); },
         "|> --- MD version 2----------\n"},
        {"version separator CNO 5", [](CommonArea* a) { ShowDataVersion(a, "CNO", 5); },
         "|> --- CNO version 5---------\n"},
        {"a separator of 29 characters or more gets no dash",
         [](CommonArea* a) { ShowDataVersion(a, "LONGLABELNAME", 12); }, "|> --- LONGLABELNAME version 12\n"},
    };
    RunCases(cases);
}

TEST(FieldWriters, CharacterFields) {
    // 150 bytes with a zero byte at index 10. The string is split into 99-byte pieces: bytes 0 to
    // 98 show only the 10 before the zero, and bytes 99 to 149 show all 51, giving the 10 + 51 x's
    // expected below.
    std::string long150(150, 'x');
    long150[10] = '\0';
    std::string expected150 = Field("Name", std::string(10, 'x') + std::string(51, 'x')) + "\n";
    // Blanks, CR and LF at the end are dropped, and a value with nothing left gives just the
    // prefix and a line feed. Line ends inside the value are shown as '.'.
    const WriterCase cases[] = {
        {"blanks only", [](CommonArea* a) { ShowFieldValueStringFixed(a, "Name", "      ", 6); }, Field("Name", "\n")},
        {"length 0", [](CommonArea* a) { ShowFieldValueStringFixed(a, "Name", "abc", 0); }, Field("Name", "\n")},
        {"trailing blanks and line ends dropped",
         [](CommonArea* a) { ShowFieldValueStringFixed(a, "Name", "QM1  \r\n  ", 9); }, Field("Name", "QM1\n")},
        {"line ends inside become dots",
         [](CommonArea* a) { ShowFieldValueStringFixed(a, "Name", "a\nb\rc", 5); }, Field("Name", "a.b.c\n")},
        {"an empty name gives a blank prefix",
         [](CommonArea* a) { ShowFieldValueStringFixed(a, "", "v", 1); }, Field("", "v\n")},
        {"a zero byte hides the rest of its 99-byte piece",
         [&long150](CommonArea* a) { ShowFieldValueStringFixed(a, "Name", long150.data(), 150); }, expected150},
    };
    RunCases(cases);
}

TEST(FieldWriters, EncodingLines) {
    struct Case {
        std::int32_t host;
        std::int32_t encoding;
        const char* value;
    };
    // The number is printed unsigned and in decimal: 0x311 shows as 785 and -1 as 4294967295.
    // "(Native encoding)" appears only when the encoding equals the area's host encoding, so 273
    // is tagged under host 273 but not under host 546.
    const Case cases[] = {
        {546, 0, "0 INTEGER_UNDEFINED / DECIMAL_UNDEFINED / FLOAT_UNDEFINED"},
        {546, 546, "546 (Native encoding) INTEGER_REVERSED / DECIMAL_REVERSED / FLOAT_IEEE_REVERSED"},
        {273, 273, "273 (Native encoding) INTEGER_NORMAL / DECIMAL_NORMAL / FLOAT_IEEE_NORMAL"},
        {546, 273, "273 INTEGER_NORMAL / DECIMAL_NORMAL / FLOAT_IEEE_NORMAL"},
        {546, 0x311, "785 INTEGER_NORMAL / DECIMAL_NORMAL / FLOAT_K5T9"},
        {546, 0x1433, "5171 INTEGER_UNDEFINED / DECIMAL_UNDEFINED / FLOAT_TNS"},
        {546, -1, "4294967295 INTEGER_UNDEFINED / DECIMAL_UNDEFINED / FLOAT_UNDEFINED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Capture capture;
        // The host encoding is read from the area, so it must be set before the call for the
        // native tag to be decided.
        capture.Area()->LayoutHostEncoding = c.host;
        ShowParsedEncodingValue(capture.Area(), c.encoding);
        EXPECT_EQ(capture.Text(), Field("Encoding", c.value) + "\n");
    }
}

TEST(FieldWriters, ByteOrderCorrection) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    // The encoding value that leaves an integer as it stands is 1 on a big-endian build and 2
    // otherwise. The other value reverses the bytes.
    const std::int32_t own = 1;
    const std::int32_t other = 2;
#else
    const std::int32_t own = 2;
    const std::int32_t other = 1;
#endif
    const std::int32_t value = 0x01020304;
    const std::int32_t reversed = 0x04030201;
    // Only "other" and 0x100 reverse the bytes. 0, 3 and "own" return the value unchanged.
    EXPECT_EQ(ZklongValueRegardingEncoding(value, 0), value);
    EXPECT_EQ(ZklongValueRegardingEncoding(value, 3), value);
    EXPECT_EQ(ZklongValueRegardingEncoding(value, own), value);
    EXPECT_EQ(ZklongValueRegardingEncoding(value, other), reversed);
    EXPECT_EQ(ZklongValueRegardingEncoding(value, 0x100), reversed);
    // The 64-bit form reverses all eight bytes.
    EXPECT_EQ(ZkInt64ValueRegardingEncoding(0x0102030405060708LL, other), 0x0807060504030201LL);
    EXPECT_EQ(ZkInt64ValueRegardingEncoding(0x0102030405060708LL, own), 0x0102030405060708LL);
}

TEST(FieldWriters, HexadecimalValues) {
    const std::string zeros24(24, '\0');
    std::string bytes33(33, 'A');
    // Hex is written in groups of 4 bytes separated by one blank, then two blanks and the bytes as
    // characters in brackets, with unprintable bytes shown as '.'. With the null check, an
    // all-zero value prints "(null)" instead. The dump takes 16 bytes per line and folds a line
    // equal to the one above into a "same as above" range. The hex column is padded to 37
    // characters: "0000" plus 33 blanks.
    const WriterCase cases[] = {
        {"eight characters", [](CommonArea* a) { ShowParsedHexValueSingleLine(a, "Id", "ABCDEFGH", 8, true); },
         Field("Id", "41424344 45464748  [ABCDEFGH]") + "\n"},
        {"four bytes have no blank", [](CommonArea* a) { ShowParsedHexValueSingleLine(a, "Id", "ABCD", 4, false); },
         Field("Id", "41424344  [ABCD]") + "\n"},
        {"five bytes have one", [](CommonArea* a) { ShowParsedHexValueSingleLine(a, "Id", "ABCDE", 5, false); },
         Field("Id", "41424344 45  [ABCDE]") + "\n"},
        {"zeros with null check",
         [&zeros24](CommonArea* a) { ShowParsedHexValueSingleLine(a, "MsgId", zeros24.data(), 24, true); },
         Field("MsgId", "(null)") + "\n"},
        {"zeros without null check",
         [](CommonArea* a) { ShowParsedHexValueSingleLine(a, "Id", "\0\0", 2, false); },
         Field("Id", "0000  [..]") + "\n"},
        {"no name continues the line",
         [](CommonArea* a) { ShowParsedHexValueSingleLine(a, "", "\x01", 1, true); }, "01  [.]\n"},
        {"message handle",
         [](CommonArea* a) { ShowZKHMSG(a, "MsgHandle", "\0\0\0\0\0\0\0\x05"); },
         Field("MsgHandle", "00000000 00000005  [........]") + "\n"},
        {"format select: 33 bytes become a dump below the prefix",
         [&bytes33](CommonArea* a) { ShowParsedHexValueFormatSelect(a, "Data", bytes33.data(), 33); },
         Lines({Field("Data", ""),
                "|>     00000000:41414141 41414141 41414141 41414141  [AAAAAAAAAAAAAAAA]",
                "|>     00000010-0000001F same as above",
                "|>     00000020:41                                   [A]"})},
        {"multi-line null check",
         [&zeros24](CommonArea* a) { ShowParsedHexValueMultipleLines(a, "Data", zeros24.data(), 24, true); },
         Field("Data", "(null)") + "\n"},
        {"multi-line without null check: zeros are dumped",
         [](CommonArea* a) { ShowParsedHexValueMultipleLines(a, "Data", "\0\0", 2, false); },
         Lines({Field("Data", ""), "|>     00000000:0000" + std::string(33, ' ') + "[..]"})},
        {"multi-line without null check: nothing to dump",
         [](CommonArea* a) { ShowParsedHexValueMultipleLines(a, "Data", "", 0, false); }, Lines({Field("Data", "")})},
    };
    RunCases(cases);
}

TEST(FieldWriters, HexadecimalValueInDoubleByteCcsid) {
    // In CCSID 932, 0x82 0xA0 is shown as one character. 0x82 followed by a blank, or as the last
    // byte, is shown as '.'. The literal is split after "\xA0" so that "A" is not read as another
    // hex digit.
    const WriterCase cases[] = {
        {"a whole double-byte character",
         [](CommonArea* a) { ShowParsedHexValueSingleLine(a, "Id", "\x82\xA0" "A", 3, false); },
         Field("Id", "82A041  [\x82\xA0" "A]") + "\n"},
        {"second byte not allowed", [](CommonArea* a) { ShowParsedHexValueSingleLine(a, "Id", "\x82 ", 2, false); },
         Field("Id", "8220  [..]") + "\n"},
        {"first byte alone at the end",
         [](CommonArea* a) { ShowParsedHexValueSingleLine(a, "Id", "A\x82", 2, false); },
         Field("Id", "4182  [A.]") + "\n"},
    };
    RunCases(cases, 932);
}

// A display CCSID whose shapes admit the byte 0x7F (1208 among them) still
// shows it as '.' in a display line, as every control byte.
TEST(FieldWriters, DelIsShownAsADotWhateverTheCcsid) {
    // The line feed that ends the wrapped text is shown as '.' too.
    const WriterCase cases[] = {
        {"hexadecimal value", [](CommonArea* a) { ShowParsedHexValueSingleLine(a, "Id", "A\x7F\x1B", 3, false); },
         Field("Id", "417F1B  [A..]") + "\n"},
        {"wrapped text", [](CommonArea* a) { ShowTextStringDataRegardingMaximumLrecl(a, 2, "A\x7F" "B\n", 4); },
         "|>   A.B.\n"},
    };
    RunCases(cases, 1208);
}

TEST(FieldWriters, UnknownAttributeReport) {
    Capture capture;
    // A value the display does not know is written as a star box with the value as "0x" and 8 hex
    // digits. The call also sets the area's UnknownAttributeFlag to 1 and writes Msg3101, with the
    // label and value, to the error file.
    ShowUnknownAttribute(capture.Area(), "ZKOPEN - ZKOO_...", 0x200000);
    EXPECT_EQ(capture.Text(), UnknownBox("ZKOPEN - ZKOO_...", "0x00200000"));
    EXPECT_EQ(capture.Area()->UnknownAttributeFlag, 1);
    EXPECT_NE(capture.Messages().find("Msg3101"), std::string::npos) << capture.Messages();
    EXPECT_NE(capture.Messages().find("Unknown API attribute : ZKOPEN - ZKOO_... value 0x00200000"),
              std::string::npos)
        << capture.Messages();
}

TEST(FieldWriters, GetInputRule) {
    struct Case {
        std::int32_t function;
        std::int32_t reason;
        std::int32_t compCode;
        bool pending;
    };
    // Pending holds for functions 10 and 11 with reason 1, and for function 10 with reason 2 only
    // when the completion code is 2. Function 11 with reason 2, function 9 and all zeros are not
    // pending.
    const Case cases[] = {
        {10, 1, 0, true},  {11, 1, 0, true},  {10, 2, 2, true},  {10, 2, 0, false},
        {10, 2, 1, false}, {11, 2, 2, false}, {9, 1, 0, false},  {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        // A fresh area for each case, so only the call state set here decides the result.
        Capture capture;
        capture.SetCall(c.function, c.reason, c.compCode);
        EXPECT_EQ(GetInputPending(capture.Area()), c.pending) << c.function << "/" << c.reason << "/" << c.compCode;
    }
}

}  // namespace
