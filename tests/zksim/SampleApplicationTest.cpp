// The zksim program as the demonstration runs it: the sample application
// through the API exit, with the stand-in level command on PATH. Its trace
// shows the level lines, every verb the exit traces (put1, inquire, set,
// commit and back out among them), the attribute values the queue manager
// answers an inquire with, and no data conversion after the failed get.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "jwtest.h"

namespace {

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

TEST(SampleApplication, TraceShowsLevelEveryVerbAndInquiredValues) {
    jwtest::TempDir dir;
    const std::string binary = jwtest::BinaryDir();
    jwtest::WriteFile(dir.File("qm.ini"), "ApiExitLocal:\n   Name=TraceExit\n   Function=jwEntry\n   Module=" +
                                              binary + "/exits/" + JW_TEST_API_VARIANT +
                                              "/libjwapitrc.so\n   Data=" + dir.Path() + "\n");
    jwtest::WriteFile(dir.File("jw.def"), "ShowDataConvOnGet = yes\n");
    // No level command on PATH but the one zksim puts there.
    jwtest::EnvGuard path({"PATH"});
    setenv("PATH", "/usr/bin:/bin", 1);
    std::string command;
    if (const char* emulator = std::getenv("JW_TEST_EMULATOR")) {
        command = std::string(emulator) + " ";
    }
    command += Quote(binary + "/tools/zksim/zksim") + " -f " + Quote(dir.File("qm.ini")) +
               " -m QM1 -a /opt/app/bin/sampleapp -n 3 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    std::string trace;
    for (const std::string& name : jwtest::ListDir(dir.Path())) {
        if (name.rfind("jw_QM1_sampleapp_", 0) == 0) {
            trace += jwtest::ReadFile(dir.File(name));
        }
    }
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

}  // namespace
