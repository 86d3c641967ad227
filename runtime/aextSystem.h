// Operating-system services used by every program of the package.
//
// This is the only place that talks to the operating system directly: files,
// directories, child processes and pipes, time, environment, process and
// thread ids. The Linux build implements it in aextSystemPosix.cpp; the
// Windows build (JW_WINDOWS) replaces that one file with
// platform/windows/aextSystemWindows.cpp and adds the few services below
// that only it has.
#ifndef AEXT_SYSTEM_H
#define AEXT_SYSTEM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <cxxabi.h>

#if defined(JW_WINDOWS)
#include "aextWinLogic.h"
#endif

// Time of day as two longs (seconds since the epoch, microseconds). The
// Windows build takes with it the local time and the performance counter,
// which its time stamps and call times show, and the system's 64-bit
// millisecond tick count, from which it measures the spans it shows in
// milliseconds: neither midnight, a new month, a change of the clock nor a
// connection of many weeks disturbs it.
struct TimeValue {
    long Seconds;
    long Microseconds;
#if defined(JW_WINDOWS)
    WinLocalTime Local;
    std::uint64_t Counter;
    std::uint64_t Tick;
#endif
};

// Broken-down local time with microseconds.
struct LocalTime {
    int Year;
    int Month;   // 1 to 12
    int Day;
    int Hour;
    int Minute;
    int Second;
    long Microseconds;
};

// ---- time -------------------------------------------------------------
void SysGetTimeOfDay(TimeValue* now);
std::time_t SysGetTime();  // seconds since the epoch
void SysToLocalTime(const TimeValue& when, LocalTime* out);

// Tests replace the clock; a null function restores the system clock.
using SysClockFunction = void (*)(TimeValue* now);
void SysSetClockForTest(SysClockFunction clock);

// ---- identity ---------------------------------------------------------
std::uint32_t SysGetProcessId();
std::uint32_t SysGetKernelThreadId();

// ---- thread cancellation ----------------------------------------------
// The exits hold off the cancellation of the calling thread while they
// run, so that a thread cancelled meanwhile is not ended inside them, with
// a record half written or the commands it was reaping lost. The hold
// disables the thread's cancellation and makes its type deferred: the C
// library acts on the signal by which another thread cancels an
// asynchronous thread even when it arrives after the state was disabled.
// With the type deferred it acts on it only while the thread is inside one
// of the C library's own cancellation points, which make the type
// asynchronous for their length; the exit's file calls are such points.
// So a signal sent in the instant before the hold that arrives in one of
// them still ends the thread there (see SysCatchFailures).
// SysRestoreCancellation puts back the thread's own state, then its own
// type. A cancellation asked meanwhile acts once the exit has returned, at
// the thread's next cancellation point; for a thread of the asynchronous
// type, inside SysRestoreCancellation, unwinding the thread from there
// through the exit into the application. The Windows build has no such
// cancellation: both do nothing there.
struct SysCancellation {
    int State;
    int Type;
};
SysCancellation SysHoldCancellation();
void SysRestoreCancellation(SysCancellation own);

// Runs body with the calling thread's cancellation held off. The thread's
// own cancellation is put back by a plain call after the body, not by a
// destructor: an unwind that starts there must pass through to the
// application, and a destructor, which may not throw, would end the whole
// process instead. The caller keeps nothing with a destructor around it,
// for the same reason.
template <typename Body>
void SysWithCancellationHeld(Body&& body) {
    const SysCancellation own = SysHoldCancellation();
    body();
    SysRestoreCancellation(own);
}

// Runs body and gives its result; should body throw, runs onFailure and
// gives its result instead, so that no failure leaves the exit. The
// unwinding of a thread that is ending (its cancellation, pthread_exit) is
// let through: the C library ends the whole process when that unwinding is
// caught and not thrown on, and ends the thread alone when it is not. It
// can start inside the exit despite the hold above: glibc acts on a
// cancellation signal that arrives while the thread is inside one of its
// own cancellation points (open, read, write, close), whatever the state.
// That unwinding carries no C++ object, so its handler binds a reference
// to none; the undefined-behaviour sanitizer's null check is off here for
// that reason alone.
template <typename Body, typename OnFailure>
__attribute__((no_sanitize("null"))) auto SysCatchFailures(Body&& body, OnFailure&& onFailure) -> decltype(body()) {
    try {
        return body();
    } catch (const abi::__forced_unwind&) {
        throw;
    } catch (...) {
        return onFailure();
    }
}

