// Hexadecimal dumps: title, rows, folding of repeated rows, the character
// column by the display CCSID, the parsed-display form, variable-length
// strings, and the code range map they read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DumpTestSupport.h"
#include "aextCommon.h"
#include "aextPutTraceData.h"
#include "jwtest.h"
#include "zkExit.h"

using dumptest::Dump;
using dumptest::DumpSettings;
using dumptest::Lines;
using dumptest::Pad45;
using dumptest::PointerText;

namespace {

// Row layout: an 8-digit hexadecimal offset and a colon, four groups of four bytes separated by
// blanks, two blanks, then the characters in brackets.
const std::string Alphabet16 = "ABCDEFGHIJKLMNOP";
const std::string AlphabetRow = "00000000:41424344 45464748 494A4B4C 4D4E4F50  [ABCDEFGHIJKLMNOP]";
// Zero bytes are not printable and show as dots in the character column.
const std::string ZeroRowTail = ":00000000 00000000 00000000 00000000  [................]";

std::string ZeroRow(const char* offset) {
    return offset + ZeroRowTail;
}

// The title states the length twice, in decimal and after "x" in hexadecimal (for example
// "16=x10"), followed by the address of the data.
std::string Title(const char* label, const std::string& bytes, const char* lengths) {
    return std::string(label) + ":(" + lengths + " bytes, Address " + PointerText(bytes.data()) + ")";
}

TEST(HexDump, RowsFoldsAndTitleByLength) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* lengths;  // as the title states them
        std::vector<std::string> rows;
    };
    // A run of rows equal to the row before them becomes one "same as above" line over their
    // range, but the last row is always printed. With 32 zeros the second row is last, so nothing
    // folds; with 48 zeros row x10 folds and x20 is printed; with 33 zeros row x10 folds because a
    // partial row follows. A short row's hex part is padded to 45 characters. With CCSID 0, only
    // x20 to x7E show as characters.
    const Case cases[] = {
        {"empty", "", "0=x0", {}},
        {"one byte", "A", "1=x1", {Pad45("00000000:41") + " [A]"}},
        {"15 bytes", Alphabet16.substr(0, 15), "15=xF",
         {Pad45("00000000:41424344 45464748 494A4B4C 4D4E4F") + " [ABCDEFGHIJKLMNO]"}},
        {"16 bytes", Alphabet16, "16=x10", {AlphabetRow}},
        {"17 bytes", Alphabet16 + "Q", "17=x11", {AlphabetRow, Pad45("00000010:51") + " [Q]"}},
        {"20 bytes", Alphabet16 + "QRST", "20=x14", {AlphabetRow, Pad45("00000010:51525354") + " [QRST]"}},
        {"32 zeros: the last row is never folded", std::string(32, '\0'), "32=x20",
         {ZeroRow("00000000"), ZeroRow("00000010")}},
        {"48 zeros", std::string(48, '\0'), "48=x30",
         {ZeroRow("00000000"), "00000010-0000001F same as above", ZeroRow("00000020")}},
        {"64 zeros", std::string(64, '\0'), "64=x40",
         {ZeroRow("00000000"), "00000010-0000002F same as above", ZeroRow("00000030")}},
        {"33 zeros: a fold before a partial last row", std::string(33, '\0'), "33=x21",
         {ZeroRow("00000000"), "00000010-0000001F same as above", Pad45("00000020:00") + " [.]"}},
        {"two runs", std::string(48, 'A') + std::string(48, 'B'), "96=x60",
         {"00000000:41414141 41414141 41414141 41414141  [AAAAAAAAAAAAAAAA]",
          "00000010-0000002F same as above",
          "00000030:42424242 42424242 42424242 42424242  [BBBBBBBBBBBBBBBB]",
          "00000040-0000004F same as above",
          "00000050:42424242 42424242 42424242 42424242  [BBBBBBBBBBBBBBBB]"}},
        {"bytes outside the default shape", std::string("\x00\x1F\x20\x7E\x7F\x80\xFF\x0A", 8), "8=x8",
         {Pad45("00000000:001F207E 7F80FF0A") + " [.. ~....]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines{Title("Buffer", c.bytes, c.lengths)};
        lines.insert(lines.end(), c.rows.begin(), c.rows.end());
        // Default settings: CCSID 0, character image on, mode 0.
        EXPECT_EQ(Dump(c.bytes, "Buffer", 0), Lines(lines));
    }
}

// With null data, PutHexData returns 0 and writes only the title with the stated length. A shown
// length of 0 also writes just the title. A length of -1 is stated as unsigned and writes no rows.
// An empty or null label writes rows with no title.
TEST(HexDump, TitleOnlyWithoutDataAndNoTitleWithoutLabel) {
    jwtest::CaptureArea capture;
    CommonArea* area = capture.Area();
    EXPECT_EQ(PutHexData(area, "Buffer", nullptr, 16, 0), 0);
    std::string bytes = Alphabet16;
    PutHexDataLen(area, "Shown", bytes.data(), 0, 0, 300);
    PutHexData(area, "Negative", bytes.data(), -1, 0);
    PutHexData(area, "", bytes.data(), 16, 0);
    PutHexData(area, nullptr, bytes.data(), 16, 0);
    EXPECT_EQ(capture.Text(), Lines({
                                  "Buffer:(16=x10 bytes, Address " + PointerText(nullptr) + ")",
                                  "Shown:(300=x12C bytes, Address " + PointerText(bytes.data()) + ")",
                                  "Negative:(4294967295=xFFFFFFFF bytes, Address " + PointerText(bytes.data()) + ")",
                                  AlphabetRow,
                                  AlphabetRow,
                              }));
}

// The fourth argument is the number of bytes shown and the last is the length the title states: 17
// of the 20 bytes appear, under a title of 500.
TEST(HexDump, ShownLengthBelowTheStatedLength) {
    jwtest::CaptureArea capture;
    std::string bytes = Alphabet16 + "QRST";
    PutHexDataLen(capture.Area(), "Buffer", bytes.data(), 17, 0, 500);
    EXPECT_EQ(capture.Text(), Lines({"Buffer:(500=x1F4 bytes, Address " + PointerText(bytes.data()) + ")",
                                     AlphabetRow, Pad45("00000010:51") + " [Q]"}));
}

// Rows of a dump of which only the first bytes are held: the same as the
// rows of the bytes filled up with zeros, whatever the lengths, and never
// reading past the bytes held.
TEST(HexDump, ZeroTailRowsAreTheRowsOfTheZeroFilledBytes) {
    struct Case {
        std::int32_t Held;
        std::int32_t Length;
    };
    // The cases put Held at 0, at a row boundary, in the middle of a row, and just before or after
    // fold boundaries, against lengths that end on and off a row boundary.
    const Case cases[] = {{0, 1},   {0, 40},  {3, 3},   {16, 16},  {16, 40},  {20, 48},  {31, 64},
                          {32, 65}, {33, 95}, {40, 97}, {47, 160}, {48, 161}, {100, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Held) + " of " + std::to_string(c.Length));
        std::vector<unsigned char> filled(static_cast<std::size_t>(c.Length), 0);
        for (std::int32_t i = 0; i < c.Held; ++i) {
            // Every third held byte is zero, so the held part contains zeros of its own without
            // forming rows of all zeros.
            filled[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i % 3 == 0 ? 0 : 'A' + i % 26);
        }
        // The held bytes get their own allocation of exactly Held bytes, so any read beyond them
        // leaves that storage.
        std::vector<unsigned char> held(filled.begin(), filled.begin() + c.Held);
        jwtest::CaptureArea whole;
        PutHexData(whole.Area(), "", filled.data(), c.Length, 0);
        jwtest::CaptureArea tail;
        // An empty vector's data() may be null, so the zero-filled buffer's pointer stands in when
        // Held is 0.
        PutHexDataZeroTail(tail.Area(), held.empty() ? filled.data() : held.data(), c.Held, c.Length);
        EXPECT_EQ(tail.Text(), whole.Text());
    }
    // The largest message of zeros costs a few rows.
    jwtest::CaptureArea large;
    // 104857600 is x6400000, so the last row starts at x63FFFF0. Rows x20 to x63FFFEF fold into
    // one line, and the fold stops before the last row, which is always printed.
    const unsigned char one[1] = {0x41};
    PutHexDataZeroTail(large.Area(), one, 1, 104857600);
    EXPECT_EQ(large.Text(), Lines({"00000000:41000000 00000000 00000000 00000000  [A...............]",
                                   ZeroRow("00000010"), "00000020-063FFFEF same as above", ZeroRow("063FFFF0")}));
    // The longest length: the step past its last row, a partial one, stays
    // in range.
    jwtest::CaptureArea longest;
    // INT32_MAX is x7FFFFFFF, so the last row starts at x7FFFFFF0 and holds 15 bytes. The next row
    // offset, x80000000, would be beyond INT32_MAX.
    PutHexDataZeroTail(longest.Area(), one, 1, INT32_MAX);
    EXPECT_EQ(longest.Text(), Lines({"00000000:41000000 00000000 00000000 00000000  [A...............]",
                                     ZeroRow("00000010"), "00000020-7FFFFFEF same as above",
                                     "7FFFFFF0:00000000 00000000 00000000 000000    [...............]"}));
}

