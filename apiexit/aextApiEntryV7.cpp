// Before and after functions of the subscription, status and callback
// verbs: ZKSTAT, ZKSUB, ZKSUBRQ, ZKCTL, ZKCB and the consumer callback that
// the queue manager calls for a registered message consumer; the dumps of
// their structures; and SetTopicString, the display text of a topic, which
// the open's after function uses for topic objects too.
//
// Every call of these verbs is written: no TargetQueue selection applies.
// The after function of ZKSUB enters the new subscription's handle into
// the queue handle list, so that ZKSUBRQ and later calls name the
// subscription by its topic. The consumer callback takes its completion
// code and reason from the callback context. Nothing here changes an
// argument; a null address is shown as such and never followed.
#include <cstring>
#include <string_view>
#include <type_traits>

#include "aextApiEntry.h"
#include "aextCommon.h"
#include "aextDebug.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextPutTraceData.h"
#include "aextSystem.h"
#include "aextReadLimits.h"
#include "aextShowCommonValues.h"
#include "aextShowParsed.h"
#include "aextTraceFileIo.h"
#include "aextZkParms.h"
#include "zkStructures.h"

// The exit functions have exactly the types of the interface that the
// queue manager (and zksim) call them through.
static_assert(std::is_same_v<decltype(&StatBefore), ZkStatExitFn>, "ZKSTAT");
static_assert(std::is_same_v<decltype(&SubAfter), ZkSubExitFn>, "ZKSUB");
static_assert(std::is_same_v<decltype(&SubrqAfter), ZkSubrqExitFn>, "ZKSUBRQ");
static_assert(std::is_same_v<decltype(&CtlAfter), ZkCtlExitFn>, "ZKCTL");
static_assert(std::is_same_v<decltype(&CbAfter), ZkCbExitFn>, "ZKCB");
static_assert(std::is_same_v<decltype(&CallbackAfter), ZkCallbackExitFn>, "the consumer callback");

namespace {

constexpr std::size_t TopicWorkSize = 99;  // 98 characters and a zero
constexpr std::size_t TopicNameWidth = 48;
constexpr std::size_t TopicShownLength = 48;
constexpr std::size_t TopicCutLength = 46;
constexpr ZkInt NullTerminated = -1;

// The characters a ZKCHARV describes: at VSPtr, else at the structure's
// start plus VSOffset, else none.
const char* CharvText(const void* charv, const void* base) {
    return static_cast<const char*>(LocateZkcharvData(charv, base));
}

// How many of those characters to take: VSLength of them, or those before
// the zero when VSLength says the string is zero-terminated; never more
// than room, so the string is not read beyond what can be shown. A string
// longer than the read limit is not read at all, as its dump is not.
std::size_t CharvTextLength(const void* charv, const char* text, std::size_t room) {
    const ZkInt length = ZkGetInt32(charv, ZkCharv::VSLength);
    if (length == NullTerminated) {
        return strnlen(text, room);
    }
    if (length <= 0 || length > MaxVariableStringLength) {
        return 0;
    }
    return static_cast<std::size_t>(length) < room ? static_cast<std::size_t>(length) : room;
}

}  // namespace

void SetTopicString(CommonArea*, const char* objectName, const void* charv, const void* base, char* out,
                    std::size_t size) {
    char text[TopicWorkSize];
    LineWriter head(text, sizeof text);
    head.Append("(topic) ");
    if (objectName != nullptr) {
        head.Append(std::string_view(objectName, strnlen(objectName, TopicNameWidth)));
    }
    StringTrim(text);
    if (charv != nullptr) {
        const std::size_t used = std::strlen(text);
        const std::size_t room = sizeof text - 1 - used;
        LineWriter tail(text + used, sizeof text - used);
        tail.AppendChar(' ');
        const char* string = CharvText(charv, base);
        if (string != nullptr) {
            tail.Append(std::string_view(string, CharvTextLength(charv, string, room)));
        }
        StringTrim(text);
    }
    if (std::strlen(text) > TopicShownLength) {
        text[TopicCutLength] = '.';
        text[TopicCutLength + 1] = '.';
        text[TopicCutLength + 2] = '\0';
    }
    if (out != nullptr) {
        CopyText(out, size, text);
    }
}


