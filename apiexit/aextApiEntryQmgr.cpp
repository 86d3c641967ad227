// Before and after functions of the verbs that work on the connection
// rather than on an object: ZKCONN, ZKCONNX, ZKDISC, ZKBEGIN, ZKCMIT and
// ZKBACK. Every call of a traced program is written, whatever the
// TargetQueue list says, and every after call is counted. Nothing here
// changes an argument, a structure, the completion code, the reason or the
// exit response; a null argument is shown as such and never followed.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "aextApiEntry.h"
#include "aextCommon.h"
#include "aextDebug.h"
#include "aextLineWriter.h"
#include "aextPutTraceData.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"
#include "aextZkParms.h"

namespace {

constexpr std::size_t QMgrNameLength = 48;
constexpr const char* NullText = "(null)";

// How a function returned, for its debug record.
constexpr int ReturnNotTraced = 1;
constexpr int ReturnSummaryOnly = 2;
constexpr int ReturnWritten = 3;

// One exit call: its exit parameters, completion code and reason, and the
// name of the exit function for the debug record.
struct VerbCall {
    ZKAXP* ExitParms;
    const ZkInt* CompCode;
    const ZkInt* Reason;
    const char* FunctionName;
};

// "QMgrName:" and the name as passed: up to its first zero byte, at most
// 48 characters, not trimmed.
void WriteQMgrNameLine(CommonArea* area, const char* name) {
    char text[80];
    LineWriter line(text, sizeof text);
    line.Append("QMgrName:");
    if (name == nullptr) {
        line.Append(NullText);
    } else {
        line.AppendShown(std::string_view(name, strnlen(name, QMgrNameLength)));
    }
    line.AppendChar('\n');
    WriteTraceData(area, line.Text());
}

void WriteHconnLine(CommonArea* area, const ZkInt* pHconn) {
    WriteHexLine(area, "Hconn:", pHconn);
}

// The pattern of every before function: pre-processing; in summary-only
// mode only the start time; otherwise the header record and the verb's
// lines.
template <typename Lines>
void TraceBefore(const VerbCall& call, Lines writeLines) {
    CommonArea* area = GetCommonArea(call.ExitParms);
    if (area == nullptr) {
        return;
    }
    if (PreProcessForAnExitCall(call.ExitParms, area, call.CompCode, call.Reason, nullptr, nullptr) != 0) {
        DebugReturn(area, call.FunctionName, ReturnNotTraced, AEXT_HERE);
        return;
    }
    if (area->ParmValue.ShowSummaryOnly) {
        setTimeBeforeApiCall(area);
        DebugReturn(area, call.FunctionName, ReturnSummaryOnly, AEXT_HERE);
        return;
    }
    PutHeaderRecord(area, ZkGetInt32(call.ExitParms, ZkAxp::Function), ZkGetInt32(call.ExitParms, ZkAxp::ExitReason),
                    call.CompCode, call.Reason, nullptr, nullptr);
    writeLines(area);
    if (area->ParmValue.WriteAfterEachApi) {
        FlushTraceDataInBuffer(area);
    }
    DebugReturn(area, call.FunctionName, ReturnWritten, AEXT_HERE);
}

// The pattern of every after function: pre-processing; then the call is
// counted in the verb's row, by its summary-only line or by its header
// record, which the verb's lines follow.
template <typename Lines>
void TraceAfter(const VerbCall& call, SummaryRow row, Lines writeLines) {
    CommonArea* area = GetCommonArea(call.ExitParms);
    if (area == nullptr) {
        return;
    }
    if (PreProcessForAnExitCall(call.ExitParms, area, call.CompCode, call.Reason, nullptr, nullptr) != 0) {
        DebugReturn(area, call.FunctionName, ReturnNotTraced, AEXT_HERE);
        return;
    }
    SummaryCounterPair& counters = area->SummaryCounters[row];
    if (area->ParmValue.ShowSummaryOnly) {
        PutSimpleRecord(call.ExitParms, call.CompCode, call.Reason, &counters.Cumulative, &counters.Interval, nullptr,
                        NoDataLength);
        ShowPerformanceSummary(area);
        DebugReturn(area, call.FunctionName, ReturnSummaryOnly, AEXT_HERE);
        return;
    }
    PutHeaderRecord(area, ZkGetInt32(call.ExitParms, ZkAxp::Function), ZkGetInt32(call.ExitParms, ZkAxp::ExitReason),
                    call.CompCode, call.Reason, &counters.Cumulative, &counters.Interval);
    writeLines(area);
    ShowPerformanceSummary(area);
    if (area->ParmValue.WriteAfterEachApi) {
        FlushTraceDataInBuffer(area);
    }
    DebugReturn(area, call.FunctionName, ReturnWritten, AEXT_HERE);
}

void NoLines(CommonArea*) {}

}  // namespace