// Mode 1 writes no title even when a label is given and puts the prefix before every row and fold
// line. In mode 0 with the image off, only the 45-character hex part is written.
TEST(HexDump, ParsedDisplayFormAndCharacterColumnSwitch) {
    const std::string prefix = "|>     ";
    const std::string bytes17 = Alphabet16 + "Q";
    DumpSettings noImage;
    noImage.ShowHexCharImage = 0;
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"mode 1 writes no title and prefixes rows and folds", Dump(std::string(48, '\0'), "Buffer", 1),
         {prefix + ZeroRow("00000000"), prefix + "00000010-0000001F same as above", prefix + ZeroRow("00000020")}},
        {"mode 1 shows characters even when the image is off", Dump(bytes17, "Buffer", 1, noImage),
         {prefix + AlphabetRow, prefix + Pad45("00000010:51") + " [Q]"}},
        {"mode 0 without image: rows of 45 characters", Dump(bytes17, "", 0, noImage),
         {"00000000:41424344 45464748 494A4B4C 4D4E4F50 ", Pad45("00000010:51")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, Lines(c.lines));
    }
}

// CCSID 819 also shows xA0 to xFF. An unlisted CCSID (37) falls back to x20 to x7E. For 932, a
// lead byte followed by a byte that is not a valid second byte shows both as dots. A character
// that starts at the end of a row closes that row with ">" and is shown whole at the start of the
// next row's column; if its next byte does not fit, the next row shows that byte by itself. A lead
// byte or unfinished sequence at the end of the data shows as dots.
TEST(HexDump, CharacterColumnFollowsTheDisplayCcsid) {
    const std::string fifteenA(15, 'A');
    struct Case {
        const char* name;
        std::int32_t ccsid;
        std::string bytes;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"819 upper half", 819, "A\xA0\xFF\x7F\x80", {Pad45("00000000:41A0FF7F 80") + " [A\xA0\xFF..]"}},
        {"37 is not listed: 0x20 to 0x7E only", 37, "A\xC1\x7F ", {Pad45("00000000:41C17F20") + " [A.. ]"}},
        {"932 double byte, bad second byte, single-byte katakana", 932, "\x82\xA0\x82 \xA5",
         {Pad45("00000000:82A08220 A5") + " [\x82\xA0..\xA5]"}},
        {"932 second byte in the low range", 932, "\x81\x40", {Pad45("00000000:8140") + " [\x81@]"}},
        {"932 character across rows", 932, fifteenA + "\x82\xA0" "B",
         {"00000000:41414141 41414141 41414141 41414182  [AAAAAAAAAAAAAAA>",
          Pad45("00000010:A042") + " [\x82\xA0" "B]"}},
        {"932 lead byte whose next row byte does not fit", 932, fifteenA + "\x82 ",
         {"00000000:41414141 41414141 41414141 41414182  [AAAAAAAAAAAAAAA>", Pad45("00000010:20") + " [.]"}},
        {"932 lead byte ends the data", 932, "A\x82", {Pad45("00000000:4182") + " [A.]"}},
        {"1208 three and two bytes, 0x7F shown", 1208, "\xE3\x81\x82\x7F\xC3\xA9",
         {Pad45("00000000:E381827F C3A9") + " [\xE3\x81\x82\x7F\xC3\xA9]"}},
        {"1208 character across rows", 1208, std::string(14, 'A') + "\xE3\x81\x82",
         {"00000000:41414141 41414141 41414141 4141E381  [AAAAAAAAAAAAAA>", Pad45("00000010:82") + " [\xE3\x81\x82]"}},
        {"1208 lead byte followed by ASCII", 1208, "\xE3" "A", {Pad45("00000000:E341") + " [..]"}},
        {"1208 unfinished character at the end", 1208, "\xE3\x81", {Pad45("00000000:E381") + " [..]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DumpSettings settings;
        settings.Ccsid = c.ccsid;
        EXPECT_EQ(Dump(c.bytes, "", 0, settings), Lines(c.rows));
    }
}

// Marks[shape][position][byte] is 1 where that byte is allowed at that position of the shape and 0
// where it is not. A 2 in the first cell of a position ends the shape, and a 2 in the first cell
// of a shape's first position ends the list of shapes. CCSIDs with no shapes of their own (37, 0)
// get only the default shape.
TEST(CodeRangeMap, ShapesOfTheDisplayCcsid) {
    struct Case {
        std::int32_t ccsid;
        int shapes;
    };
    const Case cases[] = {{932, 6}, {942, 8}, {1208, 3}, {819, 2}, {37, 1}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ccsid);
        jwtest::CaptureArea capture;
        CommonArea* area = capture.Area();
        area->ParmValue.ShowHexCharCcsid = c.ccsid;
        SetValueForCodeRangeCheck(area);
        const auto& marks = area->CodeRange.Marks;
        // The shape just after the last one carries the end mark, and the loop checks that no
        // earlier shape does.
        EXPECT_EQ(marks[c.shapes][0][0], 2);
        for (int s = 0; s < c.shapes; ++s) {
            EXPECT_NE(marks[s][0][0], 2) << "shape " << s;
        }
        if (c.shapes == 1) {
            // The default shape: 0x20 to 0x7E, one byte.
            EXPECT_EQ(marks[0][0][0x1F], 0);
            EXPECT_EQ(marks[0][0][0x20], 1);
            EXPECT_EQ(marks[0][0][0x7E], 1);
            EXPECT_EQ(marks[0][0][0x7F], 0);
            EXPECT_EQ(marks[0][1][0], 2);
        }
    }
    // 1208's third shape: three bytes, then the end mark.
    jwtest::CaptureArea capture;
    CommonArea* area = capture.Area();
    area->ParmValue.ShowHexCharCcsid = 1208;
    SetValueForCodeRangeCheck(area);
    // Shape 2 takes a lead byte from xE0 to xEF, then two bytes from x80 to xBF.
    const auto& shape = area->CodeRange.Marks[2];
    EXPECT_EQ(shape[0][0xDF], 0);
    EXPECT_EQ(shape[0][0xE0], 1);
    EXPECT_EQ(shape[0][0xEF], 1);
    EXPECT_EQ(shape[1][0x7F], 0);
    EXPECT_EQ(shape[1][0x80], 1);
    EXPECT_EQ(shape[2][0xBF], 1);
    EXPECT_EQ(shape[2][0xC0], 0);
    EXPECT_EQ(shape[3][0], 2);
}

