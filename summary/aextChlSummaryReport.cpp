// jwsumchl: a full channel-exit trace, through the reformat utility, into a
// report of one line per channel flow.
#include "aextChlSummaryReport.h"

#include <cstring>
#include <iterator>
#include <string_view>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextRuntimeTables.h"
#include "aextSummaryCommon.h"
#include "aextSystem.h"

namespace {

constexpr const char* WorkFileName = "workreformat.txt";

constexpr const char* FlowColumnHeader =
    "         Time                          API                    Segmentation DataLen CC Reason Queue  "
    "              Qmgr         MsgId                                           "
    " CorrelId";

constexpr std::string_view SeqLabel = "|--- Seq # : ";
constexpr std::string_view ParsedPrefix = "|> ";
constexpr std::string_view FlowDumpPrefix = "AgentBuffer-";

// The structures at the head of a flow, in the order in which they stand
// there: the segment header, the message segment header, the
// transmission-queue header, the object descriptor, the message
// descriptor (the original one, after a transmission-queue header) and its
// put- or get-message options. A flow's fields come from the displays of
// these alone: any other dump (the length word after the options, the
// message data), or one of these out of this order (a header or descriptor
// inside the message data), begins the message data, whose lines give no
// field up to the flow's end.
constexpr std::string_view HeadStructures[] = {"TSH", "MSH", "XQH", "OD", "MD", "PMO", "GMO"};

constexpr int KeepBlanks = 1;
constexpr int DropBlanks = 0;

// A labelled line and the field it fills: at most Length characters up to
// the Blanks-th blank.
struct ChannelLabel {
    std::string_view Label;
    std::size_t Field;
    std::size_t Length;
    int Blanks;
    int Keep;
};

#define FLOW_FIELD(name) offsetof(ChannelFlowRecord, name), sizeof(ChannelFlowRecord::name) - 1

constexpr ChannelLabel ChannelLabels[] = {
    {"API call type     : ", FLOW_FIELD(CallType), 2, KeepBlanks},
    {"Segmentation      : ", FLOW_FIELD(Segmentation), 1, KeepBlanks},
    {"DataLength        : ", FLOW_FIELD(DataLength), 1, KeepBlanks},
    {"ObjectName        : ", FLOW_FIELD(ObjectName), 1, KeepBlanks},
    {"CompCode          : ", FLOW_FIELD(CompCode), 1, KeepBlanks},
    {"Reason            : ", FLOW_FIELD(Reason), 1, KeepBlanks},
    {"|> RemoteQName              : ", FLOW_FIELD(ObjectName), 1, KeepBlanks},
    {"|> RemoteQMgrName           : ", FLOW_FIELD(QMgrName), 1, KeepBlanks},
    {"|> MsgId                    : ", FLOW_FIELD(MsgId), 6, DropBlanks},
    {"|> CorrelId                 : ", FLOW_FIELD(CorrelId), 6, DropBlanks},
};

#undef FLOW_FIELD

// Call types whose flows carry a message and show its identifiers; every
// exit-id name begins "CHANNEL_".
constexpr std::string_view IdentifierCallTypes[] = {"ZKGET reply", "ZKPUT reply", "ZKPUT1 reply", "CHANNEL_"};

constexpr std::size_t FlowLineSize = 600;
constexpr std::size_t QueueColumn = 20;
constexpr std::size_t QMgrColumn = 12;
constexpr std::size_t WideColumn = 48;

bool ShowsIdentifiers(const char* callType) {
    for (std::string_view prefix : IdentifierCallTypes) {
        if (StartsWith(callType, prefix)) {
            return true;
        }
    }
    return false;
}

// A call type that is no name (such as "(N/A)") gives way to the exit id,
// unless the segmentation is none either.
void SettleCallType(ChannelFlowRecord* record) {
    if (record->CallType[0] == '\0') {
        CopyText(record->CallType, sizeof record->CallType, record->ExitIdName);
    }
    if (record->CallType[0] != '(') {
        return;
    }
    if (record->Segmentation[0] == '(') {
        char* close = std::strchr(record->CallType, ')');
        if (close != nullptr) {
            close[1] = '\0';
        }
    } else {
        CopyText(record->CallType, sizeof record->CallType, record->ExitIdName);
    }
}

// A name left-justified in its column, or in 48 characters when it is
// longer; "-" when empty.
void AppendNameColumn(LineWriter* line, const char* name, std::size_t width) {
    std::string_view text = name[0] != '\0' ? std::string_view(name) : std::string_view("-");
    line->AppendPadded(text, text.size() > width ? WideColumn : width);
}

// An id of a flow that carries a message, or "-": on a flow of any other
// call type, for an id that the flow does not show (no display of it in
// the trace) and for one of zero bytes (shown "(null)").
void AppendIdentifier(LineWriter* line, const char* identifier, bool shown) {
    line->AppendChar(' ');
    line->AppendPadded(shown && identifier[0] != '(' && identifier[0] != '\0' ? identifier : "-", WideColumn);
}

std::uint32_t ReadUnsigned(const char* text) {
    std::uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + static_cast<std::uint32_t>(*text - '0');
    }
    return value;
}

