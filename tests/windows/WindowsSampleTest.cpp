// The Windows build end to end, under wine: zksim.exe plays the queue
// manager, loads jw0trc64.dll by its ApiExitLocal stanza (LoadLibrary,
// jwEntry), lets it register through zkmzf.dll and runs the sample
// application through it. The trace files are read back: text files with
// carriage returns, the Windows profile and time stamps, the summary-only
// trace against its golden copy, and the compression command.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WindowsTestSupport.h"

namespace {

using wintest::FileBytes;
using wintest::ScratchDir;
using wintest::WriteBytes;

std::vector<std::string> SplitCrlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Every line feed comes with its carriage return, and nothing else does.
void ExpectCrlfOnly(const std::string& text) {
    std::size_t bareFeeds = 0;
    std::size_t strayReturns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            ++bareFeeds;
        }
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
            ++strayReturns;
        }
    }
    EXPECT_EQ(bareFeeds, 0u);
    EXPECT_EQ(strayReturns, 0u);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Digits of every match replaced by 'n', so that the columns stay where
// they are.
std::string MaskDigits(const std::string& text, const std::regex& pattern) {
    std::string out;
    std::size_t last = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        out.append(text, last, static_cast<std::size_t>(it->position()) - last);
        std::string match = it->str();
        for (char& c : match) {
            if (c >= '0' && c <= '9') {
                c = 'n';
            }
        }
        out += match;
        last = static_cast<std::size_t>(it->position() + it->length());
    }
    out.append(text, last, std::string::npos);
    return out;
}

// Times, counters, ids and what wine says of the system masked; line ends
// as the file has them.
std::string MaskTrace(std::string text, const std::string& workDir) {
    text = Replace(text, workDir, "WORKDIR");
    text = MaskDigits(text, std::regex(R"(\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\]\d{10}\.\d{10})"));
    text = MaskDigits(text, std::regex(R"(\d+\.\d{6})"));
    text = MaskDigits(text, std::regex(R"(\[\d{2}:\d{2}:\d{2}\.\d{3}\])"));
    text = std::regex_replace(
        text,
        std::regex(R"((\|  (Process id|Thread id|Process id \(real\)|Thread id  \(real\)) +: )\d+)"),
        "$1ID");
    text = std::regex_replace(text,
                              std::regex(R"((\|  (Operating system|Major version|Minor version|Service level|)"
                                         R"(Build number|Platform ID|Service pack major|Service pack minor|)"
                                         R"(Suite mask|Product type|Computer name) +: )[^\r]*)"),
                              "$1SYSTEM");
    return text;
}

class SampleRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath_ = path != nullptr ? path : "";
        // The stand-in level command is found on PATH.
        std::string withBin = wintest::BinaryDirectory() + ";" + savedPath_;
        _putenv_s("PATH", withBin.c_str());
    }
    void TearDown() override { _putenv_s("PATH", savedPath_.c_str()); }

    // Runs the sample application with the given parameter file (and
    // application name, when one is given); the exit's directory is dir.
    // Returns zksim's exit status.
    int Run(const ScratchDir& dir, const std::string& parameters, int messages = 3,
            const std::string& function = "jwEntry", const std::string& applName = "") {
        WriteBytes(dir.File("jw.def"), parameters);
        WriteBytes(dir.File("qm.ini"), "ApiExitLocal:\n"
                                       "   Name=TraceExit\n"
                                       "   Function=" + function + "\n"
                                       "   Module=" + wintest::BinaryDirectory() + "\\jw0trc64.dll\n"
                                       "   Data=" + dir.Path() + "\n");
        std::vector<std::string> arguments = {"-f", dir.File("qm.ini"), "-n", std::to_string(messages)};
        if (!applName.empty()) {
            arguments.insert(arguments.end(), {"-a", applName});
        }
        return wintest::RunProgram(wintest::BinaryDirectory() + "\\zksim.exe", arguments);
    }

    // Runs the sample application of 12 messages with the compression
    // command given, for every trace file of at least 100000 bytes.
    int RunCompressing(const ScratchDir& dir, const std::string& command, const std::string& applName = "") {
        return Run(dir, "ShowXaCalls = yes\nCompressFileSizeThreshold = 100000\nCompressCommand = " + command + "\n", 12,
                   "jwEntry", applName);
    }

    // The one trace file of a run whose name ends with suffix.
    static std::string TraceFile(const ScratchDir& dir, const std::string& suffix) {
        std::string found;
        for (const std::string& name : dir.Files()) {
            if (name.rfind("jw_QM1_sampleapp.exe_", 0) == 0 && name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                EXPECT_TRUE(found.empty()) << "two trace files: " << found << ", " << name;
                found = name;
            }
        }
        return found;
    }

    std::string savedPath_;
};

