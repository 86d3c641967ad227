// Before and after functions of the queue verbs: ZKOPEN, ZKCLOSE, ZKPUT,
// ZKPUT1, ZKGET (with the data conversion on get), ZKINQ and ZKSET.
//
// A queue verb is written only when its object is traced; the after
// function of an untraced object still counts the call's result unless
// CountSelectedCallsOnly is yes. The ZKOPEN functions keep the queue handle
// list, on which the traced flags of every later call on a handle rest.
//
// Nothing here changes an argument: every value is read through the
// addresses the queue manager passed, and a null address is shown as
// "(null)" (or as a dump title without rows), never followed.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "aextApiEntry.h"
#include "aextCommon.h"
#include "aextDebug.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextPutTraceData.h"
#include "aextReadLimits.h"
#include "aextShowParsed.h"
#include "aextShowParsedZkAttrs.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"
#include "aextZkParms.h"
#include "zkStructures.h"

namespace {

constexpr std::size_t LineSize = 128;
constexpr int ObjectNameLength = 48;
constexpr std::size_t ObjectNameSize = ObjectNameLength + 1;
constexpr std::int32_t AttributeSize = 4;  // selectors and integer attributes

// Versions of the object descriptor that bring its records and its strings.
constexpr ZkInt OdRecordsVersion = 2;
constexpr ZkInt OdObjectStringVersion = 4;

// How a before function ended, as its debug record tells it.
enum BeforeOutcome : int { BeforeNothing = 1, BeforeNotTraced = 2, BeforeSummaryOnly = 3, BeforeRecord = 4 };

// How an after function ended.
enum AfterOutcome : int { AfterNothing = 1, AfterCounted = 2, AfterSummaryLine = 3, AfterRecord = 4 };

// ---- argument access ----------------------------------------------------------

// The bytes of count elements of the given size: none for a missing or
// negative count, or for one above its limit (nothing is read through it).
std::int32_t ElementBytes(const ZkInt* count, std::int32_t size, std::int32_t limit) {
    return ReadableCount(count, limit) * size;
}

// A length the application passed, as a count of bytes to show.
std::int64_t ShownLength(const ZkInt* length) {
    return length != nullptr && *length > 0 ? *length : 0;
}

// The message data a get returned: no more than the data length and never
// past the end of the buffer the application gave.
std::int64_t ReturnedLength(const ZkInt* dataLength, const ZkInt* bufferLength) {
    if (dataLength == nullptr || bufferLength == nullptr) {
        return 0;
    }
    const std::int64_t shown = *dataLength < *bufferLength ? *dataLength : *bufferLength;
    return shown > 0 ? shown : 0;
}

// A length for the summary-only line; none when it cannot be read.
std::uint32_t SummaryLength(const ZkInt* length) {
    return length != nullptr ? static_cast<std::uint32_t>(*length) : NoDataLength;
}

ZkInt CompCodeOf(const ZkInt* compCode) {
    return compCode != nullptr ? *compCode : ZKCC_OK;
}

bool CallFailed(const ZkInt* compCode) {
    return CompCodeOf(compCode) == ZKCC_FAILED;
}

// ---- labelled lines -------------------------------------------------------------

void WriteObjectNameLine(CommonArea* area) {
    WriteTextLine(area, "| ObjectName:", area->CurrentObjectName);
}

void WriteResolvedNameLine(CommonArea* area) {
    if (area->CurrentResolvedName[0] != '\0') {
        WriteTextLine(area, "| (real name):", area->CurrentResolvedName);
    }
}

void WriteNameLines(CommonArea* area) {
    WriteObjectNameLine(area);
    WriteResolvedNameLine(area);
}

// ---- record steps ------------------------------------------------------------------

bool ParsedDataWanted(const CommonArea* area) {
    return area->ParmValue.ShowParsedData != 0;
}

void FlushWhenAsked(CommonArea* area) {
    if (area->ParmValue.WriteAfterEachApi) {
        FlushTraceDataInBuffer(area);
    }
}

// Steps 2 to 4 of every before function, after the pre-processing: nothing
// for an untraced object, the start time in summary-only mode, else the
// header record (the caller writes the verb's lines).
BeforeOutcome BeginBeforeRecord(CommonArea* area, const ZkInt* compCode, const ZkInt* reason) {
    if (!area->ObjectTracedFlag) {
        return BeforeNotTraced;
    }
    if (area->ParmValue.ShowSummaryOnly) {
        setTimeBeforeApiCall(area);
        return BeforeSummaryOnly;
    }
    PutHeaderRecord(area, area->CurrentFunction, area->CurrentExitReason, compCode, reason, nullptr, nullptr);
    return BeforeRecord;
}

BeforeOutcome StartBefore(ZKAXP* exitParms, CommonArea* area, const ZkInt* compCode, const ZkInt* reason,
                          const ZkInt* hobj) {
    if (PreProcessForAnExitCall(exitParms, area, compCode, reason, hobj, nullptr) != 0) {
        return BeforeNothing;
    }
    return BeginBeforeRecord(area, compCode, reason);
}

// The call's data for its summary-only line.
struct SummaryData {
    const void* MsgDesc;
    std::uint32_t DataLength;
};

constexpr SummaryData NoSummaryData{nullptr, NoDataLength};

// Steps 1 to 4 of every after function: nothing when the pre-processing
// says so; the count of an untraced object's result; the summary-only
// line; else the header record, which counts the call (the caller writes
// the verb's lines and ends the record with EndAfterRecord).
AfterOutcome StartAfter(ZKAXP* exitParms, CommonArea* area, const ZkInt* compCode, const ZkInt* reason,
                        SummaryRow row, const SummaryData& summary) {
    if (PreProcessForAnExitCall(exitParms, area, compCode, reason, nullptr, nullptr) != 0) {
        return AfterNothing;
    }
    SummaryCounterPair& counters = area->SummaryCounters[row];
    if (!area->ObjectTracedFlag) {
        if (!area->ParmValue.CountSelectedCallsOnly) {
            IncrementResultCount(area, area->CurrentFunction, compCode, reason, &counters.Cumulative,
                                 &counters.Interval, 0, 0, 0, 0);
        }
        return AfterCounted;
    }
    if (area->ParmValue.ShowSummaryOnly) {
        PutSimpleRecord(exitParms, compCode, reason, &counters.Cumulative, &counters.Interval, summary.MsgDesc,
                        summary.DataLength);
        ShowPerformanceSummary(area);
        return AfterSummaryLine;
    }
    PutHeaderRecord(area, area->CurrentFunction, area->CurrentExitReason, compCode, reason, &counters.Cumulative,
                    &counters.Interval);
    return AfterRecord;
}

void EndAfterRecord(CommonArea* area) {
    ShowPerformanceSummary(area);
    FlushWhenAsked(area);
}

// ---- verb parts --------------------------------------------------------------------

// The name under which an open is selected and shown: the queue manager
// object and a distribution list have no name of their own. The
// descriptor's fields are read in the byte order its Version decides.
void OpenedObjectName(const void* objectDesc, char* out) {
    out[0] = '\0';
    if (objectDesc == nullptr) {
        return;
    }
    const ZkVersionOrder order = ZkVersionOrderOf(objectDesc);
    if (ZkGetInt32InOrder(objectDesc, ZkOd::ObjectType, order) == ZkOd::TypeQueueManager) {
        CopyText(out, ObjectNameSize, "(queue_manager)");
    } else if (order.Version >= OdRecordsVersion && ZkGetInt32InOrder(objectDesc, ZkOd::RecsPresent, order) >= 1) {
        CopyText(out, ObjectNameSize, "(distribution_list)");
    } else {
        CopyFixedField(out, ZkChars(objectDesc, ZkOd::ObjectName), ObjectNameLength);
    }
}

// The name the queue manager resolved the opened object to: a topic's
// display text, else the descriptor's ObjectName as it came back. The
// topic's string is followed only in a descriptor of this machine's byte
// order, as its dump follows it.
void ResolvedObjectName(CommonArea* area, const void* objectDesc, char* out) {
    const char* name = ZkChars(objectDesc, ZkOd::ObjectName);
    const ZkVersionOrder order = ZkVersionOrderOf(objectDesc);
    if (ZkGetInt32InOrder(objectDesc, ZkOd::ObjectType, order) == ZkOd::TypeTopic &&
        order.Version >= OdObjectStringVersion) {
        const char* objectString = order.OtherOrder ? nullptr : ZkChars(objectDesc, ZkOd::ObjectString);
        SetTopicString(area, name, objectString, objectDesc, out, ObjectNameSize);
    } else {
        CopyFixedField(out, name, ObjectNameLength);
    }
}

// Completes the queue handle list entry that the open's before call added,
// or drops it when the open failed (or returned no handle to file it
// under). Runs whether or not the call is traced, so that the list always
// matches the connection's open objects.
void KeepHandleList(CommonArea* area, const ZkInt* compCode, const void* objectDesc, const ZkInt* hobj) {
    if (CallFailed(compCode)) {
        queueHandleListDeleteLastEntry(area);
        return;
    }
    char resolved[ObjectNameSize] = "";
    if (objectDesc != nullptr) {
        ResolvedObjectName(area, objectDesc, resolved);
    }
    char opened[ObjectNameSize];
    CopyText(opened, sizeof opened, area->CurrentObjectName);
    if (hobj != nullptr) {
        queueHandleListSetHandleToLastEntry(area, *hobj, opened, objectDesc != nullptr ? resolved : nullptr);
        return;
    }
    queueHandleListDeleteLastEntry(area);
    CopyText(area->CurrentResolvedName, sizeof area->CurrentResolvedName,
             std::strcmp(resolved, opened) != 0 ? resolved : "");
}

void WriteObjectDesc(CommonArea* area, const void* objectDesc) {
    ShowZKOD(area, objectDesc);
}

// "DataLength:" and the message data a get returned.
void WriteReturnedMessage(CommonArea* area, void** msgDesc, void** buffer, const ZkInt* bufferLength,
                          const ZkInt* dataLength) {
    WriteNumberLine(area, "DataLength:", dataLength);
    ShowMsgContent(area, msgDesc, buffer, ReturnedLength(dataLength, bufferLength),
                   area->ParmValue.ShowMaxDataLengthGet);
}

// "BufferLength:" and the message data of a put.
void WritePutMessage(CommonArea* area, void** msgDesc, void** buffer, const ZkInt* bufferLength) {
    WriteNumberLine(area, "BufferLength:", bufferLength);
    ShowMsgContent(area, msgDesc, buffer, ShownLength(bufferLength), area->ParmValue.ShowMaxDataLengthPut);
}

// The attribute arguments of ZKINQ and ZKSET, read once.
struct Attributes {
    const ZkInt* SelectorCount;
    const ZkInt* Selectors;
    const ZkInt* IntAttrCount;
    const ZkInt* IntAttrs;
    const ZkInt* CharAttrLength;
    const char* CharAttrs;
};

Attributes ReadAttributes(ZkInt* selectorCount, ZkInt** selectors, ZkInt* intAttrCount, ZkInt** intAttrs,
                          ZkInt* charAttrLength, char** charAttrs) {
    return {selectorCount, Target(selectors), intAttrCount, Target(intAttrs), charAttrLength, Target(charAttrs)};
}

void DumpSelectors(CommonArea* area, const Attributes& attrs) {
    PutHexData(area, "Selectors", attrs.Selectors, ElementBytes(attrs.SelectorCount, AttributeSize, MaxSelectorCount),
               0);
}

void DumpIntAttrs(CommonArea* area, const Attributes& attrs) {
    PutHexData(area, "IntAttrs", attrs.IntAttrs, ElementBytes(attrs.IntAttrCount, AttributeSize, MaxIntAttrCount), 0);
}

// The character attributes; the values of password selectors among them
// are dumped from a copy in which they are masked.
void DumpCharAttrs(CommonArea* area, const Attributes& attrs) {
    const std::int32_t length = ElementBytes(attrs.CharAttrLength, 1, MaxCharAttrLength);
    SecretField secrets[MaxSelectorCount];
    const std::size_t secretCount =
        attrs.CharAttrs == nullptr
            ? 0
            : FindZkinqZksetCharSecrets(area, ReadableCount(attrs.SelectorCount, MaxSelectorCount), attrs.Selectors,
                                        ReadableCount(attrs.IntAttrCount, MaxIntAttrCount), attrs.IntAttrs, length,
                                        secrets, std::size(secrets));
    if (secretCount == 0) {
        PutHexData(area, "CharAttrs", attrs.CharAttrs, length, 0);
        return;
    }
    // On the heap: the attributes may be long, and the queue manager's
    // threads may have small stacks. Without it only the title is written.
    auto* copy = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(length)));
    if (copy == nullptr) {
        PutMessage(area, 1010, SysErrorNoMemory());
        PutHexDataTitle(area, "CharAttrs", attrs.CharAttrs, static_cast<std::uint32_t>(length));
        return;
    }
    PutMaskedDump(area, "CharAttrs", reinterpret_cast<const unsigned char*>(attrs.CharAttrs), length, copy, length,
                  secrets, secretCount);
    std::free(copy);
}

