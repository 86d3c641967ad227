// Starting the compression command in an application that forks or reaps
// children of its own: a child that another thread forks never holds up
// the call, and where the application is the reaper of its orphans the
// commands' processes are reaped by their ids, and nothing else.
//
// This program has pipe and pipe2 of its own: once armed, each pipe that
// the test's process makes is followed at once by the fork of a child that
// lives on for seconds without an exec, as a pool of another thread's
// workers would be forked; made in any other process (the start's own
// children), a pipe is only a pipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <linux/capability.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "aextCommon.h"
#include "aextMiscString.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"
#include "jwtest.h"

namespace {

constexpr unsigned ForkedChildSeconds = 6;
constexpr int MaxForkedChildren = 16;

std::atomic<pid_t> forkingProcess{0};
std::atomic<int> forkedCount{0};
std::atomic<pid_t> forkedChildren[MaxForkedChildren];

void ForkLongLivedChild() {
    const int index = forkedCount.fetch_add(1);
    const pid_t child = fork();
    if (child == 0) {
        sleep(ForkedChildSeconds);
        _exit(0);
    }
    if (index < MaxForkedChildren) {
        forkedChildren[index].store(child);
    }
}

}  // namespace

extern "C" int pipe2(int fds[2], int flags) noexcept {
    const int result = static_cast<int>(syscall(SYS_pipe2, fds, flags));
    if (result == 0 && forkingProcess.load() == getpid()) {
        ForkLongLivedChild();
    }
    return result;
}

extern "C" int pipe(int fds[2]) noexcept {
    return pipe2(fds, 0);
}

namespace {


// Arms the forking pipes for the life of the object; at its end the
// children forked meanwhile are ended and reaped by their ids.
class ForkingPipes {
public:
    ForkingPipes() { forkingProcess.store(getpid()); }
    ~ForkingPipes() {
        forkingProcess.store(0);
        const int count = std::min(forkedCount.exchange(0), MaxForkedChildren);
        for (int i = 0; i < count; ++i) {
            const pid_t child = forkedChildren[i].exchange(0);
            if (child > 0) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
            }
        }
    }
    ForkingPipes(const ForkingPipes&) = delete;
    ForkingPipes& operator=(const ForkingPipes&) = delete;
    static int Forked() { return forkedCount.load(); }
};

// This process as a child subreaper for the life of the object (where the
// system lets it be one).
class Subreaper {
public:
    Subreaper() : set_(prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0) {}
    ~Subreaper() {
        if (set_) {
            prctl(PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0);
        }
    }
    Subreaper(const Subreaper&) = delete;
    Subreaper& operator=(const Subreaper&) = delete;
    bool IsSet() const { return set_; }

private:
    bool set_;
};

constexpr const char* NoSubreaper =
    "this system does not make the process a child subreaper (qemu-user refuses PR_SET_CHILD_SUBREAPER)";

// A test area that hands every file it closes to the command.
CommonArea* NewCompressingArea(const std::string& directory, const std::string& command) {
    CommonArea* area = jwtest::NewTestArea(directory);
    area->ParmValue.CompressFileSizeThreshold = 1;
    CopyText(area->ParmValue.CompressCommand, sizeof area->ParmValue.CompressCommand, command.c_str());
    return area;
}

// Opens the area's next file and closes it, which starts the command on
// it; returns the path the command was given.
std::string OpenAndCloseIn(CommonArea* area) {
    area->TraceFileBytes = area->ParmValue.MaxFileSize + 1;
    EXPECT_EQ(SetDataToWriteBuffer(area, ""), 0);
    const std::string open = area->TraceFilePath;
    EXPECT_TRUE(jwtest::FileExists(open)) << open;
    CloseAndCompressFile(area, nullptr);
    return open.substr(0, open.size() - 2) + ".txt.txt";
}

