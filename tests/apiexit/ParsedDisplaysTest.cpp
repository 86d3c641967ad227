// The parsed displays below the structure dumps, through zksim, for every
// build variant: the full records of ZKPUT and ZKGET with the message
// descriptor, put and get options shown field by field, the message
// content below the buffer's dump, the unknown values that only a get after
// a completed call reports, and the object descriptor of version 4 with its
// string found through the descriptor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QueueTraceSupport.h"
#include "zkStructures.h"

using queuetest::AfterHeader;
using queuetest::BeforeHeader;
using queuetest::Dump;
using queuetest::Lines;
using zksim::Bytes;

namespace {

// The handle OpenQueue opens the queue with and that every Put and Get then passes; the expected
// "Hobj:0x00000101" line in Names depends on it.
constexpr ZkInt QueueHandle = 0x0101;
// Chosen at compile time from the compiler's byte-order macro, and taken as little-endian when the
// macro is missing; it picks both the native encoding value set (273 or 546) and the display text
// the tests expect for it.
constexpr bool HostIsBigEndian =
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    true;
#else
    false;
#endif

// The lines each ZKPUT and ZKGET before record shows right after its header: the connection handle
// zksim gives, the object handle QueueHandle and the name OpenQueue opened.
const std::string Names = "Hconn:0x01000001\nHobj:0x00000101\n| ObjectName:APP.QUEUE\n";

// "|> " + the name padded to 25 + ": " + the value.
std::string Field(const std::string& name, const std::string& value) {
    // Pads the name so the colon always lands in the same column: "Report" (6 characters) gets 19
    // blanks, and 3 + 25 characters come before ": ".
    std::string line = "|> " + name;
    // A name of 25 or more characters gets no blanks at all, rather than a negative count.
    line.append(name.size() < 25 ? 25 - name.size() : 0, ' ');
    return line + ": " + value;
}

std::string Box(const std::string& label, const std::string& hexValue) {
    // The box is three lines: a bar of 34 stars, the "Unknown" line with label and value as given,
    // then the same bar.
    const std::string stars = "|" + std::string(34, '*');
    return Lines({stars, "|* Unknown : " + label + " " + hexValue, stars});
}

// The parsed display lines of a text, in order.
std::string ParsedLines(const std::string& text) {
    std::string lines;
    for (const std::string& line : jwtest::SplitLines(text)) {
        // rfind at position 0 is a prefix test, so dumps, headers and "|*" box lines are dropped.
        if (line.rfind("|> ", 0) == 0) {
            // The newline is put back so the result compares directly with text that Lines builds.
            lines += line + "\n";
        }
    }
    return lines;
}

// The fields of a message descriptor that zksim builds, from Report on.
std::string MsgDescLines(const std::string& version, const std::string& report, const std::string& msgType,
                         const std::string& expiry, const std::string& encoding, const std::string& priority,
                         const std::string& persistence, const std::string& replyToQ, const std::string& seqNumber,
                         const std::string& originalLength) {
    // Only the ten values that differ between the tests are parameters; every other field is fixed
    // at what an unchanged zksim descriptor shows. The marker line opens the version-2 fields.
    return Lines({Field("Version", version),
                  Field("Report", report),
                  Field("MsgType", msgType),
                  Field("Expiry", expiry),
                  Field("Feedback", "0"),
                  Field("Encoding", encoding),
                  Field("CodedCharSetId", "1208 (UTF-8 with ZUL PUA)"),
                  Field("Format", "ZKSTR (String)"),
                  Field("Priority", priority),
                  Field("Persistence", persistence),
                  Field("MsgId", "(null)"),
                  Field("CorrelId", "(null)"),
                  Field("BackoutCount", "0"),
                  Field("ReplyToQ", replyToQ),
                  Field("ReplyToQMgr", ""),
                  Field("UserIdentifier", ""),
                  Field("AccountingToken", "(null)"),
                  Field("ApplIdentityData", ""),
                  Field("PutApplType", "no context"),
                  Field("PutApplName", ""),
                  Field("PutDate", ""),
                  Field("PutTime", ""),
                  Field("ApplOriginData", ""),
                  "|> --- MD version 2----------",
                  Field("GroupId", "(null)"),
                  Field("MsgSeqNumber", seqNumber),
                  Field("Offset", "0"),
                  Field("MsgFlags", "(none)"),
                  Field("OriginalLength", originalLength)});
}

// Fixture for the parsed-display tests.
class ParsedDisplays : public queuetest::QueueTraceTest {
protected:
    void OpenQueue() {
        Bytes od = zksim::MakeObjectDesc("APP.QUEUE", 1, 1);
        connection_->Open(od, 0x2011, QueueHandle);
        // Skips the open's own records, so NewRecords in a test returns only the records of the
        // calls made after it.
        SkipRecords();
    }
};

TEST_P(ParsedDisplays, PutRecordsShowDescriptorAndOptionsBelowTheirDumps) {
    StartTracing("ShowParsedData = yes\n");
    OpenQueue();
    Bytes md = zksim::MakeMsgDesc();
    // Each value below shows up in the expected lines: MsgType 8 as DATAGRAM, Persistence 1 as
    // PERSISTENT, and the encoding as the host's native one.
    ZkSetInt32(md.data(), ZkMd::MsgType, 8);
    ZkSetInt32(md.data(), ZkMd::Expiry, -1);
    ZkSetInt32(md.data(), ZkMd::Encoding, HostIsBigEndian ? 273 : 546);
    ZkSetInt32(md.data(), ZkMd::Priority, 4);
    ZkSetInt32(md.data(), ZkMd::Persistence, 1);
    ZkSetChars(md.data(), ZkMd::ReplyToQ, "APP.REPLY", 48);
    ZkSetInt32(md.data(), ZkMd::MsgSeqNumber, 1);
    ZkSetInt32(md.data(), ZkMd::OriginalLength, -1);
    Bytes pmo = zksim::MakePutOptions();
    // Expected to display as NO_SYNCPOINT / NEW_MSG_ID / FAIL_IF_QUIESCING.
    ZkSetInt32(pmo.data(), ZkPmo::Options, 0x2044);
    ZkSetInt32(pmo.data(), ZkPmo::Timeout, -1);
    ZkSetInt32(pmo.data(), ZkPmo::PubLevel, 9);
    // 21 characters, hence "BufferLength:21" in the before record.
    Bytes data = zksim::MakeText("Hello, queue manager!");
    connection_->Put(QueueHandle, md, pmo, data);

    const std::string encoding =
        HostIsBigEndian ? "273 (Native encoding) INTEGER_NORMAL / DECIMAL_NORMAL / FLOAT_IEEE_NORMAL"
                        : "546 (Native encoding) INTEGER_REVERSED / DECIMAL_REVERSED / FLOAT_IEEE_REVERSED";
    // A put does not change its descriptor, so the same dump and lines are expected in the before
    // and the after record.
    const std::string msgDesc = Dump("MD", md) + MsgDescLines("2", "(none)", "DATAGRAM", "-1", encoding, "4",
                                                              "PERSISTENT", "APP.REPLY", "1", "-1");
    const std::string putOptions =
        Dump("PMO", pmo) +
        Lines({Field("Version", "3"), Field("Options", "NO_SYNCPOINT / NEW_MSG_ID / FAIL_IF_QUIESCING"),
               Field("Timeout", "-1"), Field("Context", "(null)"), Field("KnownDestCount", "0"),
               Field("UnknownDestCount", "0"), Field("InvalidDestCount", "0"), Field("ResolvedQName", ""),
               Field("ResolvedQMgrName", ""), "|> --- PMO version 2---------", Field("RecsPresent", "0"),
               Field("PutMsgRecFields", "(none)"), "|> --- PMO version 3---------",
               Field("OriginalMsgHandle", "(null)"), Field("NewMsgHandle", "(null)"), Field("Action", "(none)"),
               Field("PubLevel", "9")});
    // Only the before record carries the buffer length and the buffer dump; the after record
    // repeats only MD and PMO.
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKPUT", 2) + Names + msgDesc + putOptions + Lines({"BufferLength:21"}) +
                                Dump("Buffer", data) + AfterHeader("ZKPUT") + msgDesc + putOptions);
    // No value was unknown to the display, so the flag stays 0.
    EXPECT_EQ(Area()->UnknownAttributeFlag, 0);
    EXPECT_TRUE(connection_->Violations().empty());
}

