// The report of a summary utility goes into the directory that the run
// opened when it made its work directory there, and a report that the run
// leaves incomplete is removed from that directory, never through the
// report's path again. Whoever may rename entries on that path (the owner
// of a directory of an application user's in which root summarises the
// user's traces) can put a link to another directory in its place at any
// moment after the run opened it.
//
// This program has mkdirat of its own: once armed, the making of a work
// directory ("jwsumwork.XXXXXX") is followed at once by that swap. The
// report's directory is renamed away (with the work directory now in it)
// and a link to another directory takes its name; that directory holds a
// file of the user's own under the report's name, and copies of the
// traces, so that every trace that is read by its name after the swap
// reads the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "SummaryTestSupport.h"
#include "aextChlSummaryReport.h"
#include "aextSummaryReport.h"

namespace {

// The directory swapped when the next work directory is made, and the
// directory that its name then leads to; empty while not armed.
std::string swappedDirectory;
std::string swapTarget;

}  // namespace

// Every mkdirat of this process, the summary utilities' included, comes
// here first.
extern "C" int mkdirat(int directory, const char* name, mode_t mode) noexcept {
    const int made = static_cast<int>(syscall(SYS_mkdirat, directory, name, mode));
    if (made == 0 && !swappedDirectory.empty() && std::string(name).rfind("jwsumwork.", 0) == 0) {
        const std::string moved = swappedDirectory + ".moved";
        if (std::rename(swappedDirectory.c_str(), moved.c_str()) != 0 ||
            symlink(swapTarget.c_str(), swappedDirectory.c_str()) != 0) {
            std::perror("swap");
        }
        swappedDirectory.clear();
    }
    return made;
}

namespace {

using jwtest::ReadFile;
using jwtest::WriteFile;
using sumtest::Lines;

// What stands in the other directory under the report's name.
constexpr const char* OthersReport = "|the other directory's own report\n";

// "bin" holds the stand-in reformat utility, beside which the utilities
// are taken to lie. Each case works in a directory "p<n>" holding "r",
// the report's directory, which is swapped, and "other", which the link
// leads to.
class ReportSwapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mkdir(dir_.File("bin").c_str(), 0700), 0);
        sumtest::InstallReformatStandIn(dir_.File("bin"));
    }

    struct Utility {
        const char* Name;
        int (*Main)(int, char**);
        const char* Trace;
        const char* DefaultReport;  // the report's name beside the trace
    };
    static constexpr Utility Utilities[] = {{"jwsumapi", SummaryApiMain, "full.txt", "full_sumutil.txt"},
                                            {"jwsumchl", ChlSummaryMain, "chl.txt", "chl_sumutil.txt"}};

    // The case's paths: the report's directory, its name after the swap
    // and the other directory.
    struct Case {
        std::string Reports;
        std::string Moved;
        std::string Other;
    };

    Case MakeCase(const std::string& report) {
        const std::string base = dir_.File("p" + std::to_string(++cases_));
        Case c{base + "/r", base + "/r.moved", base + "/other"};
        EXPECT_EQ(mkdir(base.c_str(), 0755), 0);
        for (const std::string& directory : {c.Reports, c.Other}) {
            EXPECT_EQ(mkdir(directory.c_str(), 0755), 0);
            sumtest::WriteFullTraces(directory);
        }
        WriteFile(c.Other + "/" + report, OthersReport);
        return c;
    }

    // The arguments of a run on the trace in the report's directory: the
    // report beside it by default, or named with -o.
    std::vector<std::string> Arguments(const Utility& utility, const Case& c, const std::string& named) const {
        std::vector<std::string> arguments{dir_.File(std::string("bin/") + utility.Name),
                                           c.Reports + "/" + utility.Trace};
        if (!named.empty()) {
            arguments.insert(arguments.end(), {"-o", c.Reports + "/" + named});
        }
        return arguments;
    }

    // The report of a run on the same trace, left alone.
    std::string ReportLeftAlone(const Utility& utility, const Case& c) {
        const std::string alone = dir_.File(std::string(utility.Name) + "-alone.txt");
        std::vector<std::string> arguments = Arguments(utility, c, "");
        arguments.insert(arguments.end(), {"-o", alone});
        sumtest::RunResult result = sumtest::RunMain(utility.Main, arguments);
        EXPECT_EQ(result.Status, 0) << result.Output;
        const std::string report = ReadFile(alone);
        std::remove(alone.c_str());
        return report;
    }

    // Arms the swap of the case's directory for the life of the object (in
    // this process; a child forked meanwhile holds its own copy).
    class ArmedSwap {
    public:
        explicit ArmedSwap(const Case& c) {
            swappedDirectory = c.Reports;
            swapTarget = c.Other;
        }
        ~ArmedSwap() { swappedDirectory.clear(); }
        ArmedSwap(const ArmedSwap&) = delete;
        ArmedSwap& operator=(const ArmedSwap&) = delete;
    };

    jwtest::TempDir dir_;
    int cases_ = 0;
};