// A structure holding a ZKCHARV at offset 16 and room for its data.
class CharvData : public ::testing::Test {
protected:
    // The ZKCHARV descriptor sits at byte 16 of structure_, and data addressed by offset starts at
    // byte 64, with 600 bytes of room after it.
    static constexpr std::size_t CharvOffset = 16;
    static constexpr std::size_t DataOffset = 64;

    // Offsets are counted from the start of structure_, which Run and the cases pass as the base.
    // Every descriptor is given CCSID 1208.
    void SetCharv(const void* pointer, ZkInt offset, ZkInt bufSize, ZkInt length) {
        unsigned char* charv = structure_ + CharvOffset;
        ZkSetPointer(charv, ZkCharv::VSPtr, pointer);
        ZkSetInt32(charv, ZkCharv::VSOffset, offset);
        ZkSetInt32(charv, ZkCharv::VSBufSize, bufSize);
        ZkSetInt32(charv, ZkCharv::VSLength, length);
        ZkSetInt32(charv, ZkCharv::VSCCSID, 1208);
    }
    // The limit is set before the dump, and the result is the whole captured text, title included.
    std::string Run(const char* label, std::int32_t maxLen) {
        area_->ParmValue.ShowMaxLenCharv = maxLen;
        PutHexCharvData(area_, label, structure_ + CharvOffset, structure_);
        return capture_.Text();
    }

