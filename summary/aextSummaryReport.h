// jwsumapi: turns API-exit trace files, one or a list of them, into one
// report: the traces read, one line per call in time order over all traces,
// and the statistics per verb and per queue. A summary-only trace is read by
// column; a full trace is first run through the reformat utility of its
// word width and its output read label by label.
#ifndef AEXT_SUMMARY_REPORT_H
#define AEXT_SUMMARY_REPORT_H

#include <cstdio>
#include <string_view>

#include "aextSummaryCommon.h"
#include "aextSummaryStatistics.h"

constexpr const char* SummaryApiTitle = "Summary Data Generation Utility (API exit)";

// What the lines being read of a reformatted record belong to: a dump
// title begins the part of its structure, which its parsed display below
// it continues.
enum class RecordPart {
    Call,            // the record's lines before its first dump
    MessageDesc,     // the message descriptor ("MD")
    GetOptions,      // the get-message options ("GMO")
    OtherStructure,  // any other structure, such as the put-message records after the descriptor
    MessageData,     // the message data ("Buffer"), its display, to the record's end
};

// The state of one run.
struct SummaryApiRun {
    const char* ProgramPath;
    SummaryStatistics Statistics;
    WorkDirectory Work;
    // The paths of the work files, for messages: the per-call lines before
    // the sort, and the reformat utility's output.
    char BeforeSortPath[SummaryPathSize];
    char ReformatPath[SummaryPathSize];
    std::FILE* WorkStream;                 // writes BeforeSortPath
    bool Incomplete;    // the report lacks calls: a trace was refused, unread or reformatted in part
    bool WriteFailed;   // a write to the work file failed (reported): the run ends
    // The record of a call that another call was made inside (an XA call
    // that the queue manager makes during an application's call), set
    // aside while the inner call is read, until its own after record.
    SummaryCallRecord EnclosingRecord;
    bool EnclosingHeld;
    // The part of its record that the line read belongs to; nothing of
    // the message data is taken.
    RecordPart Part;
    // The call lines the current trace gave, whether it holds a call
    // summary, and whether it was read only in part (the reformat utility
    // stopped early on it, or its output could not be read whole).
    unsigned CallLines;
    bool CallSummarySeen;
    bool ReadInPart;
};

// The whole run: 0 when the report was completed, 1 when it was completed
// but lacks calls of a trace that was refused, could not be read or was
// reformatted only in part, -1 (after a message) when it could not be
// written.
int SummaryApiMain(int argc, char** argv);

// One trace: its profile checked, then its calls read into the work file
// and counted. 0, or -1 after a message (a list stops there). A trace the
// reformat utility stopped early on gives the calls of its partial output,
// 0, and marks the run incomplete; a failed write to the work file gives -1
// and marks the run failed.
int ProcessForAnInputTraceFile(SummaryApiRun* run, unsigned traceNumber, const char* traceName);

// Reads the reformat utility's output (the work file of ReformatPath)
// record by record.
void ReadReformattedTraceData(SummaryApiRun* run, unsigned traceNumber);

// Takes one line of a reformatted trace into the record; writes and counts
// the call when a line beginning '-' ends its after record. A sequence line
// that follows a before record begins a call made inside that one: the
// before record waits in the run and takes the after record that follows
// the inner call's. A call's fields come from its records' own lines and
// the displays of its own structures, each display field from the display
// of the structure it belongs to alone (the message ids, sequence number
// and flags from the descriptor's, not from the put-message records shown
// after it under the same labels); the lines of its message data (the
// "Buffer" dump, last in its record, and the display of the message below
// it) are passed over up to the record's end.
void TakeReformattedLine(SummaryApiRun* run, SummaryCallRecord* record, const char* line, unsigned traceNumber);

// Writes one per-call line to the work stream and counts the call; an empty
// ApiName writes and counts nothing.
void PutARecord(SummaryApiRun* run, SummaryCallRecord* record, unsigned traceNumber);

// A call line of a summary-only trace: the sequence number right-aligned
// in at least 8 characters (blanks, then at least one digit), a blank and
// "[". Returns by how many characters the number is wider than 8, which
// moves every later column as far, or -1 for any other line.
int SummaryCallLineShift(std::string_view line);

// Reads the fields of a summary-only call line into a zeroed record,
// trimmed, as the exit wrote them whatever their widths: the name by
// column, moved right as far as the sequence number is wider than 8
// characters and, in a trace of the Windows build, 18 further; the
// completion code, the reason and the process time field by field, since
// they widen with their values; the object name and the message's length
// by column from the end of the process time. 0, or -1 for an XA call's
// line cut before its process time, which is no call. With a layout, also
// where the columns that the report writes anew lie in the line: the end
// of the name, the end of the process time, and whether the line has one
// (a line cut before it has not).
struct SummaryLineLayout {
    std::size_t NameEnd;
    std::size_t TimeEnd;
    bool Timed;
};
int ReadSummaryOnlyFields(const char* line, bool windowsTrace, SummaryCallRecord* record,
                          SummaryLineLayout* layout = nullptr);

// Copies the text up to its first blank into destination (size bytes) and
// trims the copy.
void SetStringUntilBlank(const char* text, char* destination, std::size_t size);

#endif
