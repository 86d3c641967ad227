// Whole traces written by the API exit through zksim, reformatted: every
// line outside the dumps and the exit's parsed display comes back in order
// and the utility's display is the exit's own; the built program's exit
// statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "ReformatTestSupport.h"
#include "chlhost.h"
#include "zkExit.h"
#include "zksim.h"
#include "zksim_messages.h"
#include "zksim_v7.h"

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
    // A dump it cannot read: the partial output stays, the status says so.
    jwtest::WriteFile(input, rftest::Profile() + "-\n<ZKPUT\nMD:(40=x28 bytes)\n00000000:4D442020\ngarbage\n");
    rftest::RunResult partial = rftest::RunReformatProgram({input, "-c", "819"});
    EXPECT_EQ(partial.Status, 1) << partial.Output;
    rftest::RunResult unreadable = rftest::RunReformatProgram({dir.Path(), "-o", dir.File("out.txt")});
    EXPECT_EQ(unreadable.Status, 255) << unreadable.Output;
}

// A title and one row, ended early by a line that begins with a blank: a
// dump whose rows stand for the bytes of one row and zeros up to the
// length its title states.
std::string OneRowDump(const std::string& title) {
    return title + "\n00000000:4F442020 04000000 00000000 00000000  [OD  ............]\n x\n";
}

// A title stating length bytes, one row, a same-as-above row up to the
// last row and the last row: a few lines that stand for all of them.
std::string FoldedDump(const std::string& label, std::int64_t length) {
    const std::string row = ":4F442020 04000000 00000000 00000000  [OD  ............]\n";
    std::string dump = label + ":(" + std::to_string(length) + "=x0 bytes, Address 0x0)\n" + "00000000" + row;
    const auto lastRow = static_cast<unsigned long long>((length - 1) / 16 * 16);
    char text[48];
    if (lastRow > 16) {
        std::snprintf(text, sizeof text, "00000010-%08llX same as above\n", lastRow - 1);
        dump += text;
    }
    if (lastRow > 0) {
        std::snprintf(text, sizeof text, "%08llX", lastRow);
        dump += text + row;
    }
    return dump;
}

std::string Record(const std::string& verb, const std::string& reason, const std::vector<std::string>& lines = {}) {
    std::string text = rftest::Lines({"-", "<" + verb, "(" + reason});
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

struct LabelLength {
    const char* Label;
    std::int64_t Length;
};

std::string FoldedDumps(std::initializer_list<LabelLength> dumps) {
    std::string text;
    for (const LabelLength& dump : dumps) {
        text += FoldedDump(dump.Label, dump.Length);
    }
    return text;
}

// Every label at the most the exits write for it, each dump a few lines
// that fold up to its last row: a trace of a few kilobytes that stands for
// tens of megabytes of structures, arrays and strings.
std::string TraceAtTheBounds() {
    auto atBound = [](std::initializer_list<const char*> labels) {
        std::string text;
        for (const char* label : labels) {
            text += FoldedDump(label, rftest::BoundOf(label));
        }
        return text;
    };
    std::string trace = Record("ZKOPEN", "BEFORE") + atBound({"OD"});
    for (int i = 0; i < VariableSlotCount; ++i) {
        trace += atBound({"Variable-ObjectString"});
    }
    trace += atBound({"OD->OR", "OD->RR"});
    const std::vector<std::string> counts = {"SelectorCount:256", "IntAttrCount:256", "CharAttrLength:1048576"};
    const std::string attributes = atBound({"Selectors", "IntAttrs", "CharAttrs"});
    trace += Record("ZKINQ", "BEFORE", counts) + attributes + Record("ZKSET", "BEFORE", counts) + attributes;
    trace += Record("ZKPUT", "BEFORE") + atBound({"MD", "PMO", "PMO->PMR", "PMO->RR"});
    trace += Record("ZKGET", "AFTER") + atBound({"GMO"});
    trace += Record("ZKCONNX", "BEFORE") +
             atBound({"CNO", "CNO->CD", "CNO->SCO", "CNO->SCO->AIR", "CNO->SCO->AIR->LDAPUserName", "CNO->CSP"});
    trace += Record("ZKSUB", "BEFORE") + atBound({"SD"});
    for (int i = 0; i < 5; ++i) {
        trace += atBound({"Variable-SubName"});
    }
    trace += Record("ZKSTAT", "AFTER") + atBound({"STS", "Variable-ObjectString"});
    trace += Record("ZKCTL", "BEFORE") + atBound({"CTLO", "CBD", "CBC", "SRO"});
    trace += Record("ZKBEGIN", "BEFORE") + atBound({"BO", "xid"});
    return trace + "-\n";
}

// Traces whose titles state far more than their rows hold: the utility's
// memory follows the bytes the rows stand for, never the lengths stated,
// and a title stating more than the exits write for its label is refused
// before anything is allocated for it.
TEST(ReformatProgram, MemoryFollowsTheRowsNotTheTitles) {
    constexpr long Megabyte = 1024;  // in the kilobytes of ru_maxrss
    constexpr std::int64_t Message = 104857600;
    const std::string atBound = "(104857600=x6400000 bytes, Address 0x0)";
    // An object descriptor and twenty strings, each stating the largest
    // message and folding up to its last row.
    std::string hostile = Record("ZKOPEN", "BEFORE") + FoldedDump("OD", Message);
    for (int i = 0; i < VariableSlotCount; ++i) {
        hostile += FoldedDump("Variable-ObjectString", Message);
    }
    // And the attribute arrays, put options, descriptor and subscription.
    const std::string hostileAll =
        hostile + Record("ZKINQ", "BEFORE", {"SelectorCount:3"}) +
        FoldedDumps({{"Selectors", Message}, {"IntAttrs", Message}, {"CharAttrs", Message}}) +
        Record("ZKPUT", "BEFORE") + FoldedDumps({{"PMO", Message}, {"MD", Message}}) + Record("ZKSUB", "BEFORE") +
        FoldedDumps({{"SD", Message}});
    // A string beyond its limit with rows after a sound descriptor.
    const std::string longString =
        Record("ZKOPEN", "BEFORE") + FoldedDump("OD", 424) + FoldedDump("Variable-ObjectString", 1048577);
    std::string repeated = Record("ZKPUT", "BEFORE");
    for (int i = 0; i < 1000; ++i) {
        repeated += OneRowDump("Buffer:" + atBound);
    }
    std::string alone = Record("ZKOPEN", "BEFORE") + OneRowDump("OD:(424=x1A8 bytes)");
    for (int i = 0; i < 3; ++i) {
        alone += "Variable-ObjectString:(2000000000=x77359400 bytes, Address 0x0)\n";
    }
    alone += "Hobj:0x00000101\n";
    // Rows that stand for 8 MiB: a folded run.
    const std::string folded = rftest::Lines({"-", "<ZKPUT", "(BEFORE", "Buffer:(8388608=x800000 bytes)",
                                              "00000000:41424344 45464748 494A4B4C 4D4E4F50",
                                              "00000010-007FFFEF same as above",
                                              "007FFFF0:41424344 45464748 494A4B4C 4D4E4F50", "-"});
    struct Case {
        std::string Name;
        std::string Trace;
        int Status;
        long Represented;  // megabytes of message data the rows stand for, at most
    };
    std::vector<Case> cases = {
        {"a descriptor and strings stating the largest message", hostile, 1, 0},
        {"every structure and array stating the largest message", hostileAll, 1, 0},
        {"a string beyond its limit with rows", longString, 1, 0},
        {"every label at its bound", TraceAtTheBounds(), 0, 0},
        {"a thousand titles at the bound", repeated, 0, 0},
        {"strings beyond the bound, titles alone", alone, 0, 0},
        {"a folded run of 8 MiB", folded, 0, 8},
    };
    // Each label alone stating one byte more than the exits write for it,
    // folded up to its last row (the largest message beyond its own bound).
    for (const rftest::LabelBound& row : rftest::LabelBounds()) {
        cases.push_back({std::string(row.Label) + " beyond its bound",
                         Record("ZKPUT", "BEFORE") + FoldedDump(row.Label, row.Bound + 1), 1, 0});
    }
    jwtest::TempDir dir;
    auto peakOf = [&](const std::string& trace, long* peak) {
        jwtest::WriteFile(dir.File("trace.txt"), rftest::Profile() + trace);
        return rftest::RunReformatProgramPeak({dir.File("trace.txt"), "-c", "0", "-q"}, peak);
    };
    // What a sanitizer or an emulator adds to the program's own few
    // megabytes, seen in the peak of a trace without dumps, is allowed on
    // top.
    long base = 0;
    EXPECT_EQ(peakOf("-\n", &base), 0);
    const long runtime = base > 8 * Megabyte ? base - 8 * Megabyte : 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        long peak = 0;
        EXPECT_EQ(peakOf(c.Trace, &peak), c.Status);
        EXPECT_GT(peak, 0);
        EXPECT_LT(peak, 64 * Megabyte + 3 * c.Represented * Megabyte + runtime) << peak << " KiB, " << base << " KiB";
    }
}

}  // namespace

