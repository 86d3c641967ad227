// Windows implementation of the operating-system services (the Windows
// build's counterpart of runtime/aextSystemPosix.cpp). The only file of
// the package besides the host's loader that includes the Windows headers.
//
// Files are opened through the Windows file functions and then handed to
// the C run-time in text mode, so every line feed the package writes
// reaches the file as a carriage return and a line feed, and a failure
// leaves its code in the system's last error, which messages name.
#include "aextSystem.h"

#include <windows.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <io.h>
#include <string_view>

#include "aextCommandText.h"
#include "aextLineWriter.h"

namespace {

SysClockFunction testClock = nullptr;

constexpr std::size_t PathSize = MAX_PATH + 8;
// Time between 1601-01-01 and 1970-01-01 in 100-nanosecond units.
constexpr std::uint64_t EpochOffset = 116444736000000000ULL;
constexpr DWORD CommandWaitMilliseconds = 2000;

WinLocalTime FromSystemTime(const SYSTEMTIME& time) {
    return WinLocalTime{time.wYear, time.wMonth, time.wDayOfWeek, time.wDay,
                        time.wHour, time.wMinute, time.wSecond,    time.wMilliseconds};
}

std::uint64_t FromFileTime(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

void FactsOf(const BY_HANDLE_FILE_INFORMATION& info, DWORD type, SysFileFacts* facts) {
    const DWORD attributes = info.dwFileAttributes;
    facts->Directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 1 : 0;
    facts->Link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? 1 : 0;
    facts->Regular = type == FILE_TYPE_DISK && facts->Directory == 0 && facts->Link == 0 ? 1 : 0;
    // Owners are not checked here: the directory must be writable only by
    // the users whose applications are traced.
    facts->OwnedByUser = 1;
    facts->Owner = 0;
    facts->WritableByOthers = 0;
    facts->WritableByGroup = 0;
    facts->Sticky = 0;
    facts->Links = static_cast<std::int64_t>(info.nNumberOfLinks);
    facts->Size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    facts->ModificationTime = static_cast<std::int64_t>(FromFileTime(info.ftLastWriteTime));
    facts->Device = info.dwVolumeSerialNumber;
    facts->Inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

// The serial number of the volume that the handle's file lies on, read
// from the volume's root; 0 when it cannot be read.
DWORD VolumeSerialOfPath(HANDLE handle) {
    char path[PathSize];
    char root[PathSize];
    const DWORD length = GetFinalPathNameByHandleA(handle, path, sizeof path, FILE_NAME_NORMALIZED);
    DWORD serial = 0;
    if (length == 0 || length >= sizeof path || !GetVolumePathNameA(path, root, sizeof root) ||
        !GetVolumeInformationA(root, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0)) {
        return 0;
    }
    return serial;
}

int DescribeHandle(HANDLE handle, SysFileFacts* facts) {
    BY_HANDLE_FILE_INFORMATION info{};
    const DWORD type = GetFileType(handle);
    if (!GetFileInformationByHandle(handle, &info)) {
        // A pipe or a device has no such information: it is no regular file.
        if (type == FILE_TYPE_DISK) {
            return -1;
        }
        info = BY_HANDLE_FILE_INFORMATION{};
    }
    // Wine answers a volume serial number of 0 for a handle whose file was
    // renamed since its open (a closed trace file continued), as it looks
    // the volume up by the name that the handle was opened under; the
    // same file then seems another than the one its new name opens. The
    // serial is then read from the volume's root (a volume whose serial is
    // 0 gives 0 again).
    if (info.dwVolumeSerialNumber == 0 && type == FILE_TYPE_DISK) {
        info.dwVolumeSerialNumber = VolumeSerialOfPath(handle);
    }
    FactsOf(info, type, facts);
    return 0;
}

// What a file opened by the package must be before it is read or written.
// Owners are not checked here (see FactsOf).
enum class FileRule {
    Regular,     // any regular file (an input)
    SingleName,  // a regular file with no other name (a file written)
};

// Whether the open handle is a file that obeys the rule. A reparse point
// (a symbolic link, a junction), opened as itself, is no regular file.
bool Obeys(HANDLE handle, FileRule rule) {
    SysFileFacts facts{};
    return DescribeHandle(handle, &facts) == 0 && facts.Regular == 1 && (rule == FileRule::Regular || facts.Links == 1);
}

// A run-time descriptor in text mode over a handle to a file that obeys
// the rule; the handle is closed when that fails, and a file that does
// not obey is refused as one that cannot be opened (ERROR_ACCESS_DENIED).
int DescriptorOf(HANDLE handle, int flags, FileRule rule) {
    if (handle == INVALID_HANDLE_VALUE) {
        return -1;
    }
    if (!Obeys(handle, rule)) {
        CloseHandle(handle);
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_TEXT);
    if (fd < 0) {
        DWORD error = GetLastError();
        CloseHandle(handle);
        SetLastError(error != 0 ? error : ERROR_TOO_MANY_OPEN_FILES);
    }
    return fd;
}

HANDLE OpenHandle(const char* path, DWORD access, DWORD share, DWORD disposition) {
    return CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A file to be written, opened under its own name: a reparse point there
// is opened as itself, never followed (nor is a file created where a link
// points), and is then refused by the rule.
HANDLE OpenWrittenHandle(const char* path, DWORD access, DWORD share, DWORD disposition) {
    return CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                       nullptr);
}

// A stream over a run-time descriptor, which it takes over; the descriptor
// is closed when that fails.
std::FILE* StreamOfDescriptor(int fd, const char* mode) {
    std::FILE* stream = _fdopen(fd, mode);
    if (stream == nullptr) {
        DWORD error = GetLastError();
        _close(fd);
        SetLastError(error);
    }
    return stream;
}

std::FILE* StreamOf(HANDLE handle, int flags, FileRule rule, const char* mode) {
    int fd = DescriptorOf(handle, flags, rule);
    return fd < 0 ? nullptr : StreamOfDescriptor(fd, mode);
}

// The full path of an existing file that is not a directory, into out
// (size bytes). The system's own form of the name: trailing dots and
// blanks, which it ignores in a file name, are gone, so that the name
// shows the file's real extension.
bool FullPathOfFile(const char* name, char* out, std::size_t size) {
    const DWORD attributes = GetFileAttributesA(name);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    const DWORD length = GetFullPathNameA(name, static_cast<DWORD>(size), out, nullptr);
    if (length == 0 || length >= size) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    return true;
}

// The program file of a command line: its first word by the command-line
// rules, exactly that file when it names a directory, else the first
// match in PATH's absolute directories (never the application's or the
// current directory, nor a relative or empty entry that stands for it).
// false, with ERROR_FILE_NOT_FOUND, when there is none.
bool FindProgram(const char* commandLine, char* program, std::size_t size) {
    char word[PathSize];
    if (CommandProgramWord(commandLine, word, sizeof word) == 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    if (ProgramNamesDirectory(word)) {
        return FullPathOfFile(word, program, size);
    }
    char path[32768];
    const DWORD pathLength = GetEnvironmentVariableA("PATH", path, sizeof path);
    std::string_view entries(path, pathLength < sizeof path ? pathLength : 0);
    char candidate[PathSize];
    while (NextPathCandidate(&entries, word, candidate, sizeof candidate)) {
        if (FullPathOfFile(candidate, program, size)) {
            return true;
        }
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
}

void CloseIfOpen(HANDLE* handle) {
    if (*handle != nullptr && *handle != INVALID_HANDLE_VALUE) {
        CloseHandle(*handle);
    }
    *handle = nullptr;
}

}  // namespace

// ---- time ---------------------------------------------------------------------

void SysGetTimeOfDay(TimeValue* now) {
    if (testClock != nullptr) {
        testClock(now);
        return;
    }
    SYSTEMTIME local{};
    GetLocalTime(&local);
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    FILETIME system{};
    GetSystemTimeAsFileTime(&system);
    std::uint64_t units = FromFileTime(system) - EpochOffset;
    now->Seconds = static_cast<long>(units / 10000000ULL);
    now->Microseconds = static_cast<long>(units % 10000000ULL / 10ULL);
    now->Local = FromSystemTime(local);
    now->Counter = static_cast<std::uint64_t>(counter.QuadPart);
    now->Tick = GetTickCount64();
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
    out->Year = when.Local.Year;
    out->Month = when.Local.Month;
    out->Day = when.Local.Day;
    out->Hour = when.Local.Hour;
    out->Minute = when.Local.Minute;
    out->Second = when.Local.Second;
    out->Microseconds = static_cast<long>(when.Local.Milliseconds) * 1000;
}

void SysSetClockForTest(SysClockFunction clock) {
    testClock = clock;
}

std::uint64_t SysQueryCounter() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return static_cast<std::uint64_t>(counter.QuadPart);
}

std::uint32_t SysGetTickCount() {
    return GetTickCount();
}

void SysSleep(std::uint32_t milliseconds) {
    Sleep(milliseconds);
}

// ---- identity --------------------------------------------------------------------

std::uint32_t SysGetProcessId() {
    return GetCurrentProcessId();
}

std::uint32_t SysGetKernelThreadId() {
    return GetCurrentThreadId();
}

// ---- environment -------------------------------------------------------------------

const char* SysGetEnv(const char* name) {
    // The process environment as the system keeps it (the run-time's copy
    // misses later changes).
    thread_local char value[32768];
    DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
        return nullptr;
    }
    if (length >= sizeof value) {
        return nullptr;
    }
    value[length] = '\0';
    return value;
}

std::size_t SysReadEnvironmentVariable(const char* name, char* buffer, std::size_t size) {
    buffer[0] = '\0';
    return GetEnvironmentVariableA(name, buffer, static_cast<DWORD>(size));
}

char* const* SysGetEnvironment() {
    return _environ;
}

const char* SysGetLocaleName() {
    return std::setlocale(LC_ALL, nullptr);
}

std::uint32_t SysGetConsoleOutputCodePage() {
    return GetConsoleOutputCP();
}

void SysGetComputerName(char* out, std::size_t size) {
    DWORD length = static_cast<DWORD>(size);
    if (size == 0) {
        return;
    }
    if (!GetComputerNameA(out, &length)) {
        out[0] = '\0';
    }
}

// ---- errors ---------------------------------------------------------------------------

int SysLastError() {
    return static_cast<int>(GetLastError());
}

void SysSetLastError(int error) {
    SetLastError(static_cast<DWORD>(error));
}

int SysErrorBadHandle() {
    return ERROR_INVALID_HANDLE;
}

int SysErrorNoMemory() {
    return ERROR_NOT_ENOUGH_MEMORY;
}

int SysErrorNameTooLong() {
    return ERROR_FILENAME_EXCED_RANGE;
}

bool SysErrorNameTaken(int error) {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

int SysErrorFileTooLarge() {
    return ERROR_FILE_TOO_LARGE;
}

// ---- files ------------------------------------------------------------------------------

int SysDescribeDescriptor(int fd, SysFileFacts* facts) {
    const intptr_t handle = _get_osfhandle(fd);
    if (handle == -1) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    return DescribeHandle(reinterpret_cast<HANDLE>(handle), facts);
}

int SysDescribeStream(std::FILE* stream, SysFileFacts* facts) {
    const int fd = stream != nullptr ? _fileno(stream) : -1;
    if (fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    return SysDescribeDescriptor(fd, facts);
}

bool SysProcessIsSuperusers() {
    return false;
}

// Owners are not checked here, and no process is the superuser's: the
// judged walk is never asked for, and finds nothing.
bool SysOnlySuperuserMovesEntries(const SysFileFacts&) {
    return false;
}

int SysDescribeJudgedPath(const char*, SysJudgedPath* judged) {
    *judged = SysJudgedPath{};
    SetLastError(ERROR_NOT_SUPPORTED);
    return -1;
}

std::FILE* SysOpenStreamReadJudged(const char*, SysJudgedPath* judged) {
    *judged = SysJudgedPath{};
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
}

int SysDescribePath(const char* path, SysFileFacts* facts) {
    HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return -1;
    }
    const int described = DescribeHandle(handle, facts);
    const DWORD error = GetLastError();
    CloseHandle(handle);
    SetLastError(error);
    return described;
}

int SysErrorRefused() {
    return ERROR_ACCESS_DENIED;
}

// The file may be renamed while it is open: a closed trace file is opened
// first and then given back its open name.
int SysOpenAppendExisting(const char* path) {
    return DescriptorOf(
        OpenWrittenHandle(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING),
        _O_RDWR | _O_APPEND, FileRule::SingleName);
}

int SysCreateExclusive(const char* path) {
    return DescriptorOf(OpenWrittenHandle(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW),
                        _O_RDWR | _O_APPEND, FileRule::SingleName);
}

int SysRemoveFile(const char* path, std::uint64_t device, std::uint64_t inode) {
    SysFileFacts named{};
    if (SysDescribePath(path, &named) != 0) {
        return -1;
    }
    if (named.Device != device || named.Inode != inode) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    return DeleteFileA(path) ? 0 : -1;
}

namespace {

bool StillHolds(int fd, std::uint64_t device, std::uint64_t inode) {
    SysFileFacts facts{};
    return fd >= 0 && SysDescribeDescriptor(fd, &facts) == 0 && facts.Device == device && facts.Inode == inode;
}

}  // namespace

void SysCloseKept(int fd, std::uint64_t device, std::uint64_t inode) {
    if (StillHolds(fd, device, inode)) {
        _close(fd);
    }
}

// A dropped stream is left as it is: the run-time has no way to discard
// its text without writing it.
void SysCloseKeptStream(std::FILE* stream, std::uint64_t device, std::uint64_t inode) {
    if (StillHolds(_fileno(stream), device, inode)) {
        std::fclose(stream);
    }
}

std::FILE* SysAppendStreamOf(int fd) {
    return StreamOfDescriptor(fd, "a");
}

std::int64_t SysWriteAll(int fd, const void* data, std::size_t length) {
    const char* next = static_cast<const char*>(data);
    std::size_t left = length;
    while (left > 0) {
        unsigned piece = left > 0x40000000U ? 0x40000000U : static_cast<unsigned>(left);
        int done = _write(fd, next, piece);
        if (done <= 0) {
            break;
        }
        next += done;
        left -= static_cast<std::size_t>(done);
    }
    return static_cast<std::int64_t>(length - left);
}

std::int64_t SysBytesInFile(const char* text, std::size_t length) {
    return static_cast<std::int64_t>(length + static_cast<std::size_t>(std::count(text, text + length, '\n')));
}

// Windows sets no limit on the size of the files a process writes.
std::int64_t SysFileSizeLimit() {
    return -1;
}

std::int64_t SysReadAt(int fd, void* out, std::size_t length, std::int64_t offset) {
    const intptr_t handle = _get_osfhandle(fd);
    if (handle == -1 || length > 0xFFFFFFFFU) {
        return -1;
    }
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFU);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle), out, static_cast<DWORD>(length), &got, &at)) {
        return -1;
    }
    return static_cast<std::int64_t>(got);
}

