// jwsumchl: a channel-exit trace, through the reformat utility (a stand-in
// that hands back a hand-written reformatted text), into a report of one
// line per flow, with the trace's "|" lines in their places.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "SummaryTestSupport.h"
#include "aextChlSummaryReport.h"

namespace {

using jwtest::ReadFile;
using jwtest::WriteFile;
using sumtest::Lines;
using sumtest::Parsed;

using sumtest::CorrelIdHex;
using sumtest::Format;
using sumtest::IdentifierValue;
using sumtest::MsgIdHex;



std::string Time(const std::string& seconds) {
    return "[2026/01/02 03:04:" + seconds + "]";
}

// ---- records of the channel exit, as the reformat utility keeps them --------------------------

std::string ExitRecord(const std::string& seconds, const std::string& exitReason) {
    return Lines({"-", Time(seconds), "<" + exitReason, "(CHANNEL_RCV_EXIT"});
}

std::string Flow(unsigned sequence, const std::string& seconds, std::initializer_list<std::string> lines,
                 const std::string& exitId = "CHANNEL_RCV_EXIT") {
    return Lines({"-", "|--- Seq # : " + std::to_string(sequence) + " ---------------------------------------",
                  Time(seconds), "<XMIT", "(" + exitId}) +
           Lines(lines);
}

// A client flow's lines with its segment header: data length, API call
// type and segmentation.
std::string Length(unsigned length) {
    return Format("DataLength        : %u (=x%X)", length, length);
}

// ---- expected flow lines ------------------------------------------------------------------------

std::string FlowLine(unsigned number, const std::string& seconds, const std::string& callType,
                     const std::string& segmentation, const std::string& length, const std::string& compCode = "-",
                     const std::string& reason = "-") {
    return Format("%8u %s  %-23s%-10s%10s%3s%5s", number, Time(seconds).c_str(), callType.c_str(),
                  segmentation.c_str(), length.c_str(), compCode.c_str(), reason.c_str());
}

// The queue, queue-manager and identifier columns, trailing blanks removed.
std::string Tail(const std::string& queue, const std::string& qmgr, const std::string& msgId = "-",
                 const std::string& correlId = "-") {
    std::string text = "   " + Format("%-*s", queue.size() > 20 ? 48 : 20, queue.c_str()) + " " +
                       Format("%-*s", qmgr.size() > 12 ? 48 : 12, qmgr.c_str()) + " " +
                       Format("%-48s %-48s", msgId.c_str(), correlId.c_str());
    return text.erase(text.find_last_not_of(' ') + 1);
}

constexpr const char* ColumnHeader =
    "         Time                          API                    Segmentation DataLen CC Reason Queue"
    "                Qmgr         MsgId                                            CorrelId";

class ChlSummaryTest : public ::testing::Test {
protected:
    void SetUp() override { sumtest::InstallReformatStandIn(dir_.Path()); }

    std::string Program() const { return dir_.File("jwsumchl"); }