namespace {

// The API exit of the default build variant loaded into zksim, or the
// channel exit of the first one loaded into the channel host, writing into
// a directory of its own.
class ExitTracer {
public:
    explicit ExitTracer(const std::string& parameters, bool channel = false) : channel_(channel) {
        jwtest::WriteFile(dir_.File("jw.def"), parameters);
        zksim::ExitStanza stanza;
        stanza.Name = channel ? "ChannelTrace" : "TraceExit";
        stanza.Function = "jwEntry";
        stanza.Module = jwtest::BinaryDir() + (channel ? "/exits/chl_" JW_TEST_CHL_VARIANT "/libjwchltrc.so"
                                                       : "/exits/" JW_TEST_API_VARIANT "/libjwapitrc.so");
        stanza.Data = dir_.Path();
        std::string error;
        EXPECT_TRUE(exit_.Load(stanza, &error)) << error;
    }
    const zksim::ExitLibrary& Exit() const { return exit_; }
    // The trace files, in name order.
    std::vector<std::string> TraceFiles() const {
        std::vector<std::string> files;
        for (const std::string& name : jwtest::ListDir(dir_.Path())) {
            if (channel_ ? name.rfind("jw_", 0) == 0 && name.find("_channel_") != std::string::npos
                         : name.rfind("jw_QM1_", 0) == 0) {
                files.push_back(dir_.File(name));
            }
        }
        return files;
    }
    std::string File(const std::string& name) const { return dir_.File(name); }
    const std::string& Directory() const { return dir_.Path(); }