// A get's descriptor and options are the application's input before the
// call and after a failed one: values the display does not know are
// reported only after a completed call.
TEST_P(ParsedDisplays, GetRecordsReportUnknownValuesOnlyAfterACompletedCall) {
    StartTracing("ShowParsedData = yes\n");
    OpenQueue();
    Bytes md = zksim::MakeMsgDesc();
    // 0x10 appears as "(none)" in the display; after a completed get it is also reported in an
    // Unknown box below the Report line.
    ZkSetInt32(md.data(), ZkMd::Report, 0x10);
    // Expected as version 4, WAIT / CONVERT and a wait interval of 5000.
    Bytes gmo = zksim::MakeGetOptions(4, 0x4001, 5000);
    // Segmentation is the application's to set; the queue manager fills
    // the two status bytes when the get completes.
    ZkSetChars(gmo.data(), ZkGmo::GroupStatus, "XYX", 3);
    const std::string message = "Order 4711 accepted";
    // The 19-character message gives "DataLength:19"; 100 is the buffer length the application
    // passes.
    connection_->Get(QueueHandle, md, gmo, 100, zksim::MakeText(message));

    // The descriptor as the application's defaults give it.
    const std::string native =
        HostIsBigEndian ? "273 (Native encoding) INTEGER_NORMAL / DECIMAL_NORMAL / FLOAT_IEEE_NORMAL"
                        : "546 (Native encoding) INTEGER_REVERSED / DECIMAL_REVERSED / FLOAT_IEEE_REVERSED";
    const std::string msgDesc =
        MsgDescLines("2", "(none)", "DATAGRAM", "-1", native, "-1", "PERSISTENCE_AS_Q_DEF", "", "1", "-1");
    const std::string reportLine = Field("Report", "(none)") + "\n";
    std::string msgDescAfter = msgDesc;
    // The box goes right after the Report line, i.e. at the end of that line's newline.
    msgDescAfter.insert(msgDescAfter.find(reportLine) + reportLine.size(), Box("ZKMD - ZKRO_...", "0x00000010"));
    // The reports argument is placed after Segmentation and before the version-3 section, where
    // the Segmentation box is expected after the get.
    const auto getOptions = [](const std::string& groupStatus, const std::string& segmentStatus,
                               const std::string& reports) {
        return Lines({Field("Version", "4"), Field("Options", "WAIT / CONVERT"), Field("WaitInterval", "5000"),
                      Field("Signal1", "(none)"), Field("Signal2", "0"), Field("ResolvedQName", ""),
                      "|> --- GMO version 2---------", Field("MatchOptions", "(none)"),
                      Field("GroupStatus", groupStatus), Field("SegmentStatus", segmentStatus),
                      Field("Segmentation", "58  [X]")}) +
               reports +
               Lines({"|> --- GMO version 3---------", Field("MsgToken", "(null)"), Field("ReturnedLength", "0"),
                      "|> --- GMO version 4---------", Field("MsgHandle", "(null)")});
    };
    // After the get, gmo holds what was returned (the after display shows NOT_IN_GROUP and
    // NOT_A_SEGMENT). The copy gets "XYX" again so the expected before dump shows the
    // application's input.
    Bytes gmoBefore = gmo;
    ZkSetChars(gmoBefore.data(), ZkGmo::GroupStatus, "XYX", 3);
    // Before the call, all three bytes show as characters (58 [X], 59 [Y], 58 [X]) with no box;
    // after it, only the Segmentation byte, which the get leaves unchanged, is reported as
    // unknown.
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKGET", 2) + Names + Dump("MD", md) + msgDesc + Dump("GMO", gmoBefore) +
                                getOptions("58  [X]", "59  [Y]", "") + Lines({"WaitInterval:5000", "BufferLength:100"}) +
                                AfterHeader("ZKGET") + Dump("MD", md) + msgDescAfter + Dump("GMO", gmo) +
                                getOptions("NOT_IN_GROUP", "NOT_A_SEGMENT", Box("ZKGMO - ZKSEG_...", "0x00000058")) +
                                Lines({"DataLength:19"}) + Dump("Buffer", message));
    // Reporting an unknown value sets the flag.
    EXPECT_EQ(Area()->UnknownAttributeFlag, 1);

    // After a failed get nothing is reported.
    Area()->UnknownAttributeFlag = 0;
    // The failed get (FAILED, reason 2033) passes no message, and its after record must show no
    // box.
    connection_->Get(QueueHandle, md, gmo, 100, {}, {ZKCC_FAILED, 2033});
    const std::string failed = NewRecords();
    EXPECT_EQ(failed.find("|* Unknown"), std::string::npos) << failed;
    EXPECT_EQ(Area()->UnknownAttributeFlag, 0);
    EXPECT_TRUE(connection_->Violations().empty());
}