// The parsed display of the integer attributes (only the selectors'
// names when withValues is false).
void ShowIntAttributes(CommonArea* area, ZkInt compCode, const Attributes& attrs, bool withValues) {
    if (ParsedDataWanted(area)) {
        const std::int32_t selectorCount = ReadableCount(attrs.SelectorCount, MaxSelectorCount);
        ShowParsedZkinqZksetOptionsInt(area, compCode, selectorCount, attrs.Selectors,
                                       withValues ? ReadableCount(attrs.IntAttrCount, MaxIntAttrCount) : 0,
                                       withValues ? attrs.IntAttrs : nullptr);
    }
}

void ShowCharAttributes(CommonArea* area, ZkInt compCode, const Attributes& attrs, bool withValues) {
    if (ParsedDataWanted(area)) {
        const std::int32_t selectorCount = ReadableCount(attrs.SelectorCount, MaxSelectorCount);
        ShowParsedZkinqZksetOptionsChar(area, compCode, selectorCount, attrs.Selectors,
                                        withValues ? ReadableCount(attrs.IntAttrCount, MaxIntAttrCount) : 0,
                                        withValues ? attrs.IntAttrs : nullptr,
                                        withValues ? ReadableCount(attrs.CharAttrLength, MaxCharAttrLength) : 0,
                                        withValues ? attrs.CharAttrs : nullptr);
    }
}

