// Both exits in a host process that runs under a file-size limit below
// MaxFileSize, as a shell profile, a service manager or a batch system may
// set one: the process ends with status 0, every trace file stays within
// the limit, and every one reads with the reformat utility.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "ExitInDirectory.h"
#include "QueueConnection.h"
#include "jwtest.h"
#include "zksim.h"

namespace {

// The limit in the shell's blocks of 512 bytes, and in bytes.
constexpr long LimitBlocks = 400;
constexpr std::size_t Limit = LimitBlocks * 512;

// Every trace file of the directory whose name begins with prefix: within
// the limit, and read by the reformat utility with status 0. How many.
std::size_t CheckTraces(const jwtest::TempDir& dir, const std::string& prefix) {
    std::size_t count = 0;
    for (const std::string& name : jwtest::ListDir(dir.Path())) {
        if (name.rfind(prefix, 0) != 0 || jwtest::Contains(name, "_reformat")) {
            continue;
        }
        ++count;
        SCOPED_TRACE(name);
        EXPECT_TRUE(jwtest::EndsWith(name, ".txt"));
        EXPECT_LE(jwtest::ReadFile(dir.File(name)).size(), Limit);
        const jwtest::RunResult run = jwtest::RunProgram({JW_TEST_REFORMAT_PROGRAM, dir.File(name)});
        EXPECT_EQ(run.Status, 0) << run.Output;
    }
    return count;
}

// A host with the exit of the stanza, its module under the build, in a
// directory of its own: run under the limit with MaxFileSize above it,
// it ends with status 0 and leaves more than two trace files whose names
// begin with prefix, each within the limit and readable.
struct Host {
    const char* Program;  // under the build
    const char* Stanza;
    const char* Module;
    std::vector<std::string> Arguments;  // after "-f <stanza file>"
    const char* Prefix;
};

void CheckHostWithinTheLimit(const Host& host) {
    jwtest::TempDir dir;
    jwtest::WriteFile(dir.File("jw.def"), "MaxFileSize = 5000000\nShowZkVersion = no\n");
    jwtest::WriteFile(dir.File("host.ini"), std::string(host.Stanza) + ":\n   Name=Trace\n   Function=jwEntry\n" +
                                                "   Module=" + jwtest::BinaryDir() + host.Module +
                                                "\n   Data=" + dir.Path() + "\n");
    std::vector<std::string> command{jwtest::BinaryDir() + host.Program, "-f", dir.File("host.ini")};
    command.insert(command.end(), host.Arguments.begin(), host.Arguments.end());
    const jwtest::RunResult run = jwtest::RunProgramLimited(command, LimitBlocks, 300);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_GT(CheckTraces(dir, host.Prefix), 2u) << "the limit switched no file";
}

TEST(FileSizeLimitHost, ApiExitTracesWithinTheLimit) {
    CheckHostWithinTheLimit({"/tools/zksim/zksim", "ApiExitLocal", "/exits/" JW_TEST_API_VARIANT "/libjwapitrc.so",
                             {"-m", "QM1", "-a", "/opt/app/bin/sampleapp", "-n", "40"}, "jw_QM1_sampleapp_"});
}

TEST(FileSizeLimitHost, ChannelExitTracesWithinTheLimit) {
    CheckHostWithinTheLimit({"/tools/zksim/zkchl", "ChannelExit", "/exits/chl_" JW_TEST_CHL_VARIANT "/libjwchltrc.so",
                             {"-s", "client", "-n", "120"}, "jw_client_channel_"});
}

// An application that connects twice on one thread, one connection after
// the other, under a limit of 1 MiB, putting messages whose records take
// up to about three quarters of a file: the second connection continues
// the closed files of the first, and every call of both stands whole in
// the trace, its before and its after record, with no message of a file
// cut at the limit.
constexpr rlim_t ReconnectLimit = 1 << 20;
constexpr int PutsPerConnection = 20;

void ConnectTwiceUnderTheLimit(const jwtest::TempDir& dir, unsigned seed) {
    signal(SIGXFSZ, SIG_DFL);
    const struct rlimit limit {ReconnectLimit, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        _exit(2);
    }
    zksim::ExitLibrary exit;
    if (!jwtest::LoadExitInDirectory(&exit, "/exits/" JW_TEST_API_VARIANT "/libjwapitrc.so", dir,
                                     "MaxFileSize = 5000000\nShowZkVersion = no\n")) {
        _exit(3);
    }
    std::minstd_rand random(seed);
    zksim::Identity identity;
    identity.ProcessId = 4711;
    identity.ThreadId = 12;
    for (int connection = 0; connection < 2; ++connection) {
        zksim::Connection c(exit, identity);
        jwtest::StartAndOpenQueue(c);
        for (int put = 0; put < PutsPerConnection; ++put) {
            // The dump of the data takes about five times its length: no
            // two neighbouring rows alike, so that none is folded.
            std::string text(1 + random() % 150000, ' ');
            for (std::size_t i = 0; i < text.size(); ++i) {
                text[i] = static_cast<char>('!' + (i + put) % 89);
            }
            jwtest::PutText(c, text);
        }
        jwtest::CloseQueueAndEnd(c);
    }
    _exit(0);
}

TEST(FileSizeLimitHost, EveryCallOfAReconnectIsKept) {
    const unsigned seeds = jwtest::UnderEmulator() ? 2 : 6;
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        jwtest::TempDir dir;
        const pid_t child = fork();
        if (child == 0) {
            ConnectTwiceUnderTheLimit(dir, seed);
        }
        ASSERT_EQ(jwtest::WaitForChild(child), 0);
        std::size_t putRecords = 0;
        for (const std::string& name : jwtest::ListDir(dir.Path())) {
            if (name.rfind("jw_QM1_sampleapp_4711_12_", 0) == 0) {
                SCOPED_TRACE(name);
                const std::string text = jwtest::ReadFile(dir.File(name));
                EXPECT_LE(text.size(), ReconnectLimit);
                for (const std::string& line : jwtest::SplitLines(text)) {
                    putRecords += line == "<ZKPUT" ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(putRecords, 2u * 2u * PutsPerConnection) << "a before and an after record for every put";
        EXPECT_FALSE(jwtest::FileExists(dir.File("jw_apiexit_error_4711_12.txt")))
            << jwtest::ReadFile(dir.File("jw_apiexit_error_4711_12.txt"));
    }
}

}  // namespace
