// The PCF display: the header, every parameter type at the edge of its
// fixed length, the numbering of nested groups and its limit, string and
// integer lists, the byte order of the message, the display limit and the
// masked secrets; each line checked whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FormatterTestSupport.h"
#include "aextShowParsed.h"
#include "aextShowParsedMsgContents.h"
#include "aextZkImage.h"

using formattertest::Capture;
using formattertest::Field;
using formattertest::Lines;

namespace {

// Only these two values are passed to Pcf. Its constructor treats anything other than BigEndian as
// little-endian, so other encodings are mapped to one of these first.
constexpr std::int32_t BigEndian = 273;
constexpr std::int32_t LittleEndian = 546;

// ---- building messages ---------------------------------------------------------------------

// The bytes of a PCF message in one byte order.
class Pcf {
public:
    // big_ is fixed at construction, and every Int, Int64 and Parm on this object writes in that
    // order.
    explicit Pcf(std::int32_t encoding) : big_(encoding == BigEndian) {}

    // Writes the low four bytes of the value. Negatives keep their two's-complement pattern, so
    // Int(-1) writes four 0xFF bytes.
    Pcf& Int(std::int32_t value) { return Int64(value, 4); }
    // Emits `size` bytes of the value. Big-endian takes the most significant byte first, using
    // shift 8*(size-1-i); little-endian uses shift 8*i. Int(36) gives 00 00 00 24h big-endian and
    // 24h 00 00 00 little-endian.
    Pcf& Int64(std::int64_t value, int size = 8) {
        const auto bits = static_cast<std::uint64_t>(value);
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (big_ ? size - 1 - i : i);
            bytes_.push_back(static_cast<char>((bits >> shift) & 0xFF));
        }
        return *this;
    }
    // Appends raw bytes with no length prefix or padding, so any declared length must be written
    // separately with Int.
    Pcf& Text(const std::string& text) {
        bytes_ += text;
        return *this;
    }
    // The 36-byte header.
    Pcf& Header(std::int32_t parameterCount, std::int32_t version = 1, std::int32_t reason = 0) {
        // Nine four-byte fields make the 36 header bytes: type 1, StrucLength 36, version, command
        // 13, sequence number 1, control 1, comp code 0, reason, parameter count. HeaderLines
        // expects exactly these values.
        return Int(1).Int(36).Int(version).Int(13).Int(1).Int(1).Int(0).Int(reason).Int(parameterCount);
    }
    // A parameter: type, StrucLength (12 + the body, unless given), selector,
    // then the body, built in the same byte order.
    static constexpr std::int32_t BodyLength = INT32_MIN;
    // The 12-byte parameter head comes first: type, StrucLength, selector.
    Pcf& Parm(std::int32_t type, std::int32_t selector, const Pcf& body, std::int32_t strucLength = BodyLength) {
        // BodyLength is a sentinel. Any other value, negative or too small included, is written
        // unchanged so a length can disagree with the bytes. An integer body of 4 bytes gives the
        // default 16.
        const auto length = strucLength != BodyLength ? strucLength : static_cast<std::int32_t>(12 + body.Size());
        // The body's bytes are copied as they stand, so it must already be in this message's byte
        // order; Body() makes such a builder.
        return Int(type).Int(length).Int(selector).Text(body.bytes_);
    }
    // Returns an empty builder in this object's byte order, for building a parameter body.
    Pcf Body() const { return Pcf(big_ ? BigEndian : LittleEndian); }

    std::size_t Size() const { return bytes_.size(); }
    const std::string& Bytes() const { return bytes_; }

private:
    // Fixed once in the constructor; it chooses the byte order for every number written.
    bool big_;
    // A std::string holds the message bytes, embedded NULs included.
    std::string bytes_;
};

// Runs ShowParsedPCF on a fresh Capture and returns everything it wrote. maxParsed sets
// ShowMaxLenParsedContent, with -1 as the default; TheDisplayLimitCutsTheMessage shows 100 cutting
// the message at 100 bytes. lineLength sets the wrap width, and offset only shifts the positions
// printed in the offset and separator lines.
std::string Show(const Pcf& pcf, std::int32_t encoding, std::int64_t offset = 0, std::int32_t maxParsed = -1,
                 std::int32_t lineLength = 100) {
    Capture capture;
    capture.Area()->ParmValue.ShowMaxLenParsedContent = maxParsed;
    capture.Area()->ParmValue.MaxParsedOutputLineLength = lineLength;
    ShowParsedPCF(capture.Area(), encoding, pcf.Bytes().data(), static_cast<std::int64_t>(pcf.Size()), offset);
    return capture.Text();
}

// ---- expected lines -----------------------------------------------------------------------------

std::string Format(const char* format, long long a, long long b = 0, long long c = 0, long long d = 0, long long e = 0,
                   long long f = 0) {
    // The 256-byte buffer bounds every expected fragment built here. Unused trailing arguments are
    // ignored by snprintf.
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c, d, e, f);
    return text;
}

std::string Fixed(long long value) {
    // Right-aligns numbers in six columns: 36 becomes "    36". Wider numbers such as 2147483647
    // are printed whole.
    return Format("%6lld", value);
}

