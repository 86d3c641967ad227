// Update-request files: while an exit runs, an operator enables or
// disables tracing, or makes the exit read its parameter file again, by
// placing a file in the exit's directory. Only a file's modification time
// and size count: up to 9 bytes renew, 10 to 19 disable, 20 or more enable.
// A file counts when it is newer than every request file this area has
// seen, so a file present before the area was set up never counts, or when
// it was written again within the second of the newest; a request is taken
// only once its file is whole.
#include <cstdio>
#include <cstdlib>

#include "aextCommon.h"
#include "aextDebug.h"
#include "aextLineWriter.h"
#include "aextParmFile.h"
#include "aextPutTraceData.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"

namespace {

enum UpdateRequest : int { NoRequest = 0, EnableRequest = 1, DisableRequest = 2, RenewRequest = 3 };

constexpr std::int64_t LargestRenewSize = 9;
constexpr std::int64_t LargestDisableSize = 19;
constexpr std::size_t RequestPathSize = 400;
constexpr std::size_t NoticeSize = 160;
constexpr const char* SuffixOfRequestClose = ".f";

int RequestOfSize(std::int64_t size) {
    if (size <= LargestRenewSize) {
        return RenewRequest;
    }
    return size <= LargestDisableSize ? DisableRequest : EnableRequest;
}

void EnableTrace(CommonArea* area) {
    if (area->DebugFlag) {
        debugTitle(area, "Enable trace", AEXT_HERE);
    }
    area->TraceActiveFlag = 1;
    // The next record opens a new trace file, profile first.
    area->TraceFileBytes = area->ParmValue.MaxFileSize + 1;
    area->RotationAllowedFlag = 1;
    PutMsgToTrace(area, "Enabled");
    area->RotationAllowedFlag = 0;
}

void DisableTrace(CommonArea* area) {
    if (area->DebugFlag) {
        debugTitle(area, "Disable trace", AEXT_HERE);
    }
    area->RotationAllowedFlag = 0;
    PutMsgToTrace(area, "Disabled");
    CloseAndCompressFile(area, SuffixOfRequestClose);
    area->TraceActiveFlag = 0;
}

// Replaces the area's settings by those of the parameter file. The write
// buffer keeps the size it was allocated with; the channel exit's settings
// never carry the process lists.
void ReplaceSettings(CommonArea* area, const char* exitData, ParmValueBlock* scratch) {
    ReadParameterFile(area, exitData, scratch);
    scratch->WriteBufferSize = area->ParmValue.WriteBufferSize;
    if (area->ExitKind == ExitKindChannel) {
        scratch->TargetProcessCount = 0;
        scratch->ExcludeProcessCount = 0;
    }
    area->ParmValue = *scratch;
}

// The notice of the renewed settings, in a new trace file.
void StartRenewedTrace(CommonArea* area) {
    area->RotationAllowedFlag = 1;
    area->TraceFileBytes = area->ParmValue.MaxFileSize + 1;
    if (!area->ProcessNameMatchFlag) {
        char notice[NoticeSize];
        LineWriter text(notice, sizeof notice);
        text.Append("Process name ");
        text.AppendText(area->ProcessName);
        text.Append(" is not in target process name list.");
        PutMsgToTrace(area, notice);
        CloseAndCompressFile(area, nullptr);
    } else if (area->TraceActiveFlag) {
        PutMsgToTrace(area, "Enabled for renew");
        FlushTraceDataInBuffer(area);
    } else {
        PutMsgToTrace(area, "ExecFlag=no or ExecFlag=env is set in parameter file.");
        CloseAndCompressFile(area, nullptr);
    }
}

void RenewTrace(CommonArea* area, const char* exitData) {
    if (area->DebugFlag) {
        debugTitle(area, "Renew trace", AEXT_HERE);
    }
    // The scratch block is large; queue-manager threads may have small
    // stacks. Without it nothing is changed and the file stays open.
    auto* scratch = static_cast<ParmValueBlock*>(std::calloc(1, sizeof(ParmValueBlock)));
    if (scratch == nullptr) {
        PutMessage(area, 1010, SysErrorNoMemory());
        return;
    }
    if (area->TraceActiveFlag) {
        area->RotationAllowedFlag = 0;
        PutMsgToTrace(area, "Disabled for renew");
        CloseAndCompressFile(area, SuffixOfRequestClose);
    }
    ReplaceSettings(area, exitData, scratch);
    std::free(scratch);
    if (SetExecStatusFlagAndProcessNameMatchFlag(area) == 0) {
        StartRenewedTrace(area);
    }
    area->RotationAllowedFlag = 0;
}

#if !defined(JW_WINDOWS)
// Whether a request that the exit obeys stands at path, and its facts: the
// exit obeys requests under the rule of its parameter file, judged by the
// name itself (a symbolic link is not followed, and is no request), and
// takes their time and size from that same look. Another file under the
// name is ignored, and named in the error file (once per process).
bool ObeyedRequest(CommonArea* area, const char* path, SysFileFacts* facts) {
    const char* reason = nullptr;
    if (DescribeObeyedName(path, area->TraceDirectory, facts, &reason) != 0) {
        return false;
    }
    if (reason == nullptr) {
        return true;
    }
    PutFileRefusalMessage(area, path, "update request", reason);
    return false;
}
#endif

// The record of the file that the ids name, kept per kind of file; a
// record of other ids (another real thread driving the area) starts afresh.
RequestFileSeen* SeenRecordOf(CommonArea* area, std::uint32_t processId, std::uint32_t threadId) {
    std::size_t kind = 2;
    if (processId == 0) {
        kind = 0;
    } else if (threadId == 0) {
        kind = 1;
    } else if (processId == area->ContextProcessId && threadId == area->ContextThreadId) {
        kind = 3;
    }
    RequestFileSeen* seen = &area->RequestFilesSeen[kind];
    if (seen->ProcessId != processId || seen->ThreadId != threadId) {
        *seen = RequestFileSeen{processId, threadId, 0, 0};
    }
    return seen;
}

// Looks at one request file. A request is decided from what the file holds
// once it is whole: an empty file of the current second may have been made
// and not yet filled (a shell's redirection, cp and editors write so), and
// waits for a later look unless waitForWhole is false (the look at set-up,
// which only records). A file counts when it is newer than every request
// seen, or when it has the newest time seen and its size changed since the
// last look at it: written again within the same second.
int LookAtRequestFile(CommonArea* area, std::uint32_t processId, std::uint32_t threadId, bool waitForWhole) {
    char path[RequestPathSize];
    int length = 0;
    if (processId == 0) {
        length = std::snprintf(path, sizeof path, "%s%s%s_%s%s", area->TraceDirectory, "signal_", "all", "all",
                               ".set");
    } else if (threadId == 0) {
        length = std::snprintf(path, sizeof path, "%s%s%u_%s%s", area->TraceDirectory, "signal_", processId, "all",
                               ".set");
    } else {
        length = std::snprintf(path, sizeof path, "%s%s%u_%u%s", area->TraceDirectory, "signal_", processId,
                               threadId, ".set");
    }
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) {
        return NoRequest;
    }
    FileStatus status{};
#if defined(JW_WINDOWS)
    // The directory search: the 64-bit last-write time, and the size
    // class from the low 32 bits of the size.
    if (SysFindFile(path, &status) != 1) {
        return NoRequest;
    }
    status.Size &= 0xFFFFFFFF;
#else
    SysFileFacts facts{};
    if (!ObeyedRequest(area, path, &facts)) {
        return NoRequest;
    }
    status.ModificationTime = facts.ModificationTime;
    status.Size = facts.Size;
#endif
    if (waitForWhole && status.Size == 0 && SysFileTimeIsCurrent(status.ModificationTime)) {
        return NoRequest;
    }
    RequestFileSeen* seen = SeenRecordOf(area, processId, threadId);
    const bool writtenAgain = seen->ModificationTime == status.ModificationTime && seen->Size != status.Size;
    seen->ModificationTime = status.ModificationTime;
    seen->Size = status.Size;
    if (status.ModificationTime < area->NewestRequestTime ||
        (status.ModificationTime == area->NewestRequestTime && !writtenAgain)) {
        return NoRequest;
    }
    area->NewestRequestTime = status.ModificationTime;
    return RequestOfSize(status.Size);
}

