// The Windows bodies of the operating-system layer and the Windows forms
// of the runtime, run under wine: file search, rename, text-mode files,
// environment values, system error names in messages, the level command,
// time stamps and call times, and the library's export table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "WindowsTestSupport.h"
#include "aextCommon.h"
#include "aextCommonArea.h"
#include "aextParmFile.h"
#include "aextPutTraceData.h"
#include "aextPutTraceProfile.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"
#include "aextTraceFileLayer.h"

namespace {

using wintest::FileBytes;
using wintest::ScratchDir;
using wintest::WriteBytes;

struct AreaDeleter {
    void operator()(CommonArea* area) const {
        if (area->TraceStream != nullptr) {
            std::fclose(area->TraceStream);
        }
        std::free(area->HandleList);
        std::free(area);
    }
};
using AreaPtr = std::unique_ptr<CommonArea, AreaDeleter>;

AreaPtr NewArea(const std::string& directory) {
    AreaPtr area(static_cast<CommonArea*>(std::calloc(1, sizeof(CommonArea))));
    std::snprintf(area->TraceDirectory, sizeof area->TraceDirectory, "%s\\", directory.c_str());
    return area;
}

// An area of the API exit that writes its records in stream mode to
// "trace.t" in the directory, and its messages to its error file there.
AreaPtr NewWritingArea(const ScratchDir& dir) {
    constexpr std::int32_t BufferSize = 4096;
    AreaPtr area(static_cast<CommonArea*>(std::calloc(1, CommonAreaAllocationSize(BufferSize))));
    SetParmValueDefaults(&area->ParmValue);
    area->ParmValue.WriteBufferSize = BufferSize;
    area->ParmValue.WriteStream = 1;
    area->ExitKind = ExitKindApi;
    std::snprintf(area->ProcessName, sizeof area->ProcessName, "%s", "sample.exe");
    std::snprintf(area->TraceDirectory, sizeof area->TraceDirectory, "%s\\", dir.Path().c_str());
    std::snprintf(area->TraceFilePath, sizeof area->TraceFilePath, "%s", dir.File("trace.t").c_str());
    area->TraceStream = SysOpenStreamAppend(area->TraceFilePath);
    return area;
}

// The directory's error file from the first "Msg" on, so that the time
// and the ids in front are left out, with the carriage returns of its line
// ends dropped; "" when there is none.
std::string ErrorFileFromMsg(const ScratchDir& dir) {
    for (const std::string& name : dir.Files()) {
        if (name.rfind("jw_apiexit_error_", 0) == 0) {
            std::string text = FileBytes(dir.File(name));
            text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
            std::size_t msg = text.find("Msg");
            return msg == std::string::npos ? text : text.substr(msg);
        }
    }
    return "";
}

// ---- files ----------------------------------------------------------------------

TEST(WindowsFiles, RenameOntoAnExistingNameKeepsTheOldName) {
    ScratchDir dir("jwrn");
    WriteBytes(dir.File("a.t"), "open\n");
    WriteBytes(dir.File("a.txt"), "closed\n");
    EXPECT_EQ(SysRenameNoReplace(dir.File("a.t").c_str(), dir.File("a.txt").c_str()), -1);
    EXPECT_EQ(SysLastError(), 183);  // ERROR_ALREADY_EXISTS
    EXPECT_EQ(FileBytes(dir.File("a.t")), "open\n");
    EXPECT_EQ(FileBytes(dir.File("a.txt")), "closed\n");
    EXPECT_EQ(SysRenameNoReplace(dir.File("a.t").c_str(), dir.File("b.txt").c_str()), 0);
    EXPECT_EQ(FileBytes(dir.File("b.txt")), "open\n");
}

// An area of the API exit whose first record opens its first trace file
// in the directory, named "jw_QM1_sample.exe_1_2_NNN".
AreaPtr NewNamingArea(const ScratchDir& dir, std::uint8_t stream) {
    constexpr std::int32_t BufferSize = 4096;
    AreaPtr area(static_cast<CommonArea*>(std::calloc(1, CommonAreaAllocationSize(BufferSize))));
    SetParmValueDefaults(&area->ParmValue);
    area->ParmValue.WriteBufferSize = BufferSize;
    area->ParmValue.WriteStream = stream;
    area->ExitKind = ExitKindApi;
    std::snprintf(area->ProcessName, sizeof area->ProcessName, "%s", "sample.exe");
    std::snprintf(area->QMgrName, sizeof area->QMgrName, "%s", "QM1");
    std::snprintf(area->TraceDirectory, sizeof area->TraceDirectory, "%s\\", dir.Path().c_str());
    area->ContextProcessId = 1;
    area->ContextThreadId = 2;
    area->RealProcessId = SysGetProcessId();
    area->RealThreadId = GetRealThreadId();
    area->TraceFileBytes = area->ParmValue.MaxFileSize + 1;
    area->RotationAllowedFlag = 1;
    return area;
}

// The number that the first file takes, from the one read of the
// directory, and the files there once it is closed: a number whose open
// name is there, or only longer names than its closed one, is passed over,
// and a closed file of the number is continued. The names are compared as
// the file system compares them, without regard to case: a closed file
// that an earlier process named in other case is the one continued and
// closed again (were it passed over, the file created beside it could not
// take its closed name).
TEST(WindowsFiles, FileNumbersFollowWhatTheDirectoryHoldsInAnyCase) {
    struct Case {
        const char* present;   // the file there before the first record (empty: none)
        const char* expected;  // the open name of the number taken
        bool continued;        // the file there is the one continued
    };
    const Case cases[] = {
        {"", "001.t", false},
        {"jw_QM1_sample.exe_1_2_001.t", "002.t", false},
        {"jw_QM1_sample.exe_1_2_001.txt.f", "002.t", false},
        {"jw_QM1_sample.exe_1_2_001.txt.txt.gz", "002.t", false},
        {"jw_QM1_sample.exe_1_2_0001.t", "001.t", false},
        {"jw_QM1_sample.exe_1_2_001.txt", "001.t", true},
        {"jw_QM1_SAMPLE.EXE_1_2_001.txt", "001.t", true},
        {"JW_qm1_Sample.Exe_1_2_001.TXT", "001.t", true},
        {"jw_QM1_SAMPLE.EXE_1_2_001.T", "002.t", false},
        {"jw_QM1_Sample.exe_1_2_001.TXT.F", "002.t", false},
    };
    const std::string base = "jw_QM1_sample.exe_1_2_";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.present);
        ScratchDir dir("jwfn");
        const std::string present = c.present;
        if (!present.empty()) {
            WriteBytes(dir.File(present), "earlier\r\n");
        }
        AreaPtr area = NewNamingArea(dir, 0);
        ASSERT_EQ(SetDataToWriteBuffer(area.get(), ""), 0);
        const std::string expected = base + c.expected;
        EXPECT_EQ(std::string(area->TraceFilePath), dir.File(expected));
        EXPECT_EQ(area->ReopenedFlag, c.continued ? 1 : 0);
        EXPECT_EQ(WriteTraceData(area.get(), "record\n"), 0);
        CloseAndCompressFile(area.get(), nullptr);
        const std::string closed = expected.substr(0, expected.size() - 2) + ".txt";
        std::vector<std::string> files = {closed};
        if (!present.empty() && !c.continued) {
            files.push_back(present);
        }
        std::sort(files.begin(), files.end());
        EXPECT_EQ(dir.Files(), files);
        const std::string text = FileBytes(dir.File(closed));
        EXPECT_EQ(text.rfind("earlier\r\n", 0) == 0, c.continued) << text;
        EXPECT_NE(text.find("\r\nrecord\r\n"), std::string::npos) << text;
    }
}

