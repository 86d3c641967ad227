// The zksim program as the demonstration runs it: the sample application
// through the API exit, with the stand-in level command on PATH. Its trace
// shows the level lines, every verb the exit traces (put1, inquire, set,
// commit and back out among them), the attribute values the queue manager
// answers an inquire with, and no data conversion after the failed get;
// the messages it puts and gets show their content header by header.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "jwtest.h"

namespace {

constexpr bool HostIsBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Runs zksim's sample application with the parameter file given; the
// trace files' text, one after the other.
std::string RunSample(const jwtest::TempDir& dir, const std::string& parameters, int messages) {
    const std::string binary = jwtest::BinaryDir();
    jwtest::WriteFile(dir.File("qm.ini"), "ApiExitLocal:\n   Name=TraceExit\n   Function=jwEntry\n   Module=" +
                                              binary + "/exits/" + JW_TEST_API_VARIANT +
                                              "/libjwapitrc.so\n   Data=" + dir.Path() + "\n");
    jwtest::WriteFile(dir.File("jw.def"), parameters);
    // No level command on PATH but the one zksim puts there.
    jwtest::EnvGuard path({"PATH"});
    setenv("PATH", "/usr/bin:/bin", 1);
    std::string command;
    if (const char* emulator = std::getenv("JW_TEST_EMULATOR")) {
        command = std::string(emulator) + " ";
    }
    command += Quote(binary + "/tools/zksim/zksim") + " -f " + Quote(dir.File("qm.ini")) +
               " -m QM1 -a /opt/app/bin/sampleapp -n " + std::to_string(messages) + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    std::string trace;
    for (const std::string& name : jwtest::ListDir(dir.Path())) {
        if (name.rfind("jw_QM1_sampleapp_", 0) == 0) {
            trace += jwtest::ReadFile(dir.File(name));
        }
    }
    return trace;
}

TEST(SampleApplication, TraceShowsLevelEveryVerbAndInquiredValues) {
    jwtest::TempDir dir;
    const std::string trace = RunSample(dir, "ShowDataConvOnGet = yes\n", 3);
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace.find("|Corvane ZK\n"
                         "|  Version            : 7.5.2.0\n"
                         "|  Level              : zk752-20240115\n"
                         "|  Build type         : Stand-in (test)\n"),
              std::string::npos);
    for (const char* verb : {"ZKCONNX", "ZKOPEN", "ZKPUT", "ZKPUT1", "ZKGET", "ZKINQ", "ZKSET", "ZKCLOSE", "ZKCMIT",
                             "ZKBACK", "ZKDISC"}) {
        EXPECT_NE(trace.find(std::string("<") + verb + "\n(BEFORE\n"), std::string::npos) << verb;
        EXPECT_NE(trace.find(std::string("<") + verb + "\n(AFTER\n"), std::string::npos) << verb;
    }
    // The values of the queue manager's attribute table, by name.
    const std::size_t inquired = trace.find("<ZKINQ\n(AFTER\n");
    ASSERT_NE(inquired, std::string::npos);
    const std::string after = trace.substr(inquired, trace.find("\n-\n", inquired) - inquired);
    for (const char* line : {"|> Q_TYPE                   : local\n", "|> CURRENT_Q_DEPTH          : 0\n",
                             "|> MAX_MSG_LENGTH           : 4194304\n", "|> Q_NAME                   : SAMPLE.QUEUE\n",
                             "|> Q_DESC                   : Sample queue of the simulated queue manager"}) {
        EXPECT_NE(after.find(line), std::string::npos) << line << after;
    }
    // Three gets found a message, the fourth none: three conversions.
    EXPECT_EQ(Occurrences(trace, "<DATA_CONV_ON_GET\n"), 3u);
    EXPECT_EQ(Occurrences(trace, "CompCode:2\nReason:2033\n| Reason:ZKRC_NO_MSG_AVAILABLE\n"), 1u);
}

