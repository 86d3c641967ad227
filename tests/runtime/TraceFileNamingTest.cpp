// Naming a trace file in a directory that others share: the directory is
// read once per naming, whatever its names take; something put under a
// name between that read and the create or rename leaves the number to it;
// a failure that every number would meet ends the naming; a close whose
// rename fails says so; and each refused name is named once per process,
// the first RefusalNameLimit of them.
//
// This program has opendir, closedir, rename, renameat2, link, openat,
// fstat and fdopen of its own: they count the directory reads and let a
// test step in right after a read, around a rename (or the link that
// stands for one) or before a create, as another process (or another
// connection of the process) would, have renameat2 fail as on a file
// system that cannot rename without replacing, and link as on one that
// makes no second name for a file, and have a file's description or a
// stream fail once.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "aextCommon.h"
#include "aextMiscString.h"
#include "aextTraceFileIo.h"
#include "aextTraceFileLayer.h"
#include "jwtest.h"

namespace {

int directoryReads = 0;
// The next opendir fails, as for a directory that cannot be read.
bool directoryUnreadable = false;
// Run once, by the next closedir: what another process does just after
// the naming read the directory.
std::function<void()> afterDirectoryRead;
// Run around the next rename: before it, and after it with its result.
std::function<void(const char* to)> beforeRename;
std::function<void(const char* to)> afterRename;
// renameat2 fails with EINVAL, as on a file system that has no rename
// without replacing.
bool renameat2Missing = false;
// link fails with EPERM, as on a file system that makes no second name.
bool linkMissing = false;
// Run before the next create (an open with O_CREAT) of a name.
std::function<void(const char* path)> beforeCreate;
// The next fstat fails with EIO, and the next fdopen with ENOMEM.
bool descriptorLookFails = false;
bool streamFails = false;

template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" DIR* opendir(const char* name) {
    static const auto real = Real<DIR* (*)(const char*)>("opendir");
    ++directoryReads;
    if (directoryUnreadable) {
        directoryUnreadable = false;
        errno = EACCES;
        return nullptr;
    }
    return real(name);
}

extern "C" int closedir(DIR* dir) {
    static const auto real = Real<int (*)(DIR*)>("closedir");
    const int result = real(dir);
    const int error = errno;
    if (afterDirectoryRead) {
        const std::function<void()> step = std::move(afterDirectoryRead);
        afterDirectoryRead = nullptr;
        step();
    }
    errno = error;
    return result;
}

namespace {

// Runs the real rename between the steps of the test.
template <typename Rename>
int RenameBetweenSteps(const char* to, Rename rename) {
    if (beforeRename) {
        beforeRename(to);
    }
    const int result = rename();
    const int error = errno;
    if (afterRename) {
        afterRename(to);
    }
    errno = error;
    return result;
}

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    return RenameBetweenSteps(to, [&] { return real(from, to); });
}

extern "C" int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to,
                         unsigned int flags) noexcept {
    static const auto real = Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    if (renameat2Missing) {
        errno = EINVAL;
        return -1;
    }
    return RenameBetweenSteps(to, [&] { return real(fromDirectory, from, toDirectory, to, flags); });
}

extern "C" int link(const char* from, const char* to) noexcept {
    static const auto real = Real<int (*)(const char*, const char*)>("link");
    if (linkMissing) {
        errno = EPERM;
        return -1;
    }
    return RenameBetweenSteps(to, [&] { return real(from, to); });
}

// The build asks for 64-bit file offsets, under which the C library's
// headers name these two by their 64-bit names; those names are the ones
// defined here.
extern "C" int openat(int directory, const char* path, int flags, ...) {
    static const auto real = Real<int (*)(int, const char*, int, ...)>("openat64");
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
        if (beforeCreate) {
            beforeCreate(path);
        }
    }
    return real(directory, path, flags, mode);
}

extern "C" int fstat(int fd, struct stat* info) noexcept {
    static const auto real = Real<int (*)(int, struct stat*)>("fstat64");
    if (descriptorLookFails) {
        descriptorLookFails = false;
        errno = EIO;
        return -1;
    }
    return real(fd, info);
}

extern "C" FILE* fdopen(int fd, const char* mode) noexcept {
    static const auto real = Real<FILE* (*)(int, const char*)>("fdopen");
    if (streamFails) {
        streamFails = false;
        errno = ENOMEM;
        return nullptr;
    }
    return real(fd, mode);
}

namespace {

using jwtest::FileExists;
using jwtest::ListDir;
using jwtest::ReadFile;
using jwtest::TempDir;
using jwtest::WriteFile;

constexpr const char* Base = "jw_QM1_testprog_1234_5_";
constexpr const char* ErrorFile = "jw_apiexit_error_1234_5.txt";
constexpr const char* FurtherNotNamed =
    "Msg1: Further files that this process refused or could not write are not named.";

std::string Numbered(int number, const char* extension) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", number);
    return std::string(Base) + text + extension;
}

std::vector<std::string> RenameFailure(const std::string& from, const std::string& to, const char* error,
                                       int number) {
    return {"Msg1006: File rename error. ", "  From : " + from,
            "  To   : " + to + "  " + error + " (" + std::to_string(number) + ")"};
}

