// Offsets and sizes of the queue manager's structures differ by word width,
// and their integers are in the byte order of the host: both are visible
// here on every build target.
#include <gtest/gtest.h>

#include "aextCommonArea.h"
#include "zkExit.h"

namespace {

constexpr bool Is64Bit = sizeof(void*) == 8;

TEST(ZkLayoutTest, OffsetsFollowTheWordWidth) {
    struct Case {
        const char* field;
        std::size_t actual;
        std::size_t bits32;
        std::size_t bits64;
    };
    const Case cases[] = {
        {"ZKAXP Hconfig", ZkAxp::Hconfig, 228, 232},
        {"ZKAXP Function", ZkAxp::Function, 232, 240},
        {"exit context application name", ZkAxc::ApplName, 344, 352},
        {"exit context application type", ZkAxc::ApplType, 372, 380},
        {"exit context process id", ZkAxc::ProcessId, 376, 384},
        {"exit context thread id", ZkAxc::ThreadId, 380, 388},
        {"chain-area header length", ZkAch::Length, 68, 72},
        {"XEPO exit properties", ZkXepo::ExitProperties, 12, 16},
        {"ZKCHARV length", ZkCharv::Length, 20, 24},
        {"ZKIEP ZKXEP_Call slot", ZkIep::XepCall, 132, 248},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, Is64Bit ? c.bits64 : c.bits32) << c.field;
    }
    // Offsets that do not depend on the width.
    EXPECT_EQ(ZkAxp::ExitData, 48u);
    EXPECT_EQ(ZkAxp::QMgrName, 176u);
    EXPECT_EQ(ZkAxp::ExitChainAreaPtr, 224u);
    EXPECT_EQ(ZkAxc::ConnectionName, 64u);
}

TEST(ZkLayoutTest, IntegersAreInHostByteOrder) {
    unsigned char image[8] = {};
    ZkSetInt32(image, 4, 0x01020304);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    const unsigned char expected[4] = {1, 2, 3, 4};
#else
    const unsigned char expected[4] = {4, 3, 2, 1};
#endif
    EXPECT_EQ(0, std::memcmp(image + 4, expected, 4));
    EXPECT_EQ(ZkGetInt32(image, 4), 0x01020304);
}

TEST(ZkLayoutTest, PointersRoundTripThroughTheImage) {
    alignas(8) unsigned char image[ZkAxp::Length] = {};
    int target = 0;
    ZkSetPointer(image, ZkAxp::ExitChainAreaPtr, &target);
    EXPECT_EQ(ZkGetPointer(image, ZkAxp::ExitChainAreaPtr), &target);
    // The neighbouring Hconfig is untouched.
    EXPECT_EQ(ZkGetPointer(image, ZkAxp::Hconfig), nullptr);
}

}  // namespace
