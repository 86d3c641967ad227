// Before and after functions of the XA calls of a transaction manager:
// xa_open, xa_close, xa_start, xa_end, xa_prepare, xa_commit, xa_rollback,
// xa_forget, xa_recover, xa_complete, ax_reg and ax_unreg.
//
// They trace the transaction manager's dialogue with the queue manager with
// the records of the API verbs, but work on no object: they run no call
// pre-processing, neither read nor change the object state of the
// CommonArea or the queue handle list, take their result from the XA return
// value and time the call from a start of their own (XaCallStartTime), so
// that an XA call inside a queue-manager call leaves that call's timing
// alone. Like every exit function they do nothing after a failure of the
// trace file or while tracing is off. Nothing here changes an argument, an
// XID or the return value; a null address or pointer is never followed.
#include <cstring>
#include <string_view>
#include <type_traits>

#include "aextApiEntry.h"
#include "aextApiEntryXaFlags.h"
#include "aextCommon.h"
#include "aextDebug.h"
#include "aextLineWriter.h"
#include "aextPutTraceData.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"
#include "zkStructures.h"

// The exit functions have exactly the types of the interface that the
// queue manager (and zksim) call them through.
static_assert(std::is_same_v<decltype(&XaOpenBefore), ZkXaOpenCloseExitFn>, "xa_open");
static_assert(std::is_same_v<decltype(&XaCloseAfter), ZkXaOpenCloseExitFn>, "xa_close");
static_assert(std::is_same_v<decltype(&XaStartBefore), ZkXaUowExitFn>, "xa_start and the other XID calls");
static_assert(std::is_same_v<decltype(&XaRecoverAfter), ZkXaRecoverExitFn>, "xa_recover");
static_assert(std::is_same_v<decltype(&XaCompleteAfter), ZkXaCompleteExitFn>, "xa_complete");
static_assert(std::is_same_v<decltype(&AxRegAfter), ZkAxRegExitFn>, "ax_reg");
static_assert(std::is_same_v<decltype(&AxUnregAfter), ZkAxUnregExitFn>, "ax_unreg");