std::string Line(const std::string& name, const std::string& value) {
    return Field(name, value) + "\n";
}

std::string OffsetLine(long long offset, long long length) {
    // The range end is inclusive. Offset 20 and length 36 give "20-55 (=x14-x37) length 36
    // (=x24)".
    return "|> ----- offset " +
           Format("%lld-%lld (=x%llX-x%llX) length %lld (=x%llX)", offset, offset + length - 1, offset,
                  offset + length - 1, length, length) +
           " - ZKCFH (PCF header and parameters)\n";
}

std::string HeaderLines(long long parameterCount, long long version = 1) {
    // Matches what Header() writes: command 13 is expected as INQUIRE_Q and control 1 as LAST.
    return Line("Type", "COMMAND") + Line("StrucLength", Fixed(36)) + Line("Version", Fixed(version)) +
           Line("Command", Fixed(13) + " (INQUIRE_Q)") + Line("MsgSeqNumber", Fixed(1)) + Line("Control", "LAST") +
           Line("CompCode", Fixed(0)) + Line("Reason", Fixed(0)) + Line("ParameterCount", Fixed(parameterCount));
}

std::string Separator(const std::string& number, long long offset, long long length) {
    // The field name is 24 dashes and the value starts with the parameter's number. "1.1" at 152
    // with length 16 gives "--- 1.1 --- offset 152-167 (=x98-xA7) length 16 (=x10)".
    return Line(std::string(24, '-'), "--- " + number +
                                          Format(" --- offset %lld-%lld (=x%llX-x%llX) length %lld (=x%llX)", offset,
                                                 offset + length - 1, offset, offset + length - 1, length, length));
}

std::string Head(const std::string& type, long long length, long long selector, const std::string& name) {
    // Shows the three fields every parameter starts with. The selector carries its name in
    // parentheses, or "(Unknown value)" when it has none.
    return Line("(parm) - Type", type) + Line("(parm) - Length", Fixed(length)) +
           Line("(parm) - Parameter", Fixed(selector) + " (" + name + ")");
}

std::string Value(const std::string& value) {
    return Line("(parm) - Value", value);
}

// ---- the header -----------------------------------------------------------------------------------

TEST(Pcf, HeaderAlone) {
    Pcf pcf(BigEndian);
    pcf.Header(0);
    // A 36-byte header with no parameters; the offset of 20 moves the printed range to 20-55.
    EXPECT_EQ(Show(pcf, BigEndian, 20), OffsetLine(20, 36) + HeaderLines(0));
}

TEST(Pcf, HeaderFieldNames) {
    Pcf pcf(LittleEndian);
    // Hand-written little-endian header for the names of other values: type 2 shows RESPONSE and
    // control 0 shows NOT_LAST. Command 215 has no name and prints "(Unknown PCF command)" inside
    // the usual parentheses. Reason 2035 is named.
    pcf.Int(2).Int(36).Int(3).Int(215).Int(7).Int(0).Int(2).Int(2035).Int(0);
    EXPECT_EQ(Show(pcf, LittleEndian),
              OffsetLine(0, 36) + Line("Type", "RESPONSE") + Line("StrucLength", Fixed(36)) +
                  Line("Version", Fixed(3)) + Line("Command", "   215 ((Unknown PCF command))") +
                  Line("MsgSeqNumber", Fixed(7)) + Line("Control", "NOT_LAST") + Line("CompCode", Fixed(2)) +
                  Line("Reason", Fixed(2035) + " (ZKRC_NOT_AUTHORIZED)") + Line("ParameterCount", Fixed(0)));
}

TEST(Pcf, ShortOrUnknownHeaders) {
    Pcf shortOne(BigEndian);
    shortOne.Header(0);
    Capture capture;
    // 35 bytes is one short of the header, so nothing is shown.
    ShowParsedPCF(capture.Area(), BigEndian, shortOne.Bytes().data(), 35, 0);
    // A null buffer shows nothing whatever length is claimed.
    ShowParsedPCF(capture.Area(), BigEndian, nullptr, 100, 0);
    EXPECT_EQ(capture.Text(), "");

    Pcf version4(BigEndian);
    // An unknown header version 4 raises a box of 34-star lines, and the header is still shown in
    // full after it.
    version4.Header(0, 4);
    const std::string stars = "|" + std::string(34, '*') + "\n";
    EXPECT_EQ(Show(version4, BigEndian),
              stars + "|* Unknown : ZKCFH version 4\n" + stars + OffsetLine(0, 36) + HeaderLines(0, 4));
}

// ---- numbering ---------------------------------------------------------------------------------

Pcf IntegerBody(std::int32_t encoding, std::int32_t value) {
    Pcf body(encoding);
    body.Int(value);
    return body;
}

