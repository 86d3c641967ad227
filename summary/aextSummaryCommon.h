// What the two summary utilities share: the banner and help text, the
// report's head, the output name, the work directory of a run, the checks
// of what they write and the reading of trace lines and trace profiles.
#ifndef AEXT_SUMMARY_COMMON_H
#define AEXT_SUMMARY_COMMON_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "aextCommonArea.h"
#include "aextLineReader.h"

constexpr const char* SummaryProductName = ApiExitProductName;
constexpr const char* SummaryUtilityVersion = "2.52";

// Room for a path: longer than any the system opens.
constexpr std::size_t SummaryPathSize = 4200;
// A line read from a trace, a work file or a list: at most 997 characters
// (its line feed counted) and the terminating zero; the rest of a longer
// line is skipped.
constexpr int TraceLineSize = 998;

// The word width of this build: 32 or 64.
int ProgramWordWidth();

// "\n*** title (NN-bit version)  Version 2.52 ***\n\n" on standard output.
void ShowBanner(const char* title);
void ShowHelp(const char* programName);

// The output name: the argument after the last "-o" among the arguments
// after the first, else the input name cut at its last '.' (unless that is
// its first character) followed by "_sumutil.txt". -1 when it does not
// fit in size bytes; out then holds the start of the name, cut to fit.
int SetOutputName(char* out, std::size_t size, int argc, char** argv);
int MakeDefaultOutputName(char* out, std::size_t size, const char* inputName);
// Message 1001 for an output name that SetOutputName refused: the whole
// name, "open" and ENAMETOOLONG.
void ReportOutputNameTooLong(int argc, char** argv);

// The head of a report: the product, title, word width and version, and
// the input name.
void WriteReportHead(std::FILE* report, const char* title, const char* inputName);

// Reads the next line into line (TraceLineSize bytes) with the runtime's
// line reader: a carriage return before the line feed is dropped; of a
// line longer than 997 characters the first 997 are read, without a line
// feed, and the rest is dropped, so that no part of it is ever taken for a
// line of its own. A failed read is reported by message 1001 with the
// file's name and "fgets".
LineRead ReadTraceLine(char* line, std::FILE* stream, const char* name);

// ---- the profile of a trace ----------------------------------------------------

// The exit that wrote a trace, by the first "|  Program name       : " line
// of its profile.
enum class TraceWriter { Unknown, ApiExit, ChannelExit };

// The summary-only setting of a trace by the value of its
// "|  Show summary only  : " line: "yes" or "no", as the exits write it (the
// carriage return of a Windows trace goes with its line feed); any other
// value is invalid trace data.
enum class SummaryOnlySetting { Missing, Yes, No, Invalid };

constexpr std::size_t SystemNameLength = 9;

// The profile values that the summary utilities read: the character in
// column 24 of the addressing-mode line (0 until found), the summary-only
// setting and its value as written (without its line feed), the 9
// characters of the operating system from column 24, and the exit that
// wrote the trace.
struct TraceProfile {
    char AddressingMode;
    SummaryOnlySetting SummaryOnly;
    char SummaryOnlyValue[TraceLineSize];
    bool SystemKnown;
    char SystemName[SystemNameLength + 1];
    TraceWriter Writer;
};

// Reads at most 101 lines of a trace, until the addressing mode and the
// summary-only value are known and, when withSystem is set, the operating
// system too. 0, or -1 after message 1001 when a read failed.
int ReadTraceProfile(std::FILE* trace, const char* traceName, bool withSystem, TraceProfile* profile);

// Whether a profile read is that of a trace that the utility reads: of the
// given exit (no program line naming the other), with the addressing mode
// found and the summary-only value "no", or "yes" when summaryOnlyRead is
// set. Otherwise message 2 "Invalid trace data : " with the trace name
// (followed, for a summary-only value that is neither, by that value), and
// false.
bool AcceptTraceProfile(const TraceProfile& profile, TraceWriter exit, bool summaryOnlyRead, const char* traceName);

// Writes a line read by ReadTraceLine, with a line feed where it has none.
void PutTraceLine(std::FILE* stream, const char* line);

// Checks the writes to an output so far (a report or a work file): its
// buffer is written out, and a write that failed is reported by message
// 1001 with the file's name and "write". 0, or -1 after the message.
int CheckOutputWrites(std::FILE* stream, const char* path);
// Closes an output after checking its writes; a close that fails is
// reported by message 1001 with the file's name and "close". The stream is
// closed in any case. 0, or -1 after the message.
int CloseOutput(std::FILE* stream, const char* path);

