// Both exits in a host process that runs under a file-size limit below
// MaxFileSize, as a shell profile, a service manager or a batch system may
// set one: the process ends with status 0, every trace file stays within
// the limit, and every one reads with the reformat utility.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "jwtest.h"

namespace {

constexpr rlim_t Limit = 200000;

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs the program (through the emulator of a cross build) in a child that
// has the limit set before it starts; its exit status, or 128 + the signal
// that ended it.
int RunUnderLimit(const std::vector<std::string>& arguments) {
    std::string command;
    if (const char* emulator = std::getenv("JW_TEST_EMULATOR")) {
        command = emulator;
    }
    for (const std::string& argument : arguments) {
        command += (command.empty() ? "" : " ") + Quote(argument);
    }
    command += " >/dev/null 2>&1";
    const pid_t child = fork();
    if (child == 0) {
        const struct rlimit limit {Limit, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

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

constexpr const char* Parameters = "MaxFileSize = 5000000\nShowZkVersion = no\n";

TEST(FileSizeLimitHost, ApiExitTracesWithinTheLimit) {
    jwtest::TempDir dir;
    jwtest::WriteFile(dir.File("jw.def"), Parameters);
    jwtest::WriteFile(dir.File("qm.ini"), "ApiExitLocal:\n   Name=TraceExit\n   Function=jwEntry\n   Module=" +
                                              jwtest::BinaryDir() + "/exits/" + JW_TEST_API_VARIANT +
                                              "/libjwapitrc.so\n   Data=" + dir.Path() + "\n");
    EXPECT_EQ(RunUnderLimit({jwtest::BinaryDir() + "/tools/zksim/zksim", "-f", dir.File("qm.ini"), "-m", "QM1", "-a",
                             "/opt/app/bin/sampleapp", "-n", "40"}),
              0);
    EXPECT_GT(CheckTraces(dir, "jw_QM1_sampleapp_"), 2u) << "the limit switched no file";
}

TEST(FileSizeLimitHost, ChannelExitTracesWithinTheLimit) {
    jwtest::TempDir dir;
    jwtest::WriteFile(dir.File("jw.def"), Parameters);
    jwtest::WriteFile(dir.File("chl.ini"), "ChannelExit:\n   Name=ChannelTrace\n   Function=jwEntry\n   Module=" +
                                               jwtest::BinaryDir() + "/exits/chl_" + JW_TEST_CHL_VARIANT +
                                               "/libjwchltrc.so\n   Data=" + dir.Path() + "\n");
    EXPECT_EQ(RunUnderLimit({jwtest::BinaryDir() + "/tools/zksim/zkchl", "-f", dir.File("chl.ini"), "-s", "client",
                             "-n", "120"}),
              0);
    EXPECT_GT(CheckTraces(dir, "jw_client_channel_"), 2u) << "the limit switched no file";
}

}  // namespace
