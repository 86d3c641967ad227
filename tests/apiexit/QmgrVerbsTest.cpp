// The connection and unit-of-work verbs (ZKCONN, ZKCONNX, ZKDISC, ZKBEGIN,
// ZKCMIT, ZKBACK) traced through zksim, for every build variant: their
// records before and after the call in full and in summary-only mode, the
// counting of every call, the queue-manager name as passed, the connect
// options with a client channel definition, null arguments and the debug
// records. zksim checks that no call's argument is changed.
#include <gtest/gtest.h>

#include "zkStructures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "ApiExitTestSupport.h"
#include "aextCommonArea.h"

using apitest::ExitFixture;
using jwtest::ReadFile;
using jwtest::SplitLines;

namespace {

using Lines = std::vector<std::string>;

// Pointer width decides both how addresses are printed and the expected length of every structure
// that holds pointers.
constexpr bool Is64 = sizeof(void*) == 8;

// ---- reading the trace ---------------------------------------------------------------------

// Times, addresses and process times masked.
Lines Normalised(const std::string& text) {
    // Matches one group of 8 hex digits or two, so addresses of 32-bit and 64-bit builds both
    // become "Address ADDR)".
    static const std::regex address(R"(Address 0x[0-9A-F]{8}( [0-9A-F]{8})?\))");
    static const std::regex processTime(R"(^\| API process time: *\d+\.\d{6} second$)");
    // Keeps the 8-character sequence, " [TIME]" and the next 22 characters (verb, CC, reason and
    // one blank), then replaces the blanks and seconds that follow with <T>, as SummaryLine writes
    // it.
    static const std::regex summaryTime(R"(^(.{8} \[TIME\].{22}) *\d+\.\d{6})");
    Lines lines;
    for (std::string line : SplitLines(jwtest::MaskTimes(text))) {
        line = std::regex_replace(line, address, "Address ADDR)");
        line = std::regex_replace(line, processTime, "| API process time:<T> second");
        line = std::regex_replace(line, summaryTime, "$1<T>");
        lines.push_back(line);
    }
    return lines;
}

// The lines between the record of the initialization call and that of
// the termination call.
Lines CallRecords(const std::string& text) {
    // Without an "<INIT" line, start stays 0; without a "<TERM" line, end stays at the text's end.
    Lines lines = Normalised(text);
    std::size_t start = 0;
    std::size_t end = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only the first "<INIT" counts; the start is two lines past it.
        if (lines[i] == "<INIT" && start == 0) {
            start = i + 2;
        }
        // Each later "<TERM" moves end again, so the cut is taken two lines before the last one;
        // "i >= 2" keeps i - 2 from wrapping around.
        if (lines[i] == "<TERM" && i >= 2) {
            end = i - 2;
        }
    }
    return Lines(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.begin() + static_cast<std::ptrdiff_t>(end));
}

// ---- expected lines, in the forms of the trace format ------------------------------------------

Lines Before(int sequence, const char* verb) {
    char sequenceLine[80];
    std::snprintf(sequenceLine, sizeof sequenceLine, "|--- Seq # : %d ---------------------------------------",
                  sequence);
    // The five lines that open a before record: separator, sequence number, time, verb and
    // "(BEFORE".
    return {"-", sequenceLine, "[TIME]", std::string("<") + verb, "(BEFORE"};
}

Lines After(const char* verb, int compCode = 0, int reason = 0, const char* reasonName = nullptr) {
    Lines lines = {"-", "[TIME]", std::string("<") + verb, "(AFTER", "CompCode:" + std::to_string(compCode),
                   "Reason:" + std::to_string(reason)};
    // The line with the reason's name is expected only when a name is given, i.e. for a failed
    // call.
    if (reasonName != nullptr) {
        lines.push_back(std::string("| Reason:") + reasonName);
    }
    lines.push_back("| API process time:<T> second");
    return lines;
}

