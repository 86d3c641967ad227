// Field offsets of the queue manager's structures that the exits read,
// for both word widths: the one place where their layouts live.
#ifndef ZK_STRUCTURES_H
#define ZK_STRUCTURES_H

#include <cstddef>

#include "zkExit.h"

// The offset of the 32-bit builds or of the 64-bit builds.
constexpr std::size_t ZkByWidth(std::size_t bits32, std::size_t bits64) {
    return kZk64Bit ? bits64 : bits32;
}

// Every structure but the channel definition carries its version here.
constexpr std::size_t ZkVersionField = 4;

// Message descriptor ZKMD.
namespace ZkMd {
constexpr std::size_t Encoding = 24;
constexpr std::size_t CodedCharSetId = 28;
constexpr std::size_t Format = 32;
constexpr std::size_t FormatLength = 8;
constexpr std::size_t MsgId = 48;
constexpr std::size_t CorrelId = 72;
constexpr std::size_t IdLength = 24;
constexpr std::size_t MsgSeqNumber = 348;  // version 2
constexpr std::size_t MsgFlags = 356;      // version 2
constexpr ZkInt MsgInGroup = 8;
constexpr ZkInt LastMsgInGroup = 16;
}  // namespace ZkMd

// Object descriptor ZKOD.
namespace ZkOd {
constexpr std::size_t ObjectType = 8;
constexpr std::size_t ObjectName = 12;
constexpr std::size_t ObjectNameLength = 48;
constexpr std::size_t RecsPresent = 168;  // version 2
constexpr std::size_t ObjectRecOffset = 184;
constexpr std::size_t ResponseRecOffset = 188;
constexpr std::size_t ObjectRecPtr = 192;
constexpr std::size_t ResponseRecPtr = ZkByWidth(196, 200);
constexpr std::size_t ObjectString = ZkByWidth(336, 344);  // ZKCHARV, version 4
constexpr std::size_t SelectionString = ObjectString + ZkCharv::Length;
constexpr std::size_t ResObjectString = SelectionString + ZkCharv::Length;
constexpr std::int32_t ObjectRecordLength = 96;  // ZKOR
constexpr ZkInt TypeQueueManager = 5;
constexpr ZkInt TypeTopic = 8;
}  // namespace ZkOd

constexpr std::int32_t ZkResponseRecordLength = 8;  // ZKRR

// Get-message options ZKGMO.
namespace ZkGmo {
constexpr std::size_t Options = 8;
constexpr std::size_t WaitInterval = 12;
constexpr ZkInt Wait = 0x1;
}  // namespace ZkGmo

// Put-message options ZKPMO.
namespace ZkPmo {
constexpr std::size_t RecsPresent = 128;
constexpr std::size_t PutMsgRecFields = 132;
constexpr std::size_t PutMsgRecOffset = 136;
constexpr std::size_t ResponseRecOffset = 140;
constexpr std::size_t PutMsgRecPtr = 144;
constexpr std::size_t ResponseRecPtr = ZkByWidth(148, 152);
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

#endif
