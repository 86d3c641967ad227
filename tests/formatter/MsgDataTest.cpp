// The message data display: the walk through the header chain in its fixed
// order, each header at its minimum length and one byte short, the records
// of a distribution header, the parts of a reference message header, the
// name/value string of a version-1 rules-and-formatting header, the
// folders of a version-2 one, the last part by its format, the display
// limit and the unknown-version reports; each line checked whole, every
// message built in both byte orders.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FormatterTestSupport.h"
#include "StructureImage.h"
#include "aextShowParsed.h"
#include "aextShowParsedMsgContents.h"
#include "aextZkImage.h"

using formattertest::Capture;
using formattertest::Field;
using formattertest::Lines;
using formattertest::StructureImage;

namespace {

using LineList = std::vector<std::string>;

// Encoding values handed to the display and written into headers. EncodingLine expects 273 to be
// shown with the NORMAL part names and any other value with the REVERSED ones. Msg writes its
// integers in the matching order when it is built from the same flag.
constexpr std::int32_t BigEndian = 273;
constexpr std::int32_t LittleEndian = 546;

// Maps a byte-order flag to its encoding value, so that a message built as Msg(big) can be passed
// to the display with the encoding that matches its bytes.
std::int32_t EncodingOf(bool big) {
    return big ? BigEndian : LittleEndian;
}

// ---- building messages ---------------------------------------------------------------------

// The bytes of message data, each integer in the byte order of the moment.
class Msg {
public:
    // Starts with no bytes. The flag chooses most-significant-byte-first for each later Int until
    // Order changes it.
    explicit Msg(bool big) : big_(big) {}

    // Changes the order for later integers only, and bytes already written keep theirs. This lets
    // one buffer hold headers in alternating byte orders, as the chain test needs. It returns
    // *this so that calls chain.
    Msg& Order(bool big) {
        big_ = big;
        return *this;
    }
    // Read by the builders that make a StructureImage, so the image is built in the same order as
    // the bytes around it.
    bool Big() const { return big_; }
    // Writes the four bytes of the value's two's-complement bits. For example, 0x01020304 becomes
    // 01 02 03 04 big-endian and 04 03 02 01 little-endian, and -1 becomes four 0xFF bytes in
    // either order.
    Msg& Int(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) {
            // Byte i takes its bits from shift 24, 16, 8, 0 when big and from 0, 8, 16, 24
            // otherwise.
            const int shift = 8 * (big_ ? 3 - i : i);
            bytes_.push_back(static_cast<char>((bits >> shift) & 0xFF));
        }
        return *this;
    }
    // The text, padded with blanks to width.
    Msg& Chars(const std::string& text, std::size_t width) {
        // resize both pads and cuts, so text longer than width is cut to width and a field never
        // spills into the next one.
        std::string padded = text;
        padded.resize(width, ' ');
        bytes_ += padded;
        return *this;
    }
    // Appends the bytes as given, with no padding and no byte-order handling, so the caller
    // supplies exactly the field's length.
    Msg& Raw(const std::string& raw) {
        bytes_ += raw;
        return *this;
    }
    // The 32 bytes that most headers begin with.
    Msg& Head(const char* id, std::int32_t version, std::int32_t strucLength, std::int32_t encoding, std::int32_t ccsid,
              const char* format, std::int32_t flags) {
        // The id must be four characters for the layout to hold: 4 bytes of id, five integers of 4
        // bytes and an 8-byte format make 32 bytes, with the flags at bytes 28 to 31.
        return Raw(id).Int(version).Int(strucLength).Int(encoding).Int(ccsid).Chars(format, 8).Int(flags);
    }
    // Shortens the message, either to make a header one byte short or to overwrite from an offset
    // by cutting and then appending. A length beyond the size would pad with zero bytes, as
    // std::string::resize does.
    Msg& Cut(std::size_t length) {
        bytes_.resize(length);
        return *this;
    }

    std::size_t Size() const { return bytes_.size(); }
    const std::string& Bytes() const { return bytes_; }

private:
    bool big_;
    // The message so far. Show and RunWalkCases pass its data and size to the display unchanged.
    std::string bytes_;
};

// A version-1 message descriptor as a transmission-queue header carries
// it, in the given byte order.
StructureImage OriginalMsgDesc(bool big, const char* format, std::int32_t encoding) {
    // A 324-byte image whose byte order is set by big. The encoding argument is the one the
    // descriptor names for what follows, not the order of the image itself. OriginalMsgDescText
    // expects MsgType 8 to be shown as DATAGRAM, PutApplType 6 as UNIX and Persistence 1 as
    // PERSISTENT.
    StructureImage md(324, big, false);
    md.Raw(ZkMd::StrucId, "MD  ");
    md.Int(ZkMd::Version, 1);
    md.Int(ZkMd::MsgType, 8);
    md.Int(ZkMd::Expiry, -1);
    md.Int(ZkMd::Encoding, encoding);
    md.Int(ZkMd::CodedCharSetId, 1208);
    md.Raw(ZkMd::Format, format);
    md.Int(ZkMd::Persistence, 1);
    md.Chars(ZkMd::ReplyToQ, "");
    md.Chars(ZkMd::ReplyToQMgr, "QM1");
    md.Chars(ZkMd::UserIdentifier, "appuser");
    md.Chars(ZkMd::PutApplName, "sampleapp");
    md.Int(ZkMd::PutApplType, 6);
    return md;
}

// Copies the image's bytes as they are, so the descriptor keeps the byte order it was built in
// even when msg has since changed order.
Msg& AppendImage(Msg& msg, const StructureImage& image) {
    return msg.Raw(std::string(reinterpret_cast<const char*>(image.Data()), image.Size()));
}

Msg& Xqh(Msg& msg, std::int32_t version = 1) {
    // The header is 4 + 4 + 48 + 48 = 104 bytes, the length in every transmission-queue offset
    // line. Its version is written in msg's current order.
    return msg.Raw("XQH ").Int(version).Chars("TARGET.Q", 48).Chars("QM2", 48);
}

// A dead-letter header naming what follows.
Msg& Dlh(Msg& msg, std::int32_t encoding, const char* format, std::int32_t putApplType = 25, std::int32_t version = 1) {
    // The header is 4+4+4+48+48+4+4+8+4+28+8+8 = 172 bytes. Reason 2051 sits at bytes 8 to 11,
    // which the "reason 0 alone" case overwrites. The encoding and format describe the header that
    // follows.
    return msg.Raw("DLH ")
        .Int(version)
        .Int(2051)
        .Chars("DEST.Q", 48)
        .Chars("QM3", 48)
        .Int(encoding)
        .Int(1208)
        .Chars(format, 8)
        .Int(putApplType)
        .Chars("dlqhandler", 28)
        .Chars("20261214", 8)
        .Chars("23000000", 8);
}

Msg& Mde(Msg& msg, std::int32_t encoding, const char* format, std::int32_t version = 2) {
    // The extension is the 32-byte head, a 24-byte group id and four integers, which gives the 72
    // written as StrucLength. MdeLines expects CCSID 0 to be named as the default and 0x18 to be
    // shown as MSG_IN_GROUP / LAST_MSG_IN_GROUP.
    return msg.Head("MDE ", version, 72, encoding, 0, format, 0)
        .Raw("GROUP-ID-0123456789ABCDE")
        .Int(3)
        .Int(0)
        .Int(0x18)
        .Int(-1);
}

// A version-2 rules-and-formatting header with its folders.
Msg& Hrf2(Msg& msg, std::int32_t encoding, const char* format, const std::vector<std::string>& folders) {
    // The fixed part is 36 bytes: the 32-byte head plus the name/value CCSID. Each folder adds its
    // 4-byte length and its bytes, so folders of 32 and 14 bytes give 36 + 36 + 18 = 90.
    std::int32_t length = 36;
    for (const std::string& folder : folders) {
        length += 4 + static_cast<std::int32_t>(folder.size());
    }
    // The trailing Int(1208) is the NameValueCCSID, which Hrf2Lines expects to be shown as Utf8.
    msg.Head("RFH ", 2, length, encoding, 1208, format, 0).Int(1208);
    for (const std::string& folder : folders) {
        // Each folder is its length in msg's order followed by its bytes, with no padding.
        msg.Int(static_cast<std::int32_t>(folder.size())).Raw(folder);
    }
    return msg;
}