int SysTruncate(int fd, std::int64_t length) {
    return _chsize_s(fd, length) == 0 ? 0 : -1;
}

int SysStreamDescriptor(std::FILE* stream) {
    return stream != nullptr ? _fileno(stream) : -1;
}

void SysClose(int fd) {
    _close(fd);
}

// MoveFileA replaces nothing: it fails when a file of the new name
// exists (ERROR_ALREADY_EXISTS), and the file keeps its name.
int SysRenameNoReplace(const char* from, const char* to) {
    return MoveFileA(from, to) ? 0 : -1;
}

std::FILE* SysOpenStreamAppend(const char* path) {
    return StreamOf(OpenWrittenHandle(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS),
                    _O_WRONLY | _O_APPEND, FileRule::SingleName, "a");
}

std::FILE* SysOpenStreamRead(const char* path) {
    return StreamOf(OpenHandle(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING), _O_RDONLY,
                    FileRule::Regular, "r");
}

// The name itself is opened: a reparse point there is no regular file.
std::FILE* SysOpenStreamReadNoLink(const char* path) {
    HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    return StreamOf(handle, _O_RDONLY, FileRule::Regular, "r");
}

// Opened without emptying it: an existing file is emptied only once it is
// known to obey the rule.
std::FILE* SysOpenStreamWrite(const char* path) {
    const int fd = DescriptorOf(OpenWrittenHandle(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS), _O_WRONLY,
                                FileRule::SingleName);
    if (fd < 0) {
        return nullptr;
    }
    if (_chsize_s(fd, 0) != 0) {
        const DWORD error = GetLastError();
        _close(fd);
        SetLastError(error);
        return nullptr;
    }
    return StreamOfDescriptor(fd, "w");
}

