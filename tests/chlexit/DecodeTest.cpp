// Decoding of flows: the segment header, the API header of client calls
// with the descriptors behind it, the transmission-queue header, the
// queue handle list of client flows and the length of each piece.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

#include "ChannelTestSupport.h"
#include "aextChannel.h"

using chltest::Bytes;
using zkchl::ClientFlow;
using zkchl::FlowBuilder;
using zkchl::Join;
using zkchl::Text;

namespace {

// The fixture decodes against a client-connection definition by default or a sender definition.
// One initialized send exit supplies the area the decoders write into and the exit parameters used
// for handle tracking.
class DecodeTest : public chltest::ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        WriteParameters();
        client_ = Definition(chltest::ChannelOf(ZKCHT_CLNTCONN));
        sender_ = Definition(chltest::ChannelOf(ZKCHT_SENDER, "QM1.TO.QM2"));
        // The exit uses the client definition; area_ is read only after Init succeeds, and
        // TearDown terminates the exit before the base fixture is torn down.
        exit_ = Instance(ZKXT_CHANNEL_SEND_EXIT, client_);
        ASSERT_EQ(exit_->Init(), ZKXCC_OK);
        area_ = AreaOf(*exit_);
    }
    void TearDown() override {
        exit_->Term();
        ChannelTest::TearDown();
    }

    // Tsh and Xqh hold the two detectors' results; both detectors fill the same Info.
    struct Decoded {
        int Tsh;
        int Xqh;
        SegmentInfo Info;
    };

    Decoded Decode(const Bytes& flow, bool client = true, ZkInt length = -1) {
        Decoded decoded{};
        // A length of -1 means the whole flow; a smaller value makes the decoders see a readable
        // length shorter than the bytes present.
        const auto readable = length >= 0 ? length : static_cast<ZkInt>(flow.size());
        const ZKCD* cd = reinterpret_cast<const ZKCD*>((client ? client_ : sender_)->data());
        // The TSH check runs first and the XQH check second on the same Info, so fields set by one
        // can be seen after the other.
        decoded.Tsh = CheckWhetherTshOrNot(area_, flow.data(), readable, &decoded.Info, cd);
        decoded.Xqh = CheckWhetherXqhOrNot(area_, flow.data(), readable, &decoded.Info);
        return decoded;
    }

    // Decodes a client XMIT flow and keeps the handle list in step.
    SegmentInfo Track(const Bytes& flow) {
        Decoded decoded = Decode(flow);
        EXPECT_EQ(decoded.Tsh, 1);
        // Updates the handle list in area_ from this decoded segment, so later calls on a handle
        // are named by the open that created it.
        ProcessObjectHandle(area_, exit_->Parms(), &decoded.Info);
        return decoded.Info;
    }

    Bytes* client_ = nullptr;
    Bytes* sender_ = nullptr;
    std::unique_ptr<zkchl::ExitInstance> exit_;
    CommonArea* area_ = nullptr;
    FlowBuilder peer_;
};

std::string Id(const unsigned char* bytes) {
    // Copies 24 raw bytes, NULs included, so it can be compared with Padded.
    return std::string(reinterpret_cast<const char*>(bytes), 24);
}

// The structure with its Version replaced, in the peer's byte order.
Bytes WithVersion(const FlowBuilder& peer, Bytes structure, ZkInt version) {
    // Writes Version in the peer's byte order, so only the value changes and not how it is stored.
    ZkSetInt32Ordered(structure.data(), ZkVersionField, version, peer.Order());
    return structure;
}

std::string Padded(const std::string& text) {
    std::string id = text;
    // Fills with NULs to 24 bytes; an absent id compares equal to Padded("").
    id.resize(24, '\0');
    return id;
}