class CommandStartTest : public ::testing::Test {
protected:
    void SetUp() override { area_ = NewCompressingArea(dir_.Path(), "echo ran > $.ran"); }
    void TearDown() override { jwtest::FreeTestArea(area_); }
    std::string OpenAndClose() { return OpenAndCloseIn(area_); }
    // Whether the command ran on the file.
    static bool Ran(const std::string& path) { return jwtest::WaitForFile(path + ".ran") == "ran\n"; }
    // Whether the command ran on every file, waiting for them together
    // (up to a minute, for a loaded machine).
    static bool AllRan(const std::vector<std::string>& paths) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (;;) {
            const bool all = std::all_of(paths.begin(), paths.end(), [](const std::string& path) {
                return jwtest::ReadFile(path + ".ran") == "ran\n";
            });
            if (all || std::chrono::steady_clock::now() > deadline) {
                return all;
            }
            usleep(20000);
        }
    }
    std::string ErrorFileText() const { return jwtest::ReadFile(dir_.File("jw_apiexit_error_1234_5.txt")); }

    jwtest::TempDir dir_;
    CommonArea* area_ = nullptr;
};

TEST_F(CommandStartTest, AChildThatTheApplicationForksMeanwhileDoesNotHoldUpTheClose) {
    ForkingPipes pipes;
    // The harness itself: a pipe of this process forks a child.
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    close(fds[0]);
    close(fds[1]);
    ASSERT_EQ(ForkingPipes::Forked(), 1);
    for (int i = 0; i < 2; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const std::string path = OpenAndClose();
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(ForkedChildSeconds / 2))
            << "the close waited for a child that the application forked";
        EXPECT_TRUE(Ran(path)) << path;
    }
    EXPECT_EQ(ErrorFileText(), "");
}

// A process that holds capabilities as an ordinary user, as a service
// given one to bind a low port does (here cap_setuid, the power to become
// root), starts the command with none: its ambient, inheritable, permitted
// and effective sets are empty, so it never has more power than the
// process's user. The process is a child of the test that keeps root's
// capabilities as it takes the user's ids and then holds cap_setuid alone
// in all four sets; the command writes the capability lines of its own
// status beside the file.
TEST_F(CommandStartTest, TheCommandStartsWithNoCapabilityOfTheProcess) {
    if (!jwtest::CanGiveFilesAway()) {
        GTEST_SKIP() << "left out: only the superuser can give a process capabilities";
    }
    constexpr uid_t UserId = 4242;
    constexpr int NoAmbientCapabilities = 3;
    jwtest::FreeTestArea(area_);
    area_ = NewCompressingArea(dir_.Path(), "grep ^Cap /proc/self/status > $.caps");
    ASSERT_EQ(chown(dir_.Path().c_str(), UserId, UserId), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (prctl(PR_SET_KEEPCAPS, 1, 0, 0, 0) != 0 || setresgid(UserId, UserId, UserId) != 0 ||
            setresuid(UserId, UserId, UserId) != 0) {
            _exit(2);
        }
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
        sets[0].effective = sets[0].permitted = sets[0].inheritable = 1U << CAP_SETUID;
        if (syscall(SYS_capset, &header, sets) != 0 || prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, CAP_SETUID, 0, 0) != 0) {
            _exit(NoAmbientCapabilities);
        }
        OpenAndClose();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    const int status = jwtest::WaitForChild(child);
    if (status == NoAmbientCapabilities) {
        GTEST_SKIP() << "left out: this system gives a process no ambient capabilities";
    }
    ASSERT_EQ(status, 0);
    std::vector<std::string> sets;
    for (const std::string& line :
         jwtest::SplitLines(jwtest::WaitForFile(dir_.File("jw_QM1_testprog_1234_5_001.txt.txt.caps")))) {
        if (line.rfind("CapBnd:", 0) != 0) {
            sets.push_back(line);
        }
    }
    EXPECT_EQ(sets, (std::vector<std::string>{"CapInh:\t0000000000000000", "CapPrm:\t0000000000000000",
                                              "CapEff:\t0000000000000000", "CapAmb:\t0000000000000000"}));
    EXPECT_EQ(ErrorFileText(), "");
}

// Each start reaps the commands' processes that have ended since; the one
// the last start left is reaped by the next reaping (a disconnect's). Each
// command runs on until the test lets it end, so that none has ended by
// the time its start looks at it.
TEST_F(CommandStartTest, UnderASubreaperOnlyTheLastCommandIsLeftUntilTheNextReaping) {
    Subreaper subreaper;
    if (!subreaper.IsSet()) {
        GTEST_SKIP() << NoSubreaper;
    }
    CopyText(area_->ParmValue.CompressCommand, sizeof area_->ParmValue.CompressCommand,
             "until [ -e $.go ]; do sleep 0.01; done; echo ran > $.ran");
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1));
        const std::string path = OpenAndClose();
        jwtest::WriteFile(path + ".go", "");
        EXPECT_TRUE(Ran(path)) << path;
        EXPECT_EQ(jwtest::EndedChildProcesses().size(), 1u);
    }
    SysReapCommandProcesses();
    EXPECT_TRUE(jwtest::EndedChildProcesses().empty());
    EXPECT_EQ(ErrorFileText(), "");
}