TEST_F(SampleRun, FullTraceIsATextFileWithTheWindowsProfileAndTimeStamps) {
    ScratchDir dir("jwfull");
    ASSERT_EQ(Run(dir, "ShowXaCalls = yes\n"), 0);
    std::string name = TraceFile(dir, "_001.txt");
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(jw_QM1_sampleapp\.exe_\d+_\d+_001\.txt)"))) << name;
    std::string text = FileBytes(dir.File(name));
    ExpectCrlfOnly(text);
    std::vector<std::string> lines = SplitCrlfLines(text);

    const std::regex stamp(R"(\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\]\d{10}\.\d{10})");
    const std::regex processTime(
        R"(\| API process time: {3,}\d+\.\d{6}  \(\d+\.\d{3}\) second    Performance Counter: \d{1,3}(,\d{3})*)");
    std::size_t stamps = 0;
    std::size_t processTimes = 0;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '[') {
            EXPECT_TRUE(std::regex_match(line, stamp)) << line;
            ++stamps;
        }
        if (line.rfind("| API process time:", 0) == 0) {
            EXPECT_TRUE(std::regex_match(line, processTime)) << line;
            ++processTimes;
        }
    }
    // The initialization record and the before and after records of the
    // sample's calls; an after record for each call.
    EXPECT_GT(stamps, 60u);
    EXPECT_GT(processTimes, 30u);

    // The profile: the Windows build's thread model, level, operating
    // environment and paths.
    auto at = std::find(lines.begin(), lines.end(), "|Operating environment");
    ASSERT_NE(at, lines.end());
    const char* const environment[] = {
        R"(\|  Operating system   : Windows[ -~]* \((x64|IPF|x86|unknown CPU type)\))",
        R"(\|  Major version      : -?\d+)",
        R"(\|  Minor version      : -?\d+)",
        R"(\|  Service level      : [ -~]*)",
        R"(\|  Build number       : -?\d+)",
        R"(\|  Platform ID        : -?\d+)",
        R"(\|  Service pack major : -?\d+)",
        R"(\|  Service pack minor : -?\d+)",
        R"(\|  Suite mask         : [0-9A-F]{8})",
        R"(\|  Product type       : -?\d+)",
        R"(\|  Computer name      : [ -~]*)",
        R"(\|API Exit context)",
    };
    for (const char* pattern : environment) {
        ++at;
        ASSERT_NE(at, lines.end());
        EXPECT_TRUE(std::regex_match(*at, std::regex(pattern))) << *at << " / " << pattern;
    }
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("|  Threading          : Common to single thread and multi thread"));
    EXPECT_TRUE(has("|  Addressing mode    : 64-bit"));
    EXPECT_TRUE(has("|  Version            : 7.5.2.0"));
    EXPECT_TRUE(has("|  Level              : zk752-20240115"));
    EXPECT_TRUE(has("|  Appl/Channel name  : C:\\apps\\sampleapp.exe"));
    EXPECT_TRUE(has("|  Appl/Channel type  : Windows"));
    EXPECT_TRUE(has("|  Program name       : sampleapp.exe"));
    EXPECT_TRUE(has("|  Parameter file     : " + dir.Path() + "\\jw.def"));
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("|  Locale", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("|  Node name", 0), std::string::npos) << line;
    }
}

