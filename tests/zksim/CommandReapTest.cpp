// Both exits loaded into their hosts, the host process a child subreaper
// (as a service manager or a container's first process is): the process
// of a compression command that one connection or channel started becomes
// the host's child, and once it has ended a later disconnect or channel
// end reaps it, also one of another connection or channel. A program of
// its own, as it makes its process a subreaper.
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

#include "CancelledThread.h"
#include "ExitInDirectory.h"
#include "chlhost.h"
#include "jwtest.h"
#include "zksim.h"

namespace {

// A trace of the size at which it is compressed, and a command that runs
// on until the test lets it end, so that it has not ended by the time its
// start looks at it, and then leaves a mark beside the file.
constexpr const char* Parameters = "ShowZkVersion = no\nCompressFileSizeThreshold = 100000\n"
                                   "CompressCommand = until [ -e $.go ]; do sleep 0.01; done; echo ran > $.ran\n";

class CommandReapTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0) {
            GTEST_SKIP() << "this system does not make the process a child subreaper "
                            "(qemu-user refuses PR_SET_CHILD_SUBREAPER)";
        }
        subreaper_ = true;
    }
    void TearDown() override {
        if (subreaper_) {
            prctl(PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0);
        }
    }
    // Lets the commands started on the files of the directory end.
    static void LetCommandsEnd(const jwtest::TempDir& dir) {
        for (const std::string& name : jwtest::ListDir(dir.Path())) {
            if (jwtest::EndsWith(name, ".txt.txt")) {
                jwtest::WriteFile(dir.File(name + ".go"), "");
            }
        }
    }
    // How many marks the commands left in the directory.
    static std::size_t Marks(const jwtest::TempDir& dir) {
        const std::vector<std::string> names = jwtest::ListDir(dir.Path());
        return static_cast<std::size_t>(std::count_if(
            names.begin(), names.end(), [](const std::string& name) { return jwtest::EndsWith(name, ".ran"); }));
    }
    // Loads the exit of the build (module under it) with the parameters
    // above, its traces going to the directory.
    static ::testing::AssertionResult LoadExit(zksim::ExitLibrary* exit, const std::string& module,
                                               const jwtest::TempDir& dir,
                                               const std::string& parameters = Parameters) {
        return jwtest::LoadExitInDirectory(exit, module, dir, parameters);
    }

private:
    bool subreaper_ = false;
};

// One connection of the sample application fills its file and starts the
// command at its disconnect; a second connection, too short for a command,
// reaps it at its own.
TEST_F(CommandReapTest, ALaterDisconnectReapsTheCommandOfAnEarlierConnection) {
    for (const std::string& variant : jwtest::SplitVariantList(JW_TEST_API_VARIANTS)) {
        SCOPED_TRACE(variant);
        jwtest::TempDir dir;
        zksim::ExitLibrary exit;
        ASSERT_TRUE(LoadExit(&exit, "/exits/" + variant + "/libjwapitrc.so", dir));
        std::string report;
        EXPECT_EQ(zksim::RunSampleApplication(exit, {}, 10, &report), 0) << report;
        LetCommandsEnd(dir);
        EXPECT_EQ(jwtest::EndedChildProcesses().size(), 1u);
        EXPECT_EQ(Marks(dir), 1u);
        {
            zksim::Connection second(exit, {});
            EXPECT_EQ(second.Start(), ZKXCC_OK);
            second.End();
        }
        EXPECT_TRUE(jwtest::EndedChildProcesses().empty());
        EXPECT_EQ(Marks(dir), 1u);
    }
}