void WriteConnectionAndObject(CommonArea* area, const ZkInt* hconn, const ZkInt* hobj) {
    WriteHexLine(area, "Hconn:", hconn);
    WriteHexLine(area, "Hobj:", hobj);
    WriteNameLines(area);
}

// The lines of a get before the call, and of the data conversion on get.
void WriteGetRequest(CommonArea* area, const ZkInt* hconn, const ZkInt* hobj, const void* msgDesc,
                     const void* getOptions, const ZkInt* compCode) {
    WriteConnectionAndObject(area, hconn, hobj);
    ShowZKMD(area, msgDesc);
    ShowZKGMO(area, getOptions, area->CurrentExitReason, CompCodeOf(compCode));
    WriteWaitInterval(area, getOptions);
}

// The get's own before call. Its outcomes count one higher than those of
// the other before functions, as the data conversion shares its debug
// records.
int RequestBefore(CommonArea* area, ZkInt* hconn, ZkInt* hobj, void** msgDesc, void** getOptions,
                  ZkInt* bufferLength, ZkInt* compCode, ZkInt* reason) {
    const BeforeOutcome outcome = BeginBeforeRecord(area, compCode, reason);
    if (outcome == BeforeRecord) {
        WriteGetRequest(area, hconn, hobj, Target(msgDesc), Target(getOptions), compCode);
        WriteNumberLine(area, "BufferLength:", bufferLength);
        FlushWhenAsked(area);
    }
    return outcome + 1;
}

