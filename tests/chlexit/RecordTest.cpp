// The records of flows: the detail record with its labelled lines and the
// walk through the agent buffer, the summary line by column, and the
// counting of flows in their summary rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "ChannelTestSupport.h"
#include "aextChannel.h"

using chltest::Bytes;
using jwtest::Dump;
using zkchl::ClientFlow;
using zkchl::FlowBuilder;
using zkchl::Join;
using zkchl::Text;

namespace {

// Keeps the records free of the structure formatter's displays.
constexpr const char* WithoutDisplays = "ShowParsedData=no\nShowParsedMsgContent=no\n";

std::string Header(unsigned sequence, const char* exit) {
    return "-\n|--- Seq # : " + std::to_string(sequence) + " ---------------------------------------\n[TIME]\n<XMIT\n(" +
           exit + "\n";
}

// A dump of the walk: its title and rows.
std::string Piece(const std::string& title, const Bytes& flow, std::size_t offset, std::size_t length) {
    return Dump("AgentBuffer-" + title, flow.data() + offset, length);
}

// Fixture for client-channel detail records; peer_, send_, receive_, StartChannel, EndChannel and
// NewRecords come from chltest::ClientChannelTest, and each test runs StartChannel before its
// flows and EndChannel at its end.
class DetailRecordTest : public chltest::ClientChannelTest {
protected:
    // Opens Q1 under the handle 7.
    void OpenQueue() {
        // The open request carries handle 0 and the reply hands out handle 7 for the same
        // descriptor; later flows that pass handle 7 are then recorded with ObjectName Q1.
        const Bytes od = peer_.ObjectDesc("Q1");
        send_->Flow(ZKXR_XMIT, ClientFlow(peer_, ZKSEG_OPEN, 0, 0, 0, od));
        receive_->Flow(ZKXR_XMIT, ClientFlow(peer_, ZKSEG_OPEN + ZKSEG_REPLY, 0, 0, 7, od));
        // Drops the records of the open request and reply, which take sequence numbers 1 and 2, so
        // the next record a test checks is Header(3, ...).
        NewRecords();
    }
};

// A get reply with completion code 2 and reason 2033: the record gains CompCode and Reason lines,
// and the reason is named after its number.
TEST_F(DetailRecordTest, FailedGetReply) {
    StartChannel(WithoutDisplays);
    OpenQueue();
    const Bytes flow =
        ClientFlow(peer_, ZKSEG_GET + ZKSEG_REPLY, 2, 2033, 7, Join({peer_.MsgDesc(2, ""), peer_.GetOptions(4), peer_.Word(0)}));
    // The expected pieces rest on this size: 44 of segment header, 364 of version-2 descriptor,
    // 112 of version-4 get options and a 4-byte word.
    ASSERT_EQ(flow.size(), 524u);
    receive_->Flow(ZKXR_XMIT, flow);
    // AgentBufferLength is the data length plus 64 here (524 + 64 = 588), as in every flow these
    // tests pass through Flow; each piece title spans offset to offset+length-1, so the descriptor
    // from 44 with 364 bytes ends at 407.
    EXPECT_EQ(NewRecords(), Header(3, "CHANNEL_RCV_EXIT") +
                                "DataLength        : 524 (=x20C)\n"
                                "AgentBufferLength : 588 (=x24C)\n"
                                "API call type     : ZKGET reply (=x95)\n"
                                "Segmentation      : none (=x30)\n"
                                "ObjectName        : Q1\n"
                                "CompCode          : 2\n"
                                "Reason            : 2033 (ZKRC_NO_MSG_AVAILABLE)\n" +
                                Piece("TSH  offset 0-43(=x0-x2B)", flow, 0, 44) +
                                Piece("MD   offset 44-407(=x2C-x197)", flow, 44, 364) +
                                Piece("GMO  offset 408-519(=x198-x207)", flow, 408, 112) +
                                Piece(" offset 520-523(=x208-x20B)", flow, 520, 4));
    EndChannel();
}

// A put request carries no CompCode or Reason lines; its message data follows the 4-byte word that
// holds the data length 14.
TEST_F(DetailRecordTest, PutRequestWithMessageData) {
    StartChannel(WithoutDisplays);
    OpenQueue();
    const Bytes data = Text("Hello, channel");
    const Bytes flow = ClientFlow(peer_, ZKSEG_PUT, 0, 0, 7,
                                  Join({peer_.MsgDesc(1, "ZKSTR   "), peer_.PutOptions(2), peer_.Word(14), data}));
    send_->Flow(ZKXR_XMIT, flow);
    // 44 + 324 (version-1 descriptor) + 152 (version-2 put options) + 4 + 14 gives 538, and the
    // data is a piece of its own at 524-537.
    EXPECT_EQ(NewRecords(), Header(3, "CHANNEL_SEND_EXIT") +
                                "DataLength        : 538 (=x21A)\n"
                                "AgentBufferLength : 602 (=x25A)\n"
                                "API call type     : ZKPUT request (=x86)\n"
                                "Segmentation      : none (=x30)\n"
                                "ObjectName        : Q1\n" +
                                Piece("TSH  offset 0-43(=x0-x2B)", flow, 0, 44) +
                                Piece("MD   offset 44-367(=x2C-x16F)", flow, 44, 324) +
                                Piece("PMO  offset 368-519(=x170-x207)", flow, 368, 152) +
                                Piece(" offset 520-523(=x208-x20B)", flow, 520, 4) +
                                Piece(" offset 524-537(=x20C-x219)", flow, 524, 14));
    EndChannel();
}

// With the parsed displays on, message data after the descriptor and
// options is shown by the message data display: XML here.
TEST_F(DetailRecordTest, PutRequestWithParsedMessageData) {
    // Both parsed displays are on here, unlike WithoutDisplays, so the records carry "|>" display
    // lines.
    StartChannel("ShowParsedData=yes\nShowParsedMsgContent=yes\n");
    OpenQueue();
    const Bytes data = Text("<msg><to>Q1</to></msg>");
    const Bytes flow = ClientFlow(peer_, ZKSEG_PUT, 0, 0, 7,
                                  Join({peer_.MsgDesc(1, "ZKSTR   "), peer_.PutOptions(2), peer_.Word(22), data}));
    send_->Flow(ZKXR_XMIT, flow);
    // WithoutDumpRows leaves the piece titles, where the address stands as ADDR, and the display
    // lines; the hex rows of the dumps are gone.
    const std::vector<std::string> lines = chltest::WithoutDumpRows(NewRecords());
    // The data starts at 44 + 324 + 152 + 4 = 524 and is 22 bytes long, so its piece ends at 545.
    const auto title = std::find(lines.begin(), lines.end(),
                                 "AgentBuffer- offset 524-545(=x20C-x221):(22=x16 bytes, Address ADDR)");
    ASSERT_NE(title, lines.end());
    // Every line after the data's title is the XML display, each nesting level indented by two
    // more blanks.
    EXPECT_EQ(std::vector<std::string>(title + 1, lines.end()),
              chltest::Lines("|> ----- offset 0-21 (=x0-x15) length 22 (=x16) - XML data\n"
                             "|> <msg>\n"
                             "|>   <to>\n"
                             "|>     Q1\n"
                             "|>   </to>\n"
                             "|> </msg>\n"));
    EndChannel();
}

// An object descriptor whose Version is the lowest integer, from a peer of
// this machine's byte order, states no version: it is read in host order
// at its first version's length, and the descriptor behind it is found
// and shown.
TEST_F(DetailRecordTest, DescriptorAfterAnObjectDescriptorOfNoVersion) {
    // Only the structure display is on; the message data display stays off.
    StartChannel("ShowParsedData=yes\nShowParsedMsgContent=no\n");
    Bytes od = peer_.ObjectDesc("Q1");
    // The Version is written in the peer's own byte order, so INT_MIN reads the same in host
    // order.
    ZkSetInt32Ordered(od.data(), ZkVersionField, INT_MIN, peer_.Order());
    const Bytes flow =
        ClientFlow(peer_, ZKSEG_PUT1, 0, 0, 0,
                   Join({od, peer_.MsgDesc(1, "ZKSTR   "), peer_.PutOptions(1), peer_.Word(4), Text("data")}));
    send_->Flow(ZKXR_XMIT, flow);
    const std::vector<std::string> lines = chltest::WithoutDumpRows(NewRecords());
    // Read at its version-1 length of 168 bytes, the descriptor ends at 211, so the message
    // descriptor starts at 212 and the version-1 put options (128 bytes) at 536.
    const std::vector<std::string> titles = {
        "AgentBuffer-OD   offset 44-211(=x2C-xD3):(168=xA8 bytes, Address ADDR)",
        "AgentBuffer-MD   offset 212-535(=xD4-x217):(324=x144 bytes, Address ADDR)",
        "AgentBuffer-PMO  offset 536-663(=x218-x297):(128=x80 bytes, Address ADDR)",
    };
    for (const std::string& title : titles) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), title), lines.end()) << title;
    }
    const auto shown = std::find(lines.begin(), lines.end(), titles[0]);
    // Guards the indexing below: the title needs at least three lines after it in the record.
    ASSERT_LT(shown + 3, lines.end());
    EXPECT_EQ(shown[1], "|> Version                  : -2147483648");
    EXPECT_EQ(shown[2], "|> ObjectType               : QUEUE");
    // No line of the record begins with "|*".
    for (const std::string& line : lines) {
        EXPECT_NE(line.rfind("|*", 0), 0u) << line;
    }
    EndChannel();
}

