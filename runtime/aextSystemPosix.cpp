// POSIX implementation of the operating-system services.
#include "aextSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <mutex>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <stdio_ext.h>
#include <string>
#include <string_view>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "aextCommandText.h"

extern "C" char** environ;

namespace {

// Written only by tests, before the code under test runs.
SysClockFunction testClock = nullptr;

void FactsOf(const struct stat& info, SysFileFacts* facts) {
    facts->Regular = S_ISREG(info.st_mode) ? 1 : 0;
    facts->Directory = S_ISDIR(info.st_mode) ? 1 : 0;
    facts->Link = S_ISLNK(info.st_mode) ? 1 : 0;
    facts->CharacterDevice = S_ISCHR(info.st_mode) ? 1 : 0;
    facts->OwnedByUser = info.st_uid == geteuid() ? 1 : 0;
    facts->Owner = static_cast<std::uint32_t>(info.st_uid);
    facts->WritableByOthers = (info.st_mode & S_IWOTH) != 0 ? 1 : 0;
    facts->WritableByGroup = (info.st_mode & S_IWGRP) != 0 ? 1 : 0;
    facts->Sticky = (info.st_mode & S_ISVTX) != 0 ? 1 : 0;
    facts->Links = static_cast<std::int64_t>(info.st_nlink);
    facts->Size = static_cast<std::int64_t>(info.st_size);
    facts->ModificationTime = static_cast<std::int64_t>(info.st_mtime);
    facts->Device = static_cast<std::uint64_t>(info.st_dev);
    facts->Inode = static_cast<std::uint64_t>(info.st_ino);
}

// What a file opened by the package must be before it is read or written.
enum class FileRule {
    Regular,        // any regular file (an input)
    OwnSingleName,  // a regular file of the effective user's with no other name (a file appended to)
    Output,         // that (emptied), or a character device
};

// What the file is goes into facts.
bool Obeys(int fd, FileRule rule, SysFileFacts& facts) {
    if (SysDescribeDescriptor(fd, &facts) != 0) {
        return false;
    }
    switch (rule) {
    case FileRule::Regular:
        return facts.Regular == 1;
    case FileRule::OwnSingleName:
    case FileRule::Output:
        return (facts.Regular == 1 && facts.OwnedByUser == 1 && facts.Links == 1) ||
               (rule == FileRule::Output && facts.CharacterDevice == 1);
    }
    return false;
}

// Opens without waiting (a FIFO or a device would hold up the open or the
// reads) and keeps the descriptor only when the open file obeys the rule;
// what it is then goes into facts, when given. A relative path is taken
// from the directory that the descriptor holds.
int OpenFile(const char* path, int flags, FileRule rule, int directory = AT_FDCWD, SysFileFacts* facts = nullptr) {
    int fd;
    do {
        fd = openat(directory, path, flags | O_CLOEXEC | O_NONBLOCK, 0660);
    } while (fd < 0 && errno == EINTR);
    SysFileFacts opened{};
    if (fd >= 0 && !Obeys(fd, rule, facts != nullptr ? *facts : opened)) {
        close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

// The lowest free number from the floor for a descriptor kept across
// calls; the descriptor itself when it is already there or no higher
// number is free.
int KeepAboveLowNumbers(int fd) {
    constexpr rlim_t Floor = 100;
    struct rlimit limit {};
    rlim_t floor = Floor;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur / 2 < Floor) {
        floor = limit.rlim_cur / 2;
    }
    if (fd < 0 || static_cast<rlim_t>(fd) >= floor) {
        return fd;
    }
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, static_cast<int>(floor));
    if (moved < 0) {
        return fd;
    }
    close(fd);
    return moved;
}

bool StillHolds(int fd, std::uint64_t device, std::uint64_t inode) {
    SysFileFacts facts{};
    return fd >= 0 && SysDescribeDescriptor(fd, &facts) == 0 && facts.Device == device && facts.Inode == inode;
}

// A stream appended to under the process's file-size limit: a piece that
// would take the file past the limit is not written, and the stream fails
// with EFBIG, so that no write ever passes the limit (the system would end
// the process for it). The room is taken from the descriptor's size just
// before each piece, never from a size read earlier: other writers (other
// threads and processes that append to the same error, alert or debug
// file) may have grown the file since the open or the last piece. The
// streams write a line, or a debug record, at a time, so the file ends with
// the last one that fitted: once a piece did not fit, none is written.
struct LimitedFile {
    int Descriptor;
    std::int64_t Limit;
    bool Full;
};

ssize_t WriteBelowLimit(void* cookie, const char* data, std::size_t length) {
    auto* file = static_cast<LimitedFile*>(cookie);
    if (!file->Full) {
        struct stat info {};
        if (fstat(file->Descriptor, &info) != 0) {
            return -1;
        }
        file->Full = static_cast<std::int64_t>(length) > file->Limit - static_cast<std::int64_t>(info.st_size);
    }
    if (file->Full) {
        errno = EFBIG;
        return -1;
    }
    const std::int64_t written = SysWriteAll(file->Descriptor, data, length);
    return written > 0 || length == 0 ? written : -1;
}

int CloseLimited(void* cookie) {
    auto* file = static_cast<LimitedFile*>(cookie);
    const int closed = close(file->Descriptor);
    delete file;
    return closed;
}

std::FILE* StreamBelowLimit(int fd, std::int64_t limit) {
    auto* file = new (std::nothrow) LimitedFile{fd, limit, false};
    std::FILE* stream = nullptr;
    if (file != nullptr) {
        cookie_io_functions_t functions{nullptr, WriteBelowLimit, nullptr, CloseLimited};
        stream = fopencookie(file, "a", functions);
    }
    if (stream == nullptr) {
        const int saved = file != nullptr ? errno : ENOMEM;
        delete file;
        close(fd);
        errno = saved;
    }
    return stream;
}

// Closes a descriptor after a failure, keeping that failure's error.
void CloseAfterFailure(int fd) {
    const int saved = errno;
    close(fd);
    errno = saved;
}

// A stream over the descriptor, which it takes over; the descriptor is
// closed when there is none.
std::FILE* StreamOver(int fd, const char* mode) {
    std::FILE* stream = fdopen(fd, mode);
    if (stream == nullptr) {
        CloseAfterFailure(fd);
    }
    return stream;
}

std::FILE* OpenStream(const char* path, int flags, FileRule rule, const char* mode) {
    const int fd = OpenFile(path, flags, rule);
    return fd < 0 ? nullptr : StreamOver(fd, mode);
}

// An output, in the directory that the descriptor holds when the path is
// relative: a regular file is emptied once it is known to obey the rule;
// a device is not, and is written with waiting, as a terminal may hold up
// its writer. Opened without O_TRUNC, so that an existing file is emptied
// only then. A terminal never becomes the process's controlling terminal.
std::FILE* OpenOutputStream(int directory, const char* path, SysFileFacts* facts) {
    const int fd =
        OpenFile(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY, FileRule::Output, directory, facts);
    if (fd < 0) {
        return nullptr;
    }
    if ((facts->CharacterDevice == 1 ? fcntl(fd, F_SETFL, 0) : ftruncate(fd, 0)) != 0) {
        CloseAfterFailure(fd);
        return nullptr;
    }
    return StreamOver(fd, "w");
}

}  // namespace