// The message content after the buffer's dump: the headers its format
// names, header by header, then what follows them by its format.
TEST_P(ParsedDisplays, PutShowsTheMessageContentBelowTheBufferDump) {
    // Only the message content is displayed here: the test below expects no "|> " lines besides
    // the content.
    StartTracing("ShowParsedMsgContent = yes\n");
    OpenQueue();
    const ZkInt native = HostIsBigEndian ? 273 : 546;
    // Its format names a dead-letter header, so the display parses the buffer from one.
    Bytes md = zksim::MakeMsgDesc(2, "ZKDEAD  ");
    ZkSetInt32(md.data(), ZkMd::Encoding, native);
    // The header starts as 172 blanks, so every field not set below shows as empty, like
    // DestQMgrName.
    Bytes data(ZkDlh::Length, ' ');
    ZkSetChars(data.data(), ZkDlh::StrucId, "DLH ", 4);
    ZkSetInt32(data.data(), ZkDlh::Version, 1);
    ZkSetInt32(data.data(), ZkDlh::Reason, 2053);
    ZkSetChars(data.data(), ZkDlh::DestQName, "APP.QUEUE", 48);
    ZkSetInt32(data.data(), ZkDlh::Encoding, native);
    ZkSetInt32(data.data(), ZkDlh::CodedCharSetId, 1208);
    // The header's format is the string format, yet the expected display shows the 28 bytes after
    // it as XML, indented by two blanks per level.
    ZkSetChars(data.data(), ZkDlh::Format, "ZKSTR   ", 8);
    // Displayed as "queue manager".
    ZkSetInt32(data.data(), ZkDlh::PutApplType, 7);
    ZkSetChars(data.data(), ZkDlh::PutApplName, "dlq handler", 28);
    const std::string xml = "<order><id>4711</id></order>";
    // The XML takes offsets 172 to 199: 172 + 28 - 1 = 199, x0AC to x0C7.
    data.insert(data.end(), xml.begin(), xml.end());
    Bytes pmo = zksim::MakePutOptions();
    connection_->Put(QueueHandle, md, pmo, data);

    const std::string encoding =
        HostIsBigEndian ? "273 (Native encoding) INTEGER_NORMAL / DECIMAL_NORMAL / FLOAT_IEEE_NORMAL"
                        : "546 (Native encoding) INTEGER_REVERSED / DECIMAL_REVERSED / FLOAT_IEEE_REVERSED";
    const std::string content =
        Lines({"|> ----- offset 0-171 (=x0-xAB) length 172 (=xAC) - ZKDLH (Dead-letter header)",
               Field("Version", "1"), Field("Reason", "2053 (ZKRC_Q_FULL)"), Field("DestQName", "APP.QUEUE"),
               Field("DestQMgrName", ""), Field("Encoding", encoding),
               Field("CodedCharSetId", "1208 (UTF-8 with ZUL PUA)"), Field("Format", "ZKSTR (String)"),
               Field("PutApplType", "queue manager"), Field("PutApplName", "dlq handler"), Field("PutDate", ""),
               Field("PutTime", ""), "|> ----- offset 172-199 (=xAC-xC7) length 28 (=x1C) - XML data",
               "|> <order>", "|>   <id>", "|>     4711", "|>   </id>", "|> </order>"});
    const std::string records = NewRecords();
    // The content must come directly after the buffer dump and directly before the after header.
    EXPECT_NE(records.find(Dump("Buffer", data) + content + AfterHeader("ZKPUT")), std::string::npos) << records;
    // It must also be the only parsed text anywhere in the records.
    EXPECT_EQ(ParsedLines(records), content);
    EXPECT_TRUE(connection_->Violations().empty());
}

