// jwsumapi: the command line, the input and list files, the profile checks,
// summary-only traces read by column (written by the API exit in the test,
// and a hand-written one of the Windows build), full traces read label by
// label from the reformat utility's output (a stand-in that hands back a
// hand-written reformatted text), the per-call lines, the sort, the work
// files and the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "SummaryTestSupport.h"
#include "aextSummaryCommon.h"
#include "aextSummaryReport.h"
#include "zksim_v7.h"

namespace {

using jwtest::ReadFile;
using jwtest::WriteFile;
using sumtest::Lines;
using sumtest::Parsed;

using sumtest::CorrelIdHex;
using sumtest::Format;
using sumtest::IdentifierValue;
using sumtest::MsgIdHex;

// ---- hand-written reformatted traces ---------------------------------------------------------
// The records of the API exit as the reformat utility keeps them, with the
// parsed display lines it adds.



std::string SeqLine(unsigned sequence) {
    return "|--- Seq # : " + std::to_string(sequence) + " ---------------------------------------";
}

std::string Before(unsigned sequence, const std::string& time, const std::string& verb,
                   std::initializer_list<std::string> lines = {}) {
    return Lines({"-", SeqLine(sequence), "[2026/01/02 03:04:" + time + "]", "<" + verb, "(BEFORE"}) + Lines(lines);
}

// Seconds as the exit shows a process time: "%5lld.%06lld".
std::string ProcessTimeLine(const std::string& seconds) {
    return Format("| API process time:%12s second", seconds.c_str());
}

std::string After(const std::string& time, const std::string& verb, int compCode, int reason,
                  const std::string& reasonName, const std::string& seconds,
                  std::initializer_list<std::string> lines = {}) {
    std::string text = Lines({"-", "[2026/01/02 03:04:" + time + "]", "<" + verb, "(AFTER",
                              "CompCode:" + std::to_string(compCode), "Reason:" + std::to_string(reason)});
    if (reason != 0) {
        text += "| Reason:" + reasonName + "\n";
    }
    return text + ProcessTimeLine(seconds) + "\n" + Lines(lines);
}

// An XA call's after record: its result line, the name line of a result
// other than 0, the process time.
std::string XaAfter(const std::string& time, const std::string& verb, const std::string& resultLine,
                    const std::string& seconds, const std::string& nameLine = "") {
    return Lines({"-", "[2026/01/02 03:04:" + time + "]", "<" + verb, "(AFTER", resultLine}) +
           (nameLine.empty() ? "" : nameLine + "\n") + ProcessTimeLine(seconds) + "\n";
}

// What the reformat utility writes before the trace's own lines.
std::string ReformatHead() {
    return Lines({"|" + std::string(96, '-'), "|", "|   Corvane ZK API Exit (Fieldkit TZ4K)",
                  "|   Reformat Trace Utility (64-bit version) Version 3.52", "|", "|" + std::string(96, '-')});
}

std::string InitRecord() {
    return Lines({"-", "[2026/01/02 03:04:00.000001]", "<INIT", "(CONNECTION"});
}

std::string TermRecord() {
    return Lines({"-", "[2026/01/02 03:04:59.000001]", "<TERM", "(CONNECTION", "-", "|" + std::string(96, '-'),
                  "|Call summary - [2026/01/02 03:04:59.000002]"});
}

// ---- expected per-call lines ----------------------------------------------------------------

std::string CallLine(unsigned trace, const std::string& sequence, const std::string& time, const std::string& verb,
                     const std::string& compCode, const std::string& reason, const std::string& seconds,
                     const std::string& object) {
    return Format("%4u %8s %s  %-11s %2s %6s %12s  %-48s", trace, sequence.c_str(),
                  ("[2026/01/02 03:04:" + time + "]").c_str(), verb.c_str(), compCode.c_str(), reason.c_str(),
                  seconds.c_str(), object.c_str());
}

std::string MessageColumns(const std::string& msgId, const std::string& length, const std::string& correlId) {
    return Format(" %-48s%10s  %-48s", msgId.c_str(), length.c_str(), correlId.c_str());
}

std::string VerbRow(const std::string& verb, unsigned success, unsigned info, unsigned warning, unsigned fail,
                    const std::string& times = "") {
    return Format("|  %-11s %8u %8u %8u %8u %8u", verb.c_str(), success, info, warning, fail,
                  success + info + warning + fail) +
           times;
}

// ---- running the program ---------------------------------------------------------------------

constexpr const char* ColumnHeader =
    "               Time                         API         CC Reason    Time(sec)  ObjectName"
    "                                       MsgId                                               MsgLen  CorrelId";

// A directory holding the program path that a run is given and, beside
// it, the stand-in reformat utility.
class SummaryApiTest : public ::testing::Test {
protected:
    std::string Program() const { return dir_.File("jwsumapi"); }