namespace {

constexpr std::size_t LineSize = 400;

// One XA call: its name for the debug records, its summary row, and
// whether its before and its after record are written by the common
// functions (whose summary-only case still ends with the end record).
struct XaCall {
    const char* Name;
    SummaryRow Row;
    bool CommonBefore;
    bool CommonAfter;
};

constexpr XaCall XaOpen{"xa_open", RowXaOpen, true, true};
constexpr XaCall XaClose{"xa_close", RowXaClose, true, true};
constexpr XaCall XaStart{"xa_start", RowXaStart, true, true};
constexpr XaCall XaEnd{"xa_end", RowXaEnd, true, true};
constexpr XaCall XaPrepare{"xa_prepare", RowXaPrepare, true, true};
constexpr XaCall XaCommit{"xa_commit", RowXaCommit, true, true};
constexpr XaCall XaRollback{"xa_rollback", RowXaRollback, true, true};
constexpr XaCall XaForget{"xa_forget", RowXaForget, true, true};
constexpr XaCall XaRecover{"xa_recover", RowXaRecover, false, false};
constexpr XaCall XaComplete{"xa_complete", RowXaComplete, false, false};
constexpr XaCall AxReg{"ax_reg", RowAxReg, false, false};
constexpr XaCall AxUnreg{"ax_unreg", RowAxUnreg, false, true};

// ---- debug records ------------------------------------------------------------------

// "Function " with the call's name, " (before) start" and the like.
void DebugEdge(CommonArea* area, const XaCall& call, const char* edge) {
    if (!area->DebugFlag) {
        return;
    }
    char value[64];
    LineWriter line(value, sizeof value);
    line.Append(call.Name);
    line.Append(edge);
    debugString(area, "Function ", line.Text(), AEXT_HERE);
}

void DebugSummaryOnly(CommonArea* area) {
    if (area->DebugFlag) {
        debugTitle(area, "Summary only", AEXT_HERE);
    }
}

// ---- lines ------------------------------------------------------------------------------

void WriteLine(CommonArea* area, const LineWriter& line) {
    WriteTraceDataLength(area, line.Text(), line.Length());
}

// label + the unsigned decimal value, or label + "(null)".
void WriteUnsignedLine(CommonArea* area, const char* label, const ZkInt* value) {
    char text[LineSize];
    LineWriter line(text, sizeof text);
    line.AppendText(label);
    if (value == nullptr) {
        line.Append("(null)");
    } else {
        line.AppendUnsigned(static_cast<std::uint32_t>(*value));
    }
    line.AppendChar('\n');
    WriteLine(area, line);
}

// "xa_info:" and the string in double quotes (at most ZkXaInfoMaximum
// characters of it), or "(null)".
void WriteXaInfoLine(CommonArea* area, char* const* ppXaInfo) {
    const char* info = Target(ppXaInfo);
    char text[LineSize];
    LineWriter line(text, sizeof text);
    line.Append("xa_info:");
    if (info == nullptr) {
        line.Append("(null)\n");
    } else {
        line.AppendChar('"');
        line.AppendShown(std::string_view(info, strnlen(info, ZkXaInfoMaximum)));
        line.Append("\"\n");
    }
    WriteLine(area, line);
}

void FlushWhenAsked(CommonArea* area) {
    if (area->ParmValue.WriteAfterEachApi) {
        FlushTraceDataInBuffer(area);
    }
}

// The before record's header: no completion code, reason or counters.
void PutXaBeforeHeader(CommonArea* area, std::int32_t function, std::int32_t exitReason) {
    PutHeaderRecord(area, function, exitReason, nullptr, nullptr, nullptr, nullptr);
}

void PutXaBeforeHeader(CommonArea* area, ZKAXP* exitParms) {
    PutXaBeforeHeader(area, ZkGetInt32(exitParms, ZkAxp::Function), ZkGetInt32(exitParms, ZkAxp::ExitReason));
}

// The after record's header: the return value as completion code and
// reason, the process time, and the call counted in its row.
void PutXaAfterHeader(CommonArea* area, ZKAXP* exitParms, const ZkInt* returnValue, ResultCountBlock* cumulative,
                      ResultCountBlock* interval) {
    PutHeaderRecord(area, ZkGetInt32(exitParms, ZkAxp::Function), ZkGetInt32(exitParms, ZkAxp::ExitReason),
                    returnValue, returnValue, cumulative, interval);
}

// ---- the common records ---------------------------------------------------------------

// The before record of xa_open and xa_close.
void XaCommonOpenCloseBefore(CommonArea* area, ZKAXP* exitParms, const ZkInt* hconn, char* const* ppXaInfo,
                             const ZkInt* rmid, const ZkInt* flags) {
    PutXaBeforeHeader(area, exitParms);
    WriteHexLine(area, "Hconn:", hconn);
    WriteXaInfoLine(area, ppXaInfo);
    WriteUnsignedLine(area, "rmid:", rmid);
    ShowXaFlags(area, flags);
    FlushWhenAsked(area);
}

// The before record of the calls on one transaction branch: xa_start,
// xa_end, xa_prepare, xa_commit, xa_rollback and xa_forget.
void XaCommonUowBefore(CommonArea* area, std::int32_t function, std::int32_t exitReason, const ZkInt* hconn,
                       const void* xid, const ZkInt* rmid, const ZkInt* flags) {
    PutXaBeforeHeader(area, function, exitReason);
    WriteHexLine(area, "Hconn:", hconn);
    XaShowXid(area, xid);
    WriteUnsignedLine(area, "rmid:", rmid);
    ShowXaFlags(area, flags);
    FlushWhenAsked(area);
}

// The after record of every call but xa_recover, xa_complete and ax_reg.
void XaCommonAfter(CommonArea* area, ZKAXP* exitParms, const ZkInt* returnValue, ResultCountBlock* cumulative,
                   ResultCountBlock* interval) {
    PutXaAfterHeader(area, exitParms, returnValue, cumulative, interval);
    ShowPerformanceSummary(area);
    FlushWhenAsked(area);
}

// ---- the pattern of the exit functions ------------------------------------------------

bool Traced(const CommonArea* area) {
    return !area->FatalErrorFlag && area->TraceActiveFlag;
}

// Every before function: nothing after a file failure or with tracing
// off; the start time in summary-only mode; else the record.
template <typename Record>
void TraceXaBefore(ZKAXP* exitParms, const XaCall& call, Record writeRecord) {
    CommonArea* area = GetCommonArea(exitParms);
    if (area == nullptr) {
        return;
    }
    DebugEdge(area, call, " (before) start");
    bool endRecord = true;
    if (Traced(area)) {
        if (area->ParmValue.ShowSummaryOnly) {
            SetTimeBeforeApiCallXa(area);
            DebugSummaryOnly(area);
            endRecord = call.CommonBefore;
        } else {
            writeRecord(area);
        }
    }
    if (endRecord) {
        DebugEdge(area, call, " (before) end");
    }
}

// Every after function: nothing after a file failure or with tracing off;
// the summary-only line; else the record. Both count the call.
template <typename Record>
void TraceXaAfter(ZKAXP* exitParms, const XaCall& call, const ZkInt* returnValue, Record writeRecord) {
    CommonArea* area = GetCommonArea(exitParms);
    if (area == nullptr) {
        return;
    }
    DebugEdge(area, call, " (after) start");
    bool endRecord = true;
    if (Traced(area)) {
        SummaryCounterPair& counters = area->SummaryCounters[call.Row];
        if (area->ParmValue.ShowSummaryOnly) {
            PutSimpleRecord(exitParms, returnValue, returnValue, &counters.Cumulative, &counters.Interval, nullptr,
                            NoDataLength);
            ShowPerformanceSummary(area);
            DebugSummaryOnly(area);
            endRecord = call.CommonAfter;
        } else {
            writeRecord(area, counters);
        }
    }
    if (endRecord) {
        DebugEdge(area, call, " (after) end");
    }
}

// The before function of a call on one transaction branch.
void TraceUowBefore(ZKAXP* exitParms, const XaCall& call, const ZkInt* hconn, void* const* ppXid, const ZkInt* rmid,
                    const ZkInt* flags) {
    TraceXaBefore(exitParms, call, [&](CommonArea* area) {
        XaCommonUowBefore(area, ZkGetInt32(exitParms, ZkAxp::Function), ZkGetInt32(exitParms, ZkAxp::ExitReason),
                          hconn, Target(ppXid), rmid, flags);
    });
}

// The after function of a call whose record has nothing after its header.
void TraceCommonAfter(ZKAXP* exitParms, const XaCall& call, const ZkInt* returnValue) {
    TraceXaAfter(exitParms, call, returnValue, [&](CommonArea* area, SummaryCounterPair& counters) {
        XaCommonAfter(area, exitParms, returnValue, &counters.Cumulative, &counters.Interval);
    });
}

// An after record with lines after its header.
template <typename Lines>
void TraceAfterWithLines(ZKAXP* exitParms, const XaCall& call, const ZkInt* returnValue, Lines writeLines) {
    TraceXaAfter(exitParms, call, returnValue, [&](CommonArea* area, SummaryCounterPair& counters) {
        PutXaAfterHeader(area, exitParms, returnValue, &counters.Cumulative, &counters.Interval);
        writeLines(area);
        ShowPerformanceSummary(area);
        FlushWhenAsked(area);
    });
}

// The XIDs that xa_recover returned: as many as its return value says, but
// never more than the array passed holds; none for a negative value.
void ShowRecoveredXids(CommonArea* area, const void* xids, const ZkInt* count, const ZkInt* returnValue) {
    if (xids == nullptr || count == nullptr || returnValue == nullptr) {
        return;
    }
    const std::int32_t shown = *returnValue < *count ? *returnValue : *count;
    const auto* next = static_cast<const unsigned char*>(xids);
    for (std::int32_t i = 0; i < shown; ++i) {
        next += XaShowXid(area, next);
    }
}

}  // namespace