// A thread of the application cancelled as it disconnects, while the
// commands of earlier connections run: the exit finishes the disconnect
// (it takes the kept commands to reap them, and writes and closes the
// trace), and the thread ends at its own next cancellation point. Every
// command, its own included, is reaped by a later disconnect once it has
// ended. The commands wait on a lock that the test holds.
TEST_F(CommandReapTest, AThreadCancelledAsItDisconnectsLosesNoCommand) {
    constexpr std::size_t Commands = 20;
    for (const std::string& variant : jwtest::SplitVariantList(JW_TEST_API_VARIANTS)) {
        SCOPED_TRACE(variant);
        jwtest::TempDir dir;
        const std::string gate = dir.File("gate");
        const int gateFd = open(gate.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        ASSERT_GE(gateFd, 0);
        ASSERT_EQ(flock(gateFd, LOCK_EX), 0);
        zksim::ExitLibrary exit;
        ASSERT_TRUE(LoadExit(&exit, "/exits/" + variant + "/libjwapitrc.so", dir,
                             "ShowZkVersion = no\nCompressFileSizeThreshold = 100000\n"
                             "CompressCommand = flock -s " + gate + " true; echo ran > $.ran\n"));
        std::string report;
        for (std::size_t i = 0; i < Commands; ++i) {
            ASSERT_EQ(zksim::RunSampleApplication(exit, {}, 10, &report), 0) << report;
        }
        ASSERT_EQ(jwtest::ChildProcesses().size(), Commands);
        zksim::Identity identity;
        identity.ThreadId = 4242;  // names its trace file
        const jwtest::ConnectionStep fill = [](zksim::Connection& c) {
            zksim::Bytes od = zksim::MakeObjectDesc("APP.QUEUE");
            c.Open(od, 0x2010, 0x0101);
            for (int i = 0; i < 20; ++i) {
                zksim::Bytes md = zksim::MakeMsgDesc();
                zksim::Bytes pmo = zksim::MakePutOptions();
                zksim::Bytes data = zksim::MakeText(std::string(4000, static_cast<char>('a' + i)));
                c.Put(0x0101, md, pmo, data);
            }
        };
        const jwtest::ConnectionStep end = [](zksim::Connection& c) { c.End(); };
        const jwtest::CancelledThreadRun run =
            jwtest::RunCancelledThread(exit, identity, ZKXR_CONNECTION, ZKXF_TERM, {fill, end});
        EXPECT_TRUE(run.Cancelled);
        EXPECT_EQ(run.StepsReturned, 2);
        close(gateFd);
        EXPECT_EQ(jwtest::EndedChildProcesses().size(), Commands + 1);
        {
            zksim::Connection later(exit, {});
            EXPECT_EQ(later.Start(), ZKXCC_OK);
        }
        EXPECT_TRUE(jwtest::EndedChildProcesses().empty());
        EXPECT_EQ(Marks(dir), Commands + 1);
        std::string trace;
        for (const std::string& name : jwtest::ListDir(dir.Path())) {
            if (jwtest::Contains(name, "_4242_") && jwtest::EndsWith(name, ".txt.txt")) {
                trace = jwtest::ReadFile(dir.File(name));
            }
        }
        EXPECT_TRUE(jwtest::Contains(trace, "\n<TERM\n(CONNECTION\n-\n|-----"));
        EXPECT_TRUE(jwtest::EndsWith(trace, "|  Total             21        0        0        0       21 \n"
                                            "|------------------------------------------------------------"
                                            "------------------------------------\n|\n"));
    }
}

// The same for two channels, one after the other on this thread: the first
// fills its file with its flows.
TEST_F(CommandReapTest, ALaterChannelEndReapsTheCommandOfAnEarlierChannel) {
    for (const std::string& variant : jwtest::SplitVariantList(JW_TEST_CHL_VARIANTS)) {
        SCOPED_TRACE(variant);
        jwtest::TempDir dir;
        zksim::ExitLibrary exit;
        ASSERT_TRUE(LoadExit(&exit, "/exits/chl_" + variant + "/libjwchltrc.so", dir));
        const auto entry = exit.EntryAs<ZkChannelExitFn>();
        const zkchl::FlowBuilder peer;
        zkchl::Bytes message = zkchl::MessageFlow(
            peer, zkchl::Join({peer.XmitQueueHeader("Q1", "QM2"), peer.MsgDesc(1, "ZKSTR   ")}));
        // Data of no repeated rows, so that its dump takes its whole room.
        for (std::size_t i = message.size(); i < 8000; ++i) {
            message.push_back(static_cast<unsigned char>(i % 251));
        }
        struct Channel {
            const char* Name;
            int Flows;
            std::size_t ChildrenAfter;  // ended and unreaped after its end
        };
        for (const Channel& c : {Channel{"QM1.TO.QM2", 4, 1}, Channel{"QM1.TO.QM3", 0, 0}}) {
            SCOPED_TRACE(c.Name);
            zkchl::ChannelSetup setup;
            setup.Type = ZKCHT_SENDER;
            setup.Name = c.Name;
            zkchl::Bytes definition = zkchl::MakeChannelDefinition(setup);
            zkchl::ExitInstance channel(entry, ZKXT_CHANNEL_SEND_EXIT, &definition, dir.Path());
            EXPECT_EQ(channel.Init(), ZKXCC_OK);
            for (int i = 0; i < c.Flows; ++i) {
                channel.Flow(ZKXR_XMIT, message);
            }
            channel.Term();
            LetCommandsEnd(dir);
            EXPECT_EQ(jwtest::EndedChildProcesses().size(), c.ChildrenAfter);
        }
        EXPECT_EQ(Marks(dir), 1u);
    }
}

}  // namespace
