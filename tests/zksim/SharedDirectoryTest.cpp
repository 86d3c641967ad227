// Both exits in a directory that other users can write, as a trace
// directory shared by applications of several users is: which parameter
// file they obey, and that no file under one of their names that another
// user put there is written into or waited on, while the trace is still
// written. Each case runs the application's connection (API exit) or the
// channel's flows (channel exit) once, with a put of each that fails, so
// that an alert is written too.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ExitInDirectory.h"
#include "chlhost.h"
#include "jwtest.h"
#include "zksim.h"

namespace {

using jwtest::TempDir;

// The API exit's connection names its files with these ids.
constexpr std::uint32_t ContextProcessId = 4711;
constexpr std::uint32_t ContextThreadId = 12;

// A jw.def that shows whether it was obeyed: the trace reaches the size
// at which the closed file is compressed, and the command leaves a mark
// beside it.
constexpr const char* CompressParameters =
    "ShowZkVersion = no\nCompressFileSizeThreshold = 100000\nCompressCommand = echo ran > $.ran\n";
// A jw.def with a bad line, so that the exit writes messages.
constexpr const char* BadLineParameters = "ShowZkVersion = no\nNoSuchKey = 1\n";

// Message data of 8000 bytes with no two neighbouring rows alike, so that
// its dump takes its whole room.
std::string Payload() {
    std::string data;
    for (int i = 0; i < 8000; ++i) {
        data += static_cast<char>('!' + i % 89);
    }
    return data;
}

// One exit variant and how the application or the channel runs through it.
struct ExitUnderTest {
    std::string Variant;
    std::string Module;  // under the build directory
    bool Channel;
    std::string TraceBase;  // the trace file's name up to its number
    std::string AlertBase;
    std::string ErrorFile;
    std::string LastRecord;  // the start of the last record a run writes
    std::string Alert;       // the line of the failed put, time masked
};

std::vector<ExitUnderTest> ExitsUnderTest() {
    std::vector<ExitUnderTest> exits;
    const std::string apiIds = std::to_string(ContextProcessId) + "_" + std::to_string(ContextThreadId);
    for (const std::string& variant : jwtest::SplitVariantList(JW_TEST_API_VARIANTS)) {
        exits.push_back(
            {variant, "/exits/" + variant + "/libjwapitrc.so", false, "jw_QM1_sampleapp_" + apiIds + "_",
             "alert_QM1_sampleapp_" + apiIds + "_", "jw_apiexit_error_" + apiIds + ".txt", "<TERM\n(CONNECTION\n",
             "|--- Seq # : 6 [TIME]  ZKPUT    CompCode = 2  Reason = 2053 (ZKRC_Q_FULL)  Object : APP.QUEUE\n"});
    }
    for (const std::string& variant : jwtest::SplitVariantList(JW_TEST_CHL_VARIANTS)) {
        // The channel exit names its files with the real process id and
        // the calling thread's id (1 in single-thread builds).
        const bool singleThread = jwtest::IsSingleThreadVariant(variant);
        const std::string ids =
            std::to_string(getpid()) + "_" + std::to_string(singleThread ? 1 : static_cast<long>(syscall(SYS_gettid)));
        exits.push_back({"chl_" + variant, "/exits/chl_" + variant + "/libjwchltrc.so", true,
                         "jw_QM1_channel_CLNTCONN_TO.QM1_" + ids + "_",
                         "alert_QM1_channel_CLNTCONN_TO.QM1_" + ids + "_", "jw_chlexit_error_" + ids + ".txt",
                         "<TERM\n(CHANNEL_SEND_EXIT\n",
                         "|--- Seq # : 10 [TIME]  CHANNEL_RCV_EXIT CompCode = 2  Reason = 2053 (ZKRC_Q_FULL)  "
                         "Object : (unknown)\n"});
    }
    return exits;
}

void RunApplication(const zksim::ExitLibrary& exit) {
    zksim::Identity identity;
    identity.ProcessId = ContextProcessId;
    identity.ThreadId = ContextThreadId;
    zksim::Connection connection(exit, identity);
    EXPECT_EQ(connection.Start(), ZKXCC_OK);
    zksim::Bytes od = zksim::MakeObjectDesc("APP.QUEUE");
    connection.Open(od, 0x2010, 0x0101);
    for (int i = 0; i < 5; ++i) {
        zksim::Bytes md = zksim::MakeMsgDesc();
        zksim::Bytes pmo = zksim::MakePutOptions();
        zksim::Bytes data = zksim::MakeText(Payload());
        connection.Put(0x0101, md, pmo, data, i < 4 ? zksim::Result{} : zksim::Result{ZKCC_FAILED, 2053});
    }
    connection.End();
}

// A client channel through its send and receive exits: puts of the
// payload and their replies.
void RunChannel(const zksim::ExitLibrary& exit, const std::string& directory) {
    const zkchl::FlowBuilder peer;
    zkchl::Bytes definition = zkchl::MakeChannelDefinition(zkchl::ChannelSetup{});
    const auto entry = exit.EntryAs<ZkChannelExitFn>();
    zkchl::ExitInstance send(entry, ZKXT_CHANNEL_SEND_EXIT, &definition, directory);
    zkchl::ExitInstance receive(entry, ZKXT_CHANNEL_RCV_EXIT, &definition, directory);
    EXPECT_EQ(send.Init(), ZKXCC_OK);
    EXPECT_EQ(receive.Init(), ZKXCC_OK);
    const zkchl::Bytes data = zkchl::Text(Payload());
    for (int i = 0; i < 5; ++i) {
        send.Flow(ZKXR_XMIT, zkchl::ClientFlow(peer, ZKSEG_PUT, 0, 0, 7,
                                               zkchl::Join({peer.MsgDesc(2, "ZKSTR   "), peer.PutOptions(),
                                                            peer.Word(static_cast<ZkInt>(data.size())), data})));
        receive.Flow(ZKXR_XMIT,
                     zkchl::ClientFlow(peer, ZKSEG_PUT + ZKSEG_REPLY, i < 4 ? ZKCC_OK : ZKCC_FAILED, i < 4 ? 0 : 2053,
                                       7, zkchl::Join({peer.MsgDesc(2, "ZKSTR   "), peer.PutOptions()})));
    }
    receive.Term();
    send.Term();
}

// Stands by a FIFO while the exit runs: should the run still go on after
// ten seconds, the exit waits on the FIFO, and the watch then opens its
// other end (and keeps opening it until the run ends) so that the test
// fails instead of waiting for ever.
class FifoWatch {
public:
    // exitWrites: the exit would open the FIFO to write into it (the watch
    // then reads), else to read from it.
    FifoWatch(std::string path, bool exitWrites) : path_(std::move(path)), exitWrites_(exitWrites) {
        thread_ = std::thread([this] { Watch(); });
    }
    ~FifoWatch() { Stop(); }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    // Ends the watch; whether the exit waited on the FIFO (it was released,
    // or it wrote into it).
    bool Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        stop_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
        return waited_;
    }

private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (stop_.wait_for(lock, std::chrono::seconds(10), [this] { return stopped_; })) {
            return;
        }
        // Reading, the watch holds its end open until the run ends (a
        // writer whose reader went away would get SIGPIPE) and reads what
        // the exit wrote.
        int reader = -1;
        const auto drain = [&] {
            char buffer[4096];
            while (reader >= 0 && read(reader, buffer, sizeof buffer) > 0) {
                waited_ = true;
            }
        };
        while (!stopped_) {
            if (exitWrites_) {
                if (reader < 0) {
                    reader = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                }
                drain();
            } else if (const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0) {
                waited_ = true;
                close(writer);
            }
            stop_.wait_for(lock, std::chrono::milliseconds(50));
        }
        drain();
        if (reader >= 0) {
            close(reader);
        }
    }

    std::string path_;
    bool exitWrites_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopped_ = false;
    bool waited_ = false;
    std::thread thread_;
};