// The before call for the data conversion on get. Its record is never the
// start of a new trace file; the object and its traced flag are those of
// the get's own before call.
int ConversionBefore(CommonArea* area, ZkInt* hconn, ZkInt* hobj, void** msgDesc, void** getOptions,
                     ZkInt* bufferLength, void** buffer, ZkInt** dataLength, ZkInt* compCode, ZkInt* reason) {
    if (area->DebugFlag) {
        debugInteger(area, "Get before (ZKXF_DATA_CONV_ON_GET) - CompCode", CompCodeOf(compCode), AEXT_HERE);
        debugInteger(area, "Get before (ZKXF_DATA_CONV_ON_GET) - Reason  ", reason != nullptr ? *reason : 0,
                     AEXT_HERE);
    }
    if (!area->ParmValue.ShowDataConvOnGet) {
        return 2;
    }
    if (!area->ObjectTracedFlag) {
        return 3;
    }
    if (area->ParmValue.ShowSummaryOnly) {
        return 4;  // the get's before call noted the start time
    }
    PutHeaderRecord(area, area->CurrentFunction, area->CurrentExitReason, compCode, reason, nullptr, nullptr);
    WriteNumberLine(area, "CompCode:", compCode);
    WriteNumberLine(area, "Reason:", reason);
    WriteGetRequest(area, hconn, hobj, Target(msgDesc), Target(getOptions), compCode);
    if (!CallFailed(compCode)) {
        WriteReturnedMessage(area, msgDesc, buffer, bufferLength, Target(dataLength));
    }
    FlushWhenAsked(area);
    return 5;
}

}  // namespace