// The bytes of a 32-bit value in host order, as a dump shows them.
std::string HostHex(std::int32_t value) {
    unsigned char bytes[4];
    // The bytes are copied in memory order, so 1 gives "01000000" on a little-endian host and
    // "00000001" on a big-endian one.
    std::memcpy(bytes, &value, 4);
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

// A dump row: offset, hexadecimal groups padded to 45 characters, and the
// character column.
std::string Row(const std::string& hex, const std::string& chars) {
    std::string line = hex;
    // resize pads short groups with blanks and cuts anything past 45 characters.
    line.resize(45, ' ');
    return line + " [" + chars + "]";
}

// The 12 bytes of a version-1 structure with an eye-catcher and options 0.
Lines SmallDump(const char* label, const char* eyeCatcher) {
    const std::string id = eyeCatcher;
    std::string hex = "00000000:";
    // Each eye-catcher character is written as two hex digits: "CNO " becomes 434E4F20.
    for (char c : id) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(c));
        hex += digits;
    }
    // The dump is the eye-catcher, version 1 in host order and options 0; the character column
    // shows the eye-catcher followed by 8 dots for the 8 binary bytes.
    return {std::string(label) + ":(12=xC bytes, Address ADDR)",
            Row(hex + " " + HostHex(1) + " 00000000 ", id + "........")};
}

std::string SummaryLine(int sequence, const char* verb, int compCode = 0, int reason = 0,
                        const char* reasonName = nullptr) {
    char head[80];
    // For sequence 4, verb ZKCMIT, CC 2 and reason 2009 this gives "       4 [TIME]  ZKCMIT
    // 2 2009 <T>", which matches what Normalised leaves of a real line.
    std::snprintf(head, sizeof head, "%8d [TIME]  %-11s%3d%5d <T>", sequence, verb, compCode, reason);
    // 48 blanks fill the empty object-name column.
    std::string line = std::string(head) + "  " + std::string(48, ' ');
    if (reasonName != nullptr) {
        // For the failed commit this appends " (2009 = ZKRC_CONNECTION_BROKEN)".
        line += " (" + std::to_string(reason) + " = " + reasonName + ")";
    }
    return line;
}

Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class QmgrVerbsTest : public ExitFixture {
protected:
    // A started connection of the given thread id, with these parameters.
    std::unique_ptr<zksim::Connection> Started(const std::string& parameters, std::uint32_t threadId = 7) {
        // The parameters are written on each call, but the exit is loaded only once per test, so
        // the loop tests only rewrite parameters before each new connection.
        WriteParameters(parameters);
        if (exit_.Entry() == nullptr) {
            Load();
        }
        zksim::Identity identity;
        // The thread id is part of the trace file's name, which is how TraceText finds this
        // connection's file.
        identity.ThreadId = threadId;
        auto connection = Connect(identity);
        EXPECT_EQ(connection->Start(), ZKXCC_OK);
        return connection;
    }

    // The text of the trace file of that thread id.
    std::string TraceText(std::uint32_t threadId = 7) {
        // Matches jw_QM1_sampleapp_<digits>_<thread>_, optionally "summary_", then three digits
        // and ".t" or ".txt".
        const std::regex ofThread("^jw_QM1_sampleapp_\\d+_" + std::to_string(threadId) +
                                  "_(summary_)?\\d{3}\\.(t|txt)$");
        std::vector<std::string> files;
        for (const std::string& name : TraceFiles()) {
            if (std::regex_match(name, ofThread)) {
                files.push_back(name);
            }
        }
        // Exactly one file per thread is expected; if none matches, the text is empty, so the
        // comparisons that follow fail as well.
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? "" : ReadFile(dir_.File(files[0]));
    }

    static CommonArea* AreaOf(zksim::Connection& connection) {
        // Gives the tests the exit's own counters and flags, held in the connection's chain area.
        return static_cast<CommonArea*>(connection.ChainArea());
    }

    // Every verb once: ZKCONN, ZKCONNX with connect options of version 1,
    // ZKBEGIN, a failing ZKCMIT, ZKBACK and ZKDISC.
    static void RunEveryVerb(zksim::Connection& connection) {
        zksim::Bytes cno = zksim::MakeConnectOptions(1);
        zksim::Bytes bo = zksim::MakeBeginOptions();
        // Passing no options and false gives ZKCONN; passing options and true gives ZKCONNX, as
        // the expected records show.
        connection.Conn("QM1", nullptr, false);
        connection.Conn("QM1", &cno, true);
        connection.Begin(&bo);
        // Only the commit fails (FAILED, 2009); every other call completes.
        connection.Cmit({ZKCC_FAILED, 2009});
        connection.Back();
        connection.Disc();
    }
};

