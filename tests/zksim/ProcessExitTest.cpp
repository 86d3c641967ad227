// Both exits while the process ends with threads still inside them, as an
// application or a channel process does when it calls exit() without
// joining its workers: the exits keep no object that the C library
// destroys as the process exits, so those threads never meet a destroyed
// one. The process ends with status 0, and the application's own buffered
// output, which the C library writes out only after such destructors,
// reaches its file.
//
// Each run is a child of its own: eight threads run connections or
// channels through the exit until the main thread calls exit() after 5 to
// 50 ms, with the exit loaded for the process's life or unloaded by a
// host's destructor as the process ends: either way, the exit stays
// mapped. The threads of a single-thread build make one exit call at a
// time, as a process using those builds must; those of a multi-thread
// build run free. An exit handler that the application set up before the exit's
// first use runs once more through the exit: the C library runs it after
// whatever the exit registered later, so that one use after the exit's own
// handlers is certain, whatever the threads' timing. The sanitizer build
// sees any use of a destroyed object that the plain build only sometimes
// crashes on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <random>
#include <string>
#include <unistd.h>

#include "QueueConnection.h"
#include "chlhost.h"
#include "jwtest.h"
#include "zksim.h"

// The threads are still running when the process ends: what they hold is
// not lost memory.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

constexpr int Workers = 8;
// Runs per variant and holder; fewer under an emulator, where each run
// takes about ten times as long.
int Runs() {
    return jwtest::UnderEmulator() ? 3 : 5;
}
constexpr const char* ApplicationLine = "the application's own line\n";

const zksim::ExitLibrary* loadedExit = nullptr;
const char* exitDirectory = nullptr;
// Held around every exit call of a single-thread build; null for a
// multi-thread build.
std::mutex* callGate = nullptr;
using ExitRound = void (*)(const zksim::ExitLibrary& exit, const char* directory, unsigned round);
ExitRound exitRound = nullptr;

void ConnectionRound(const zksim::ExitLibrary& exit, const char*, unsigned round) {
    zksim::Identity identity;
    identity.ThreadId = 1000 + round % 97;
    zksim::Connection c(exit, identity);
    c.SetCallGate(callGate);
    jwtest::StartAndOpenQueue(c);
    jwtest::PutText(c, "a message");
    jwtest::CloseQueueAndEnd(c);
}

void ChannelRound(const zksim::ExitLibrary& exit, const char* directory, unsigned round) {
    const zkchl::FlowBuilder peer;
    zkchl::ChannelSetup setup;
    setup.Type = ZKCHT_SENDER;
    setup.Name = "QM1.TO.QM" + std::to_string(round % 97);
    zkchl::Bytes definition = zkchl::MakeChannelDefinition(setup);
    const zkchl::Bytes message =
        zkchl::MessageFlow(peer, zkchl::Join({peer.XmitQueueHeader("Q1", "QM2"), peer.MsgDesc(1, "ZKSTR   ")}));
    zkchl::ExitInstance channel(exit.EntryAs<ZkChannelExitFn>(), ZKXT_CHANNEL_SEND_EXIT, &definition, directory, 8,
                                callGate);
    channel.Init();
    channel.Flow(ZKXR_XMIT, message);
    channel.Term();
}

void* Worker(void* number) {
    for (unsigned round = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(number));; round += Workers) {
        exitRound(*loadedExit, exitDirectory, round);
    }
    return nullptr;
}

void OnceMoreAtExit() {
    exitRound(*loadedExit, exitDirectory, 0);
}

// Who holds the loaded exit: the child's frame, which the process's end
// never unwinds, or a static object, whose destructor unloads the exit as
// the process ends while the workers are still inside it, as a host's
// loader of its own may do.
enum class Holder { Frame, StaticObject };

// The child: loads the exit, sets up its exit handler, prints its line,
// starts the workers and ends the process while they run.
[[noreturn]] void EndWhileWorkersRun(const std::string& module, bool singleThread, const jwtest::TempDir& dir,
                                     ExitRound round, unsigned seed, Holder holder) {
    alarm(60);  // a process that cannot end is ended, and fails the run
    if (std::freopen(dir.File("stdout.txt").c_str(), "w", stdout) == nullptr) {
        _exit(2);
    }
    zksim::ExitLibrary inFrame;
    // Made before the exit handler below is set up, so that its destructor
    // runs after that handler.
    static zksim::ExitLibrary staticObject;
    zksim::ExitLibrary& exit = holder == Holder::Frame ? inFrame : staticObject;
    std::string error;
    if (!exit.Load({"Trace", "jwEntry", jwtest::BinaryDir() + module, dir.Path()}, &error)) {
        _exit(3);
    }
    loadedExit = &exit;
    exitDirectory = dir.Path().c_str();
    exitRound = round;
    // Never destroyed: the workers may hold it while the process ends.
    callGate = singleThread ? new std::mutex : nullptr;
    std::atexit(OnceMoreAtExit);
    std::fputs(ApplicationLine, stdout);
    for (int i = 0; i < Workers; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, Worker, reinterpret_cast<void*>(static_cast<std::uintptr_t>(i))) != 0) {
            _exit(4);
        }
    }
    std::minstd_rand random(seed);
    usleep(static_cast<useconds_t>(5000 + random() % 45000));
    std::exit(0);
}

void CheckEndsWhileWorkersRun(const std::string& module, bool singleThread, ExitRound round, Holder holder) {
    for (int run = 0; run < Runs(); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        jwtest::TempDir dir;
        jwtest::WriteFile(dir.File("jw.def"), "ShowZkVersion = no\nShowChannelAttributes = no\n");
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            EndWhileWorkersRun(module, singleThread, dir, round, static_cast<unsigned>(run), holder);
        }
        EXPECT_EQ(jwtest::WaitForChild(child), 0) << "its exit status, or 128 + the signal that ended it";
        EXPECT_EQ(jwtest::ReadFile(dir.File("stdout.txt")), ApplicationLine);
    }
}

struct HolderCase {
    const char* Name;
    Holder Which;
};

constexpr HolderCase Holders[] = {
    {"the exit loaded for the process's life", Holder::Frame},
    {"the exit unloaded by a destructor as the process ends", Holder::StaticObject},
};

TEST(ProcessExitTest, ChannelExitOutlivesItsThreads) {
    for (const HolderCase& h : Holders) {
        for (const std::string& variant : jwtest::SplitVariantList(JW_TEST_CHL_VARIANTS)) {
            SCOPED_TRACE(std::string(h.Name) + ", " + variant);
            CheckEndsWhileWorkersRun("/exits/chl_" + variant + "/libjwchltrc.so",
                                     jwtest::IsSingleThreadVariant(variant), ChannelRound, h.Which);
        }
    }
}

TEST(ProcessExitTest, ApiExitOutlivesItsThreads) {
    for (const HolderCase& h : Holders) {
        for (const std::string& variant : jwtest::SplitVariantList(JW_TEST_API_VARIANTS)) {
            SCOPED_TRACE(std::string(h.Name) + ", " + variant);
            CheckEndsWhileWorkersRun("/exits/" + variant + "/libjwapitrc.so", jwtest::IsSingleThreadVariant(variant),
                                     ConnectionRound, h.Which);
        }
    }
}

}  // namespace