bool SysFileTimeIsCurrent(std::int64_t modificationTime) {
    // Last-write times are 100-nanosecond units: within the last second of
    // the system clock, or later.
    constexpr std::uint64_t UnitsPerSecond = 10000000ULL;
    FILETIME system{};
    GetSystemTimeAsFileTime(&system);
    return static_cast<std::uint64_t>(modificationTime) + UnitsPerSecond > FromFileTime(system);
}

int SysStatFile(const char* path, FileStatus* status) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
        return -1;
    }
    status->Size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                             data.nFileSizeLow);
    status->ModificationTime = static_cast<std::int64_t>(FromFileTime(data.ftLastWriteTime));
    return 0;
}

int SysFindFile(const char* path, FileStatus* status) {
    WIN32_FIND_DATAA data{};
    HANDLE search = FindFirstFileA(path, &data);
    if (search == INVALID_HANDLE_VALUE) {
        return 0;
    }
    FindClose(search);
    if (status != nullptr) {
        status->Size =
            static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
        status->ModificationTime = static_cast<std::int64_t>(FromFileTime(data.ftLastWriteTime));
    }
    return 1;
}

int SysSameFile(const char* first, const char* second) {
    auto identify = [](const char* path, BY_HANDLE_FILE_INFORMATION* info) {
        HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            return false;
        }
        BOOL ok = GetFileInformationByHandle(handle, info);
        CloseHandle(handle);
        return ok != FALSE;
    };
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    if (!identify(first, &a) || !identify(second, &b)) {
        return 0;
    }
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
                   a.nFileIndexLow == b.nFileIndexLow
               ? 1
               : 0;
}