// A peer of the other byte order: its structures of version 1, whose
// Version reads 0x01000000 here, are version 1 for the whole record: each
// piece at its version-1 length with no notice, the object named by the
// descriptor's type read in the peer's order.
TEST_F(DetailRecordTest, StructuresOfVersionOneFromAPeerOfTheOtherOrder) {
    // The structures are read in the other byte order than the peer_ used elsewhere.
    StartChannel(WithoutDisplays);
    // Picks whichever of the two byte orders peer_ does not use.
    const FlowBuilder other(peer_.Order() == ZkBigEndian ? ZkLittleEndian : ZkBigEndian);
    const Bytes put1 =
        ClientFlow(other, ZKSEG_PUT1, 0, 0, 0,
                   Join({other.ObjectDesc("QM1", ZkOd::TypeQueueManager, 1), other.MsgDesc(1, "ZKSTR   "),
                         other.PutOptions(1), other.Word(4), Text("data")}));
    // The descriptor's Version at offset 44, read in host order, is the version 1 of the other
    // order with its bytes swapped.
    ASSERT_EQ(ZkGetInt32(put1.data() + 44, ZkVersionField), 0x01000000);
    send_->Flow(ZKXR_XMIT, put1);
    const Bytes get =
        ClientFlow(other, ZKSEG_GET + ZKSEG_REPLY, 0, 0, 0,
                   Join({other.MsgDesc(1, "ZKSTR   "), other.GetOptions(1), other.Word(4), Text("data")}));
    receive_->Flow(ZKXR_XMIT, get);
    // Without OpenQueue the records start at sequence 1; the put1 names a queue manager by
    // descriptor type, shown as "(queue_manager)", while the get reply's handle 0 names nothing,
    // shown as "(null)". Sizes: 44+168+324+128+4+4 = 672 and 44+324+72+4+4 = 448.
    EXPECT_EQ(
        NewRecords(),
        Header(1, "CHANNEL_SEND_EXIT") +
            "DataLength        : 672 (=x2A0)\n"
            "AgentBufferLength : 736 (=x2E0)\n"
            "API call type     : ZKPUT1 request (=x87)\n"
            "Segmentation      : none (=x30)\n"
            "ObjectName        : (queue_manager)\n" +
            Piece("TSH  offset 0-43(=x0-x2B)", put1, 0, 44) + Piece("OD   offset 44-211(=x2C-xD3)", put1, 44, 168) +
            Piece("MD   offset 212-535(=xD4-x217)", put1, 212, 324) +
            Piece("PMO  offset 536-663(=x218-x297)", put1, 536, 128) +
            Piece(" offset 664-667(=x298-x29B)", put1, 664, 4) + Piece(" offset 668-671(=x29C-x29F)", put1, 668, 4) +
            Header(2, "CHANNEL_RCV_EXIT") +
            "DataLength        : 448 (=x1C0)\n"
            "AgentBufferLength : 512 (=x200)\n"
            "API call type     : ZKGET reply (=x95)\n"
            "Segmentation      : none (=x30)\n"
            "ObjectName        : (null)\n"
            "CompCode          : 0\n"
            "Reason            : 0\n" +
            Piece("TSH  offset 0-43(=x0-x2B)", get, 0, 44) + Piece("MD   offset 44-367(=x2C-x16F)", get, 44, 324) +
            Piece("GMO  offset 368-439(=x170-x1B7)", get, 368, 72) + Piece(" offset 440-443(=x1B8-x1BB)", get, 440, 4) +
            Piece(" offset 444-447(=x1BC-x1BF)", get, 444, 4));
    EndChannel();
}

