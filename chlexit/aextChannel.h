// The channel exit: its entry points, the trace area that the exit
// instances of one process, thread and directory share, the decoding of
// the flows and their records.
#ifndef AEXT_CHANNEL_H
#define AEXT_CHANNEL_H

#include <cstddef>
#include <cstdint>

#include "aextCommonArea.h"
#include "zkChannel.h"

// ---- entry points (exported) ---------------------------------------------------
extern "C" {
void jwEntry(ZKCXP* pChannelExitParms, ZKCD* pChannelDef, ZkInt* pDataLength, ZkInt* pAgentBufferLength,
             void* pAgentBuffer, ZkInt* pExitBufferLength, void** pExitBufferAddr);
void jwEntryDebug(ZKCXP* pChannelExitParms, ZKCD* pChannelDef, ZkInt* pDataLength, ZkInt* pAgentBufferLength,
                  void* pAgentBuffer, ZkInt* pExitBufferLength, void** pExitBufferAddr);
void ZKStart(void);
}

// ---- entry layer and shared area (aextChannel) -----------------------------------
void ApiTraceExitEntry(ZKCXP* pChannelExitParms, ZKCD* pChannelDef, ZkInt* pDataLength, ZkInt* pAgentBufferLength,
                       void* pAgentBuffer, ZkInt* pExitBufferLength, void** pExitBufferAddr,
                       std::int32_t supportedLevel, const char* entryName, std::uint8_t debugFlag);
int TraceInit(ZKCXP* pChannelExitParms, ZKCD* pChannelDef, std::int32_t supportedLevel, const char* entryName,
              std::uint8_t debugFlag);
int InitializeMemoryArea(CommonArea* area, const ParmValueBlock* parms, ZKCXP* pChannelExitParms,
                         ZKCD* pChannelDef, std::uint8_t debugFlag);
void TraceTerm(CommonArea** ppArea, ZKCXP* pChannelExitParms);

// The registry of shared areas, keyed by directory, process id and thread
// id; one lock guards every lookup, insertion and removal, and the use
// counts of the areas it holds.
constexpr std::size_t SharedAreaKeySize = 300;
// The key text of the triple; false when it does not fit.
bool BuildSharedAreaKey(char* out, std::size_t size, const char* directory, std::uint32_t processId,
                        std::uint32_t threadId);
// The area registered under the key, with one more user; null when none.
CommonArea* JoinSharedArea(const char* key);
// Enters the area under the key with one user and records the key in the
// area. False (the area stays unregistered, its key empty) when the key
// is taken or the registry cannot grow.
bool RegisterSharedArea(const char* key, CommonArea* area);
// Takes one user off the area; when it was the last, removes the area from
// the registry and returns true: the caller then releases it.
bool LeaveSharedArea(CommonArea* area);

// ---- one flow (aextChlDetail) ------------------------------------------------------
// What the decoding of one flow found; zero-filled before the decoding.
struct SegmentInfo {
    std::uint8_t TshFound;
    std::uint8_t XqhFound;
    std::uint8_t ReplyFlow;
    ResultCountBlock* CumulativeRow;
    ResultCountBlock* IntervalRow;
    std::uint32_t HeaderLength;  // 28 or 44 with a TSH, else 0
    std::uint8_t SegmentType;
    char SegmentationText[40];
    std::uint8_t SegmentFlags;
    std::int32_t CompCode;
    std::int32_t Reason;
    std::int32_t ObjectHandle;
    char ObjectName[49];
    char RemoteQMgrName[49];
    unsigned char MsgId[24];
    unsigned char CorrelId[24];
};

// The bytes of a flow that may be read: the smaller of the data length and
// the agent buffer length, 0 for a negative length, a null length word or
// a null buffer.
std::int32_t ReadableFlowLength(const ZkInt* pDataLength, const ZkInt* pAgentBufferLength,
                                const void* pAgentBuffer);

void TraceProcessData(CommonArea* area, ZKCXP* pChannelExitParms, ZKCD* pChannelDef, ZkInt* pDataLength,
                      ZkInt* pAgentBufferLength, void* pAgentBuffer);
void SelectStatusDataArea(CommonArea* area, ZKCXP* pChannelExitParms, ZKCD* pChannelDef, SegmentInfo* segment);
void PutChlSummaryData(CommonArea* area, ZKCXP* pChannelExitParms, ZKCD* pChannelDef, SegmentInfo* segment,
                       ZkInt* pDataLength);
void PutMsgId(CommonArea* area, const SegmentInfo* segment);
void PutChlDetailData(CommonArea* area, ZKCXP* pChannelExitParms, SegmentInfo* segment, ZkInt* pDataLength,
                      ZkInt* pAgentBufferLength, void* pAgentBuffer);
void PutZkDataTypes(CommonArea* area, const void* agentBuffer, std::int32_t dataLength, std::int32_t startOffset);

// The channel-attributes record of the first INIT of an area.
void PutChannelAttributes(CommonArea* area, const ZKCD* pChannelDef);

// The parsed displays of the structures that the channel exit shows, one
// per kind: the only places that call the structure formatter. length is
// the number of bytes of the structure that may be read.
void ShowChlParsedZkcd(CommonArea* area, const void* channelDefinition, std::int32_t length);
void ShowChlParsedZkmd(CommonArea* area, const void* piece, std::int32_t length);
void ShowChlParsedZkod(CommonArea* area, const void* piece, std::int32_t length);
void ShowChlParsedZkpmo(CommonArea* area, const void* piece, std::int32_t length);
void ShowChlParsedZkgmo(CommonArea* area, const void* piece, std::int32_t length);
void ShowChlParsedZkxqh(CommonArea* area, const void* piece, std::int32_t length);
void ShowChlParsedMsgData(CommonArea* area, const char* format, std::int32_t encoding, const void* data,
                          std::int32_t length);

// ---- flow decoding (aextChlDetail) --------------------------------------------------
// dataLength: the bytes of the agent buffer that may be read.
int CheckWhetherTshOrNot(CommonArea* area, const void* agentBuffer, std::int32_t dataLength, SegmentInfo* segment,
                         const ZKCD* pChannelDef);
int CheckWhetherXqhOrNot(CommonArea* area, const void* agentBuffer, std::int32_t dataLength, SegmentInfo* segment);
void ProcessObjectHandle(CommonArea* area, ZKCXP* pChannelExitParms, SegmentInfo* segment);
// name: 9 characters; format: the current format, 8 characters; order:
// ZkBigEndian or ZkLittleEndian.
std::int32_t IdentifyDataTypeLength(CommonArea* area, const void* piece, char* name, const char* format,
                                    std::uint8_t* order, std::int32_t bytesLeft);

// The channel type of a definition; 0 without one.
ZkInt ChannelTypeOf(const ZKCD* pChannelDef);

#endif