extern "C" {

void ConnBefore(ZKAXP* pExitParms, ZKAXC*, char* pQMgrName, void**, ZkInt**, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        TraceBefore({pExitParms, pCompCode, pReason, "ConnBefore"},
                    [&](CommonArea* area) { WriteQMgrNameLine(area, pQMgrName); });
    });
}

void ConnAfter(ZKAXP* pExitParms, ZKAXC*, char*, void**, ZkInt** ppHconn, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        TraceAfter({pExitParms, pCompCode, pReason, "ConnAfter"}, RowConn,
                   [&](CommonArea* area) { WriteHconnLine(area, Target(ppHconn)); });
    });
}

void ConnxBefore(ZKAXP* pExitParms, ZKAXC*, char* pQMgrName, void** ppConnectOpts, ZkInt**, ZkInt* pCompCode,
                 ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        TraceBefore({pExitParms, pCompCode, pReason, "ConnxBefore"}, [&](CommonArea* area) {
            WriteQMgrNameLine(area, pQMgrName);
            ShowZKCNO(area, Target(ppConnectOpts));
        });
    });
}

void ConnxAfter(ZKAXP* pExitParms, ZKAXC*, char*, void** ppConnectOpts, ZkInt** ppHconn, ZkInt* pCompCode,
                ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        TraceAfter({pExitParms, pCompCode, pReason, "ConnxAfter"}, RowConnx, [&](CommonArea* area) {
            WriteHconnLine(area, Target(ppHconn));
            ShowZKCNO(area, Target(ppConnectOpts));
        });
    });
}

void DiscBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt** ppHconn, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        TraceBefore({pExitParms, pCompCode, pReason, "DiscBefore"},
                    [&](CommonArea* area) { WriteHconnLine(area, Target(ppHconn)); });
    });
}

void DiscAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt** ppHconn, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        TraceAfter({pExitParms, pCompCode, pReason, "DiscAfter"}, RowDisc,
                   [&](CommonArea* area) { WriteHconnLine(area, Target(ppHconn)); });
    });
}

void BeginBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, void** ppBeginOptions, ZkInt* pCompCode,
                 ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        TraceBefore({pExitParms, pCompCode, pReason, "BeginBefore"}, [&](CommonArea* area) {
            WriteHconnLine(area, pHconn);
            ShowZKBO(area, Target(ppBeginOptions));
        });
    });
}

void BeginAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, void** ppBeginOptions, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        TraceAfter({pExitParms, pCompCode, pReason, "BeginAfter"}, RowBegin,
                   [&](CommonArea* area) { ShowZKBO(area, Target(ppBeginOptions)); });
    });
}

void CmitBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        TraceBefore({pExitParms, pCompCode, pReason, "CmitBefore"},
                    [&](CommonArea* area) { WriteHconnLine(area, pHconn); });
    });
}

void CmitAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        TraceAfter({pExitParms, pCompCode, pReason, "CmitAfter"}, RowCmit, NoLines);
    });
}

void BackBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        TraceBefore({pExitParms, pCompCode, pReason, "BackBefore"},
                    [&](CommonArea* area) { WriteHconnLine(area, pHconn); });
    });
}

void BackAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        TraceAfter({pExitParms, pCompCode, pReason, "BackAfter"}, RowBack, NoLines);
    });
}

}  // extern "C"