// What the exit's directory is made before the run.
struct Place {
    const TempDir& Directory;
    const TempDir& Elsewhere;
    const ExitUnderTest& Exit;
    std::function<void()> Run;  // runs the exit once
};

enum class Fifo { None, ParameterFile, ErrorFile };

// The catalogue messages that a case expects in an error file.
using Messages = std::function<std::vector<std::string>(const Place&)>;

std::vector<std::string> NoMessages(const Place&) {
    return {};
}

std::vector<std::string> BadLines(const Place& place) {
    return {"Msg2008: Invalid parameter was found in " + place.Directory.File("jw.def") +
                " file.  (This message might be put to a message file in another directory.)",
            "Msg2009:   Line : 2   Parameter : NoSuchKey = 1"};
}

// The messages of each in turn.
Messages Joined(std::vector<Messages> parts) {
    return [parts](const Place& place) {
        std::vector<std::string> all;
        for (const Messages& part : parts) {
            for (std::string& line : part(place)) {
                all.push_back(std::move(line));
            }
        }
        return all;
    };
}

// Message 1001 for the file of the exit's directory that name gives,
// refused for the reason.
Messages Refused(std::function<std::string(const Place&)> name, std::string reason,
                 std::string operation = "open") {
    return [name, reason, operation](const Place& place) {
        return jwtest::RefusedFileMessage(place.Directory.File(name(place)), reason, operation);
    };
}

std::string ParameterFileName(const Place&) {
    return "jw.def";
}
std::string ErrorFileName(const Place& place) {
    return place.Exit.ErrorFile;
}
std::string AlertFileName(const Place& place) {
    return place.Exit.AlertBase + "001.txt";
}
std::string ClosedTraceName(const Place& place) {
    return place.Exit.TraceBase + "001.txt";
}
std::string OpenTraceName(const Place& place) {
    return place.Exit.TraceBase + "001.t";
}

struct SharedDirectoryCase {
    const char* What;
    const char* Parameters;  // jw.def as the process's user writes it
    // Makes the directory what the case says once jw.def is there; returns
    // the names of the entries that another user put there, which must stay
    // as they are.
    std::function<std::vector<std::string>(const Place&)> Prepare;
    Fifo WatchedFifo;
    bool Obeyed;              // the trace is compressed by the command of jw.def
    const char* TraceNumber;  // of the file the run writes
    Messages InDirectory;     // in the error file of the exit's directory
    Messages InCurrent;       // in the error file of the current directory
};