    sumtest::RunResult Run(const std::vector<std::string>& arguments) {
        std::vector<std::string> all = {Program()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return sumtest::RunMain(SummaryApiMain, all);
    }

    // A full trace whose reformatted text the stand-in hands back.
    std::string FullTrace(const std::string& name, const std::string& reformatted) {
        const std::string path = dir_.File(name);
        WriteFile(path, sumtest::Profile("64-bit", "no") + Lines({"-", "[2026/01/02 03:04:00.000001]", "<INIT"}));
        WriteFile(path + ".reformatted", reformatted);
        return path;
    }

    // The sorted per-call lines of a report: from the column header to the
    // statistics.
    static std::vector<std::string> CallLines(const std::string& report) {
        std::vector<std::string> lines = jwtest::SplitLines(report);
        std::vector<std::string> calls;
        bool inCalls = false;
        for (const std::string& line : lines) {
            if (line == ColumnHeader) {
                inCalls = true;
            } else if (inCalls && line.empty()) {
                break;
            } else if (inCalls) {
                calls.push_back(line);
            }
        }
        return calls;
    }

    void SetUp() override { sumtest::InstallReformatStandIn(dir_.Path()); }

    jwtest::TempDir dir_;
};

TEST_F(SummaryApiTest, WithoutArgumentsShowsTheHelpText) {
    sumtest::RunResult result = Run({});
    EXPECT_EQ(result.Status, -1);
    EXPECT_EQ(result.Output, "\n*** Summary Data Generation Utility (API exit) (" +
                                 std::to_string(sizeof(void*) * 8) + "-bit version)  Version 2.52 ***\n\n" +
                                 "\n   Syntax : " + Program() + "  input_file  [-o output_file]\n\n");
}

TEST(SummaryOutputNameTest, CutsTheInputAtItsLastDotOrTakesTheOption) {
    struct Case {
        std::vector<std::string> arguments;
        const char* output;
    };
    const Case cases[] = {
        {{"p", "trace.txt"}, "trace_sumutil.txt"},
        {{"p", "trace"}, "trace_sumutil.txt"},
        {{"p", "a.b.c"}, "a.b_sumutil.txt"},
        // The last dot wherever it stands, also in a directory part; a dot
        // that begins the name is no extension.
        {{"p", "/tmp/my.dir/trace"}, "/tmp/my_sumutil.txt"},
        {{"p", ".trace"}, ".trace_sumutil.txt"},
        {{"p", "./trace"}, "./trace_sumutil.txt"},
        // The argument after the last "-o" after the first argument.
        {{"p", "trace.txt", "-o", "one.txt", "x", "-o", "two.txt"}, "two.txt"},
        {{"p", "-o", "trace.txt"}, "-o_sumutil.txt"},
        {{"p", "trace.txt", "-o"}, "trace_sumutil.txt"},
    };
    for (const Case& c : cases) {
        jwtest::MainArguments argv(c.arguments);
        char output[SummaryPathSize];
        ASSERT_EQ(SetOutputName(output, sizeof output, argv.Count(), argv.Values()), 0);
        EXPECT_STREQ(output, c.output) << c.arguments[1];
    }
}

// A name that does not fit is refused, and its start is left for the
// message that names it, never an unset buffer.
TEST(SummaryOutputNameTest, ANameTooLongLeavesItsStartForTheMessage) {
    std::string program = "p";
    std::string input = "trace.txt";
    std::string option = "-o";
    std::string longName(SummaryPathSize + 100, 'n');
    // The name after "-o", and an input name whose default output is too long.
    const std::vector<std::vector<char*>> cases = {
        {program.data(), input.data(), option.data(), longName.data()},
        {program.data(), longName.data()},
    };
    for (std::vector<char*> argv : cases) {
        char output[SummaryPathSize];
        std::memset(output, 'x', sizeof output);
        EXPECT_EQ(SetOutputName(output, sizeof output, static_cast<int>(argv.size()), argv.data()), -1);
        EXPECT_EQ(std::string(output), longName.substr(0, SummaryPathSize - 1));
    }
}

// ---- full traces ---------------------------------------------------------------------------------

TEST_F(SummaryApiTest, ReadsAReformattedTraceLabelByLabel) {
    const std::string reformatted =
        ReformatHead() + sumtest::Profile("64-bit", "no") + InitRecord() +
        Before(1, "05.000100", "ZKCONNX", {"QMgrName:QM1"}) + After("05.000110", "ZKCONNX", 0, 0, "", "0.000010") +
        Before(2, "05.000200", "ZKOPEN", {"| ObjectName:APP.QUEUE", Parsed("ObjectName", "APP.QUEUE")}) +
        After("05.000210", "ZKOPEN", 0, 0, "", "0.000020", {"| ObjectName:APP.QUEUE", "Hobj:0x00000101"}) +
        // The first message of a group: MsgId and CorrelId from the after
        // record, the length from the before record.
        Before(3, "05.000300", "ZKPUT",
               {"| ObjectName:APP.QUEUE", Parsed("MsgId", "(null)"), Parsed("CorrelId", "(null)"),
                Parsed("MsgSeqNumber", "1"), Parsed("MsgFlags", "MSG_IN_GROUP"), "BufferLength:11"}) +
        After("05.000330", "ZKPUT", 0, 0, "", "0.000030",
              {Parsed("MsgId", IdentifierValue(MsgIdHex)), Parsed("CorrelId", "(null)"),
               Parsed("MsgSeqNumber", "1"), Parsed("MsgFlags", "MSG_IN_GROUP")}) +
        Before(4, "05.000400", "ZKPUT", {"| ObjectName:APP.QUEUE", "BufferLength:7"}) +
        After("05.000440", "ZKPUT", 0, 0, "", "0.000040",
              {Parsed("MsgId", IdentifierValue(MsgIdHex)), Parsed("CorrelId", IdentifierValue(CorrelIdHex)),
               Parsed("MsgSeqNumber", "2"), Parsed("MsgFlags", "MSG_IN_GROUP / LAST_MSG_IN_GROUP")}) +
        // A failed get: no message columns, the reason with its name.
        Before(5, "05.000500", "ZKGET", {"| ObjectName:APP.QUEUE", "BufferLength:1024"}) +
        After("05.000550", "ZKGET", 2, 2033, "ZKRC_NO_MSG_AVAILABLE", "0.000050",
              {Parsed("MsgId", "(null)"), "DataLength:0"}) +
        // The data conversion's record between the get's two records.
        Before(6, "05.000600", "ZKGET", {"| ObjectName:APP.QUEUE", "BufferLength:1024"}) +
        Lines({"-", "[2026/01/02 03:04:05.000605]", "<DATA_CONV_ON_GET", "(BEFORE", "DataLength:999"}) +
        After("05.000660", "ZKGET", 0, 0, "", "0.000060",
              {Parsed("MsgId", IdentifierValue(MsgIdHex)), Parsed("CorrelId", IdentifierValue(CorrelIdHex)),
               Parsed("MsgSeqNumber", "2"), Parsed("MsgFlags", "MSG_IN_GROUP / LAST_MSG_IN_GROUP"),
               Parsed("GroupStatus", "LAST_MSG_IN_GROUP"), "DataLength:7"}) +
        // No object name: the real name stands in.
        Before(7, "05.000700", "ZKPUT1", {"| ObjectName:", "BufferLength:5"}) +
        After("05.000770", "ZKPUT1", 1, 2104, "ZKRC_UNKNOWN_REPORT_OPTION", "0.000070",
              {"| (real name):APP.REAL", Parsed("MsgId", IdentifierValue(MsgIdHex)), Parsed("CorrelId", "(null)")}) +
        Before(8, "05.000800", "xa_commit") + XaAfter("05.000880", "xa_commit", "XA return value:0", "0.000080") +
        Before(9, "05.000900", "xa_rollback") +
        XaAfter("05.000990", "xa_rollback", "XA return value:-3", "0.000090", "| XA return value:XAER_RMERR") +
        Before(10, "05.001000", "xa_recover") +
        XaAfter("05.001100", "xa_recover", "Total number of XIDs:2", "0.000100") +
        // The last call of the trace: no record follows it.
        Before(11, "05.001200", "ZKDISC") + After("05.001210", "ZKDISC", 0, 0, "", "0.000110", {"Hconn:0xFFFFFFFF"});
    const std::string trace = FullTrace("full.txt", reformatted);

    sumtest::RunResult result = Run({trace});
    ASSERT_EQ(result.Status, 0) << result.Output;
    EXPECT_NE(result.Output.find("reformatting " + trace + "\n"), std::string::npos) << result.Output;
    const std::string report = ReadFile(dir_.File("full_sumutil.txt"));

    const std::vector<std::string> expected = {
        CallLine(1, "1", "05.000110", "ZKCONNX", "0", "0", "0.000010", ""),
        CallLine(1, "2", "05.000210", "ZKOPEN", "0", "0", "0.000020", "APP.QUEUE"),
        CallLine(1, "3", "05.000330", "ZKPUT", "0", "0", "0.000030", "APP.QUEUE") +
            MessageColumns(MsgIdHex, "11", "(null)") + "       1",
        CallLine(1, "4", "05.000440", "ZKPUT", "0", "0", "0.000040", "APP.QUEUE") +
            MessageColumns(MsgIdHex, "7", CorrelIdHex) + "       2 (End of group)",
        CallLine(1, "5", "05.000550", "ZKGET", "2", "2033", "0.000050", "APP.QUEUE") +
            " (2033 = ZKRC_NO_MSG_AVAILABLE)",
        CallLine(1, "6", "05.000660", "ZKGET", "0", "0", "0.000060", "APP.QUEUE") +
            MessageColumns(MsgIdHex, "7", CorrelIdHex) + "       2 (End of group)",
        CallLine(1, "7", "05.000770", "ZKPUT1", "1", "2104", "0.000070", "APP.REAL") +
            MessageColumns(MsgIdHex, "5", "(null)") + " (2104 = ZKRC_UNKNOWN_REPORT_OPTION)",
        CallLine(1, "8", "05.000880", "xa_commit", "0", "0", "0.000080", ""),
        CallLine(1, "9", "05.000990", "xa_rollback", "2", "-3", "0.000090", ""),
        CallLine(1, "10", "05.001100", "xa_recover", "0", "0", "0.000100", ""),
        CallLine(1, "11", "05.001210", "ZKDISC", "0", "0", "0.000110", ""),
    };
    EXPECT_EQ(CallLines(report), expected);

    // The statistics: the failed get is info, the put1 with its reason a
    // warning, the failed xa_rollback a fail, the xa_recover a success.
    for (const std::string& row :
         {VerbRow("ZKGET", 1, 1, 0, 0, "     0.000055     0.000050     0.000060"),
          VerbRow("ZKPUT1", 0, 0, 1, 0, "     0.000070     0.000070     0.000070"), VerbRow("xa_commit", 1, 0, 0, 0),
          VerbRow("xa_rollback", 0, 0, 0, 1), VerbRow("xa_recover", 1, 0, 0, 0), VerbRow("Total", 8, 1, 1, 1)}) {
        EXPECT_NE(report.find("\n" + row), std::string::npos) << row << "\n" << report;
    }
}

// The queue manager calls ax_reg and ax_unreg inside an application's
// call: their records come between the put's before and after records.
// Each call is read once, the put whole: its number, object and length
// from its before record, the rest from its after record.
TEST_F(SummaryApiTest, ReadsCallsMadeInsideAnotherOnceAndTheOuterOneWhole) {
    const std::string reformatted =
        ReformatHead() + sumtest::Profile("64-bit", "no") + InitRecord() +
        Before(1, "05.000100", "ZKPUT", {"| ObjectName:APP.QUEUE", "BufferLength:11"}) +
        Before(2, "05.000110", "ax_reg", {"rmid:1"}) +
        XaAfter("05.000120", "ax_reg", "XA return value:2", "0.000010", "| XA return value:TM_JOIN") +
        Before(3, "05.000130", "ax_unreg", {"rmid:1"}) +
        XaAfter("05.000140", "ax_unreg", "XA return value:0", "0.000010") +
        After("05.000150", "ZKPUT", 0, 0, "", "0.000050",
              {Parsed("MsgId", IdentifierValue(MsgIdHex)), Parsed("CorrelId", "(null)")}) +
        Before(4, "05.000200", "ZKCLOSE", {"| ObjectName:APP.QUEUE"}) +
        After("05.000210", "ZKCLOSE", 0, 0, "", "0.000010") + TermRecord();
    const std::string trace = FullTrace("inside.txt", reformatted);
    ASSERT_EQ(Run({trace}).Status, 0);
    const std::string report = ReadFile(dir_.File("inside_sumutil.txt"));
    EXPECT_EQ(CallLines(report), (std::vector<std::string>{
                                     CallLine(1, "2", "05.000120", "ax_reg", "2", "2", "0.000010", ""),
                                     CallLine(1, "3", "05.000140", "ax_unreg", "0", "0", "0.000010", ""),
                                     CallLine(1, "1", "05.000150", "ZKPUT", "0", "0", "0.000050", "APP.QUEUE") +
                                         MessageColumns(MsgIdHex, "11", "(null)"),
                                     CallLine(1, "4", "05.000210", "ZKCLOSE", "0", "0", "0.000010", "APP.QUEUE"),
                                 }));
    for (const std::string& row :
         {VerbRow("ZKPUT", 1, 0, 0, 0, "     0.000050     0.000050     0.000050"),
          VerbRow("ax_reg", 1, 0, 0, 0, "     0.000010     0.000010     0.000010"), VerbRow("Total", 4, 0, 0, 0)}) {
        EXPECT_NE(report.find("\n" + row), std::string::npos) << row << "\n" << report;
    }
}

// Every title of a table's header after the first (the name's, written
// from the left) ends in the column where the dashes below it end, and so
// the values of its column.
void ExpectTitlesEndWithTheirColumns(const std::string& title, const std::string& rule) {
    std::size_t columns = 0;
    for (std::size_t start = rule.find('-'); start != std::string::npos;) {
        const std::size_t end = std::min(rule.find_first_of(" \n", start), rule.size());
        if (columns++ > 0) {
            EXPECT_TRUE(end <= title.size() && title[end - 1] != ' ' && (end == title.size() || title[end] == ' '))
                << "the title of column " << columns << " does not end in column " << end << ":\n"
                << title << "\n"
                << rule;
        }
        start = rule.find('-', end);
    }
    EXPECT_GT(columns, 6u) << rule;
}

TEST_F(SummaryApiTest, WritesTheWholeReport) {
    // A small run whose whole report follows from the record form alone.
    const std::string reformatted =
        ReformatHead() + sumtest::Profile("64-bit", "no") + InitRecord() +
        Before(1, "05.000100", "ZKOPEN", {"| ObjectName:APP.Q"}) + After("05.000104", "ZKOPEN", 0, 0, "", "0.000004") +
        Before(2, "05.000200", "ZKPUT", {"| ObjectName:APP.Q", "BufferLength:100"}) +
        After("05.000203", "ZKPUT", 0, 0, "", "0.000003") +
        Before(3, "05.000300", "ZKPUT", {"| ObjectName:APP.Q", "BufferLength:50"}) +
        After("05.000306", "ZKPUT", 0, 0, "", "0.000006") + Before(4, "05.000400", "ZKCLOSE", {"| ObjectName:APP.Q"}) +
        After("05.000402", "ZKCLOSE", 0, 0, "", "0.000002") + TermRecord();
    const std::string trace = FullTrace("small.trace.txt", reformatted);
    ASSERT_EQ(Run({trace, "-o", dir_.File("report.txt")}).Status, 0);

    const std::string dash = "|" + std::string(96, '-') + "\n";
    const std::string queueTimeTitle = "|" + std::string(96, ' ') + "-------- Process time (second) -------";
    const std::string queueTitle =
        "|  Queue                                             Success     Info  Warning     Fail    Total      Average"
        "      Minimum      Maximum";
    const std::string queueRule = "|  " + std::string(48, '-') + " -------- -------- -------- -------- --------"
                                                                " ------------ ------------ ------------";
    const std::string verbTitle =
        "|  API          Success     Info  Warning     Fail    Total      Average      Minimum      Maximum";
    const std::string verbRule =
        "|  ----------- -------- -------- -------- -------- -------- ------------ ------------ ------------";
    ExpectTitlesEndWithTheirColumns(verbTitle, verbRule);
    ExpectTitlesEndWithTheirColumns(queueTitle + "   Average   Minimum   Maximum",
                                    queueRule + " --------- --------- ---------");
    auto queueTable = [&](const std::string& verb, const std::string& row, bool lengths) {
        const std::string row48 = Format("|  %-48s ", "APP.Q");
        const std::string all48 = Format("|  %-48s ", "All");
        return "\n|  " + verb + "\n" + queueTimeTitle + (lengths ? " --- Message length (byte) ---" : "") + "\n" +
               queueTitle + (lengths ? "   Average   Minimum   Maximum" : "") + "\n" + queueRule +
               (lengths ? " --------- --------- ---------" : "") + "\n" + row48 + row + "\n" + queueRule +
               (lengths ? " --------- --------- ---------" : "") + "\n" + all48 + row + "\n\n";
    };
    const std::string none = "       0        0        0        0        0";
    const std::string expected =
        "-\n\n" + dash + "|\n|   Corvane ZK API Exit (Fieldkit TZ4K)\n" +
        "|   Summary Data Generation Utility (API exit) (" + std::to_string(sizeof(void*) * 8) +
        "-bit version) Version 2.52\n" + "|\n|     Input file : " + trace + "\n|\n" + dash + "|\n" + "   1 " +
        trace + "\n" + "\n" + ColumnHeader + "\n" +
        CallLine(1, "1", "05.000104", "ZKOPEN", "0", "0", "0.000004", "APP.Q") + "\n" +
        CallLine(1, "2", "05.000203", "ZKPUT", "0", "0", "0.000003", "APP.Q") +
        MessageColumns("", "100", "") + "\n" +
        CallLine(1, "3", "05.000306", "ZKPUT", "0", "0", "0.000006", "APP.Q") + MessageColumns("", "50", "") +
        "\n" + CallLine(1, "4", "05.000402", "ZKCLOSE", "0", "0", "0.000002", "APP.Q") + "\n" +
        // The per-verb table.
        "\n" + dash + "|" + std::string(59, ' ') + "-------- Process time (second) -------\n" + verbTitle + "\n" +
        verbRule + "\n" +
        VerbRow("ZKCONN", 0, 0, 0, 0) + "\n" + VerbRow("ZKCONNX", 0, 0, 0, 0) + "\n" +
        VerbRow("ZKDISC", 0, 0, 0, 0) + "\n" +
        VerbRow("ZKOPEN", 1, 0, 0, 0, "     0.000004     0.000004     0.000004") + "\n" +
        VerbRow("ZKCLOSE", 1, 0, 0, 0, "     0.000002     0.000002     0.000002") + "\n" +
        VerbRow("ZKPUT1", 0, 0, 0, 0) + "\n" +
        VerbRow("ZKPUT", 2, 0, 0, 0, "     0.000004     0.000003     0.000006") + "\n" +
        VerbRow("ZKGET", 0, 0, 0, 0) + "\n" + VerbRow("ZKINQ", 0, 0, 0, 0) + "\n" + VerbRow("ZKSET", 0, 0, 0, 0) +
        "\n" + VerbRow("ZKBEGIN", 0, 0, 0, 0) + "\n" + VerbRow("ZKCMIT", 0, 0, 0, 0) + "\n" +
        VerbRow("ZKBACK", 0, 0, 0, 0) + "\n" +
        verbRule + "\n" + VerbRow("Total", 4, 0, 0, 0) + "\n" + dash + "\n" +
        // The per-queue tables.
        queueTable("ZKOPEN", "       1        0        0        0        1     0.000004     0.000004     0.000004",
                   false) +
        queueTable("ZKCLOSE", "       1        0        0        0        1     0.000002     0.000002     0.000002",
                   false) +
        queueTable("ZKPUT1", none, true) +
        queueTable("ZKPUT",
                   "       2        0        0        0        2     0.000004     0.000003     0.000006"
                   "        75        50       100",
                   true) +
        queueTable("ZKGET", none, true) + queueTable("ZKINQ", none, false) + queueTable("ZKSET", none, false) +
        queueTable("ZKSUB", none, false) + queueTable("ZKCB", none, false) + queueTable("ZKCB_FU", none, true);
    EXPECT_EQ(ReadFile(dir_.File("report.txt")), expected);
}

TEST_F(SummaryApiTest, TracesAreInterleavedByTime) {
    const std::string first = FullTrace(
        "first.txt", InitRecord() + Before(1, "05.000100", "ZKCONNX") + After("05.000100", "ZKCONNX", 0, 0, "", "0.000001") +
                         Before(2, "07.000000", "ZKDISC") + After("07.000000", "ZKDISC", 0, 0, "", "0.000001"));
    const std::string second = FullTrace(
        "second.txt", InitRecord() + Before(1, "04.000100", "ZKCONNX") +
                          After("06.000100", "ZKCONNX", 0, 0, "", "2.000000") + Before(2, "08.000000", "ZKDISC") +
                          After("08.000000", "ZKDISC", 0, 0, "", "0.000001"));
    WriteFile(dir_.File("list.txt"), "first.txt\nsecond.txt\n");
    ASSERT_EQ(Run({dir_.File("list.txt")}).Status, 0);
    std::vector<std::string> lines = CallLines(ReadFile(dir_.File("list_sumutil.txt")));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 34), "   1        1 [2026/01/02 03:04:05");
    EXPECT_EQ(lines[1].substr(0, 34), "   2        1 [2026/01/02 03:04:06");
    EXPECT_EQ(lines[2].substr(0, 34), "   1        2 [2026/01/02 03:04:07");
    EXPECT_EQ(lines[3].substr(0, 34), "   2        2 [2026/01/02 03:04:08");
}