// ---- environment ------------------------------------------------------
const char* SysGetEnv(const char* name);  // null when not set
// The process environment: "name=value" entries up to a null entry.
char* const* SysGetEnvironment();
// The name of the process's current locale for all categories (it is only
// read, never set); null when there is none.
const char* SysGetLocaleName();

// ---- errors -----------------------------------------------------------
int SysLastError();
void SysSetLastError(int error);
// The system's own codes of the failures that the package finds itself,
// for the last error and the messages that name it: a file that is not
// open, an allocation that failed, a path longer than its buffer, a file at
// its size limit. Each body gives the number that its system's table of
// error names holds. A failed allocation is reported with
// SysErrorNoMemory(), never with the last error: the Windows run-time's
// allocator leaves that unchanged.
int SysErrorBadHandle();
int SysErrorNoMemory();
int SysErrorNameTooLong();
int SysErrorFileTooLarge();
// Whether an exclusive create or a rename failed because something stood
// under the new name (a file, a directory, a link).
bool SysErrorNameTaken(int error);

// ---- files ------------------------------------------------------------
// The package reads and writes regular files only, and it judges a file by
// what the open file itself is, never by its name beforehand, so that
// nothing put under the name between a look and the open passes for it.
// Every file is opened without waiting: a FIFO or a device under one of the
// package's names is refused, as a file that cannot be opened (the last
// error then reads EACCES), and never holds up a call.
struct SysFileFacts {
    int Regular;           // a regular file
    int Directory;         // a directory
    int Link;              // a symbolic link (only SysDescribePath sees one); on Windows any reparse point
    int CharacterDevice;   // a character device (/dev/null)
    int OwnedByUser;       // owned by the process's effective user
    std::uint32_t Owner;   // the owner's user id (0 is the superuser)
    int WritableByOthers;  // users outside its owner and group may write it
    int WritableByGroup;   // the users of its group may write it
    int Sticky;            // a directory whose entries only their owners may move
    std::int64_t Links;    // the number of names it has
    std::int64_t Size;
    std::int64_t ModificationTime;  // as FileStatus gives it
    std::uint64_t Device;  // with Inode, which file it is
    std::uint64_t Inode;
};
// What the open descriptor, or the stream's descriptor, is. 0, or -1.
int SysDescribeDescriptor(int fd, SysFileFacts* facts);
int SysDescribeStream(std::FILE* stream, SysFileFacts* facts);
// What the path names itself: a symbolic link is described, not followed.
// 0, or -1 when there is nothing under the name.
int SysDescribePath(const char* path, SysFileFacts* facts);
// The error that a refused file leaves as the last error.
int SysErrorRefused();
// Whether the process is the superuser's: its real, effective or saved
// user id is 0, so that it or any program it starts can act as the
// superuser, or it gained privilege as it started (a set-user-id or
// set-group-id program, or one with file capabilities, which the system
// marks as secure in the auxiliary vector), so that what it obeys acts
// with a power its user does not have (never on Windows, where owners are
// not checked).
bool SysProcessIsSuperusers();
// Whether no user but the superuser can move what the directory holds: it
// is the superuser's, and neither its group nor others may write it, or it
// has the sticky bit (as /tmp), where only an entry's owner and the
// superuser may rename the entry.
bool SysOnlySuperuserMovesEntries(const SysFileFacts& directory);