// A closed trace file is continued: it is opened first and given back its
// open name while it is held open, in either mode.
TEST(WindowsFiles, AClosedTraceFileIsContinuedUnderItsOpenName) {
    for (std::uint8_t stream : {0, 1}) {
        SCOPED_TRACE(stream ? "stream mode" : "descriptor mode");
        ScratchDir dir("jwct");
        WriteBytes(dir.File("jw_QM1_sample.exe_1_2_001.txt"), "earlier\r\n");
        AreaPtr area = NewNamingArea(dir, stream);
        ASSERT_EQ(SetDataToWriteBuffer(area.get(), ""), 0);
        EXPECT_EQ(std::string(area->TraceFilePath), dir.File("jw_QM1_sample.exe_1_2_001.t"));
        EXPECT_EQ(WriteTraceData(area.get(), "record\n"), 0);
        CloseAndCompressFile(area.get(), nullptr);
        const std::string text = FileBytes(dir.File("jw_QM1_sample.exe_1_2_001.txt"));
        EXPECT_EQ(text.rfind("earlier\r\n-\r\n|----------------------------------------------------------\r\n"
                             "|Reopen this trace file\r\n",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find("\r\nrecord\r\n"), std::string::npos) << text;
    }
}

// The records kept for the process compare names as the file system does,
// without regard to case: a number given up under one spelling of a name
// (a queue manager QM1, say) is given up under every other (qm1), and a
// file named as refused under one spelling is not named again under
// another.
TEST(WindowsFiles, TheProcessRecordsCompareNamesInAnyCase) {
    RestartHandedNumberRecord();
    RecordGivenUpNumber("C:\\Traces\\jw_QM1_sample.exe_1_2_003.t", 3);
    EXPECT_EQ(LastGivenUpNumber("c:\\traces\\JW_qm1_SAMPLE.EXE_1_2_"), 3);
    EXPECT_EQ(LastGivenUpNumber("C:\\Traces\\jw_QM2_sample.exe_1_2_"), 0);
    RestartHandedNumberRecord();
    RestartRefusalRecord();
    ScratchDir dir("jwrc");
    AreaPtr area = NewWritingArea(dir);
    EXPECT_TRUE(ClaimRefusalNaming(area.get(), "C:\\Traces\\jw_apiexit_error_1_2.txt", "open"));
    EXPECT_FALSE(RefusalStillToName("c:\\TRACES\\JW_APIEXIT_ERROR_1_2.TXT", "open"));
    EXPECT_FALSE(ClaimRefusalNaming(area.get(), "c:\\traces\\jw_apiexit_error_1_2.txt", "open"));
    EXPECT_TRUE(RefusalStillToName("C:\\Traces\\jw_apiexit_error_1_2.txt", "rename"));
    RestartRefusalRecord();
}

// The opens of the files that the exit writes (a trace file continued or
// written as a stream, the error, alert and debug files, an output) refuse
// a file with a second name, as a file that cannot be opened, and leave it
// as it was; the same file with one name is taken.
TEST(WindowsFiles, FilesWrittenAreRefusedWithASecondName) {
    struct Opener {
        const char* name;
        bool (*open)(const char* path);
    };
    const Opener openers[] = {
        {"SysOpenAppendExisting",
         [](const char* path) {
             const int fd = SysOpenAppendExisting(path);
             if (fd >= 0) {
                 SysClose(fd);
             }
             return fd >= 0;
         }},
        {"SysOpenStreamAppend",
         [](const char* path) {
             std::FILE* stream = SysOpenStreamAppend(path);
             return stream != nullptr && std::fclose(stream) == 0;
         }},
        {"SysOpenStreamWrite",
         [](const char* path) {
             std::FILE* stream = SysOpenStreamWrite(path);
             return stream != nullptr && std::fclose(stream) == 0;
         }},
    };
    for (const Opener& opener : openers) {
        SCOPED_TRACE(opener.name);
        ScratchDir dir("jwsn");
        const std::string mine = dir.File("mine");
        WriteBytes(mine, "mine\r\n");
        ASSERT_TRUE(wintest::MakeSecondName(mine, dir.File("second")));
        for (const std::string& name : {dir.File("second"), mine}) {
            SysSetLastError(0);
            EXPECT_FALSE(opener.open(name.c_str())) << name;
            EXPECT_EQ(SysLastError(), SysErrorRefused()) << name;
        }
        EXPECT_EQ(FileBytes(mine), "mine\r\n");
        ASSERT_EQ(std::remove(dir.File("second").c_str()), 0);
        EXPECT_TRUE(opener.open(mine.c_str()));
    }
}

// Message 1001 for a file that the exit refused, as the error file holds
// it from "Msg" on.
std::string RefusalMessage(const std::string& path, const std::string& reason) {
    return "Msg1001: File I/O error. \n  File      : " + path + "\n  Operation : open (refused: " + reason +
           ")\n  Result    : ERROR_ACCESS_DENIED (5).\n";
}

// Puts under name something that stands for the file target; false when
// the system made nothing.
using Planter = bool (*)(const std::string& target, const std::string& name);

// A closed trace file of the area's name that is planted for a file
// elsewhere is neither continued nor written into: the next number is
// taken, and the refusal is named once, whichever areas meet it (the
// second one, in the other mode, continues the first one's file).
void ExpectPlantedClosedFileLeftAlone(Planter plant, const char* reason) {
    RestartRefusalRecord();
    ScratchDir elsewhere("jwel");
    ScratchDir dir("jwpc");
    WriteBytes(elsewhere.File("mine"), "mine\r\n");
    const std::string closed = dir.File("jw_QM1_sample.exe_1_2_001.txt");
    ASSERT_TRUE(plant(elsewhere.File("mine"), closed));
    for (std::uint8_t stream : {0, 1}) {
        SCOPED_TRACE(stream ? "stream mode" : "descriptor mode");
        AreaPtr area = NewNamingArea(dir, stream);
        ASSERT_EQ(SetDataToWriteBuffer(area.get(), ""), 0);
        EXPECT_EQ(std::string(area->TraceFilePath), dir.File("jw_QM1_sample.exe_1_2_002.t"));
        EXPECT_EQ(WriteTraceData(area.get(), "record\n"), 0);
        CloseAndCompressFile(area.get(), nullptr);
    }
    EXPECT_EQ(FileBytes(elsewhere.File("mine")), "mine\r\n");
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"jw_QM1_sample.exe_1_2_001.txt", "jw_QM1_sample.exe_1_2_002.txt",
                                                     "jw_apiexit_error_1_2.txt"}));
    const std::string text = FileBytes(dir.File("jw_QM1_sample.exe_1_2_002.txt"));
    EXPECT_NE(text.find("\r\nrecord\r\n"), text.rfind("\r\nrecord\r\n")) << text;
    EXPECT_EQ(ErrorFileFromMsg(dir), RefusalMessage(closed, reason));
}

