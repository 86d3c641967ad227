// The connection, subscription, status and callback structures rebuilt
// from a trace are read in the byte order their Version shows, whichever
// machine wrote them; the exits read their callers' structures in host
// byte order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FormatterTestSupport.h"
#include "StructureImage.h"
#include "aextShowParsed.h"
#include "zkStructures.h"

using formattertest::Capture;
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
    std::size_t length = 0;
    for (std::size_t i = 0; i < c.Lengths.Count && c.VersionValue >= c.Lengths.Rows[i].Version; ++i) {
        length = wide ? c.Lengths.Rows[i].Length64 : c.Lengths.Rows[i].Length32;
    }
    StructureImage image(length, bigEndian, wide);
    image.Int(c.Version, version);
    for (const auto& [field, value] : c.Ints) {
        image.Int(field, value);
    }
    if (c.Charv.Length32 != 0) {
        image.Charv(c.Charv, 0, 0, 0, 12, 1208);
    }
    return image;
}

std::string Display(const Case& c, const StructureImage& image, std::uint8_t exitKind) {
    Capture capture;
    capture.Area()->ExitKind = exitKind;
    capture.Area()->LayoutWordWidth = image.Wide() ? 64 : 32;
    c.Show(capture.Area(), image.Data(), static_cast<std::int64_t>(image.Size()));
    return capture.Text();
}

void ShowSubscription(CommonArea* area, const void* data, std::int64_t length) {
    ShowParsedZksd(area, data, length, CharvValueNone, CharvValueNone, CharvValueNone, CharvValueNone,
                   CharvValueNone);
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"connect options", ShowParsedZkcno, LengthsOf(ZkCno::Lengths), ZkCno::Version, 5,
         {{ZkCno::Options, 0x20}}, NoCharv, "STANDARD_BINDING / HANDLE_SHARE_NONE\n"},
        {"channel definition, its Version at 20", ShowParsedZkcd, LengthsOf(ZkCd::Lengths), ZkCd::Version, 10,
         {{ZkCd::ChannelType, 6}, {ZkCd::MaxMsgLength, 4194304}}, NoCharv, ": 4194304\n"},
        {"TLS options", ShowParsedZksco, LengthsOf(ZkSco::Lengths), ZkSco::Version, 4,
         {{ZkSco::AuthInfoRecCount, 1}, {ZkSco::KeyResetCount, 40000}, {ZkSco::FipsRequired, 1}}, NoCharv,
         ": 40000\n"},
        {"authentication information record", ShowParsedZkair, LengthsOf(ZkAir::Lengths), ZkAir::Version, 2,
         {{ZkAir::AuthInfoType, 1}}, NoCharv, ": CRL_LDAP\n"},
        {"security parameters", ShowParsedZkcsp, LengthsOf(ZkCsp::Lengths), ZkCsp::Version, 1,
         {{ZkCsp::AuthenticationType, 1}}, NoCharv, ": USER_ID_AND_PWD\n"},
        {"subscription descriptor and its strings", ShowSubscription, LengthsOf(ZkSd::Lengths), ZkSd::Version, 1,
         {{ZkSd::SubExpiry, 3600}, {ZkSd::SubLevel, 1}}, ZkSd::SubName, ": 1208 (UTF-8"},
        {"subscription request options", ShowParsedZksro, LengthsOf(ZkSro::Lengths), ZkSro::Version, 1,
         {{ZkSro::NumPubs, 3}}, NoCharv, "NumPubs                  : 3\n"},
        {"control options", ShowParsedZkctlo, LengthsOf(ZkCtlo::Lengths), ZkCtlo::Version, 1,
         {{ZkCtlo::Options, 0x2000}}, NoCharv, ": FAIL_IF_QUIESCING\n"},
        {"callback descriptor", ShowParsedZkcbd, LengthsOf(ZkCbd::Lengths), ZkCbd::Version, 1,
         {{ZkCbd::CallbackType, 1}, {ZkCbd::MaxMsgLength, 65536}}, NoCharv, ": 65536\n"},
        {"callback context", ShowParsedZkcbc, LengthsOf(ZkCbc::Lengths), ZkCbc::Version, 2,
         {{ZkCbc::CallType, 5}, {ZkCbc::DataLength, 16}, {ZkCbc::ReconnectDelay, 7}}, NoCharv,
         "ReconnectDelay           : 7\n"},
        {"status and its strings", ShowParsedZksts, LengthsOf(ZkSts::Lengths), ZkSts::Version, 2,
         {{ZkSts::Reason, 2033}, {ZkSts::ObjectType, 1}}, ZkSts::ObjectString, ": 1208 (UTF-8"},
    };
    return cases;
}

TEST(RebuiltByteOrder, RebuiltStructuresOfEitherOrderShowAsTheExitShowedThem) {
    const bool hostBigEndian = formattertest::HostIsBigEndian();
    for (const Case& c : Cases()) {
        for (bool wide : {false, true}) {
            SCOPED_TRACE(std::string(c.What) + (wide ? ", 64-bit" : ", 32-bit"));
            const StructureImage own = MakeImage(c, c.VersionValue, hostBigEndian, wide);
            const StructureImage other = MakeImage(c, c.VersionValue, !hostBigEndian, wide);
            const std::string exits = Display(c, own, ExitKindApi);
            EXPECT_NE(exits.find(c.Expected), std::string::npos) << exits;
            // The utility shows a trace of either machine as its exit did.
            EXPECT_EQ(Display(c, own, ExitKindReformat), exits);
            EXPECT_EQ(Display(c, other, ExitKindReformat), exits);
            // An exit reads the live structure as it stands.
            EXPECT_NE(Display(c, other, ExitKindApi), exits);
        }
    }
}

// A Version of four zero bytes tells no byte order: the structure is read
// in host byte order, as the exit of this machine shows it.
TEST(RebuiltByteOrder, VersionZeroKeepsHostOrder) {
    const bool hostBigEndian = formattertest::HostIsBigEndian();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.What);
        const StructureImage own = MakeImage(c, 0, hostBigEndian, kZk64Bit);
        EXPECT_EQ(Display(c, own, ExitKindReformat), Display(c, own, ExitKindApi));
    }
}

}  // namespace