TEST(Pcf, GroupsAreNumberedLevelByLevel) {
    // A group of 2 holding a group of 1 (holding an integer) and an
    // integer; then a top-level integer.
    Pcf pcf(BigEndian);
    // Offsets start at 100+36=136, and each parameter takes 16 bytes, so the message is
    // 36+5*16=116 long. A group's StrucLength covers only its count: its children follow it as
    // ordinary parameters, numbered under it until its count is used up.
    pcf.Header(2)
        .Parm(20, 8001, IntegerBody(BigEndian, 2))
        .Parm(20, 8002, IntegerBody(BigEndian, 1))
        .Parm(3, 3, IntegerBody(BigEndian, 10))
        .Parm(3, 13, IntegerBody(BigEndian, 20))
        .Parm(3, 15, IntegerBody(BigEndian, 30));
    EXPECT_EQ(Show(pcf, BigEndian, 100),
              OffsetLine(100, 116) + HeaderLines(2) +  //
                  Separator("1", 136, 16) + Head("GROUP", 16, 8001, "GACF_COMMAND_CONTEXT") +
                  Line("(parm) - parm count", Fixed(2)) +  //
                  Separator("1.1", 152, 16) + Head("GROUP", 16, 8002, "GACF_COMMAND_DATA") +
                  Line("(parm) - parm count", Fixed(1)) +  //
                  Separator("1.1.1", 168, 16) + Head("INTEGER", 16, 3, "CURRENT_Q_DEPTH") + Value(Fixed(10)) +
                  Separator("1.2", 184, 16) + Head("INTEGER", 16, 13, "MAX_MSG_LENGTH") + Value(Fixed(20)) +
                  Separator("2", 200, 16) + Head("INTEGER", 16, 15, "MAX_Q_DEPTH") + Value(Fixed(30)));
}

TEST(Pcf, EmptyGroupClosesAtOnce) {
    // A zero or negative count closes the group at once, and the count is printed as it stands
    // (-3). The next parameter is therefore top-level parameter 2.
    for (std::int32_t count : {0, -3}) {
        SCOPED_TRACE(count);
        Pcf pcf(LittleEndian);
        pcf.Header(2).Parm(20, 8005, IntegerBody(LittleEndian, count)).Parm(3, 3, IntegerBody(LittleEndian, 1));
        EXPECT_EQ(Show(pcf, LittleEndian), OffsetLine(0, 68) + HeaderLines(2) + Separator("1", 36, 16) +
                                               Head("GROUP", 16, 8005, "GACF_ACTIVITY") +
                                               Line("(parm) - parm count", Fixed(count)) + Separator("2", 52, 16) +
                                               Head("INTEGER", 16, 3, "CURRENT_Q_DEPTH") + Value(Fixed(1)));
    }
}

TEST(Pcf, ParameterCountEndsTheMessage) {
    Pcf pcf(BigEndian);
    // The header claims one parameter, so the display stops after it. The offset line still covers
    // all 68 bytes.
    pcf.Header(1).Parm(3, 3, IntegerBody(BigEndian, 1)).Parm(3, 13, IntegerBody(BigEndian, 2));
    EXPECT_EQ(Show(pcf, BigEndian), OffsetLine(0, 68) + HeaderLines(1) + Separator("1", 36, 16) +
                                        Head("INTEGER", 16, 3, "CURRENT_Q_DEPTH") + Value(Fixed(1)));
}

// The separator numbers of a text, in order.
std::vector<std::string> Numbers(const std::string& text) {
    std::vector<std::string> numbers;
    // Separator lines all start with the dashed field name and "--- "; the number follows up to
    // the next blank.
    const std::string start = Field(std::string(24, '-'), "--- ");
    for (const std::string& line : jwtest::SplitLines(text)) {
        if (line.compare(0, start.size(), start) == 0) {
            // If no blank follows, find yields npos and substr takes the rest of the line.
            numbers.push_back(line.substr(start.size(), line.find(' ', start.size()) - start.size()));
        }
    }
    return numbers;
}

std::string Ones(int count) {
    // Builds the number of the n-th level when each group is the first child: 3 gives "1.1.1".
    std::string text = "1";
    for (int i = 1; i < count; ++i) {
        text += ".1";
    }
    return text;
}

TEST(Pcf, NestingStopsAtTheDeepestLevel) {
    // 98 groups inside each other fit: the integer inside them is the
    // 99th level. A 99th group would open a level beyond the deepest: the
    // display ends after it.
    for (int groups : {98, 99}) {
        SCOPED_TRACE(groups);
        Pcf pcf(BigEndian);
        pcf.Header(2);
        // Each group claims one child, so each next group opens one level deeper.
        for (int i = 0; i < groups; ++i) {
            pcf.Parm(20, 8001, IntegerBody(BigEndian, 1));
        }
        pcf.Parm(3, 3, IntegerBody(BigEndian, 7)).Parm(3, 13, IntegerBody(BigEndian, 8));
        const std::string text = Show(pcf, BigEndian);
        std::vector<std::string> expected;
        for (int i = 1; i <= groups; ++i) {
            expected.push_back(Ones(i));
        }
        // With 98 groups the integer 7 is level 99, numbered Ones(99). Then every group is
        // complete and the integer 8 is top-level parameter 2.
        if (groups == 98) {
            expected.push_back(Ones(99));
            expected.push_back("2");
        }
        EXPECT_EQ(Numbers(text), expected);
        // With 99 groups the 99th group is still shown, but its child would need level 100. The
        // display ends right after that group's count line.
        const std::string last = groups == 98 ? Head("INTEGER", 16, 13, "MAX_MSG_LENGTH") + Value(Fixed(8))
                                              : Line("(parm) - parm count", Fixed(1));
        EXPECT_EQ(text.substr(text.size() - last.size()), last);
    }
}

