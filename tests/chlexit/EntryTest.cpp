// The channel exit's entry layer: initialization and termination of exit
// instances, the trace area that the instances of one process, thread and
// directory share, the channel-attributes record, the end states of a
// failed initialization, and update requests.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <unistd.h>

#include "ChannelTestSupport.h"
#include "aextChannel.h"

using chltest::Bytes;
using zkchl::ClientFlow;
using zkchl::FlowBuilder;

namespace {

constexpr const char* DashLine = "|----------------------------------------------------------";

// Process and thread ids joined by '_', as they appear in trace and error file names.
std::string Ids() {
    return std::to_string(getpid()) + "_" + std::to_string(gettid());
}

// The trace records of a file: everything after the profile (and the
// channel attributes when there are some).
std::string Records(const std::string& text) {
    const std::string attributesEnd = std::string(DashLine) + "\n-\n";
    // The search starts at the "(Debug flag)" profile line, so the first matching dash line after
    // it is taken. When that line is missing, find starts at npos and the result is "".
    std::size_t at = text.find(attributesEnd, text.find("|  (Debug flag)"));
    // Subtracting 2 keeps the closing "-\n", so the records begin with the "-\n" that opens each
    // record.
    return at == std::string::npos ? "" : text.substr(at + attributesEnd.size() - 2);
}

// The INIT and TERM calls of a send exit on the definition, as the entry
// point receives them.
void InitAndTerm(ZKCD* definition, const std::string& directory) {
    Bytes parms = zkchl::MakeChannelExitParms(8, ZKXT_CHANNEL_SEND_EXIT, directory);
    ZkInt dataLength = 0;
    ZkInt agentBufferLength = 0;
    ZkInt exitBufferLength = 0;
    void* exitBuffer = nullptr;
    // One parms buffer serves both calls, with only ExitReason changed; exitBuffer lives across
    // both, so whatever INIT leaves in it is passed back to TERM.
    for (ZkInt exitReason : {ZKXR_INIT, ZKXR_TERM}) {
        ZkSetInt32(parms.data(), ZkCxp::ExitReason, exitReason);
        jwEntry(reinterpret_cast<ZKCXP*>(parms.data()), definition, &dataLength, &agentBufferLength, nullptr,
                &exitBufferLength, &exitBuffer);
        EXPECT_EQ(ZkGetInt32(parms.data(), ZkCxp::ExitResponse), ZKXCC_OK) << exitReason;
    }
}

class EntryTest : public chltest::ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        WriteParameters("ShowParsedData=no\n");
    }
    // The client definition has an empty queue manager, so no queue-manager part appears. The
    // suffix is ".t" while the file is open and ".txt" once closed.
    std::string ClientFileName(const char* suffix) const {
        return "jw_client_channel_CLNTCONN_TO.QM1_" + Ids() + "_001" + suffix;
    }
    FlowBuilder peer_;
};