    // The sample application through zksim, or every scenario of the
    // channel host.
    void RunCalls(int messages) const {
        std::string report;
        if (channel_) {
            zkchl::RunOptions options;
            options.Scenario = "all";
            options.Messages = messages;
            ASSERT_EQ(zkchl::RunChannels(exit_, options, &report), 0) << report;
        } else {
            zksim::Identity identity;
            ASSERT_EQ(zksim::RunSampleApplication(exit_, identity, messages, &report), 0) << report;
        }
    }

private:
    bool channel_;
    jwtest::TempDir dir_;
    zksim::ExitLibrary exit_;
};

// Compares line by line and names the first line that differs.
void ExpectSameLines(const std::string& actual, const std::string& expected) {
    std::vector<std::string> a = jwtest::SplitLines(actual);
    std::vector<std::string> e = jwtest::SplitLines(expected);
    for (std::size_t i = 0; i < a.size() && i < e.size(); ++i) {
        if (a[i] != e[i]) {
            std::string context;
            for (std::size_t j = i > 6 ? i - 6 : 0; j < i + 6 && j < e.size(); ++j) {
                context += "  " + e[j] + "\n";
            }
            ADD_FAILURE() << "line " << i + 1 << " differs:\n  actual:   " << a[i] << "\n  expected: " << e[i]
                          << "\nthe trace there:\n" << context;
            return;
        }
    }
    EXPECT_EQ(a.size(), e.size());
}

// The reformatted trace: its body is the trace itself, line for line, the
// utility's parsed display standing where the exit's stood, followed by the
// closing notice when a structure showed an unknown value; only the lines
// that begin with one of the prefixes left out are missing (values the
// exit found by following a pointer, which a rebuilt image never does).
void ExpectReformattedAsWritten(const std::string& trace, const std::string& output,
                                const std::vector<std::string>& leftOut = {},
                                const std::vector<std::string>& options = {}) {
    std::vector<std::string> arguments{trace, "-c", "0", "-q", "-o", output};
    arguments.insert(arguments.end(), options.begin(), options.end());
    rftest::RunResult run = rftest::RunReformat(arguments);
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::string body = rftest::Body(jwtest::ReadFile(output));
    std::string input;
    for (const std::string& line : jwtest::SplitLines(jwtest::ReadFile(trace))) {
        bool kept = true;
        for (const std::string& prefix : leftOut) {
            kept = kept && line.rfind(prefix, 0) != 0;
        }
        input += kept ? line + "\n" : "";
    }
    const std::string notice = "\n|*****************************************************************\n";
    if (body.size() > input.size() && body.compare(input.size(), notice.size(), notice) == 0) {
        body.resize(input.size());
    }
    ExpectSameLines(body, input);
}

TEST(ReformatTrace, SampleApplicationTraceComesBackLineForLine) {
    ExitTracer tracer("ShowZkVersion=no\nShowXaCalls=yes\n");
    zksim::Identity identity;
    std::string report;
    ASSERT_EQ(zksim::RunSampleApplication(tracer.Exit(), identity, 2, &report), 0) << report;
    std::vector<std::string> traces = tracer.TraceFiles();
    ASSERT_EQ(traces.size(), 1u);
    ExpectReformattedAsWritten(traces[0], tracer.File("out.txt"));
    std::string output = jwtest::ReadFile(tracer.File("out.txt"));
    // The option lines of the record's verb, shown parsed after them.
    for (const char* expected : {"Options:0x00002011\n|> Options                  : INPUT_AS_Q_DEF / OUTPUT / "
                                 "FAIL_IF_QUIESCING\n",
                                 "<xa_start\n", "Action:0x00000001\n|> Action ", "Operation:0x00000001\n|> Operation "}) {
        EXPECT_NE(output.find(expected), std::string::npos) << expected;
    }
}

TEST(ReformatTrace, QueueAttributesAndUnitsOfWorkComeBackLineForLine) {
    ExitTracer tracer("ShowZkVersion=no\n");
    zksim::Identity identity;
    zksim::Connection connection(tracer.Exit(), identity);
    ASSERT_EQ(connection.Start(), ZKXCC_OK);
    zksim::Bytes cno = zksim::MakeConnectOptions();
    zksim::AttachChannelDefinition(cno, zksim::MakeChannelDefinition(11, "secret"));
    zksim::AttachTlsOptions(cno, 5, {zksim::AuthInfo{1, "ldappw", "cn=user"}});
    zksim::AttachSecurityParms(cno, "appuser", "pw");
    connection.Conn(identity.QMgrName, &cno, true);
    zksim::Bytes od = zksim::MakeObjectDesc("ATTR.QUEUE");
    connection.Open(od, 0x2020, 0x101);
    connection.Inq(0x101, {20, 3, 2016}, {0, 0}, std::string(48, ' '));
    connection.Set(0x101, {24, 2016}, {1}, "NEWNAME");
    zksim::Bytes failed = zksim::MakeObjectDesc("NO.SUCH.QUEUE");
    connection.Open(failed, 0x10, 0x102, zksim::Result{2, 2085});
    zksim::Bytes beginOptions = zksim::MakeBeginOptions();
    connection.Begin(&beginOptions);
    zksim::Bytes od1 = zksim::MakeObjectDesc("PUT1.QUEUE");
    zksim::Bytes md = zksim::MakeMsgDesc();
    zksim::Bytes pmo = zksim::MakePutOptions();
    zksim::Bytes text = zksim::MakeText("put one");
    connection.Put1(od1, md, pmo, text);
    connection.Cmit();
    connection.Back();
    connection.Close(0x101, 0);
    connection.Disc();
    connection.End();
    std::vector<std::string> traces = tracer.TraceFiles();
    ASSERT_EQ(traces.size(), 1u);
    ExpectReformattedAsWritten(traces[0], tracer.File("out.txt"), {"|> CSPUserId "});
    std::string output = jwtest::ReadFile(tracer.File("out.txt"));
    EXPECT_NE(output.find("<ZKINQ\n"), std::string::npos);
    EXPECT_NE(output.find("<ZKSET\n"), std::string::npos);
}

// Descriptors and options written by a machine of the other byte order,
// of version 1 (their Version reads 0x01000000 here): the exit dumps each
// at its version-1 length without a notice and names the queue manager
// object it opens; the utility shows each from its dump as the exit did.
// The descriptor's Encoding is 0: the utility names as native the
// Encoding of the machine whose byte order the record's structures show,
// here not the machine that wrote the trace.
TEST(ReformatTrace, StructuresOfTheOtherByteOrderComeBackLineForLine) {
    ExitTracer tracer("ShowZkVersion=no\n");
    zksim::Identity identity;
    zksim::Connection connection(tracer.Exit(), identity);
    ASSERT_EQ(connection.Start(), ZKXCC_OK);
    connection.Conn(identity.QMgrName, nullptr, false);
    zksim::Bytes od = jwtest::WithIntegersReversed(zksim::MakeObjectDesc("QM1", ZkOd::TypeQueueManager, 1),
                                                   {ZkOd::Version, ZkOd::ObjectType});
    connection.Open(od, 0x2020, 0x101);
    zksim::Bytes md = zksim::MakeMsgDesc(1);
    ZkSetInt32(md.data(), ZkMd::Encoding, 0);
    md = jwtest::WithIntegersReversed(
        md, {ZkMd::Version, ZkMd::MsgType, ZkMd::Expiry, ZkMd::CodedCharSetId, ZkMd::Priority, ZkMd::Persistence});
    zksim::Bytes pmo = jwtest::WithIntegersReversed(zksim::MakePutOptions(1), {ZkPmo::Version});
    zksim::Bytes text = zksim::MakeText("of the other order");
    connection.Put(0x101, md, pmo, text);
    zksim::Bytes gmo = jwtest::WithIntegersReversed(zksim::MakeGetOptions(1, ZkGmo::Wait, 1000),
                                                    {ZkGmo::Version, ZkGmo::Options, ZkGmo::WaitInterval});
    connection.Get(0x101, md, gmo, 100, text);
    connection.Close(0x101, 0);
    connection.Disc();
    connection.End();
    std::vector<std::string> traces = tracer.TraceFiles();
    ASSERT_EQ(traces.size(), 1u);
    const std::vector<std::string> lines = jwtest::SplitLines(jwtest::ReadFile(traces[0]));
    for (const char* title : {"OD:(168=", "MD:(324=", "PMO:(128=", "GMO:(72="}) {
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& line) { return line.rfind(title, 0) == 0; }),
                  lines.end())
            << title;
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), "| ObjectName:(queue_manager)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "WaitInterval:1000"), lines.end());
    for (const std::string& line : lines) {
        EXPECT_NE(line.rfind("|*", 0), 0u) << line;
    }
    ExpectReformattedAsWritten(traces[0], tracer.File("out.txt"));
}

// A transaction manager registers inside an application's call: the XA
// records between the call's before and after records leave what the
// utility kept of the before record (object descriptor, put options,
// selectors and attributes) for the after record's display.
TEST(ReformatTrace, XaCallsInsideACallLeaveItsRecordsWhole) {
    ExitTracer tracer("ShowZkVersion=no\nShowXaCalls=yes\n");
    zksim::Identity identity;
    zksim::Connection connection(tracer.Exit(), identity);
    ASSERT_EQ(connection.Start(), ZKXCC_OK);
    connection.Conn(identity.QMgrName, nullptr, false);
    zksim::Bytes xid = zksim::MakeXid(1, "gtrid", "bqual");
    connection.SetInCallHook([&](ZkInt function) {
        if (function == ZKXF_PUT1 || function == ZKXF_INQ || function == ZKXF_SET) {
            connection.AxReg(xid, 1, 0, TM_JOIN);
            connection.AxUnreg(1, 0, TM_OK);
        }
    });
    zksim::Bytes od = zksim::MakeObjectDesc("ATTR.QUEUE");
    connection.Open(od, 0x2020, 0x101);
    connection.Inq(0x101, {20, 3, 2016}, {0, 0}, std::string(48, ' '));
    connection.Set(0x101, {24, 2016}, {1}, "NEWNAME");
    zksim::Bytes od1 = zksim::MakeObjectDesc("PUT1.QUEUE");
    zksim::Bytes md = zksim::MakeMsgDesc();
    zksim::Bytes pmo = zksim::MakePutOptions();
    zksim::Bytes text = zksim::MakeText("put one");
    connection.Put1(od1, md, pmo, text);
    connection.Close(0x101, 0);
    connection.Disc();
    connection.End();
    std::vector<std::string> traces = tracer.TraceFiles();
    ASSERT_EQ(traces.size(), 1u);
    ExpectReformattedAsWritten(traces[0], tracer.File("out.txt"));
    const std::vector<std::string> lines = jwtest::SplitLines(jwtest::ReadFile(traces[0]));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<ax_reg"), 6);  // before and after, in three calls
}