TEST_F(SummaryApiTest, AMissingReformatUtilityStopsTheListAndFailsTheRun) {
    const std::string trace = FullTrace("full.txt", InitRecord());
    WriteFile(dir_.File("later.txt"), sumtest::Profile("64-bit", "yes"));
    WriteFile(dir_.File("list.txt"), "full.txt\nlater.txt\n");
    // A 32-bit trace needs jwtrcfmt32, which is not there.
    WriteFile(trace, sumtest::Profile("32-bit", "no"));
    sumtest::RunResult result = Run({dir_.File("list.txt")});
    EXPECT_EQ(result.Status, 1);
    const std::string command = "'" + dir_.File("jwtrcfmt32") + "' '" + trace + "' -o '";
    EXPECT_NE(result.Output.find("System call error.  Function : pclose \"" + command), std::string::npos)
        << result.Output;
    const std::string report = ReadFile(dir_.File("list_sumutil.txt"));
    EXPECT_NE(report.find("   1 full.txt\n"), std::string::npos);
    EXPECT_EQ(report.find("later.txt"), std::string::npos);
    EXPECT_NE(report.find(VerbRow("Total", 0, 0, 0, 0)), std::string::npos);
}

TEST_F(SummaryApiTest, ReadsWhatTheReformatUtilityWroteBeforeItStoppedEarly) {
    // The reformat utility ends with status 1 when it stopped at a dump it
    // could not read (what it wrote stands) and 255 when it could not work;
    // status 1 gives the calls written up to there and a run that ends with
    // 1, any other status a trace that is left out and ends the list.
    struct Case {
        const char* reformatStatus;
        int runStatus;
        unsigned calls;  // per-call lines of the report
        bool laterRead;
    };
    const Case cases[] = {{"0", 0, 3, true}, {"1", 1, 3, true}, {"255", 1, 0, false}, {"2", 1, 0, false}};
    for (const Case& c : cases) {
        // The output ends inside the after record of the call that was cut.
        const std::string cut =
            FullTrace("cut.txt", InitRecord() + Before(1, "05.000100", "ZKCONNX") +
                                     After("05.000110", "ZKCONNX", 0, 0, "", "0.000010") +
                                     Before(2, "05.000200", "ZKOPEN", {"| ObjectName:APP.QUEUE"}) +
                                     After("05.000210", "ZKOPEN", 0, 0, "", "0.000020") +
                                     Before(3, "05.000300", "ZKPUT", {"| ObjectName:APP.QUEUE", "BufferLength:10"}));
        WriteFile(cut + ".status", c.reformatStatus);
        FullTrace("later.txt", InitRecord() + Before(1, "06.000100", "ZKDISC") +
                                   After("06.000110", "ZKDISC", 0, 0, "", "0.000010"));
        WriteFile(dir_.File("list.txt"), "cut.txt\nlater.txt\n");
        sumtest::RunResult result = Run({dir_.File("list.txt")});
        EXPECT_EQ(result.Status, c.runStatus) << c.reformatStatus << result.Output;
        const std::string report = ReadFile(dir_.File("list_sumutil.txt"));
        EXPECT_EQ(CallLines(report).size(), c.calls) << c.reformatStatus << report;
        EXPECT_EQ(report.find("   2 later.txt\n") != std::string::npos, c.laterRead) << c.reformatStatus;
        EXPECT_NE(report.find(VerbRow("ZKOPEN", c.laterRead ? 1 : 0, 0, 0, 0)), std::string::npos) << report;
    }
}

