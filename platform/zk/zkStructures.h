// Layouts of the queue manager's structures that the exits and utilities
// read: the one place where they live. Each field is a row giving its
// offset and length in the 32-bit and in the 64-bit image and the version
// of the structure that brings it; a row converts to the offset of the
// build's own layout, so that code reading its own process's structures
// writes ZkGetInt32(image, ZkMd::Encoding). Code that reads images of
// another word width (a rebuilt trace, a channel flow) asks the row for
// the offset of that width.
#ifndef ZK_STRUCTURES_H
#define ZK_STRUCTURES_H

#include <cstddef>
#include <cstdint>

#include "zkExit.h"

// The offset of the 32-bit builds or of the 64-bit builds.
constexpr std::size_t ZkByWidth(std::size_t bits32, std::size_t bits64) {
    return kZk64Bit ? bits64 : bits32;
}

struct ZkField {
    std::uint16_t Offset32;
    std::uint16_t Offset64;
    std::uint16_t Length32;
    std::uint16_t Length64;
    std::uint8_t Version;  // the structure version that brings the field

    constexpr std::size_t Offset(bool wide) const { return wide ? Offset64 : Offset32; }
    constexpr std::size_t Length(bool wide) const { return wide ? Length64 : Length32; }
    constexpr std::size_t End(bool wide) const { return Offset(wide) + Length(wide); }
    // The offset in the build's own layout.
    constexpr operator std::size_t() const { return Offset(kZk64Bit); }
};

// A field at the same place and of the same length in both widths.
constexpr ZkField ZkAt(std::size_t offset, std::size_t length, int version = 1) {
    return ZkField{static_cast<std::uint16_t>(offset), static_cast<std::uint16_t>(offset),
                   static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(length),
                   static_cast<std::uint8_t>(version)};
}

// A field whose place or length differs by width.
constexpr ZkField ZkAtWidth(std::size_t offset32, std::size_t offset64, std::size_t length32, std::size_t length64,
                            int version = 1) {
    return ZkField{static_cast<std::uint16_t>(offset32), static_cast<std::uint16_t>(offset64),
                   static_cast<std::uint16_t>(length32), static_cast<std::uint16_t>(length64),
                   static_cast<std::uint8_t>(version)};
}

// A pointer field: 4 bytes in the 32-bit image, 8 in the 64-bit one.
constexpr ZkField ZkPointerAt(std::size_t offset32, std::size_t offset64, int version = 1) {
    return ZkAtWidth(offset32, offset64, 4, 8, version);
}

// The length of each version of a structure in both widths, from version
// 1 on.
struct ZkVersionLength {
    std::int32_t Version;
    std::uint16_t Length32;
    std::uint16_t Length64;
};

// The length of a version: that of the last row the version reaches. A
// version above the last row has the last row's length (a later version
// holds at least that much); a version below 1 (0 or negative) has the
// first row's, since a structure that claims no version holds at most the
// first version's bytes.
constexpr std::size_t ZkLengthOfVersion(const ZkVersionLength* rows, std::size_t count, std::int32_t version,
                                        bool wide) {
    std::size_t length = wide ? rows[0].Length64 : rows[0].Length32;
    for (std::size_t i = 0; i < count; ++i) {
        if (version >= rows[i].Version) {
            length = wide ? rows[i].Length64 : rows[i].Length32;
        }
    }
    return length;
}

template <std::size_t N>
constexpr std::size_t ZkLengthOfVersion(const ZkVersionLength (&rows)[N], std::int32_t version, bool wide) {
    return ZkLengthOfVersion(rows, N, version, wide);
}

// The longest length of any version: room for a copy of each.
template <std::size_t N>
constexpr std::size_t ZkLongestLength(const ZkVersionLength (&rows)[N], bool wide) {
    std::size_t longest = 0;
    for (const ZkVersionLength& row : rows) {
        const std::size_t length = wide ? row.Length64 : row.Length32;
        longest = length > longest ? length : longest;
    }
    return longest;
}

// Every structure but the channel definition carries its version here.
constexpr ZkField ZkVersionField = ZkAt(4, 4);
constexpr ZkField ZkStrucIdField = ZkAt(0, 4);

// ---- the byte order that a Version shows --------------------------------------------

// The byte order of the machine the code runs on.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool kZkBigEndianHost = true;
#else
constexpr bool kZkBigEndianHost = false;
#endif

