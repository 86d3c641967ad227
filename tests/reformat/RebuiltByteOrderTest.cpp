// The connection, subscription, status and callback structures carry no
// Encoding: the reformat utility reads a rebuilt one in the byte order of
// the machine that wrote the trace, which the Version of each structure
// dump tells, and a Version that tells none keeps the order the record
// told so far; the exits read their callers' structures in host byte
// order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ReformatTestSupport.h"
#include "StructureImage.h"
#include "aextCommon.h"
#include "aextShowParsed.h"
#include "aextZkImage.h"
#include "zkStructures.h"

using formattertest::StructureImage;

namespace {

using ShowFunction = void (*)(CommonArea*, const void*, std::int64_t);

// The lengths of a structure by version.
struct LengthTable {
    const ZkVersionLength* Rows;
    std::size_t Count;
};

template <std::size_t N>
constexpr LengthTable LengthsOf(const ZkVersionLength (&rows)[N]) {
    return {rows, N};
}

// A structure with its Version and a few integers set (a string descriptor
// inside it too, when named), and a part of a line that its display holds
// only when they are read right.
struct Case {
    const char* What;
    const char* Label;  // of its dump
    ShowFunction Show;
    LengthTable Lengths;
    ZkField Version;
    std::int32_t VersionValue;
    std::vector<std::pair<ZkField, std::int32_t>> Ints;
    ZkField Charv;  // none when its length is 0
    std::string Expected;
};

constexpr ZkField NoCharv{};

// As long as the case's version makes it, whatever Version it is given.
StructureImage MakeImage(const Case& c, std::int32_t version, bool bigEndian, bool wide) {
    StructureImage image(ZkLengthOfVersion(c.Lengths.Rows, c.Lengths.Count, c.VersionValue, wide), bigEndian, wide);
    image.Int(c.Version, version);
    for (const auto& [field, value] : c.Ints) {
        image.Int(field, value);
    }
    if (c.Charv.Length32 != 0) {
        image.Charv(c.Charv, 0, 0, 0, 12, 1208);
    }
    return image;
}

// The display of the formatter, as an exit shows it or as the utility
// shows it with the writing machine's native Encoding as its host's.
std::string Display(const Case& c, const StructureImage& image, std::uint8_t exitKind, std::int32_t writer = 0) {
    jwtest::CaptureArea capture;
    CommonArea* area = capture.Area();
    SetValueForCodeRangeCheck(area);
    area->ExitKind = exitKind;
    area->LayoutWordWidth = image.Wide() ? 64 : 32;
    area->LayoutHostEncoding = writer;
    c.Show(area, image.Data(), static_cast<std::int64_t>(image.Size()));
    return capture.Text();
}

// The native Encoding of a machine of that byte order.
std::int32_t NativeEncoding(bool bigEndian) {
    return bigEndian ? ZkNativeEncodingBigEndian : ZkNativeEncodingLittleEndian;
}

// A dump of the image as the exits write it (its title names the image's
// address).
std::string DumpOf(const Case& c, StructureImage& image) {
    return rftest::DumpOf(c.Label, image.Bytes());
}

std::string Record(const std::string& dumps) {
    return rftest::Lines({"-", "<ZKCONNX", "(BEFORE"}) + dumps;
}

using jwtest::Contains;

void ShowSubscription(CommonArea* area, const void* data, std::int64_t length) {
    ShowParsedZksd(area, data, length, CharvValueNone, CharvValueNone, CharvValueNone, CharvValueNone,
                   CharvValueNone);
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"connect options", "CNO", ShowParsedZkcno, LengthsOf(ZkCno::Lengths), ZkCno::Version, 5,
         {{ZkCno::Options, 0x20}}, NoCharv, "STANDARD_BINDING / HANDLE_SHARE_NONE\n"},
        {"channel definition, its Version at 20", "CNO->CD", ShowParsedZkcd, LengthsOf(ZkCd::Lengths), ZkCd::Version,
         10, {{ZkCd::ChannelType, 6}, {ZkCd::MaxMsgLength, 4194304}}, NoCharv, ": 4194304\n"},
        {"TLS options", "CNO->SCO", ShowParsedZksco, LengthsOf(ZkSco::Lengths), ZkSco::Version, 4,
         {{ZkSco::AuthInfoRecCount, 1}, {ZkSco::KeyResetCount, 40000}, {ZkSco::FipsRequired, 1}}, NoCharv,
         ": 40000\n"},
        {"authentication information record", "CNO->SCO->AIR", ShowParsedZkair, LengthsOf(ZkAir::Lengths),
         ZkAir::Version, 2, {{ZkAir::AuthInfoType, 1}}, NoCharv, ": CRL_LDAP\n"},
        {"security parameters", "CNO->CSP", ShowParsedZkcsp, LengthsOf(ZkCsp::Lengths), ZkCsp::Version, 1,
         {{ZkCsp::AuthenticationType, 1}}, NoCharv, ": USER_ID_AND_PWD\n"},
        {"subscription descriptor and its strings", "SD", ShowSubscription, LengthsOf(ZkSd::Lengths), ZkSd::Version, 1,
         {{ZkSd::SubExpiry, 3600}, {ZkSd::SubLevel, 1}}, ZkSd::SubName, ": 1208 (UTF-8"},
        {"subscription request options", "SRO", ShowParsedZksro, LengthsOf(ZkSro::Lengths), ZkSro::Version, 1,
         {{ZkSro::NumPubs, 3}}, NoCharv, "NumPubs                  : 3\n"},
        {"control options", "CTLO", ShowParsedZkctlo, LengthsOf(ZkCtlo::Lengths), ZkCtlo::Version, 1,
         {{ZkCtlo::Options, 0x2000}}, NoCharv, ": FAIL_IF_QUIESCING\n"},
        {"callback descriptor", "CBD", ShowParsedZkcbd, LengthsOf(ZkCbd::Lengths), ZkCbd::Version, 1,
         {{ZkCbd::CallbackType, 1}, {ZkCbd::MaxMsgLength, 65536}}, NoCharv, ": 65536\n"},
        {"callback context", "CBC", ShowParsedZkcbc, LengthsOf(ZkCbc::Lengths), ZkCbc::Version, 2,
         {{ZkCbc::CallType, 5}, {ZkCbc::DataLength, 16}, {ZkCbc::ReconnectDelay, 7}}, NoCharv,
         "ReconnectDelay           : 7\n"},
        {"status and its strings", "STS", ShowParsedZksts, LengthsOf(ZkSts::Lengths), ZkSts::Version, 2,
         {{ZkSts::Reason, 2033}, {ZkSts::ObjectType, 1}}, ZkSts::ObjectString, ": 1208 (UTF-8"},
    };
    return cases;
}