// ---- every type at the edge of its fixed length -----------------------------------------------------

TEST(Pcf, EachTypeAtTheEdgeOfItsFixedLength) {
    struct Case {
        const char* what;
        std::int32_t type;
        const char* typeName;
        std::int32_t selector;
        const char* selectorName;
        // Appends the parameter body to a builder that is already in the case's byte order.
        std::function<void(Pcf&)> body;
        // Written unchanged as the parameter's StrucLength; the "short" cases set it one byte
        // below what the body needs.
        std::int32_t strucLength;
        // Empty (none) means nothing after the head: the fixed part of the type does not fit in
        // StrucLength.
        std::string lines;  // after the head
    };
    const std::string none;
    // A field is shown only if it lies wholly within StrucLength. A string at 29 bytes (12+4+4+9)
    // shows its value; at 28 it shows only CCSID and length. A list shows no values unless all
    // counted values fit, so a huge count shows just the count. Integer64 bodies hold a four-byte
    // field before the eight-byte value (24 bytes).
    const Case cases[] = {
        {"integer", 3, "INTEGER", 1, "APPL_TYPE", [](Pcf& b) { b.Int(28); }, 16, Value("    28 (JAVA)")},
        {"integer one byte short", 3, "INTEGER", 1, "APPL_TYPE", [](Pcf& b) { b.Int(28); }, 15, none},
        {"integer of the coded character set", 3, "INTEGER", 2, "CODED_CHAR_SET_ID", [](Pcf& b) { b.Int(819); }, 16,
         Value("   819 (ISO 8859-1 ASCII)")},
        {"string", 4, "STRING", 2016, "Q_NAME", [](Pcf& b) { b.Int(0).Int(9).Text("APP.QUEUE"); }, 29,
         Line("(parm) - CodedCharSetId", "     0 (default / queue_manager)") + Line("(parm) - Length", Fixed(9)) +
             Value("APP.QUEUE")},
        {"string one byte short of its value", 4, "STRING", 2016, "Q_NAME",
         [](Pcf& b) { b.Int(0).Int(9).Text("APP.QUEUE"); }, 28,
         Line("(parm) - CodedCharSetId", "     0 (default / queue_manager)") + Line("(parm) - Length", Fixed(9))},
        {"string without a value", 4, "STRING", 2016, "Q_NAME", [](Pcf& b) { b.Int(819).Int(0); }, 20,
         Line("(parm) - CodedCharSetId", "   819 (ISO 8859-1 ASCII)") + Line("(parm) - Length", Fixed(0)) +
             Value("(null)")},
        {"string of blanks", 4, "STRING", 2016, "Q_NAME", [](Pcf& b) { b.Int(0).Int(4).Text("    "); }, 24,
         Line("(parm) - CodedCharSetId", "     0 (default / queue_manager)") + Line("(parm) - Length", Fixed(4)) +
             Value("(blank)")},
        {"string one byte short", 4, "STRING", 2016, "Q_NAME", [](Pcf& b) { b.Int(0).Int(0); }, 19, none},
        {"integer list", 5, "INTEGER_LIST", 735, "IAMO_PUTS", [](Pcf& b) { b.Int(2).Int(10).Int(20); }, 24,
         Line("(parm) - Count", Fixed(2)) + Value("    10 (for nonpersistent messages)") +
             Value("    20 (for persistent messages)")},
        {"integer list one value short", 5, "INTEGER_LIST", 735, "IAMO_PUTS", [](Pcf& b) { b.Int(2).Int(10).Int(20); },
         23, Line("(parm) - Count", Fixed(2))},
        {"integer list of a huge count", 5, "INTEGER_LIST", 735, "IAMO_PUTS", [](Pcf& b) { b.Int(0x7FFFFFFF).Int(10); },
         20, Line("(parm) - Count", Fixed(0x7FFFFFFF))},
        {"integer list one byte short", 5, "INTEGER_LIST", 735, "IAMO_PUTS", [](Pcf& b) { b.Int(0); }, 15, none},
        {"integer list of compression values", 5, "INTEGER_LIST", 1575, "IACH_HDR_COMPRESSION",
         [](Pcf& b) { b.Int(3).Int(0).Int(3).Int(-1); }, 28,
         Line("(parm) - Count", Fixed(3)) +
             Value("     0 (none) (default header data compression value negotiated for this channel)") +
             Value("     3 (RLE / ZLIBFAST) (header data compression value used for the last message sent)") +
             Value("    -1 (not available)")},
        {"string list", 6, "STRING_LIST", 2020, "NAMES", [](Pcf& b) { b.Int(0).Int(2).Int(4).Text("ONE TWO "); }, 32,
         Line("(parm) - CodedCharSetId", "     0 (default / queue_manager)") + Line("(parm) - Count", Fixed(2)) +
             Line("(parm) - Length", Fixed(4)) + Value("ONE") + Value("TWO")},
        {"string list whose count lies shows no string", 6, "STRING_LIST", 2020, "NAMES",
         [](Pcf& b) { b.Int(0).Int(5).Int(4).Text("ONE TWO THR"); }, 35,
         Line("(parm) - CodedCharSetId", "     0 (default / queue_manager)") + Line("(parm) - Count", Fixed(5)) +
             Line("(parm) - Length", Fixed(4))},
        {"string list one byte short of its last string", 6, "STRING_LIST", 2020, "NAMES",
         [](Pcf& b) { b.Int(0).Int(2).Int(4).Text("ONE TWO "); }, 31,
         Line("(parm) - CodedCharSetId", "     0 (default / queue_manager)") + Line("(parm) - Count", Fixed(2)) +
             Line("(parm) - Length", Fixed(4))},
        {"string list of a huge count and length", 6, "STRING_LIST", 2020, "NAMES",
         [](Pcf& b) { b.Int(0).Int(0x7FFFFFFF).Int(0x7FFFFFFF).Text("ONE TWO "); }, 32,
         Line("(parm) - CodedCharSetId", "     0 (default / queue_manager)") +
             Line("(parm) - Count", Fixed(0x7FFFFFFF)) + Line("(parm) - Length", Fixed(0x7FFFFFFF))},
        {"string list of empty strings", 6, "STRING_LIST", 2020, "NAMES",
         [](Pcf& b) { b.Int(0).Int(0x7FFFFFFF).Int(0); }, 24,
         Line("(parm) - CodedCharSetId", "     0 (default / queue_manager)") +
             Line("(parm) - Count", Fixed(0x7FFFFFFF)) + Line("(parm) - Length", Fixed(0))},
        {"string list one byte short", 6, "STRING_LIST", 2020, "NAMES", [](Pcf& b) { b.Int(0).Int(0).Int(0); }, 23,
         none},
        {"byte string", 9, "BYTE_STRING", 7013, "BACF_MSG_ID", [](Pcf& b) { b.Int(4).Text("AB\x01\x02"); }, 20,
         Line("(parm) - StringLength", Fixed(4)) + Line("(parm) - String (hex)", "41420102  [AB..]")},
        {"byte string of zeros", 9, "BYTE_STRING", 7013, "BACF_MSG_ID",
         [](Pcf& b) { b.Int(4).Text(std::string(4, '\0')); }, 20,
         Line("(parm) - StringLength", Fixed(4)) + Line("(parm) - String (hex)", "(null)")},
        {"byte string of a huge length", 9, "BYTE_STRING", 7013, "BACF_MSG_ID",
         [](Pcf& b) { b.Int(0x7FFFFFFF).Text("AB"); }, 18, Line("(parm) - StringLength", Fixed(0x7FFFFFFF))},
        {"byte string one byte short", 9, "BYTE_STRING", 7013, "BACF_MSG_ID", [](Pcf& b) { b.Int(0); }, 15, none},
        {"integer filter", 13, "INTEGER_FILTER", 3, "CURRENT_Q_DEPTH", [](Pcf& b) { b.Int(4).Int(100); }, 20,
         Line("(parm) - Operator", "GREATER") + Line("(parm) - FilterValue", Fixed(100))},
        {"integer filter of an unknown operator", 13, "INTEGER_FILTER", 3, "CURRENT_Q_DEPTH",
         [](Pcf& b) { b.Int(7).Int(1); }, 20,
         Line("(parm) - Operator", "(Unknown PCF Operator)") + Line("(parm) - FilterValue", Fixed(1))},
        {"integer filter one byte short", 13, "INTEGER_FILTER", 3, "CURRENT_Q_DEPTH", [](Pcf& b) { b.Int(4).Int(100); },
         19, none},
        {"string filter", 14, "STRING_FILTER", 2016, "Q_NAME", [](Pcf& b) { b.Int(18).Int(0).Int(5).Text("APP.*"); },
         29,
         Line("(parm) - Operator", "LIKE") + Line("(parm) - CodedCharSetId", "     0 (default / queue_manager)") +
             Line("(parm) - ValueLength", Fixed(5)) + Value("APP.*")},
        {"string filter one byte short of its value", 14, "STRING_FILTER", 2016, "Q_NAME",
         [](Pcf& b) { b.Int(18).Int(0).Int(5).Text("APP.*"); }, 28,
         Line("(parm) - Operator", "LIKE") + Line("(parm) - CodedCharSetId", "     0 (default / queue_manager)") +
             Line("(parm) - ValueLength", Fixed(5))},
        {"string filter one byte short", 14, "STRING_FILTER", 2016, "Q_NAME", [](Pcf& b) { b.Int(18).Int(0).Int(0); },
         23, none},
        {"byte string filter", 15, "BYTE_STRING_FILTER", 7011, "BACF_CORREL_ID",
         [](Pcf& b) { b.Int(2).Int(3).Text("xyz"); }, 23,
         Line("(parm) - Operator", "EQUAL") + Line("(parm) - ValueLength", Fixed(3)) +
             Line("(parm) - FilterValue", "78797A  [xyz]")},
        {"byte string filter one byte short", 15, "BYTE_STRING_FILTER", 7011, "BACF_CORREL_ID",
         [](Pcf& b) { b.Int(2).Int(0); }, 19, none},
        {"group", 20, "GROUP", 8010, "GACF_Q_ACCOUNTING_DATA", [](Pcf& b) { b.Int(0); }, 16,
         Line("(parm) - parm count", Fixed(0))},
        {"group one byte short", 20, "GROUP", 8010, "GACF_Q_ACCOUNTING_DATA", [](Pcf& b) { b.Int(0); }, 15, none},
        {"integer64", 23, "INTEGER64", 1290, "IACF_MESSAGE_COUNT", [](Pcf& b) { b.Int(0).Int64(5000000000LL); }, 24,
         Value("5000000000")},
        {"integer64 one byte short", 23, "INTEGER64", 1290, "IACF_MESSAGE_COUNT", [](Pcf& b) { b.Int(0).Int64(5); }, 23,
         none},
        {"integer64 list", 25, "INTEGER64_LIST", 735, "IAMO_PUTS", [](Pcf& b) { b.Int(2).Int64(-4).Int64(1LL << 40); },
         32,
         Line("(parm) - Count", Fixed(2)) + Value("    -4 (for nonpersistent messages)") +
             Value("1099511627776 (for persistent messages)")},
        {"integer64 list one value short", 25, "INTEGER64_LIST", 735, "IAMO_PUTS",
         [](Pcf& b) { b.Int(2).Int64(-4).Int64(1); }, 31, Line("(parm) - Count", Fixed(2))},
        {"integer64 list one byte short", 25, "INTEGER64_LIST", 735, "IAMO_PUTS", [](Pcf& b) { b.Int(0); }, 15, none},
        {"unknown type", 99, "(Unknown PCF type)", 3, "CURRENT_Q_DEPTH", [](Pcf& b) { b.Text("\x01\x02\x03"); }, 15,
         Line("(parm) - unknown (hex)", "010203  [...]")},
        {"unknown type without bytes", 11, "(Unknown PCF type)", 3, "CURRENT_Q_DEPTH", [](Pcf&) {}, 12, none},
    };
    // Every case runs in both byte orders, and the expected text is the same for both.
    for (std::int32_t encoding : {BigEndian, LittleEndian}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (encoding == BigEndian ? " big-endian" : " little-endian"));
            Pcf body(encoding);
            c.body(body);
            // The parameter's bytes run on to the end of the message: only
            // its StrucLength tells where it ends.
            Pcf pcf(encoding);
            // The 40 filler bytes after the parameter must never appear: the display may use only
            // what StrucLength covers.
            pcf.Header(1).Parm(c.type, c.selector, body, c.strucLength).Text(std::string(40, '\x7F'));
            const std::int32_t length = c.strucLength;
            // The offset line covers the whole message, filler included, while the separator and
            // head report StrucLength.
            EXPECT_EQ(Show(pcf, encoding), OffsetLine(0, static_cast<long long>(pcf.Size())) + HeaderLines(1) +
                                               Separator("1", 36, length) +
                                               Head(c.typeName, length, c.selector, c.selectorName) + c.lines);
        }
    }
}