// A path judged as a process of the superuser's judges the path to its
// configuration: walked from the root of the file system (a relative path
// from the current directory's path) one name at a time, each name looked
// up through the descriptor of the directory before it, so that the path
// is resolved once. A symbolic link on the way is followed only when it is
// the superuser's. What the walk met that another user could change, as
// bits of Faults:
enum SysPathFault : int {
    // A name before the last was looked up in a directory where others can
    // move entries (SysOnlySuperuserMovesEntries).
    SysPathBelowMovableDirectory = 1,
    // A name before the last is another user's symbolic link (which the
    // walk followed, only to see what stands at its end).
    SysPathThroughOthersLink = 2,
    // The last name is the superuser's symbolic link, in such a directory.
    SysPathLastLinkInMovableDirectory = 4,
    // The last name is another user's symbolic link, not followed.
    SysPathLastLinkOfOthers = 8,
};
struct SysJudgedPath {
    int Found;             // something stands under the last name
    int Replaced;          // the file looked at was no longer under the name when it was opened
    int Faults;            // SysPathFault bits
    SysFileFacts Holding;  // the directory in which the last name was looked up
    SysFileFacts Named;    // what stands there (the file opened, when it was)
};
// Describes what the path's last name names itself (a symbolic link there
// is described, not followed), judged on the way. 0, or -1 when nothing
// stands there or the path cannot be walked (Found 0).
int SysDescribeJudgedPath(const char* path, SysJudgedPath* judged);
// Opens for reading the regular file that the path names, judged on the
// way: the superuser's symbolic link under the last name is followed as
// one on the way, another user's is described and not followed. The file
// is opened only when it is a regular file on a way without fault, in a
// directory where no other user can move entries, and only while its name
// still holds the file the walk found; what stands elsewhere is described
// and never opened. Null when it was not opened: judged tells what stood
// there, and the last error why an open failed.
std::FILE* SysOpenStreamReadJudged(const char* path, SysJudgedPath* judged);

// The trace file stays open across calls. Its descriptor is kept above the
// low numbers that applications reach by habit (a second close of a number
// they once had, a close of every descriptor from 3 up, a dup2 onto a
// number believed free): the two functions below give the lowest free
// number from 100 (from half the process's descriptor limit when that is
// lower), and a low number only when no higher one is free.
//
// Opens an existing regular file of the effective user's with no other
// name for reading and writing with every write appended; never through a
// symbolic link.
int SysOpenAppendExisting(const char* path);
// Creates a new file exclusively for reading and writing (permissions 0660).
int SysCreateExclusive(const char* path);
// Removes the name only while it still names the file of that device and
// inode (described as SysDescribeDescriptor describes it, the descriptor
// closed): a file that the exit created and is not to keep. 0, or -1.
int SysRemoveFile(const char* path, std::uint64_t device, std::uint64_t inode);
// Closes a descriptor, or a stream, kept across calls only while it still
// holds the file opened (device and inode as SysDescribeDescriptor gave
// them then). One that no longer does is dropped, never closed: the
// application has closed the number and may have given it to a file of its
// own. A dropped stream's unwritten text is discarded.
void SysCloseKept(int fd, std::uint64_t device, std::uint64_t inode);
void SysCloseKeptStream(std::FILE* stream, std::uint64_t device, std::uint64_t inode);
// A buffered stream that appends to a descriptor of the two above and
// takes it over: closing the stream closes the descriptor. Null when it
// cannot be had; the descriptor is then closed.
std::FILE* SysAppendStreamOf(int fd);
// Writes the whole text, retrying short writes and interrupted calls.
// Returns the number of bytes written (less than length on failure).
std::int64_t SysWriteAll(int fd, const void* data, std::size_t length);
// The bytes that a text of the length takes in a file that the package
// writes through the two functions above or an append stream: the length
// itself; in the Windows build, which writes those files in text mode, one
// more for each line feed, which reaches the file as a carriage return and
// a line feed. A file's size is counted so, as the bytes it holds.
std::int64_t SysBytesInFile(const char* text, std::size_t length);

// The size that the process may not write a file beyond (its soft limit;
// -1 for none). A write that passes it would end the process by the signal
// the system sends for it, unless the process catches that signal: the
// package never writes past it. The Windows build has no such limit.
std::int64_t SysFileSizeLimit();
// Reads length bytes from the offset of the file, with no change to its
// position; the number read, or -1.
std::int64_t SysReadAt(int fd, void* out, std::size_t length, std::int64_t offset);
// Cuts the file to the length. 0, or -1.
int SysTruncate(int fd, std::int64_t length);
// The descriptor under a stream, or -1.
int SysStreamDescriptor(std::FILE* stream);
void SysClose(int fd);
// Renames without replacing what stands under the new name: that fails as
// an exclusive create does (SysErrorNameTaken), whoever owns it, also for
// the superuser, who may otherwise rename over anything. It is the only
// rename of the layer. Where the system or the file system has no such
// rename (Linux: renameat2 answers EINVAL or ENOSYS, as on NFS), the file
// gets its new name as a second name, which fails in the same way, and
// then loses its old one. Where the file system makes no second name
// either (vfat, some network mounts), a plain rename is made, and only
// when nothing stands under the new name at a look just before it: there
// alone, something put under the name between the look and the rename is
// replaced.
int SysRenameNoReplace(const char* from, const char* to);