// The name is shown with its blank padding to 48: 3 + 45.
const std::string QM1Line = "QMgrName:QM1" + std::string(45, ' ');

TEST_P(QmgrVerbsTest, EveryVerbWritesItsRecordsBeforeAndAfter) {
    auto connection = Started("ShowParsedData = no\n");
    RunEveryVerb(*connection);
    // End comes before the trace is read: without WriteAfterEachApi, records may reach the file
    // only then (see the last test).
    connection->End();
    // A connect shows the handle only after the call, and after ZKDISC the handle shows as
    // 0xFFFFFFFF. The CNO and BO dumps appear in both records.
    Lines expected = Join({
        Before(1, "ZKCONN"), {QM1Line},
        After("ZKCONN"), {"Hconn:0x01000001"},
        Before(2, "ZKCONNX"), {QM1Line}, SmallDump("CNO", "CNO "),
        After("ZKCONNX"), {"Hconn:0x01000001"}, SmallDump("CNO", "CNO "),
        Before(3, "ZKBEGIN"), {"Hconn:0x01000001"}, SmallDump("BO", "BO  "),
        After("ZKBEGIN"), SmallDump("BO", "BO  "),
        Before(4, "ZKCMIT"), {"Hconn:0x01000001"},
        After("ZKCMIT", 2, 2009, "ZKRC_CONNECTION_BROKEN"),
        Before(5, "ZKBACK"), {"Hconn:0x01000001"},
        After("ZKBACK"),
        Before(6, "ZKDISC"), {"Hconn:0x01000001"},
        After("ZKDISC"), {"Hconn:0xFFFFFFFF"},
    });
    EXPECT_EQ(CallRecords(TraceText()), expected);
    EXPECT_TRUE(connection->Violations().empty());
}

TEST_P(QmgrVerbsTest, SummaryOnlyWritesOneLinePerCallAndCountsItsVerb) {
    auto connection = Started("ShowSummaryOnly = yes\n");
    RunEveryVerb(*connection);
    CommonArea* area = AreaOf(*connection);
    struct Count {
        SummaryRow Row;
        std::uint32_t Success;
        std::uint32_t Fail;
    };
    // The total row sums the six verbs: five successes and the one failed commit.
    for (Count c : {Count{RowConn, 1, 0}, Count{RowConnx, 1, 0}, Count{RowBegin, 1, 0}, Count{RowCmit, 0, 1},
                    Count{RowBack, 1, 0}, Count{RowDisc, 1, 0}, Count{RowTotal, 5, 1}}) {
        // The row number identifies which count failed.
        SCOPED_TRACE(static_cast<int>(c.Row));
        const ResultCountBlock& block = area->SummaryCounters[c.Row].Cumulative;
        EXPECT_EQ(block.Success, c.Success);
        EXPECT_EQ(block.Fail, c.Fail);
        EXPECT_EQ(block.Total, c.Success + c.Fail);
    }
    connection->End();
    // In summary-only mode, the column header and one line per call replace all before and after
    // records.
    Lines expected = {
        "-",
        "          Time                         API         CC Reason  Time(sec)  ObjectName                    "
        "                   MsgId                                               MsgLen  CorrelId",
        SummaryLine(1, "ZKCONN"),
        SummaryLine(2, "ZKCONNX"),
        SummaryLine(3, "ZKBEGIN"),
        SummaryLine(4, "ZKCMIT", 2, 2009, "ZKRC_CONNECTION_BROKEN"),
        SummaryLine(5, "ZKBACK"),
        SummaryLine(6, "ZKDISC"),
    };
    EXPECT_EQ(CallRecords(TraceText()), expected);
    EXPECT_TRUE(connection->Violations().empty());
}