// More commands than run at once in any ordinary use, started from several
// connections on threads of their own: each waits at a gate that the test
// holds shut until every one has started, so that none has ended by the
// time its start looks at it. Once all have run, one more start reaps
// them all and leaves at most its own command. A child of the application
// that ended meanwhile stays the application's to reap.
TEST_F(CommandStartTest, UnderASubreaperEveryCommandIsReapedHoweverManyRanAtOnce) {
    constexpr int Connections = 4;
    constexpr int StartsPerConnection = 30;
    Subreaper subreaper;
    if (!subreaper.IsSet()) {
        GTEST_SKIP() << NoSubreaper;
    }
    const std::string gate = dir_.File("gate");
    const int gateFd = open(gate.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(gateFd, 0);
    ASSERT_EQ(flock(gateFd, LOCK_EX), 0);
    const std::string command = "flock -s '" + gate + "' true; echo ran > $.ran";
    const pid_t own = fork();
    if (own == 0) {
        _exit(7);
    }
    ASSERT_GT(own, 0);

    std::vector<jwtest::TempDir> dirs(Connections);
    std::vector<std::vector<std::string>> paths(Connections);
    std::vector<std::thread> connections;
    for (int c = 0; c < Connections; ++c) {
        connections.emplace_back([&, c] {
            CommonArea* area = NewCompressingArea(dirs[c].Path(), command);
            for (int i = 0; i < StartsPerConnection; ++i) {
                paths[c].push_back(OpenAndCloseIn(area));
            }
            jwtest::FreeTestArea(area);
        });
    }
    for (std::thread& connection : connections) {
        connection.join();
    }
    const auto waiting = jwtest::ChildProcesses();
    const auto running = std::count_if(waiting.begin(), waiting.end(),
                                       [](const jwtest::ChildProcess& child) { return child.State != 'Z'; });
    EXPECT_EQ(running, Connections * StartsPerConnection) << "the commands did not all run at once";
    close(gateFd);
    for (int c = 0; c < Connections; ++c) {
        EXPECT_TRUE(AllRan(paths[c]));
        EXPECT_EQ(jwtest::ReadFile(dirs[c].File("jw_apiexit_error_1234_5.txt")), "");
    }

    // Every command's process has ended (and the application's child).
    EXPECT_EQ(jwtest::EndedChildProcesses().size(), Connections * StartsPerConnection + 1u);

    OpenAndClose();
    const auto ended = jwtest::EndedChildProcesses();
    EXPECT_LE(ended.size(), 2u) << "commands left unreaped";
    EXPECT_TRUE(std::any_of(ended.begin(), ended.end(), [&](const jwtest::ChildProcess& child) {
        return child.Id == own;
    })) << "the application's own child was taken";
    int status = 0;
    EXPECT_EQ(waitpid(own, &status, 0), own);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
    SysReapCommandProcesses();
    EXPECT_TRUE(jwtest::EndedChildProcesses().empty());
    EXPECT_EQ(ErrorFileText(), "");
}

// The application's own children, each ending with a status of its own
// a few milliseconds after its fork, and what the application got of them
// when it reaped them: by their ids, or each child as it ends (which also
// reaps the start's first children and, as a subreaper, the commands'
// processes).
class OwnChildren {
public:
    explicit OwnChildren(bool anyChild) : anyChild_(anyChild) {}
    // Forks the next child; reaped by its id at once when waitForIt.
    void Fork(bool waitForIt) {
        const int code = 1 + static_cast<int>(Count());
        const pid_t child = fork();
        if (child == 0) {
            usleep(static_cast<useconds_t>(1000 * (code % 5)));
            _exit(code);
        }
        ASSERT_GT(child, 0);
        {
            std::lock_guard<std::mutex> hold(lock_);
            forked_[child] = code;
        }
        if (waitForIt) {
            Reap(child, 0);
        }
    }
    // Reaps every child forked so far, by its ids or as each ends (giving
    // up after 10 seconds, when the exit has taken one).
    void ReapAll() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!AllReaped() && std::chrono::steady_clock::now() < deadline) {
            bool reaped = false;
            if (!anyChild_) {
                for (const pid_t child : Unreaped()) {
                    reaped = Reap(child, 0) || reaped;
                }
            } else {
                reaped = Reap(-1, WNOHANG);
            }
            if (!reaped) {
                usleep(2000);
            }
        }
    }
    // Reaps children as they end until Stop.
    void ReapAsTheyEnd() {
        while (!stop_.load()) {
            if (!Reap(-1, WNOHANG)) {
                usleep(500);
            }
        }
    }
    void Stop() { stop_.store(true); }
    void ExpectEveryStatus() {
        std::lock_guard<std::mutex> hold(lock_);
        for (const auto& [child, code] : forked_) {
            ASSERT_EQ(reaped_.count(child), 1u) << "the status of child " << child << " was lost";
            EXPECT_EQ(reaped_[child], code) << child;
        }
    }