int SysGetCurrentDirectory(char* out, std::size_t size) {
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(size), out);
    return length > 0 && length < size ? 0 : -1;
}

int SysListDirectory(const char* directory, SysDirVisitor visit, void* context) {
    char pattern[PathSize * 2];
    std::size_t length = std::strlen(directory);
    if (length + 3 > sizeof pattern) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return -1;
    }
    std::memcpy(pattern, directory, length);
    if (length > 0 && directory[length - 1] != '\\' && directory[length - 1] != '/') {
        pattern[length++] = '\\';
    }
    pattern[length++] = '*';
    pattern[length] = '\0';
    WIN32_FIND_DATAA data{};
    HANDLE search = FindFirstFileA(pattern, &data);
    if (search == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : -1;
    }
    do {
        if (visit(data.cFileName, context) != 0) {
            break;
        }
    } while (FindNextFileA(search, &data));
    DWORD error = GetLastError();
    FindClose(search);
    SetLastError(error);
    return 0;
}

namespace {

// A name of length bytes in the system's code page as UTF-16 into out
// (NameSize characters): its length, or -1 when it cannot be had.
constexpr std::size_t NameSize = PathSize * 2;
int WideName(const char* name, std::size_t length, WCHAR* out) {
    if (length == 0) {
        return 0;
    }
    if (length > NameSize) {
        return -1;
    }
    const int wide = MultiByteToWideChar(CP_ACP, 0, name, static_cast<int>(length), out, static_cast<int>(NameSize));
    return wide > 0 ? wide : -1;
}

// Whether the two names are one, as the file system compares them: by
// their characters without regard to case. Bytes that make no name in the
// code page are compared as they stand.
bool NamesMatch(const char* first, std::size_t firstLength, const char* second, std::size_t secondLength) {
    WCHAR wideFirst[NameSize];
    WCHAR wideSecond[NameSize];
    const int firstWide = WideName(first, firstLength, wideFirst);
    const int secondWide = WideName(second, secondLength, wideSecond);
    if (firstWide < 0 || secondWide < 0) {
        return firstLength == secondLength && std::memcmp(first, second, firstLength) == 0;
    }
    return CompareStringOrdinal(wideFirst, firstWide, wideSecond, secondWide, TRUE) == CSTR_EQUAL;
}

}  // namespace