// Message 1001 for a file that could not be opened, its directory gone.
std::vector<std::string> OpenFailure(const std::string& path) {
    return {"Msg1001: File I/O error. ", "  File      : " + path, "  Operation : open",
            "  Result    : ENOENT - No such file or directory (" + std::to_string(ENOENT) + ")."};
}

// Runs the step once, at the next rename to the name: before it, or after
// it when after is set.
void AtRenameTo(const std::string& name, bool after, std::function<void()> step) {
    auto once = [name, step, done = false](const char* to) mutable {
        if (!done && name == to) {
            done = true;
            step();
        }
    };
    if (after) {
        afterRename = once;
    } else {
        beforeRename = once;
    }
}

// Runs the step once, at the next create of the name.
void AtCreateOf(const std::string& name, std::function<void()> step) {
    beforeCreate = [name, step, done = false](const char* path) mutable {
        if (!done && name == path) {
            done = true;
            step();
        }
    };
}

// Appends the text to the file.
void AppendFile(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "a");
    ASSERT_NE(file, nullptr);
    std::fputs(text.c_str(), file);
    std::fclose(file);
}

// Names a file in the directory after the step, in stream or descriptor
// mode (with a MaxFileSize when it is not 0), writes a record and closes
// the file: the number taken is 2, the file a new one, and the record in
// it once it is closed.
void ExpectRecordInNumberTwoAfter(const TempDir& dir, std::uint8_t stream, std::int64_t maxFileSize,
                                  const std::function<void(const TempDir&)>& step) {
    CommonArea* area = jwtest::NewTestArea(dir.Path());
    area->ParmValue.WriteStream = stream;
    if (maxFileSize != 0) {
        area->ParmValue.MaxFileSize = maxFileSize;
    }
    step(dir);
    EXPECT_EQ(SetDataToWriteBuffer(area, ""), 0);
    EXPECT_EQ(std::string(area->TraceFilePath), dir.File(Numbered(2, ".t")));
    EXPECT_EQ(area->ReopenedFlag, 0);
    EXPECT_EQ(WriteTraceData(area, "record\n"), 0);
    CloseAndCompressFile(area, nullptr);
    jwtest::FreeTestArea(area);
    EXPECT_TRUE(jwtest::EndsWith(ReadFile(dir.File(Numbered(2, ".txt"))), "record\n"));
}

class TraceFileNaming : public ::testing::Test {
protected:
    void TearDown() override {
        afterDirectoryRead = nullptr;
        beforeRename = nullptr;
        afterRename = nullptr;
        renameat2Missing = false;
        linkMissing = false;
        directoryUnreadable = false;
        beforeCreate = nullptr;
        descriptorLookFails = false;
        streamFails = false;
    }
    std::vector<std::string> Messages(const TempDir& dir) const {
        return FileExists(dir.File(ErrorFile)) ? jwtest::MessageBodies(dir.File(ErrorFile))
                                               : std::vector<std::string>{};
    }
};

// Other users' FIFOs under the open names of the next 300 numbers, and
// closed names with a suffix under 50 more: each of two areas of the
// process (two connections) reads the directory once to name its file.
// The first 32 refused names are named, then that no more are; the second
// area names nothing again, and continues the first one's file.
TEST_F(TraceFileNaming, TheDirectoryIsReadOncePerNamingAndEachRefusedNameNamedOncePerProcess) {
    TempDir dir;
    constexpr int Fifos = 300;
    for (int number = 1; number <= Fifos; ++number) {
        ASSERT_EQ(mkfifo(dir.File(Numbered(number, ".t")).c_str(), 0666), 0);
    }
    for (int number = Fifos + 1; number <= Fifos + 50; ++number) {
        WriteFile(dir.File(Numbered(number, ".txt.f")), "closed by a request\n");
    }
    CommonArea* first = jwtest::NewTestArea(dir.Path());
    CommonArea* second = jwtest::NewTestArea(dir.Path());
    std::vector<std::string> expected;
    for (int number = 1; number <= RefusalNameLimit; ++number) {
        for (std::string& line : jwtest::RefusedFileMessage(dir.File(Numbered(number, ".t")), "no regular file")) {
            expected.push_back(std::move(line));
        }
    }
    expected.push_back(FurtherNotNamed);
    const std::string taken = dir.File(Numbered(Fifos + 51, ".t"));

    directoryReads = 0;
    ASSERT_EQ(SetDataToWriteBuffer(first, ""), 0);
    EXPECT_EQ(directoryReads, 1);
    EXPECT_EQ(std::string(first->TraceFilePath), taken);
    CloseAndCompressFile(first, nullptr);
    EXPECT_EQ(Messages(dir), expected);
    const std::string errorsAfterFirst = ReadFile(dir.File(ErrorFile));

    directoryReads = 0;
    ASSERT_EQ(SetDataToWriteBuffer(second, ""), 0);
    EXPECT_EQ(directoryReads, 1);
    EXPECT_EQ(std::string(second->TraceFilePath), taken);
    EXPECT_EQ(second->ReopenedFlag, 1);
    CloseAndCompressFile(second, nullptr);
    EXPECT_EQ(ReadFile(dir.File(ErrorFile)), errorsAfterFirst);
    EXPECT_LT(errorsAfterFirst.size(), 64u * 1024u);
    jwtest::FreeTestArea(first);
    jwtest::FreeTestArea(second);
}

