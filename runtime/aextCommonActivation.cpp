// Whether a CommonArea traces: ExecFlag and the TargetProcess and
// ExcludeProcess lists.
#include "aextCommon.h"
#include "aextMiscString.h"

namespace {

template <typename Entry>
bool AnyEntryMatches(const Entry* entries, std::int32_t count, const char* processName) {
    for (std::int32_t i = 0; i < count; ++i) {
        // Only a result of 1 from CompareModuleNameNocase counts as a match; the first matching
        // entry ends the search.
        if (CompareModuleNameNocase(processName, entries[i].ProcessName) == 1) {
            return true;
        }
    }
    return false;
}

int NotTracedResult(const CommonArea* area) {
    // A process that is not traced yields 0 when CreateEmptyFile is set, else -1.
    return area->ParmValue.CreateEmptyFile ? 0 : -1;
}

}  // namespace

int SetExecStatusFlagAndProcessNameMatchFlag(CommonArea* area) {
    const ParmValueBlock& parm = area->ParmValue;
    // Both flags are set afresh on each call, so a result from an earlier call never carries over.
    area->ProcessNameMatchFlag = 1;
    area->TraceActiveFlag = parm.ExecFlag;
    if (!parm.ExecFlag) {
        return NotTracedResult(area);
    }
    // A nonempty TargetProcess list decides alone and ExcludeProcess is then ignored. For example,
    // with one target and the name absent from it, the flag becomes 0 even if the exclude list is
    // empty.
    if (parm.TargetProcessCount > 0) {
        area->ProcessNameMatchFlag =
            AnyEntryMatches(parm.TargetProcess, parm.TargetProcessCount, area->ProcessName) ? 1 : 0;
    } else if (parm.ExcludeProcessCount > 0 &&
               AnyEntryMatches(parm.ExcludeProcess, parm.ExcludeProcessCount, area->ProcessName)) {
        area->ProcessNameMatchFlag = 0;
    }
    area->TraceActiveFlag = area->ProcessNameMatchFlag;
    return area->TraceActiveFlag ? 0 : NotTracedResult(area);
}
