// Whole traces written by the API exit through zksim, reformatted: every
// line outside the dumps and the exit's parsed display comes back in order
// and the utility's display is the exit's own; the built program's exit
// statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReformatTestSupport.h"
#include "zksim.h"

namespace {

TEST(ReformatProgram, BuiltProgramEndsWithItsStatuses) {
    jwtest::TempDir dir;
    rftest::RunResult help = rftest::RunReformatProgram({});
    EXPECT_EQ(help.Status, 255) << help.Output;
    EXPECT_NE(help.Output.find("Syntax : "), std::string::npos) << help.Output;
    std::string input = dir.File("trace.txt");
    jwtest::WriteFile(input, rftest::Profile() + "-\n<ZKDISC\n");
    rftest::RunResult run = rftest::RunReformatProgram({input, "-c", "819"});
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_TRUE(jwtest::FileExists(dir.File("trace_reformat.txt")));
    rftest::RunResult bad = rftest::RunReformatProgram({input, "819", "x"});
    EXPECT_EQ(bad.Status, 255) << bad.Output;
}

}  // namespace