// The Linux targets that the kept traces come from (traces/, written by
// write-traces.sh there), two of each word width, one of each byte order.
struct TraceTarget {
    const char* Name;
    int WordWidth;
};
constexpr TraceTarget TraceTargets[] = {{"x86_64", 64}, {"s390x", 64}, {"i686", 32}, {"ppc", 32}};

// A kept trace: its kind ("api", "attrs" or "chl"), the target and a suffix.
std::string KeptTrace(const char* kind, const TraceTarget& target, const char* suffix = "") {
    return std::string(JW_TEST_TRACES_DIR) + "/" + kind + "-" + target.Name + suffix + ".txt";
}

// The targets whose traces this build reads: those of its word width.
std::vector<TraceTarget> TargetsOfThisWordWidth() {
    std::vector<TraceTarget> targets;
    std::copy_if(std::begin(TraceTargets), std::end(TraceTargets), std::back_inserter(targets),
                 [](const TraceTarget& target) { return target.WordWidth == ReformatWordWidth; });
    return targets;
}

// Traces written by the API exit on each Linux target: each of this
// build's word width comes back line for line, the utility's display being
// what the exit of the writing machine showed, of whichever byte order
// that machine was.
TEST(ReformatTrace, TracesOfEitherByteOrderComeBackLineForLine) {
    const std::vector<TraceTarget> targets = TargetsOfThisWordWidth();
    ASSERT_EQ(targets.size(), 2u);
    for (const TraceTarget& target : targets) {
        SCOPED_TRACE(target.Name);
        jwtest::TempDir dir;
        const std::string input = KeptTrace("api", target);
        const std::string trace = jwtest::ReadFile(input);
        // The records of the distribution list are in the trace, the rows
        // of each followed by the exit's display of them.
        const std::vector<std::string> lines = jwtest::SplitLines(trace);
        for (const char* records : {"OD->OR:(192=", "OD->RR:(16=", "PMO->PMR:(56=", "PMO->RR:(16="}) {
            auto title = std::find_if(lines.begin(), lines.end(),
                                      [&](const std::string& line) { return line.rfind(records, 0) == 0; });
            ASSERT_TRUE(title != lines.end()) << records;
            auto after = std::find_if(title + 1, lines.end(), [](const std::string& line) { return line[0] != '0'; });
            ASSERT_TRUE(after != lines.end()) << records;
            EXPECT_EQ(after->rfind("|> ", 0), 0u) << records << ": " << *after;
        }
        rftest::RunResult run = rftest::RunReformat({input, "-c", "0", "-q", "-o", dir.File("out.txt")});
        ASSERT_EQ(run.Status, 0) << run.Output;
        // No value is taken for an unknown one: no closing notice either.
        ExpectSameLines(rftest::Body(jwtest::ReadFile(dir.File("out.txt"))), trace);
    }
}

// The trace without its channel-attributes record, as a file after a
// switch begins, or a trace written without the record.
std::string WithoutAttributesRecord(const std::string& trace) {
    const std::size_t start = trace.find("\n|> Channel attributes\n");
    const std::size_t end = trace.find("\n|-----", start + 1);
    if (start == std::string::npos || end == std::string::npos) {
        ADD_FAILURE() << "no channel-attributes record";
        return trace;
    }
    return trace.substr(0, start) + trace.substr(trace.find('\n', end + 1));
}

// Channel traces written by the channel exit on each Linux target, of
// flows from peers of both byte orders: each of this build's word width
// comes back line for line, every Encoding named native as the exit of the
// writing machine named it, whichever byte order that machine was; also
// without the channel-attributes record, by the profile's machine alone.
TEST(ReformatTrace, ChannelTracesOfEitherByteOrderComeBackLineForLine) {
    for (const auto& [target, attributes] :
         [] {
             std::vector<std::pair<TraceTarget, bool>> forms;
             for (const TraceTarget& target : TargetsOfThisWordWidth()) {
                 forms.push_back({target, true});
                 forms.push_back({target, false});
             }
             return forms;
         }()) {
        SCOPED_TRACE(std::string(target.Name) + (attributes ? "" : ", without the channel-attributes record"));
        jwtest::TempDir dir;
        std::string input = KeptTrace("chl", target);
        std::string trace = jwtest::ReadFile(input);
        if (!attributes) {
            trace = WithoutAttributesRecord(trace);
            input = dir.File("trace.txt");
            jwtest::WriteFile(input, trace);
        }
        // The writer named its own Encoding native and the other not.
        const bool bigEndian = std::string(target.Name) == "s390x" || std::string(target.Name) == "ppc";
        const std::string big = "INTEGER_NORMAL / DECIMAL_NORMAL / FLOAT_IEEE_NORMAL\n";
        const std::string little = "INTEGER_REVERSED / DECIMAL_REVERSED / FLOAT_IEEE_REVERSED\n";
        const std::string native = "(Native encoding) ";
        for (const std::string& encoding : {"273 " + (bigEndian ? native : "") + big,
                                            "546 " + (bigEndian ? "" : native) + little}) {
            EXPECT_TRUE(jwtest::Contains(trace, "\n|> Encoding                 : " + encoding)) << encoding;
        }
        rftest::RunResult run = rftest::RunReformat({input, "-c", "0", "-q", "-o", dir.File("out.txt")});
        ASSERT_EQ(run.Status, 0) << run.Output;
        ExpectSameLines(rftest::Body(jwtest::ReadFile(dir.File("out.txt"))), trace);
    }
}

// The note that the utility writes before the first record of a channel
// trace whose writer's byte order neither a channel-attributes record nor
// the profile's machine tells.
constexpr const char* UnknownOrderNote =
    "| Writer's byte order : unknown.  An Encoding is named native when it is that of the machine reading this "
    "trace.\n";

// The trace with its profile's machine line made the text given, or left
// out (null).
std::string WithMachine(const std::string& trace, const char* machine) {
    const std::string label = "\n|  Machine            : ";
    const std::size_t start = trace.find(label);
    if (start == std::string::npos) {
        ADD_FAILURE() << "no machine line";
        return trace;
    }
    const std::size_t end = trace.find('\n', start + 1);
    return trace.substr(0, start) + (machine != nullptr ? label + machine : "") + trace.substr(end);
}