// The error file's name planted for a file elsewhere: nothing is written
// into that file; the messages go to the error file of the same name in
// the current directory, which first gets, once, the message that names
// the refused file.
void ExpectPlantedErrorFileLeftAlone(Planter plant, const char* reason) {
    RestartRefusalRecord();
    ScratchDir elsewhere("jwel");
    ScratchDir dir("jwpe");
    WriteBytes(elsewhere.File("mine"), "mine\r\n");
    // Ids that no process has (a process id is a multiple of 4): the copy
    // in the current directory is this test's alone.
    const std::string name = "jw_apiexit_error_71_3.txt";
    std::remove(name.c_str());
    ASSERT_TRUE(plant(elsewhere.File("mine"), dir.File(name)));
    AreaPtr area = NewNamingArea(dir, 0);
    area->ContextProcessId = 71;
    area->ContextThreadId = 3;
    PutMessage(area.get(), 1, 0, "first");
    PutMessage(area.get(), 1, 0, "second");
    EXPECT_EQ(FileBytes(elsewhere.File("mine")), "mine\r\n");
    std::string copy = FileBytes(name);
    std::remove(name.c_str());
    copy.erase(std::remove(copy.begin(), copy.end(), '\r'), copy.end());
    copy = std::regex_replace(copy, std::regex(R"(\d{4}/\d{2}/\d{2} [^\n]*?\) Msg)"), "Msg");
    EXPECT_EQ(copy, RefusalMessage(dir.File(name), reason) + "Msg1: first\nMsg1: second\n");
}

// A second name of a file elsewhere under a closed trace file's name, or
// under the error file's name.
TEST(WindowsFiles, ASecondNameIsNeitherContinuedNorWrittenAsTheErrorFile) {
    ExpectPlantedClosedFileLeftAlone(wintest::MakeSecondName, "a file with a second name");
    ExpectPlantedErrorFileLeftAlone(wintest::MakeSecondName, "a file with a second name");
}