TEST_F(SampleRun, SummaryOnlyTraceMatchesItsGoldenCopy) {
    ScratchDir dir("jwsum");
    ASSERT_EQ(Run(dir, "ShowSummaryOnly = yes\nShowXaCalls = yes\nShowPerformanceIntervalCount = 20\n"), 0);
    std::string name = TraceFile(dir, "_summary_001.txt");
    ASSERT_FALSE(name.empty());
    std::string text = FileBytes(dir.File(name));
    ExpectCrlfOnly(text);
    std::string masked = MaskTrace(text, dir.Path());
    if (std::getenv("JW_WRITE_GOLDEN") != nullptr) {
        WriteBytes("sample_summary.txt", Replace(masked, "\r\n", "\n"));
    }
    std::string golden = FileBytes(std::string(JW_WINDOWS_GOLDEN_DIR) + "/sample_summary.txt");
    ASSERT_FALSE(golden.empty());
    // The golden copy is kept with plain line feeds.
    golden = Replace(golden, "\n", "\r\n");
    std::vector<std::string> got = SplitCrlfLines(masked);
    std::vector<std::string> want = SplitCrlfLines(golden);
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        std::string g = i < got.size() ? got[i] : "(none)";
        std::string w = i < want.size() ? want[i] : "(none)";
        ASSERT_EQ(g, w) << "line " << i + 1;
    }
}

TEST_F(SampleRun, AlertFileBesideTheTraceWithTheWindowsTimeStamp) {
    ScratchDir dir("jwalrt");
    ASSERT_EQ(Run(dir, "PutAlertFileInfo = yes\n"), 0);
    std::string trace = TraceFile(dir, "_001.txt");
    ASSERT_FALSE(trace.empty());
    std::string alert = "alert_" + trace.substr(3);
    std::string text = FileBytes(dir.File(alert));
    ASSERT_FALSE(text.empty()) << alert;
    ExpectCrlfOnly(text);
    std::vector<std::string> lines = SplitCrlfLines(text);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\|--- Seq # : \d+ \[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\])"
                                                      R"(\d{10}\.\d{10}  ZKGET    CompCode = 2  Reason = 2033 )"
                                                      R"(\(ZKRC_NO_MSG_AVAILABLE\)  Object : SAMPLE\.QUEUE)")))
        << lines[0];
}

TEST_F(SampleRun, DebugRecordsCarryMillisecondsAndTheCounter) {
    ScratchDir dir("jwdbg");
    ASSERT_EQ(Run(dir, "", 1, "jwEntryDebug"), 0);
    std::string debug;
    for (const std::string& file : dir.Files()) {
        if (file.rfind("jw_apiexit_debug_", 0) == 0) {
            debug = FileBytes(dir.File(file));
        }
    }
    ASSERT_FALSE(debug.empty());
    ExpectCrlfOnly(debug);
    const std::regex head(R"(\*\d{8} \d{6}\.\d{3}_\d{10}\.\d{10}  \(aext\w+\.cpp \d+\)\t[^\t]*:\t.*)");
    std::size_t heads = 0;
    for (const std::string& line : SplitCrlfLines(debug)) {
        if (!line.empty() && line[0] == '*') {
            EXPECT_TRUE(std::regex_match(line, head)) << line;
            ++heads;
        }
    }
    EXPECT_GT(heads, 10u);
}

