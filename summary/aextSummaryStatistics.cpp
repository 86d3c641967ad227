// The statistics of the API trace summary: counting each call per verb,
// per queue and verb and by message length, and writing the per-verb table
// and the per-queue tables at the end of the report.
#include "aextSummaryStatistics.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextPutTraceData.h"
#include "zkExit.h"

namespace {

// A row of the per-verb table: its name, the block of a queue's statistics
// that the verb also counts in (-1: none), the length block of the message
// verbs (-1: none), whether their length is the data length (gets) or the
// buffer length (puts), and the function code of an XA call (0 for the
// queue manager's verbs), by which its result is classed.
struct VerbRowEntry {
    std::string_view Name;
    int QueueVerb;
    int MessageVerb;
    bool LengthFromData;
    std::int32_t XaFunction;
};

constexpr VerbRowEntry VerbRows[SumTotal] = {
    {"ZKCONN", -1, -1, false, 0},
    {"ZKCONNX", -1, -1, false, 0},
    {"ZKDISC", -1, -1, false, 0},
    {"ZKOPEN", 0, -1, false, 0},
    {"ZKCLOSE", 1, -1, false, 0},
    {"ZKPUT1", 2, 0, false, 0},
    {"ZKPUT", 3, 1, false, 0},
    {"ZKGET", 4, 2, true, 0},
    {"ZKINQ", 5, -1, false, 0},
    {"ZKSET", 6, -1, false, 0},
    {"ZKBEGIN", -1, -1, false, 0},
    {"ZKCMIT", -1, -1, false, 0},
    {"ZKBACK", -1, -1, false, 0},
    {"ZKSTAT", -1, -1, false, 0},
    {"ZKSUB", 7, -1, false, 0},
    {"ZKSUBRQ", -1, -1, false, 0},
    {"ZKCTL", -1, -1, false, 0},
    {"ZKCB", 8, -1, false, 0},
    {"ZKCB_FU", 9, 3, true, 0},
    {"xa_close", -1, -1, false, ZKXF_XACLOSE},
    {"xa_commit", -1, -1, false, ZKXF_XACOMMIT},
    {"xa_complete", -1, -1, false, ZKXF_XACOMPLETE},
    {"xa_end", -1, -1, false, ZKXF_XAEND},
    {"xa_forget", -1, -1, false, ZKXF_XAFORGET},
    {"xa_open", -1, -1, false, ZKXF_XAOPEN},
    {"xa_prepare", -1, -1, false, ZKXF_XAPREPARE},
    {"xa_recover", -1, -1, false, ZKXF_XARECOVER},
    {"xa_rollback", -1, -1, false, ZKXF_XAROLLBACK},
    {"xa_start", -1, -1, false, ZKXF_XASTART},
    {"ax_reg", -1, -1, false, ZKXF_AXREG},
    {"ax_unreg", -1, -1, false, ZKXF_AXUNREG},
};

// The per-queue tables, in their order: the verb's row of VerbRows.
constexpr int QueueTableRows[QueueVerbCount] = {SumOpen, SumClose, SumPut1, SumPut, SumGet,
                                                SumInq,  SumSet,   SumSub,  SumCb,  SumCbFu};

// Reasons that count as info whatever the completion code.
constexpr std::string_view InfoReasons[] = {"2033", "2059", "2161", "2471", "2437"};

// The per-verb rows shown only when one of them counted a call.
constexpr int OptionalRowGroups[][2] = {{SumStat, SumCbFu}, {SumXaClose, SumAxUnreg}};

constexpr std::size_t LineSize = 512;

constexpr const char* QueueTableTimeTitle =
    "|                                                                                                "
    "-------- Process time (second) -------";
constexpr const char* QueueTableTitle =
    "|  Queue                                             Success     Info  Warning     Fail    Total      Average"
    "      Minimum      Maximum";
constexpr const char* QueueTableSeparator =
    "|  ------------------------------------------------ -------- -------- -------- -------- --------"
    " ------------ ------------ ------------";
constexpr const char* LengthTimeTitle = " --- Message length (byte) ---";
constexpr const char* LengthTitle = "   Average   Minimum   Maximum";
constexpr const char* LengthSeparator = " --------- --------- ---------";

constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t MicrosecondsPerSecond = 1000000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number from the start of a text: an optional sign and digits,
// ending at any other character; no digits read as 0. False when the
// number does not fit a signed 64-bit value.
bool ReadDecimal(std::string_view text, std::int64_t* value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Negative numbers are gathered below zero, which reaches one further.
    std::int64_t number = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        if (negative ? number < (Int64Min + digit) / 10 : number > (Int64Max - digit) / 10) {
            return false;
        }
        number = number * 10 + (negative ? -digit : digit);
    }
    *value = number;
    return true;
}

// A whole text that is a signed 32-bit number.
bool ReadInt32(std::string_view text, std::int32_t* value) {
    std::string_view digits = text.substr(!text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0);
    std::int64_t number = 0;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos ||
        !ReadDecimal(text, &number) || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    *value = static_cast<std::int32_t>(number);
    return true;
}

// total + value, when it fits a signed 64-bit value.
bool SumFits(std::int64_t total, std::int64_t value) {
    return value >= 0 ? total <= Int64Max - value : total >= Int64Min - value;
}

int FindVerbRow(const char* apiName) {
    for (int row = 0; row < SumTotal; ++row) {
        if (VerbRows[row].Name == apiName) {
            return row;
        }
    }
    return -1;
}

