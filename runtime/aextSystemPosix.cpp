// POSIX implementation of the operating-system services.
#include "aextSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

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

std::uint32_t SysGetProcessId() {
    return static_cast<std::uint32_t>(getpid());
}

std::uint32_t SysGetKernelThreadId() {
    return static_cast<std::uint32_t>(syscall(SYS_gettid));
}

const char* SysGetEnv(const char* name) {
    return std::getenv(name);
}

int SysLastError() {
    return errno;
}

void SysSetLastError(int error) {
    errno = error;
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
    while (struct dirent* entry = readdir(dir)) {
        if (visit(entry->d_name, context) != 0) {
            break;
        }
    }
    int saved = errno;
    closedir(dir);
    errno = saved;
    return 0;
}

std::FILE* SysOpenPipe(const char* command, const char* mode) {
    return popen(command, mode);
}

int SysClosePipe(std::FILE* pipe) {
    int status = pclose(pipe);
    if (status == -1) {
        return -1;
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return -1;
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