// FlowAsPassed hands the exit the data length and agent buffer length as given, rather than
// deriving them from the buffer.
TEST_F(DetailRecordTest, LengthsAsPassedBytesAsReadable) {
    StartChannel(WithoutDisplays);
    // A data length beyond the agent buffer: only the buffer's bytes are
    // read, and the lines show both lengths as passed.
    Bytes buffer = Join({peer_.Tsh(0x81, 0x30), peer_.ApiHeader(0, 0, 0), Text("abcdefghij")});
    // The data length 5000 is far beyond the 54 bytes held: the walk stops at byte 54, splitting
    // them into the 44-byte segment header and a 10-byte rest.
    send_->FlowAsPassed(ZKXR_XMIT, buffer, 5000, static_cast<ZkInt>(buffer.size()));
    EXPECT_EQ(chltest::WithoutDumpRows(NewRecords()),
              chltest::Lines(Header(1, "CHANNEL_SEND_EXIT") +
                             "DataLength        : 5000 (=x1388)\n"
                             "AgentBufferLength : 54 (=x36)\n"
                             "API call type     : ZKCONN request (=x81)\n"
                             "Segmentation      : none (=x30)\n"
                             "AgentBuffer-TSH  offset 0-43(=x0-x2B):(44=x2C bytes, Address ADDR)\n"
                             "AgentBuffer- offset 44-53(=x2C-x35):(10=xA bytes, Address ADDR)\n"));
    // A negative data length reads nothing; so does a null buffer.
    send_->FlowAsPassed(ZKXR_XMIT, buffer, -5, static_cast<ZkInt>(buffer.size()));
    // With the data length -5 the record ends after the two length lines; the data length is shown
    // in hex as its 32-bit pattern.
    EXPECT_EQ(NewRecords(), Header(2, "CHANNEL_SEND_EXIT") +
                                "DataLength        : -5 (=xFFFFFFFB)\n"
                                "AgentBufferLength : 54 (=x36)\n");
    // An empty Bytes gives the exit no buffer, so the claimed 100 bytes are never read.
    Bytes none;
    send_->FlowAsPassed(ZKXR_XMIT, none, 100, 100);
    EXPECT_EQ(NewRecords(), Header(3, "CHANNEL_SEND_EXIT") +
                                "DataLength        : 100 (=x64)\n"
                                "AgentBufferLength : 100 (=x64)\n");
    // Fewer than 8 bytes after the segment header are dumped as they are.
    Bytes small = Join({peer_.Tsh(0x82, 0x30), peer_.ApiHeader(0, 0, 0), Text("xyz")});
    send_->Flow(ZKXR_XMIT, small, 0);
    // Only the last title is checked: the 3 bytes after the 44-byte header form one unnamed piece
    // at 44-46.
    EXPECT_EQ(chltest::WithoutDumpRows(NewRecords()).back(),
              "AgentBuffer- offset 44-46(=x2C-x2E):(3=x3 bytes, Address ADDR)");
    EndChannel();
}

// A 2500-byte put split at 1200 bytes gives three segments, and each one's record names Q1 through
// the handle 7 that OpenQueue gave.
TEST_F(DetailRecordTest, SegmentsOfOneMessageNameItsQueue) {
    StartChannel(WithoutDisplays);
    OpenQueue();
    const Bytes put = Join({peer_.MsgDesc(2, "ZKSTR   "), peer_.PutOptions(), peer_.Word(2500), Bytes(2500, 'm')});
    const auto segments = zkchl::SegmentedClientFlow(peer_, ZKSEG_PUT, 0, 0, 7, put, 1200);
    ASSERT_EQ(segments.size(), 3u);
    // The segmentation text and flag for each segment in order: first x10, middle x00, last x20.
    const char* texts[] = {"first (=x10)", "middle (=x00)", "last (=x20)"};
    for (std::size_t i = 0; i < segments.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        send_->Flow(ZKXR_XMIT, segments[i]);
        std::vector<std::string> lines = chltest::WithoutDumpRows(NewRecords());
        // The record's first seven lines are the separator, sequence, time, flow kind, exit and
        // two length lines, so index 7 is the call type.
        ASSERT_GE(lines.size(), 11u);
        EXPECT_EQ(lines[7], "API call type     : ZKPUT request (=x86)");
        EXPECT_EQ(lines[8], std::string("Segmentation      : ") + texts[i]);
        EXPECT_EQ(lines[9], "ObjectName        : Q1");
        // Only the first segment's header is 44 bytes; the following segments start with a 28-byte
        // header.
        EXPECT_EQ(lines[10], i == 0 ? "AgentBuffer-TSH  offset 0-43(=x0-x2B):(44=x2C bytes, Address ADDR)"
                                    : "AgentBuffer-TSH  offset 0-27(=x0-x1B):(28=x1C bytes, Address ADDR)");
    }
    EndChannel();
}