// The class of a call: an XA call by the value it returned, as the exit
// classes it; any other call by its completion code and reason, the info
// reasons before the warning code.
ResultClass ClassOfCall(const VerbRowEntry& verb, const SummaryCallRecord& record) {
    std::int32_t value = 0;
    if (verb.XaFunction != 0 && ReadInt32(record.Reason, &value)) {
        return ClassifyXaResult(verb.XaFunction, value);
    }
    if (record.CompCode[0] == '0') {
        return ResultClass::Success;
    }
    for (std::string_view reason : InfoReasons) {
        if (reason == record.Reason) {
            return ResultClass::Info;
        }
    }
    return record.CompCode[0] == '1' ? ResultClass::Warning : ResultClass::Fail;
}

// Counts a length when it and the block's total fit.
void AddLength(LengthStatBlock* block, std::int64_t length) {
    if (!SumFits(block->Total, length)) {
        return;
    }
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
    case ResultClass::Success:
        ++block->Success;
        break;
    case ResultClass::Info:
        ++block->Info;
        break;
    case ResultClass::Warning:
        ++block->Warning;
        break;
    case ResultClass::Fail:
        ++block->Fail;
        break;
    }
    ++block->Total;
}

// The process time in microseconds: the seconds before the first '.' or
// ',' and the microseconds after it. A sign before either part makes the
// whole time negative: the exit writes "-0.000500", and wrote
// "0.-000500" before (a sign in both parts, "-1.-500000", counts once).
// False when there is no separator or the time does not fit a signed
// 64-bit count of microseconds.
bool ReadProcessTime(const char* text, std::int64_t* time) {
    std::string_view value(text);
    std::size_t separator = value.find_first_of(".,");
    std::int64_t seconds = 0;
    std::int64_t microseconds = 0;
    if (separator == std::string_view::npos || !ReadDecimal(value.substr(0, separator), &seconds) ||
        !ReadDecimal(value.substr(separator + 1), &microseconds) || seconds > Int64Max / MicrosecondsPerSecond ||
        seconds < Int64Min / MicrosecondsPerSecond) {
        return false;
    }
    const bool negative = value[0] == '-' || value.substr(separator + 1, 1) == "-";
    // Both parts gathered below zero, which reaches one further.
    const std::int64_t secondsPart = seconds > 0 ? -seconds : seconds;
    const std::int64_t fraction = microseconds > 0 ? -microseconds : microseconds;
    if (!SumFits(secondsPart * MicrosecondsPerSecond, fraction)) {
        return false;
    }
    const std::int64_t below = secondsPart * MicrosecondsPerSecond + fraction;
    if (!negative && below == Int64Min) {
        return false;
    }
    *time = negative ? below : -below;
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
// and maximum over the queues with calls. Times whose sum would not fit are
// left out.
void AddToAllRow(ResultCountBlock* all, const ResultCountBlock& block) {
    all->Success += block.Success;
    all->Info += block.Info;
    all->Warning += block.Warning;
    all->Fail += block.Fail;
    all->Total += block.Total;
    if (block.TimedCalls > 0 && SumFits(all->TotalTime, block.TotalTime)) {
        all->MinimumTime = all->TimedCalls == 0 ? block.MinimumTime : std::min(all->MinimumTime, block.MinimumTime);
        all->MaximumTime = all->TimedCalls == 0 ? block.MaximumTime : std::max(all->MaximumTime, block.MaximumTime);
        all->TotalTime += block.TotalTime;
        all->TimedCalls += block.TimedCalls;
    }
}

void AddToAllLengths(LengthStatBlock* all, const LengthStatBlock& block) {
    if (block.Count > 0 && SumFits(all->Total, block.Total)) {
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
    // The name as the entry holds it: cut to its size less one.
    std::string_view name(record.ObjectName, strnlen(record.ObjectName, sizeof record.ObjectName));
    name = name.substr(0, sizeof QueueSummaryEntry::QueueName - 1);
    QueueSummaryTable& queues = statistics->Queues;
    auto place = queues.lower_bound(name);
    if (place == queues.end() || place->first != name) {
        QueueSummaryEntry entry{};
        CopyText(entry.QueueName, sizeof entry.QueueName, record.ObjectName);
        place = queues.emplace_hint(place, std::string(name), entry);
    }
    return &place->second;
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

    std::int64_t length = 0;
    if (queue != nullptr && verb.MessageVerb >= 0 && (record->CompCode[0] == '0' || record->CompCode[0] == '1') &&
        ReadDecimal(verb.LengthFromData ? record->DataLength : record->BufferLength, &length)) {
        AddLength(&queue->MessageLengths[verb.MessageVerb], length);
    }

    std::int64_t time = 0;
    ResultCountBlock* verbBlock = &statistics->CallSummary[row];
    if (ReadProcessTime(record->ProcessTime, &time) && SumFits(verbBlock->TotalTime, time) &&
        (queueBlock == nullptr || SumFits(queueBlock->TotalTime, time))) {
        ResultClass resultClass = ClassOfCall(verb, *record);
        AddTime(verbBlock, time);
        AddClass(verbBlock, resultClass);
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
    line.AppendChar(' ');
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
    for (const auto& [name, queue] : statistics.Queues) {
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
    std::fputs(CallSummaryRule, report);
    for (const char* head : ApiTableHeadLines) {
        std::fputs(head, report);
    }
    std::fputs(ApiTableSeparator, report);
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
    std::fputs(ApiTableSeparator, report);
    UtilPutOneSummaryRecord(report, "Total", statistics.CallSummary[SumTotal]);
    std::fputs(CallSummaryRule, report);
    std::fputs("\n", report);
    for (int queueVerb = 0; queueVerb < QueueVerbCount; ++queueVerb) {
        UtilPutSummaryRecordForEachQueue(report, statistics, queueVerb);
    }
}