// Buffered streams, opened with close-on-exec and without waiting.
// Files the package appends to (the trace file in stream mode, the error,
// alert and debug files) are created when missing, never reached through
// a symbolic link, and written only when they are regular files of the
// effective user's with no other name: a second name that another user
// gave the user's file (where the system lets anyone link another's file)
// would make the exit write into a file that is not its own. Under a
// file-size limit, such a stream writes what fits below it and then
// fails, so that a file stops at the limit.
std::FILE* SysOpenStreamAppend(const char* path);
// A regular file, for reading; a symbolic link is followed.
std::FILE* SysOpenStreamRead(const char* path);
// A regular file, for reading, only when its name is no symbolic link (one
// there leaves ELOOP, on Windows the refusal's error).
std::FILE* SysOpenStreamReadNoLink(const char* path);
// Creates the file for writing (permissions 0660), or takes an existing
// one and empties it only when it is a regular file of the effective
// user's with no other name; never through a symbolic link. A character
// device under the name (/dev/null) is written as it stands: only the
// superuser can make one.
std::FILE* SysOpenStreamWrite(const char* path);

struct FileStatus {
    std::int64_t Size;
    std::int64_t ModificationTime;  // seconds
};
// Whether a file time, as FileStatus and SysFileFacts give it, falls in
// the current second of the system clock or later, so that the file may
// still be being written by a hand that made it this second.
bool SysFileTimeIsCurrent(std::int64_t modificationTime);
// 0 when the file exists and its status was read, -1 otherwise.
int SysStatFile(const char* path, FileStatus* status);
// 1 when both paths exist and name the same file (also through links or
// different spellings), else 0.
int SysSameFile(const char* first, const char* second);
// The process's current directory into out (size bytes). 0, or -1 when it
// cannot be read or does not fit.
int SysGetCurrentDirectory(char* out, std::size_t size);

// Directory listing: calls visit for each entry name until it returns
// non-zero. Returns -1 when the directory cannot be read, else 0.
using SysDirVisitor = int (*)(const char* entryName, void* context);
int SysListDirectory(const char* directory, SysDirVisitor visit, void* context);
// Names read from a directory, compared as the file system compares them:
// byte for byte on Linux; on Windows without regard to case, as its file
// systems find a name in any case (a closed file named by an earlier
// process in other case is the file that the exit's name opens).
// Whether the name begins with the length bytes of start:
bool SysFileNameStartsWith(const char* name, const char* start, std::size_t length);
// Whether the two are the same name:
bool SysFileNamesEqual(const char* first, const char* second);

// ---- processes ---------------------------------------------------------
// A command whose standard output is read through a pipe.
struct SysCommandPipe {
    std::FILE* Stream;       // the reading end
    std::int64_t ProcessId;  // the shell that runs the command
};
// Starts the command through the shell with its standard output on a pipe.
// The command starts with the default action for a broken pipe and no
// signal blocked, whatever the calling process has set, so that it ends
// when it writes after the reading end was closed. 0, or -1 when it cannot
// be started.
int SysOpenCommandPipe(const char* command, SysCommandPipe* pipe);
// How a command ended: by itself with an exit status, or by a signal.
struct SysCommandEnd {
    int ExitStatus;  // -1 when it did not end by itself
    int Signal;      // the signal that ended it, 0 for none
};
// Closes the reading end first (a command still writing then ends), then
// waits for the command. Returns its exit status, or -1 when it did not
// end by itself or could not be waited for (the system error tells why);
// end tells how it ended.
int SysCloseCommandPipe(SysCommandPipe* pipe, SysCommandEnd* end);
// Runs a program without a shell and waits for it. arguments[0] names it
// (looked up in PATH's absolute entries when it holds no '/', never in an
// empty or relative one, which stands for the current directory; not
// found: ENOENT, as a missing program); the arguments end with a null
// one. It reads its standard input from the input stream's descriptor and
// writes its standard output to the output stream's, each from where the
// descriptor stands, and shares the caller's standard error; it starts as
// with SysOpenCommandPipe. The caller writes out the output stream's
// buffer first, and moves the stream to where the program left the shared
// offset after. Returns the program's exit status, or -1 when it could not
// be started or waited for (the system error tells why) or did not end by
// itself; end tells how it ended.
int SysRunProgram(const char* const* arguments, std::FILE* input, std::FILE* output, SysCommandEnd* end);
// The path of the program file that path names, every symbolic link
// resolved, into out (size bytes). 0, or -1 when it cannot be resolved
// (no such file, or a path that does not fit).
int SysResolveProgramPath(const char* path, char* out, std::size_t size);