inline bool StartsWith(const char* text, std::string_view prefix) {
    return std::string_view(text).substr(0, prefix.size()) == prefix;
}

// Prints message 2 refusing an output file that is one of the files the
// run reads or works with, when it is: the same name or the same file.
// Returns -1 then, else 0.
int RefuseOutputThatIs(const char* outputName, const char* path);

// The work files of a run live in a fresh directory of their own, which
// only the user may enter, made beside the output (for an output that is a
// device, such as /dev/null, in TMPDIR, or /tmp when that is not set) and
// removed at the end, so that two runs never mix their files and no file
// of the user is overwritten. Once made, it is reached only through its
// descriptor: its files are created, read and removed relative to it and
// the reformat utility is started in it, so that whoever may rename
// entries where it was made (the owner of a directory of another user's,
// in which the report is written) can never put anything of theirs in its
// place. Its path serves only to name it and its files in messages.
struct WorkDirectory {
    int Parent = -1;      // the directory it was made in
    int Descriptor = -1;  // the directory itself; -1 while none is made
    char Name[32] = "";   // its name in Parent
    char Path[SummaryPathSize] = "";  // ends with '/'
};

// The report of a run. Its directory is opened once, when the work
// directory is made (beside a report that is no device, in that very
// directory), and held: the report is created there through that
// descriptor and its own name, never through its whole path again, so
// that whoever may rename entries on that path (the owner of a directory
// of another user's, in which root writes the report) cannot make the run
// write anywhere else. A report that the run ends before completing is
// removed, so that a run that fails (a full disk) leaves no part of a
// report that a reader would take for a report of fewer calls: from the
// same directory, and only while its name there still holds the report's
// own file; otherwise it is left where it is, and message 1001 with its
// name and "unlink" says so. Only a regular file is removed, never a
// device named as the report (/dev/null).
struct PendingReport {
    const char* Path = nullptr;  // the name given, for messages
    const char* Name = nullptr;  // its last part, in Directory ("." for a name that ends in '/')
    int Directory = -1;          // held from MakeWorkDirectory on
    bool Created = false;        // set once the report was created or emptied
    bool Regular = false;        // the report created is a regular file, which these two tell:
    std::uint64_t FileDevice = 0;
    std::uint64_t Inode = 0;
    bool Completed = false;
    PendingReport() = default;
    PendingReport(const PendingReport&) = delete;
    PendingReport& operator=(const PendingReport&) = delete;
    ~PendingReport();
};

// Opens the report's directory into report and describes the report's
// name in it, then makes the work directory: in that directory, or in
// TMPDIR for a character device there (/dev/null). Message 1001 and -1 on
// failure: with the output's directory and "open" (EACCES) when users
// outside its owner and group may write that directory and it lacks the
// sticky bit (there anyone could take the report's name and put a file of
// theirs under it); with the output's name and "open" when the output's
// directory does not exist or the output's name is too long to make the
// work directory beside it (ENAMETOOLONG); with the work directory's name
// and "open" (EACCES) when something else came under its name before it
// was opened; else with the work directory's name and "mkdir".
int MakeWorkDirectory(WorkDirectory* work, PendingReport* report, const char* outputName);
// Creates the report in its directory held, as the reformat utility opens
// its output (a regular file of the user's own with no other name is
// emptied; a character device is written as it stands; never through a
// symbolic link), and notes which file it is; message 1001 with the
// report's name and "open" and null when it cannot be.
std::FILE* CreateReport(PendingReport* report);
// The path of a work file in the directory, for messages.
void WorkFilePath(char* out, std::size_t size, const WorkDirectory& work, const char* fileName);
// A work file opened for reading, or created new for writing; message 1001
// with its path and "open" and null when it cannot be.
std::FILE* OpenWorkFile(const WorkDirectory& work, const char* fileName);
std::FILE* CreateWorkFile(const WorkDirectory& work, const char* fileName);
// Removes a work file; a failure is reported by message 1001 with its path
// and "unlink", and otherwise ignored.
void RemoveWorkFile(const WorkDirectory& work, const char* fileName);
// Removes what is left of the named work files and the directory, and
// closes it. A directory whose name no longer holds it (or that holds
// more) stays, reported by message 1001 with its path and "rmdir".
void RemoveWorkDirectory(WorkDirectory* work, std::initializer_list<const char*> fileNames);

// The end of a run on standard output: an empty line, message 4016 with
// the output name and message 4005.
void ShowRunEnd(const char* outputName);

#endif
