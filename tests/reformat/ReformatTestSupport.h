// Test support for the reformat utility: running its main in the test
// process or the built program, trace texts built from profile lines and
// dumps written by the trace writers themselves, and the line loop run
// over a text with its CommonArea kept for a look afterwards.
#ifndef REFORMAT_TEST_SUPPORT_H
#define REFORMAT_TEST_SUPPORT_H

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "aextReformat.h"
#include "jwtest.h"

namespace rftest {

using jwtest::Lines;
using jwtest::RunResult;

// ReformatMain in this process with the arguments after the program name.
RunResult RunReformat(const std::vector<std::string>& arguments);
// The built program of bin/ (through the emulator of a cross build).
RunResult RunReformatProgram(const std::vector<std::string>& arguments);
std::string ReformatProgramPath();
// The built program run through jwpeakrss (its output dropped): its exit
// status, and the peak of its resident memory in kilobytes (of the
// emulator that runs it, in a cross build).
int RunReformatProgramPeak(const std::vector<std::string>& arguments, long* peakKilobytes);

// The profile lines that the utility checks, as the exits write them.
std::string Profile(int wordWidth = ReformatWordWidth, const std::string& system = "");
// The name of the running system, as the profile shows it.
std::string SystemName();

// A dump as the trace writers write it, its character column in the
// display CCSID given (the title's address masked as the exits' own
// dumps in tests are not compared by address).
std::string DumpOf(const std::string& label, const std::vector<std::uint8_t>& bytes, std::int32_t ccsid = 0);
// The rows alone, as the utility writes them again.
std::string RowsOf(const std::vector<std::uint8_t>& bytes, std::int32_t ccsid = 0);

// The output without its ten header lines.
std::string Body(const std::string& output);

// A run of the line loop over a trace text, writing into a file of its
// own; the CommonArea and the context stay for inspection.
class LoopRun {
public:
    explicit LoopRun(const std::string& trace, std::int32_t ccsid = 0);
    ~LoopRun();
    LoopRun(const LoopRun&) = delete;
    LoopRun& operator=(const LoopRun&) = delete;
    CommonArea* Area() { return area_; }
    ReformatContext* Context() { return context_.get(); }
    // What the loop wrote.
    const std::string& Output() const { return output_; }
    // What it printed.
    const std::string& Printed() const { return printed_; }

private:
    jwtest::TempDir dir_;
    CommonArea* area_;
    std::unique_ptr<ReformatContext> context_;
    std::string output_;
    std::string printed_;
};

// The most bytes that the API exit writes in one dump of each of its
// labels: a structure its longest layout, an array what the exit's counts
// allow, a variable string its limit, message data the largest message.
struct LabelBound {
    const char* Label;
    std::int64_t Bound;
};
const std::vector<LabelBound>& LabelBounds();
// The bound of a label of that table.
std::int64_t BoundOf(const std::string& label);

// The bytes that the utility rebuilds from a dump text (title first);
// status is RegenerateHexData's result.
std::vector<std::uint8_t> Rebuild(const std::string& dumpText, std::int64_t* status, std::string* printed = nullptr);

}  // namespace rftest

#endif