extern "C" {

// ---- ZKOPEN ------------------------------------------------------------------------

void OpenBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, void** ppObjDesc, ZkInt* pOptions, ZkInt**,
                ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        const void* objectDesc = Target(ppObjDesc);
        char name[ObjectNameSize];
        OpenedObjectName(objectDesc, name);
        BeforeOutcome outcome = BeforeNothing;
        if (PreProcessForAnExitCall(pExitParms, area, pCompCode, pReason, nullptr, name) == 0) {
            outcome = BeginBeforeRecord(area, pCompCode, pReason);
        }
        if (outcome == BeforeRecord) {
            WriteHexLine(area, "Hconn:", pHconn);
            WriteObjectDesc(area, objectDesc);
            WriteObjectNameLine(area);
            WriteHexLine(area, "Options:", pOptions);
            if (pOptions != nullptr && ParsedDataWanted(area)) {
                ShowParsedZkoo(area, *pOptions);
            }
            FlushWhenAsked(area);
        }
        DebugReturn(area, "OpenBefore", outcome, AEXT_HERE);
    });
}

void OpenAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, void** ppObjDesc, ZkInt*, ZkInt** ppHobj, ZkInt* pCompCode,
               ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        const void* objectDesc = Target(ppObjDesc);
        const ZkInt* hobj = Target(ppHobj);
        KeepHandleList(area, pCompCode, objectDesc, hobj);
        const AfterOutcome outcome = StartAfter(pExitParms, area, pCompCode, pReason, RowOpen, NoSummaryData);
        if (outcome == AfterRecord) {
            WriteObjectDesc(area, objectDesc);
            WriteObjectNameLine(area);
            if (!CallFailed(pCompCode)) {
                WriteResolvedNameLine(area);
            }
            WriteHexLine(area, "Hobj:", hobj);
            EndAfterRecord(area);
        }
        DebugReturn(area, "OpenAfter", outcome, AEXT_HERE);
    });
}