// Waits for the file that a program the exit started writes as it runs.
// The exit does not wait for the program, and on a loaded machine wine may
// take many seconds to start one, so the bound is generous: a program that
// was started does write its file well within it.
::testing::AssertionResult WaitForFile(const std::string& path) {
    constexpr auto Bound = std::chrono::minutes(3);
    const auto deadline = std::chrono::steady_clock::now() + Bound;
    while (FileBytes(path).empty()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return ::testing::AssertionFailure()
                   << "no " << path << " within 3 minutes: the started program never wrote it";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return ::testing::AssertionSuccess();
}

// What the exit's error files in the directory hold.
std::string ErrorText(const ScratchDir& dir) {
    std::string errors;
    for (const std::string& file : dir.Files()) {
        if (file.rfind("jw_apiexit_error_", 0) == 0) {
            errors += FileBytes(dir.File(file));
        }
    }
    return errors;
}

std::string FullPath(const std::string& path) {
    char full[1024];
    return _fullpath(full, path.c_str(), sizeof full) != nullptr ? full : path;
}

TEST_F(SampleRun, ProgramNameGivesAFileNameInTheExitDirectory) {
    struct Case {
        const char* applName;
        const char* fileProgram;  // the program's part of the file name; "": none written
    };
    const Case cases[] = {
        {"x/../../../name", "name"},
        {"C:\\apps\\v*", "v_"},
        {"D:app:1?<>|x", "D_app_1____x"},
        {"a\x1b[1m\tb", "a_[1m_b"},
        {"x$(id)`id`;'z", "x$(id)`id`;'z"},
        // The queue manager's stop command, named with either separator.
        {"C:/zk/bin/endzkm.exe", ""},
        {"C:\\zk\\bin\\endzkm.exe", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.applName);
        ScratchDir dir("jwname");
        ASSERT_EQ(Run(dir, "ShowZkVersion = no\n", 1, "jwEntry", c.applName), 0);
        std::vector<std::string> traces;
        for (const std::string& name : dir.Files()) {
            if (name.rfind("jw_", 0) == 0) {
                traces.push_back(name);
            }
        }
        if (c.fileProgram[0] == '\0') {
            EXPECT_TRUE(traces.empty());
            continue;
        }
        ASSERT_EQ(traces.size(), 1u);
        const std::string prefix = "jw_QM1_" + std::string(c.fileProgram) + "_";
        EXPECT_EQ(traces[0].rfind(prefix, 0), 0u) << traces[0];
        EXPECT_EQ(traces[0].substr(traces[0].size() - 8), "_001.txt") << traces[0];
    }
}

TEST_F(SampleRun, CompressCommandGetsItsOptionAndTheQuotedPathWithASecondTxt) {
    ScratchDir dir("jwcmp");
    ASSERT_EQ(RunCompressing(dir, "jwargsrecorder.exe -9 $"), 0);
    std::string name = TraceFile(dir, "_001.txt.txt");
    ASSERT_FALSE(name.empty()) << "the closed trace was not handed to the command";
    std::string path = dir.File(name);
    ASSERT_TRUE(WaitForFile(path + ".args"));
    EXPECT_EQ(FileBytes(path + ".args"), "-9\n" + path + "\n");
    EXPECT_TRUE(FileBytes(dir.File(name.substr(0, name.size() - 4))).empty());
}

TEST_F(SampleRun, CompressCommandGetsThePathAsOneArgumentInEveryForm) {
    struct Case {
        std::string command;
        std::string before;  // the arguments before the path, PATH standing for it
    };
    const Case cases[] = {
        {"jwargsrecorder.exe $", ""},
        {"jwargsrecorder.exe \"$\"", ""},
        {"jwargsrecorder.exe -o \"$.gz\" \"$\"", "-o\nPATH.gz\n"},
        // The shell's forms, as the Linux build takes them.
        {"jwargsrecorder.exe '$'", ""},
        {"jwargsrecorder.exe -k \\$", "-k\n"},
        // Named with a directory: started as given.
        {wintest::BinaryDirectory() + "\\jwargsrecorder.exe -9 $", "-9\n"},
    };
    // A program name that a command interpreter would act on.
    const std::string program = "x$(id)`id`;'z&y";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ScratchDir dir("jwform");
        ASSERT_EQ(RunCompressing(dir, c.command, program), 0);
        std::string name;
        for (const std::string& file : dir.Files()) {
            if (file.rfind("jw_QM1_" + program + "_", 0) == 0 && file.size() > 12 &&
                file.compare(file.size() - 12, 12, "_001.txt.txt") == 0) {
                name = file;
            }
        }
        ASSERT_FALSE(name.empty()) << "the closed trace was not handed to the command";
        const std::string path = dir.File(name);
        ASSERT_TRUE(WaitForFile(path + ".args"));
        EXPECT_EQ(FileBytes(path + ".args"), Replace(c.before, "PATH", path) + path + "\n");
    }
}

