// Both exits on application threads of every cancellation type and state,
// with a cancellation asked while the exit runs or not: the process always
// goes on. A thread cancelled inside an exit ends as the exit returns
// (asynchronous type) or at its own next cancellation point (deferred);
// every thread that gets its call back has its own state and type; the
// record that the exit was writing is whole and every trace reads with the
// reformat utility. The one exception: the signal of a cancellation that
// reaches the thread while the exit is inside one of the C library's own
// cancellation points ends the thread there, whatever the exit's hold; the
// exit lets that unwinding pass, so that the thread ends alone, its record
// cut, and every trace still reads.
//
// A program of its own, as it puts its own write in front of the C
// library's. Armed by the test, that write asks for the calling thread's
// cancellation, so that it is asked from inside the exit as it writes a
// record; or it sends the signal by which another thread's pthread_cancel
// ends a thread that it found enabled and asynchronous, as such a signal
// sent just before the exit held the cancellation off arrives while the
// exit runs: either at once, or while the write waits in a cancellation
// point of the C library, as the exit's own open or write of a file can.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <pthread.h>
#include <regex>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "ExitInDirectory.h"
#include "chlhost.h"
#include "jwtest.h"
#include "zksim.h"

namespace {

enum class Ask {
    None,
    Cancel,  // pthread_cancel of the thread itself
    Signal,  // the signal of another thread's pthread_cancel, arriving late
    SignalInLibraryCall,  // that signal, arriving inside a cancellation point of the C library
};

// Set on a thread for the call during which its next write asks for its
// cancellation; cleared by that write, which counts it.
thread_local Ask askAtNextWrite = Ask::None;
thread_local int* askedCount = nullptr;

// The C library's cancellation signal: the first real-time signal, which
// it keeps for itself and sets up at the process's first pthread_cancel.
constexpr int CancellationSignal = __SIGRTMIN;

// AddressSanitizer clears the marks around the stack's objects when a C++
// exception is thrown, but not for the unwind of a cancelled thread: the
// frames that unwind leaves behind keep their marks, and the destructors
// that it runs would be reported for writing over them. So they are
// cleared as the cancellation is asked (in a build with the sanitizer).
void ClearStackMarks() {
#if defined(__SANITIZE_ADDRESS__)
    __asan_handle_no_return();
#endif
}

void SendCancellationSignal() {
    syscall(SYS_tgkill, getpid(), syscall(SYS_gettid), CancellationSignal);
}

// Sends the thread the cancellation signal while it waits in sigsuspend,
// one of the C library's cancellation points: the signal is blocked with
// the system call itself (the C library's functions leave its own signal
// out of every mask they set), sent, and let in by sigsuspend as it waits.
// The C library's handler then ends the thread from inside sigsuspend.
// Should it not, the thread's signal mask is put back and the write goes
// on.
void SendCancellationSignalInLibraryCall() {
    constexpr std::size_t Bits = 8 * sizeof(unsigned long);
    sigset_t cancellation{};
    cancellation.__val[(CancellationSignal - 1) / Bits] |= 1UL << ((CancellationSignal - 1) % Bits);
    sigset_t own{};
    constexpr long KernelSetSize = _NSIG / 8;
    syscall(SYS_rt_sigprocmask, SIG_BLOCK, &cancellation, &own, KernelSetSize);
    SendCancellationSignal();
    sigsuspend(&own);
    syscall(SYS_rt_sigprocmask, SIG_SETMASK, &own, nullptr, KernelSetSize);
}

}  // namespace

// Set on a thread for the call during which its next close of a
// descriptor ends it: the descriptor is closed, the file given takes its
// number (as a file that another thread opens in that instant would), and
// the cancellation signal then arrives as the close returns, as it can
// while the thread is inside the C library's close. The number taken is
// noted.
thread_local int fileTakingClosedNumber = -1;
int closedNumberTaken = -1;