// ---- summary-only traces ----------------------------------------------------------------------------

// Opens APP.QUEUE (handle 0x0101), puts a message of each text, gets one
// (the text got) and fails to get another, for want of one.
void PutAndGet(zksim::Connection& connection, std::initializer_list<const char*> texts, const char* got) {
    zksim::Bytes od = zksim::MakeObjectDesc("APP.QUEUE");
    connection.Open(od, 0x2011, 0x0101);
    for (const char* text : texts) {
        zksim::Bytes md = zksim::MakeMsgDesc();
        zksim::Bytes pmo = zksim::MakePutOptions();
        zksim::Bytes data = zksim::MakeText(text);
        connection.Put(0x0101, md, pmo, data);
    }
    zksim::Bytes md = zksim::MakeMsgDesc();
    zksim::Bytes gmo = zksim::MakeGetOptions();
    connection.Get(0x0101, md, gmo, 100, zksim::MakeText(got));
    connection.Get(0x0101, md, gmo, 100, {}, {ZKCC_FAILED, ZKRC_NO_MSG_AVAILABLE});
}

// The summary-only lines of a trace (sequence number of 8 characters,
// blank, time), of its text or of its file.
bool IsSummaryLine(const std::string& line) {
    return line.size() >= 20 && line[7] >= '0' && line[7] <= '9' && line[8] == ' ' && line[9] == '[';
}