// ---- a private directory reached through its descriptor ----------------
// The summary utilities' work files lie in a directory of their own, made
// in a directory that other users may be able to change (the report's).
// Once made, the directory is reached only through its descriptor: its
// files are created, read and removed relative to it, never through a
// symbolic link, and programs are started in it; its name is used again
// only to remove it, and only while it still names that directory. The
// report is created in the directory it was made in the same way, through
// that directory's descriptor and the report's own name, and removed from
// there only while the name still holds it. So nobody who renames entries
// where it was made can put anything of theirs in its place. The Windows
// build, which has no summary utilities, has only SysOpenCommandPipeIn,
// which fails there.
//
// A directory to make one in, as named (a symbolic link followed): its
// descriptor, or -1.
int SysOpenDirectory(const char* path);
// Makes a new directory in the directory that parent holds, with the name
// given, whose last six characters "XXXXXX" are replaced in place by
// characters that make it new, and opens it without following a symbolic
// link. Its descriptor when what was opened is a directory of the
// effective user's that no other user may enter, read or write; else -1:
// with the name's "XXXXXX" as it was when nothing was made, EACCES when
// something else came under the name, which is left alone.
int SysMakePrivateDirectoryAt(int parent, char* name);
// Removes the directory of that name in parent when it is empty and the
// name still holds the directory that the descriptor holds. 0, or -1.
int SysRemoveDirectoryAt(int parent, const char* name, int directory);
// A regular file in the directory, for reading; never through a symbolic
// link.
std::FILE* SysOpenStreamReadAt(int directory, const char* name);
// Creates a new file in the directory for writing (permissions 0660);
// nothing that is already under its name is opened.
std::FILE* SysCreateStreamAt(int directory, const char* name);
// Removes the name from the directory (a symbolic link itself, never what
// it points to). 0, or -1.
int SysRemoveAt(int directory, const char* name);
// A second descriptor of what the descriptor holds (close-on-exec), or -1.
int SysDuplicate(int fd);
// What the name in the directory names itself: a symbolic link is
// described, not followed. 0, or -1 when there is nothing under the name.
int SysDescribeAt(int directory, const char* name, SysFileFacts* facts);
// Opens the file of that name in the directory for writing as
// SysOpenStreamWrite opens a path (created with permissions 0660, or an
// existing regular file of the effective user's with no other name
// emptied, or a character device written as it stands; never through a
// symbolic link), and describes what was opened into facts.
std::FILE* SysOpenStreamWriteAt(int directory, const char* name, SysFileFacts* facts);
// Removes the name from the directory only while it still holds the file
// of that device and inode (described as SysDescribeDescriptor describes
// it). 0, or -1: EACCES when something else is under the name, which is
// left alone.
int SysRemoveFileAt(int directory, const char* name, std::uint64_t device, std::uint64_t inode);
// Starts the command as SysOpenCommandPipe does, in the directory that the
// descriptor holds. The shell, and what it starts, get PATH with its
// absolute entries only (empty and relative ones stand for a current
// directory), so that a program named without a directory is never found
// in the caller's directory or the work directory: one found in no
// absolute entry is not found, as a missing one (a PATH without any is
// given as /dev/null, which names no directory). 0, or -1 when it cannot
// be started.
int SysOpenCommandPipeIn(const char* command, int directory, SysCommandPipe* pipe);

