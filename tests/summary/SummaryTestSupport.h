// Test support for the summary utilities: running a program's main in the
// test process or the built program itself, hand-written trace texts, a
// stand-in reformat utility, and the API exit loaded into zksim to write
// the traces the utilities read.
#ifndef SUMMARY_TEST_SUPPORT_H
#define SUMMARY_TEST_SUPPORT_H

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "jwtest.h"
#include "zksim.h"

namespace sumtest {

using jwtest::Lines;
using jwtest::RunMain;
using jwtest::RunProgram;
using jwtest::RunResult;

// The path of a built program of bin/.
std::string BuiltProgram(const std::string& name);
// A copy of the built program in directory, which finds the reformat
// utility beside itself there.
std::string CopyProgram(const std::string& directory, const std::string& name);

// Writes an executable shell script.
void WriteScript(const std::string& path, const std::string& body);

// Puts a stand-in for jwtrcfmt64 (or jwtrcfmt32) into directory. Called as
// the summary utilities call the reformat utility ("input -o output -q"),
// it prints "reformatting <input>", writes the text of "<input>.reformatted"
// to the output and ends with the status that "<input>.status" holds, or 0
// when there is none; called otherwise, it fails.
void InstallReformatStandIn(const std::string& directory, const std::string& width = "64");

// Puts into directory the reformat utility of this build's word width, as
// jwtrcfmt64 or jwtrcfmt32: a script that starts the built one (through the
// emulator of a cross build, which the shell cannot start by itself).
void InstallReformatUtility(const std::string& directory);

// Runs a main in this process with the arguments (the program path first)
// and captures what it and the commands it starts print on standard output
// and, apart, on standard error.
struct SeparateRunResult {
    int Status;
    std::string Output;
    std::string Errors;
};
SeparateRunResult RunMainApart(int (*main)(int, char**), const std::vector<std::string>& arguments);

// Runs a main in a child process in which no file may grow past limit
// bytes (a write past it fails, as on a full file system; so it does in the
// commands the main runs), and returns its status and what it printed on
// standard output and standard error.
RunResult RunMainWithFileSizeLimit(int (*main)(int, char**), const std::vector<std::string>& arguments,
                                   long limit);

// A run of a main whose files in a directory lie on a file system of
// their own of a few kilobytes, which a write fills (ENOSPC).
struct SmallFileSystemRun {
    bool Mounted;                   // false: no file system could be mounted here (no privilege)
    RunResult Result;               // the main's status and what it printed
    std::vector<std::string> Left;  // the directory's entries after the run
};
// Runs the main in a child process in a mount namespace of its own, in
// which a file system of the given size is mounted on directory (which must
// exist) for the run; it goes with the child.
SmallFileSystemRun RunMainOnSmallFileSystem(int (*main)(int, char**), const std::vector<std::string>& arguments,
                                            const std::string& directory, long kilobytes);

// The profile lines that the summary utilities look at, as the API exit
// writes them: its program name, the addressing mode ("64-bit"), the
// operating system and "yes" or "no" for summary only, between a few other
// profile lines.
std::string Profile(const std::string& addressingMode, const std::string& summaryOnly,
                    const std::string& system = "Linux");
// The same profile as the channel exit writes it: its own program name.
std::string ChannelProfile(const std::string& addressingMode, const std::string& summaryOnly);

// Writes into directory a full API trace of one ZKINQ call, "full.txt",
// and a full channel trace of one flow, "chl.txt", each with the text that
// the stand-in reformat utility writes for it ("<trace>.reformatted").
void WriteFullTraces(const std::string& directory);

// A parsed display line: "|> ", the name padded to 25, ": " and the value.
std::string Parsed(const std::string& name, const std::string& value);

// The API exit of the default build variant loaded into zksim, writing
// into a directory of its own with the given parameter lines.
class ExitTracer {
public:
    explicit ExitTracer(const std::string& parameters);
    // A started connection of its own thread id, connected.
    std::unique_ptr<zksim::Connection> Connect(std::uint32_t threadId);
    // A connection of its own thread id that opens and closes APP.QUEUE,
    // disconnects and ends.
    void OpenAndCloseQueue(std::uint32_t threadId);
    // The paths of the trace files written so far, sorted.
    std::vector<std::string> TraceFiles() const;
    const jwtest::TempDir& Dir() const { return dir_; }

private:
    jwtest::TempDir dir_;
    zksim::ExitLibrary exit_;
};

// printf-style text, for expected lines with numbers in columns.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The message and correlation ids of the hand-written traces, as
// hexadecimal digits, and a 24-byte id as a parsed single-line value: six
// groups of eight digits, two blanks and the character image.
constexpr const char* MsgIdHex = "5A4B4D20514D3120202020202020202001020304A1B2C3D4";
constexpr const char* CorrelIdHex = "0000000000000000000000000000000000000000000000AB";
std::string IdentifierValue(const std::string& hex);

// The rows of the per-verb table after the last line of text that begins
// with title, by their names, each without its trailing blanks: the call
// summary of the API exit (title "|Call summary - ") or the table of
// jwsumapi ("|  API ").
std::map<std::string, std::string> VerbTableRows(const std::string& text, const std::string& title);

// Lines of text that begin with prefix.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix);

// The per-call line of jwsumapi's report for a summary-only line that the
// exit wrote (a Linux build's, whose name stands in the 11 columns after
// its time stamp): the trace number, the line up to the end of the name,
// then the completion code, the reason and the process time in the
// report's columns (" %2s %6s %12s"), then the rest of the line, with a
// message's zero MsgId shown "(null)" in its 48 columns.
std::string ReportLineOf(unsigned trace, const std::string& summaryLine);

}  // namespace sumtest

#endif