// The same for a symbolic link. Wine makes none (it answers the call with
// success and makes nothing, and shows a link made on the host as the file
// it names), so this runs only where the system makes one.
TEST(WindowsFiles, ASymbolicLinkIsNeitherContinuedNorWrittenAsTheErrorFile) {
    {
        ScratchDir probe("jwsl");
        WriteBytes(probe.File("target"), "target\r\n");
        if (!wintest::MakeSymbolicLink(probe.File("target"), probe.File("link"))) {
            GTEST_SKIP() << "the system makes no symbolic link here";
        }
    }
    ExpectPlantedClosedFileLeftAlone(wintest::MakeSymbolicLink, "a symbolic link");
    ExpectPlantedErrorFileLeftAlone(wintest::MakeSymbolicLink, "a symbolic link");
}

TEST(WindowsFiles, TraceFilesAreTextFilesWithCarriageReturns) {
    ScratchDir dir("jwtx");
    std::string path = dir.File("trace.t");
    int fd = SysCreateExclusive(path.c_str());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(SysWriteAll(fd, "one\ntwo\n", 8), 8);
    SysClose(fd);
    // A second exclusive create fails; the existing file is appended to.
    EXPECT_LT(SysCreateExclusive(path.c_str()), 0);
    fd = SysOpenAppendExisting(path.c_str());
    ASSERT_GE(fd, 0);
    SysWriteAll(fd, "three\n", 6);
    SysClose(fd);
    std::FILE* stream = SysOpenStreamAppend(path.c_str());
    ASSERT_NE(stream, nullptr);
    std::fputs("four\n", stream);
    std::fclose(stream);
    EXPECT_EQ(FileBytes(path), "one\r\ntwo\r\nthree\r\nfour\r\n");
}

// A trace file's size is the bytes that it holds, each line feed counted
// as the carriage return and line feed that reach the file, in every mode.
// No record starts where its first line would take the file past
// MaxFileSize (the first record after a file's head aside), and a closed
// file is handed to the compression command once the bytes that it holds
// reach CompressFileSizeThreshold, and not one byte before.
TEST(WindowsFiles, AFileSizeIsTheBytesThatTheFileHolds) {
    struct Mode {
        const char* what;
        std::uint8_t stream;
        std::uint8_t cache;
    };
    const Mode modes[] = {{"write cache", 0, 1}, {"no write cache", 0, 0}, {"stream", 1, 0}};
    constexpr std::int64_t MaxFileSize = 20000;
    const auto writeRecords = [](CommonArea* area, int count) {
        for (int number = 1; number <= count; ++number) {
            const std::string first = "- record " + std::to_string(number) + "\n";
            ASSERT_EQ(SetDataToWriteBuffer(area, first.c_str()), 0);
            for (int line = 0; line < 8; ++line) {
                ASSERT_EQ(WriteTraceData(area, "| line\n"), 0);
            }
        }
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.what);
        {
            ScratchDir dir("jwsz");
            AreaPtr area = NewNamingArea(dir, m.stream);
            area->ParmValue.WriteCache = m.cache;
            area->ParmValue.MaxFileSize = MaxFileSize;
            writeRecords(area.get(), 600);
            CloseAndCompressFile(area.get(), nullptr);
            const std::vector<std::string> files = dir.Files();
            ASSERT_GE(files.size(), 3u);
            for (const std::string& name : files) {
                if (name.rfind("jw_QM1_", 0) != 0) {
                    continue;
                }
                SCOPED_TRACE(name);
                const std::string text = FileBytes(dir.File(name));
                std::size_t records = 0;
                std::size_t furthestEnd = 0;  // of a record's first line, the file's first record aside
                for (std::size_t at = text.find("\r\n- record "); at != std::string::npos;
                     at = text.find("\r\n- record ", at + 1)) {
                    if (records++ > 0) {
                        furthestEnd = std::max(furthestEnd, text.find("\r\n", at + 2) + 2);
                    }
                }
                EXPECT_GT(records, 1u);
                EXPECT_LE(static_cast<std::int64_t>(furthestEnd), MaxFileSize);
            }
        }
        for (std::int64_t past : {0, 1}) {
            SCOPED_TRACE(past ? "a threshold one byte past the file" : "a threshold of the file's bytes");
            ScratchDir dir("jwct");
            AreaPtr area = NewNamingArea(dir, m.stream);
            area->ParmValue.WriteCache = m.cache;
            std::snprintf(area->ParmValue.CompressCommand, sizeof area->ParmValue.CompressCommand, "%s",
                          "jwnosuchcompressor.exe $");
            writeRecords(area.get(), 10);
            ASSERT_EQ(FlushTraceDataInBuffer(area.get()), 0);
            if (m.stream) {
                ASSERT_EQ(std::fflush(area->TraceStream), 0);
            }
            FileStatus status{};
            ASSERT_EQ(SysStatFile(area->TraceFilePath, &status), 0);
            EXPECT_EQ(area->TraceFileBytes, status.Size);
            area->ParmValue.CompressFileSizeThreshold = static_cast<std::int32_t>(status.Size + past);
            CloseAndCompressFile(area.get(), nullptr);
            const std::string closed = "jw_QM1_sample.exe_1_2_001.txt";
            const std::vector<std::string> files = dir.Files();
            EXPECT_NE(std::find(files.begin(), files.end(), past ? closed : closed + ".txt"), files.end());
            EXPECT_EQ(FileBytes(dir.File(past ? closed : closed + ".txt")).size(),
                      static_cast<std::size_t>(status.Size));
        }
    }
}