// Kept channel traces of each byte order, without their channel-attributes
// record (as a file after a switch), the profile naming another machine:
// one of fixed byte order that is the trace's tells it, and the trace
// comes back line for line; a name of no fixed byte order (the system
// names a MIPS machine of either order alike), an empty name or none
// tells nothing, and the note says so right before the first record, the
// trace otherwise read in the utility's own order.
TEST(ReformatTrace, ChannelTracesSayWhenTheWritersOrderIsUnknown) {
    struct Case {
        const char* Machine;  // null: no machine line
        int Order;            // of the machine: 1 little-endian, 2 big-endian, 0 none
    };
    const Case cases[] = {
        {"riscv32", 1}, {"loongarch64", 1}, {"armv5tel", 1}, {"alpha", 1}, {"sparc", 2},   {"m68k", 2},
        {"armv7b", 2},  {"parisc", 2},      {"mips", 0},     {"mips64", 0}, {"", 0},       {nullptr, 0},
    };
    for (const TraceTarget& target : TargetsOfThisWordWidth()) {
        const bool bigEndian = std::string(target.Name) == "s390x" || std::string(target.Name) == "ppc";
        const bool ownOrder = bigEndian == (zkchl::HostByteOrder() == ZkBigEndian);
        const std::string trace = WithoutAttributesRecord(jwtest::ReadFile(KeptTrace("chl", target)));
        for (const Case& c : cases) {
            if (c.Order != 0 && (c.Order == 2) != bigEndian) {
                continue;
            }
            SCOPED_TRACE(std::string(target.Name) + ", machine " + (c.Machine != nullptr ? c.Machine : "(none)"));
            jwtest::TempDir dir;
            const std::string input = dir.File("trace.txt");
            const std::string written = WithMachine(trace, c.Machine);
            jwtest::WriteFile(input, written);
            rftest::RunResult run = rftest::RunReformat({input, "-c", "0", "-q", "-o", dir.File("out.txt")});
            ASSERT_EQ(run.Status, 0) << run.Output;
            const std::string body = rftest::Body(jwtest::ReadFile(dir.File("out.txt")));
            if (c.Order != 0) {
                ExpectSameLines(body, written);
                continue;
            }
            const std::size_t first = written.find("\n-\n") + 1;
            const std::string expected = written.substr(0, first) + UnknownOrderNote + written.substr(first);
            if (ownOrder) {
                ExpectSameLines(body, expected);
            } else {
                ExpectSameLines(body.substr(0, first + std::strlen(UnknownOrderNote) + 2),
                                expected.substr(0, first + std::strlen(UnknownOrderNote) + 2));
            }
        }
    }
}

// A kept trace with the length of one descriptor's title made 0, -1 or no
// number, its rows kept: a bad dump, named by its line; what was written
// up to it is the reformatted trace up to there, line for line. The titles
// of null structures, which state 0 alone, still read.
TEST(ReformatTrace, ATitleStatingNoBytesBeforeItsRowsStopsATraceThere) {
    const TraceTarget target = TargetsOfThisWordWidth()[0];
    jwtest::TempDir dir;
    const std::string trace = jwtest::ReadFile(KeptTrace("api", target));
    ASSERT_NE(trace.find("Variable-ObjectString:(0=x0 bytes"), std::string::npos);
    rftest::RunResult whole = rftest::RunReformat({KeptTrace("api", target), "-c", "0", "-q", "-o", dir.File("whole.txt")});
    ASSERT_EQ(whole.Status, 0) << whole.Output;
    const std::string wholeBody = rftest::Body(jwtest::ReadFile(dir.File("whole.txt")));
    for (const char* length : {"0", "-1", "abc"}) {
        SCOPED_TRACE(length);
        std::string title;
        std::size_t line = 0;
        const std::string input = dir.File(std::string("trace") + length + ".txt");
        jwtest::WriteFile(input, jwtest::WithStatedLength(trace, "MD:(", 3, length, &title, &line));
        rftest::RunResult run = rftest::RunReformat({input, "-c", "0", "-q", "-o", dir.File("out.txt")});
        EXPECT_EQ(run.Status, 1) << run.Output;
        EXPECT_TRUE(jwtest::Contains(run.Output, "Invalid record in input file.  (File " + input + ", Line " +
                                                     std::to_string(line) + ", Data \"" + title + "\")\n"))
            << run.Output;
        // The whole run's lines up to the fourth descriptor's title, which
        // stands as changed.
        std::string expected;
        int titles = 0;
        for (const std::string& text : jwtest::SplitLines(wholeBody)) {
            if (text.rfind("MD:(", 0) == 0 && titles++ == 3) {
                expected += title + "\n";
                break;
            }
            expected += text + "\n";
        }
        ExpectSameLines(rftest::Body(jwtest::ReadFile(dir.File("out.txt"))), expected);
    }
}

// Kept traces of either byte order with the rows of the first put's
// message descriptor out of place: a bad dump, named by the line out of
// place; what was written up to it is the reformatted trace up to the
// descriptor's title (as it stands in the trace), line for line.
TEST(ReformatTrace, RowsOutOfPlaceStopATraceAtTheirDump) {
    for (const TraceTarget& target : TargetsOfThisWordWidth()) {
        jwtest::TempDir dir;
        const std::string trace = jwtest::ReadFile(KeptTrace("api", target));
        ASSERT_LT(trace.find("\n<ZKPUT\n"), trace.find("\nMD:(")) << target.Name;
        rftest::RunResult whole =
            rftest::RunReformat({KeptTrace("api", target), "-c", "0", "-q", "-o", dir.File("whole.txt")});
        ASSERT_EQ(whole.Status, 0) << whole.Output;
        const std::string wholeBody = rftest::Body(jwtest::ReadFile(dir.File("whole.txt")));
        const std::vector<jwtest::RowsOutOfPlace> damaged = jwtest::WithRowsOutOfPlace(trace, "MD:(", 0);
        ASSERT_EQ(damaged.size(), 9u);
        for (const jwtest::RowsOutOfPlace& dump : damaged) {
            SCOPED_TRACE(std::string(target.Name) + ": " + dump.What);
            const std::string input = dir.File("damaged.txt");
            jwtest::WriteFile(input, dump.Text);
            rftest::RunResult run = rftest::RunReformat({input, "-c", "0", "-q", "-o", dir.File("out.txt")});
            EXPECT_EQ(run.Status, 1) << run.Output;
            EXPECT_TRUE(jwtest::Contains(run.Output, "Invalid record in input file.  (File " + input + ", Line " +
                                                         std::to_string(dump.LineNumber) + ", Data \"" + dump.Line +
                                                         "\")\n"))
                << run.Output;
            // The whole run's lines up to the descriptor's title.
            const std::string expected = wholeBody.substr(0, wholeBody.find("\nMD:(") + 1) + dump.Title + "\n";
            ExpectSameLines(rftest::Body(jwtest::ReadFile(dir.File("out.txt"))), expected);
        }
    }
}

