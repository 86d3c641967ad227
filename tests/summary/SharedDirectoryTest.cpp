// The three utilities run by an operator in a directory that other users
// can write: outputs that another user owns, that have a second name or
// that are FIFOs are refused; inputs and list entries that are no regular
// files (a FIFO, a link to /dev/zero) are refused without waiting or
// reading; jwsumapi follows only a list of the user's or root's that
// nobody else can write; a report directory that others can write without
// the sticky bit is refused, while a sticky one serves; the work
// directory, made where another user may rename it, is reached only
// through its descriptor; a character device named as the output is
// written; and no program is started from the current directory. The built
// programs run as they stand (under the emulator of a cross build), each
// ended after a while and kept from growing a file past a few megabytes,
// so that a program that waits or reads for ever fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "SummaryTestSupport.h"
#include "aextSummaryReport.h"

namespace {

using jwtest::ReadFile;
using jwtest::WriteFile;
using sumtest::Lines;

// The user that owns the files "of another user" (nobody).
constexpr uid_t OtherUser = 65534;

// Runs a program with its arguments, through the emulator of a cross
// build, ended with every process it started after 30 seconds and unable
// to grow a file past 4 MiB; its standard error joins its output.
sumtest::RunResult RunBounded(const std::vector<std::string>& arguments) {
    return jwtest::RunProgramLimited(arguments, 8192, 30);
}

// Message 1001 as the utilities print it.
std::string FileError(const std::string& file, const std::string& operation, const std::string& result) {
    return Lines({"File I/O error. ", "  File      : " + file, "  Operation : " + operation,
                  "  Result    : " + result + "."});
}

// The result of message 1001 for a file that the utilities refuse.
constexpr const char* Refused = "EACCES - Permission denied (13)";

// A summary-only call line of the Linux builds.
std::string SummaryLine(unsigned sequence) {
    return sumtest::Format("%8u [2026/01/02 03:04:05.%06u]  %-11s%3u%5u %12s  %-48s", sequence, sequence, "ZKINQ", 0u,
                           0u, "0.000010", "APP.QUEUE");
}

// Each test works in directories of its own below one that only the test
// can reach: "bin" holds copies of the summary utilities with the stand-in
// reformat utility beside them, and every case gets a fresh directory
// that everyone may write, with the sticky bit as in /tmp unless the case
// says otherwise.
class SharedDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mkdir(dir_.File("bin").c_str(), 0700), 0);
        sumtest::InstallReformatStandIn(dir_.File("bin"));
        for (const char* name : {"jwsumapi", "jwsumchl"}) {
            sumtest::CopyProgram(dir_.File("bin"), name);
        }
    }

    struct Utility {
        const char* Name;
        const char* Trace;  // the input of its kind, in the case's directory
    };
    // jwtrcfmt opens its output before it reads a line: any file serves as
    // its input.
    static constexpr Utility Utilities[] = {{"jwtrcfmt", "api.txt"}, {"jwsumapi", "api.txt"}, {"jwsumchl", "chl.txt"}};
    static constexpr Utility Summaries[] = {{"jwsumapi", "api.txt"}, {"jwsumchl", "chl.txt"}};

    std::string Program(const Utility& utility) const {
        const std::string name = utility.Name;
        return name == "jwtrcfmt" ? sumtest::BuiltProgram(name + std::to_string(sizeof(void*) * 8))
                                  : dir_.File("bin/" + name);
    }

    // The summary utilities with a full trace of their kind, which they
    // read through the reformat utility and their work files.
    static constexpr Utility FullTraces[] = {{"jwsumapi", "full.txt"}, {"jwsumchl", "chl.txt"}};

    // A fresh directory of the given mode holding a summary-only API trace,
    // and a full API trace of one call and a full channel trace of one flow
    // with their reformatted texts.
    std::string CaseDirectory(const std::string& name, mode_t mode = 01777) {
        const std::string directory = dir_.File(name);
        EXPECT_EQ(mkdir(directory.c_str(), 0700), 0) << directory;
        EXPECT_EQ(chmod(directory.c_str(), mode), 0) << directory;
        WriteFile(directory + "/api.txt", sumtest::Profile("64-bit", "yes") + SummaryLine(1) + "\n");
        sumtest::WriteFullTraces(directory);
        return directory;
    }

    sumtest::RunResult Run(const Utility& utility, const std::vector<std::string>& arguments) const {
        std::vector<std::string> command{Program(utility)};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunBounded(command);
    }

    // Whether a case that gives a file to another user is left out: only
    // root can give one away.
    bool LeftOut(bool otherUser) {
        const bool leftOut = otherUser && geteuid() != 0;
        leftOut_ = leftOut_ || leftOut;
        return leftOut;
    }
    // Ends a test whose cases of another user were left out as skipped,
    // saying so.
    void SayWhatWasLeftOut() {
        if (leftOut_) {
            GTEST_SKIP() << "the cases of another user's file were left out: only root can give a file away";
        }
    }

    jwtest::TempDir dir_;
    bool leftOut_ = false;
};