bool SysFileNameStartsWith(const char* name, const char* start, std::size_t length) {
    return strnlen(name, length) == length && NamesMatch(name, length, start, length);
}

bool SysFileNamesEqual(const char* first, const char* second) {
    return NamesMatch(first, std::strlen(first), second, std::strlen(second));
}

// ---- processes ------------------------------------------------------------------------

namespace {

struct StartedCommand {
    HANDLE Process = nullptr;
    HANDLE Thread = nullptr;
    HANDLE ReadEnd = nullptr;
};

// Starts the command, its program found as FindProgram tells, with standard
// output and standard error on a new pipe and no standard input. Only the
// pipe's writing end is inherited, whatever else of this process is
// inheritable; it is closed here once the command holds it. false, with
// the system's error, when the command cannot be started.
bool StartWithOutputPipe(const char* command, DWORD extraFlags, StartedCommand* started) {
    char program[PathSize];
    if (!FindProgram(command, program, sizeof program)) {
        return false;
    }
    SECURITY_ATTRIBUTES inherit{};
    inherit.nLength = sizeof inherit;
    inherit.bInheritHandle = TRUE;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        return false;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    SIZE_T attributeSize = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &attributeSize);
    auto* attributes = static_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(HeapAlloc(GetProcessHeap(), 0, attributeSize));
    bool listed = attributes != nullptr && InitializeProcThreadAttributeList(attributes, 1, 0, &attributeSize) &&
                  UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &writeEnd,
                                            sizeof writeEnd, nullptr, nullptr);
    STARTUPINFOEXA startup{};
    startup.StartupInfo.cb = listed ? sizeof startup : sizeof startup.StartupInfo;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = nullptr;
    startup.StartupInfo.hStdOutput = writeEnd;
    startup.StartupInfo.hStdError = writeEnd;
    startup.lpAttributeList = listed ? attributes : nullptr;
    PROCESS_INFORMATION process{};
    char commandLine[PathSize * 4];
    std::snprintf(commandLine, sizeof commandLine, "%s", command);
    DWORD flags = CREATE_NO_WINDOW | extraFlags | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0);
    BOOL ok = CreateProcessA(program, commandLine, nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                             &startup.StartupInfo, &process);
    DWORD error = GetLastError();
    if (attributes != nullptr) {
        if (listed) {
            DeleteProcThreadAttributeList(attributes);
        }
        HeapFree(GetProcessHeap(), 0, attributes);
    }
    CloseIfOpen(&writeEnd);
    if (!ok) {
        CloseIfOpen(&readEnd);
        SetLastError(error);
        return false;
    }
    started->Process = process.hProcess;
    started->Thread = process.hThread;
    started->ReadEnd = readEnd;
    return true;
}

}  // namespace