TEST_F(EntryTest, SendAndReceiveExitsShareOneFile) {
    Bytes* definition = Definition(chltest::ChannelOf(ZKCHT_CLNTCONN, "TO.QM1", ""));
    auto send = Instance(ZKXT_CHANNEL_SEND_EXIT, definition);
    auto receive = Instance(ZKXT_CHANNEL_RCV_EXIT, definition);
    ASSERT_EQ(send->Init(), ZKXCC_OK);
    EXPECT_EQ(send->Response2(), 0);
    ASSERT_EQ(receive->Init(), ZKXCC_OK);
    CommonArea* area = AreaOf(*send);
    ASSERT_NE(area, nullptr);
    // Both instances share one area, whose use count is 2, and one trace file.
    EXPECT_EQ(AreaOf(*receive), area);
    EXPECT_EQ(area->AreaUseCount, 2);
    EXPECT_STRNE(area->SharedAreaKey, "");
    EXPECT_EQ(chltest::TraceFiles(dir_.Path()), std::vector<std::string>{ClientFileName(".t")});

    send->Flow(ZKXR_XMIT, ClientFlow(peer_, ZKSEG_CONN, 0, 0, 0, Bytes{}));
    receive->Flow(ZKXR_XMIT, ClientFlow(peer_, ZKSEG_CONN + ZKSEG_REPLY, 0, 0, 0, Bytes{}));
    send->Term();
    EXPECT_EQ(send->UserArea(), nullptr);
    // After the first Term the count drops to 1, and the file keeps its open ".t" name until the
    // last Term renames it ".txt".
    EXPECT_EQ(area->AreaUseCount, 1);
    EXPECT_EQ(chltest::TraceFiles(dir_.Path()), std::vector<std::string>{ClientFileName(".t")});
    receive->Term();
    EXPECT_EQ(receive->UserArea(), nullptr);
    ASSERT_EQ(chltest::TraceFiles(dir_.Path()), std::vector<std::string>{ClientFileName(".txt")});

    const std::string text = TraceText();
    EXPECT_EQ(text.rfind(std::string(DashLine) + "\n|Program information\n", 0), 0u);
    // Searching from 61 skips the heading at the start, so a second "Program information" heading
    // would be found.
    EXPECT_EQ(text.find("|Program information", 61), std::string::npos);
    std::size_t attributes = text.find("|> Channel attributes\n");
    EXPECT_NE(attributes, std::string::npos);
    // The attributes appear once, although two exits initialized on the definition.
    EXPECT_EQ(text.find("|> Channel attributes\n", attributes + 1), std::string::npos);
    const std::string records = Records(text);
    const std::string expected =
        "-\n[TIME]\n<INIT\n(CHANNEL_SEND_EXIT\n"
        "-\n[TIME]\n<INIT\n(CHANNEL_RCV_EXIT\n"
        "-\n|--- Seq # : 1 ---------------------------------------\n[TIME]\n<XMIT\n(CHANNEL_SEND_EXIT\n";
    EXPECT_EQ(records.substr(0, expected.size()), expected);
    const std::string ending = "-\n[TIME]\n<TERM\n(CHANNEL_SEND_EXIT\n-\n[TIME]\n<TERM\n(CHANNEL_RCV_EXIT\n";
    // Both TERM records are followed by a dash line, and a call summary is written as the file
    // closes.
    EXPECT_NE(records.find(ending + "-\n|-----"), std::string::npos);
    EXPECT_NE(records.find("|Call summary - [TIME]"), std::string::npos);
    // The request row: the label in 16, 36 blanks, the count in 8, the
    // lengths in 10 each.
    EXPECT_NE(text.find("|  ZKCONN  request" + std::string(1 + 36 + 7, ' ') + "1" + std::string(8, ' ') + "44" +
                        std::string(8, ' ') + "44" + std::string(8, ' ') + "44\n"),
              std::string::npos);
}

TEST_F(EntryTest, IdentificationOfTheChannel) {
    zkchl::ChannelSetup setup = chltest::ChannelOf(ZKCHT_SVRCONN, "APP/CHL.1", "QM1");
    setup.UserId = "  appuser  ";
    auto exit = Instance(ZKXT_CHANNEL_RCV_EXIT, Definition(setup));
    ASSERT_EQ(exit->Init(), ZKXCC_OK);
    CommonArea* area = AreaOf(*exit);
    EXPECT_STREQ(area->EyeCatcher, "TZ4KCB");
    EXPECT_EQ(area->ExitKind, ExitKindChannel);
    EXPECT_STREQ(area->ProductName, "Corvane ZK Channel Exit (Fieldkit TZ4K)");
    EXPECT_STREQ(area->ProductVersion, "7.52");
    EXPECT_STREQ(area->ExitName, "channeltrace");
    EXPECT_STREQ(area->EntryPointName, "jwEntry");
    EXPECT_STREQ(area->ThreadModelText, "Multi thread (_r)");
    EXPECT_STREQ(area->QMgrName, "QM1");
    // The blanks around the user id are expected to be trimmed.
    EXPECT_STREQ(area->UserId, "appuser");
    EXPECT_STREQ(area->ConnectionName, "host(1414)");
    EXPECT_STREQ(area->ApplName, "APP/CHL.1");
    EXPECT_STREQ(area->ApplTypeText, "SVRCONN");
    // The '/' in the channel name becomes '_' in the process name and in the trace file name,
    // which here also starts with the queue manager.
    EXPECT_STREQ(area->ProcessName, "channel_SVRCONN_APP_CHL.1");
    EXPECT_EQ(area->ContextProcessId, static_cast<std::uint32_t>(getpid()));
    EXPECT_EQ(area->ContextThreadId, static_cast<std::uint32_t>(gettid()));
    EXPECT_STREQ(area->TraceDirectory, (dir_.Path() + "/").c_str());
    EXPECT_EQ(area->HandleListCapacity, 100);
    EXPECT_EQ(chltest::TraceFiles(dir_.Path()),
              std::vector<std::string>{"jw_QM1_channel_SVRCONN_APP_CHL.1_" + Ids() + "_001.t"});
    exit->Term();

    // A channel type that the table does not name.
    zkchl::ChannelSetup odd = chltest::ChannelOf(42, "X");
    auto other = Instance(ZKXT_CHANNEL_SEND_EXIT, Definition(odd));
    ASSERT_EQ(other->Init(), ZKXCC_OK);
    EXPECT_STREQ(AreaOf(*other)->ApplTypeText, "(Unknown value)");
    // The blank and the parentheses of "(Unknown value)" become '_' in the process name.
    EXPECT_STREQ(AreaOf(*other)->ProcessName, "channel__Unknown_value__X");
    other->Term();
}

