// The queue manager's channel-exit interface, as the channel exit and our
// channel host see it: the channel exit parameters, the fields of the
// channel definition that the exit reads, and the wire layouts of the
// flows that pass a channel.
//
// Like the API-exit structures these are byte images read through offset
// accessors, each field a row of zkStructures.h's form (the same offset in
// both word widths). A flow is bytes on the wire, possibly from a peer of the other
// byte order and always unaligned: its integers are read only through the
// ordered accessors below, with the byte order that the flow itself states.
#ifndef ZK_CHANNEL_H
#define ZK_CHANNEL_H

#include <cstddef>
#include <cstdint>

#include "zkExit.h"
#include "zkStructures.h"

struct ZKCXP;  // channel exit parameters
struct ZKCD;   // channel definition

// ---- channel exit parameters ZKCXP -----------------------------------------
// The same offsets in every build.
namespace ZkCxp {
constexpr ZkField StrucId = ZkAt(0, 4);  // "CXP "
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField ExitId = ZkAt(8, 4);
constexpr ZkField ExitReason = ZkAt(12, 4);
constexpr ZkField ExitResponse = ZkAt(16, 4);
constexpr ZkField ExitResponse2 = ZkAt(20, 4);
constexpr ZkField ExitUserArea = ZkAt(32, 16);  // its first pointer holds the exit's area
constexpr std::size_t ExitUserAreaLength = 16;
constexpr ZkField ExitData = ZkAt(48, 32);
constexpr std::size_t ExitDataLength = 32;
// The fields this package knows end here; the queue manager's image is
// longer, and the exit reads nothing beyond.
constexpr std::size_t KnownLength = 80;
}  // namespace ZkCxp

static_assert(ZkCxp::ExitUserArea + 2 * kZkPointerSize <= ZkCxp::ExitData, "the user area holds two pointers");

// Exit ids (the kind of exit).
constexpr ZkInt ZKXT_CHANNEL_SEC_EXIT = 11;
constexpr ZkInt ZKXT_CHANNEL_MSG_EXIT = 12;
constexpr ZkInt ZKXT_CHANNEL_SEND_EXIT = 13;
constexpr ZkInt ZKXT_CHANNEL_RCV_EXIT = 14;
constexpr ZkInt ZKXT_CHANNEL_MSG_RETRY_EXIT = 15;
constexpr ZkInt ZKXT_CHANNEL_AUTO_DEF_EXIT = 16;

// Exit reasons of channel exits.
constexpr ZkInt ZKXR_INIT = 11;
constexpr ZkInt ZKXR_TERM = 12;
constexpr ZkInt ZKXR_MSG = 13;
constexpr ZkInt ZKXR_XMIT = 14;
constexpr ZkInt ZKXR_SEC_MSG = 15;
constexpr ZkInt ZKXR_INIT_SEC = 16;

// The response that takes the exit out of the channel.
constexpr ZkInt ZKXCC_SUPPRESS_EXIT = -5;

// Channel types.
constexpr ZkInt ZKCHT_SENDER = 1;
constexpr ZkInt ZKCHT_SERVER = 2;
constexpr ZkInt ZKCHT_RECEIVER = 3;
constexpr ZkInt ZKCHT_REQUESTER = 4;
constexpr ZkInt ZKCHT_CLNTCONN = 6;
constexpr ZkInt ZKCHT_SVRCONN = 7;
constexpr ZkInt ZKCHT_CLUSRCVR = 8;
constexpr ZkInt ZKCHT_CLUSSDR = 9;

// The client channels, whose flows carry queue-manager calls.
constexpr bool ZkIsClientChannel(ZkInt channelType) {
    return channelType == ZKCHT_CLNTCONN || channelType == ZKCHT_SVRCONN;
}

// The channel exit's entry point.
using ZkChannelExitFn = void (*)(ZKCXP* pChannelExitParms, ZKCD* pChannelDef, ZkInt* pDataLength,
                                 ZkInt* pAgentBufferLength, void* pAgentBuffer, ZkInt* pExitBufferLength,
                                 void** pExitBufferAddr);

// ---- channel definition ZKCD ----------------------------------------------------
// (Its layout is in zkStructures.h.) The length of a definition of the
// version: versions 1 to 9 have their own, a version above 9 that of the
// newest layout, a version below 1 (none stated) that of version 1.
namespace ZkCd {
constexpr std::size_t LengthOfVersion(ZkInt version) {
    return ZkLengthOfVersion(Lengths, version, kZk64Bit);
}
constexpr std::size_t MaxLength = ZkLongestLength(Lengths, kZk64Bit);
}  // namespace ZkCd

static_assert(ZkCd::ConnectionName.End(kZk64Bit) <= ZkCd::LengthOfVersion(2), "version 2 holds the connection name");
static_assert(ZkCd::RemotePassword.End(kZk64Bit) <= ZkCd::LengthOfVersion(2), "version 2 holds both passwords");

// ---- flows ------------------------------------------------------------------------
// Byte order of a flow's integers.
constexpr std::uint8_t ZkBigEndian = 1;
constexpr std::uint8_t ZkLittleEndian = 2;