void SysGetTimeOfDay(TimeValue* now) {
    if (testClock != nullptr) {
        testClock(now);
        return;
    }
    struct timeval tv {};
    gettimeofday(&tv, nullptr);
    now->Seconds = static_cast<long>(tv.tv_sec);
    now->Microseconds = static_cast<long>(tv.tv_usec);
}

std::time_t SysGetTime() {
    if (testClock != nullptr) {
        TimeValue now{};
        testClock(&now);
        return static_cast<std::time_t>(now.Seconds);
    }
    return std::time(nullptr);
}

void SysToLocalTime(const TimeValue& when, LocalTime* out) {
    std::time_t seconds = static_cast<std::time_t>(when.Seconds);
    struct tm parts {};
    localtime_r(&seconds, &parts);
    out->Year = parts.tm_year + 1900;
    out->Month = parts.tm_mon + 1;
    out->Day = parts.tm_mday;
    out->Hour = parts.tm_hour;
    out->Minute = parts.tm_min;
    out->Second = parts.tm_sec;
    out->Microseconds = when.Microseconds;
}

void SysSetClockForTest(SysClockFunction clock) {
    testClock = clock;
}

// The ids are asked for at the start of every record, so they are kept
// after the first system call: the process id for the process, the thread
// id for each thread. A forked child asks again. The fork handler runs in
// every child the application forks, also of a thread that never called
// the exit, where only async-signal-safe work is safe: it touches no
// thread-local value (the first touch of one allocates it) and only
// forgets the process id and counts the fork in process-wide atomics. Each
// thread keeps the count beside its id and asks for the id again on its
// next call once the count has changed.
namespace {

static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "the fork handler needs lock-free atomics");

std::atomic<std::uint32_t> knownProcessId{0};
std::atomic<std::uint32_t> forkCount{0};
std::once_flag forkHandlerOnce;

struct KnownThreadId {
    std::uint32_t Id;
    std::uint32_t ForkCount;  // forkCount when the id was asked for
};
thread_local KnownThreadId knownThreadId{0, 0};

void ForgetIdsInChild() {
    knownProcessId.store(0, std::memory_order_relaxed);
    forkCount.fetch_add(1, std::memory_order_relaxed);
}

void WatchForForks() {
    std::call_once(forkHandlerOnce, [] { pthread_atfork(nullptr, nullptr, ForgetIdsInChild); });
}

}  // namespace

std::uint32_t SysGetProcessId() {
    std::uint32_t id = knownProcessId.load(std::memory_order_relaxed);
    if (id == 0) {
        WatchForForks();
        id = static_cast<std::uint32_t>(getpid());
        knownProcessId.store(id, std::memory_order_relaxed);
    }
    return id;
}

std::uint32_t SysGetKernelThreadId() {
    const std::uint32_t forks = forkCount.load(std::memory_order_relaxed);
    if (knownThreadId.Id == 0 || knownThreadId.ForkCount != forks) {
        WatchForForks();
        knownThreadId = {static_cast<std::uint32_t>(syscall(SYS_gettid)), forks};
    }
    return knownThreadId.Id;
}

SysCancellation SysHoldCancellation() {
    SysCancellation own{PTHREAD_CANCEL_ENABLE, PTHREAD_CANCEL_DEFERRED};
    pthread_setcanceltype(PTHREAD_CANCEL_DEFERRED, &own.Type);
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &own.State);
    return own;
}

// The state first, while the type is still deferred, so that a pending
// cancellation of an asynchronous thread acts only once both are its own.
void SysRestoreCancellation(SysCancellation own) {
    int held = 0;
    pthread_setcancelstate(own.State, &held);
    pthread_setcanceltype(own.Type, &held);
}

const char* SysGetEnv(const char* name) {
    return std::getenv(name);
}

char* const* SysGetEnvironment() {
    return environ;
}

const char* SysGetLocaleName() {
    return std::setlocale(LC_ALL, nullptr);
}

int SysLastError() {
    return errno;
}

void SysSetLastError(int error) {
    errno = error;
}

int SysErrorBadHandle() {
    return EBADF;
}

int SysErrorNoMemory() {
    return ENOMEM;
}

int SysErrorNameTooLong() {
    return ENAMETOOLONG;
}

bool SysErrorNameTaken(int error) {
    return error == EEXIST || error == EISDIR || error == ENOTEMPTY;
}

int SysErrorFileTooLarge() {
    return EFBIG;
}

std::int64_t SysFileSizeLimit() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > static_cast<rlim_t>(INT64_MAX)) {
        return -1;
    }
    return static_cast<std::int64_t>(limit.rlim_cur);
}

std::int64_t SysReadAt(int fd, void* out, std::size_t length, std::int64_t offset) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = pread(fd, static_cast<char*>(out) + done, length - done, static_cast<off_t>(offset) + done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got < 0 ? -1 : static_cast<std::int64_t>(done);
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

int SysTruncate(int fd, std::int64_t length) {
    return ftruncate(fd, static_cast<off_t>(length)) == 0 ? 0 : -1;
}

int SysStreamDescriptor(std::FILE* stream) {
    return stream != nullptr ? fileno(stream) : -1;
}

int SysDescribeDescriptor(int fd, SysFileFacts* facts) {
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        return -1;
    }
    FactsOf(info, facts);
    return 0;
}

int SysDescribeStream(std::FILE* stream, SysFileFacts* facts) {
    const int fd = stream != nullptr ? fileno(stream) : -1;
    if (fd < 0) {
        errno = EBADF;
        return -1;
    }
    return SysDescribeDescriptor(fd, facts);
}

bool SysProcessIsSuperusers() {
    uid_t real = 0;
    uid_t effective = 0;
    uid_t saved = 0;
    if (getresuid(&real, &effective, &saved) != 0) {
        return true;
    }
    return real == 0 || effective == 0 || saved == 0 || getauxval(AT_SECURE) != 0;
}

bool SysOnlySuperuserMovesEntries(const SysFileFacts& directory) {
    return directory.Owner == 0 &&
           ((directory.WritableByGroup == 0 && directory.WritableByOthers == 0) || directory.Sticky == 1);
}

