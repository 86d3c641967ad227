// Start-up and termination of the API exit, through zksim, for every
// build variant: the end states of the initialization call, the
// registrations and their order, the first trace file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <utility>

#include "ApiExitTestSupport.h"
#include "aextCommonArea.h"

using apitest::ExitFixture;
using jwtest::ReadFile;

namespace {

using Pair = std::pair<ZkInt, ZkInt>;  // exit reason, function

// The (exit reason, function) pairs in the order the exit registered them.
std::vector<Pair> Registered(const zksim::Connection& connection) {
    std::vector<Pair> pairs;
    for (const zksim::Registration& r : connection.Registrations()) {
        pairs.emplace_back(r.ExitReason, r.Function);
    }
    return pairs;
}

// The registration order of a connection that registers everything.
std::vector<Pair> ExpectedRegistrations(bool linked, ZkInt version, bool xa) {
    // A linked build with version 2 or later registers (3, 1) first. Every build then registers
    // (3, 2), both reasons for ten functions, seven entries for functions 10 to 13 (11 only with
    // reason 1), and version 2 adds six functions. ShowXaCalls adds functions 24 to 35. Linked,
    // version 2 with XA gives 65 pairs; unlinked, version 1 without XA gives 28.
    std::vector<Pair> pairs;
    if (linked && version >= 2) {
        pairs.emplace_back(3, 1);
    }
    pairs.emplace_back(3, 2);
    for (ZkInt function : {3, 4, 5, 14, 15, 16, 6, 7, 8, 9}) {
        pairs.emplace_back(1, function);
        pairs.emplace_back(2, function);
    }
    pairs.insert(pairs.end(), {{1, 10}, {1, 11}, {2, 10}, {1, 12}, {2, 12}, {1, 13}, {2, 13}});
    if (version >= 2) {
        for (ZkInt function : {18, 22, 23, 20, 19, 21}) {
            pairs.emplace_back(1, function);
            pairs.emplace_back(2, function);
        }
        if (xa) {
            for (ZkInt function = 24; function <= 35; ++function) {
                pairs.emplace_back(1, function);
                pairs.emplace_back(2, function);
            }
        }
    }
    return pairs;
}

// Index (from 1) of a registration call in the order above.
int RegistrationNumber(bool linked, ZkInt exitReason, ZkInt function) {
    std::vector<Pair> pairs = ExpectedRegistrations(linked, 2, true);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i] == Pair(exitReason, function)) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

class StartupTest : public ExitFixture {};

