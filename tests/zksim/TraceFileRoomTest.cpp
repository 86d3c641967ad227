// Both exits in a process that starts many connections (API exit), or
// channels of one name (channel exit), one after the other on one thread,
// as a long-lived application or channel process does. Read in the order
// of their numbers, the trace files hold each connection's or channel's
// records as one run of sequence numbers from 1, in at most two files;
// no file grows past MaxFileSize by more than one call and its closing
// lines; and a compression command that moves each file away is never
// handed one name twice, nor loses a call, also while connections of one
// name run at once on threads of their own.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ExitInDirectory.h"
#include "QueueConnection.h"
#include "chlhost.h"
#include "jwtest.h"
#include "zksim.h"

namespace {

using jwtest::TempDir;

// The smallest MaxFileSize, and what a file may hold past it: the call
// whose first record starts below it (its before and its after record)
// and the closing lines (call summary and notices).
constexpr std::size_t MaxFileSize = 1000000;
constexpr std::size_t Slack = 32 * 1024;

// The API exit's connections name their files with these ids.
const std::string ApiBase = "jw_QM1_sampleapp_4711_12_";

// Message data of the length with no two neighbouring dump rows alike.
std::string Payload(std::size_t length) {
    std::string data(length, ' ');
    for (std::size_t i = 0; i < length; ++i) {
        data[i] = static_cast<char>('!' + i % 89);
    }
    return data;
}

// The connections, one after the other on this thread: each connects,
// opens a queue, makes its puts of the data, closes it and disconnects.
void RunConnections(const zksim::ExitLibrary& exit, int connections, int puts, std::size_t dataLength) {
    zksim::Identity identity;
    identity.ProcessId = 4711;
    identity.ThreadId = 12;
    const std::string data = Payload(dataLength);
    for (int connection = 0; connection < connections; ++connection) {
        zksim::Connection c(exit, identity);
        jwtest::StartAndOpenQueue(c);
        for (int put = 0; put < puts; ++put) {
            jwtest::PutText(c, data);
        }
        jwtest::CloseQueueAndEnd(c);
    }
}

// A trace file: its number and its text.
struct TraceFile {
    int Number;
    std::string Name;
    std::string Text;
};

// The files of the directories whose names begin with base and go on with
// a number, in the order of their numbers.
std::vector<TraceFile> TraceFiles(const std::vector<std::string>& directories, const std::string& base) {
    std::vector<TraceFile> files;
    for (const std::string& directory : directories) {
        for (const std::string& name : jwtest::ListDir(directory)) {
            if (name.rfind(base, 0) == 0) {
                files.push_back(
                    {std::atoi(name.c_str() + base.size()), name, jwtest::ReadFile(directory + "/" + name)});
            }
        }
    }
    std::sort(files.begin(), files.end(), [](const TraceFile& a, const TraceFile& b) { return a.Number < b.Number; });
    return files;
}

// Checks the files: each closed, within MaxFileSize and the slack, and
// their records, read in number order, as runs of sequence numbers 1, 2,
// 3 and on, one run for each connection or channel, each within at most
// two files. The runs' lengths.
std::vector<std::size_t> CheckRuns(const std::vector<TraceFile>& files, std::size_t runs) {
    const std::string seqLine = "|--- Seq # : ";
    struct Run {
        unsigned First = 0;
        unsigned Last = 0;
        std::set<int> Files;
    };
    std::vector<Run> found;
    for (const TraceFile& file : files) {
        SCOPED_TRACE(file.Name);
        EXPECT_TRUE(jwtest::EndsWith(file.Name, ".txt"));
        EXPECT_LE(file.Text.size(), MaxFileSize + Slack);
        for (const std::string& line : jwtest::SplitLines(file.Text)) {
            if (line.rfind(seqLine, 0) != 0) {
                continue;
            }
            const unsigned seq = static_cast<unsigned>(std::strtoul(line.c_str() + seqLine.size(), nullptr, 10));
            if (found.empty() || seq != found.back().Last + 1) {
                found.push_back(Run{seq, seq, {}});
            }
            found.back().Last = seq;
            found.back().Files.insert(file.Number);
        }
    }
    EXPECT_EQ(found.size(), runs) << "runs of sequence numbers";
    std::vector<std::size_t> lengths;
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        EXPECT_EQ(found[i].First, 1u) << "a run that does not begin at 1";
        EXPECT_LE(found[i].Files.size(), 2u);
        lengths.push_back(found[i].Last);
    }
    return lengths;
}