// ---- ZKCLOSE -----------------------------------------------------------------------

void CloseBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, ZkInt** ppHobj, ZkInt* pOptions, ZkInt* pCompCode,
                 ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        const ZkInt* hobj = Target(ppHobj);
        const BeforeOutcome outcome = StartBefore(pExitParms, area, pCompCode, pReason, hobj);
        if (outcome == BeforeSummaryOnly) {
            FlushWhenAsked(area);
        } else if (outcome == BeforeRecord) {
            WriteConnectionAndObject(area, pHconn, hobj);
            WriteHexLine(area, "Options:", pOptions);
            if (pOptions != nullptr && ParsedDataWanted(area)) {
                ShowParsedZkco(area, *pOptions);
            }
            FlushWhenAsked(area);
        }
        // The summary-only case and the record both end as "return 3".
        DebugReturn(area, "CloseBefore", outcome == BeforeRecord ? BeforeSummaryOnly : outcome, AEXT_HERE);
    });
}

void CloseAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, ZkInt** ppHobj, ZkInt*, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        const AfterOutcome outcome = StartAfter(pExitParms, area, pCompCode, pReason, RowClose, NoSummaryData);
        if (outcome == AfterRecord) {
            WriteHexLine(area, "Hobj:", Target(ppHobj));
            EndAfterRecord(area);
        }
        DebugReturn(area, "CloseAfter", outcome, AEXT_HERE);
    });
}

// ---- ZKPUT -------------------------------------------------------------------------

void PutBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, ZkInt* pHobj, void** ppMsgDesc, void** ppPutMsgOpts,
               ZkInt* pBufferLength, void** ppBuffer, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        const BeforeOutcome outcome = StartBefore(pExitParms, area, pCompCode, pReason, pHobj);
        if (outcome == BeforeRecord) {
            WriteConnectionAndObject(area, pHconn, pHobj);
            ShowZKMD(area, Target(ppMsgDesc));
            ShowZKPMO(area, Target(ppPutMsgOpts));
            WritePutMessage(area, ppMsgDesc, ppBuffer, pBufferLength);
            FlushWhenAsked(area);
        }
        DebugReturn(area, "PutBefore", outcome, AEXT_HERE);
    });
}

void PutAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, ZkInt*, void** ppMsgDesc, void** ppPutMsgOpts,
              ZkInt* pBufferLength, void**, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        const void* msgDesc = Target(ppMsgDesc);
        const AfterOutcome outcome =
            StartAfter(pExitParms, area, pCompCode, pReason, RowPut, {msgDesc, SummaryLength(pBufferLength)});
        if (outcome == AfterRecord) {
            ShowZKMD(area, msgDesc);
            ShowZKPMO(area, Target(ppPutMsgOpts));
            EndAfterRecord(area);
        }
        DebugReturn(area, "PutAfter", outcome, AEXT_HERE);
    });
}

// ---- ZKPUT1 ------------------------------------------------------------------------

void Put1Before(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, void** ppObjDesc, void** ppMsgDesc,
                void** ppPutMsgOpts, ZkInt* pBufferLength, void** ppBuffer, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        BeforeOutcome outcome = BeforeNothing;
        const void* objectDesc = Target(ppObjDesc);
        if (PreProcessForAnExitCall(pExitParms, area, pCompCode, pReason, nullptr, nullptr) == 0) {
            // ZKPUT1 names its queue itself: it is judged here, for puts.
            if (objectDesc != nullptr) {
                CopyFixedField(area->CurrentObjectName, ZkChars(objectDesc, ZkOd::ObjectName), ObjectNameLength);
            }
            if (area->ParmValue.TargetQueueCount <= 0) {
                area->ObjectTracedFlag = 1;
            } else {
                const TargetQueueEntry* entry = SearchTargetQueueParmEntry(area);
                area->ObjectTracedFlag = entry != nullptr && entry->PutFlag ? 1 : 0;
            }
            outcome = BeginBeforeRecord(area, pCompCode, pReason);
        }
        if (outcome == BeforeRecord) {
            WriteHexLine(area, "Hconn:", pHconn);
            WriteObjectDesc(area, objectDesc);
            WriteNameLines(area);
            ShowZKMD(area, Target(ppMsgDesc));
            ShowZKPMO(area, Target(ppPutMsgOpts));
            WritePutMessage(area, ppMsgDesc, ppBuffer, pBufferLength);
            FlushWhenAsked(area);
        }
        DebugReturn(area, "Put1Before", outcome, AEXT_HERE);
    });
}