TEST_F(EntryTest, InterfaceLevelByExitParametersVersion) {
    Bytes* definition = Definition(chltest::ChannelOf(ZKCHT_SENDER));
    // Exit parameters version 6 give level 600; versions 7 and 8 both give 700. Each instance is
    // terminated before the next one initializes.
    for (auto [version, level] : {std::pair<ZkInt, std::int32_t>{6, 600}, {7, 700}, {8, 700}}) {
        auto exit = Instance(ZKXT_CHANNEL_SEND_EXIT, definition, nullptr, version);
        ASSERT_EQ(exit->Init(), ZKXCC_OK);
        EXPECT_EQ(AreaOf(*exit)->ZkApiLevel, level) << version;
        exit->Term();
    }
}

TEST_F(EntryTest, TwoDirectoriesNeverShare) {
    jwtest::TempDir other;
    jwtest::WriteFile(other.File("jw.def"), "ShowZkVersion=no\n");
    Bytes* definition = Definition(chltest::ChannelOf(ZKCHT_SENDER, "QM1.TO.QM2"));
    auto first = Instance(ZKXT_CHANNEL_SEND_EXIT, definition);
    // The receive exit gets the other directory as its exit data, so the two exits share no area,
    // and each directory gets one trace file.
    auto second = Instance(ZKXT_CHANNEL_RCV_EXIT, definition, other.Path().c_str());
    ASSERT_EQ(first->Init(), ZKXCC_OK);
    ASSERT_EQ(second->Init(), ZKXCC_OK);
    EXPECT_NE(AreaOf(*first), AreaOf(*second));
    EXPECT_EQ(chltest::TraceFiles(dir_.Path()).size(), 1u);
    EXPECT_EQ(chltest::TraceFiles(other.Path()).size(), 1u);
    first->Term();
    second->Term();
}

TEST_F(EntryTest, ExitDataNamesTheDirectory) {
    jwtest::TempDir work;
    // The working directory becomes work, so error files written before a trace directory is known
    // land there.
    jwtest::WorkingDirectory cwd(work.Path());
    Bytes* definition = Definition(chltest::ChannelOf(ZKCHT_SENDER));
    struct Case {
        std::string exitData;
        std::string directory;  // empty: the initialization fails
    };
    // All-blank exit data fails; leading and trailing blanks are trimmed; a directory given with
    // its '/' keeps a single '/'.
    const Case cases[] = {
        {std::string(32, ' '), ""},
        {"   " + dir_.Path(), dir_.Path() + "/"},
        {dir_.Path() + "/", dir_.Path() + "/"},
        {dir_.Path() + "/   ", dir_.Path() + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.exitData + "]");
        auto exit = Instance(ZKXT_CHANNEL_SEND_EXIT, definition, c.exitData.c_str());
        if (c.directory.empty()) {
            EXPECT_EQ(exit->Init(), ZKXCC_SUPPRESS_EXIT);
            EXPECT_EQ(exit->Response2(), ZKXR2_SUPPRESS_CHAIN);
            EXPECT_EQ(exit->UserArea(), nullptr);
            // Later calls find no area and only answer OK.
            exit->Flow(ZKXR_XMIT, Bytes(40, 1));
            EXPECT_EQ(exit->Response(), ZKXCC_OK);
            exit->Term();
            EXPECT_EQ(exit->Response(), ZKXCC_OK);
            EXPECT_EQ(exit->Response2(), 0);
        } else {
            ASSERT_EQ(exit->Init(), ZKXCC_OK);
            EXPECT_STREQ(AreaOf(*exit)->TraceDirectory, c.directory.c_str());
            exit->Term();
        }
    }
    const std::string errors = chltest::ErrorText(work.Path());
    EXPECT_NE(errors.find("Path name must be specified as exit user data of channel exit definition."),
              std::string::npos);
    // A failed initialization from blank exit data writes its error under the API exit's file
    // name.
    EXPECT_TRUE(jwtest::FileExists(work.File("jw_apiexit_error_" + Ids() + ".txt")));
}