int SysOpenCommandPipe(const char* command, SysCommandPipe* pipe) {
    pipe->Stream = nullptr;
    pipe->ProcessId = -1;
    StartedCommand started;
    if (!StartWithOutputPipe(command, 0, &started)) {
        return -1;
    }
    CloseHandle(started.Thread);
    int fd = DescriptorOf(started.ReadEnd, _O_RDONLY, FileRule::Regular);
    pipe->Stream = fd < 0 ? nullptr : _fdopen(fd, "r");
    if (pipe->Stream == nullptr) {
        if (fd >= 0) {
            _close(fd);
        }
        TerminateProcess(started.Process, 1);
        CloseHandle(started.Process);
        return -1;
    }
    pipe->ProcessId = static_cast<std::int64_t>(reinterpret_cast<intptr_t>(started.Process));
    return 0;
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
    HANDLE process = reinterpret_cast<HANDLE>(static_cast<intptr_t>(pipe->ProcessId));
    pipe->ProcessId = -1;
    // The command is given a short while to end; one that does not is
    // ended, so the caller is never held up.
    if (WaitForSingleObject(process, CommandWaitMilliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, CommandWaitMilliseconds);
    }
    DWORD status = 1;
    GetExitCodeProcess(process, &status);
    CloseHandle(process);
    end->ExitStatus = static_cast<int>(status & 0x7FFFFFFF);
    return end->ExitStatus;
}

int SysResolveProgramPath(const char* path, char* out, std::size_t size) {
    // The final path of the file opened through every link, without the
    // "\\?\" prefix the system puts before it.
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return -1;
    }
    char resolved[MAX_PATH * 4];
    const DWORD length =
        GetFinalPathNameByHandleA(file, resolved, sizeof resolved, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(file);
    if (length == 0 || length >= sizeof resolved) {
        return -1;
    }
    // "\\?\UNC\server\share" is the share "\\server\share"; "\\?\C:\dir" is
    // "C:\dir".
    std::string_view text(resolved, length);
    std::string_view lead;
    if (text.substr(0, 8) == "\\\\?\\UNC\\") {
        text.remove_prefix(8);
        lead = "\\\\";
    } else if (text.substr(0, 4) == "\\\\?\\") {
        text.remove_prefix(4);
    }
    if (lead.size() + text.size() >= size) {
        return -1;
    }
    LineWriter line(out, size);
    line.Append(lead);
    line.Append(text);
    return 0;
}

int SysOpenCommandPipeIn(const char*, int, SysCommandPipe* pipe) {
    // No summary utility is built for Windows: there is no work directory
    // to start a command in.
    pipe->Stream = nullptr;
    pipe->ProcessId = -1;
    SetLastError(ERROR_NOT_SUPPORTED);
    return -1;
}