// A file of another user's, with the text, that everybody may write, as
// one that another user put there to read what the exit writes.
void PlantFile(const std::string& path, const std::string& text) {
    jwtest::WriteFile(path, text);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_TRUE(jwtest::GiveToOtherUser(path));
}

// A second name for a file of the process's user elsewhere, as another
// user gives one where the system lets anyone link another's file: the
// exit must not write into that file through it.
void PlantSecondName(const Place& place, const std::string& name) {
    const std::string secret = place.Elsewhere.File("secret");
    jwtest::WriteFile(secret, "the user's own text\n");
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    ASSERT_EQ(link(secret.c_str(), place.Directory.File(name).c_str()), 0);
}

void RunCase(const SharedDirectoryCase& c, const ExitUnderTest& exit) {
    SCOPED_TRACE(std::string(c.What) + ", " + exit.Variant);
    TempDir dir;
    TempDir elsewhere;
    TempDir current;
    jwtest::WorkingDirectory cd(current.Path());
    zksim::ExitLibrary library;
    ASSERT_TRUE(jwtest::LoadExitInDirectory(&library, exit.Module, dir, c.Parameters));
    const std::function<void()> run = [&] {
        if (exit.Channel) {
            RunChannel(library, dir.Path());
        } else {
            RunApplication(library);
        }
    };
    const std::vector<std::string> planted = c.Prepare(Place{dir, elsewhere, exit, run});
    std::vector<std::string> before;
    for (const std::string& name : planted) {
        before.push_back(jwtest::Fingerprint(dir.File(name)));
    }

    if (c.WatchedFifo == Fifo::None) {
        run();
    } else {
        FifoWatch watch(c.WatchedFifo == Fifo::ParameterFile ? dir.File("jw.def") : dir.File(exit.ErrorFile),
                        c.WatchedFifo == Fifo::ErrorFile);
        run();
        EXPECT_FALSE(watch.Stop()) << "the exit waited on the FIFO";
    }

    for (std::size_t i = 0; i < planted.size(); ++i) {
        EXPECT_EQ(jwtest::Fingerprint(dir.File(planted[i])), before[i]) << planted[i];
    }
    const std::string trace = exit.TraceBase + c.TraceNumber + (c.Obeyed ? ".txt.txt" : ".txt");
    std::vector<std::string> expected = planted;
    expected.insert(expected.end(), {"jw.def", trace, exit.AlertBase + c.TraceNumber + ".txt"});
    if (c.Obeyed) {
        expected.push_back(trace + ".ran");
        EXPECT_EQ(jwtest::WaitForFile(dir.File(trace + ".ran")), "ran\n");
    }
    const Place place{dir, elsewhere, exit, run};
    const std::vector<std::string> inDirectory = c.InDirectory(place);
    const std::vector<std::string> inCurrent = c.InCurrent(place);
    if (!inDirectory.empty()) {
        expected.push_back(exit.ErrorFile);
    }
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(jwtest::ListDir(dir.Path()), expected);

    const std::string text = jwtest::ReadFile(dir.File(trace));
    EXPECT_EQ(text.find("|----------------------------------------------------------\n|Program information\n"), 0u)
        << trace;
    EXPECT_TRUE(jwtest::Contains(text, exit.LastRecord)) << trace;
    if (std::find(planted.begin(), planted.end(), exit.AlertBase + c.TraceNumber + ".txt") == planted.end()) {
        EXPECT_EQ(jwtest::MaskTimes(jwtest::ReadFile(dir.File(exit.AlertBase + c.TraceNumber + ".txt"))), exit.Alert);
    }
    if (!inDirectory.empty() && std::find(planted.begin(), planted.end(), exit.ErrorFile) == planted.end()) {
        EXPECT_EQ(jwtest::MessageBodies(dir.File(exit.ErrorFile)), inDirectory);
    }
    const std::vector<std::string> fallback = jwtest::ListDir(current.Path());
    if (inCurrent.empty()) {
        EXPECT_TRUE(fallback.empty());
    } else {
        EXPECT_EQ(fallback, std::vector<std::string>{exit.ErrorFile});
        EXPECT_EQ(jwtest::MessageBodies(current.File(exit.ErrorFile)), inCurrent);
    }
}

void RunCases(const std::vector<SharedDirectoryCase>& cases) {
    for (const ExitUnderTest& exit : ExitsUnderTest()) {
        for (const SharedDirectoryCase& c : cases) {
            RunCase(c, exit);
        }
    }
}

// Nothing planted: the directory as the process's user left it.
std::vector<std::string> AsWritten(const Place&) {
    return {};
}