int LookForRequest(CommonArea* area, bool waitForWhole) {
    // From the most general file to the most specific; each counts only
    // when it is newer than all counted before it.
    const std::uint32_t ids[][2] = {
        {0, 0},
        {area->RealProcessId, 0},
        {area->RealProcessId, area->RealThreadId},
        {area->ContextProcessId, area->ContextThreadId},
    };
    int request = NoRequest;
    for (const auto& id : ids) {
        int found = LookAtRequestFile(area, id[0], id[1], waitForWhole);
        if (found != NoRequest) {
            request = found;
        }
    }
    return request;
}

}  // namespace

int CheckUpdateRequestFileExistence(CommonArea* area, std::uint32_t processId, std::uint32_t threadId) {
    if (area == nullptr) {
        return NoRequest;
    }
    return LookAtRequestFile(area, processId, threadId, true);
}

void SeekUpdateRequestFiles(const char* exitData, CommonArea* area) {
    if (area == nullptr) {
        return;
    }
    // Without exit data (an area's set-up) every file present is recorded
    // as seen, whole or not.
    const int request = LookForRequest(area, exitData != nullptr);
    if (exitData == nullptr) {
        return;
    }
    switch (request) {
        case EnableRequest:
            if (!area->TraceActiveFlag) {
                EnableTrace(area);
            }
            break;
        case DisableRequest:
            if (area->TraceActiveFlag) {
                DisableTrace(area);
            }
            break;
        case RenewRequest:
            RenewTrace(area, exitData);
            break;
        default:
            break;
    }
}