TEST(WindowsFiles, UpdateRequestFilesAreFoundWithTheirLastWriteTime) {
    ScratchDir dir("jwur");
    AreaPtr area = NewArea(dir.Path());
    SeekUpdateRequestFiles(nullptr, area.get());
    EXPECT_EQ(area->NewestRequestTime, 0);
    WriteBytes(dir.File("signal_all_all.set"), "disable it");
    SeekUpdateRequestFiles(nullptr, area.get());
    // The 64-bit last-write time: 100-nanosecond units since 1601, far
    // beyond any count of seconds.
    EXPECT_GT(area->NewestRequestTime, 116444736000000000LL);
    FileStatus status{};
    ASSERT_EQ(SysFindFile(dir.File("signal_all_all.set").c_str(), &status), 1);
    EXPECT_EQ(area->NewestRequestTime, status.ModificationTime);
    EXPECT_EQ(status.Size, 10);
}

TEST(WindowsFiles, AnEmptyRequestFileOfTheLastSecondWaitsUntilItIsWhole) {
    ScratchDir dir("jwuw");
    AreaPtr area = NewArea(dir.Path());
    WriteBytes(dir.File("signal_all_all.set"), "");
    EXPECT_EQ(CheckUpdateRequestFileExistence(area.get(), 0, 0), 0);
    EXPECT_EQ(area->NewestRequestTime, 0);
    WriteBytes(dir.File("signal_all_all.set"), "disable it");
    EXPECT_EQ(CheckUpdateRequestFileExistence(area.get(), 0, 0), 2);
}

// ---- environment -------------------------------------------------------------

TEST(WindowsEnvironment, ValuesOf99CharactersOrMoreReadAsEmpty) {
    struct Case {
        std::size_t length;
        bool kept;
    } cases[] = {{1, true}, {98, true}, {99, false}, {120, false}};
    for (const Case& c : cases) {
        std::string value(c.length, 'v');
        ASSERT_EQ(_putenv_s("JW_WINTEST_VALUE", value.c_str()), 0);
        char buffer[128] = "old";
        GetEnvValue("JW_WINTEST_VALUE", buffer);
        EXPECT_EQ(std::string(buffer), c.kept ? value : "") << c.length;
    }
    _putenv_s("JW_WINTEST_VALUE", "");
    char buffer[128] = "old";
    EXPECT_EQ(GetEnvValue("JW_WINTEST_VALUE", buffer), nullptr);
    EXPECT_STREQ(buffer, "");
}