std::vector<std::string> SummaryLinesIn(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& line : jwtest::SplitLines(text)) {
        if (IsSummaryLine(line)) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> SummaryLinesOf(const std::string& path) {
    return SummaryLinesIn(ReadFile(path));
}

// A summary-only line renumbered as the exit numbers a call past
// 99,999,999 calls: "%8u" widens the number.
std::string Renumbered(const std::string& line, unsigned long offset) {
    return IsSummaryLine(line) ? Format("%8lu", std::stoul(line.substr(0, 8)) + offset) + line.substr(8) : line;
}

TEST_F(SummaryApiTest, CountsEveryCallOfASummaryOnlyTraceOnce) {
    // A trace of the exit with interval summaries, whose "|  start [" and
    // "|  end   [" lines are no calls, and XA calls whose values widen their
    // fields.
    sumtest::ExitTracer tracer(
        "ShowSummaryOnly = yes\nShowZkVersion = no\nShowXaCalls = yes\nShowPerformanceIntervalCount = 4\n");
    {
        auto connection = tracer.Connect(7);
        PutAndGet(*connection, {"one", "two", "three"}, "one");
        zksim::Bytes xids(152 * 4);
        connection->XaRecover(xids, 4, 1, 0, 1000);
        connection->XaRecover(xids, 4, 1, 0, 123456);
        zksim::Bytes xid = zksim::MakeXid(1, "gtrid", "bqual");
        connection->XaUow(ZKXF_XACOMMIT, xid, 1, 0, -10000);
        connection->XaUow(ZKXF_XAROLLBACK, xid, 1, 0, 100);
        connection->Close(0x0101, 0);
        connection->Disc();
        connection->End();
    }
    ASSERT_EQ(tracer.TraceFiles().size(), 1u);
    const std::string written = ReadFile(tracer.TraceFiles()[0]);
    ASSERT_NE(written.find("\n|  start ["), std::string::npos) << written;

    // Renumbered from 99,999,990 on, with a line of a megabyte of call-like
    // pieces after the third call: only its first 997 characters are a
    // line, and no call.
    std::vector<std::string> calls;
    std::string text;
    for (const std::string& line : jwtest::SplitLines(written)) {
        text += Renumbered(line, 99999989) + "\n";
        if (IsSummaryLine(line)) {
            calls.push_back(Renumbered(line, 99999989));
        }
        if (calls.size() == 3 && IsSummaryLine(line)) {
            std::string longLine = "|";
            while (longLine.size() < 1000000) {
                longLine += " " + line;
            }
            text += longLine + "\n";
        }
    }
    ASSERT_EQ(calls.size(), 13u);
    ASSERT_EQ(calls.back().substr(0, 10), "100000002 ");
    WriteFile(dir_.File("renumbered.txt"), text);

    ASSERT_EQ(Run({dir_.File("renumbered.txt")}).Status, 0);
    const std::string report = ReadFile(dir_.File("renumbered_sumutil.txt"));
    std::vector<std::string> expected;
    for (const std::string& line : calls) {
        expected.push_back(sumtest::ReportLineOf(1, line));
    }
    std::vector<std::string> listed = CallLines(report);
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
    // Every row of the per-verb table equals the exit's own call summary.
    const std::map<std::string, std::string> exitRows = sumtest::VerbTableRows(written, "|Call summary - ");
    const std::map<std::string, std::string> rows = sumtest::VerbTableRows(report, "|  API ");
    ASSERT_EQ(rows.size(), 26u) << report;  // no ZKSTAT to ZKCB_FU
    for (const auto& [name, row] : rows) {
        EXPECT_EQ(row, exitRows.count(name) != 0 ? exitRows.at(name) : "") << name;
    }
}

TEST_F(SummaryApiTest, ReadsASummaryOnlyTraceOfTheExitByColumn) {
    sumtest::ExitTracer tracer("ShowSummaryOnly = yes\nShowZkVersion = no\n");
    {
        auto connection = tracer.Connect(7);
        PutAndGet(*connection, {"short", "eleven byte"}, "eleven byte");
        connection->Close(0x0101, 0);
        connection->Disc();
        connection->End();
    }
    ASSERT_EQ(tracer.TraceFiles().size(), 1u);
    const std::string trace = tracer.TraceFiles()[0];
    const std::string output = dir_.File("summary.txt");
    ASSERT_EQ(Run({trace, "-o", output}).Status, 0);
    const std::string report = ReadFile(output);

    // Each call line is the trace's own line after the trace number.
    std::vector<std::string> expected;
    for (const std::string& line : SummaryLinesOf(trace)) {
        expected.push_back(sumtest::ReportLineOf(1, line));
    }
    ASSERT_EQ(expected.size(), 8u);
    EXPECT_EQ(CallLines(report), expected);

    // Rows with their times after the counts; the Total row has none.
    for (const std::string& row : {VerbRow("ZKPUT", 2, 0, 0, 0) + " ", VerbRow("ZKGET", 1, 1, 0, 0) + " ",
                                   VerbRow("ZKCONNX", 1, 0, 0, 0) + " ", VerbRow("Total", 7, 1, 0, 0) + "\n"}) {
        EXPECT_NE(report.find("\n" + row), std::string::npos) << row << "\n" << report;
    }
    // The queue's lengths: the two puts (5 and 11 bytes) and the get that
    // succeeded (11 bytes).
    const std::vector<std::string> rows = sumtest::LinesStartingWith(report, "|  APP.QUEUE ");
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[3].substr(rows[3].size() - 30), "         8         5        11");  // ZKPUT
    EXPECT_EQ(rows[4].substr(rows[4].size() - 30), "        11        11        11");  // ZKGET
    EXPECT_EQ(rows[4].substr(0, 96), Format("|  %-48s %8d %8d %8d %8d %8d", "APP.QUEUE", 1, 1, 0, 0, 2));
}