TEST_P(ParsedDisplays, NoDisplayWithoutShowParsedData) {
    // Empty parameters: the default writes no "|> " lines.
    StartTracing("");
    OpenQueue();
    Bytes md = zksim::MakeMsgDesc();
    Bytes gmo = zksim::MakeGetOptions();
    connection_->Get(QueueHandle, md, gmo, 100, zksim::MakeText("m"));
    EXPECT_EQ(ParsedLines(NewRecords()), "");
}

// The object descriptor of the application: its string is found at the
// descriptor's start plus VSOffset, in the application's buffer.
TEST_P(ParsedDisplays, OpenShowsTheObjectStringFoundThroughTheDescriptor) {
    StartTracing("ShowParsedData = yes\n");
    // Expected as a version-4 TOPIC descriptor with an empty object name.
    Bytes od = zksim::MakeObjectDesc("", 8, 4);
    // The size before the topic is appended, so the string starts right after the descriptor and
    // VSOffset 248 counts from the descriptor's start.
    const std::size_t end = od.size();
    const std::string topic = "price/update";
    od.insert(od.end(), topic.begin(), topic.end());
    // Points at the variable-length string descriptor of ObjectString inside the object
    // descriptor.
    unsigned char* charv = od.data() + ZkOd::ObjectString;
    ZkSetInt32(charv, ZkCharv::VSOffset, static_cast<ZkInt>(end));
    ZkSetInt32(charv, ZkCharv::VSLength, static_cast<ZkInt>(topic.size()));
    ZkSetInt32(charv, ZkCharv::VSCCSID, 1208);
    // The open options 0x20 are expected to display as INQUIRE.
    connection_->Open(od, 0x20, QueueHandle);

    const auto descriptor = [](const std::string& name, const std::string& offset, const std::string& length,
                               const std::string& ccsid) {
        return Lines({Field(name, ""), Field("  VSPtr", "(null)"), Field("  VSOffset", offset),
                      Field("  VSBufSize", "(use VSLength)"), Field("  VSLength", length), Field("  VSCCSID", ccsid)});
    };
    const std::string objectDesc =
        Lines({Field("Version", "4"), Field("ObjectType", "TOPIC"), Field("ObjectName", ""),
               Field("ObjectQMgrName", ""), Field("DynamicQName", ""), Field("AlternateUserId", ""),
               "|> --- OD version 2----------", Field("RecsPresent", "0"), Field("KnownDestCount", "0"),
               Field("UnknownDestCount", "0"), Field("InvalidDestCount", "0"), "|> --- OD version 3----------",
               Field("AlternateSecurityId", "(null)"), Field("ResolvedQName", ""), Field("ResolvedQMgrName", ""),
               "|> --- OD version 4----------"}) +
        descriptor("ObjectString", std::to_string(end), "12", "1208 (UTF-8 with ZUL PUA)") +
        Lines({Field("  Value (in string)", "price/update")}) +
        descriptor("SelectionString", "0", "0", "0 (default / queue_manager)") +
        descriptor("ResObjectString", "0", "0", "0 (default / queue_manager)") + Lines({Field("ResolvedType", "none")});
    // The before record shows the descriptor followed by the Options line; the after record shows
    // only the descriptor, unchanged.
    EXPECT_EQ(ParsedLines(NewRecords()), objectDesc + Lines({Field("Options", "INQUIRE")}) + objectDesc);
    EXPECT_TRUE(connection_->Violations().empty());
}

// One instance per built variant, named by VariantName.
INSTANTIATE_TEST_SUITE_P(Variants, ParsedDisplays, ::testing::ValuesIn(apitest::BuiltVariants()), apitest::VariantName);

}  // namespace