void Put1After(ZKAXP* pExitParms, ZKAXC*, ZkInt*, void** ppObjDesc, void** ppMsgDesc, void** ppPutMsgOpts,
               ZkInt* pBufferLength, void**, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        const void* msgDesc = Target(ppMsgDesc);
        const AfterOutcome outcome =
            StartAfter(pExitParms, area, pCompCode, pReason, RowPut1, {msgDesc, SummaryLength(pBufferLength)});
        if (outcome == AfterRecord) {
            WriteObjectDesc(area, Target(ppObjDesc));
            WriteNameLines(area);
            ShowZKMD(area, msgDesc);
            ShowZKPMO(area, Target(ppPutMsgOpts));
            EndAfterRecord(area);
        }
        DebugReturn(area, "Put1After", outcome, AEXT_HERE);
    });
}

// ---- ZKGET and the data conversion on get -----------------------------------------

void GetBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, ZkInt* pHobj, void** ppMsgDesc, void** ppGetMsgOpts,
               ZkInt* pBufferLength, void** ppBuffer, ZkInt** ppDataLength, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        int outcome = BeforeNothing;
        if (PreProcessForAnExitCall(pExitParms, area, pCompCode, pReason, pHobj, nullptr) == 0) {
            outcome = area->CurrentFunction == ZKXF_DATA_CONV_ON_GET
                          ? ConversionBefore(area, pHconn, pHobj, ppMsgDesc, ppGetMsgOpts, pBufferLength, ppBuffer,
                                             ppDataLength, pCompCode, pReason)
                          : RequestBefore(area, pHconn, pHobj, ppMsgDesc, ppGetMsgOpts, pBufferLength, pCompCode,
                                          pReason);
        }
        DebugReturn(area, "GetBefore", outcome, AEXT_HERE);
    });
}

void GetAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, ZkInt*, void** ppMsgDesc, void** ppGetMsgOpts,
              ZkInt* pBufferLength, void** ppBuffer, ZkInt** ppDataLength, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        const void* msgDesc = Target(ppMsgDesc);
        const ZkInt* dataLength = Target(ppDataLength);
        const AfterOutcome outcome =
            StartAfter(pExitParms, area, pCompCode, pReason, RowGet, {msgDesc, SummaryLength(dataLength)});
        if (outcome == AfterRecord) {
            ShowZKMD(area, msgDesc);
            ShowZKGMO(area, Target(ppGetMsgOpts), area->CurrentExitReason, CompCodeOf(pCompCode));
            if (!CallFailed(pCompCode)) {
                WriteReturnedMessage(area, ppMsgDesc, ppBuffer, pBufferLength, dataLength);
            }
            EndAfterRecord(area);
        }
        DebugReturn(area, "GetAfter", outcome, AEXT_HERE);
    });
}

// ---- ZKINQ -------------------------------------------------------------------------

void InqBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, ZkInt* pHobj, ZkInt* pSelectorCount,
               ZkInt** ppSelectors, ZkInt* pIntAttrCount, ZkInt** ppIntAttrs, ZkInt* pCharAttrLength,
               char** ppCharAttrs, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        const BeforeOutcome outcome = StartBefore(pExitParms, area, pCompCode, pReason, pHobj);
        if (outcome == BeforeRecord) {
            const Attributes attrs =
                ReadAttributes(pSelectorCount, ppSelectors, pIntAttrCount, ppIntAttrs, pCharAttrLength, ppCharAttrs);
            WriteConnectionAndObject(area, pHconn, pHobj);
            WriteNumberLine(area, "SelectorCount:", attrs.SelectorCount);
            DumpSelectors(area, attrs);
            ShowIntAttributes(area, ZKCC_OK, attrs, false);
            ShowCharAttributes(area, ZKCC_OK, attrs, false);
            WriteNumberLine(area, "IntAttrCount:", attrs.IntAttrCount);
            WriteNumberLine(area, "CharAttrLength:", attrs.CharAttrLength);
            FlushWhenAsked(area);
        }
        DebugReturn(area, "InqBefore", outcome, AEXT_HERE);
    });
}

void InqAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, ZkInt*, ZkInt* pSelectorCount, ZkInt** ppSelectors,
              ZkInt* pIntAttrCount, ZkInt** ppIntAttrs, ZkInt* pCharAttrLength, char** ppCharAttrs,
              ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        const AfterOutcome outcome = StartAfter(pExitParms, area, pCompCode, pReason, RowInq, NoSummaryData);
        if (outcome == AfterRecord) {
            const Attributes attrs =
                ReadAttributes(pSelectorCount, ppSelectors, pIntAttrCount, ppIntAttrs, pCharAttrLength, ppCharAttrs);
            const ZkInt compCode = CompCodeOf(pCompCode);
            DumpIntAttrs(area, attrs);
            ShowIntAttributes(area, compCode, attrs, true);
            DumpCharAttrs(area, attrs);
            ShowCharAttributes(area, compCode, attrs, true);
            EndAfterRecord(area);
        }
        DebugReturn(area, "InqAfter", outcome, AEXT_HERE);
    });
}

// ---- ZKSET -------------------------------------------------------------------------

void SetBefore(ZKAXP* pExitParms, ZKAXC*, ZkInt* pHconn, ZkInt* pHobj, ZkInt* pSelectorCount,
               ZkInt** ppSelectors, ZkInt* pIntAttrCount, ZkInt** ppIntAttrs, ZkInt* pCharAttrLength,
               char** ppCharAttrs, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        const BeforeOutcome outcome = StartBefore(pExitParms, area, pCompCode, pReason, pHobj);
        if (outcome == BeforeRecord) {
            const Attributes attrs =
                ReadAttributes(pSelectorCount, ppSelectors, pIntAttrCount, ppIntAttrs, pCharAttrLength, ppCharAttrs);
            WriteConnectionAndObject(area, pHconn, pHobj);
            WriteNumberLine(area, "SelectorCount:", attrs.SelectorCount);
            DumpSelectors(area, attrs);
            WriteNumberLine(area, "IntAttrCount:", attrs.IntAttrCount);
            DumpIntAttrs(area, attrs);
            ShowIntAttributes(area, ZKCC_OK, attrs, true);
            WriteNumberLine(area, "CharAttrLength:", attrs.CharAttrLength);
            DumpCharAttrs(area, attrs);
            ShowCharAttributes(area, ZKCC_OK, attrs, true);
            FlushWhenAsked(area);
        }
        DebugReturn(area, "SetBefore", outcome, AEXT_HERE);
    });
}

void SetAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, ZkInt*, ZkInt*, ZkInt**, ZkInt*, ZkInt**, ZkInt*, char**,
              ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        CommonArea* area = GetCommonArea(pExitParms);
        if (area == nullptr) {
            return;
        }
        const AfterOutcome outcome = StartAfter(pExitParms, area, pCompCode, pReason, RowSet, NoSummaryData);
        if (outcome == AfterRecord) {
            EndAfterRecord(area);
        }
        DebugReturn(area, "SetAfter", outcome, AEXT_HERE);
    });
}

}  // extern "C"
