// Call summaries: the table of results per verb (API exit) or per flow kind
// (channel exit), written when a trace file is closed, after a new file's
// profile and, when intervals are configured, every so many calls or
// seconds, each time followed by the split summary of the interval.
//
// The trace file layer calls PutSummaryRecord while it closes a file and
// right after it opened the next one, so the summary writes only through
// WriteTraceData: a write that could start a file switch must never run
// from inside a switch. For the head of the next file the layer has the
// summary built in memory first (BuildSummaryRecord), as its length
// decides which file it may go into.
//
// Other programs read these tables by column: every literal and width
// here is part of the trace format.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextPutTraceData.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"

namespace {

constexpr std::size_t LineSize = 256;
constexpr std::int64_t MicrosecondsPerSecond = 1000000;
constexpr std::int32_t FirstLevel7ApiLevel = 700;

constexpr const char* ChannelHeadLines[] = {
    "|                                                               ---- Data length (byte) -----\n",
    "|  API              Success     Info  Warning     Fail    Total   Average   Minimum   Maximum\n",
};
constexpr const char* ChannelSeparator =
    "|  --------------- -------- -------- -------- -------- -------- --------- --------- ---------\n";

struct ApiRow {
    const char* Label;
    int Row;
};

constexpr ApiRow ApiBaseRows[] = {
    {"ZKCONN", RowConn},  {"ZKCONNX", RowConnx}, {"ZKDISC", RowDisc},   {"ZKOPEN", RowOpen},
    {"ZKCLOSE", RowClose}, {"ZKPUT1", RowPut1},   {"ZKPUT", RowPut},     {"ZKGET", RowGet},
    {"ZKINQ", RowInq},    {"ZKSET", RowSet},     {"ZKBEGIN", RowBegin}, {"ZKCMIT", RowCmit},
    {"ZKBACK", RowBack},
};

constexpr ApiRow ApiLevel7Rows[] = {
    {"ZKSTAT", RowStat}, {"ZKSUB", RowSub}, {"ZKSUBRQ", RowSubrq},
    {"ZKCTL", RowCtl},   {"ZKCB", RowCb},   {"ZKCB_FU", RowCallback},
};

constexpr ApiRow ApiXaRows[] = {
    {"xa_close", RowXaClose},     {"xa_commit", RowXaCommit},     {"xa_complete", RowXaComplete},
    {"xa_end", RowXaEnd},         {"xa_forget", RowXaForget},     {"xa_open", RowXaOpen},
    {"xa_prepare", RowXaPrepare}, {"xa_recover", RowXaRecover},   {"xa_rollback", RowXaRollback},
    {"xa_start", RowXaStart},     {"ax_reg", RowAxReg},           {"ax_unreg", RowAxUnreg},
};

// A channel row shows its class counts (replies) or only its total count
// (requests, transmissions, messages and the rest).
enum class ChannelRowKind { WithClasses, TotalOnly };

struct ChannelRow {
    const char* Label;
    int Row;
    ChannelRowKind Kind;
};

constexpr ChannelRowKind Request = ChannelRowKind::TotalOnly;
constexpr ChannelRowKind Reply = ChannelRowKind::WithClasses;

constexpr ChannelRow ChannelBaseRows[] = {
    {"ZKCONN  request", RowConn, Request},   {"ZKCONN  reply", RowChlReplyConn, Reply},
    {"ZKDISC  request", RowDisc, Request},   {"ZKDISC  reply", RowChlReplyDisc, Reply},
    {"ZKOPEN  request", RowOpen, Request},   {"ZKOPEN  reply", RowChlReplyOpen, Reply},
    {"ZKCLOSE request", RowClose, Request},  {"ZKCLOSE reply", RowChlReplyClose, Reply},
    {"ZKPUT   request", RowPut, Request},    {"ZKPUT   reply", RowChlReplyPut, Reply},
    {"ZKPUT1  request", RowPut1, Request},   {"ZKPUT1  reply", RowChlReplyPut1, Reply},
    {"ZKGET   request", RowGet, Request},    {"ZKGET   reply", RowChlReplyGet, Reply},
    {"ZKINQ   request", RowInq, Request},    {"ZKINQ   reply", RowChlReplyInq, Reply},
    {"ZKSET   request", RowSet, Request},    {"ZKSET   reply", RowChlReplySet, Reply},
    {"ZKCMIT  request", RowCmit, Request},   {"ZKCMIT  reply", RowChlReplyCmit, Reply},
    {"ZKBACK  request", RowBack, Request},   {"ZKBACK  reply", RowChlReplyBack, Reply},
};

constexpr ChannelRow ChannelLevel7Rows[] = {
    {"ZKSTAT  request", RowStat, Request},      {"ZKSTAT  reply", RowChlReplyStat, Reply},
    {"ZKSUB   request", RowSub, Request},       {"ZKSUB   reply", RowChlReplySub, Reply},
    {"ZKSUBRQ request", RowSubrq, Request},     {"ZKSUBRQ reply", RowChlReplySubrq, Reply},
    {"ZKCTL   request", RowCtl, Request},       {"ZKCTL   reply", RowChlReplyCtl, Reply},
    {"ZKCB    request", RowCb, Request},        {"ZKCB    reply", RowChlReplyCb, Reply},
    {"ZKCB_FU request", RowCallback, Request},  {"ZKCB_FU reply", RowChlReplyCallback, Reply},
};

constexpr ChannelRow ChannelTailRows[] = {
    {"XA      request", RowChlXaRequest, Request}, {"XA      reply", RowChlXaReply, Reply},
    {"XMIT    send", RowChlXmitSend, Request},     {"XMIT    receive", RowChlXmitReceive, Request},
    {"MSG", RowChlMsg, Request},                   {"others", RowChlOthers, Request},
};

// Which block of each row a table shows: the cumulative one (never reset)
// or the interval one (reset as it is written).
using Period = ResultCountBlock SummaryCounterPair::*;

struct TableChoice {
    Period Blocks;
    std::uint8_t Reset;
};

ResultCountBlock* BlockOf(CommonArea* area, int row, TableChoice table) {
    return &(area->SummaryCounters[row].*(table.Blocks));
}

// A table's lines at most: its two head lines, the separator, the rows,
// the separator and the Total row.
constexpr std::size_t ApiTableRows = std::size(ApiBaseRows) + std::size(ApiLevel7Rows) + std::size(ApiXaRows);
constexpr std::size_t ChannelTableRows =
    std::size(ChannelBaseRows) + std::size(ChannelLevel7Rows) + std::size(ChannelTailRows);
constexpr std::size_t MostTableLines = 2 + 1 + std::max(ApiTableRows, ChannelTableRows) + 1 + 1;
// A summary's lines at most: "-", the rule, the title, the table, the rule
// and "|"; then the split summary's rule, title, start, end and duration,
// its table, the rule and three "|". Each line is shorter than LineSize.
constexpr std::size_t MostSummaryLines = 3 + MostTableLines + 2 + 5 + MostTableLines + 4;

// Where a summary's lines go: into the trace file, or into a text in
// memory of the capacity given.
class SummaryOut {
public:
    explicit SummaryOut(CommonArea* area) : area_(area) {}
    SummaryOut(char* text, std::size_t capacity) : text_(text), capacity_(capacity) {}

