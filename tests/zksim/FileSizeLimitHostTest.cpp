// Both exits in a host process that runs under a file-size limit below
// MaxFileSize, as a shell profile, a service manager or a batch system may
// set one: the process ends with status 0, every trace file stays within
// the limit, and every one reads with the reformat utility.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jwtest.h"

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

}  // namespace