namespace {

// The system follows at most this many symbolic links in one path.
constexpr int MostLinksFollowed = 40;

// A judged walk: the directory it stands in, the path still to walk (in
// one of two buffers, the other taking a link's target and what followed
// the link's name), and what it met.
struct JudgedWalk {
    int Directory = -1;  // O_PATH
    bool AtRoot = false;  // Directory is the root of the file system
    SysFileFacts DirectoryFacts{};
    int Faults = 0;
    int LinksFollowed = 0;
    const char* Rest = nullptr;
    char Paths[2][PATH_MAX];
    int Current = 0;  // the buffer Rest lies in
    char Target[PATH_MAX];
    char LastName[NAME_MAX + 1];
};

// Moves the walk into the directory that fd holds, giving up the one it
// stood in. 0, or -1 when it cannot be described.
int StepInto(JudgedWalk* walk, int fd) {
    if (walk->Directory >= 0) {
        close(walk->Directory);
    }
    walk->Directory = fd;
    walk->AtRoot = false;
    return SysDescribeDescriptor(fd, &walk->DirectoryFacts);
}

// Sets the path still to walk to text, followed by "/" and after when
// after is not empty, in the buffer that Rest does not lie in. 0, or -1
// when it does not fit.
int SetRest(JudgedWalk* walk, const char* text, const char* after) {
    char* out = walk->Paths[1 - walk->Current];
    const std::size_t length = std::strlen(text);
    const std::size_t afterLength = std::strlen(after);
    if (length + 1 + afterLength >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(out, text, length);
    if (afterLength > 0) {
        out[length] = '/';
        std::memcpy(out + length + 1, after, afterLength + 1);
    } else {
        out[length] = '\0';
    }
    walk->Current = 1 - walk->Current;
    walk->Rest = out;
    return 0;
}

// Starts the walk over at the root of the file system. 0, or -1.
int StartAtRoot(JudgedWalk* walk) {
    const int root = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0 || StepInto(walk, root) != 0) {
        return -1;
    }
    walk->AtRoot = true;
    return 0;
}

// Opens LastName in the directory the walk stands in. A name in the root
// of the file system is opened by its absolute path, as the system gives
// any absolute path: the same file, and also under a user-mode emulator
// that serves a program's absolute paths from a directory of its own
// where it finds them there, "/" among them (a name in that "/" would be
// looked up there, and not be the file that the program's absolute path
// names).
int OpenLastName(const JudgedWalk& walk, int flags) {
    int fd;
    do {
        if (walk.AtRoot) {
            char absolute[NAME_MAX + 2] = "/";
            std::memcpy(absolute + 1, walk.LastName, std::strlen(walk.LastName) + 1);
            fd = openat(AT_FDCWD, absolute, flags | O_CLOEXEC);
        } else {
            fd = openat(walk.Directory, walk.LastName, flags | O_CLOEXEC);
        }
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Follows the symbolic link that fd holds: the path still to walk becomes
// its target followed by after, from the root of the file system for an
// absolute target, else from the directory that holds the link. Closes
// fd. 0, or -1.
int FollowLink(JudgedWalk* walk, int fd, const char* after) {
    const bool tooMany = ++walk->LinksFollowed > MostLinksFollowed;
    const ssize_t got = tooMany ? -1 : readlinkat(fd, "", walk->Target, sizeof walk->Target);
    const int error = tooMany ? ELOOP : got >= static_cast<ssize_t>(sizeof walk->Target) ? ENAMETOOLONG : errno;
    close(fd);
    if (got <= 0 || got >= static_cast<ssize_t>(sizeof walk->Target)) {
        errno = got == 0 ? ENOENT : error;
        return -1;
    }
    walk->Target[got] = '\0';
    if (SetRest(walk, walk->Target, after) != 0) {
        return -1;
    }
    return walk->Target[0] == '/' ? StartAtRoot(walk) : 0;
}

// Walks the path to its last name, as SysDescribeJudgedPath tells: the
// walk then stands in the directory that holds the last name, whose name
// is in LastName. Returns an O_PATH descriptor of what that name holds
// (described into named), or -1 when nothing stands there or the path
// cannot be walked. followLast: the superuser's link under the last name
// is followed.
int WalkToLastName(JudgedWalk* walk, const char* path, bool followLast, SysFileFacts* named) {
    if (path[0] == '/') {
        walk->Rest = path;
    } else if (getcwd(walk->Paths[walk->Current], PATH_MAX) == nullptr ||
               SetRest(walk, walk->Paths[walk->Current], path) != 0) {
        return -1;
    }
    if (StartAtRoot(walk) != 0) {
        return -1;
    }
    for (;;) {
        const char* name = walk->Rest;
        while (*name == '/') {
            ++name;
        }
        const char* end = name;
        while (*end != '\0' && *end != '/') {
            ++end;
        }
        const std::size_t length = static_cast<std::size_t>(end - name);
        if (length == 0 || length > NAME_MAX) {
            errno = length == 0 ? EISDIR : ENAMETOOLONG;
            return -1;
        }
        std::memcpy(walk->LastName, name, length);
        walk->LastName[length] = '\0';
        const char* after = end;
        while (*after == '/') {
            ++after;
        }
        const bool last = *after == '\0';
        const bool movable = !SysOnlySuperuserMovesEntries(walk->DirectoryFacts);
        const int fd = OpenLastName(*walk, O_PATH | O_NOFOLLOW);
        if (fd < 0) {
            return -1;
        }
        if (SysDescribeDescriptor(fd, named) != 0) {
            close(fd);
            return -1;
        }
        if (named->Link == 1 && (!last || followLast)) {
            if (named->Owner != 0) {
                if (last) {
                    walk->Faults |= SysPathLastLinkOfOthers;
                    return fd;
                }
                walk->Faults |= SysPathThroughOthersLink;
            }
            if (movable) {
                walk->Faults |= last ? SysPathLastLinkInMovableDirectory : SysPathBelowMovableDirectory;
            }
            if (FollowLink(walk, fd, after) != 0) {
                return -1;
            }
            continue;
        }
        if (last) {
            return fd;
        }
        if (movable) {
            walk->Faults |= SysPathBelowMovableDirectory;
        }
        if (named->Directory == 0) {
            close(fd);
            errno = ENOTDIR;
            return -1;
        }
        if (StepInto(walk, fd) != 0) {
            return -1;
        }
        walk->Rest = after;
    }
}

// Walks the path into judged as SysDescribeJudgedPath tells, and hands the
// walk, standing in the directory of the last name, to use when something
// stands there. The walk's descriptors are closed after. The walk's
// buffers are allocated: a queue manager's thread may have a small stack.
template <typename Use>
void WalkJudged(const char* path, bool followLast, SysJudgedPath* judged, Use&& use) {
    *judged = SysJudgedPath{};
    auto* walk = new (std::nothrow) JudgedWalk;
    if (walk == nullptr) {
        errno = ENOMEM;
        return;
    }
    const int fd = WalkToLastName(walk, path, followLast, &judged->Named);
    if (fd >= 0) {
        judged->Found = 1;
        judged->Faults = walk->Faults;
        judged->Holding = walk->DirectoryFacts;
        use(*walk);
        close(fd);
    }
    const int error = errno;
    if (walk->Directory >= 0) {
        close(walk->Directory);
    }
    delete walk;
    errno = error;
}

}  // namespace

int SysDescribeJudgedPath(const char* path, SysJudgedPath* judged) {
    WalkJudged(path, false, judged, [](const JudgedWalk&) {});
    return judged->Found == 1 ? 0 : -1;
}

std::FILE* SysOpenStreamReadJudged(const char* path, SysJudgedPath* judged) {
    std::FILE* stream = nullptr;
    WalkJudged(path, true, judged, [&](const JudgedWalk& walk) {
        // Only a file that no other user can move is opened: what stands
        // elsewhere is refused by what the walk saw, and never opened.
        if (judged->Named.Regular == 0 || judged->Faults != 0 ||
            !SysOnlySuperuserMovesEntries(walk.DirectoryFacts)) {
            return;
        }
        const int fd = OpenLastName(walk, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        SysFileFacts opened{};
        if (fd < 0 || SysDescribeDescriptor(fd, &opened) != 0 || opened.Device != judged->Named.Device ||
            opened.Inode != judged->Named.Inode) {
            const int error = fd < 0 ? errno : EACCES;
            judged->Replaced = fd >= 0 || error == ELOOP ? 1 : 0;
            if (fd >= 0) {
                close(fd);
            }
            errno = error;
            return;
        }
        judged->Named = opened;
        stream = StreamOver(fd, "r");
    });
    return stream;
}

int SysDescribePath(const char* path, SysFileFacts* facts) {
    struct stat info {};
    if (lstat(path, &info) != 0) {
        return -1;
    }
    FactsOf(info, facts);
    return 0;
}

int SysErrorRefused() {
    return EACCES;
}

int SysOpenAppendExisting(const char* path) {
    return KeepAboveLowNumbers(OpenFile(path, O_RDWR | O_APPEND | O_NOFOLLOW, FileRule::OwnSingleName));
}

int SysCreateExclusive(const char* path) {
    return KeepAboveLowNumbers(OpenFile(path, O_RDWR | O_APPEND | O_CREAT | O_EXCL, FileRule::OwnSingleName));
}

int SysRemoveFile(const char* path, std::uint64_t device, std::uint64_t inode) {
    return SysRemoveFileAt(AT_FDCWD, path, device, inode);
}

void SysCloseKept(int fd, std::uint64_t device, std::uint64_t inode) {
    if (StillHolds(fd, device, inode)) {
        close(fd);
    }
}

void SysCloseKeptStream(std::FILE* stream, std::uint64_t device, std::uint64_t inode) {
    if (StillHolds(fileno(stream), device, inode)) {
        std::fclose(stream);
    } else {
        __fpurge(stream);
    }
}

std::FILE* SysAppendStreamOf(int fd) {
    return StreamOver(fd, "a");
}

std::int64_t SysWriteAll(int fd, const void* data, std::size_t length) {
    const char* next = static_cast<const char*>(data);
    std::size_t left = length;
    while (left > 0) {
        ssize_t done = write(fd, next, left);
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (done == 0) {
            break;
        }
        next += done;
        left -= static_cast<std::size_t>(done);
    }
    return static_cast<std::int64_t>(length - left);
}

std::int64_t SysBytesInFile(const char*, std::size_t length) {
    return static_cast<std::int64_t>(length);
}

void SysClose(int fd) {
    close(fd);
}

namespace {

// Whether a failed link says that the file system makes no second name
// for a file (vfat: EPERM; some network mounts: EOPNOTSUPP), rather than
// that this one cannot be made.
bool FileSystemHasNoLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

// The rename made where there is no rename that replaces nothing: the
// file's second name, made only where nothing stands (link fails with
// EEXIST there), and then its first name removed. Should that removal
// fail, the second name goes again. Where the file system makes no second
// name either, a plain rename, made only when nothing stands under the new
// name at a look just before it: something put there between the look
// and the rename is still replaced.
int RenameByLink(const char* from, const char* to) {
    if (link(from, to) == 0) {
        if (unlink(from) == 0) {
            return 0;
        }
        const int error = errno;
        unlink(to);
        errno = error;
        return -1;
    }
    if (!FileSystemHasNoLinks(errno)) {
        return -1;
    }
    struct stat info {};
    if (lstat(to, &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (errno != ENOENT) {
        return -1;
    }
    return std::rename(from, to) == 0 ? 0 : -1;
}

}  // namespace

int SysRenameNoReplace(const char* from, const char* to) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // EINVAL: the file system has no such rename; ENOSYS: nor the system.
    if (errno != EINVAL && errno != ENOSYS) {
        return -1;
    }
    return RenameByLink(from, to);
}

std::FILE* SysOpenStreamAppend(const char* path) {
    const std::int64_t limit = SysFileSizeLimit();
    if (limit < 0) {
        return OpenStream(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, FileRule::OwnSingleName, "a");
    }
    const int fd = OpenFile(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, FileRule::OwnSingleName);
    if (fd < 0) {
        return nullptr;
    }
    return StreamBelowLimit(fd, limit);
}

std::FILE* SysOpenStreamRead(const char* path) {
    return OpenStream(path, O_RDONLY, FileRule::Regular, "r");
}

std::FILE* SysOpenStreamReadNoLink(const char* path) {
    return OpenStream(path, O_RDONLY | O_NOFOLLOW, FileRule::Regular, "r");
}

std::FILE* SysOpenStreamWrite(const char* path) {
    SysFileFacts facts{};
    return OpenOutputStream(AT_FDCWD, path, &facts);
}

int SysSameFile(const char* first, const char* second) {
    struct stat a {};
    struct stat b {};
    if (stat(first, &a) != 0 || stat(second, &b) != 0) {
        return 0;
    }
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino ? 1 : 0;
}

int SysGetCurrentDirectory(char* out, std::size_t size) {
    return getcwd(out, size) != nullptr ? 0 : -1;
}

bool SysFileTimeIsCurrent(std::int64_t modificationTime) {
    // File times come from the system clock, never from a test clock.
    return modificationTime >= static_cast<std::int64_t>(std::time(nullptr));
}

int SysStatFile(const char* path, FileStatus* status) {
    struct stat info {};
    if (stat(path, &info) != 0) {
        return -1;
    }
    status->Size = static_cast<std::int64_t>(info.st_size);
    status->ModificationTime = static_cast<std::int64_t>(info.st_mtime);
    return 0;
}

int SysListDirectory(const char* directory, SysDirVisitor visit, void* context) {
    DIR* dir = opendir(directory);
    if (dir == nullptr) {
        return -1;
    }
    int result = 0;
    for (;;) {
        errno = 0;
        struct dirent* entry = readdir(dir);
        if (entry == nullptr) {
            result = errno != 0 ? -1 : 0;
            break;
        }
        if (visit(entry->d_name, context) != 0) {
            break;
        }
    }
    int saved = errno;
    closedir(dir);
    errno = saved;
    return result;
}

bool SysFileNameStartsWith(const char* name, const char* start, std::size_t length) {
    return std::strncmp(name, start, length) == 0;
}

bool SysFileNamesEqual(const char* first, const char* second) {
    return std::strcmp(first, second) == 0;
}

int SysGetIdentity(SystemIdentity* out) {
    struct utsname names {};
    std::memset(out, 0, sizeof(*out));
    if (uname(&names) != 0) {
        return -1;
    }
    std::snprintf(out->SystemName, sizeof(out->SystemName), "%s", names.sysname);
    std::snprintf(out->Release, sizeof(out->Release), "%s", names.release);
    std::snprintf(out->Version, sizeof(out->Version), "%s", names.version);
    std::snprintf(out->NodeName, sizeof(out->NodeName), "%s", names.nodename);
    std::snprintf(out->Machine, sizeof(out->Machine), "%s", names.machine);
    return 0;
}

namespace {

// The writing end of a pipe that a started process writes to (its output,
// or the report of its start), moved above the standard descriptors when
// the pipe took one of them (a process started with them closed), so that
// placing the standard descriptors in the started process never meets it.
int OutputPipeEnd(int fd) {
    if (fd > STDERR_FILENO) {
        return fd;
    }
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

// Starts a program with its standard input on inputFd (unless it is -1)
// and its standard output on outputFd, with the default action for a
// broken pipe and no signal blocked. With ownGroup it leads a process
// group of its own, so that it can be ended together with every process it
// started, and signals meant for the caller's group do not reach it. With
// a directory descriptor it starts in that directory; with an environment
// it gets that one in place of the caller's.
int SpawnProgram(const char* program, char* const* arguments, int inputFd, int outputFd, pid_t* pid, bool ownGroup,
                 int directoryFd = -1, char* const* environment = nullptr) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        return -1;
    }
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    int result = inputFd < 0 ? 0 : posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
    if (result == 0) {
        result = posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    }
    if (result == 0 && directoryFd >= 0) {
        result = posix_spawn_file_actions_addfchdir_np(&actions, directoryFd);
    }
    if (environment == nullptr) {
        environment = environ;
    }
    if (result == 0) {
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &noneBlocked);
        short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
        if (ownGroup) {
            posix_spawnattr_setpgroup(&attributes, 0);
            flags |= POSIX_SPAWN_SETPGROUP;
        }
        posix_spawnattr_setflags(&attributes, flags);
        result = posix_spawn(pid, program, &actions, &attributes, arguments, environment);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        errno = result;
        return -1;
    }
    return 0;
}

// Starts "sh -c command" with its standard output on outputFd, as
// SpawnProgram starts a program.
int SpawnShell(const char* command, int outputFd, pid_t* pid, bool ownGroup = false, int directoryFd = -1,
               char* const* environment = nullptr) {
    char shell[] = "sh";
    char option[] = "-c";
    char* arguments[] = {shell, option, const_cast<char*>(command), nullptr};
    return SpawnProgram("/bin/sh", arguments, -1, outputFd, pid, ownGroup, directoryFd, environment);
}

// Waits for the child, a wait that a signal broke off taken up again:
// waitpid's result, with the child's raw status in status.
pid_t WaitForChildStatus(pid_t pid, int* status) {
    *status = 0;
    pid_t done;
    do {
        done = waitpid(pid, status, 0);
    } while (done < 0 && errno == EINTR);
    return done;
}

int WaitForChild(pid_t pid) {
    int status = 0;
    const pid_t done = WaitForChildStatus(pid, &status);
    if (done < 0 || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Waits for a command's process: its exit status, or -1 when it did not
// end by itself (end then names the signal that ended it) or could not be
// waited for.
int WaitForCommandEnd(pid_t pid, SysCommandEnd* end) {
    int status = 0;
    if (WaitForChildStatus(pid, &status) < 0) {
        return -1;
    }
    if (WIFSIGNALED(status)) {
        end->Signal = WTERMSIG(status);
        return -1;
    }
    end->ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end->ExitStatus;
}

// Milliseconds of a monotonic clock, for the bounded command runner.
std::int64_t MonotonicMilliseconds() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Reads from fd into output until the end of the output, a full buffer or
// the deadline, whichever comes first. Returns the bytes read.
std::size_t ReadUntil(int fd, char* output, std::size_t room, std::int64_t deadline) {
    std::size_t used = 0;
    while (used < room) {
        const std::int64_t left = deadline - MonotonicMilliseconds();
        if (left <= 0) {
            break;
        }
        struct pollfd ready {fd, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            break;
        }
        const ssize_t got = read(fd, output + used, room - used);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    return used;
}

// Waits for the command until the deadline; a command still running then
// is ended with its whole process group, and reaped.
void EndCommand(pid_t pid, std::int64_t deadline) {
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            return;
        }
        if (MonotonicMilliseconds() >= deadline) {
            break;
        }
        usleep(5000);
    }
    kill(-pid, SIGKILL);
    WaitForChild(pid);
}

}  // namespace

std::int64_t SysReadCommandOutput(const char* command, char* output, std::size_t size, int timeoutMilliseconds) {
    if (output == nullptr || size == 0) {
        return -1;
    }
    output[0] = '\0';
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return -1;
    }
    const int readFd = fds[0];
    const int writeFd = OutputPipeEnd(fds[1]);
    pid_t pid = -1;
    const int started = writeFd < 0 ? -1 : SpawnShell(command, writeFd, &pid, true);
    int saved = errno;
    if (writeFd >= 0) {
        close(writeFd);
    }
    if (started != 0) {
        close(readFd);
        errno = saved;
        return -1;
    }
    const std::int64_t deadline = MonotonicMilliseconds() + (timeoutMilliseconds > 0 ? timeoutMilliseconds : 0);
    const std::size_t used = ReadUntil(readFd, output, size - 1, deadline);
    output[used] = '\0';
    close(readFd);  // a command still writing now ends by the broken pipe
    EndCommand(pid, deadline);
    return static_cast<std::int64_t>(used);
}

namespace {

// Descriptors are closed up to this number where the system cannot close
// a range at once: the process's limit, taken before the fork, as the
// started process may make only async-signal-safe calls.
int DescriptorLimit() {
    constexpr int Highest = 1 << 20;
    struct rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > Highest) {
        return Highest;
    }
    return static_cast<int>(limit.rlim_cur);
}

void CloseDescriptorsFrom(int first, int limit) {
#if defined(SYS_close_range)
    if (syscall(SYS_close_range, static_cast<unsigned>(first), ~0U, 0U) == 0) {
        return;
    }
#endif
    for (int fd = first; fd < limit; ++fd) {
        close(fd);
    }
}

// Sends the failed step's error to the first child and ends.
[[noreturn]] void ReportFailureAndExit(int reportFd) {
    const int error = errno;
    const ssize_t written = write(reportFd, &error, sizeof error);
    static_cast<void>(written);
    _exit(127);
}

// Takes every capability from the command's process before its exec, so
// that the command never has a power that the process's user lacks, such
// as one a service is given to bind a low port: the ambient set, which an
// exec hands on to a program without file capabilities, and the
// inheritable, permitted and effective sets. Giving up a capability is
// always allowed. A system without ambient capabilities has none to clear.
// Only the exec of a set-id program or one with file capabilities gives
// power again, as it would to any process of the user's; a process with the
// superuser's id gets the superuser's back at the exec, as its commands run
// as the superuser. Raw system calls alone: the process is the fork of a
// process that may have many threads. 0, or -1.
int GiveUpCapabilities() {
    if (syscall(SYS_prctl, PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL) {
        return -1;
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
    return syscall(SYS_capset, &header, none) == 0 ? 0 : -1;
}

// The command's own process, from the fork to the shell. The report pipe
// moves to descriptor 3, closed by the exec, so that a failure before the
// exec, or of the exec itself, reaches the first child, and a started
// shell holds nothing of it.
[[noreturn]] void BecomeDetachedShell(char* const arguments[], int reportFd, int limit) {
    setsid();
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) {
        sigaction(signal, &defaults, nullptr);  // fails only for signals that cannot be changed
    }
    constexpr int ReportDescriptor = STDERR_FILENO + 1;
    if (reportFd != ReportDescriptor && dup3(reportFd, ReportDescriptor, O_CLOEXEC) < 0) {
        ReportFailureAndExit(reportFd);
    }
    const int null = open("/dev/null", O_RDWR);
    if (null < 0) {
        ReportFailureAndExit(ReportDescriptor);
    }
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fd != null && dup2(null, fd) < 0) {
            ReportFailureAndExit(ReportDescriptor);
        }
    }
    CloseDescriptorsFrom(ReportDescriptor + 1, limit);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    sigprocmask(SIG_SETMASK, &noneBlocked, nullptr);
    if (GiveUpCapabilities() != 0) {
        ReportFailureAndExit(ReportDescriptor);
    }
    execve("/bin/sh", arguments, environ);
    ReportFailureAndExit(ReportDescriptor);
}

// The error that the command's process reported, 0 when it reported none
// (its shell is running).
int ReadStartReport(int readFd) {
    int error = 0;
    std::size_t got = 0;
    while (got < sizeof error) {
        const ssize_t done = read(readFd, reinterpret_cast<char*>(&error) + got, sizeof error - got);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            break;
        }
        got += static_cast<std::size_t>(done);
    }
    return got == sizeof error ? error : 0;
}

