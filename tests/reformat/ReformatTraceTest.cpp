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
    // A dump it cannot read: the partial output stays, the status says so.
    jwtest::WriteFile(input, rftest::Profile() + "-\n<ZKPUT\nMD:(40=x28 bytes)\n00000000:4D442020\ngarbage\n");
    rftest::RunResult partial = rftest::RunReformatProgram({input, "-c", "819"});
    EXPECT_EQ(partial.Status, 1) << partial.Output;
    rftest::RunResult unreadable = rftest::RunReformatProgram({dir.Path(), "-o", dir.File("out.txt")});
    EXPECT_EQ(unreadable.Status, 255) << unreadable.Output;
}

}  // namespace

namespace {

// The API exit of the default build variant loaded into zksim, writing
// into a directory of its own.
class ExitTracer {
public:
    explicit ExitTracer(const std::string& parameters) {
        jwtest::WriteFile(dir_.File("jw.def"), parameters);
        zksim::ExitStanza stanza;
        stanza.Name = "TraceExit";
        stanza.Function = "jwEntry";
        stanza.Module = jwtest::BinaryDir() + "/exits/" JW_TEST_API_VARIANT "/libjwapitrc.so";
        stanza.Data = dir_.Path();
        std::string error;
        EXPECT_TRUE(exit_.Load(stanza, &error)) << error;
    }
    const zksim::ExitLibrary& Exit() const { return exit_; }
    std::vector<std::string> TraceFiles() const {
        std::vector<std::string> files;
        for (const std::string& name : jwtest::ListDir(dir_.Path())) {
            if (name.rfind("jw_QM1_", 0) == 0) {
                files.push_back(dir_.File(name));
            }
        }
        return files;
    }
    std::string File(const std::string& name) const { return dir_.File(name); }

private:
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
                                const std::vector<std::string>& leftOut = {}) {
    rftest::RunResult run = rftest::RunReformat({trace, "-c", "0", "-q", "-o", output});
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

}  // namespace