// Environment variables set for a test and restored after it.
class ScopedVariables {
public:
    explicit ScopedVariables(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value != nullptr ? value : ""});
        }
    }
    ~ScopedVariables() {
        for (const auto& [name, value] : saved_) {
            _putenv_s(name.c_str(), value.c_str());
        }
    }
    ScopedVariables(const ScopedVariables&) = delete;
    ScopedVariables& operator=(const ScopedVariables&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(WindowsEnvironment, LocaleFromLcAllThenLangElseTheConsoleCodePage) {
    ScopedVariables saved({"LC_ALL", "LC_MESSAGES", "LANG"});
    const std::string tooLong(120, 'j');
    struct Case {
        const char* name;  // the name passed in ("" asks the environment)
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::uint32_t codePage;
        std::int32_t ccsid;
        const char* nameAfter;
    } cases[] = {
        {"", "", "", "", 850, 850, ""},
        {"", "", "", "", 932, 932, ""},
        {"", "", "", "", 0, 0, ""},
        {"", "", "", "en_US.UTF-8", 850, 1208, "en_US.UTF-8"},
        {"", "C.utf8", "", "ja_JP", 932, 1208, "C.utf8"},  // LC_ALL first
        {"", "", "", "ja_JP", 850, 954, "ja_JP"},
        {"", "", "", "xx_NOWHERE", 932, 932, "xx_NOWHERE"},  // no CCSID for the name
        {"", "", "ko_KR", "", 850, 850, ""},                 // LC_MESSAGES is not read
        {"", tooLong.c_str(), "", "", 850, 850, ""},         // too long: not set
        {"ko_KR", "", "", "ja_JP", 850, 970, "ko_KR"},       // a name given is taken
        {"xx_NOWHERE", "", "", "ja_JP", 0, 0, "xx_NOWHERE"},
    };
    for (const Case& c : cases) {
        _putenv_s("LC_ALL", c.lcAll);
        _putenv_s("LC_MESSAGES", c.lcMessages);
        _putenv_s("LANG", c.lang);
        char name[EnvValueSize + 1];
        std::snprintf(name, sizeof name, "%s", c.name);
        const std::string label = std::string("[") + c.name + "] LC_ALL [" + c.lcAll + "] LC_MESSAGES [" +
                                  c.lcMessages + "] LANG [" + c.lang + "] code page " + std::to_string(c.codePage);
        EXPECT_EQ(SelectCcsidByLocaleOrCodePage(name, c.codePage), c.ccsid) << label;
        EXPECT_STREQ(name, c.nameAfter) << label;
    }
    // Without a code page given, the console's.
    _putenv_s("LC_ALL", "");
    _putenv_s("LANG", "");
    char name[EnvValueSize + 1] = "";
    EXPECT_EQ(SelectCcsidByLocale(name), static_cast<std::int32_t>(SysGetConsoleOutputCodePage()));
}

// ---- messages -----------------------------------------------------------------

TEST(WindowsMessages, SystemErrorsAreNamedByTheirCodes) {
    ScratchDir dir("jwms");
    std::string missing = dir.File("missing.def");
    ASSERT_EQ(SysOpenStreamRead(missing.c_str()), nullptr);
    const MessageArg args[] = {MessageArg(missing.c_str()), MessageArg("open")};
    char line[2000];
    BuildMessageLine(line, sizeof line, nullptr, 1001, -1, args, 2, true);
    EXPECT_EQ(std::string(line), "File I/O error. \n  File      : " + missing +
                                     "\n  Operation : open\n  Result    : ERROR_FILE_NOT_FOUND (2).\n");
    BuildMessageLine(line, sizeof line, nullptr, 1002, 183, args, 1, true);
    EXPECT_NE(std::string(line).find("Result : ERROR_ALREADY_EXISTS (183)."), std::string::npos) << line;
    BuildMessageLine(line, sizeof line, nullptr, 1002, 14, args, 1, true);
    EXPECT_NE(std::string(line).find("Result :  (14)."), std::string::npos) << line;
}

// Failures that the package finds itself are named by the system's codes,
// whatever the last error held before.
TEST(WindowsMessages, FailuresFoundByThePackageAreNamedByWindowsCodes) {
    struct Case {
        const char* name;
        void (*prepare)(CommonArea* area);
        void (*fail)(CommonArea* area);
        std::string message;  // with the trace file's path for TRACE
    } cases[] = {
        {"a write without an open file",
         [](CommonArea* area) {
             area->ParmValue.WriteStream = 0;
             area->ParmValue.WriteCache = 0;
         },
         [](CommonArea* area) { WriteTraceData(area, "lost\n"); },
         "Msg1001: File I/O error. \n  File      : TRACE\n  Operation : write\n"
         "  Result    : ERROR_INVALID_HANDLE (6).\n"},
        {"a write without an open stream",
         [](CommonArea* area) {
             std::fclose(area->TraceStream);
             area->TraceStream = nullptr;
         },
         [](CommonArea* area) { WriteTraceData(area, "lost\n"); },
         "Msg1001: File I/O error. \n  File      : TRACE\n  Operation : fputs\n"
         "  Result    : ERROR_INVALID_HANDLE (6).\n"},
        {"a queue handle list that cannot grow",
         [](CommonArea* area) {
             area->HandleListCapacity = INT32_MAX - 10;
             area->HandleListCount = INT32_MAX - 11;
         },
         [](CommonArea* area) { queueHandleListAddEntry(area, "Q1", 1, 1, 1, 1, 1, 1); },
         "Msg1010: No more memory is available.  ERROR_NOT_ENOUGH_MEMORY (8)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("jwmf");
        AreaPtr area = NewWritingArea(dir);
        c.prepare(area.get());
        SysSetLastError(2);  // ERROR_FILE_NOT_FOUND, left by an earlier call
        c.fail(area.get());
        std::string expected = c.message;
        if (std::size_t at = expected.find("TRACE"); at != std::string::npos) {
            expected.replace(at, 5, area->TraceFilePath);
        }
        EXPECT_EQ(ErrorFileFromMsg(dir), expected);
    }
}

TEST(WindowsMessages, ExitLinesCarryTheTimeToTheSecondAndTheCounter) {
    AreaPtr area = NewArea("jwmt");
    std::snprintf(area->ProcessName, sizeof area->ProcessName, "%s", "sample.exe");
    const MessageArg args[] = {MessageArg("f"), MessageArg("open")};
    char line[2000];
    BuildMessageLine(line, sizeof line, area.get(), 1001, 2, args, 2, false);
    EXPECT_TRUE(std::regex_search(line, std::regex(R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}  \d{10}\.\d{10} )")))
        << line;
}

// ---- level command ------------------------------------------------------------

class LevelCommand : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath_ = path != nullptr ? path : "";
    }
    void TearDown() override { _putenv_s("PATH", savedPath_.c_str()); }
    // Copies the built program into the directory as the level command and
    // makes that directory the whole PATH.
    bool UseAsLevelCommand(const ScratchDir& dir, const std::string& program) {
        WriteBytes(dir.File("dspzkver.exe"), FileBytes(wintest::BinaryDirectory() + "\\" + program));
        char full[1024];
        if (_fullpath(full, dir.Path().c_str(), sizeof full) == nullptr) {
            return false;
        }
        return _putenv_s("PATH", full) == 0;
    }

    std::string savedPath_;
};

TEST_F(LevelCommand, StandInOnPathGivesTheLevelTexts) {
    std::string path = wintest::BinaryDirectory() + ";" + savedPath_;
    _putenv_s("PATH", path.c_str());
    AreaPtr area = NewArea("jwlv");
    EXPECT_EQ(SetZkLevelInfo(area.get()), 0);
    EXPECT_STREQ(area->ZkVersionText, "7.5.2.0");
    EXPECT_STREQ(area->ZkLevelText, "zk752-20240115");
    EXPECT_STREQ(area->ZkBuildTypeText, "Stand-in (test)");
}

// Only PATH's absolute directories are searched: an empty entry (doubled
// or trailing ';') and a relative one stand for the current directory.
TEST_F(LevelCommand, MissingCommandLeavesTheTextsEmptyAndTheCurrentDirectoryIsNotSearched) {
    ScratchDir dir("jwlm");
    ScratchDir relative("jwlr");
    // A command of that name in the current directory, or in a directory
    // named relative to it, is not taken.
    std::string copy = FileBytes(wintest::BinaryDirectory() + "\\dspzkver.exe");
    ASSERT_FALSE(copy.empty());
    WriteBytes("dspzkver.exe", copy);
    WriteBytes(relative.File("dspzkver.exe"), copy);
    char full[1024];
    ASSERT_NE(_fullpath(full, dir.Path().c_str(), sizeof full), nullptr);
    const std::string empty = full;
    const std::string paths[] = {
        empty,
        empty + ";;" + empty,
        empty + ";",
        ";" + empty,
        empty + ";" + relative.Path(),
        empty + ";.",
        relative.Path(),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        _putenv_s("PATH", path.c_str());
        AreaPtr area = NewArea("jwlv");
        EXPECT_EQ(SetZkLevelInfo(area.get()), -1);
        EXPECT_STREQ(area->ZkVersionText, "");
        EXPECT_STREQ(area->ZkLevelText, "");
    }
    std::remove("dspzkver.exe");
}

TEST_F(LevelCommand, ACommandThatHangsHoldsTheCallerUpForAboutTwoSecondsOnly) {
    ScratchDir dir("jwls");
    ASSERT_TRUE(UseAsLevelCommand(dir, "jwslowcommand.exe"));
    AreaPtr area = NewArea("jwlv");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SetZkLevelInfo(area.get()), 0);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0);
    // What it printed before the bound; nothing after.
    EXPECT_STREQ(area->ZkVersionText, "9.9.9.9");
    EXPECT_STREQ(area->ZkLevelText, "");
    // The command was ended: its program file is free to be removed.
    EXPECT_EQ(std::remove(dir.File("dspzkver.exe").c_str()), 0);
}

