// Rebuilding dumps: rows, folded rows, short dumps, the bounds of a trace
// that cannot be trusted, the round trip from the trace writer's dump to
// the rebuilt bytes, the displays chosen by label, variable strings, the
// exit's own lines and long lines, and the queue handle list.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ReformatTestSupport.h"
#include "StructureImage.h"
#include "aextCommon.h"
#include "aextReformat.h"
#include "aextShowParsed.h"
#include "aextZkImage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using rftest::Lines;

using jwtest::Contains;

// The parsed display that the formatter writes for an image, with the
// utility's settings, in a trace written by a machine of the native
// Encoding given (0: this one).
template <typename Show>
std::string DisplayOf(Show show, std::int32_t writer = 0) {
    jwtest::CaptureArea capture;
    CommonArea* area = capture.Area();
    area->ExitKind = ExitKindReformat;
    area->LayoutHostEncoding = writer;
    show(area);
    return capture.Text();
}

TEST(ReformatRows, FoldedRowsRepeatTheRowBeforeAndLowerCaseDigitsRead) {
    std::int64_t status = 0;
    Bytes bytes = rftest::Rebuild(Lines({"X:(69=x45 bytes, Address 0x0)",
                                         "00000000:00000000 00000000 00000000 00000000  [................]",
                                         "00000010:0102abcd 00000000 00000000 000000ff  [................]",
                                         "00000020-0000003F same as above",
                                         "00000040:41424344 45                          [ABCDE]"}),
                                  &status);
    ASSERT_EQ(status, 69);
    Bytes expected(69, 0);
    for (int row = 1; row <= 3; ++row) {
        expected[row * 16 + 0] = 0x01;
        expected[row * 16 + 1] = 0x02;
        expected[row * 16 + 2] = 0xAB;
        expected[row * 16 + 3] = 0xCD;
        expected[row * 16 + 15] = 0xFF;
    }
    expected[64] = 'A';
    expected[65] = 'B';
    expected[66] = 'C';
    expected[67] = 'D';
    expected[68] = 'E';
    EXPECT_EQ(bytes, expected);
}

TEST(ReformatRows, FoldedRowsNeverReadBeforeTheBufferNorWritePastTheLength) {
    std::int64_t status = 0;
    Bytes first = rftest::Rebuild(Lines({"X:(32=x20 bytes, Address 0x0)", "00000000-000000FF same as above",
                                         "00000100:01"}),
                                  &status);
    EXPECT_EQ(status, -1);  // a same-as-above row with no row before it is out of place
    rftest::Rebuild(Lines({"X:(20=x14 bytes, Address 0x0)", "00000000:11111111 11111111 11111111 11111111",
                           "00000010-FFFFFFF0 same as above"}),
                    &status);
    EXPECT_EQ(status, -1);  // a same-as-above row past the end is out of place
}

TEST(ReformatRows, ShortDumpIsZeroFilledAndItsNoteDropped) {
    Bytes data(40, 0x42);
    std::string trace = rftest::Profile() +
                        Lines({"-", "<ZKPUT", "(BEFORE", "Buffer:(40=x28 bytes, Address 0x0)",
                               "00000000:42424242 42424242 42424242 42424242  [BBBBBBBBBBBBBBBB]",
                               "  (Shown only leading 16 byte(s) ...)", "Hconn:0x01000001"});
    rftest::LoopRun run(trace);
    Bytes expected(40, 0);
    std::memset(expected.data(), 0x42, 16);
    EXPECT_EQ(run.Output(), rftest::Profile() + Lines({"-", "<ZKPUT", "(BEFORE", "Buffer:(40=x28 bytes, Address 0x0)"}) +
                                rftest::RowsOf(expected) + "Hconn:0x01000001\n");
    EXPECT_FALSE(Contains(run.Output(), "Shown only"));
}

// Each bad title or row is refused with message 2006 naming its line.
TEST(ReformatRows, BadTitlesAndRowsAreRefusedWithTheirLineNumbers) {
    struct Case {
        std::string Text;
        std::string Message;
    };
    const std::string row = "00000000:41424344  [ABCD]";
    const std::vector<Case> cases = {
        {Lines({"NoSeparator(4=x4)", row}), "Line 1, Data \"NoSeparator(4=x4)\""},
        {Lines({"X: 4=x4 bytes", row}), "Line 1, Data \"X: 4=x4 bytes\""},
        {Lines({"X:(4 bytes)", row}), "Line 1, Data \"X:(4 bytes)\""},
        {Lines({"Buffer:(104857601=x6400001 bytes)", row}), "Line 1, Data \"Buffer:(104857601=x6400001 bytes)\""},
        {Lines({"X:(40=x28 bytes)", row, "garbage row"}), "Line 3, Data \"garbage row\""},
    };
    for (const Case& c : cases) {
        std::int64_t status = 0;
        std::string printed;
        rftest::Rebuild(c.Text, &status, &printed);
        EXPECT_EQ(status, -1) << c.Text;
        EXPECT_EQ(printed, "Invalid record in input file.  (File dump.txt, " + c.Message + ")\n") << c.Text;
    }
    // The largest message itself is taken.
    std::int64_t status = 0;
    rftest::Rebuild(Lines({"Buffer:(104857600=x6400000 bytes)", "00000000:41", " note"}), &status);
    EXPECT_EQ(status, 104857600);
}