// The cases that need no other user: they run everywhere.
TEST(SharedDirectory, TheExitsObeyNoParameterFileThatOthersCanWriteAndWaitOnNoFifo) {
    RunCases({
        {"jw.def of the process's user", CompressParameters, AsWritten, Fifo::None, true, "001", NoMessages,
         NoMessages},
        {"jw.def that others may write", CompressParameters,
         [](const Place& place) {
             EXPECT_EQ(chmod(place.Directory.File("jw.def").c_str(), 0666), 0);
             return std::vector<std::string>{};
         },
         Fifo::None, false, "001", Refused(ParameterFileName, "a file that others can write"), NoMessages},
        {"a FIFO named jw.def", CompressParameters,
         [](const Place& place) {
             EXPECT_EQ(unlink(place.Directory.File("jw.def").c_str()), 0);
             EXPECT_EQ(mkfifo(place.Directory.File("jw.def").c_str(), 0644), 0);
             return std::vector<std::string>{"jw.def"};
         },
         Fifo::ParameterFile, false, "001", Refused(ParameterFileName, "no regular file"), NoMessages},
        {"a FIFO under the error file's name", BadLineParameters,
         [](const Place& place) {
             EXPECT_EQ(mkfifo(place.Directory.File(place.Exit.ErrorFile).c_str(), 0666), 0);
             return std::vector<std::string>{place.Exit.ErrorFile};
         },
         Fifo::ErrorFile, false, "001", NoMessages, Joined({Refused(ErrorFileName, "no regular file"), BadLines})},
        {"jw.def with a second name", CompressParameters,
         [](const Place& place) {
             EXPECT_EQ(link(place.Directory.File("jw.def").c_str(), place.Elsewhere.File("jw.def").c_str()), 0);
             return std::vector<std::string>{};
         },
         Fifo::None, false, "001", Refused(ParameterFileName, "a file with a second name"), NoMessages},
        {"a second name of the user's own file under the error file's name", BadLineParameters,
         [](const Place& place) {
             PlantSecondName(place, place.Exit.ErrorFile);
             return std::vector<std::string>{place.Exit.ErrorFile};
         },
         Fifo::None, false, "001", NoMessages,
         Joined({Refused(ErrorFileName, "a file with a second name"), BadLines})},
        {"a second name of the user's own file under the alert file's name", CompressParameters,
         [](const Place& place) {
             PlantSecondName(place, AlertFileName(place));
             return std::vector<std::string>{AlertFileName(place)};
         },
         Fifo::None, true, "001", Refused(AlertFileName, "a file with a second name"), NoMessages},
        {"a FIFO under the open trace file's name", CompressParameters,
         [](const Place& place) {
             EXPECT_EQ(mkfifo(place.Directory.File(OpenTraceName(place)).c_str(), 0666), 0);
             return std::vector<std::string>{OpenTraceName(place)};
         },
         Fifo::None, true, "002", Refused(OpenTraceName, "no regular file"), NoMessages},
        {"a second name of the user's own file under the closed trace file's name", CompressParameters,
         [](const Place& place) {
             PlantSecondName(place, ClosedTraceName(place));
             return std::vector<std::string>{ClosedTraceName(place)};
         },
         Fifo::None, true, "002", Refused(ClosedTraceName, "a file with a second name"), NoMessages},
    });
}

