/*
 * Produces the expected texts that the summary-utility tests compare against, and runs a program's
 * main under controlled conditions. Text helpers build fixed-column profile, parsed and report
 * lines. WriteScript underlies both reformat-utility installers. RunMainApart captures output
 * inside the test process. The file-size-limited and small-file-system runs share RunMainInChild,
 * which forks, runs a prepare hook, the main and a finish hook in the child, and reads the child's
 * merged output from a pipe. ExitTracer loads the API exit into zksim with its own temporary
 * directory as exit data, so the trace files there can be listed afterwards.
 */
#include "SummaryTestSupport.h"

#include <cctype>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "aextTraceFileIo.h"

namespace sumtest {

// Text longer than 1023 characters is cut short: vsnprintf never writes past the 1024-byte buffer
// and always ends it with a NUL.
std::string Format(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Cuts the first 48 hex digits into six groups of eight joined by single blanks. Example:
// "0011223344556677..." gives "00112233 44556677 ...". hex needs at least 40 characters, or substr
// throws. The character image appended is the same whatever hex holds.
std::string IdentifierValue(const std::string& hex) {
    std::string value;
    for (std::size_t i = 0; i < 48; i += 8) {
        value += (i == 0 ? "" : " ") + hex.substr(i, 8);
    }
    return value + "  [ZKM QM1        ........]";
}

std::string BuiltProgram(const std::string& name) {
    return jwtest::BinaryDir() + "/bin/" + name;
}

// WriteFile creates the copy with default permissions, so mode 0755 is set afterwards to make it
// runnable. A failing chmod is only a non-fatal expectation naming the copy, and the path is still
// returned.
std::string CopyProgram(const std::string& directory, const std::string& name) {
    const std::string copy = directory + "/" + name;
    jwtest::WriteFile(copy, jwtest::ReadFile(BuiltProgram(name)));
    EXPECT_EQ(chmod(copy.c_str(), 0755), 0) << copy;
    return copy;
}

// Prepends the /bin/sh interpreter line, so body must not carry its own, and gives the file mode
// 0755 so it can be started by its path.
void WriteScript(const std::string& path, const std::string& body) {
    jwtest::WriteFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
}

// The script exits 2 unless it gets exactly four arguments with -o second and -q fourth. For "in
// -o out -q" it copies in.reformatted to out and then exits with the number in in.status if that
// file exists. The default width gives the name jwtrcfmt64.
void InstallReformatStandIn(const std::string& directory, const std::string& width) {
    WriteScript(directory + "/jwtrcfmt" + width,
                "[ $# -eq 4 ] && [ \"$2\" = -o ] && [ \"$4\" = -q ] || exit 2\n"
                "echo \"reformatting $1\"\n"
                "cat \"$1.reformatted\" > \"$3\"\n"
                "[ ! -f \"$1.status\" ] || exit \"$(cat \"$1.status\")\"\n");
}

void InstallReformatUtility(const std::string& directory) {
    // Pointer size in bits: 8-byte pointers give "64", so the script is named jwtrcfmt64.
    const std::string width = std::to_string(sizeof(void*) * 8);
    // An unset emulator becomes an empty string, leaving a plain exec of the built program. The
    // program path sits in single quotes, so it must not contain one.
    const char* emulator = std::getenv("JW_TEST_EMULATOR");
    WriteScript(directory + "/jwtrcfmt" + width, "exec " + std::string(emulator != nullptr ? emulator : "") + " '" +
                                                     BuiltProgram("jwtrcfmt" + width) + "' \"$@\"\n");
}

// Both streams are flushed before capturing starts, so text buffered earlier does not land in the
// capture. They are flushed again after main, so everything main printed reaches the captures
// before they are read. Standard output is collected first, then standard error.
SeparateRunResult RunMainApart(int (*main)(int, char**), const std::vector<std::string>& arguments) {
    jwtest::MainArguments argv(arguments);
    std::fflush(stdout);
    std::fflush(stderr);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = main(argv.Count(), argv.Values());
    std::fflush(stdout);
    std::fflush(stderr);
    std::string output = ::testing::internal::GetCapturedStdout();
    return {status, output, ::testing::internal::GetCapturedStderr()};
}

namespace {

// Runs the main in a child process with its standard output and error read
// back: prepare runs first in the child (false: the main is not run, the
// child ends with status 0), finish after the main; both may print.
RunResult RunMainInChild(int (*main)(int, char**), const std::vector<std::string>& arguments,
                         const std::function<bool()>& prepare, const std::function<void()>& finish) {
    jwtest::MainArguments argv(arguments);
    int fds[2];
    // Without a pipe, no child is started; the result is status -1 with empty output, plus a
    // non-fatal failure.
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return {-1, ""};
    }
    // The child inherits a copy of the stdio buffer, so parent text still buffered would otherwise
    // be printed twice.
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // Both descriptors point at the pipe, so standard output and error come back interleaved
        // in one string.
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        int status = 0;
        if (prepare()) {
            status = main(argv.Count(), argv.Values());
            finish();
        }
        std::fflush(stdout);
        // _exit skips atexit handlers and the flushing of inherited stdio state, so standard
        // output is flushed by hand first. Only the low 8 bits of the status survive: main
        // returning 257 yields 1.
        _exit(status & 0xFF);
    }
    // The parent closes its write end; otherwise read would never see end of file and the loop
    // below would block forever.
    close(fds[1]);
    RunResult result{-1, ""};
    char buffer[4096];
    ssize_t count;
    // Reads until end of file. That comes only once the child, and any process it started that
    // still holds the pipe, has closed it.
    while ((count = read(fds[0], buffer, sizeof buffer)) > 0) {
        result.Output.append(buffer, static_cast<std::size_t>(count));
    }
    close(fds[0]);
    int status = 0;
    // Status stays -1 when fork failed, when waiting failed, or when a signal ended the child.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.Status = WEXITSTATUS(status);
    }
    return result;
}