// What the first child hands back to the application: the command's
// process id and how its start ended. It lies in a mapping shared with the
// first child, made before the fork, so that the application's process
// holds no descriptor of the start at any moment: a child that another
// thread of the application forks meanwhile, and that lives on without an
// exec, takes nothing with it that the start would wait for. The mapping
// also tells the outcome when the application reaps the first child
// itself.
struct StartOutcome {
    std::atomic<pid_t> CommandProcessId;  // 0 until the command's process is forked
    std::atomic<int> Error;               // 0: started; NoOutcome until the first child knows
};
constexpr int NoOutcome = -1;

// The first child, which has one thread: it makes the report pipe, forks
// the command's process and reads the report until the shell runs (its end
// of the pipe closed by the exec) or the start failed (the error written
// first), stores the outcome and ends, which leaves the command without a
// parent and the application without a child of the start.
[[noreturn]] void StartCommandProcess(char* const arguments[], int limit, StartOutcome* outcome) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        outcome->Error.store(errno);
        _exit(0);
    }
    const int readFd = fds[0];
    const int reportFd = OutputPipeEnd(fds[1]);
    if (reportFd < 0) {
        outcome->Error.store(errno);
        _exit(0);
    }
    const pid_t commandPid = fork();
    if (commandPid == 0) {
        close(readFd);
        BecomeDetachedShell(arguments, reportFd, limit);
    }
    const int forkError = errno;
    close(reportFd);
    if (commandPid < 0) {
        outcome->Error.store(forkError);
        _exit(0);
    }
    outcome->CommandProcessId.store(commandPid);
    outcome->Error.store(ReadStartReport(readFd));
    _exit(0);
}

