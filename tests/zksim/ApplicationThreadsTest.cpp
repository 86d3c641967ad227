// The API exit in an application whose own threads fork and are
// cancelled: a child that any thread forks runs none of the exit's work
// that could hang it and records its own ids when it calls the exit, and a
// thread cancelled while the exit runs ends only once the exit has
// returned, every record it was writing whole.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "CancelledThread.h"
#include "ExitInDirectory.h"
#include "jwtest.h"
#include "zksim.h"

namespace {

std::vector<std::string> Variants() {
    return jwtest::SplitVariantList(JW_TEST_API_VARIANTS);
}

// Loads the API exit of the variant.
::testing::AssertionResult LoadExit(zksim::ExitLibrary* exit, const std::string& variant, const jwtest::TempDir& dir,
                                    const std::string& parameters) {
    return jwtest::LoadExitInDirectory(exit, "/exits/" + variant + "/libjwapitrc.so", dir, parameters);
}

// Waits up to the deadline for the child to end, by its id; a child still
// running then is ended and reaped. Whether it ended by itself.
bool EndsBy(pid_t child, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const pid_t done = waitpid(child, nullptr, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR)) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return false;
        }
        usleep(200);
    }
}

// The connection's single trace file: its name and text.
struct TraceFile {
    std::string Name;
    std::string Text;
};
TraceFile OnlyTraceFile(const jwtest::TempDir& dir, const std::string& namePart) {
    TraceFile found;
    int count = 0;
    for (const std::string& name : jwtest::ListDir(dir.Path())) {
        if (jwtest::Contains(name, namePart)) {
            found = {name, jwtest::ReadFile(dir.File(name))};
            ++count;
        }
    }
    return count == 1 ? found : TraceFile{"(" + std::to_string(count) + " files)", ""};
}

// A child forked by a thread that never called the exit, while other
// threads allocate, ends at once: the exit's fork handler runs in every
// child and must do nothing that an allocator lock held by another thread
// at the fork could stop (a thread's first touch of the exit's
// thread-local values allocates them).
TEST(ApplicationThreadsTest, AChildForkedByAThreadThatNeverCalledTheExitEnds) {
    if (jwtest::UnderEmulator()) {
        GTEST_SKIP() << "the emulator itself can hang a child forked while other threads have code translated";
    }
    constexpr int Forks = 100;
    for (const std::string& variant : Variants()) {
        SCOPED_TRACE(variant);
        jwtest::TempDir dir;
        zksim::ExitLibrary exit;
        ASSERT_TRUE(LoadExit(&exit, variant, dir, "ShowZkVersion = no\n"));
        zksim::Connection connection(exit, {});
        ASSERT_EQ(connection.Start(), ZKXCC_OK);
        std::atomic<bool> stop{false};
        std::vector<std::thread> allocators;
        for (int i = 0; i < 3; ++i) {
            // Batches of the small blocks that a thread's first touch of
            // thread-local values takes, so that the allocator's shared
            // lists of that size, and their locks, are in use all the time.
            allocators.emplace_back([&stop] {
                void* blocks[64];
                while (!stop.load(std::memory_order_relaxed)) {
                    for (void*& block : blocks) {
                        block = std::malloc(4);
                        static_cast<volatile char*>(block)[0] = 1;
                    }
                    for (void* block : blocks) {
                        std::free(block);
                    }
                }
            });
        }
        int hung = 0;
        std::thread forker([&] {
            for (int i = 0; i < Forks; ++i) {
                const pid_t child = fork();
                if (child == 0) {
                    _exit(0);
                }
                if (child < 0 || !EndsBy(child, std::chrono::steady_clock::now() + std::chrono::seconds(5))) {
                    ++hung;
                }
            }
        });
        forker.join();
        stop.store(true);
        for (std::thread& allocator : allocators) {
            allocator.join();
        }
        EXPECT_EQ(hung, 0) << "of " << Forks << " children";
        connection.End();
    }
}

// A child forked by a thread that has called the exit, and that calls the
// exit itself, records its own process and thread ids, not those that the
// thread kept before the fork.
TEST(ApplicationThreadsTest, AChildThatCallsTheExitRecordsItsOwnIds) {
    for (const std::string& variant : Variants()) {
        SCOPED_TRACE(variant);
        jwtest::TempDir dir;
        zksim::ExitLibrary exit;
        ASSERT_TRUE(LoadExit(&exit, variant, dir, "ShowZkVersion = no\n"));
        {
            zksim::Connection parent(exit, {});
            ASSERT_EQ(parent.Start(), ZKXCC_OK);
        }
        zksim::Identity childIdentity;
        childIdentity.ThreadId = 4242;  // names the child's file
        const pid_t child = fork();
        if (child == 0) {
            {
                zksim::Connection connection(exit, childIdentity);
                connection.Start();
            }
            _exit(0);
        }
        ASSERT_GT(child, 0);
        ASSERT_TRUE(EndsBy(child, std::chrono::steady_clock::now() + std::chrono::seconds(60)));
        const TraceFile trace = OnlyTraceFile(dir, "_4242_");
        const std::string childId = std::to_string(child);
        EXPECT_TRUE(jwtest::Contains(trace.Text, "|  Process id (real)  : " + childId + "\n")) << trace.Text;
        const std::string threadId = jwtest::IsSingleThreadVariant(variant) ? "1" : childId;
        EXPECT_TRUE(jwtest::Contains(trace.Text, "|  Thread id  (real)  : " + threadId + "\n")) << trace.Text;
        EXPECT_FALSE(jwtest::Contains(trace.Text, "has been changed")) << trace.Text;
    }
}