TEST_F(EntryTest, UnwritableDirectoryFailsTheInitialization) {
    jwtest::TempDir work;
    jwtest::WorkingDirectory cwd(work.Path());
    const std::string missing = dir_.Path() + "/missing";
    auto exit = Instance(ZKXT_CHANNEL_SEND_EXIT, Definition(chltest::ChannelOf(ZKCHT_SENDER)), missing.c_str());
    EXPECT_EQ(exit->Init(), ZKXCC_SUPPRESS_EXIT);
    EXPECT_EQ(exit->Response2(), ZKXR2_SUPPRESS_CHAIN);
    EXPECT_EQ(exit->UserArea(), nullptr);
    const std::string errors = chltest::ErrorText(work.Path());
    EXPECT_NE(errors.find("File I/O error."), std::string::npos) << errors;
    EXPECT_NE(errors.find("File      : " + missing + "/\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Operation : opendir\n"), std::string::npos) << errors;
    // A directory that cannot be opened is reported with file and operation under the channel
    // exit's error file name.
    EXPECT_TRUE(jwtest::FileExists(work.File("jw_chlexit_error_" + Ids() + ".txt")));
    exit->Term();
    EXPECT_TRUE(exit->Violations().empty());
}

TEST_F(EntryTest, ReinitializationAfterTheLastTermination) {
    WriteParameters("ShowChannelAttributes=no\n");
    Bytes* definition = Definition(chltest::ChannelOf(ZKCHT_CLNTCONN, "TO.QM1", ""));
    auto exit = Instance(ZKXT_CHANNEL_SEND_EXIT, definition);
    ASSERT_EQ(exit->Init(), ZKXCC_OK);
    exit->Term();
    ASSERT_EQ(chltest::TraceFiles(dir_.Path()), std::vector<std::string>{ClientFileName(".txt")});
    // A new area: the closed file is taken up again and says so.
    ASSERT_EQ(exit->Init(), ZKXCC_OK);
    // The area is new, so its use count is 1 again, and the ".txt" file is renamed back to ".t"
    // and gets a reopen heading.
    EXPECT_EQ(AreaOf(*exit)->AreaUseCount, 1);
    EXPECT_EQ(chltest::TraceFiles(dir_.Path()), std::vector<std::string>{ClientFileName(".t")});
    exit->Term();
    const std::string text = TraceText();
    EXPECT_NE(text.find("-\n" + std::string(DashLine) + "\n|Reopen this trace file\n" + DashLine +
                        "\n-\n[TIME]\n<INIT\n(CHANNEL_SEND_EXIT\n"),
              std::string::npos);
    EXPECT_NE(text.find("|**   This trace file was reopened.\n"), std::string::npos);
}