// Something put under the open name after the naming read the directory,
// before its create or its rename of the closed file back to the open
// name: the number is left to it, the next one taken, and the trace
// written; what stands there is named, or the failed rename when it is
// gone again.
TEST_F(TraceFileNaming, AnObjectPutInTheWayAfterTheReadLeavesTheNumberToIt) {
    struct Case {
        const char* what;
        bool closedFile;  // 001.txt, of the user's, stands to be continued
        std::function<void(const TempDir&)> step;
        std::function<std::vector<std::string>(const TempDir&)> messages;
        bool directoryStays;  // 001.t is a directory afterwards
    };
    const auto madeAfterTheRead = [](const TempDir& dir) {
        afterDirectoryRead = [&dir] { ASSERT_EQ(mkdir(dir.File(Numbered(1, ".t")).c_str(), 0777), 0); };
    };
    const auto refusedDirectory = [](const TempDir& dir) {
        return jwtest::RefusedFileMessage(dir.File(Numbered(1, ".t")), "no regular file");
    };
    const Case cases[] = {
        {"a directory made under the new file's name", false, madeAfterTheRead, refusedDirectory, true},
        {"a directory made under the open name of the closed file", true, madeAfterTheRead, refusedDirectory, true},
        {"a directory made and removed again around the rename of the closed file", true,
         [](const TempDir&) {
             beforeRename = [](const char* to) { mkdir(to, 0777); };
             afterRename = [](const char* to) {
                 rmdir(to);
                 beforeRename = nullptr;
                 afterRename = nullptr;
             };
         },
         [](const TempDir& dir) {
             return RenameFailure(dir.File(Numbered(1, ".txt")), dir.File(Numbered(1, ".t")),
                                  "EEXIST- File exists", EEXIST);
         },
         false},
    };
    for (const Case& c : cases) {
        for (std::uint8_t stream : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (stream ? ", stream mode" : ", descriptor mode"));
            TempDir dir;
            if (c.closedFile) {
                WriteFile(dir.File(Numbered(1, ".txt")), "earlier content\n");
            }
            ExpectRecordInNumberTwoAfter(dir, stream, 0, c.step);
            if (c.closedFile) {
                EXPECT_EQ(ReadFile(dir.File(Numbered(1, ".txt"))), "earlier content\n");
            }
            struct stat info {};
            EXPECT_EQ(lstat(dir.File(Numbered(1, ".t")).c_str(), &info) == 0 && S_ISDIR(info.st_mode),
                      c.directoryStays);
            EXPECT_EQ(Messages(dir), c.messages(dir));
            rmdir(dir.File(Numbered(1, ".t")).c_str());
        }
    }
}