// ---- what ends the display -------------------------------------------------------------------------

TEST(Pcf, ParameterLengthsThatDoNotFitEndTheDisplay) {
    struct Case {
        const char* what;
        std::int32_t strucLength;
    };
    // The second parameter's length is 17, which ends one byte past the 68-byte message
    // (52+17=69). It may also be 11, below the 12-byte head, or negative. The display ends after
    // parameter 1 even though the header claims 3.
    for (const Case& c :
         {Case{"beyond the rest", 17}, Case{"below the three first fields", 11}, Case{"negative", -16}}) {
        SCOPED_TRACE(c.what);
        Pcf pcf(BigEndian);
        pcf.Header(3).Parm(3, 3, IntegerBody(BigEndian, 1)).Parm(3, 13, IntegerBody(BigEndian, 2), c.strucLength);
        EXPECT_EQ(Show(pcf, BigEndian), OffsetLine(0, 68) + HeaderLines(3) + Separator("1", 36, 16) +
                                            Head("INTEGER", 16, 3, "CURRENT_Q_DEPTH") + Value(Fixed(1)));
    }
}

TEST(Pcf, TheDisplayLimitCutsTheMessage) {
    // With ShowMaxLenParsedContent 100, only the parameters that end within
    // the first 100 bytes from the header on.
    Pcf pcf(LittleEndian);
    // 36 + 29*16 = 500 bytes. The header claims 30 parameters, one more than present, so only the
    // limit ends the display.
    pcf.Header(30);
    for (int i = 0; i < 29; ++i) {
        pcf.Parm(3, 3, IntegerBody(LittleEndian, i));
    }
    // Guards the arithmetic the expected offsets depend on.
    ASSERT_EQ(pcf.Size(), 500u);
    std::string expected = OffsetLine(64, 100) + HeaderLines(30);
    // The limit of 100 holds the header and four integers exactly, since 36+4*16=100. A fifth
    // would end at 116, and the offset line reports length 100, not 500.
    for (int i = 0; i < 4; ++i) {
        expected += Separator(std::to_string(i + 1), 64 + 36 + 16 * i, 16) + Head("INTEGER", 16, 3, "CURRENT_Q_DEPTH") +
                    Value(Fixed(i));
    }
    EXPECT_EQ(Show(pcf, LittleEndian, 64, 100), expected);
    // A limit below the header's length shows nothing.
    EXPECT_EQ(Show(pcf, LittleEndian, 64, 35), "");
}