    jwtest::CaptureArea capture_;
    // This initialiser depends on capture_ being declared, and so constructed, before area_.
    CommonArea* area_ = capture_.Area();
    unsigned char structure_[DataOffset + 600] = {};
};

TEST_F(CharvData, LongStringIsCutAtShowMaxLenCharv) {
    unsigned char* data = structure_ + DataOffset;
    // The values cycle through x21 to x7E, so every byte is printable.
    for (int i = 0; i < 500; ++i) {
        data[i] = static_cast<unsigned char>(0x21 + i % 94);
    }
    // The pointer is null, so the data is found at offset 64 from the structure. A limit of 100
    // gives six full rows and one row of 4 bytes at x60, whose first value is x21 + 96 % 94 = x23.
    // Title, seven rows and the note make the nine lines.
    SetCharv(nullptr, static_cast<ZkInt>(DataOffset), 0, 500);
    std::vector<std::string> lines = jwtest::SplitLines(Run("Variable-ObjectString", 100));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Variable-ObjectString:(500=x1F4 bytes, Address " + PointerText(data) + ")");
    EXPECT_EQ(lines[1], "00000000:21222324 25262728 292A2B2C 2D2E2F30  [!\"#$%&'()*+,-./0]");
    EXPECT_EQ(lines[7], Pad45("00000060:23242526") + " [#$%&]");
    EXPECT_EQ(lines[8], "  (Shown only leading 100 byte(s) ...)");
}