// The output is read until 998 characters are held; a command that
// started answers 0, whatever it printed.
TEST_F(LevelCommand, OutputIsReadUpTo998CharactersAndAStartedCommandAnswers0) {
    ScratchDir dir("jwlo");
    ASSERT_TRUE(UseAsLevelCommand(dir, "jwleveloutput.exe"));
    ScopedVariables saved({"JW_LEVEL_OUTPUT"});
    std::string filler = "Version: 1.0\n" + std::string(971, 'x') + "\n";
    ASSERT_EQ(filler.size(), 985u);
    struct Case {
        const char* name;
        std::string output;
        const char* version;
        const char* level;
        const char* buildType;
    } cases[] = {
        {"nothing", "", "", "", ""},
        {"no version", "Level: L1\nBuildType: b\n", "", "L1", "b"},
        // The Level value begins at character 993: six of its characters
        // are read.
        {"beyond 998 characters", filler + "Level: ABCDEFGHIJ\n" + std::string(1100, 'y') + "\nBuildType: late\n",
         "1.0", "ABCDEF", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("output.txt"), c.output);
        _putenv_s("JW_LEVEL_OUTPUT", dir.File("output.txt").c_str());
        AreaPtr area = NewArea("jwlv");
        EXPECT_EQ(SetZkLevelInfo(area.get()), 0);
        EXPECT_STREQ(area->ZkVersionText, c.version);
        EXPECT_STREQ(area->ZkLevelText, c.level);
        EXPECT_STREQ(area->ZkBuildTypeText, c.buildType);
    }
}

// ---- time base -------------------------------------------------------------------

TEST(WindowsTimeBase, TimeStampsHaveMillisecondsAndTheCounter) {
    TimeValue first{};
    char text[TimeStampTextSize];
    SetTimeAndShow(&first, text);
    ASSERT_TRUE(std::regex_match(text, std::regex(R"(\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\]\d{10}\.\d{10})")))
        << text;
    EXPECT_EQ(std::strlen(text), 46u);
    TimeValue second{};
    SetTimeAndShow(&second, nullptr);
    EXPECT_GE(second.Counter, first.Counter);
}

TEST(WindowsTimeBase, CallTimesFromTheCounterAtTheMeasuredFrequency) {
    AreaPtr area = NewArea("jwct");
    area->CallStartTime.Counter = 1000;
    area->XaCallStartTime.Counter = 500000;
    TimeValue end{};
    end.Counter = 26000;
    char text[ProcessTimeTextSize];
    std::int64_t elapsed = -1;
    // No frequency measured yet: no time.
    CalculateApiCallTimeAndShow(area.get(), 1, end, text, &elapsed);
    EXPECT_STREQ(text, "    0.000000");
    EXPECT_EQ(elapsed, 0);
    area->Calibration.Frequency = 10000000;
    CalculateApiCallTimeAndShow(area.get(), 23, end, text, &elapsed);  // ZKSUBRQ: the call's start
    EXPECT_STREQ(text, "    0.002500");
    EXPECT_EQ(elapsed, 2500);
    end.Counter = 500000 + 123456789;
    CalculateApiCallTimeAndShow(area.get(), 31, end, text, &elapsed);  // an XA call: its own start
    EXPECT_STREQ(text, "   12.345678");
}

TEST(WindowsTimeBase, CalibrationMeasuresTheCounterAgainstTheTickCount) {
    AreaPtr area = NewArea("jwcb");
    StartPerformanceCounterCalibration(area.get());
    SysSleep(150);
    CalculatePerformanceCounterFrequency(area.get(), SysQueryCounter());
    // Wine's counter runs at 10 MHz; the tick count is coarse.
    EXPECT_GT(area->Calibration.Frequency, 5000000);
    EXPECT_LT(area->Calibration.Frequency, 20000000);
    EXPECT_NE(area->Calibration.StartTick, 0u);
}

TimeValue testClockReading{};

void ReadTestClock(TimeValue* now) {
    *now = testClockReading;
}

// The system's clock again at the end of a test that set its own.
struct TestClock {
    TestClock() { SysSetClockForTest(ReadTestClock); }
    ~TestClock() { SysSetClockForTest(nullptr); }
};