TEST_P(StartupTest, RegistersEveryFunctionInOrder) {
    Load();
    struct Case {
        ZkInt version;
        bool xa;
    };
    // Each case rewrites the parameters before connecting, so ShowXaCalls applies only to the XA
    // cases.
    for (Case c : {Case{1, false}, Case{2, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE("version " + std::to_string(c.version) + (c.xa ? " with XA" : ""));
        WriteParameters(c.xa ? "ShowXaCalls = yes\n" : "");
        auto connection = Connect({}, c.version);
        EXPECT_EQ(connection->Start(), ZKXCC_OK);
        EXPECT_EQ(connection->ExitResponse2(), ZKXR2_DEFAULT_CONTINUATION);
        EXPECT_EQ(Registered(*connection), ExpectedRegistrations(apitest::IsLinked(Variant()), c.version, c.xa));
        ASSERT_NE(connection->ChainArea(), nullptr);
        auto* area = static_cast<CommonArea*>(connection->ChainArea());
        // The API level stored in the area follows the exit version: 700 for version 2 or later,
        // 600 for version 1.
        EXPECT_EQ(area->ZkApiLevel, c.version >= 2 ? 700 : 600);
        connection->End();
        // End releases the chain area and clears the pointer.
        EXPECT_EQ(connection->ChainArea(), nullptr);
        EXPECT_TRUE(connection->Violations().empty());
    }
}

TEST_P(StartupTest, OnlyTheInitFunctionGetsRegistrationOptions) {
    Load();
    auto connection = Connect();
    connection->Start();
    for (const zksim::Registration& r : connection->Registrations()) {
        // Only (3, 1) may carry registration options. In builds where it is never registered, no
        // registration may have them.
        EXPECT_EQ(r.WithOptions, r.ExitReason == 3 && r.Function == 1) << r.Function;
    }
}

TEST_P(StartupTest, TracedConnectionWritesProfileAndInitAndTermRecords) {
    Load();
    zksim::Identity identity;
    identity.ProcessId = 4321;
    identity.ThreadId = 7;
    auto connection = Connect(identity);
    ASSERT_EQ(connection->Start(), ZKXCC_OK);
    // While the connection is open the file ends in ".t". End renames it to ".txt", as checked
    // after End below.
    std::string open = "jw_QM1_sampleapp_4321_7_001.t";
    ASSERT_EQ(TraceFiles(), std::vector<std::string>{open});
    auto* area = static_cast<CommonArea*>(connection->ChainArea());
    // A single-thread build records 1 as its real thread id; a multi-thread build records
    // gettid().
    EXPECT_EQ(area->RealThreadId, jwtest::IsSingleThreadVariant(Variant()) ? 1u : static_cast<std::uint32_t>(gettid()));
    EXPECT_STREQ(area->TraceDirectory, (dir_.Path() + "/").c_str());
    EXPECT_STREQ(area->ProcessName, "sampleapp");
    EXPECT_STREQ(area->EntryPointName, "jwEntry");
    EXPECT_STREQ(area->ThreadModelText,
                 jwtest::IsSingleThreadVariant(Variant()) ? "Single thread" : "Multi thread (_r)");
    connection->End();
    std::string closed = "jw_QM1_sampleapp_4321_7_001.txt";
    ASSERT_EQ(TraceFiles(), std::vector<std::string>{closed});
    std::string text = jwtest::MaskTimes(ReadFile(dir_.File(closed)));
    // The file starts with the program profile and, with no calls in between, ends with the INIT
    // and TERM records back to back.
    EXPECT_EQ(text.rfind("|----------------------------------------------------------\n|Program information\n", 0), 0u);
    std::string records = "-\n[TIME]\n<INIT\n(CONNECTION\n-\n[TIME]\n<TERM\n(CONNECTION\n";
    ASSERT_GE(text.size(), records.size());
    EXPECT_EQ(text.substr(text.size() - records.size()), records);
    EXPECT_EQ(ErrorFileText(), "");
}

TEST_P(StartupTest, StopCommandIsLeftAlone) {
    Load();
    // Each of these yields the program name endzkm or one starting with it, in any case: the last
    // path part, the word after the last blank, or a longer word. The exit leaves such programs
    // with no registrations, no area and no files.
    for (const char* name : {"/opt/x/endzkm", "ENDZKM", "endzkmrun", "arg endzkm"}) {
        SCOPED_TRACE(name);
        zksim::Identity identity;
        identity.ApplName = name;
        auto connection = Connect(identity);
        EXPECT_EQ(connection->Start(), ZKXCC_OK);
        EXPECT_EQ(connection->ExitResponse2(), ZKXR2_DEFAULT_CONTINUATION);
        EXPECT_TRUE(connection->Registrations().empty());
        EXPECT_EQ(connection->ChainArea(), nullptr);
    }
    EXPECT_TRUE(ExitFiles().empty());

    zksim::Identity identity;
    // "endzk" is shorter than the matched name, so this program is traced normally.
    identity.ApplName = "/opt/x/endzk";  // five characters: an ordinary program
    auto connection = Connect(identity);
    EXPECT_EQ(connection->Start(), ZKXCC_OK);
    EXPECT_FALSE(connection->Registrations().empty());
    EXPECT_EQ(TraceFiles().size(), 1u);
}

TEST_P(StartupTest, ProgramNameIsTheWordAfterTheLastBlank) {
    Load();
    zksim::Identity identity;
    identity.ApplName = "prog arg";
    auto connection = Connect(identity);
    ASSERT_EQ(connection->Start(), ZKXCC_OK);
    EXPECT_STREQ(static_cast<CommonArea*>(connection->ChainArea())->ProcessName, "arg");
}

TEST_P(StartupTest, ProgramNameGivesTheFileNameAndTheProfileShowsItAsGiven) {
    struct Case {
        const char* applName;
        const char* program;      // the program name as the exit holds it
        const char* fileProgram;  // its part of the trace file's name
        const char* shown;        // the profile's "Program name" value
    };
    // The area keeps the name after the last '/' as given. The file name turns control bytes
    // (newline, DEL, ESC, tab, CR) into '_', and the profile shows them as '.'. Shell characters,
    // backslashes and bytes above 0x7F pass through to all three unchanged.
    const Case cases[] = {
        {"/opt/app/prog\nname", "prog\nname", "prog_name", "prog.name"},
        {"a\x7f\x1b[1m\tb\rc", "a\x7f\x1b[1m\tb\rc", "a__[1m_b_c", "a..[1m.b.c"},
        {"x/../../../name", "name", "name", "name"},
        // Valid in a file name here: kept (the compression command never
        // lets a shell read the path).
        {"x$(id)`id`;'\"*?<>|:", "x$(id)`id`;'\"*?<>|:", "x$(id)`id`;'\"*?<>|:", "x$(id)`id`;'\"*?<>|:"},
        {"C:\\apps\\v*", "C:\\apps\\v*", "C:\\apps\\v*", "C:\\apps\\v*"},
        {"/opt/prog\xc3\xa9", "prog\xc3\xa9", "prog\xc3\xa9", "prog\xc3\xa9"},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileProgram);
        zksim::Identity identity;
        identity.ApplName = c.applName;
        identity.ProcessId = 4321;
        identity.ThreadId = 7;
        auto connection = Connect(identity);
        ASSERT_EQ(connection->Start(), ZKXCC_OK);
        EXPECT_STREQ(static_cast<CommonArea*>(connection->ChainArea())->ProcessName, c.program);
        connection->End();
        const std::string name = "jw_QM1_" + std::string(c.fileProgram) + "_4321_7_001.txt";
        ASSERT_EQ(ExitFiles(), std::vector<std::string>{name});
        const std::string text = ReadFile(dir_.File(name));
        EXPECT_NE(text.find("\n|  Program name       : " + std::string(c.shown) + "\n"), std::string::npos) << text;
        // Removes the file so the next case again finds exactly one.
        std::remove(dir_.File(name).c_str());
    }
}

TEST_P(StartupTest, DirectoryBetweenBlanksGetsItsSeparator) {
    // The blanks around the directory are dropped and a '/' is appended.
    LoadWithData("  " + dir_.Path() + "  ");
    auto connection = Connect();
    ASSERT_EQ(connection->Start(), ZKXCC_OK);
    EXPECT_STREQ(static_cast<CommonArea*>(connection->ChainArea())->TraceDirectory, (dir_.Path() + "/").c_str());
}

TEST_P(StartupTest, BlankExitDataFailsTheStartUp) {
    LoadWithData("");
    ZkInt response = 0;
    auto connection = Connect();
    {
        // The error file is written in the working directory. This scope keeps the change of
        // directory to the Start call only.
        jwtest::WorkingDirectory cd(dir_.Path());  // the message lands here
        response = connection->Start();
    }
    EXPECT_EQ(response, ZKXCC_FAILED);
    // A failed start also suppresses the rest of the exit chain.
    EXPECT_EQ(connection->ExitResponse2(), ZKXR2_SUPPRESS_CHAIN);
    EXPECT_TRUE(connection->Registrations().empty());
    EXPECT_EQ(connection->ChainArea(), nullptr);
    EXPECT_NE(ErrorFileText().find(
                  "Msg2101: Path name must be specified as Data attribute of ApiExitLocal stanza in qm.ini file.\n"),
              std::string::npos);
    EXPECT_TRUE(TraceFiles().empty());
}

TEST_P(StartupTest, FailedVerbRegistrationStopsTheStartUp) {
    Load();
    bool linked = apitest::IsLinked(Variant());
    zksim::Faults faults;
    // (1, 6) fails, so registration stops there: 14 pairs remain when linked, 13 otherwise, and
    // nothing after the failing one is registered.
    faults.FailRegistration = RegistrationNumber(linked, 1, 6);  // ZKOPEN before
    auto connection = Connect({}, 2, faults);
    EXPECT_EQ(connection->Start(), ZKXCC_FAILED);
    EXPECT_EQ(connection->ExitResponse2(), ZKXR2_SUPPRESS_CHAIN);
    std::vector<Pair> expected = ExpectedRegistrations(linked, 2, false);
    // Keeps the pairs before the failing call, which is the registered list the exit should leave.
    expected.resize(static_cast<std::size_t>(faults.FailRegistration - 1));
    EXPECT_EQ(Registered(*connection), expected);
    EXPECT_EQ(expected.back(), Pair(2, 16));  // ZKBACK after: the last one before ZKOPEN
    EXPECT_NE(ErrorFileText().find("Msg1021: ZK API error. Function:ZKXEP CompCode:2 Reason:2281 "
                                   "(ZKRC_FUNCTION_ERROR)  Parms:   \n"),
              std::string::npos);
    EXPECT_TRUE(TraceFiles().empty());
}

TEST_P(StartupTest, FailureBeforeTheTerminationFunctionReleasesTheArea) {
    Load();
    bool linked = apitest::IsLinked(Variant());
    // The failing call number picks TERM: registration 2 when linked, since INIT comes first, and
    // 1 otherwise. Linked builds also try failing INIT.
    std::vector<int> failing = {linked ? 2 : 1};  // TERM
    if (linked) {
        failing.push_back(1);  // INIT
    }
    for (int number : failing) {
        SCOPED_TRACE(number);
        zksim::Faults faults;
        faults.FailRegistration = number;
        auto connection = Connect({}, 2, faults);
        EXPECT_EQ(connection->Start(), ZKXCC_FAILED);
        EXPECT_EQ(connection->ExitResponse2(), ZKXR2_SUPPRESS_CHAIN);
        EXPECT_EQ(connection->ChainArea(), nullptr);
        // After either failure the area is released and the termination function is not left
        // registered.
        EXPECT_FALSE(connection->IsRegistered(3, 2));
        EXPECT_NE(ErrorFileText().find("Msg1021: "), std::string::npos);
        EXPECT_TRUE(TraceFiles().empty());
    }
}

TEST_P(StartupTest, UnusableEntryPointTableFailsTheStartUp) {
    Load();
    struct Case {
        const char* name;
        bool badEyeCatcher;
        bool nullHconfig;
        bool nullSlot;
    };
    const Case cases[] = {
        {"bad eye-catcher", true, false, false},
        {"null Hconfig", false, true, false},
        {"null registration slot", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zksim::Faults faults;
        // The three faults differ only in which part of the entry point table is unusable; in each
        // case nothing is registered.
        faults.BadTableEyeCatcher = c.badEyeCatcher;
        faults.NullHconfig = c.nullHconfig;
        faults.NullRegistrationSlot = c.nullSlot;
        auto connection = Connect({}, 2, faults);
        EXPECT_EQ(connection->Start(), ZKXCC_FAILED);
        EXPECT_EQ(connection->ExitResponse2(), ZKXR2_SUPPRESS_CHAIN);
        EXPECT_EQ(connection->ChainArea(), nullptr);
        EXPECT_TRUE(connection->Registrations().empty());
        EXPECT_TRUE(TraceFiles().empty());
    }
    // The error file gathers the messages of all three cases, so one search after the loop is
    // enough. The text to find depends on whether the build is linked.
    std::string expected = apitest::IsLinked(Variant()) ? "(ZKRC_HCONFIG_ERROR)" : "(ZKIEP struc id error)";
    EXPECT_NE(ErrorFileText().find(expected), std::string::npos) << ErrorFileText();
}

TEST_P(StartupTest, FailedXaRegistrationDoesNotStopTheStartUp) {
    WriteParameters("ShowXaCalls=yes\n");
    Load();
    bool linked = apitest::IsLinked(Variant());
    zksim::Faults faults;
    // Position 42 linked and 41 otherwise. An XA registration that fails is reported but skipped,
    // so later ones such as (2, 35) are still made.
    faults.FailRegistration = RegistrationNumber(linked, 1, 24);  // xa_close before
    auto connection = Connect({}, 2, faults);
    EXPECT_EQ(connection->Start(), ZKXCC_OK);
    EXPECT_FALSE(connection->IsRegistered(1, 24));
    EXPECT_TRUE(connection->IsRegistered(2, 35));
    EXPECT_NE(ErrorFileText().find("Msg1021: "), std::string::npos);
    EXPECT_EQ(TraceFiles().size(), 1u);
}

// The level command runs while the first record of a connection is
// written: one that prints its lines and then stays alive holds the
// start-up up for the read time only, and the profile shows its lines.
TEST_P(StartupTest, LingeringLevelCommandDoesNotHoldTheStartUp) {
    jwtest::TempDir scripts;
    const std::string command = scripts.File("dspzkver");
    jwtest::WriteFile(command, "#!/bin/sh\necho 'Version: 9.1'\necho 'Level: lingering'\nsleep 30\n");
    // The script must be executable so that PATH lookup can run it.
    chmod(command.c_str(), 0755);
    // Restores PATH when the test ends. The script directory is put first so its dspzkver is found
    // before any other.
    jwtest::EnvGuard path({"PATH"});
    setenv("PATH", (scripts.Path() + ":/usr/bin:/bin").c_str(), 1);
    WriteParameters("ShowZkVersion = yes\n");
    Load();
    auto connection = Connect();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(connection->Start(), ZKXCC_OK);
    // The script sleeps 30 seconds after its two lines. Start must return well before that, after
    // only reading the output.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    connection->End();
    const std::vector<std::string> files = TraceFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(ReadFile(dir_.File(files[0])).find("|  Version            : 9.1\n"
                                                 "|  Level              : lingering\n"),
              std::string::npos);
}

TEST_P(StartupTest, ExcludedProgramWithoutExitRegistersNothing) {
    // An excluded program with NoExitProcessIfProcNameMismatch and no empty file leaves no
    // registration, no area and no file at all.
    WriteParameters("ExcludeProcess=sampleapp\nNoExitProcessIfProcNameMismatch=yes\nCreateEmptyFile=no\n");
    Load();
    auto connection = Connect();
    EXPECT_EQ(connection->Start(), ZKXCC_OK);
    EXPECT_EQ(connection->ExitResponse2(), ZKXR2_DEFAULT_CONTINUATION);
    EXPECT_TRUE(connection->Registrations().empty());
    EXPECT_EQ(connection->ChainArea(), nullptr);
    EXPECT_TRUE(ExitFiles().empty());
}

TEST_P(StartupTest, ExcludedProgramWithEmptyFileGetsOneShortFile) {
    // SAMPLE* matches the program name sampleapp despite the case. Since CreateEmptyFile is not
    // turned off, one file records the exclusion.
    WriteParameters("ExcludeProcess=SAMPLE*\n");
    Load();
    auto connection = Connect();
    EXPECT_EQ(connection->Start(), ZKXCC_OK);
    EXPECT_FALSE(connection->Registrations().empty());
    std::vector<std::string> files = TraceFiles();
    ASSERT_EQ(files.size(), 1u);
    // The file already carries its final ".txt" name at start-up, not the ".t" of an open trace.
    EXPECT_EQ(files[0].substr(files[0].size() - 8), "_001.txt");
    std::string text = jwtest::MaskTimes(ReadFile(dir_.File(files[0])));
    std::string tail = "-\n[TIME]\n<INIT\n(CONNECTION\n"
                       "|\n|\n|  *** Process name sampleapp is not in target process name list. ***  [TIME]\n|\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    connection->End();
    // End neither adds a termination record nor renames the file.
    EXPECT_EQ(TraceFiles(), files);  // nothing more is written
}

TEST_P(StartupTest, ExecFlagNoWithoutEmptyFileStaysRegisteredAndSilent) {
    // With ExecFlag=no the exit stays registered and keeps its area but writes no file, not even
    // at termination.
    WriteParameters("ExecFlag=no\nCreateEmptyFile=no\n");
    Load();
    auto connection = Connect();
    EXPECT_EQ(connection->Start(), ZKXCC_OK);
    EXPECT_FALSE(connection->Registrations().empty());
    EXPECT_NE(connection->ChainArea(), nullptr);
    connection->End();
    EXPECT_TRUE(ExitFiles().empty());
}

TEST_P(StartupTest, BadParameterLinesAreReportedOnce) {
    WriteParameters("MaxFileSize = 5\nWriteInterval = 7\nNoSuchKey = 1\n");
    Load();
    auto connection = Connect();
    ASSERT_EQ(connection->Start(), ZKXCC_OK);
    auto* area = static_cast<CommonArea*>(connection->ChainArea());
    // WriteInterval 7 is accepted.
    EXPECT_EQ(area->ParmValue.WriteInterval, 7);
    // MaxFileSize 5 is rejected and the default of 100000000 stays.
    EXPECT_EQ(area->ParmValue.MaxFileSize, 100000000);
    std::string errors = ErrorFileText();
    std::size_t first = errors.find("Msg2008: Invalid parameter was found in " + dir_.File("jw.def") + " file.");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(errors.find("Msg2008", first + 1), std::string::npos);
    EXPECT_NE(errors.find("Msg2009:   Line : 1   Parameter : MaxFileSize = 5\n"), std::string::npos);
    EXPECT_NE(errors.find("Msg2009:   Line : 3   Parameter : NoSuchKey = 1\n"), std::string::npos);
}

TEST_P(StartupTest, UnwritableDirectoryLeavesTheCallsUntouched) {
    // The directory does not exist: start-up still succeeds but sets FatalErrorFlag. Later calls
    // then pass through unchanged, and opendir is named in the error message.
    LoadWithData(dir_.File("missing"));
    jwtest::WorkingDirectory cd(dir_.Path());  // the messages land here
    auto connection = Connect();
    EXPECT_EQ(connection->Start(), ZKXCC_OK);
    auto* area = static_cast<CommonArea*>(connection->ChainArea());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->FatalErrorFlag, 1);
    connection->End();
    EXPECT_TRUE(connection->Violations().empty());
    EXPECT_NE(ErrorFileText().find("Operation : opendir\n"), std::string::npos);
}

TEST_P(StartupTest, SampleApplicationLeavesEveryArgumentUnchanged) {
    Load();
    std::string report;
    // 3 is passed to the simulator's sample run. A result of 0 means it found no changed argument;
    // otherwise report says why.
    EXPECT_EQ(zksim::RunSampleApplication(exit_, {}, 3, &report), 0) << report;
    EXPECT_EQ(TraceFiles().size(), 1u);
}

TEST_P(StartupTest, ConnectionsOnSeveralThreadsWriteTheirOwnFiles) {
    Load();
    // The threads of a single-thread build make one exit call at a time,
    // as an application using it must; those of a multi-thread build run
    // free.
    std::mutex gate;
    // Given to each run as the call gate in single-thread builds only; multi-thread builds pass
    // null.
    std::mutex* callGate = jwtest::IsSingleThreadVariant(Variant()) ? &gate : nullptr;
    std::vector<std::thread> threads;
    for (std::uint32_t thread = 1; thread <= 4; ++thread) {
        threads.emplace_back([this, thread, callGate] {
            zksim::Identity identity;
            // Distinct thread ids 101 to 104 put each connection in its own file, "_101_001.txt"
            // and so on.
            identity.ThreadId = 100 + thread;
            std::string report;
            EXPECT_EQ(zksim::RunSampleApplication(exit_, identity, 5, &report, callGate), 0) << report;
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    std::vector<std::string> files = TraceFiles();
    ASSERT_EQ(files.size(), 4u);
    // Pairs the i-th listed file with thread 100 + i, so TraceFiles must list the names in that
    // order.
    for (std::uint32_t thread = 1; thread <= 4; ++thread) {
        std::string suffix = "_" + std::to_string(100 + thread) + "_001.txt";
        EXPECT_EQ(files[thread - 1].substr(files[thread - 1].size() - suffix.size()), suffix);
    }
}

TEST_P(StartupTest, DebugEntryPointWritesTheDebugFile) {
    Load("jwEntryDebug");
    zksim::Identity identity;
    identity.ProcessId = 55;
    identity.ThreadId = 66;
    auto connection = Connect(identity);
    ASSERT_EQ(connection->Start(), ZKXCC_OK);
    EXPECT_STREQ(static_cast<CommonArea*>(connection->ChainArea())->EntryPointName, "jwEntryDebug");
    connection->End();
    std::string debugFile;
    for (const std::string& name : ExitFiles()) {
        if (name.rfind("jw_apiexit_debug_", 0) == 0) {
            debugFile = name;
        }
    }
    ASSERT_FALSE(debugFile.empty());
    // The debug file name uses the real process id from getpid, not identity.ProcessId (55). Then
    // comes the simulated thread id 66 and the real thread id: 1 in single-thread builds, gettid()
    // otherwise.
    std::uint32_t realThread = jwtest::IsSingleThreadVariant(Variant()) ? 1 : static_cast<std::uint32_t>(gettid());
    EXPECT_EQ(debugFile, "jw_apiexit_debug_" + std::to_string(getpid()) + "_66_" + std::to_string(realThread) +
                             ".txt");
    std::string text = ReadFile(dir_.File(debugFile));
    for (const char* title : {"ZKAXP version:", "Before entry point registration:", "RegisterApiEntry start:",
                              "After entry point registration:", "Initialization complete:", "Terminate start:",
                              "Terminate complete:"}) {
        // Each stage title is written between tab characters.
        EXPECT_NE(text.find(std::string("\t") + title + "\t"), std::string::npos) << title;
    }
}

TEST_P(StartupTest, CallsWithoutAUsableAreaPassThrough) {
    Load();
    // A call with all four arguments null must return without touching anything.
    exit_.Entry()(nullptr, nullptr, nullptr, nullptr);  // nothing to read, nothing to answer

    auto connection = Connect();
    ASSERT_EQ(connection->Start(), ZKXCC_OK);
    void* area = connection->ChainArea();
    // Aligned like a real area. Its first byte is checked afterwards to prove the exit neither
    // wrote into an unrecognised area nor used it.
    alignas(8) unsigned char garbage[sizeof(CommonArea)] = {'X', 'X', 'X'};
    // With the chain area pointer null, then pointing at garbage, the open, put and commit must
    // pass through untraced.
    for (void* chain : {static_cast<void*>(nullptr), static_cast<void*>(garbage)}) {
        ZkSetPointer(connection->ExitParms(), ZkAxp::ExitChainAreaPtr, chain);
        zksim::Bytes od = zksim::MakeObjectDesc("Q1");
        connection->Open(od, 0x10, 0x0101);
        zksim::Bytes md = zksim::MakeMsgDesc();
        zksim::Bytes pmo = zksim::MakePutOptions();
        zksim::Bytes data = zksim::MakeText("payload");
        connection->Put(0x0101, md, pmo, data);
        connection->Cmit();
    }
    EXPECT_EQ(garbage[0], 'X');
    // The real area is put back so the termination call can release it and write the TERM record.
    ZkSetPointer(connection->ExitParms(), ZkAxp::ExitChainAreaPtr, area);
    connection->End();
    EXPECT_TRUE(connection->Violations().empty());
    // Only the start-up and termination records reached the file.
    std::vector<std::string> files = TraceFiles();
    ASSERT_EQ(files.size(), 1u);
    std::string text = ReadFile(dir_.File(files[0]));
    EXPECT_EQ(text.find("<ZKOPEN"), std::string::npos);
    EXPECT_NE(text.find("<TERM"), std::string::npos);
}

// One instance per built variant, named by VariantName.
INSTANTIATE_TEST_SUITE_P(Variants, StartupTest, ::testing::ValuesIn(apitest::BuiltVariants()),
                         apitest::VariantName);

}  // namespace
