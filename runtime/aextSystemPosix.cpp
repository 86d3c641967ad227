// POSIX implementation of the operating-system services.
#include "aextSystem.h"

#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" char** environ;

namespace {

// Written only by tests, before the code under test runs.
SysClockFunction testClock = nullptr;

int OpenFlags(int base) {
    return base | O_CLOEXEC | O_NOFOLLOW;
}

std::FILE* OpenStream(const char* path, int flags, const char* mode) {
    int fd = open(path, flags | O_CLOEXEC, 0660);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* stream = fdopen(fd, mode);
    if (stream == nullptr) {
        int saved = errno;
        close(fd);
        errno = saved;
    }
    return stream;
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
// id for each thread. A forked child forgets both.
namespace {

std::atomic<std::uint32_t> knownProcessId{0};
thread_local std::uint32_t knownThreadId = 0;
std::once_flag forkHandlerOnce;

void ForgetIdsInChild() {
    knownProcessId.store(0, std::memory_order_relaxed);
    knownThreadId = 0;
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
    if (knownThreadId == 0) {
        WatchForForks();
        knownThreadId = static_cast<std::uint32_t>(syscall(SYS_gettid));
    }
    return knownThreadId;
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

int SysOpenAppendExisting(const char* path) {
    int fd;
    do {
        fd = open(path, OpenFlags(O_RDWR | O_APPEND));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int SysCreateExclusive(const char* path) {
    int fd;
    do {
        fd = open(path, OpenFlags(O_RDWR | O_APPEND | O_CREAT | O_EXCL), 0660);
    } while (fd < 0 && errno == EINTR);
    return fd;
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

void SysClose(int fd) {
    close(fd);
}

int SysRename(const char* from, const char* to) {
    return std::rename(from, to) == 0 ? 0 : -1;
}

int SysRemove(const char* path) {
    return unlink(path) == 0 ? 0 : -1;
}

std::FILE* SysOpenStreamAppend(const char* path) {
    return OpenStream(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, "a");
}

std::FILE* SysOpenStreamRead(const char* path) {
    return OpenStream(path, O_RDONLY, "r");
}

std::FILE* SysOpenStreamWrite(const char* path) {
    return OpenStream(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, "w");
}

int SysSameFile(const char* first, const char* second) {
    struct stat a {};
    struct stat b {};
    if (stat(first, &a) != 0 || stat(second, &b) != 0) {
        return 0;
    }
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino ? 1 : 0;
}

int SysMakeUniqueDirectory(char* pattern) {
    return mkdtemp(pattern) != nullptr ? 0 : -1;
}

int SysRemoveDirectory(const char* path) {
    return rmdir(path) == 0 ? 0 : -1;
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

// The writing end of a command's output pipe, moved above the standard
// descriptors when the pipe took one of them (a process started with them
// closed), so that placing it on the command's standard output never
// meets itself.
int OutputPipeEnd(int fd) {
    if (fd > STDERR_FILENO) {
        return fd;
    }
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

// What a command the package starts finds on its standard descriptors.
enum class CommandOutput {
    ToDescriptor,  // standard output on a given descriptor, the rest inherited
    Nowhere,       // standard input, output and error on /dev/null
};

// Starts the shell with the arguments (arguments[0] "sh"), with the
// default action for a broken pipe and no signal blocked. With ownGroup
// the shell leads a process group of its own, so that it can be ended
// together with every process the command started, and signals meant for
// the caller's group do not reach it.
int SpawnShellWith(char* const arguments[], CommandOutput output, int outputFd, bool ownGroup, pid_t* pid) {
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
    int result = 0;
    if (output == CommandOutput::ToDescriptor) {
        result = posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    } else {
        result = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
            if (result == 0) {
                result = posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
            }
        }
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
        result = posix_spawn(pid, "/bin/sh", &actions, &attributes, arguments, environ);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        errno = result;
        return -1;
    }
    return 0;
}

// Starts "sh -c command" with its standard output on outputFd.
int SpawnShell(const char* command, int outputFd, pid_t* pid, bool ownGroup = false) {
    char shell[] = "sh";
    char option[] = "-c";
    char* arguments[] = {shell, option, const_cast<char*>(command), nullptr};
    return SpawnShellWith(arguments, CommandOutput::ToDescriptor, outputFd, ownGroup, pid);
}

int WaitForChild(pid_t pid) {
    int status = 0;
    pid_t done;
    do {
        done = waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done < 0 || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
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

int SysStartDetachedCommand(const char* command, const char* argument) {
    // The first shell starts a second one in the background, with the
    // command as its script and the argument as its "$1", and ends; the
    // second shell, left without a parent, is reaped by the system.
    char shell[] = "sh";
    char option[] = "-c";
    char script[] = "/bin/sh -c \"$1\" sh \"$2\" &";
    char* arguments[] = {shell, option, script, shell, const_cast<char*>(command), const_cast<char*>(argument),
                         nullptr};
    pid_t pid = -1;
    if (SpawnShellWith(arguments, CommandOutput::Nowhere, -1, true, &pid) != 0) {
        return -1;
    }
    // Ends at once; a failed wait (the application reaps its own children)
    // changes nothing here.
    WaitForChild(pid);
    return 0;
}

int SysOpenCommandPipe(const char* command, SysCommandPipe* pipe) {
    pipe->Stream = nullptr;
    pipe->ProcessId = -1;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return -1;
    }
    int readFd = fds[0];
    int writeFd = OutputPipeEnd(fds[1]);
    pid_t pid = -1;
    int started = writeFd < 0 ? -1 : SpawnShell(command, writeFd, &pid);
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

int SysCloseCommandPipe(SysCommandPipe* pipe) {
    if (pipe->Stream != nullptr) {
        std::fclose(pipe->Stream);
        pipe->Stream = nullptr;
    }
    if (pipe->ProcessId <= 0) {
        return -1;
    }
    pid_t pid = static_cast<pid_t>(pipe->ProcessId);
    pipe->ProcessId = -1;
    return WaitForChild(pid);
}