// The processes of the compression commands that this process may have to
// reap. Where the application is the reaper of its orphans (process 1 of a
// PID namespace, or a child subreaper), a command's process becomes its
// child when the first child ends, and nothing else reaps it; elsewhere no
// command is kept. The ids are kept for the whole process, as a command
// started for one connection may be reaped at another's disconnect, and
// however many run at once: one small node per command, in a list that
// connections on different threads share without a lock. A node is only
// ever pushed on the list's head, and a reaping takes the whole list at
// once, so each kept id belongs to one thread while it is waited for, and
// no two threads wait for one id; what still runs is pushed back, what has
// ended is freed. The memory therefore follows the commands not yet seen
// to end. A node that cannot be allocated leaves its command unkept: it is
// left to the application, never a reason to block or fail a call.
//
// What remains is the risk of a reused id: an application that waits for
// any child may reap a command's process before the exit does; should the
// id then be given to a new child of the application that has ended by
// the exit's next look, the exit would reap that child in its place. It
// takes an application that waits for any child and the whole range of
// process ids used up between two starts or disconnects.
struct KeptCommand {
    pid_t ProcessId;
    KeptCommand* Next;
};
std::atomic<KeptCommand*> keptCommands{nullptr};

// Reaps the process if it has ended, without waiting: true when it is gone
// (reaped now, or not a child of this process), false while it runs.
bool ReapIfEnded(pid_t pid) {
    pid_t done;
    do {
        done = waitpid(pid, nullptr, WNOHANG);
    } while (done < 0 && errno == EINTR);
    return done != 0;
}