void MakeOthersFile(const std::string& path) {
    WriteFile(path, "theirs\n");
    EXPECT_EQ(chown(path.c_str(), OtherUser, OtherUser), 0);
    EXPECT_EQ(chmod(path.c_str(), 0666), 0);
}

void MakeSecondName(const std::string& path) {
    const std::string kept = path + ".kept";
    WriteFile(kept, "mine\n");
    EXPECT_EQ(chmod(kept.c_str(), 0600), 0);
    EXPECT_EQ(link(kept.c_str(), path.c_str()), 0);
}

void MakeFifo(const std::string& path) {
    EXPECT_EQ(mkfifo(path.c_str(), 0666), 0);
}

void MakeLinkToZero(const std::string& path) {
    EXPECT_EQ(symlink("/dev/zero", path.c_str()), 0);
}

// What a file holds, or what it is when it is no regular file.
std::string Contents(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return "(none)";
    }
    if (S_ISLNK(info.st_mode)) {
        return "(link)";
    }
    return S_ISREG(info.st_mode) ? ReadFile(path) : S_ISFIFO(info.st_mode) ? "(fifo)" : "(other)";
}

// An output that is not a file of the user's own with one name, and an
// input that is no regular file, end the run at once: status 255 and
// message 1001 naming the file, which is left as it was, and nothing is
// written or left behind (no work file, no report).
TEST_F(SharedDirectoryTest, OutputsAndInputsThatAreRefusedEndTheRunBeforeAnythingIsWritten) {
    struct Case {
        const char* Name;
        bool Output;     // given as the output, else as the input
        bool OtherUser;  // the file is another user's
        void (*Make)(const std::string& path);
        const char* Result;  // of message 1001
    };
    const Case cases[] = {
        {"output: another user's file", true, true, MakeOthersFile, Refused},
        {"output: a file with a second name", true, false, MakeSecondName, Refused},
        // No process reads the FIFO: opened without waiting, it cannot be
        // opened at all.
        {"output: a FIFO", true, false, MakeFifo, "ENXIO - No such device or address (6)"},
        {"input: a FIFO", false, false, MakeFifo, Refused},
        {"input: a link to /dev/zero", false, false, MakeLinkToZero, Refused},
    };
    int number = 0;
    for (const Case& c : cases) {
        if (LeftOut(c.OtherUser)) {
            continue;
        }
        for (const Utility& utility : Utilities) {
            SCOPED_TRACE(std::string(c.Name) + ", " + utility.Name);
            const std::string directory = CaseDirectory("case" + std::to_string(++number));
            const std::string file = directory + "/file.txt";
            c.Make(file);
            const std::vector<std::string> before = jwtest::ListDir(directory);
            const std::string kept = Contents(file);
            const std::string input = c.Output ? directory + "/" + utility.Trace : file;
            const std::string output = c.Output ? file : directory + "/out.txt";
            sumtest::RunResult result = Run(utility, {input, "-o", output});
            EXPECT_EQ(result.Status, 255) << result.Output;
            EXPECT_TRUE(jwtest::Contains(result.Output, FileError(file, "open", c.Result))) << result.Output;
            EXPECT_EQ(Contents(file), kept);
            EXPECT_EQ(jwtest::ListDir(directory), before);
        }
    }
    SayWhatWasLeftOut();
}

