// The summary utilities with the real reformat utility: traces written by
// the API exit through zksim and by the channel exit through zkchl, run
// through jwsumapi and jwsumchl, which start jwtrcfmt64 or jwtrcfmt32 from
// their own directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "SummaryTestSupport.h"
#include "aextChlSummaryReport.h"
#include "aextSummaryReport.h"
#include "chlhost.h"
#include "zkChannel.h"
#include "zkStructures.h"
#include "zksim_messages.h"
#include "zksim_v7.h"

namespace {

const std::string Width = std::to_string(sizeof(void*) * 8);

// A directory holding a copy of the summary utility and, beside it, the
// reformat utility of this build (through the emulator of a cross build,
// which the shell cannot start by itself).
std::string InstallWithReformat(const jwtest::TempDir& dir, const std::string& name) {
    const std::string program = sumtest::CopyProgram(dir.Path(), name);
    sumtest::InstallReformatUtility(dir.Path());
    return program;
}

// The trace of a connection that opens a queue, puts the given number of
// messages to it, closes it and disconnects.
std::string TraceOfPuts(sumtest::ExitTracer& tracer, int puts) {
    {
        auto connection = tracer.Connect(5);
        zksim::Bytes od = zksim::MakeObjectDesc("APP.QUEUE");
        connection->Open(od, 0x2011, 0x0101);
        for (int i = 0; i < puts; ++i) {
            zksim::Bytes md = zksim::MakeMsgDesc();
            zksim::Bytes pmo = zksim::MakePutOptions();
            zksim::Bytes text = zksim::MakeText("message " + std::to_string(i));
            connection->Put(0x0101, md, pmo, text);
        }
        connection->Close(0x0101, 0);
        connection->Disc();
        connection->End();
    }
    EXPECT_EQ(tracer.TraceFiles().size(), 1u);
    return tracer.TraceFiles().empty() ? "" : jwtest::ReadFile(tracer.TraceFiles()[0]);
}

// Runs the summary utility on a trace into report.out beside it: the run's
// result, and the report in *report.
sumtest::RunResult Summarise(const std::string& program, const sumtest::ExitTracer& tracer, const std::string& trace,
                             std::string* report) {
    const std::string output = tracer.Dir().File("report.out");
    sumtest::RunResult run = sumtest::RunProgram({program, trace, "-o", output});
    *report = jwtest::ReadFile(output);
    return run;
}

// The call lines of a report whose verb is the one given.
std::vector<std::string> CallLines(const std::string& report, const std::string& verb) {
    std::vector<std::string> found;
    for (const std::string& line : jwtest::SplitLines(report)) {
        if (line.size() > 44 && line.compare(0, 4, "   1") == 0 && line.compare(44, verb.size() + 1, verb + " ") == 0) {
            found.push_back(line);
        }
    }
    return found;
}

// The sequence number and the verb (8 characters each) of every call line
// of a report, in the report's order.
std::vector<std::string> CallNumbers(const std::string& report) {
    std::vector<std::string> calls;
    for (const std::string& line : jwtest::SplitLines(report)) {
        if (line.size() > 52 && line.compare(0, 5, "   1 ") == 0 && line.compare(13, 2, " [") == 0) {
            calls.push_back(line.substr(5, 8) + line.substr(44, 8));
        }
    }
    return calls;
}

// Every row of jwsumapi's per-verb table is the exit's own, times
// included.
void ExpectTheExitsTable(const std::string& trace, const std::string& report) {
    const std::map<std::string, std::string> exitRows = sumtest::VerbTableRows(trace, "|Call summary - ");
    const std::map<std::string, std::string> rows = sumtest::VerbTableRows(report, "|  API ");
    ASSERT_EQ(rows.size(), 26u) << report;
    for (const auto& [name, row] : rows) {
        EXPECT_EQ(row, exitRows.count(name) != 0 ? exitRows.at(name) : "") << name;
    }
}

// Runs jwsumapi on the one trace the tracer wrote: its path in *trace,
// the report in *report.
void SummariseTheTrace(const std::string& program, const sumtest::ExitTracer& tracer, std::string* trace,
                       std::string* report) {
    ASSERT_EQ(tracer.TraceFiles().size(), 1u);
    *trace = tracer.TraceFiles()[0];
    sumtest::RunResult run = Summarise(program, tracer, *trace, report);
    ASSERT_EQ(run.Status, 0) << run.Output;
}

zksim::Bytes GroupMessage(ZkInt sequence, bool last) {
    zksim::Bytes md = zksim::MakeMsgDesc(2);
    const ZkInt flags = last ? 0x18 : 0x08;  // MSG_IN_GROUP, LAST_MSG_IN_GROUP
    std::memcpy(md.data() + ZkMd::MsgSeqNumber.Offset32, &sequence, 4);
    std::memcpy(md.data() + ZkMd::MsgFlags.Offset32, &flags, 4);
    std::memset(md.data() + ZkMd::GroupId.Offset32, 0x47, 24);
    return md;
}

TEST(SummaryEndToEndTest, JwsumapiReadsAFullTraceThroughTheReformatUtility) {
    sumtest::ExitTracer tracer("ShowZkVersion = no\nShowXaCalls = yes\n");
    {
        auto connection = tracer.Connect(5);
        // Opened under no name: the queue manager's real name stands in.
        zksim::Bytes od = zksim::MakeObjectDesc("");
        connection->Open(od, 0x2011, 0x0101, {}, "REAL.QUEUE");
        zksim::Bytes pmo = zksim::MakePutOptions();
        zksim::Bytes text = zksim::MakeText("part");
        zksim::Bytes first = GroupMessage(1, false);
        connection->Put(0x0101, first, pmo, text);
        zksim::Bytes last = GroupMessage(2, true);
        connection->Put(0x0101, last, pmo, text);
        zksim::Bytes md = zksim::MakeMsgDesc();
        zksim::Bytes gmo = zksim::MakeGetOptions();
        connection->Get(0x0101, md, gmo, 100, {}, zksim::Result{ZKCC_FAILED, 2033});
        connection->Close(0x0101, 0);
        zksim::Bytes xid = zksim::MakeXid(1, "gtrid", "bqual");
        connection->XaOpenClose(ZKXF_XAOPEN, "info", 1, 0, 0);
        connection->XaUow(ZKXF_XASTART, xid, 1, 0, -5);
        connection->Disc();
        connection->End();
    }
    ASSERT_EQ(tracer.TraceFiles().size(), 1u);
    jwtest::TempDir bin;
    const std::string program = InstallWithReformat(bin, "jwsumapi");
    std::string report;
    sumtest::RunResult run = Summarise(program, tracer, tracer.TraceFiles()[0], &report);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("*** Reformat Trace Utility (" + Width + "-bit version)"), std::string::npos)
        << run.Output;

    std::vector<std::string> puts = CallLines(report, "ZKPUT");
    ASSERT_EQ(puts.size(), 2u) << report;
    EXPECT_EQ(puts[0].substr(80, 10), "REAL.QUEUE") << puts[0];
    EXPECT_TRUE(jwtest::EndsWith(puts[0], "       1")) << puts[0];
    EXPECT_TRUE(jwtest::EndsWith(puts[1], "       2 (End of group)")) << puts[1];

    std::vector<std::string> gets = CallLines(report, "ZKGET");
    ASSERT_EQ(gets.size(), 1u) << report;
    EXPECT_EQ(gets[0].substr(56, 9), " 2   2033") << gets[0];
    EXPECT_TRUE(
        jwtest::EndsWith(gets[0], "REAL.QUEUE                                       (2033 = ZKRC_NO_MSG_AVAILABLE)"))
        << gets[0];