// Puts the chain from first to last on the head of the kept list. Only
// pushes and whole takes change the head, so a head seen unchanged is the
// list the chain is put on.
void PushKeptCommands(KeptCommand* first, KeptCommand* last) {
    KeptCommand* head = keptCommands.load();
    do {
        last->Next = head;
    } while (!keptCommands.compare_exchange_weak(head, first));
}

// Keeps a command's process that is this process's child and still runs.
void KeepCommandProcess(pid_t pid) {
    if (pid <= 0 || ReapIfEnded(pid)) {
        return;
    }
    auto* kept = new (std::nothrow) KeptCommand{pid, nullptr};
    if (kept != nullptr) {
        PushKeptCommands(kept, kept);
    }
}

void ReapEndedCommands() {
    KeptCommand* taken = keptCommands.exchange(nullptr);
    KeptCommand* first = nullptr;
    KeptCommand* last = nullptr;
    while (taken != nullptr) {
        KeptCommand* next = taken->Next;
        if (ReapIfEnded(taken->ProcessId)) {
            delete taken;
        } else {
            taken->Next = first;
            first = taken;
            last = last == nullptr ? taken : last;
        }
        taken = next;
    }
    if (first != nullptr) {
        PushKeptCommands(first, last);
    }
}

// Runs "sh -c command sh argument" detached from the caller, as
// SysStartCompressCommand tells. A first child starts the command's
// process and ends at once, so that the command is left without a parent
// and the caller has no child left; both are forked with every signal
// blocked, so that none of the application's handlers runs in them. The
// first child is waited for by its id alone; where the application is the
// command's reaper, the command's process is kept for a later reaping.
int StartDetachedShell(const char* command, const char* argument) {
    char shell[] = "sh";
    char option[] = "-c";
    char* arguments[] = {shell, option, const_cast<char*>(command), shell, const_cast<char*>(argument), nullptr};
    void* shared = mmap(nullptr, sizeof(StartOutcome), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        return -1;
    }
    StartOutcome* outcome = new (shared) StartOutcome{};
    outcome->Error.store(NoOutcome);
    const int limit = DescriptorLimit();
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pid = fork();
    if (pid == 0) {
        StartCommandProcess(arguments, limit, outcome);
    }
    int error = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (pid > 0) {
        // Ended once this returns, also when the application reaped it
        // first (the wait then finds no such child).
        int status = 0;
        WaitForChildStatus(pid, &status);
        error = outcome->Error.load();
        // A first child that ended before it knew the outcome started
        // nothing for sure.
        if (error == NoOutcome) {
            error = ECHILD;
        }
        KeepCommandProcess(outcome->CommandProcessId.load());
    }
    munmap(shared, sizeof(StartOutcome));
    if (pid < 0 || error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

}  // namespace

SysCompressStart SysStartCompressCommand(const char* pattern, const char* closedPath, const char* path, char* command,
                                         std::size_t size) {
    if (BuildShellCompressCommand(command, size < MaxCommandLength + 1 ? size : MaxCommandLength + 1, pattern) != 0) {
        errno = E2BIG;
        return SysCompressStart::TooLong;
    }
    if (SysRenameNoReplace(closedPath, path) != 0) {
        return SysCompressStart::NotRenamed;
    }
    ReapEndedCommands();
    return StartDetachedShell(command, path) == 0 ? SysCompressStart::Started : SysCompressStart::NotStarted;
}

void SysReapCommandProcesses() {
    const int saved = errno;
    ReapEndedCommands();
    errno = saved;
}

namespace {

// SysOpenCommandPipe, the shell started in the directory (-1: the
// caller's) with the environment (null: the caller's).
int OpenShellPipe(const char* command, int directoryFd, char* const* environment, SysCommandPipe* pipe) {
    pipe->Stream = nullptr;
    pipe->ProcessId = -1;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return -1;
    }
    int readFd = fds[0];
    int writeFd = OutputPipeEnd(fds[1]);
    pid_t pid = -1;
    int started = writeFd < 0 ? -1 : SpawnShell(command, writeFd, &pid, false, directoryFd, environment);
    int saved = errno;
    if (writeFd >= 0) {
        close(writeFd);
    }
    if (started != 0) {
        close(readFd);
        errno = saved;
        return -1;
    }
    pipe->Stream = fdopen(readFd, "r");
    if (pipe->Stream == nullptr) {
        saved = errno;
        close(readFd);
        WaitForChild(pid);
        errno = saved;
        return -1;
    }
    pipe->ProcessId = static_cast<std::int64_t>(pid);
    return 0;
}

}  // namespace