// An entry of jwsumapi's list that is no regular file is refused at once
// as a trace that cannot be opened, which ends the list and leaves the
// report without its calls (status 1).
TEST_F(SharedDirectoryTest, ListEntriesThatAreNoRegularFilesAreRefused) {
    for (auto make : {MakeFifo, MakeLinkToZero}) {
        const std::string directory = CaseDirectory(make == MakeFifo ? "fifo" : "zero");
        SCOPED_TRACE(directory);
        make(directory + "/in.txt");
        WriteFile(directory + "/traces.lst", "in.txt\napi.txt\n");
        sumtest::RunResult result = Run(Summaries[0], {directory + "/traces.lst"});
        EXPECT_EQ(result.Status, 1) << result.Output;
        EXPECT_TRUE(jwtest::Contains(result.Output, FileError(directory + "/in.txt", "open", Refused)))
            << result.Output;
        const std::string report = ReadFile(directory + "/traces_sumutil.txt");
        EXPECT_TRUE(jwtest::Contains(report, "|\n   1 in.txt\n\n")) << report;
        EXPECT_TRUE(sumtest::LinesStartingWith(report, "   2 ").empty()) << report;
    }
}

// jwsumapi follows a list only when it is the user's own or root's and no
// other user may write it. Any other is refused as a trace that cannot be
// read: the report names it and lists no call (status 1), also of a trace
// that only the user may read.
TEST_F(SharedDirectoryTest, ListsOfAnotherUserOrThatOthersCanWriteAreNotFollowed) {
    struct Case {
        const char* Name;
        bool OtherUser;  // the list is another user's
        mode_t Mode;
    };
    const Case cases[] = {
        {"another user's list", true, 0644},
        {"a list that others can write", false, 0646},
        {"a list of the user's", false, 0644},
    };
    int number = 0;
    for (const Case& c : cases) {
        if (LeftOut(c.OtherUser)) {
            continue;
        }
        SCOPED_TRACE(c.Name);
        const std::string directory = CaseDirectory("list" + std::to_string(++number));
        ASSERT_EQ(chmod((directory + "/api.txt").c_str(), 0600), 0);
        const std::string list = directory + "/jw_QM1_evil_4242_4242_001.txt";
        WriteFile(list, directory + "/api.txt\n");
        ASSERT_EQ(chmod(list.c_str(), c.Mode), 0);
        if (c.OtherUser) {
            ASSERT_EQ(chown(list.c_str(), OtherUser, OtherUser), 0);
        }
        sumtest::RunResult result = Run(Summaries[0], {list, "-o", directory + "/report.txt"});
        const std::string report = ReadFile(directory + "/report.txt");
        const std::vector<std::string> calls = sumtest::LinesStartingWith(report, "   1        1 [");
        const bool followed = c.Mode == 0644 && !c.OtherUser;
        EXPECT_EQ(result.Status, followed ? 0 : 1) << result.Output;
        EXPECT_EQ(jwtest::Contains(result.Output, "Invalid trace data : " + list +
                                                      "  (list not followed: not the user's or root's, or "
                                                      "writable by others)\n"),
                  !followed)
            << result.Output;
        EXPECT_TRUE(jwtest::Contains(report, "|\n   1 " + (followed ? directory + "/api.txt" : list) + "\n\n"))
            << report;
        EXPECT_EQ(calls.size(), followed ? 1u : 0u) << report;
    }
    SayWhatWasLeftOut();
}

// A report directory that others can write without the sticky bit is
// refused before anything is made in it (status 255, message 1001 naming
// it); in a sticky one, as /tmp, the report is written and the work
// directory removed.
TEST_F(SharedDirectoryTest, AReportDirectoryThatOthersCanWriteNeedsTheStickyBit) {
    for (const Utility& utility : Summaries) {
        for (mode_t mode : {mode_t{0777}, mode_t{01777}}) {
            const bool sticky = mode == 01777;
            SCOPED_TRACE(std::string(utility.Name) + (sticky ? ", sticky" : ", not sticky"));
            const std::string directory = CaseDirectory(std::string(utility.Name) + (sticky ? "1777" : "0777"), mode);
            const std::vector<std::string> before = jwtest::ListDir(directory);
            sumtest::RunResult result = Run(utility, {directory + "/" + utility.Trace});
            std::vector<std::string> after = before;
            if (sticky) {
                // The default report: the trace's name cut at its '.'.
                const std::string trace = utility.Trace;
                after.push_back(trace.substr(0, trace.find('.')) + "_sumutil.txt");
                std::sort(after.begin(), after.end());
            }
            EXPECT_EQ(result.Status, sticky ? 0 : 255) << result.Output;
            EXPECT_EQ(jwtest::Contains(result.Output, FileError(directory, "open", Refused)), !sticky)
                << result.Output;
            EXPECT_EQ(jwtest::ListDir(directory), after);
        }
    }
}