// A trace with what differs from run to run masked: times, process times,
// buffer addresses and the thread ids.
std::string Masked(const std::string& text) {
    static const std::regex processTime("[0-9]+\\.[0-9]{6}");
    static const std::regex address("0x[0-9A-F]{8}( [0-9A-F]{8})?");
    static const std::regex threadId("(\\|  Thread id  (      |\\(real\\))  : )[0-9]+");
    std::string masked = jwtest::MaskTimes(text);
    masked = std::regex_replace(masked, processTime, "S.SSSSSS");
    masked = std::regex_replace(masked, address, "ADDR");
    return std::regex_replace(masked, threadId, "$1TID");
}

// A thread cancelled just before an exit function is called ends after
// that function has returned, at its own next cancellation point, and its
// connection, ended as it unwinds, leaves the trace that the same calls
// leave on a thread that is not cancelled. Every line is a write of its
// own (no write cache), so that a cancellation acting inside the exit
// would cut the record it was writing.
TEST(ApplicationThreadsTest, AThreadCancelledWhileTheExitRunsEndsOnlyOnceTheExitHasReturned) {
    const std::vector<jwtest::ConnectionStep> steps = {
        [](zksim::Connection& c) {
            zksim::Bytes options = zksim::MakeConnectOptions();
            c.Conn("QM1", &options, true);
        },
        [](zksim::Connection& c) {
            zksim::Bytes od = zksim::MakeObjectDesc("APP.QUEUE");
            c.Open(od, 0x2010, 0x0101);
        },
        [](zksim::Connection& c) {
            zksim::Bytes md = zksim::MakeMsgDesc();
            zksim::Bytes pmo = zksim::MakePutOptions();
            zksim::Bytes data = zksim::MakeText(std::string(300, 'x'));
            c.Put(0x0101, md, pmo, data);
        },
        [](zksim::Connection& c) { c.Close(0x0101, 0); },
        [](zksim::Connection& c) { c.Disc(); },
        [](zksim::Connection& c) { c.End(); },
    };
    struct Case {
        const char* Name;
        ZkInt ExitReason;
        ZkInt Function;
        int Step;  // the step whose call is cancelled
    };
    const Case cases[] = {
        {"put, before", ZKXR_BEFORE, ZKXF_PUT, 2},
        {"put, after", ZKXR_AFTER, ZKXF_PUT, 2},
        {"disconnect, before", ZKXR_BEFORE, ZKXF_DISC, 4},
        {"termination", ZKXR_CONNECTION, ZKXF_TERM, 5},
    };
    for (const std::string& variant : Variants()) {
        SCOPED_TRACE(variant);
        jwtest::TempDir dir;
        zksim::ExitLibrary exit;
        ASSERT_TRUE(LoadExit(&exit, variant, dir, "ShowZkVersion = no\nWriteCache = no\nShowMaxLenPut = 1000\n"));
        ZkInt threadId = 100;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Name);
            zksim::Identity cancelled;
            cancelled.ThreadId = ++threadId;
            const jwtest::CancelledThreadRun run = jwtest::RunCancelledThread(exit, cancelled, c.ExitReason,
                                                                              c.Function, steps);
            EXPECT_TRUE(run.Cancelled);
            EXPECT_EQ(run.StepsReturned, c.Step + 1);
            zksim::Identity reference;
            reference.ThreadId = ++threadId;
            const std::vector<jwtest::ConnectionStep> done(steps.begin(), steps.begin() + c.Step + 1);
            EXPECT_FALSE(jwtest::RunCancelledThread(exit, reference, 0, 0, done).Cancelled);
            const TraceFile cancelledTrace = OnlyTraceFile(dir, "_" + std::to_string(cancelled.ThreadId) + "_");
            const TraceFile referenceTrace = OnlyTraceFile(dir, "_" + std::to_string(reference.ThreadId) + "_");
            EXPECT_TRUE(jwtest::EndsWith(cancelledTrace.Name, ".txt")) << cancelledTrace.Name;
            EXPECT_EQ(Masked(cancelledTrace.Text), Masked(referenceTrace.Text));
        }
    }
}

}  // namespace
