// The layout rows of the descriptors, the options and the variable-length
// string: in each word width and for each version, the fields lie one
// after the other from offset 0, and the last of them ends at the length
// that version has. The byte order that a Version shows.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "aextZkImage.h"
#include "zkChannel.h"
#include "zkStructures.h"

namespace {

struct VersionLength {
    std::int32_t Version;
    std::size_t Length32;
    std::size_t Length64;
};

struct LayoutCase {
    const char* Structure;
    std::vector<ZkField> Fields;  // every field, in the order they lie
    std::vector<VersionLength> Expected;
    std::function<std::size_t(std::int32_t, bool)> LengthOfVersion;
};

std::vector<LayoutCase> Layouts() {
    return {
        {"ZKMD",
         {ZkMd::StrucId,      ZkMd::Version,        ZkMd::Report,          ZkMd::MsgType,          ZkMd::Expiry,
          ZkMd::Feedback,     ZkMd::Encoding,       ZkMd::CodedCharSetId,  ZkMd::Format,           ZkMd::Priority,
          ZkMd::Persistence,  ZkMd::MsgId,          ZkMd::CorrelId,        ZkMd::BackoutCount,     ZkMd::ReplyToQ,
          ZkMd::ReplyToQMgr,  ZkMd::UserIdentifier, ZkMd::AccountingToken, ZkMd::ApplIdentityData, ZkMd::PutApplType,
          ZkMd::PutApplName,  ZkMd::PutDate,        ZkMd::PutTime,         ZkMd::ApplOriginData,   ZkMd::GroupId,
          ZkMd::MsgSeqNumber, ZkMd::Offset,         ZkMd::MsgFlags,        ZkMd::OriginalLength},
         {{1, 324, 324}, {2, 364, 364}},
         [](std::int32_t v, bool w) { return ZkLengthOfVersion(ZkMd::Lengths, v, w); }},
        {"ZKOD",
         {ZkOd::StrucId,           ZkOd::Version,          ZkOd::ObjectType,       ZkOd::ObjectName,
          ZkOd::ObjectQMgrName,    ZkOd::DynamicQName,     ZkOd::AlternateUserId,  ZkOd::RecsPresent,
          ZkOd::KnownDestCount,    ZkOd::UnknownDestCount, ZkOd::InvalidDestCount, ZkOd::ObjectRecOffset,
          ZkOd::ResponseRecOffset, ZkOd::ObjectRecPtr,     ZkOd::ResponseRecPtr,   ZkOd::AlternateSecurityId,
          ZkOd::ResolvedQName,     ZkOd::ResolvedQMgrName, ZkOd::ObjectString,     ZkOd::SelectionString,
          ZkOd::ResObjectString,   ZkOd::ResolvedType,     ZkOd::EndPadding},
         {{1, 168, 168}, {2, 200, 208}, {3, 336, 344}, {4, 400, 424}},
         [](std::int32_t v, bool w) { return ZkLengthOfVersion(ZkOd::Lengths, v, w); }},
        {"ZKGMO",
         {ZkGmo::StrucId, ZkGmo::Version, ZkGmo::Options, ZkGmo::WaitInterval, ZkGmo::Signal1, ZkGmo::Signal2,
          ZkGmo::ResolvedQName, ZkGmo::MatchOptions, ZkGmo::GroupStatus, ZkGmo::SegmentStatus, ZkGmo::Segmentation,
          ZkGmo::Reserved1, ZkGmo::MsgToken, ZkGmo::ReturnedLength, ZkGmo::Reserved2, ZkGmo::MsgHandle},
         {{1, 72, 72}, {2, 80, 80}, {3, 100, 100}, {4, 112, 112}},
         [](std::int32_t v, bool w) { return ZkLengthOfVersion(ZkGmo::Lengths, v, w); }},
        {"ZKPMO",
         {ZkPmo::StrucId,           ZkPmo::Version,           ZkPmo::Options,          ZkPmo::Timeout,
          ZkPmo::Context,           ZkPmo::KnownDestCount,    ZkPmo::UnknownDestCount, ZkPmo::InvalidDestCount,
          ZkPmo::ResolvedQName,     ZkPmo::ResolvedQMgrName,  ZkPmo::RecsPresent,      ZkPmo::PutMsgRecFields,
          ZkPmo::PutMsgRecOffset,   ZkPmo::ResponseRecOffset, ZkPmo::PutMsgRecPtr,     ZkPmo::ResponseRecPtr,
          ZkPmo::OriginalMsgHandle, ZkPmo::NewMsgHandle,      ZkPmo::Action,           ZkPmo::PubLevel},
         {{1, 128, 128}, {2, 152, 160}, {3, 176, 184}},
         [](std::int32_t v, bool w) { return ZkLengthOfVersion(ZkPmo::Lengths, v, w); }},
        {"ZKCHARV",
         {ZkCharvLayout::VSPtr, ZkCharvLayout::VSOffset, ZkCharvLayout::VSBufSize, ZkCharvLayout::VSLength,
          ZkCharvLayout::VSCCSID},
         {{1, 20, 24}},
         [](std::int32_t v, bool w) { return ZkLengthOfVersion(ZkCharvLayout::Lengths, v, w); }},
    };
}

TEST(DescriptorLayout, FieldsFillEachVersionInBothWidths) {
    for (const LayoutCase& layout : Layouts()) {
        for (const VersionLength& expected : layout.Expected) {
            for (bool wide : {false, true}) {
                SCOPED_TRACE(std::string(layout.Structure) + " version " + std::to_string(expected.Version) +
                             (wide ? " 64-bit" : " 32-bit"));
                const std::size_t length = wide ? expected.Length64 : expected.Length32;
                std::size_t end = 0;
                for (const ZkField& field : layout.Fields) {
                    if (field.Version > expected.Version) {
                        continue;
                    }
                    EXPECT_EQ(field.Offset(wide), end) << "a gap or an overlap before offset " << end;
                    end = field.End(wide);
                }
                EXPECT_EQ(end, length);
                EXPECT_EQ(layout.LengthOfVersion(expected.Version, wide), length);
            }
        }
        // A version above the last known has the last layout's length.
        const VersionLength& last = layout.Expected.back();
        EXPECT_EQ(layout.LengthOfVersion(last.Version + 5, true), last.Length64) << layout.Structure;
        EXPECT_EQ(layout.LengthOfVersion(last.Version + 5, false), last.Length32) << layout.Structure;
        // A version below 1 states none: the first layout's length.
        const VersionLength& first = layout.Expected.front();
        for (std::int32_t version : {0, -1, INT32_MIN}) {
            EXPECT_EQ(layout.LengthOfVersion(version, true), first.Length64) << layout.Structure << " " << version;
            EXPECT_EQ(layout.LengthOfVersion(version, false), first.Length32) << layout.Structure << " " << version;
        }
    }
}

// A Version as a machine of either byte order wrote it: the other order
// is taken only from a Version that reads above 255 as it stands and from
// 1 to 255 reversed; every other Version is read as it stands. The
// decision gives the Version in the order it takes, to the exits' readers
// of their own memory, to the formatter's images and to the channel exit's
// pieces alike.
TEST(VersionByteOrder, OnlyARealVersionReversedShowsTheOtherOrder) {
    struct Case {
        const char* What;
        std::int32_t Written;
        bool OtherWriter;   // written by a machine of the other byte order
        std::int32_t Read;  // as the structure is read
        bool OtherOrder;
    };
    const Case cases[] = {
        {"version 1", 1, false, 1, false},
        {"version 255", 255, false, 255, false},
        {"0", 0, false, 0, false},
        {"-1", -1, false, -1, false},
        {"the lowest integer", INT_MIN, false, INT_MIN, false},
        {"256, no version either way", 256, false, 256, false},
        {"version 1 of the other machine", 1, true, 1, true},
        {"version 4 of the other machine", 4, true, 4, true},
        {"0 of the other machine", 0, true, 0, false},
        {"-1 of the other machine", -1, true, -1, false},
        {"256 of the other machine", 256, true, 65536, false},
        {"the lowest integer of the other machine reads as 128", INT_MIN, true, 128, false},
        {"200 of the other machine reads negative", 200, true, static_cast<std::int32_t>(0xC8000000u), false},
    };
    constexpr std::uint8_t own = kZkBigEndianHost ? ZkBigEndian : ZkLittleEndian;
    constexpr std::uint8_t other = kZkBigEndianHost ? ZkLittleEndian : ZkBigEndian;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        unsigned char image[8] = {'M', 'D', ' ', ' '};
        ZkSetInt32Ordered(image, ZkVersionField, c.Written, c.OtherWriter ? other : own);
        const ZkVersionOrder decision = ZkVersionOrderOf(image);
        EXPECT_EQ(decision.OtherOrder, c.OtherOrder);
        EXPECT_EQ(decision.Version, c.Read);
        EXPECT_EQ(ZkGetInt32InOrder(image, ZkVersionField, decision), c.Read);
        const ZkFlowStructureOrder piece = ZkStructureOrder(image);
        EXPECT_EQ(piece.Order, c.OtherOrder ? other : own);
        EXPECT_EQ(piece.Version, c.Read);
        const ZkImage read = ZkVersionOrderImage(nullptr, image, sizeof image);
        EXPECT_EQ(read.Reversed, c.OtherOrder);
        EXPECT_EQ(read.Int(ZkVersionField), c.Read);
    }
}

}  // namespace