// Each row begins where the rows before it end (the first at 0, after a
// same-as-above row right after its last offset, which ends the whole rows
// it repeats), and a row follows every same-as-above row (the last row,
// of the dump or of the part shown before a note, is never folded); one
// that does not is refused with message 2006 naming its line. A trace cut
// in a same-as-above row's last offset is still a cut trace.
TEST(ReformatRows, RowsOutOfPlaceAreRefusedWithTheirLineNumbers) {
    const std::string title = "X:(48=x30 bytes)";
    const std::string row0 = "00000000:41424344 41424344 41424344 41424344";
    const std::string row10 = "00000010:45464748 45464748 45464748 45464748";
    const std::string row20 = "00000020:494A4B4C 494A4B4C 494A4B4C 494A4B4C";
    struct Case {
        std::string What;
        std::vector<std::string> Lines;
        std::size_t Bad;  // from 1
    };
    const std::vector<Case> cases = {
        {"a same-as-above row with no row before it", {title, "00000000-0000001F same as above", row20}, 2},
        {"a row after a short row", {title, "00000000:41424344", row10, row20}, 3},
        {"a same-as-above row whose range ends inside a row",
         {title, row0, "00000010-00000017 same as above", row20},
         3},
        {"a same-as-above row whose last offset is not hexadecimal",
         {title, row0, "00000010-0000001G same as above", row20},
         3},
        {"a row whose offset is not hexadecimal", {title, row0, "0000 010:45464748", row20}, 3},
        {"a same-as-above row over the last row", {title, row0, "00000010-0000002F same as above", row20}, 3},
        {"a same-as-above row over a last row of 8 bytes",
         {"X:(40=x28 bytes)", row0, "00000010-0000002F same as above", "00000020:494A4B4C 494A4B4C"},
         3},
        {"a same-as-above row past the end", {title, row0, row10, "00000020-0000003F same as above"}, 4},
        {"a same-as-above row that a note follows",
         {"X:(64=x40 bytes)", row0, "00000010-0000001F same as above", "  (Shown only leading 32 byte(s) ...)"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::int64_t status = 0;
        std::string printed;
        std::string text;
        for (const std::string& line : c.Lines) {
            text += line + "\n";
        }
        rftest::Rebuild(text, &status, &printed);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(printed, "Invalid record in input file.  (File dump.txt, Line " + std::to_string(c.Bad) +
                               ", Data \"" + c.Lines[c.Bad - 1] + "\")\n");
    }
    std::int64_t status = 0;
    std::string printed;
    rftest::Rebuild(Lines({title, row0}) + "00000010-0000", &status, &printed);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(Contains(printed, "Operation : read (2)")) << printed;
}

// A title may state at most what the exits write for its label: a
// structure its longest layout, an array what the exit's counts allow, a
// variable string its limit, message data and channel flow pieces the
// largest message. One byte more is a bad dump, refused before anything is
// allocated for it.
TEST(ReformatRows, EachLabelStatesAtMostWhatTheExitsWriteForIt) {
    struct Case {
        std::string Title;  // up to the length
        std::int64_t Bound;
    };
    std::vector<Case> cases;
    for (const rftest::LabelBound& row : rftest::LabelBounds()) {
        cases.push_back({row.Label, row.Bound});
    }
    // The channel exit's labels, after "AgentBuffer-".
    cases.insert(cases.end(), {
        {"AgentBuffer-MD   offset 0-363(=x0-x16B)", 364},
        {"AgentBuffer-MDE  offset 0-71(=x0-x47)", 72},
        {"AgentBuffer-XQH  offset 0-103(=x0-x67)", 428},
        {"XQ", 428},
        {"AgentBuffer-RFH  offset 0-35(=x0-x23)", 104857600},
        {"AgentBuffer- offset 0-7(=x0-x7)", 104857600},
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        const std::string atBound = c.Title + ":(" + std::to_string(c.Bound) + "=x0 bytes, Address 0x0)";
        std::int64_t status = 0;
        rftest::Rebuild(Lines({atBound, "00000000:41", " note"}), &status);
        EXPECT_EQ(status, c.Bound);
        const std::string beyond = c.Title + ":(" + std::to_string(c.Bound + 1) + "=x0 bytes, Address 0x0)";
        std::string printed;
        rftest::Rebuild(Lines({beyond, "00000000:41", " note"}), &status, &printed);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(printed, "Invalid record in input file.  (File dump.txt, Line 1, Data \"" + beyond + "\")\n");
    }
}

TEST(ReformatRows, InputEndingInsideADumpStopsTheLoop) {
    std::string prefix = rftest::Profile() + Lines({"-", "<ZKOPEN", "(BEFORE"});
    rftest::LoopRun rows(prefix + Lines({"X:(40=x28 bytes)", "00000000:41424344 41424344 41424344 41424344"}));
    EXPECT_TRUE(Contains(rows.Printed(), "Operation : read (2)")) << rows.Printed();
    Bytes od(ZkOd::RecsPresent.Offset32 + 4, 0x20);
    rftest::LoopRun variables(prefix + rftest::DumpOf("OD", od));
    EXPECT_TRUE(Contains(variables.Printed(), "Operation : read (1)")) << variables.Printed();
}

// The exits write a title that states no bytes alone (a null or empty
// structure): before a row it is a bad dump, named by its line, which ends
// the loop; what came before it stays written.
TEST(ReformatRows, TitlesStatingNoBytesBeforeARowAreBadDumps) {
    std::string prefix = rftest::Profile() + Lines({"-", "<ZKOPEN", "(BEFORE"});
    Bytes od(ZkOd::RecsPresent.Offset32 + 4, 0x20);
    rftest::LoopRun empty(prefix + Lines({"X:(0=x0 bytes)", "00000000:41", "Hconn:0x1"}));
    EXPECT_EQ(empty.Printed(), "Invalid record in input file.  (File trace.txt, Line 13, Data \"X:(0=x0 bytes)\")\n");
    EXPECT_EQ(empty.Output(), prefix + "X:(0=x0 bytes)\n");
    // So is a variable string's title; alone it is a string without data.
    const std::string zeroString = "Variable-ObjectString:(0=x0 bytes)";
    rftest::LoopRun string(prefix + rftest::DumpOf("OD", od) + Lines({zeroString, "00000000:41", "Hobj:0x1"}));
    const std::string stringLine = std::to_string(jwtest::SplitLines(prefix + rftest::DumpOf("OD", od)).size() + 1);
    EXPECT_EQ(string.Printed(),
              "Invalid record in input file.  (File trace.txt, Line " + stringLine + ", Data \"" + zeroString + "\")\n");
    rftest::LoopRun alone(prefix + rftest::DumpOf("OD", od) + Lines({zeroString, "Hobj:0x1"}));
    EXPECT_FALSE(Contains(alone.Printed(), "Invalid record")) << alone.Printed();
    EXPECT_TRUE(Contains(alone.Output(), zeroString + "\n|> ")) << alone.Output();
}

// The trace writer's dump of any bytes, rebuilt, gives those bytes back,
// whatever display CCSIDs the writer and the utility use, with runs of
// zeros folded.
TEST(ReformatRoundTrip, RebuiltBytesEqualTheDumpedOnes) {
    std::mt19937 random(20261214);
    const std::int32_t ccsids[] = {0, 437, 819, 1208, 943, 500};
    for (std::size_t length = 0; length <= 80; ++length) {
        for (int variant = 0; variant < 4; ++variant) {
            Bytes bytes(length);
            for (std::size_t i = 0; i < length; ++i) {
                bytes[i] = static_cast<std::uint8_t>(random());
            }
            if (variant == 1 && length > 8) {
                std::fill(bytes.begin() + 4, bytes.end() - 1, 0);  // folded zero rows
            } else if (variant == 2) {
                std::fill(bytes.begin(), bytes.end(), 0);
            }
            const std::int32_t writer = ccsids[random() % 6];
            const std::int32_t reader = ccsids[random() % 6];
            std::string dump = rftest::DumpOf("Buffer", bytes, writer);
            std::int64_t status = 0;
            if (length == 0) {
                continue;
            }
            Bytes rebuilt = rftest::Rebuild(dump, &status);
            ASSERT_EQ(status, static_cast<std::int64_t>(length)) << dump;
            ASSERT_EQ(rebuilt, bytes) << dump;
            // And the utility writes the rows again in its own CCSID.
            std::string trace = rftest::Profile() + Lines({"-", "<ZKPUT", "(BEFORE"}) + dump + "Hconn:0x1\n";
            rftest::LoopRun run(trace, reader);
            ASSERT_EQ(run.Output(), rftest::Profile() + Lines({"-", "<ZKPUT", "(BEFORE"}) +
                                        dump.substr(0, dump.find('\n') + 1) + rftest::RowsOf(bytes, reader) +
                                        "Hconn:0x1\n")
                << dump;
        }
    }
}

std::uint32_t Swap(std::uint32_t value) {
    return ZkReverse32(value);
}

// A message descriptor image in the byte order given: its Version, then
// Encoding 273 or 546 and a CCSID.
Bytes MessageDescriptor(bool bigEndian) {
    Bytes md(ZkMd::Format.Offset32 + 8 + 24, 0);
    auto put = [&](std::size_t offset, std::uint32_t value) {
        std::uint32_t ordered = (ZkBuildEncoding == ZkNativeEncodingBigEndian) == bigEndian ? value : Swap(value);
        std::memcpy(md.data() + offset, &ordered, 4);
    };
    std::memcpy(md.data(), "MD  ", 4);
    put(4, 1);
    put(8, 8);     // Report
    put(12, 1);    // MsgType
    put(16, 100);  // Expiry
    put(ZkMd::Encoding.Offset32, bigEndian ? 273 : 546);
    put(28, 819);
    std::memcpy(md.data() + ZkMd::Format.Offset32, "ZKSTR   ", 8);
    return md;
}

// A trace of either byte order: the descriptor is shown as its Version
// says, the same as the formatter shows the original image on the machine
// that wrote it, whose own Encoding is named native.
TEST(ReformatByteOrder, DescriptorsOfEitherOrderAreShownAsTheirVersionSays) {
    for (bool bigEndian : {false, true}) {
        Bytes md = MessageDescriptor(bigEndian);
        std::string prefix = rftest::Profile() + Lines({"-", "<ZKPUT", "(BEFORE"});
        rftest::LoopRun run(prefix + rftest::DumpOf("MD", md) + "Hconn:0x1\n");
        const std::int32_t writer = bigEndian ? 273 : 546;
        std::string display =
            DisplayOf([&](CommonArea* area) { ShowParsedZkmd(area, md.data(), md.size()); }, writer);
        EXPECT_TRUE(Contains(display, "|> Encoding                 : " + std::to_string(writer) + " (Native encoding) "))
            << display;
        EXPECT_EQ(run.Output(), prefix + rftest::DumpOf("MD", md) + display + "Hconn:0x1\n");
        EXPECT_EQ(run.Context()->SavedEncoding, bigEndian ? 273 : 546);
        EXPECT_EQ(std::string(run.Context()->SavedFormat, 8), "ZKSTR   ");
    }
}

// A trace of this build's word width written by a machine of either byte
// order, without the exit's parsed display: the descriptors and options,
// read as their Version says, are rebuilt and shown as the formatter shows
// the original images, variable string and handle list included, and no
// line of the record is lost to the reading of variable strings.
TEST(ReformatByteOrder, RecordsOfEitherOrderAreRebuiltAndShown) {
    const bool wide = ReformatWordWidth == 64;
    for (bool bigEndian : {false, true}) {
        formattertest::StructureImage od(ZkOd::ResolvedType.End(wide) + (wide ? 4 : 0), bigEndian, wide);
        od.Raw(ZkOd::StrucId, "OD  ");
        od.Int(ZkOd::Version, 4);
        od.Int(ZkOd::ObjectType, 8);
        od.Chars(ZkOd::ObjectName, "SPORTS");
        od.Charv(ZkOd::ObjectString, 0x1000, 0, 0, 9, 1208);
        formattertest::StructureImage md(364, bigEndian, wide);
        md.Raw(ZkMd::StrucId, "MD  ");
        md.Int(ZkMd::Version, 2);
        md.Int(ZkMd::Encoding, bigEndian ? 273 : 546);
        md.Int(ZkMd::CodedCharSetId, 1208);
        md.Chars(ZkMd::Format, "ZKSTR");
        formattertest::StructureImage pmo(wide ? 184 : 176, bigEndian, wide);
        pmo.Raw(ZkPmo::StrucId, "PMO ");
        pmo.Int(ZkPmo::Version, 3);
        pmo.Int(ZkPmo::Options, 0x2004);
        formattertest::StructureImage gmo(112, bigEndian, wide);
        gmo.Raw(ZkGmo::StrucId, "GMO ");
        gmo.Int(ZkGmo::Version, 4);
        gmo.Int(ZkGmo::Options, 1);
        gmo.Int(ZkGmo::WaitInterval, 1000);
        const std::string topic = "/football";
        const Bytes odBytes = od.Bytes(), mdBytes = md.Bytes(), pmoBytes = pmo.Bytes(), gmoBytes = gmo.Bytes();
        const std::string variable = rftest::DumpOf("Variable-ObjectString", Bytes(topic.begin(), topic.end())) +
                                     rftest::DumpOf("Variable-SelectionString", {}) +
                                     rftest::DumpOf("Variable-ResObjectString", {});
        const std::string opens = Lines({"-", "<ZKOPEN", "(BEFORE"}) + rftest::DumpOf("OD", odBytes) + variable +
                                  Lines({"-", "<ZKOPEN", "(AFTER", "CompCode:0"}) + rftest::DumpOf("OD", odBytes) +
                                  variable + Lines({"Hobj:0x00000301"});
        const std::string put = Lines({"-", "<ZKPUT", "(BEFORE", "Hobj:0x00000301"}) + rftest::DumpOf("MD", mdBytes) +
                                rftest::DumpOf("PMO", pmoBytes);
        const std::string get = Lines({"-", "<ZKGET", "(AFTER", "CompCode:0"}) + rftest::DumpOf("GMO", gmoBytes);
        rftest::LoopRun run(rftest::Profile() + opens + put + get + "-\n");

        std::string odShown = DisplayOf([&](CommonArea* area) {
            ShowParsedZkod(area, odBytes.data(), odBytes.size(), CharvValueAt(topic.data(), topic.size()),
                           CharvValueNone, CharvValueNone);
        });
        EXPECT_NE(odShown.find("/football"), std::string::npos) << odShown;
        std::string mdShown = DisplayOf([&](CommonArea* area) { ShowParsedZkmd(area, mdBytes.data(), mdBytes.size()); },
                                        bigEndian ? 273 : 546);
        EXPECT_NE(mdShown.find("|> CodedCharSetId           : 1208"), std::string::npos) << mdShown;
        std::string pmoShown =
            DisplayOf([&](CommonArea* area) { ShowParsedZkpmo(area, pmoBytes.data(), pmoBytes.size()); });
        std::string gmoShown = DisplayOf([&](CommonArea* area) {
            area->CurrentFunction = 10;
            area->CurrentExitReason = 2;
            ShowParsedZkgmo(area, gmoBytes.data(), gmoBytes.size(), 2, 0);
        });
        EXPECT_NE(gmoShown.find("|> WaitInterval             : 1000"), std::string::npos) << gmoShown;
        // Without the exit's parsed display the structure's display follows
        // its variable strings, before the record's next line.
        const std::string expected =
            rftest::Profile() + Lines({"-", "<ZKOPEN", "(BEFORE"}) + rftest::DumpOf("OD", odBytes) + variable +
            odShown + Lines({"-", "<ZKOPEN", "(AFTER", "CompCode:0"}) + rftest::DumpOf("OD", odBytes) + variable +
            odShown + Lines({"Hobj:0x00000301", "-", "<ZKPUT", "(BEFORE", "Hobj:0x00000301"}) +
            rftest::DumpOf("MD", mdBytes) + mdShown + rftest::DumpOf("PMO", pmoBytes) + pmoShown +
            Lines({"-", "<ZKGET", "(AFTER", "CompCode:0"}) + rftest::DumpOf("GMO", gmoBytes) + gmoShown + "-\n";
        EXPECT_EQ(run.Output(), expected) << (bigEndian ? "big-endian" : "little-endian");
        ASSERT_EQ(run.Area()->HandleListCount, 1);
        EXPECT_EQ(run.Area()->HandleList[0].Hobj, 0x301);
        EXPECT_STREQ(run.Area()->HandleList[0].ObjectName, "SPORTS");
        EXPECT_STREQ(run.Area()->HandleList[0].ResolvedName, "-- topic --");
    }
}

// 32-bit values as they lie in memory, one after the other.
Bytes IntBytes(const std::vector<std::uint32_t>& values) {
    Bytes bytes(values.size() * 4);
    if (!values.empty()) {
        std::memcpy(bytes.data(), values.data(), bytes.size());
    }
    return bytes;
}

std::vector<std::uint32_t> Reversed(std::vector<std::uint32_t> values) {
    for (std::uint32_t& value : values) {
        value = Swap(value);
    }
    return values;
}

// The selectors of an inquire or set carry no Version: the record is read
// in the other byte order when more of its selectors lie in a known range
// reversed than as they stand, those in none either way left aside, and its
// integer attributes with them; the after record of an inquire by the
// selectors it is shown with.
TEST(ReformatByteOrder, InquireAttributesFollowTheOrderOfTheirSelectors) {
    struct Case {
        const char* What;
        std::vector<std::uint32_t> Selectors;  // as the writing machine held them
        std::vector<std::uint32_t> IntAttrs;
        bool OtherOrder;  // written by a machine of the other byte order
        bool ShownReversed;
        const char* ShownLine;  // a line of the integer display
    };
    const Case cases[] = {
        {"this machine's", {20, 3, 2016, 13}, {1, 0, 4194304}, false, false, "Q_TYPE                   : local"},
        {"the other machine's", {20, 3, 2016, 13}, {1, 0, 4194304}, true, true, "MAX_MSG_LENGTH           : 4194304"},
        {"byte-string and group selectors", {7001, 8001, 9}, {1}, true, true, "INHIBIT_GET              : inhibited"},
        {"one selector in a known range as it stands", {9, 0x0D000000}, {1, 1}, true, false,
         "MAX_MSG_LENGTH           : 16777216"},
        {"a selector in no known range either way", {9, 5000}, {1}, true, true, "INHIBIT_GET              : inhibited"},
        {"selectors of a refused inquire", {2016, 20, 99999}, {1}, true, true, "Q_TYPE                   : local"},
        {"a minus one and a zero among them", {0xFFFFFFFF, 0, 20}, {1}, true, true, "Q_TYPE                   : local"},
        {"more known reversed than as they stand", {9, 20, 0x0D000000}, {1, 1}, true, true,
         "Q_TYPE                   : local"},
        {"none known either way", {0, 99999}, {}, true, false, ""},
        {"no selector", {}, {}, true, false, ""},
    };
    const std::string names = "SAMPLE.QUEUE" + std::string(36, ' ');
    const Bytes chars(names.begin(), names.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const Bytes selectors = IntBytes(c.OtherOrder ? Reversed(c.Selectors) : c.Selectors);
        const Bytes intAttrs = IntBytes(c.OtherOrder ? Reversed(c.IntAttrs) : c.IntAttrs);
        const auto count = static_cast<std::int32_t>(c.Selectors.size());
        const auto ints = static_cast<std::int32_t>(c.IntAttrs.size());
        const std::string counts = Lines({"IntAttrCount:" + std::to_string(ints), "CharAttrLength:48"});
        const std::string before = Lines({"-", "<ZKINQ", "(BEFORE", "SelectorCount:" + std::to_string(count)});
        const std::string after = Lines({"-", "<ZKINQ", "(AFTER", "CompCode:0"});
        rftest::LoopRun run(rftest::Profile() + before + rftest::DumpOf("Selectors", selectors) + counts + after +
                            rftest::DumpOf("IntAttrs", intAttrs) + rftest::DumpOf("CharAttrs", chars) + "-\n");

        // What the exit showed, or the arrays as they stand.
        const Bytes shownSelectors = c.ShownReversed ? IntBytes(c.Selectors) : selectors;
        const Bytes shownInts = c.ShownReversed ? IntBytes(c.IntAttrs) : intAttrs;
        const auto* selectorData = reinterpret_cast<const std::int32_t*>(shownSelectors.data());
        const auto* intData = reinterpret_cast<const std::int32_t*>(shownInts.data());
        const std::string named = DisplayOf([&](CommonArea* area) {
            ShowParsedZkinqZksetOptionsInt(area, 0, count, selectorData, 0, nullptr);
            ShowParsedZkinqZksetOptionsChar(area, 0, count, selectorData, 0, nullptr, 0, nullptr);
        });
        const std::string intShown = DisplayOf([&](CommonArea* area) {
            ShowParsedZkinqZksetOptionsInt(area, 0, count, selectorData, ints, intData);
        });
        const std::string charShown = DisplayOf([&](CommonArea* area) {
            ShowParsedZkinqZksetOptionsChar(area, 0, count, selectorData, ints, intData, 48,
                                            reinterpret_cast<const char*>(chars.data()));
        });
        EXPECT_TRUE(Contains(intShown, c.ShownLine)) << intShown;
        EXPECT_EQ(run.Output(), rftest::Profile() + before + rftest::DumpOf("Selectors", selectors) +
                                    (count != 0 ? named : "") + counts + after + rftest::DumpOf("IntAttrs", intAttrs) +
                                    (count != 0 ? intShown : "") + rftest::DumpOf("CharAttrs", chars) +
                                    (count != 0 ? charShown : "") + "-\n");
    }
}

// Response and put-message records carry no Version: they are read in the
// byte order of the descriptor or options that hold their count.
TEST(ReformatByteOrder, RecordsFollowTheOrderOfTheirStructure) {
    const bool wide = ReformatWordWidth == 64;
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const bool other = bigEndian != formattertest::HostIsBigEndian();
        formattertest::StructureImage od(ZkLengthOfVersion(ZkOd::Lengths, 2, wide), bigEndian, wide);
        od.Raw(ZkOd::StrucId, "OD  ");
        od.Int(ZkOd::Version, 2);
        od.Int(ZkOd::ObjectType, 1);
        od.Int(ZkOd::RecsPresent, 2);
        formattertest::StructureImage pmo(ZkLengthOfVersion(ZkPmo::Lengths, 2, wide), bigEndian, wide);
        pmo.Raw(ZkPmo::StrucId, "PMO ");
        pmo.Int(ZkPmo::Version, 2);
        pmo.Int(ZkPmo::RecsPresent, 2);
        pmo.Int(ZkPmo::PutMsgRecFields, 0x09);  // MsgId and Feedback
        // Two response records and two put-message records in that order.
        const std::vector<std::uint32_t> responses = {0, 0, 2, 2085};
        Bytes responseBytes = IntBytes(other ? Reversed(responses) : responses);
        Bytes putRecords(2 * 28, 0x41);
        for (std::size_t record = 0; record < 2; ++record) {
            const std::uint32_t feedback = record == 0 ? 256 : 258;
            const std::uint32_t stored = other ? Swap(feedback) : feedback;
            std::memcpy(putRecords.data() + record * 28 + 24, &stored, 4);
        }
        const std::string trace =
            Lines({"-", "<ZKPUT1", "(AFTER", "CompCode:0"}) + rftest::DumpOf("OD", od.Bytes()) + "Reason:0\n" +
            rftest::DumpOf("OD->RR", responseBytes) + rftest::DumpOf("PMO", pmo.Bytes()) +
            rftest::DumpOf("PMO->PMR", putRecords) + rftest::DumpOf("PMO->RR", responseBytes) + "-\n";
        rftest::LoopRun run(rftest::Profile() + trace);

        // As the exit of the writing machine showed them.
        const Bytes ownResponses = IntBytes(responses);
        Bytes ownPutRecords = putRecords;
        for (std::size_t record = 0; record < 2 && other; ++record) {
            std::uint32_t feedback;
            std::memcpy(&feedback, ownPutRecords.data() + record * 28 + 24, 4);
            feedback = Swap(feedback);
            std::memcpy(ownPutRecords.data() + record * 28 + 24, &feedback, 4);
        }
        const std::string rrShown = DisplayOf([&](CommonArea* area) {
            area->CurrentExitReason = 2;
            ShowParsedZkrr(area, ownResponses.data(), ownResponses.size(), 2);
        });
        const std::string pmrShown = DisplayOf(
            [&](CommonArea* area) { ShowParsedZkpmr(area, ownPutRecords.data(), ownPutRecords.size(), 2, 0x09); });
        EXPECT_TRUE(Contains(rrShown, "|> Reason                   : 2085 (")) << rrShown;
        EXPECT_TRUE(Contains(pmrShown, "|> Feedback                 : 258")) << pmrShown;
        EXPECT_TRUE(Contains(run.Output(), rftest::DumpOf("OD->RR", responseBytes) + rrShown)) << run.Output();
        EXPECT_TRUE(Contains(run.Output(), rftest::DumpOf("PMO->PMR", putRecords) + pmrShown)) << run.Output();
        EXPECT_TRUE(Contains(run.Output(), rftest::DumpOf("PMO->RR", responseBytes) + rrShown)) << run.Output();
    }
}

// The descriptors, the options and a transmission-queue header carry no
// Encoding: a real version is read in the order it shows, any other
// Version (0, negative, none either way) in the order the record told so
// far, else in the utility's own; each as the exit of the writing machine
// showed it, with no unknown value.
TEST(ReformatByteOrder, DescriptorsOfAnyVersionAreShownAsTheirWritersExitShowedThem) {
    using formattertest::StructureImage;
    const bool wide = ReformatWordWidth == 64;
    const bool hostBigEndian = formattertest::HostIsBigEndian();
    struct Structure {
        const char* Label;
        std::size_t Length;                                       // of the newest version
        std::function<void(StructureImage&, std::int32_t)> Fill;  // with the writer's native Encoding
        std::function<void(CommonArea*, const Bytes&)> Show;
        std::string Shown;  // a line that only the writer's byte order shows ("" for the Encoding line)
    };
    const Structure structures[] = {
        {"MD", 364, [](StructureImage& md, std::int32_t writer) { md.Int(ZkMd::Encoding, writer); },
         [](CommonArea* area, const Bytes& b) { ShowParsedZkmd(area, b.data(), b.size()); }, ""},
        {"OD", ZkLengthOfVersion(ZkOd::Lengths, 4, wide),
         [](StructureImage& od, std::int32_t) { od.Int(ZkOd::ObjectType, 1); },
         [](CommonArea* area, const Bytes& b) {
             ShowParsedZkod(area, b.data(), b.size(), CharvValueNone, CharvValueNone, CharvValueNone);
         },
         "|> ObjectType               : QUEUE\n"},
        {"GMO", 112, [](StructureImage& gmo, std::int32_t) { gmo.Int(ZkGmo::WaitInterval, 1000); },
         [](CommonArea* area, const Bytes& b) { ShowParsedZkgmo(area, b.data(), b.size(), 1, 0); },
         "|> WaitInterval             : 1000\n"},
        {"PMO", ZkLengthOfVersion(ZkPmo::Lengths, 3, wide),
         [](StructureImage& pmo, std::int32_t) { pmo.Int(ZkPmo::Timeout, 1000); },
         [](CommonArea* area, const Bytes& b) { ShowParsedZkpmo(area, b.data(), b.size()); },
         "|> Timeout                  : 1000\n"},
        {"XQH", ZkXqh::Length, [](StructureImage& xqh, std::int32_t) { xqh.Chars(ZkXqh::RemoteQName, "TARGET.Q"); },
         [](CommonArea* area, const Bytes& b) { ShowParsedZkxqh(area, b.data(), b.size()); },
         "|> RemoteQName              : TARGET.Q\n"},
    };
    struct Row {
        const char* What;
        std::int32_t Version;
        bool OtherWriter;  // written by a machine of the other byte order
        bool Told;         // after a descriptor of that machine in the record
    };
    const Row rows[] = {
        {"0", 0, false, false},
        {"-1", -1, false, false},
        {"the lowest integer", INT_MIN, false, false},
        {"256", 256, false, false},
        {"version 1", 1, false, false},
        {"version 1 of the other machine", 1, true, false},
        {"0 of the other machine after its descriptor", 0, true, true},
        {"the lowest integer of the other machine after its descriptor", INT_MIN, true, true},
    };
    for (const Structure& structure : structures) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(structure.Label) + " of version " + row.What);
            const bool writerBigEndian = row.OtherWriter != hostBigEndian;
            const std::int32_t writer = writerBigEndian ? ZkNativeEncodingBigEndian : ZkNativeEncodingLittleEndian;
            StructureImage image(structure.Length, writerBigEndian, wide);
            image.Raw(ZkStrucIdField, structure.Label);
            image.Int(ZkVersionField, row.Version);
            structure.Fill(image, writer);
            StructureImage teller(364, writerBigEndian, wide);
            teller.Raw(ZkMd::StrucId, "MD  ");
            teller.Int(ZkMd::Version, 2);
            const std::string dump = rftest::DumpOf(structure.Label, image.Bytes());
            rftest::LoopRun run(rftest::Profile() + Lines({"-", "<ZKPUT1", "(BEFORE"}) +
                                (row.Told ? rftest::DumpOf("MD", teller.Bytes()) : "") + dump + "-\n");

            const std::string shown = DisplayOf([&](CommonArea* area) { structure.Show(area, image.Bytes()); }, writer);
            EXPECT_TRUE(Contains(run.Output(), dump + shown)) << run.Output();
            EXPECT_TRUE(Contains(shown, "|> Version                  : " + std::to_string(row.Version) + "\n"))
                << shown;
            EXPECT_TRUE(Contains(shown, structure.Shown.empty() ? "|> Encoding                 : " +
                                                                      std::to_string(writer) + " (Native encoding) "
                                                                : structure.Shown))
                << shown;
            // Only a header of a version above the newest is reported.
            EXPECT_EQ(Contains(shown, "|*"), row.Version == 256 && structure.Length == ZkXqh::Length) << shown;
        }
    }
}

