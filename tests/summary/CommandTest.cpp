// Command execution: a command's output passed through, failures reported
// with message 1002, and the reformat utility started from the calling
// program's directory, in a work directory, with every path quoted for the
// shell.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "SummaryTestSupport.h"
#include "aextCommon.h"

namespace {

using sumtest::RunMain;
using sumtest::WriteScript;

// Runs PerformCommand and returns its result and what was printed.
sumtest::RunResult Perform(const std::string& command) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    int status = PerformCommand(command.c_str());
    std::fflush(stdout);
    return {status, ::testing::internal::GetCapturedStdout()};
}

// Runs CallReformatUtility in the directory given (by default the
// current one), with the output named there.
sumtest::RunResult Reformat(const std::string& programPath, char mode, const std::string& input,
                            const std::string& output, const std::string& directory = ".") {
    const int held = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(held, 0) << directory;
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    int status = CallReformatUtility(programPath.c_str(), mode, input.c_str(), held, output.c_str());
    std::fflush(stdout);
    close(held);
    return {status, ::testing::internal::GetCapturedStdout()};
}

// A reformat utility that prints how it was called: its own name, then
// each argument in brackets.
void InstallArgumentEcho(const std::string& directory, const std::string& width) {
    WriteScript(directory + "/jwtrcfmt" + width, "echo \"$0\"\nfor a in \"$@\"; do echo \"[$a]\"; done\n");
}

TEST(PerformCommandTest, PassesTheOutputThroughAndReportsAFailedCommand) {
    sumtest::RunResult silent = Perform("true");
    EXPECT_EQ(silent.Status, 0);
    EXPECT_EQ(silent.Output, "");

    sumtest::RunResult ok = Perform("echo one; echo two");
    EXPECT_EQ(ok.Status, 0);
    EXPECT_EQ(ok.Output, "one\ntwo\n");

    // A command that fails is reported with its exit status, or with the
    // signal that ended it, as the result.
    struct Case {
        const char* command;
        const char* result;
    };
    const Case cases[] = {
        {"echo before; exit 1", "exit status (1)"},
        {"echo before; exit 127", "exit status (127)"},
        {"echo before; kill -9 $$", "signal (9)"},
    };
    for (const Case& c : cases) {
        sumtest::RunResult failed = Perform(c.command);
        EXPECT_EQ(failed.Status, -1);
        EXPECT_EQ(failed.Output, std::string("before\nSystem call error.  Function : pclose \"") + c.command +
                                     "\"   Result : " + c.result + ".\n");
    }
}

TEST(PerformCommandTest, PassesLongLinesThroughUnchanged) {
    // Read in pieces of 997 characters, written out without anything between
    // them; a last line without its line feed stays without one.
    sumtest::RunResult result = Perform("head -c 2500 /dev/zero | tr '\\0' a; echo; printf end");
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Output, std::string(2500, 'a') + "\nend");
}

TEST(CallReformatUtilityTest, StartsTheUtilityOfTheWordWidthBesideTheProgramInTheDirectory) {
    jwtest::TempDir dir;
    InstallArgumentEcho(dir.Path(), "64");
    WriteScript(dir.File("jwtrcfmt32"), "pwd\n");
    ASSERT_EQ(mkdir(dir.File("work").c_str(), 0700), 0);
    // Paths that a shell would otherwise split, expand or run.
    const std::string input = dir.File("my trace's $(touch pwned) `touch pwned2`.txt");
    const std::string output = "work file;touch pwned3";

    sumtest::RunResult wide = Reformat(dir.File("jwsumapi"), '6', input, output, dir.File("work"));
    EXPECT_EQ(wide.Status, 0);
    EXPECT_EQ(wide.Output, dir.File("jwtrcfmt64") + "\n[" + input + "]\n[-o]\n[" + output + "]\n[-q]\n");

    sumtest::RunResult narrow = Reformat(dir.File("jwsumapi"), '3', input, output, dir.File("work"));
    EXPECT_EQ(narrow.Status, 0);
    EXPECT_EQ(narrow.Output, dir.File("work") + "\n");
    for (const char* name : {"pwned", "pwned2", "pwned3"}) {
        EXPECT_FALSE(jwtest::FileExists(dir.File(name))) << name;
        EXPECT_FALSE(jwtest::FileExists(dir.File("work/") + name)) << name;
    }
}