// ---- dumps of the structures ------------------------------------------------------

namespace {

constexpr StructureShape CbcShape = ShapeOfLengths("ZKCBC", "CBC", ZkCbc::Lengths);
constexpr StructureShape StsShape = ShapeOfLengths("ZKSTS", "STS", ZkSts::Lengths);
constexpr StructureShape CbdShape = ShapeOfLengths("ZKCBD", "CBD", ZkCbd::Lengths);
constexpr StructureShape CtloShape = ShapeOfLengths("ZKCTLO", "CTLO", ZkCtlo::Lengths);
constexpr StructureShape SroShape = ShapeOfLengths("ZKSRO", "SRO", ZkSro::Lengths);
constexpr StructureShape SdShape = ShapeOfLengths("ZKSD", "SD", ZkSd::Lengths);

constexpr std::int32_t StsStringsVersion = 2;

using Bytes = const unsigned char*;

bool ParsedDataWanted(const CommonArea* area) {
    return area->ParmValue.ShowParsedData != 0;
}

}  // namespace

void ShowZKCBC(CommonArea* area, const void* callbackContext) {
    const std::int32_t length = DumpStructure(area, CbcShape, callbackContext);
    if (length >= 0 && ParsedDataWanted(area)) {
        ShowParsedZkcbc(area, callbackContext, length);
    }
}

void ShowZKSTS(CommonArea* area, const void* status) {
    const std::int32_t length = DumpStructure(area, StsShape, status);
    if (length < 0) {
        return;
    }
    if (ZkGetInt32(status, ZkVersionField) >= StsStringsVersion) {
        const auto* sts = static_cast<Bytes>(status);
        PutHexCharvData(area, "Variable-ObjectString", sts + ZkSts::ObjectString, sts);
        PutHexCharvData(area, "Variable-SubName", sts + ZkSts::SubName, sts);
    }
    if (ParsedDataWanted(area)) {
        ShowParsedZksts(area, status, length);
    }
}

void ShowZKCBD(CommonArea* area, const void* callbackDesc) {
    if (area->DebugFlag) {
        debugString(area, "Function ", "ShowZKCBD start", AEXT_HERE);
        if (callbackDesc != nullptr) {
            debugInteger(area, "ZKCBD Version", ZkGetInt32(callbackDesc, ZkVersionField), AEXT_HERE);
        }
    }
    const std::int32_t length = DumpStructure(area, CbdShape, callbackDesc);
    if (area->DebugFlag) {
        debugInteger(area, "ZKCBD LENGTH", length < 0 ? 0 : length, AEXT_HERE);
    }
    if (length >= 0 && ParsedDataWanted(area)) {
        ShowParsedZkcbd(area, callbackDesc, length);
    }
    if (area->DebugFlag) {
        debugString(area, "Function ", "ShowZKCBD end", AEXT_HERE);
    }
}

void ShowZKCTLO(CommonArea* area, const void* ctlOptions) {
    const std::int32_t length = DumpStructure(area, CtloShape, ctlOptions);
    if (length >= 0 && ParsedDataWanted(area)) {
        ShowParsedZkctlo(area, ctlOptions, length);
    }
}

void ShowZKSRO(CommonArea* area, const void* subRqOptions) {
    const std::int32_t length = DumpStructure(area, SroShape, subRqOptions);
    if (length >= 0 && ParsedDataWanted(area)) {
        ShowParsedZksro(area, subRqOptions, length);
    }
}

void ShowZKSD(CommonArea* area, const void* subDesc, CharvValue objectString, CharvValue subName,
              CharvValue subUserData, CharvValue selectionString, CharvValue resObjectString) {
    const std::int32_t length = DumpStructure(area, SdShape, subDesc);
    if (length < 0) {
        return;
    }
    const auto* sd = static_cast<Bytes>(subDesc);
    PutHexCharvData(area, "Variable-ObjectString", sd + ZkSd::ObjectString, sd);
    PutHexCharvData(area, "Variable-SubName", sd + ZkSd::SubName, sd);
    PutHexCharvData(area, "Variable-SubUserData", sd + ZkSd::SubUserData, sd);
    PutHexCharvData(area, "Variable-SelectionString", sd + ZkSd::SelectionString, sd);
    PutHexCharvData(area, "Variable-ResObjectString", sd + ZkSd::ResObjectString, sd);
    if (ParsedDataWanted(area)) {
        ShowParsedZksd(area, subDesc, length, objectString, subName, subUserData, selectionString, resObjectString);
    }
}