// jwsumapi writes its report only through the descriptor it opened it
// with: the sorted call lines (as the sort's standard output) and the
// statistics after them. The report's name, taken over while the run reads
// a full trace (a rename and a link to a file of the user's in its place,
// done here by the stand-in reformat utility), receives nothing: the file
// linked to stays as it was, and the report renamed holds the whole report,
// the same as that of a run left alone.
TEST_F(SharedDirectoryTest, TheReportIsWrittenOnlyThroughItsOwnDescriptor) {
    const std::string directory = CaseDirectory("takeover", 0700);
    const std::string secret = directory + "/secret.txt";
    WriteFile(secret, "the user's own\n");
    const std::string alone = directory + "/alone.txt";
    sumtest::RunResult leftAlone = Run(Summaries[0], {directory + "/full.txt", "-o", alone});
    ASSERT_EQ(leftAlone.Status, 0) << leftAlone.Output;

    const std::string bin = dir_.File("takeover-bin");
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
    const std::string program = sumtest::CopyProgram(bin, "jwsumapi");
    const std::string report = directory + "/report.txt";
    sumtest::WriteScript(bin + "/jwtrcfmt64", "mv '" + report + "' '" + report + ".moved' && ln -s '" + secret +
                                                  "' '" + report + "' || exit 2\n"
                                                  "cat \"$1.reformatted\" > \"$3\"\n");
    sumtest::RunResult result = RunBounded({program, directory + "/full.txt", "-o", report});
    EXPECT_EQ(result.Status, 0) << result.Output;
    EXPECT_EQ(ReadFile(secret), "the user's own\n");
    EXPECT_EQ(ReadFile(report + ".moved"), ReadFile(alone));
    EXPECT_EQ(sumtest::LinesStartingWith(ReadFile(alone), "   1        1 [2026/01/02 03:04:05.000002]  ZKINQ").size(),
              1u)
        << ReadFile(alone);
}

