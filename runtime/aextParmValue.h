// The settings of the parameter file "jw.def": a plain value block, copied
// whole into every CommonArea. Every field bears the name of its key.
#ifndef AEXT_PARM_VALUE_H
#define AEXT_PARM_VALUE_H

#include <cstdint>

// Capacity of every list array below. The matching count field tells how many leading entries are
// in use, and the summary-suppression reader clamps its count to 0..ParmListMax before indexing.
constexpr int ParmListMax = 100;
constexpr int ParmObjectNameSize = 49;   // 48 characters and a zero
constexpr int ParmProcessNameSize = 29;  // 28 characters and a zero

struct TargetQueueEntry {
    char QueueName[ParmObjectNameSize];
    std::uint8_t PutFlag;
    std::uint8_t GetFlag;
    std::uint8_t InqFlag;
    std::uint8_t SetFlag;
};

struct TargetProcessEntry {
    char ProcessName[ParmProcessNameSize];
};

struct ExcludeProcessEntry {
    char ProcessName[ParmProcessNameSize];
};

struct PutAlertSuppressEntry {
    std::int32_t CompCode;  // -1: any
    std::int32_t Reason;    // -1: any
    std::int32_t Function;  // -1: any
    char ObjectName[ParmObjectNameSize];
    char ProcessName[ParmProcessNameSize];
};

// Matched against a call's completion code, reason, function and object name. Each number matches
// when it is -1 or equal. ObjectName matches every object when it starts with '*', matches by
// prefix when it ends with '*' ("APP.*" matches "APP.Q1"), and otherwise matches only exactly. A
// matching call is still counted but gets no summary-only line.
struct ShowSummaryDataSuppressEntry {
    std::int32_t CompCode;
    std::int32_t Reason;
    std::int32_t Function;
    char ObjectName[ParmObjectNameSize];
};

// Every size is fixed and every list is an inline array of ParmListMax entries, so the whole block
// is one contiguous value with no pointers.
struct ParmValueBlock {
    char EyeCatcher[8];  // "TZ4KPM"
    char ParmFilePath[300];
    char CompressCommand[300];
    std::int64_t MaxFileSize;

    std::int32_t CheckUpdateRequestInterval;
    std::int32_t WriteBufferSize;
    std::int32_t WriteInterval;
    std::int32_t ShowMaxDataLengthPut;
    std::int32_t ShowMaxDataLengthGet;
    std::int32_t ShowMaxDataLengthChannel;
    std::int32_t ShowMaxLenParsedContent;
    std::int32_t ShowMaxLenCharv;
    std::int32_t ShowMaxLenCharvString;
    std::int32_t MaxParsedOutputLineLength;
    std::int32_t ShowPerformanceIntervalTime;
    std::int32_t ShowPerformanceIntervalCount;
    std::int32_t ShowHexCharCcsid;
    std::int32_t CompressFileSizeThreshold;

    // Byte switches that the shown readers test as zero or nonzero. For example,
    // ShowSummaryCorrelId adds the CorrelId column and WriteAfterEachApi flushes the buffer after
    // each summary-only line.
    std::uint8_t ShowPerformanceOnly;
    std::uint8_t ShowSummaryOnly;
    std::uint8_t ShowDataConvOnGet;
    std::uint8_t ShowHexCharImage;
    std::uint8_t ShowParsedData;
    std::uint8_t ShowParsedMsgContent;
    std::uint8_t ShowProcessEnvValue;
    std::uint8_t ShowZkVersion;
    std::uint8_t ShowSummaryCorrelId;
    std::uint8_t ShowChannelAttributes;
    std::uint8_t ShowXaCalls;
    std::uint8_t WriteCache;
    std::uint8_t WriteStream;
    std::uint8_t WriteAfterEachApi;
    std::uint8_t CountSelectedCallsOnly;
    std::uint8_t ExecFlag;
    std::uint8_t CreateEmptyFile;
    std::uint8_t PutAlertFileInfo;
    std::uint8_t PutAlertFileWarning;
    std::uint8_t PutAlertFileError;
    std::uint8_t NoExitProcessIfProcNameMismatch;
    std::uint8_t HexCharCcsidFromLocale;  // set by the reader, no key
    std::uint8_t qv70458;

    // Entries in use at the front of each array below; the summary-suppression reader ignores
    // entries past its count.
    std::int32_t TargetQueueCount;
    std::int32_t TargetProcessCount;
    std::int32_t ExcludeProcessCount;
    std::int32_t PutAlertSuppressCount;
    std::int32_t ShowSummaryDataSuppressCount;

    TargetQueueEntry TargetQueue[ParmListMax];
    TargetProcessEntry TargetProcess[ParmListMax];
    ExcludeProcessEntry ExcludeProcess[ParmListMax];
    PutAlertSuppressEntry PutAlertSuppress[ParmListMax];
    ShowSummaryDataSuppressEntry ShowSummaryDataSuppress[ParmListMax];
};

#endif
