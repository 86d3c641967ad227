// The common pre-processing of every API verb's before and after function:
// the call's state, the object it works on and whether that object is
// traced, the look for update requests, and whether to do anything at all.
#include <cstdio>
#include <cstring>

#include "aextApiEntry.h"
#include "aextCommon.h"
#include "aextDebug.h"
#include "aextMiscString.h"
#include "aextParmFile.h"
#include "aextRuntimeTables.h"

namespace {

// Width of the fixed field copied into CurrentObjectName when an open call names its object.
constexpr int ObjectNameLength = 48;

// Writes one debug line of the verb and exit reason names; "%-8s" pads the verb name to eight
// characters so the reasons line up across calls.
void DebugFunction(CommonArea* area, ZkInt function, ZkInt exitReason) {
    char value[96];
    std::snprintf(value, sizeof value, "%-8s - %s", SearchConstantInt(function, Constant_Function),
                  SearchConstantInt(exitReason, Constant_ExitReason));
    debugString(area, "Function ", value, AEXT_HERE);
}

// Empties both name buffers at the start of each before call, so a verb that does not set a name
// never shows the previous call's object.
void ClearObject(CommonArea* area) {
    area->CurrentObjectName[0] = '\0';
    area->CurrentResolvedName[0] = '\0';
    if (area->DebugFlag) {
        debugTitle(area, "initialize queue name", AEXT_HERE);
    }
}

// The traced flag of a queue handle list entry for a verb.
std::uint8_t EntryTracedFlag(const QueueHandleListEntry& entry, ZkInt function, std::uint8_t current) {
    // Reads the per-verb flag from the handle's entry; any other verb, such as ZKXF_CB, keeps the
    // flag the area already holds, because ClearObject does not reset ObjectTracedFlag.
    switch (function) {
        case ZKXF_CLOSE: return entry.CloseTraced;
        case ZKXF_PUT: return entry.PutTraced;
        case ZKXF_GET: return entry.GetTraced;
        case ZKXF_INQ: return entry.InqTraced;
        case ZKXF_SET: return entry.SetTraced;
        default: return current;
    }
}

// Every CheckUpdateRequestInterval seconds, in before calls only.
void CheckUpdateRequests(ZKAXP* pExitParms, CommonArea* area) {
    // A zero or negative interval turns the check off.
    const std::int32_t interval = area->ParmValue.CheckUpdateRequestInterval;
    if (interval <= 0) {
        return;
    }
    if (area->DebugFlag) {
        debugTitle(area, "Check dynamic update request", AEXT_HERE);
    }
    std::time_t now = SysGetTime();
    // Summed in 64 bits so the addition cannot wrap. For example, last check at 100 with interval
    // 30: a call at 129 does nothing, a call at 130 seeks the update request files and moves the
    // last check time to 130.
    if (static_cast<std::int64_t>(area->LastUpdateCheckTime) + interval <= static_cast<std::int64_t>(now)) {
        SeekUpdateRequestFiles(ZkChars(pExitParms, ZkAxp::ExitData), area);
        area->LastUpdateCheckTime = now;
    }
}

// Decides whether the verb's function goes on: 0 when tracing is active for the connection, -1
// (nothing to do) otherwise. It reads TraceActiveFlag, not ObjectTracedFlag.
int Verdict(CommonArea* area, const char* traced, const char* notTraced) {
    if (area->DebugFlag) {
        debugTitle(area, area->TraceActiveFlag ? traced : notTraced, AEXT_HERE);
    }
    return area->TraceActiveFlag ? 0 : -1;
}

}  // namespace

// Returns 0 when the caller should trace the call and -1 when it should not. The reason pointer is
// taken but not read.
int PreProcessForAnExitCall(ZKAXP* pExitParms, CommonArea* area, const ZkInt* pCompCode, const ZkInt*,
                            const ZkInt* pHobj, const char* objectName) {
    const ZkInt function = ZkGetInt32(pExitParms, ZkAxp::Function);
    const ZkInt exitReason = ZkGetInt32(pExitParms, ZkAxp::ExitReason);
    if (area->DebugFlag) {
        DebugFunction(area, function, exitReason);
    }
    area->CurrentFunction = function;
    area->CurrentExitReason = exitReason;
    // A missing completion code counts as 0.
    area->CurrentCompCode = pCompCode != nullptr ? *pCompCode : 0;

    // The data conversion call arrives as a before call inside a get, so it must not clear the
    // object or sequence state that the get set up.
    const bool dataConversion = function == ZKXF_DATA_CONV_ON_GET;
    if (exitReason == ZKXR_BEFORE && !dataConversion) {
        ClearObject(area);
        // A new call, with no XA call inside it yet: neither has shown a
        // number for its after record to keep.
        area->CallSequence = 0;
        area->XaCallSequence = 0;
        if (function == ZKXF_OPEN) {
            PreProcessOpenBefore(area, objectName != nullptr ? objectName : "");
        } else if (function == ZKXF_CLOSE || function == ZKXF_PUT || function == ZKXF_GET || function == ZKXF_INQ ||
                   function == ZKXF_SET || function == ZKXF_CB) {
            // Only verbs that take a handle look it up; ZKXF_CB is among them even though
            // EntryTracedFlag has no case for it.
            PreProcessManageHandle(area, function, pHobj);
        }
    }
    // Checked after the state update, so a fatal error still leaves the call's function, reason
    // and object recorded.
    if (area->FatalErrorFlag) {
        if (area->DebugFlag) {
            debugTitle(area, "fatal error flag is on", AEXT_HERE);
        }
        return -1;
    }
    // After calls and data conversion skip the update request check, which runs in before calls
    // only.
    if (exitReason == ZKXR_AFTER || dataConversion) {
        return Verdict(area, "Preprocess end (ZKXR_AFTER or ZKXF_DATA_CONV_ON_GET) - RC_OK",
                       "Preprocess end (ZKXR_AFTER or ZKXF_DATA_CONV_ON_GET) - RC_NOP");
    }
    CheckUpdateRequests(pExitParms, area);
    // The update request check can itself raise the fatal error flag, so it is tested again.
    if (area->FatalErrorFlag) {
        if (area->DebugFlag) {
            debugTitle(area, "Preprocess end - fatal error flag is on", AEXT_HERE);
        }
        return -1;
    }
    return Verdict(area, "Preprocess end - RC_OK", "Preprocess end - RC_NOP");
}