private:
    std::size_t Count() {
        std::lock_guard<std::mutex> hold(lock_);
        return forked_.size();
    }
    std::vector<pid_t> Unreaped() {
        std::lock_guard<std::mutex> hold(lock_);
        std::vector<pid_t> left;
        for (const auto& forked : forked_) {
            if (reaped_.count(forked.first) == 0) {
                left.push_back(forked.first);
            }
        }
        return left;
    }
    bool AllReaped() { return Unreaped().empty(); }
    // Whether a child was reaped.
    bool Reap(pid_t which, int options) {
        int status = 0;
        const pid_t child = waitpid(which, &status, options);
        if (child <= 0) {
            return false;
        }
        std::lock_guard<std::mutex> hold(lock_);
        reaped_[child] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }

    const bool anyChild_;
    std::mutex lock_;
    std::map<pid_t, int> forked_;  // id: the status it ends with
    std::map<pid_t, int> reaped_;  // id: the status the application got
    std::atomic<bool> stop_{false};
};

// The application forks children of its own and reaps them while the
// commands start. The exit takes no child's status from it, and no start
// is reported as failed. Where the process cannot be a subreaper, the
// application is a plain one.
//
// Natively the application forks and reaps on threads of its own, during
// the starts. A user-mode emulator may hang a child forked while another
// thread of the process is having its code translated (the child waits
// for a lock of the emulator's own allocator), so there the application
// forks its children on the test's thread just before each start, and
// reaps them after it: they end during the start all the same.
TEST_F(CommandStartTest, AnApplicationThatReapsItsOwnChildrenGetsEveryStatusAndNoFalseFailure) {
    constexpr int Starts = 8;
    constexpr int ChildrenPerStart = 5;
    Subreaper subreaper;
    const bool threads = !jwtest::UnderEmulator();
    for (const bool anyChild : {false, true}) {
        SCOPED_TRACE(anyChild ? "waiting for any child" : "waiting by id");
        OwnChildren children(anyChild);
        std::thread application;
        std::thread reaper;
        if (threads) {
            application = std::thread([&] {
                for (int i = 0; i < Starts * ChildrenPerStart; ++i) {
                    children.Fork(!anyChild);
                }
            });
            if (anyChild) {
                reaper = std::thread([&] { children.ReapAsTheyEnd(); });
            }
        }
        std::vector<std::string> paths;
        for (int i = 0; i < Starts; ++i) {
            for (int child = 0; !threads && child < ChildrenPerStart; ++child) {
                children.Fork(false);
            }
            paths.push_back(OpenAndClose());
            if (!threads) {
                children.ReapAll();
            }
        }
        if (application.joinable()) {
            application.join();
        }
        for (const std::string& path : paths) {
            EXPECT_TRUE(Ran(path)) << path;
        }
        children.ReapAll();
        children.Stop();
        if (reaper.joinable()) {
            reaper.join();
        }
        children.ExpectEveryStatus();
        EXPECT_EQ(ErrorFileText(), "");
        jwtest::EndedChildProcesses();
        SysReapCommandProcesses();
    }
}

}  // namespace