// ---- byte order ----------------------------------------------------------------------------------------

TEST(Pcf, MessagesOfEitherByteOrderShowAlike) {
    // Encoding 0 reads the message as this host writes it.
    const std::int32_t encodings[] = {BigEndian, LittleEndian, 1, 2, 0};
    for (std::int32_t encoding : encodings) {
        SCOPED_TRACE(encoding);
        // Encoding 0 follows the host, chosen by comparing ZkBuildEncoding with BigEndian.
        // Otherwise odd encodings (273, 1) are built big-endian and even ones (546, 2)
        // little-endian.
        const std::int32_t order = encoding == 0           ? (ZkBuildEncoding == BigEndian ? BigEndian : LittleEndian)
                                   : (encoding & 0x1) != 0 ? BigEndian
                                                           : LittleEndian;
        Pcf body(order);
        // The leading four-byte field is zero and the value 0x0102030405060708 shows as
        // 72623859790382856. A wrong byte order would print a different number.
        body.Int(0).Int64(0x0102030405060708LL);
        Pcf pcf(order);
        // 36 + 16 + 24 = 76 bytes. Selector 1243 shows its integer value by encoding names instead
        // of a parenthesised name.
        pcf.Header(2).Parm(3, 1243, IntegerBody(order, 785)).Parm(23, 1290, body);
        EXPECT_EQ(Show(pcf, encoding), OffsetLine(0, 76) + HeaderLines(2) + Separator("1", 36, 16) +
                                           Head("INTEGER", 16, 1243, "IACF_ENCODING") +
                                           Value("   785 INTEGER_NORMAL / DECIMAL_NORMAL / FLOAT_K5T9") +
                                           Separator("2", 52, 24) + Head("INTEGER64", 24, 1290, "IACF_MESSAGE_COUNT") +
                                           Value("72623859790382856"));
    }
}