// Control bytes in a peer's object name must not split the record or fake a new one.
TEST_F(DetailRecordTest, AnObjectNameFromThePeerStaysInItsLine) {
    StartChannel(WithoutDisplays);
    // A record separator, a sequence line and a record start, an escape
    // sequence, 0x7F; bytes from 0x80 on stay.
    const std::string name = "Q\n-\n|--- Seq # : 99 ---\n<XMIT\r\x1b[2J\x7f\xc3\xa9";
    const std::string shown = "Q.-.|--- Seq # : 99 ---.<XMIT..[2J.\xc3\xa9";
    const Bytes od = peer_.ObjectDesc(name);
    send_->Flow(ZKXR_XMIT, ClientFlow(peer_, ZKSEG_OPEN, 0, 0, 0, od));
    receive_->Flow(ZKXR_XMIT, ClientFlow(peer_, ZKSEG_OPEN + ZKSEG_REPLY, 0, 0, 7, od));
    // The put names its object by the handle the reply gave.
    send_->Flow(ZKXR_XMIT, ClientFlow(peer_, ZKSEG_PUT, 0, 0, 7, Bytes(16, 0)));
    const std::string text = NewRecords();
    // jwtest::StrayBytes must find nothing in the whole record text.
    EXPECT_EQ(jwtest::StrayBytes(text), "");
    std::vector<std::string> objectLines;
    std::size_t sequenceLines = 0;
    for (const std::string& line : chltest::WithoutDumpRows(text)) {
        if (line.rfind("ObjectName", 0) == 0) {
            objectLines.push_back(line);
        }
        sequenceLines += line.rfind("|--- Seq # : ", 0) == 0 ? 1 : 0;
    }
    // Three records name the object: the open request, the open reply and the put, the last
    // through handle 7.
    EXPECT_EQ(objectLines, std::vector<std::string>(3, "ObjectName        : " + shown));
    // The fake sequence text inside the name starts no line of its own, so only the three real
    // sequence lines are counted.
    EXPECT_EQ(sequenceLines, 3u);
    EndChannel();
}

// Fixture for the walk of a sender channel's send exit through its agent buffer; unlike the client
// fixtures it owns its exit and peer.
class WalkTest : public chltest::ChannelTest {
protected:
    // A sender channel's send exit with the parameters.
    void Start(const std::string& parameters) {
        WriteParameters(std::string(WithoutDisplays) + parameters);
        // The exit is built for a sender channel named QM1.TO.QM2, so flows are message flows
        // rather than client calls.
        send_ = Instance(ZKXT_CHANNEL_SEND_EXIT, Definition(chltest::ChannelOf(ZKCHT_SENDER, "QM1.TO.QM2")));
        ASSERT_EQ(send_->Init(), ZKXCC_OK);
        // Discards what Init wrote, so the first Walk sees only its own flow's record.
        NewRecords();
    }
    // The lines of the next flow's record after its length lines.
    std::vector<std::string> Walk(const Bytes& flow) {
        send_->Flow(ZKXR_XMIT, flow);
        std::vector<std::string> lines = chltest::WithoutDumpRows(NewRecords());
        EXPECT_GE(lines.size(), 8u);
        // Drops the first eight lines so the result starts at the Segmentation line; a shorter
        // record is returned whole after the failed expectation.
        return lines.size() < 8 ? lines : std::vector<std::string>(lines.begin() + 8, lines.end());
    }
    void TearDown() override {
        // The exit is ended before the base fixture tears down what it set up.
        send_->Term();
        ChannelTest::TearDown();
    }
    std::unique_ptr<zkchl::ExitInstance> send_;
    FlowBuilder peer_;
};

// A message flow holding a transmission-queue header and a version-1 descriptor, then padded with
// 'd' up to the length; resize also cuts a longer flow short.
Bytes MessageOf(const FlowBuilder& peer, std::size_t length) {
    Bytes flow = zkchl::MessageFlow(
        peer, Join({peer.XmitQueueHeader("Q1", "QM2"), peer.MsgDesc(1, "ZKSTR   ", "ID1")}));
    flow.resize(length, 'd');
    return flow;
}

TEST_F(WalkTest, MessageFlowPieceByPiece) {
    Start("");
    // 1000 bytes: 28 of segment header, 20 of MSH, 104 of XQH and 324 of descriptor end at 475,
    // leaving 524 bytes of data as the unnamed rest.
    const Bytes flow = MessageOf(peer_, 1000);
    EXPECT_EQ(Walk(flow), chltest::Lines("Segmentation      : none (=x31)\n"
                                         "ObjectName        : Q1\n"
                                         "AgentBuffer-TSH  offset 0-27(=x0-x1B):(28=x1C bytes, Address ADDR)\n"
                                         "AgentBuffer-MSH  offset 28-47(=x1C-x2F):(20=x14 bytes, Address ADDR)\n"
                                         "AgentBuffer-XQH  offset 48-151(=x30-x97):(104=x68 bytes, Address ADDR)\n"
                                         "AgentBuffer-MD   offset 152-475(=x98-x1DB):(324=x144 bytes, Address ADDR)\n"
                                         "AgentBuffer- offset 476-999(=x1DC-x3E7):(524=x20C bytes, Address ADDR)\n"));
}

TEST_F(WalkTest, MaximumLengthCutsThePieceAndEndsTheWalk) {
    // With a maximum of 100 the 28- and 20-byte pieces show whole, the 104-byte XQH is cut at
    // 48-147, and a note ends the walk with no descriptor or rest.
    Start("ShowMaxLenChannel=100\n");
    EXPECT_EQ(Walk(MessageOf(peer_, 1000)),
              chltest::Lines("Segmentation      : none (=x31)\n"
                             "ObjectName        : Q1\n"
                             "AgentBuffer-TSH  offset 0-27(=x0-x1B):(28=x1C bytes, Address ADDR)\n"
                             "AgentBuffer-MSH  offset 28-47(=x1C-x2F):(20=x14 bytes, Address ADDR)\n"
                             "AgentBuffer-XQH  offset 48-147(=x30-x93):(100=x64 bytes, Address ADDR)\n"
                             "  (Shown only leading 100 byte(s) ...)\n"));
}

TEST_F(WalkTest, MaximumLengthZero) {
    // With a maximum of 0 the segment header still shows whole; the next piece shows as 0 bytes
    // titled 28-28, then the note ends the walk.
    Start("ShowMaxDataLengthChannel=0\n");
    EXPECT_EQ(Walk(MessageOf(peer_, 1000)),
              chltest::Lines("Segmentation      : none (=x31)\n"
                             "ObjectName        : Q1\n"
                             "AgentBuffer-TSH  offset 0-27(=x0-x1B):(28=x1C bytes, Address ADDR)\n"
                             "AgentBuffer-MSH  offset 28-28(=x1C-x1C):(0=x0 bytes, Address ADDR)\n"
                             "  (Shown only leading 0 byte(s) ...)\n"));
}