std::string Parameters(const std::string& more) {
    return "ShowZkVersion = no\nMaxFileSize = " + std::to_string(MaxFileSize) + "\n" + more;
}

// Many connections of 300 KB or so, three to a file: each later one
// starts while full files of the earlier ones are closed under the name.
TEST(TraceFileRoom, ManyConnectionsKeepTheirRecordsInAscendingFilesWithinTheSize) {
    constexpr int Connections = 12;
    constexpr int Puts = 20;
    TempDir dir;
    zksim::ExitLibrary exit;
    ASSERT_TRUE(
        jwtest::LoadExitInDirectory(&exit, "/exits/" JW_TEST_API_VARIANT "/libjwapitrc.so", dir, Parameters("")));
    RunConnections(exit, Connections, Puts, 2500);
    const std::vector<TraceFile> files = TraceFiles({dir.Path()}, ApiBase);
    EXPECT_GE(files.size(), 3u) << "too few files were filled";
    const std::vector<std::size_t> lengths = CheckRuns(files, Connections);
    EXPECT_EQ(std::set<std::size_t>(lengths.begin(), lengths.end()).size(), 1u) << "a call is missing";
    EXPECT_FALSE(jwtest::FileExists(dir.File("jw_apiexit_error_4711_12.txt")));
}

// Channels of one name on one thread, each a new trace area: sender
// channels of some 300 KB, each followed by a security channel.
TEST(TraceFileRoom, ChannelsOfOneNameKeepTheirRecordsInAscendingFilesWithinTheSize) {
    constexpr int Pairs = 8;
    TempDir dir;
    zksim::ExitLibrary exit;
    ASSERT_TRUE(
        jwtest::LoadExitInDirectory(&exit, "/exits/chl_" JW_TEST_CHL_VARIANT "/libjwchltrc.so", dir, Parameters("")));
    zkchl::RunOptions options;
    options.ChannelName = "SAME";
    options.Messages = 120;
    for (int pair = 0; pair < Pairs; ++pair) {
        for (const char* scenario : {"sender", "security"}) {
            options.Scenario = scenario;
            std::string report;
            EXPECT_EQ(zkchl::RunChannels(exit, options, &report), 0) << report;
        }
    }
    const bool singleThread = jwtest::IsSingleThreadVariant(JW_TEST_CHL_VARIANT);
    const std::string base = "jw_QM1_channel_SENDER_SAME_" + std::to_string(getpid()) + "_" +
                             std::to_string(singleThread ? 1 : static_cast<long>(syscall(SYS_gettid))) + "_";
    const std::vector<TraceFile> files = TraceFiles({dir.Path()}, base);
    EXPECT_GE(files.size(), 3u) << "too few files were filled";
    CheckRuns(files, 2 * Pairs);
}

// The API exit loaded with a compression command that moves each file it
// is given (of the threshold's size or more) into the archive and notes its
// name in the archive's "handed.log".
::testing::AssertionResult LoadExitWithAMovingCommand(zksim::ExitLibrary* exit, const TempDir& dir,
                                                      const TempDir& archive, int threshold) {
    return jwtest::LoadExitInDirectory(
        exit, "/exits/" JW_TEST_API_VARIANT "/libjwapitrc.so", dir,
        Parameters("CompressFileSizeThreshold = " + std::to_string(threshold) +
                   "\nCompressCommand = echo $ >> " + archive.File("handed.log") + "; mv $ " + archive.Path() + "/\n"));
}

