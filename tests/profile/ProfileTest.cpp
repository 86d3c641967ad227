// The process profile at the start of every trace file: every section and
// setting in order, labels padded so that values begin in column 24.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <regex>
#include <string>
#include <sys/utsname.h>
#include <vector>

#include "ProfileTestSupport.h"
#include "aextCommon.h"
#include "aextMiscString.h"
#include "aextPutTraceProfile.h"
#include "jwtest.h"


namespace {

constexpr const char* DashLine = "|----------------------------------------------------------";

// The running process and thread ids vary from run to run.
std::string MaskRealIds(const std::string& text) {
    // Matches only the two "(real)" lines. Group 1 keeps the label and colon, and the digits
    // become <id>. The context ids 1234 and 5 from the area stay as they are.
    static const std::regex ids(R"((\|  (Process id |Thread id  )\(real\)  : )\d+)");
    return std::regex_replace(text, ids, "$1<id>");
}

void SetText(char* field, std::size_t size, const char* text) {
    CopyText(field, size, text);
}
// sizeof field gives the array's size, so the macro works only on array fields, not on pointers;
// CopyText keeps the text within that size.
#define SET_TEXT(field, text) SetText(field, sizeof field, text)

// An area with every identification text and setting chosen here, so that
// the profile below follows from this fixture alone.
void FillArea(CommonArea* area) {
    // Each value set here appears as exactly one line of the expected profile, so a change here
    // needs the same change in EverySectionInOrder.
    SET_TEXT(area->ProductName, "Corvane ZK API Exit (Fieldkit TZ4K)");
    SET_TEXT(area->ProductVersion, "7.52");
    SET_TEXT(area->ContactAddress, "support@example.org");
    SET_TEXT(area->ThreadModelText, "Multi thread (_r)");
    area->ZkApiLevel = 700;
    SET_TEXT(area->ExitName, "TraceExit");
    SET_TEXT(area->EntryPointName, "jwEntry");
    SET_TEXT(area->CallerTypeText, "ZKXACT_EXTERNAL");
    SET_TEXT(area->QMgrName, "QM1");
    SET_TEXT(area->EnvironmentText, "ZKXE_OTHER");
    SET_TEXT(area->UserId, "alice");
    SET_TEXT(area->ConnectionName, "10.0.0.1(1414)");
    SET_TEXT(area->ApplName, "testprog");
    SET_TEXT(area->ApplTypeText, "ZKAT_UNIX");
    SET_TEXT(area->ProcessName, "testprog");
    SET_TEXT(area->ProcessDescription, "a test program");
    area->ContextProcessId = 1234;
    area->ContextThreadId = 5;
    area->DebugFlag = 0;

    ParmValueBlock& parm = area->ParmValue;
    // An empty parameter file path is printed as "(none)".
    parm.ParmFilePath[0] = '\0';
    parm.CheckUpdateRequestInterval = 30;
    parm.ShowSummaryOnly = 0;
    parm.ShowPerformanceOnly = 0;
    parm.ShowPerformanceIntervalTime = 60;
    parm.ShowPerformanceIntervalCount = 1000;
    parm.ShowParsedData = 1;
    parm.ShowParsedMsgContent = 1;
    parm.MaxParsedOutputLineLength = 100;
    parm.ShowHexCharImage = 1;
    // With the CCSID taken from the locale, the line reads "(auto) 819 (ISO 8859-1 ASCII)".
    parm.HexCharCcsidFromLocale = 1;
    parm.ShowHexCharCcsid = 819;
    parm.ShowDataConvOnGet = 0;
    parm.ShowXaCalls = 1;
    parm.ShowSummaryCorrelId = 1;
    parm.ShowChannelAttributes = 0;
    // -1 is printed as "(all)", and 4096 is printed with a thousands separator as "4,096".
    parm.ShowMaxDataLengthPut = -1;
    parm.ShowMaxDataLengthGet = 4096;
    parm.ShowMaxDataLengthChannel = 0;
    parm.ShowMaxLenParsedContent = -1;
    parm.ShowMaxLenCharv = 100;
    parm.ShowMaxLenCharvString = 400;
    parm.CountSelectedCallsOnly = 0;
    parm.TargetQueueCount = 2;
    // The four flags print, in this order, as <put>, <get>, <inq> and <set>. So {1, 1, 0, 0} gives
    // "APP.IN  <put><get>" and {0, 0, 1, 1} gives "APP.OUT  <inq><set>".
    parm.TargetQueue[0] = TargetQueueEntry{"APP.IN", 1, 1, 0, 0};
    parm.TargetQueue[1] = TargetQueueEntry{"APP.OUT", 0, 0, 1, 1};
    parm.TargetProcessCount = 1;
    SET_TEXT(parm.TargetProcess[0].ProcessName, "sender");
    // A target process is also given, so the exclusion is printed only as ignored.
    parm.ExcludeProcessCount = 1;
    SET_TEXT(parm.ExcludeProcess[0].ProcessName, "receiver");
    parm.PutAlertFileError = 1;
    parm.PutAlertFileWarning = 0;
    parm.PutAlertFileInfo = 1;
    parm.PutAlertSuppressCount = 2;
    // The expected lines show -1 printed as "*", and the call numbers 10 and 9 printed as ZKGET
    // and ZKPUT padded to seven characters.
    parm.PutAlertSuppress[0] = PutAlertSuppressEntry{-1, 2033, 10, "*", "*"};
    parm.PutAlertSuppress[1] = PutAlertSuppressEntry{2, -1, -1, "APP.IN", "sender"};
    parm.ShowSummaryDataSuppressCount = 1;
    parm.ShowSummaryDataSuppress[0] = ShowSummaryDataSuppressEntry{1, 2079, 9, "APP.OUT"};
    parm.MaxFileSize = 100000000;
    SET_TEXT(parm.CompressCommand, "gzip $");
    parm.CompressFileSizeThreshold = 1000000;
    parm.CreateEmptyFile = 1;
    parm.WriteStream = 1;
    parm.WriteCache = 1;
    parm.WriteAfterEachApi = 0;
    parm.WriteBufferSize = 10000;
    parm.WriteInterval = 30;
    parm.ShowZkVersion = 1;
    // Off here, so the profile ends at its dash line with no environment listing after it.
    parm.ShowProcessEnvValue = 0;
}

// Builds the profile from FillArea and then applies change, so each case alters only the settings
// it names. The second argument 0 asks for a full profile; 1 gives the reopen notice tested below.
std::string Profile(void (*change)(CommonArea*)) {
    profiletest::PathPrefix path(profiletest::StandInDirectory());
    jwtest::CaptureArea capture;
    FillArea(capture.Area());
    if (change != nullptr) {
        change(capture.Area());
    }
    PutProcessProfileRecords(capture.Area(), 0);
    return MaskRealIds(capture.Text());
}

// The host's uname fields and the current locale differ between machines, so these lines are built
// at run time. setlocale with nullptr only queries the locale, and a null result is expected as
// "(none)".
std::vector<std::string> OperatingEnvironment() {
    struct utsname names {};
    uname(&names);
    const char* locale = std::setlocale(LC_ALL, nullptr);
    return {
        "|Operating environment",
        std::string("|  Operating system   : ") + names.sysname,
        std::string("|  Version            : ") + names.version,
        std::string("|  Release            : ") + names.release,
        std::string("|  Node name          : ") + names.nodename,
        std::string("|  Machine            : ") + names.machine,
        std::string("|  Locale             : ") + (locale != nullptr ? locale : "(none)"),
    };
}

TEST(Profile, EverySectionInOrder) {
    std::vector<std::string> expected = {
        DashLine,
        "|Program information",
        "|  Program name       : Corvane ZK API Exit (Fieldkit TZ4K)",
        "|  Version            : 7.52",
        "|  Provided by        : support@example.org",
        "|Program attributes",
        "|  Addressing mode    : " + std::to_string(sizeof(void*) * 8) + "-bit",
        "|  Threading          : Multi thread (_r)",
        "|  Process level      : 700",
        "|Corvane ZK",
        "|  Version            : 7.5.2.0",
        "|  Level              : zk752-20240115",
        "|  Build type         : Stand-in (test)",
    };
    // The operating environment section sits between the level section and the exit context.
    for (const std::string& line : OperatingEnvironment()) {
        expected.push_back(line);
    }
    const std::vector<std::string> rest = {
        "|API Exit context",
        "|  Exit name          : TraceExit",
        "|  Function name      : jwEntry",
        "|  API caller type    : ZKXACT_EXTERNAL",
        "|  Queue manager      : QM1",
        "|  Environment        : ZKXE_OTHER",
        "|  User id            : alice",
        "|  Connection name    : 10.0.0.1(1414)",
        "|  Appl/Channel name  : testprog",
        "|  Appl/Channel type  : ZKAT_UNIX",
        "|  Program name       : testprog",
        "|  Program description: a test program",
        "|  Process id         : 1234",
        "|  Thread id          : 5",
        "|  Process id (real)  : <id>",
        "|  Thread id  (real)  : <id>",
        "|Process parameters",
        "|  Parameter file     : (none)",
        "|  Check update req   : 30",
        "|  Show summary only  : no",
        "|  Show perf only     : no",
        "|  Perf intvl (time)  : 60",
        "|  Perf intvl (count) : 1000",
        "|  Show parsed data   : yes",
        "|  Show parsed content: yes",
        "|  Max out line length: 100",
        "|  Show hex char image: yes",
        "|  Show hex char ccsid: (auto) 819 (ISO 8859-1 ASCII)",
        "|  Show data conv     : no",
        "|  Show XA trace      : yes",
        "|  Show correl id     : yes",
        "|  Show channel attrs : no",
        "|  Show max len ZKPUT : (all)",
        "|  Show max len ZKGET : 4,096",
        "|  Show max len chl   : 0",
        "|  Show max len parsed: (all)",
        "|  Show max len charv : 100",
        "|  Show max len cv str: 400",
        "|  Count only selected: no",
        "|  Target queue name  : APP.IN  <put><get>",
        "|  Target queue name  : APP.OUT  <inq><set>",
        "|  Target proc name   : sender",
        "|  Exclude proc name  : (ignored because TargetProcess parameter is also specified.)",
        "|  Alert file (error) : yes",
        "|  Alert file (warn)  : no",
        "|  Alert file (info)  : yes",
        "|  Suppress alert     : *, 2033, ZKGET  , *, *",
        "|  Suppress alert     : 2, *   , *      , APP.IN, sender",
        "|  Suppress summary   : 1, 2079, ZKPUT  , APP.OUT",
        "|  Max file size      : 100,000,000",
        "|  Compress command   : gzip $",
        "|  Compress threshold : 1,000,000",
        "|  Create empty file  : yes",
        "|  Write stream mode  : yes",
        "|  Write cache        : yes",
        "|  Write after call   : no",
        "|  Write buffer size  : 10,000",
        "|  Write interval     : 30",
        "|  (Debug flag)       : no",
        DashLine,
    };
    expected.insert(expected.end(), rest.begin(), rest.end());

    // Only the real process and thread ids are masked; every other line must match exactly.
    std::vector<std::string> lines = jwtest::SplitLines(Profile(nullptr));
    EXPECT_EQ(lines, expected);
    // The summary utilities read every value from column 24.
    for (const std::string& line : lines) {
        // rfind(prefix, 0) == 0 is a prefix test, so only indented setting lines are checked. "|
        // " plus a 19-character label puts the colon at index 22 and the value at index 24.
        if (line.rfind("|  ", 0) == 0) {
            EXPECT_EQ(line.substr(22, 2), ": ") << line;
        }
    }
}

// present holds whole lines that must appear; absent holds beginnings that no line may start with.
TEST(Profile, OptionalLinesFollowTheirSettings) {
    struct Case {
        const char* name;
        void (*change)(CommonArea*);
        std::vector<std::string> present;
        std::vector<std::string> absent;  // line beginnings
    };
    const Case cases[] = {
        {"no level section", [](CommonArea* a) { a->ParmValue.ShowZkVersion = 0; },
         {"|Program attributes"},
         {"|Corvane ZK", "|  Level"}},
        {"no parsed content", [](CommonArea* a) { a->ParmValue.ShowParsedMsgContent = 0; },
         {"|  Show parsed content: no"},
         {"|  Max out line length"}},
        {"no character image", [](CommonArea* a) { a->ParmValue.ShowHexCharImage = 0; },
         {"|  Show hex char image: no"},
         {"|  Show hex char ccsid"}},
        {"CCSID from the parameter file",
         [](CommonArea* a) {
             // With the locale source off, the "(auto)" prefix goes away and the CCSID comes from
             // the parameter; 932 prints as "932 (JAPAN MIX PC-DATA)".
             a->ParmValue.HexCharCcsidFromLocale = 0;
             a->ParmValue.ShowHexCharCcsid = 932;
         },
         {"|  Show hex char ccsid: 932 (JAPAN MIX PC-DATA)"},
         {}},
        {"unknown CCSID", [](CommonArea* a) { a->ParmValue.ShowHexCharCcsid = 4711; },
         {"|  Show hex char ccsid: (auto) 4711 ((Unknown value))"},
         {}},
        {"exclusions without targets",
         [](CommonArea* a) {
             // With no target processes, the exclusions are listed one per line. A count of 2
             // reads the second entry, which is filled here.
             a->ParmValue.TargetProcessCount = 0;
             a->ParmValue.ExcludeProcessCount = 2;
             CopyText(a->ParmValue.ExcludeProcess[1].ProcessName, ParmProcessNameSize, "batch");
         },
         {"|  Exclude proc name  : receiver", "|  Exclude proc name  : batch"},
         {"|  Target proc name", "|  Exclude proc name  : (ignored"}},
        {"file and command given, summary only",
         [](CommonArea* a) {
             CopyText(a->ParmValue.ParmFilePath, sizeof a->ParmValue.ParmFilePath, "/var/zk/exits/jw.def");
             // An empty compress command prints as "(none)", and a MaxFileSize of -1 prints as
             // "(all)", like the data-length limits.
             a->ParmValue.CompressCommand[0] = '\0';
             a->ParmValue.ShowSummaryOnly = 1;
             a->ParmValue.MaxFileSize = -1;
         },
         {"|  Parameter file     : /var/zk/exits/jw.def", "|  Compress command   : (none)",
          "|  Show summary only  : yes", "|  Max file size      : (all)"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = jwtest::SplitLines(Profile(c.change));
        for (const std::string& line : c.present) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
        }
        for (const std::string& start : c.absent) {
            for (const std::string& line : lines) {
                // A result other than 0 means the line does not begin with start; any such line
                // fails the case.
                EXPECT_NE(line.rfind(start, 0), 0u) << line;
            }
        }
    }
}

TEST(Profile, ContinuedFileGetsOnlyTheReopenNotice) {
    jwtest::CaptureArea capture;
    capture.Area()->ParmValue.ShowZkVersion = 1;
    // Passing 1 writes only a "-" line and the reopen notice between two dash lines. ShowZkVersion
    // is set, yet the level is not read, so ZkLevelReadFlag stays 0 while ReopenedFlag becomes 1.
    PutProcessProfileRecords(capture.Area(), 1);
    EXPECT_EQ(capture.Text(), std::string("-\n") + DashLine + "\n|Reopen this trace file\n" + DashLine + "\n");
    EXPECT_EQ(capture.Area()->ReopenedFlag, 1);
    EXPECT_EQ(capture.Area()->ZkLevelReadFlag, 0);
}

}  // namespace