// ---- shared by the XA records ----------------------------------------------------------

std::int32_t XaShowXid(CommonArea* area, const void* xid) {
    if (xid == nullptr) {
        PutHexData(area, "xid", nullptr, 0, 0);
        return 0;
    }
    constexpr std::uint64_t MaximumPartLength = 64;  // of gtrid and of bqual
    std::uint64_t gtrid64;
    std::uint64_t bqual64;
    std::memcpy(&gtrid64, static_cast<const unsigned char*>(xid) + ZkXid::Long64::GtridLength.Offset32, 8);
    std::memcpy(&bqual64, static_cast<const unsigned char*>(xid) + ZkXid::Long64::BqualLength.Offset32, 8);
    std::uint64_t used;
    std::uint64_t size;
    if (gtrid64 <= MaximumPartLength && bqual64 <= MaximumPartLength) {
        size = ZkXid::Long64::Length;
        used = ZkXid::Long64::Data.Offset32 + gtrid64 + bqual64;
    } else {
        const auto gtrid32 = static_cast<std::uint32_t>(ZkGetInt32(xid, ZkXid::Long32::GtridLength.Offset32));
        const auto bqual32 = static_cast<std::uint32_t>(ZkGetInt32(xid, ZkXid::Long32::BqualLength.Offset32));
        size = ZkXid::Long32::Length;
        used = ZkXid::Long32::Data.Offset32 + static_cast<std::uint64_t>(gtrid32) + bqual32;
    }
    PutHexData(area, "xid", xid, static_cast<std::int32_t>(used < size ? used : size), 0);
    return static_cast<std::int32_t>(size);
}