TEST(SharedDirectory, TheExitsObeyAndWriteIntoNoFileOfAnotherUser) {
    if (!jwtest::CanGiveFilesAway()) {
        GTEST_SKIP() << jwtest::NoOtherUser;
    }
    RunCases({
        {"jw.def of another user's", CompressParameters,
         [](const Place& place) {
             EXPECT_TRUE(jwtest::GiveToOtherUser(place.Directory.File("jw.def")));
             return std::vector<std::string>{};
         },
         Fifo::None, false, "001", Refused(ParameterFileName, "another user's file"), NoMessages},
        {"another user's link jw.def to a file elsewhere", CompressParameters,
         [](const Place& place) {
             const std::string parm = place.Directory.File("jw.def");
             EXPECT_EQ(rename(parm.c_str(), place.Elsewhere.File("jw.def").c_str()), 0);
             EXPECT_EQ(symlink(place.Elsewhere.File("jw.def").c_str(), parm.c_str()), 0);
             EXPECT_TRUE(jwtest::GiveToOtherUser(parm));
             return std::vector<std::string>{};
         },
         Fifo::None, false, "001", Refused(ParameterFileName, "another user's symbolic link"), NoMessages},
        {"a link jw.def to another user's file elsewhere", CompressParameters,
         [](const Place& place) {
             const std::string parm = place.Directory.File("jw.def");
             EXPECT_EQ(rename(parm.c_str(), place.Elsewhere.File("jw.def").c_str()), 0);
             EXPECT_TRUE(jwtest::GiveToOtherUser(place.Elsewhere.File("jw.def")));
             EXPECT_EQ(symlink(place.Elsewhere.File("jw.def").c_str(), parm.c_str()), 0);
             return std::vector<std::string>{};
         },
         Fifo::None, false, "001", Refused(ParameterFileName, "another user's file"), NoMessages},
        {"the error and alert files of an earlier run taken over by another user", BadLineParameters,
         [](const Place& place) {
             place.Run();
             PlantFile(place.Directory.File(place.Exit.ErrorFile), "planted\n");
             PlantFile(place.Directory.File(AlertFileName(place)), "planted\n");
             return std::vector<std::string>{place.Exit.ErrorFile, AlertFileName(place)};
         },
         Fifo::None, false, "001", NoMessages,
         Joined({Refused(ErrorFileName, "another user's file"), BadLines,
                 Refused(AlertFileName, "another user's file")})},
        {"another user's file under the alert file's name", CompressParameters,
         [](const Place& place) {
             PlantFile(place.Directory.File(AlertFileName(place)), "planted\n");
             return std::vector<std::string>{AlertFileName(place)};
         },
         Fifo::None, true, "001", Refused(AlertFileName, "another user's file"), NoMessages},
        {"another user's file under the closed trace file's name", BadLineParameters,
         [](const Place& place) {
             PlantFile(place.Directory.File(ClosedTraceName(place)), "planted\n");
             return std::vector<std::string>{ClosedTraceName(place)};
         },
         Fifo::None, false, "002", Joined({BadLines, Refused(ClosedTraceName, "another user's file")}), NoMessages},
        {"another user's file under the open trace file's name", CompressParameters,
         [](const Place& place) {
             PlantFile(place.Directory.File(OpenTraceName(place)), "planted\n");
             return std::vector<std::string>{OpenTraceName(place)};
         },
         Fifo::None, true, "002", Refused(OpenTraceName, "another user's file"), NoMessages},
        {"jw.def of the directory's owner, another user: root obeys root's files alone", CompressParameters,
         [](const Place& place) {
             EXPECT_TRUE(jwtest::GiveToOtherUser(place.Directory.File("jw.def")));
             EXPECT_TRUE(jwtest::GiveToOtherUser(place.Directory.Path()));
             return std::vector<std::string>{"jw.def"};
         },
         Fifo::None, false, "001", Refused(ParameterFileName, "another user's file"), NoMessages},
        {"the directory owner's link jw.def to a file that only root may read", CompressParameters,
         [](const Place& place) {
             const std::string secret = place.Elsewhere.File("secret");
             jwtest::WriteFile(secret, "ShowZkVersion = no\nroot's secret line\n");
             EXPECT_EQ(chmod(secret.c_str(), 0600), 0);
             const std::string parm = place.Directory.File("jw.def");
             EXPECT_EQ(unlink(parm.c_str()), 0);
             EXPECT_EQ(symlink(secret.c_str(), parm.c_str()), 0);
             EXPECT_TRUE(jwtest::GiveToOtherUser(parm));
             EXPECT_TRUE(jwtest::GiveToOtherUser(place.Directory.Path()));
             return std::vector<std::string>{"jw.def"};
         },
         Fifo::None, false, "001", Refused(ParameterFileName, "another user's symbolic link"), NoMessages},
        {"another user's update request for all processes", CompressParameters,
         [](const Place& place) {
             PlantFile(place.Directory.File("signal_all_all.set"), "disable tracing\n");
             return std::vector<std::string>{"signal_all_all.set"};
         },
         Fifo::None, true, "001",
         Refused([](const Place&) { return std::string("signal_all_all.set"); }, "another user's file",
                 "update request"),
         NoMessages},
    });
}

