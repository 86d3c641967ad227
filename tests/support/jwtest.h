// Test support shared by every test program.
#ifndef JW_TEST_H
#define JW_TEST_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "aextCommonArea.h"

namespace jwtest {

// The lines, each ended with a line feed.
std::string Lines(std::initializer_list<std::string> lines);

struct RunResult {
    int Status;          // the main's result, or the program's exit status
    std::string Output;  // what it printed on standard output
};

// The arguments of a main as it takes them: copies of the texts, and the
// vector of their pointers ended by a null one.
class MainArguments {
public:
    explicit MainArguments(const std::vector<std::string>& arguments);
    MainArguments(const MainArguments&) = delete;
    MainArguments& operator=(const MainArguments&) = delete;
    int Count() const { return static_cast<int>(copies_.size()); }
    char** Values() { return pointers_.data(); }

private:
    std::vector<std::string> copies_;
    std::vector<char*> pointers_;
};

// Runs a main in this process with the arguments (the program path first)
// and captures what it prints on standard output.
RunResult RunMain(int (*main)(int, char**), const std::vector<std::string>& arguments);

// Runs a program (the path first), through $JW_TEST_EMULATOR where a cross
// build sets it, every argument quoted for the shell; its standard error
// joins its output.
RunResult RunProgram(const std::vector<std::string>& arguments);

// Runs a program as RunProgram does, unable to grow a file past
// fileBlocks blocks of 512 bytes (the shell's "ulimit -f") and ended with
// every process it started after the seconds given; a program ended by a
// signal gives 128 + the signal.
RunResult RunProgramLimited(const std::vector<std::string>& arguments, long fileBlocks, int seconds);

// Waits for a child of this process: its exit status, 128 + the signal
// that ended it, or -1 when it cannot be waited for.
int WaitForChild(int pid);

// A fresh directory under /tmp (short path: it must fit the 32-character
// exit data), removed with its files at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    // Path() + "/" + name
    std::string File(const std::string& name) const;

private:
    std::string path_;
};

// A CommonArea set up the way the API exit sets one up, with the default
// settings, writing into directory. Free it with FreeTestArea.
CommonArea* NewTestArea(const std::string& directory, int writeBufferSize = 10000, bool firstOfProcess = true);
void FreeTestArea(CommonArea* area);

// A CommonArea that writes straight into one file in stream mode, never
// switching files (like the reformat utility's), for testing writers.
class CaptureArea {
public:
    CaptureArea();
    ~CaptureArea();
    CaptureArea(const CaptureArea&) = delete;
    CaptureArea& operator=(const CaptureArea&) = delete;
    CommonArea* Area() { return area_; }
    // Everything written so far.
    std::string Text();

private:
    TempDir dir_;
    std::string path_;
    CommonArea* area_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);
// What a directory entry is and holds, to tell whether anything changed
// it: its mode (its type included), owner and size, the start of a regular
// file's content, and a symbolic link's target and what that is; "missing"
// when there is none.
std::string Fingerprint(const std::string& path);
// Names of the entries of a directory (without "." and ".."), sorted.
std::vector<std::string> ListDir(const std::string& directory);
std::vector<std::string> SplitLines(const std::string& text);
// The words of a table's line (runs of characters other than blanks)
// that do not lie within one run of its rule line's (its dashes under each
// column's title): each as "word@column"; none when every value stands
// in the columns of its rule, parted from the next by a blank.
std::vector<std::string> WordsOutsideRule(const std::string& rule, const std::string& line);
// The entries of a build's list of variants ("linked_mt;table_st").
std::vector<std::string> SplitVariantList(const std::string& list);
// Waits (up to 10 seconds) for a file that a background command writes,
// until it holds something that stays the same for a moment; its content
// ("" when nothing came).
std::string WaitForFile(const std::string& path);

// A child of this process, running or ended and not yet reaped, as /proc
// shows it: its id and its state letter ('Z' once it has ended).
struct ChildProcess {
    int Id;
    char State;
};
std::vector<ChildProcess> ChildProcesses();
// Waits (up to 10 seconds) until no child of this process runs any more;
// the children left, ended and unreaped.
std::vector<ChildProcess> EndedChildProcesses();
// Whether the text holds the part anywhere.
inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}
// Whether the text ends with the part.
inline bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
// Whether an exit build variant ("table_st", "chl_nolibs_st") is a
// single-thread build: thread id 1, and one exit call at a time in the
// process that uses it.
inline bool IsSingleThreadVariant(const std::string& variant) {
    return EndsWith(variant, "_st");
}
// Every byte below 0x20 but the line feed, and 0x7F, that a text holds:
// what a line written from outside text must never carry.
std::string StrayBytes(const std::string& text);