    std::vector<std::string> opens = CallLines(report, "xa_open");
    std::vector<std::string> starts = CallLines(report, "xa_start");
    ASSERT_EQ(opens.size(), 1u) << report;
    ASSERT_EQ(starts.size(), 1u) << report;
    EXPECT_EQ(opens[0].substr(56, 9), " 0      0") << opens[0];
    EXPECT_EQ(starts[0].substr(56, 9), " 2     -5") << starts[0];
}

// A trace that gave no call line is named so in the report's head, below
// its name, though its call summary counts the calls: one written with
// ShowPerformanceOnly (read through the reformat utility), and a
// summary-only one whose every line ShowSummaryDataSuppress kept out. A
// trace with call lines has no such line.
TEST(SummaryEndToEndTest, JwsumapiNamesTheTracesThatHoldNoCallLines) {
    sumtest::ExitTracer performanceOnly("ShowZkVersion = no\nShowPerformanceOnly = yes\n");
    sumtest::ExitTracer suppressed("ShowZkVersion = no\nShowSummaryOnly = yes\nShowSummaryDataSuppress = *,*,*,*\n");
    sumtest::ExitTracer shown("ShowZkVersion = no\nShowSummaryOnly = yes\n");
    std::string list;
    std::vector<std::string> traces;
    for (sumtest::ExitTracer* tracer : {&performanceOnly, &suppressed, &shown}) {
        const std::string text = TraceOfPuts(*tracer, 2);
        const std::map<std::string, std::string> rows = sumtest::VerbTableRows(text, "|Call summary - ");
        ASSERT_EQ(rows.count("ZKPUT"), 1u) << text;
        EXPECT_EQ(rows.at("ZKPUT").substr(0, 59), sumtest::Format("|  %-11s %8u %8u %8u %8u %8u", "ZKPUT", 2, 0, 0, 0, 2));
        traces.push_back(tracer->TraceFiles().at(0));
        list += traces.back() + "\n";
    }
    jwtest::TempDir bin;
    const std::string program = InstallWithReformat(bin, "jwsumapi");
    jwtest::WriteFile(bin.File("traces.lst"), list);
    const std::string output = bin.File("report.out");
    sumtest::RunResult run = sumtest::RunProgram({program, bin.File("traces.lst"), "-o", output});
    ASSERT_EQ(run.Status, 0) << run.Output;
    const std::string report = jwtest::ReadFile(output);
    const std::string none =
        "     (this trace holds no call lines; the calls it counted are in its own call summary)\n";
    EXPECT_TRUE(jwtest::Contains(report, "|\n   1 " + traces[0] + "\n" + none + "   2 " + traces[1] + "\n" + none +
                                             "   3 " + traces[2] + "\n\n"))
        << report;
    EXPECT_EQ(sumtest::VerbTableRows(report, "|  API ").at("ZKPUT").substr(0, 59),
              sumtest::Format("|  %-11s %8u %8u %8u %8u %8u", "ZKPUT", 2, 0, 0, 0, 2));
}

