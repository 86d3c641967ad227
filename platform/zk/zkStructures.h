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

// The length of each version of a structure in both widths; versions
// above the last row have the last row's length.
struct ZkVersionLength {
    std::int32_t Version;
    std::uint16_t Length32;
    std::uint16_t Length64;
};

template <std::size_t N>
constexpr std::size_t ZkLengthOfVersion(const ZkVersionLength (&rows)[N], std::int32_t version, bool wide) {
    std::size_t length = wide ? rows[0].Length64 : rows[0].Length32;
    for (const ZkVersionLength& row : rows) {
        if (version >= row.Version) {
            length = wide ? row.Length64 : row.Length32;
        }
    }
    return length;
}

// Every structure but the channel definition carries its version here.
constexpr ZkField ZkVersionField = ZkAt(4, 4);
constexpr ZkField ZkStrucIdField = ZkAt(0, 4);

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
constexpr ZkVersionLength Lengths[] = {{1, 168, 168}, {2, 200, 208}, {3, 336, 344}, {4, 400, 424}};

constexpr std::size_t ObjectNameLength = 48;
constexpr std::int32_t ObjectRecordLength = 96;  // ZKOR
constexpr ZkInt TypeQueueManager = 5;
constexpr ZkInt TypeTopic = 8;
}  // namespace ZkOd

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

// Connect options ZKCNO.
namespace ZkCno {
constexpr std::size_t CdOffset = 12;
constexpr std::size_t CdPtr = 16;
constexpr std::size_t ScoPtr = ZkByWidth(148, 152);
constexpr std::size_t ScoOffset = ZkByWidth(152, 160);
constexpr std::size_t CspOffset = ZkByWidth(180, 188);
constexpr std::size_t CspPtr = ZkByWidth(184, 192);
}  // namespace ZkCno

// Channel definition ZKCD.
namespace ZkCd {
constexpr std::size_t Version = 20;
constexpr std::size_t Password = 996;         // 12 bytes, version 2
constexpr std::size_t RemotePassword = 1300;  // 12 bytes, version 2
constexpr std::size_t PasswordLength = 12;
}  // namespace ZkCd

// TLS configuration options ZKSCO.
namespace ZkSco {
constexpr std::size_t AuthInfoRecCount = 520;
constexpr std::size_t AuthInfoRecOffset = 524;
constexpr std::size_t AuthInfoRecPtr = 528;
}  // namespace ZkSco

// Authentication information record ZKAIR.
namespace ZkAir {
constexpr std::size_t LdapUserNamePtr = ZkByWidth(276, 280);
constexpr std::size_t LdapUserNameOffset = ZkByWidth(280, 288);
constexpr std::size_t LdapUserNameLength = ZkByWidth(284, 292);
constexpr std::size_t LdapPassword = ZkByWidth(288, 296);  // 32 bytes
constexpr std::size_t LdapPasswordLength = 32;
}  // namespace ZkAir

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
