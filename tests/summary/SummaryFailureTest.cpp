// Reports that cannot be written: both summary utilities with an output on
// a full device, in a missing or read-only directory, and jwsumapi with a
// work file or a sort that runs out of room. Each ends with status 255 and
// message 1001 naming the file and the call that failed.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "SummaryTestSupport.h"
#include "aextChlSummaryReport.h"
#include "aextSummaryReport.h"

namespace {

using jwtest::WriteFile;
using sumtest::Format;
using sumtest::Lines;

// A summary-only line of the Linux builds.
std::string SummaryLine(unsigned sequence, const char* verb, const char* object) {
    return Format("%8u [2026/01/02 03:04:05.%06u]  %-11s%3u%5u %12s  %-48s", sequence, sequence, verb, 0u, 0u,
                  "0.000010", object);
}

// A directory with the stand-in reformat utility, a summary-only API trace
// of some calls and a full channel trace with one flow.
class SummaryFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        sumtest::InstallReformatStandIn(dir_.Path());
        std::string api = sumtest::Profile("64-bit", "yes");
        for (unsigned sequence = 1; sequence <= 20; ++sequence) {
            const std::string line = SummaryLine(sequence, "ZKINQ", "APP.QUEUE");
            api += line + "\n";
            callBytes_ += 5 + line.size() + 1;  // "%4u " and the line feed
        }
        WriteFile(dir_.File("api.txt"), api);
        WriteFile(dir_.File("chl.txt"), sumtest::ChannelProfile("64-bit", "no"));
        WriteFile(dir_.File("chl.txt.reformatted"),
                  Lines({"-", "|--- Seq # : 1 ---------------------------------------", "[2026/01/02 03:04:05.000100]",
                         "<XMIT", "(CHANNEL_SEND_EXIT", "DataLength        : 10 (=xA)"}));
    }

    struct Utility {
        const char* Name;
        int (*Main)(int, char**);
        const char* Trace;
    };
    static constexpr Utility Utilities[] = {{"jwsumapi", SummaryApiMain, "api.txt"},
                                            {"jwsumchl", ChlSummaryMain, "chl.txt"}};

    sumtest::RunResult Run(const Utility& utility, const std::string& output) {
        return sumtest::RunMain(utility.Main, {dir_.File(utility.Name), dir_.File(utility.Trace), "-o", output});
    }

    // Message 1001 as the utilities print it, up to the system error.
    static std::string FileError(const std::string& file, const std::string& operation) {
        return "File I/O error. \n  File      : " + file + "\n  Operation : " + operation + "\n  Result    : ";
    }

    jwtest::TempDir dir_;
    std::size_t callBytes_ = 0;  // the per-call lines of the API trace
};

// A device named as the report is written: /dev/full fails the first
// write, which is reported against it, and stays as it is. Its work
// directory, which cannot be made beside a device, was made in TMPDIR and
// is gone.
TEST_F(SummaryFailureTest, AReportOnAFullDeviceFailsAtItsWrite) {
    ASSERT_EQ(mkdir(dir_.File("tmp").c_str(), 0700), 0);
    jwtest::EnvGuard temporary({"TMPDIR"});
    jwtest::EnvGuard::Set("TMPDIR", dir_.File("tmp").c_str());
    for (const Utility& utility : Utilities) {
        sumtest::RunResult result = Run(utility, "/dev/full");
        EXPECT_EQ(result.Status, -1) << utility.Name;
        EXPECT_NE(result.Output.find(FileError("/dev/full", "write") + "ENOSPC - No space left on device"),
                  std::string::npos)
            << result.Output;
        EXPECT_EQ(result.Output.find("Process end."), std::string::npos) << result.Output;
        struct stat info {};
        EXPECT_TRUE(stat("/dev/full", &info) == 0 && S_ISCHR(info.st_mode));
        EXPECT_TRUE(jwtest::ListDir(dir_.File("tmp")).empty());
        for (const std::string& entry : jwtest::ListDir("/dev")) {
            EXPECT_NE(entry.rfind("jwsumwork.", 0), 0u) << entry;
        }
    }
}

TEST_F(SummaryFailureTest, AReportInADirectoryThatCannotBeWrittenFails) {
    struct Case {
        const char* directory;
        bool readOnly;
        const char* operation;  // of message 1001: of the report, or of the work directory
        const char* error;
    };
    const Case cases[] = {
        // No directory at all: reported against the report.
        {"missing", false, "open", "ENOENT - No such file or directory"},
        // One that may not be written (unless the test runs as root, whom
        // no permission stops): the work directory cannot be made there.
        {"readonly", true, "mkdir", "EACCES - Permission denied"},
    };
    for (const Case& c : cases) {
        if (c.readOnly) {
            if (geteuid() == 0) {
                continue;
            }
            ASSERT_EQ(mkdir(dir_.File(c.directory).c_str(), 0555), 0);
        }
        const std::string report = dir_.File(c.directory) + "/report.txt";
        for (const Utility& utility : Utilities) {
            sumtest::RunResult result = Run(utility, report);
            EXPECT_EQ(result.Status, -1) << utility.Name << " " << c.directory;
            const std::string file = c.readOnly ? dir_.File(c.directory) + "/jwsumwork." : report;
            EXPECT_NE(result.Output.find("  File      : " + file), std::string::npos) << result.Output;
            EXPECT_NE(result.Output.find("\n  Operation : " + std::string(c.operation) + "\n  Result    : " + c.error),
                      std::string::npos)
                << result.Output;
        }
    }
}