// The exit dumps no selectors beyond its limit, only their title: the
// attributes of that inquire are shown with no selector names, as the exit
// shows them, never under the names of the inquire before it.
TEST(ReformatTrace, SelectorsBelongToTheirInquire) {
    ExitTracer tracer("ShowZkVersion=no\n");
    zksim::Identity identity;
    zksim::Connection connection(tracer.Exit(), identity);
    ASSERT_EQ(connection.Start(), ZKXCC_OK);
    connection.Conn(identity.QMgrName, nullptr, false);
    zksim::Bytes od = zksim::MakeObjectDesc("ATTR.QUEUE");
    connection.Open(od, 0x2020, 0x101);
    connection.Inq(0x101, {20, 3}, {1, 0}, "");
    connection.Inq(0x101, std::vector<ZkInt>(300, 20), {1, 0}, "");
    connection.Close(0x101, 0);
    connection.Disc();
    connection.End();
    std::vector<std::string> traces = tracer.TraceFiles();
    ASSERT_EQ(traces.size(), 1u);
    const std::string trace = jwtest::ReadFile(traces[0]);
    ASSERT_NE(trace.find("SelectorCount:300\nSelectors:(0=x0 bytes"), std::string::npos) << trace;
    ExpectReformattedAsWritten(traces[0], tracer.File("out.txt"));
}

// A trace written without the exit's parsed display gets the utility's:
// take its display lines away and the trace is left as it was written.
TEST(ReformatTrace, TraceWithoutTheExitsDisplayGetsTheUtilitys) {
    ExitTracer tracer("ShowZkVersion=no\nShowXaCalls=yes\nShowParsedData=no\n");
    zksim::Identity identity;
    std::string report;
    ASSERT_EQ(zksim::RunSampleApplication(tracer.Exit(), identity, 1, &report), 0) << report;
    std::vector<std::string> traces = tracer.TraceFiles();
    ASSERT_EQ(traces.size(), 1u);
    const std::string input = jwtest::ReadFile(traces[0]);
    ASSERT_EQ(input.find("\n|> "), std::string::npos);
    rftest::RunResult run = rftest::RunReformat({traces[0], "-c", "0", "-q", "-o", tracer.File("out.txt")});
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::string kept;
    std::size_t shown = 0;
    std::size_t dumps = 0;
    for (const std::string& line : jwtest::SplitLines(rftest::Body(jwtest::ReadFile(tracer.File("out.txt"))))) {
        if (line.rfind("|> Version ", 0) == 0) {
            ++shown;
        }
        if (line.rfind("|> ", 0) == 0 || line.rfind("|* Unknown : ", 0) == 0 ||
            line == "|**********************************") {
            continue;
        }
        for (const char* label : {"MD:(", "OD:(", "GMO:(", "PMO:(", "CNO:(", "SD:(", "CTLO:(", "CBD:(", "STS:(",
                                  "SRO:(", "CBC:("}) {
            // A null structure is dumped with nothing to show.
            dumps += line.rfind(label, 0) == 0 && line.find(":(0=") == std::string::npos ? 1 : 0;
        }
        kept += line + "\n";
    }
    if (kept.size() > input.size()) {
        kept.resize(input.size());  // the closing notice
    }
    ExpectSameLines(kept, input);
    // Each structure dump is shown field by field.
    EXPECT_GT(dumps, 10u);
    EXPECT_EQ(shown, dumps);
}

// A reformatted trace with what differs between two runs of the same calls
// masked: time stamps, process times, dump addresses, the run's directory
// and the profile's line of the parsed-display setting.
std::string Masked(const std::string& text, const std::string& directory) {
    std::string masked;
    for (std::string line : jwtest::SplitLines(text)) {
        for (std::size_t at = line.find(directory); at != std::string::npos; at = line.find(directory)) {
            line.replace(at, directory.size(), "DIR");
        }
        if (line.rfind("|  Show parsed data   : ", 0) == 0) {
            line = "(masked)";
        }
        // Time stamps: "[" year "/" month "/" day " " hours ":" minutes ":"
        // seconds and a fraction "]".
        for (std::size_t open = line.find('['); open != std::string::npos; open = line.find('[', open + 1)) {
            const std::string shape = "dddd/dd/dd dd:dd:dd";
            bool stamp = line.size() > open + shape.size();
            for (std::size_t i = 0; stamp && i < shape.size(); ++i) {
                const char c = line[open + 1 + i];
                stamp = shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(c)) != 0 : c == shape[i];
            }
            const std::size_t close = line.find(']', open);
            if (stamp && close != std::string::npos) {
                line.replace(open, close - open + 1, "[time]");
            }
        }
        const std::size_t address = line.find("bytes, Address ");
        if (address != std::string::npos) {
            line.resize(address);
        }
        // Seconds with six decimals: process times and the summaries' times.
        for (std::size_t dot = line.find('.'); dot != std::string::npos; dot = line.find('.', dot + 1)) {
            const std::size_t digits = line.find_first_not_of("0123456789", dot + 1);
            if (dot > 0 && std::isdigit(static_cast<unsigned char>(line[dot - 1])) &&
                (digits == std::string::npos ? line.size() : digits) - dot == 7) {
                std::fill(line.begin() + static_cast<std::ptrdiff_t>(dot) + 1,
                          line.begin() + static_cast<std::ptrdiff_t>(dot) + 7, '0');
            }
        }
        masked += line + "\n";
    }
    return masked;
}

// The body of a trace reformatted by the utility of this build.
std::string Reformatted(const std::string& trace, const std::string& output) {
    rftest::RunResult run = rftest::RunReformat({trace, "-c", "0", "-q", "-o", output});
    EXPECT_EQ(run.Status, 0) << run.Output;
    return rftest::Body(jwtest::ReadFile(output));
}

// The same calls traced with and without the exit's parsed display: the
// utility rebuilds the display of the second where the exit wrote it in
// the first, each structure's display right below its dump and variable
// strings, the line after them below the display.
TEST(ReformatTrace, TracesWithoutTheExitsDisplayReformatLikeTracesWithIt) {
    for (bool channel : {false, true}) {
        SCOPED_TRACE(channel ? "channel exit" : "API exit");
        const std::string parameters = "ShowZkVersion=no\nShowXaCalls=yes\n";
        ExitTracer shown(parameters, channel);
        ExitTracer hidden(parameters + "ShowParsedData=no\n", channel);
        shown.RunCalls(6);
        hidden.RunCalls(6);
        const std::vector<std::string> withDisplay = shown.TraceFiles();
        const std::vector<std::string> withoutDisplay = hidden.TraceFiles();
        ASSERT_EQ(withDisplay.size(), channel ? 3u : 1u);
        ASSERT_EQ(withoutDisplay.size(), withDisplay.size());
        for (std::size_t i = 0; i < withDisplay.size(); ++i) {
            SCOPED_TRACE(withDisplay[i]);
            ExpectSameLines(Masked(Reformatted(withoutDisplay[i], hidden.File("out.txt")), hidden.Directory()),
                            Masked(Reformatted(withDisplay[i], shown.File("out.txt")), shown.Directory()));
        }
    }
}

// The parsed display lines of a text, in order.
std::string DisplayLines(const std::string& text) {
    std::string lines;
    for (const std::string& line : jwtest::SplitLines(text)) {
        lines += line.rfind("|> ", 0) == 0 ? line + "\n" : "";
    }
    return lines;
}