// Six messages, one of each kind of content, each shown below its put's
// buffer dump and again below its get's: the offset line of every part and
// a field or two of each header. The descriptors and get options start as
// an application's defaults, so nothing in them is reported unknown.
TEST(SampleApplication, MessagesShowTheirContentWithoutUnknownValues) {
    jwtest::TempDir dir;
    const std::string trace = RunSample(dir, "ShowParsedMsgContent = yes\n", 6);
    ASSERT_FALSE(trace.empty());

    const std::string text = "|> ----- offset ";
    const struct {
        const char* Kind;
        std::vector<std::string> Lines;
    } kinds[] = {
        {"transmission",
         {text + "0-103 (=x0-x67) length 104 (=x68) - ZKXQH (Transmission-queue header)\n"
                 "|> Version                  : 1\n"
                 "|> RemoteQName              : SAMPLE.REMOTE.QUEUE\n"
                 "|> RemoteQMgrName           : QM2\n",
          text + "104-427 (=x68-x1AB) length 324 (=x144) - ZKMD1 (Original message descriptor)\n"
                 "|> Version                  : 1\n",
          text + "428-451 (=x1AC-x1C3) length 24 (=x18) - Data\n"}},
        {"dead letter",
         {text + "0-171 (=x0-xAB) length 172 (=xAC) - ZKDLH (Dead-letter header)\n"
                 "|> Version                  : 1\n"
                 "|> Reason                   : 2053 (ZKRC_Q_FULL)\n"
                 "|> DestQName                : SAMPLE.FULL.QUEUE\n",
          text + "172-213 (=xAC-xD5) length 42 (=x2A) - Data\n"}},
        {"command",
         {text + "0-167 (=x0-xA7) length 168 (=xA8) - ZKCFH (PCF header and parameters)\n"
                 "|> Type                     : COMMAND\n",
          "|> Command                  :     13 (INQUIRE_Q)\n",
          "|> ------------------------ : --- 3 --- offset 120-135 (=x78-x87) length 16 (=x10)\n"
          "|> (parm) - Type            : GROUP\n",
          "|> ------------------------ : --- 3.2 --- offset 152-167 (=x98-xA7) length 16 (=x10)\n"}},
        {"xml",
         {text + "0-99 (=x0-x63) length 100 (=x64) - ZKHRF2 (Rules and formatting header 2)\n"
                 "|> Version                  : 2\n"
                 "|> StrucLength              : 100\n",
          text + "40-99 (=x28-x63) length 60 (=x3C) - XML data in ZKHRF2\n"
                 "|> <usr>\n"
                 "|>   <region>\n",
          text + "100-173 (=x64-xAD) length 74 (=x4A) - XML data\n"
                 "|> <order>\n"}},
        {"event",
         {text + "0-187 (=x0-xBB) length 188 (=xBC) - ZKCFH (PCF header and parameters)\n"
                 "|> Type                     : EVENT\n",
          "|> Reason                   :   2053 (ZKRC_Q_FULL)\n",
          "|> (parm) - Value           : SAMPLE.FULL.QUEUE\n"}},
    };
    for (const auto& kind : kinds) {
        for (const std::string& line : kind.Lines) {
            EXPECT_EQ(Occurrences(trace, line), 2u) << kind.Kind << ": " << line;
        }
    }
    // Plain text has no part of its own to show: its dump ends the record
    // (of the put, the get and the subscriber's callback).
    EXPECT_EQ(Occurrences(trace, "[Sample message 1]\n-\n"), 3u);

    // Every message is put and got with the native encoding, priority and
    // persistence as the queue defines them, and got not in a group and
    // not a segment.
    const std::string native = HostIsBigEndian
                                   ? "273 (Native encoding) INTEGER_NORMAL / DECIMAL_NORMAL / FLOAT_IEEE_NORMAL"
                                   : "546 (Native encoding) INTEGER_REVERSED / DECIMAL_REVERSED / FLOAT_IEEE_REVERSED";
    EXPECT_EQ(trace.find("|> Encoding                 : 0 "), std::string::npos);
    EXPECT_NE(trace.find("|> Encoding                 : " + native + "\n"), std::string::npos);
    EXPECT_NE(trace.find("|> Priority                 : -1\n|> Persistence              : PERSISTENCE_AS_Q_DEF\n"),
              std::string::npos);
    EXPECT_NE(trace.find("|> GroupStatus              : NOT_IN_GROUP\n"
                         "|> SegmentStatus            : NOT_A_SEGMENT\n"
                         "|> Segmentation             : INHIBITED\n"),
              std::string::npos);
    EXPECT_EQ(trace.find("|* Unknown"), std::string::npos);
    for (const std::string& name : jwtest::ListDir(dir.Path())) {
        EXPECT_EQ(name.find("error"), std::string::npos) << name << ": " << jwtest::ReadFile(dir.File(name));
    }
}

}  // namespace