TEST_P(QmgrVerbsTest, QueueManagerNameIsShownAsPassed) {
    struct Case {
        const char* Name;
        std::string Passed;  // blank-padded to 48 by zksim
        std::string Line;
    };
    const std::string long48 = "QUEUE.MANAGER.WITH.A.NAME.OF.FORTY.EIGHT.CHARS.X";
    // Exactly 48 characters, so zksim adds no padding and nothing may follow the name in the line.
    ASSERT_EQ(long48.size(), 48u);
    // The line shows all 48 passed bytes as they are: a leading blank stays in place, and trailing
    // padding is kept.
    const Case cases[] = {
        {"short name", "QM1", QM1Line},
        {"only blanks", "", "QMgrName:" + std::string(48, ' ')},
        {"leading blank kept", " QM2", "QMgrName: QM2" + std::string(44, ' ')},
        {"all 48 characters and nothing after them", long48, "QMgrName:" + long48},
    };
    auto connection = Started("ShowParsedData = no\n");
    // All four connects run on one connection, so the QMgrName lines appear in the order of the
    // cases.
    for (const Case& c : cases) {
        connection->Conn(c.Passed, nullptr, false);
    }
    connection->End();
    Lines names;
    for (const std::string& line : CallRecords(TraceText())) {
        if (line.rfind("QMgrName:", 0) == 0) {
            names.push_back(line);
        }
    }
    // Asserted so that the index loop below cannot read past the cases.
    ASSERT_EQ(names.size(), std::size(cases));
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], cases[i].Line) << cases[i].Name;
    }
    EXPECT_TRUE(connection->Violations().empty());
}

TEST_P(QmgrVerbsTest, ClientChannelDefinitionIsDumpedInBothRecordsWithoutItsPasswords) {
    std::uint32_t thread = 10;
    for (const char* parsed : {"no", "yes"}) {
        SCOPED_TRACE(parsed);
        // Each round uses its own thread id and so its own trace file, because TraceText expects
        // exactly one match.
        ++thread;
        auto connection = Started(std::string("ShowParsedData = ") + parsed + "\n", thread);
        zksim::Bytes cno = zksim::MakeConnectOptions(2);
        zksim::AttachChannelDefinition(cno, zksim::MakeChannelDefinition(2, "TopSecret", "Hidden42"));
        connection->Conn("QM1", &cno, true);
        connection->End();
        const std::string text = TraceText(thread);
        EXPECT_EQ(text.find("TopSecret"), std::string::npos);
        EXPECT_EQ(text.find("Hidden42"), std::string::npos);
        Lines titles;
        for (const std::string& line : CallRecords(text)) {
            // Keeps dump titles (which contain ":(") and the verb and "(BEFORE"/"(AFTER" lines,
            // leaving out field lines and dump rows.
            if (line.find(":(") != std::string::npos || line[0] == '<' || line[0] == '(') {
                titles.push_back(line);
            }
        }
        // The connect options' length depends on pointer width.
        const std::string cnoLength = Is64 ? "24=x18" : "20=x14";
        const Lines oneRecord = {"CNO:(" + cnoLength + " bytes, Address ADDR)",
                                 "CNO->CD:(1312=x520 bytes, Address ADDR)"};
        // The CD is dumped below the CNO in both records, whether or not parsed data is shown.
        EXPECT_EQ(titles, Join({{"<ZKCONNX", "(BEFORE"}, oneRecord, {"<ZKCONNX", "(AFTER"}, oneRecord}));
        EXPECT_TRUE(connection->Violations().empty());
    }
}