// ---- expected lines -----------------------------------------------------------------------------

std::string Printf(const char* format, unsigned long long a, unsigned long long b = 0, unsigned long long c = 0,
                   unsigned long long d = 0, unsigned long long e = 0, unsigned long long f = 0) {
    // The buffer is a fixed 256 bytes and snprintf cuts longer text. Every argument arrives as
    // unsigned long long, so each conversion in the format must be an ll one.
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c, d, e, f);
    return text;
}

std::string Offset(std::uint32_t offset, std::uint32_t length, const std::string& title) {
    // For a length of 0 the unsigned arithmetic gives offset − 1, so offset 32 with length 0 reads
    // "32-31", as OffsetAndGeneralDataLines expects. Offset 0 with length 104 gives "offset 0-103
    // (=x0-x67) length 104 (=x68)".
    const std::uint32_t last = offset + length - 1;
    return Printf("|> ----- offset %llu-%llu (=x%llX-x%llX) length %llu (=x%llX) - ", offset, last, offset, last,
                  length, length) +
           title;
}

LineList GeneralData(std::uint32_t offset, std::uint32_t length) {
    // The two lines the display writes for a stretch of bytes it does not parse.
    return {Offset(offset, length, "Data"), "|>  (refer to data shown in hexadecimal format)"};
}

std::string EncodingLine(std::int32_t encoding) {
    // The native marker is expected only when the value equals ZkBuildEncoding, so the expected
    // line follows the byte order of the build running the tests.
    const std::string native = encoding == ZkBuildEncoding ? "(Native encoding) " : "";
    // Only BigEndian gets the NORMAL names; LittleEndian and every other value get the REVERSED
    // ones.
    const std::string parts = encoding == BigEndian ? "INTEGER_NORMAL / DECIMAL_NORMAL / FLOAT_IEEE_NORMAL"
                                                    : "INTEGER_REVERSED / DECIMAL_REVERSED / FLOAT_IEEE_REVERSED";
    return Field("Encoding", std::to_string(encoding) + " " + native + parts);
}

// The display text for CCSID 1208, expected wherever a builder writes 1208.
const std::string Utf8 = "1208 (UTF-8 with ZUL PUA)";

LineList Box(const std::string& text) {
    // The three-line unknown-version report: a bar of 34 stars above and below the text.
    const std::string stars = "|" + std::string(34, '*');
    return {stars, "|* Unknown : " + text, stars};
}

// The bytes in hexadecimal, a blank after every fourth, two blanks, then
// the bytes as characters.
std::string Hex(const std::string& bytes) {
    // For example, Hex("abcde") gives "61626364 65  [abcde]".
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 4 == 0) {
            text += ' ';
        }
        text += Printf("%02llX", static_cast<unsigned char>(bytes[i]));
    }
    return text + "  [" + bytes + "]";
}