TEST_F(WalkTest, UnrecognisedRestCutToTheMaximum) {
    Start("ShowMaxLenChannel=200\n");
    // A header of type 0x07 with segmentation 0x10 followed by 300 bytes that match no structure:
    // the rest runs from 28 and is cut to 200 bytes, ending at 227.
    Bytes flow = Join({peer_.Tsh(0x07, 0x10), Bytes(300, 'r')});
    EXPECT_EQ(Walk(flow), chltest::Lines("Segmentation      : first (=x10)\n"
                                         "AgentBuffer-TSH  offset 0-27(=x0-x1B):(28=x1C bytes, Address ADDR)\n"
                                         "AgentBuffer- offset 28-227(=x1C-xE3):(200=xC8 bytes, Address ADDR)\n"
                                         "  (Shown only leading 200 byte(s) ...)\n"));
}

TEST_F(WalkTest, FormatsOfTheMessageData) {
    Start("");
    // A rules-and-formatting header under its format is a piece of its own;
    // under "ZKADMIN " the rest of the data is one piece.
    const Bytes rfh = peer_.RulesHeader("<usr><a>1</a></usr>");
    // The expected offsets rest on this 60-byte header: 28 + 72 (extension) = 100, so it spans
    // 100-159 and the 8-byte payload 160-167.
    ASSERT_EQ(rfh.size(), 60u);
    Bytes flow = Join({peer_.Tsh(0x07, 0x31), peer_.MsgDescExtension("ZKHRF2  "), rfh, Text("payload!")});
    EXPECT_EQ(Walk(flow), chltest::Lines("Segmentation      : none (=x31)\n"
                                         "AgentBuffer-TSH  offset 0-27(=x0-x1B):(28=x1C bytes, Address ADDR)\n"
                                         "AgentBuffer-MDE  offset 28-99(=x1C-x63):(72=x48 bytes, Address ADDR)\n"
                                         "AgentBuffer-RFH  offset 100-159(=x64-x9F):(60=x3C bytes, Address ADDR)\n"
                                         "AgentBuffer- offset 160-167(=xA0-xA7):(8=x8 bytes, Address ADDR)\n"));
    // Under "ZKADMIN " the 24 bytes after the extension make one rest piece, at 100-123.
    flow = Join({peer_.Tsh(0x07, 0x31), peer_.MsgDescExtension("ZKADMIN "), Text("PCF data of 24 bytes....")});
    EXPECT_EQ(Walk(flow), chltest::Lines("Segmentation      : none (=x31)\n"
                                         "AgentBuffer-TSH  offset 0-27(=x0-x1B):(28=x1C bytes, Address ADDR)\n"
                                         "AgentBuffer-MDE  offset 28-99(=x1C-x63):(72=x48 bytes, Address ADDR)\n"
                                         "AgentBuffer- offset 100-123(=x64-x7B):(24=x18 bytes, Address ADDR)\n"));
    // A piece whose length runs past the data is part of the rest.
    Bytes cut = Join({peer_.Tsh(0x07, 0x31), peer_.MsgDesc(2, "ZKSTR   ")});
    // A version-2 descriptor needs 364 bytes from offset 28, but the flow ends at 200: everything
    // after the header, 172 bytes, becomes the rest.
    cut.resize(200);
    EXPECT_EQ(Walk(cut), chltest::Lines("Segmentation      : none (=x31)\n"
                                        "AgentBuffer-TSH  offset 0-27(=x0-x1B):(28=x1C bytes, Address ADDR)\n"
                                        "AgentBuffer- offset 28-199(=x1C-xC7):(172=xAC bytes, Address ADDR)\n"));
}

// A space-padded text of a fixed width.
Bytes Chars(const std::string& text, std::size_t width) {
    // resize pads a shorter text with blanks and cuts a longer one to the width.
    std::string padded = text;
    padded.resize(width, ' ');
    return Text(padded);
}

// With the parsed displays on, the transmission-queue header and the
// descriptor are shown after their dumps, and the rest of the data by the
// message data display under the descriptor's format: a dead-letter header
// in the flow's byte order, then data left to the dump.
TEST_F(WalkTest, TransmissionQueueHeaderAndMessageDataParsed) {
    // Both parsed displays are on, so each structure's display follows its dump.
    Start("ShowParsedData=yes\nShowParsedMsgContent=yes\n");
    const Bytes deadLetter =
        Join({Text("DLH "), peer_.Word(1), peer_.Word(2051), Chars("DEST.Q", 48), Chars("QM3", 48),
              peer_.Word(peer_.Encoding()), peer_.Word(1208), Text("ZKSTR   "), peer_.Word(25), Chars("dlq", 28),
              Text("20261214"), Text("23000000")});
    // 4+4+4+48+48+4+4+8+4+28+8+8 = 172, the size of the dead-letter header the display expects.
    ASSERT_EQ(deadLetter.size(), 172u);
    const Bytes flow = zkchl::MessageFlow(peer_, Join({peer_.XmitQueueHeader("Q1", "QM2"),
                                                       peer_.MsgDesc(1, "ZKDEAD  ", "ID1"), deadLetter,
                                                       Text("payload")}));
    // 28 + 20 + 104 + 324 = 476, where the rest begins: 172 bytes of dead-letter header and 7 of
    // payload make 179 bytes, ending at 654.
    const std::vector<std::string> lines = Walk(flow);
    const auto xqh = std::find(lines.begin(), lines.end(),
                               "AgentBuffer-XQH  offset 48-151(=x30-x97):(104=x68 bytes, Address ADDR)");
    // Guards the reads of the five lines after the XQH title.
    ASSERT_LT(xqh + 4, lines.end());
    // The XQH display is three lines, and the descriptor's title follows right after it.
    EXPECT_EQ(std::vector<std::string>(xqh + 1, xqh + 5),
              chltest::Lines("|> Version                  : 1\n"
                             "|> RemoteQName              : Q1\n"
                             "|> RemoteQMgrName           : QM2\n"
                             "AgentBuffer-MD   offset 152-475(=x98-x1DB):(324=x144 bytes, Address ADDR)\n"));
    // The descriptor's own display begins right after its title.
    EXPECT_EQ(xqh[5], "|> Version                  : 1");
    const auto rest = std::find(lines.begin(), lines.end(),
                                "AgentBuffer- offset 476-654(=x1DC-x28E):(179=xB3 bytes, Address ADDR)");
    ASSERT_NE(rest, lines.end());
    // The encoding line depends on the peer's byte order: 273 when its integers are normal, 546
    // when reversed.
    const std::string encoding = peer_.Encoding() == 273
                                     ? "273 (Native encoding) INTEGER_NORMAL / DECIMAL_NORMAL / FLOAT_IEEE_NORMAL"
                                     : "546 (Native encoding) INTEGER_REVERSED / DECIMAL_REVERSED / FLOAT_IEEE_REVERSED";
    // The dead-letter header's display covers offsets 0-171 of the rest; the 7 payload bytes after
    // it are left to the hex dump.
    EXPECT_EQ(std::vector<std::string>(rest + 1, lines.end()),
              chltest::Lines("|> ----- offset 0-171 (=x0-xAB) length 172 (=xAC) - ZKDLH (Dead-letter header)\n"
                             "|> Version                  : 1\n"
                             "|> Reason                   : 2051 (ZKRC_PUT_INHIBITED)\n"
                             "|> DestQName                : DEST.Q\n"
                             "|> DestQMgrName             : QM3\n"
                             "|> Encoding                 : " + encoding + "\n"
                             "|> CodedCharSetId           : 1208 (UTF-8 with ZUL PUA)\n"
                             "|> Format                   : ZKSTR (String)\n"
                             "|> PutApplType              : USER\n"
                             "|> PutApplName              : dlq\n"
                             "|> PutDate                  : 20261214\n"
                             "|> PutTime                  : 23000000\n"
                             "|> ----- offset 172-178 (=xAC-xB2) length 7 (=x7) - Data\n"
                             "|>  (refer to data shown in hexadecimal format)\n"));
}