namespace {

// A job that ends every process in it when it is closed, so that a command
// and whatever it started end together.
HANDLE CreateKillingJob() {
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    if (job == nullptr) {
        return nullptr;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

// Reads what the pipe holds into output (at most size - 1 bytes), never
// waiting past the deadline: the pipe is looked at before each read.
std::size_t ReadUntilDeadline(HANDLE readEnd, char* output, std::size_t size, int timeoutMilliseconds) {
    ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMilliseconds > 0 ? timeoutMilliseconds : 0);
    std::size_t used = 0;
    while (used + 1 < size) {
        DWORD available = 0;
        if (!PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr)) {
            break;  // the command closed its output
        }
        if (available == 0) {
            if (GetTickCount64() >= deadline) {
                break;
            }
            Sleep(5);
            continue;
        }
        DWORD want = static_cast<DWORD>(available < size - 1 - used ? available : size - 1 - used);
        DWORD got = 0;
        if (!ReadFile(readEnd, output + used, want, &got, nullptr) || got == 0) {
            break;
        }
        used += got;
    }
    return used;
}

// Carriage returns of line ends dropped in place; returns the new length.
std::size_t DropCarriageReturns(char* text, std::size_t length) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') {
            continue;
        }
        text[kept++] = text[i];
    }
    text[kept] = '\0';
    return kept;
}

}  // namespace

std::int64_t SysReadCommandOutput(const char* command, char* output, std::size_t size, int timeoutMilliseconds) {
    if (size == 0) {
        return -1;
    }
    output[0] = '\0';
    // Started suspended, so that it runs only once it is in the job.
    StartedCommand started;
    if (!StartWithOutputPipe(command, CREATE_SUSPENDED, &started)) {
        return -1;
    }
    HANDLE readEnd = started.ReadEnd;
    PROCESS_INFORMATION process{};
    process.hProcess = started.Process;
    process.hThread = started.Thread;
    HANDLE job = CreateKillingJob();
    if (job != nullptr && !AssignProcessToJobObject(job, process.hProcess)) {
        CloseHandle(job);
        job = nullptr;
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);

    std::size_t used = ReadUntilDeadline(readEnd, output, size, timeoutMilliseconds);
    output[used] = '\0';
    CloseIfOpen(&readEnd);
    if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
        if (job != nullptr) {
            TerminateJobObject(job, 1);
        } else {
            TerminateProcess(process.hProcess, 1);
        }
    }
    WaitForSingleObject(process.hProcess, CommandWaitMilliseconds);
    CloseHandle(process.hProcess);
    if (job != nullptr) {
        CloseHandle(job);
    }
    return static_cast<std::int64_t>(DropCarriageReturns(output, used));
}

namespace {

// Starts the command line detached: its program, found as FindProgram
// tells, as the application, so that the system never parses the line
// again for another file; no handle inherited, no window, not waited for.
// A batch file is refused (ERROR_NOT_SUPPORTED): the system would run it
// through its command interpreter, which reads the path again and acts on
// what it holds.
int StartDetached(const char* commandLine) {
    char line[PathSize * 4];
    std::size_t length = std::strlen(commandLine);
    if (length >= sizeof line) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return -1;
    }
    std::memcpy(line, commandLine, length + 1);
    char program[PathSize];
    if (!FindProgram(commandLine, program, sizeof program)) {
        return -1;
    }
    if (IsBatchFileName(program)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return -1;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program, line, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process)) {
        return -1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

}  // namespace

SysCompressStart SysStartCompressCommand(const char* pattern, const char* closedPath, const char* path, char* command,
                                         std::size_t size) {
    if (BuildWindowsCompressCommand(command, size, pattern, path) != 0) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return SysCompressStart::TooLong;
    }
    if (SysRenameNoReplace(closedPath, path) != 0) {
        return SysCompressStart::NotRenamed;
    }
    return StartDetached(command) == 0 ? SysCompressStart::Started : SysCompressStart::NotStarted;
}

// No thread of the application is ended by a cancellation of its own.
SysCancellation SysHoldCancellation() {
    return {0, 0};
}

void SysRestoreCancellation(SysCancellation) {}

// A started command's handles are closed at its start, and no process of
// it waits to be reaped.
void SysReapCommandProcesses() {}