// The common case: an operator (root) summarises an application user's
// traces where they lie, in a directory of that user's, and the report and
// the work directory go beside them. The user renames the work directory
// as soon as the reformat utility has written its output into it, and puts
// in its place a link to a directory of theirs, whose work files are links
// to a file that only root may read. Every later use of the work directory
// (the reformat utility's output read, the per-call lines sorted, the work
// files and the directory removed) goes through the directory's own
// descriptor: the report is that of a run left alone, root's file is
// neither read nor written, nothing of the user's is removed, and the
// moved work directory is left empty; the directory's name, now the
// user's link, is left too, and said so.
TEST_F(SharedDirectoryTest, TheWorkDirectoryIsReachedOnlyThroughItsDescriptor) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root: the report directory and the link are another user's";
    }
    if (access("/usr/bin/setpriv", X_OK) != 0) {
        GTEST_SKIP() << "no setpriv to act as the other user";
    }
    // The other user reaches the directories below the test's.
    ASSERT_EQ(chmod(dir_.Path().c_str(), 0711), 0);
    const std::string traces = CaseDirectory("traces", 0755);
    for (const std::string& entry : jwtest::ListDir(traces)) {
        ASSERT_EQ(chown((traces + "/" + entry).c_str(), OtherUser, OtherUser), 0) << entry;
    }
    ASSERT_EQ(chown(traces.c_str(), OtherUser, OtherUser), 0);
    const std::string secret = dir_.File("secret.txt");
    WriteFile(secret, "|root's secret\n");
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    const std::string theirs = dir_.File("theirs");
    ASSERT_EQ(mkdir(theirs.c_str(), 0755), 0);
    for (const char* name : {"workbeforesort.txt", "workreformat.txt"}) {
        const std::string link = theirs + "/" + name;
        ASSERT_EQ(symlink(secret.c_str(), link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), OtherUser, OtherUser), 0);
    }
    ASSERT_EQ(chown(theirs.c_str(), OtherUser, OtherUser), 0);

    // The stand-in reformat utility writes its output, then the other user
    // swaps the work directory.
    const std::string bin = dir_.File("swap-bin");
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
    const std::string asOther = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ";
    sumtest::WriteScript(bin + "/jwtrcfmt64", "[ $# -eq 4 ] && [ \"$2\" = -o ] && [ \"$4\" = -q ] || exit 2\n"
                                              "cat \"$1.reformatted\" > \"$3\"\n"
                                              "for work in '" + traces + "'/jwsumwork.*; do\n"
                                              "  case \"$work\" in *.moved) continue ;; esac\n"
                                              "  [ ! -L \"$work\" ] || continue\n"
                                              "  " + asOther + "mv \"$work\" \"$work.moved\" &&\n"
                                              "  " + asOther + "ln -s '" + theirs + "' \"$work\" || exit 3\n"
                                              "done\n");
    for (const Utility& utility : FullTraces) {
        SCOPED_TRACE(utility.Name);
        const std::string trace = traces + "/" + utility.Trace;
        const std::string alone = traces + "/" + utility.Name + "-alone.txt";
        sumtest::RunResult leftAlone = Run(utility, {trace, "-o", alone});
        ASSERT_EQ(leftAlone.Status, 0) << leftAlone.Output;

        const std::string program = sumtest::CopyProgram(bin, utility.Name);
        const std::string report = traces + "/" + utility.Name + "-report.txt";
        const std::vector<std::string> before = jwtest::ListDir(traces);
        sumtest::RunResult result = RunBounded({program, trace, "-o", report});
        EXPECT_EQ(result.Status, 0) << result.Output;
        EXPECT_TRUE(jwtest::Contains(result.Output, "  Operation : rmdir\n  Result    : " + std::string(Refused)))
            << result.Output;
        EXPECT_EQ(ReadFile(report), ReadFile(alone));
        EXPECT_EQ(ReadFile(secret), "|root's secret\n");
        EXPECT_EQ(jwtest::ListDir(theirs), (std::vector<std::string>{"workbeforesort.txt", "workreformat.txt"}));
        // What the run left: the report, the moved work directory, empty,
        // and the link under its name.
        std::vector<std::string> left;
        for (const std::string& entry : jwtest::ListDir(traces)) {
            if (std::find(before.begin(), before.end(), entry) != before.end()) {
                continue;
            }
            if (entry.rfind("jwsumwork.", 0) == 0) {
                const std::string path = traces + "/" + entry;
                EXPECT_EQ(Contents(path), jwtest::EndsWith(entry, ".moved") ? "(other)" : "(link)") << entry;
                if (jwtest::EndsWith(entry, ".moved")) {
                    EXPECT_TRUE(jwtest::ListDir(path).empty()) << entry;
                }
                left.push_back(jwtest::EndsWith(entry, ".moved") ? "moved" : "link");
            } else {
                left.push_back(entry);
            }
        }
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{std::string(utility.Name) + "-report.txt", "link", "moved"}));
    }
}

// A pseudo-terminal whose other end the test reads: a character device
// that the utilities may be given as their output.
class Terminal {
public:
    Terminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0 && ptsname(master_) != nullptr) {
            name_ = ptsname(master_);
        }
    }
    ~Terminal() {
        if (master_ >= 0) {
            close(master_);
        }
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    const std::string& Name() const { return name_; }
    // What was written to the terminal so far.
    std::string Read() {
        std::string text;
        fcntl(master_, F_SETFL, O_NONBLOCK);
        char piece[4096];
        ssize_t got;
        while ((got = read(master_, piece, sizeof piece)) > 0) {
            text.append(piece, static_cast<std::size_t>(got));
        }
        return text;
    }

private:
    int master_ = -1;
    std::string name_;
};