// Another user's process that makes an object under the open name of the
// user's closed file and removes it again, in a sticky directory that all
// may write: the steps replayed one by one around the rename that would
// continue the file. The traced process is an ordinary user's (root may
// rename over anything), in a child; its parent, root, stands for the
// other user. Two connections of the process each meet the race: both are
// traced, in the next number, and the race is named once. The same holds
// where the file system cannot rename without replacing (the second name
// that stands for the rename fails as the rename would), and where it
// makes no second name either (the object comes after the look, and the
// plain rename fails with EPERM over it). A directory that the user
// cannot write fails every number: the naming ends there.
TEST_F(TraceFileNaming, AnOrdinaryUsersObjectRacedInAStickyDirectoryLeavesTheNumberToIt) {
    if (!jwtest::CanGiveFilesAway()) {
        GTEST_SKIP() << jwtest::NoOtherUser;
    }
    constexpr uid_t UserId = 4242;
    struct Case {
        const char* what;
        bool renameat2Missing;
        bool linkMissing;
        mode_t directoryMode;
        bool traced;  // else the naming ends: no object is put in the way
        std::function<std::vector<std::string>(const std::string& dir)> messages;
    };
    const auto renameFailure = [](const std::string& dir, const char* error, int number) {
        return RenameFailure(dir + "/" + Numbered(1, ".txt"), dir + "/" + Numbered(1, ".t"), error, number);
    };
    const auto deniedOpen = [](const std::string& path) {
        return std::vector<std::string>{"Msg1001: File I/O error. ", "  File      : " + path, "  Operation : open",
                                        "  Result    : EACCES - Permission denied (" + std::to_string(EACCES) +
                                            ")."};
    };
    const Case cases[] = {
        {"a rename that replaces nothing", false, false, 01777, true,
         [&](const std::string& dir) { return renameFailure(dir, "EEXIST- File exists", EEXIST); }},
        {"a file system without it", true, false, 01777, true,
         [&](const std::string& dir) { return renameFailure(dir, "EEXIST- File exists", EEXIST); }},
        {"a file system without it and without second names", true, true, 01777, true,
         [&](const std::string& dir) { return renameFailure(dir, "EPERM - Operation not permitted", EPERM); }},
        {"a directory that the user cannot write", false, false, 01755, false,
         [&](const std::string& dir) {
             // The error file's refusal and the rename's failure are named
             // once; each connection's naming ends at its create.
             std::vector<std::string> lines = deniedOpen(dir + "/" + ErrorFile);
             for (const std::vector<std::string>& part :
                  {renameFailure(dir, "EACCES - Permission denied", EACCES), deniedOpen(dir + "/" + Numbered(2, ".t")),
                   deniedOpen(dir + "/" + Numbered(2, ".t"))}) {
                 lines.insert(lines.end(), part.begin(), part.end());
             }
             return lines;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        TempDir current;
        ASSERT_EQ(chmod(current.Path().c_str(), 0777), 0);
        const std::string closed = dir.File(Numbered(1, ".txt"));
        const std::string open = dir.File(Numbered(1, ".t"));
        WriteFile(closed, "earlier content\n");
        ASSERT_EQ(chown(closed.c_str(), UserId, UserId), 0);
        ASSERT_EQ(chmod(dir.Path().c_str(), c.directoryMode), 0);
        // The child asks, through one pipe, for the object to be made ('m')
        // or removed ('r'), and waits for the answer on the other.
        int ask[2];
        int answer[2];
        ASSERT_EQ(pipe(ask), 0);
        ASSERT_EQ(pipe(answer), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ask[0]);
            close(answer[1]);
            const auto step = [&](char what) {
                char done = 0;
                return write(ask[1], &what, 1) == 1 && read(answer[0], &done, 1) == 1;
            };
            renameat2Missing = c.renameat2Missing;
            linkMissing = c.linkMissing;
            beforeRename = [&](const char* to) {
                if (c.traced && open == to) {
                    step('m');
                }
            };
            afterRename = [&](const char* to) {
                if (c.traced && open == to) {
                    step('r');
                }
            };
            jwtest::WorkingDirectory cd(current.Path());
            int traced = 0;
            if (setresgid(UserId, UserId, UserId) == 0 && setresuid(UserId, UserId, UserId) == 0) {
                for (bool first : {true, false}) {
                    CommonArea* area = jwtest::NewTestArea(dir.Path(), 10000, first);
                    if (SetDataToWriteBuffer(area, "") == 0 && WriteTraceData(area, "record\n") == 0 &&
                        std::string(area->TraceFilePath) == dir.File(Numbered(2, ".t"))) {
                        ++traced;
                    }
                    CloseAndCompressFile(area, nullptr);
                    jwtest::FreeTestArea(area);
                }
            }
            _exit(traced);
        }
        close(ask[1]);
        close(answer[0]);
        char what = 0;
        while (read(ask[0], &what, 1) == 1) {
            if (what == 'm') {
                WriteFile(open, "another user's\n");
                EXPECT_TRUE(jwtest::GiveToOtherUser(open));
            } else {
                EXPECT_EQ(unlink(open.c_str()), 0);
            }
            EXPECT_EQ(write(answer[1], &what, 1), 1);
        }
        close(ask[0]);
        close(answer[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.traced ? 2 : 0);
        EXPECT_EQ(ReadFile(closed), "earlier content\n");
        if (c.traced) {
            EXPECT_EQ(ListDir(dir.Path()), (std::vector<std::string>{Numbered(1, ".txt"), Numbered(2, ".txt"),
                                                                     ErrorFile}));
            // Both connections' records, the second continuing the first's.
            const std::string trace = ReadFile(dir.File(Numbered(2, ".txt")));
            const std::size_t first = trace.find("record\n");
            EXPECT_NE(first, std::string::npos);
            EXPECT_NE(trace.find("record\n", first + 1), std::string::npos);
            EXPECT_EQ(Messages(dir), c.messages(dir.Path()));
        } else {
            EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{Numbered(1, ".txt")});
            EXPECT_EQ(jwtest::MessageBodies(current.File(ErrorFile)), c.messages(dir.Path()));
        }
    }
}

// A failure that every number would meet, the directory gone after the
// naming read it, ends the naming with its message, once the numbers that
// the read found are passed: nothing is written for the area, and the
// naming does not go on trying numbers.
TEST_F(TraceFileNaming, AFailureThatEveryNumberMeetsEndsTheNaming) {
    for (bool closedFile : {false, true}) {
        SCOPED_TRACE(closedFile ? "with a closed file to continue" : "in an empty directory");
        TempDir parent;
        TempDir current;
        jwtest::WorkingDirectory cd(current.Path());
        const std::string dir = parent.File("traces");
        const std::string moved = parent.File("moved");
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
        if (closedFile) {
            WriteFile(dir + "/" + Numbered(1, ".txt"), "earlier content\n");
        }
        CommonArea* area = jwtest::NewTestArea(dir);
        afterDirectoryRead = [&] { ASSERT_EQ(::rename(dir.c_str(), moved.c_str()), 0); };
        EXPECT_EQ(SetDataToWriteBuffer(area, ""), -1);
        EXPECT_EQ(area->FatalErrorFlag, 1);
        EXPECT_EQ(area->TraceFileNumber, closedFile ? 2 : 1);
        EXPECT_EQ(SetDataToWriteBuffer(area, "more\n"), -1);
        jwtest::FreeTestArea(area);
        // The directory's error file is gone with it: the current
        // directory's takes the messages, after the one that says why. The
        // closed file, gone with the directory, only passes its number.
        std::vector<std::string> expected = OpenFailure(dir + "/" + ErrorFile);
        for (std::string& line : OpenFailure(dir + "/" + Numbered(closedFile ? 2 : 1, ".t"))) {
            expected.push_back(std::move(line));
        }
        EXPECT_EQ(jwtest::MessageBodies(current.File(ErrorFile)), expected);
    }
}

// A naming that fails without stopping the writing itself (the directory
// cannot be read) stops it at the switch, which says so in the debug file,
// as every other fatal path does.
TEST_F(TraceFileNaming, ANamingThatFailsWritesTheFatalErrorDebugRecord) {
    TempDir dir;
    CommonArea* area = jwtest::NewTestArea(dir.Path());
    area->DebugFlag = 1;
    directoryUnreadable = true;
    EXPECT_EQ(SetDataToWriteBuffer(area, ""), -1);
    EXPECT_EQ(area->FatalErrorFlag, 1);
    jwtest::FreeTestArea(area);
    std::string debug;
    for (const std::string& name : ListDir(dir.Path())) {
        if (name.rfind("jw_apiexit_debug", 0) == 0) {
            debug += ReadFile(dir.File(name));
        }
    }
    EXPECT_NE(debug.find("fatal error occurred."), std::string::npos) << debug;
}

// A close whose rename to the closed name fails (a directory of another's
// stands there) leaves the file its open name, starts no compression
// command, and names both names and the error.
TEST_F(TraceFileNaming, ACloseThatCannotRenameItsFileSaysSo) {
    TempDir dir;
    CommonArea* area = jwtest::NewTestArea(dir.Path());
    CopyText(area->ParmValue.CompressCommand, sizeof area->ParmValue.CompressCommand, "touch $.ran");
    area->ParmValue.CompressFileSizeThreshold = 0;
    ASSERT_EQ(SetDataToWriteBuffer(area, ""), 0);
    EXPECT_EQ(WriteTraceData(area, "record\n"), 0);
    const std::string open = dir.File(Numbered(1, ".t"));
    const std::string closed = dir.File(Numbered(1, ".txt"));
    ASSERT_EQ(mkdir(closed.c_str(), 0777), 0);
    CloseAndCompressFile(area, nullptr);
    jwtest::FreeTestArea(area);
    EXPECT_TRUE(jwtest::EndsWith(ReadFile(open), "record\n"));
    EXPECT_EQ(ListDir(dir.Path()),
              (std::vector<std::string>{Numbered(1, ".t"), Numbered(1, ".txt"), ErrorFile}));
    EXPECT_EQ(Messages(dir), RenameFailure(open, closed, "EEXIST- File exists", EEXIST));
}

// Another writer's file under the new name of each rename of the exits
// (the open name that a continued file takes back, the closed name, the
// further ".txt" of the hand-over to the compression command) stays
// whole, whoever renames and whoever owns it: the renaming process is
// root's or an ordinary user's, the file another user's or one of the
// process's own user (another process of the same ids, say on a host
// that shares the directory). So it is with the rename that replaces
// nothing, where the system has none (a second name, then the first one
// removed), and where the file system makes no second name either (a
// look just before a plain rename). The exit's file keeps its name and
// the rename's failure is named; a continue leaves the number to the
// file and the connection is traced in the next one. The file is moved
// there from aside, in a directory that all may write, when the rename
// is about to meet it: after the naming's read of the directory, or
// before the close.
TEST_F(TraceFileNaming, NoRenameReplacesWhatStandsUnderItsNewName) {
    enum class Renamed { Continue, Close, HandOver };
    struct RenameCase {
        const char* what;
        Renamed which;
        const char* target;  // the extension of the new name
    };
    const RenameCase renames[] = {
        {"the continue", Renamed::Continue, ".t"},
        {"the close", Renamed::Close, ".txt"},
        {"the hand-over to the compression command", Renamed::HandOver, ".txt.txt"},
    };
    struct Mechanism {
        const char* what;
        bool renameat2Missing;
        bool linkMissing;
    };
    const Mechanism mechanisms[] = {
        {"a rename that replaces nothing", false, false},
        {"no such rename: a second name", true, false},
        {"no such rename nor second names: a look", true, true},
    };
    struct Party {
        const char* what;
        uid_t processUser;  // the renaming process's, in a child; 0: this process's user
        bool otherOwner;    // the file under the new name is another user's
    };
    constexpr uid_t UserId = 4242;
    const Party parties[] = {
        {"this process, its user's file", 0, false},
        {"root's process, another user's file", 0, true},
        {"an ordinary user's process, its user's file", UserId, false},
        {"an ordinary user's process, another user's file", UserId, true},
    };
    const std::string other = "another writer's\n";
    for (const Party& party : parties) {
        if ((party.processUser != 0 || party.otherOwner) && !jwtest::CanGiveFilesAway()) {
            continue;
        }
        for (const RenameCase& r : renames) {
            for (const Mechanism& m : mechanisms) {
                SCOPED_TRACE(std::string(r.what) + ", " + m.what + ", " + party.what);
                TempDir dir;
                ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
                const std::string aside = dir.File("aside");
                const std::string target = dir.File(Numbered(1, r.target));
                const auto giveToProcessUser = [&](const std::string& path) {
                    return party.processUser == 0 || chown(path.c_str(), party.processUser, party.processUser) == 0;
                };
                WriteFile(aside, other);
                ASSERT_TRUE(party.otherOwner ? static_cast<bool>(jwtest::GiveToOtherUser(aside))
                                             : giveToProcessUser(aside));
                if (r.which == Renamed::Continue) {
                    WriteFile(dir.File(Numbered(1, ".txt")), "earlier content\n");
                    ASSERT_TRUE(giveToProcessUser(dir.File(Numbered(1, ".txt"))));
                }
                const pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    if (party.processUser != 0 &&
                        (setresgid(party.processUser, party.processUser, party.processUser) != 0 ||
                         setresuid(party.processUser, party.processUser, party.processUser) != 0)) {
                        _exit(10);
                    }
                    renameat2Missing = m.renameat2Missing;
                    linkMissing = m.linkMissing;
                    const auto putInTheWay = [&] { ::rename(aside.c_str(), target.c_str()); };
                    CommonArea* area = jwtest::NewTestArea(dir.Path());
                    CopyText(area->ParmValue.CompressCommand, sizeof area->ParmValue.CompressCommand, "true");
                    area->ParmValue.CompressFileSizeThreshold = r.which == Renamed::HandOver ? 0 : 1000000;
                    if (r.which == Renamed::Continue) {
                        afterDirectoryRead = putInTheWay;
                    }
                    const bool written = SetDataToWriteBuffer(area, "") == 0 && WriteTraceData(area, "record\n") == 0;
                    const int number = area->TraceFileNumber;
                    if (r.which != Renamed::Continue) {
                        putInTheWay();
                    }
                    CloseAndCompressFile(area, nullptr);
                    jwtest::FreeTestArea(area);
                    _exit(written ? number : 11);
                }
                EXPECT_EQ(jwtest::WaitForChild(child), r.which == Renamed::Continue ? 2 : 1);
                EXPECT_EQ(ReadFile(target), other);
                const std::string open = dir.File(Numbered(1, ".t"));
                const std::string closed = dir.File(Numbered(1, ".txt"));
                std::vector<std::string> files;
                std::vector<std::string> messages;
                switch (r.which) {
                case Renamed::Continue:
                    EXPECT_EQ(ReadFile(closed), "earlier content\n");
                    EXPECT_TRUE(jwtest::EndsWith(ReadFile(dir.File(Numbered(2, ".txt"))), "record\n"));
                    files = {Numbered(1, ".t"), Numbered(1, ".txt"), Numbered(2, ".txt")};
                    if (party.otherOwner) {
                        messages = jwtest::RefusedFileMessage(open, "another user's file");
                    }
                    break;
                case Renamed::Close:
                    EXPECT_TRUE(jwtest::EndsWith(ReadFile(open), "record\n"));
                    files = {Numbered(1, ".t"), Numbered(1, ".txt")};
                    messages = RenameFailure(open, closed, "EEXIST- File exists", EEXIST);
                    break;
                case Renamed::HandOver:
                    EXPECT_TRUE(jwtest::EndsWith(ReadFile(closed), "record\n"));
                    files = {Numbered(1, ".txt"), Numbered(1, ".txt.txt")};
                    messages = RenameFailure(closed, closed + ".txt", "EEXIST- File exists", EEXIST);
                    break;
                }
                if (!messages.empty()) {
                    files.push_back(ErrorFile);
                }
                EXPECT_EQ(ListDir(dir.Path()), files);
                EXPECT_EQ(Messages(dir), messages);
            }
        }
    }
}