constexpr std::uint32_t ZkReverse32(std::uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// Every version of a structure is a small number, held in the low byte
// of its Version.
constexpr std::int32_t ZkHighestOneByteVersion = 255;

// The one decision about a structure that carries no Encoding of its own
// fields (ZKMD, ZKOD, ZKGMO, ZKPMO, ZKXQH and the pieces of a channel
// flow), made from its Version as read in one byte order: the structure is
// in the other order when its Version reads above 255 so, while its bytes
// reversed make a version from 1 to 255. A Version of 0, a negative one
// and one that is no version either way show no order: the structure is in
// the order in which its Version was read. Every use of such a structure's
// Version in a record (the length dumped, the notice of an unknown
// version, the parts its version brings) and the byte order of its fields
// come from this one decision, in the exits and in the reformat utility.
struct ZkVersionOrder {
    bool OtherOrder;       // its integers are the reverse of the order its Version was read in
    std::int32_t Version;  // read in the structure's own order
};

constexpr ZkVersionOrder ZkDecideVersionOrder(std::int32_t versionAsRead) {
    const auto reversed = static_cast<std::int32_t>(ZkReverse32(static_cast<std::uint32_t>(versionAsRead)));
    const bool other = versionAsRead > ZkHighestOneByteVersion && reversed >= 1 && reversed <= ZkHighestOneByteVersion;
    return ZkVersionOrder{other, other ? reversed : versionAsRead};
}

// The decision for such a structure in this process's memory, its Version
// read in this machine's order.
inline ZkVersionOrder ZkVersionOrderOf(const void* image) {
    return ZkDecideVersionOrder(ZkGetInt32(image, ZkVersionField));
}

// A 32-bit field of such a structure, in the byte order decided for it.
inline ZkInt ZkGetInt32InOrder(const void* image, std::size_t offset, const ZkVersionOrder& order) {
    const ZkInt value = ZkGetInt32(image, offset);
    return order.OtherOrder ? static_cast<ZkInt>(ZkReverse32(static_cast<std::uint32_t>(value))) : value;
}

// Message descriptor ZKMD: the same in both widths.
namespace ZkMd {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField Report = ZkAt(8, 4);
constexpr ZkField MsgType = ZkAt(12, 4);
constexpr ZkField Expiry = ZkAt(16, 4);
constexpr ZkField Feedback = ZkAt(20, 4);
constexpr ZkField Encoding = ZkAt(24, 4);
constexpr ZkField CodedCharSetId = ZkAt(28, 4);
constexpr ZkField Format = ZkAt(32, 8);
constexpr ZkField Priority = ZkAt(40, 4);
constexpr ZkField Persistence = ZkAt(44, 4);
constexpr ZkField MsgId = ZkAt(48, 24);
constexpr ZkField CorrelId = ZkAt(72, 24);
constexpr ZkField BackoutCount = ZkAt(96, 4);
constexpr ZkField ReplyToQ = ZkAt(100, 48);
constexpr ZkField ReplyToQMgr = ZkAt(148, 48);
constexpr ZkField UserIdentifier = ZkAt(196, 12);
constexpr ZkField AccountingToken = ZkAt(208, 32);
constexpr ZkField ApplIdentityData = ZkAt(240, 32);
constexpr ZkField PutApplType = ZkAt(272, 4);
constexpr ZkField PutApplName = ZkAt(276, 28);
constexpr ZkField PutDate = ZkAt(304, 8);
constexpr ZkField PutTime = ZkAt(312, 8);
constexpr ZkField ApplOriginData = ZkAt(320, 4);
constexpr ZkField GroupId = ZkAt(324, 24, 2);
constexpr ZkField MsgSeqNumber = ZkAt(348, 4, 2);
constexpr ZkField Offset = ZkAt(352, 4, 2);
constexpr ZkField MsgFlags = ZkAt(356, 4, 2);
constexpr ZkField OriginalLength = ZkAt(360, 4, 2);
constexpr ZkVersionLength Lengths[] = {{1, 324, 324}, {2, 364, 364}};

constexpr std::size_t FormatLength = 8;
constexpr std::size_t IdLength = 24;
constexpr ZkInt MsgInGroup = 8;
constexpr ZkInt LastMsgInGroup = 16;
}  // namespace ZkMd

// Variable-length string ZKCHARV, as a field of the structure holding it.
constexpr std::size_t ZkCharvLength32 = 20;
constexpr std::size_t ZkCharvLength64 = 24;

// The fields of a ZKCHARV, from its own start: the pointer is 8 bytes wide
// in the 64-bit image, which moves the four integers after it.
namespace ZkCharvLayout {
constexpr ZkField VSPtr = ZkPointerAt(0, 0);
constexpr ZkField VSOffset = ZkAtWidth(4, 8, 4, 4);
constexpr ZkField VSBufSize = ZkAtWidth(8, 12, 4, 4);
constexpr ZkField VSLength = ZkAtWidth(12, 16, 4, 4);
constexpr ZkField VSCCSID = ZkAtWidth(16, 20, 4, 4);
constexpr ZkVersionLength Lengths[] = {{1, ZkCharvLength32, ZkCharvLength64}};

constexpr std::int32_t NullTerminated = -1;  // VSLength: the string ends with a zero byte
}  // namespace ZkCharvLayout

// Object descriptor ZKOD: the two record pointers are 8 bytes wide in the
// 64-bit image, which moves every field after them.
namespace ZkOd {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField ObjectType = ZkAt(8, 4);
constexpr ZkField ObjectName = ZkAt(12, 48);
constexpr ZkField ObjectQMgrName = ZkAt(60, 48);
constexpr ZkField DynamicQName = ZkAt(108, 48);
constexpr ZkField AlternateUserId = ZkAt(156, 12);
constexpr ZkField RecsPresent = ZkAt(168, 4, 2);
constexpr ZkField KnownDestCount = ZkAt(172, 4, 2);
constexpr ZkField UnknownDestCount = ZkAt(176, 4, 2);
constexpr ZkField InvalidDestCount = ZkAt(180, 4, 2);
constexpr ZkField ObjectRecOffset = ZkAt(184, 4, 2);
constexpr ZkField ResponseRecOffset = ZkAt(188, 4, 2);
constexpr ZkField ObjectRecPtr = ZkPointerAt(192, 192, 2);
constexpr ZkField ResponseRecPtr = ZkPointerAt(196, 200, 2);
constexpr ZkField AlternateSecurityId = ZkAtWidth(200, 208, 40, 40, 3);
constexpr ZkField ResolvedQName = ZkAtWidth(240, 248, 48, 48, 3);
constexpr ZkField ResolvedQMgrName = ZkAtWidth(288, 296, 48, 48, 3);
constexpr ZkField ObjectString = ZkAtWidth(336, 344, ZkCharvLength32, ZkCharvLength64, 4);
constexpr ZkField SelectionString = ZkAtWidth(356, 368, ZkCharvLength32, ZkCharvLength64, 4);
constexpr ZkField ResObjectString = ZkAtWidth(376, 392, ZkCharvLength32, ZkCharvLength64, 4);
constexpr ZkField ResolvedType = ZkAtWidth(396, 416, 4, 4, 4);
// The 64-bit image ends with four bytes of alignment padding.
constexpr ZkField EndPadding = ZkAtWidth(400, 420, 0, 4, 4);
constexpr ZkVersionLength Lengths[] = {{1, 168, 168}, {2, 200, 208}, {3, 336, 344}, {4, 400, 424}};

constexpr std::size_t ObjectNameLength = 48;
constexpr std::int32_t ObjectRecordLength = 96;  // ZKOR
constexpr ZkInt TypeQueueManager = 5;
constexpr ZkInt TypeTopic = 8;
}  // namespace ZkOd

// Begin options ZKBO: the same in both widths and every version.
namespace ZkBo {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField Options = ZkAt(8, 4);
constexpr ZkVersionLength Lengths[] = {{1, 12, 12}};
}  // namespace ZkBo

// Object record ZKOR and response record ZKRR, read in host byte order.
namespace ZkOr {
constexpr ZkField ObjectName = ZkAt(0, 48);
constexpr ZkField ObjectQMgrName = ZkAt(48, 48);
constexpr std::size_t Length = 96;
}  // namespace ZkOr

namespace ZkRr {
constexpr ZkField CompCode = ZkAt(0, 4);
constexpr ZkField Reason = ZkAt(4, 4);
constexpr std::size_t Length = 8;
}  // namespace ZkRr

constexpr std::int32_t ZkResponseRecordLength = ZkRr::Length;

// Get-message options ZKGMO: the same in both widths.
namespace ZkGmo {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField Options = ZkAt(8, 4);
constexpr ZkField WaitInterval = ZkAt(12, 4);
constexpr ZkField Signal1 = ZkAt(16, 4);
constexpr ZkField Signal2 = ZkAt(20, 4);
constexpr ZkField ResolvedQName = ZkAt(24, 48);
constexpr ZkField MatchOptions = ZkAt(72, 4, 2);
constexpr ZkField GroupStatus = ZkAt(76, 1, 2);
constexpr ZkField SegmentStatus = ZkAt(77, 1, 2);
constexpr ZkField Segmentation = ZkAt(78, 1, 2);
constexpr ZkField Reserved1 = ZkAt(79, 1, 2);
constexpr ZkField MsgToken = ZkAt(80, 16, 3);
constexpr ZkField ReturnedLength = ZkAt(96, 4, 3);
constexpr ZkField Reserved2 = ZkAt(100, 4, 4);
constexpr ZkField MsgHandle = ZkAt(104, 8, 4);
constexpr ZkVersionLength Lengths[] = {{1, 72, 72}, {2, 80, 80}, {3, 100, 100}, {4, 112, 112}};

constexpr ZkInt Wait = 0x1;
}  // namespace ZkGmo

// Put-message options ZKPMO: the two record pointers are 8 bytes wide in
// the 64-bit image, which moves the version-3 fields.
namespace ZkPmo {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField Options = ZkAt(8, 4);
constexpr ZkField Timeout = ZkAt(12, 4);
constexpr ZkField Context = ZkAt(16, 4);
constexpr ZkField KnownDestCount = ZkAt(20, 4);
constexpr ZkField UnknownDestCount = ZkAt(24, 4);
constexpr ZkField InvalidDestCount = ZkAt(28, 4);
constexpr ZkField ResolvedQName = ZkAt(32, 48);
constexpr ZkField ResolvedQMgrName = ZkAt(80, 48);
constexpr ZkField RecsPresent = ZkAt(128, 4, 2);
constexpr ZkField PutMsgRecFields = ZkAt(132, 4, 2);
constexpr ZkField PutMsgRecOffset = ZkAt(136, 4, 2);
constexpr ZkField ResponseRecOffset = ZkAt(140, 4, 2);
constexpr ZkField PutMsgRecPtr = ZkPointerAt(144, 144, 2);
constexpr ZkField ResponseRecPtr = ZkPointerAt(148, 152, 2);
constexpr ZkField OriginalMsgHandle = ZkAtWidth(152, 160, 8, 8, 3);
constexpr ZkField NewMsgHandle = ZkAtWidth(160, 168, 8, 8, 3);
constexpr ZkField Action = ZkAtWidth(168, 176, 4, 4, 3);
constexpr ZkField PubLevel = ZkAtWidth(172, 180, 4, 4, 3);
constexpr ZkVersionLength Lengths[] = {{1, 128, 128}, {2, 152, 160}, {3, 176, 184}};
}  // namespace ZkPmo

// Connect options ZKCNO: the pointers to the channel definition, the TLS
// options and the security parameters are 8 bytes wide in the 64-bit
// image, which moves every field after the first of them. Each
// sub-structure is found through its pointer or, when that is null,
// through its offset from the start of the connect options.
namespace ZkCno {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField Options = ZkAt(8, 4);
constexpr ZkField CdOffset = ZkAt(12, 4, 2);
constexpr ZkField CdPtr = ZkPointerAt(16, 16, 2);
constexpr ZkField ConnTag = ZkAtWidth(20, 24, 128, 128, 3);
constexpr ZkField ScoPtr = ZkPointerAt(148, 152, 4);
constexpr ZkField ScoOffset = ZkAtWidth(152, 160, 4, 4, 4);
constexpr ZkField ConnectionId = ZkAtWidth(156, 164, 24, 24, 5);
constexpr ZkField CspOffset = ZkAtWidth(180, 188, 4, 4, 5);
constexpr ZkField CspPtr = ZkPointerAt(184, 192, 5);
constexpr ZkVersionLength Lengths[] = {{1, 12, 12}, {2, 20, 24}, {3, 148, 152}, {4, 156, 164}, {5, 188, 200}};
}  // namespace ZkCno

// Channel definition ZKCD: its version lies at offset 20, after the channel
// name. Versions 1 to 3 are the same in both widths; from version 4 on the
// exit, cluster, user-id and peer-name pointers are 8 bytes wide in the
// 64-bit image.
namespace ZkCd {
// version 1
constexpr ZkField ChannelName = ZkAt(0, 20);
constexpr ZkField Version = ZkAt(20, 4);
constexpr ZkField ChannelType = ZkAt(24, 4);
constexpr ZkField TransportType = ZkAt(28, 4);
constexpr ZkField Desc = ZkAt(32, 64);
constexpr ZkField QMgrName = ZkAt(96, 48);
constexpr ZkField XmitQName = ZkAt(144, 48);
constexpr ZkField ShortConnectionName = ZkAt(192, 20);
constexpr ZkField MCAName = ZkAt(212, 20);
constexpr ZkField ModeName = ZkAt(232, 8);
constexpr ZkField TpName = ZkAt(240, 64);
constexpr ZkField BatchSize = ZkAt(304, 4);
constexpr ZkField DiscInterval = ZkAt(308, 4);
constexpr ZkField ShortRetryCount = ZkAt(312, 4);
constexpr ZkField ShortRetryInterval = ZkAt(316, 4);
constexpr ZkField LongRetryCount = ZkAt(320, 4);
constexpr ZkField LongRetryInterval = ZkAt(324, 4);
constexpr ZkField SecurityExit = ZkAt(328, 128);
constexpr ZkField MsgExit = ZkAt(456, 128);
constexpr ZkField SendExit = ZkAt(584, 128);
constexpr ZkField ReceiveExit = ZkAt(712, 128);
constexpr ZkField SeqNumberWrap = ZkAt(840, 4);
constexpr ZkField MaxMsgLength = ZkAt(844, 4);
constexpr ZkField PutAuthority = ZkAt(848, 4);
constexpr ZkField DataConversion = ZkAt(852, 4);
constexpr ZkField SecurityUserData = ZkAt(856, 32);
constexpr ZkField MsgUserData = ZkAt(888, 32);
constexpr ZkField SendUserData = ZkAt(920, 32);
constexpr ZkField ReceiveUserData = ZkAt(952, 32);
// version 2
constexpr ZkField UserIdentifier = ZkAt(984, 12, 2);
constexpr ZkField Password = ZkAt(996, 12, 2);
constexpr ZkField MCAUserIdentifier = ZkAt(1008, 12, 2);
constexpr ZkField MCAType = ZkAt(1020, 4, 2);
constexpr ZkField ConnectionName = ZkAt(1024, 264, 2);
constexpr ZkField RemoteUserIdentifier = ZkAt(1288, 12, 2);
constexpr ZkField RemotePassword = ZkAt(1300, 12, 2);
// version 3
constexpr ZkField MsgRetryExit = ZkAt(1312, 128, 3);
constexpr ZkField MsgRetryUserData = ZkAt(1440, 32, 3);
constexpr ZkField MsgRetryCount = ZkAt(1472, 4, 3);
constexpr ZkField MsgRetryInterval = ZkAt(1476, 4, 3);
// version 4
constexpr ZkField HeartbeatInterval = ZkAt(1480, 4, 4);
constexpr ZkField BatchInterval = ZkAt(1484, 4, 4);
constexpr ZkField NonPersistentMsgSpeed = ZkAt(1488, 4, 4);
constexpr ZkField StrucLength = ZkAt(1492, 4, 4);
constexpr ZkField ExitNameLength = ZkAt(1496, 4, 4);
constexpr ZkField ExitDataLength = ZkAt(1500, 4, 4);
constexpr ZkField MsgExitsDefined = ZkAt(1504, 4, 4);
constexpr ZkField SendExitsDefined = ZkAt(1508, 4, 4);
constexpr ZkField ReceiveExitsDefined = ZkAt(1512, 4, 4);
constexpr ZkField MsgExitPtr = ZkPointerAt(1516, 1520, 4);
constexpr ZkField MsgUserDataPtr = ZkPointerAt(1520, 1528, 4);
constexpr ZkField SendExitPtr = ZkPointerAt(1524, 1536, 4);
constexpr ZkField SendUserDataPtr = ZkPointerAt(1528, 1544, 4);
constexpr ZkField ReceiveExitPtr = ZkPointerAt(1532, 1552, 4);
constexpr ZkField ReceiveUserDataPtr = ZkPointerAt(1536, 1560, 4);
// version 5
constexpr ZkField ClusterPtr = ZkPointerAt(1540, 1568, 5);
constexpr ZkField ClustersDefined = ZkAtWidth(1544, 1576, 4, 4, 5);
constexpr ZkField NetworkPriority = ZkAtWidth(1548, 1580, 4, 4, 5);
// version 6
constexpr ZkField LongMCAUserIdLength = ZkAtWidth(1552, 1584, 4, 4, 6);
constexpr ZkField LongRemoteUserIdLength = ZkAtWidth(1556, 1588, 4, 4, 6);
constexpr ZkField LongMCAUserIdPtr = ZkPointerAt(1560, 1592, 6);
constexpr ZkField LongRemoteUserIdPtr = ZkPointerAt(1564, 1600, 6);
constexpr ZkField MCASecurityId = ZkAtWidth(1568, 1608, 40, 40, 6);
constexpr ZkField RemoteSecurityId = ZkAtWidth(1608, 1648, 40, 40, 6);
// version 7
constexpr ZkField SSLCipherSpec = ZkAtWidth(1648, 1688, 32, 32, 7);
constexpr ZkField SSLPeerNamePtr = ZkPointerAt(1680, 1720, 7);
constexpr ZkField SSLPeerNameLength = ZkAtWidth(1684, 1728, 4, 4, 7);
constexpr ZkField SSLClientAuth = ZkAtWidth(1688, 1732, 4, 4, 7);
constexpr ZkField KeepAliveInterval = ZkAtWidth(1692, 1736, 4, 4, 7);
constexpr ZkField LocalAddress = ZkAtWidth(1696, 1740, 48, 48, 7);
constexpr ZkField BatchHeartbeat = ZkAtWidth(1744, 1788, 4, 4, 7);
// version 8: two header and sixteen message compression settings
constexpr ZkField HdrCompList = ZkAtWidth(1748, 1792, 8, 8, 8);
constexpr ZkField MsgCompList = ZkAtWidth(1756, 1800, 64, 64, 8);
constexpr ZkField CLWLChannelRank = ZkAtWidth(1820, 1864, 4, 4, 8);
constexpr ZkField CLWLChannelPriority = ZkAtWidth(1824, 1868, 4, 4, 8);
constexpr ZkField CLWLChannelWeight = ZkAtWidth(1828, 1872, 4, 4, 8);
constexpr ZkField ChannelMonitoring = ZkAtWidth(1832, 1876, 4, 4, 8);
constexpr ZkField ChannelStatistics = ZkAtWidth(1836, 1880, 4, 4, 8);
// version 9
constexpr ZkField SharingConversations = ZkAtWidth(1840, 1884, 4, 4, 9);
constexpr ZkField PropertyControl = ZkAtWidth(1844, 1888, 4, 4, 9);
constexpr ZkField MaxInstances = ZkAtWidth(1848, 1892, 4, 4, 9);
constexpr ZkField MaxInstancesPerClient = ZkAtWidth(1852, 1896, 4, 4, 9);
constexpr ZkField ClientChannelWeight = ZkAtWidth(1856, 1900, 4, 4, 9);
constexpr ZkField ConnectionAffinity = ZkAtWidth(1860, 1904, 4, 4, 9);
// version 10
constexpr ZkField BatchDataLimit = ZkAtWidth(1864, 1908, 4, 4, 10);
constexpr ZkField UseDLQ = ZkAtWidth(1868, 1912, 4, 4, 10);
constexpr ZkField DefReconnect = ZkAtWidth(1872, 1916, 4, 4, 10);
constexpr ZkVersionLength Lengths[] = {{1, 984, 984},   {2, 1312, 1312}, {3, 1480, 1480}, {4, 1540, 1568},
                                       {5, 1552, 1584}, {6, 1648, 1688}, {7, 1748, 1792}, {8, 1840, 1884},
                                       {9, 1864, 1908}, {10, 1876, 1920}};

constexpr std::size_t PasswordLength = 12;  // Password and RemotePassword
}  // namespace ZkCd

// TLS configuration options ZKSCO: the pointer to the authentication
// information records is 8 bytes wide in the 64-bit image.
namespace ZkSco {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField KeyRepository = ZkAt(8, 256);
constexpr ZkField CryptoHardware = ZkAt(264, 256);
constexpr ZkField AuthInfoRecCount = ZkAt(520, 4);
constexpr ZkField AuthInfoRecOffset = ZkAt(524, 4);
constexpr ZkField AuthInfoRecPtr = ZkPointerAt(528, 528);
constexpr ZkField KeyResetCount = ZkAtWidth(532, 536, 4, 4, 2);
constexpr ZkField FipsRequired = ZkAtWidth(536, 540, 4, 4, 2);
constexpr ZkField EncryptionPolicySuiteB = ZkAtWidth(540, 544, 16, 16, 3);  // four integers
constexpr ZkField CertificateValPolicy = ZkAtWidth(556, 560, 4, 4, 4);
constexpr ZkVersionLength Lengths[] = {{1, 532, 536}, {2, 540, 544}, {3, 556, 560}, {4, 560, 568}};
}  // namespace ZkSco

// Authentication information record ZKAIR: the pointer to the LDAP user
// name is 8 bytes wide in the 64-bit image. The records of one ZKSCO lie
// one after the other.
namespace ZkAir {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField AuthInfoType = ZkAt(8, 4);
constexpr ZkField AuthInfoConnName = ZkAt(12, 264);
constexpr ZkField LdapUserNamePtr = ZkPointerAt(276, 280);
constexpr ZkField LdapUserNameOffset = ZkAtWidth(280, 288, 4, 4);
constexpr ZkField LdapUserNameLength = ZkAtWidth(284, 292, 4, 4);
constexpr ZkField LdapPassword = ZkAtWidth(288, 296, 32, 32);
constexpr ZkField OCSPResponderURL = ZkAtWidth(320, 328, 256, 256, 2);
constexpr ZkVersionLength Lengths[] = {{1, 320, 328}, {2, 576, 584}};

constexpr std::size_t LdapPasswordLength = 32;
}  // namespace ZkAir

// Connection security parameters ZKCSP: they locate the user id and the
// password (pointer, or offset from the start of the ZKCSP, and length)
// and hold neither. Both pointers are 8 bytes wide in the 64-bit image.
namespace ZkCsp {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField AuthenticationType = ZkAt(8, 4);
constexpr ZkField Reserved1 = ZkAt(12, 4);
constexpr ZkField CSPUserIdPtr = ZkPointerAt(16, 16);
constexpr ZkField CSPUserIdOffset = ZkAtWidth(20, 24, 4, 4);
constexpr ZkField CSPUserIdLength = ZkAtWidth(24, 28, 4, 4);
constexpr ZkField Reserved2 = ZkAtWidth(28, 32, 8, 8);
constexpr ZkField CSPPasswordPtr = ZkPointerAt(36, 40);
constexpr ZkField CSPPasswordOffset = ZkAtWidth(40, 48, 4, 4);
constexpr ZkField CSPPasswordLength = ZkAtWidth(44, 52, 4, 4);
constexpr ZkVersionLength Lengths[] = {{1, 48, 56}};
}  // namespace ZkCsp

// PCF header ZKCFH and the parameter structures after it in PCF message
// data: the same in both widths, their integers in the Encoding that the
// structure before the header names.
namespace ZkCfh {
constexpr ZkField Type = ZkAt(0, 4);
constexpr ZkField StrucLength = ZkAt(4, 4);
constexpr ZkField Version = ZkAt(8, 4);
constexpr ZkField Command = ZkAt(12, 4);
constexpr ZkField MsgSeqNumber = ZkAt(16, 4);
constexpr ZkField Control = ZkAt(20, 4);
constexpr ZkField CompCode = ZkAt(24, 4);
constexpr ZkField Reason = ZkAt(28, 4);
constexpr ZkField ParameterCount = ZkAt(32, 4);
constexpr std::size_t Length = 36;
}  // namespace ZkCfh

// Every PCF parameter structure begins with these three fields; StrucLength
// is the whole structure's length. The fields after them by type follow,
// each at its offset from the parameter's start.
namespace ZkCfParm {
constexpr ZkField Type = ZkAt(0, 4);
constexpr ZkField StrucLength = ZkAt(4, 4);
constexpr ZkField Parameter = ZkAt(8, 4);
constexpr std::size_t HeadLength = 12;
}  // namespace ZkCfParm

namespace ZkCfin {  // INTEGER
constexpr ZkField Value = ZkAt(12, 4);
}
namespace ZkCfst {  // STRING
constexpr ZkField CodedCharSetId = ZkAt(12, 4);
constexpr ZkField StringLength = ZkAt(16, 4);
constexpr std::size_t String = 20;
}  // namespace ZkCfst
namespace ZkCfil {  // INTEGER_LIST, 4 bytes a value
constexpr ZkField Count = ZkAt(12, 4);
constexpr std::size_t Values = 16;
}  // namespace ZkCfil
namespace ZkCfsl {  // STRING_LIST, Count strings of StringLength bytes
constexpr ZkField CodedCharSetId = ZkAt(12, 4);
constexpr ZkField Count = ZkAt(16, 4);
constexpr ZkField StringLength = ZkAt(20, 4);
constexpr std::size_t Strings = 24;
}  // namespace ZkCfsl
namespace ZkCfbs {  // BYTE_STRING
constexpr ZkField StringLength = ZkAt(12, 4);
constexpr std::size_t String = 16;
}  // namespace ZkCfbs
namespace ZkCfif {  // INTEGER_FILTER
constexpr ZkField Operator = ZkAt(12, 4);
constexpr ZkField FilterValue = ZkAt(16, 4);
}  // namespace ZkCfif
namespace ZkCfsf {  // STRING_FILTER
constexpr ZkField Operator = ZkAt(12, 4);
constexpr ZkField CodedCharSetId = ZkAt(16, 4);
constexpr ZkField FilterValueLength = ZkAt(20, 4);
constexpr std::size_t FilterValue = 24;
}  // namespace ZkCfsf
namespace ZkCfbf {  // BYTE_STRING_FILTER
constexpr ZkField Operator = ZkAt(12, 4);
constexpr ZkField FilterValueLength = ZkAt(16, 4);
constexpr std::size_t FilterValue = 20;
}  // namespace ZkCfbf
namespace ZkCfgr {  // GROUP: its members are the next ParameterCount parameters
constexpr ZkField ParameterCount = ZkAt(12, 4);
}
namespace ZkCfin64 {  // INTEGER64
constexpr ZkField Reserved = ZkAt(12, 4);
constexpr ZkField Value = ZkAt(16, 8);
}  // namespace ZkCfin64
namespace ZkCfil64 {  // INTEGER64_LIST, 8 bytes a value
constexpr ZkField Count = ZkAt(12, 4);
constexpr std::size_t Values = 16;
}  // namespace ZkCfil64

// ---- headers of message data ------------------------------------------------------
// The same in both widths. Their integers are in the Encoding that the
// structure before them names, except the transmission-queue header's,
// whose byte order its Version shows.

// Transmission-queue header ZKXQH; a version-1 ZKMD follows it.
namespace ZkXqh {
constexpr ZkField StrucId = ZkAt(0, 4);  // "XQH "
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField RemoteQName = ZkAt(8, 48);
constexpr ZkField RemoteQMgrName = ZkAt(56, 48);
constexpr std::size_t NameLength = 48;
constexpr std::size_t Length = 104;
constexpr std::size_t WithMsgDescLength = 428;  // the header and a 324-byte version-1 ZKMD
}  // namespace ZkXqh

// The fields that most headers of message data begin with: after them the
// format and encoding of what follows the header.
namespace ZkHeaderCommon {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField StrucLength = ZkAt(8, 4);
constexpr ZkField Encoding = ZkAt(12, 4);
constexpr ZkField CodedCharSetId = ZkAt(16, 4);
constexpr ZkField Format = ZkAt(20, 8);
constexpr ZkField Flags = ZkAt(28, 4);
constexpr std::size_t Length = 32;
}  // namespace ZkHeaderCommon

// Distribution header ZKDH; its object records (ZKOR) and put-message
// records lie at the offsets it gives from its own start.
namespace ZkDh {
constexpr ZkField StrucId = ZkAt(0, 4);  // "DH  "
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField StrucLength = ZkAt(8, 4);
constexpr ZkField Encoding = ZkAt(12, 4);
constexpr ZkField CodedCharSetId = ZkAt(16, 4);
constexpr ZkField Format = ZkAt(20, 8);
constexpr ZkField Flags = ZkAt(28, 4);
constexpr ZkField PutMsgRecFields = ZkAt(32, 4);
constexpr ZkField RecsPresent = ZkAt(36, 4);
constexpr ZkField ObjectRecOffset = ZkAt(40, 4);
constexpr ZkField PutMsgRecOffset = ZkAt(44, 4);
constexpr std::size_t Length = 48;
}  // namespace ZkDh

// Reference message header ZKRMH: four variable parts, each located by a
// length and an offset from the header's start.
namespace ZkRmh {
constexpr ZkField StrucId = ZkAt(0, 4);  // "RMH "
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField StrucLength = ZkAt(8, 4);
constexpr ZkField Encoding = ZkAt(12, 4);
constexpr ZkField CodedCharSetId = ZkAt(16, 4);
constexpr ZkField Format = ZkAt(20, 8);
constexpr ZkField Flags = ZkAt(28, 4);
constexpr ZkField ObjectType = ZkAt(32, 8);
constexpr ZkField ObjectInstanceId = ZkAt(40, 24);
constexpr ZkField SrcEnvLength = ZkAt(64, 4);
constexpr ZkField SrcEnvOffset = ZkAt(68, 4);
constexpr ZkField SrcNameLength = ZkAt(72, 4);
constexpr ZkField SrcNameOffset = ZkAt(76, 4);
constexpr ZkField DestEnvLength = ZkAt(80, 4);
constexpr ZkField DestEnvOffset = ZkAt(84, 4);
constexpr ZkField DestNameLength = ZkAt(88, 4);
constexpr ZkField DestNameOffset = ZkAt(92, 4);
constexpr ZkField DataLogicalLength = ZkAt(96, 4);
constexpr ZkField DataLogicalOffset = ZkAt(100, 4);
constexpr ZkField DataLogicalOffset2 = ZkAt(104, 4);
constexpr std::size_t Length = 108;
}  // namespace ZkRmh

// Dead-letter header ZKDLH.
namespace ZkDlh {
constexpr ZkField StrucId = ZkAt(0, 4);  // "DLH "
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField Reason = ZkAt(8, 4);
constexpr ZkField DestQName = ZkAt(12, 48);
constexpr ZkField DestQMgrName = ZkAt(60, 48);
constexpr ZkField Encoding = ZkAt(108, 4);
constexpr ZkField CodedCharSetId = ZkAt(112, 4);
constexpr ZkField Format = ZkAt(116, 8);
constexpr ZkField PutApplType = ZkAt(124, 4);
constexpr ZkField PutApplName = ZkAt(128, 28);
constexpr ZkField PutDate = ZkAt(156, 8);
constexpr ZkField PutTime = ZkAt(164, 8);
constexpr std::size_t Length = 172;
}  // namespace ZkDlh

// Message descriptor extension ZKMDE: the version-2 fields of a ZKMD.
namespace ZkMde {
constexpr ZkField StrucId = ZkAt(0, 4);  // "MDE "
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField StrucLength = ZkAt(8, 4);
constexpr ZkField Encoding = ZkAt(12, 4);
constexpr ZkField CodedCharSetId = ZkAt(16, 4);
constexpr ZkField Format = ZkAt(20, 8);
constexpr ZkField Flags = ZkAt(28, 4);
constexpr ZkField GroupId = ZkAt(32, 24);
constexpr ZkField MsgSeqNumber = ZkAt(56, 4);
constexpr ZkField Offset = ZkAt(60, 4);
constexpr ZkField MsgFlags = ZkAt(64, 4);
constexpr ZkField OriginalLength = ZkAt(68, 4);
constexpr std::size_t Length = 72;
}  // namespace ZkMde

// Rules-and-formatting header ZKHRF (version 1): the common fields, then a
// string of names and values up to StrucLength.
namespace ZkHrf {
constexpr std::size_t NameValueString = 32;
constexpr std::size_t Length = 32;
}  // namespace ZkHrf

// Rules-and-formatting header ZKHRF2: the common fields, the CCSID of the
// folders, then folders up to StrucLength, each a length and its bytes.
namespace ZkHrf2 {
constexpr ZkField NameValueCCSID = ZkAt(32, 4);
constexpr std::size_t Length = 36;
constexpr std::size_t FolderLengthSize = 4;
}  // namespace ZkHrf2

// Trigger message ZKTM.
namespace ZkTm {
constexpr ZkField StrucId = ZkAt(0, 4);  // "TM  "
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField QName = ZkAt(8, 48);
constexpr ZkField ProcessName = ZkAt(56, 48);
constexpr ZkField TriggerData = ZkAt(104, 64);
constexpr ZkField ApplType = ZkAt(168, 4);
constexpr ZkField ApplId = ZkAt(172, 256);
constexpr ZkField EnvData = ZkAt(428, 128);
constexpr ZkField UserData = ZkAt(556, 128);
constexpr std::size_t Length = 684;
}  // namespace ZkTm

// Embedded PCF header ZKEPH: the common fields, then a PCF header ZKCFH and
// its parameters.
namespace ZkEph {
constexpr std::size_t PcfHeader = 32;
constexpr std::size_t Length = 68;
}  // namespace ZkEph

// ---- subscription, status and callback structures ------------------------------
// Read in host byte order. Only ZKSTS and ZKCBC have a second version.

// Subscription request options ZKSRO of ZKSUBRQ.
namespace ZkSro {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField Options = ZkAt(8, 4);
constexpr ZkField NumPubs = ZkAt(12, 4);
constexpr ZkVersionLength Lengths[] = {{1, 16, 16}};
}  // namespace ZkSro

// Control options ZKCTLO of ZKCTL.
namespace ZkCtlo {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField Options = ZkAt(8, 4);
constexpr ZkField Reserved1 = ZkAt(12, 4);
constexpr ZkField ConnectionArea = ZkPointerAt(16, 16);
constexpr ZkVersionLength Lengths[] = {{1, 20, 24}};
}  // namespace ZkCtlo

// Callback descriptor ZKCBD of ZKCB: the function pointer is 8 bytes wide
// in the 64-bit image, which moves the fields after it.
namespace ZkCbd {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField CallbackType = ZkAt(8, 4);
constexpr ZkField Options = ZkAt(12, 4);
constexpr ZkField CallbackArea = ZkPointerAt(16, 16);
constexpr ZkField CallbackFunction = ZkPointerAt(20, 24);
constexpr ZkField CallbackName = ZkAtWidth(24, 32, 128, 128);
constexpr ZkField MaxMsgLength = ZkAtWidth(152, 160, 4, 4);
constexpr ZkVersionLength Lengths[] = {{1, 156, 168}};
}  // namespace ZkCbd

// Callback context ZKCBC that the queue manager passes to a consumer.
namespace ZkCbc {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField CallType = ZkAt(8, 4);
constexpr ZkField Hobj = ZkAt(12, 4);
constexpr ZkField CallbackArea = ZkPointerAt(16, 16);
constexpr ZkField ConnectionArea = ZkPointerAt(20, 24);
constexpr ZkField CompCode = ZkAtWidth(24, 32, 4, 4);
constexpr ZkField Reason = ZkAtWidth(28, 36, 4, 4);
constexpr ZkField State = ZkAtWidth(32, 40, 4, 4);
constexpr ZkField DataLength = ZkAtWidth(36, 44, 4, 4);
constexpr ZkField BufferLength = ZkAtWidth(40, 48, 4, 4);
constexpr ZkField Flags = ZkAtWidth(44, 52, 4, 4);
constexpr ZkField ReconnectDelay = ZkAtWidth(48, 56, 4, 4, 2);
constexpr ZkVersionLength Lengths[] = {{1, 48, 56}, {2, 52, 64}};
}  // namespace ZkCbc

// Status structure ZKSTS of ZKSTAT: version 2 adds two strings, whose
// descriptors are 24 bytes wide in the 64-bit image.
namespace ZkSts {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField CompCode = ZkAt(8, 4);
constexpr ZkField Reason = ZkAt(12, 4);
constexpr ZkField PutSuccessCount = ZkAt(16, 4);
constexpr ZkField PutWarningCount = ZkAt(20, 4);
constexpr ZkField PutFailureCount = ZkAt(24, 4);
constexpr ZkField ObjectType = ZkAt(28, 4);
constexpr ZkField ObjectName = ZkAt(32, 48);
constexpr ZkField ObjectQMgrName = ZkAt(80, 48);
constexpr ZkField ResolvedObjectName = ZkAt(128, 48);
constexpr ZkField ResolvedQMgrName = ZkAt(176, 48);
constexpr ZkField ObjectString = ZkAtWidth(224, 224, ZkCharvLength32, ZkCharvLength64, 2);
constexpr ZkField SubName = ZkAtWidth(244, 248, ZkCharvLength32, ZkCharvLength64, 2);
constexpr ZkField OpenOptions = ZkAtWidth(264, 272, 4, 4, 2);
constexpr ZkField SubOptions = ZkAtWidth(268, 276, 4, 4, 2);
constexpr ZkVersionLength Lengths[] = {{1, 224, 224}, {2, 272, 280}};
}  // namespace ZkSts

// Subscription descriptor ZKSD of ZKSUB: five strings, whose descriptors
// are 24 bytes wide in the 64-bit image.
namespace ZkSd {
constexpr ZkField StrucId = ZkAt(0, 4);
constexpr ZkField Version = ZkAt(4, 4);
constexpr ZkField Options = ZkAt(8, 4);
constexpr ZkField ObjectName = ZkAt(12, 48);
constexpr ZkField AlternateUserId = ZkAt(60, 12);
constexpr ZkField AlternateSecurityId = ZkAt(72, 40);
constexpr ZkField SubExpiry = ZkAt(112, 4);
constexpr ZkField ObjectString = ZkAtWidth(116, 120, ZkCharvLength32, ZkCharvLength64);
constexpr ZkField SubName = ZkAtWidth(136, 144, ZkCharvLength32, ZkCharvLength64);
constexpr ZkField SubUserData = ZkAtWidth(156, 168, ZkCharvLength32, ZkCharvLength64);
constexpr ZkField SubCorrelId = ZkAtWidth(176, 192, 24, 24);
constexpr ZkField PubPriority = ZkAtWidth(200, 216, 4, 4);
constexpr ZkField PubAccountingToken = ZkAtWidth(204, 220, 32, 32);
constexpr ZkField PubApplIdentityData = ZkAtWidth(236, 252, 32, 32);
constexpr ZkField SelectionString = ZkAtWidth(268, 288, ZkCharvLength32, ZkCharvLength64);
constexpr ZkField SubLevel = ZkAtWidth(288, 312, 4, 4);
constexpr ZkField ResObjectString = ZkAtWidth(292, 320, ZkCharvLength32, ZkCharvLength64);
constexpr ZkVersionLength Lengths[] = {{1, 312, 344}};
}  // namespace ZkSd

// ---- XA transaction identifier ----------------------------------------------------
// An XID holds three long integers and 128 data bytes. Its layout follows
// the width of the long integers of the process that built it, not the
// width of its pointers: the integers are read in the byte order of the
// machine. The used part is the header and gtrid_length + bqual_length data
// bytes.
namespace ZkXid {
constexpr std::size_t DataLength = 128;
namespace Long32 {
constexpr ZkField FormatId = ZkAt(0, 4);
constexpr ZkField GtridLength = ZkAt(4, 4);
constexpr ZkField BqualLength = ZkAt(8, 4);
constexpr ZkField Data = ZkAt(12, DataLength);
constexpr std::size_t Length = 140;
}  // namespace Long32
namespace Long64 {
constexpr ZkField FormatId = ZkAt(0, 8);
constexpr ZkField GtridLength = ZkAt(8, 8);
constexpr ZkField BqualLength = ZkAt(16, 8);
constexpr ZkField Data = ZkAt(24, DataLength);
constexpr std::size_t Length = 152;
}  // namespace Long64
}  // namespace ZkXid

#endif
