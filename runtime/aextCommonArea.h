// The CommonArea: the control block of one trace writer (API exit: one per
// connection; channel exit: one per process, thread and directory;
// reformat utility: one per run). All mutable state of a trace writer
// lives here; the write buffer follows the fixed part in the same block.
#ifndef AEXT_COMMON_AREA_H
#define AEXT_COMMON_AREA_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "aextParmValue.h"
#include "aextSystem.h"

// ---- shared types ------------------------------------------------------

// The program names that the exits show in their profiles (and the
// utilities in their heads): the summary utilities tell by them which exit
// wrote a trace.
constexpr const char* ApiExitProductName = "Corvane ZK API Exit (Fieldkit TZ4K)";
constexpr const char* ChannelExitProductName = "Corvane ZK Channel Exit (Fieldkit TZ4K)";

// Character shapes of the display CCSID: mark 1 at [s][p][v] allows byte v
// at position p of shape s; mark 2 in the entry of byte 0 ends a shape
// ([s][p][0]) or the list of shapes ([n][0][0]).
struct CodeRangeMap {
    std::uint8_t Marks[10][5][256];
    // Derived from Marks when the map is built: 1 when the byte alone is a
    // whole character (the first shape that allows it at position 0 ends
    // after it), so that the dumps can take the common case in one look.
    std::uint8_t SingleByte[256];
};

struct ResultCountBlock {
    std::int64_t MinimumTime;
    std::int64_t MaximumTime;
    std::int64_t TotalTime;
    std::int64_t TimedCalls;
    std::int64_t MinimumLength;
    std::int64_t MaximumLength;
    std::int64_t TotalLength;
    std::int64_t LengthCount;
    std::uint32_t Success;
    std::uint32_t Info;
    std::uint32_t Warning;
    std::uint32_t Fail;
    std::uint32_t Total;
};

// One update-request file as the last look at it found it: the ids that
// name it (0 for all), its time and its size. A file whose time or size
// differs from what was seen has been written since.
struct RequestFileSeen {
    std::uint32_t ProcessId;
    std::uint32_t ThreadId;
    std::int64_t ModificationTime;
    std::int64_t Size;
};
// One record per kind of file: all processes, the process, the real
// thread, the exit context's thread.
constexpr std::size_t RequestFilesSeenCount = 4;

struct SummaryCounterPair {
    ResultCountBlock Cumulative;
    ResultCountBlock Interval;
};

struct QueueHandleListEntry {
    std::int32_t Hobj;
    char ObjectName[49];
    char ResolvedName[49];
    std::uint8_t OpenTraced;
    std::uint8_t CloseTraced;
    std::uint8_t PutTraced;
    std::uint8_t GetTraced;
    std::uint8_t InqTraced;
    std::uint8_t SetTraced;
};

// Rows of SummaryCounters.
enum SummaryRow : int {
    RowConn = 0, RowConnx, RowDisc, RowOpen, RowClose, RowGet, RowPut, RowPut1, RowSet, RowInq,
    RowCmit, RowBack, RowBegin, RowStat, RowSub, RowSubrq, RowCtl, RowCb, RowCallback,
    RowXaClose, RowXaCommit, RowXaComplete, RowXaEnd, RowXaForget, RowXaOpen, RowXaPrepare,
    RowXaRecover, RowXaRollback, RowXaStart, RowAxReg, RowAxUnreg,
    RowChlReplyConn, RowChlReplyDisc, RowChlReplyOpen, RowChlReplyClose, RowChlReplyGet,
    RowChlReplyPut, RowChlReplyPut1, RowChlReplySet, RowChlReplyInq, RowChlReplyCmit,
    RowChlReplyBack, RowChlReplyStat, RowChlReplySub, RowChlReplySubrq, RowChlReplyCtl,
    RowChlReplyCb, RowChlReplyCallback,
    RowChlXaRequest, RowChlXaReply, RowChlXmitSend, RowChlXmitReceive, RowChlMsg, RowChlOthers,
    RowTotal,
    SummaryRowCount
};
static_assert(SummaryRowCount == 55, "31 API rows, 23 channel rows, Total");

constexpr std::uint8_t ExitKindReformat = 0;
constexpr std::uint8_t ExitKindApi = 1;
constexpr std::uint8_t ExitKindChannel = 2;

constexpr std::size_t ChainAreaHeaderSize = 72;  // room for the 64-bit image

// ---- the control block ------------------------------------------------
struct CommonArea {
    // Identification
    char EyeCatcher[8];  // "TZ4KCB"
    unsigned char ChainAreaHeader[ChainAreaHeaderSize];

    // Settings and display code ranges
    ParmValueBlock ParmValue;
    CodeRangeMap CodeRange;

    // Process identity and timers
    std::uint32_t RealProcessId;
    std::uint32_t RealThreadId;
    std::uint32_t IntervalCallCount;
    std::uint32_t SplitSummaryCount;
    std::time_t LastIntervalTime;
    std::time_t LastUpdateCheckTime;
    std::int64_t NewestRequestTime;
    RequestFileSeen RequestFilesSeen[RequestFilesSeenCount];