// A ZKCONNX whose connect options carry a channel definition, TLS options
// with two authentication information records and security parameters:
// each structure is dumped, then shown field by field, in the order of the
// dumps, and no password reaches the trace.
TEST_P(QmgrVerbsTest, ConnectOptionsAreShownFieldByFieldWithoutPasswords) {
    auto connection = Started("ShowParsedData = yes\n");
    zksim::Bytes cno = zksim::MakeConnectOptions(5);
    zksim::AttachChannelDefinition(cno, zksim::MakeChannelDefinition(10, "TopSecret", "Hidden42"));
    zksim::AttachTlsOptions(cno, 4, {{2, "LdapSecret1", "cn=reader,o=one"}, {2, "LdapSecret2", "cn=reader,o=two"}});
    zksim::AttachSecurityParms(cno, "appuser", "CspSecret");
    connection->Conn("QM1", &cno, true);
    connection->End();
    const std::string text = TraceText();
    for (const char* secret : {"TopSecret", "Hidden42", "LdapSecret", "CspSecret"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    EXPECT_TRUE(connection->Violations().empty());

    // The before record, cut into the dumps' titles and the parsed lines
    // after each dump.
    const Lines records = CallRecords(text);
    // The before record runs from "(BEFORE" up to the "-" that opens the after record.
    const auto before = std::find(records.begin(), records.end(), "(BEFORE");
    ASSERT_NE(before, records.end());
    Lines titles;
    std::vector<Lines> parsed;
    for (auto line = before + 1; line != records.end() && *line != "-"; ++line) {
        // Each title starts a new group; "|" lines after it belong to that group, and dump rows,
        // which start with an offset, are skipped.
        if (line->find(":(") != std::string::npos) {
            titles.push_back(*line);
            parsed.emplace_back();
        } else if (!parsed.empty() && line->rfind("|", 0) == 0) {
            parsed.back().push_back(*line);
        }
    }
    // For example, the 64-bit CNO gives "CNO:(200=xC8 bytes, Address ADDR)".
    auto title = [](const std::string& label, int bits32, int bits64) {
        const int length = Is64 ? bits64 : bits32;
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", length);
        return label + ":(" + std::to_string(length) + "=x" + hex + " bytes, Address ADDR)";
    };
    // 15 is the length of "cn=reader,o=one", the same for both pointer widths.
    const std::string ldapTitle = title("CNO->SCO->AIR->LDAPUserName", 15, 15);
    // Dumps follow the chain: CNO, CD, SCO, then each AIR directly followed by its LDAP user name,
    // and CSP last.
    EXPECT_EQ(titles, Lines({title("CNO", 188, 200), title("CNO->CD", 1876, 1920), title("CNO->SCO", 560, 568),
                             title("CNO->SCO->AIR", 576, 584), ldapTitle, title("CNO->SCO->AIR", 576, 584),
                             ldapTitle, title("CNO->CSP", 48, 56)}));
    ASSERT_EQ(parsed.size(), 8u);
    auto field = [](const std::string& name, const std::string& value) {
        std::string line = "|> " + name;
        // Same layout as the name padded to 25: "EncryptionPolicySuiteB[0]" fills the 25 exactly;
        // resize would cut a longer name.
        line.resize(28, ' ');
        return line + ": " + value;
    };
    EXPECT_EQ(parsed[0], Lines({field("Version", "5"), field("Options", "STANDARD_BINDING"),
                                "|> --- CNO version 3---------", field("ConnTag", "(null)"),
                                "|> --- CNO version 5---------", field("ConnectionId", "(null)")}));
    // The channel definition: every section of version 10, its passwords
    // masked, no unknown value.
    const Lines& cd = parsed[1];
    ASSERT_FALSE(cd.empty());
    EXPECT_EQ(cd.front(), field("ChannelName", "TO.QM1"));
    EXPECT_EQ(cd.back(), field("DefReconnect", "no"));
    Lines sections;
    for (const std::string& line : cd) {
        // No "|*" line means the CD held no value unknown to the display.
        EXPECT_NE(line.rfind("|*", 0), 0u) << line;
        // "Type " catches the padded ChannelType, TransportType and MCAType lines, which places
        // the password lines between the version markers.
        if (line.rfind("|> ---", 0) == 0 || line.find("Password") != std::string::npos ||
            line.find("Type ") != std::string::npos) {
            sections.push_back(line);
        }
    }
    EXPECT_EQ(sections, Lines({field("ChannelType", "CLNTCONN"), field("TransportType", "TCP"),
                               "|> --- CD version 2----------", field("Password", "************"),
                               field("MCAType", "PROCESS"), field("RemotePassword", "************"),
                               "|> --- CD version 3----------", "|> --- CD version 4----------",
                               "|> --- CD version 5----------", "|> --- CD version 6----------",
                               "|> --- CD version 7----------", "|> --- CD version 8----------",
                               "|> --- CD version 9----------", "|> --- CD version 10---------"}));
    EXPECT_EQ(parsed[2], Lines({field("Version", "4"), field("KeyRepository", "/var/zk/ssl/key"),
                                field("CryptoHardware", ""), field("AuthInfoRecCount", "2"),
                                field("KeyResetCount", "0"), field("FipsRequired", "NO"),
                                field("EncryptionPolicySuiteB[0]", "0"), field("EncryptionPolicySuiteB[1]", "0"),
                                field("EncryptionPolicySuiteB[2]", "0"), field("EncryptionPolicySuiteB[3]", "0"),
                                field("CertificateValPolicy", "any")}));
    // The two records were built alike and only their user names differ, so one expected record
    // serves both.
    const Lines record = {field("Version", "2"), field("AuthInfoType", "CRL_LDAP"),
                          field("AuthInfoConnName", "ldap.example.com"), field("LDAPPassword", std::string(32, '*')),
                          field("OCSPResponderURL", "")};
    EXPECT_EQ(parsed[3], record);
    EXPECT_EQ(parsed[4], Lines({field("LDAPUserName", "cn=reader,o=one")}));
    EXPECT_EQ(parsed[5], record);
    EXPECT_EQ(parsed[6], Lines({field("LDAPUserName", "cn=reader,o=two")}));
    // The user id is shown as hex groups followed by its characters; the password is shown only as
    // stars.
    EXPECT_EQ(parsed[7], Lines({field("AuthenticationType", "USER_ID_AND_PWD"),
                                field("CSPUserId", "61707075 736572  [appuser]"), field("CSPPassword", "********")}));
}

// The authentication information records are read up to 100 of them: at
// the limit every record is dumped and shown; one above it none is read
// (the connect options hold 100, so a read of the 101st would overrun).
TEST_P(QmgrVerbsTest, AuthInfoRecordsAreFollowedUpToTheirLimitOnly) {
    for (ZkInt count : {100, 101}) {
        SCOPED_TRACE(count);
        // Each count gets its own thread id and so its own trace file.
        const std::uint32_t thread = static_cast<std::uint32_t>(count);
        auto connection = Started("ShowParsedData = yes\n", thread);
        zksim::Bytes cno = zksim::MakeConnectOptions(5);
        // The options always hold 100 records; only the count set just below changes between the
        // rounds.
        zksim::AttachTlsOptions(cno, 4, std::vector<zksim::AuthInfo>(100, zksim::AuthInfo{2, "", "cn=reader"}));
        // The SCO starts at this offset from the start of the connect options, so the count is
        // written inside the SCO.
        const ZkInt scoStart = ZkGetInt32(cno.data(), ZkCno::ScoOffset);
        ZkSetInt32(cno.data() + scoStart, ZkSco::AuthInfoRecCount, count);
        connection->Conn("QM1", &cno, true);
        connection->End();
        const std::string text = TraceText(thread);
        std::size_t records = 0;
        std::size_t names = 0;
        for (const std::string& line : CallRecords(text)) {
            records += line.rfind("CNO->SCO->AIR:(", 0) == 0 ? 1 : 0;
            names += line.rfind("CNO->SCO->AIR->LDAPUserName:(", 0) == 0 ? 1 : 0;
        }
        // 100 records in the before and in the after record give 200; at 101, not even the first
        // 100 are dumped.
        EXPECT_EQ(records, count <= 100 ? 200u : 0u);  // before and after
        EXPECT_EQ(names, count <= 100 ? 200u : 0u);
        std::string countLine = "|> AuthInfoRecCount";
        countLine.resize(28, ' ');
        // The count line still shows the value as set, 101 included.
        EXPECT_NE(text.find(countLine + ": " + std::to_string(count) + "\n"), std::string::npos);
        EXPECT_TRUE(connection->Violations().empty());
    }
}

TEST_P(QmgrVerbsTest, ConnectionVerbsIgnoreTheTargetQueueList) {
    // The queue filter names no real queue, yet all twelve connection records must appear.
    auto connection = Started("TargetQueue = NO.SUCH.QUEUE\nShowParsedData = no\n");
    RunEveryVerb(*connection);
    connection->End();
    Lines verbs;
    for (const std::string& line : CallRecords(TraceText())) {
        if (line[0] == '<') {
            verbs.push_back(line);
        }
    }
    EXPECT_EQ(verbs, (Lines{"<ZKCONN", "<ZKCONN", "<ZKCONNX", "<ZKCONNX", "<ZKBEGIN", "<ZKBEGIN", "<ZKCMIT",
                            "<ZKCMIT", "<ZKBACK", "<ZKBACK", "<ZKDISC", "<ZKDISC"}));
}

// Calls a registered exit function directly, with arguments that zksim
// never passes.
template <typename Fn, typename... Args>
void CallDirectly(zksim::Connection& connection, ZkInt exitReason, ZkInt function, Args... args) {
    for (const zksim::Registration& r : connection.Registrations()) {
        // Only the first registration that matches is called.
        if (r.ExitReason == exitReason && r.Function == function) {
            // The exit parameters get the reason and function first, so the exit can tell which
            // call it is in.
            ZkSetInt32(connection.ExitParms(), ZkAxp::ExitReason, exitReason);
            ZkSetInt32(connection.ExitParms(), ZkAxp::Function, function);
            reinterpret_cast<Fn>(r.Address)(connection.ExitParms(), connection.ExitContext(), args...);
            return;
        }
    }
    // Reached only when no matching registration exists.
    ADD_FAILURE() << "not registered: " << exitReason << " " << function;
}

TEST_P(QmgrVerbsTest, NullArgumentsAreShownAndTheCallsCounted) {
    auto connection = Started("ShowParsedData = no\n");
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    void* noOptions = nullptr;
    ZkInt* noHandle = nullptr;
    char nameWithZero[48];
    std::memset(nameWithZero, 'Z', sizeof nameWithZero);
    // A zero byte after "QM" with 'Z' behind it: the display is expected to stop at the zero,
    // giving "QMgrName:QM".
    std::memcpy(nameWithZero, "QM\0", 3);

    CallDirectly<ZkConnExitFn>(*connection, ZKXR_BEFORE, ZKXF_CONNX, static_cast<char*>(nullptr),
                               static_cast<void**>(nullptr), static_cast<ZkInt**>(nullptr), &compCode, &reason);
    CallDirectly<ZkConnExitFn>(*connection, ZKXR_AFTER, ZKXF_CONNX, nameWithZero, &noOptions, &noHandle, &compCode,
                               &reason);
    CallDirectly<ZkConnExitFn>(*connection, ZKXR_BEFORE, ZKXF_CONN, nameWithZero, &noOptions, &noHandle, &compCode,
                               &reason);
    CallDirectly<ZkDiscExitFn>(*connection, ZKXR_AFTER, ZKXF_DISC, static_cast<ZkInt**>(nullptr), &compCode, &reason);
    CallDirectly<ZkBeginExitFn>(*connection, ZKXR_BEFORE, ZKXF_BEGIN, static_cast<ZkInt*>(nullptr), &noOptions,
                                &compCode, &reason);
    // Even compCode and reason are null here; the after record is still expected to show 0 and 0.
    CallDirectly<ZkBeginExitFn>(*connection, ZKXR_AFTER, ZKXF_BEGIN, static_cast<ZkInt*>(nullptr),
                                static_cast<void**>(nullptr), static_cast<ZkInt*>(nullptr),
                                static_cast<ZkInt*>(nullptr));
    CallDirectly<ZkCmitExitFn>(*connection, ZKXR_BEFORE, ZKXF_CMIT, static_cast<ZkInt*>(nullptr), &compCode, &reason);
    CommonArea* area = AreaOf(*connection);
    // ZKDISC, called only after, counts 1, and ZKCONNX and ZKBEGIN, called before and after, count
    // 1 each: each call counts once, not once per record.
    EXPECT_EQ(area->SummaryCounters[RowConnx].Cumulative.Total, 1u);
    EXPECT_EQ(area->SummaryCounters[RowDisc].Cumulative.Total, 1u);
    EXPECT_EQ(area->SummaryCounters[RowBegin].Cumulative.Total, 1u);
    connection->End();

    const std::string nullAddress = Is64 ? "0x00000000 00000000" : "0x00000000";
    Lines body;
    for (const std::string& line : Normalised(TraceText())) {
        if (line.rfind("QMgrName:", 0) == 0 || line.rfind("Hconn:", 0) == 0 || line.find(":(") != std::string::npos) {
            body.push_back(line);
        }
    }
    // Titles of null structures keep their address unmasked here: check them
    // in the raw text.
    const std::string raw = TraceText();
    // The null address must print as zeros in the width of the build.
    EXPECT_NE(raw.find("CNO:(0=x0 bytes, Address " + nullAddress + ")\n"), std::string::npos);
    EXPECT_NE(raw.find("BO:(0=x0 bytes, Address " + nullAddress + ")\n"), std::string::npos);
    // A null name or handle shows as "(null)", and a null structure as a title of 0 bytes.
    EXPECT_EQ(body, (Lines{"QMgrName:(null)", "CNO:(0=x0 bytes, Address ADDR)",  // ZKCONNX before
                           "Hconn:(null)", "CNO:(0=x0 bytes, Address ADDR)",     // ZKCONNX after
                           "QMgrName:QM",                                        // ZKCONN before
                           "Hconn:(null)",                                       // ZKDISC after
                           "Hconn:(null)", "BO:(0=x0 bytes, Address ADDR)",      // ZKBEGIN before
                           "BO:(0=x0 bytes, Address ADDR)",                      // ZKBEGIN after
                           "Hconn:(null)"}));                                    // ZKCMIT before
    EXPECT_NE(raw.find("<ZKBEGIN\n(AFTER\nCompCode:0\nReason:0\n"), std::string::npos);
}

TEST_P(QmgrVerbsTest, NothingIsWrittenOrCountedWhileTracingIsOff) {
    // Loaded with this entry point and no parameters written, so the exit's debug files are
    // produced as well.
    Load("jwEntryDebug");
    zksim::Identity identity;
    identity.ThreadId = 7;
    auto connection = Connect(identity);
    ASSERT_EQ(connection->Start(), ZKXCC_OK);
    connection->Cmit();
    CommonArea* area = AreaOf(*connection);
    // With tracing off, ZKBACK must be neither written nor counted.
    area->TraceActiveFlag = 0;
    connection->Back();
    area->TraceActiveFlag = 1;
    // Summary-only mode switched on directly in the area: ZKDISC is still counted.
    area->ParmValue.ShowSummaryOnly = 1;
    connection->Disc();
    EXPECT_EQ(area->SummaryCounters[RowCmit].Cumulative.Total, 1u);
    EXPECT_EQ(area->SummaryCounters[RowBack].Cumulative.Total, 0u);
    EXPECT_EQ(area->SummaryCounters[RowDisc].Cumulative.Total, 1u);
    connection->End();
    EXPECT_EQ(TraceText().find("<ZKBACK"), std::string::npos);

    std::string debug;
    for (const std::string& name : ExitFiles()) {
        if (name.rfind("jw_apiexit_debug_", 0) == 0) {
            debug += ReadFile(dir_.File(name));
        }
    }
    Lines returns;
    for (const std::string& line : SplitLines(debug)) {
        // "\tFunction :\t" is 12 characters, so the substring starts right after it.
        std::size_t at = line.find("\tFunction :\t");
        if (at != std::string::npos && line.find("(aextApiEntryQmgr.cpp ") != std::string::npos) {
            returns.push_back(line.substr(at + 12));
        }
    }
    // Each verb returns the same value before and after, ZKBACK included, even while tracing was
    // off for it.
    EXPECT_EQ(returns, (Lines{"CmitBefore return 3", "CmitAfter return 3", "BackBefore return 1",
                              "BackAfter return 1", "DiscBefore return 2", "DiscAfter return 2"}));
}

TEST_P(QmgrVerbsTest, WriteAfterEachApiPutsEveryRecordInTheFileAtOnce) {
    std::uint32_t thread = 20;
    for (const char* flag : {"yes", "no"}) {
        SCOPED_TRACE(flag);
        ++thread;
        // WriteInterval 3600 keeps any timed write from happening during the test, so only
        // WriteAfterEachApi decides when the record is written.
        auto connection = Started(std::string("WriteAfterEachApi = ") + flag + "\nWriteInterval = 3600\n", thread);
        connection->Cmit();
        // Read before End: the after record is in the file already only with "yes".
        const bool written = TraceText(thread).find("<ZKCMIT\n(AFTER\n") != std::string::npos;
        EXPECT_EQ(written, std::string(flag) == "yes");
        connection->End();
        // End writes it in both cases.
        EXPECT_NE(TraceText(thread).find("<ZKCMIT\n(AFTER\n"), std::string::npos);
    }
}

// One instance per built variant.
INSTANTIATE_TEST_SUITE_P(Variants, QmgrVerbsTest, ::testing::ValuesIn(apitest::BuiltVariants()),
                         apitest::VariantName);

}  // namespace
