// What the two summary utilities share: the banner and help text, the
// report's head, the output name, the work directory of a run and the
// reading of trace lines and trace profiles.
#include "aextSummaryCommon.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextSystem.h"

namespace {

constexpr std::string_view OutputSuffix = "_sumutil.txt";
constexpr const char* WorkDirectoryPattern = "jwsumwork.XXXXXX";
// After the work directory's name: '/' and the longest work file name.
constexpr std::size_t WorkFileNameRoom = 32;
constexpr const char* DashLine =
    "|------------------------------------------------------------------------------------------------\n";

}  // namespace

int ProgramWordWidth() {
    return static_cast<int>(sizeof(void*) * 8);
}

void ShowBanner(const char* title) {
    std::printf("\n*** %s (%d-bit version)  Version %s ***\n\n", title, ProgramWordWidth(), SummaryUtilityVersion);
    std::fflush(stdout);
}

void ShowHelp(const char* programName) {
    std::printf("\n   Syntax : %s  input_file  [-o output_file]\n\n", programName);
    std::fflush(stdout);
}

namespace {

// The input name cut at its last '.', unless that is its first character:
// the default output name before its suffix.
std::string_view DefaultOutputStem(const char* inputName) {
    std::string_view name(inputName);
    std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot != 0 ? name.substr(0, dot) : name;
}

}  // namespace

int MakeDefaultOutputName(char* out, std::size_t size, const char* inputName) {
    const std::string_view name = DefaultOutputStem(inputName);
    if (name.size() + OutputSuffix.size() >= size) {
        return -1;
    }
    LineWriter line(out, size);
    line.Append(name);
    line.Append(OutputSuffix);
    return 0;
}

namespace {

// The argument after the last "-o" among the arguments after the first;
// null when there is none.
const char* GivenOutputName(int argc, char** argv) {
    const char* given = nullptr;
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0) {
            given = argv[i + 1];
        }
    }
    return given;
}

}  // namespace

int SetOutputName(char* out, std::size_t size, int argc, char** argv) {
    const char* given = GivenOutputName(argc, argv);
    if (given == nullptr && MakeDefaultOutputName(out, size, argv[1]) == 0) {
        return 0;
    }
    // A name too long still leaves its start in out.
    const char* name = given != nullptr ? given : argv[1];
    CopyText(out, size, name);
    return std::strlen(name) >= size ? -1 : 0;
}

void ReportOutputNameTooLong(int argc, char** argv) {
    const char* given = GivenOutputName(argc, argv);
    std::string name(given != nullptr ? std::string_view(given) : DefaultOutputStem(argv[1]));
    if (given == nullptr) {
        name += OutputSuffix;
    }
    PutMessage(nullptr, 1001, SysErrorNameTooLong(), name.c_str(), "open");
}

void WriteReportHead(std::FILE* report, const char* title, const char* inputName) {
    std::fputs("-\n\n", report);
    std::fputs(DashLine, report);
    std::fputs("|\n", report);
    std::fprintf(report, "|   %s\n", SummaryProductName);
    std::fprintf(report, "|   %s (%d-bit version) Version %s\n", title, ProgramWordWidth(), SummaryUtilityVersion);
    std::fputs("|\n", report);
    std::fprintf(report, "|     Input file : %s\n", inputName);
    std::fputs("|\n", report);
    std::fputs(DashLine, report);
    std::fputs("|\n", report);
}

LineRead ReadTraceLine(char* line, std::FILE* stream, const char* name) {
    LinePiece piece{};
    const LineRead read = ReadTextLine(stream, line, TraceLineSize, LineRest::Drop, &piece);
    if (read == LineRead::Error) {
        PutMessage(nullptr, 1001, -1, name, "fgets");
    }
    return read;
}

