// Every build variant of the channel exit library, loaded the way a
// channel process loads it: whole channels through the host in either
// byte order, and the sharing of trace areas by thread.
#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <unistd.h>

#include "ChannelTestSupport.h"
#include "zkloader.h"

using chltest::Bytes;

namespace {

std::vector<std::string> BuiltVariants() {
    return jwtest::SplitVariantList(JW_TEST_CHL_VARIANTS);
}

class VariantTest : public ::testing::TestWithParam<std::string> {
protected:
    // Fails the test when the library cannot be loaded (say, when the test
    // runs outside its build directory): call it through
    // ASSERT_NO_FATAL_FAILURE, so that no test goes on without an entry point.
    void Load(const std::string& exitData, const std::string& entryPoint = "jwEntry") {
        zksim::ExitStanza stanza;
        stanza.Name = "ChannelTrace";
        stanza.Function = entryPoint;
        stanza.Module = jwtest::BinaryDir() + "/exits/chl_" + GetParam() + "/libjwchltrc.so";
        stanza.Data = exitData;
        std::string error;
        ASSERT_TRUE(exit_.Load(stanza, &error)) << error;
    }
    ZkChannelExitFn Entry() const { return exit_.EntryAs<ZkChannelExitFn>(); }
    jwtest::TempDir dir_;
    zksim::ExitLibrary exit_;
};

TEST_P(VariantTest, ChannelsRunCleanInEitherByteOrder) {
    jwtest::WriteFile(dir_.File("jw.def"), "ShowZkVersion=no\n");
    ASSERT_NO_FATAL_FAILURE(Load(dir_.Path()));
    for (std::uint8_t order : {ZkBigEndian, ZkLittleEndian}) {
        SCOPED_TRACE(order == ZkBigEndian ? "big-endian peer" : "little-endian peer");
        zkchl::RunOptions options;
        options.Scenario = "all";
        options.Order = order;
        std::string report;
        EXPECT_EQ(zkchl::RunChannels(exit_, options, &report), 0) << report;
    }
    // A client, a sender and a security channel, each closed after its last
    // exit ended; the second run continued the files of the first.
    std::vector<std::string> files = chltest::TraceFiles(dir_.Path());
    ASSERT_EQ(files.size(), 3u);
    const std::string ids = std::to_string(getpid()) + "_" +
                            (jwtest::IsSingleThreadVariant(GetParam()) ? std::string("1") : std::to_string(gettid()));
    EXPECT_EQ(files[0], "jw_QM1_channel_SENDER_QM1.TO.QM2_" + ids + "_001.txt");
    EXPECT_EQ(files[1], "jw_QM1_channel_SENDER_QM1.TO.QM3_" + ids + "_001.txt");
    EXPECT_EQ(files[2], "jw_client_channel_CLNTCONN_TO.QM1_" + ids + "_001.txt");
    const std::string client = jwtest::ReadFile(dir_.File(files[2]));
    EXPECT_NE(client.find("API call type     : ZKGET reply (=x95)\n"), std::string::npos);
    EXPECT_NE(client.find("Reason            : 2033 (ZKRC_NO_MSG_AVAILABLE)\n"), std::string::npos);
    EXPECT_NE(client.find("ObjectName        : SAMPLE.QUEUE\n"), std::string::npos);
    EXPECT_NE(client.find(jwtest::IsSingleThreadVariant(GetParam()) ? "|  Threading          : Single thread\n"
                                                     : "|  Threading          : Multi thread (_r)\n"),
              std::string::npos);
    const std::string sender = jwtest::ReadFile(dir_.File(files[0]));
    EXPECT_NE(sender.find("<MSG\n(CHANNEL_MSG_EXIT\n"), std::string::npos);
    EXPECT_NE(sender.find("AgentBuffer-XQH  offset 48-151(=x30-x97)"), std::string::npos);
    EXPECT_NE(sender.find("Segmentation      : middle (=x00)\n"), std::string::npos);
    const std::string security = jwtest::ReadFile(dir_.File(files[1]));
    EXPECT_NE(security.find("<SEC_MSG\n(CHANNEL_SEC_EXIT\n"), std::string::npos);
}

// Two channels, each on a thread of its own: the second starts and ends
// while the first runs.
TEST_P(VariantTest, ThreadsShareAnAreaOnlyInTheSingleThreadBuilds) {
    jwtest::WriteFile(dir_.File("jw.def"), "ShowZkVersion=no\n");
    ASSERT_NO_FATAL_FAILURE(Load(dir_.Path()));
    Bytes first = zkchl::MakeChannelDefinition(chltest::ChannelOf(ZKCHT_SENDER, "QM1.TO.QM2"));
    Bytes second = zkchl::MakeChannelDefinition(chltest::ChannelOf(ZKCHT_SENDER, "QM1.TO.QM3"));
    zkchl::ExitInstance one(Entry(), ZKXT_CHANNEL_SEND_EXIT, &first, dir_.Path());
    zkchl::ExitInstance two(Entry(), ZKXT_CHANNEL_SEND_EXIT, &second, dir_.Path());
    std::promise<void> oneStarted;
    std::promise<void> twoEnded;
    bool sameArea = false;
    std::size_t filesWhileBothRun = 0;
    std::thread a([&] {
        EXPECT_EQ(one.Init(), ZKXCC_OK);
        oneStarted.set_value();
        twoEnded.get_future().wait();
        one.Flow(ZKXR_XMIT, Bytes(32, 'a'));
        one.Term();
    });
    std::thread b([&] {
        oneStarted.get_future().wait();
        EXPECT_EQ(two.Init(), ZKXCC_OK);
        sameArea = two.UserArea() == one.UserArea();
        filesWhileBothRun = chltest::TraceFiles(dir_.Path()).size();
        two.Flow(ZKXR_XMIT, Bytes(32, 'b'));
        two.Term();
        twoEnded.set_value();
    });
    a.join();
    b.join();
    const bool shared = jwtest::IsSingleThreadVariant(GetParam());
    EXPECT_EQ(sameArea, shared);
    EXPECT_EQ(filesWhileBothRun, shared ? 1u : 2u);
    std::vector<std::string> files = chltest::TraceFiles(dir_.Path());
    EXPECT_EQ(files.size(), shared ? 1u : 2u);
    for (const std::string& name : files) {
        // Every file closed under its final name by the thread that opened it.
        EXPECT_EQ(name.substr(name.size() - 4), ".txt") << name;
    }
    EXPECT_TRUE(one.Violations().empty());
    EXPECT_TRUE(two.Violations().empty());
}

TEST_P(VariantTest, MissingDirectoryFailsCleanly) {
    jwtest::TempDir work;
    jwtest::WorkingDirectory cwd(work.Path());
    const std::string missing = dir_.Path() + "/missing";
    ASSERT_NO_FATAL_FAILURE(Load(missing));
    Bytes definition = zkchl::MakeChannelDefinition(chltest::ChannelOf(ZKCHT_SENDER));
    zkchl::ExitInstance exit(Entry(), ZKXT_CHANNEL_SEND_EXIT, &definition, missing);
    EXPECT_EQ(exit.Init(), ZKXCC_SUPPRESS_EXIT);
    EXPECT_EQ(exit.Response2(), ZKXR2_SUPPRESS_CHAIN);
    EXPECT_EQ(exit.UserArea(), nullptr);
    exit.Flow(ZKXR_XMIT, Bytes(64, 7));
    exit.Term();
    EXPECT_EQ(exit.Response(), ZKXCC_OK);
    EXPECT_TRUE(exit.Violations().empty());
    EXPECT_NE(chltest::ErrorText(work.Path()).find("Operation : opendir\n"), std::string::npos);
}

// The libraries a build lists as needed: the queue manager's main and
// exit-support libraries in the "zklibs" builds (of its thread model),
// none of them in the others.
TEST_P(VariantTest, QueueManagerLibrariesListedAsNeeded) {
    const std::string path = jwtest::BinaryDir() + "/exits/chl_" + GetParam() + "/libjwchltrc.so";
    const std::string image = jwtest::ReadFile(path);
    ASSERT_FALSE(image.empty()) << "cannot read " << path;
    const bool listed = GetParam().rfind("zklibs", 0) == 0;
    const std::string suffix = jwtest::IsSingleThreadVariant(GetParam()) ? "" : "_r";
    auto names = [&](const std::string& library) { return image.find(std::string("\0") + library + '\0') != std::string::npos; };
    EXPECT_EQ(names("libzkm" + suffix + ".so"), listed);
    EXPECT_EQ(names("libzkmzf" + suffix + ".so"), listed);
    EXPECT_FALSE(names("libzkm" + std::string(suffix.empty() ? "_r" : "") + ".so"));
}

INSTANTIATE_TEST_SUITE_P(Variants, VariantTest, ::testing::ValuesIn(BuiltVariants()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