bool IsCharacterDevice(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// A character device named as the output is written and kept, by each
// utility: /dev/null, as a check of a trace is habitually run, and a
// terminal, which shows what was written. Both summary utilities read a
// full trace, through work files in a directory that they make in TMPDIR
// (the device's own directory is not theirs to write) and remove.
TEST_F(SharedDirectoryTest, ACharacterDeviceNamedAsTheOutputIsWrittenAndKept) {
    const std::string directory = CaseDirectory("devices", 0700);
    const std::string temporary = dir_.File("tmp");
    ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
    jwtest::EnvGuard environment({"TMPDIR"});
    jwtest::EnvGuard::Set("TMPDIR", temporary.c_str());
    struct Case {
        Utility Program;
        const char* Written;  // a line of what it writes
    };
    // The reformat utility reads a trace of its own word width.
    WriteFile(directory + "/own.txt", sumtest::Profile(std::to_string(sizeof(void*) * 8) + "-bit", "no"));
    const Case cases[] = {
        {{"jwtrcfmt", "own.txt"}, "|   Reformat Trace Utility ("},
        {FullTraces[0], "   1        1 [2026/01/02 03:04:05.000002]  ZKINQ"},
        {FullTraces[1], "       1 [2026/01/02 03:04:05.000100]  CHANNEL_SEND_EXIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Program.Name);
        const std::string trace = directory + "/" + c.Program.Trace;
        sumtest::RunResult discarded = Run(c.Program, {trace, "-o", "/dev/null"});
        EXPECT_EQ(discarded.Status, 0) << discarded.Output;
        EXPECT_TRUE(jwtest::Contains(discarded.Output, "Output file : /dev/null\n")) << discarded.Output;
        EXPECT_TRUE(IsCharacterDevice("/dev/null"));

        Terminal terminal;
        ASSERT_FALSE(terminal.Name().empty());
        sumtest::RunResult shown = Run(c.Program, {trace, "-o", terminal.Name()});
        EXPECT_EQ(shown.Status, 0) << shown.Output;
        EXPECT_TRUE(IsCharacterDevice(terminal.Name()));
        const std::string written = terminal.Read();
        EXPECT_TRUE(jwtest::Contains(written, c.Written)) << written;
        EXPECT_TRUE(jwtest::Contains(written, "|   Corvane ZK API Exit")) << written;

        EXPECT_TRUE(jwtest::ListDir(temporary).empty());
        const std::vector<std::string> left = jwtest::ListDir(directory);
        EXPECT_EQ(std::count_if(left.begin(), left.end(),
                                [](const std::string& entry) { return entry.rfind("jwsumwork.", 0) == 0; }),
                  0);
    }
}

// The programs that the summary utilities start by a bare name, sort and,
// for a summary utility itself started by its bare name, the reformat
// utility, are looked for in PATH's absolute entries alone. An empty or
// relative entry stands for the current directory or one below it, where
// anyone who may write there can put a program of the same name: run from
// such a directory, jwsumapi never starts it, finds the real ones after
// it, and one found in no absolute entry is reported as a missing one is.
TEST_F(SharedDirectoryTest, NoProgramIsTakenFromTheCurrentDirectory) {
    const std::string directory = CaseDirectory("current", 0755);
    ASSERT_EQ(mkdir((directory + "/sub").c_str(), 0755), 0);
    for (const char* planted : {"sort", "jwtrcfmt64", "sub/sort", "sub/jwtrcfmt64"}) {
        // A mark made with the shell's own means alone, whatever PATH holds.
        sumtest::WriteScript(directory + "/" + planted, ": > '" + directory + "/ran'\necho planted\n");
    }
    const std::string bin = dir_.File("bin");
    jwtest::WorkingDirectory inDirectory(directory);
    jwtest::EnvGuard path({"PATH"});
    struct Case {
        std::string Path;
        const char* Trace;
        int Status;
    };
    const Case cases[] = {
        {":" + bin + ":/usr/bin:/bin", "full.txt", 0},
        {"sub:.:" + bin + ":/usr/bin:/bin", "full.txt", 0},
        // Nothing else to search: sort is missing.
        {":sub:.", "api.txt", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        jwtest::EnvGuard::Set("PATH", c.Path.c_str());
        // Its main runs in this process, started by its bare name as a shell
        // starts it from PATH.
        sumtest::RunResult result = sumtest::RunMain(SummaryApiMain, {"jwsumapi", c.Trace, "-o", "report.txt"});
        EXPECT_EQ(result.Status, c.Status) << result.Output;
        EXPECT_FALSE(jwtest::FileExists(directory + "/ran")) << result.Output;
        EXPECT_FALSE(jwtest::Contains(result.Output, "planted")) << result.Output;
        if (c.Status == 0) {
            EXPECT_EQ(sumtest::LinesStartingWith(ReadFile(directory + "/report.txt"), "   1        1 [").size(), 1u);
        } else {
            EXPECT_TRUE(jwtest::Contains(result.Output,
                                         FileError("report.txt", "sort", "ENOENT - No such file or directory (2)")))
                << result.Output;
        }
        std::remove((directory + "/report.txt").c_str());
    }
}

}  // namespace