// ---- system identification -----------------------------------------------------------

int GetSystemMetricsValue(int index) {
    HMODULE user32 = LoadLibraryA("user32.dll");
    if (user32 == nullptr) {
        std::printf("LoadLibrary (user32.dll) error.\n");
        return 0;
    }
    using MetricsFunction = int(WINAPI*)(int);
    auto metrics = reinterpret_cast<MetricsFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetSystemMetrics")));
    int value = 0;
    if (metrics == nullptr) {
        std::printf("GetProcAddress (GetSystemMetrics) error.\n");
    } else {
        value = metrics(index);
    }
    FreeLibrary(user32);
    return value;
}

namespace {

constexpr int ServerR2Index = 89;  // SM_SERVERR2

int ServerR2Metric(void*) {
    return GetSystemMetricsValue(ServerR2Index);
}

bool ProductInfo(void*, std::uint32_t major, std::uint32_t minor, std::uint32_t* productType) {
    using ProductInfoFunction = BOOL(WINAPI*)(DWORD, DWORD, DWORD, DWORD, PDWORD);
    HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
    if (kernel32 == nullptr) {
        return false;
    }
    auto function = reinterpret_cast<ProductInfoFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(kernel32, "GetProductInfo")));
    if (function == nullptr) {
        return false;
    }
    DWORD type = 0;
    function(major, minor, 0, 0, &type);
    *productType = type;
    return true;
}

void ReadSystemInfo(SYSTEM_INFO* info) {
    std::memset(info, 0, sizeof *info);
    HMODULE kernel32 = LoadLibraryA("kernel32.dll");
    if (kernel32 == nullptr) {
        std::printf("LoadLibrary (kernel32.dll) error.\n");
        return;
    }
    using InfoFunction = void(WINAPI*)(LPSYSTEM_INFO);
    auto native = reinterpret_cast<InfoFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(kernel32, "GetNativeSystemInfo")));
    if (native != nullptr) {
        native(info);
    } else {
        std::printf("GetProcAddress (GetNativeSystemInfo) error.\n");
        auto plain = reinterpret_cast<InfoFunction>(
            reinterpret_cast<void (*)()>(GetProcAddress(kernel32, "GetSystemInfo")));
        if (plain != nullptr) {
            plain(info);
        } else {
            std::printf("GetProcAddress (GetSystemInfo) error.\n");
        }
    }
    FreeLibrary(kernel32);
}

}  // namespace

const char* GetWindowsVersionName(WindowsVersionInfo* version, WindowsSystemInfo* system, char* edition,
                                  std::size_t editionSize) {
    OSVERSIONINFOEXA info{};
    info.dwOSVersionInfoSize = sizeof info;
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info));
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    std::memset(version, 0, sizeof *version);
    version->MajorVersion = info.dwMajorVersion;
    version->MinorVersion = info.dwMinorVersion;
    version->BuildNumber = info.dwBuildNumber;
    version->PlatformId = info.dwPlatformId;
    std::snprintf(version->ServicePack, sizeof version->ServicePack, "%s", info.szCSDVersion);
    version->ServicePackMajor = info.wServicePackMajor;
    version->ServicePackMinor = info.wServicePackMinor;
    version->SuiteMask = info.wSuiteMask;
    version->ProductType = info.wProductType;
    SYSTEM_INFO systemInfo;
    ReadSystemInfo(&systemInfo);
    system->ProcessorArchitecture = systemInfo.wProcessorArchitecture;
    WindowsVersionQuery query{ServerR2Metric, ProductInfo, nullptr};
    return DecideWindowsVersionName(*version, *system, query, edition, editionSize);
}

int SysGetIdentity(SystemIdentity* out) {
    std::memset(out, 0, sizeof(*out));
    WindowsVersionInfo version{};
    WindowsSystemInfo system{};
    const char* name = GetWindowsVersionName(&version, &system, nullptr, 0);
    std::snprintf(out->SystemName, sizeof out->SystemName, "%s", name);
    std::snprintf(out->Release, sizeof out->Release, "%u.%u", version.MajorVersion, version.MinorVersion);
    std::snprintf(out->Version, sizeof out->Version, "%u", version.BuildNumber);
    SysGetComputerName(out->NodeName, sizeof out->NodeName);
    std::snprintf(out->Machine, sizeof out->Machine, "%s", ProcessorArchitectureText(system.ProcessorArchitecture));
    return 0;
}
