// The queue manager's level: the level command's output read up to its
// bound and parsed into the three level texts, and the command run once
// per area.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

#include "ProfileTestSupport.h"
#include "aextCommon.h"
#include "aextPutTraceProfile.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"
#include "jwtest.h"

using profiletest::ScopedVariable;
using profiletest::WriteScript;

namespace {

struct LevelTexts {
    std::string Version;
    std::string Level;
    std::string BuildType;
};

bool operator==(const LevelTexts& a, const LevelTexts& b) {
    return a.Version == b.Version && a.Level == b.Level && a.BuildType == b.BuildType;
}

std::ostream& operator<<(std::ostream& out, const LevelTexts& texts) {
    return out << "{" << texts.Version << " | " << texts.Level << " | " << texts.BuildType << "}";
}

LevelTexts TextsOf(const CommonArea* area) {
    return {area->ZkVersionText, area->ZkLevelText, area->ZkBuildTypeText};
}

class LevelCommand : public ::testing::Test {
protected:
    // Runs the level command found first in the directory.
    int RunFrom(const std::string& directory) {
        profiletest::PathPrefix path(directory);
        return SetZkLevelInfo(capture_.Area());
    }
    // Runs a level command with the given script body.
    int RunScript(const std::string& body) {
        WriteScript(scripts_.File("dspzkver"), body);
        return RunFrom(scripts_.Path());
    }
    LevelTexts Texts() { return TextsOf(capture_.Area()); }

    jwtest::TempDir scripts_;
    jwtest::CaptureArea capture_;
};

TEST_F(LevelCommand, StandInCommandGivesTheThreeTexts) {
    EXPECT_EQ(RunFrom(profiletest::StandInDirectory()), 0);
    EXPECT_EQ(Texts(), (LevelTexts{"7.5.2.0", "zk752-20240115", "Stand-in (test)"}));
}

TEST_F(LevelCommand, MissingOrSilentCommandLeavesTheTextsEmpty) {
    {
        // Only a directory without the command on PATH.
        ScopedVariable path("PATH", scripts_.Path());
        EXPECT_EQ(SetZkLevelInfo(capture_.Area()), -1);
    }
    EXPECT_EQ(Texts(), (LevelTexts{"", "", ""}));
    EXPECT_EQ(RunScript("exit 0\n"), -1);
    EXPECT_EQ(Texts(), (LevelTexts{"", "", ""}));
    EXPECT_EQ(RunScript("echo 'Level: only a level'\n"), -1);
    EXPECT_EQ(Texts(), (LevelTexts{"", "only a level", ""}));
}

TEST_F(LevelCommand, RunsWithTheLibraryPathsCleared) {
    ScopedVariable libraryPath("LD_LIBRARY_PATH", "/opt/elsewhere/lib");
    EXPECT_EQ(RunScript("echo 'Version: 1'\necho \"Level: [${LD_LIBRARY_PATH}][${LIBPATH}]\"\n"), 0);
    EXPECT_EQ(Texts(), (LevelTexts{"1", "[][]", ""}));
}

// The output is read up to 997 characters: the Level line is cut at the
// bound and nothing after it counts.
TEST_F(LevelCommand, OutputBeyondTheBoundIsNotRead) {
    std::string output = "Version: 1.0\n" + std::string(971, 'x') + "\n";
    ASSERT_EQ(output.size(), 985u);
    output += "Level: ABCDEFGHIJ\n" + std::string(1100, 'y') + "\nBuildType: late\n";
    ASSERT_GT(output.size(), 2000u);
    EXPECT_EQ(RunScript("cat <<'OUTPUT'\n" + output + "OUTPUT\n"), 0);
    EXPECT_EQ(Texts(), (LevelTexts{"1.0", "ABCDE", ""}));
}

// A command that never stops printing ends once the pipe is closed, even
// when the process ignores or blocks the broken-pipe signal (as a queue
// manager may), so the profile is never held up by it.
TEST_F(LevelCommand, EndlessOutputNeverHoldsTheCallerUp) {
    enum class Disposition { Default, Ignored, Blocked };
    const Disposition cases[] = {Disposition::Default, Disposition::Ignored, Disposition::Blocked};
    for (Disposition disposition : cases) {
        SCOPED_TRACE(static_cast<int>(disposition));
        struct sigaction previous {};
        sigset_t blocked;
        sigset_t previousMask;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGPIPE);
        if (disposition == Disposition::Ignored) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigaction(SIGPIPE, &ignore, &previous);
        }
        if (disposition == Disposition::Blocked) {
            pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);
        }
        std::memset(capture_.Area()->ZkVersionText, 0, sizeof capture_.Area()->ZkVersionText);
        auto start = std::chrono::steady_clock::now();
        int result = RunScript("echo 'Version: 9.9'\nwhile :; do echo 'filler line without a colon'; done\n");
        auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
        if (disposition == Disposition::Ignored) {
            sigaction(SIGPIPE, &previous, nullptr);
        }
        if (disposition == Disposition::Blocked) {
            pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Texts().Version, "9.9");
        EXPECT_LT(seconds, 30);
    }
}