int SysOpenCommandPipe(const char* command, SysCommandPipe* pipe) {
    return OpenShellPipe(command, -1, nullptr, pipe);
}

int SysCloseCommandPipe(SysCommandPipe* pipe, SysCommandEnd* end) {
    *end = SysCommandEnd{-1, 0};
    if (pipe->Stream != nullptr) {
        std::fclose(pipe->Stream);
        pipe->Stream = nullptr;
    }
    if (pipe->ProcessId <= 0) {
        return -1;
    }
    pid_t pid = static_cast<pid_t>(pipe->ProcessId);
    pipe->ProcessId = -1;
    return WaitForCommandEnd(pid, end);
}

namespace {

// PATH's absolute entries, in order, joined by ':'; false when PATH is not
// set. An empty entry, and a relative one, stand for the current
// directory or one below it, and are left out.
bool AbsolutePathEntries(std::string* entries) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return false;
    }
    entries->clear();
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(':'), rest.size());
        const std::string_view entry = rest.substr(0, end);
        if (!entry.empty() && entry.front() == '/') {
            entries->append(entries->empty() ? "" : ":").append(entry);
        }
        rest.remove_prefix(end < rest.size() ? end + 1 : end);
    }
    return true;
}

// A program named without a directory, in the first of PATH's absolute
// entries (or of the system's default path when PATH is not set) that
// holds an executable regular file of its name. 0, or -1 with ENOENT when
// none does (ENOMEM when no memory was left for the search).
int FindOnPath(const char* name, std::string* found) {
    try {
        std::string entries;
        if (!AbsolutePathEntries(&entries)) {
            char fallback[256] = "";
            const std::size_t length = confstr(_CS_PATH, fallback, sizeof fallback);
            entries = length > 0 && length <= sizeof fallback ? fallback : "/bin:/usr/bin";
        }
        std::string_view rest(entries);
        while (!rest.empty()) {
            const std::size_t end = std::min(rest.find(':'), rest.size());
            found->assign(rest.substr(0, end)).append("/").append(name);
            struct stat info {};
            if (stat(found->c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                faccessat(AT_FDCWD, found->c_str(), X_OK, AT_EACCESS) == 0) {
                return 0;
            }
            rest.remove_prefix(end < rest.size() ? end + 1 : end);
        }
        errno = ENOENT;
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
    }
    return -1;
}

}  // namespace