// A cleanup that moved the open file away before its close, and another
// process of the same ids that then opened a file of its own under the
// open name: the close renames only the file that it holds. The other
// file is neither renamed nor handed to the compression command, and is
// named once; the file moved away keeps the name it was given. Where
// nothing stands under the open name, the close names the failed rename.
TEST_F(TraceFileNaming, ACloseRenamesOnlyTheFileItHolds) {
    for (bool otherFile : {true, false}) {
        for (std::uint8_t stream : {0, 1}) {
            SCOPED_TRACE(std::string(otherFile ? "another file under the open name" : "nothing under the open name") +
                         (stream ? ", stream mode" : ", descriptor mode"));
            TempDir dir;
            TempDir elsewhere;
            CommonArea* area = jwtest::NewTestArea(dir.Path());
            area->ParmValue.WriteStream = stream;
            CopyText(area->ParmValue.CompressCommand, sizeof area->ParmValue.CompressCommand, "true");
            area->ParmValue.CompressFileSizeThreshold = 0;
            ASSERT_EQ(SetDataToWriteBuffer(area, ""), 0);
            ASSERT_EQ(WriteTraceData(area, "record\n"), 0);
            const std::string open = dir.File(Numbered(1, ".t"));
            const std::string moved = elsewhere.File("moved");
            ASSERT_EQ(::rename(open.c_str(), moved.c_str()), 0);
            if (otherFile) {
                WriteFile(open, "another process's live trace\n");
            }
            CloseAndCompressFile(area, nullptr);
            jwtest::FreeTestArea(area);
            EXPECT_TRUE(jwtest::EndsWith(ReadFile(moved), "record\n"));
            EXPECT_EQ(ListDir(elsewhere.Path()), std::vector<std::string>{"moved"});
            if (otherFile) {
                EXPECT_EQ(ReadFile(open), "another process's live trace\n");
                EXPECT_EQ(ListDir(dir.Path()), (std::vector<std::string>{Numbered(1, ".t"), ErrorFile}));
                EXPECT_EQ(Messages(dir),
                          jwtest::RefusedFileMessage(open, "another file than the one written", "rename"));
            } else {
                EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{ErrorFile});
                EXPECT_EQ(Messages(dir), RenameFailure(open, dir.File(Numbered(1, ".txt")),
                                                       "ENOENT - No such file or directory", ENOENT));
            }
        }
    }
}