// The report's directory swapped after the work directory was made: the
// report is written whole into the directory that was opened (beside the
// trace, or as named with -o), the run ends with status 0 and names the
// report as given, the other directory's file under the report's name is
// left as it was, and the work directory is gone.
TEST_F(ReportSwapTest, TheReportIsCreatedInTheDirectoryOpened) {
    for (const Utility& utility : Utilities) {
        for (const std::string named : {"", "named.txt"}) {
            SCOPED_TRACE(std::string(utility.Name) + (named.empty() ? ", beside the trace" : ", with -o"));
            const std::string report = named.empty() ? utility.DefaultReport : named;
            const Case c = MakeCase(report);
            const std::string whole = ReportLeftAlone(utility, c);
            const std::vector<std::string> before = jwtest::ListDir(c.Reports);

            sumtest::RunResult result{-1, ""};
            {
                ArmedSwap swap(c);
                result = sumtest::RunMain(utility.Main, Arguments(utility, c, named));
            }
            EXPECT_EQ(result.Status, 0) << result.Output;
            EXPECT_TRUE(jwtest::Contains(result.Output, "Output file : " + c.Reports + "/" + report + "\n"))
                << result.Output;
            // Whole reports are compared, and not shown.
            EXPECT_TRUE(ReadFile(c.Other + "/" + report) == OthersReport) << "the other directory's file was changed";
            EXPECT_TRUE(ReadFile(c.Moved + "/" + report) == whole) << "not the report of a run left alone";
            std::vector<std::string> after = before;
            after.push_back(report);
            std::sort(after.begin(), after.end());
            EXPECT_EQ(jwtest::ListDir(c.Moved), after);
        }
    }
}

// The same swap, and then a write of the run fails as on a full file
// system (a file may not grow past 300 bytes: jwsumapi stops at the
// report's head, jwsumchl too, after the reformat utility's output): the
// run ends with status 255, the report begun in the directory opened is
// removed from it with the work directory, and the other directory keeps
// its file under the report's name.
TEST_F(ReportSwapTest, AnIncompleteReportIsRemovedFromTheDirectoryOpened) {
    for (const Utility& utility : Utilities) {
        SCOPED_TRACE(utility.Name);
        const Case c = MakeCase(utility.DefaultReport);
        const std::vector<std::string> before = jwtest::ListDir(c.Reports);
        const std::vector<std::string> others = jwtest::ListDir(c.Other);

        sumtest::RunResult result{-1, ""};
        {
            ArmedSwap swap(c);
            result = sumtest::RunMainWithFileSizeLimit(utility.Main, Arguments(utility, c, ""), 300);
        }
        EXPECT_EQ(result.Status, 255) << result.Output;
        EXPECT_TRUE(jwtest::Contains(result.Output, "EFBIG - File too large")) << result.Output;
        EXPECT_EQ(jwtest::ListDir(c.Moved), before) << result.Output;
        EXPECT_EQ(jwtest::ListDir(c.Other), others);
        EXPECT_TRUE(ReadFile(c.Other + "/" + utility.DefaultReport) == OthersReport)
            << "the other directory's file was changed";
    }
}

// A report whose name no longer holds it when the run fails (the report
// renamed within its directory and another file put under its name, here
// by the reformat utility, which jwsumapi starts after it created the
// report) is left where it was moved, and so is the file under its name;
// message 1001 with the report's name and "unlink" says that it is left.
// The run fails at the statistics, which pass the file-size limit.
TEST_F(ReportSwapTest, AReportWhoseNameWasTakenIsLeftAndSaidSo) {
    const Case c = MakeCase("report.txt");
    const std::string report = c.Reports + "/report.txt";
    const std::string bin = dir_.File("rename-bin");
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
    sumtest::WriteScript(bin + "/jwtrcfmt64", "mv '" + report + "' '" + report + ".moved' &&\n"
                                              "printf 'theirs\\n' > '" + report + "' || exit 3\n"
                                              "cat \"$1.reformatted\" > \"$3\"\n");
    sumtest::RunResult result =
        sumtest::RunMainWithFileSizeLimit(SummaryApiMain, {bin + "/jwsumapi", c.Reports + "/full.txt", "-o", report},
                                          1500);
    EXPECT_EQ(result.Status, 255) << result.Output;
    EXPECT_TRUE(jwtest::Contains(result.Output, Lines({"File I/O error. ", "  File      : " + report,
                                                       "  Operation : unlink",
                                                       "  Result    : EACCES - Permission denied (13)."})))
        << result.Output;
    EXPECT_EQ(ReadFile(report), "theirs\n");
    const std::string moved = ReadFile(report + ".moved");
    EXPECT_EQ(sumtest::LinesStartingWith(moved, "   1        1 [2026/01/02 03:04:05.000002]  ZKINQ").size(), 1u)
        << moved;
    EXPECT_EQ(jwtest::ListDir(c.Reports), (std::vector<std::string>{"chl.txt", "chl.txt.reformatted", "full.txt",
                                                                    "full.txt.reformatted", "report.txt",
                                                                    "report.txt.moved"}));
}

}  // namespace