// A channel trace's dump is read at the offsets of the flow and shown by
// the label after "AgentBuffer-".
TEST(ReformatLabels, AgentBufferDumpsAreShownByTheirLabelAtFlowOffsets) {
    Bytes md = MessageDescriptor(true);
    std::string title = "AgentBuffer-MD   offset 10-" + std::to_string(9 + md.size()) + "(=xA-x0)";
    std::string dump = rftest::DumpOf(title, md);
    std::string prefix = rftest::Profile() + Lines({"-", "<CHL_SEND"});
    rftest::LoopRun run(prefix + dump + "-\n");
    std::string display = DisplayOf([&](CommonArea* area) {
        area->LayoutFlowFlag = 1;
        ShowParsedZkmd(area, md.data(), md.size());
    });
    EXPECT_EQ(run.Output(), prefix + dump + display + "-\n");
    EXPECT_EQ(run.Area()->LayoutFlowFlag, 0);
    EXPECT_EQ(run.Area()->ExitKind, ExitKindReformat);
}

// Message data takes the format and encoding of the record's descriptor; a
// header chain's format is used up by the first data dump, its encoding
// stays.
TEST(ReformatLabels, MessageDataTakesTheDescriptorsFormatOnce) {
    Bytes md = MessageDescriptor(false);
    std::memcpy(md.data() + ZkMd::Format.Offset32, "ZKHRF2  ", 8);
    const std::string text = "<usr><a>1</a></usr>";
    Bytes data(text.begin(), text.end());
    std::string prefix = rftest::Profile() + Lines({"-", "<ZKPUT", "(BEFORE"});
    std::string dumps = rftest::DumpOf("MD", md) + rftest::DumpOf("Buffer", data) + rftest::DumpOf("Buffer", data);
    rftest::LoopRun run(prefix + dumps + "-\n");
    // The descriptor was written on a little-endian machine.
    std::string first = DisplayOf(
        [&](CommonArea* area) {
            ShowParsedMsgData(area, "ZKHRF2  ", 546, data.data(), static_cast<std::int32_t>(data.size()));
        },
        546);
    std::string second = DisplayOf(
        [&](CommonArea* area) {
            const char none[9] = {};
            ShowParsedMsgData(area, none, 546, data.data(), static_cast<std::int32_t>(data.size()));
        },
        546);
    std::string descriptor = DisplayOf([&](CommonArea* area) { ShowParsedZkmd(area, md.data(), md.size()); }, 546);
    EXPECT_EQ(run.Output(), prefix + rftest::DumpOf("MD", md) + descriptor + rftest::DumpOf("Buffer", data) + first +
                                rftest::DumpOf("Buffer", data) + second + "-\n");
    EXPECT_EQ(run.Context()->SavedEncoding, 546);
    EXPECT_EQ(std::string(run.Context()->SavedFormat, 8), std::string(8, '\0'));
}