// Ends the output of a child run; what follows names what it left.
constexpr const char* LeftMark = "\n--- left in the directory:\n";

// In the child: a mount namespace of its own, its mounts kept from the
// parent's, and the file system on the directory. false when not allowed.
bool MountSmallFileSystem(const std::string& directory, long kilobytes) {
    // Example: 64 kilobytes gives "size=64k".
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    // Mounts under / are made private recursively before the tmpfs is mounted, so the new mount
    // does not propagate to the parent's namespace. The chain stops at the first failing step,
    // which is usually unshare without privilege.
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

}  // namespace

RunResult RunMainWithFileSizeLimit(int (*main)(int, char**), const std::vector<std::string>& arguments,
                                   long limit) {
    return RunMainInChild(
        main, arguments,
        [limit] {
            // A write past the limit then fails with EFBIG instead of
            // ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limits are the same, so neither the main nor the commands it runs can
            // raise the limit again. The limit is inherited across fork and exec. setrlimit
            // failing is not checked, and the main still runs.
            const rlimit bound{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            setrlimit(RLIMIT_FSIZE, &bound);
            return true;
        },
        [] {});
}

SmallFileSystemRun RunMainOnSmallFileSystem(int (*main)(int, char**), const std::vector<std::string>& arguments,
                                            const std::string& directory, long kilobytes) {
    // Entries are listed in the child, while the tmpfs is still mounted; the mount vanishes with
    // the child's namespace, and the parent sees only the directory beneath it.
    RunResult result = RunMainInChild(
        main, arguments, [&] { return MountSmallFileSystem(directory, kilobytes); },
        [&] {
            std::fputs(LeftMark, stdout);
            for (const std::string& name : jwtest::ListDir(directory)) {
                std::printf("%s\n", name.c_str());
            }
        });
    SmallFileSystemRun run{false, {-1, ""}, {}};
    // When mounting fails, prepare returns false and neither the main nor finish runs, so no mark
    // is printed and Mounted is false. rfind takes the last mark, so a copy of it printed earlier
    // by the main cannot split the output.
    const std::size_t left = result.Output.rfind(LeftMark);
    run.Mounted = left != std::string::npos;
    run.Result.Status = result.Status;
    // With no mark, left is npos and the whole output is kept.
    run.Result.Output = result.Output.substr(0, left);
    if (run.Mounted) {
        run.Left = jwtest::SplitLines(result.Output.substr(left + std::strlen(LeftMark)));
    }
    return run;
}

namespace {

// Each value follows a label padded to the same column; "Show perf only" is always no.
std::string ProfileOf(const std::string& product, const std::string& addressingMode, const std::string& summaryOnly,
                      const std::string& system) {
    return Lines({"|----------------------------------------------------------", "|Program information",
                  "|  Program name       : " + product, "|Program attributes",
                  "|  Addressing mode    : " + addressingMode, "|Operating environment",
                  "|  Operating system   : " + system, "|Process parameters", "|  Show summary only  : " + summaryOnly,
                  "|  Show perf only     : no", "|----------------------------------------------------------"});
}

}  // namespace

std::string Profile(const std::string& addressingMode, const std::string& summaryOnly, const std::string& system) {
    return ProfileOf("Corvane ZK API Exit (Fieldkit TZ4K)", addressingMode, summaryOnly, system);
}

std::string ChannelProfile(const std::string& addressingMode, const std::string& summaryOnly) {
    return ProfileOf("Corvane ZK Channel Exit (Fieldkit TZ4K)", addressingMode, summaryOnly, "Linux");
}

void WriteFullTraces(const std::string& directory) {
    jwtest::WriteFile(directory + "/full.txt", Profile("64-bit", "no"));
    jwtest::WriteFile(directory + "/full.txt.reformatted",
                      Lines({"-", "|--- Seq # : 1 ---------------------------------------",
                             "[2026/01/02 03:04:05.000001]", "<ZKINQ", "(BEFORE", "| ObjectName:APP.QUEUE", "-",
                             "[2026/01/02 03:04:05.000002]", "<ZKINQ", "(AFTER", "CompCode:0", "Reason:0",
                             "| API process time:    0.000010 second"}));
    jwtest::WriteFile(directory + "/chl.txt", ChannelProfile("64-bit", "no"));
    jwtest::WriteFile(directory + "/chl.txt.reformatted",
                      Lines({"-", "|--- Seq # : 1 ---------------------------------------",
                             "[2026/01/02 03:04:05.000100]", "<XMIT", "(CHANNEL_SEND_EXIT",
                             "DataLength        : 10 (=xA)"}));
}

// Names shorter than 25 characters are padded with blanks; longer ones are kept whole, pushing the
// colon right. Example: "Reason" gets 19 blanks, so the colon falls in column 28.
std::string Parsed(const std::string& name, const std::string& value) {
    std::string padded = name;
    if (padded.size() < 25) {
        padded.append(25 - padded.size(), ' ');
    }
    return "|> " + padded + ": " + value;
}

// The parameter file is written before Load, so it is already in place when the directory is
// handed to the exit as its data. The module path joins BinaryDir with the compile-time variant
// string. A load failure is a non-fatal expectation that prints zksim's error text.
ExitTracer::ExitTracer(const std::string& parameters) {
    jwtest::WriteFile(dir_.File("jw.def"), parameters);
    zksim::ExitStanza stanza;
    stanza.Name = "TraceExit";
    stanza.Function = "jwEntry";
    stanza.Module = jwtest::BinaryDir() + "/exits/" JW_TEST_API_VARIANT "/libjwapitrc.so";
    stanza.Data = dir_.Path();
    std::string error;
    EXPECT_TRUE(exit_.Load(stanza, &error)) << error;
}

// Only ThreadId is set on the identity; the rest keep zksim's defaults. Start is checked
// non-fatally. Ownership of the connection passes to the caller.
std::unique_ptr<zksim::Connection> ExitTracer::Connect(std::uint32_t threadId) {
    zksim::Identity identity;
    identity.ThreadId = threadId;
    auto connection = std::make_unique<zksim::Connection>(exit_, identity);
    EXPECT_EQ(connection->Start(), ZKXCC_OK);
    zksim::Bytes cno = zksim::MakeConnectOptions();
    connection->Conn(identity.QMgrName, &cno, true);
    return connection;
}

// Runs connect, open, close, disconnect and end in that order on one connection that the caller
// never receives.
void ExitTracer::OpenAndCloseQueue(std::uint32_t threadId) {
    auto connection = Connect(threadId);
    zksim::Bytes od = zksim::MakeObjectDesc("APP.QUEUE");
    connection->Open(od, 0x2011, 0x0101);
    connection->Close(0x0101, 0);
    connection->Disc();
    connection->End();
}

// Only names with the prefix "jw_QM1_" count, which leaves jw.def out. ListDir sorts the names, so
// the paths come back sorted.
std::vector<std::string> ExitTracer::TraceFiles() const {
    std::vector<std::string> files;
    for (const std::string& name : jwtest::ListDir(dir_.Path())) {
        if (name.rfind("jw_QM1_", 0) == 0) {
            files.push_back(dir_.File(name));
        }
    }
    return files;
}

std::map<std::string, std::string> VerbTableRows(const std::string& text, const std::string& title) {
    const std::vector<std::string> lines = jwtest::SplitLines(text);
    std::size_t start = lines.size();
    // The loop does not stop at the first match: the last line starting with title wins. With no
    // such line, start stays at the end and the map is empty.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(title, 0) == 0) {
            start = i + 1;
        }
    }
    std::map<std::string, std::string> rows;
    // Head lines have no name or a dashed one; the rule ends the table.
    for (std::size_t i = start; i < lines.size() && lines[i].rfind("|-", 0) != 0; ++i) {
        const std::string& line = lines[i];
        // The name runs from column 3 to the next blank, or to the end of the line. Example: "|
        // ZKOPEN      3 ..." gives "ZKOPEN"; a blank in column 3 gives an empty name, and that
        // line is skipped.
        const std::string name = line.size() > 3 ? line.substr(3, line.find(' ', 3) - 3) : "";
        if (line.rfind("|  ", 0) == 0 && !name.empty() && name[0] != '-' && name != "API") {
            // A later row with the same name overwrites an earlier one. Every line kept here
            // starts with '|', so find_last_not_of always finds a column to cut after.
            rows[name] = line.substr(0, line.find_last_not_of(' ') + 1);
        }
    }
    return rows;
}