// A get that waited longer than a day with no time limit (a server on a
// quiet queue), and gets whose process times came out negative after a
// clock step: their lines as the exit writes them, whose later columns a
// process time of 13 characters or more moves right. Every field reads
// back as written: the lengths of the message and the times count.
TEST_F(SummaryApiTest, ReadsSummaryOnlyLinesWhateverTheWidthOfTheirProcessTime) {
    sumtest::ExitTracer tracer("ShowSummaryOnly = yes\nShowZkVersion = no\n");
    const std::vector<std::size_t> lengths = {16, 200, 390, 7};
    {
        auto connection = tracer.Connect(7);
        zksim::Bytes od = zksim::MakeObjectDesc("APP.QUEUE");
        connection->Open(od, 0x2011, 0x0101);
        for (std::size_t length : lengths) {
            zksim::Bytes md = zksim::MakeMsgDesc();
            zksim::Bytes gmo = zksim::MakeGetOptions();
            connection->Get(0x0101, md, gmo, 1000, zksim::MakeText(std::string(length, 'm')));
        }
        connection->Close(0x0101, 0);
        connection->Disc();
        connection->End();
    }
    ASSERT_EQ(tracer.TraceFiles().size(), 1u);
    // The gets' process times (columns 59 to 70) set to these, as the exit
    // writes them.
    const std::vector<std::string> times = {"100000.000004", "   -0.000500", "-100000.000000", "    0.000002"};
    std::string text;
    std::size_t get = 0;
    for (const std::string& line : jwtest::SplitLines(ReadFile(tracer.TraceFiles()[0]))) {
        text += IsSummaryLine(line) && line.compare(39, 6, "ZKGET ") == 0 && get < times.size()
                    ? line.substr(0, 59) + times[get++] + line.substr(71)
                    : line;
        text += "\n";
    }
    ASSERT_EQ(get, times.size());
    WriteFile(dir_.File("waits.txt"), text);

    ASSERT_EQ(Run({dir_.File("waits.txt")}).Status, 0);
    const std::string report = ReadFile(dir_.File("waits_sumutil.txt"));
    EXPECT_NE(report.find("\n" + VerbRow("ZKGET", 4, 0, 0, 0, "    -0.000123 -100000.000000 100000.000004\n")),
              std::string::npos)
        << report;
    const std::vector<std::string> rows = sumtest::LinesStartingWith(report, "|  APP.QUEUE ");
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[4], Format("|  %-48s %8d %8d %8d %8d %8d", "APP.QUEUE", 4, 0, 0, 0, 4) +
                           "    -0.000123 -100000.000000 100000.000004       153         7       390");
}

// A summary-only line of the Windows build: the same columns after a time
// stamp of 46 characters.
std::string WindowsSummaryLine(unsigned sequence, const char* verb, unsigned compCode, unsigned reason,
                               const char* seconds, const char* object, const char* tail) {
    return Format("%8u [2026/01/02 03:04:05.123]0000000001.0000000%03u  %-11s%3u%5u %12s  %-48s%s", sequence,
                  sequence, verb, compCode, reason, seconds, object, tail);
}

// The message length of ten digits fills its whole column.
TEST_F(SummaryApiTest, ReadsAWindowsSummaryOnlyTrace18ColumnsFurtherRight) {
    const std::string put =
        WindowsSummaryLine(2, "ZKPUT", 0, 0, "0.000150", "WIN.QUEUE",
                           Format(" %s%10u  (null)", MsgIdHex, 2000000023u).c_str());
    const std::vector<std::string> calls = {
        WindowsSummaryLine(1, "ZKOPEN", 0, 0, "0.000020", "WIN.QUEUE", ""), put,
        WindowsSummaryLine(3, "ZKGET", 2, 2033, "0.000003", "WIN.QUEUE", " (2033 = ZKRC_NO_MSG_AVAILABLE)")};
    // Written with carriage returns before the line feeds.
    std::string text = sumtest::Profile("64-bit", "yes", "Windows Server 2012 Standard (x64)") + "-\n" +
                       "          Time                                           API         CC Reason  Time(sec)"
                       "  ObjectName                                       MsgId\n";
    for (const std::string& line : calls) {
        text += line + "\n";
    }
    std::string crlf;
    for (char c : text) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    WriteFile(dir_.File("windows.txt"), crlf);

    ASSERT_EQ(Run({dir_.File("windows.txt")}).Status, 0);
    const std::string report = ReadFile(dir_.File("windows_sumutil.txt"));
    EXPECT_EQ(report.find('\r'), std::string::npos);
    EXPECT_EQ(CallLines(report), (std::vector<std::string>{sumtest::ReportLineOf(1, calls[0]), sumtest::ReportLineOf(1, calls[1]),
                                                    sumtest::ReportLineOf(1, calls[2])}));
    const std::vector<std::string> rows = sumtest::LinesStartingWith(report, "|  WIN.QUEUE ");
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[3], Format("|  %-48s %8d %8d %8d %8d %8d", "WIN.QUEUE", 1, 0, 0, 0, 1) +
                           "     0.000150     0.000150     0.000150 2000000023 2000000023 2000000023");
    EXPECT_EQ(rows[4], Format("|  %-48s %8d %8d %8d %8d %8d", "WIN.QUEUE", 0, 1, 0, 0, 1) +
                           "     0.000003     0.000003     0.000003");
}