// A transmission-queue header is shown for any title that begins "XQH ".
TEST(ReformatLabels, TransmissionQueueHeaderTitles) {
    Bytes xqh(428, 0x20);
    std::memcpy(xqh.data(), "XQH ", 4);
    const std::uint32_t version = 1;
    std::memcpy(xqh.data() + 4, &version, 4);
    std::string display = DisplayOf([&](CommonArea* area) { ShowParsedZkxqh(area, xqh.data(), xqh.size()); });
    EXPECT_NE(display.find("|> "), std::string::npos) << display;
    for (const char* label : {"XQH", "XQH "}) {
        std::string prefix = rftest::Profile() + Lines({"-", "<XMIT"});
        std::string dump = rftest::DumpOf(label, xqh);
        rftest::LoopRun run(prefix + dump + "-\n");
        EXPECT_EQ(run.Output(), prefix + dump + display + "-\n") << label;
    }
}

TEST(ReformatLabels, VariableStringsAreCopiedThenShownWithTheStructure) {
    const bool wide = ReformatWordWidth == 64;
    Bytes od(ZkOd::ResolvedType.Offset(wide) + 8, 0);
    std::memcpy(od.data(), "OD  ", 4);
    const std::uint32_t version = 4;
    const std::uint32_t topic = 8;
    std::memcpy(od.data() + 4, &version, 4);
    std::memcpy(od.data() + 8, &topic, 4);
    std::memcpy(od.data() + ZkOd::ObjectName.Offset32, "Q1", 2);
    const std::string object = "/sport/results";
    const std::uint32_t objectLength = static_cast<std::uint32_t>(object.size());
    std::memcpy(od.data() + ZkOd::ObjectString.Offset(wide) + ZkCharvLayout::VSLength.Offset(wide), &objectLength, 4);
    std::string variables = rftest::DumpOf("Variable-ObjectString", Bytes(object.begin(), object.end())) +
                            rftest::DumpOf("Variable-SelectionString", {}) +
                            rftest::DumpOf("Variable-ResObjectString", Bytes{'r', 'e', 's'});
    std::string prefix = rftest::Profile() + Lines({"-", "<ZKOPEN", "(BEFORE"});
    std::string trace = prefix + rftest::DumpOf("OD", od) + variables + Lines({"|> exit display", "Options:0x00002011"});
    rftest::LoopRun run(trace);
    std::string display = DisplayOf([&](CommonArea* area) {
        ShowParsedZkod(area, od.data(), od.size(), CharvValueAt(object.data(), object.size()), CharvValueNone,
                       CharvValueAt("res", 3));
    });
    std::string options = DisplayOf([&](CommonArea* area) { ShowParsedZkoo(area, 0x2011); });
    EXPECT_TRUE(Contains(display, "/sport/results")) << display;
    EXPECT_EQ(run.Output(), prefix + rftest::DumpOf("OD", od) + variables + display + "Options:0x00002011\n" + options);
    EXPECT_FALSE(run.Context()->VariableString[1].Present);
    EXPECT_TRUE(run.Context()->VariableString[2].Present);
}

