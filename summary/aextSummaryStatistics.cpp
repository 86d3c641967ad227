// The statistics of the API trace summary: counting each call per verb,
// per queue and verb and by message length, and writing the per-verb table
// and the per-queue tables at the end of the report.
#include "aextSummaryStatistics.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"

namespace {

// A row of the per-verb table: its name, the block of a queue's statistics
// that the verb also counts in (-1: none), the length block of the message
// verbs (-1: none) and whether their length is the data length (gets) or
// the buffer length (puts).
struct VerbRowEntry {
    std::string_view Name;
    int QueueVerb;
    int MessageVerb;
    bool LengthFromData;
};

constexpr VerbRowEntry VerbRows[SumTotal] = {
    {"ZKCONN", -1, -1, false},  {"ZKCONNX", -1, -1, false},   {"ZKDISC", -1, -1, false},
    {"ZKOPEN", 0, -1, false},   {"ZKCLOSE", 1, -1, false},    {"ZKPUT1", 2, 0, false},
    {"ZKPUT", 3, 1, false},     {"ZKGET", 4, 2, true},        {"ZKINQ", 5, -1, false},
    {"ZKSET", 6, -1, false},    {"ZKBEGIN", -1, -1, false},   {"ZKCMIT", -1, -1, false},
    {"ZKBACK", -1, -1, false},  {"ZKSTAT", -1, -1, false},    {"ZKSUB", 7, -1, false},
    {"ZKSUBRQ", -1, -1, false}, {"ZKCTL", -1, -1, false},     {"ZKCB", 8, -1, false},
    {"ZKCB_FU", 9, 3, true},    {"xa_close", -1, -1, false},  {"xa_commit", -1, -1, false},
    {"xa_complete", -1, -1, false}, {"xa_end", -1, -1, false}, {"xa_forget", -1, -1, false},
    {"xa_open", -1, -1, false}, {"xa_prepare", -1, -1, false}, {"xa_recover", -1, -1, false},
    {"xa_rollback", -1, -1, false}, {"xa_start", -1, -1, false}, {"ax_reg", -1, -1, false},
    {"ax_unreg", -1, -1, false},
};

// The per-queue tables, in their order: the verb's row of VerbRows.
constexpr int QueueTableRows[QueueVerbCount] = {SumOpen, SumClose, SumPut1, SumPut, SumGet,
                                                SumInq,  SumSet,   SumSub,  SumCb,  SumCbFu};

// Reasons that count as info whatever the completion code.
constexpr std::string_view InfoReasons[] = {"2033", "2059", "2161", "2471", "2437"};

// The per-verb rows shown only when one of them counted a call.
constexpr int OptionalRowGroups[][2] = {{SumStat, SumCbFu}, {SumXaClose, SumAxUnreg}};

constexpr std::size_t LineSize = 512;

constexpr const char* DashLine =
    "|------------------------------------------------------------------------------------------------\n";
constexpr const char* VerbTableTimeTitle =
    "|                                                          -------- Process time (second) -------\n";
constexpr const char* VerbTableTitle =
    "|  API         Success     Info  Warning     Fail    Total     Average      Minimum      Maximum\n";
constexpr const char* VerbTableSeparator =
    "|  ---------- -------- -------- -------- -------- -------- ------------ ------------ ------------\n";
constexpr const char* QueueTableTimeTitle =
    "|                                                                                                "
    "-------- Process time (second) -------";
constexpr const char* QueueTableTitle =
    "|  Queue                                             Success     Info  Warning     Fail    Total     Average"
    "      Minimum      Maximum";
constexpr const char* QueueTableSeparator =
    "|  ------------------------------------------------ -------- -------- -------- -------- --------"
    " ------------ ------------ ------------";
constexpr const char* LengthTimeTitle = " --- Message length (byte) ---";
constexpr const char* LengthTitle = "   Average   Minimum   Maximum";
constexpr const char* LengthSeparator = " --------- --------- ---------";

enum ResultClass { ClassSuccess, ClassInfo, ClassWarning, ClassFail };

// A decimal number from the start of a text: an optional sign and digits,
// ending at any other character; no digits read as 0.
std::int64_t ReadDecimal(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

int FindVerbRow(const char* apiName) {
    for (int row = 0; row < SumTotal; ++row) {
        if (VerbRows[row].Name == apiName) {
            return row;
        }
    }
    return -1;
}

ResultClass ClassOfCall(const SummaryCallRecord& record) {
    if (record.CompCode[0] == '0') {
        return ClassSuccess;
    }
    for (std::string_view reason : InfoReasons) {
        if (reason == record.Reason) {
            return ClassInfo;
        }
    }
    return record.CompCode[0] == '1' ? ClassWarning : ClassFail;
}

void AddLength(LengthStatBlock* block, std::int64_t length) {
    if (block->Count == 0) {
        block->Minimum = length;
        block->Maximum = length;
    } else {
        block->Minimum = std::min(block->Minimum, length);
        block->Maximum = std::max(block->Maximum, length);
    }
    block->Total += length;
    block->Count += 1;
}

void AddTime(ResultCountBlock* block, std::int64_t time) {
    if (block->TimedCalls == 0) {
        block->MinimumTime = time;
        block->MaximumTime = time;
    } else {
        block->MinimumTime = std::min(block->MinimumTime, time);
        block->MaximumTime = std::max(block->MaximumTime, time);
    }
    block->TotalTime += time;
    block->TimedCalls += 1;
}

void AddClass(ResultCountBlock* block, ResultClass resultClass) {
    switch (resultClass) {
    case ClassSuccess:
        ++block->Success;
        break;
    case ClassInfo:
        ++block->Info;
        break;
    case ClassWarning:
        ++block->Warning;
        break;
    case ClassFail:
        ++block->Fail;
        break;
    }
    ++block->Total;
}

// The process time in microseconds: the seconds before the first '.' or
// ',' and the microseconds after it. False when there is no separator.
bool ReadProcessTime(const char* text, std::int64_t* time) {
    std::string_view value(text);
    std::size_t separator = value.find_first_of(".,");
    if (separator == std::string_view::npos) {
        return false;
    }
    *time = ReadDecimal(value.substr(0, separator)) * 1000000 + ReadDecimal(value.substr(separator + 1));
    return true;
}

// ---- writing -------------------------------------------------------------------

void AppendTime(LineWriter* line, std::int64_t microseconds) {
    char text[ProcessTimeTextSize];
    ReformatProcessTime(text, sizeof text, microseconds);
    line->AppendChar(' ');
    line->AppendText(text);
}

void AppendTimes(LineWriter* line, std::int64_t average, std::int64_t minimum, std::int64_t maximum) {
    AppendTime(line, average);
    AppendTime(line, minimum);
    AppendTime(line, maximum);
}

// The five counts: "%8d %8d %8d %8d %8d".
void AppendCounts(LineWriter* line, const ResultCountBlock& block) {
    line->AppendUnsigned(block.Success, 8);
    for (std::uint32_t count : {block.Info, block.Warning, block.Fail, block.Total}) {
        line->AppendChar(' ');
        line->AppendUnsigned(count, 8);
    }
}

void AppendLengths(LineWriter* line, std::int64_t average, std::int64_t minimum, std::int64_t maximum) {
    for (std::int64_t value : {average, minimum, maximum}) {
        line->AppendChar(' ');
        line->AppendSigned(value, 9);
    }
}

void PutLine(std::FILE* report, const LineWriter& line) {
    std::fwrite(line.Text(), 1, line.Length(), report);
}

void PutQueueTableHead(std::FILE* report, std::string_view verbName, bool withLengths) {
    char text[LineSize];
    LineWriter line(text, sizeof text);
    line.Append("\n|  ");
    line.Append(verbName);
    line.Append("\n");
    line.Append(QueueTableTimeTitle);
    line.Append(withLengths ? LengthTimeTitle : "");
    line.Append("\n");
    PutLine(report, line);
    line = LineWriter(text, sizeof text);
    line.Append(QueueTableTitle);
    line.Append(withLengths ? LengthTitle : "");
    line.Append("\n");
    PutLine(report, line);
    line = LineWriter(text, sizeof text);
    line.Append(QueueTableSeparator);
    line.Append(withLengths ? LengthSeparator : "");
    line.Append("\n");
    PutLine(report, line);
}

// One row of a per-queue table.
void PutQueueRow(std::FILE* report, std::string_view name, const ResultCountBlock& block,
                 const LengthStatBlock* lengths) {
    char text[LineSize];
    LineWriter line(text, sizeof text);
    line.Append("|  ");
    line.AppendPadded(name.empty() ? std::string_view("(null)") : name, 48);
    line.AppendChar(' ');
    AppendCounts(&line, block);
    if (block.Total != 0 && block.TimedCalls > 0) {
        AppendTimes(&line, block.TotalTime / block.TimedCalls, block.MinimumTime, block.MaximumTime);
    }
    if (lengths != nullptr && lengths->Count > 0) {
        AppendLengths(&line, lengths->Total / lengths->Count, lengths->Minimum, lengths->Maximum);
    }
    line.AppendChar('\n');
    PutLine(report, line);
}

// Sums a block into the "All" row: counts and time totals added, minimum
// and maximum over the queues with calls.
void AddToAllRow(ResultCountBlock* all, const ResultCountBlock& block) {
    all->Success += block.Success;
    all->Info += block.Info;
    all->Warning += block.Warning;
    all->Fail += block.Fail;
    all->Total += block.Total;
    if (block.TimedCalls > 0) {
        all->MinimumTime = all->TimedCalls == 0 ? block.MinimumTime : std::min(all->MinimumTime, block.MinimumTime);
        all->MaximumTime = all->TimedCalls == 0 ? block.MaximumTime : std::max(all->MaximumTime, block.MaximumTime);
        all->TotalTime += block.TotalTime;
        all->TimedCalls += block.TimedCalls;
    }
}

void AddToAllLengths(LengthStatBlock* all, const LengthStatBlock& block) {
    if (block.Count > 0) {
        all->Minimum = all->Count == 0 ? block.Minimum : std::min(all->Minimum, block.Minimum);
        all->Maximum = all->Count == 0 ? block.Maximum : std::max(all->Maximum, block.Maximum);
        all->Total += block.Total;
        all->Count += block.Count;
    }
}

}  // namespace

void ClearSummaryStatistics(SummaryStatistics* statistics) {
    std::memset(statistics->CallSummary, 0, sizeof statistics->CallSummary);
    statistics->Queues.clear();
}

QueueSummaryEntry* SearchDataForAQueue(SummaryStatistics* statistics, const SummaryCallRecord& record) {
    QueueSummaryEntry sought{};
    CopyText(sought.QueueName, sizeof sought.QueueName, record.ObjectName);
    auto byName = [](const QueueSummaryEntry& a, const QueueSummaryEntry& b) {
        return std::strcmp(a.QueueName, b.QueueName) < 0;
    };
    std::vector<QueueSummaryEntry>& queues = statistics->Queues;
    auto place = std::lower_bound(queues.begin(), queues.end(), sought, byName);
    if (place == queues.end() || std::strcmp(place->QueueName, sought.QueueName) != 0) {
        place = queues.insert(place, sought);
    }
    return &*place;
}

void AddSummaryData(SummaryStatistics* statistics, SummaryCallRecord* record) {
    int row = FindVerbRow(record->ApiName);
    if (row < 0) {
        std::memset(record, 0, sizeof *record);
        return;
    }
    const VerbRowEntry& verb = VerbRows[row];
    QueueSummaryEntry* queue = verb.QueueVerb >= 0 ? SearchDataForAQueue(statistics, *record) : nullptr;
    ResultCountBlock* queueBlock = queue != nullptr ? &queue->VerbCounts[verb.QueueVerb] : nullptr;

    if (queue != nullptr && verb.MessageVerb >= 0 && (record->CompCode[0] == '0' || record->CompCode[0] == '1')) {
        const char* length = verb.LengthFromData ? record->DataLength : record->BufferLength;
        AddLength(&queue->MessageLengths[verb.MessageVerb], ReadDecimal(length));
    }

    std::int64_t time = 0;
    if (ReadProcessTime(record->ProcessTime, &time)) {
        ResultClass resultClass = ClassOfCall(*record);
        AddTime(&statistics->CallSummary[row], time);
        AddClass(&statistics->CallSummary[row], resultClass);
        AddClass(&statistics->CallSummary[SumTotal], resultClass);
        if (queueBlock != nullptr) {
            AddTime(queueBlock, time);
            AddClass(queueBlock, resultClass);
        }
    }
    std::memset(record, 0, sizeof *record);
}

void UtilPutOneSummaryRecord(std::FILE* report, std::string_view rowName, const ResultCountBlock& block) {
    char text[LineSize];
    LineWriter line(text, sizeof text);
    line.Append("|  ");
    line.AppendPadded(rowName, 11);
    AppendCounts(&line, block);
    if (block.TimedCalls > 0) {
        AppendTimes(&line, block.TotalTime / block.TimedCalls, block.MinimumTime, block.MaximumTime);
    }
    line.AppendChar('\n');
    PutLine(report, line);
}

void UtilPutSummaryRecordForEachQueue(std::FILE* report, const SummaryStatistics& statistics, int queueVerb) {
    const VerbRowEntry& verb = VerbRows[QueueTableRows[queueVerb]];
    bool withLengths = verb.MessageVerb >= 0;
    PutQueueTableHead(report, verb.Name, withLengths);
    ResultCountBlock all{};
    LengthStatBlock allLengths{};
    for (const QueueSummaryEntry& queue : statistics.Queues) {
        const ResultCountBlock& block = queue.VerbCounts[queueVerb];
        const LengthStatBlock* lengths = withLengths ? &queue.MessageLengths[verb.MessageVerb] : nullptr;
        PutQueueRow(report, queue.QueueName, block, lengths);
        AddToAllRow(&all, block);
        if (lengths != nullptr) {
            AddToAllLengths(&allLengths, *lengths);
        }
    }
    std::fputs(QueueTableSeparator, report);
    std::fputs(withLengths ? LengthSeparator : "", report);
    std::fputs("\n", report);
    PutQueueRow(report, "All", all, withLengths ? &allLengths : nullptr);
    std::fputs("\n", report);
}

void UtilPutSummaryRecord(std::FILE* report, const SummaryStatistics& statistics) {
    std::fputs("\n", report);
    std::fputs(DashLine, report);
    std::fputs(VerbTableTimeTitle, report);
    std::fputs(VerbTableTitle, report);
    std::fputs(VerbTableSeparator, report);
    for (int row = SumConn; row <= SumBack; ++row) {
        UtilPutOneSummaryRecord(report, VerbRows[row].Name, statistics.CallSummary[row]);
    }
    for (const auto& group : OptionalRowGroups) {
        std::uint64_t calls = 0;
        for (int row = group[0]; row <= group[1]; ++row) {
            calls += statistics.CallSummary[row].Total;
        }
        for (int row = group[0]; calls > 0 && row <= group[1]; ++row) {
            UtilPutOneSummaryRecord(report, VerbRows[row].Name, statistics.CallSummary[row]);
        }
    }
    std::fputs(VerbTableSeparator, report);
    UtilPutOneSummaryRecord(report, "Total", statistics.CallSummary[SumTotal]);
    std::fputs(DashLine, report);
    std::fputs("\n", report);
    for (int queueVerb = 0; queueVerb < QueueVerbCount; ++queueVerb) {
        UtilPutSummaryRecordForEachQueue(report, statistics, queueVerb);
    }
}