TEST_F(EntryTest, ChannelAttributesDumpedByVersionWithPasswordsMasked) {
    constexpr bool wide = kZk64Bit;
    struct Case {
        ZkInt version;
        std::size_t length;
        const char* password;
    };
    // Version 0, negative versions and INT_MIN all give the 984 bytes of version 1; lengths from
    // version 4 depend on kZk64Bit.
    const Case cases[] = {
        {1, 984, "s3cr3t"},
        {2, 1312, "s3cr3t"},
        {4, wide ? 1568u : 1540u, "s3cr3t"},
        {9, wide ? 1908u : 1864u, ""},
        {11, wide ? 1920u : 1876u, "s3cr3t"},
        // A definition that states no version holds at most version 1.
        {0, 984, "s3cr3t"},
        {-1, 984, "s3cr3t"},
        {INT_MIN, 984, "s3cr3t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        jwtest::TempDir dir;
        jwtest::WriteFile(dir.File("jw.def"), "ShowZkVersion=no\nShowParsedData=no\n");
        zkchl::ChannelSetup setup = chltest::ChannelOf(ZKCHT_SENDER);
        setup.Version = c.version;
        setup.Password = c.password;
        setup.RemotePassword = c.password;
        Bytes definition = zkchl::MakeChannelDefinition(setup);
        ASSERT_EQ(definition.size(), c.length);
        // The definition ends where an unreadable page begins: nothing past
        // its version's length is read.
        jwtest::GuardedBytes placed(definition.data(), definition.size());
        // Any read past the definition's end would hit the guard page during INIT or TERM.
        InitAndTerm(reinterpret_cast<ZKCD*>(placed.Data()), dir.Path());
        // The dump is made from a copy whose non-blank passwords are stars.
        Bytes masked = definition;
        // Only definitions of 1312 bytes or more with a non-empty password are masked: 12 stars at
        // offsets 996 and 1300.
        if (c.length >= 1312 && c.password[0] != '\0') {
            std::memset(masked.data() + 996, '*', 12);
            std::memset(masked.data() + 1300, '*', 12);
        }
        std::string rows;
        for (const std::string& line : chltest::Lines(jwtest::Dump("x", masked.data(), masked.size()))) {
            // Lines starting "x:(" are the dump's title; every other row is expected in the trace
            // behind the "|>     " prefix.
            if (line.rfind("x:(", 0) != 0) {
                rows += "|>     " + line + "\n";
            }
        }
        // The dump, then the field-by-field display ("|> " lines), then the
        // closing line and the INIT record.
        const std::string expected = "|> Channel attributes\n|> \n" + rows + "|> \n";
        std::vector<std::string> files = chltest::TraceFiles(dir.Path());
        ASSERT_EQ(files.size(), 1u);
        const std::string text = chltest::Normalize(jwtest::ReadFile(dir.File(files[0])));
        const std::size_t at = text.find(expected);
        ASSERT_NE(at, std::string::npos) << text;
        std::size_t end = at + expected.size();
        // Skips the field-by-field "|> " lines that follow the dump, up to the closing dash line.
        while (text.compare(end, 3, "|> ") == 0) {
            end = text.find('\n', end) + 1;
        }
        EXPECT_EQ(text.substr(end, std::strlen(DashLine) + 1), std::string(DashLine) + "\n");
        const std::string initRecord = "-\n[TIME]\n<INIT\n(CHANNEL_SEND_EXIT\n";
        EXPECT_EQ(text.substr(end + std::strlen(DashLine) + 1, initRecord.size()), initRecord);
        EXPECT_EQ(text.find("s3cr3t"), std::string::npos);
        // The exit masked a copy; the definition it was given is byte for byte unchanged.
        EXPECT_EQ(Bytes(placed.Data(), placed.Data() + placed.Size()), definition);
    }
}

TEST_F(EntryTest, TracingOffAtStart) {
    Bytes* definition = Definition(chltest::ChannelOf(ZKCHT_SENDER));
    // CreateEmptyFile yes: one short closed file.
    WriteParameters("ExecFlag=no\nCreateEmptyFile=yes\n");
    auto exit = Instance(ZKXT_CHANNEL_SEND_EXIT, definition);
    ASSERT_EQ(exit->Init(), ZKXCC_OK);
    EXPECT_EQ(exit->Response2(), 0);
    ASSERT_NE(exit->UserArea(), nullptr);
    const std::vector<std::string> files = chltest::TraceFiles(dir_.Path());
    ASSERT_EQ(files.size(), 1u);
    // With tracing off and CreateEmptyFile=yes, the file is already closed as ".txt" when INIT
    // returns.
    EXPECT_EQ(files[0].substr(files[0].size() - 4), ".txt");
    const std::string closed = jwtest::ReadFile(dir_.File(files[0]));
    exit->Flow(ZKXR_XMIT, Bytes(100, 'x'));
    exit->Term();
    EXPECT_EQ(chltest::TraceFiles(dir_.Path()), files);
    const std::string text = chltest::Normalize(jwtest::ReadFile(dir_.File(files[0])));
    // The later XMIT and TERM add nothing, so the file still equals what INIT left.
    EXPECT_EQ(text, chltest::Normalize(closed));
    const std::string notice = "|\n|\n|  *** ExecFlag=no or ExecFlag=env is set in parameter file. ***  [TIME]\n|\n";
    EXPECT_EQ(text.substr(text.size() - notice.size()), notice);
    EXPECT_EQ(text.find("<INIT"), std::string::npos);
    EXPECT_EQ(text.find("Channel attributes"), std::string::npos);

    // CreateEmptyFile no: no file at all.
    jwtest::TempDir quiet;
    jwtest::WriteFile(quiet.File("jw.def"), "ExecFlag=no\nCreateEmptyFile=no\n");
    auto silent = Instance(ZKXT_CHANNEL_SEND_EXIT, definition, quiet.Path().c_str());
    ASSERT_EQ(silent->Init(), ZKXCC_OK);
    silent->Flow(ZKXR_XMIT, Bytes(100, 'x'));
    silent->Term();
    // With CreateEmptyFile=no only the parameter file remains.
    EXPECT_EQ(jwtest::ListDir(quiet.Path()), std::vector<std::string>{"jw.def"});
}

TEST_F(EntryTest, AfterAFatalErrorNothingIsWrittenOrCounted) {
    Bytes* definition = Definition(chltest::ChannelOf(ZKCHT_SENDER));
    auto send = Instance(ZKXT_CHANNEL_SEND_EXIT, definition);
    ASSERT_EQ(send->Init(), ZKXCC_OK);
    CommonArea* area = AreaOf(*send);
    // Setting the flag directly makes later calls skip writing and counting, though they still
    // answer OK.
    area->FatalErrorFlag = 1;
    const std::string before = jwtest::ReadFile(dir_.File(chltest::TraceFiles(dir_.Path())[0]));
    auto receive = Instance(ZKXT_CHANNEL_RCV_EXIT, definition);
    ASSERT_EQ(receive->Init(), ZKXCC_OK);
    // A second instance still joins the area that carries the fatal flag.
    EXPECT_EQ(AreaOf(*receive), area);
    send->Flow(ZKXR_XMIT, Bytes(100, 'x'));
    EXPECT_EQ(send->Response(), ZKXCC_OK);
    EXPECT_EQ(area->SummaryCounters[RowTotal].Cumulative.Total, 0u);
    send->Term();
    // Terminating the send exit leaves the file byte for byte as it was.
    EXPECT_EQ(jwtest::ReadFile(dir_.File(chltest::TraceFiles(dir_.Path())[0])), before);
    receive->Term();
    EXPECT_EQ(chltest::TraceFiles(dir_.Path()).size(), 1u);
}

TEST_F(EntryTest, BadParameterLinesReportedInTheExitsErrorFile) {
    WriteParameters("ShowSummaryOnly=perhaps\nMaxFileSize=12345678\n");
    auto exit = Instance(ZKXT_CHANNEL_SEND_EXIT, Definition(chltest::ChannelOf(ZKCHT_SENDER)));
    ASSERT_EQ(exit->Init(), ZKXCC_OK);
    // The bad ShowSummaryOnly line does not stop the valid MaxFileSize line from taking effect.
    EXPECT_EQ(AreaOf(*exit)->ParmValue.MaxFileSize, 12345678);
    exit->Term();
    const std::string errors = jwtest::ReadFile(dir_.File("jw_chlexit_error_" + Ids() + ".txt"));
    EXPECT_NE(errors.find("ShowSummaryOnly=perhaps"), std::string::npos) << errors;
    // All error text is in that one file; no API-exit error file was written.
    EXPECT_EQ(chltest::ErrorText(dir_.Path()), errors);
}

TEST_F(EntryTest, DebugEntryPointWritesDebugRecords) {
    jwtest::TempDir work;
    jwtest::WorkingDirectory cwd(work.Path());
    // jwEntryDebug is given as the entry point, and the area records its name.
    auto exit = Instance(ZKXT_CHANNEL_SEND_EXIT, Definition(chltest::ChannelOf(ZKCHT_SENDER)), nullptr, 8, &jwEntryDebug);
    ASSERT_EQ(exit->Init(), ZKXCC_OK);
    EXPECT_STREQ(AreaOf(*exit)->EntryPointName, "jwEntryDebug");
    exit->Flow(ZKXR_XMIT, zkchl::Join({peer_.Tsh(0x07, 0x31), peer_.MsgSegmentHeader()}));
    exit->Term();
    std::string debug;
    for (const std::string& name : jwtest::ListDir(dir_.Path())) {
        if (name.rfind("jw_apiexit_debug_", 0) == 0) {
            debug += jwtest::ReadFile(dir_.File(name));
        }
    }
    for (const char* record : {"(aextChannel.cpp ", "\tZKCXP version:\t8\n", "\tProcess for ZK version:\t700\n",
                               "\tChannel exit start. ExitReason:\t14\n", "\tChannel exit end. ExitReason:\t14\n",
                               "(aextChlDetail.cpp ", "\tdataName:\tMSH \n", "\tdataEntryLength:\t20\n"}) {
        EXPECT_NE(debug.find(record), std::string::npos) << record;
    }
    // Before its area exists, and after it is released, a call writes its
    // records in the current directory.
    std::string early;
    for (const std::string& name : jwtest::ListDir(work.Path())) {
        early += jwtest::ReadFile(work.File(name));
    }
    // The start of INIT and the end of TERM fall outside the area's life, so their debug records
    // land in the working directory.
    EXPECT_NE(early.find("\tChannel exit start. ExitReason:\t11\n"), std::string::npos);
    EXPECT_NE(early.find("\tChannel exit end. ExitReason:\t12\n"), std::string::npos);
}

TEST_F(EntryTest, RenewKeepsTracingTheChannel) {
    WriteParameters("ShowParsedData=no\nCheckUpdateRequestInterval=10\n");
    Bytes* definition = Definition(chltest::ChannelOf(ZKCHT_SENDER));
    auto exit = Instance(ZKXT_CHANNEL_SEND_EXIT, definition);
    ASSERT_EQ(exit->Init(), ZKXCC_OK);
    // The process lists do not apply to a channel, even after a renew.
    WriteParameters("ShowParsedData=no\nTargetProcess=someprogram\nShowSummaryOnly=yes\n");
    jwtest::WriteFile(dir_.File("signal_all_all.set"), "renew");
    jwtest::AdvanceClock(5, 0);
    exit->Flow(ZKXR_XMIT, Bytes(10, 'a'));
    // The first advance stays under the 10 of CheckUpdateRequestInterval, so the request is not
    // yet seen and there is still one file.
    EXPECT_EQ(chltest::TraceFiles(dir_.Path()).size(), 1u);
    jwtest::AdvanceClock(10, 0);
    exit->Flow(ZKXR_XMIT, Bytes(10, 'b'));
    const std::string base = "jw_QM1_channel_SENDER_TO.QM1_" + Ids();
    // After the second advance the request is taken: the old file is closed as "_001.txt.f", and
    // ShowSummaryOnly=yes starts "_summary_002.t".
    EXPECT_EQ(chltest::TraceFiles(dir_.Path()),
              (std::vector<std::string>{base + "_001.txt.f", base + "_summary_002.t"}));
    // TargetProcess was in the renewed file, yet its count stays 0 and tracing stays active.
    EXPECT_EQ(AreaOf(*exit)->ParmValue.TargetProcessCount, 0);
    EXPECT_TRUE(AreaOf(*exit)->TraceActiveFlag);
    exit->Term();
    const std::string renewed = chltest::Normalize(jwtest::ReadFile(dir_.File(base + "_summary_002.txt")));
    EXPECT_NE(renewed.find("|  *** Enabled for renew ***  [TIME]\n"), std::string::npos);
    // The summary row carries sequence 2, the XMIT after the renew, and its data length of 10.
    EXPECT_NE(renewed.find("       2 [TIME]  CHANNEL_SEND_EXIT" + std::string(6 + 10 + 8, ' ') + "10  -    -  \n"),
              std::string::npos)
        << renewed;
}

}  // namespace