// Only PATH's absolute directories are searched: an empty entry (doubled
// or trailing ';') and a relative one stand for the current directory.
TEST_F(SampleRun, ACompressProgramOnlyInTheCurrentDirectoryIsNotStarted) {
    const std::string copy = "jwcwdrecorder.exe";
    const std::string recorder = FileBytes(wintest::BinaryDirectory() + "\\jwargsrecorder.exe");
    WriteBytes(copy, recorder);
    ASSERT_FALSE(FileBytes(copy).empty());
    ScratchDir relative("jwrel");
    WriteBytes(relative.File(copy), recorder);
    const std::string bin = wintest::BinaryDirectory();
    const std::string paths[] = {
        bin + ";" + savedPath_,
        bin + ";;" + savedPath_,
        bin + ";" + savedPath_ + ";",
        bin + ";" + relative.Path() + ";" + savedPath_,
        bin + ";.;" + savedPath_,
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        _putenv_s("PATH", path.c_str());
        ScratchDir dir("jwcwd");
        ASSERT_EQ(RunCompressing(dir, "jwcwdrecorder.exe $"), 0);
        std::string name = TraceFile(dir, "_001.txt.txt");
        ASSERT_FALSE(name.empty());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(FileBytes(dir.File(name) + ".args").empty());
        const std::string errors = ErrorText(dir);
        EXPECT_NE(errors.find("Msg3028: Trace file compression error.  Compress command string : jwcwdrecorder.exe \"" +
                              dir.File(name) + "\"   Result : ERROR_FILE_NOT_FOUND (2)."),
                  std::string::npos)
            << errors;
    }
    std::remove(copy.c_str());
}

// A batch file would be run through the command interpreter, which reads
// the path again: it is refused, however it is named or found, and
// nothing runs.
TEST_F(SampleRun, ABatchFileAsCompressProgramIsRefused) {
    ScratchDir scripts("jwbat");
    const std::string directory = FullPath(scripts.Path());
    for (const char* name : {"jwpack.cmd", "JWPACK.BAT"}) {
        WriteBytes(scripts.File(name), "@echo ran> \"%~dp0ran.txt\"\r\n");
    }
    _putenv_s("PATH", (wintest::BinaryDirectory() + ";" + directory + ";" + savedPath_).c_str());
    const std::string commands[] = {
        directory + "\\jwpack.cmd $",
        "jwpack.cmd $",
        directory + "\\JWPACK.BAT -9 $",
        // The system takes a name with trailing dots and blanks as the
        // name without them.
        directory + "\\jwpack.cmd. $",
    };
    // A program name that the command interpreter would expand or act on.
    const std::string program = "p%OS%q%CMDCMDLINE%&^!x";
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        ScratchDir dir("jwbatrun");
        ASSERT_EQ(RunCompressing(dir, command, program), 0);
        std::string name;
        for (const std::string& file : dir.Files()) {
            if (file.rfind("jw_QM1_" + program + "_", 0) == 0) {
                name = file;
            }
        }
        ASSERT_EQ(name.substr(name.size() < 12 ? 0 : name.size() - 12), "_001.txt.txt");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(FileBytes(scripts.File("ran.txt")).empty());
        const std::string quoted = command.substr(0, command.size() - 1) + "\"" + dir.File(name) + "\"";
        const std::string errors = ErrorText(dir);
        EXPECT_NE(errors.find("Msg3028: Trace file compression error.  Compress command string : " + quoted +
                              "   Result : ERROR_NOT_SUPPORTED (50)."),
                  std::string::npos)
            << errors;
    }
}

