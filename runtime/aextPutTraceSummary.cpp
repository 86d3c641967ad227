// Call summaries: the table of results per verb or flow kind, written when
// a trace file is closed, after a new file's profile and at intervals.
//
// FOUNDATION STAND-IN: writes nothing yet; the call summary tables replace
// this file.
#include "aextPutTraceData.h"

void PutSummaryRecord(CommonArea*) {}

void ShowPerformanceSummary(CommonArea*) {}

void PutOneSummaryRecord(CommonArea*, const char*, ResultCountBlock*, std::uint8_t) {}

void PutOneChlSummaryRecord(CommonArea*, const char*, ResultCountBlock*, std::uint8_t) {}

void PutOneChlSummaryRecordNorc(CommonArea*, const char*, ResultCountBlock*, std::uint8_t, ResultCountBlock*) {}