// Inquires and a set that the queue manager refused for a selector in no
// known range either way, traced on each Linux target with and without the
// exit's parsed display: their selectors alone tell the byte order, and
// read on a machine of either order every display line of the exit comes
// back, from both traces.
TEST(ReformatTrace, RefusedSelectorsOfEitherByteOrderKeepTheirDisplay) {
    const std::vector<TraceTarget> targets = TargetsOfThisWordWidth();
    ASSERT_EQ(targets.size(), 2u);
    for (const TraceTarget& target : targets) {
        SCOPED_TRACE(target.Name);
        jwtest::TempDir dir;
        const std::string shown = KeptTrace("attrs", target);
        const std::string display = DisplayLines(jwtest::ReadFile(shown));
        ASSERT_NE(display.find("\n|> Q_TYPE                   : 0 (Unknown value)\n"), std::string::npos) << shown;
        ExpectReformattedAsWritten(shown, dir.File("shown.txt"));
        const std::string hidden = KeptTrace("attrs", target, "-unparsed");
        ASSERT_TRUE(DisplayLines(jwtest::ReadFile(hidden)).empty());
        ExpectSameLines(DisplayLines(Reformatted(hidden, dir.File("hidden.txt"))), display);
    }
}

// The channel exit's channel-attributes record, which the utility does not
// write again, stays as the exit wrote it; so does every other line.
TEST(ReformatTrace, ChannelTracesComeBackLineForLine) {
    ExitTracer tracer("ShowZkVersion=no\n", true);
    tracer.RunCalls(2);
    const std::vector<std::string> traces = tracer.TraceFiles();
    ASSERT_EQ(traces.size(), 3u);
    for (const std::string& trace : traces) {
        SCOPED_TRACE(trace);
        ExpectReformattedAsWritten(trace, tracer.File("out.txt"));
        const std::string output = jwtest::ReadFile(tracer.File("out.txt"));
        const std::size_t head = output.find("\n|> Channel attributes\n|> \n|>     00000000:");
        ASSERT_NE(head, std::string::npos);
        EXPECT_NE(output.find("\n|> ChannelName              : ", head), std::string::npos);
    }
}

// A dump that a length limit cut is shown by the exit from the whole bytes:
// that display stays in place of the utility's display of the cut bytes,
// and each structure has one display. A dump cut to nothing (a limit of
// 0, as keeps message data out of a trace) is a title without rows, which
// the utility does not rebuild: the exit's display after its note stays.
TEST(ReformatTrace, DisplaysOfDumpsThatALimitCutAreTheExits) {
    struct Case {
        std::string Parameters;
        bool Channel;
        std::string Shown;  // a text of the exit's display that the cut bytes lack
    };
    const Case cases[] = {
        {"ShowMaxLenPut=10\nShowMaxLenGet=10\n", false, "  (Shown only leading 10 byte(s) ...)\n|> "},
        {"ShowMaxLenCharv=3\n", false, "|>   Value (in string)      : /football/results\n"},
        {"ShowMaxLenCharv=0\n", false, "|>   Value (in string)      : /football/results\n"},
        {"ShowMaxLenChannel=100\n", true, "  (Shown only leading 100 byte(s) ...)\n|> "},
        {"ShowMaxLenPut=0\n", false, "  (Shown only leading 0 byte(s) ...)\n|> "},
        {"ShowMaxLenGet=0\n", false, "  (Shown only leading 0 byte(s) ...)\n|> "},
        {"ShowMaxLenChannel=0\n", true, "  (Shown only leading 0 byte(s) ...)\n|> Version "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Parameters);
        ExitTracer tracer("ShowZkVersion=no\nShowXaCalls=yes\n" + c.Parameters, c.Channel);
        tracer.RunCalls(6);
        bool shown = false;
        for (const std::string& trace : tracer.TraceFiles()) {
            ExpectReformattedAsWritten(trace, tracer.File("out.txt"));
            shown = shown || jwtest::ReadFile(tracer.File("out.txt")).find(c.Shown) != std::string::npos;
        }
        EXPECT_TRUE(shown);
    }
}

// The flows handed in turn to one exit instance (its exit id) of a channel
// of the type, through the channel exit that the tracer loaded: the trace
// files written.
std::vector<std::string> TraceChannelFlows(const ExitTracer& tracer, ZkInt channelType, ZkInt exitId,
                                           const std::vector<std::pair<ZkInt, zkchl::Bytes>>& flows) {
    zkchl::ChannelSetup setup;
    setup.Type = channelType;
    zkchl::Bytes definition = zkchl::MakeChannelDefinition(setup);
    zkchl::ExitInstance instance(tracer.Exit().EntryAs<ZkChannelExitFn>(), exitId, &definition,
                                 tracer.Directory());
    EXPECT_EQ(instance.Init(), ZKXCC_OK);
    for (const auto& [exitReason, flow] : flows) {
        instance.Flow(exitReason, flow);
    }
    instance.Term();
    EXPECT_TRUE(instance.Violations().empty());
    return tracer.TraceFiles();
}