    // State of the current call
    std::int32_t CurrentFunction;
    std::int32_t CurrentExitReason;
    std::int32_t CurrentCompCode;
    std::uint8_t ExitKind;
    std::uint8_t DebugFlag;
    std::uint8_t UnknownAttributeFlag;
    std::uint8_t FatalErrorFlag;
    std::uint8_t TraceActiveFlag;
    std::uint8_t ProcessNameMatchFlag;
    std::uint8_t ObjectTracedFlag;
    std::uint8_t SegmentFirstSeenFlag;
    std::uint8_t ThreadChangedFlag;
    // Layout of the structures that the parsed displays read: the word
    // width (32 or 64) and the integer encoding (546 little-endian, 273
    // big-endian) of the process that wrote them, and whether they are the
    // images of a channel flow. 0 means the build's own; the reformat
    // utility sets them for the records of a trace, tests for images of
    // other machines.
    std::uint8_t LayoutWordWidth;
    std::uint8_t LayoutFlowFlag;
    std::int32_t LayoutHostEncoding;
    char CurrentObjectName[49];
    char CurrentResolvedName[49];
    char SegmentObjectName[49];

    // Record state
    std::uint32_t LastShownSequence;
    // The sequence numbers that the before records of the calls in
    // progress showed, kept until each call is counted (0: none shown): the
    // queue-manager call's and that of an XA call, which may run inside it.
    std::uint32_t CallSequence;
    std::uint32_t XaCallSequence;
    char SplitStartTimeText[64];
    char RecordTimeText[68];

    // Identification texts
    char ProductName[50];
    char ProductVersion[20];
    char ThreadModelText[50];
    char ContactAddress[56];
    std::uint8_t ZkLevelReadFlag;
    char ZkVersionText[75];
    char ZkLevelText[80];
    char ZkBuildTypeText[80];
    std::int32_t ZkApiLevel;
    std::uint32_t ContextProcessId;
    std::uint32_t ContextThreadId;
    char ExitName[49];
    char EntryPointName[48];
    char CallerTypeText[50];
    char QMgrName[49];
    char EnvironmentText[50];
    char UserId[13];
    char ConnectionName[265];
    char ApplName[80];
    char ApplTypeText[50];
    char ProcessName[80];
    char ProcessDescription[80];

    // Trace file state
    std::time_t LastWriteOutTime;
    std::FILE* TraceStream;           // stream mode; null when none is open
    std::int32_t TraceFileDescriptor;  // descriptor mode; valid while TraceFileOpenFlag is set
    std::uint8_t TraceFileOpenFlag;    // a descriptor is open
    // Which file the open stream or descriptor holds, noted at its open:
    // it is closed only while its number still holds that file, and given
    // its closed name only while its open name does.
    std::uint64_t TraceFileDevice;
    std::uint64_t TraceFileInode;
    std::int32_t WriteBufferUsed;
    std::int32_t TraceFileNumber;
    std::int64_t TraceFileBytes;  // the bytes that the open file holds (SysBytesInFile)
    char TraceDirectory[34];
    char TraceFilePath[300];
    std::uint8_t RotationAllowedFlag;
    std::uint8_t ReopenedFlag;
    std::uint8_t NewFileFlag;
    // The process's file-size limit, read as each file is opened (0: none;
    // a limit of 0 lets no file open). Records stay below it, leaving room
    // for what a close writes, and no write ever passes it.
    std::int64_t FileSizeLimit;
    // TraceFileBytes where the record being written began, and where the
    // open file's head (profile, call summary) ended (-1 for a continued
    // file): a record that began after the head can move to the next file.
    std::int64_t RecordStartBytes;
    std::int64_t HeadEndBytes;
    // Set while the layer writes a file's head or its closing lines, which
    // belong to no record.
    std::uint8_t FileFramingFlag;
    // Set while a file is switched: what a closed file that the naming
    // continues must have room for after its size, below the size at
    // which a record start switches: the reopen notice, the call summary
    // so far, and the first text of the record that starts there (at
    // least one byte), or a record moved whole with its pending text.
    // -1 when the summary could not be built beforehand: no closed file
    // that holds anything is continued then.
    std::int64_t ContinueRoomBytes;

    // Call timing
    TimeValue SplitStartTime;
    TimeValue CallStartTime;
    TimeValue XaCallStartTime;
#if defined(JW_WINDOWS)
    // The performance counter's frequency as measured by this area.
    CounterCalibration Calibration;
#endif

    // Channel-exit sharing
    std::int32_t AreaUseCount;
    char SharedAreaKey[300];

    // Queue handle list
    std::int32_t HandleListCount;
    std::int32_t HandleListCapacity;
    QueueHandleListEntry* HandleList;
    // The last entry was added and still awaits its handle: set by a
    // successful queueHandleListAddEntry, cleared when that entry is
    // completed or dropped and by an add that could not grow the list, so
    // that completing or dropping never touches another open's entry.
    std::uint8_t HandleListPendingFlag;

    // Counters
    std::int64_t FlowDataLength;
    SummaryCounterPair SummaryCounters[SummaryRowCount];
    // The write buffer of WriteBufferSize bytes follows (AreaWriteBuffer);
    // the cache never fills it beyond WriteBufferSize - 1 bytes, so its
    // text always has room for the terminating zero.
};

// Size of a CommonArea block whose write buffer holds bufferSize bytes.
constexpr std::size_t CommonAreaAllocationSize(std::int32_t bufferSize) {
    return sizeof(CommonArea) + static_cast<std::size_t>(bufferSize);
}

inline char* AreaWriteBuffer(CommonArea* area) {
    return reinterpret_cast<char*>(area) + sizeof(CommonArea);
}

#endif