// A 32-bit integer of a flow in the given byte order, whatever the host's.
inline ZkInt ZkGetInt32Ordered(const void* image, std::size_t offset, std::uint8_t order) {
    const auto* b = static_cast<const unsigned char*>(image) + offset;
    std::uint32_t value = order == ZkLittleEndian
                              ? (std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                                 std::uint32_t{b[3]} << 24)
                              : (std::uint32_t{b[3]} | std::uint32_t{b[2]} << 8 | std::uint32_t{b[1]} << 16 |
                                 std::uint32_t{b[0]} << 24);
    return static_cast<ZkInt>(value);
}

inline void ZkSetInt32Ordered(void* image, std::size_t offset, ZkInt value, std::uint8_t order) {
    auto* b = static_cast<unsigned char*>(image) + offset;
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        const int shift = order == ZkLittleEndian ? 8 * i : 8 * (3 - i);
        b[i] = static_cast<unsigned char>(v >> shift);
    }
}

// The byte order of a structure inside a flow and its Version read in it:
// this machine's order, unless its Version (offset 4), read so, shows the
// other (ZkDecideVersionOrder).
struct ZkFlowStructureOrder {
    std::uint8_t Order;  // ZkBigEndian or ZkLittleEndian
    ZkInt Version;
};

inline ZkFlowStructureOrder ZkStructureOrder(const void* image) {
    constexpr std::uint8_t own = kZkBigEndianHost ? ZkBigEndian : ZkLittleEndian;
    constexpr std::uint8_t other = kZkBigEndianHost ? ZkLittleEndian : ZkBigEndian;
    const ZkVersionOrder decision = ZkVersionOrderOf(image);
    return ZkFlowStructureOrder{decision.OtherOrder ? other : own, decision.Version};
}

// Transmission segment header, at the start of the agent buffer.
namespace ZkTsh {
constexpr ZkField StrucId = ZkAt(0, 4);  // "TSH "
constexpr ZkField IntegerOrder = ZkAt(8, 1);  // ZkLittleEndian for the API header's integers, else big-endian
constexpr ZkField SegmentType = ZkAt(9, 1);
constexpr ZkField SegmentFlags = ZkAt(10, 1);
constexpr std::size_t Length = 28;
// Segment flags.
constexpr std::uint8_t FirstSegment = 0x10;
constexpr std::uint8_t LastSegment = 0x20;
constexpr std::uint8_t OnlySegment = 0x30;
}  // namespace ZkTsh

// API header of a client flow, directly after a TSH that begins a call;
// offsets from the start of the agent buffer.
namespace ZkApiHeader {
constexpr ZkField CompCode = ZkAt(32, 4);
constexpr ZkField Reason = ZkAt(36, 4);
constexpr ZkField ObjectHandle = ZkAt(40, 4);
constexpr std::size_t End = 44;
}  // namespace ZkApiHeader

// Segment types of client flows: requests, and their replies at + 0x10.
constexpr std::uint8_t ZKSEG_CONN = 0x81;
constexpr std::uint8_t ZKSEG_DISC = 0x82;
constexpr std::uint8_t ZKSEG_OPEN = 0x83;
constexpr std::uint8_t ZKSEG_CLOSE = 0x84;
constexpr std::uint8_t ZKSEG_GET = 0x85;
constexpr std::uint8_t ZKSEG_PUT = 0x86;
constexpr std::uint8_t ZKSEG_PUT1 = 0x87;
constexpr std::uint8_t ZKSEG_SET = 0x88;
constexpr std::uint8_t ZKSEG_INQ = 0x89;
constexpr std::uint8_t ZKSEG_CMIT = 0x8A;
constexpr std::uint8_t ZKSEG_BACK = 0x8B;
constexpr std::uint8_t ZKSEG_STAT = 0x8D;
constexpr std::uint8_t ZKSEG_SUB = 0x8E;
constexpr std::uint8_t ZKSEG_SUBRQ = 0x8F;
constexpr std::uint8_t ZKSEG_XA_START = 0xA1;
constexpr std::uint8_t ZKSEG_XA_COMPLETE = 0xAA;
constexpr std::uint8_t ZKSEG_REPLY = 0x10;

// The replies, whose API header carries the call's completion code and
// reason: those of the queue-manager calls and of the XA calls.
constexpr bool ZkIsReplySegmentType(std::uint8_t type) {
    return (type >= 0x91 && type <= 0x9F) || (type >= 0xB1 && type <= 0xBA);
}

// Message segment header, between a TSH and a transmission-queue header.
namespace ZkMsh {
constexpr ZkField StrucId = ZkAt(0, 4);  // "MSH "
constexpr std::size_t Length = 20;
}  // namespace ZkMsh

// Rules-and-formatting header "RFH ".
namespace ZkRfh {
constexpr ZkField StrucId = ZkAt(0, 4);  // "RFH "
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField StrucLength = ZkAt(8, 4);
constexpr std::size_t FixedLength = 12;  // up to the end of StrucLength
}  // namespace ZkRfh

#endif