    sumtest::RunResult Run(const std::vector<std::string>& arguments) {
        std::vector<std::string> all = {Program()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return sumtest::RunMain(ChlSummaryMain, all);
    }

    // A full channel trace whose reformatted text is the given records after
    // the reformat utility's head and the profile.
    std::string Trace(const std::string& name, const std::string& records) {
        const std::string path = dir_.File(name);
        WriteFile(path, sumtest::ChannelProfile("64-bit", "no"));
        WriteFile(path + ".reformatted", Head() + records);
        return path;
    }

    static std::string Head() {
        return Lines({"|" + std::string(96, '-'), "|   Reformat Trace Utility (64-bit version) Version 3.52"}) +
               sumtest::ChannelProfile("64-bit", "no");
    }

    static std::string ReportHead(const std::string& input) {
        const std::string dash = "|" + std::string(96, '-') + "\n";
        return "-\n\n" + dash + "|\n|   Corvane ZK API Exit (Fieldkit TZ4K)\n" +
               "|   Summary Data Generation Utility (Channel exit) (" + std::to_string(sizeof(void*) * 8) +
               "-bit version) Version 2.52\n" + "|\n|     Input file : " + input + "\n|\n" + dash + "|\n";
    }

    jwtest::TempDir dir_;
};

TEST_F(ChlSummaryTest, ListsTheFlowsOfAClientChannel) {
    const std::string summary = Lines({"-", "|" + std::string(96, '-'), "|Call summary - " + Time("09.000000"),
                                       "|  XMIT    send          2        0        0        0        2"});
    const std::string records =
        ExitRecord("05.000001", "INIT") +
        // A request names its queue; its identifiers are never shown.
        Flow(1, "05.000100",
             {Length(300), "AgentBufferLength : 4096 (=x1000)", "API call type     : ZKGET request (=x85)",
              "Segmentation      : none (=x30)", "ObjectName        : APP.QUEUE",
              "AgentBuffer-TSH  offset 0-43(=x0-x2B):", Parsed("MsgId", IdentifierValue(MsgIdHex))}) +
        // A reply shows its message's identifiers; "(null)" is shown "-".
        Flow(2, "05.000200",
             {Length(364), "API call type     : ZKGET reply (=x95)", "Segmentation      : none (=x30)",
              "CompCode          : 0", "Reason            : 0", Parsed("Version", "2"),
              Parsed("MsgId", IdentifierValue(MsgIdHex)), Parsed("CorrelId", "(null)")}) +
        // An interval call summary between two flows: written in its place,
        // the flow before it once. A reply that shows no descriptor: "-"
        // for its ids.
        summary +
        Flow(3, "05.000300",
             {Length(44), "API call type     : ZKPUT reply (=x96)", "Segmentation      : none (=x30)",
              "CompCode          : 2", "Reason            : 2009 (ZKRC_CONNECTION_BROKEN)"}) +
        // A message in three segments: the middle and last ones have no
        // queue, queue-manager or identifier columns.
        Flow(4, "05.000400",
             {Length(32000), "API call type     : ZKPUT request (=x86)", "Segmentation      : first (=x10)",
              "ObjectName        : SEG.QUEUE"}) +
        Flow(5, "05.000500",
             {Length(32000), "API call type     : ZKPUT request (=x86)", "Segmentation      : middle (=x00)",
              "ObjectName        : SEG.QUEUE"}) +
        Flow(6, "05.000600",
             {Length(100), "API call type     : ZKPUT request (=x86)", "Segmentation      : last (=x20)",
              "ObjectName        : SEG.QUEUE"}) +
        // A call type without a name gives way to the exit id, unless the
        // segmentation has none either.
        Flow(7, "05.000700",
             {Length(12), "API call type     : (N/A) (=x8C)", "Segmentation      : none (=x30)"}) +
        Flow(8, "05.000800",
             {Length(12), "API call type     : (N/A) (=x8C)", "Segmentation      : (others) (=x99)"}) +
        ExitRecord("09.000000", "TERM") + summary;
    const std::string trace = Trace("client.txt", records);

    sumtest::RunResult result = Run({trace});
    ASSERT_EQ(result.Status, 0) << result.Output;
    EXPECT_NE(result.Output.find("reformatting " + trace + "\n"), std::string::npos);
    EXPECT_NE(result.Output.find("Output file : " + dir_.File("client_sumutil.txt") + "\n"), std::string::npos);
    const std::string report = ReadFile(dir_.File("client_sumutil.txt"));
    const std::string summaryLines = summary.substr(2);
    const std::string expected =
        ReportHead(trace) + Head() + ColumnHeader + "\n" +
        FlowLine(1, "05.000100", "ZKGET request", "none", "300") + Tail("APP.QUEUE", "-") + "\n" +
        FlowLine(2, "05.000200", "ZKGET reply", "none", "364", "0", "0") + Tail("-", "-", MsgIdHex) + "\n" +
        summaryLines + FlowLine(3, "05.000300", "ZKPUT reply", "none", "44", "2", "2009") + Tail("-", "-") +
        "  (2009 = ZKRC_CONNECTION_BROKEN)\n" +
        FlowLine(4, "05.000400", "ZKPUT request", "first", "32000") + Tail("SEG.QUEUE", "-") + "\n" +
        FlowLine(5, "05.000500", "ZKPUT request", "middle", "32000") + "\n" +
        FlowLine(6, "05.000600", "ZKPUT request", "last", "100") + "\n" +
        FlowLine(7, "05.000700", "CHANNEL_RCV_EXIT", "none", "12") + Tail("-", "-") + "\n" +
        FlowLine(8, "05.000800", "(N/A)", "(others)", "12") + Tail("-", "-") + "\n" + summaryLines;
    EXPECT_EQ(report, expected);
    // The work directory is gone.
    EXPECT_EQ(jwtest::ListDir(dir_.Path()),
              (std::vector<std::string>{"client.txt", "client.txt.reformatted", "client_sumutil.txt", "jwtrcfmt64"}));
}

TEST_F(ChlSummaryTest, ShowsRemoteNamesOfTransmissionHeadersInTheirWidths) {
    // Flows of a sending channel: no segment header; the transmission-queue
    // header's display names the remote queue and queue manager. Names up
    // to 20 and 12 characters take those columns, longer ones 48.
    auto flow = [](unsigned sequence, const std::string& seconds, const std::string& queue,
                   const std::string& qmgr) {
        return Flow(sequence, seconds,
                    {Length(500), "AgentBuffer-XQH  offset 0-427(=x0-x1AB):", Parsed("RemoteQName", queue),
                     Parsed("RemoteQMgrName", qmgr), Parsed("MsgId", IdentifierValue(MsgIdHex)),
                     Parsed("CorrelId", IdentifierValue(CorrelIdHex))},
                    "CHANNEL_SEND_EXIT");
    };
    const std::string trace =
        Trace("sender.txt", flow(1, "05.000100", "QUEUE.NAME.TWENTY.20", "QMGR.NAME.12") +
                                flow(2, "05.000200", "QUEUE.NAME.TWENTYO.21", "QMGR.NAME.013"));
    ASSERT_EQ(Run({trace, "-o", dir_.File("out.txt")}).Status, 0);
    // The last flow, with no record after it, is written all the same.
    EXPECT_EQ(ReadFile(dir_.File("out.txt")),
              ReportHead(trace) + Head() + ColumnHeader + "\n" + FlowLine(1, "05.000100", "CHANNEL_SEND_EXIT", "-", "500") +
                  Tail("QUEUE.NAME.TWENTY.20", "QMGR.NAME.12", MsgIdHex, CorrelIdHex) + "\n" +
                  FlowLine(2, "05.000200", "CHANNEL_SEND_EXIT", "-", "500") +
                  Tail("QUEUE.NAME.TWENTYO.21", "QMGR.NAME.013", MsgIdHex, CorrelIdHex) + "\n");
}

TEST_F(ChlSummaryTest, RefusesWhatIsNoFullChannelTraceAndFailsWithoutTheReformatUtility) {
    // Each ends with status 255 and writes no report: a trace that is no
    // full channel-exit trace with message 2, an input that cannot be read
    // (a directory) with message 1001 naming the read.
    struct Case {
        const char* name;
        std::string text;  // a directory when empty and named "dir"
        std::string message;
    };
    const Case cases[] = {
        {"summary", sumtest::ChannelProfile("64-bit", "yes"),
         "Invalid trace data : " + dir_.File("summary.txt") + "\n"},
        {"api", sumtest::Profile("64-bit", "no"), "Invalid trace data : " + dir_.File("api.txt") + "\n"},
        // A summary-only value that the exits never write, named with the
        // trace.
        {"upper", sumtest::ChannelProfile("64-bit", "No"),
         "Invalid trace data : " + dir_.File("upper.txt") + "  (Show summary only : \"No\")\n"},
        {"short", sumtest::ChannelProfile("64-bit", "n"),
         "Invalid trace data : " + dir_.File("short.txt") + "  (Show summary only : \"n\")\n"},
        {"empty", "", "Invalid trace data : " + dir_.File("empty.txt") + "\n"},
        {"dir", "", "  File      : " + dir_.File("dir.txt") + "\n  Operation : open\n  Result    : EACCES"},
    };
    for (const Case& c : cases) {
        const std::string input = dir_.File(std::string(c.name) + ".txt");
        if (std::string(c.name) == "dir") {
            ASSERT_EQ(mkdir(input.c_str(), 0700), 0);
        } else {
            WriteFile(input, c.text);
        }
        sumtest::RunResult refused = Run({input});
        EXPECT_EQ(refused.Status, -1) << c.name;
        EXPECT_NE(refused.Output.find(c.message), std::string::npos) << refused.Output;
        EXPECT_EQ(refused.Output.find("reformatting"), std::string::npos) << refused.Output;
        EXPECT_FALSE(jwtest::FileExists(dir_.File(std::string(c.name) + "_sumutil.txt"))) << c.name;
    }

    WriteFile(dir_.File("narrow.txt"), sumtest::ChannelProfile("32-bit", "no"));
    sumtest::RunResult missing = Run({dir_.File("narrow.txt")});
    EXPECT_EQ(missing.Status, -1);
    EXPECT_NE(missing.Output.find("Function : pclose \"'" + dir_.File("jwtrcfmt32") + "' '" +
                                  dir_.File("narrow.txt") + "' -o '"),
              std::string::npos)
        << missing.Output;
    EXPECT_FALSE(jwtest::FileExists(dir_.File("narrow_sumutil.txt")));

    // The output may not be the trace itself.
    const std::string trace = Trace("t.txt", "");
    sumtest::RunResult same = Run({trace, "-o", trace});
    EXPECT_EQ(same.Status, -1);
    EXPECT_NE(same.Output.find("Output file is an input or work file : " + trace + "\n"), std::string::npos);
    EXPECT_EQ(ReadFile(trace), sumtest::ChannelProfile("64-bit", "no"));
    EXPECT_EQ(jwtest::ListDir(dir_.Path()),
              (std::vector<std::string>{"api.txt", "dir.txt", "empty.txt", "jwtrcfmt64", "narrow.txt", "short.txt",
                                        "summary.txt", "t.txt", "t.txt.reformatted", "upper.txt"}));
}

TEST_F(ChlSummaryTest, ListsWhatTheReformatUtilityWroteBeforeItStoppedEarly) {
    // Status 1: the reformat utility stopped at a dump it could not read,
    // and what it wrote is listed; any other failure writes no report.
    struct Case {
        const char* reformatStatus;
        int runStatus;
        bool reported;
    };
    const Case cases[] = {{"0", 0, true}, {"1", 1, true}, {"255", -1, false}};
    for (const Case& c : cases) {
        const std::string trace =
            Trace("cut.txt", Flow(1, "05.000100", {Length(12), "API call type     : ZKCONN request (=x81)",
                                                   "Segmentation      : none (=x30)"}) +
                                 Flow(2, "05.000200", {"AgentBuffer-TSH  offset 0-43(=x0-x2B):"}));
        WriteFile(trace + ".status", c.reformatStatus);
        const std::string output = dir_.File(std::string("out") + c.reformatStatus + ".txt");
        sumtest::RunResult result = Run({trace, "-o", output});
        EXPECT_EQ(result.Status, c.runStatus) << c.reformatStatus << result.Output;
        ASSERT_EQ(jwtest::FileExists(output), c.reported) << c.reformatStatus;
        if (c.reported) {
            EXPECT_EQ(ReadFile(output), ReportHead(trace) + Head() + ColumnHeader + "\n" +
                                            FlowLine(1, "05.000100", "ZKCONN request", "none", "12") +
                                            Tail("-", "-") + "\n" +
                                            FlowLine(2, "05.000200", "CHANNEL_RCV_EXIT", "-", "") + Tail("-", "-") +
                                            "\n");
        }
    }
}

TEST(SetStringUntilBlankChlTest, CopiesUpToTheMthBlank) {
    struct Case {
        const char* source;
        std::size_t n;
        int m;
        int keep;
        const char* copied;
    };
    const Case cases[] = {
        {"ZKGET reply (=x95)\n", 22, 2, 1, "ZKGET reply"},
        {"first (=x10)\n", 20, 1, 1, "first"},
        {"5A4B4D20 514D3120 20202020 20202020 01020304 A1B2C3D4  [ZKM]\n", 60, 6, 0,
         "5A4B4D20514D3120202020202020202001020304A1B2C3D4"},
        {"(null)\n", 60, 6, 0, "(null)"},
        {"tab\there", 20, 1, 1, "tab"},
        {"abcdefgh", 5, 1, 1, "abcde"},
    };
    for (const Case& c : cases) {
        char out[64];
        SetStringUntilBlankChl(c.source, out, c.n, c.m, c.keep);
        EXPECT_STREQ(out, c.copied) << c.source;
    }
}

}  // namespace