// Every close of this process, the exits' included, comes here first.
extern "C" int close(int fd) {
    const int taking = fileTakingClosedNumber;
    fileTakingClosedNumber = -1;
    const int closed = static_cast<int>(syscall(SYS_close, fd));
    if (taking >= 0) {
        ClearStackMarks();
        ++*askedCount;
        closedNumberTaken = dup2(taking, fd);
        SendCancellationSignalInLibraryCall();
    }
    return closed;
}

// Every write of this process, the exits' included, comes here first.
extern "C" ssize_t write(int fd, const void* data, size_t length) {
    const Ask ask = askAtNextWrite;
    askAtNextWrite = Ask::None;
    if (ask != Ask::None) {
        ClearStackMarks();
        ++*askedCount;
    }
    if (ask == Ask::Cancel) {
        pthread_cancel(pthread_self());
    } else if (ask == Ask::Signal) {
        SendCancellationSignal();
    } else if (ask == Ask::SignalInLibraryCall) {
        SendCancellationSignalInLibraryCall();
    }
    return syscall(SYS_write, fd, data, length);
}

namespace {

struct Row {
    const char* Name;
    int Type;   // PTHREAD_CANCEL_DEFERRED or PTHREAD_CANCEL_ASYNCHRONOUS
    int State;  // PTHREAD_CANCEL_ENABLE or PTHREAD_CANCEL_DISABLE
    Ask Asked;  // how the cancellation is asked inside the exit
};

constexpr Row Rows[] = {
    {"deferred, enabled, asked", PTHREAD_CANCEL_DEFERRED, PTHREAD_CANCEL_ENABLE, Ask::Cancel},
    {"deferred, enabled", PTHREAD_CANCEL_DEFERRED, PTHREAD_CANCEL_ENABLE, Ask::None},
    {"deferred, enabled, signal inside a call of the C library", PTHREAD_CANCEL_DEFERRED, PTHREAD_CANCEL_ENABLE,
     Ask::SignalInLibraryCall},
    {"deferred, disabled, asked", PTHREAD_CANCEL_DEFERRED, PTHREAD_CANCEL_DISABLE, Ask::Cancel},
    {"deferred, disabled", PTHREAD_CANCEL_DEFERRED, PTHREAD_CANCEL_DISABLE, Ask::None},
    {"asynchronous, enabled, asked", PTHREAD_CANCEL_ASYNCHRONOUS, PTHREAD_CANCEL_ENABLE, Ask::Cancel},
    {"asynchronous, enabled, signal arriving late", PTHREAD_CANCEL_ASYNCHRONOUS, PTHREAD_CANCEL_ENABLE,
     Ask::Signal},
    {"asynchronous, enabled, signal inside a call of the C library", PTHREAD_CANCEL_ASYNCHRONOUS,
     PTHREAD_CANCEL_ENABLE, Ask::SignalInLibraryCall},
    {"asynchronous, enabled", PTHREAD_CANCEL_ASYNCHRONOUS, PTHREAD_CANCEL_ENABLE, Ask::None},
    {"asynchronous, disabled, asked", PTHREAD_CANCEL_ASYNCHRONOUS, PTHREAD_CANCEL_DISABLE, Ask::Cancel},
    {"asynchronous, disabled", PTHREAD_CANCEL_ASYNCHRONOUS, PTHREAD_CANCEL_DISABLE, Ask::None},
};
constexpr std::size_t NeverCancelled = 1;
static_assert(Rows[NeverCancelled].Asked == Ask::None && Rows[NeverCancelled].State == PTHREAD_CANCEL_ENABLE);

// What became of the thread of one row.
struct ThreadRun {
    int CallsReturned = 0;
    bool Finished = false;  // its body ran to the end
    int Asked = 0;          // cancellations asked from a write
    std::string Changed;    // the calls after which its state or type was not its own
};

// The calls of a thread, made one by one on the thread of a row.
class Calls {
public:
    Calls(const Row& row, ThreadRun* run) : row_(row), run_(run) {}
    // Makes the call; with ask, the row's cancellation is asked at the
    // first write made during it. A call that returns is followed by the
    // thread's check of its own state and type, then by a cancellation
    // point of its own.
    void Make(const std::function<void()>& call, bool ask = false) {
        askAtNextWrite = ask ? row_.Asked : Ask::None;
        call();
        askAtNextWrite = Ask::None;
        ++run_->CallsReturned;
        int state = 0;
        int type = 0;
        pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &state);
        pthread_setcanceltype(PTHREAD_CANCEL_DEFERRED, &type);
        if (state != row_.State || type != row_.Type) {
            run_->Changed += " " + std::to_string(run_->CallsReturned);
        }
        pthread_setcanceltype(type, &type);
        pthread_setcancelstate(state, &state);
        pthread_testcancel();
    }

private:
    const Row& row_;
    ThreadRun* run_;
};