TEST(CallReformatUtilityTest, HandsOverTheTraceByItsFullPathAndNamesThatBeginWithADashAsNoOptions) {
    // Started in another directory, the utility gets a relative trace name
    // after the current directory; an output name that begins with '-' is
    // handed over from "./".
    jwtest::TempDir dir;
    InstallArgumentEcho(dir.Path(), "64");
    jwtest::WorkingDirectory inDir(dir.Path());
    ASSERT_EQ(mkdir("work", 0700), 0);
    struct Case {
        const char* input;
        const char* output;
        std::string arguments;  // as the utility gets them
    };
    const Case cases[] = {
        {"-x/t.txt", "-w.txt", "[" + dir.File("-x/t.txt") + "]\n[-o]\n[./-w.txt]\n[-q]\n"},
        {"-", "--", "[" + dir.File("-") + "]\n[-o]\n[./--]\n[-q]\n"},
        {"x-/-t", "w-", "[" + dir.File("x-/-t") + "]\n[-o]\n[w-]\n[-q]\n"},
        {"/tmp/-t", "w", "[/tmp/-t]\n[-o]\n[w]\n[-q]\n"},
    };
    for (const Case& c : cases) {
        sumtest::RunResult run = Reformat(dir.File("jwsumapi"), '6', c.input, c.output, "work");
        EXPECT_EQ(run.Status, 0) << run.Output;
        EXPECT_EQ(run.Output, dir.File("jwtrcfmt64") + "\n" + c.arguments) << c.input;
    }
}

TEST(CallReformatUtilityTest, ProgramStartedWithARelativeOrNoDirectory) {
    jwtest::TempDir dir;
    InstallArgumentEcho(dir.Path(), "64");
    jwtest::WorkingDirectory inDir(dir.Path());
    ASSERT_EQ(mkdir("work", 0700), 0);
    // ./jwsumapi builds ./jwtrcfmt64, handed over after the current
    // directory.
    EXPECT_EQ(sumtest::LinesStartingWith(Reformat("./jwsumapi", '6', "t", "w", "work").Output, "/").front(),
              dir.Path() + "/./jwtrcfmt64");
    // A bare name builds jwtrcfmt64 without a directory, found through the
    // shell's search.
    jwtest::EnvGuard path({"PATH"});
    jwtest::EnvGuard::Set("PATH", (dir.Path() + ":/usr/bin:/bin").c_str());
    sumtest::RunResult bare = Reformat("jwsumapi", '6', "t", "w", "work");
    EXPECT_EQ(bare.Status, 0);
    EXPECT_EQ(bare.Output, dir.File("jwtrcfmt64") + "\n[" + dir.File("t") + "]\n[-o]\n[w]\n[-q]\n");
}