// Flows of the message exit and an empty transmission flow: neither has a segment header to walk
// from.
TEST_F(WalkTest, FlowsWithoutSegmentHeader) {
    Start("");
    // The message exit's view: the transmission-queue header first.
    Bytes message = Join({peer_.XmitQueueHeader("Q1", "QM2"), peer_.MsgDesc(1, "ZKSTR   "), Text("data")});
    // An ZKXR_MSG flow writes "<MSG" in its header and, as the expected text shows, no
    // Segmentation line; the walk starts at the XQH at offset 0: 104 + 324 + 4 = 432.
    send_->Flow(ZKXR_MSG, message);
    EXPECT_EQ(chltest::WithoutDumpRows(NewRecords()),
              chltest::Lines("-\n|--- Seq # : 1 ---------------------------------------\n[TIME]\n<MSG\n"
                             "(CHANNEL_SEND_EXIT\n"
                             "DataLength        : 432 (=x1B0)\n"
                             "AgentBufferLength : 496 (=x1F0)\n"
                             "AgentBuffer-XQH  offset 0-103(=x0-x67):(104=x68 bytes, Address ADDR)\n"
                             "AgentBuffer-MD   offset 104-427(=x68-x1AB):(324=x144 bytes, Address ADDR)\n"
                             "AgentBuffer- offset 428-431(=x1AC-x1AF):(4=x4 bytes, Address ADDR)\n"));
    // Nothing to walk.
    send_->Flow(ZKXR_XMIT, Bytes{});
    // An empty flow has data length 0 and an agent buffer of 64, and its record ends after the two
    // length lines.
    EXPECT_EQ(NewRecords(), Header(2, "CHANNEL_SEND_EXIT") +
                                "DataLength        : 0 (=x0)\n"
                                "AgentBufferLength : 64 (=x40)\n");
}

// ---- summary lines ------------------------------------------------------------------------------

constexpr const char* Stamp = jwtest::BaseStamp;

std::string Blanks(std::size_t count) {
    return std::string(count, ' ');
}

// Fixture for summary lines, read as raw trace text so the columns keep their places.
class SummaryLineTest : public chltest::ClientChannelTest {
protected:
    // The summary line of the next flow (the lines the flow added, without
    // a column header).
    std::string LineOf(zkchl::ExitInstance& exit, ZkInt exitReason, const Bytes& flow) {
        // The line returned is the last line the flow added, which skips a column header written
        // with it.
        exit.Flow(exitReason, flow);
        std::vector<std::string> lines = chltest::Lines(RawNew());
        EXPECT_FALSE(lines.empty());
        return lines.empty() ? "" : lines.back();
    }
    // When there is not exactly one trace file the text is empty; min keeps substr from throwing,
    // and rawSeen_ drops back to 0.
    std::string RawNew() {
        std::vector<std::string> files = chltest::TraceFiles(dir_.Path());
        std::string text = files.size() == 1 ? jwtest::ReadFile(dir_.File(files[0])) : "";
        std::string fresh = text.substr(std::min(rawSeen_, text.size()));
        rawSeen_ = text.size();
        // The fixed clock's stamp is not masked: the columns stay in place.
        return fresh;
    }
    std::size_t rawSeen_ = 0;
};

// The column header of the summary lines, as it stands.
constexpr const char* ColumnHeader =
    "         Time                          API                    Segmentation DataLen CC Reason Queue                Qmgr         MsgId                                           ";

// Reading from offset 0 shows no column header before the first flow; the first flow writes "-"
// and the header once, and the reply that follows adds only its line.
TEST_F(SummaryLineTest, ColumnHeaderOncePerFile) {
    StartChannel("ShowSummaryOnly=yes\n");
    rawSeen_ = 0;
    EXPECT_EQ(RawNew().find(ColumnHeader), std::string::npos);
    send_->Flow(ZKXR_XMIT, ClientFlow(peer_, ZKSEG_CONN, 0, 0, 0, Bytes{}));
    receive_->Flow(ZKXR_XMIT, ClientFlow(peer_, ZKSEG_CONN + ZKSEG_REPLY, 0, 0, 0, Bytes{}));
    // Both flows have 44 bytes, the segment header alone; the request shows "-" for completion
    // code and reason, the reply 0 and 0.
    EXPECT_EQ(chltest::Lines(RawNew()),
              (std::vector<std::string>{
                  "-",
                  std::string(ColumnHeader) + " CorrelId",
                  "       1 " + std::string(Stamp) + "  ZKCONN request         none              44  -    -  ",
                  "       2 " + std::string(Stamp) + "  ZKCONN reply           none              44  0    0  ",
              }));
    EndChannel();
}