TEST(RebuiltByteOrder, RebuiltStructuresOfEitherOrderShowAsTheExitShowedThem) {
    const bool hostBigEndian = formattertest::HostIsBigEndian();
    for (const Case& c : Cases()) {
        for (bool wide : {false, true}) {
            SCOPED_TRACE(std::string(c.What) + (wide ? ", 64-bit" : ", 32-bit"));
            StructureImage own = MakeImage(c, c.VersionValue, hostBigEndian, wide);
            StructureImage other = MakeImage(c, c.VersionValue, !hostBigEndian, wide);
            const std::string exits = Display(c, own, ExitKindApi);
            EXPECT_NE(exits.find(c.Expected), std::string::npos) << exits;
            // Read in the writing machine's order, either image shows as its
            // exit showed it.
            EXPECT_EQ(Display(c, own, ExitKindReformat, NativeEncoding(hostBigEndian)), exits);
            EXPECT_EQ(Display(c, other, ExitKindReformat, NativeEncoding(!hostBigEndian)), exits);
            // An exit reads the live structure as it stands.
            EXPECT_NE(Display(c, other, ExitKindApi), exits);
            if (wide != (ReformatWordWidth == 64)) {
                continue;
            }
            // The utility learns that order from the structure's Version.
            for (StructureImage* image : {&own, &other}) {
                rftest::LoopRun run(rftest::Profile() + Record(DumpOf(c, *image)) + "-\n");
                EXPECT_TRUE(Contains(run.Output(), DumpOf(c, *image) + exits)) << run.Output();
            }
        }
    }
}

// A Version of four zero bytes tells no byte order: the structure is read
// in the order that an earlier structure of the record told (here connect
// options of the other machine), else in the utility's own.
TEST(RebuiltByteOrder, VersionZeroKeepsTheOrderToldSoFar) {
    const bool hostBigEndian = formattertest::HostIsBigEndian();
    const bool wide = ReformatWordWidth == 64;
    const Case& connect = Cases().front();
    StructureImage teller = MakeImage(connect, connect.VersionValue, !hostBigEndian, wide);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.What);
        StructureImage own = MakeImage(c, 0, hostBigEndian, wide);
        StructureImage other = MakeImage(c, 0, !hostBigEndian, wide);
        const std::string ownShown = Display(c, own, ExitKindApi);
        const std::string otherShown = Display(c, other, ExitKindReformat, NativeEncoding(!hostBigEndian));
        EXPECT_EQ(otherShown, Display(c, own, ExitKindReformat, NativeEncoding(hostBigEndian)));
        // Each record starts in the utility's own order again.
        rftest::LoopRun run(rftest::Profile() + Record(DumpOf(c, own)) +
                            Record(DumpOf(connect, teller) + DumpOf(c, other)) + Record(DumpOf(c, own)) + "-\n");
        const std::string& output = run.Output();
        const std::size_t first = output.find(DumpOf(c, own) + ownShown);
        const std::size_t second = output.find(DumpOf(c, other) + otherShown);
        const std::size_t third = output.find(DumpOf(c, own) + ownShown, second);
        // The first record's display is its own, not the third's found.
        EXPECT_LT(first, second) << output;
        EXPECT_NE(first, std::string::npos) << output;
        EXPECT_NE(second, std::string::npos) << output;
        EXPECT_NE(third, std::string::npos) << output;
    }
}

}  // namespace