// A process that holds root's id in any form (a root service that took on
// an application user's id with seteuid, whose real id is still 0) runs no
// command that another user, or the user whose id it took on, set; nor
// does root obey its own file that another user moved to jw.def in a
// directory of theirs. Root's own jw.def in root's sticky directory is
// still obeyed. Each run is a child of the test with the case's ids; the
// directory is sticky and all may write it.
TEST(SharedDirectory, AProcessHoldingRootsIdObeysOnlyRootsFilesInADirectoryOfRoots) {
    if (!jwtest::CanGiveFilesAway()) {
        GTEST_SKIP() << jwtest::NoOtherUser;
    }
    constexpr uid_t UserId = 4242;
    constexpr const char* Movable = "in a directory where others can move root's files";
    struct Case {
        const char* what;
        bool tookOnUsersId;  // real id 0, effective id the user's; else root's alone
        uid_t directoryOwner;
        uid_t parameterFileOwner;
        bool movedByOther;       // root's jw.def.keep, renamed to jw.def by the directory's owner
        const char* refusal;     // why jw.def is not obeyed; null when the command runs
    };
    const Case cases[] = {
        {"the directory owner's jw.def, in a process that took on a user's id", true, jwtest::OtherUserId,
         jwtest::OtherUserId, false, "another user's file"},
        {"the effective user's own jw.def in root's directory", true, 0, UserId, false, "another user's file"},
        {"root's copy moved to jw.def by the directory's owner, in root's process", false, jwtest::OtherUserId, 0,
         true, Movable},
        {"root's jw.def in root's directory, in root's process", false, 0, 0, false, nullptr},
        {"root's jw.def in root's directory, in a process that took on a user's id", true, 0, 0, false, nullptr},
    };
    for (const ExitUnderTest& exit : ExitsUnderTest()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + exit.Variant);
            TempDir dir;
            TempDir current;
            ASSERT_EQ(chmod(current.Path().c_str(), 0777), 0);
            jwtest::WorkingDirectory cd(current.Path());
            zksim::ExitLibrary library;
            ASSERT_TRUE(jwtest::LoadExitInDirectory(&library, exit.Module, dir, CompressParameters));
            const std::string parm = dir.File("jw.def");
            if (c.movedByOther) {
                ASSERT_EQ(rename(parm.c_str(), dir.File("jw.def.keep").c_str()), 0);
                ASSERT_EQ(rename(dir.File("jw.def.keep").c_str(), parm.c_str()), 0);
            }
            ASSERT_EQ(chown(parm.c_str(), c.parameterFileOwner, c.parameterFileOwner), 0);
            ASSERT_EQ(chown(dir.Path().c_str(), c.directoryOwner, c.directoryOwner), 0);
            ASSERT_EQ(chmod(dir.Path().c_str(), 01777), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (c.tookOnUsersId && seteuid(UserId) != 0) {
                    _exit(1);
                }
                if (exit.Channel) {
                    RunChannel(library, dir.Path());
                } else {
                    RunApplication(library);
                }
                _exit(::testing::Test::HasFailure() ? 1 : 0);
            }
            EXPECT_EQ(jwtest::WaitForChild(child), 0);
            // The trace handed to the command (renamed first, then the
            // command started, detached).
            std::string handed;
            std::string errorFile;
            for (const std::string& name : jwtest::ListDir(dir.Path())) {
                if (jwtest::EndsWith(name, ".txt.txt")) {
                    handed = name;
                }
                if (name.rfind(exit.Channel ? "jw_chlexit_error_" : "jw_apiexit_error_", 0) == 0) {
                    errorFile = name;
                }
            }
            if (c.refusal == nullptr) {
                ASSERT_FALSE(handed.empty()) << "the command was not started";
                EXPECT_EQ(jwtest::WaitForFile(dir.File(handed + ".ran")), "ran\n");
                EXPECT_TRUE(errorFile.empty());
            } else {
                EXPECT_TRUE(handed.empty()) << "the command was started";
                ASSERT_FALSE(errorFile.empty());
                EXPECT_EQ(jwtest::MessageBodies(dir.File(errorFile)), jwtest::RefusedFileMessage(parm, c.refusal));
            }
        }
    }
}

// A process of root's takes its configuration only along a path that no
// other user can change: every directory from the root of the file system
// to the exit's must be root's, where no other user can move entries, and
// every symbolic link on the way root's. Otherwise a user who may write a
// directory on the way could put a link of theirs in place of the exit's
// directory, to another directory of root's whose jw.def sets a command,
// which root would then run. The exit's directory is pw/cfg in a directory
// of root's: root's directory (0755), or another user's link to r755,
// another directory of root's. Either holds root's jw.def with a command.
// Refused, the run goes on with the defaults, writes its trace, names
// jw.def once and starts no command; root's usual set-ups run the command.
TEST(SharedDirectory, AProcessOfRootsObeysNoParameterFileOnAPathThatOthersCanChange) {
    if (!jwtest::CanGiveFilesAway()) {
        GTEST_SKIP() << jwtest::NoOtherUser;
    }
    struct Case {
        const char* what;
        mode_t pwMode;
        bool othersLink;      // pw/cfg is another user's link to r755
        const char* refusal;  // null when the command runs
    };
    const Case cases[] = {
        {"root's directories of 0755 all the way", 0755, false, nullptr},
        {"root's sticky directory on the way", 01777, false, nullptr},
        {"a directory on the way that others may write", 0777, false,
         "below a directory where others can move root's files"},
        {"another user's link on the way, in a sticky directory", 01777, true,
         "on a path through another user's symbolic link"},
        {"another user's link on the way, in a directory that others may write", 0777, true,
         "on a path through another user's symbolic link"},
    };
    for (const ExitUnderTest& exit : ExitsUnderTest()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + exit.Variant);
            TempDir base;
            TempDir current;
            jwtest::WorkingDirectory cd(current.Path());
            ASSERT_EQ(chmod(base.Path().c_str(), 0755), 0);
            ASSERT_EQ(mkdir(base.File("pw").c_str(), 0700), 0);
            ASSERT_EQ(chmod(base.File("pw").c_str(), c.pwMode), 0);
            const std::string directory = base.File("pw/cfg");
            const std::string real = c.othersLink ? base.File("r755") : directory;
            ASSERT_EQ(mkdir(real.c_str(), 0755), 0);
            if (c.othersLink) {
                ASSERT_EQ(symlink(real.c_str(), directory.c_str()), 0);
                ASSERT_TRUE(jwtest::GiveToOtherUser(directory));
            }
            zksim::ExitLibrary library;
            ASSERT_TRUE(jwtest::LoadExitInDirectory(&library, exit.Module, directory, CompressParameters));
            ASSERT_EQ(chmod((real + "/jw.def").c_str(), 0644), 0);
            if (exit.Channel) {
                RunChannel(library, directory);
            } else {
                RunApplication(library);
            }
            const std::vector<std::string> names = jwtest::ListDir(real);
            const bool traced = std::find(names.begin(), names.end(), exit.TraceBase + "001.txt") != names.end();
            const bool handed = std::find(names.begin(), names.end(), exit.TraceBase + "001.txt.txt") != names.end();
            const bool errors = std::find(names.begin(), names.end(), exit.ErrorFile) != names.end();
            if (c.refusal == nullptr) {
                ASSERT_TRUE(handed) << "the command was not started";
                EXPECT_EQ(jwtest::WaitForFile(real + "/" + exit.TraceBase + "001.txt.txt.ran"), "ran\n");
                EXPECT_FALSE(errors);
            } else {
                EXPECT_TRUE(traced) << "the trace was not written";
                EXPECT_FALSE(handed) << "the command was started";
                EXPECT_EQ(jwtest::MessageBodies(real + "/" + exit.ErrorFile),
                          jwtest::RefusedFileMessage(directory + "/jw.def", c.refusal));
            }
            EXPECT_TRUE(jwtest::ListDir(current.Path()).empty());
        }
    }
}