// A program path with a blank names exactly the file its first word names
// by the command-line rules: the whole path when quoted, its first part
// when not; never a file that a second parse of the line would find.
TEST_F(SampleRun, AProgramPathWithABlankStartsTheFileItNamesOrNone) {
    ScratchDir blank("jw blank");
    const std::string directory = FullPath(blank.Path());
    const std::string recorder = FileBytes(wintest::BinaryDirectory() + "\\jwargsrecorder.exe");
    WriteBytes(blank.File("jwargsrecorder.exe"), recorder);
    // What a second parse of the unquoted path would start.
    const std::string decoy = FullPath("jw.exe");
    WriteBytes(decoy, recorder);
    struct Case {
        std::string command;
        bool started;
    } cases[] = {
        {"\"" + directory + "\\jwargsrecorder.exe\" -9 $", true},
        {directory + "\\jwargsrecorder.exe -9 $", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ScratchDir dir("jwblankrun");
        ASSERT_EQ(RunCompressing(dir, c.command), 0);
        const std::string name = TraceFile(dir, "_001.txt.txt");
        ASSERT_FALSE(name.empty());
        const std::string path = dir.File(name);
        if (c.started) {
            ASSERT_TRUE(WaitForFile(path + ".args"));
            EXPECT_EQ(FileBytes(path + ".args"), "-9\n" + path + "\n");
            EXPECT_EQ(ErrorText(dir), "");
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            EXPECT_TRUE(FileBytes(path + ".args").empty());
            EXPECT_NE(ErrorText(dir).find("Result : ERROR_FILE_NOT_FOUND (2)."), std::string::npos) << ErrorText(dir);
        }
    }
    std::remove(decoy.c_str());
}

TEST_F(SampleRun, ACompressCommandThatRunsLongDoesNotHoldUpTheDisconnect) {
    ScratchDir dir("jwslow");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunCompressing(dir, "jwslowcommand.exe 30 $"), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(TraceFile(dir, "_001.txt.txt").empty());
    // The command would outlive the test by half a minute.
    wintest::RunProgram("C:\\windows\\system32\\taskkill.exe", {"/F", "/IM", "jwslowcommand.exe"});
}

TEST_F(SampleRun, ACompressCommandThatCannotStartIsReportedWithTheSystemError) {
    ScratchDir dir("jwnone");
    ASSERT_EQ(RunCompressing(dir, "jwnosuchprogram -9 $"), 0);
    std::string name = TraceFile(dir, "_001.txt.txt");
    ASSERT_FALSE(name.empty());
    const std::string errors = ErrorText(dir);
    EXPECT_NE(errors.find("Msg3028: Trace file compression error.  Compress command string : jwnosuchprogram -9 \"" +
                          dir.File(name) + "\"   Result : ERROR_FILE_NOT_FOUND (2).\r\n"),
              std::string::npos)
        << errors;
}

TEST_F(SampleRun, ACompressCommandOver899CharactersIsNotStarted) {
    ScratchDir dir("jwlong");
    std::string command = "jwargsrecorder.exe";
    for (int i = 0; i < 20; ++i) {
        command += " $";
    }
    ASSERT_EQ(RunCompressing(dir, command), 0);
    // Nothing compresses the file: it keeps its closed name.
    EXPECT_TRUE(TraceFile(dir, "_001.txt.txt").empty());
    std::string name = TraceFile(dir, "_001.txt");
    ASSERT_FALSE(name.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(FileBytes(dir.File(name) + ".txt.args").empty());
    const std::string errors = ErrorText(dir);
    EXPECT_NE(errors.find("Msg3028: Trace file compression error.  Compress command string : " + command +
                          "   Result : ERROR_FILENAME_EXCED_RANGE (206)."),
              std::string::npos)
        << errors;
}

}  // namespace