int SysRunProgram(const char* const* arguments, std::FILE* input, std::FILE* output, SysCommandEnd* end) {
    *end = SysCommandEnd{-1, 0};
    std::string found;
    const char* program = arguments[0];
    if (std::strchr(program, '/') == nullptr) {
        if (FindOnPath(program, &found) != 0) {
            return -1;
        }
        program = found.c_str();
    }
    // Copies of the streams' descriptors above the standard ones (which
    // the streams hold in a process started with those closed), so that
    // placing the program's standard input never overwrites the descriptor
    // of its standard output before that is placed. A copy shares the
    // offset of the stream's descriptor.
    const int inputFd = fcntl(fileno(input), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int outputFd = inputFd < 0 ? -1 : fcntl(fileno(output), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    pid_t pid = -1;
    const int started = outputFd < 0 ? -1
                                     : SpawnProgram(program, const_cast<char* const*>(arguments), inputFd, outputFd,
                                                    &pid, false);
    const int saved = errno;
    for (int fd : {inputFd, outputFd}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (started != 0) {
        errno = saved;
        return -1;
    }
    return WaitForCommandEnd(pid, end);
}

int SysResolveProgramPath(const char* path, char* out, std::size_t size) {
    char* resolved = realpath(path, nullptr);
    if (resolved == nullptr) {
        return -1;
    }
    const std::size_t length = std::strlen(resolved);
    const int fits = length < size ? 0 : -1;
    if (fits == 0) {
        std::memcpy(out, resolved, length + 1);
    }
    std::free(resolved);
    return fits;
}

// ---- a private directory reached through its descriptor ------------------------

namespace {

constexpr std::size_t UniqueSuffixLength = 6;
constexpr int UniqueNameTries = 100;

// Replaces the last six characters of the name by letters and digits
// drawn from the system's random bytes (or, without them, from the clock
// and the process id).
void FillUniqueSuffix(char* name) {
    constexpr char Characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[UniqueSuffixLength] = {};
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        struct timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        std::uint64_t mixed = static_cast<std::uint64_t>(now.tv_nsec) ^
                              (static_cast<std::uint64_t>(now.tv_sec) << 24) ^
                              (static_cast<std::uint64_t>(getpid()) << 40);
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(mixed);
            mixed = mixed >> 8 | mixed << 56;
            mixed *= 0x9E3779B97F4A7C15ULL;
        }
    }
    char* suffix = name + std::strlen(name) - UniqueSuffixLength;
    for (std::size_t i = 0; i < UniqueSuffixLength; ++i) {
        suffix[i] = Characters[bytes[i] % (sizeof Characters - 1)];
    }
}

// A directory of the effective user's that no other user may enter, read
// or write.
bool IsPrivateDirectory(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

}  // namespace

int SysOpenDirectory(const char* path) {
    int fd;
    do {
        fd = open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int SysMakePrivateDirectoryAt(int parent, char* name) {
    const std::size_t length = std::strlen(name);
    if (length < UniqueSuffixLength || std::strcmp(name + length - UniqueSuffixLength, "XXXXXX") != 0) {
        errno = EINVAL;
        return -1;
    }
    int made = -1;
    for (int tries = 0; tries < UniqueNameTries && made != 0 && (tries == 0 || errno == EEXIST); ++tries) {
        FillUniqueSuffix(name);
        made = mkdirat(parent, name, 0700);
    }
    if (made != 0) {
        const int saved = errno;
        std::memset(name + length - UniqueSuffixLength, 'X', UniqueSuffixLength);
        errno = saved;
        return -1;
    }
    // Whoever may rename entries in the parent may have put something else
    // under the name since: a link is not followed, and anything but the
    // user's own private directory is refused.
    int fd;
    do {
        fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 && !IsPrivateDirectory(fd)) {
        close(fd);
        fd = -1;
        errno = EACCES;
    } else if (fd < 0 && (errno == ELOOP || errno == ENOTDIR)) {
        errno = EACCES;
    }
    return fd;
}

int SysRemoveDirectoryAt(int parent, const char* name, int directory) {
    struct stat named {};
    struct stat held {};
    if (fstatat(parent, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || fstat(directory, &held) != 0) {
        return -1;
    }
    if (!S_ISDIR(named.st_mode) || named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
        errno = EACCES;
        return -1;
    }
    return unlinkat(parent, name, AT_REMOVEDIR) == 0 ? 0 : -1;
}

std::FILE* SysOpenStreamReadAt(int directory, const char* name) {
    const int fd = OpenFile(name, O_RDONLY | O_NOFOLLOW, FileRule::Regular, directory);
    return fd < 0 ? nullptr : StreamOver(fd, "r");
}

std::FILE* SysCreateStreamAt(int directory, const char* name) {
    const int fd = OpenFile(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, FileRule::OwnSingleName, directory);
    return fd < 0 ? nullptr : StreamOver(fd, "w");
}

int SysRemoveAt(int directory, const char* name) {
    return unlinkat(directory, name, 0) == 0 ? 0 : -1;
}

int SysDuplicate(int fd) {
    return fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

int SysDescribeAt(int directory, const char* name, SysFileFacts* facts) {
    struct stat info {};
    if (fstatat(directory, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return -1;
    }
    FactsOf(info, facts);
    return 0;
}

std::FILE* SysOpenStreamWriteAt(int directory, const char* name, SysFileFacts* facts) {
    return OpenOutputStream(directory, name, facts);
}

int SysRemoveFileAt(int directory, const char* name, std::uint64_t device, std::uint64_t inode) {
    SysFileFacts named{};
    if (SysDescribeAt(directory, name, &named) != 0) {
        return -1;
    }
    if (named.Device != device || named.Inode != inode) {
        errno = EACCES;
        return -1;
    }
    return unlinkat(directory, name, 0) == 0 ? 0 : -1;
}

int SysOpenCommandPipeIn(const char* command, int directory, SysCommandPipe* pipe) {
    try {
        std::string entries;
        if (!AbsolutePathEntries(&entries)) {
            // The shell's own default path, which is absolute.
            return OpenShellPipe(command, directory, nullptr, pipe);
        }
        // Without an absolute entry, a PATH that names no directory: an
        // empty one would stand for the shell's working directory.
        const std::string path = "PATH=" + (entries.empty() ? std::string("/dev/null") : entries);
        std::vector<char*> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "PATH=", 5) != 0) {
                environment.push_back(*entry);
            }
        }
        environment.push_back(const_cast<char*>(path.c_str()));
        environment.push_back(nullptr);
        return OpenShellPipe(command, directory, environment.data(), pipe);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return -1;
    }
}