// jw.def swapped, in a loop, between a regular file and a symbolic link
// to a FIFO, while the exit starts again and again, each start as the
// first of its process: whatever stands under the name at each look and at
// each open, a start either obeys the file (whose bad line it reports) or
// names it in its error file as refused; no start goes on with the
// defaults and says nothing, and nothing waits on the FIFO. With both of
// another user's, every start refuses it.
class ParameterFileSwapper {
public:
    ParameterFileSwapper(const TempDir& dir, const TempDir& elsewhere, bool otherUser)
        : dir_(dir), elsewhere_(elsewhere), otherUser_(otherUser) {
        EXPECT_EQ(mkfifo(elsewhere.File("fifo").c_str(), 0644), 0);
        SwapOnce();
        thread_ = std::thread([this] {
            while (!stop_) {
                SwapOnce();
            }
        });
    }
    ~ParameterFileSwapper() {
        stop_ = true;
        thread_.join();
    }
    ParameterFileSwapper(const ParameterFileSwapper&) = delete;
    ParameterFileSwapper& operator=(const ParameterFileSwapper&) = delete;

private:
    // The link, then the file, each made aside and renamed over jw.def.
    void SwapOnce() {
        const std::string parm = dir_.File("jw.def");
        const std::string file = dir_.File("jw.def.file");
        const std::string link = dir_.File("jw.def.link");
        symlink(elsewhere_.File("fifo").c_str(), link.c_str());
        if (otherUser_) {
            jwtest::GiveToOtherUser(link);
        }
        rename(link.c_str(), parm.c_str());
        jwtest::WriteFile(file, BadLineParameters);
        if (otherUser_) {
            jwtest::GiveToOtherUser(file);
        }
        rename(file.c_str(), parm.c_str());
    }