using ThreadBody = std::function<void(Calls&)>;

// Has the C library set up its cancellation signal, as the process's first
// pthread_cancel does. The thread cancelled has its cancellation disabled
// and ends by itself once it has read a byte, so no signal is sent to it:
// under the emulator, a thread cancelled in a system call sometimes takes
// the process down.
void SetUpCancellationSignal() {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pthread_t thread;
    const int created = pthread_create(
        &thread, nullptr,
        [](void* argument) -> void* {
            pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
            char byte;
            while (read(*static_cast<int*>(argument), &byte, 1) < 0 && errno == EINTR) {
            }
            return nullptr;
        },
        &pipeFds[0]);
    EXPECT_EQ(created, 0);
    if (created == 0) {
        pthread_cancel(thread);
        EXPECT_EQ(syscall(SYS_write, pipeFds[1], "x", 1), 1);
        pthread_join(thread, nullptr);
    }
    close(pipeFds[0]);
    close(pipeFds[1]);
}

// The process's threads as the system lists them.
std::size_t SystemThreads() {
    return jwtest::ListDir("/proc/self/task").size();
}

// Waits, up to 10 s, until the process has no more threads than the count.
// The emulators go on ending a thread after its join has returned, and a
// fork meanwhile (as the reformat utility is started) can hang the child.
void WaitForThreadsToEnd(std::size_t count) {
    for (int i = 0; i < 1000 && SystemThreads() > count; ++i) {
        usleep(10000);
    }
}