// Turning the correlation id column off drops " CorrelId" from the header, leaving the bare
// 175-character header.
TEST_F(SummaryLineTest, ColumnHeaderWithoutCorrelId) {
    StartChannel("ShowSummaryOnly=yes\nShowSummaryCorrelId=no\n");
    send_->Flow(ZKXR_XMIT, ClientFlow(peer_, ZKSEG_CONN, 0, 0, 0, Bytes{}));
    std::vector<std::string> lines = chltest::Lines(RawNew());
    ASSERT_GE(lines.size(), 3u);
    // Counted from the end: the separator, the header, then the flow's own line.
    EXPECT_EQ(lines[lines.size() - 3], "-");
    EXPECT_EQ(lines[lines.size() - 2], ColumnHeader);
    EXPECT_EQ(std::string(ColumnHeader).size(), 175u);
    EndChannel();
}

TEST_F(SummaryLineTest, ClientReplyColumnsAndTail) {
    StartChannel("ShowSummaryOnly=yes\n");
    const Bytes od = peer_.ObjectDesc("Q1");
    send_->Flow(ZKXR_XMIT, ClientFlow(peer_, ZKSEG_OPEN, 0, 0, 0, od));
    receive_->Flow(ZKXR_XMIT, ClientFlow(peer_, ZKSEG_OPEN + ZKSEG_REPLY, 0, 0, 7, od));
    // Skips the lines of the open pair, which take sequence numbers 1 and 2.
    RawNew();
    // A put named by its handle: the queue, "-" for the queue manager and
    // the message id, and the correlation id.
    std::string put = LineOf(*send_, ZKXR_XMIT, ClientFlow(peer_, ZKSEG_PUT, 0, 0, 7, Bytes(16, 0)));
    EXPECT_EQ(put, "       3 " + std::string(Stamp) + "  ZKPUT request          none              60  -    -   Q1" +
                       Blanks(18) + " -" + Blanks(11) + " -" + Blanks(47) + " -");
    // A failed get: completion code in 83-85, reason in 86-90, the reason
    // named at the end.
    std::string get = LineOf(*receive_, ZKXR_XMIT,
                             ClientFlow(peer_, ZKSEG_GET + ZKSEG_REPLY, 2, 2033, 7, peer_.MsgDesc(2, "", "ID")));
    // Columns 0-36 hold the right-aligned sequence number and the fixed stamp; the call type
    // starts at 39.
    EXPECT_EQ(get.substr(0, 37), "       4 " + std::string(Stamp));
    EXPECT_EQ(get.substr(39, 23), "ZKGET reply            ");
    EXPECT_EQ(get.substr(62, 10), "none      ");
    // The data length 408 is 44 of header plus 364 of version-2 descriptor, right-aligned in ten
    // columns.
    EXPECT_EQ(get.substr(72, 10), "       408");
    EXPECT_EQ(get.substr(82, 3), "  2");
    EXPECT_EQ(get.substr(85, 5), " 2033");
    EXPECT_EQ(get.substr(90, 2), "  ");
    EXPECT_EQ(get.substr(92), " Q1" + Blanks(18) + " -" + Blanks(11) + " -" + Blanks(47) +
                                  " -  (2033 = ZKRC_NO_MSG_AVAILABLE)");
    // A successful get: its message and correlation ids.
    std::string ok = LineOf(*receive_, ZKXR_XMIT,
                            ClientFlow(peer_, ZKSEG_GET + ZKSEG_REPLY, 0, 0, 7, peer_.MsgDesc(2, "", "AB", "C")));
    EXPECT_EQ(ok.substr(82), "  0    0   Q1" + Blanks(18) + " -" + Blanks(11) + " 4142" + std::string(44, '0') +
                                 " 43" + std::string(46, '0'));
    // A request that names no object has no tail.
    EXPECT_EQ(LineOf(*send_, ZKXR_XMIT, ClientFlow(peer_, ZKSEG_CMIT, 0, 0, 0, Bytes{})).substr(39),
              "ZKCMIT request         none              44  -    -  ");
    EndChannel();
}

// A plain channel fixture: the test builds its own sender exit and writes its parameters.
class SenderSummaryTest : public chltest::ChannelTest {};

TEST_F(SenderSummaryTest, NamesOfTheTail) {
    WriteParameters("ShowSummaryOnly=yes\nShowSummaryCorrelId=no\n");
    auto send = Instance(ZKXT_CHANNEL_SEND_EXIT, Definition(chltest::ChannelOf(ZKCHT_SENDER, "QM1.TO.QM2")));
    ASSERT_EQ(send->Init(), ZKXCC_OK);
    FlowBuilder peer;
    struct Case {
        std::string queue;
        std::string qmgr;
        std::size_t qmgrAt;    // position (from 1) where the queue manager begins
        std::size_t msgIdAt;
        std::string queueShown = "";  // when it differs from the name
        std::string qmgrShown = "";
    };
    // Column positions from 1: a queue name of 20 leaves the queue manager at 115, one of 21 or 25
    // moves it to 143; a queue manager of 12 puts the message id 13 columns later, one of 13 puts
    // it 49 later.
    const Case cases[] = {
        {std::string(20, 'Q'), std::string(12, 'M'), 115, 128},
        {std::string(21, 'Q'), std::string(12, 'M'), 143, 156},
        {std::string(25, 'Q'), std::string(13, 'M'), 143, 192},
        {std::string(20, 'Q'), std::string(13, 'M'), 115, 164},
        // Names from the peer stay within the line.
        {"Q\n-\n|--- Seq # : 9", "QM\r\x1b[2J\x7f", 115, 128, "Q.-.|--- Seq # : 9", "QM..[2J."},
    };
    std::size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue.size());
        Bytes data = Join({peer.XmitQueueHeader(c.queue, c.qmgr), peer.MsgDesc(1, "ZKSTR   ", "ID")});
        send->Flow(ZKXR_XMIT, zkchl::MessageFlow(peer, data));
        std::vector<std::string> files = chltest::TraceFiles(dir_.Path());
        ASSERT_EQ(files.size(), 1u);
        std::string text = jwtest::ReadFile(dir_.File(files[0]));
        // Only the text added since the previous case is looked at; its last line is this flow's
        // summary.
        std::string line = chltest::Lines(text.substr(seen)).back();
        seen = text.size();
        EXPECT_EQ(line.substr(39, 23), "CHANNEL_SEND_EXIT      ");
        EXPECT_EQ(line.substr(62, 10), "none      ");
        EXPECT_EQ(jwtest::StrayBytes(text), "");
        // The queue name starts at 0-based column 93, in its shown form when it holds control
        // bytes.
        EXPECT_EQ(line.substr(93, c.queue.size()), c.queueShown.empty() ? c.queue : c.queueShown);
        EXPECT_EQ(line.substr(c.qmgrAt - 1, c.qmgr.size()), c.qmgrShown.empty() ? c.qmgr : c.qmgrShown);
        // The message id "ID" shows as hex 4944 padded with 44 zeros.
        EXPECT_EQ(line.substr(c.msgIdAt - 1), "4944" + std::string(44, '0'));
    }
    // A flow with neither a segment header nor a transmission-queue header.
    send->Flow(ZKXR_XMIT, Text("status flow 0123"));
    std::vector<std::string> files = chltest::TraceFiles(dir_.Path());
    std::string line = chltest::Lines(jwtest::ReadFile(dir_.File(files[0]))).back();
    EXPECT_EQ(line.substr(37), "  CHANNEL_SEND_EXIT" + Blanks(6 + 10 + 8) + "16  -    -  ");
    send->Term();
}