// An empty prefix matches every line.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : jwtest::SplitLines(text)) {
        if (line.rfind(prefix, 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

std::string ReportLineOf(unsigned trace, const std::string& summaryLine) {
    // The sequence number widens the columns after it past 8 digits; the
    // Windows build's time stamp ends with its counter's digits.
    std::size_t stampEnd = summaryLine.find(']', summaryLine.find(" [")) + 1;
    while (stampEnd < summaryLine.size() && (std::isdigit(static_cast<unsigned char>(summaryLine[stampEnd])) != 0 ||
                                             summaryLine[stampEnd] == '.')) {
        ++stampEnd;
    }
    const std::size_t nameEnd = stampEnd + 2 + 11;
    std::istringstream values(summaryLine.substr(nameEnd));
    std::string compCode;
    std::string reason;
    std::string seconds;
    // The first three words after the name are taken as completion code, reason and seconds.
    values >> compCode >> reason >> seconds;
    // The process time is found again as text after the name, so that everything following it is
    // kept unchanged in rest.
    const std::size_t timeEnd = summaryLine.find(seconds, nameEnd) + seconds.size();
    std::string rest = summaryLine.substr(timeEnd);
    const std::string verb = summaryLine.substr(nameEnd - 11, 11);
    const std::size_t msgId = 2 + 48 + 1;
    // Only names starting "ZKGET " with a trailing blank, "ZKPUT" or "ZKCB_FU" count as message
    // calls.
    const bool message = verb.rfind("ZKGET ", 0) == 0 || verb.rfind("ZKPUT", 0) == 0 || verb.rfind("ZKCB_FU", 0) == 0;
    // The MsgId is replaced only when completion code is not 2, rest is long enough, and the 48
    // columns starting 51 into rest are all '0'; "(null)" is then left-justified in those 48
    // columns.
    if (message && compCode != "2" && rest.size() >= msgId + 48 && rest.compare(msgId, 48, std::string(48, '0')) == 0) {
        rest.replace(msgId, 48, Format("%-48s", "(null)"));
    }
    // Example: trace 7, code 0, reason 0, time 0.000010 give "   7 " + line up to the name + "  0
    // 0     0.000010" + rest.
    return Format("%4u ", trace) + summaryLine.substr(0, nameEnd) +
           Format(" %2s %6s %12s", compCode.c_str(), reason.c_str(), seconds.c_str()) + rest;
}

}  // namespace sumtest