void ShowXaFlags(CommonArea* area, const ZkInt* flags) {
    WriteHexLine(area, "flags:", flags);
    if (flags != nullptr && area->ParmValue.ShowParsedData) {
        ShowParsedXaFlags(area, *flags);
    }
}

void SetTimeBeforeApiCallXa(CommonArea* area) {
    SysGetTimeOfDay(&area->XaCallStartTime);
}

extern "C" {

// ---- xa_open and xa_close ------------------------------------------------------------------

void XaOpenBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, char** ppXaInfo, ZkInt* pRmid, ZkInt* pFlags,
                  ZkInt*) {
    SysWithCancellationHeld([&] {
        TraceXaBefore(pExitParms, XaOpen, [&](CommonArea* area) {
            XaCommonOpenCloseBefore(area, pExitParms, pHconn, ppXaInfo, pRmid, pFlags);
        });
    });
}

void XaOpenAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, char**, ZkInt*, ZkInt*, ZkInt* pXaRetCode) {
    SysWithCancellationHeld([&] {
        TraceCommonAfter(pExitParms, XaOpen, pXaRetCode);
    });
}

void XaCloseBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, char** ppXaInfo, ZkInt* pRmid, ZkInt* pFlags,
                   ZkInt*) {
    SysWithCancellationHeld([&] {
        TraceXaBefore(pExitParms, XaClose, [&](CommonArea* area) {
            XaCommonOpenCloseBefore(area, pExitParms, pHconn, ppXaInfo, pRmid, pFlags);
        });
    });
}

void XaCloseAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, char**, ZkInt*, ZkInt*, ZkInt* pXaRetCode) {
    SysWithCancellationHeld([&] {
        TraceCommonAfter(pExitParms, XaClose, pXaRetCode);
    });
}

// ---- the calls on one transaction branch -------------------------------------------------

#define JW_XA_UOW_FUNCTIONS(name, call)                                                                        \
    void name##Before(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, void** ppXid, ZkInt* pRmid, ZkInt* pFlags,    \
                      ZkInt*) {                                                                                \
        SysWithCancellationHeld([&] { TraceUowBefore(pExitParms, call, pHconn, ppXid, pRmid, pFlags); });      \
    }                                                                                                          \
    void name##After(ZKAXP* pExitParms, ZKAXC*, ZkInt*, void**, ZkInt*, ZkInt*, ZkInt* pXaRetCode) {           \
        SysWithCancellationHeld([&] { TraceCommonAfter(pExitParms, call, pXaRetCode); });                      \
    }
JW_XA_UOW_FUNCTIONS(XaStart, XaStart)
JW_XA_UOW_FUNCTIONS(XaEnd, XaEnd)
JW_XA_UOW_FUNCTIONS(XaPrepare, XaPrepare)
JW_XA_UOW_FUNCTIONS(XaCommit, XaCommit)
JW_XA_UOW_FUNCTIONS(XaRollback, XaRollback)
JW_XA_UOW_FUNCTIONS(XaForget, XaForget)
#undef JW_XA_UOW_FUNCTIONS