// ---- the exit's own lines and long lines ------------------------------------------

// What the loop does with the exit's own lines: its parsed display of a
// dump that the utility shows again dropped, with the boxes inside it (the
// utility writes its own); the exit's display of a dump that the utility
// shows nothing of (a piece of a channel flow without a structure name, a
// dump cut to nothing) kept as it stands, with its boxes; the box of a
// structure version written before a dump kept; and the rest of a line
// longer than a line is read goes with its line, written or dropped with
// it, never read as a line of its own.
TEST(ReformatLines, ExitLinesAndLongLines) {
    const std::string box = "|**********************************";
    const std::string longDisplay = "|> " + std::string(1200, 'a') + "<ZKGET";
    const std::string longLine = "Text:" + std::string(1200, 'b') + "(AFTER";
    const std::string longest = "Text:" + std::string(994, 'c');  // 999 characters
    std::string row = rftest::RowsOf({'A', 'B', 'C', 'D'});
    row.pop_back();
    // A dump that the utility shows, and its display.
    Bytes xqh(428, 0x20);
    std::memcpy(xqh.data(), "XQH ", 4);
    const std::uint32_t version = 1;
    std::memcpy(xqh.data() + 4, &version, 4);
    std::string shownDump = rftest::DumpOf("XQH", xqh);
    shownDump.pop_back();
    std::string shown = DisplayOf([&](CommonArea* area) { ShowParsedZkxqh(area, xqh.data(), xqh.size()); });
    shown.pop_back();
    // The exit's display of a flow's piece without a structure name, and of
    // a dump cut to nothing, after their dumps.
    const std::string piece = "AgentBuffer- offset 0-3(=x0-x3):(4=x4 bytes, Address 0x0)";
    const std::string pieceShown = "|> ----- offset 0-3 (=x0-x3) length 4 (=x4) - ZKDLH (Dead-letter header)";
    const std::string pieceReason = "|> Reason                   : 2053 (ZKRC_Q_FULL)";
    const std::string cutTitle = "Buffer:(0=x0 bytes, Address 0x0)";
    const std::string cutNote = "  (Shown only leading 0 byte(s) ...)";
    const std::string cutShown = "|> ----- offset 0-3 (=x0-x3) length 4 (=x4) - XML data";
    struct Case {
        std::string Name;
        std::vector<std::string> Input;
        std::vector<std::string> Output;
    };
    const std::vector<Case> cases = {
        {"version box inside the exit's display",
         {shownDump, box, "|* Unknown : ZKDH version 5", box, "|> 00000000 ZKDH (Distribution header)", "-"},
         {shownDump, shown, "-"}},
        {"version box before a dump",
         {box, "|* Unknown : ZKMD version 3", box, "Buffer:(4=x4 bytes)", "00000000:41424344"},
         {box, "|* Unknown : ZKMD version 3", box, "Buffer:(4=x4 bytes)", row}},
        {"unknown value box inside a display",
         {shownDump, "|> Report : 8", box, "|* Unknown : ZKMD - ZKRO_... 0x00000008", box, "-"},
         {shownDump, shown, "-"}},
        {"display of a flow's piece without a name",
         {piece, "00000000:41424344", pieceShown, box, "|* Unknown : ZKDLH version 5", box, pieceReason, "-"},
         {piece, row, pieceShown, box, "|* Unknown : ZKDLH version 5", box, pieceReason, "-"}},
        {"display of a dump cut to nothing", {cutTitle, cutNote, cutShown, "|> <a/>", "-"},
         {cutTitle, cutNote, cutShown, "|> <a/>", "-"}},
        {"long lines", {shownDump, longDisplay, longLine, longest, "-"}, {shownDump, shown, longLine, longest, "-"}},
        {"long line of a display kept", {cutTitle, cutNote, longDisplay, "-"}, {cutTitle, cutNote, longDisplay, "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string input = rftest::Profile() + Lines({"-", "<ZKPUT", "(BEFORE"});
        std::string expected = input;
        for (const std::string& line : c.Input) {
            input += line + "\n";
        }
        for (const std::string& line : c.Output) {
            expected += line + "\n";
        }
        rftest::LoopRun run(input);
        EXPECT_EQ(run.Output(), expected);
        // No rest of a line was read as a verb or an exit-reason line.
        EXPECT_STREQ(run.Context()->ApiName, "ZKPUT\n");
        EXPECT_STREQ(run.Context()->ExitReasonText, "BEFORE\n");
    }
}

// The channel exit's channel-attributes record stands right after the
// profile's closing dash line, before the first record: written as it
// stands up to its own dash line (a box and a long line inside it too),
// its Version row telling the writer's byte order. The same lines anywhere
// else, in a record or after the record's dash line, are written as any
// display that the utility does not rebuild and tell nothing.
TEST(ReformatLines, TheChannelAttributesRecordStandsOnlyBeforeTheFirstRecord) {
    const std::string box = "|**********************************";
    const std::string dash = "|----------------------------------------------------------";
    const bool little = !kZkBigEndianHost;
    // A Version row of either order: the other than this machine's first.
    auto record = [&](bool otherOrder) {
        const std::string version = otherOrder == little ? "00000009" : "09000000";
        return Lines({"|> Channel attributes", "|> ", "|>     00000000:544F2E51 4D312020 20202020 20202020  [TO.QM1    ]",
                      "|>     00000010:20202020 " + version + " 06000000 02000000  [    ............]", box,
                      "|* Unknown : ZKCD version 12", box, "|> ChannelName              : TO.QM1",
                      "|> " + std::string(1200, 'a'), dash});
    };
    const std::string flow = Lines({"-", "<XMIT", "(CHANNEL_SEND_EXIT"});
    const std::int32_t other = little ? ZkNativeEncodingBigEndian : ZkNativeEncodingLittleEndian;
    struct Case {
        const char* Name;
        std::string Trace;
        std::int32_t Writer;  // the writer's native Encoding told, 0 for none
    };
    const Case cases[] = {
        {"after the profile", rftest::Profile() + record(true) + flow, other},
        {"in a record", rftest::Profile() + flow + record(true) + flow, 0},
        {"after the profile and again in a record", rftest::Profile() + record(true) + flow + record(false), other},
        {"after the record's dash line", rftest::Profile() + record(true) + record(false) + flow, other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        rftest::LoopRun run(c.Trace);
        EXPECT_EQ(run.Output(), c.Trace);
        EXPECT_EQ(run.Context()->ChannelWriterEncoding, c.Writer);
    }
}

// Option -nc: no display of message data, neither the utility's nor the
// exit's, whether the utility rebuilds the data or not; the exit's display
// of a structure cut to nothing stays.
TEST(ReformatLines, NoDisplayOfMessageDataWithOptionNc) {
    const std::string cutMd = Lines({"MD:(0=x0 bytes, Address 0x0)", "  (Shown only leading 0 byte(s) ...)",
                                     "|> Version                  : 2"});
    const std::string cutData =
        Lines({"Buffer:(0=x0 bytes, Address 0x0)", "  (Shown only leading 0 byte(s) ...)", "|> <a/>"});
    const std::string data = Lines({"Buffer:(4=x4 bytes, Address 0x0)", "00000000:3C612F3E", "|> <a/>"});
    const std::string piece =
        Lines({"AgentBuffer- offset 0-3(=x0-x3):(4=x4 bytes, Address 0x0)", "00000000:3C612F3E", "|> <a/>"});
    const std::string head = rftest::Profile() + Lines({"-", "<ZKPUT", "(BEFORE"});
    jwtest::TempDir dir;
    const std::string input = dir.File("trace.txt");
    jwtest::WriteFile(input, head + cutMd + cutData + data + piece + "-\n");
    rftest::RunResult run = rftest::RunReformat({input, "-c", "0", "-q", "-nc", "-o", dir.File("out.txt")});
    ASSERT_EQ(run.Status, 0) << run.Output;
    const std::string rows = rftest::RowsOf({'<', 'a', '/', '>'});
    EXPECT_EQ(rftest::Body(jwtest::ReadFile(dir.File("out.txt"))),
              head + cutMd +
                  Lines({"Buffer:(0=x0 bytes, Address 0x0)", "  (Shown only leading 0 byte(s) ...)",
                         "Buffer:(4=x4 bytes, Address 0x0)"}) +
                  rows + "AgentBuffer- offset 0-3(=x0-x3):(4=x4 bytes, Address 0x0)\n" + rows + "-\n");
}

// ---- the queue handle list ----------------------------------------------------------

std::string OpenRecords(const std::string& name, const std::string& hobj, int compCode) {
    Bytes od(ZkOd::RecsPresent.Offset32 + 4, 0);
    std::memcpy(od.data(), "OD  ", 4);
    const std::uint32_t version = 1;
    const std::uint32_t type = 1;
    std::memcpy(od.data() + 4, &version, 4);
    std::memcpy(od.data() + 8, &type, 4);
    std::memset(od.data() + ZkOd::ObjectName.Offset32, ' ', 48);
    std::memcpy(od.data() + ZkOd::ObjectName.Offset32, name.data(), name.size());
    std::string dump = rftest::DumpOf("OD", od);
    return Lines({"-", "<ZKOPEN", "(BEFORE"}) + dump + Lines({"-", "<ZKOPEN", "(AFTER"}) +
           Lines({"CompCode:" + std::to_string(compCode), "Reason:0"}) + dump + Lines({"Hobj:0x" + hobj});
}

TEST(ReformatHandleList, OpensEnterTheirHandlesFailuresAndClosesRemoveThem) {
    std::string trace = rftest::Profile() + OpenRecords("Q.ONE", "00000101", 0) + OpenRecords("Q.FAIL", "00000102", 2) +
                        OpenRecords("Q.TWO", "00000103", 0) +
                        // An interval summary after the after record: the list is kept once per record.
                        Lines({"-", "|Interval summary", "-", "<ZKCLOSE", "(BEFORE", "Hobj:0x00000101", "Options:0x00000000",
                               "-", "<ZKDISC"});
    rftest::LoopRun run(trace);
    CommonArea* area = run.Area();
    ASSERT_EQ(area->HandleListCount, 1);
    EXPECT_EQ(area->HandleList[0].Hobj, 0x103);
    EXPECT_STREQ(area->HandleList[0].ObjectName, "Q.TWO");
    EXPECT_STREQ(area->HandleList[0].ResolvedName, "Q.TWO");
    EXPECT_EQ(area->HandleList[0].GetTraced, 1);
}

// Counts and lengths of the record lines larger than what the dumps hold
// are held to the bytes rebuilt; a saved descriptor too short for a field
// reads that field as 0.
TEST(ReformatHandleList, CountsAreHeldToTheBytesAndShortSavedCopiesReadAsZero) {
    const std::int32_t selectorValues[] = {20, 2016};  // Q_TYPE, Q_NAME, in host order
    Bytes selectors(sizeof selectorValues);
    std::memcpy(selectors.data(), selectorValues, sizeof selectorValues);
    const std::int32_t one = 1;
    Bytes intAttrs(4);
    std::memcpy(intAttrs.data(), &one, 4);
    std::string trace = rftest::Profile() +
                        Lines({"-", "<ZKINQ", "(BEFORE", "Hobj:0x00000101", "SelectorCount:1000"}) +
                        rftest::DumpOf("Selectors", selectors) +
                        Lines({"IntAttrCount:1000", "CharAttrLength:100000", "-", "<ZKINQ", "(AFTER", "CompCode:0",
                               "Reason:0"}) +
                        rftest::DumpOf("IntAttrs", intAttrs) + rftest::DumpOf("CharAttrs", Bytes(6, 'Q')) +
                        Lines({"-", "<ZKOPEN", "(BEFORE"}) + rftest::DumpOf("OD", Bytes{'O', 'D', ' ', ' ', 1, 0}) +
                        Lines({"-", "<ZKOPEN", "(AFTER", "CompCode:0", "Hobj:0x00000202", "-"});
    rftest::LoopRun run(trace);
    EXPECT_NE(run.Output().find("|> Q_TYPE "), std::string::npos) << run.Output();
    EXPECT_EQ(run.Context()->SavedCharAttrs.Length, 6);
    ASSERT_EQ(run.Area()->HandleListCount, 1);
    EXPECT_EQ(run.Area()->HandleList[0].Hobj, 0x202);
    EXPECT_STREQ(run.Area()->HandleList[0].ObjectName, "");
    EXPECT_NE(run.Output().find("CharAttrs:(6=x6 bytes"), std::string::npos);
}

}  // namespace