    void Put(const char* line) {
        if (text_ == nullptr) {
            WriteTraceData(area_, line);
            return;
        }
        const std::size_t length = std::strlen(line);
        if (used_ + length < capacity_) {
            std::memcpy(text_ + used_, line, length + 1);
            used_ += length;
        }
    }
    std::size_t Used() const { return used_; }

private:
    CommonArea* area_ = nullptr;
    char* text_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

// Ends a line built in a writer made one byte short of its buffer, so the
// line feed always fits.
void EndLine(char* buffer, const LineWriter& line) {
    std::size_t length = line.Length();
    buffer[length] = '\n';
    buffer[length + 1] = '\0';
}

void ResetIfAsked(ResultCountBlock* block, std::uint8_t reset) {
    if (reset == 1) {
        *block = ResultCountBlock{};
    }
}

// Takes a class count out of the Total row's; never below zero.
void SubtractCount(std::uint32_t* total, std::uint32_t count) {
    *total = *total > count ? *total - count : 0;
}

void AppendProcessTime(LineWriter* line, std::int64_t elapsed) {
    char text[ProcessTimeTextSize];
    ReformatProcessTime(text, sizeof text, elapsed);
    line->AppendText(text);
}

void PutApiRow(SummaryOut& out, const char* label, ResultCountBlock* block, std::uint8_t reset) {
    char text[LineSize];
    LineWriter line(text, sizeof text - 1);
    line.Format("|  %-11s %8u %8u %8u %8u %8u ", label != nullptr ? label : "", block->Success, block->Info,
                block->Warning, block->Fail, block->Total);
    if (block->TimedCalls > 0) {
        AppendProcessTime(&line, block->TotalTime / block->TimedCalls);
        line.AppendChar(' ');
        AppendProcessTime(&line, block->MinimumTime);
        line.AppendChar(' ');
        AppendProcessTime(&line, block->MaximumTime);
    }
    EndLine(text, line);
    out.Put(text);
    ResetIfAsked(block, reset);
}

void PutChannelRow(SummaryOut& out, const char* label, ResultCountBlock* block, std::uint8_t reset) {
    char text[LineSize];
    LineWriter line(text, sizeof text - 1);
    line.Format("|  %-16s%8u %8u %8u %8u %8u", label != nullptr ? label : "", block->Success, block->Info,
                block->Warning, block->Fail, block->Total);
    if (block->LengthCount > 0) {
        line.Format("%10" PRId64 "%10" PRId64 "%10" PRId64, block->TotalLength / block->LengthCount,
                    block->MinimumLength, block->MaximumLength);
    }
    EndLine(text, line);
    out.Put(text);
    ResetIfAsked(block, reset);
}

void PutChannelRowNorc(SummaryOut& out, const char* label, ResultCountBlock* block, std::uint8_t reset,
                       ResultCountBlock* totalBlock) {
    char text[LineSize];
    LineWriter line(text, sizeof text - 1);
    line.Format("|  %-16s                                    %8u", label != nullptr ? label : "", block->Total);
    if (block->LengthCount > 0) {
        line.Format("%10" PRId64 "%10" PRId64 "%10" PRId64, block->TotalLength / block->LengthCount,
                    block->MinimumLength, block->MaximumLength);
        // The Total row shows the classes of the rows that show them.
        if (totalBlock != nullptr && totalBlock != block) {
            SubtractCount(&totalBlock->Success, block->Success);
            SubtractCount(&totalBlock->Info, block->Info);
            SubtractCount(&totalBlock->Warning, block->Warning);
            SubtractCount(&totalBlock->Fail, block->Fail);
        }
        block->Success = 0;
        block->Info = 0;
        block->Warning = 0;
        block->Fail = 0;
    }
    EndLine(text, line);
    out.Put(text);
    ResetIfAsked(block, reset);
}

void WriteApiTable(CommonArea* area, SummaryOut& out, TableChoice table) {
    for (const char* head : ApiTableHeadLines) {
        out.Put(head);
    }
    out.Put(ApiTableSeparator);
    for (const ApiRow& row : ApiBaseRows) {
        PutApiRow(out, row.Label, BlockOf(area, row.Row, table), table.Reset);
    }
    if (area->ZkApiLevel >= FirstLevel7ApiLevel) {
        for (const ApiRow& row : ApiLevel7Rows) {
            PutApiRow(out, row.Label, BlockOf(area, row.Row, table), table.Reset);
        }
        if (area->ParmValue.ShowXaCalls) {
            for (const ApiRow& row : ApiXaRows) {
                PutApiRow(out, row.Label, BlockOf(area, row.Row, table), table.Reset);
            }
        }
    }
    out.Put(ApiTableSeparator);
    PutApiRow(out, "Total", BlockOf(area, RowTotal, table), table.Reset);
}

void WriteChannelRow(CommonArea* area, SummaryOut& out, const ChannelRow& row, TableChoice table) {
    ResultCountBlock* block = BlockOf(area, row.Row, table);
    if (row.Kind == ChannelRowKind::WithClasses) {
        PutChannelRow(out, row.Label, block, table.Reset);
    } else {
        PutChannelRowNorc(out, row.Label, block, table.Reset, BlockOf(area, RowTotal, table));
    }
}

void WriteChannelTable(CommonArea* area, SummaryOut& out, TableChoice table) {
    for (const char* head : ChannelHeadLines) {
        out.Put(head);
    }
    out.Put(ChannelSeparator);
    for (const ChannelRow& row : ChannelBaseRows) {
        WriteChannelRow(area, out, row, table);
    }
    if (area->ZkApiLevel >= FirstLevel7ApiLevel) {
        for (const ChannelRow& row : ChannelLevel7Rows) {
            WriteChannelRow(area, out, row, table);
        }
    }
    for (const ChannelRow& row : ChannelTailRows) {
        WriteChannelRow(area, out, row, table);
    }
    out.Put(ChannelSeparator);
    PutChannelRow(out, "Total", BlockOf(area, RowTotal, table), table.Reset);
}

void WriteTable(CommonArea* area, SummaryOut& out, TableChoice table) {
    if (area->ExitKind == ExitKindApi) {
        WriteApiTable(area, out, table);
    } else {
        WriteChannelTable(area, out, table);
    }
}

#if !defined(JW_WINDOWS)
// Microseconds from the start of the interval to now. A clock set back
// during the interval would make it negative; it then shows as zero.
std::int64_t IntervalDuration(const TimeValue& start, const TimeValue& now) {
    std::int64_t duration =
        (static_cast<std::int64_t>(now.Seconds) - static_cast<std::int64_t>(start.Seconds)) * MicrosecondsPerSecond +
        (static_cast<std::int64_t>(now.Microseconds) - static_cast<std::int64_t>(start.Microseconds));
    return duration < 0 ? 0 : duration;
}

void WriteDurationLine(SummaryOut& out, std::int64_t duration) {
    constexpr std::int64_t MicrosecondsPerMinute = 60 * MicrosecondsPerSecond;
    constexpr std::int64_t MicrosecondsPerHour = 60 * MicrosecondsPerMinute;
    char text[LineSize];
    std::snprintf(text, sizeof text, "|  duration         [%02" PRId64 ":%02" PRId64 ":%02" PRId64 ".%06" PRId64 "]\n",
                  duration / MicrosecondsPerHour, duration % MicrosecondsPerHour / MicrosecondsPerMinute,
                  duration % MicrosecondsPerMinute / MicrosecondsPerSecond, duration % MicrosecondsPerSecond);
    out.Put(text);
}
#endif

// The split summary: the interval's table, reset as it is written; the
// next interval starts now.
void WriteSplitSummary(CommonArea* area, SummaryOut& out, const TimeValue& now, const char* nowText) {
    char text[LineSize];
    area->SplitSummaryCount += 1;
    out.Put(CallSummaryRule);
    std::snprintf(text, sizeof text, "|Split summary (%u)\n", area->SplitSummaryCount);
    out.Put(text);
    LineWriter start(text, sizeof text - 1);
    start.Append("|  start ");
    start.AppendText(area->SplitStartTimeText);
    EndLine(text, start);
    out.Put(text);
    LineWriter end(text, sizeof text - 1);
    end.Append("|  end   ");
    end.AppendText(nowText);
    EndLine(text, end);
    out.Put(text);
#if defined(JW_WINDOWS)
    // Hours, minutes, seconds and milliseconds by the system's tick count:
    // an interval may cross days, months and changes of the clock.
    char duration[LineSize];
    FormatWindowsDuration(duration, sizeof duration, TickCountSpanMilliseconds(area->SplitStartTime.Tick, now.Tick));
    out.Put(duration);
#else
    WriteDurationLine(out, IntervalDuration(area->SplitStartTime, now));
#endif
    WriteTable(area, out, TableChoice{&SummaryCounterPair::Interval, 1});
    out.Put(CallSummaryRule);
    out.Put("|\n");
    out.Put("|\n");
    out.Put("|\n");
    area->SplitStartTime = now;
    CopyText(area->SplitStartTimeText, sizeof area->SplitStartTimeText, nowText);
}

bool IntervalsConfigured(const ParmValueBlock& parm) {
    return parm.ShowPerformanceIntervalTime > 0 || parm.ShowPerformanceIntervalCount > 0;
}

// The summary of an interval trigger: its record may start the next file,
// but not between the before and the after record of a queue-manager call
// (when it follows an XA call made inside one).
void WriteIntervalSummary(CommonArea* area) {
    area->RotationAllowedFlag = CallRecordOpen(area) ? 0 : 1;
    SetDataToWriteBuffer(area, "");
    area->RotationAllowedFlag = 0;
    PutSummaryRecord(area);
}

// The call summary so far, when a call was counted.
void WriteSummaryRecord(CommonArea* area, SummaryOut& out) {
    if (area == nullptr || area->FatalErrorFlag || area->SummaryCounters[RowTotal].Cumulative.Total == 0) {
        return;
    }
    TimeValue now{};
    char nowText[TimeStampTextSize];
    SetTimeAndShow(&now, nowText);

    char text[LineSize];
    out.Put("-\n");
    out.Put(CallSummaryRule);
    LineWriter title(text, sizeof text - 1);
    title.Append("|Call summary - ");
    title.AppendText(nowText);
    EndLine(text, title);
    out.Put(text);
    WriteTable(area, out, TableChoice{&SummaryCounterPair::Cumulative, 0});
    out.Put(CallSummaryRule);
    out.Put("|\n");

    if (IntervalsConfigured(area->ParmValue)) {
        WriteSplitSummary(area, out, now, nowText);
    }
}

}  // namespace

void PutSummaryRecord(CommonArea* area) {
    SummaryOut out(area);
    WriteSummaryRecord(area, out);
}

std::size_t SummaryRecordCapacity() {
    return MostSummaryLines * LineSize;
}

std::size_t BuildSummaryRecord(CommonArea* area, char* text, std::size_t capacity) {
    if (capacity > 0) {
        text[0] = '\0';
    }
    SummaryOut out(text, capacity);
    WriteSummaryRecord(area, out);
    return out.Used();
}

void ShowPerformanceSummary(CommonArea* area) {
    if (area == nullptr) {
        return;
    }
    const ParmValueBlock& parm = area->ParmValue;
    bool written = false;
    if (parm.ShowPerformanceIntervalCount > 0) {
        area->IntervalCallCount += 1;
        if (area->IntervalCallCount >= static_cast<std::uint32_t>(parm.ShowPerformanceIntervalCount)) {
            WriteIntervalSummary(area);
            area->IntervalCallCount = 0;
            written = true;
        }
    }
    if (parm.ShowPerformanceIntervalTime > 0) {
        std::time_t now = SysGetTime();
        if (area->LastIntervalTime == 0) {
            area->LastIntervalTime = now;
            return;
        }
        // In 64 bits: a long interval must not wrap a 32-bit time.
        std::int64_t due = static_cast<std::int64_t>(area->LastIntervalTime) + parm.ShowPerformanceIntervalTime;
        if (due > static_cast<std::int64_t>(now)) {
            return;
        }
        if (!written) {
            WriteIntervalSummary(area);
        }
        area->LastIntervalTime = now;
    }
}