// ---- counting ------------------------------------------------------------------------------------

TEST_F(SummaryLineTest, PerformanceOnlyCountsEveryFlowInItsRow) {
    // Under ShowPerformanceOnly the flows write nothing on their own; the counting rows appear in
    // the trace only after EndChannel.
    StartChannel("ShowPerformanceOnly=yes\nShowChannelAttributes=no\n");
    RawNew();
    // Each put carries length - 44 bytes after its header, so the flows are 100, 200 and 300
    // bytes: average 200, least 100, most 300.
    for (std::size_t length : {100u, 200u, 300u}) {
        send_->Flow(ZKXR_XMIT, ClientFlow(peer_, ZKSEG_PUT, 0, 0, 7, Bytes(length - 44, 0)));
    }
    receive_->Flow(ZKXR_XMIT, ClientFlow(peer_, ZKSEG_PUT + ZKSEG_REPLY, 2, 2053, 7, Bytes{}));
    receive_->Flow(ZKXR_MSG, Text("a message"));
    send_->Flow(ZKXR_XMIT, Text("no segment header"));
    receive_->Flow(ZKXR_XMIT, Text("no segment header"));
    // The security message, 8 bytes, goes to "others" together with the 44-byte flow of type 0x9C:
    // 2 flows, average 26.
    receive_->Flow(ZKXR_SEC_MSG, Text("security"));
    // The XA requests and replies, first and last of each; 0x9C is no
    // reply type: a client flow of a type that names no call.
    send_->Flow(ZKXR_XMIT, ClientFlow(peer_, 0xA1, 0, 0, 0, Bytes{}));
    send_->Flow(ZKXR_XMIT, ClientFlow(peer_, 0xAA, 0, 0, 0, Bytes(20, 0)));
    receive_->Flow(ZKXR_XMIT, ClientFlow(peer_, 0xB1, 0, 0, 0, Bytes{}));
    receive_->Flow(ZKXR_XMIT, ClientFlow(peer_, 0xBA, 2, 2009, 0, Bytes(10, 0)));
    receive_->Flow(ZKXR_XMIT, ClientFlow(peer_, 0x9C, 0, 0, 0, Bytes{}));
    // A negative data length: no bytes flowed, counted as 0.
    Bytes unread = Text("never read");
    // Both negative lengths count as 0 bytes: XMIT send holds these two and the 17-byte flow, 3
    // flows, average 17 / 3 = 5, least 0, most 17.
    for (ZkInt length : {-1, INT_MIN}) {
        send_->FlowAsPassed(ZKXR_XMIT, unread, length, static_cast<ZkInt>(unread.size()));
    }
    // Nothing at all reaches the trace while the flows run.
    EXPECT_EQ(RawNew(), "");
    EndChannel();
    // The counting rows are read from the file after EndChannel has written them.
    std::string text = jwtest::ReadFile(dir_.File(chltest::TraceFiles(dir_.Path())[0]));
    // Finds the first line starting with "|  " and the label, up to its newline; an absent label
    // yields an empty string.
    auto row = [&](const std::string& label) {
        std::size_t at = text.find("|  " + label);
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    };
    // "|  %-16s", 36 blanks and the total "%8u", then the lengths "%10lld":
    // rows without result classes leave their place blank.
    auto counted = [](const std::string& label, unsigned total, const char* lengths) {
        char text[200];
        std::snprintf(text, sizeof text, "|  %-16s%36s%8u%s", label.c_str(), "", total, lengths);
        return std::string(text);
    };
    EXPECT_EQ(row("ZKPUT   request"), counted("ZKPUT   request", 3, "       200       100       300"));
    // The put reply row carries result columns; its one flow, with completion code 2, is 44 bytes.
    EXPECT_EQ(row("ZKPUT   reply"), "|  ZKPUT   reply          0        0        0        1        1        44        44        44");
    EXPECT_EQ(row("MSG"), counted("MSG", 1, "         9         9         9"));
    EXPECT_EQ(row("XMIT    send"), counted("XMIT    send", 3, "         5         0        17"));
    EXPECT_EQ(row("XMIT    receive"), counted("XMIT    receive", 1, "        17        17        17"));
    EXPECT_EQ(row("XA      request"), counted("XA      request", 2, "        54        44        64"));
    // The XA replies are 44 and 54 bytes, average 49; the 0xBA reply has completion code 2.
    EXPECT_EQ(row("XA      reply"), "|  XA      reply          1        0        0        1        2        49        44        54");
    EXPECT_EQ(row("others"), counted("others", 2, "        26         8        44"));
    // 15 flows in all: 3 put requests, 1 put reply, 1 MSG, 3 XMIT send, 1 XMIT receive, 2 XA
    // requests, 2 XA replies and 2 others.
    EXPECT_EQ(row("Total "), "|  Total                  1        0        0        2       15");
}

}  // namespace