void PreProcessOpenBefore(CommonArea* area, const char* objectName) {
    CopyFixedField(area->CurrentObjectName, objectName, ObjectNameLength);
    // With no target queues configured every object is traced, for every verb.
    if (area->ParmValue.TargetQueueCount <= 0) {
        area->ObjectTracedFlag = 1;
        queueHandleListAddEntry(area, area->CurrentObjectName, 1, 1, 1, 1, 1, 1);
        return;
    }
    const TargetQueueEntry* entry = SearchTargetQueueParmEntry(area);
    // A name that matches no target entry is still added to the handle list, with every flag 0, so
    // its later handle calls find it and stay untraced.
    if (entry == nullptr) {
        area->ObjectTracedFlag = 0;
        queueHandleListAddEntry(area, area->CurrentObjectName, 0, 0, 0, 0, 0, 0);
        return;
    }
    area->ObjectTracedFlag = 1;
    // A matched entry always traces open and close; put, get, inquire and set follow the entry's
    // own flags.
    queueHandleListAddEntry(area, area->CurrentObjectName, 1, 1, entry->PutFlag, entry->GetFlag, entry->InqFlag,
                            entry->SetFlag);
}

void PreProcessManageHandle(CommonArea* area, std::int32_t function, const ZkInt* pHobj) {
    if (area->DebugFlag) {
        debugTitle(area, "PreProcessManageHandle", AEXT_HERE);
    }
    // A missing handle pointer searches for handle 0.
    const ZkInt handle = pHobj != nullptr ? *pHobj : 0;
    const std::int32_t index = queueHandleListSearchEntryByHandle(area, handle, 1);
    if (index < 0) {
        CopyText(area->CurrentObjectName, sizeof area->CurrentObjectName, "(unknown)");
        if (area->DebugFlag) {
            debugTitle(area, "Unknown queue handle", AEXT_HERE);
        }
        area->ObjectTracedFlag = 0;
    } else {
        area->ObjectTracedFlag = EntryTracedFlag(area->HandleList[index], function, area->ObjectTracedFlag);
        if (area->DebugFlag) {
            debugString(area, "Processing queue name", area->CurrentObjectName, AEXT_HERE);
        }
        // The entry is removed only after its close flag has been read.
        if (function == ZKXF_CLOSE) {
            queueHandleListDeleteEntry(area, index);
        }
    }
    // With no target queues configured the result is traced whatever the handle lookup found, even
    // for an unknown handle.
    if (area->ParmValue.TargetQueueCount <= 0) {
        area->ObjectTracedFlag = 1;
    }
}

// Returns the entry for CurrentObjectName, or null. An exact name wins at once; otherwise the
// longest matching "prefix*" entry wins, a later entry replacing an earlier one of equal prefix
// length. For "APP.IN" with entries "APP.*" and "APP.I*", the prefixes 4 and 5 both match, so
// "APP.I*" is returned.
const TargetQueueEntry* SearchTargetQueueParmEntry(CommonArea* area) {
    const ParmValueBlock& parm = area->ParmValue;
    const TargetQueueEntry* best = nullptr;
    std::int64_t bestLength = -1;
    const std::size_t nameLength = std::strlen(area->CurrentObjectName);
    for (std::int32_t i = 0; i < parm.TargetQueueCount; ++i) {
        const TargetQueueEntry& entry = parm.TargetQueue[i];
        if (std::strcmp(entry.QueueName, area->CurrentObjectName) == 0) {
            return &entry;
        }
        const std::size_t length = std::strlen(entry.QueueName);
        // Only names ending in '*' take part in prefix matching.
        if (length == 0 || entry.QueueName[length - 1] != '*') {
            continue;
        }
        const std::size_t prefix = length - 1;
        if (static_cast<std::int64_t>(prefix) < bestLength) {
            continue;
        }
        // A lone "*" has prefix 0 and matches any name, but any longer matching prefix replaces
        // it.
        if (prefix == 0 || (prefix <= nameLength && std::memcmp(entry.QueueName, area->CurrentObjectName, prefix) == 0)) {
            best = &entry;
            bestLength = static_cast<std::int64_t>(prefix);
        }
    }
    return best;
}
