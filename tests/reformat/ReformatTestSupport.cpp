/*
 * Helpers behind the reformat tests run the utility's main in this process or the built program,
 * and measure the program's peak memory through jwpeakrss. They build the profile header and
 * reference dumps with the trace writer's own PutHexData. They also drive the line loop or
 * RegenerateHexData over a text written to a temporary file. LoopRun and Rebuild calloc a
 * CommonArea sized by CommonAreaAllocationSize(ReformatWriteBufferSize), call
 * InitializeCommonDataArea first and close both streams before reading results. Standard output is
 * flushed and captured around each library call, so printed messages can be compared.
 */
#include "ReformatTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "aextCommon.h"
#include "aextPutTraceData.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"

namespace rftest {

const std::vector<LabelBound>& LabelBounds() {
    // A function-local static, built on the first call and shared by every later one; array bounds
    // are a count times an element size, e.g. 65535 records of 96 bytes for OD->OR.
    static const std::vector<LabelBound> bounds = {
        {"MD", 364},
        {"OD", 424},
        {"PMO", 184},
        {"GMO", 112},
        {"BO", 12},
        {"CNO", 200},
        {"CNO->CD", 1920},
        {"CNO->SCO", 568},
        {"CNO->SCO->AIR", 584},
        {"CNO->SCO->AIR->LDAPUserName", 1024},
        {"CNO->CSP", 56},
        {"OD->OR", 65535 * 96},
        {"OD->RR", 65535 * 8},
        {"PMO->RR", 65535 * 8},
        {"PMO->PMR", 65535 * 108},
        {"Selectors", 256 * 4},
        {"IntAttrs", 256 * 4},
        {"CharAttrs", 1048576},
        {"SD", 344},
        {"CTLO", 24},
        {"CBD", 168},
        {"STS", 280},
        {"SRO", 16},
        {"CBC", 64},
        {"xid", 152},
        {"Variable-ObjectString", 1048576},
        {"Variable-SubName", 1048576},
        {"Variable-SubUserData", 1048576},
        {"Buffer", 104857600},
    };
    return bounds;
}

// A linear scan by exact label text.
std::int64_t BoundOf(const std::string& label) {
    for (const LabelBound& row : LabelBounds()) {
        if (label == row.Label) {
            return row.Bound;
        }
    }
    // An unknown label marks the test failed but lets it go on with a bound of 0.
    ADD_FAILURE() << "no bound for " << label;
    return 0;
}

RunResult RunReformat(const std::vector<std::string>& arguments) {
    // The program name goes first, so main sees the arguments where a shell would put them.
    std::vector<std::string> withName{"jwtrcfmt"};
    withName.insert(withName.end(), arguments.begin(), arguments.end());
    return jwtest::RunMain(ReformatMain, withName);
}

std::string ReformatProgramPath() {
    // The name carries the build's word width, e.g. jwtrcfmt64 in a 64-bit build.
    return jwtest::BinaryDir() + "/bin/jwtrcfmt" + std::to_string(ReformatWordWidth);
}

RunResult RunReformatProgram(const std::vector<std::string>& arguments) {
    std::vector<std::string> withPath{ReformatProgramPath()};
    withPath.insert(withPath.end(), arguments.begin(), arguments.end());
    return jwtest::RunProgram(withPath);
}

int RunReformatProgramPeak(const std::vector<std::string>& arguments, long* peakKilobytes) {
    std::vector<std::string> command{jwtest::BinaryDir() + "/tests/reformat/jwpeakrss"};
    // Each whitespace-separated word of the emulator command goes between jwpeakrss and the
    // program, so the peak measured is the emulator's.
    if (const char* emulator = std::getenv("JW_TEST_EMULATOR")) {
        std::istringstream split(emulator);
        for (std::string word; split >> word;) {
            command.push_back(word);
        }
    }
    command.push_back(ReformatProgramPath());
    command.insert(command.end(), arguments.begin(), arguments.end());
    const RunResult run = jwtest::RunProgram(command);
    int status = -1;
    *peakKilobytes = -1;
    // jwpeakrss must print "<kilobytes> <status>"; otherwise a failure is recorded and -1 is
    // returned as the status.
    if (run.Status != 0 || std::sscanf(run.Output.c_str(), "%ld %d", peakKilobytes, &status) != 2) {
        ADD_FAILURE() << run.Output;
    }
    return status;
}

std::string SystemName() {
    SystemIdentity identity{};
    SysGetIdentity(&identity);
    std::string name = identity.SystemName;
    // Only the first word is kept, e.g. "Linux 6.1" gives "Linux".
    return name.substr(0, name.find(' '));
}

std::string Profile(int wordWidth, const std::string& system) {
    // An empty system falls back to the running system's name.
    return Lines({"|----------------------------------------------------------", "|Program information",
                  "|  Program name       : Corvane ZK API Exit (Fieldkit TZ4K)", "|Program attributes",
                  "|  Addressing mode    : " + std::to_string(wordWidth) + "-bit", "|Operating environment",
                  "|  Operating system   : " + (system.empty() ? SystemName() : system),
                  "|  Machine            : x", "|----------------------------------------------------------"});
}

namespace {

std::string Written(std::int32_t ccsid, const std::string& label, const std::vector<std::uint8_t>& bytes,
                    std::uint8_t mode) {
    jwtest::CaptureArea capture;
    CommonArea* area = capture.Area();
    area->ParmValue.ShowHexCharCcsid = ccsid;
    area->ParmValue.ShowHexCharImage = 1;
    SetValueForCodeRangeCheck(area);
    // An empty vector is passed as a null address with length 0; mode 0 is what every caller here
    // uses.
    PutHexData(area, label.c_str(), bytes.empty() ? nullptr : bytes.data(), static_cast<std::int32_t>(bytes.size()),
               mode);
    return capture.Text();
}

}  // namespace

std::string DumpOf(const std::string& label, const std::vector<std::uint8_t>& bytes, std::int32_t ccsid) {
    std::string text = Written(ccsid, label, bytes, 0);
    // The writer's text is dropped in this case and the title is built by hand; a 64-bit build
    // shows the address as two groups of eight digits.
    if (bytes.empty()) {
        // The exits write a dump of nothing with a null address.
        return label + ":(0=x0 bytes, Address 0x00000000" + (ReformatWordWidth == 64 ? " 00000000" : "") + ")\n";
    }
    return text;
}

std::string RowsOf(const std::vector<std::uint8_t>& bytes, std::int32_t ccsid) {
    // An empty label leaves the rows without a usable title.
    return Written(ccsid, "", bytes, 0);
}

// Skips ten newline-ended lines. With fewer than ten the result is empty, and with exactly ten the
// position lands on the end and the result is empty too.
std::string Body(const std::string& output) {
    std::size_t position = 0;
    for (int i = 0; i < 10 && position != std::string::npos; ++i) {
        position = output.find('\n', position);
        if (position != std::string::npos) {
            ++position;
        }
    }
    return position == std::string::npos ? std::string() : output.substr(position);
}

LoopRun::LoopRun(const std::string& trace, std::int32_t ccsid)
    : area_(static_cast<CommonArea*>(std::calloc(1, CommonAreaAllocationSize(ReformatWriteBufferSize)))),
      context_(std::make_unique<ReformatContext>()) {
    InitializeCommonDataArea(area_, context_.get());
    area_->ParmValue.ShowHexCharCcsid = ccsid;
    // Called after the CCSID is set, as in Written.
    SetValueForCodeRangeCheck(area_);
    context_->InputFileName = "trace.txt";
    std::string input = dir_.File("trace.txt");
    std::string output = dir_.File("out.txt");
    jwtest::WriteFile(input, trace);
    context_->InputStream = std::fopen(input.c_str(), "r");
    area_->TraceStream = std::fopen(output.c_str(), "w");
    // snprintf cuts the path to the field's size rather than overrunning it.
    std::snprintf(area_->TraceFilePath, sizeof area_->TraceFilePath, "%s", output.c_str());
    // Flushing before capture keeps earlier buffered output out of Printed; flushing after gets
    // everything the loop printed into it.
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    RunLineLoop(area_, context_.get());
    std::fflush(stdout);
    printed_ = ::testing::internal::GetCapturedStdout();
    // Both streams are closed before the output file is read, so every buffered line is on disk,
    // and nulled so nothing later sees a closed stream.
    std::fclose(area_->TraceStream);
    area_->TraceStream = nullptr;
    std::fclose(context_->InputStream);
    context_->InputStream = nullptr;
    output_ = jwtest::ReadFile(output);
}

LoopRun::~LoopRun() {
    ReleaseReformatContext(context_.get());
    // The area came from calloc, so it goes back with free, its handle list first.
    std::free(area_->HandleList);
    std::free(area_);
}

std::vector<std::uint8_t> Rebuild(const std::string& dumpText, std::int64_t* status, std::string* printed) {
    jwtest::TempDir dir;
    std::string input = dir.File("dump.txt");
    jwtest::WriteFile(input, dumpText);
    // free is the deleter to match calloc.
    auto owner = std::unique_ptr<CommonArea, void (*)(void*)>(
        static_cast<CommonArea*>(std::calloc(1, CommonAreaAllocationSize(ReformatWriteBufferSize))), std::free);
    CommonArea* area = owner.get();
    auto context = std::make_unique<ReformatContext>();
    InitializeCommonDataArea(area, context.get());
    context->InputFileName = "dump.txt";
    context->InputStream = std::fopen(input.c_str(), "r");
    area->TraceStream = std::fopen(dir.File("out.txt").c_str(), "w");
    std::vector<std::uint8_t> bytes;
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    *status = -2;
    if (ReadReformatLine(context.get())) {
        context->LineNumber = 1;
        std::memcpy(context->PreviousLine, context->Line, sizeof context->PreviousLine);
        if (ReadReformatLine(context.get())) {
            context->LineNumber = 2;
            char label[ReformatLineSize];
            ReformatBuffer buffer{};
            *status = RegenerateHexData(area, context.get(), label, sizeof label, &buffer, 0);
            if (*status > 0) {
                // The bytes held, then the zeros they stand for.
                bytes.assign(static_cast<std::size_t>(*status), 0);
                std::memcpy(bytes.data(), buffer.Data, static_cast<std::size_t>(buffer.Filled));
            }
            // Freed whatever the status; buffer starts zeroed, so Data is null if nothing was
            // allocated.
            std::free(buffer.Data);
        }
    }
    std::fflush(stdout);
    std::string text = ::testing::internal::GetCapturedStdout();
    if (printed != nullptr) {
        *printed = text;
    }
    // Closed before the temporary directory is removed at scope end.
    std::fclose(area->TraceStream);
    std::fclose(context->InputStream);
    return bytes;
}

}  // namespace rftest
