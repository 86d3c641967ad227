// The statistics of the API trace summary: every call read is counted per
// verb, per queue and verb and, for the message verbs, by message length;
// at the end of the report they become a per-verb table and one table per
// queue verb.
#ifndef AEXT_SUMMARY_STATISTICS_H
#define AEXT_SUMMARY_STATISTICS_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "aextCommonArea.h"

// The fields of one traced call, all zero-terminated texts (a longer value
// is cut to the size less one). The sequence numbers (of the call and of
// the message in its group), the completion code and the reason hold any
// 32-bit value with its sign, and the lengths any number a line may bring,
// so that none is cut into another number.
struct SummaryCallRecord {
    char Seq[12];
    char ApiName[20];
    char ExitReasonText[20];
    char TimeText[60];
    char ObjectName[99];
    char RealName[99];
    char ProcessTime[99];
    char CompCode[12];
    char Reason[12];
    char ReasonName[99];
    char MsgId[60];
    char CorrelId[60];
    char DataLength[99];
    char BufferLength[99];
    char MsgSeqNumber[12];
    char MsgFlags[200];
    char GroupStatus[200];
};

// Message lengths in bytes; minimum and maximum are set by the first length
// counted.
struct LengthStatBlock {
    std::int64_t Minimum;
    std::int64_t Maximum;
    std::int64_t Total;
    std::int64_t Count;
};

// Rows of the per-verb table, in the order the table shows them.
enum SummaryVerbRow : int {
    SumConn = 0, SumConnx, SumDisc, SumOpen, SumClose, SumPut1, SumPut, SumGet, SumInq, SumSet,
    SumBegin, SumCmit, SumBack, SumStat, SumSub, SumSubrq, SumCtl, SumCb, SumCbFu,
    SumXaClose, SumXaCommit, SumXaComplete, SumXaEnd, SumXaForget, SumXaOpen, SumXaPrepare,
    SumXaRecover, SumXaRollback, SumXaStart, SumAxReg, SumAxUnreg,
    SumTotal,
    SummaryVerbRowCount
};

// The queue verbs, in the order of a queue's blocks and of the per-queue
// tables, and the message verbs, in the order of a queue's length blocks.
constexpr int QueueVerbCount = 10;
constexpr int MessageVerbCount = 4;

struct QueueSummaryEntry {
    char QueueName[56];
    ResultCountBlock VerbCounts[QueueVerbCount];
    LengthStatBlock MessageLengths[MessageVerbCount];
};

// The queue table: the entries by their QueueName, in byte order; finding
// or adding a name takes a time that grows with the logarithm of the number
// of queues, so that a run over very many queues stays fast.
using QueueSummaryTable = std::map<std::string, QueueSummaryEntry, std::less<>>;

// Everything counted in one run. The queue table grows as needed.
struct SummaryStatistics {
    ResultCountBlock CallSummary[SummaryVerbRowCount];
    QueueSummaryTable Queues;
};

// Zeroes the per-verb rows and empties the queue table.
void ClearSummaryStatistics(SummaryStatistics* statistics);

// Counts one call (its texts trimmed by the caller) and zeroes the record.
// A verb outside the table is not counted; a call whose process time has no
// '.' or ',', or does not fit the statistics, is left out of the time
// statistics and the counts; a message length that does not fit is left
// out of the lengths. An XA call is classed by the value it returned (its
// Reason), as the exit classes it.
void AddSummaryData(SummaryStatistics* statistics, SummaryCallRecord* record);

// The queue's entry, inserted in name order when it is new.
QueueSummaryEntry* SearchDataForAQueue(SummaryStatistics* statistics, const SummaryCallRecord& record);

// The per-verb table and the per-queue tables.
void UtilPutSummaryRecord(std::FILE* report, const SummaryStatistics& statistics);
void UtilPutSummaryRecordForEachQueue(std::FILE* report, const SummaryStatistics& statistics, int queueVerb);
void UtilPutOneSummaryRecord(std::FILE* report, std::string_view rowName, const ResultCountBlock& block);

#endif