TEST_F(SummaryFailureTest, AFileSystemThatFillsUpFailsTheSummary) {
    // Files may not grow past a limit, as on a file system that fills up.
    // jwsumapi writes the report's head, the per-call lines into its work
    // file, then the sort appends them to the report (and fails with its
    // exit status), then the statistics follow: each limit below stops one
    // of these steps.
    struct Case {
        const Utility& Program;
        long Limit;
        bool InWorkDirectory;
        const char* Operation;
        const char* Error;
    };
    const long lines = static_cast<long>(callBytes_);
    const Case cases[] = {
        {Utilities[0], 100, false, "write", "EFBIG - File too large"},
        {Utilities[0], lines / 2, true, "write", "EFBIG - File too large"},
        {Utilities[0], lines + 100, false, "sort", "exit status (2)"},
        {Utilities[0], lines + 2000, false, "write", "EFBIG - File too large"},
        {Utilities[1], 300, false, "write", "EFBIG - File too large"},
    };
    const std::string report = dir_.File("report.txt");
    for (const Case& c : cases) {
        sumtest::RunResult result = sumtest::RunMainWithFileSizeLimit(
            c.Program.Main, {dir_.File(c.Program.Name), dir_.File(c.Program.Trace), "-o", report}, c.Limit);
        EXPECT_EQ(result.Status, 255) << c.Program.Name << " " << c.Limit;
        EXPECT_NE(result.Output.find("  File      : " + (c.InWorkDirectory ? dir_.File("jwsumwork.") : report)),
                  std::string::npos)
            << result.Output;
        EXPECT_NE(result.Output.find("\n  Operation : " + std::string(c.Operation) + "\n  Result    : " + c.Error),
                  std::string::npos)
            << result.Output;
        // The work directory is gone all the same, and so is the report
        // that could not be finished.
        EXPECT_EQ(jwtest::ListDir(dir_.Path()),
                  (std::vector<std::string>{"api.txt", "chl.txt", "chl.txt.reformatted", "jwtrcfmt64"}));
    }
}

// A report on a file system that fills up: at every size either the report
// is complete, or the run ends with status 255 and leaves nothing, neither
// work files nor a part of the report. jwsumapi's report of the API trace
// fills 16 KiB: it stops at its head, its work file or its statistics.
TEST_F(SummaryFailureTest, AReportOnAFullFileSystemIsCompleteOrNone) {
    const std::string small = dir_.File("small");
    ASSERT_EQ(mkdir(small.c_str(), 0700), 0);
    for (const Utility& utility : Utilities) {
        bool failed = false;
        bool completed = false;
        for (long kilobytes : {4L, 8L, 12L, 16L}) {
            SCOPED_TRACE(std::string(utility.Name) + " " + std::to_string(kilobytes) + " KiB");
            sumtest::SmallFileSystemRun run = sumtest::RunMainOnSmallFileSystem(
                utility.Main, {dir_.File(utility.Name), dir_.File(utility.Trace), "-o", small + "/report.txt"}, small,
                kilobytes);
            if (!run.Mounted) {
                GTEST_SKIP() << "no file system can be mounted here: " << run.Result.Output;
            }
            if (run.Result.Status == 255) {
                failed = true;
                EXPECT_NE(run.Result.Output.find("ENOSPC - No space left on device"), std::string::npos)
                    << run.Result.Output;
                EXPECT_EQ(run.Left, std::vector<std::string>{}) << run.Result.Output;
            } else {
                completed = true;
                EXPECT_EQ(run.Result.Status, 0) << run.Result.Output;
                EXPECT_EQ(run.Left, std::vector<std::string>{"report.txt"}) << run.Result.Output;
            }
        }
        EXPECT_TRUE(failed && completed) << utility.Name;
    }
}

// A report name too long for the system, or for the work directory beside
// it, ends the run with message 1001 naming the name the user gave, its
// middle left out to keep every line of the message.
TEST_F(SummaryFailureTest, AReportNameTooLongIsNamedAsGiven) {
    for (std::size_t length : {4300u, 4200u, 4199u, 4090u}) {
        const std::string report = dir_.Path() + "/" + std::string(length - dir_.Path().size() - 1, 'r');
        for (const Utility& utility : Utilities) {
            SCOPED_TRACE(std::string(utility.Name) + " " + std::to_string(length));
            sumtest::RunResult result = Run(utility, report);
            EXPECT_EQ(result.Status, -1);
            EXPECT_NE(result.Output.find("  File      : " + report.substr(0, 400)), std::string::npos)
                << result.Output;
            EXPECT_NE(result.Output.find(report.substr(report.size() - 400) +
                                         "\n  Operation : open\n  Result    : ENAMETOOLONG - File name too long"),
                      std::string::npos)
                << result.Output;
        }
    }
    // A name made from the input's is named whole too.
    const std::string input = dir_.Path() + "/" + std::string(4300, 'i') + ".txt";
    sumtest::RunResult result = sumtest::RunMain(SummaryApiMain, {dir_.File("jwsumapi"), input});
    EXPECT_EQ(result.Status, -1);
    EXPECT_NE(result.Output.find(std::string(400, 'i') + "_sumutil.txt\n  Operation : open\n"), std::string::npos)
        << result.Output;
    EXPECT_EQ(jwtest::ListDir(dir_.Path()),
              (std::vector<std::string>{"api.txt", "chl.txt", "chl.txt.reformatted", "jwtrcfmt64"}));
}

}  // namespace
