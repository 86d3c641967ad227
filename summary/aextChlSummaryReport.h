// jwsumchl: turns a full channel-exit trace into a report of one line per
// channel flow, through the reformat utility, whose output shows the remote
// queue and queue-manager names and the message identifiers of each flow.
// The trace's own notice and summary lines are carried into the report.
#ifndef AEXT_CHL_SUMMARY_REPORT_H
#define AEXT_CHL_SUMMARY_REPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr const char* SummaryChlTitle = "Summary Data Generation Utility (Channel exit)";

// The fields of the current flow, zero-terminated, each of at most the
// number of characters given.
struct ChannelFlowRecord {
    char TimeText[99 + 1];
    char ExitReasonName[99 + 1];
    char ExitIdName[22 + 1];
    char CallType[22 + 1];
    char Segmentation[20 + 1];
    char DataLength[12 + 1];
    char CompCode[10 + 1];
    char Reason[10 + 1];
    char ObjectName[50 + 1];
    char QMgrName[50 + 1];
    char MsgId[60 + 1];
    char CorrelId[60 + 1];
};

// Where the lines of a record stand: before its first dump, at one of the
// structures at the head of its flow (their index in the order of the
// head), or in its message data.
constexpr int ChlBeforeDumps = -1;
constexpr int ChlMessageData = 1000;

// The state of one run's report.
struct ChlSummaryRun {
    std::FILE* Report;
    ChannelFlowRecord Record;
    std::uint32_t FlowCount;  // flow lines written so far
    bool FlowPending;         // a flow began and has not been written yet
    int FlowPlace;            // ChlBeforeDumps, a head structure's index or ChlMessageData
};

// The whole run: 0 when the report was written, 1 when it was written from
// the part of the trace that the reformat utility read before it stopped
// early, -1 (after a message) otherwise.
int ChlSummaryMain(int argc, char** argv);

// Checks the trace's profile and runs the reformat utility on a full trace,
// in the work directory that the descriptor holds, its output the work
// file named there. 0, ReformatStoppedEarly when the utility stopped early
// (its output is partial), or -1 after a message (a summary-only trace is
// refused).
int ReformatInputTraceFile(const char* programPath, const char* traceName, int workDirectory,
                           const char* workFileName);

// The record's values at the start of a flow.
void ResetChannelFlowRecord(ChannelFlowRecord* record);

// Takes one line of the reformatted trace: fills the record, writes the
// flow line at a line beginning '-', or copies a "|" line into the report.
// A flow's fields come from its record's own lines and the displays of the
// structures at the head of its flow, never from its message data.
void TakeChannelLine(ChlSummaryRun* run, const char* line);

// Writes the flow line of the record, when there is a flow to write.
void PutChannelFlowLine(ChlSummaryRun* run);

// Copies at most n characters of source into destination (n + 1 bytes),
// stopping at the end, a line feed or a tab, or at the m-th blank (not
// copied); blanks before it are copied when keep is 1, dropped otherwise.
void SetStringUntilBlankChl(const char* source, char* destination, std::size_t n, int m, int keep);

#endif