// Follows the flow's dumps by their titles ("AgentBuffer-", the piece's
// name, " offset"): the head's structures in their order, then the message
// data.
void FollowFlowDump(ChlSummaryRun* run, std::string_view title) {
    const std::string_view name = title.substr(0, title.find_first_of(" :\n"));
    int place = ChlMessageData;
    for (int i = 0; i < static_cast<int>(std::size(HeadStructures)); ++i) {
        if (HeadStructures[i] == name) {
            place = i;
            break;
        }
    }
    run->FlowPlace = place > run->FlowPlace ? place : ChlMessageData;
}

void TakeLabelledLine(ChannelFlowRecord* record, const ChannelLabel& label, const char* value) {
    char* field = reinterpret_cast<char*>(record) + label.Field;
    SetStringUntilBlankChl(value, field, label.Length, label.Blanks, label.Keep);
}

// The reading of the reformatted trace into the report; it ends early when
// a write to the report fails. -1 after message 1001 when a read of the
// work file failed.
int WriteChannelReport(ChlSummaryRun* run, std::FILE* work, const char* workPath) {
    char line[TraceLineSize];
    LineRead read = LineRead::End;
    while (std::ferror(run->Report) == 0 && (read = ReadTraceLine(line, work, workPath)) == LineRead::Line) {
        TakeChannelLine(run, line);
    }
    if (read == LineRead::Error) {
        return -1;
    }
    // The last flow of a trace is written as the next record would have
    // written it.
    PutChannelFlowLine(run);
    return 0;
}

// Closes what a run leaves open and removes its work directory, however it
// ends.
struct ChlRunCleanup {
    WorkDirectory Work{};
    std::FILE* WorkStream = nullptr;
    std::FILE* Report = nullptr;
    // Removed after the streams are closed, unless completed.
    PendingReport Pending;
    ~ChlRunCleanup() {
        if (WorkStream != nullptr) {
            std::fclose(WorkStream);
        }
        if (Report != nullptr) {
            std::fclose(Report);
        }
        RemoveWorkDirectory(&Work, {WorkFileName});
    }
};

int RunChlSummary(int argc, char** argv) {
    const char* programPath = argv[0];
    const char* inputName = argv[1];
    char outputName[SummaryPathSize];
    if (SetOutputName(outputName, sizeof outputName, argc, argv) != 0) {
        ReportOutputNameTooLong(argc, argv);
        return -1;
    }
    if (RefuseOutputThatIs(outputName, inputName) != 0) {
        return -1;
    }
    ChlRunCleanup cleanup;
    if (MakeWorkDirectory(&cleanup.Work, &cleanup.Pending, outputName) != 0) {
        return -1;
    }
    char workPath[SummaryPathSize];
    WorkFilePath(workPath, sizeof workPath, cleanup.Work, WorkFileName);
    if (RefuseOutputThatIs(outputName, workPath) != 0) {
        return -1;
    }
    // A trace the reformat utility stopped early on is listed up to there.
    int reformatted = ReformatInputTraceFile(programPath, inputName, cleanup.Work.Descriptor, WorkFileName);
    if (reformatted < 0) {
        return -1;
    }
    cleanup.WorkStream = OpenWorkFile(cleanup.Work, WorkFileName);
    if (cleanup.WorkStream == nullptr) {
        return -1;
    }
    cleanup.Report = CreateReport(&cleanup.Pending);
    if (cleanup.Report == nullptr) {
        return -1;
    }
    WriteReportHead(cleanup.Report, SummaryChlTitle, inputName);
    ChlSummaryRun run{};
    run.Report = cleanup.Report;
    run.FlowPlace = ChlBeforeDumps;
    ResetChannelFlowRecord(&run.Record);
    const int written = WriteChannelReport(&run, cleanup.WorkStream, workPath);
    std::FILE* report = cleanup.Report;
    cleanup.Report = nullptr;
    if (CloseOutput(report, outputName) != 0 || written != 0) {
        return -1;
    }
    std::fclose(cleanup.WorkStream);
    cleanup.WorkStream = nullptr;
    cleanup.Pending.Completed = true;
    RemoveWorkFile(cleanup.Work, WorkFileName);
    RemoveWorkDirectory(&cleanup.Work, {WorkFileName});
    ShowRunEnd(outputName);
    return reformatted == ReformatStoppedEarly ? 1 : 0;
}

}  // namespace