// ---- integer values by their selector -------------------------------------------------------------

TEST(Pcf, IntegerValuesByTheirSelector) {
    Pcf pcf(BigEndian);
    // The selector chooses how an integer value is named. 1013 names the value as a reason, 1012
    // names it as a selector (2016 becomes Q_NAME), and 9 uses a value table. The unknown selector
    // 2500 leaves the value as a bare number.
    pcf.Header(4)
        .Parm(3, 1013, IntegerBody(BigEndian, 2035))
        .Parm(3, 1012, IntegerBody(BigEndian, 2016))
        .Parm(3, 9, IntegerBody(BigEndian, 1))
        .Parm(3, 2500, IntegerBody(BigEndian, 77));
    EXPECT_EQ(Show(pcf, BigEndian),
              OffsetLine(0, 100) + HeaderLines(4) + Separator("1", 36, 16) +
                  Head("INTEGER", 16, 1013, "IACF_ERROR_ID") + Value("  2035 (ZKRC_NOT_AUTHORIZED)") +
                  Separator("2", 52, 16) + Head("INTEGER", 16, 1012, "IACF_PARAMETER_ID") + Value("  2016 (Q_NAME)") +
                  Separator("3", 68, 16) + Head("INTEGER", 16, 9, "INHIBIT_GET") + Value("     1 (inhibited)") +
                  Separator("4", 84, 16) + Head("INTEGER", 16, 2500, "(Unknown value)") + Value(Fixed(77)));
}

TEST(Pcf, IntegerValueWithoutARow) {
    Capture capture;
    // With no row the value is a plain fixed-width number. A non-empty last argument is added in
    // parentheses, as the second call shows.
    ShowPcfIntegerValue(capture.Area(), 42, nullptr, "");
    ShowPcfIntegerValue(capture.Area(), -7, nullptr, "Object type - all");
    EXPECT_EQ(capture.Text(), Value(Fixed(42)) + Value("    -7 (Object type - all)"));
}

// ---- string values --------------------------------------------------------------------------------------