// Whatever becomes of a number while the naming takes it only passes the
// number over: the connection is traced in the next number, what another
// writer left there stays as it was, and a closed file that is simply gone
// is not named. A closed file moved away, or
// replaced, between the continue's open and its rename; one grown past
// its room by then (a writer of the same ids continued it); its number
// given up by another connection of the process (handed to the
// compression command) once it is renamed; its size that cannot be read
// after the rename; and a new file's number given up, or a closed file of
// it put there (as a read of the directory may miss a name that changes),
// before the create. A file renamed to the open name gets its closed name
// back, and a new file created in vain is removed.
TEST_F(TraceFileNaming, WhateverBecomesOfANumberWhileItIsTakenOnlyPassesItOver) {
    struct Case {
        const char* what;
        const char* closedFile;  // 001.txt's text before the naming (null: none)
        std::function<void(const TempDir&)> step;
        std::optional<std::string> closedAfter;  // 001.txt's text after (none: no such file)
        std::function<std::vector<std::string>(const TempDir&)> messages;
    };
    const auto noMessages = [](const TempDir&) { return std::vector<std::string>{}; };
    const auto giveUpNumber = [](const TempDir& dir) {
        RecordGivenUpNumber(dir.File(Numbered(1, ".t")).c_str(), 1);
    };
    const Case cases[] = {
        {"the closed file moved away before the rename", "earlier content\n",
         [](const TempDir& dir) {
             AtRenameTo(dir.File(Numbered(1, ".t")), false, [&dir] {
                 ASSERT_EQ(::rename(dir.File(Numbered(1, ".txt")).c_str(), dir.File("moved").c_str()), 0);
             });
         },
         std::nullopt, noMessages},
        {"the closed file replaced before the rename", "earlier content\n",
         [](const TempDir& dir) {
             AtRenameTo(dir.File(Numbered(1, ".t")), false, [&dir] {
                 ASSERT_EQ(::rename(dir.File(Numbered(1, ".txt")).c_str(), dir.File("moved").c_str()), 0);
                 WriteFile(dir.File(Numbered(1, ".txt")), "another closed file\n");
             });
         },
         "another closed file\n", noMessages},
        {"the closed file grown past its room before the rename", "earlier content\n",
         [](const TempDir& dir) {
             AtRenameTo(dir.File(Numbered(1, ".t")), false,
                        [&dir] { AppendFile(dir.File(Numbered(1, ".txt")), std::string(9900, 'x')); });
         },
         "earlier content\n" + std::string(9900, 'x'), noMessages},
        {"the closed file's number given up once it is renamed", "earlier content\n",
         [&](const TempDir& dir) { AtRenameTo(dir.File(Numbered(1, ".t")), true, [&] { giveUpNumber(dir); }); },
         "earlier content\n", noMessages},
        {"the renamed file's size that cannot be read", "earlier content\n",
         [](const TempDir& dir) {
             AtRenameTo(dir.File(Numbered(1, ".t")), true, [] { descriptorLookFails = true; });
         },
         "earlier content\n",
         [](const TempDir& dir) {
             return std::vector<std::string>{"Msg1001: File I/O error. ", "  File      : " + dir.File(Numbered(1, ".txt")),
                                             "  Operation : open",
                                             "  Result    : EIO - I/O error (" + std::to_string(EIO) + ")."};
         }},
        {"the new file's number given up before its create", nullptr,
         [&](const TempDir& dir) { AtCreateOf(dir.File(Numbered(1, ".t")), [&] { giveUpNumber(dir); }); },
         std::nullopt, noMessages},
        {"a closed file of the new file's number put there before its create", nullptr,
         [](const TempDir& dir) {
             AtCreateOf(dir.File(Numbered(1, ".t")),
                        [&dir] { WriteFile(dir.File(Numbered(1, ".txt")), "another closed file\n"); });
         },
         "another closed file\n", noMessages},
    };
    for (const Case& c : cases) {
        for (std::uint8_t stream : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (stream ? ", stream mode" : ", descriptor mode"));
            TempDir dir;
            if (c.closedFile != nullptr) {
                WriteFile(dir.File(Numbered(1, ".txt")), c.closedFile);
            }
            ExpectRecordInNumberTwoAfter(dir, stream, 10000, c.step);
            EXPECT_FALSE(FileExists(dir.File(Numbered(1, ".t"))));
            EXPECT_EQ(FileExists(dir.File(Numbered(1, ".txt"))), c.closedAfter.has_value());
            if (c.closedAfter.has_value()) {
                EXPECT_EQ(ReadFile(dir.File(Numbered(1, ".txt"))), *c.closedAfter);
            }
            EXPECT_EQ(Messages(dir), c.messages(dir));
            beforeRename = nullptr;
            afterRename = nullptr;
            beforeCreate = nullptr;
        }
    }
}

