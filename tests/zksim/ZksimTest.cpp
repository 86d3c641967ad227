// zksim: reading the ApiExitLocal stanza and catching an exit that changes
// the application's arguments.
#include <gtest/gtest.h>

#include "zksim.h"

namespace {

// Only the ApiExitLocal stanza's keys count: the Data line under Log after it must not replace the
// Data value read from the exit's stanza, and Sequence is read past without being checked here.
TEST(ZksimConfigTest, ReadsTheApiExitLocalStanza) {
    const char* text =
        "QueueManager:\n"
        "   Name=QM1\n"
        "ApiExitLocal:\n"
        "   Name=TraceExit\n"
        "   Function=jwEntry\n"
        "   Module=/opt/exits/libjwapitrc.so\n"
        "   Data=/var/trace\n"
        "   Sequence=1\n"
        "Log:\n"
        "   Data=/elsewhere\n";
    zksim::ExitStanza stanza;
    std::string error;
    ASSERT_TRUE(zksim::ParseApiExitLocal(text, &stanza, &error)) << error;
    EXPECT_EQ(stanza.Name, "TraceExit");
    EXPECT_EQ(stanza.Function, "jwEntry");
    EXPECT_EQ(stanza.Module, "/opt/exits/libjwapitrc.so");
    EXPECT_EQ(stanza.Data, "/var/trace");
}

// Each case is text the parser must refuse, and its error text is compared word for word, so
// changing a message in ParseApiExitLocal means changing it here.
TEST(ZksimConfigTest, RefusesWhatTheQueueManagerCannotPass) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The third case's Data value runs past 32 characters, the limit its error message names.
    const Case cases[] = {
        {"Log:\n  Data=x\n", "no ApiExitLocal stanza"},
        {"ApiExitLocal:\n  Module=/x.so\n", "the ApiExitLocal stanza needs Function and Module"},
        {"ApiExitLocal:\n  Function=jwEntry\n  Module=/x.so\n  Data=/a/directory/name/longer/than/32chars\n",
         "the Data value is longer than the 32 characters of the exit data"},
    };
    for (const Case& c : cases) {
        zksim::ExitStanza stanza;
        std::string error;
        EXPECT_FALSE(zksim::ParseApiExitLocal(c.text, &stanza, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ZksimWatchTest, ReportsEveryArgumentAnExitChanges) {
    zksim::ExitLibrary exit;
    std::string error;
    // The Faulty exit is loaded with "/tmp" as its data, and it must register a before call for
    // puts, or the put below would never reach it.
    ASSERT_TRUE(exit.Load({"Faulty", "faultyEntry", FAULTY_EXIT_PATH, "/tmp"}, &error)) << error;
    zksim::Connection connection(exit, {});
    EXPECT_EQ(connection.Start(), ZKXCC_OK);
    EXPECT_TRUE(connection.IsRegistered(ZKXR_BEFORE, ZKXF_PUT));
    zksim::Bytes md = zksim::MakeMsgDesc();
    zksim::Bytes pmo = zksim::MakePutOptions();
    zksim::Bytes data = zksim::MakeText("payload");
    // The put passes handle 0x0101 and a warning completion code with reason 2079; the exit's
    // changes to these arguments in its before and after calls are what the connection records.
    connection.Put(0x0101, md, pmo, data, {ZKCC_WARNING, 2079});
    // Each violation names function 9, the phase, and what changed; the list must match exactly
    // and in this order, before-phase changes ahead of after-phase ones.
    EXPECT_EQ(connection.Violations(),
              (std::vector<std::string>{"function 9 (before) changed Hobj", "function 9 (before) changed the buffer",
                                        "function 9 (after) changed CompCode",
                                        "function 9 (after) changed the exit parameters"}));
}

}  // namespace