// A sender channel's dead letters, a transmission-queue header, its
// descriptor of Format ZKDEAD, the dead-letter header and the text, as the
// message exit and the send exit see them: the pieces after the header and
// descriptor have no structure name in their dump titles, and the utility
// writes no display of them; the exit's display of them stays.
TEST(ReformatTrace, DisplaysOfFlowPiecesWithoutANameAreTheExits) {
    ExitTracer tracer("ShowZkVersion=no\n", true);
    const zkchl::FlowBuilder peer;
    std::vector<std::pair<ZkInt, zkchl::Bytes>> flows;
    std::vector<std::pair<ZkInt, zkchl::Bytes>> sent;
    for (int i = 1; i <= 2; ++i) {
        const zkchl::Bytes message = zkchl::Join({peer.XmitQueueHeader("SAMPLE.QUEUE", "QM2"),
                                                  peer.MsgDesc(1, "ZKDEAD  ", "DEAD " + std::to_string(i)),
                                                  zksim::MakeSampleMessage(3).Data});
        flows.push_back({ZKXR_MSG, message});
        sent.push_back({ZKXR_XMIT, zkchl::MessageFlow(peer, message)});
    }
    TraceChannelFlows(tracer, ZKCHT_SENDER, ZKXT_CHANNEL_MSG_EXIT, flows);
    const std::vector<std::string> traces = TraceChannelFlows(tracer, ZKCHT_SENDER, ZKXT_CHANNEL_SEND_EXIT, sent);
    ASSERT_EQ(traces.size(), 1u);
    const std::string trace = jwtest::ReadFile(traces[0]);
    // Each flow's dead-letter header and text, shown by the exit.
    for (const char* shown : {"- ZKDLH (Dead-letter header)\n", "|> DestQName                : SAMPLE.FULL.QUEUE\n"}) {
        std::size_t count = 0;
        for (std::size_t at = trace.find(shown); at != std::string::npos; at = trace.find(shown, at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, 4u) << shown;
    }
    ExpectReformattedAsWritten(traces[0], tracer.File("out.txt"));
}

// A message whose text the exit's XML display shows as the lines of a
// channel-attributes record, with a row whose Version tells the other byte
// order than this machine's: the record's data changes nothing of how the
// rest of the trace is read, and the descriptor of the put after it names
// its Encoding native as the exit did.
TEST(ReformatTrace, MessageDataShowingChannelAttributesChangesNothing) {
    ExitTracer tracer("ShowZkVersion=no\n", true);
    const zkchl::FlowBuilder peer;
    const std::string version = zkchl::HostByteOrder() == ZkLittleEndian ? "00000009" : "09000000";
    const zkchl::Bytes xml =
        zkchl::Text("<a/>Channel attributes<b/>    00000010:20202020 " + version + " 06000000 02000000<c/>");
    const zkchl::Bytes text = zkchl::Text("after it");
    std::vector<std::pair<ZkInt, zkchl::Bytes>> flows;
    for (const zkchl::Bytes& data : {xml, text}) {
        flows.push_back({ZKXR_XMIT, zkchl::ClientFlow(peer, ZKSEG_PUT, 0, 0, 0x101,
                                                      zkchl::Join({peer.MsgDesc(2, "ZKSTR   "), peer.PutOptions(),
                                                                   peer.Word(static_cast<ZkInt>(data.size())), data}))});
    }
    const std::vector<std::string> traces = TraceChannelFlows(tracer, ZKCHT_CLNTCONN, ZKXT_CHANNEL_SEND_EXIT, flows);
    ASSERT_EQ(traces.size(), 1u);
    const std::string trace = jwtest::ReadFile(traces[0]);
    const std::size_t shown = trace.find("\n|> Channel attributes\n|> <b/>\n|>     00000010:20202020 " + version);
    ASSERT_NE(shown, std::string::npos) << trace;
    ASSERT_NE(trace.find("(Native encoding)", shown), std::string::npos);
    ExpectReformattedAsWritten(traces[0], tracer.File("out.txt"));
}

// Without the exit's display a string cut to nothing is still the
// structure's string: its note does not end the strings, and the display
// follows all of them.
TEST(ReformatTrace, NotesOfCutStringsBelongToTheirStrings) {
    ExitTracer tracer("ShowZkVersion=no\nShowParsedData=no\nShowMaxLenCharv=0\n");
    tracer.RunCalls(1);
    const std::vector<std::string> traces = tracer.TraceFiles();
    ASSERT_EQ(traces.size(), 1u);
    const std::vector<std::string> lines = jwtest::SplitLines(Reformatted(traces[0], tracer.File("out.txt")));
    int structures = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("SD:(", 0) != 0 && lines[i].rfind("OD:(", 0) != 0) {
            continue;
        }
        // Rows, strings and notes, then the display, then the record goes on.
        std::size_t at = i + 1;
        int strings = 0;
        for (; at < lines.size() && lines[at].rfind("|> ", 0) != 0; ++at) {
            strings += lines[at].rfind("Variable-", 0) == 0 ? 1 : 0;
            ASSERT_TRUE(lines[at][0] == '0' || lines[at].rfind("Variable-", 0) == 0 ||
                        lines[at].rfind("  (Shown only leading 0 byte(s) ...)", 0) == 0)
                << lines[at];
        }
        EXPECT_EQ(strings, lines[i][0] == 'S' ? 5 : 3) << lines[i];
        structures += strings > 0 ? 1 : 0;
    }
    EXPECT_GT(structures, 2);
}

// The formatter writes lines of up to 999 characters: each is read back
// whole.
TEST(ReformatTrace, LongestParsedLinesComeBackWhole) {
    ExitTracer tracer("ShowZkVersion=no\nMaxParsedOutputLineLength=999\n");
    {
        zksim::Identity identity;
        zksim::Connection connection(tracer.Exit(), identity);
        ASSERT_EQ(connection.Start(), ZKXCC_OK);
        connection.Conn(identity.QMgrName, nullptr, false);
        zksim::Bytes od = zksim::MakeObjectDesc("XML.QUEUE");
        connection.Open(od, 0x10, 0x101);
        zksim::Bytes md = zksim::MakeMsgDesc();
        zksim::Bytes pmo = zksim::MakePutOptions();
        zksim::Bytes xml = zksim::MakeText("<doc><text>" + std::string(2500, 'a') + "</text><b>(AFTER</b></doc>");
        connection.Put(0x101, md, pmo, xml);
        connection.Close(0x101, 0);
        connection.Disc();
        connection.End();
    }
    const std::vector<std::string> traces = tracer.TraceFiles();
    ASSERT_EQ(traces.size(), 1u);
    bool longest = false;
    for (const std::string& line : jwtest::SplitLines(jwtest::ReadFile(traces[0]))) {
        longest = longest || (line.size() == 999 && line.rfind("|> ", 0) == 0);
    }
    EXPECT_TRUE(longest);
    ExpectReformattedAsWritten(traces[0], tracer.File("out.txt"), {}, {"-x", "999"});
}

// Beyond its limit the exit writes a variable string's dump title alone,
// with the length as passed: a dump without rows, which reads back. The
// exit's display of the descriptor, which the utility cannot rebuild
// without the string, stays.
TEST(ReformatTrace, StringsBeyondTheExitsLimitReadBack) {
    for (const char* display : {"yes", "no"}) {
        SCOPED_TRACE(display);
        ExitTracer tracer(std::string("ShowZkVersion=no\nShowParsedData=") + display + "\n");
        {
            zksim::Identity identity;
            zksim::Connection connection(tracer.Exit(), identity);
            ASSERT_EQ(connection.Start(), ZKXCC_OK);
            connection.Conn(identity.QMgrName, nullptr, false);
            zksim::Bytes od = zksim::MakeObjectDesc("SPORTS", 8, 4);
            const std::string topic = "/football/" + std::string(1048567, 'x');
            unsigned char* charv = od.data() + ZkOd::ObjectString.Offset(kZk64Bit);
            ZkSetPointer(charv, ZkCharv::VSPtr, topic.data());
            ZkSetInt32(charv, ZkCharv::VSLength, static_cast<ZkInt>(topic.size()));
            connection.Open(od, 0x20, 0x101);
            connection.Close(0x101, 0);
            connection.Disc();
            connection.End();
        }
        const std::vector<std::string> traces = tracer.TraceFiles();
        ASSERT_EQ(traces.size(), 1u);
        const std::string trace = jwtest::ReadFile(traces[0]);
        ASSERT_NE(trace.find("Variable-ObjectString:(1048577=x100001 bytes"), std::string::npos);
        const std::string body = Reformatted(traces[0], tracer.File("out.txt"));
        if (display[0] == 'y') {
            ExpectReformattedAsWritten(traces[0], tracer.File("out.txt"));
        } else {
            // The utility's display of each descriptor follows its strings.
            EXPECT_NE(body.find("Variable-ResObjectString:(0=x0 bytes, Address 0x00000000" +
                                std::string(kZk64Bit ? " 00000000" : "") + ")\n|> Version "),
                      std::string::npos)
                << body;
        }
    }
}

}  // namespace