// Whether a thread that the C library's cancellation signal reaches inside
// one of its calls unwinds here, as the rows that send it need: a child
// process sends it to a thread of its own as those rows do. The ppc
// emulator cannot unwind through the frame of a signal handler (it aborts
// the process even for a deferred cancellation of a thread waiting in
// pause()), so those rows are left out under it. A child that hangs is
// ended by its alarm.
bool UnwindsFromCancellationSignal() {
    const std::size_t threadsBefore = SystemThreads();
    SetUpCancellationSignal();
    WaitForThreadsToEnd(threadsBefore);
    const pid_t child = fork();
    if (child == 0) {
        alarm(10);
        pthread_t thread;
        void* result = nullptr;
        if (pthread_create(
                &thread, nullptr,
                [](void*) -> void* {
                    SendCancellationSignalInLibraryCall();
                    return nullptr;
                },
                nullptr) == 0 &&
            pthread_join(thread, &result) == 0 && result == PTHREAD_CANCELED) {
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether the row runs here: every row but those that send the
// cancellation signal inside a call of the C library where a thread does
// not unwind from it (found once, and shown once).
bool RowRuns(const Row& row) {
    if (row.Asked != Ask::SignalInLibraryCall) {
        return true;
    }
    static const bool unwinds = [] {
        const bool found = UnwindsFromCancellationSignal();
        if (!found) {
            std::printf("A thread cancelled inside a call of the C library does not unwind here (as under the ppc "
                        "emulator): the rows that need it are left out.\n");
        }
        return found;
    }();
    return unwinds;
}

// Runs the body on a thread of its own whose cancellation type and state
// are the row's. glibc gives the join of a thread cancelled as the exit
// puts back its own cancellation no PTHREAD_CANCELED, so the run tells how
// it ended.
ThreadRun RunThread(const Row& row, const ThreadBody& body) {
    struct Start {
        const Row& Cancellation;
        const ThreadBody& Body;
        ThreadRun Run;
    } start{row, body, {}};
    const std::size_t threadsBefore = SystemThreads();
    if (row.Asked == Ask::Signal) {
        SetUpCancellationSignal();
    }
    pthread_t thread;
    const int created = pthread_create(
        &thread, nullptr,
        [](void* argument) -> void* {
            Start& s = *static_cast<Start*>(argument);
            askedCount = &s.Run.Asked;
            pthread_setcanceltype(s.Cancellation.Type, nullptr);
            pthread_setcancelstate(s.Cancellation.State, nullptr);
            Calls calls(s.Cancellation, &s.Run);
            s.Body(calls);
            s.Run.Finished = true;
            return nullptr;
        },
        &start);
    EXPECT_EQ(created, 0);
    if (created == 0) {
        pthread_join(thread, nullptr);
    }
    WaitForThreadsToEnd(threadsBefore);
    return start.Run;
}

// How many calls return, out of callCount, when the cancellation is asked
// inside the call of that index: an asynchronous one ends the thread as
// the exit returns, inside that call; a deferred one at the cancellation
// point after it; a disabled one not at all. A signal arriving inside a
// cancellation point of the C library ends the thread there, inside the
// call, whatever its type.
int CallsReturning(const Row& row, int askedCall, int callCount) {
    if (row.Asked == Ask::SignalInLibraryCall) {
        return askedCall;
    }
    if (row.Asked == Ask::None || row.State == PTHREAD_CANCEL_DISABLE) {
        return callCount;
    }
    return row.Type == PTHREAD_CANCEL_ASYNCHRONOUS ? askedCall : askedCall + 1;
}

void CheckRun(const Row& row, const ThreadRun& run, int askedCall, int callCount) {
    const int returning = CallsReturning(row, askedCall, callCount);
    EXPECT_EQ(run.CallsReturned, returning);
    EXPECT_EQ(run.Finished, returning == callCount);
    EXPECT_EQ(run.Asked, row.Asked == Ask::None ? 0 : 1) << "cancellations asked from inside the exit";
    EXPECT_EQ(run.Changed, "") << "calls after which the thread's cancellation state or type had changed";
}

// The text of the single trace file whose name holds the part, which must
// be closed and read with the reformat utility with status 0.
std::string TraceThatReads(const jwtest::TempDir& dir, const std::string& namePart) {
    std::string text;
    int found = 0;
    for (const std::string& name : jwtest::ListDir(dir.Path())) {
        if (!jwtest::Contains(name, namePart) || jwtest::Contains(name, "_reformat")) {
            continue;
        }
        ++found;
        text = jwtest::ReadFile(dir.File(name));
        EXPECT_TRUE(jwtest::EndsWith(name, ".txt")) << name << ": the file was not closed";
        const jwtest::RunResult run = jwtest::RunProgram({JW_TEST_REFORMAT_PROGRAM, dir.File(name)});
        EXPECT_EQ(run.Status, 0) << name << "\n" << run.Output;
    }
    EXPECT_EQ(found, 1) << "trace files named with " << namePart;
    return text;
}

// The record of the trace that holds the text (every record begins with a
// line "-"), its times and addresses masked; empty when there is none.
std::string RecordWith(const std::string& trace, const std::string& text) {
    static const std::regex address("0x[0-9A-F]{8}( [0-9A-F]{8})?");
    const std::size_t at = trace.find(text);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t start = trace.rfind("\n-\n", at);
    const std::size_t begin = start == std::string::npos ? 0 : start;
    const std::size_t end = std::min(trace.find("\n-\n", at), trace.size());
    const std::string record = trace.substr(begin, end - begin);
    return std::regex_replace(jwtest::MaskTimes(record), address, "ADDR");
}

// Every row's trace holds the record during which the cancellation was
// asked whole: as the trace of a thread never cancelled has it. A thread
// ended inside a call of the C library may have cut it: its trace holds
// the record's first part, or none of it (as for a row left out).
void CheckRecordsWhole(const std::vector<std::string>& records) {
    const std::string& whole = records[NeverCancelled];
    EXPECT_NE(whole, "");
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (Rows[i].Asked == Ask::SignalInLibraryCall) {
            EXPECT_EQ(whole.rfind(records[i], 0), 0u) << Rows[i].Name << "\n" << records[i];
        } else {
            EXPECT_EQ(records[i], whole) << Rows[i].Name;
        }
    }
}

constexpr const char* Parameters = "ShowZkVersion = no\nWriteCache = no\n";

// The first three calls of a connection, each made as a call of the row:
// the start, the connect, and the open of APP.QUEUE as handle 0x0101.
void OpenQueue(Calls& calls, zksim::Connection& c) {
    calls.Make([&] { c.Start(); });
    calls.Make([&] {
        zksim::Bytes options = zksim::MakeConnectOptions();
        c.Conn("QM1", &options, true);
    });
    calls.Make([&] {
        zksim::Bytes od = zksim::MakeObjectDesc("APP.QUEUE");
        c.Open(od, 0x2010, 0x0101);
    });
}

// Ends a channel whose thread unwinds before its TERM, as a channel
// process ends its channels.
struct ChannelEnd {
    zkchl::ExitInstance& Channel;
    bool Ended = false;
    ~ChannelEnd() {
        if (!Ended) {
            Channel.Term();
        }
    }
};

// A connection that puts one message, the put's before record asking the
// cancellation; the connection is a local of the thread, ended as the
// thread unwinds.
TEST(CancellationTypeTest, ApiExit) {
    constexpr int PutCall = 3;
    constexpr int CallCount = 7;
    for (const std::string& variant : jwtest::SplitVariantList(JW_TEST_API_VARIANTS)) {
        SCOPED_TRACE(variant);
        jwtest::TempDir dir;
        zksim::ExitLibrary exit;
        ASSERT_TRUE(jwtest::LoadExitInDirectory(&exit, "/exits/" + variant + "/libjwapitrc.so", dir, Parameters));
        std::uint32_t threadId = 100;
        std::vector<std::string> records;
        for (const Row& row : Rows) {
            SCOPED_TRACE(row.Name);
            if (!RowRuns(row)) {
                records.emplace_back();
                continue;
            }
            zksim::Identity identity;
            identity.ThreadId = ++threadId;
            const ThreadRun run = RunThread(row, [&](Calls& calls) {
                zksim::Connection c(exit, identity);
                OpenQueue(calls, c);
                zksim::Bytes md = zksim::MakeMsgDesc();
                zksim::Bytes pmo = zksim::MakePutOptions();
                zksim::Bytes data = zksim::MakeText(std::string(1024, 'x'));
                calls.Make([&] { c.Put(0x0101, md, pmo, data); }, true);
                calls.Make([&] { c.Close(0x0101, 0); });
                calls.Make([&] { c.Disc(); });
                calls.Make([&] { c.End(); });
            });
            CheckRun(row, run, PutCall, CallCount);
            const std::string trace = TraceThatReads(dir, "_" + std::to_string(identity.ThreadId) + "_");
            records.push_back(RecordWith(trace, "\n<ZKPUT\n(BEFORE\n"));
        }
        CheckRecordsWhole(records);
    }
}

// A sender channel's send exit with three message flows, the second one's
// record asking the cancellation; the channel ends as the thread unwinds,
// as a channel process ends its channels.
TEST(CancellationTypeTest, ChannelExit) {
    constexpr int AskedFlowCall = 2;
    constexpr int CallCount = 5;
    const zkchl::FlowBuilder peer;
    const zkchl::Bytes message =
        zkchl::MessageFlow(peer, zkchl::Join({peer.XmitQueueHeader("Q1", "QM2"), peer.MsgDesc(1, "ZKSTR   ")}));
    for (const std::string& variant : jwtest::SplitVariantList(JW_TEST_CHL_VARIANTS)) {
        SCOPED_TRACE(variant);
        jwtest::TempDir dir;
        zksim::ExitLibrary exit;
        ASSERT_TRUE(
            jwtest::LoadExitInDirectory(&exit, "/exits/chl_" + variant + "/libjwchltrc.so", dir, Parameters));
        const auto entry = exit.EntryAs<ZkChannelExitFn>();
        int channelNumber = 0;
        std::vector<std::string> records;
        for (const Row& row : Rows) {
            SCOPED_TRACE(row.Name);
            if (!RowRuns(row)) {
                records.emplace_back();
                continue;
            }
            zkchl::ChannelSetup setup;
            setup.Type = ZKCHT_SENDER;
            setup.Name = "QM1.TO.QM" + std::to_string(++channelNumber);
            zkchl::Bytes definition = zkchl::MakeChannelDefinition(setup);
            const ThreadRun run = RunThread(row, [&](Calls& calls) {
                zkchl::ExitInstance channel(entry, ZKXT_CHANNEL_SEND_EXIT, &definition, dir.Path());
                ChannelEnd end{channel};
                calls.Make([&] { channel.Init(); });
                calls.Make([&] { channel.Flow(ZKXR_XMIT, message); });
                calls.Make([&] { channel.Flow(ZKXR_XMIT, message); }, true);
                calls.Make([&] { channel.Flow(ZKXR_XMIT, message); });
                end.Ended = true;
                calls.Make([&] { channel.Term(); });
            });
            CheckRun(row, run, AskedFlowCall, CallCount);
            const std::string trace = TraceThatReads(dir, "_" + setup.Name + "_");
            records.push_back(RecordWith(trace, "\n|--- Seq # : 2 "));
        }
        CheckRecordsWhole(records);
    }
}

// The cancellation signal arriving inside the close of the trace file at a
// switch to the next file, with another file taking the closed number in
// that instant: the thread ends there, and the exit, called again for the
// same connection or channel as the thread unwinds, neither writes into
// that file nor closes it.
constexpr Row SignalInClose = {"deferred, enabled, signal inside the close of the trace file",
                               PTHREAD_CANCEL_DEFERRED, PTHREAD_CANCEL_ENABLE, Ask::SignalInLibraryCall};
constexpr const char* SwitchingParameters = "ShowZkVersion = no\nWriteCache = no\nMaxFileSize = 1000000\n";
// Message data whose dump passes MaxFileSize, so that the next record
// switches the file: each of its rows differs from the one before, so
// that none is folded into a "same as above" line.
const std::string LargeData = [] {
    std::string data(300000, ' ');
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>('a' + i / 16 % 26);
    }
    return data;
}();

// Runs the calls on a thread of the row, the file of the directory named
// "other" taking the number of the trace file that the call given closes;
// checks that the thread ended inside that call and that the other file
// got nothing from the exit and still holds the number.
void CheckCloseTakenOver(const jwtest::TempDir& dir, int closingCall, int callCount,
                         const std::function<void(Calls&, int other)>& body) {
    const int other = open(dir.File("other").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    closedNumberTaken = -1;
    const ThreadRun run = RunThread(SignalInClose, [&](Calls& calls) { body(calls, other); });
    CheckRun(SignalInClose, run, closingCall, callCount);
    ASSERT_GE(closedNumberTaken, 0) << "the trace file's close was not reached";
    struct stat taken {};
    struct stat own {};
    EXPECT_EQ(fstat(closedNumberTaken, &taken), 0) << "the exit closed the number that the other file took";
    ASSERT_EQ(fstat(other, &own), 0);
    EXPECT_EQ(taken.st_ino, own.st_ino) << "the number no longer holds the other file";
    EXPECT_EQ(jwtest::ReadFile(dir.File("other")), "") << "the exit wrote into the other file";
    syscall(SYS_close, closedNumberTaken);
    close(other);
}

TEST(CancellationTypeTest, ApiExitEndedInsideTheCloseOfItsTraceFile) {
    if (!RowRuns(SignalInClose)) {
        GTEST_SKIP() << "a thread cancelled inside a call of the C library does not unwind here";
    }
    constexpr int SwitchingPut = 4;
    for (const std::string& variant : jwtest::SplitVariantList(JW_TEST_API_VARIANTS)) {
        SCOPED_TRACE(variant);
        jwtest::TempDir dir;
        zksim::ExitLibrary exit;
        ASSERT_TRUE(jwtest::LoadExitInDirectory(&exit, "/exits/" + variant + "/libjwapitrc.so", dir,
                                                SwitchingParameters));
        CheckCloseTakenOver(dir, SwitchingPut, 7, [&](Calls& calls, int other) {
            zksim::Connection c(exit, zksim::Identity{});
            OpenQueue(calls, c);
            zksim::Bytes md = zksim::MakeMsgDesc();
            zksim::Bytes pmo = zksim::MakePutOptions();
            zksim::Bytes large = zksim::MakeText(LargeData);
            calls.Make([&] { c.Put(0x0101, md, pmo, large); });
            zksim::Bytes small = zksim::MakeText("small");
            calls.Make([&] {
                fileTakingClosedNumber = other;
                c.Put(0x0101, md, pmo, small);
            });
            calls.Make([&] { c.Disc(); });
            calls.Make([&] { c.End(); });
        });
    }
}

TEST(CancellationTypeTest, ChannelExitEndedInsideTheCloseOfItsTraceFile) {
    if (!RowRuns(SignalInClose)) {
        GTEST_SKIP() << "a thread cancelled inside a call of the C library does not unwind here";
    }
    constexpr int SwitchingFlow = 2;
    const zkchl::FlowBuilder peer;
    const zkchl::Bytes large = zkchl::MessageFlow(
        peer, zkchl::Join({peer.XmitQueueHeader("Q1", "QM2"), peer.MsgDesc(1, "ZKSTR   "), zkchl::Text(LargeData)}));
    const zkchl::Bytes small =
        zkchl::MessageFlow(peer, zkchl::Join({peer.XmitQueueHeader("Q1", "QM2"), peer.MsgDesc(1, "ZKSTR   ")}));
    for (const std::string& variant : jwtest::SplitVariantList(JW_TEST_CHL_VARIANTS)) {
        SCOPED_TRACE(variant);
        jwtest::TempDir dir;
        zksim::ExitLibrary exit;
        ASSERT_TRUE(jwtest::LoadExitInDirectory(&exit, "/exits/chl_" + variant + "/libjwchltrc.so", dir,
                                                SwitchingParameters));
        zkchl::ChannelSetup setup;
        setup.Type = ZKCHT_SENDER;
        zkchl::Bytes definition = zkchl::MakeChannelDefinition(setup);
        CheckCloseTakenOver(dir, SwitchingFlow, 4, [&](Calls& calls, int other) {
            zkchl::ExitInstance channel(exit.EntryAs<ZkChannelExitFn>(), ZKXT_CHANNEL_SEND_EXIT, &definition,
                                        dir.Path());
            ChannelEnd end{channel};
            calls.Make([&] { channel.Init(); });
            calls.Make([&] { channel.Flow(ZKXR_XMIT, large); });
            calls.Make([&] {
                fileTakingClosedNumber = other;
                channel.Flow(ZKXR_XMIT, small);
            });
            end.Ended = true;
            calls.Make([&] { channel.Term(); });
        });
    }
}

}  // namespace