// A closed file grown between the continue's open and its rename, still
// with room: it is continued, and its size is the one it has after the
// rename, so that the bytes counted are the bytes it holds.
TEST_F(TraceFileNaming, AContinuedFileGrownBeforeItsRenameIsCountedWithWhatItGrew) {
    for (std::uint8_t stream : {0, 1}) {
        SCOPED_TRACE(stream ? "stream mode" : "descriptor mode");
        TempDir dir;
        const std::string closed = dir.File(Numbered(1, ".txt"));
        WriteFile(closed, "earlier content\n");
        CommonArea* area = jwtest::NewTestArea(dir.Path());
        area->ParmValue.WriteStream = stream;
        AtRenameTo(dir.File(Numbered(1, ".t")), false, [&] { AppendFile(closed, std::string(5000, 'x') + "\n"); });
        ASSERT_EQ(SetDataToWriteBuffer(area, ""), 0);
        EXPECT_EQ(std::string(area->TraceFilePath), dir.File(Numbered(1, ".t")));
        EXPECT_EQ(area->ReopenedFlag, 1);
        ASSERT_EQ(FlushTraceDataInBuffer(area), 0);
        if (area->TraceStream != nullptr) {
            ASSERT_EQ(std::fflush(area->TraceStream), 0);
        }
        struct stat info {};
        ASSERT_EQ(stat(area->TraceFilePath, &info), 0);
        EXPECT_EQ(area->TraceFileBytes, static_cast<std::int64_t>(info.st_size));
        CloseAndCompressFile(area, nullptr);
        jwtest::FreeTestArea(area);
        EXPECT_EQ(ReadFile(closed).rfind("earlier content\n" + std::string(5000, 'x') + "\n", 0), 0u);
        beforeRename = nullptr;
    }
}