// ---- the pattern of the exit functions ----------------------------------------------

namespace {

// How a function returned, for its debug record.
constexpr int ReturnNotTraced = 1;
constexpr int ReturnSummaryOnly = 2;
constexpr int ReturnWritten = 3;

constexpr std::size_t TopicTextSize = 200;
constexpr ZkInt NoCompCode = ZKCC_OK;

// One exit call: its exit parameters, completion code and reason, the
// object handle that the pre-processing looks up (ZKCB) and the name of
// the exit function for the debug record. ObjectTraced: the function marks
// its object traced (ZKCB).
struct VerbCall {
    ZKAXP* ExitParms;
    const ZkInt* CompCode;
    const ZkInt* Reason;
    const ZkInt* Hobj;
    const char* FunctionName;
    bool ObjectTraced;
};

// The data of the call's summary-only line.
struct SummaryData {
    const void* MsgDesc;
    std::uint32_t DataLength;
};

constexpr SummaryData NoSummaryData{nullptr, NoDataLength};

void FlushWhenAsked(CommonArea* area) {
    if (area->ParmValue.WriteAfterEachApi) {
        FlushTraceDataInBuffer(area);
    }
}

// The pre-processing; 0 when the call is to be traced.
int PreProcess(CommonArea* area, const VerbCall& call) {
    if (PreProcessForAnExitCall(call.ExitParms, area, call.CompCode, call.Reason, call.Hobj, nullptr) != 0) {
        return -1;
    }
    if (call.ObjectTraced) {
        area->ObjectTracedFlag = 1;
    }
    return 0;
}

void NoNaming(CommonArea*) {}

// Every before function: the pre-processing; naming (the callback's step
// that sets the names of its object); in summary-only mode only the start
// time; otherwise the header record and the verb's lines.
template <typename Lines, typename Naming = void (*)(CommonArea*)>
void TraceBefore(CommonArea* area, const VerbCall& call, Lines writeLines, Naming naming = NoNaming) {
    int how = ReturnNotTraced;
    if (PreProcess(area, call) == 0) {
        naming(area);
        if (area->ParmValue.ShowSummaryOnly) {
            setTimeBeforeApiCall(area);
            how = ReturnSummaryOnly;
        } else {
            PutHeaderRecord(area, area->CurrentFunction, area->CurrentExitReason, call.CompCode, call.Reason, nullptr,
                            nullptr);
            writeLines(area);
            FlushWhenAsked(area);
            how = ReturnWritten;
        }
    }
    DebugReturn(area, call.FunctionName, how, AEXT_HERE);
}

// Every after function: the pre-processing; then the call is counted in
// the verb's row, by its summary-only line or by its header record, which
// the verb's lines follow.
template <typename Lines>
void TraceAfter(CommonArea* area, const VerbCall& call, SummaryRow row, const SummaryData& summary,
                Lines writeLines) {
    int how = ReturnNotTraced;
    if (PreProcess(area, call) == 0) {
        SummaryCounterPair& counters = area->SummaryCounters[row];
        if (area->ParmValue.ShowSummaryOnly) {
            PutSimpleRecord(call.ExitParms, call.CompCode, call.Reason, &counters.Cumulative, &counters.Interval,
                            summary.MsgDesc, summary.DataLength);
            ShowPerformanceSummary(area);
            how = ReturnSummaryOnly;
        } else {
            PutHeaderRecord(area, area->CurrentFunction, area->CurrentExitReason, call.CompCode, call.Reason,
                            &counters.Cumulative, &counters.Interval);
            writeLines(area);
            ShowPerformanceSummary(area);
            FlushWhenAsked(area);
            how = ReturnWritten;
        }
    }
    DebugReturn(area, call.FunctionName, how, AEXT_HERE);
}

void NoLines(CommonArea*) {}

// ---- lines ---------------------------------------------------------------------------

void WriteNameLines(CommonArea* area) {
    WriteTextLine(area, "| ObjectName:", area->CurrentObjectName);
    if (area->CurrentResolvedName[0] != '\0') {
        WriteTextLine(area, "| (real name):", area->CurrentResolvedName);
    }
}

// The name of a subscription: its topic text, kept as the resolved name
// of its handle list entry.
void WriteSubscriptionNameLine(CommonArea* area) {
    WriteTextLine(area, "| (real name):",
                  area->CurrentResolvedName[0] != '\0' ? area->CurrentResolvedName : area->CurrentObjectName);
}

// Sets the current names from the handle's queue handle list entry; a
// null address names nothing.
void LookUpHandle(CommonArea* area, const ZkInt* handle) {
    if (handle != nullptr) {
        queueHandleListSearchEntryByHandle(area, *handle, 1);
    }
}

// "Operation:0x" and, with ShowParsedData, its names.
void WriteOperationLines(CommonArea* area, const ZkInt* operation) {
    WriteHexLine(area, "Operation:", operation);
    if (operation != nullptr && ParsedDataWanted(area)) {
        ShowParsedZkop(area, *operation);
    }
}

void ShowSubDesc(CommonArea* area, const void* subDesc) {
    ShowZKSD(area, subDesc, CharvValueFromDescriptor, CharvValueFromDescriptor, CharvValueFromDescriptor,
             CharvValueFromDescriptor, CharvValueFromDescriptor);
}

// ---- ZKSUB's handle list step -------------------------------------------------------

// Enters a new subscription's handle into the queue handle list, with an
// empty object name and its topic text as the resolved name, so that later
// calls name the subscription by its topic. A failed ZKSUB, or one that
// returned no handle to file it under, leaves the list as it is.
void KeepSubscriptionHandle(CommonArea* area, const ZkInt* compCode, const void* subDesc, const ZkInt* hsub) {
    if ((compCode != nullptr && *compCode == ZKCC_FAILED) || hsub == nullptr) {
        return;
    }
    char topic[TopicTextSize];
    if (subDesc != nullptr) {
        SetTopicString(area, ZkChars(subDesc, ZkSd::ObjectName), ZkChars(subDesc, ZkSd::ObjectString), subDesc,
                       topic, sizeof topic);
    } else {
        SetTopicString(area, nullptr, nullptr, nullptr, topic, sizeof topic);
    }
    queueHandleListAddEntry(area, "", 1, 1, 1, 1, 1, 1);
    queueHandleListSetHandleToLastEntry(area, *hsub, "", topic);
}

// ---- the consumer callback ----------------------------------------------------------

// What the callback reads from its callback context: completion code,
// reason and the length of the message data; zero without a context.
struct CallbackResult {
    ZkInt CompCode;
    ZkInt Reason;
    ZkInt DataLength;
    ZkInt BufferLength;
};

CallbackResult ReadCallbackResult(const void* context) {
    if (context == nullptr) {
        return {NoCompCode, ZKRC_NONE, 0, 0};
    }
    return {ZkGetInt32(context, ZkCbc::CompCode), ZkGetInt32(context, ZkCbc::Reason),
            ZkGetInt32(context, ZkCbc::DataLength), ZkGetInt32(context, ZkCbc::BufferLength)};
}

// The callback's object is the queue its message came from: the name under
// which the connection opened it (an alias), with the queue's own name as
// the resolved name; or, when the connection opened no other name for it,
// the queue's name alone.
void NameCallbackObject(CommonArea* area, const void* getOptions) {
    if (getOptions == nullptr) {
        return;
    }
    CopyFixedField(area->CurrentResolvedName, ZkChars(getOptions, ZkGmo::ResolvedQName),
                   static_cast<int>(ZkGmo::ResolvedQName.Length(kZk64Bit)));
    if (const char* alias = queueHandleListSearchAliasNameByRealName(area, area->CurrentResolvedName)) {
        CopyText(area->CurrentObjectName, sizeof area->CurrentObjectName, alias);
    } else {
        CopyText(area->CurrentObjectName, sizeof area->CurrentObjectName, area->CurrentResolvedName);
        area->CurrentResolvedName[0] = '\0';
    }
}

// The message data the consumer received: no more than the data length
// and never past the end of the buffer the queue manager passed.
std::int64_t CallbackDataShown(const CallbackResult& result) {
    const std::int64_t shown = result.DataLength < result.BufferLength ? result.DataLength : result.BufferLength;
    return shown > 0 ? shown : 0;
}

}  // namespace