// The catalogue messages of an error file from "Msg" on, so the time and
// the ids in front are left out; each line of a message is one entry.
std::vector<std::string> MessageBodies(const std::string& path);
// The same of the lines of error files.
std::vector<std::string> MessageBodiesOfLines(const std::vector<std::string>& lines);
// The bodies of message 1001 for a file that the exit refused for the
// reason (its words after "refused: ").
std::vector<std::string> RefusedFileMessage(const std::string& path, const std::string& reason,
                                            const std::string& operation = "open");

// Replaces time stamps "[YYYY/MM/DD hh:mm:ss.uuuuuu]" by "[TIME]".
std::string MaskTimes(const std::string& text);

// A dump title's stated length changed: in the line of the text that is
// the occurrence-th (from 0) to begin with titleStart, the text between its
// first ":(" and the '=' after it becomes length. The changed line (without
// its line feed) goes to *title and its number (from 1) to *lineNumber.
std::string WithStatedLength(const std::string& text, const std::string& titleStart, int occurrence,
                             const std::string& length, std::string* title, std::size_t* lineNumber);

// A trace with the rows of one dump out of place: what was done, the
// trace, its dump title as it then stands, and the line then out of place
// (without its line feed) with its number (from 1).
struct RowsOutOfPlace {
    std::string What;
    std::string Text;
    std::string Title;
    std::string Line;
    std::size_t LineNumber;
};
// Each damage done alone to the rows of the dump whose title is the line
// of the text that is the occurrence-th (from 0) to begin with titleStart,
// a dump of at least three data rows and a same-as-above row, as the exits
// dump a message descriptor: a row repeated, two rows swapped, the first
// row left out, the title stating no bytes before a same-as-above row and
// before a later row, a line of a record with ':' in column 8 among the
// rows, a same-as-above range over the next row, the row before the last
// made a same-as-above row over the last row (which is kept), the last row
// made a same-as-above row of its 16 bytes (past the dump's end when it is
// short).
std::vector<RowsOutOfPlace> WithRowsOutOfPlace(const std::string& text, const std::string& titleStart, int occurrence);

// A hexadecimal dump as the trace writes it with the default settings: the
// title (address masked as "ADDR"), 16-byte rows of offset, four groups of
// eight digits and the character column of the bytes 0x20 to 0x7E, and a
// "same as above" line for repeated rows (the last row is never folded).
std::string Dump(const std::string& label, const void* data, std::size_t length, bool characters = true);
// The title alone: a dump of nothing, or of a null address.
std::string DumpTitle(const std::string& label, std::uint32_t length);

// A structure image as a machine of the other byte order holds it: the
// 32-bit integer at each offset given reversed, as far as the image holds
// them.
std::vector<unsigned char> WithIntegersReversed(std::vector<unsigned char> image,
                                                const std::vector<std::size_t>& offsets);

// Bytes that end where an unreadable page begins, as a structure that an
// application placed at the end of its memory: reading one byte past them
// faults, with or without a sanitizer. They start as a copy of the data
// given.
class GuardedBytes {
public:
    GuardedBytes(const void* data, std::size_t length);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    unsigned char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    void* mapping_ = nullptr;
    std::size_t mappingSize_ = 0;
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

// The build directory (for the exit libraries and tools).
std::string BinaryDir();
// Whether the tests run under a user-mode emulator (a cross build's).
bool UnderEmulator();

// Files of another user than the process's: they belong to nobody (65534).
// Only the superuser can give a file away, so the cases that need such a
// file run only where the tests run as root.
constexpr unsigned OtherUserId = 65534;
bool CanGiveFilesAway();
// What a case that needs another user's file says where it is left out.
constexpr const char* NoOtherUser = "left out: only the superuser can give a file to another user";
// Gives the file, or the symbolic link itself, to the other user.
::testing::AssertionResult GiveToOtherUser(const std::string& path);

// Saves the named environment variables and restores them (set or unset)
// when it goes.
class EnvGuard {
public:
    explicit EnvGuard(std::initializer_list<const char*> names);
    ~EnvGuard();
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    // value null: unset.
    static void Set(const char* name, const char* value);

private:
    struct Saved {
        std::string Name;
        bool WasSet;
        std::string Value;
    };
    std::vector<Saved> saved_;
};

// Changes the working directory for the life of the object.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& path);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::string previous_;
};

// 2012/03/05 09:07:03.000042 UTC, the clock's reading at the start of each
// test that uses FixedClockTest.
constexpr long BaseSeconds = 1330938423;
constexpr long BaseMicroseconds = 42;
constexpr const char* BaseStamp = "[2012/03/05 09:07:03.000042]";

void SetClock(long seconds, long microseconds);
// Moves the fixed clock forward (or back, for negative amounts).
void AdvanceClock(long seconds, long microseconds);

// Runs each test with TZ=UTC and the fixed clock; restores both after it.
class FixedClockTest : public ::testing::Test {
protected:
    FixedClockTest();
    void SetUp() override;
    void TearDown() override;

private:
    EnvGuard timeZone_;
};

}  // namespace jwtest

#endif