TEST(CallReformatUtilityTest, ABareNameIsSearchedForInTheAbsoluteEntriesOfPathAlone) {
    // The shell that starts the utility, and the utility, get PATH with its
    // absolute entries alone: an empty or relative entry, which stands for
    // the current directory or one below it, is never searched, and a
    // utility found in no absolute entry is a missing one, whatever lies in
    // the current directory or the work directory.
    jwtest::TempDir dir;
    ASSERT_EQ(mkdir(dir.File("bin").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.File("work").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.File("work/bin").c_str(), 0700), 0);
    WriteScript(dir.File("bin/jwtrcfmt64"), "echo \"found: $0 $PATH\"\n");
    // Planted where a relative entry would look: the current directory, a
    // directory below it, and the same places seen from the work directory.
    // Each leaves a mark with the shell's own means alone.
    for (const char* place : {"jwtrcfmt64", "bin2/jwtrcfmt64", "work/jwtrcfmt64", "work/bin/jwtrcfmt64"}) {
        const std::string planted = dir.File(place);
        mkdir(planted.substr(0, planted.rfind('/')).c_str(), 0700);
        WriteScript(planted, ": > '" + dir.File("planted-ran") + "'\necho planted\n");
    }
    jwtest::WorkingDirectory inDir(dir.Path());
    jwtest::EnvGuard path({"PATH"});
    struct Case {
        std::string path;
        const char* found;  // the utility started, with the PATH it got; null: none
    };
    const std::string bin = dir.File("bin");
    const Case cases[] = {
        {":" + bin + ":/usr/bin:/bin", ":/usr/bin:/bin"},
        {".:bin2:" + bin + "::/bin:", ":/bin"},
        {"bin:" + bin, ""},
        {":", nullptr},
        {"bin:.:bin2", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        jwtest::EnvGuard::Set("PATH", c.path.c_str());
        sumtest::RunResult run = Reformat("jwsumapi", '6', "t", "w", "work");
        EXPECT_FALSE(jwtest::FileExists(dir.File("planted-ran")));
        if (c.found != nullptr) {
            EXPECT_EQ(run.Status, 0);
            EXPECT_EQ(run.Output, "found: " + bin + "/jwtrcfmt64 " + bin + c.found + "\n");
        } else {
            // As today for a utility that is missing.
            EXPECT_EQ(run.Status, -1);
            EXPECT_TRUE(jwtest::Contains(run.Output, "System call error.  Function : pclose \"'jwtrcfmt64' '" +
                                                         dir.File("t") + "' -o 'w' -q\"   Result : exit status (127).\n"))
                << run.Output;
        }
    }
}

TEST(CallReformatUtilityTest, RefusesAnUnknownAddressingModeAndReportsAMissingUtility) {
    jwtest::TempDir dir;
    WriteScript(dir.File("jwtrcfmt64"), "touch \"$0.ran\"\n");
    const std::string trace = dir.File("trace.txt");
    sumtest::RunResult unknown = Reformat(dir.File("jwsumapi"), 'x', trace, "w");
    EXPECT_EQ(unknown.Status, -1);
    EXPECT_EQ(unknown.Output, "Invalid addressing mode : " + trace + "\n");
    EXPECT_FALSE(jwtest::FileExists(dir.File("jwtrcfmt64.ran")));

    // No jwtrcfmt32 there: the shell cannot start it.
    sumtest::RunResult missing = Reformat(dir.File("jwsumapi"), '3', trace, "w");
    EXPECT_EQ(missing.Status, -1);
    // The shell's status for a command it cannot find is the result.
    EXPECT_NE(missing.Output.find("System call error.  Function : pclose \"'" + dir.File("jwtrcfmt32") + "' '" +
                                  trace + "' -o 'w' -q\"   Result : exit status (127).\n"),
              std::string::npos)
        << missing.Output;
}

TEST(CallReformatUtilityTest, TellsAnEarlyStopFromAFailure) {
    // Status 1: the utility stopped early and its output stands; any other
    // status but 0 is a failure. Every status but 0 is reported, by its
    // number.
    struct Case {
        int exitStatus;
        int result;
    };
    const Case cases[] = {{0, 0}, {1, ReformatStoppedEarly}, {2, -1}, {255, -1}};
    jwtest::TempDir dir;
    for (const Case& c : cases) {
        WriteScript(dir.File("jwtrcfmt64"), "exit " + std::to_string(c.exitStatus) + "\n");
        sumtest::RunResult run = Reformat(dir.File("jwsumapi"), '6', "/t", "w");
        EXPECT_EQ(run.Status, c.result) << c.exitStatus;
        EXPECT_EQ(run.Output.find("Function : pclose") != std::string::npos, c.exitStatus != 0) << run.Output;
        if (c.exitStatus != 0) {
            EXPECT_NE(run.Output.find("Result : exit status (" + std::to_string(c.exitStatus) + ").\n"),
                      std::string::npos)
                << run.Output;
        }
    }
}

TEST(AppendCommandWordTest, QuotesPathsAndNeverCutsACommandShort) {
    char command[24] = "";
    EXPECT_EQ(AppendCommandWord(command, sizeof command, "rm", false), 0);
    EXPECT_EQ(AppendCommandWord(command, sizeof command, "it's", true), 0);
    EXPECT_STREQ(command, "rm 'it'\\''s'");
    EXPECT_EQ(AppendCommandWord(command, sizeof command, "toolongforit", true), -1);
    EXPECT_STREQ(command, "rm 'it'\\''s'");
    EXPECT_EQ(AppendCommandWord(command, sizeof command, "0123456789A", false), -1);
    EXPECT_STREQ(command, "rm 'it'\\''s'");
}

TEST(AppendCommandPathTest, WritesAPathThatBeginsWithADashFromTheCurrentDirectory) {
    struct Case {
        const char* path;
        const char* command;
    };
    const Case cases[] = {
        {"-x/t.txt", "rm './-x/t.txt'"}, {"-", "rm './-'"},       {"--", "rm './--'"},
        {"-it's", "rm './-it'\\''s'"},   {"./-x", "rm './-x'"},   {"/tmp/-x", "rm '/tmp/-x'"},
        {"x-/t.txt", "rm 'x-/t.txt'"},   {"t.txt", "rm 't.txt'"},
    };
    for (const Case& c : cases) {
        char command[64] = "rm";
        EXPECT_EQ(AppendCommandPath(command, sizeof command, c.path), 0) << c.path;
        EXPECT_STREQ(command, c.command);
    }
    // The "./" counts: a path that fits only without it is refused, the
    // command line left as it was.
    char command[12] = "rm";
    EXPECT_EQ(AppendCommandPath(command, sizeof command, "-abcd"), -1);
    EXPECT_STREQ(command, "rm");
    EXPECT_EQ(AppendCommandPath(command, sizeof command, "-abc"), 0);
    EXPECT_STREQ(command, "rm './-abc'");
}

}  // namespace