// ---- the compression command -------------------------------------------
// What starting the compression command came to.
enum class SysCompressStart {
    Started,     // running on its own; the call did not wait for it
    TooLong,     // over 899 characters: nothing renamed, nothing started
    NotRenamed,  // the closed file kept its name: nothing started
    NotStarted,  // renamed, but the command could not be started
};
// The catalogue message that reports a compression command that was not
// built or not started.
#if defined(JW_WINDOWS)
constexpr int SysCompressFailureMessage = 3028;
#else
constexpr int SysCompressFailureMessage = 1002;
#endif
// Builds the platform's compression command from the operator's pattern,
// each "$" standing for path, into command (size bytes); renames the
// closed file closedPath to path, replacing nothing (SysRenameNoReplace);
// and starts the command detached from the caller, which gets the path as
// one argument with its bytes unchanged. Returns at once, whatever the
// command does, and leaves no child behind. A step that fails leaves its
// reason in the last error, and the later steps undone.
//
// The Linux build runs "sh -c command sh path": the command refers to the
// path as "$1", so no shell ever parses the path itself. The command
// starts in a session of its own with standard input, output and error on
// /dev/null and no other descriptor, every signal at its default action
// and none blocked, and no capability (ambient, inheritable, permitted or
// effective), whatever the application holds; a failed start (the
// shell that cannot be run) is reported, not only a failed fork. The
// caller's process holds no descriptor of the start at any moment, so a
// child that another of its threads forks meanwhile never holds up the
// call. Where the application is the reaper of its orphans (process 1 of a
// PID namespace, or a child subreaper), the command's process becomes its
// child: it is then kept, and reaped by SysReapCommandProcesses, which
// each start calls first.
//
// The Windows build starts the command line without a command interpreter
// and without inherited handles: its program is the first word of the
// command by the command-line rules, started as named when it names a
// directory, else found on PATH's absolute directories alone. A batch file
// is refused, as the system would run it through its command interpreter,
// which would read the path again.
SysCompressStart SysStartCompressCommand(const char* pattern, const char* closedPath, const char* path, char* command,
                                         std::size_t size);

// Reaps the processes of the compression commands started earlier that
// have ended, each by its id and without waiting: one still running stays
// for a later call, and no other process is ever waited for. The exits
// call it at every disconnect and termination. The Windows build has
// nothing to reap.
void SysReapCommandProcesses();

// Runs the command through the shell and reads its standard output into
// output: at most size - 1 bytes, then a zero byte. Reading stops at the
// end of the output, when the buffer is full, or after timeoutMilliseconds,
// whichever comes first; the pipe is then closed, a command still running
// by the end of that time is ended together with every process it started,
// and the command is reaped. So the call returns within about the timeout,
// whatever the command does. The command starts as with SysOpenCommandPipe.
// Returns the number of bytes read (0 when the command printed nothing),
// or -1 when it cannot be started.
std::int64_t SysReadCommandOutput(const char* command, char* output, std::size_t size, int timeoutMilliseconds);

// ---- system identification -------------------------------------------
struct SystemIdentity {
    char SystemName[65];
    char Release[65];
    char Version[65];
    char NodeName[65];
    char Machine[65];
};
int SysGetIdentity(SystemIdentity* out);

#if defined(JW_WINDOWS)
// ---- the Windows build's own services ----------------------------------
// The performance counter, the millisecond tick count since the system
// started, and a pause.
std::uint64_t SysQueryCounter();
std::uint32_t SysGetTickCount();
void SysSleep(std::uint32_t milliseconds);
// The console's output code page.
std::uint32_t SysGetConsoleOutputCodePage();
// Looks a file up by its full path with the directory search: 1 and its
// size (and last-write time) when found, else 0. The current directory is
// never changed.
int SysFindFile(const char* path, FileStatus* status);
// The computer's name ("" when it cannot be read).
void SysGetComputerName(char* out, std::size_t size);
// GetEnvironmentVariableA: copies the value when it fits into size bytes
// and returns its length; else returns the size it needs (0 when unset).
std::size_t SysReadEnvironmentVariable(const char* name, char* buffer, std::size_t size);
// The value of the system metric, asked through user32 loaded at run
// time; 0 when it cannot be reached.
int GetSystemMetricsValue(int index);
// Fills the two records and returns the operating system's name; the
// edition is copied into edition when it is given.
const char* GetWindowsVersionName(WindowsVersionInfo* version, WindowsSystemInfo* system, char* edition,
                                  std::size_t editionSize);
#endif

#endif