extern "C" {

// ---- ZKSTAT ----------------------------------------------------------------------------

void StatBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, ZkInt* pType, void** ppStatus, ZkInt* pCompCode,
                ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        TraceBefore(area, {pExitParms, pCompCode, pReason, nullptr, "StatBefore", false}, [&](CommonArea* a) {
            WriteHexLine(a, "Hconn:", pHconn);
            WriteHexLine(a, "Type:", pType);
            if (pType != nullptr && ParsedDataWanted(a)) {
                ShowParsedZkstatType(a, "Type", *pType);
            }
            ShowZKSTS(a, Target(ppStatus));
        });
    });
}

void StatAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, ZkInt*, void** ppStatus, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        TraceAfter(area, {pExitParms, pCompCode, pReason, nullptr, "StatAfter", false}, RowStat, NoSummaryData,
                   [&](CommonArea* a) { ShowZKSTS(a, Target(ppStatus)); });
    });
}

// ---- ZKSUB -----------------------------------------------------------------------------

void SubBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, void** ppSubDesc, ZkInt** ppHobj, ZkInt**,
               ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        TraceBefore(area, {pExitParms, pCompCode, pReason, nullptr, "SubBefore", false}, [&](CommonArea* a) {
            const ZkInt* hobj = Target(ppHobj);
            WriteHexLine(a, "Hconn:", pHconn);
            ShowSubDesc(a, Target(ppSubDesc));
            WriteHexLine(a, "Hobj:", hobj);
            LookUpHandle(a, hobj);
            WriteNameLines(a);
        });
    });
}

void SubAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, void** ppSubDesc, ZkInt** ppHobj, ZkInt** ppHsub,
              ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        const void* subDesc = Target(ppSubDesc);
        const ZkInt* hsub = Target(ppHsub);
        // The list is kept whether or not the call is traced.
        KeepSubscriptionHandle(area, pCompCode, subDesc, hsub);
        TraceAfter(area, {pExitParms, pCompCode, pReason, nullptr, "SubAfter", false}, RowSub, NoSummaryData,
                   [&](CommonArea* a) {
                       const ZkInt* hobj = Target(ppHobj);
                       ShowSubDesc(a, subDesc);
                       WriteHexLine(a, "Hobj:", hobj);
                       LookUpHandle(a, hobj);
                       WriteNameLines(a);
                       WriteHexLine(a, "Hsub:", hsub);
                       LookUpHandle(a, hsub);
                       WriteSubscriptionNameLine(a);
                   });
    });
}

// ---- ZKSUBRQ ---------------------------------------------------------------------------

void SubrqBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, ZkInt* pHsub, ZkInt* pAction, void** ppSubRqOpts,
                 ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        TraceBefore(area, {pExitParms, pCompCode, pReason, nullptr, "SubrqBefore", false}, [&](CommonArea* a) {
            WriteHexLine(a, "Hconn:", pHconn);
            WriteHexLine(a, "Hsub:", pHsub);
            LookUpHandle(a, pHsub);
            WriteSubscriptionNameLine(a);
            WriteHexLine(a, "Action:", pAction);
            if (pAction != nullptr && ParsedDataWanted(a)) {
                ShowParsedZksr(a, *pAction);
            }
            ShowZKSRO(a, Target(ppSubRqOpts));
        });
    });
}

void SubrqAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, ZkInt*, ZkInt*, void** ppSubRqOpts, ZkInt* pCompCode,
                ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        TraceAfter(area, {pExitParms, pCompCode, pReason, nullptr, "SubrqAfter", false}, RowSubrq, NoSummaryData,
                   [&](CommonArea* a) { ShowZKSRO(a, Target(ppSubRqOpts)); });
    });
}

// ---- ZKCTL -----------------------------------------------------------------------------

void CtlBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, ZkInt* pOperation, void** ppCtlOpts, ZkInt* pCompCode,
               ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        TraceBefore(area, {pExitParms, pCompCode, pReason, nullptr, "CtlBefore", false}, [&](CommonArea* a) {
            WriteHexLine(a, "Hconn:", pHconn);
            WriteOperationLines(a, pOperation);
            ShowZKCTLO(a, Target(ppCtlOpts));
        });
    });
}

void CtlAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, ZkInt*, void**, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        TraceAfter(area, {pExitParms, pCompCode, pReason, nullptr, "CtlAfter", false}, RowCtl, NoSummaryData, NoLines);
    });
}

// ---- ZKCB ------------------------------------------------------------------------------

void CbBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, ZkInt* pOperation, void** ppCallbackDesc, ZkInt* pHobj,
              void** ppMsgDesc, void** ppGetMsgOpts, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        TraceBefore(area, {pExitParms, pCompCode, pReason, pHobj, "CbBefore", true}, [&](CommonArea* a) {
            WriteHexLine(a, "Hconn:", pHconn);
            WriteOperationLines(a, pOperation);
            ShowZKCBD(a, Target(ppCallbackDesc));
            WriteHexLine(a, "Hobj:", pHobj);
            WriteNameLines(a);
            if (pOperation != nullptr && (*pOperation & ZKOP_REGISTER) != 0) {
                const void* getOptions = Target(ppGetMsgOpts);
                ShowZKMD(a, Target(ppMsgDesc));
                ShowZKGMO(a, getOptions, a->CurrentExitReason, pCompCode != nullptr ? *pCompCode : NoCompCode);
                WriteWaitInterval(a, getOptions);
            }
        });
    });
}

void CbAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, ZkInt*, void**, ZkInt* pHobj, void**, void**, ZkInt* pCompCode,
             ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        TraceAfter(area, {pExitParms, pCompCode, pReason, pHobj, "CbAfter", true}, RowCb, NoSummaryData, NoLines);
    });
}

// ---- the consumer callback -------------------------------------------------------------

void CallbackBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, void** ppMsgDesc, void** ppGetMsgOpts,
                    void** ppBuffer, void** ppContext) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        const void* context = Target(ppContext);
        const void* getOptions = Target(ppGetMsgOpts);
        const CallbackResult result = ReadCallbackResult(context);
        TraceBefore(
            area, {pExitParms, &result.CompCode, &result.Reason, nullptr, "CallbackBefore", false},
            [&](CommonArea* a) {
                WriteNameLines(a);
                WriteHexLine(a, "Hconn:", pHconn);
                ShowZKMD(a, Target(ppMsgDesc));
                ShowZKGMO(a, getOptions, a->CurrentExitReason, result.CompCode);
                ShowZKCBC(a, context);
                WriteNumberLine(a, "DataLength:", context != nullptr ? &result.DataLength : nullptr);
                ShowMsgContent(a, ppMsgDesc, ppBuffer, CallbackDataShown(result), a->ParmValue.ShowMaxDataLengthGet);
            },
            [&](CommonArea* a) { NameCallbackObject(a, getOptions); });
    });
}

void CallbackAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, void** ppMsgDesc, void**, void**, void** ppContext) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        const void* context = Target(ppContext);
        const void* msgDesc = Target(ppMsgDesc);
        const CallbackResult result = ReadCallbackResult(context);
        const SummaryData summary{msgDesc, msgDesc != nullptr && context != nullptr
                                               ? static_cast<std::uint32_t>(result.DataLength)
                                               : NoDataLength};
        TraceAfter(area, {pExitParms, &result.CompCode, &result.Reason, nullptr, "CallbackAfter", false}, RowCallback,
                   summary, NoLines);
    });
}

}  // extern "C"
