// Test support for the summary utilities: running a program's main in the
// test process or the built program itself, hand-written trace texts, a
// stand-in reformat utility, and the API exit loaded into zksim to write
// the traces the utilities read.
#ifndef SUMMARY_TEST_SUPPORT_H
#define SUMMARY_TEST_SUPPORT_H

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "jwtest.h"
#include "zksim.h"

namespace sumtest {

struct RunResult {
    int Status;          // the main's result, or the program's exit status
    std::string Output;  // what it printed on standard output
};

// Runs a main in this process with the arguments (the program path first)
// and captures what it prints.
RunResult RunMain(int (*main)(int, char**), const std::vector<std::string>& arguments);

// Runs a built program of bin/ (through the emulator of a cross build) with
// the program path given as its first argument; the program path names the
// program (a link to it may stand in another directory).
RunResult RunProgram(const std::vector<std::string>& arguments);
// The path of a built program of bin/.
std::string BuiltProgram(const std::string& name);
// A link named like the program in directory, to the built program.
std::string LinkProgram(const std::string& directory, const std::string& name);

// Writes an executable shell script.
void WriteScript(const std::string& path, const std::string& body);

// Puts a stand-in for jwtrcfmt64 (or jwtrcfmt32) into directory. Called as
// the summary utilities call the reformat utility ("input -o output -q"),
// it prints "reformatting <input>" and writes the text of "<input>.reformatted"
// to the output; called otherwise, it fails.
void InstallReformatStandIn(const std::string& directory, const std::string& width = "64");

// The profile lines that the summary utilities look at, as the exits write
// them: the addressing mode ("64-bit"), the operating system and "yes" or
// "no" for summary only, between a few other profile lines.
std::string Profile(const std::string& addressingMode, const std::string& summaryOnly,
                    const std::string& system = "Linux");

// The lines, each ended with a line feed.
std::string Lines(std::initializer_list<std::string> lines);

// A parsed display line: "|> ", the name padded to 25, ": " and the value.
std::string Parsed(const std::string& name, const std::string& value);

// The API exit of the default build variant loaded into zksim, writing
// into a directory of its own with the given parameter lines.
class ExitTracer {
public:
    explicit ExitTracer(const std::string& parameters);
    // A started connection of its own thread id, connected.
    std::unique_ptr<zksim::Connection> Connect(std::uint32_t threadId);
    // The paths of the trace files written so far, sorted.
    std::vector<std::string> TraceFiles() const;
    const jwtest::TempDir& Dir() const { return dir_; }

private:
    jwtest::TempDir dir_;
    zksim::ExitLibrary exit_;
};

// Lines of text that begin with prefix.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix);

}  // namespace sumtest

#endif
