// Names that an application passes with bytes that would end a line or
// steer a terminal (a line feed, a carriage return, an escape sequence, the
// byte 0x7F), through the program name, ZKCONNX, ZKOPEN and a ZKSUB topic,
// for every build variant: every line of the trace file, the summary-only
// trace and the alert file stays one line and shows those bytes as '.';
// bytes from 0x80 on stay as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QueueTraceSupport.h"
#include "zksim_v7.h"

using jwtest::ReadFile;
using zksim::Bytes;

namespace {

struct NameCase {
    const char* What;
    std::string Raw;    // in the middle of each name the application passes
    std::string Shown;  // what the lines show of it
};

const NameCase Names[] = {
    {"line feed", "A\nB", "A.B"},
    {"carriage return", "A\rB", "A.B"},
    {"escape sequence", "A\x1b[31mB", "A.[31mB"},
    {"byte 0x7F", "A\x7f" "B", "A.B"},
    {"bytes from 0x80", "A\xc3\xa9" "B", "A\xc3\xa9" "B"},
};

constexpr ZkInt Queue = 0x0101;
constexpr ZkInt Managed = 0x0201;
constexpr ZkInt Subscription = 0x0301;

bool HasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

class NamesInLines : public apitest::ExitFixture {
protected:
    // One connection of the program "P" + raw: ZKCONNX to "QM" + raw, a
    // ZKOPEN of "Q" + raw that fails (an alert), a ZKSUB on the topic
    // "/t" + raw and ZKDISC. Returns the closed trace file's text and the
    // alert file's, times masked.
    void RunApplication(const NameCase& c, const std::string& parameters, std::string* trace, std::string* alert) {
        for (const std::string& name : ExitFiles()) {
            std::remove(dir_.File(name).c_str());
        }
        WriteParameters(parameters);
        zksim::Identity identity;
        identity.ApplName = "/opt/P" + c.Raw;
        auto connection = Connect(identity);
        ASSERT_EQ(connection->Start(), ZKXCC_OK);
        Bytes cno = zksim::MakeConnectOptions();
        connection->Conn("QM" + c.Raw, &cno, true);
        Bytes od = zksim::MakeObjectDesc("Q" + c.Raw);
        connection->Open(od, 0x2010, Queue, {ZKCC_FAILED, 2085});
        Bytes sd = zksim::MakeSubDesc("T" + c.Raw, "/t" + c.Raw, 0x22);
        connection->Sub(sd, Managed, Subscription);
        connection->Disc();
        connection->End();
        EXPECT_TRUE(connection->Violations().empty());
        trace->clear();
        alert->clear();
        for (const std::string& name : ExitFiles()) {
            const std::string text = queuetest::Normalize(ReadFile(dir_.File(name)));
            if (name.rfind("jw_QM1_", 0) == 0) {
                *trace += text;
            } else if (name.rfind("alert", 0) == 0) {
                *alert += text;
            }
        }
    }
};

const std::string OpenAlert = "  ZKOPEN   CompCode = 2  Reason = 2085 (ZKRC_UNKNOWN_OBJECT_NAME)  Object : Q";

TEST_P(NamesInLines, FullTraceAndAlertKeepEveryNameInItsLine) {
    Load();
    for (const NameCase& c : Names) {
        SCOPED_TRACE(c.What);
        std::string trace;
        std::string alert;
        RunApplication(c, "ShowZkVersion = no\n", &trace, &alert);
        EXPECT_EQ(jwtest::StrayBytes(trace), "");
        const std::string qmgr = "QM" + c.Shown;
        for (const std::string& line :
             {"|  Program name       : P" + c.Shown, "|  Appl/Channel name  : /opt/P" + c.Shown,
              "QMgrName:" + qmgr + std::string(48 - qmgr.size(), ' '), "| ObjectName:Q" + c.Shown,
              "| (real name):(topic) T" + c.Shown + " /t" + c.Shown}) {
            EXPECT_TRUE(HasLine(trace, line)) << line << "\n" << trace;
        }
        // The ZKOPEN's records: its before record opens with its own
        // sequence line, and the only other one is the ZKSUB's.
        std::size_t sequenceLines = 0;
        for (const std::string& line : jwtest::SplitLines(trace)) {
            sequenceLines += line.rfind("|--- Seq # : ", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(sequenceLines, 4u);
        EXPECT_EQ(alert, "|--- Seq # : 2 [TIME]" + OpenAlert + c.Shown + "\n");
    }
}

TEST_P(NamesInLines, SummaryOnlyLinesKeepEveryNameInItsColumn) {
    Load();
    for (const NameCase& c : Names) {
        SCOPED_TRACE(c.What);
        std::string trace;
        std::string alert;
        RunApplication(c, "ShowZkVersion = no\nShowSummaryOnly = yes\n", &trace, &alert);
        EXPECT_EQ(jwtest::StrayBytes(trace), "");
        // After the initialization record and the column header, one line
        // per call.
        const std::vector<std::string> lines = jwtest::SplitLines(trace.substr(trace.find("\n-\n") + 1));
        ASSERT_GE(lines.size(), 11u);
        EXPECT_EQ(jwtest::Lines({lines[6], lines[7], lines[8], lines[9]}),
                  queuetest::SummaryLine(1, "ZKCONNX", 0, 0, "") +
                      queuetest::SummaryLine(2, "ZKOPEN", 2, 2085, "Q" + c.Shown, nullptr, -1,
                                             "ZKRC_UNKNOWN_OBJECT_NAME") +
                      queuetest::SummaryLine(3, "ZKSUB", 0, 0, "") + queuetest::SummaryLine(4, "ZKDISC", 0, 0, ""));
        EXPECT_EQ(lines[10], "-");
        EXPECT_EQ(alert, "|--- Seq # : 2 [TIME]" + OpenAlert + c.Shown + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, NamesInLines, ::testing::ValuesIn(apitest::BuiltVariants()),
                         apitest::VariantName);

}  // namespace