// A command that prints its lines and then stays alive, or prints a little
// and hangs, holds the caller up for the read time at most: the texts are
// what it printed by then, and it is ended and reaped.
TEST_F(LevelCommand, LingeringCommandIsEndedAfterTheReadTime) {
    struct Case {
        const char* name;
        const char* body;
        int result;
        LevelTexts texts;
    };
    const Case cases[] = {
        {"prints its lines, then sleeps", "echo 'Version: 3.1'\necho 'Level: L31'\nsleep 30\n", 0, {"3.1", "L31", ""}},
        {"prints half a line and hangs", "printf 'Version: 4.0\\nLev'\nsleep 30\necho 'el: late'\n", 0,
         {"4.0", "", ""}},
        {"hangs before printing", "sleep 30\necho 'Version: 5'\n", -1, {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(capture_.Area()->ZkVersionText, 0, sizeof capture_.Area()->ZkVersionText);
        std::memset(capture_.Area()->ZkLevelText, 0, sizeof capture_.Area()->ZkLevelText);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(RunScript(c.body), c.result);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_LT(elapsed, std::chrono::seconds(5));
        EXPECT_EQ(Texts(), c.texts);
    }
}

// The bounded runner of the OS layer: output up to the bound, the time
// bound, and no command left behind (the shell and what it started).
TEST(BoundedCommand, ReadsUpToTheBoundAndEndsWhatStillRuns) {
    jwtest::TempDir dir;
    const std::string marker = dir.File("still-running");
    char output[8];
    EXPECT_EQ(SysReadCommandOutput("printf 0123456789", output, sizeof output, 2000), 7);
    EXPECT_STREQ(output, "0123456");
    EXPECT_EQ(SysReadCommandOutput("true", output, sizeof output, 2000), 0);
    EXPECT_STREQ(output, "");

    const auto start = std::chrono::steady_clock::now();
    const std::string command = "echo ab; (sleep 1; sleep 1; touch '" + marker + "') & sleep 30";
    EXPECT_EQ(SysReadCommandOutput(command.c_str(), output, sizeof output, 500), 3);
    EXPECT_STREQ(output, "ab\n");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The background part was ended with the command: it never writes.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_FALSE(jwtest::FileExists(marker));
}

TEST(LevelOutput, ParsedLineByLine) {
    struct Case {
        const char* name;
        const char* output;
        int result;
        LevelTexts texts;
    };
    const Case cases[] = {
        {"blanks, carriage returns and the first colon", "  Version :  7.0.1 \r\nLevel: a:b\r\nBuildType:x\r\n", 0,
         {"7.0.1", "a:b", "x"}},
        {"KRDN level, later lines overwrite", "KRDN level: k1\nVersion: 1\nVersion: 2\nLevel: k2\n", 0,
         {"2", "k2", ""}},
        {"names are compared whole", "Versions: 1\nversion: 2\nBuild Type: 3\nLevel2: 4\n", -1, {"", "", ""}},
        {"lines without a colon are skipped", "Version 1\nno colon here\nLevel: L", -1, {"", "L", ""}},
        {"empty text", "", -1, {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jwtest::CaptureArea capture;
        std::string output = c.output;
        EXPECT_EQ(SetZkLevelToCommonArea(capture.Area(), output.data()), c.result);
        EXPECT_EQ(TextsOf(capture.Area()), c.texts);
    }
}

TEST(LevelOutput, LongValuesAreCutToTheirFields) {
    jwtest::CaptureArea capture;
    std::string output = "Version: " + std::string(100, 'v') + "\nLevel: " + std::string(100, 'l') +
                         "\nBuildType: " + std::string(100, 'b') + "\n";
    EXPECT_EQ(SetZkLevelToCommonArea(capture.Area(), output.data()), 0);
    EXPECT_EQ(TextsOf(capture.Area()),
              (LevelTexts{std::string(74, 'v'), std::string(79, 'l'), std::string(79, 'b')}));
}

// The profile of every file of an area shows the level; the command runs
// for its first file only.
TEST(LevelInProfile, CommandRunsOncePerArea) {
    jwtest::TempDir scripts;
    jwtest::TempDir traces;
    const std::string counter = scripts.File("runs");
    WriteScript(scripts.File("dspzkver"), "echo run >> '" + counter + "'\necho 'Version: 5.0'\n");
    profiletest::PathPrefix path(scripts.Path());
    CommonArea* area = jwtest::NewTestArea(traces.Path());
    area->ParmValue.ShowZkVersion = 1;
    ASSERT_EQ(SetDataToWriteBuffer(area, ""), 0);
    area->ParmValue.MaxFileSize = area->TraceFileBytes + 5;
    ASSERT_EQ(SetDataToWriteBuffer(area, "0123456789\n"), 0);
    ASSERT_EQ(area->TraceFileNumber, 2);
    CloseAndCompressFile(area, nullptr);
    jwtest::FreeTestArea(area);

    EXPECT_EQ(jwtest::ReadFile(counter), "run\n");
    std::vector<std::string> files = jwtest::ListDir(traces.Path());
    ASSERT_EQ(files.size(), 2u);
    const std::string section =
        "|Corvane ZK\n"
        "|  Version            : 5.0\n"
        "|  Level              : \n"
        "|  Build type         : \n"
        "|Operating environment\n";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_NE(jwtest::ReadFile(traces.File(file)).find(section), std::string::npos);
    }
}

}  // namespace
