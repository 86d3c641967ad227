// Both exits while the application, in the middle of a traced connection
// or channel, does what applications do with descriptors by habit: it
// dup2()s a file of its own onto descriptor 3, closes every descriptor
// from 3 up and opens a file of its own, or closes the exit's descriptor
// and makes a socket pair. The exit keeps its trace file above the low
// numbers and closes it only while its number still holds it, so nothing
// of the exit reaches the application's file or socket, the calls return,
// and the application's own later write succeeds.
//
// Each case runs in a child of its own, as it closes descriptors of the
// whole process; the child checks what its application sees and ends with
// status 0 when all holds (an alarm ends one whose calls never return).
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "QueueConnection.h"
#include "chlhost.h"
#include "jwtest.h"
#include "zksim.h"

namespace {

enum class Habit {
    Dup2OntoThree,              // dup2 of its own file onto descriptor 3
    CloseAllThenOpen,           // close every descriptor from 3 up, open its own file
    CloseExitsThenSocketPair,   // close the exit's descriptor, make a socket pair
};

struct Case {
    const char* Name;
    Habit What;
};

constexpr Case Cases[] = {
    {"dup2 of its own file onto descriptor 3", Habit::Dup2OntoThree},
    {"every descriptor from 3 up closed, its own file opened", Habit::CloseAllThenOpen},
    {"the exit's descriptor closed, a socket pair made", Habit::CloseExitsThenSocketPair},
};

constexpr const char* OwnLine = "the application's own line\n";

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s (%s)\n", what, std::strerror(errno));
    _exit(1);
}

// The descriptor that holds a file of the directory whose name ends with
// ".t": the exit's open trace file.
int ExitDescriptor(const std::string& directory) {
    for (int fd = 0; fd < 1024; ++fd) {
        char link[PATH_MAX];
        const std::string name = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = readlink(name.c_str(), link, sizeof link - 1);
        if (length <= 0) {
            continue;
        }
        const std::string target(link, static_cast<std::size_t>(length));
        if (target.rfind(directory + "/", 0) == 0 && jwtest::EndsWith(target, ".t")) {
            return fd;
        }
    }
    return -1;
}

// What the application now writes into, and, for a socket pair, the end
// it reads what reached the other one from.
struct OwnFile {
    int Writing = -1;
    int Reading = -1;
};

OwnFile FollowHabit(Habit habit, const std::string& directory) {
    const std::string log = directory + "/app.log";
    OwnFile own;
    switch (habit) {
    case Habit::Dup2OntoThree: {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0 || dup2(fd, 3) != 3) {
            Fail("dup2 of the log onto 3");
        }
        close(fd);
        own.Writing = 3;
        break;
    }
    case Habit::CloseAllThenOpen:
        for (int fd = 3; fd < 1024; ++fd) {
            close(fd);
        }
        own.Writing = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (own.Writing < 0) {
            Fail("open of the log");
        }
        break;
    case Habit::CloseExitsThenSocketPair: {
        const int exitFd = ExitDescriptor(directory);
        if (exitFd < 0) {
            Fail("no open trace file found");
        }
        close(exitFd);
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) {
            Fail("socketpair");
        }
        own.Writing = pair[0];
        own.Reading = pair[1];
        break;
    }
    }
    return own;
}

// What reached the application's file or socket so far.
std::string SeenByApplication(const OwnFile& own, const std::string& directory) {
    if (own.Reading < 0) {
        return jwtest::ReadFile(directory + "/app.log");
    }
    std::string seen;
    char buffer[4096];
    ssize_t got;
    while ((got = read(own.Reading, buffer, sizeof buffer)) > 0) {
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    return seen;
}

// The application's checks once the exit has run on: nothing of the exit
// reached its file or socket, and its own write succeeds and arrives.
void CheckOwnFile(const OwnFile& own, const std::string& directory) {
    bool failed = false;
    const std::string before = SeenByApplication(own, directory);
    if (!before.empty()) {
        std::fprintf(stderr, "the exit wrote %zu bytes into the application's file:\n%.200s\n", before.size(),
                     before.c_str());
        failed = true;
    }
    const std::size_t length = std::strlen(OwnLine);
    if (write(own.Writing, OwnLine, length) != static_cast<ssize_t>(length)) {
        std::fprintf(stderr, "the application's own write failed (%s)\n", std::strerror(errno));
        failed = true;
    } else if (SeenByApplication(own, directory) != before + OwnLine) {
        std::fprintf(stderr, "the application's own line did not arrive\n");
        failed = true;
    }
    if (failed) {
        _exit(1);
    }
}

using Traced = void (*)(const zksim::ExitLibrary& exit, const std::string& directory, Habit habit);

void TracedConnection(const zksim::ExitLibrary& exit, const std::string& directory, Habit habit) {
    zksim::Identity identity;
    zksim::Connection c(exit, identity);
    jwtest::StartAndOpenQueue(c);
    const std::string data(2000, 'x');
    jwtest::PutText(c, data);
    const OwnFile own = FollowHabit(habit, directory);
    for (int i = 0; i < 20; ++i) {
        jwtest::PutText(c, data);
    }
    jwtest::CloseQueueAndEnd(c);
    CheckOwnFile(own, directory);
}

void TracedChannel(const zksim::ExitLibrary& exit, const std::string& directory, Habit habit) {
    const zkchl::FlowBuilder peer;
    zkchl::ChannelSetup setup;
    setup.Type = ZKCHT_SENDER;
    zkchl::Bytes definition = zkchl::MakeChannelDefinition(setup);
    const zkchl::Bytes message =
        zkchl::MessageFlow(peer, zkchl::Join({peer.XmitQueueHeader("Q1", "QM2"), peer.MsgDesc(1, "ZKSTR   "),
                                              zkchl::Text(std::string(2000, 'x'))}));
    zkchl::ExitInstance channel(exit.EntryAs<ZkChannelExitFn>(), ZKXT_CHANNEL_SEND_EXIT, &definition, directory);
    channel.Init();
    channel.Flow(ZKXR_XMIT, message);
    const OwnFile own = FollowHabit(habit, directory);
    for (int i = 0; i < 20; ++i) {
        channel.Flow(ZKXR_XMIT, message);
    }
    channel.Term();
    CheckOwnFile(own, directory);
}

void CheckHabits(const std::string& module, Traced traced) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Name);
        jwtest::TempDir dir;
        jwtest::WriteFile(dir.File("jw.def"), "ShowZkVersion = no\n");
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            alarm(30);
            zksim::ExitLibrary exit;
            std::string error;
            if (!exit.Load({"Trace", "jwEntry", jwtest::BinaryDir() + module, dir.Path()}, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                _exit(3);
            }
            traced(exit, dir.Path(), c.What);
            _exit(0);
        }
        EXPECT_EQ(jwtest::WaitForChild(child), 0) << "its exit status, or 128 + the signal that ended it";
    }
}

TEST(DescriptorTest, ApiExitKeepsOutOfTheApplicationsDescriptors) {
    for (const std::string& variant : jwtest::SplitVariantList(JW_TEST_API_VARIANTS)) {
        SCOPED_TRACE(variant);
        CheckHabits("/exits/" + variant + "/libjwapitrc.so", TracedConnection);
    }
}

TEST(DescriptorTest, ChannelExitKeepsOutOfTheApplicationsDescriptors) {
    for (const std::string& variant : jwtest::SplitVariantList(JW_TEST_CHL_VARIANTS)) {
        SCOPED_TRACE(variant);
        CheckHabits("/exits/chl_" + variant + "/libjwchltrc.so", TracedChannel);
    }
}

}  // namespace