// ---- xa_recover ----------------------------------------------------------------------------

void XaRecoverBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, void**, ZkInt* pCount, ZkInt* pRmid,
                     ZkInt* pFlags, ZkInt*) {
    SysWithCancellationHeld([&] {
        TraceXaBefore(pExitParms, XaRecover, [&](CommonArea* area) {
            PutXaBeforeHeader(area, pExitParms);
            WriteHexLine(area, "Hconn:", pHconn);
            WriteUnsignedLine(area, "handle:", pCount);
            WriteUnsignedLine(area, "rmid:", pRmid);
            ShowXaFlags(area, pFlags);
            FlushWhenAsked(area);
        });
    });
}

void XaRecoverAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, void** ppXids, ZkInt* pCount, ZkInt*, ZkInt*,
                    ZkInt* pXaRetCode) {
    SysWithCancellationHeld([&] {
        TraceAfterWithLines(pExitParms, XaRecover, pXaRetCode,
                            [&](CommonArea* area) { ShowRecoveredXids(area, Target(ppXids), pCount, pXaRetCode); });
    });
}

// ---- xa_complete ---------------------------------------------------------------------------

void XaCompleteBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, ZkInt** ppHandle, ZkInt** ppRetval, ZkInt* pRmid,
                      ZkInt* pFlags, ZkInt*) {
    SysWithCancellationHeld([&] {
        TraceXaBefore(pExitParms, XaComplete, [&](CommonArea* area) {
            PutXaBeforeHeader(area, pExitParms);
            WriteHexLine(area, "Hconn:", pHconn);
            WriteUnsignedLine(area, "handle:", Target(ppHandle));
            WriteUnsignedLine(area, "retval:", Target(ppRetval));
            WriteUnsignedLine(area, "rmid:", pRmid);
            ShowXaFlags(area, pFlags);
            FlushWhenAsked(area);
        });
    });
}

void XaCompleteAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, ZkInt** ppHandle, ZkInt** ppRetval, ZkInt*, ZkInt*,
                     ZkInt* pXaRetCode) {
    SysWithCancellationHeld([&] {
        TraceAfterWithLines(pExitParms, XaComplete, pXaRetCode, [&](CommonArea* area) {
            WriteUnsignedLine(area, "handle:", Target(ppHandle));
            WriteUnsignedLine(area, "retval:", Target(ppRetval));
        });
    });
}

// ---- ax_reg and ax_unreg -------------------------------------------------------------------

void AxRegBefore(ZKAXP* pExitParms, ZKAXC*, void**, ZkInt* pRmid, ZkInt* pFlags, ZkInt*) {
    SysWithCancellationHeld([&] {
        TraceXaBefore(pExitParms, AxReg, [&](CommonArea* area) {
            PutXaBeforeHeader(area, pExitParms);
            WriteUnsignedLine(area, "rmid:", pRmid);
            ShowXaFlags(area, pFlags);
            FlushWhenAsked(area);
        });
    });
}

void AxRegAfter(ZKAXP* pExitParms, ZKAXC*, void** ppXid, ZkInt*, ZkInt*, ZkInt* pXaRetCode) {
    SysWithCancellationHeld([&] {
        TraceAfterWithLines(pExitParms, AxReg, pXaRetCode, [&](CommonArea* area) { XaShowXid(area, Target(ppXid)); });
    });
}

void AxUnregBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pRmid, ZkInt* pFlags, ZkInt*) {
    SysWithCancellationHeld([&] {
        TraceXaBefore(pExitParms, AxUnreg, [&](CommonArea* area) {
            PutXaBeforeHeader(area, pExitParms);
            WriteUnsignedLine(area, "rmid:", pRmid);
            ShowXaFlags(area, pFlags);
            FlushWhenAsked(area);
        });
    });
}

void AxUnregAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, ZkInt*, ZkInt* pXaRetCode) {
    SysWithCancellationHeld([&] {
        TraceCommonAfter(pExitParms, AxUnreg, pXaRetCode);
    });
}

}  // extern "C"