TimeValue ReadingAt(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                    std::uint16_t minute, std::uint16_t second, std::uint64_t tick) {
    TimeValue reading{};
    reading.Local = WinLocalTime{year, month, 0, day, hour, minute, second, 0};
    reading.Tick = tick;
    return reading;
}

// The split summary's duration and the span after a call's process time
// count the time that passed, by the system's tick count: neither the
// day, the month nor a change of the clock between the two readings
// changes them.
TEST(WindowsTimeBase, SpansCountTheTimeThatPassedByTheTickCount) {
    constexpr std::uint64_t Hour = 3600000;
    constexpr std::uint64_t Start = 1000;
    struct Case {
        const char* name;
        TimeValue start;
        TimeValue end;
        const char* duration;
        const char* span;
    } cases[] = {
        {"two days and an hour", ReadingAt(2026, 12, 1, 10, 0, 0, Start),
         ReadingAt(2026, 12, 3, 11, 0, 0, Start + 49 * Hour), "[49:00:00.000]", "(176400.000)"},
        {"a month", ReadingAt(2026, 12, 1, 10, 0, 0, Start), ReadingAt(2027, 1, 1, 10, 0, 0, Start + 744 * Hour),
         "[744:00:00.000]", "(2678400.000)"},
        {"the clock put forward an hour", ReadingAt(2026, 3, 29, 1, 59, 30, Start),
         ReadingAt(2026, 3, 29, 3, 0, 30, Start + 60250), "[00:01:00.250]", "(60.250)"},
        {"the clock put back an hour", ReadingAt(2026, 10, 25, 2, 59, 50, Start),
         ReadingAt(2026, 10, 25, 2, 0, 10, Start + 20000), "[00:00:20.000]", "(20.000)"},
        {"past the 32-bit count's 49.7 days", ReadingAt(2026, 10, 1, 10, 0, 0, 0xFFFFFF00u),
         ReadingAt(2026, 12, 1, 10, 0, 0, 0xFFFFFF00u + 1464 * Hour), "[1464:00:00.000]", "(5270400.000)"},
    };
    TestClock clock;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("jwsp");
        AreaPtr area = NewWritingArea(dir);
        area->ParmValue.ShowPerformanceIntervalCount = 100;
        area->SummaryCounters[RowTotal].Cumulative.Total = 1;
        c.start.Counter = 50000000000ULL;
        c.end.Counter = c.start.Counter + 1234567;
        area->SplitStartTime = c.start;
        area->CallStartTime = c.start;
        testClockReading = c.end;
        PutSummaryRecord(area.get());
        WriteWindowsCallSpan(area.get(), 1, c.end);
        std::fflush(area->TraceStream);

        const std::string text = FileBytes(area->TraceFilePath);
        const std::string duration = std::string("\r\n|  duration         ") + c.duration + "\r\n";
        EXPECT_NE(text.find(duration), std::string::npos) << text;
        // The split summary's last line, then the text after the process
        // time with the counter's difference.
        const std::string span = std::string("|\r\n  ") + c.span + " second    Performance Counter: 1,234,567\r\n";
        ASSERT_GE(text.size(), span.size()) << text;
        EXPECT_EQ(text.substr(text.size() - span.size()), span);
    }
}

// ---- the library's exports --------------------------------------------------------

TEST(WindowsExports, ExactlyTheFortyFourNamedFunctions) {
    std::string image = FileBytes(wintest::BinaryDirectory() + "\\jw0trc64.dll");
    ASSERT_FALSE(image.empty());
    std::vector<std::string> names;
    ASSERT_TRUE(wintest::ReadExportNames(image, &names));
    std::set<std::string> exported(names.begin(), names.end());
    const std::set<std::string> expected = {
        "jwEntry",      "jwEntryDebug", "Terminate",      "InitializeMemoryArea", "ReadParameterFile",
        "SetDataToWriteBuffer",         "ConnBefore",     "ConnAfter",            "ConnxBefore",
        "ConnxAfter",   "DiscBefore",   "DiscAfter",      "OpenBefore",           "OpenAfter",
        "CloseBefore",  "CloseAfter",   "PutBefore",      "PutAfter",             "Put1Before",
        "Put1After",    "GetBefore",    "GetAfter",       "InqBefore",            "InqAfter",
        "SetBefore",    "SetAfter",     "BeginBefore",    "BeginAfter",           "CmitBefore",
        "CmitAfter",    "BackBefore",   "BackAfter",      "StatBefore",           "StatAfter",
        "SubBefore",    "SubAfter",     "SubrqBefore",    "SubrqAfter",           "CtlBefore",
        "CtlAfter",     "CbBefore",     "CbAfter",        "CallbackBefore",       "CallbackAfter",
    };
    ASSERT_EQ(expected.size(), 44u);
    EXPECT_EQ(names.size(), 44u);
    EXPECT_EQ(exported, expected);
}

TEST(WindowsExports, TheLibraryNeedsOnlyTheSystemAndTheExitSupportLibrary) {
    std::string image = FileBytes(wintest::BinaryDirectory() + "\\jw0trc64.dll");
    std::vector<std::string> names;
    ASSERT_TRUE(wintest::ReadImportNames(image, &names));
    std::set<std::string> imported;
    for (std::string name : names) {
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        imported.insert(name);
    }
    // The compiler's run-time libraries are linked in.
    EXPECT_EQ(imported, (std::set<std::string>{"kernel32.dll", "msvcrt.dll", "zkmzf.dll"}));
}

}  // namespace
