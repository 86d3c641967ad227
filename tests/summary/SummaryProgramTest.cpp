// The built programs as they stand (under the emulator of a cross build):
// their exit status, and a report of each written from a real run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SummaryTestSupport.h"

namespace {

using sumtest::RunProgram;

// Both programs run with no arguments must print their syntax and end with status 255.
TEST(SummaryProgramTest, WithoutArgumentsEndWithStatus255) {
    for (const char* name : {"jwsumapi", "jwsumchl"}) {
        sumtest::RunResult result = RunProgram({sumtest::BuiltProgram(name)});
        EXPECT_EQ(result.Status, 255) << name;
        EXPECT_NE(result.Output.find("   Syntax : "), std::string::npos) << result.Output;
    }
}

// A real exit run with summary-only tracing opens and closes a queue three times. That must leave
// exactly one trace file, which jwsumapi then summarizes into a named report.
TEST(SummaryProgramTest, JwsumapiSummarizesATraceOfTheExit) {
    sumtest::ExitTracer tracer("ShowSummaryOnly = yes\nShowZkVersion = no\n");
    tracer.OpenAndCloseQueue(3);
    ASSERT_EQ(tracer.TraceFiles().size(), 1u);
    const std::string output = tracer.Dir().File("report.out");
    sumtest::RunResult result = RunProgram({sumtest::BuiltProgram("jwsumapi"), tracer.TraceFiles()[0], "-o", output});
    EXPECT_EQ(result.Status, 0) << result.Output;
    EXPECT_NE(result.Output.find("Output file : " + output + "\n"), std::string::npos) << result.Output;
    const std::string report = jwtest::ReadFile(output);
    // The report's lines are counted by their leading text. The expected counts come from the
    // three open-and-close cycles.
    EXPECT_EQ(sumtest::LinesStartingWith(report, "   1        ").size(), 4u) << report;
    EXPECT_EQ(sumtest::LinesStartingWith(report, "|  APP.QUEUE ").size(), 10u) << report;
}

TEST(SummaryProgramTest, JwsumchlStartsTheReformatUtilityBesideItself) {
    jwtest::TempDir dir;
    const std::string program = sumtest::CopyProgram(dir.Path(), "jwsumchl");
    sumtest::InstallReformatStandIn(dir.Path());
    jwtest::WriteFile(dir.File("chl.txt"), sumtest::ChannelProfile("64-bit", "no"));
    jwtest::WriteFile(dir.File("chl.txt.reformatted"),
                      sumtest::Lines({"-", "|--- Seq # : 1 ---------------------------------------",
                                      "[2026/01/02 03:04:05.000100]", "<XMIT", "(CHANNEL_SEND_EXIT",
                                      "DataLength        : 10 (=xA)"}));
    sumtest::RunResult result = RunProgram({program, dir.File("chl.txt")});
    EXPECT_EQ(result.Status, 0) << result.Output;
    EXPECT_NE(result.Output.find("reformatting " + dir.File("chl.txt")), std::string::npos) << result.Output;
    EXPECT_EQ(sumtest::LinesStartingWith(jwtest::ReadFile(dir.File("chl_sumutil.txt")), "       1 [").size(), 1u);

    // Without a reformat utility beside it the run fails.
    jwtest::TempDir bare;
    const std::string alone = sumtest::CopyProgram(bare.Path(), "jwsumchl");
    sumtest::RunResult missing = RunProgram({alone, dir.File("chl.txt"), "-o", bare.File("out.txt")});
    EXPECT_EQ(missing.Status, 255);
    EXPECT_NE(missing.Output.find("Function : pclose"), std::string::npos) << missing.Output;
    EXPECT_NE(missing.Output.find("Result : exit status (127)."), std::string::npos) << missing.Output;
}

}  // namespace