TEST_F(DecodeTest, SegmentHeaderNeedsItsBytes) {
    // A TSH needs 28 bytes; a client call's first segment 44 with its API
    // header, or it is no TSH at all.
    const Bytes tsh = peer_.Tsh(0x07, 0x31);
    // The 100 zero bytes after the TSH mean every case length is backed by real bytes; only the
    // length passed to Decode limits what the decoders may read.
    Bytes flow = Join({tsh, Bytes(100, 0)});
    struct Case {
        const char* name;
        bool client;
        std::uint8_t flags;
        ZkInt length;
        int found;
        std::uint32_t headerLength;
    };
    const Case cases[] = {
        {"27 bytes of a non-client flow", false, 0x31, 27, 0, 0},
        {"28 bytes of a non-client flow", false, 0x31, 28, 1, 28},
        {"client first segment of 40 bytes", true, 0x10, 40, 0, 0},
        {"client first segment of 44 bytes", true, 0x10, 44, 1, 44},
        {"client only segment of 43 bytes", true, 0x30, 43, 0, 0},
        {"client middle segment of 28 bytes", true, 0x00, 28, 1, 28},
        {"client last segment of 30 bytes", true, 0x20, 30, 1, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One flow is reused, and only its flags byte changes per case. For example, a client
        // first segment (0x10) is found at 44 bytes with header length 44, but a last segment
        // (0x20) of 30 bytes is found with header length 28, because it carries no API header.
        flow[ZkTsh::SegmentFlags] = c.flags;
        Decoded decoded = Decode(flow, c.client, c.length);
        EXPECT_EQ(decoded.Tsh, c.found);
        EXPECT_EQ(decoded.Info.HeaderLength, c.headerLength);
    }
    Bytes noTsh = flow;
    // With its eye-catcher changed the TSH is not recognized, and the segmentation text falls back
    // to "none".
    std::memcpy(noTsh.data(), "TSX ", 4);
    EXPECT_EQ(Decode(noTsh).Tsh, 0);
    EXPECT_STREQ(Decode(noTsh).Info.SegmentationText, "none");
}

TEST_F(DecodeTest, ReplyResultsFollowTheSegmentHeadersByteOrder) {
    // Byte 8 of the TSH says how the API header's integers are stored: 2
    // least significant byte first, anything else most significant first.
    Bytes flow = Join({peer_.Tsh(0x95, 0x30), Bytes(16, 0)});
    const unsigned char two[] = {0x02, 0x00, 0x00, 0x00};
    // CompCode's bytes are 02 00 00 00, so reading them least significant first gives 2, and most
    // significant first gives 33554432.
    std::memcpy(flow.data() + ZkApiHeader::CompCode, two, 4);
    struct Case {
        std::uint8_t order;
        std::uint8_t type;
        ZkInt compCode;
    };
    // Order 2 gives 2, orders 1 and 0 give 33554432, and the request type 0x85 leaves CompCode at
    // 0 in the same bytes; Reason stays 0 throughout.
    for (Case c : {Case{2, 0x95, 2}, Case{1, 0x95, 33554432}, Case{0, 0x95, 33554432}, Case{2, 0x85, 0}}) {
        SCOPED_TRACE(std::to_string(c.order) + " " + std::to_string(c.type));
        flow[ZkTsh::IntegerOrder] = c.order;
        flow[ZkTsh::SegmentType] = c.type;
        Decoded decoded = Decode(flow);
        EXPECT_EQ(decoded.Info.CompCode, c.compCode);
        EXPECT_EQ(decoded.Info.Reason, 0);
        EXPECT_EQ(decoded.Info.SegmentType, c.type);
    }
}

TEST_F(DecodeTest, ObjectDescriptorNamesTheFlow) {
    // The descriptor is read in the byte order its Version shows, from
    // either kind of peer.
    for (std::uint8_t order : {ZkBigEndian, ZkLittleEndian}) {
        SCOPED_TRACE(order == ZkBigEndian ? "big-endian peer" : "little-endian peer");
        FlowBuilder peer(order);
        struct Case {
            const char* name;
            Bytes od;
            const char* objectName;
        };
        // The queue name loses its blanks, a queue-manager type gives "(queue_manager)", a version
        // 2 descriptor with records gives "(distribution_list)", and version 1 ignores its records
        // field.
        const Case cases[] = {
            {"queue", peer.ObjectDesc("  Q1  ", 1, 1), "Q1"},
            {"queue manager", peer.ObjectDesc("QM1", ZkOd::TypeQueueManager, 4), "(queue_manager)"},
            {"distribution list", peer.ObjectDesc("", 1, 2, 3), "(distribution_list)"},
            {"version 1 ignores its records field", peer.ObjectDesc("Q2", 1, 1, 3), "Q2"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_STREQ(Decode(ClientFlow(peer, ZKSEG_OPEN, 0, 0, 0, c.od)).Info.ObjectName, c.objectName);
        }
        // A descriptor cut short names nothing.
        Bytes cut = ClientFlow(peer, ZKSEG_OPEN, 0, 0, 0, peer.ObjectDesc("Q1"));
        // One byte less than the flow is readable, and the object name stays empty.
        EXPECT_STREQ(Decode(cut, true, static_cast<ZkInt>(cut.size()) - 1).Info.ObjectName, "");
    }
}

TEST_F(DecodeTest, MessageIdsOfSuccessfulGetAndPutReplies) {
    const Bytes md = peer_.MsgDesc(2, "ZKSTR   ", "MSG-1", "CORREL-1");
    struct Case {
        const char* name;
        Bytes flow;
        bool ids;
    };
    // A put1 reply has the MD behind its object descriptor; even when that descriptor has the
    // lowest version, the MD is still found. A failed reply (CompCode 2), a request, or an MD cut
    // to 95 bytes yields no ids.
    const Case cases[] = {
        {"get reply right after the header", ClientFlow(peer_, 0x95, 0, 0, 7, md), true},
        {"put reply", ClientFlow(peer_, 0x96, 0, 0, 7, md), true},
        {"put1 reply after its object descriptor", ClientFlow(peer_, 0x97, 1, 0, 0, Join({peer_.ObjectDesc("Q1"), md})),
         true},
        {"put1 reply after an object descriptor of the lowest version",
         ClientFlow(peer_, 0x97, 1, 0, 0, Join({WithVersion(peer_, peer_.ObjectDesc("Q1"), INT_MIN), md})), true},
        {"failed get reply", ClientFlow(peer_, 0x95, 2, 2033, 7, md), false},
        {"get request", ClientFlow(peer_, 0x85, 0, 0, 7, md), false},
        {"descriptor of 95 bytes",
         Join({peer_.Tsh(0x95, 0x30), peer_.ApiHeader(0, 0, 7), Bytes(md.begin(), md.begin() + 95)}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded decoded = Decode(c.flow);
        EXPECT_EQ(Id(decoded.Info.MsgId), c.ids ? Padded("MSG-1") : Padded(""));
        EXPECT_EQ(Id(decoded.Info.CorrelId), c.ids ? Padded("CORREL-1") : Padded(""));
    }
}

TEST_F(DecodeTest, SegmentationOfNonClientFlows) {
    // Flags 0 continue a first segment ("middle") and otherwise say "none".
    struct Step {
        std::uint8_t flags;
        const char* text;
    };
    // The steps run in order on one area, and each result depends on the step before. For example,
    // 0x00 after "first" is "middle", but 0x00 after "last" is "none"; 0x30 reads "(others)" here
    // and "none" for client flows.
    const Step steps[] = {{0x10, "first"}, {0x00, "middle"}, {0x00, "middle"}, {0x20, "last"},
                          {0x00, "none"},  {0x21, "last"},   {0x08, "none"},   {0x31, "none"},
                          {0x30, "(others)"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        EXPECT_STREQ(Decode(peer_.Tsh(0x07, step.flags), false).Info.SegmentationText, step.text);
    }
    // Client flows are named by their flags alone.
    for (Step step : {Step{0x10, "first"}, Step{0x00, "middle"}, Step{0x20, "last"}, Step{0x30, "none"},
                      Step{0x08, "(others)"}}) {
        // Client flows need their API header for the TSH to be accepted, so each step carries one.
        Bytes flow = Join({peer_.Tsh(0x86, step.flags), peer_.ApiHeader(0, 0, 1)});
        EXPECT_STREQ(Decode(flow).Info.SegmentationText, step.text);
    }
}

TEST_F(DecodeTest, TransmissionQueueHeaderOfAMessageFlow) {
    // The blanks around the queue name are expected to be trimmed in ObjectName.
    const Bytes message = Join({peer_.XmitQueueHeader("  REMOTE.Q  ", "QM2"), peer_.MsgDesc(1, "ZKSTR   ", "ID-7", "C-7")});
    const Bytes prefix = Join({peer_.Tsh(0x07, 0x31), peer_.MsgSegmentHeader()});
    // Filler of 'x' brings the flow to exactly 500 bytes, which the ASSERT confirms.
    Bytes flow = Join({prefix, message, Bytes(500 - prefix.size() - message.size(), 'x')});
    ASSERT_EQ(flow.size(), 500u);
    Decoded decoded = Decode(flow, false);
    EXPECT_EQ(decoded.Xqh, 1);
    EXPECT_STREQ(decoded.Info.ObjectName, "REMOTE.Q");
    EXPECT_STREQ(decoded.Info.RemoteQMgrName, "QM2");
    EXPECT_EQ(Id(decoded.Info.MsgId), Padded("ID-7"));
    EXPECT_EQ(Id(decoded.Info.CorrelId), Padded("C-7"));
    // 427 bytes left after the TSH and the MSH: too short for the header
    // and its descriptor.
    Decoded shortFlow = Decode(flow, false, 475);
    // An XQH of 104 bytes plus a version 1 MD of 324 needs 428 bytes, one more than the 427 left.
    EXPECT_EQ(shortFlow.Xqh, 0);
    EXPECT_STREQ(shortFlow.Info.ObjectName, "");
    // The header alone, as a message exit sees it.
    EXPECT_EQ(Decode(message, false).Xqh, 1);
}

TEST_F(DecodeTest, HandleListNamesLaterCalls) {
    const Bytes od = peer_.ObjectDesc("Q1");
    // Each open is a request followed by its reply; a failed reply carries CompCode 2 and reason
    // 2085.
    auto open = [&](ZkInt handle, ZkInt compCode) {
        Track(ClientFlow(peer_, ZKSEG_OPEN, 0, 0, 0, od));
        Track(ClientFlow(peer_, ZKSEG_OPEN + ZKSEG_REPLY, compCode, compCode == 2 ? 2085 : 0, handle, od));
    };
    auto nameOf = [&](std::uint8_t type, ZkInt handle) {
        return std::string(Track(ClientFlow(peer_, type, 0, 0, handle, Bytes{})).ObjectName);
    };
    open(7, 0);
    EXPECT_EQ(nameOf(ZKSEG_PUT, 7), "Q1");
    EXPECT_EQ(nameOf(ZKSEG_GET + ZKSEG_REPLY, 7), "Q1");
    // Handles 0 and -1 name "(null)"; a handle never opened, such as 8, names "(unknown)".
    EXPECT_EQ(nameOf(ZKSEG_INQ, 0), "(null)");
    EXPECT_EQ(nameOf(ZKSEG_SET, -1), "(null)");
    EXPECT_EQ(nameOf(ZKSEG_PUT, 8), "(unknown)");
    // Both the close request and its reply still name Q1; only after the reply is the entry gone,
    // as the count of 0 shows.
    EXPECT_EQ(nameOf(ZKSEG_CLOSE, 7), "Q1");
    EXPECT_EQ(nameOf(ZKSEG_CLOSE + ZKSEG_REPLY, 7), "Q1");
    EXPECT_EQ(area_->HandleListCount, 0);
    EXPECT_EQ(nameOf(ZKSEG_PUT, 7), "(unknown)");
    // A failed open leaves nothing behind.
    open(9, 2);
    EXPECT_EQ(area_->HandleListCount, 0);
    EXPECT_EQ(nameOf(ZKSEG_PUT, 9), "(unknown)");
    // Calls that name no object by handle are left alone.
    EXPECT_EQ(nameOf(ZKSEG_CMIT, 7), "");
}

TEST_F(DecodeTest, HandleListKeepsAtMostOnePendingOpen) {
    auto open = [&](const char* name) { Track(ClientFlow(peer_, ZKSEG_OPEN, 0, 0, 0, peer_.ObjectDesc(name))); };
    auto reply = [&](ZkInt handle, const Bytes& data) {
        Track(ClientFlow(peer_, ZKSEG_OPEN + ZKSEG_REPLY, 0, 0, handle, data));
    };
    auto nameOf = [&](ZkInt handle) {
        return std::string(Track(ClientFlow(peer_, ZKSEG_PUT, 0, 0, handle, Bytes{})).ObjectName);
    };
    // A request without a reply: the next request replaces it.
    open("LOST");
    open("Q1");
    // The second request replaced the first instead of adding to it, so the count is 1.
    EXPECT_EQ(area_->HandleListCount, 1);
    reply(5, Bytes{});  // a reply without its descriptor keeps the request's name
    EXPECT_EQ(nameOf(5), "Q1");
    // A reply without a request adds its entry.
    reply(3, peer_.ObjectDesc("Q0"));
    EXPECT_EQ(area_->HandleListCount, 2);
    EXPECT_EQ(nameOf(3), "Q0");
    EXPECT_EQ(nameOf(5), "Q1");
    // Two channels of one thread interleaved: each reply takes the entry of
    // the request before it.
    open("QA");
    reply(11, peer_.ObjectDesc("QA"));
    open("QB");
    reply(12, peer_.ObjectDesc("QB"));
    EXPECT_EQ(nameOf(11), "QA");
    EXPECT_EQ(nameOf(12), "QB");
    open("QD");
    open("QE");
    reply(21, peer_.ObjectDesc("QD"));
    reply(22, peer_.ObjectDesc("QE"));
    EXPECT_EQ(nameOf(21), "QD");
    EXPECT_EQ(nameOf(22), "QE");
    // A handle opened again after a close that was not seen is listed once.
    open("QC");
    reply(11, peer_.ObjectDesc("QC"));
    EXPECT_EQ(nameOf(11), "QC");
    // The entries are for handles 5, 3, 11, 12, 21 and 22; reopening 11 reuses its entry, so the
    // count stays 6.
    EXPECT_EQ(area_->HandleListCount, 6);
    for (int i = 0; i < 500; ++i) {
        open("MANY");
    }
    // 500 requests without replies add one pending entry between them, because each replaces the
    // last: 6 + 1 = 7.
    EXPECT_EQ(area_->HandleListCount, 7);
}

TEST_F(DecodeTest, ContinuationSegmentsKeepTheirName) {
    // Only the segment that carries the API header names its object.
    Track(ClientFlow(peer_, ZKSEG_OPEN, 0, 0, 0, peer_.ObjectDesc("Q1")));
    Track(ClientFlow(peer_, ZKSEG_OPEN + ZKSEG_REPLY, 0, 0, 4, peer_.ObjectDesc("Q1")));
    // 2500 bytes of data at a segment size of 1000 are expected to give three segments; only the
    // first carries the API header.
    const auto segments = zkchl::SegmentedClientFlow(peer_, ZKSEG_PUT, 0, 0, 4, Bytes(2500, 'd'), 1000);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_STREQ(Track(segments[0]).ObjectName, "Q1");
    EXPECT_STREQ(Track(segments[1]).ObjectName, "");
    EXPECT_STREQ(Track(segments[2]).ObjectName, "");
}

TEST_F(DecodeTest, PieceLengths) {
    constexpr bool wide = kZk64Bit;
    struct Case {
        const char* name;
        Bytes piece;
        const char* format;
        const char* expectedName;
        std::int32_t length;
        bool notice;
    };
    FlowBuilder big(ZkBigEndian);
    FlowBuilder little(ZkLittleEndian);
    Bytes rfh(16, 0);
    // rfh1 differs from rfh in one byte, and the cases expect it to be rejected.
    std::memcpy(rfh.data(), "RFH \x00\x00\x00\x02\x00\x00\x00\xA4", 12);
    Bytes rfh1 = rfh;
    rfh1[7] = 1;
    // A version above the newest known (MD 3, OD 5, GMO 5) still gets the newest length but sets
    // the notice flag. OD lengths from version 2 on depend on kZk64Bit. An RFH is measured only
    // under the ZKHRF2 format, and data under ZKADMIN counts its whole length with no name.
    const Case cases[] = {
        {"XQH", big.XmitQueueHeader("Q", "QM"), "", "XQH ", 104, false},
        {"MSH", big.MsgSegmentHeader(), "", "MSH ", 20, false},
        {"MD version 1", little.MsgDesc(1, ""), "", "MD  ", 324, false},
        {"MD version 2", big.MsgDesc(2, ""), "", "MD  ", 364, false},
        {"MD version 3", little.MsgDesc(3, ""), "", "MD  ", 364, true},
        {"MD without a version", big.MsgDesc(0, ""), "", "MD  ", 324, false},
        {"MDE", big.MsgDescExtension("ZKSTR   "), "", "MDE ", 72, false},
        {"OD version 1", big.ObjectDesc("Q"), "", "OD  ", 168, false},
        {"OD version 2", little.ObjectDesc("Q", 1, 2), "", "OD  ", wide ? 208 : 200, false},
        {"OD version 3", big.ObjectDesc("Q", 1, 3), "", "OD  ", wide ? 344 : 336, false},
        {"OD version 4", little.ObjectDesc("Q", 1, 4), "", "OD  ", wide ? 424 : 400, false},
        {"OD version 5", big.ObjectDesc("Q", 1, 5), "", "OD  ", wide ? 424 : 400, true},
        {"OD without a version", little.ObjectDesc("Q", 1, 0), "", "OD  ", 168, false},
        {"OD of a negative version", big.ObjectDesc("Q", 1, -1), "", "OD  ", 168, false},
        {"PMO version 1", big.PutOptions(1), "", "PMO ", 128, false},
        {"PMO version 2", little.PutOptions(2), "", "PMO ", 152, false},
        {"PMO version 3", big.PutOptions(3), "", "PMO ", 176, false},
        {"GMO version 1", big.GetOptions(1), "", "GMO ", 72, false},
        {"GMO version 3", little.GetOptions(3), "", "GMO ", 100, false},
        {"GMO version 4", big.GetOptions(4), "", "GMO ", 112, false},
        {"GMO version 5", little.GetOptions(5), "", "GMO ", 112, true},
        {"RFH under ZKHRF2", rfh, "ZKHRF2  ", "RFH ", 164, false},
        {"RFH of version 1", rfh1, "ZKHRF2  ", "", 0, false},
        {"RFH under another format", rfh, "ZKSTR   ", "", 0, false},
        {"data under ZKADMIN", Text("0123456789abcdef"), "ZKADMIN ", "", 16, false},
        {"data", Text("0123456789abcdef"), "ZKSTR   ", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char format[8];
        // The format field is 8 bytes with no terminator; an empty format leaves it all zeros.
        std::memset(format, 0, sizeof format);
        std::memcpy(format, c.format, std::strlen(c.format));
        char name[9];
        std::uint8_t order = 0;
        // The flag is reset per case, so each expectation sees only its own piece's notice.
        area_->UnknownAttributeFlag = 0;
        const auto length = IdentifyDataTypeLength(area_, c.piece.data(), name, format, &order,
                                                   static_cast<std::int32_t>(c.piece.size()));
        EXPECT_EQ(length, c.length);
        EXPECT_STREQ(name, c.expectedName);
        EXPECT_EQ(area_->UnknownAttributeFlag, c.notice ? 1 : 0);
    }
    // An RFH needs its length field.
    char name[9];
    std::uint8_t order = 0;
    // With 11 or 7 readable bytes the RFH's length field is out of reach and the result is 0, yet
    // the order is still reported as big-endian.
    EXPECT_EQ(IdentifyDataTypeLength(area_, rfh.data(), name, "ZKHRF2  ", &order, 11), 0);
    EXPECT_EQ(IdentifyDataTypeLength(area_, rfh.data(), name, "ZKHRF2  ", &order, 7), 0);
    EXPECT_EQ(order, ZkBigEndian);
}

// A piece is read in the byte order its Version shows only when that is a
// real version of the other order; any other Version (0, negative, none
// either way) is read in this machine's order, a version below 1 at its
// first version's length and one above the newest at the newest length.
TEST_F(DecodeTest, PieceVersionsAreReadInHostOrderUnlessRealVersionsOfTheOther) {
    const bool wide = kZk64Bit;
    // other is built in the order opposite to peer_'s, so each structure is also tried from a peer
    // of the other byte order.
    const FlowBuilder other(peer_.Order() == ZkBigEndian ? ZkLittleEndian : ZkBigEndian);
    struct Structure {
        const char* Name;
        std::function<Bytes(const FlowBuilder&)> Newest;  // of the peer
        std::int32_t FirstLength;
        std::int32_t NewestLength;
        bool Notice;  // a version above the newest is reported
    };
    const Structure structures[] = {
        {"MD  ", [](const FlowBuilder& p) { return p.MsgDesc(2, ""); }, 324, 364, true},
        {"OD  ", [](const FlowBuilder& p) { return p.ObjectDesc("Q", 1, 4); }, 168, wide ? 424 : 400, true},
        {"GMO ", [](const FlowBuilder& p) { return p.GetOptions(4); }, 72, 112, true},
        {"PMO ", [](const FlowBuilder& p) { return p.PutOptions(3); }, 128, 176, true},
        {"XQH ", [](const FlowBuilder& p) { return p.XmitQueueHeader("Q", "QM"); }, 104, 104, false},
    };
    struct Row {
        const char* What;
        bool Newest;    // the structure's newest version as it stands
        ZkInt Version;  // else the Version written
        bool OtherPeer;
    };
    const Row rows[] = {
        {"0", false, 0, false},     {"-1", false, -1, false},       {"the lowest integer", false, INT_MIN, false},
        {"256", false, 256, false}, {"the newest", true, 0, false}, {"the newest of the other peer", true, 0, true}};
    for (const Structure& structure : structures) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(structure.Name) + " of version " + row.What);
            const FlowBuilder& peer = row.OtherPeer ? other : peer_;
            const Bytes newest = structure.Newest(peer);
            // Newest rows keep the structure as built; the others overwrite its Version in the
            // same builder's order.
            const Bytes piece = row.Newest ? newest : WithVersion(peer, newest, row.Version);
            char name[9];
            std::uint8_t order = 0;
            area_->UnknownAttributeFlag = 0;
            const auto length =
                IdentifyDataTypeLength(area_, piece.data(), name, "", &order, static_cast<std::int32_t>(piece.size()));
            // For example, OD of Version 256 gives the newest length (424 or 400), while 0, -1 and
            // INT_MIN give the first length, 168.
            EXPECT_EQ(length, row.Newest || row.Version > 0 ? structure.NewestLength : structure.FirstLength);
            EXPECT_STREQ(name, structure.Name);
            EXPECT_EQ(order, peer.Order());
            // Only Version 256 on a structure marked Notice sets the flag. XQH has a single length
            // (104) and never sets it.
            EXPECT_EQ(area_->UnknownAttributeFlag, structure.Notice && row.Version == 256 ? 1 : 0);
        }
    }
}

TEST_F(DecodeTest, ReadableLength) {
    Bytes buffer(10, 0);
    struct Case {
        ZkInt data;
        ZkInt agent;
        bool buffer;
        std::int32_t readable;
    };
    // The result is the smaller of the data and agent lengths (10 and 20 give 10; 30 and 10 give
    // 10); a negative length or a null buffer gives 0.
    for (Case c : {Case{10, 20, true, 10}, Case{30, 10, true, 10}, Case{-1, 10, true, 0}, Case{10, -5, true, 0},
                   Case{10, 10, false, 0}}) {
        EXPECT_EQ(ReadableFlowLength(&c.data, &c.agent, c.buffer ? buffer.data() : nullptr), c.readable);
    }
    ZkInt ten = 10;
    // A null data-length pointer also gives 0.
    EXPECT_EQ(ReadableFlowLength(nullptr, &ten, buffer.data()), 0);
}

}  // namespace