TEST_F(CharvData, LengthAndAddressOfTheString) {
    const char text[] = "ab";
    struct Case {
        const char* name;
        const void* pointer;
        ZkInt offset;
        ZkInt bufSize;
        ZkInt length;
        std::int32_t maxLen;
        std::vector<std::string> lines;
    };
    // A limit of -1 dumps the whole string. A length of -1 takes the text up to and including its
    // zero byte (3), unless a buffer size is given, which is then used (2). With a limit of 0,
    // only the title and the note are written. With no pointer and no offset, or with a negative
    // offset, the title states 0 bytes.
    const Case cases[] = {
        {"pointer, length up to the zero", text, 0, 0, -1, -1,
         {"Variable-SubName:(3=x3 bytes, Address " + PointerText(text) + ")", Pad45("00000000:616200") + " [ab.]"}},
        {"buffer size wins over length", text, 0, 2, -1, -1,
         {"Variable-SubName:(2=x2 bytes, Address " + PointerText(text) + ")", Pad45("00000000:6162") + " [ab]"}},
        {"length equal to the limit is dumped whole", text, 0, 0, 2, 2,
         {"Variable-SubName:(2=x2 bytes, Address " + PointerText(text) + ")", Pad45("00000000:6162") + " [ab]"}},
        {"limit 0", text, 0, 0, 2, 0,
         {"Variable-SubName:(2=x2 bytes, Address " + PointerText(text) + ")",
          "  (Shown only leading 0 byte(s) ...)"}},
        {"no pointer and no offset", nullptr, 0, 10, 10, -1,
         {"Variable-SubName:(0=x0 bytes, Address " + PointerText(nullptr) + ")"}},
        // An offset below 0 would lie before the structure: no data.
        {"negative offset", nullptr, -8, 10, 10, -1,
         {"Variable-SubName:(0=x0 bytes, Address " + PointerText(nullptr) + ")"}},
        // Beyond 1,048,576 bytes nothing is read: the title states the
        // length as passed.
        {"buffer size above the limit", text, 0, 1048577, -1, -1,
         {"Variable-SubName:(1048577=x100001 bytes, Address " + PointerText(text) + ")"}},
        {"length far above the limit", text, 0, 0, 0x7FFFFFFF, 16,
         {"Variable-SubName:(2147483647=x7FFFFFFF bytes, Address " + PointerText(text) + ")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jwtest::CaptureArea capture;
        CommonArea* area = capture.Area();
        area->ParmValue.ShowMaxLenCharv = c.maxLen;
        SetCharv(c.pointer, c.offset, c.bufSize, c.length);
        PutHexCharvData(area, "Variable-SubName", structure_ + CharvOffset, structure_);
        EXPECT_EQ(capture.Text(), Lines(c.lines));
    }
}

// A string of exactly the limit's length is read whole.
TEST_F(CharvData, StringAtTheLimitIsDumped) {
    // 1048576 is x100000 bytes, or 65536 equal rows. That gives the title, the first row, one fold
    // line and the last row at xFFFF0: four lines.
    std::vector<unsigned char> large(1048576, 'v');
    SetCharv(large.data(), 0, 0, 1048576);
    const std::vector<std::string> lines = jwtest::SplitLines(Run("Variable-ObjectString", -1));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Variable-ObjectString:(1048576=x100000 bytes, Address " + PointerText(large.data()) + ")");
    EXPECT_EQ(lines[3].rfind("000FFFF0:76767676", 0), 0u);
}

// Once FatalErrorFlag is set, PutHexData returns -1 and writes nothing, not even the title.
TEST(HexDump, NothingAfterAFailedWrite) {
    jwtest::CaptureArea capture;
    CommonArea* area = capture.Area();
    area->FatalErrorFlag = 1;
    std::string bytes(64, 'x');
    EXPECT_EQ(PutHexData(area, "Buffer", bytes.data(), 64, 0), -1);
    EXPECT_EQ(capture.Text(), "");
}

}  // namespace