TEST(Pcf, StringValueForms) {
    struct Case {
        const char* what;
        std::string text;
        std::int64_t length;
        std::string expected;
    };
    const std::string thirty(30, 'q');
    // An empty value, a negative length or a first byte of NUL all show "(null)"; all blanks show
    // "(blank)". Trailing blanks are cut, and with lines of 100 a value of 99 characters still
    // stays on the field line.
    const Case cases[] = {
        {"empty", "", 0, Value("(null)")},
        {"negative length", "x", -4, Value("(null)")},
        {"first byte zero", std::string("\0abc", 4), 4, Value("(null)")},
        {"blanks", "   ", 3, Value("(blank)")},
        {"trailing blanks cut", "ab  ", 4, Value("ab")},
        {"on the field line", thirty, 30, Value(thirty)},
        {"99 characters stay on the line", std::string(99, 'r'), 99, Value(std::string(99, 'r'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Capture capture;
        capture.Area()->ParmValue.MaxParsedOutputLineLength = 100;
        // Only the passed length counts, not a terminator, so "x" with length -4 reads no bytes.
        ShowPcfStringValue(capture.Area(), c.text.data(), c.length);
        EXPECT_EQ(capture.Text(), c.expected);
    }
}

TEST(Pcf, LongStringValueIsWrappedBelowItsFieldName) {
    // 120 characters with lines of 100: the field name on a line of its
    // own, then the text in lines of "|> ", two blanks and at most 95
    // characters.
    std::string text;
    for (int i = 0; i < 120; ++i) {
        // Cycles through the alphabet, so each line's start can be told apart in the comparison.
        text += static_cast<char>('a' + i % 26);
    }
    Capture capture;
    capture.Area()->ParmValue.MaxParsedOutputLineLength = 100;
    ShowPcfStringValue(capture.Area(), text.data(), 120);
    const std::string shown = capture.Text();
    // The field name with an empty value: the line that is left when the text moves below it.
    const std::string fieldLine = Value("");
    ASSERT_EQ(shown.compare(0, fieldLine.size(), fieldLine), 0) << shown;
    // 120 characters split into 95 and 25. Each continuation line is "|>", three spaces and the
    // text.
    EXPECT_EQ(shown, fieldLine + "|>   " + text.substr(0, 95) + "\n|>   " + text.substr(95) + "\n");
}

// ---- secrets --------------------------------------------------------------------------------------------

TEST(Pcf, PasswordParametersAreMasked) {
    Pcf list(BigEndian);
    // A string list of two eight-byte entries: CCSID 0, count 2, length 8, then 16 bytes of text.
    list.Int(0).Int(2).Int(8).Text("topsecr1topsecr2");
    Pcf pcf(BigEndian);
    // Selectors 3518, 3565 and 2048 are masked whatever the type. A string shows one star per byte
    // of its length, and a blank one shows an empty value instead of "(blank)". Each list entry is
    // masked, the byte string shows "***" and the integer "****". Offsets run 36, 64, 92, 116,
    // 156, 175.
    pcf.Header(6)
        .Parm(4, 3518,
              [] {
                  Pcf b(BigEndian);
                  b.Int(0).Int(8).Text("topsecr3");
                  return b;
              }())
        .Parm(4, 3565,
              [] {
                  Pcf b(BigEndian);
                  b.Int(0).Int(8).Text("        ");
                  return b;
              }())
        .Parm(4, 2048,
              [] {
                  Pcf b(BigEndian);
                  b.Int(0).Int(4).Text("tops");
                  return b;
              }())
        .Parm(6, 3518, list)
        .Parm(9, 3565,
              [] {
                  Pcf b(BigEndian);
                  b.Int(3).Text("top");
                  return b;
              }())
        .Parm(3, 2048, IntegerBody(BigEndian, 0x746F7073));
    const std::string ccsid = Line("(parm) - CodedCharSetId", "     0 (default / queue_manager)");
    const std::string text = Show(pcf, BigEndian);
    EXPECT_EQ(text, OffsetLine(0, static_cast<long long>(pcf.Size())) + HeaderLines(6) + Separator("1", 36, 28) +
                        Head("STRING", 28, 3518, "CACH_PASSWORD") + ccsid + Line("(parm) - Length", Fixed(8)) +
                        Value("********") + Separator("2", 64, 28) +
                        Head("STRING", 28, 3565, "ZKCACH_SSL_KEY_PASSPHRASE") + ccsid +
                        Line("(parm) - Length", Fixed(8)) + Value("") + Separator("3", 92, 24) +
                        Head("STRING", 24, 2048, "LDAP_PASSWORD") + ccsid + Line("(parm) - Length", Fixed(4)) +
                        Value("****") + Separator("4", 116, 40) + Head("STRING_LIST", 40, 3518, "CACH_PASSWORD") +
                        ccsid + Line("(parm) - Count", Fixed(2)) + Line("(parm) - Length", Fixed(8)) +
                        Value("********") + Value("********") + Separator("5", 156, 19) +
                        Head("BYTE_STRING", 19, 3565, "ZKCACH_SSL_KEY_PASSPHRASE") +
                        Line("(parm) - StringLength", Fixed(3)) + Line("(parm) - String (hex)", "***") +
                        Separator("6", 175, 16) + Head("INTEGER", 16, 2048, "LDAP_PASSWORD") + Value("****"));
    // No part of the plain text may leak, not even a fragment.
    EXPECT_EQ(text.find("top"), std::string::npos);
    // Nor its hex form: the byte string and integer must not show their bytes in hex either.
    EXPECT_EQ(text.find("746F"), std::string::npos);
}

}  // namespace