    const TempDir& dir_;
    const TempDir& elsewhere_;
    bool otherUser_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::size_t CountLines(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// The lines of every file of the directory whose name starts so (the
// error files of the starts).
std::vector<std::string> LinesOfFiles(const TempDir& dir, const std::string& start) {
    std::vector<std::string> lines;
    for (const std::string& name : jwtest::ListDir(dir.Path())) {
        if (name.rfind(start, 0) == 0) {
            for (std::string& line : jwtest::SplitLines(jwtest::ReadFile(dir.File(name)))) {
                lines.push_back(std::move(line));
            }
        }
    }
    return lines;
}

void StartWhileParameterFileSwaps(const ExitUnderTest& exit, bool otherUser) {
    SCOPED_TRACE(exit.Variant);
    const int starts = jwtest::UnderEmulator() ? 60 : 200;
    TempDir dir;
    TempDir elsewhere;
    TempDir current;
    jwtest::WorkingDirectory cd(current.Path());
    zksim::ExitLibrary library;
    ASSERT_TRUE(jwtest::LoadExitInDirectory(&library, exit.Module, dir, CompressParameters));
    {
        ParameterFileSwapper swapper(dir, elsewhere, otherUser);
        for (int start = 0; start < starts; ++start) {
            // Each start as the first of a process: the exit names a
            // refused jw.def once per process.
            ASSERT_TRUE(library.RestartRefusalRecord());
            if (exit.Channel) {
                zkchl::Bytes definition = zkchl::MakeChannelDefinition(zkchl::ChannelSetup{});
                zkchl::ExitInstance channel(library.EntryAs<ZkChannelExitFn>(), ZKXT_CHANNEL_SEND_EXIT, &definition,
                                            dir.Path());
                EXPECT_EQ(channel.Init(), ZKXCC_OK);
                channel.Term();
            } else {
                // A thread id of its own for each start: its own trace and
                // error files.
                zksim::Identity identity;
                identity.ProcessId = ContextProcessId;
                identity.ThreadId = static_cast<std::uint32_t>(1000 + start);
                zksim::Connection connection(library, identity);
                EXPECT_EQ(connection.Start(), ZKXCC_OK);
                connection.End();
            }
        }
    }
    const std::vector<std::string> messages =
        jwtest::MessageBodiesOfLines(LinesOfFiles(dir, exit.Channel ? "jw_chlexit_error_" : "jw_apiexit_error_"));
    const std::size_t obeyed = CountLines(messages, "Msg2008: Invalid parameter was found in " + dir.File("jw.def") +
                                                        " file.  (This message might be put to a message file in "
                                                        "another directory.)");
    const std::size_t refused = CountLines(messages, "  File      : " + dir.File("jw.def"));
    EXPECT_EQ(CountLines(messages, "Msg1001: File I/O error. "), refused);
    EXPECT_EQ(obeyed + refused, static_cast<std::size_t>(starts)) << "starts that said nothing";
    if (otherUser) {
        EXPECT_EQ(obeyed, 0u);
    }
    EXPECT_TRUE(jwtest::ListDir(current.Path()).empty());
}

TEST(SharedDirectory, AParameterFileSwappedWithALinkIsObeyedOrReportedAtEveryStart) {
    for (const ExitUnderTest& exit : ExitsUnderTest()) {
        StartWhileParameterFileSwaps(exit, false);
    }
}

TEST(SharedDirectory, AnotherUsersParameterFileSwappedWithTheirLinkIsReportedAtEveryStart) {
    if (!jwtest::CanGiveFilesAway()) {
        GTEST_SKIP() << jwtest::NoOtherUser;
    }
    for (const ExitUnderTest& exit : ExitsUnderTest()) {
        StartWhileParameterFileSwaps(exit, true);
    }
}

// What others plant in the directory, refused names under the process's
// next trace file numbers and under the update-request names, is named
// once per process: many connections (or channels) of one process, each
// naming its trace file and looking for requests at its start, keep the
// error file as the first ones left it, below 64 KB, with the first 32
// names and the message that further ones are not named. Every connection
// is still traced, in the file after the planted numbers.
TEST(SharedDirectory, WhatOthersPlantIsNamedOncePerProcessHoweverManyConnections) {
    constexpr std::size_t NamedRefusals = 32;
    constexpr int Planted = 100;
    constexpr int FirstRuns = 5;
    constexpr int LaterRuns = 15;
    for (const ExitUnderTest& exit : ExitsUnderTest()) {
        SCOPED_TRACE(exit.Variant);
        TempDir dir;
        TempDir current;
        jwtest::WorkingDirectory cd(current.Path());
        zksim::ExitLibrary library;
        ASSERT_TRUE(jwtest::LoadExitInDirectory(&library, exit.Module, dir, "ShowSummaryOnly = yes\n"));
        const std::string base = exit.TraceBase + "summary_";
        std::vector<std::string> planted;
        for (int number = 1; number <= Planted; ++number) {
            char name[16];
            std::snprintf(name, sizeof name, "%03d.t", number);
            planted.push_back(base + name);
            ASSERT_EQ(mkfifo(dir.File(planted.back()).c_str(), 0666), 0);
        }
        for (const std::string& request :
             {std::string("signal_all_all.set"), "signal_" + std::to_string(getpid()) + "_all.set"}) {
            // A request that others can write is refused, whoever owns it.
            planted.push_back(request);
            jwtest::WriteFile(dir.File(request), "");
            ASSERT_EQ(chmod(dir.File(request).c_str(), 0666), 0);
        }
        const auto run = [&] {
            if (exit.Channel) {
                RunChannel(library, dir.Path());
            } else {
                RunApplication(library);
            }
        };
        for (int i = 0; i < FirstRuns; ++i) {
            run();
        }
        const std::string errors = jwtest::ReadFile(dir.File(exit.ErrorFile));
        for (int i = 0; i < LaterRuns; ++i) {
            run();
        }
        EXPECT_EQ(jwtest::ReadFile(dir.File(exit.ErrorFile)), errors);
        EXPECT_LT(errors.size(), 64u * 1024u);
        const std::vector<std::string> messages = jwtest::MessageBodiesOfLines(jwtest::SplitLines(errors));
        EXPECT_EQ(CountLines(messages, "Msg1001: File I/O error. "), NamedRefusals);
        EXPECT_EQ(CountLines(messages,
                             "Msg1: Further files that this process refused or could not write are not named."),
                  1u);
        std::vector<std::string> expected = planted;
        char traced[16];
        std::snprintf(traced, sizeof traced, "%03d.txt", Planted + 1);
        expected.insert(expected.end(), {"jw.def", exit.ErrorFile, base + traced, exit.AlertBase + "summary_" + traced});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(jwtest::ListDir(dir.Path()), expected);
        const std::string trace = jwtest::ReadFile(dir.File(base + traced));
        std::size_t reopened = 0;
        for (std::size_t at = trace.find("This trace file was reopened."); at != std::string::npos;
             at = trace.find("This trace file was reopened.", at + 1)) {
            ++reopened;
        }
        EXPECT_EQ(reopened, static_cast<std::size_t>(FirstRuns + LaterRuns - 1));
        EXPECT_TRUE(jwtest::ListDir(current.Path()).empty());
    }
}

}  // namespace
