// A trace or a report named by a relative path that begins with '-': the
// summary utilities, with the real reformat utility, hand it the trace by
// its full path, which no program takes for an option, and report as for a
// trace in an ordinary folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdio>
#include <string>
#include <vector>

#include "SummaryTestSupport.h"
#include "aextChlSummaryReport.h"
#include "aextSummaryReport.h"

namespace {

using jwtest::ReadFile;
using jwtest::WriteFile;

const std::string Width = std::to_string(sizeof(void*) * 8);

// A full channel trace of one flow and the exit's end, without dumps.
std::string ChannelTrace() {
    return sumtest::ChannelProfile(Width + "-bit", "no") +
           sumtest::Lines(
               {"-", "|--- Seq # : 1 ---------------------------------------", "[2026/01/02 03:04:05.000100]", "<XMIT",
                "(CHANNEL_SEND_EXIT", "DataLength        : 10 (=xA)", "API call type     : ZKPUT request (=x86)",
                "Segmentation      : none (=x30)", "-", "[2026/01/02 03:04:06.000100]", "<TERM", "(CHANNEL_SEND_EXIT"});
}

// Replaces the whole line "start + from" of a text by "start + to".
std::string ReplaceLine(std::string text, const std::string& start, const std::string& from, const std::string& to) {
    const std::string line = "\n" + start + from + "\n";
    const std::size_t at = text.find(line);
    return at == std::string::npos ? text : text.replace(at, line.size(), "\n" + start + to + "\n");
}

// The report of a trace named otherwise: the input line of the report's
// head and jwsumapi's list of the traces read name it as given, the input
// line of the reformat utility's head (which jwsumchl carries) as the
// reformat utility was handed it: by its full path.
std::string NamedAs(const std::string& report, const std::string& from, const std::string& given,
                    const std::string& handedFrom, const std::string& handedOver) {
    const std::string named =
        ReplaceLine(ReplaceLine(report, "|     Input file : ", from, given), "   1 ", from, given);
    return ReplaceLine(named, "|     Input file                   : ", handedFrom, handedOver);
}

TEST(SummaryDashPathTest, ATraceOrReportInAFolderNamedLikeAnOptionReportsAsInAnOrdinaryOne) {
    jwtest::TempDir bin;
    sumtest::InstallReformatUtility(bin.Path());
    sumtest::ExitTracer tracer("ShowZkVersion = no\n");
    tracer.OpenAndCloseQueue(5);
    ASSERT_EQ(tracer.TraceFiles().size(), 1u);
    jwtest::TempDir dir;
    jwtest::WorkingDirectory inDir(dir.Path());
    for (const char* folder : {"o", "-x", "-r"}) {
        ASSERT_EQ(mkdir(folder, 0700), 0) << folder;
    }

    struct Program {
        const char* name;
        int (*main)(int, char**);
        std::string trace;
        const char* callStart;  // how a call or flow line of its report begins
        std::size_t calls;
    };
    const Program programs[] = {
        {"jwsumapi", SummaryApiMain, ReadFile(tracer.TraceFiles()[0]), "   1        ", 4},
        {"jwsumchl", ChlSummaryMain, ChannelTrace(), "       1 [", 1},
    };
    // The trace in an ordinary folder, in one named like an option (and its
    // report beside it), and in an ordinary one with the report in one
    // named like an option, where the work files then lie too.
    struct Case {
        std::vector<std::string> arguments;
        const char* report;
        const char* handedOver;  // the trace's name as the reformat utility gets it, in dir
    };
    const Case cases[] = {
        {{"o/t.txt"}, "o/t_sumutil.txt", "o/t.txt"},
        {{"-x/t.txt"}, "-x/t_sumutil.txt", "-x/t.txt"},
        {{"o/t.txt", "-o", "-r/report.txt"}, "-r/report.txt", "o/t.txt"},
    };
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        WriteFile("o/t.txt", program.trace);
        WriteFile("-x/t.txt", program.trace);
        std::string ordinary;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.report);
            std::vector<std::string> arguments = {bin.File(program.name)};
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
            const sumtest::SeparateRunResult run = sumtest::RunMainApart(program.main, arguments);
            EXPECT_EQ(run.Status, 0) << run.Output;
            EXPECT_EQ(run.Errors, "");
            EXPECT_FALSE(jwtest::Contains(run.Output, "System call error")) << run.Output;
            const std::string report = ReadFile(c.report);
            std::remove(c.report);
            if (ordinary.empty()) {
                ordinary = report;
                ASSERT_EQ(sumtest::LinesStartingWith(ordinary, program.callStart).size(), program.calls) << ordinary;
            }
            EXPECT_EQ(report, NamedAs(ordinary, "o/t.txt", c.arguments[0], dir.File("o/t.txt"), dir.File(c.handedOver)));
        }
        // No work file or directory is left.
        for (const char* folder : {"o", "-x"}) {
            EXPECT_EQ(jwtest::ListDir(folder), std::vector<std::string>{"t.txt"}) << folder;
        }
        EXPECT_TRUE(jwtest::ListDir("-r").empty());
    }
}

}  // namespace