// The names handed to the moving command, once every command has run (each
// runs detached: this waits until none is left to move).
std::vector<std::string> HandedNames(const TempDir& dir, const TempDir& archive) {
    for (int wait = 0; wait < 1000; ++wait) {
        const std::vector<std::string> names = jwtest::ListDir(dir.Path());
        if (std::none_of(names.begin(), names.end(),
                         [](const std::string& name) { return jwtest::EndsWith(name, ".txt.txt"); })) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return jwtest::SplitLines(jwtest::ReadFile(archive.File("handed.log")));
}

// A compression command that moves each file it is given into an archive
// and notes its name: every connection's file is handed to it, under a
// name of its own, and every call is found once.
TEST(TraceFileRoom, ACommandThatMovesEachFileAwayIsNeverHandedANameTwice) {
    constexpr int Connections = 6;
    TempDir dir;
    TempDir archive;
    zksim::ExitLibrary exit;
    ASSERT_TRUE(LoadExitWithAMovingCommand(&exit, dir, archive, 100000));
    RunConnections(exit, Connections, 10, 2500);
    const std::vector<std::string> handed = HandedNames(dir, archive);
    EXPECT_EQ(handed.size(), static_cast<std::size_t>(Connections));
    EXPECT_EQ(std::set<std::string>(handed.begin(), handed.end()).size(), handed.size()) << "a name handed twice";
    const std::vector<std::size_t> lengths = CheckRuns(TraceFiles({dir.Path(), archive.Path()}, ApiBase), Connections);
    EXPECT_EQ(std::set<std::size_t>(lengths.begin(), lengths.end()).size(), 1u) << "a call is missing";
}

// Connections of one name at once: threads that each make connections
// with the same context ids, one after the other, with the moving command
// handed every file. Each closing connection hands its file to the command
// while the others name theirs and continue closed files. In every run no
// name is handed twice and every call is found once: each connection's
// records are numbered 1 to the same last number, so each sequence number
// stands once for each connection, in whatever files they went to.
// Left out under a user-mode emulator: it looks up each absolute file name
// under its own lock, which a forked child inherits held when another
// thread was naming a file at the fork, so the command's process hangs at
// its first file name (it never does on a real system, where the kernel
// resolves names).
TEST(TraceFileRoom, ConnectionsOfOneNameAtOnceWithACommandThatMovesFilesHandNoNameTwiceAndLoseNoCall) {
    if (jwtest::UnderEmulator()) {
        GTEST_SKIP() << "the emulator can hang a child forked while another thread names a file";
    }
    constexpr int Runs = 6;
    constexpr int Threads = 4;
    constexpr int ConnectionsPerThread = 4;
    const std::string seqLine = "|--- Seq # : ";
    for (int run = 1; run <= Runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TempDir dir;
        TempDir archive;
        zksim::ExitLibrary exit;
        ASSERT_TRUE(LoadExitWithAMovingCommand(&exit, dir, archive, 100000));
        std::vector<std::thread> threads;
        for (int thread = 0; thread < Threads; ++thread) {
            threads.emplace_back([&exit] { RunConnections(exit, ConnectionsPerThread, 4, 2500); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        const std::vector<std::string> handed = HandedNames(dir, archive);
        EXPECT_EQ(std::set<std::string>(handed.begin(), handed.end()).size(), handed.size()) << "a name handed twice";
        std::map<unsigned, int> found;
        for (const TraceFile& file : TraceFiles({dir.Path(), archive.Path()}, ApiBase)) {
            for (const std::string& line : jwtest::SplitLines(file.Text)) {
                if (line.rfind(seqLine, 0) == 0) {
                    ++found[static_cast<unsigned>(std::strtoul(line.c_str() + seqLine.size(), nullptr, 10))];
                }
            }
        }
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.begin()->first, 1u);
        EXPECT_EQ(found.rbegin()->first, found.size()) << "a sequence number missing in every connection";
        for (const auto& [seq, count] : found) {
            EXPECT_EQ(count, Threads * ConnectionsPerThread) << "sequence number " << seq;
        }
    }
}

}  // namespace