// Joins expected line lists. The first list is taken by value, so a chain of + builds one list
// from left to right.
LineList operator+(LineList first, const LineList& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

LineList XqhLines(std::int32_t version = 1) {
    // Matches what Xqh writes; the version defaults to 1 as in Xqh.
    return {Field("Version", std::to_string(version)), Field("RemoteQName", "TARGET.Q"),
            Field("RemoteQMgrName", "QM2")};
}

LineList DlhLines(std::int32_t encoding, const std::string& format, const std::string& putApplType = "USER",
                  std::int32_t version = 1) {
    // Matches what Dlh writes. putApplType is the display's name for the type Dlh was given: USER
    // for the default 25, or the bare number when the type has no name.
    return {Field("Version", std::to_string(version)),
            Field("Reason", "2051 (ZKRC_PUT_INHIBITED)"),
            Field("DestQName", "DEST.Q"),
            Field("DestQMgrName", "QM3"),
            EncodingLine(encoding),
            Field("CodedCharSetId", Utf8),
            Field("Format", format),
            Field("PutApplType", putApplType),
            Field("PutApplName", "dlqhandler"),
            Field("PutDate", "20261214"),
            Field("PutTime", "23000000")};
}

LineList MdeLines(std::int32_t encoding, const std::string& format, std::int32_t version = 2) {
    // Matches what Mde writes, with the 24-byte group id shown as hexadecimal and characters.
    return {Field("Version", std::to_string(version)),
            Field("StrucLength", "72"),
            EncodingLine(encoding),
            Field("CodedCharSetId", "0 (default / queue_manager)"),
            Field("Format", format),
            Field("Flags", "0"),
            Field("GroupId", Hex("GROUP-ID-0123456789ABCDE")),
            Field("MsgSeqNumber", "3"),
            Field("Offset", "0"),
            Field("MsgFlags", "MSG_IN_GROUP / LAST_MSG_IN_GROUP"),
            Field("OriginalLength", "-1")};
}

LineList Hrf2Lines(std::int32_t strucLength, std::int32_t encoding, const std::string& format) {
    // strucLength must be the value Hrf2 computed, for example 90 for the chain's two folders.
    return {Field("Version", "2"),        Field("StrucLength", std::to_string(strucLength)),
            EncodingLine(encoding),       Field("CodedCharSetId", Utf8),
            Field("Format", format),      Field("Flags", "0"),
            Field("NameValueCCSID", Utf8)};
}

// Format titles exactly as the display writes them; the expected lines must match them character
// for character.
const std::string MdeFormat = "ZKHMDE (Message descrptor extension)";
const std::string Str = "ZKSTR (String)";
const std::string Rf2 = "ZKHRF2 (Rules and formatting header 2)";

std::string Show(const Msg& msg, const char* format, std::int32_t encoding, std::int32_t limit = -1,
                 std::int32_t lineLength = 100) {
    // Runs the whole walk on msg's bytes with the limit (-1 as in the cases that expect
    // everything) and the line length set in the capture area, and returns all captured text.
    Capture capture;
    capture.Area()->ParmValue.ShowMaxLenParsedContent = limit;
    capture.Area()->ParmValue.MaxParsedOutputLineLength = lineLength;
    ShowParsedMsgData(capture.Area(), format, encoding, msg.Bytes().data(), static_cast<std::int32_t>(msg.Size()));
    return capture.Text();
}

// The descriptor display on its own, as the walk shows the descriptor after
// a transmission-queue header.
LineList MsgDescLines(const StructureImage& md) {
    // Builds the expected descriptor lines from the descriptor display itself. The walk tests
    // therefore check where, and on which bytes, the walk calls that display, not the descriptor's
    // field layout.
    Capture capture;
    ShowParsedZkmd(capture.Area(), md.Data(), static_cast<std::int64_t>(md.Size()));
    LineList lines;
    const std::string text = capture.Text();
    std::size_t start = 0;
    // Splits the captured text on '\n'. Text after the last newline is not kept, and an empty
    // capture gives no lines.
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines of OriginalMsgDesc as the descriptor display writes them.
LineList OriginalMsgDescText(std::int32_t encoding, const std::string& format, std::int32_t version = 1) {
    // Spelled out line by line, so the version-2 case checks that a descriptor marked version 2 is
    // shown with exactly the version-1 fields. The values follow what OriginalMsgDesc sets.
    return {Field("Version", std::to_string(version)),
            Field("Report", "(none)"),
            Field("MsgType", "DATAGRAM"),
            Field("Expiry", "-1"),
            Field("Feedback", "0"),
            EncodingLine(encoding),
            Field("CodedCharSetId", Utf8),
            Field("Format", format),
            Field("Priority", "0"),
            Field("Persistence", "PERSISTENT"),
            Field("MsgId", "(null)"),
            Field("CorrelId", "(null)"),
            Field("BackoutCount", "0"),
            Field("ReplyToQ", ""),
            Field("ReplyToQMgr", "QM1"),
            Field("UserIdentifier", "appuser"),
            Field("AccountingToken", "(null)"),
            Field("ApplIdentityData", ""),
            Field("PutApplType", "UNIX"),
            Field("PutApplName", "sampleapp"),
            Field("PutDate", ""),
            Field("PutTime", ""),
            Field("ApplOriginData", "")};
}

// ---- the walk ---------------------------------------------------------------------------------------

// Transmission-queue header, descriptor, dead-letter header, descriptor
// extension, rules-and-formatting header 2 with an XML folder and another
// folder, then text: each header in the byte order that the one before it
// names, so that the order changes at every step.
TEST(MsgData, ChainWhoseEncodingChangesAtEveryHeader) {
    // The first folder is 32 bytes including two trailing blanks, which do not stop it from being
    // shown as XML. The second has a '<' inside a tag, so it is expected as data.
    const std::string xmlFolder = "<mcd><Msd>jms_text</Msd></mcd>  ";
    const std::string otherFolder = "<usr>a<b</usr>";
    // big sets the order of the transmission header and the descriptor. callerBig only changes the
    // encoding passed to the display, and the expected lines do not depend on it.
    for (bool big : {false, true}) {
        for (bool callerBig : {false, true}) {
            SCOPED_TRACE(std::string(big ? "big-endian" : "little-endian") + " first, caller " +
                         (callerBig ? "big-endian" : "little-endian"));
            // a is the encoding for the order big names and b the other. Each header names, for
            // the next, the order that the next header is written in.
            const std::int32_t a = EncodingOf(big);
            const std::int32_t b = EncodingOf(!big);
            Msg msg(big);
            Xqh(msg);
            // The descriptor names b, so the dead-letter header after it is written in !big order.
            const StructureImage md = OriginalMsgDesc(big, "ZKDEAD  ", b);
            AppendImage(msg, md);
            // The dead-letter header names a for the extension, which is then written in big
            // order, and so on down the chain.
            Dlh(msg.Order(!big), a, "ZKHMDE  ");
            Mde(msg.Order(big), b, "ZKHRF2  ");
            Hrf2(msg.Order(!big), a, "ZKSTR   ", {xmlFolder, otherFolder});
            msg.Raw("plain text");
            // 104 + 324 + 172 + 72 + 90 + 10 = 772.
            ASSERT_EQ(msg.Size(), 772u);

            // The headers start at 0, 104, 428, 600 and 672. The first folder's bytes start at 712
            // = 672 + 36 + 4, the second's at 748 = 712 + 32 + 4, and the text at 762 = 748 + 14.
            const LineList expected = LineList{Offset(0, 104, "ZKXQH (Transmission-queue header)")} + XqhLines() +
                                      LineList{Offset(104, 324, "ZKMD1 (Original message descriptor)")} +
                                      MsgDescLines(md) + LineList{Offset(428, 172, "ZKDLH (Dead-letter header)")} +
                                      DlhLines(a, MdeFormat) + LineList{Offset(600, 72, "ZKMDE (ZKMD extension)")} +
                                      MdeLines(b, Rf2) +
                                      LineList{Offset(672, 90, "ZKHRF2 (Rules and formatting header 2)")} +
                                      Hrf2Lines(90, a, Str) + LineList{Offset(712, 32, "XML data in ZKHRF2"),
                                                                       "|> <mcd>",
                                                                       "|>   <Msd>",
                                                                       "|>     jms_text",
                                                                       "|>   </Msd>",
                                                                       "|> </mcd>"} +
                                      GeneralData(748, 14) + GeneralData(762, 10);
            EXPECT_EQ(Show(msg, "ZKXMIT  ", EncodingOf(callerBig)), Lines(expected));
        }
    }
}

// One walk case, which RunWalkCases runs once in each byte order.
struct WalkCase {
    const char* name;
    // The format the display is given for the start of the data.
    const char* format;
    std::function<void(Msg&, std::int32_t)> build;  // the message in the encoding given
    // Set as ShowMaxLenParsedContent; -1 in the cases that expect everything to be shown.
    std::int32_t limit;
    std::function<LineList(std::int32_t)> expected;  // for that encoding
};

// For each case and each order, builds the message, passes the encoding that matches its bytes to
// the display, and compares the whole captured text.
void RunWalkCases(const std::vector<WalkCase>& cases) {
    for (const WalkCase& c : cases) {
        for (bool big : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (big ? ", big-endian" : ", little-endian"));
            const std::int32_t encoding = EncodingOf(big);
            Msg msg(big);
            c.build(msg, encoding);
            Capture capture;
            capture.Area()->ParmValue.ShowMaxLenParsedContent = c.limit;
            capture.Area()->ParmValue.MaxParsedOutputLineLength = 100;
            ShowParsedMsgData(capture.Area(), c.format, encoding, msg.Bytes().data(),
                              static_cast<std::int32_t>(msg.Size()));
            EXPECT_EQ(capture.Text(), Lines(c.expected(encoding)));
            // The closing notice of the trace file follows the reports.
            EXPECT_EQ(capture.Area()->UnknownAttributeFlag != 0,
                      capture.Text().find("|* Unknown : ") != std::string::npos);
        }
    }
}

TEST(MsgData, TransmissionStepAndLimits) {
    // The message is 104 + 324 + 172 + 7 = 607 bytes, with the dead-letter header at 428 and the
    // payload at 600.
    const auto withMsgDesc = [](Msg& msg, std::int32_t encoding) {
        Xqh(msg);
        AppendImage(msg, OriginalMsgDesc(msg.Big(), "ZKDEAD  ", encoding));
        Dlh(msg, encoding, "ZKSTR   ");
        msg.Raw("payload");
    };
    // With limit 200 the 104-byte header fits but the 324-byte descriptor does not. With 103
    // neither fits, and the dead-letter header is not shown either, yet the walk steps over all
    // three, so the data line still starts at 600.
    const std::vector<WalkCase> cases = {
        {"427 bytes show nothing of the transmission step and no data line at offset 0", "ZKXMIT  ",
         [](Msg& msg, std::int32_t encoding) {
             Xqh(msg);
             AppendImage(msg, OriginalMsgDesc(msg.Big(), "ZKSTR   ", encoding));
             // 427 = 104 + 324 − 1, one byte short of the header and its descriptor together.
             msg.Cut(427);
         },
         -1, [](std::int32_t) { return LineList{}; }},
        {"limit 200: the header but not the descriptor, and the walk goes on with its format", "ZKXMIT  ", withMsgDesc,
         200,
         [](std::int32_t encoding) {
             // The limit is compared with what remains: the dead-letter
             // header's 179 bytes are less than 200.
             return LineList{Offset(0, 104, "ZKXQH (Transmission-queue header)")} + XqhLines() +
                    LineList{Offset(428, 172, "ZKDLH (Dead-letter header)")} + DlhLines(encoding, Str) +
                    GeneralData(600, 7);
         }},
        {"limit 103: neither", "ZKXMIT  ", withMsgDesc, 103, [](std::int32_t) { return GeneralData(600, 7); }},
        {"limit 428: both and then nothing more", "ZKXMIT  ", withMsgDesc, 428,
         [](std::int32_t encoding) {
             // At limit 428 the descriptor ends exactly at the limit (104 + 324), so both are
             // shown. The expected descriptor lines come from an image with the same bytes.
             return LineList{Offset(0, 104, "ZKXQH (Transmission-queue header)")} + XqhLines() +
                    LineList{Offset(104, 324, "ZKMD1 (Original message descriptor)")} +
                    MsgDescLines(OriginalMsgDesc(encoding == BigEndian, "ZKDEAD  ", encoding)) +
                    LineList{Offset(428, 172, "ZKDLH (Dead-letter header)")} + DlhLines(encoding, Str) +
                    GeneralData(600, 7);
         }},
        {"a descriptor that says version 2 shows its version-1 fields; a dead-letter header follows it", "ZKXMIT  ",
         [](Msg& msg, std::int32_t encoding) {
             StructureImage md = OriginalMsgDesc(msg.Big(), "ZKDEAD  ", encoding);
             // The image is marked version 2 but stays 324 bytes, and the walk still finds the
             // dead-letter header at 428 = 104 + 324.
             md.Int(ZkMd::Version, 2);
             AppendImage(Xqh(msg), md);
             Dlh(msg, encoding, "ZKSTR   ");
             msg.Raw("payload");
         },
         -1,
         [](std::int32_t encoding) {
             return LineList{Offset(0, 104, "ZKXQH (Transmission-queue header)")} + XqhLines() +
                    LineList{Offset(104, 324, "ZKMD1 (Original message descriptor)")} +
                    OriginalMsgDescText(encoding, "ZKDEAD (Dead letter header)", 2) +
                    LineList{Offset(428, 172, "ZKDLH (Dead-letter header)")} + DlhLines(encoding, Str) +
                    GeneralData(600, 7);
         }},
        {"a version-2 descriptor cut by the limit inside its version-2 fields shows the version-1 fields", "ZKXMIT  ",
         [](Msg& msg, std::int32_t) {
             // A 364-byte version-2 image. After the 104-byte header the message is 468 bytes, and
             // the limit of 450 falls inside the version-2 part at 428 to 467.
             StructureImage md(364, msg.Big(), false);
             md.Raw(ZkMd::StrucId, "MD  ");
             md.Int(ZkMd::Version, 2);
             md.Raw(ZkMd::Format, "ZKSTR   ");
             AppendImage(Xqh(msg), md);
         },
         450,
         [](std::int32_t encoding) {
             // The expected display is that of a 324-byte image with the same fields set, then the
             // remaining 40 bytes from 428 as data, because the descriptor's format is ZKSTR.
             StructureImage md(324, encoding == BigEndian, false);
             md.Raw(ZkMd::StrucId, "MD  ");
             md.Int(ZkMd::Version, 2);
             md.Raw(ZkMd::Format, "ZKSTR   ");
             return LineList{Offset(0, 104, "ZKXQH (Transmission-queue header)")} + XqhLines() +
                    LineList{Offset(104, 324, "ZKMD1 (Original message descriptor)")} + MsgDescLines(md) +
                    GeneralData(428, 40);
         }},
        {"an unknown header version is reported after the walk's offset line", "ZKXMIT  ",
         [](Msg& msg, std::int32_t encoding) {
             // For this header the report box comes after the offset line. The 324-byte descriptor
             // is beyond limit 200, and since the message ends at 428 no data line follows.
             Xqh(msg, 2);
             AppendImage(msg, OriginalMsgDesc(msg.Big(), "ZKSTR   ", encoding));
         },
         200,
         [](std::int32_t) {
             return LineList{Offset(0, 104, "ZKXQH (Transmission-queue header)")} + Box("ZKXQH version 2") +
                    XqhLines(2);
         }},
    };
    RunWalkCases(cases);
}

TEST(MsgData, DeadLetterHeaderAndExtension) {
    // Limit 100 steps over the 172-byte header and shows its payload at 172 as data. For this
    // header and the extension the version report comes before the offset line, and application
    // type 99, which has no name, is shown as "99".
    const std::vector<WalkCase> cases = {
        {"a dead-letter header of its minimum length", "ZKDEAD  ",
         [](Msg& msg, std::int32_t encoding) { Dlh(msg, encoding, "ZKSTR   "); }, -1,
         [](std::int32_t encoding) {
             return LineList{Offset(0, 172, "ZKDLH (Dead-letter header)")} + DlhLines(encoding, Str);
         }},
        {"one byte short: nothing", "ZKDEAD  ",
         [](Msg& msg, std::int32_t encoding) { Dlh(msg, encoding, "ZKSTR   ").Cut(171); }, -1,
         [](std::int32_t) { return LineList{}; }},
        {"limit 100: no header, the data from 172 on", "ZKDEAD  ",
         [](Msg& msg, std::int32_t encoding) { Dlh(msg, encoding, "ZKSTR   ").Raw("payload"); }, 100,
         [](std::int32_t) { return GeneralData(172, 7); }},
        {"an application type with no name is a number; version 2 is reported first", "ZKDEAD  ",
         [](Msg& msg, std::int32_t encoding) { Dlh(msg, encoding, "ZKSTR   ", 99, 2); }, -1,
         [](std::int32_t encoding) {
             return Box("ZKDLH version 2") + LineList{Offset(0, 172, "ZKDLH (Dead-letter header)")} +
                    DlhLines(encoding, Str, "99", 2);
         }},
        {"reason 0 alone", "ZKDEAD  ",
         [](Msg& msg, std::int32_t encoding) {
             Dlh(msg, encoding, "ZKSTR   ");
             // Rewrites the reason: keeps bytes 0 to 7, writes 0 in msg's order, then appends the
             // original bytes from 12 on.
             std::string bytes = msg.Bytes();
             msg.Cut(8).Int(0).Raw(bytes.substr(12));
         },
         -1,
         [](std::int32_t encoding) {
             LineList lines = DlhLines(encoding, Str);
             // Index 1 is the Reason line of DlhLines; 0 is expected as the bare number with no
             // name.
             lines[1] = Field("Reason", "0");
             return LineList{Offset(0, 172, "ZKDLH (Dead-letter header)")} + lines;
         }},
        {"an extension of its minimum length, then XML in the extension's encoding", "ZKHMDE  ",
         [](Msg& msg, std::int32_t encoding) { Mde(msg, encoding, "ZKSTR   ").Raw("<a>x</a>"); }, -1,
         [](std::int32_t encoding) {
             // The 8 bytes at 72 follow the extension's ZKSTR format and are titled plain "XML
             // data", not "in ZKHRF2".
             return LineList{Offset(0, 72, "ZKMDE (ZKMD extension)")} + MdeLines(encoding, Str) +
                    LineList{Offset(72, 8, "XML data"), "|> <a>", "|>   x", "|> </a>"};
         }},
        {"an extension one byte short", "ZKHMDE  ",
         [](Msg& msg, std::int32_t encoding) { Mde(msg, encoding, "ZKSTR   ").Cut(71); }, -1,
         [](std::int32_t) { return LineList{}; }},
        {"version 3 of the extension is reported", "ZKHMDE  ",
         [](Msg& msg, std::int32_t encoding) { Mde(msg, encoding, "ZKSTR   ", 3); }, -1,
         [](std::int32_t encoding) {
             // As with the dead-letter header, the extension's version report precedes its offset
             // line.
             return Box("ZKMDE version 3") + LineList{Offset(0, 72, "ZKMDE (ZKMD extension)")} +
                    MdeLines(encoding, Str, 3);
         }},
        {"a header not shown leaves no format: the rest is data", "ZKDEAD  ",
         [](Msg& msg, std::int32_t encoding) {
             // The dead-letter header names the extension, but at limit 100 the header is not
             // shown, so its format is not taken up and the extension's 72 bytes at 172 are
             // expected as data.
             Dlh(msg, encoding, "ZKHMDE  ");
             Mde(msg, encoding, "ZKSTR   ");
         },
         100, [](std::int32_t) { return GeneralData(172, 72); }},
    };
    RunWalkCases(cases);
}

// ---- distribution and reference message headers ----------------------------------------------------

// A distribution header with two object records at 48 and two put-message
// records (message and correlation id) at 240, then "after".
void DistributionMessage(Msg& msg, std::int32_t encoding, std::int32_t recsPresent) {
    // Flags 1 is expected as NEW_MSG_IDS and 3 as MSG_ID / CORREL_ID. These are followed by the
    // record count, the object records' offset of 48 and the put-message records' offset of 240.
    msg.Head("DH  ", 1, 48, encoding, 1208, "ZKSTR   ", 1).Int(3).Int(recsPresent).Int(48).Int(240);
    // Two object records of 48 + 48 = 96 bytes fill bytes 48 to 239.
    msg.Chars("Q1", 48).Chars("QM1", 48).Chars("Q2", 48).Chars("QM2", 48);
    // Each put-message record is a 24-byte message id and a 24-byte correlation id, so two records
    // fill 240 to 335 and "after" sits at 336 to 340.
    msg.Raw("MSGID-1-0123456789ABCDEF").Raw("CORREL-1-0123456789ABCDE");
    msg.Raw("MSGID-2-0123456789ABCDEF").Raw("CORREL-2-0123456789ABCDE");
    msg.Raw("after");
}

LineList DistributionLines(std::int32_t encoding, std::int32_t recsPresent) {
    // The header's own 48 bytes; the records follow in their own offset lines.
    return LineList{Offset(0, 48, "ZKDH (Distribution header)"),
                    Field("Version", "1"),
                    Field("StrucLength", "48"),
                    EncodingLine(encoding),
                    Field("CodedCharSetId", Utf8),
                    Field("Format", Str),
                    Field("Flags", "NEW_MSG_IDS"),
                    Field("PutMsgRecFields", "MSG_ID / CORREL_ID"),
                    Field("RecsPresent", std::to_string(recsPresent))};
}

// 192 = two records of 96 bytes.
const LineList ObjectRecordLines = {Offset(48, 192, "ZKDH -> ZKOR (Object record)"), Field("ObjectName", "Q1"),
                                    Field("ObjectQMgrName", "QM1"), Field("ObjectName", "Q2"),
                                    Field("ObjectQMgrName", "QM2")};

TEST(MsgData, DistributionHeader) {
    // At limit 300 the put-message records end at 336, past the limit, and are left out, yet the
    // walk still reaches "after" at 336. A count of 0x7FFFFFFF shows neither records nor data, and
    // 47 bytes is one short of the 48-byte fixed part.
    const std::vector<WalkCase> cases = {
        {"records that fit, then the data after them", "ZKHDIST ",
         [](Msg& msg, std::int32_t encoding) { DistributionMessage(msg, encoding, 2); }, -1,
         [](std::int32_t encoding) {
             return DistributionLines(encoding, 2) + ObjectRecordLines +
                    LineList{Offset(240, 96, "ZKDH -> ZKPMR (Put message record)"),
                             Field("MsgId", Hex("MSGID-1-0123456789ABCDEF")),
                             Field("CorrelId", Hex("CORREL-1-0123456789ABCDE")),
                             Field("MsgId", Hex("MSGID-2-0123456789ABCDEF")),
                             Field("CorrelId", Hex("CORREL-2-0123456789ABCDE"))} +
                    GeneralData(336, 5);
         }},
        {"put-message records beyond the limit are not shown; the walk goes on after them", "ZKHDIST ",
         [](Msg& msg, std::int32_t encoding) { DistributionMessage(msg, encoding, 2); }, 300,
         [](std::int32_t encoding) {
             return DistributionLines(encoding, 2) + ObjectRecordLines + GeneralData(336, 5);
         }},
        {"a huge record count shows no record and ends the walk", "ZKHDIST ",
         [](Msg& msg, std::int32_t encoding) { DistributionMessage(msg, encoding, 0x7FFFFFFF); }, -1,
         [](std::int32_t encoding) { return DistributionLines(encoding, 0x7FFFFFFF); }},
        {"one byte short of the fixed part", "ZKHDIST ",
         [](Msg& msg, std::int32_t encoding) {
             DistributionMessage(msg, encoding, 2);
             msg.Cut(47);
         },
         -1, [](std::int32_t) { return LineList{}; }},
    };
    RunWalkCases(cases);
}

// A reference message header of 200 bytes whose source environment is
// absent, source name fits on one line, destination environment is
// dumped and destination name runs past the end.
void ReferenceMessage(Msg& msg, std::int32_t encoding, std::size_t cut) {
    // The head, an 8-byte object type and a 25-byte instance id make 65 bytes.
    msg.Head("RMH ", 1, 200, encoding, 1208, "ZKSTR   ", 1).Chars("FILE", 8).Raw("INSTANCE-0123456789ABCDEF");
    // Cutting to 64 drops the id's last character, leaving the 24 bytes ReferenceLines expects.
    msg.Cut(64);
    // Pairs of length then offset: source environment 0 at 0, source name 8 at 108, destination
    // environment 40 at 116, and destination name 20 at 190, which ends at 210, past the 200 of
    // StrucLength.
    msg.Int(0).Int(0).Int(8).Int(108).Int(40).Int(116).Int(20).Int(190);
    // Expected as DataLogicalLength, DataLogicalOffset and DataLogicalOffset2. The fixed part ends
    // here at 108.
    msg.Int(1000).Int(10).Int(0);
    // SRC.NAME fills 108 to 115 and the 40-byte environment fills 116 to 155.
    msg.Raw("SRC.NAME").Raw("destination environment data, 40 bytes..");
    // Cut(156) changes nothing because the size is already 156. The 44 blanks bring the message to
    // 200 bytes, its StrucLength.
    msg.Cut(156).Chars("", 44);
    // Trims to the length the case tests: 200, 108 or 107.
    msg.Cut(cut);
}

LineList ReferenceLines(std::int32_t encoding) {
    // A zero-length part is shown as (none), the 8-byte name as hexadecimal on its line, the
    // 40-byte environment as a dump of 16 bytes per row, and a part running past the end as "
    // ...".
    return LineList{Offset(0, 200, "ZKRMH (Reference message header)"),
                    Field("Version", "1"),
                    Field("StrucLength", "200"),
                    EncodingLine(encoding),
                    Field("CodedCharSetId", Utf8),
                    Field("Format", Str),
                    Field("Flags", "LAST"),
                    Field("ObjectType", "FILE"),
                    Field("ObjectInstanceId", Hex("INSTANCE-0123456789ABCDE")),
                    Field("source environment data", "(none)"),
                    Field("source object name", Hex("SRC.NAME")),
                    Field("dest environment data", ""),
                    "|>     00000000:64657374 696E6174 696F6E20 656E7669  [destination envi]",
                    "|>     00000010:726F6E6D 656E7420 64617461 2C203430  [ronment data, 40]",
                    "|>     00000020:20627974 65732E2E" + std::string(20, ' ') + "[ bytes..]",
                    Field("dest object name", " ..."),
                    Field("DataLogicalLength", "1000"),
                    Field("DataLogicalOffset", "10"),
                    Field("DataLogicalOffset2", "0")};
}

TEST(MsgData, ReferenceMessageHeader) {
    const std::vector<WalkCase> cases = {
        {"the parts by their lengths and offsets", "ZKHREF  ",
         [](Msg& msg, std::int32_t encoding) { ReferenceMessage(msg, encoding, 200); }, -1,
         [](std::int32_t encoding) { return ReferenceLines(encoding); }},
        {"at its minimum length every part ends beyond it", "ZKHREF  ",
         [](Msg& msg, std::int32_t encoding) { ReferenceMessage(msg, encoding, 108); }, -1,
         [](std::int32_t encoding) {
             // At 108 bytes every part ending past 108 is cut. Indices 10 to 14 (the source name,
             // the environment and its three dump rows) become two " ..." lines, while the source
             // environment keeps (none) and the offset line keeps 200.
             LineList lines = ReferenceLines(encoding);
             lines.erase(lines.begin() + 10, lines.begin() + 15);
             lines.insert(lines.begin() + 10,
                          {Field("source object name", " ..."), Field("dest environment data", " ...")});
             return lines;
         }},
        {"one byte short", "ZKHREF  ", [](Msg& msg, std::int32_t encoding) { ReferenceMessage(msg, encoding, 107); },
         -1, [](std::int32_t) { return LineList{}; }},
    };
    RunWalkCases(cases);
}

// ---- the last part -------------------------------------------------------------------------------------

Msg& Hrf1(Msg& msg, std::int32_t encoding, const std::string& nameValues) {
    // StrucLength is 32 plus the string's length; for example "  a b\tc  " (9 bytes) gives 41.
    return msg.Head("RFH ", 1, static_cast<std::int32_t>(32 + nameValues.size()), encoding, 1208, "ZKSTR   ", 0)
        .Raw(nameValues);
}

LineList Hrf1Lines(std::int32_t encoding, std::int32_t strucLength) {
    // The second offset line spans bytes 32 to StrucLength − 1, taken from StrucLength even when
    // the data end sooner.
    return {Offset(0, 32, "ZKHRF (Rules and formatting header)"),
            Field("Version", "1"),
            Field("StrucLength", std::to_string(strucLength)),
            EncodingLine(encoding),
            Field("CodedCharSetId", Utf8),
            Field("Format", Str),
            Field("Flags", "0"),
            Offset(32, static_cast<std::uint32_t>(strucLength - 32), "NameValueString")};
}

Msg& Trigger(Msg& msg, std::int32_t applType = 6) {
    // The fields total 4+4+48+48+64+4+256+128+128 = 684 bytes, and applType 6 is expected as UNIX.
    return msg.Raw("TM  ")
        .Int(1)
        .Chars("INIT.Q", 48)
        .Chars("PROCESS1", 48)
        .Chars("trigger data", 64)
        .Int(applType)
        .Chars("/opt/app/bin/server", 256)
        .Chars("env", 128)
        .Chars("user data", 128);
}

// A PCF command with no parameters, as the PCF display shows its header.
Msg& PcfCommand(Msg& msg) {
    // Nine integers, 36 bytes, in msg's order: type 1, length 36, version 1, command 13, sequence
    // 1, control 1, then completion code, reason and parameter count, all 0.
    return msg.Int(1).Int(36).Int(1).Int(13).Int(1).Int(1).Int(0).Int(0).Int(0);
}

LineList PcfLines(std::uint32_t offset) {
    // Right-aligned in six columns, so 36 is expected as "    36".
    const auto fixed = [](int value) { return Printf("%6llu", static_cast<unsigned long long>(value)); };
    return {Offset(offset, 36, "ZKCFH (PCF header and parameters)"),
            Field("Type", "COMMAND"),
            Field("StrucLength", fixed(36)),
            Field("Version", fixed(1)),
            Field("Command", fixed(13) + " (INQUIRE_Q)"),
            Field("MsgSeqNumber", fixed(1)),
            Field("Control", "LAST"),
            Field("CompCode", fixed(0)),
            Field("Reason", fixed(0)),
            Field("ParameterCount", fixed(0))};
}

TEST(MsgData, LastPartByFormat) {
    // Blanks and tabs separate tokens, which pair as name - value. "name value" cut to 38 bytes
    // leaves "name v", so the value is "v" while the offset line keeps length 10. An empty string
    // gives only "32-31 length 0".
    const std::vector<WalkCase> cases = {
        {"names and values in pairs, a name without value alone", "ZKHRF   ",
         [](Msg& msg, std::int32_t encoding) { Hrf1(msg, encoding, "  a b\tc  "); }, -1,
         [](std::int32_t encoding) {
             return Hrf1Lines(encoding, 41) + LineList{"|> a - b", "|> c"};
         }},
        {"quoted tokens keep their blanks; control bytes become dots", "ZKHRF   ",
         [](Msg& msg, std::int32_t encoding) { Hrf1(msg, encoding, "name \"x y\nz\" \"q\"r s\x7F"); }, -1,
         [](std::int32_t encoding) {
             return Hrf1Lines(encoding, 52) + LineList{"|> name - \"x y.z\"", "|> \"q\"r - s."};
         }},
        {"the string is cut at the end of the data", "ZKHRF   ",
         [](Msg& msg, std::int32_t encoding) { Hrf1(msg, encoding, "name value").Cut(38); }, -1,
         [](std::int32_t encoding) { return Hrf1Lines(encoding, 42) + LineList{"|> name - v"}; }},
        {"a header of 32 bytes has an empty string", "ZKHRF   ",
         [](Msg& msg, std::int32_t encoding) { Hrf1(msg, encoding, ""); }, -1,
         [](std::int32_t encoding) { return Hrf1Lines(encoding, 32); }},
        {"one byte short", "ZKHRF   ", [](Msg& msg, std::int32_t encoding) { Hrf1(msg, encoding, "").Cut(31); }, -1,
         [](std::int32_t) { return LineList{}; }},
        {"a trigger message", "ZKTRIG  ", [](Msg& msg, std::int32_t) { Trigger(msg).Raw("more"); }, -1,
         [](std::int32_t) {
             // With "more" appended, the offset line reports all 688 bytes of data, not the 684 of
             // the fields; 683 bytes is one short of those fields.
             return LineList{Offset(0, 688, "ZKTM (Trigger message)"),
                             Field("Version", "1"),
                             Field("QName", "INIT.Q"),
                             Field("ProcessName", "PROCESS1"),
                             Field("TriggerData", "trigger data"),
                             Field("ApplType", "UNIX"),
                             Field("ApplId", "/opt/app/bin/server"),
                             Field("EnvData", "env"),
                             Field("UserData", "user data")};
         }},
        {"a trigger message one byte short", "ZKTRIG  ", [](Msg& msg, std::int32_t) { Trigger(msg).Cut(683); }, -1,
         [](std::int32_t) { return LineList{}; }},
        {"a PCF command", "ZKADMIN ", [](Msg& msg, std::int32_t) { PcfCommand(msg); }, -1,
         [](std::int32_t) { return PcfLines(0); }},
        {"an event after a dead-letter header", "ZKDEAD  ",
         [](Msg& msg, std::int32_t encoding) { PcfCommand(Dlh(msg, encoding, "ZKEVENT ")); }, -1,
         [](std::int32_t encoding) {
             // The dead-letter header names ZKEVENT, and the PCF display takes over at 172.
             return LineList{Offset(0, 172, "ZKDLH (Dead-letter header)")} + DlhLines(encoding, "ZKEVENT (Event)") +
                    PcfLines(172);
         }},
        {"an embedded PCF header over the rest, then the PCF message from 32", "ZKHEPCF ",
         [](Msg& msg, std::int32_t encoding) { PcfCommand(msg.Head("EP  ", 1, 68, encoding, 1208, "ZKNONE  ", 1)); },
         -1,
         [](std::int32_t encoding) {
             // StrucLength 68 is the 32-byte head plus the 36-byte command. Flags 1 is expected as
             // "ccsid embedded", and the PCF offset line starts at 32 inside the header's span.
             return LineList{Offset(0, 68, "ZKEPH (Embedded PCF header)"),
                             Field("Version", "1"),
                             Field("StrucLength", "68"),
                             EncodingLine(encoding),
                             Field("CodedCharSetId", Utf8),
                             Field("Format", "ZKNONE"),
                             Field("Flags", "ccsid embedded")} +
                    PcfLines(32);
         }},
        {"an embedded PCF header one byte short shows neither part", "ZKHEPCF ",
         [](Msg& msg, std::int32_t encoding) {
             // At 67 bytes neither the header nor the command is shown.
             PcfCommand(msg.Head("EP  ", 1, 68, encoding, 1208, "ZKNONE  ", 1)).Cut(67);
         },
         -1, [](std::int32_t) { return LineList{}; }},
        {"a version-2 header one byte short of its fixed part is data", "ZKHRF2  ",
         [](Msg& msg, std::int32_t encoding) { Hrf2(msg, encoding, "ZKSTR   ", {}).Cut(35); }, -1,
         [](std::int32_t) { return LineList{}; }},
        {"plain data at offset 0 is left to the dump", "ZKSTR   ",
         [](Msg& msg, std::int32_t) { msg.Raw("plain text"); }, -1, [](std::int32_t) { return LineList{}; }},
        {"XML data", "ZKSTR   ",
         [](Msg& msg, std::int32_t) { msg.Raw(std::string("<?xml version=\"1.0\"?><a><b/>t</a>\0 ", 35)); }, -1,
         [](std::int32_t) {
             // The 35 bytes include a trailing zero byte and a blank; they count in the offset
             // line and do not stop recognition.
             return LineList{Offset(0, 35, "XML data"),
                             "|> <?xml version=\"1.0\"?>",
                             "|>   <a>",
                             "|>     <b/>",
                             "|>     t",
                             "|>   </a>"};
         }},
        {"XML cut by the limit after its tenth byte", "ZKSTR   ",
         [](Msg& msg, std::int32_t) { msg.Raw("<a><bb>text</bb></a>"); }, 10,
         [](std::int32_t) {
             // Limit 10 leaves "<a><bb>tex" to show, while the offset line keeps all 20 bytes.
             return LineList{Offset(0, 20, "XML data"), "|> <a>", "|>   <bb>", "|>     tex"};
         }},
    };
    RunWalkCases(cases);
}

// ---- the version-2 rules-and-formatting header ----------------------------------------------------------

TEST(MsgData, RulesAndFormattingHeader2) {
    const std::vector<WalkCase> cases = {
        {"StrucLength 36: no folder; the next header follows", "ZKHRF2  ",
         [](Msg& msg, std::int32_t encoding) {
             // The first header names ZKHRF2, so a second follows at 36. It is 36 + 4 + 4 = 44
             // bytes, with its folder at 76 = 36 + 36 + 4.
             Hrf2(msg, encoding, "ZKHRF2  ", {});
             Hrf2(msg, encoding, "ZKSTR   ", {"<x/>"});
         },
         -1,
         [](std::int32_t encoding) {
             return LineList{Offset(0, 36, "ZKHRF2 (Rules and formatting header 2)")} + Hrf2Lines(36, encoding, Rf2) +
                    LineList{Offset(36, 44, "ZKHRF2 (Rules and formatting header 2)")} + Hrf2Lines(44, encoding, Str) +
                    LineList{Offset(76, 4, "XML data in ZKHRF2"), "|> <x/>"};
         }},
        {"StrucLength 39: no folder", "ZKHRF2  ",
         [](Msg& msg, std::int32_t encoding) {
             Hrf2(msg, encoding, "ZKSTR   ", {});
             std::string bytes = msg.Bytes();
             // Overwrites StrucLength (bytes 8 to 11) with 39 and adds three bytes, too few to
             // hold a 4-byte folder length, so no folder is shown.
             msg.Cut(8).Int(39).Raw(bytes.substr(12)).Raw("abc");
         },
         -1,
         [](std::int32_t encoding) {
             return LineList{Offset(0, 39, "ZKHRF2 (Rules and formatting header 2)")} + Hrf2Lines(39, encoding, Str);
         }},
        {"a folder longer than the room: the room is data, format and encoding handed on", "ZKHRF2  ",
         [](Msg& msg, std::int32_t encoding) {
             // The folder length 9 at 36 to 39 leaves 8 bytes before StrucLength 48. Since 9 does
             // not fit, those 8 bytes are data, and "<b/>" at 48 is shown as XML under the
             // header's format.
             msg.Head("RFH ", 2, 48, encoding, 1208, "ZKSTR   ", 0)
                 .Int(1208)
                 .Int(9)
                 .Raw(std::string("<a></a>\0", 8))
                 .Raw("<b/>");
         },
         -1,
         [](std::int32_t encoding) {
             return LineList{Offset(0, 48, "ZKHRF2 (Rules and formatting header 2)")} + Hrf2Lines(48, encoding, Str) +
                    GeneralData(40, 8) + LineList{Offset(48, 4, "XML data"), "|> <b/>"};
         }},
        {"an unclosed first tag whose brackets alternate is XML; a '<' inside a tag is not", "ZKHRF2  ",
         [](Msg& msg, std::int32_t encoding) {
             // Folders of 12 and 6 bytes give 36 + 16 + 10 = 62, with the first at 40 and the
             // second at 56.
             Hrf2(msg, encoding, "ZKSTR   ", {"<a><b>c</b> ", "<a<b>>"});
         },
         -1,
         [](std::int32_t encoding) {
             return LineList{Offset(0, 62, "ZKHRF2 (Rules and formatting header 2)")} + Hrf2Lines(62, encoding, Str) +
                    LineList{Offset(40, 12, "XML data in ZKHRF2"), "|> <a>", "|>   <b>", "|>     c", "|>   </b>"} +
                    GeneralData(56, 6);
         }},
        {"fewer bytes than StrucLength: the header alone, nothing handed on", "ZKHRF2  ",
         [](Msg& msg, std::int32_t encoding) { Hrf2(msg, encoding, "ZKADMIN ", {"<a/>"}).Cut(40); }, -1,
         [](std::int32_t encoding) {
             // Only 40 of the 44 bytes are present: the offset line still uses 44, and the ZKADMIN
             // format is not followed.
             return LineList{Offset(0, 44, "ZKHRF2 (Rules and formatting header 2)")} +
                    Hrf2Lines(44, encoding, "ZKADMIN (PCF - Administration)");
         }},
        {"a limit inside the fixed part: the header, no folder, nothing handed on", "ZKHRF2  ",
         [](Msg& msg, std::int32_t encoding) { Hrf2(msg, encoding, "ZKADMIN ", {"<a/>"}); }, 30,
         [](std::int32_t encoding) {
             // A limit of 30, below the 36-byte fixed part, still shows the header.
             return LineList{Offset(0, 44, "ZKHRF2 (Rules and formatting header 2)")} +
                    Hrf2Lines(44, encoding, "ZKADMIN (PCF - Administration)");
         }},
        {"a header beyond the limit is skipped", "ZKDEAD  ",
         [](Msg& msg, std::int32_t encoding) {
             // The 172-byte dead-letter header fits limit 172 exactly, and the header it names,
             // beyond the limit, is neither shown nor dumped.
             Dlh(msg, encoding, "ZKHRF2  ");
             Hrf2(msg, encoding, "ZKSTR   ", {"<a/>"});
         },
         172,
         [](std::int32_t encoding) {
             return LineList{Offset(0, 172, "ZKDLH (Dead-letter header)")} + DlhLines(encoding, Rf2);
         }},
        {"StrucLength below 36: not shown", "ZKHRF2  ",
         [](Msg& msg, std::int32_t encoding) { msg.Head("RFH ", 2, 35, encoding, 1208, "ZKSTR   ", 0).Int(0); }, -1,
         [](std::int32_t) { return LineList{}; }},
    };
    RunWalkCases(cases);
}

// ---- XML recognition and layout ---------------------------------------------------------------------------

TEST(MsgData, XmlRecognition) {
    // offset is where the text would sit in the message. The limit counts from offset 0: at offset
    // 48 with limit 50 the two bytes "<a" remain and are XML, while at 49 only "<" remains, which
    // is not.
    struct Case {
        const char* name;
        std::string text;
        std::int64_t offset;
        std::int32_t limit;
        bool xml;
    };
    const Case cases[] = {
        {"tags", "<a>x</a>", 5, -1, true},
        {"trailing blanks and zero bytes", std::string("<a/>  \0\0 ", 9), 5, -1, true},
        {"ends in another byte", "<a>x</a>.", 5, -1, false},
        {"does not begin with '<'", " <a/>", 5, -1, false},
        {"a single byte", "<", 5, -1, false},
        {"only '>' after the first byte", "<>", 5, -1, true},
        {"'<' inside a tag", "<a<b>>", 5, -1, false},
        {"'>' outside a tag", "<a>></a>", 5, -1, false},
        {"unclosed at the end", "<a><b>", 5, -1, true},
        {"bracket left open before blanks", "<a><b  ", 5, -1, false},
        {"limit at the offset", "<a/>", 50, 50, false},
        {"limit well past the offset", "<a/>", 40, 50, true},
        {"limit leaves two bytes", "<a/>", 48, 50, true},
        {"limit leaves only the first byte", "<a/>", 49, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Capture capture;
        capture.Area()->ParmValue.ShowMaxLenParsedContent = c.limit;
        capture.Area()->ParmValue.MaxParsedOutputLineLength = 100;
        // The result is 1 when the text was shown as XML and 0 otherwise, and a 0 must come with
        // no output at all.
        const int result = ShowParsedXml(capture.Area(), c.text.data(), static_cast<std::int32_t>(c.text.size()),
                                         c.offset, "XML data");
        EXPECT_EQ(result, c.xml ? 1 : 0);
        EXPECT_EQ(capture.Text().empty(), !c.xml);
    }
}

TEST(MsgData, XmlLayout) {
    struct Case {
        const char* name;
        std::string text;
        std::int32_t lineLength;
        std::int32_t limit;
        std::int64_t offset;
        LineList expected;
    };
    // Sixteen levels: at line length 40 the indent stops at 20 from level 10 on. That case is
    // checked by a search rather than the whole text.
    std::string nested;
    for (int i = 0; i < 16; ++i) {
        nested += "<e>";
    }
    nested += "<leaf>";
    // In the wrap case each line is 5 characters of prefix and indent plus 35 characters of text,
    // which fills the line length of 40.
    const Case cases[] = {
        {"the example: an element a holding b holding x",
         "<a><b>x</b></a>",
         40,
         -1,
         0,
         {Offset(0, 15, "XML data"), "|> <a>", "|>   <b>", "|>     x", "|>   </b>", "|> </a>"}},
        {"a processing instruction raises the indent, an empty element does not",
         "<?xml?><r><e/><f>1</f></r>",
         100,
         -1,
         3,
         {Offset(3, 26, "XML data"), "|> <?xml?>", "|>   <r>", "|>     <e/>", "|>     <f>", "|>       1", "|>     </f>",
          "|>   </r>"}},
        {"a closing tag at indent 0 stays there",
         "</a></b>",
         100,
         -1,
         0,
         {Offset(0, 8, "XML data"), "|> </a>", "|> </b>"}},
        {"blanks and line ends between tags are a text line",
         "<a>\n  <b/>\n</a>",
         100,
         -1,
         0,
         {Offset(0, 15, "XML data"), "|> <a>", "|>   .  ", "|>   <b/>", "|>   .", "|> </a>"}},
        {"the indent is cut to the line length less 20", nested, 40, -1, 0, {}},
        {"XML at offset 10 shown up to the byte at offset 49",
         "<data>" + std::string(40, 'v') + "</data>",
         100,
         50,
         10,
         {Offset(10, 53, "XML data"), "|> <data>", "|>   " + std::string(34, 'v')}},
        {"a long text wraps at the line length",
         "<t>" + std::string(50, 'w') + "</t>",
         40,
         -1,
         0,
         {Offset(0, 57, "XML data"), "|> <t>", "|>   " + std::string(35, 'w'), "|>   " + std::string(15, 'w'),
          "|> </t>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Capture capture;
        capture.Area()->ParmValue.ShowMaxLenParsedContent = c.limit;
        capture.Area()->ParmValue.MaxParsedOutputLineLength = c.lineLength;
        ShowParsedXml(capture.Area(), c.text.data(), static_cast<std::int32_t>(c.text.size()), c.offset, "XML data");
        if (c.expected.empty()) {
            // The deepest tags stand at an indent of 20.
            const std::string text = capture.Text();
            // The one blank of "|> " plus an indent of 20 gives 21 blanks.
            const std::string at20 = "\n|>" + std::string(21, ' ');
            EXPECT_NE(text.find(at20 + "<e>" + at20 + "<leaf>\n"), std::string::npos) << text;
            continue;
        }
        EXPECT_EQ(capture.Text(), Lines(c.expected));
    }
}

TEST(MsgData, XmlIndentFollowsTheNestingAtAnyDepth) {
    // 600 elements inside each other: each level adds 2 to the indent, and
    // only the text writer cuts it, at the line length less 20; on the way
    // out the indent falls level by level, so that only the last closing
    // tag stands at 0.
    constexpr int Levels = 600;
    std::string text;
    for (int i = 0; i < Levels; ++i) {
        text += "<e>";
    }
    for (int i = 0; i < Levels; ++i) {
        text += "</e>";
    }
    for (std::int32_t lineLength : {100, 999}) {
        SCOPED_TRACE(lineLength);
        // With line length 100 the cap of 80 is reached at level 40. With 999 the cap is 979,
        // reached at level 490, where 980 is no longer below it.
        const auto indented = [lineLength](int level, const std::string& tag) {
            const int indent = 2 * level < lineLength - 20 ? 2 * level : lineLength - 20;
            return "|> " + std::string(static_cast<std::size_t>(indent), ' ') + tag;
        };
        // The text is 600 × 3 + 600 × 4 = 4200 bytes.
        LineList expected = {Offset(0, static_cast<std::uint32_t>(text.size()), "XML data")};
        for (int level = 0; level < Levels; ++level) {
            expected.push_back(indented(level, "<e>"));
        }
        for (int level = Levels - 1; level >= 0; --level) {
            expected.push_back(indented(level, "</e>"));
        }
        Capture capture;
        capture.Area()->ParmValue.ShowMaxLenParsedContent = -1;
        capture.Area()->ParmValue.MaxParsedOutputLineLength = lineLength;
        EXPECT_EQ(ShowParsedXml(capture.Area(), text.data(), static_cast<std::int32_t>(text.size()), 0, "XML data"), 1);
        EXPECT_EQ(capture.Text(), Lines(expected));
    }
}

// ---- offsets and general data ---------------------------------------------------------------------------

TEST(MsgData, OffsetAndGeneralDataLines) {
    Capture capture;
    // Data at offset 0 and data of length 0 give no lines, so only the call for offset 1 and
    // length 1 writes its two lines. The zero-length offset line reads "32-31".
    ShowParsedValueOffset(capture.Area(), 0, 104, "ZKXQH (Transmission-queue header)");
    ShowParsedGeneralData(capture.Area(), 5, 0);
    ShowParsedGeneralData(capture.Area(), 0, 5);
    ShowParsedGeneralData(capture.Area(), 1, 1);
    ShowParsedValueOffset(capture.Area(), 32, 0, "NameValueString");
    EXPECT_EQ(
        capture.Text(),
        Lines({"|> ----- offset 0-103 (=x0-x67) length 104 (=x68) - ZKXQH (Transmission-queue header)",
               "|> ----- offset 1-1 (=x1-x1) length 1 (=x1) - Data", "|>  (refer to data shown in hexadecimal format)",
               "|> ----- offset 32-31 (=x20-x1F) length 0 (=x0) - NameValueString"}));
}

TEST(MsgData, NothingToShow) {
    Capture capture;
    const char data[] = "XQH ";
    // Null data, a zero or negative length, a null format, and a 4-byte transmission header each
    // give no output and leave the unknown flag at 0.
    ShowParsedMsgData(capture.Area(), "ZKXMIT  ", 546, nullptr, 100);
    ShowParsedMsgData(capture.Area(), "ZKXMIT  ", 546, data, 0);
    ShowParsedMsgData(capture.Area(), "ZKXMIT  ", 546, data, -5);
    ShowParsedMsgData(capture.Area(), nullptr, 546, data, 4);
    ShowParsedZkxqh(capture.Area(), data, 4);
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(capture.Area()->UnknownAttributeFlag, 0);
}

}  // namespace