// A continued file whose stream cannot be had once it is renamed: the
// naming ends, as every number would meet that, and the file gets its
// closed name back, whole, rather than keep its open name for good.
TEST_F(TraceFileNaming, AContinuedFileWhoseStreamCannotBeHadGetsItsClosedNameBack) {
    TempDir dir;
    const std::string closed = dir.File(Numbered(1, ".txt"));
    WriteFile(closed, "earlier content\n");
    CommonArea* area = jwtest::NewTestArea(dir.Path());
    area->ParmValue.WriteStream = 1;
    AtRenameTo(dir.File(Numbered(1, ".t")), true, [] { streamFails = true; });
    EXPECT_EQ(SetDataToWriteBuffer(area, ""), -1);
    EXPECT_EQ(area->FatalErrorFlag, 1);
    jwtest::FreeTestArea(area);
    EXPECT_EQ(ListDir(dir.Path()), (std::vector<std::string>{Numbered(1, ".txt"), ErrorFile}));
    EXPECT_EQ(ReadFile(closed), "earlier content\n");
    EXPECT_EQ(Messages(dir), (std::vector<std::string>{"Msg1001: File I/O error. ",
                                                       "  File      : " + dir.File(Numbered(1, ".t")),
                                                       "  Operation : fopen",
                                                       "  Result    : ENOMEM - Not enough memory (" +
                                                           std::to_string(ENOMEM) + ")."}));
}

// Closed files too full to be continued: the first naming of the process
// opens each to find that out, and a later one (another connection of the
// name) passes them over without opening them again.
TEST_F(TraceFileNaming, AProcessPassesOverTheFullFilesItFoundWithoutOpeningThemAgain) {
    constexpr int Full = 20;
    TempDir dir;
    for (int number = 1; number <= Full; ++number) {
        WriteFile(dir.File(Numbered(number, ".txt")), std::string(10000, 'x'));
    }
    const auto opensToContinue = [&dir] {
        int opens = 0;
        for (const std::string& name : ListDir(dir.Path())) {
            if (name.rfind("jw_apiexit_debug", 0) == 0) {
                for (const std::string& line : jwtest::SplitLines(ReadFile(dir.File(name)))) {
                    opens += line.find("Open trace file (append mode)") != std::string::npos ? 1 : 0;
                }
            }
        }
        return opens;
    };
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "the first connection" : "a later connection");
        const int opensBefore = opensToContinue();
        CommonArea* area = jwtest::NewTestArea(dir.Path(), 10000, first);
        area->ParmValue.MaxFileSize = 10000;
        area->DebugFlag = 1;
        ASSERT_EQ(SetDataToWriteBuffer(area, ""), 0);
        EXPECT_EQ(std::string(area->TraceFilePath), dir.File(Numbered(first ? Full + 1 : Full + 2, ".t")));
        jwtest::FreeTestArea(area);
        EXPECT_EQ(opensToContinue() - opensBefore, first ? Full : 0);
    }
}

}  // namespace