TEST_F(SummaryApiTest, SkipsAnXaLineCutBeforeItsProcessTime) {
    // The last line of a trace whose process was killed while writing it
    // is no call: it is neither listed nor counted.
    const std::string complete =
        Format("%8u [2026/12/15 05:37:39.117300]  %-11s%3d%5d %s  %-48s", 41u, "xa_open", 0, 0, "0.000010", "");
    const std::vector<std::string> cut = {
        "      42 [2026/12/15 05:37:39.117323]  xa_open      0",
        "      43 [2026/12/15 05:37:39.117324]  xa_open      0    0",
        "      44 [2026/12/15 05:37:39.117325]  xa_open",
        "      45 [2026/12/15 05:37:39.117326]  xa_open  ",
        "      46 [2026/12/15 05:37:39.117327]  xa_open   -100000",
    };
    std::string text = sumtest::Profile("64-bit", "yes") + complete + "\n";
    for (const std::string& line : cut) {
        text += line + "\n";
    }
    // The last one without its line feed.
    WriteFile(dir_.File("killed.txt"), text + "      47 [2026/12/15 05:37:39.117328]  xa_close     0");
    ASSERT_EQ(Run({dir_.File("killed.txt")}).Status, 0);
    const std::string report = ReadFile(dir_.File("killed_sumutil.txt"));
    EXPECT_EQ(CallLines(report), std::vector<std::string>{sumtest::ReportLineOf(1, complete)});
    EXPECT_NE(report.find(VerbRow("xa_open", 1, 0, 0, 0)), std::string::npos) << report;
    EXPECT_NE(report.find(VerbRow("Total", 1, 0, 0, 0)), std::string::npos) << report;
}

// ---- list files and refused traces -----------------------------------------------------------------------

TEST_F(SummaryApiTest, ReadsAListFileUntilATraceCannotBeRead) {
    sumtest::ExitTracer tracer("ShowSummaryOnly = yes\nShowZkVersion = no\n");
    for (std::uint32_t thread : {1u, 2u}) {
        auto connection = tracer.Connect(thread);
        connection->Disc();
        connection->End();
    }
    const std::vector<std::string> traces = tracer.TraceFiles();
    ASSERT_EQ(traces.size(), 2u);
    jwtest::TempDir listDir;
    ASSERT_EQ(std::rename(traces[0].c_str(), listDir.File("t1.txt").c_str()), 0);
    WriteFile(listDir.File("t3.txt"), sumtest::Profile("64-bit", "yes"));
    // Comments, empty lines and blanks around entries; an entry with a '/'
    // stands as it is, one without lies in the list's directory.
    WriteFile(listDir.File("traces.lst"), "# the traces of the night\n\n   * none of these\n  t1.txt  \r\n" +
                                              traces[1] + "\nmissing.txt\nt3.txt\n");
    jwtest::TempDir elsewhere;
    jwtest::WorkingDirectory inElsewhere(elsewhere.Path());

    // The report lacks the traces after the one that could not be read.
    sumtest::RunResult result = Run({listDir.File("traces.lst")});
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Output.find("File I/O error. \n  File      : " + listDir.File("missing.txt") +
                                 "\n  Operation : open\n"),
              std::string::npos)
        << result.Output;
    const std::string report = ReadFile(listDir.File("traces_sumutil.txt"));
    EXPECT_NE(report.find("|\n   1 t1.txt\n   2 " + traces[1] + "\n   3 missing.txt\n\n"), std::string::npos)
        << report;
    EXPECT_EQ(CallLines(report).size(), 4u);  // ZKCONNX and ZKDISC of each
    EXPECT_NE(report.find(VerbRow("ZKDISC", 2, 0, 0, 0)), std::string::npos);
    EXPECT_TRUE(jwtest::ListDir(elsewhere.Path()).empty());
}

// A file that is neither a trace nor a list of traces (a report of the
// summary utilities, which begins with "-", or a file that is no text) is
// refused as such, with status 255, before any report is written; a list
// is still read as one.
TEST_F(SummaryApiTest, RefusesAnInputThatIsNeitherATraceNorAList) {
    WriteFile(dir_.File("t.txt"), sumtest::Profile("64-bit", "yes"));
    ASSERT_EQ(Run({dir_.File("t.txt")}).Status, 0);
    const std::string report = dir_.File("t_sumutil.txt");
    ASSERT_TRUE(jwtest::FileExists(report));
    WriteFile(dir_.File("binary.gz"), std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + "t.txt\n");
    for (const std::string& input : {report, dir_.File("binary.gz")}) {
        SCOPED_TRACE(input);
        const std::string output = dir_.File("neither.out");
        const sumtest::RunResult result = Run({input, "-o", output});
        EXPECT_EQ(result.Status, -1);  // 255 as the program's status
        EXPECT_TRUE(jwtest::Contains(result.Output, "Input file is neither a trace nor a list of traces : " + input +
                                                        "\n"))
            << result.Output;
        EXPECT_FALSE(jwtest::Contains(result.Output, "Operation : open")) << result.Output;
        EXPECT_FALSE(jwtest::FileExists(output));
    }
    WriteFile(dir_.File("list.lst"), "# a list\n\nt.txt\n");
    EXPECT_EQ(Run({dir_.File("list.lst")}).Status, 0);
}

TEST_F(SummaryApiTest, RefusesWhatIsNoApiExitTraceAndWhatCannotBeRead) {
    // Without the addressing mode in its first 101 lines.
    std::string noMode = "|  Show summary only  : yes\n";
    for (int i = 0; i < 101; ++i) {
        noMode += "|\n";
    }
    WriteFile(dir_.File("good.txt"), sumtest::Profile("64-bit", "yes"));
    ASSERT_EQ(mkdir(dir_.File("dir.txt").c_str(), 0700), 0);
    // Each given as the input and as a list entry before a good trace. A
    // trace refused (message 2) or unreadable (message 1001 naming the
    // read) stops the list and leaves the report without its calls
    // (status 1); an input that cannot be read gives no report (255).
    struct Case {
        const char* name;
        std::string text;  // unused for the directory
        std::string message;
        int inputStatus;
    };
    const std::string readError = "\n  Operation : open\n  Result    : EACCES";
    const Case cases[] = {
        {"nomode", noMode + "|  Addressing mode    : 64-bit\n", "Invalid trace data : " + dir_.File("nomode.txt"), 1},
        {"empty", "", "Invalid trace data : " + dir_.File("empty.txt"), 1},
        // A list of nothing but comments and empty lines names no trace.
        {"comments", "# traces of the night\n\n  * none yet\n", "Invalid trace data : " + dir_.File("comments.txt"),
         1},
        {"channel", sumtest::ChannelProfile("64-bit", "yes"), "Invalid trace data : " + dir_.File("channel.txt"), 1},
        {"dir", "", "  File      : " + dir_.File("dir.txt") + readError, -1},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.name) + ".txt";
        if (name != "dir.txt") {
            WriteFile(dir_.File(name), c.text);
        }
        sumtest::RunResult input = Run({dir_.File(name), "-o", dir_.File("input_sumutil.txt")});
        EXPECT_EQ(input.Status, c.inputStatus) << c.name;
        EXPECT_NE(input.Output.find(c.message), std::string::npos) << input.Output;
        EXPECT_EQ(jwtest::FileExists(dir_.File("input_sumutil.txt")), c.inputStatus == 1) << c.name;
        std::remove(dir_.File("input_sumutil.txt").c_str());

        WriteFile(dir_.File("list.txt"), name + "\ngood.txt\n");
        sumtest::RunResult list = Run({dir_.File("list.txt")});
        EXPECT_EQ(list.Status, 1) << c.name;
        EXPECT_NE(list.Output.find(c.message), std::string::npos) << list.Output;
        const std::string report = ReadFile(dir_.File("list_sumutil.txt"));
        EXPECT_EQ(report.find("good.txt"), std::string::npos) << c.name;
        EXPECT_NE(report.find(VerbRow("Total", 0, 0, 0, 0)), std::string::npos) << c.name;
    }
}