void SetStringUntilBlankChl(const char* source, char* destination, std::size_t n, int m, int keep) {
    std::size_t out = 0;
    int blanks = 0;
    for (std::size_t i = 0; i < n; ++i) {
        char c = source[i];
        if (c == '\0' || c == '\n' || c == '\t') {
            break;
        }
        if (c == ' ') {
            if (++blanks == m) {
                break;
            }
            if (keep != 1) {
                continue;
            }
        }
        destination[out++] = c;
    }
    destination[out] = '\0';
}

void ResetChannelFlowRecord(ChannelFlowRecord* record) {
    std::memset(record, 0, sizeof *record);
    for (char* field : {record->Segmentation, record->CompCode, record->Reason, record->ObjectName}) {
        field[0] = '-';
    }
}

void PutChannelFlowLine(ChlSummaryRun* run) {
    ChannelFlowRecord* record = &run->Record;
    if (!run->FlowPending || record->TimeText[0] == '\0' || std::strcmp(record->ExitReasonName, "INIT") == 0 ||
        std::strcmp(record->ExitReasonName, "TERM") == 0) {
        return;
    }
    run->FlowPending = false;
    if (run->FlowCount == 0) {
        std::fprintf(run->Report, "%s\n", FlowColumnHeader);
    }
    ++run->FlowCount;
    SettleCallType(record);

    char text[FlowLineSize];
    LineWriter line(text, sizeof text);
    line.Format("%8u %s  %-23s%-10s%10s%3s%5s", run->FlowCount, record->TimeText, record->CallType,
                record->Segmentation, record->DataLength, record->CompCode, record->Reason);
    if (std::strcmp(record->Segmentation, "middle") != 0 && std::strcmp(record->Segmentation, "last") != 0) {
        bool identifiers = ShowsIdentifiers(record->CallType);
        line.Append("   ");
        AppendNameColumn(&line, record->ObjectName, QueueColumn);
        line.AppendChar(' ');
        AppendNameColumn(&line, record->QMgrName, QMgrColumn);
        AppendIdentifier(&line, record->MsgId, identifiers);
        AppendIdentifier(&line, record->CorrelId, identifiers);
    }
    StringTrimTrailing(text);
    line = LineWriter(text + std::strlen(text), sizeof text - std::strlen(text));
    std::uint32_t reason = ReadUnsigned(record->Reason);
    if (reason != 0) {
        line.Format("  (%u = %s)", reason, SearchConstantInt(static_cast<std::int32_t>(reason), Constant_Zkrc));
    }
    line.AppendChar('\n');
    std::fputs(text, run->Report);
}

void TakeChannelLine(ChlSummaryRun* run, const char* line) {
    ChannelFlowRecord* record = &run->Record;
    if (StartsWith(line, SeqLabel)) {
        ResetChannelFlowRecord(record);
        run->FlowPending = true;
        run->FlowPlace = ChlBeforeDumps;
        return;
    }
    if (StartsWith(line, FlowDumpPrefix)) {
        FollowFlowDump(run, line + FlowDumpPrefix.size());
    }
    switch (line[0]) {
    case '-':
        PutChannelFlowLine(run);
        run->FlowPlace = ChlBeforeDumps;
        return;
    case '[':
        SetStringUntilBlankChl(line, record->TimeText, sizeof record->TimeText - 1, 2, KeepBlanks);
        return;
    case '<':
        SetStringUntilBlankChl(line + 1, record->ExitReasonName, sizeof record->ExitReasonName - 1, 1, KeepBlanks);
        return;
    case '(':
        SetStringUntilBlankChl(line + 1, record->ExitIdName, sizeof record->ExitIdName - 1, 1, KeepBlanks);
        return;
    default:
        break;
    }
    for (const ChannelLabel& label : ChannelLabels) {
        if (run->FlowPlace != ChlMessageData && StartsWith(line, label.Label)) {
            TakeLabelledLine(record, label, line + label.Label.size());
            return;
        }
    }
    if (line[0] == '|' && !StartsWith(line, ParsedPrefix)) {
        PutTraceLine(run->Report, line);
    }
}

int ReformatInputTraceFile(const char* programPath, const char* traceName, int workDirectory,
                           const char* workFileName) {
    std::FILE* trace = SysOpenStreamRead(traceName);
    if (trace == nullptr) {
        PutMessage(nullptr, 1001, -1, traceName, "open");
        return -1;
    }
    TraceProfile profile;
    const int read = ReadTraceProfile(trace, traceName, false, &profile);
    std::fclose(trace);
    // A summary-only trace holds no flows to list: refused.
    if (read != 0 || !AcceptTraceProfile(profile, TraceWriter::ChannelExit, false, traceName)) {
        return -1;
    }
    return CallReformatUtility(programPath, profile.AddressingMode, traceName, workDirectory, workFileName);
}

int ChlSummaryMain(int argc, char** argv) {
    ShowBanner(SummaryChlTitle);
    if (argc < 2) {
        ShowHelp(argc > 0 ? argv[0] : "");
        return -1;
    }
    return RunChlSummary(argc, argv);
}
