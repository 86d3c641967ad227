// jwsumapi: API-exit traces, summary-only or full, into one report with a
// line per call in time order and the statistics per verb and per queue.
#include "aextSummaryReport.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextSystem.h"

namespace {

constexpr const char* BeforeSortFileName = "workbeforesort.txt";
constexpr const char* ReformatFileName = "workreformat.txt";

// Over the per-call lines: each title of numbers ends over the last column
// of its values, each title of texts (the name, the object, the ids)
// begins over the first.
constexpr const char* CallColumnHeader =
    "               Time                         API         CC Reason    Time(sec)  ObjectName"
    "                                       MsgId                                               MsgLen  CorrelId";

// Below the name of a trace in the report's head, when it gave no call
// line.
constexpr const char* NoCallLinesNote =
    "     (this trace holds no call lines; the calls it counted are in its own call summary)";

// ---- summary-only lines ------------------------------------------------------------

// Columns of a summary-only line of the Linux builds with a sequence
// number of 8 characters; the Windows build's time stamp is 18 characters
// longer.
constexpr std::size_t WindowsColumnShift = 18;
constexpr std::size_t SequenceWidth = 8;
constexpr std::size_t ApiNameColumn = 39;
constexpr std::size_t ApiNameLength = 11;
// Where the value fields begin: right after the name.
constexpr std::size_t ValueColumn = ApiNameColumn + ApiNameLength;
// The columns of the completion code ("%3u"), before the reason's.
constexpr std::size_t CompCodeWidth = 3;

// A field of SummaryCallRecord: its offset and size.
#define RECORD_FIELD(name) offsetof(SummaryCallRecord, name), sizeof(SummaryCallRecord::name)

struct SummaryColumn {
    std::size_t Column;
    std::size_t Length;
    std::size_t Field;
    std::size_t Size;
};

// The columns after the process time, of every call but the XA calls,
// counted from the end of the process time, which they move with: two
// blanks and the object name, then, for a message, a blank, the MsgId's
// 48 digits and the length ("%10u", as wide as any 32-bit length).
constexpr SummaryColumn AfterTimeColumns[] = {
    {2, 48, RECORD_FIELD(ObjectName)},
    {99, 10, RECORD_FIELD(DataLength)},
    {99, 10, RECORD_FIELD(BufferLength)},
};

char* RecordField(SummaryCallRecord* record, std::size_t offset) {
    return reinterpret_cast<char*>(record) + offset;
}

void CopyCut(char* destination, std::size_t size, std::string_view text) {
    std::size_t length = text.size() < size ? text.size() : size - 1;
    if (length > 0) {
        std::memcpy(destination, text.data(), length);
    }
    destination[length] = '\0';
}

void CopyTrimmed(char* destination, std::size_t size, std::string_view text) {
    CopyCut(destination, size, text);
    StringTrim(destination);
}

// A field by column; columns past the end of the line give nothing.
void TakeColumn(std::string_view line, std::size_t start, std::size_t length, char* field, std::size_t size) {
    if (start < line.size()) {
        CopyTrimmed(field, size, line.substr(start, length));
    }
}

bool IsXaCall(const char* apiName) {
    return StartsWith(apiName, "xa_") || StartsWith(apiName, "ax_");
}

// The value fields after the name, as the exit wrote them.
struct SummaryValueFields {
    std::string_view CompCode;
    std::string_view Reason;
    std::string_view ProcessTime;
    std::size_t TimeEnd;  // where the process time ends, from the start of the values
};

// Splits the value fields after the name: the completion code "%3u" and
// the reason "%5u" (an XA call: its return value in both, "%3d%5d" as
// earlier builds wrote it, each after a blank in later ones), a blank and
// the process time "%5lld.%06lld", the only one with a '.'. Each widens
// with its value, so they are read field by field. Where the reason's
// field is full (five characters or more) no blank parts it from the
// completion code's: for an XA call of an earlier build both halves hold
// its value; for any other call the completion code (0, 1 or 2) stands in
// its own three columns and the reason after them. False when the text
// ends before a process time (a line cut short, as a killed process leaves
// its last).
bool SplitSummaryValueFields(std::string_view values, bool xa, SummaryValueFields* fields) {
    constexpr std::string_view Blanks = " \n";
    struct Word {
        std::size_t Start;
        std::size_t End;
    };
    Word words[3] = {};
    std::size_t count = 0;
    for (std::size_t at = values.find_first_not_of(Blanks); at != std::string_view::npos && count < 3;
         at = values.find_first_not_of(Blanks, at)) {
        const std::size_t end = std::min(values.find_first_of(Blanks, at), values.size());
        words[count++] = {at, end};
        at = end;
    }
    auto text = [&](std::size_t index) {
        return index < count ? values.substr(words[index].Start, words[index].End - words[index].Start)
                             : std::string_view();
    };
    std::size_t time = 2;
    fields->CompCode = text(0);
    fields->Reason = text(1);
    if (fields->Reason.find_first_of(".,") != std::string_view::npos) {
        time = 1;
        const std::string_view both = text(0);
        const std::size_t split = xa ? words[0].Start + both.size() / 2 : std::min(CompCodeWidth, words[0].End);
        fields->CompCode = values.substr(0, split);
        fields->Reason = values.substr(split, words[0].End - split);
    }
    if (time >= count) {
        return false;
    }
    fields->ProcessTime = text(time);
    fields->TimeEnd = words[time].End;
    return true;
}

// ---- the per-call line ------------------------------------------------------------------

constexpr std::size_t CallLineSize = 1200;

// Verbs whose line shows the message: MsgId, length, CorrelId and group.
struct MessageVerb {
    std::string_view Name;
    bool Get;  // length and group from the get side (DataLength, GroupStatus)
};

constexpr MessageVerb MessageVerbs[] = {
    {"ZKGET", true}, {"ZKCB_FU", true}, {"ZKPUT", false}, {"ZKPUT1", false}};

const MessageVerb* FindMessageVerb(const char* apiName) {
    for (const MessageVerb& verb : MessageVerbs) {
        if (verb.Name == apiName) {
            return &verb;
        }
    }
    return nullptr;
}

// The completion code, the reason and the process time of a per-call line,
// each after a blank and right-aligned to end under its title: in the
// columns of the report's head while they fit, moving the columns after
// them right where a value is longer (an XA call's return value, a
// process time of 100,000 seconds or more), never into each other.
void AppendResultColumns(LineWriter* line, const char* compCode, const char* reason, const char* processTime) {
    line->Format(" %2s %6s %12s", compCode, reason, processTime);
}

// A zero MsgId, which the exit's summary-only line shows as 48 zeros, in
// the form of the full trace's report, which takes the descriptor's
// display: "(null)", padded to the MsgId's 48 columns.
constexpr std::size_t IdDigits = 48;
constexpr std::string_view NullId = "(null)";

// Where the MsgId of a message verb's line stands in the rest of a
// summary-only line after its process time: two blanks, the object name's
// 48 columns and a blank.
constexpr std::size_t RestMsgIdColumn = 2 + 48 + 1;

bool IsZeroId(std::string_view text) {
    return text.size() == IdDigits && text.find_first_not_of('0') == std::string_view::npos;
}

// The per-call line of a summary-only trace: the trace number, then the
// trace's own line with its completion code, reason and process time in
// the report's columns, as the line of a full trace shows them, and a zero
// MsgId shown as that line shows it. The rest stands as the exit wrote it.
// A line cut before its process time (the last line of a killed process)
// is written as it stands. A last line without its line feed (or a line
// cut at its length) still ends its line in the work file, so that it
// never runs into the next line.
void PutSummaryOnlyCallLine(std::FILE* work, unsigned traceNumber, const char* read,
                            const SummaryCallRecord& record, const SummaryLineLayout& layout) {
    if (!layout.Timed) {
        std::fprintf(work, "%4u ", traceNumber);
        PutTraceLine(work, read);
        return;
    }
    const std::string_view line(read);
    char text[CallLineSize];
    LineWriter out(text, sizeof text);
    out.Format("%4u ", traceNumber);
    out.Append(line.substr(0, layout.NameEnd));
    AppendResultColumns(&out, record.CompCode, record.Reason, record.ProcessTime);
    std::string_view rest = line.substr(layout.TimeEnd);
    if (!rest.empty() && rest.back() == '\n') {
        rest.remove_suffix(1);
    }
    if (FindMessageVerb(record.ApiName) != nullptr && std::strcmp(record.CompCode, "2") != 0 &&
        rest.size() >= RestMsgIdColumn + IdDigits && IsZeroId(rest.substr(RestMsgIdColumn, IdDigits))) {
        out.Append(rest.substr(0, RestMsgIdColumn));
        out.AppendPadded(NullId, IdDigits);
        rest.remove_prefix(RestMsgIdColumn + IdDigits);
    }
    out.Append(rest);
    out.AppendChar('\n');
    std::fwrite(out.Text(), 1, out.Length(), work);
}

// The title line of a call summary, which the exit writes at the end of
// every trace that counted a call (and the reformat utility copies).
constexpr std::string_view CallSummaryTitle = "|Call summary - ";

void NoteCallSummary(SummaryApiRun* run, const char* line) {
    if (StartsWith(line, CallSummaryTitle)) {
        run->CallSummarySeen = true;
    }
}

// The per-call line of a summary-only trace is its own line after the trace
// number, its result columns in the report's (PutSummaryOnlyCallLine).
// Reading ends early when a write to the work file fails. -1 after
// message 1001 when a read of the trace failed.
int ReadSummaryOnlyLines(SummaryApiRun* run, std::FILE* trace, const char* traceName, unsigned traceNumber,
                         bool windowsTrace) {
    char line[TraceLineSize];
    LineRead read = LineRead::End;
    while (std::ferror(run->WorkStream) == 0 && (read = ReadTraceLine(line, trace, traceName)) == LineRead::Line) {
        NoteCallSummary(run, line);
        SummaryCallRecord record{};
        SummaryLineLayout layout{};
        if (SummaryCallLineShift(line) < 0 || ReadSummaryOnlyFields(line, windowsTrace, &record, &layout) != 0) {
            continue;
        }
        PutSummaryOnlyCallLine(run->WorkStream, traceNumber, line, record, layout);
        AddSummaryData(&run->Statistics, &record);
        ++run->CallLines;
    }
    return std::ferror(run->WorkStream) == 0 && read == LineRead::Error ? -1 : 0;
}

// ---- reformatted traces ------------------------------------------------------------

constexpr std::string_view SeqLabel = "|--- Seq # : ";
constexpr std::size_t IdentifierLength = 53;  // 24 bytes as digit groups of eight

// The parts that a dump title begins, by its label; any other label
// begins another structure's part. The message data ("Buffer") comes last
// in its record, after the call's own structures and lengths; the reformat
// utility shows the message's display below it.
struct DumpPart {
    std::string_view Label;
    RecordPart Part;
};

constexpr DumpPart DumpParts[] = {
    {"MD", RecordPart::MessageDesc},
    {"GMO", RecordPart::GetOptions},
    {"Buffer", RecordPart::MessageData},
};

// The part that a line begins when it is a dump's title ("label:(" and
// the length's digits; the label without a blank), else the part it
// continues.
RecordPart PartOfLine(std::string_view line, RecordPart current) {
    const std::size_t colon = line.find(":(");
    if (colon == 0 || colon == std::string_view::npos || colon + 2 >= line.size() || line[colon + 2] < '0' ||
        line[colon + 2] > '9' || line.substr(0, colon).find(' ') != std::string_view::npos) {
        return current;
    }
    for (const DumpPart& dump : DumpParts) {
        if (dump.Label == line.substr(0, colon)) {
            return dump.Part;
        }
    }
    return RecordPart::OtherStructure;
}

// How a labelled line fills its field.
enum LabelKind {
    LabelRest,        // the rest of the line
    LabelIdentifier,  // the field cleared, then the next 53 characters
    LabelXaReturn,    // Reason := the value trimmed; CompCode "0" for 0, else "2"
    LabelXidCount,    // a successful xa_recover: CompCode and Reason "0"
};

struct LabelField {
    std::string_view Label;
    LabelKind Kind;
    std::size_t Field;
    std::size_t Size;
    RecordPart Part;  // the structure whose display shows it; Call: a line of the call's own
};

constexpr LabelField LabelFields[] = {
    {"| ObjectName:", LabelRest, RECORD_FIELD(ObjectName), RecordPart::Call},
    {"| (real name):", LabelRest, RECORD_FIELD(RealName), RecordPart::Call},
    {"| API process time:", LabelRest, RECORD_FIELD(ProcessTime), RecordPart::Call},
    {"CompCode:", LabelRest, RECORD_FIELD(CompCode), RecordPart::Call},
    {"Reason:", LabelRest, RECORD_FIELD(Reason), RecordPart::Call},
    {"XA return value:", LabelXaReturn, RECORD_FIELD(Reason), RecordPart::Call},
    {"Total number of XIDs:", LabelXidCount, RECORD_FIELD(Reason), RecordPart::Call},
    {"| Reason:", LabelRest, RECORD_FIELD(ReasonName), RecordPart::Call},
    {"|> MsgId                    : ", LabelIdentifier, RECORD_FIELD(MsgId), RecordPart::MessageDesc},
    {"|> CorrelId                 : ", LabelIdentifier, RECORD_FIELD(CorrelId), RecordPart::MessageDesc},
    {"DataLength:", LabelRest, RECORD_FIELD(DataLength), RecordPart::Call},
    {"BufferLength:", LabelRest, RECORD_FIELD(BufferLength), RecordPart::Call},
    {"|> MsgSeqNumber             : ", LabelRest, RECORD_FIELD(MsgSeqNumber), RecordPart::MessageDesc},
    {"|> MsgFlags                 : ", LabelRest, RECORD_FIELD(MsgFlags), RecordPart::MessageDesc},
    {"|> GroupStatus              : ", LabelRest, RECORD_FIELD(GroupStatus), RecordPart::GetOptions},
};

#undef RECORD_FIELD

// A line of the call's own fills its field wherever it stands before the
// message data; a display line never below the dump of another structure
// than its own, as a later structure of the record may show a field of the
// same name (the put-message records after the descriptor).
bool TakenInPart(const LabelField& field, RecordPart part) {
    return field.Part == RecordPart::Call || part == RecordPart::Call || part == field.Part;
}

void TakeLabelledValue(SummaryCallRecord* record, const LabelField& field, std::string_view value) {
    char* destination = RecordField(record, field.Field);
    switch (field.Kind) {
    case LabelRest:
        CopyCut(destination, field.Size, value);
        break;
    case LabelIdentifier:
        CopyCut(destination, field.Size, value.substr(0, IdentifierLength));
        break;
    case LabelXaReturn:
        CopyCut(record->Reason, sizeof record->Reason, value);
        StringTrim(record->Reason);
        CopyText(record->CompCode, sizeof record->CompCode, std::strcmp(record->Reason, "0") == 0 ? "0" : "2");
        break;
    case LabelXidCount:
        CopyText(record->Reason, sizeof record->Reason, "0");
        CopyText(record->CompCode, sizeof record->CompCode, "0");
        break;
    }
}

// The end of a record (a line beginning '-', or the end of the trace): an
// after record completes its call. True when it did.
bool EndReformattedRecord(SummaryApiRun* run, SummaryCallRecord* record, unsigned traceNumber) {
    StringTrim(record->ObjectName);
    if (record->ObjectName[0] == '\0') {
        CopyText(record->ObjectName, sizeof record->ObjectName, record->RealName);
        StringTrim(record->ObjectName);
    }
    if (!StartsWith(record->ExitReasonText, "(A")) {
        return false;
    }
    PutARecord(run, record, traceNumber);
    return true;
}

// A call that begins while a before record still waits for its after
// record is made inside that call: the waiting record is set aside.
void HoldEnclosingRecord(SummaryApiRun* run, const SummaryCallRecord& record) {
    if (StartsWith(record.ExitReasonText, "(B")) {
        run->EnclosingRecord = record;
        run->EnclosingHeld = true;
    }
}

// After the last call inside another, that one's after record follows.
void ResumeEnclosingRecord(SummaryApiRun* run, SummaryCallRecord* record) {
    if (run->EnclosingHeld) {
        *record = run->EnclosingRecord;
        run->EnclosingHeld = false;
    }
}

void AppendMessageColumns(LineWriter* line, SummaryCallRecord* record, const MessageVerb& verb) {
    StringTrim(record->MsgId);
    StringEliminateBlank(record->MsgId);
    StringTrim(record->CorrelId);
    StringEliminateBlank(record->CorrelId);
    char* length = verb.Get ? record->DataLength : record->BufferLength;
    StringTrim(length);
    line->Format(" %-48s%10s  %-48s", record->MsgId, length, record->CorrelId);
    const char* group = verb.Get ? record->GroupStatus : record->MsgFlags;
    // A blank and the number right-aligned in 7, as the exit's
    // summary-only line shows it: the columns of "%8s" for a number of up
    // to seven characters, and a blank that parts a longer one from the
    // CorrelId.
    if (StringSearch(group, "MSG_IN_GROUP") >= 0) {
        StringTrim(record->MsgSeqNumber);
        line->Format(" %7s", record->MsgSeqNumber);
    }
    if (StringSearch(group, "LAST_MSG_IN_GROUP") >= 0) {
        line->Append(" (End of group)");
    }
}

// The writes of a trace's lines to the work file, checked before anything
// else can change the system's error: -1, after a message, when one failed.
int CheckWorkFile(SummaryApiRun* run) {
    if (CheckOutputWrites(run->WorkStream, run->BeforeSortPath) != 0) {
        run->WriteFailed = true;
        return -1;
    }
    return 0;
}

// ---- the input: one trace or a list of traces ------------------------------------------------

struct InputTrace {
    std::string Entry;  // as the list names it (the input name for a single trace)
    std::string Path;
    bool ListNotFollowed = false;  // the input: a list that may not be followed
};

// What follows the name of a list that is not followed in message 2.
constexpr const char* ListNotFollowedNote = "  (list not followed: not the user's or root's, or writable by others)";

// A list names the traces that the run reads with the user's rights into
// the user's report: it is followed only when it is the user's own or
// root's and no other user may write it, as the open file shows.
bool ListMayBeFollowed(std::FILE* list) {
    SysFileFacts facts{};
    return SysDescribeStream(list, &facts) == 0 && (facts.OwnedByUser == 1 || facts.Owner == 0) &&
           facts.WritableByOthers == 0;
}

// Whether a line may stand in a list of traces: a name, a comment or an
// empty line. A line that begins with "|" is one of a trace or a report
// (a report of the summary utilities, a reformatted trace: files that
// begin otherwise and hold such lines below), and a control character
// other than a tab or the line feed comes from a file that is no text.
bool ListLine(const char* line) {
    if (line[0] == '|') {
        return false;
    }
    for (const char* c = line; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if ((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

// Reads the input file: a trace when its first line begins with "|" or
// when it names no trace (empty, or a list of only comments and empty
// lines: then refused as a trace without its profile), else a list file
// whose entries without '/' lie in the list's directory. A list that may
// not be followed is taken as the one input, to be refused. -1 after
// message 1001 when a read failed, or after message 2 when the file is
// neither a trace nor a list (a line that no list holds).
int ReadInputFile(std::FILE* input, const char* inputName, std::vector<InputTrace>* traces) {
    char line[TraceLineSize];
    char directory[SummaryPathSize];
    CopyText(directory, sizeof directory, inputName);
    StringTrimFileNameAndExtractDir(directory);
    bool first = true;
    LineRead read;
    while ((read = ReadTraceLine(line, input, inputName)) == LineRead::Line) {
        if (first && (line[0] == '|' || !ListMayBeFollowed(input))) {
            traces->push_back({inputName, inputName, line[0] != '|'});
            return 0;
        }
        first = false;
        if (!ListLine(line)) {
            PutMessage(nullptr, 2, 0, "Input file is neither a trace nor a list of traces : ", inputName);
            return -1;
        }
        StringTrim(line);
        if (line[0] == '\0' || line[0] == '#' || line[0] == '*') {
            continue;
        }
        bool relative = directory[0] != '\0' && std::strchr(line, '/') == nullptr;
        traces->push_back({line, relative ? std::string(directory) + line : std::string(line)});
    }
    if (read == LineRead::Error) {
        return -1;
    }
    if (traces->empty()) {
        traces->push_back({inputName, inputName});
    }
    return 0;
}

// The sort of the per-call lines into the report, by the time stamp on.
// sort reads the work file from a descriptor opened here and writes to the
// report's own descriptor, after what the report holds (its buffer written
// out before): the report is never opened again by its name, under which
// another user may have put something else meanwhile. The report then
// goes on after the sorted lines (a device that has no offset, such as a
// terminal, just goes on). The lines reach the report only through the
// sort, so a sort that fails is reported by message 1001 with the
// report's name and "sort", and the result of the sort: how it ended, or
// why it could not start. 0, or -1 after the message.
int SortCallLines(const SummaryApiRun& run, std::FILE* report, const char* outputName) {
    std::FILE* lines = OpenWorkFile(run.Work, BeforeSortFileName);
    if (lines == nullptr) {
        return -1;
    }
    const char* const sort[] = {"sort", "-k", "3", nullptr};
    SysCommandEnd end{};
    const int status = SysRunProgram(sort, lines, report, &end);
    const int error = SysLastError();
    std::fclose(lines);
    if (status == 0 && (std::fseek(report, 0, SEEK_END) == 0 || SysLastError() == ESPIPE)) {
        return 0;
    }
    if (end.Signal != 0) {
        PutResultMessage(nullptr, 1001, "signal", end.Signal, outputName, "sort");
    } else if (status > 0) {
        PutResultMessage(nullptr, 1001, "exit status", status, outputName, "sort");
    } else {
        PutMessage(nullptr, 1001, status == 0 ? -1 : error, outputName, "sort");
    }
    return -1;
}

// Closes what a run leaves open and removes its work directory, however
// the run ends.
struct RunCleanup {
    explicit RunCleanup(SummaryApiRun* run) : Run(run) {}
    SummaryApiRun* Run;
    std::FILE* Output = nullptr;
    // Removed after the streams are closed, unless completed.
    PendingReport Report;
    ~RunCleanup() {
        if (Output != nullptr) {
            std::fclose(Output);
        }
        if (Run->WorkStream != nullptr) {
            std::fclose(Run->WorkStream);
            Run->WorkStream = nullptr;
        }
        RemoveWorkDirectory(&Run->Work, {BeforeSortFileName, ReformatFileName});
    }
};

// Refuses an output that is the input, one of its traces or a work file.
int CheckOutputName(const char* outputName, const char* inputName, const std::vector<InputTrace>& traces) {
    if (RefuseOutputThatIs(outputName, inputName) != 0) {
        return -1;
    }
    for (const InputTrace& trace : traces) {
        if (RefuseOutputThatIs(outputName, trace.Path.c_str()) != 0) {
            return -1;
        }
    }
    return 0;
}

int OpenWorkAndOutput(SummaryApiRun* run, RunCleanup* cleanup, const char* outputName) {
    if (MakeWorkDirectory(&run->Work, &cleanup->Report, outputName) != 0) {
        return -1;
    }
    WorkFilePath(run->BeforeSortPath, sizeof run->BeforeSortPath, run->Work, BeforeSortFileName);
    WorkFilePath(run->ReformatPath, sizeof run->ReformatPath, run->Work, ReformatFileName);
    if (RefuseOutputThatIs(outputName, run->BeforeSortPath) != 0 ||
        RefuseOutputThatIs(outputName, run->ReformatPath) != 0) {
        return -1;
    }
    run->WorkStream = CreateWorkFile(run->Work, BeforeSortFileName);
    if (run->WorkStream == nullptr) {
        return -1;
    }
    cleanup->Output = CreateReport(&cleanup->Report);
    return cleanup->Output != nullptr ? 0 : -1;
}

// Reads every trace into the work file; a trace that gives -1 ends a list
// and leaves the report incomplete. -1 (after a message) when a write to
// the report or the work file failed.
int ProcessTraces(SummaryApiRun* run, std::FILE* output, const char* outputName,
                  const std::vector<InputTrace>& traces) {
    unsigned number = 0;
    for (const InputTrace& trace : traces) {
        ++number;
        std::fprintf(output, "%4u %s\n", number, trace.Entry.c_str());
        if (CheckOutputWrites(output, outputName) != 0) {
            return -1;
        }
        if (trace.ListNotFollowed) {
            PutMessage(nullptr, 2, 0, "Invalid trace data : ", (trace.Path + ListNotFollowedNote).c_str());
            run->Incomplete = true;
            break;
        }
        run->CallLines = 0;
        run->CallSummarySeen = false;
        run->ReadInPart = false;
        if (ProcessForAnInputTraceFile(run, number, trace.Path.c_str()) != 0) {
            run->Incomplete = true;
            break;
        }
        // A trace read whole that gave no call line (one written with
        // ShowPerformanceOnly, or whose every line ShowSummaryDataSuppress
        // kept out) may still have counted calls in its own call summary:
        // the head says so below its name, lest the tables be read as no
        // calls. A trace read in part may hold call lines past where it was
        // read, and a trace without a call summary (that of a program the
        // exit does not trace) counted no call.
        if (run->CallLines == 0 && run->CallSummarySeen && !run->ReadInPart) {
            std::fprintf(output, "%s\n", NoCallLinesNote);
        }
    }
    return run->WriteFailed ? -1 : 0;
}

// Writes out the report's buffer and closes the work file before the
// sort; -1 after a message when a write or the close failed.
int FinishWritesBeforeSort(SummaryApiRun* run, std::FILE* output, const char* outputName) {
    std::FILE* work = run->WorkStream;
    run->WorkStream = nullptr;
    int finished = CheckOutputWrites(output, outputName);
    if (CloseOutput(work, run->BeforeSortPath) != 0) {
        finished = -1;
    }
    return finished;
}

int RunSummaryApi(SummaryApiRun* run, int argc, char** argv) {
    const char* inputName = argv[1];
    char outputName[SummaryPathSize];
    if (SetOutputName(outputName, sizeof outputName, argc, argv) != 0) {
        ReportOutputNameTooLong(argc, argv);
        return -1;
    }
    std::FILE* input = SysOpenStreamRead(inputName);
    if (input == nullptr) {
        PutMessage(nullptr, 1001, -1, inputName, "open");
        return -1;
    }
    std::vector<InputTrace> traces;
    const int inputRead = ReadInputFile(input, inputName, &traces);
    std::fclose(input);
    if (inputRead != 0 || CheckOutputName(outputName, inputName, traces) != 0) {
        return -1;
    }

    RunCleanup cleanup(run);
    if (OpenWorkAndOutput(run, &cleanup, outputName) != 0) {
        return -1;
    }
    WriteReportHead(cleanup.Output, SummaryApiTitle, inputName);
    if (CheckOutputWrites(cleanup.Output, outputName) != 0 ||
        ProcessTraces(run, cleanup.Output, outputName, traces) != 0) {
        return -1;
    }

    std::fprintf(cleanup.Output, "\n%s\n", CallColumnHeader);
    if (FinishWritesBeforeSort(run, cleanup.Output, outputName) != 0 ||
        SortCallLines(*run, cleanup.Output, outputName) != 0) {
        return -1;
    }
    RemoveWorkFile(run->Work, BeforeSortFileName);

    UtilPutSummaryRecord(cleanup.Output, run->Statistics);
    std::FILE* output = cleanup.Output;
    cleanup.Output = nullptr;
    if (CloseOutput(output, outputName) != 0) {
        return -1;
    }
    cleanup.Report.Completed = true;
    RemoveWorkDirectory(&run->Work, {BeforeSortFileName, ReformatFileName});
    ShowRunEnd(outputName);
    return run->Incomplete ? 1 : 0;
}

}  // namespace

void SetStringUntilBlank(const char* text, char* destination, std::size_t size) {
    std::string_view value(text);
    CopyCut(destination, size, value.substr(0, value.find(' ')));
    StringTrim(destination);
}

int SummaryCallLineShift(std::string_view line) {
    std::size_t digits = line.find_first_not_of(' ');
    if (digits == std::string_view::npos) {
        return -1;
    }
    std::size_t end = line.find_first_not_of("0123456789", digits);
    if (end == std::string_view::npos || end == digits || end < SequenceWidth || line.substr(end, 2) != " [") {
        return -1;
    }
    return static_cast<int>(end - SequenceWidth);
}

int ReadSummaryOnlyFields(const char* line, bool windowsTrace, SummaryCallRecord* record,
                          SummaryLineLayout* layout) {
    std::memset(record, 0, sizeof *record);
    std::string_view text(line);
    int wider = SummaryCallLineShift(text);
    std::size_t shift = (wider > 0 ? static_cast<std::size_t>(wider) : 0) + (windowsTrace ? WindowsColumnShift : 0);
    TakeColumn(text, ApiNameColumn + shift, ApiNameLength, record->ApiName, sizeof record->ApiName);
    const bool xa = IsXaCall(record->ApiName);
    const std::size_t valueColumn = ValueColumn + shift;
    SummaryValueFields values{};
    const bool timed =
        SplitSummaryValueFields(valueColumn < text.size() ? text.substr(valueColumn) : "", xa, &values);
    // An XA call's line that ends before its process time is no call.
    if (xa && !timed) {
        return -1;
    }
    CopyTrimmed(record->CompCode, sizeof record->CompCode, values.CompCode);
    CopyTrimmed(record->Reason, sizeof record->Reason, values.Reason);
    CopyTrimmed(record->ProcessTime, sizeof record->ProcessTime, values.ProcessTime);
    const std::size_t timeEnd = valueColumn + values.TimeEnd;
    if (layout != nullptr) {
        *layout = {std::min(valueColumn, text.size()), timed ? timeEnd : 0, timed};
    }
    if (xa || !timed) {
        return 0;
    }
    for (const SummaryColumn& column : AfterTimeColumns) {
        TakeColumn(text, timeEnd + column.Column, column.Length, RecordField(record, column.Field), column.Size);
    }
    return 0;
}

void PutARecord(SummaryApiRun* run, SummaryCallRecord* record, unsigned traceNumber) {
    for (char* field : {record->Seq, record->TimeText, record->ApiName, record->CompCode, record->Reason,
                        record->ProcessTime, record->ObjectName}) {
        StringTrim(field);
    }
    record->ProcessTime[std::strcspn(record->ProcessTime, " ")] = '\0';
    if (record->ApiName[0] == '\0') {
        return;
    }
    char text[CallLineSize];
    LineWriter line(text, sizeof text);
    line.Format("%4u %8s %s  %-11s", traceNumber, record->Seq, record->TimeText, record->ApiName);
    AppendResultColumns(&line, record->CompCode, record->Reason, record->ProcessTime);
    line.Format("  %-48s", record->ObjectName);
    const MessageVerb* verb = FindMessageVerb(record->ApiName);
    if (verb != nullptr && std::strcmp(record->CompCode, "2") != 0) {
        AppendMessageColumns(&line, record, *verb);
    }
    StringTrim(record->ReasonName);
    if (record->ReasonName[0] != '\0') {
        line.Format(" (%s = %s)", record->Reason, record->ReasonName);
    }
    line.AppendChar('\n');
    std::fwrite(line.Text(), 1, line.Length(), run->WorkStream);
    AddSummaryData(&run->Statistics, record);
    ++run->CallLines;
}

void TakeReformattedLine(SummaryApiRun* run, SummaryCallRecord* record, const char* line, unsigned traceNumber) {
    NoteCallSummary(run, line);
    if (StartsWith(line, SeqLabel)) {
        run->Part = RecordPart::Call;
        HoldEnclosingRecord(run, *record);
        std::memset(record, 0, sizeof *record);
        SetStringUntilBlank(line + SeqLabel.size(), record->Seq, sizeof record->Seq);
        return;
    }
    if (line[0] == '-') {
        run->Part = RecordPart::Call;
        if (EndReformattedRecord(run, record, traceNumber)) {
            ResumeEnclosingRecord(run, record);
        }
        return;
    }
    // The message data ends its record: its dump and its display (the
    // message's headers, the descriptors inside them, its text) are the
    // message's, and nothing in them is a field of the call.
    if (run->Part == RecordPart::MessageData) {
        return;
    }
    run->Part = PartOfLine(line, run->Part);
    switch (line[0]) {
    case '<':
        CopyCut(record->ApiName, sizeof record->ApiName, line + 1);
        return;
    case '(':
        CopyCut(record->ExitReasonText, sizeof record->ExitReasonText, line);
        return;
    case '[':
        CopyCut(record->TimeText, sizeof record->TimeText, line);
        return;
    default:
        break;
    }
    for (const LabelField& field : LabelFields) {
        if (StartsWith(line, field.Label)) {
            if (TakenInPart(field, run->Part)) {
                TakeLabelledValue(record, field, line + field.Label.size());
            }
            return;
        }
    }
}

void ReadReformattedTraceData(SummaryApiRun* run, unsigned traceNumber) {
    std::FILE* work = OpenWorkFile(run->Work, ReformatFileName);
    if (work == nullptr) {
        run->Incomplete = true;
        run->ReadInPart = true;
        return;
    }
    SummaryCallRecord record{};
    run->EnclosingHeld = false;
    run->Part = RecordPart::Call;
    char line[TraceLineSize];
    LineRead read = LineRead::End;
    while (std::ferror(run->WorkStream) == 0 &&
           (read = ReadTraceLine(line, work, run->ReformatPath)) == LineRead::Line) {
        TakeReformattedLine(run, &record, line, traceNumber);
    }
    if (read == LineRead::Error) {
        run->Incomplete = true;
        run->ReadInPart = true;
    }
    // The last call of a trace is written as the next record would have
    // written it.
    EndReformattedRecord(run, &record, traceNumber);
    std::fclose(work);
}

int ProcessForAnInputTraceFile(SummaryApiRun* run, unsigned traceNumber, const char* traceName) {
    std::FILE* trace = SysOpenStreamRead(traceName);
    if (trace == nullptr) {
        PutMessage(nullptr, 1001, -1, traceName, "open");
        return -1;
    }
    TraceProfile profile;
    if (ReadTraceProfile(trace, traceName, true, &profile) != 0 ||
        !AcceptTraceProfile(profile, TraceWriter::ApiExit, true, traceName)) {
        std::fclose(trace);
        return -1;
    }
    if (profile.SummaryOnly == SummaryOnlySetting::Yes) {
        const int read =
            ReadSummaryOnlyLines(run, trace, traceName, traceNumber, StartsWith(profile.SystemName, "Windows"));
        std::fclose(trace);
        return CheckWorkFile(run) != 0 ? -1 : read;
    }
    std::fclose(trace);
    int reformatted =
        CallReformatUtility(run->ProgramPath, profile.AddressingMode, traceName, run->Work.Descriptor, ReformatFileName);
    if (reformatted < 0) {
        return -1;
    }
    // A trace the reformat utility stopped early on: its calls up to there.
    if (reformatted == ReformatStoppedEarly) {
        run->Incomplete = true;
        run->ReadInPart = true;
    }
    ReadReformattedTraceData(run, traceNumber);
    if (CheckWorkFile(run) != 0) {
        return -1;
    }
    RemoveWorkFile(run->Work, ReformatFileName);
    return 0;
}

int SummaryApiMain(int argc, char** argv) {
    SummaryApiRun run{};
    run.ProgramPath = argc > 0 ? argv[0] : "";
    ClearSummaryStatistics(&run.Statistics);
    ShowBanner(SummaryApiTitle);
    if (argc < 2) {
        ShowHelp(run.ProgramPath);
        return -1;
    }
    try {
        return RunSummaryApi(&run, argc, argv);
    } catch (const std::bad_alloc&) {
        PutMessage(nullptr, 1010, SysErrorNoMemory());
        return -1;
    }
}