TEST_F(SummaryApiTest, ReadsATraceOnlyByTheSummaryOnlyValuesThatTheExitsWrite) {
    // The trace holds a summary-only line of a ZKDISC and its reformatted
    // text a ZKCONNX: "yes" reads the one, "no" the other (also with the
    // carriage returns of a Windows trace). Any other value is invalid trace
    // data, named with the trace: nothing of it is read, a list stops there
    // and the run ends with status 1.
    const std::string summaryLine =
        Format("%8u [2026/01/02 03:04:05.000100]  %-11s%3u%5u %12s  %-48s", 1u, "ZKDISC", 0u, 0u, "0.000010", "");
    const std::string fullCall = CallLine(1, "1", "06.000100", "ZKCONNX", "0", "0", "0.000020", "");
    struct Case {
        const char* value;
        bool crlf;
        const char* read;  // the verb of the one call read, or null for a trace refused
    };
    const Case cases[] = {
        {"yes", false, "ZKDISC"}, {"no", false, "ZKCONNX"}, {"no", true, "ZKCONNX"},
        {"No", false, nullptr},   {"YES", false, nullptr},  {"n", false, nullptr},
        {"nein", false, nullptr}, {"yes ", false, nullptr}, {"", false, nullptr},
    };
    WriteFile(dir_.File("good.txt"), sumtest::Profile("64-bit", "yes"));
    WriteFile(dir_.File("list.txt"), "t.txt\ngood.txt\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.value + "\"" + (c.crlf ? " with CRLF" : ""));
        std::string text = sumtest::Profile("64-bit", c.value) + summaryLine + "\n";
        if (c.crlf) {
            for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
                text.insert(at, "\r");
            }
        }
        const std::string trace = FullTrace("t.txt", InitRecord() + Before(1, "06.000100", "ZKCONNX") +
                                                         After("06.000100", "ZKCONNX", 0, 0, "", "0.000020"));
        WriteFile(trace, text);
        sumtest::RunResult result = Run({trace});
        const std::string report = ReadFile(dir_.File("t_sumutil.txt"));
        if (c.read != nullptr) {
            EXPECT_EQ(result.Status, 0) << result.Output;
            const std::string expected = std::string(c.read) == "ZKDISC" ? sumtest::ReportLineOf(1, summaryLine) : fullCall;
            EXPECT_EQ(CallLines(report), std::vector<std::string>{expected}) << report;
            continue;
        }
        EXPECT_EQ(result.Status, 1);
        EXPECT_NE(
            result.Output.find("\nInvalid trace data : " + trace + "  (Show summary only : \"" + c.value + "\")\n"),
            std::string::npos)
            << result.Output;
        EXPECT_EQ(result.Output.find("reformatting"), std::string::npos) << result.Output;
        EXPECT_TRUE(CallLines(report).empty()) << report;
        EXPECT_NE(report.find(VerbRow("Total", 0, 0, 0, 0)), std::string::npos) << report;

        sumtest::RunResult list = Run({dir_.File("list.txt")});
        EXPECT_EQ(list.Status, 1);
        EXPECT_NE(list.Output.find("Invalid trace data : " + trace + "  (Show summary only : "), std::string::npos)
            << list.Output;
        EXPECT_EQ(ReadFile(dir_.File("list_sumutil.txt")).find("good.txt"), std::string::npos);
    }
}

TEST_F(SummaryApiTest, RefusesAnOutputThatIsAnInputOrAWorkFile) {
    const std::string trace = dir_.File("t1.txt");
    WriteFile(trace, sumtest::Profile("64-bit", "yes"));
    WriteFile(dir_.File("list.txt"), "t1.txt\n");
    const std::string listText = ReadFile(dir_.File("list.txt"));
    const std::string traceText = ReadFile(trace);
    const std::vector<std::vector<std::string>> cases = {
        {trace, "-o", trace},
        {dir_.File("list.txt"), "-o", dir_.File("list.txt")},
        {dir_.File("list.txt"), "-o", dir_.Path() + "/../" + dir_.Path().substr(5) + "/t1.txt"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        sumtest::RunResult result = Run(arguments);
        EXPECT_EQ(result.Status, -1) << arguments[2];
        EXPECT_NE(result.Output.find("Output file is an input or work file : " + arguments[2] + "\n"),
                  std::string::npos)
            << result.Output;
    }
    EXPECT_EQ(ReadFile(dir_.File("list.txt")), listText);
    EXPECT_EQ(ReadFile(trace), traceText);
    EXPECT_EQ(jwtest::ListDir(dir_.Path()), (std::vector<std::string>{"jwtrcfmt64", "list.txt", "t1.txt"}));
}

TEST_F(SummaryApiTest, WorkFilesLiveInAFreshDirectoryOfTheRun) {
    // Files of the same names as the work files are the user's: untouched.
    jwtest::WorkingDirectory inDir(dir_.Path());
    WriteFile(dir_.File("workbeforesort.txt"), "mine\n");
    WriteFile(dir_.File("workreformat.txt"), "mine too\n");
    const std::string trace = FullTrace("full.txt", InitRecord() + Before(1, "05.000100", "ZKCONNX") +
                                                        After("05.000100", "ZKCONNX", 0, 0, "", "0.000001"));
    ASSERT_EQ(Run({"full.txt"}).Status, 0);
    EXPECT_EQ(ReadFile(dir_.File("workbeforesort.txt")), "mine\n");
    EXPECT_EQ(ReadFile(dir_.File("workreformat.txt")), "mine too\n");
    EXPECT_EQ(jwtest::ListDir(dir_.Path()),
              (std::vector<std::string>{"full.txt", "full.txt.reformatted", "full_sumutil.txt", "jwtrcfmt64",
                                        "workbeforesort.txt", "workreformat.txt"}));
    EXPECT_EQ(CallLines(ReadFile(dir_.File("full_sumutil.txt"))).size(), 1u);
}

}  // namespace