namespace {

constexpr std::string_view ProgramNameLabel = "|  Program name       : ";
constexpr std::string_view AddressingModeLabel = "|  Addressing mode    : ";
constexpr std::string_view SummaryOnlyLabel = "|  Show summary only  : ";
constexpr std::string_view OperatingSystemLabel = "|  Operating system   : ";
constexpr std::size_t ProfileValueColumn = 24;
constexpr int ProfileLineLimit = 101;

TraceWriter WriterOfProgram(const char* value) {
    if (StartsWith(value, ApiExitProductName)) {
        return TraceWriter::ApiExit;
    }
    return StartsWith(value, ChannelExitProductName) ? TraceWriter::ChannelExit : TraceWriter::Unknown;
}

struct SummaryOnlyValueRow {
    std::string_view Value;
    SummaryOnlySetting Setting;
};

// The values that the exits write.
constexpr SummaryOnlyValueRow SummaryOnlyValues[] = {
    {"yes", SummaryOnlySetting::Yes},
    {"no", SummaryOnlySetting::No},
};

// Takes the value of a summary-only line (after the label, up to its line
// feed) and its setting.
void TakeSummaryOnlyValue(const char* value, TraceProfile* profile) {
    std::string_view text(value);
    if (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    const std::size_t length = std::min(text.size(), sizeof profile->SummaryOnlyValue - 1);
    std::memcpy(profile->SummaryOnlyValue, text.data(), length);
    profile->SummaryOnlyValue[length] = '\0';
    profile->SummaryOnly = SummaryOnlySetting::Invalid;
    for (const SummaryOnlyValueRow& row : SummaryOnlyValues) {
        if (row.Value == text) {
            profile->SummaryOnly = row.Setting;
        }
    }
}

}  // namespace

int ReadTraceProfile(std::FILE* trace, const char* traceName, bool withSystem, TraceProfile* profile) {
    *profile = TraceProfile{};
    bool programSeen = false;
    char line[TraceLineSize];
    for (int count = 0; count < ProfileLineLimit; ++count) {
        const LineRead read = ReadTraceLine(line, trace, traceName);
        if (read != LineRead::Line) {
            return read == LineRead::Error ? -1 : 0;
        }
        if (StartsWith(line, ProgramNameLabel) && !programSeen) {
            // The first program line is the exit's; a later one, in the
            // exit context, names the traced program.
            profile->Writer = WriterOfProgram(line + ProfileValueColumn);
            programSeen = true;
        } else if (StartsWith(line, AddressingModeLabel)) {
            profile->AddressingMode = line[ProfileValueColumn];
        } else if (StartsWith(line, SummaryOnlyLabel)) {
            TakeSummaryOnlyValue(line + ProfileValueColumn, profile);
        } else if (StartsWith(line, OperatingSystemLabel)) {
            CopyFixedField(profile->SystemName, line + ProfileValueColumn, SystemNameLength);
            profile->SystemKnown = true;
        }
        if (profile->AddressingMode != 0 && profile->SummaryOnly != SummaryOnlySetting::Missing &&
            (profile->SystemKnown || !withSystem)) {
            return 0;
        }
    }
    return 0;
}

bool AcceptTraceProfile(const TraceProfile& profile, TraceWriter exit, bool summaryOnlyRead, const char* traceName) {
    const bool otherExit = profile.Writer != TraceWriter::Unknown && profile.Writer != exit;
    if (profile.SummaryOnly == SummaryOnlySetting::Invalid && profile.AddressingMode != 0 && !otherExit) {
        // Neither of the values that the exits write: named with the trace.
        const std::string named =
            std::string(traceName) + "  (Show summary only : \"" + profile.SummaryOnlyValue + "\")";
        PutMessage(nullptr, 2, 0, "Invalid trace data : ", named.c_str());
        return false;
    }
    const bool read = profile.SummaryOnly == SummaryOnlySetting::No ||
                      (profile.SummaryOnly == SummaryOnlySetting::Yes && summaryOnlyRead);
    if (profile.AddressingMode == 0 || otherExit || !read) {
        PutMessage(nullptr, 2, 0, "Invalid trace data : ", traceName);
        return false;
    }
    return true;
}

void PutTraceLine(std::FILE* stream, const char* line) {
    std::size_t length = std::strlen(line);
    std::fputs(line, stream);
    if (length == 0 || line[length - 1] != '\n') {
        std::fputc('\n', stream);
    }
}

int CheckOutputWrites(std::FILE* stream, const char* path) {
    // A failed write leaves the stream's error flag set; the system error is
    // that of the last write tried, which the flush repeats for what is
    // still buffered.
    if (std::fflush(stream) != 0 || std::ferror(stream) != 0) {
        PutMessage(nullptr, 1001, -1, path, "write");
        return -1;
    }
    return 0;
}

int CloseOutput(std::FILE* stream, const char* path) {
    if (CheckOutputWrites(stream, path) != 0) {
        std::fclose(stream);
        return -1;
    }
    if (std::fclose(stream) != 0) {
        PutMessage(nullptr, 1001, -1, path, "close");
        return -1;
    }
    return 0;
}

int RefuseOutputThatIs(const char* outputName, const char* path) {
    if (std::strcmp(outputName, path) != 0 && SysSameFile(outputName, path) == 0) {
        return 0;
    }
    PutMessage(nullptr, 2, 0, "Output file is an input or work file : ", outputName);
    return -1;
}

namespace {

// Refuses the report's directory (held by the descriptor; its name up to
// and including the last '/', empty for the current directory, names it)
// when users outside its owner and group may write it and it lacks the
// sticky bit: any of them could then rename the report and put something
// of theirs in its place between two uses of its name. In a sticky
// directory (/tmp) only its owner may move it. -1 after message 1001
// naming the directory, else 0 (also when it cannot be described: making
// the work directory then tells why).
int RefuseSharedDirectory(int directory, const char* name) {
    SysFileFacts facts{};
    if (SysDescribeDescriptor(directory, &facts) != 0 || facts.WritableByOthers == 0 || facts.Sticky == 1) {
        return 0;
    }
    std::string_view shown(name);
    if (shown.size() > 1 && shown.back() == '/') {
        shown.remove_suffix(1);
    }
    PutMessage(nullptr, 1001, SysErrorRefused(), shown.empty() ? "." : std::string(shown).c_str(), "open");
    return -1;
}

// The directory that place names (the current directory when it is
// empty), to make the work directory in; -1 with ENAMETOOLONG when the
// work directory's path would not fit beside it.
int OpenPlace(const char* place) {
    const std::size_t length = std::strlen(place);
    if (length + std::strlen(WorkDirectoryPattern) + WorkFileNameRoom >= SummaryPathSize) {
        SysSetLastError(SysErrorNameTooLong());
        return -1;
    }
    return SysOpenDirectory(length == 0 ? "." : place);
}

// Message 1001 for a place that could not be opened, with the last error:
// naming the report, as the user gave it, and "open" when the place is the
// report's own directory and it does not exist or the report's name is
// too long to make the work directory beside it; else the work directory
// and "mkdir".
void ReportPlaceNotOpened(const char* place, bool reportDirectory, const char* outputName) {
    const int error = SysLastError();
    const bool report = reportDirectory && (error == ENOENT || error == ENOTDIR || error == SysErrorNameTooLong());
    char pattern[SummaryPathSize];
    LineWriter path(pattern, sizeof pattern);
    path.AppendText(place);
    path.Append(WorkDirectoryPattern);
    PutMessage(nullptr, 1001, error, report ? outputName : pattern, report ? "open" : "mkdir");
}

// Where the work directory of a report that is a character device is
// made, into place: TMPDIR (/tmp when it is not set) followed by '/'.
void TemporaryPlace(char* place, std::size_t size) {
    const char* temporary = SysGetEnv("TMPDIR");
    LineWriter path(place, size);
    path.AppendText(temporary != nullptr && temporary[0] != '\0' ? temporary : "/tmp");
    if (path.Length() > 0 && place[path.Length() - 1] != '/') {
        path.AppendChar('/');
    }
}

}  // namespace

int MakeWorkDirectory(WorkDirectory* work, PendingReport* report, const char* outputName) {
    // The report's directory: its name up to and including the last '/'.
    char place[SummaryPathSize];
    CopyText(place, sizeof place, outputName);
    StringTrimFileNameAndExtractDir(place);
    const std::size_t nameStart = std::strlen(place);
    report->Path = outputName;
    // A name that ends in '/' names the directory itself.
    report->Name = outputName[nameStart] != '\0' ? outputName + nameStart : ".";
    report->Directory = OpenPlace(place);
    if (report->Directory < 0) {
        ReportPlaceNotOpened(place, true, outputName);
        return -1;
    }
    SysFileFacts named{};
    const bool device = SysDescribeAt(report->Directory, report->Name, &named) == 0 && named.CharacterDevice == 1;
    if (device) {
        TemporaryPlace(place, sizeof place);
    }
    const int parent = device ? OpenPlace(place) : SysDuplicate(report->Directory);
    if (parent < 0) {
        ReportPlaceNotOpened(place, !device, outputName);
        return -1;
    }
    if (!device && RefuseSharedDirectory(parent, place) != 0) {
        SysClose(parent);
        return -1;
    }
    char name[sizeof work->Name];
    CopyText(name, sizeof name, WorkDirectoryPattern);
    const int made = SysMakePrivateDirectoryAt(parent, name);
    if (made < 0) {
        const int error = SysLastError();
        // The name keeps its pattern when nothing was made.
        const bool opened = std::strcmp(name, WorkDirectoryPattern) != 0;
        char path[SummaryPathSize];
        LineWriter shown(path, sizeof path);
        shown.AppendText(place);
        shown.Append(name);
        PutMessage(nullptr, 1001, error, path, opened ? "open" : "mkdir");
        SysClose(parent);
        return -1;
    }
    work->Parent = parent;
    work->Descriptor = made;
    CopyText(work->Name, sizeof work->Name, name);
    LineWriter shown(work->Path, sizeof work->Path);
    shown.AppendText(place);
    shown.AppendText(name);
    shown.AppendChar('/');
    return 0;
}

std::FILE* CreateReport(PendingReport* report) {
    SysFileFacts facts{};
    std::FILE* stream = SysOpenStreamWriteAt(report->Directory, report->Name, &facts);
    if (stream == nullptr) {
        PutMessage(nullptr, 1001, -1, report->Path, "open");
        return nullptr;
    }
    report->Created = true;
    report->Regular = facts.Regular == 1;
    report->FileDevice = facts.Device;
    report->Inode = facts.Inode;
    return stream;
}

void WorkFilePath(char* out, std::size_t size, const WorkDirectory& work, const char* fileName) {
    LineWriter path(out, size);
    path.AppendText(work.Path);
    path.AppendText(fileName);
}

namespace {

std::FILE* ReportedOpen(std::FILE* stream, const WorkDirectory& work, const char* fileName) {
    if (stream == nullptr) {
        char path[SummaryPathSize];
        WorkFilePath(path, sizeof path, work, fileName);
        PutMessage(nullptr, 1001, -1, path, "open");
    }
    return stream;
}

}  // namespace

std::FILE* OpenWorkFile(const WorkDirectory& work, const char* fileName) {
    return ReportedOpen(SysOpenStreamReadAt(work.Descriptor, fileName), work, fileName);
}

std::FILE* CreateWorkFile(const WorkDirectory& work, const char* fileName) {
    return ReportedOpen(SysCreateStreamAt(work.Descriptor, fileName), work, fileName);
}

void RemoveWorkFile(const WorkDirectory& work, const char* fileName) {
    if (SysRemoveAt(work.Descriptor, fileName) != 0) {
        char path[SummaryPathSize];
        WorkFilePath(path, sizeof path, work, fileName);
        PutMessage(nullptr, 1001, -1, path, "unlink");
    }
}

void RemoveWorkDirectory(WorkDirectory* work, std::initializer_list<const char*> fileNames) {
    if (work->Descriptor < 0) {
        return;
    }
    for (const char* fileName : fileNames) {
        SysRemoveAt(work->Descriptor, fileName);
    }
    if (SysRemoveDirectoryAt(work->Parent, work->Name, work->Descriptor) != 0) {
        const std::string path(work->Path, std::strlen(work->Path) - 1);
        PutMessage(nullptr, 1001, -1, path.c_str(), "rmdir");
    }
    SysClose(work->Descriptor);
    SysClose(work->Parent);
    *work = WorkDirectory{};
}

PendingReport::~PendingReport() {
    if (Created && Regular && !Completed && SysRemoveFileAt(Directory, Name, FileDevice, Inode) != 0) {
        PutMessage(nullptr, 1001, -1, Path, "unlink");
    }
    if (Directory >= 0) {
        SysClose(Directory);
    }
}

void ShowRunEnd(const char* outputName) {
    std::fputs("\n", stdout);
    PutMessage(nullptr, 4016, 0, outputName);
    PutMessage(nullptr, 4005, 0);
}