TEST(SummaryEndToEndTest, JwsumapiStartedThroughALinkFindsTheReformatUtilityBesideItsOwnFile) {
    sumtest::ExitTracer tracer("ShowZkVersion = no\n");
    tracer.OpenAndCloseQueue(5);
    jwtest::TempDir bin;
    const std::string program = InstallWithReformat(bin, "jwsumapi");
    // The link lives elsewhere, beside a reformat utility that is not the
    // program's.
    jwtest::TempDir elsewhere;
    const std::string link = elsewhere.File("jwsumapi");
    ASSERT_EQ(symlink(program.c_str(), link.c_str()), 0);
    sumtest::WriteScript(elsewhere.File("jwtrcfmt" + Width), "echo wrong utility\nexit 3\n");

    std::string report;
    ASSERT_EQ(tracer.TraceFiles().size(), 1u);
    sumtest::RunResult run = Summarise(link, tracer, tracer.TraceFiles()[0], &report);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(run.Output.find("wrong utility"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("*** Reformat Trace Utility (" + Width + "-bit version)"), std::string::npos)
        << run.Output;
    EXPECT_EQ(CallLines(report, "ZKOPEN").size(), 1u) << report;
    EXPECT_EQ(CallLines(report, "ZKCLOSE").size(), 1u) << report;
}

// XA calls with the return values that the exit classes by the call:
// XA_RDONLY (3) of xa_prepare, TM_JOIN (2) and TM_RESUME (1) of ax_reg and
// the count of xa_recover are successes; the same values of other calls,
// an XA_RB value (100) and the errors (-4, -7) are not.
void DriveXaCalls(zksim::Connection& connection) {
    zksim::Bytes xid = zksim::MakeXid(1, "gtrid", "bqual");
    zksim::Bytes xids(3 * 152);
    connection.XaOpenClose(ZKXF_XAOPEN, "info", 1, 0, 0);
    connection.XaUow(ZKXF_XASTART, xid, 1, 0, 0);
    connection.AxReg(xid, 1, 0, 2);
    connection.AxReg(xid, 1, 0, 1);
    connection.XaUow(ZKXF_XAEND, xid, 1, 0, 1);
    connection.XaUow(ZKXF_XAPREPARE, xid, 1, 0, 3);
    connection.XaUow(ZKXF_XACOMMIT, xid, 1, 0, 3);
    connection.XaRecover(xids, 3, 1, 0, 3);
    connection.XaUow(ZKXF_XAROLLBACK, xid, 1, 0, 100);
    connection.XaUow(ZKXF_XACOMMIT, xid, 1, 0, -4);
    connection.XaUow(ZKXF_XAFORGET, xid, 1, 0, -7);
    connection.AxUnreg(1, 0, 0);
    connection.XaOpenClose(ZKXF_XACLOSE, "info", 1, 0, 0);
}

TEST(SummaryEndToEndTest, JwsumapiCountsXaCallsAsTheExitDoes) {
    jwtest::TempDir bin;
    const std::string program = InstallWithReformat(bin, "jwsumapi");
    for (const char* summaryOnly : {"yes", "no"}) {
        sumtest::ExitTracer tracer(std::string("ShowZkVersion = no\nShowXaCalls = yes\nShowSummaryOnly = ") +
                                   summaryOnly + "\n");
        {
            auto connection = tracer.Connect(5);
            DriveXaCalls(*connection);
            connection->Disc();
            connection->End();
        }
        std::string trace;
        std::string report;
        ASSERT_NO_FATAL_FAILURE(SummariseTheTrace(program, tracer, &trace, &report));

        SCOPED_TRACE(summaryOnly);
        ExpectTheExitsTable(jwtest::ReadFile(trace), report);
        const std::map<std::string, std::string> rows = sumtest::VerbTableRows(report, "|  API ");
        EXPECT_EQ(rows.at("ax_reg").substr(0, 59), sumtest::Format("|  %-11s %8d %8d %8d %8d %8d", "ax_reg", 2, 0, 0, 0, 2));
        EXPECT_EQ(rows.at("xa_commit").substr(0, 59),
                  sumtest::Format("|  %-11s %8d %8d %8d %8d %8d", "xa_commit", 0, 0, 0, 2, 2));
    }
}

TEST(SummaryEndToEndTest, AnObjectNameThatLooksLikeARecordLeavesTheSequenceNumbersAlone) {
    // Record separator, sequence line and record start in one object name.
    const std::string evil = "EVIL\n-\n|--- Seq # : 999 ---\n<ZKDISC";
    const std::string shown = "EVIL.-.|--- Seq # : 999 ---.<ZKDISC";
    for (const char* parameters : {"ShowZkVersion = no\n", "ShowZkVersion = no\nShowSummaryOnly = yes\n"}) {
        SCOPED_TRACE(parameters);
        sumtest::ExitTracer tracer(parameters);
        {
            auto connection = tracer.Connect(5);  // ZKCONNX: 1
            zksim::Bytes od = zksim::MakeObjectDesc(evil);
            connection->Open(od, 0x2010, 0x0101);  // 2
            connection->Close(0x0101, 0);           // 3
            connection->Disc();                     // 4
            connection->End();
        }
        ASSERT_EQ(tracer.TraceFiles().size(), 1u);
        jwtest::TempDir bin;
        const std::string program = InstallWithReformat(bin, "jwsumapi");
        std::string report;
        sumtest::RunResult run = Summarise(program, tracer, tracer.TraceFiles()[0], &report);
        ASSERT_EQ(run.Status, 0) << run.Output;
        // Four calls, each with its own sequence number.
        EXPECT_EQ(CallNumbers(report), (std::vector<std::string>{"       1ZKCONNX ", "       2ZKOPEN  ",
                                                                 "       3ZKCLOSE ", "       4ZKDISC  "}))
            << report;
        const std::vector<std::string> opens = CallLines(report, "ZKOPEN");
        ASSERT_EQ(opens.size(), 1u) << report;
        EXPECT_EQ(opens[0].substr(80, shown.size()), shown) << opens[0];
    }
}

// The queue manager calls ax_reg and ax_unreg inside the application's
// ZKPUT (dynamic registration): each call is read once, the ZKPUT whole,
// with its own number, its queue and its message, and counted as the exit
// counted it.
TEST(SummaryEndToEndTest, JwsumapiReadsCallsMadeInsideACallOnceEach) {
    jwtest::TempDir bin;
    const std::string program = InstallWithReformat(bin, "jwsumapi");
    struct Case {
        const char* summaryOnly;
        std::vector<std::string> calls;  // sorted
    };
    const Case cases[] = {
        // A full trace numbers the ZKPUT by its before record, the calls
        // inside it after it; a summary-only trace by the order of the
        // lines, which its after function writes.
        {"no",
         {"       1ZKCONNX ", "       2ZKOPEN  ", "       3ZKPUT   ", "       4ax_reg  ", "       5ax_unreg",
          "       6ZKCLOSE ", "       7ZKDISC  "}},
        {"yes",
         {"       1ZKCONNX ", "       2ZKOPEN  ", "       3ax_reg  ", "       4ax_unreg", "       5ZKPUT   ",
          "       6ZKCLOSE ", "       7ZKDISC  "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summaryOnly);
        sumtest::ExitTracer tracer(std::string("ShowZkVersion = no\nShowXaCalls = yes\nShowSummaryOnly = ") +
                                   c.summaryOnly + "\n");
        {
            auto connection = tracer.Connect(5);
            zksim::Bytes xid = zksim::MakeXid(1, "gtrid", "bqual");
            connection->SetInCallHook([&](ZkInt function) {
                if (function == ZKXF_PUT) {
                    connection->AxReg(xid, 1, 0, TM_JOIN);
                    connection->AxUnreg(1, 0, TM_OK);
                }
            });
            zksim::Bytes od = zksim::MakeObjectDesc("GLOBAL.QUEUE");
            connection->Open(od, 0x2010, 0x0101);
            zksim::Bytes md = zksim::MakeMsgDesc();
            zksim::Bytes pmo = zksim::MakePutOptions();
            zksim::Bytes text = zksim::MakeText("in a global unit of work");
            connection->Put(0x0101, md, pmo, text);
            connection->Close(0x0101, 0);
            connection->Disc();
            connection->End();
        }
        std::string trace;
        std::string report;
        ASSERT_NO_FATAL_FAILURE(SummariseTheTrace(program, tracer, &trace, &report));
        std::vector<std::string> calls = CallNumbers(report);
        std::sort(calls.begin(), calls.end());
        EXPECT_EQ(calls, c.calls) << report;
        const std::vector<std::string> puts = CallLines(report, "ZKPUT");
        ASSERT_EQ(puts.size(), 1u) << report;
        EXPECT_EQ(puts[0].substr(80, 13), "GLOBAL.QUEUE ") << puts[0];
        EXPECT_EQ(puts[0].substr(80 + 48 + 1 + 48, 10), "        24") << puts[0];
        ExpectTheExitsTable(jwtest::ReadFile(trace), report);
    }
}

// The channel exit loaded into zkchl, writing the trace of a client
// channel's flows into dir: its path in *trace.
void WriteChannelTrace(const jwtest::TempDir& dir, std::string* trace) {
    const std::string data = dir.File("chl");
    ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
    jwtest::WriteFile(data + "/jw.def", "ShowZkVersion = no\n");
    jwtest::WriteFile(dir.File("chl.ini"), sumtest::Lines({"ChannelExit:", "   Name=ChannelTrace", "   Function=jwEntry",
                                                            "   Module=" + jwtest::BinaryDir() + "/exits/chl_" +
                                                                JW_TEST_CHL_VARIANT + "/libjwchltrc.so",
                                                            "   Data=" + data}));
    sumtest::RunResult host =
        sumtest::RunProgram({jwtest::BinaryDir() + "/tools/zksim/zkchl", "-f", dir.File("chl.ini"), "-s", "client",
                             "-n", "1"});
    ASSERT_EQ(host.Status, 0) << host.Output;
    std::vector<std::string> traces;
    for (const std::string& name : jwtest::ListDir(data)) {
        if (name.rfind("jw_client_channel_", 0) == 0) {
            traces.push_back(data + "/" + name);
        }
    }
    ASSERT_EQ(traces.size(), 1u);
    *trace = traces[0];
}

// The call lines of a report of one trace.
std::vector<std::string> CallLinesOfTraceOne(const std::string& report) {
    std::vector<std::string> calls;
    for (const std::string& line : jwtest::SplitLines(report)) {
        if (line.size() > 52 && line.compare(0, 5, "   1 ") == 0 && line.compare(13, 2, " [") == 0) {
            calls.push_back(line);
        }
    }
    return calls;
}

// The flow lines of a channel report.
std::vector<std::string> FlowLines(const std::string& report) {
    std::vector<std::string> flows;
    for (const std::string& line : jwtest::SplitLines(report)) {
        if (line.size() > 40 && line[0] == ' ' && line.find(" [") == 8) {
            flows.push_back(line);
        }
    }
    return flows;
}

TEST(SummaryEndToEndTest, JwsumchlListsAChannelTraceThroughTheReformatUtility) {
    jwtest::TempDir dir;
    std::string trace;
    ASSERT_NO_FATAL_FAILURE(WriteChannelTrace(dir, &trace));
    jwtest::TempDir bin;
    const std::string program = InstallWithReformat(bin, "jwsumchl");
    const std::string output = dir.File("flows.out");
    sumtest::RunResult run = sumtest::RunProgram({program, trace, "-o", output});
    ASSERT_EQ(run.Status, 0) << run.Output;
    const std::string report = jwtest::ReadFile(output);
    std::vector<std::string> flows;
    for (const std::string& line : FlowLines(report)) {
        flows.push_back(line.substr(39));
    }
    // INIT and TERM give no flow line; replies carry the ids that the
    // queue manager set, requests none; the segments of a long put.
    auto has = [&](const std::string& begin) {
        for (const std::string& flow : flows) {
            if (flow.rfind(begin, 0) == 0) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has("ZKCONN request         none")) << report;
    EXPECT_TRUE(has("ZKPUT request          middle")) << report;
    EXPECT_TRUE(has("ZKPUT request          last")) << report;
    EXPECT_FALSE(has("INIT")) << report;
    EXPECT_FALSE(has("TERM")) << report;
    for (const std::string& flow : flows) {
        if (flow.rfind("ZKPUT reply", 0) == 0) {
            EXPECT_NE(flow.find("494420514D3120"), std::string::npos) << flow;
        } else if (flow.rfind("ZKPUT request          none", 0) == 0) {
            EXPECT_EQ(flow.find("494420514D3120"), std::string::npos) << flow;
        }
    }
    EXPECT_NE(report.find("(2033 = ZKRC_NO_MSG_AVAILABLE)"), std::string::npos) << report;
}

// Runs the main of the summary utility that program names, as that
// program (so that it starts the reformat utility beside it), on a trace
// into report.out beside the trace.
sumtest::RunResult SummariseFile(const std::string& program, const std::string& trace, std::string* report) {
    const std::string output = trace.substr(0, trace.rfind('/') + 1) + "report.out";
    std::remove(output.c_str());
    const bool api = program.compare(program.size() - 8, 8, "jwsumapi") == 0;
    sumtest::RunResult run = sumtest::RunMain(api ? SummaryApiMain : ChlSummaryMain, {program, trace, "-o", output});
    *report = jwtest::ReadFile(output);
    return run;
}

// A dump title that states no bytes, a negative length or no number before
// a row is a bad dump to the reformat utility, which stops there with
// status 1 and message 2006: the summaries end as after any early stop of
// the reformat utility, with status 1 and the calls or flows read up to
// there, line for line those of the whole trace.
TEST(SummaryEndToEndTest, ATitleStatingNoBytesBeforeARowEndsTheSummaryThere) {
    jwtest::TempDir bin;
    const std::string api = InstallWithReformat(bin, "jwsumapi");
    const std::string chl = InstallWithReformat(bin, "jwsumchl");
    const char* const lengths[] = {"0", "-1", "abc"};

    // Small traces: a profile and one record of one dump.
    jwtest::TempDir dir;
    const std::string record = sumtest::Lines({"-", "|--- Seq # : 1 ---", "[2026/01/02 03:04:05.000001]"});
    const std::string apiTrace = sumtest::Profile(Width + "-bit", "no") + record +
                                 sumtest::Lines({"<ZKPUT", "(BEFORE", "MD:(364=x16C bytes)", "00000000:4D442020"});
    const std::string chlTrace = sumtest::ChannelProfile(Width + "-bit", "no") + record +
                                 sumtest::Lines({"<XMIT", "(CHANNEL_SEND_EXIT",
                                                 "AgentBuffer-MD   offset 0-363(=x0-x16B):(364=x16C bytes)",
                                                 "00000000:4D442020"});
    for (const char* length : lengths) {
        for (const auto& [program, text, title] :
             {std::make_tuple(api, apiTrace, "MD:("), std::make_tuple(chl, chlTrace, "AgentBuffer-MD")}) {
            SCOPED_TRACE(program + " " + length);
            std::string changed;
            std::size_t line = 0;
            const std::string trace = dir.File("small.txt");
            jwtest::WriteFile(trace, jwtest::WithStatedLength(text, title, 0, length, &changed, &line));
            std::string report;
            sumtest::RunResult run = SummariseFile(program, trace, &report);
            EXPECT_EQ(run.Status, 1) << run.Output;
            EXPECT_NE(run.Output.find("Line " + std::to_string(line) + ", Data \"" + changed + "\")\n"),
                      std::string::npos)
                << run.Output;
            EXPECT_NE(report.find("|     Input file : " + trace + "\n"), std::string::npos) << report;
        }
    }

    // Real traces: the API exit's, its fourth message descriptor changed,
    // and the channel exit's, its second.
    sumtest::ExitTracer tracer("ShowZkVersion = no\n");
    const std::string apiWritten = TraceOfPuts(tracer, 6);
    ASSERT_FALSE(apiWritten.empty());
    std::string chlWritten;
    ASSERT_NO_FATAL_FAILURE(WriteChannelTrace(dir, &chlWritten));
    struct Real {
        std::string Program;
        std::string Trace;
        std::string Title;
        int Occurrence;
        std::vector<std::string> (*Lines)(const std::string& report);
        std::size_t Kept;  // the calls or flows complete before the changed dump
    };
    // ZKCONNX, ZKOPEN and the first ZKPUT come before the second ZKPUT's
    // after record; the connection's flows before the second message.
    const Real reals[] = {
        {api, apiWritten, "MD:(", 3, CallLinesOfTraceOne, 3},
        {chl, jwtest::ReadFile(chlWritten), "AgentBuffer-MD", 1, FlowLines, 1},
    };
    for (const Real& real : reals) {
        const std::string whole = dir.File("whole.txt");
        jwtest::WriteFile(whole, real.Trace);
        std::string wholeReport;
        sumtest::RunResult wholeRun = SummariseFile(real.Program, whole, &wholeReport);
        ASSERT_EQ(wholeRun.Status, 0) << wholeRun.Output;
        const std::vector<std::string> wholeLines = real.Lines(wholeReport);
        for (const char* length : lengths) {
            SCOPED_TRACE(real.Program + " " + length);
            std::string changed;
            std::size_t line = 0;
            const std::string trace = dir.File("changed.txt");
            jwtest::WriteFile(trace, jwtest::WithStatedLength(real.Trace, real.Title, real.Occurrence, length,
                                                              &changed, &line));
            std::string report;
            sumtest::RunResult run = SummariseFile(real.Program, trace, &report);
            EXPECT_EQ(run.Status, 1) << run.Output;
            EXPECT_NE(run.Output.find("Line " + std::to_string(line) + ", Data \"" + changed + "\")\n"),
                      std::string::npos)
                << run.Output;
            // The calls or flows before the changed dump, as the whole
            // trace gives them (the last, read in part, aside), and none
            // after it.
            std::vector<std::string> lines = real.Lines(report);
            EXPECT_LT(lines.size(), wholeLines.size());
            ASSERT_GT(lines.size(), real.Kept);
            lines.pop_back();
            EXPECT_EQ(lines, std::vector<std::string>(wholeLines.begin(), wholeLines.begin() + lines.size()));
        }
    }
}

// The rows of a dump out of place (repeated, swapped, the first left out,
// after a title stating no bytes, a record line among them, a range over
// the next row or over the last row, the last row folded) are a bad dump
// to the reformat utility, which stops there with status 1 and message
// 2006 naming the line: jwsumapi ends as after any early stop of the
// reformat utility, with status 1 and the calls read up to there, line for
// line those of the whole trace.
TEST(SummaryEndToEndTest, DumpRowsOutOfPlaceEndTheSummaryThere) {
    jwtest::TempDir bin;
    const std::string api = InstallWithReformat(bin, "jwsumapi");
    sumtest::ExitTracer tracer("ShowZkVersion = no\n");
    const std::string written = TraceOfPuts(tracer, 4);
    ASSERT_FALSE(written.empty());
    jwtest::TempDir dir;
    const std::string whole = dir.File("whole.txt");
    jwtest::WriteFile(whole, written);
    std::string wholeReport;
    sumtest::RunResult wholeRun = SummariseFile(api, whole, &wholeReport);
    ASSERT_EQ(wholeRun.Status, 0) << wholeRun.Output;
    const std::vector<std::string> wholeLines = CallLinesOfTraceOne(wholeReport);
    // The second put's after record: ZKCONNX, ZKOPEN and the first ZKPUT
    // come before it.
    const std::vector<jwtest::RowsOutOfPlace> damaged = jwtest::WithRowsOutOfPlace(written, "MD:(", 3);
    ASSERT_EQ(damaged.size(), 9u);
    for (const jwtest::RowsOutOfPlace& dump : damaged) {
        SCOPED_TRACE(dump.What);
        const std::string trace = dir.File("damaged.txt");
        jwtest::WriteFile(trace, dump.Text);
        std::string report;
        sumtest::RunResult run = SummariseFile(api, trace, &report);
        EXPECT_EQ(run.Status, 1) << run.Output;
        EXPECT_NE(run.Output.find("Line " + std::to_string(dump.LineNumber) + ", Data \"" + dump.Line + "\")\n"),
                  std::string::npos)
            << run.Output;
        // The calls before the damaged dump, as the whole trace gives them
        // (the last, read in part, aside), and none after it.
        std::vector<std::string> lines = CallLinesOfTraceOne(report);
        EXPECT_LT(lines.size(), wholeLines.size());
        ASSERT_GT(lines.size(), 3u);
        lines.pop_back();
        EXPECT_EQ(lines, std::vector<std::string>(wholeLines.begin(), wholeLines.begin() + lines.size()));
    }
}

// A trace and its report in a directory nested to about 290 characters, as
// build and container workspaces have, named by full paths or from the
// directory above: the summaries start the reformat utility with names it
// takes, and report as in a short directory.
TEST(SummaryEndToEndTest, SummariesInADeepDirectoryReportAsInAShortOne) {
    jwtest::TempDir bin;
    const std::string api = InstallWithReformat(bin, "jwsumapi");
    const std::string chl = InstallWithReformat(bin, "jwsumchl");
    sumtest::ExitTracer tracer("ShowZkVersion = no\n");
    tracer.OpenAndCloseQueue(5);
    ASSERT_EQ(tracer.TraceFiles().size(), 1u);
    jwtest::TempDir dir;
    std::string chlTrace;
    ASSERT_NO_FATAL_FAILURE(WriteChannelTrace(dir, &chlTrace));

    const std::string shallow = dir.File("s");
    ASSERT_EQ(mkdir(shallow.c_str(), 0700), 0);
    std::string deep = dir.Path();
    while (deep.size() < 290) {
        deep += "/" + std::string(std::min<std::size_t>(60, 290 - deep.size()), 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0) << deep;
    }
    for (const auto& [program, trace, lines] :
         {std::make_tuple(api, tracer.TraceFiles()[0], CallLinesOfTraceOne), std::make_tuple(chl, chlTrace, FlowLines)}) {
        SCOPED_TRACE(program);
        // The deep directory by its full path and by its path from the
        // directory above, the current one then.
        const std::string relative = deep.substr(dir.Path().size() + 1);
        const std::string directories[3] = {shallow, deep, relative};
        std::string reports[3];
        for (int i = 0; i < 3; ++i) {
            jwtest::WorkingDirectory inDir(dir.Path());
            const std::string copy = directories[i] + "/trace.txt";
            jwtest::WriteFile(copy, jwtest::ReadFile(trace));
            sumtest::RunResult run = SummariseFile(program, copy, &reports[i]);
            ASSERT_EQ(run.Status, 0) << run.Output;
            EXPECT_EQ(jwtest::ListDir(directories[i]), (std::vector<std::string>{"report.out", "trace.txt"}));
            // The report names the trace: by its path in the deep directory.
            for (const std::string& name : {deep, relative}) {
                for (std::size_t at = reports[i].find(name); at != std::string::npos; at = reports[i].find(name, at)) {
                    reports[i].replace(at, name.size(), shallow);
                }
            }
        }
        EXPECT_EQ(reports[1], reports[0]);
        EXPECT_EQ(reports[2], reports[0]);
        EXPECT_GE(lines(reports[0]).size(), 4u) << reports[0];
    }
}

// ---- the message data gives no field of a call --------------------------------------------------

// The text of a 136-byte XML message, laid out as the parsed display of a
// descriptor and get-message options.
const std::string DescriptorLinesText =
    "<a/>MsgId                    : 5350 4F4F 4645 4400<b/>GroupStatus              : LAST_MSG_IN_GROUP"
    "<c/>MsgSeqNumber             : 777<d/>";

// What jwsumapi's line shows of a message after the object name.
std::string MessageColumns(const std::string& msgId, std::size_t length, const std::string& correlId) {
    return sumtest::Format(" %-48s%10zu  %-48s", msgId.c_str(), length, correlId.c_str());
}

// A get, a get of a message that carries a transmission-queue header (as a
// program that reads a transmission queue gets it) and a message handed to
// a consumer: the call's MsgId, length, CorrelId and group come from its
// own descriptor and options, never from the message's text or headers.
TEST(SummaryEndToEndTest, JwsumapiTakesNoFieldOfACallFromItsMessage) {
    ASSERT_EQ(DescriptorLinesText.size(), 136u);
    const zksim::Bytes text(DescriptorLinesText.begin(), DescriptorLinesText.end());
    // The header's original descriptor carries a MsgId of its own.
    zksim::Bytes transmission = zksim::MakeSampleMessage(2).Data;
    std::memcpy(transmission.data() + ZkXqh::Length + ZkMd::MsgId.Offset32, "ORIGINAL", 8);
    sumtest::ExitTracer tracer("ShowZkVersion = no\nShowParsedMsgContent = yes\n");
    {
        auto connection = tracer.Connect(5);
        zksim::Bytes od = zksim::MakeObjectDesc("APP.QUEUE");
        connection->Open(od, 0x2011, 0x0101);
        zksim::Bytes gmo = zksim::MakeGetOptions();
        zksim::Bytes md = zksim::MakeMsgDesc();
        connection->Get(0x0101, md, gmo, 1000, text);
        const zksim::Bytes transmissionDesc = zksim::MakeMsgDesc(2, "ZKXMIT  ");
        md = zksim::MakeMsgDesc();
        connection->Get(0x0101, md, gmo, 1000, transmission, {}, &transmissionDesc);
        md = zksim::MakeMsgDesc();
        zksim::Bytes buffer = text;
        zksim::CallbackCall call;
        call.Hobj = 0x0101;
        call.DataLength = static_cast<ZkInt>(text.size());
        call.BufferLength = static_cast<ZkInt>(text.size());
        zksim::Bytes context = zksim::MakeCallbackContext(call);
        connection->Callback(&md, &gmo, &buffer, context);
        connection->Close(0x0101, 0);
        connection->Disc();
        connection->End();
    }
    jwtest::TempDir bin;
    const std::string program = InstallWithReformat(bin, "jwsumapi");
    std::string trace;
    std::string report;
    ASSERT_NO_FATAL_FAILURE(SummariseTheTrace(program, tracer, &trace, &report));
    // The message's display has lines of a descriptor's.
    const std::string written = jwtest::ReadFile(trace);
    ASSERT_NE(written.find("\n|> MsgId                    : 5350 4F4F 4645 4400\n"), std::string::npos) << written;
    ASSERT_NE(written.find("\n|> MsgId                    : 4F524947 494E414C"), std::string::npos) << written;

    const std::vector<std::string> gets = CallLines(report, "ZKGET");
    ASSERT_EQ(gets.size(), 2u) << report;
    EXPECT_EQ(gets[0].substr(128), MessageColumns("(null)", text.size(), "(null)")) << gets[0];
    EXPECT_EQ(gets[1].substr(128), MessageColumns("(null)", transmission.size(), "(null)")) << gets[1];
    const std::vector<std::string> consumed = CallLines(report, "ZKCB_FU");
    ASSERT_EQ(consumed.size(), 1u) << report;
    EXPECT_EQ(consumed[0].substr(128), MessageColumns("(null)", text.size(), "(null)")) << consumed[0];
}

// A message identifier of up to 24 bytes, zero-padded, in hexadecimal.
std::string HexId(const std::string& id) {
    std::string hex;
    for (std::size_t i = 0; i < ZkMd::IdLength; ++i) {
        hex += sumtest::Format("%02X", i < id.size() ? static_cast<unsigned char>(id[i]) : 0u);
    }
    return hex;
}

// Put-message options of version 2 followed by two put-message records of
// MsgId and CorrelId, which the options locate by their offset.
zksim::Bytes PutOptionsWithRecords() {
    zksim::Bytes pmo = zksim::MakePutOptions(2);
    ZkSetInt32(pmo.data(), ZkPmo::RecsPresent, 2);
    ZkSetInt32(pmo.data(), ZkPmo::PutMsgRecFields, 0x03);  // MSG_ID / CORREL_ID
    ZkSetInt32(pmo.data(), ZkPmo::PutMsgRecOffset, static_cast<ZkInt>(pmo.size()));
    for (const char* id : {"PMR1-MSGID", "PMR1-CORREL", "PMR2-MSGID", "PMR2-CORREL"}) {
        zksim::Bytes field(ZkMd::IdLength, 0);
        std::memcpy(field.data(), id, std::strlen(id));
        pmo.insert(pmo.end(), field.begin(), field.end());
    }
    return pmo;
}

// A ZKPUT and a ZKPUT1 to a distribution list: their put-message records,
// displayed after the descriptor in the same records and under the same
// labels, give no id of the call. The line of each holds its descriptor's
// ids, from a full trace as from a summary-only one.
TEST(SummaryEndToEndTest, JwsumapiTakesAPutsIdsFromItsDescriptorNotItsPutMessageRecords) {
    jwtest::TempDir bin;
    const std::string program = InstallWithReformat(bin, "jwsumapi");
    const zksim::Bytes text = zksim::MakeText("to the list");
    const std::string recordMsgId = "\n|> MsgId                    : 504D5232 2D4D5347";  // PMR2-MSG
    for (const bool summaryOnly : {false, true}) {
        SCOPED_TRACE(summaryOnly ? "summary-only trace" : "full trace");
        sumtest::ExitTracer tracer(std::string("ShowZkVersion = no\nShowSummaryOnly = ") +
                                   (summaryOnly ? "yes" : "no") + "\n");
        {
            auto connection = tracer.Connect(5);
            zksim::Bytes md = zksim::MakeMsgDesc();
            std::memcpy(md.data() + ZkMd::MsgId.Offset32, "DESC-MSGID-OWN", 14);
            std::memcpy(md.data() + ZkMd::CorrelId.Offset32, "DESC-CORREL-OWN", 15);
            zksim::Bytes od = zksim::MakeObjectDesc("APP.QUEUE");
            zksim::Bytes buffer = text;
            connection->Open(od, 0x2010, 0x0101);
            zksim::Bytes pmo = PutOptionsWithRecords();
            connection->Put(0x0101, md, pmo, buffer);
            connection->Close(0x0101, 0);
            pmo = PutOptionsWithRecords();
            connection->Put1(od, md, pmo, buffer);
            connection->Disc();
            connection->End();
        }
        std::string trace;
        std::string report;
        ASSERT_NO_FATAL_FAILURE(SummariseTheTrace(program, tracer, &trace, &report));
        if (!summaryOnly) {
            // The before and after record of each put show the records.
            const std::string written = jwtest::ReadFile(trace);
            std::size_t shown = 0;
            for (std::size_t at = written.find(recordMsgId); at != std::string::npos;
                 at = written.find(recordMsgId, at + 1)) {
                ++shown;
            }
            ASSERT_EQ(shown, 4u) << written;
        }
        for (const char* verb : {"ZKPUT", "ZKPUT1"}) {
            SCOPED_TRACE(verb);
            const std::vector<std::string> puts = CallLines(report, verb);
            ASSERT_EQ(puts.size(), 1u) << report;
            // A summary-only line is the exit's own: its CorrelId after two
            // blanks.
            const std::string columns =
                summaryOnly ? " " + HexId("DESC-MSGID-OWN") + sumtest::Format("%10zu", text.size()) + "  " +
                                  HexId("DESC-CORREL-OWN")
                            : MessageColumns(HexId("DESC-MSGID-OWN"), text.size(), HexId("DESC-CORREL-OWN"));
            EXPECT_EQ(puts[0].substr(128), columns) << puts[0];
        }
    }
}

// A flow whose message data after its own headers is a transmission-queue
// header and its descriptor (a message bound for another queue manager):
// the flow's queue, queue manager and ids come from its own transmission
// header and descriptor at the head of the message, never from the data
// after them. A reply of a client channel (for a handle that no open in
// the trace names: its queue is unknown), and a message of a sender
// channel handed to its message exit.
TEST(SummaryEndToEndTest, JwsumchlTakesAFlowsFieldsFromTheHeadOfItsMessageOnly) {
    jwtest::TempDir dir;
    zksim::ExitStanza stanza;
    stanza.Name = "ChannelTrace";
    stanza.Function = "jwEntry";
    stanza.Module = jwtest::BinaryDir() + "/exits/chl_" + JW_TEST_CHL_VARIANT + "/libjwchltrc.so";
    stanza.Data = dir.Path();
    zksim::ExitLibrary exit;
    std::string error;
    ASSERT_TRUE(exit.Load(stanza, &error)) << error;

    const zkchl::FlowBuilder peer;
    const zkchl::Bytes userData = zkchl::Join({peer.XmitQueueHeader("DATA.QUEUE", "DATA.QMGR"),
                                               peer.MsgDesc(1, "ZKSTR   ", "ORIGINAL", "DATA.CORREL"),
                                               zkchl::Text("message text")});
    struct Case {
        const char* Label;
        ZkInt ChannelType;
        ZkInt ExitId;
        ZkInt ExitReason;
        zkchl::Bytes Flow;
        std::string Tail;  // the line from the queue's column on
    };
    const Case cases[] = {
        {"client channel: a get's reply", ZKCHT_CLNTCONN, ZKXT_CHANNEL_RCV_EXIT, ZKXR_XMIT,
         zkchl::ClientFlow(peer, ZKSEG_GET + ZKSEG_REPLY, 0, 0, 7,
                           zkchl::Join({peer.MsgDesc(2, "ZKXMIT  ", "REPLY"), peer.GetOptions(4),
                                        peer.Word(static_cast<ZkInt>(userData.size())), userData})),
         sumtest::Format("   %-20s %-12s %s -", "(unknown)", "-", HexId("REPLY").c_str())},
        {"sender channel: a message", ZKCHT_SENDER, ZKXT_CHANNEL_MSG_EXIT, ZKXR_MSG,
         zkchl::Join({peer.XmitQueueHeader("REMOTE.QUEUE", "QM2"), peer.MsgDesc(1, "ZKXMIT  ", "OWN", "OWN.CORREL"),
                      userData}),
         sumtest::Format("   %-20s %-12s %s %s", "REMOTE.QUEUE", "QM2", HexId("OWN").c_str(),
                         HexId("OWN.CORREL").c_str())},
    };
    jwtest::TempDir bin;
    const std::string program = InstallWithReformat(bin, "jwsumchl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        // Each channel's trace in a directory of its own.
        const std::string data = dir.File(std::to_string(&c - cases));
        ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
        jwtest::WriteFile(data + "/jw.def", "ShowZkVersion = no\n");
        zkchl::ChannelSetup setup;
        setup.Type = c.ChannelType;
        zkchl::Bytes definition = zkchl::MakeChannelDefinition(setup);
        {
            zkchl::ExitInstance instance(exit.EntryAs<ZkChannelExitFn>(), c.ExitId, &definition, data);
            ASSERT_EQ(instance.Init(), ZKXCC_OK);
            instance.Flow(c.ExitReason, c.Flow);
            instance.Term();
        }
        std::vector<std::string> traces;
        for (const std::string& name : jwtest::ListDir(data)) {
            if (name.find("_channel_") != std::string::npos) {
                traces.push_back(data + "/" + name);
            }
        }
        ASSERT_EQ(traces.size(), 1u);
        // The trace shows the data's header and descriptor as such.
        ASSERT_NE(jwtest::ReadFile(traces[0]).find("RemoteQName              : DATA.QUEUE"), std::string::npos);
        const std::string output = data + "/flows.out";
        sumtest::RunResult run = sumtest::RunProgram({program, traces[0], "-o", output});
        ASSERT_EQ(run.Status, 0) << run.Output;
        const std::vector<std::string> flows = FlowLines(jwtest::ReadFile(output));
        ASSERT_EQ(flows.size(), 1u) << jwtest::ReadFile(output);
        EXPECT_EQ(flows[0].substr(90), c.Tail) << flows[0];
    }
}

}  // namespace

namespace {

// The traces that the channel exit writes with the settings given into a
// directory of dir of the name given: the channel host's every scenario,
// two messages each, and a sender channel's two dead letters (a
// transmission-queue header, its descriptor of Format ZKDEAD, the
// dead-letter header and text) through its message exit; their paths, in
// name order.
std::vector<std::string> WriteEveryChannelTrace(const jwtest::TempDir& dir, const std::string& name,
                                                const std::string& settings) {
    const std::string data = dir.File(name);
    EXPECT_EQ(mkdir(data.c_str(), 0700), 0);
    jwtest::WriteFile(data + "/jw.def", "ShowZkVersion = no\n" + settings);
    const std::string module = jwtest::BinaryDir() + "/exits/chl_" + JW_TEST_CHL_VARIANT + "/libjwchltrc.so";
    jwtest::WriteFile(data + ".ini", sumtest::Lines({"ChannelExit:", "   Name=ChannelTrace", "   Function=jwEntry",
                                                     "   Module=" + module, "   Data=" + data}));
    sumtest::RunResult host = sumtest::RunProgram(
        {jwtest::BinaryDir() + "/tools/zksim/zkchl", "-f", data + ".ini", "-s", "all", "-n", "2"});
    EXPECT_EQ(host.Status, 0) << host.Output;

    zksim::ExitStanza stanza;
    stanza.Name = "ChannelTrace";
    stanza.Function = "jwEntry";
    stanza.Module = module;
    stanza.Data = data;
    zksim::ExitLibrary exit;
    std::string error;
    EXPECT_TRUE(exit.Load(stanza, &error)) << error;
    zkchl::ChannelSetup setup;
    setup.Name = "QM1.TO.DLQ";
    setup.Type = ZKCHT_SENDER;
    setup.QMgrName = "QM1";
    zkchl::Bytes definition = zkchl::MakeChannelDefinition(setup);
    {
        zkchl::ExitInstance message(exit.EntryAs<ZkChannelExitFn>(), ZKXT_CHANNEL_MSG_EXIT, &definition, data);
        EXPECT_EQ(message.Init(), ZKXCC_OK);
        const zkchl::FlowBuilder peer;
        for (int i = 1; i <= 2; ++i) {
            message.Flow(ZKXR_MSG, zkchl::Join({peer.XmitQueueHeader("SAMPLE.QUEUE", "QM2"),
                                                peer.MsgDesc(1, "ZKDEAD  ", "DEAD " + std::to_string(i)),
                                                zksim::MakeSampleMessage(3).Data}));
        }
        message.Term();
    }
    std::vector<std::string> traces;
    for (const std::string& file : jwtest::ListDir(data)) {
        if (file.find("_channel_") != std::string::npos) {
            traces.push_back(data + "/" + file);
        }
    }
    std::sort(traces.begin(), traces.end());
    return traces;
}

}  // namespace

// The same flows traced whole and with ShowMaxLenChannel = 0, which keeps
// every byte of message data out of the trace: the exit shows the piece it
// dumps from its whole bytes all the same, and jwsumchl lists the flows
// alike. With a limit of 0 the exit's walk stops after a flow's first
// piece: a client channel's flows show their descriptor, and list their
// ids as a whole trace does; a message exit's flows show their
// transmission-queue header (queue and queue manager) but not the
// descriptor after it; a sender's send exit flows begin with the message
// segment header, which shows none of them. An id that a flow does not
// show is "-", as one of zero bytes is.
TEST(SummaryEndToEndTest, JwsumchlListsTheSameFlowsWhateverTheChannelLimit) {
    jwtest::TempDir dir;
    const std::vector<std::string> whole = WriteEveryChannelTrace(dir, "whole", "");
    const std::vector<std::string> cut = WriteEveryChannelTrace(dir, "cut", "ShowMaxLenChannel = 0\n");
    ASSERT_EQ(whole.size(), 4u);
    ASSERT_EQ(cut.size(), whole.size());
    jwtest::TempDir bin;
    const std::string program = InstallWithReformat(bin, "jwsumchl");
    for (std::size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE(cut[i]);
        // The columns compared: the whole line, or those up to the ids.
        const std::size_t compared =
            cut[i].find("/jw_client_channel_") != std::string::npos ? std::string::npos : 127 - 39;
        std::vector<std::string> flows[2];
        for (int limited = 0; limited < 2; ++limited) {
            const std::string output = dir.File("flows.out");
            sumtest::RunResult run = sumtest::RunProgram({program, limited ? cut[i] : whole[i], "-o", output});
            ASSERT_EQ(run.Status, 0) << run.Output;
            for (const std::string& line : FlowLines(jwtest::ReadFile(output))) {
                // Each line but a middle or last segment's ends with the
                // two ids, "-" for an id that is not shown.
                const std::string segmentation = line.substr(62, 10);
                if (segmentation != "middle    " && segmentation != "last      ") {
                    EXPECT_TRUE(line.size() > 176 && line[127] != ' ' && line[176] != ' ') << line;
                }
                if (line.compare(39, 17, "CHANNEL_SEND_EXIT") != 0) {
                    flows[limited].push_back(line.substr(39, compared));
                }
            }
        }
        EXPECT_FALSE(flows[0].empty());
        EXPECT_EQ(flows[1], flows[0]);
    }
}

// ---- columns, sequence numbers and the head note ---------------------------------------------

// Where a title of the report's column header begins and ends.
struct Title {
    std::size_t Start;
    std::size_t End;  // its last column
};

Title TitleOf(const std::string& header, const std::string& title) {
    const std::size_t start = header.find(" " + title) + 1;
    return {start, start + title.size() - 1};
}

// The text's words (runs without a blank) from a column on: their first
// and last columns.
std::vector<Title> WordsFrom(const std::string& line, std::size_t column) {
    std::vector<Title> words;
    for (std::size_t at = line.find_first_not_of(' ', column); at != std::string::npos;) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        words.push_back({at, end - 1});
        at = line.find_first_not_of(' ', end);
    }
    return words;
}

// A group of three messages with sequence numbers of ten digits and of
// INT_MIN, each with a zero MsgId and CorrelId; a get that fails; XA calls
// whose values take 5 and more characters, and the 11-character names
// with values of three. Both reports show every value whole, parted from
// the next by a blank and, where it fits its columns, ending under its
// title (left-aligned texts beginning under it); a zero MsgId or CorrelId
// as "(null)" in both.
TEST(SummaryEndToEndTest, JwsumapiShowsEveryValueWholeUnderItsTitle) {
    jwtest::TempDir bin;
    const std::string program = InstallWithReformat(bin, "jwsumapi");
    const ZkInt intMin = -2147483647 - 1;
    for (const char* summaryOnly : {"no", "yes"}) {
        SCOPED_TRACE(summaryOnly);
        sumtest::ExitTracer tracer(std::string("ShowZkVersion = no\nShowXaCalls = yes\nShowSummaryOnly = ") +
                                   summaryOnly + "\n");
        {
            auto connection = tracer.Connect(5);
            zksim::Bytes od = zksim::MakeObjectDesc("APP.QUEUE");
            connection->Open(od, 0x2011, 0x0101);
            zksim::Bytes pmo = zksim::MakePutOptions();
            zksim::Bytes text = zksim::MakeText("part");
            for (const auto& [sequence, last] : {std::make_pair(1234567890, false), std::make_pair(2147483647, false),
                                                 std::make_pair(intMin, true)}) {
                zksim::Bytes md = GroupMessage(sequence, last);
                connection->Put(0x0101, md, pmo, text);
            }
            zksim::Bytes md = zksim::MakeMsgDesc();
            zksim::Bytes gmo = zksim::MakeGetOptions();
            connection->Get(0x0101, md, gmo, 100, {}, zksim::Result{ZKCC_FAILED, 2033});
            connection->Close(0x0101, 0);
            zksim::Bytes xid = zksim::MakeXid(1, "gtrid", "bqual");
            connection->XaOpenClose(ZKXF_XAOPEN, "info", 1, 0, -2033);
            connection->XaUow(ZKXF_XASTART, xid, 1, 0, intMin);
            connection->XaUow(ZKXF_XAROLLBACK, xid, 1, 0, -10);
            connection->XaComplete(1, 1, 0, -99);
            connection->XaUow(ZKXF_XACOMMIT, xid, 1, 0, 0);
            connection->Disc();
            connection->End();
        }
        std::string trace;
        std::string report;
        ASSERT_NO_FATAL_FAILURE(SummariseTheTrace(program, tracer, &trace, &report));
        const std::vector<std::string> headers = sumtest::LinesStartingWith(report, "               Time ");
        ASSERT_EQ(headers.size(), 1u) << report;
        const std::string& header = headers[0];
        const Title compCode = TitleOf(header, "CC");
        const Title reason = TitleOf(header, "Reason");
        const Title seconds = TitleOf(header, "Time(sec)");
        const Title object = TitleOf(header, "ObjectName");
        const Title msgId = TitleOf(header, "MsgId");
        const Title length = TitleOf(header, "MsgLen");
        const Title correlId = TitleOf(header, "CorrelId");

        const bool full = std::string(summaryOnly) == "no";
        struct Expected {
            const char* verb;
            std::string compCode;
            std::string reason;
        };
        const Expected calls[] = {
            {"xa_open", full ? "2" : "-2033", "-2033"},
            {"xa_start", full ? "2" : "-2147483648", "-2147483648"},
            {"xa_rollback", full ? "2" : "-10", "-10"},
            {"xa_complete", full ? "2" : "-99", "-99"},
            {"xa_commit", "0", "0"},
            {"ZKGET", "2", "2033"},
        };
        for (const Expected& call : calls) {
            const std::vector<std::string> lines = CallLines(report, call.verb);
            ASSERT_EQ(lines.size(), 1u) << call.verb << "\n" << report;
            const std::string& line = lines[0];
            // The name's 11 columns, then the values, each a word.
            const std::vector<Title> words = WordsFrom(line, 44 + 11);
            if (words.size() < 3) {
                ADD_FAILURE() << "values run together: " << line;
                continue;
            }
            EXPECT_EQ(line.substr(words[0].Start, words[0].End - words[0].Start + 1), call.compCode) << line;
            EXPECT_EQ(line.substr(words[1].Start, words[1].End - words[1].Start + 1), call.reason) << line;
            if (call.compCode.size() <= 2 && call.reason.size() <= 6) {
                EXPECT_EQ(words[0].End, compCode.End) << line;
                EXPECT_EQ(words[1].End, reason.End) << line;
                EXPECT_EQ(words[2].End, seconds.End) << line;
            }
        }
        const std::vector<std::string> gets = CallLines(report, "ZKGET");
        ASSERT_EQ(gets.size(), 1u);
        EXPECT_EQ(gets[0].substr(object.Start, 10), "APP.QUEUE ") << gets[0];

        const std::vector<std::string> puts = CallLines(report, "ZKPUT");
        ASSERT_EQ(puts.size(), 3u) << report;
        const char* const ends[] = {" 1234567890", " 2147483647", " -2147483648 (End of group)"};
        for (std::size_t i = 0; i < puts.size(); ++i) {
            const std::string& line = puts[i];
            EXPECT_EQ(line.substr(object.Start, 10), "APP.QUEUE ") << line;
            EXPECT_EQ(line.substr(msgId.Start - 1, 8), " (null) ") << line;
            const std::vector<Title> words = WordsFrom(line, msgId.Start + 6);
            if (words.size() < 3) {
                ADD_FAILURE() << "values run together: " << line;
                continue;
            }
            EXPECT_EQ(words[0].End, length.End) << line;
            EXPECT_EQ(line.substr(correlId.Start - 1, 8), " (null) ") << line;
            EXPECT_TRUE(jwtest::EndsWith(line, ends[i])) << line;
        }
    }
}

// The head's note that a trace gave no call line stands under a trace read
// whole that has a call summary (one written with ShowPerformanceOnly),
// and not under one that the reformat utility stopped early on at a dump
// it could not read (before any call line, its call summary after it), nor
// under the short trace of a program that the exit does not trace, which
// has no call summary.
TEST(SummaryEndToEndTest, TheHeadNoteStandsOnlyUnderATraceReadWholeWithACallSummary) {
    jwtest::TempDir bin;
    const std::string program = InstallWithReformat(bin, "jwsumapi");
    jwtest::TempDir dir;
    std::vector<std::string> traces;
    sumtest::ExitTracer performanceOnly("ShowZkVersion = no\nShowPerformanceOnly = yes\n");
    TraceOfPuts(performanceOnly, 2);
    traces.push_back(performanceOnly.TraceFiles().at(0));
    for (const char* summaryOnly : {"no", "yes"}) {
        sumtest::ExitTracer excluded(std::string("ExcludeProcess = SAMPLE*\nShowSummaryOnly = ") + summaryOnly + "\n");
        excluded.OpenAndCloseQueue(5);
        ASSERT_EQ(excluded.TraceFiles().size(), 1u);
        const std::string text = jwtest::ReadFile(excluded.TraceFiles()[0]);
        ASSERT_TRUE(jwtest::Contains(text, "is not in target process name list.")) << text;
        traces.push_back(dir.File(std::string("excluded-") + summaryOnly + ".txt"));
        jwtest::WriteFile(traces.back(), text);
    }
    // A profile, a record whose dump states no bytes, and a call summary.
    const std::string record = sumtest::Lines({"-", "|--- Seq # : 1 ---", "[2026/01/02 03:04:05.000001]"});
    const std::string damaged =
        sumtest::Profile(Width + "-bit", "no") + record +
        sumtest::Lines({"<ZKPUT", "(BEFORE", "MD:(364=x16C bytes)", "00000000:4D442020", "-", "|" + std::string(96, '-'),
                        "|Call summary - [2026/01/02 03:04:06.000001]", "|  ZKPUT       1 0 0 0 1"});
    std::string changed;
    std::size_t line = 0;
    traces.push_back(dir.File("damaged.txt"));
    jwtest::WriteFile(traces.back(), jwtest::WithStatedLength(damaged, "MD:(", 0, "0", &changed, &line));
    std::string list;
    for (const std::string& trace : traces) {
        list += trace + "\n";
    }
    jwtest::WriteFile(dir.File("traces.lst"), list);
    const std::string output = dir.File("report.out");
    const sumtest::RunResult run = sumtest::RunProgram({program, dir.File("traces.lst"), "-o", output});
    EXPECT_EQ(run.Status, 1) << run.Output;  // the damaged trace was read in part
    EXPECT_TRUE(jwtest::Contains(run.Output, "Line " + std::to_string(line) + ", Data \"" + changed + "\")\n"))
        << run.Output;
    const std::string report = jwtest::ReadFile(output);
    const std::string note =
        "     (this trace holds no call lines; the calls it counted are in its own call summary)\n";
    EXPECT_TRUE(jwtest::Contains(report, "|\n   1 " + traces[0] + "\n" + note + "   2 " + traces[1] + "\n   3 " +
                                             traces[2] + "\n   4 " + traces[3] + "\n\n"))
        << report;
}
