// The channel exit's entry points: the initialization of an exit instance
// (creating or joining the trace area of its process, thread and
// directory), its termination (the last user closes the trace file and
// releases the area) and the hand-over of every other call to the per-flow
// processing.
//
// The exit only observes: it never changes the agent buffer, the lengths
// or the exit buffer, and answers every call it handles with the OK
// responses; only a failed initialization takes it out of the channel.
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "aextChannel.h"
#include "aextFormatterTables.h"
#include "aextCommon.h"
#include "aextDebug.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextParmFile.h"
#include "aextPutTraceData.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"

#ifndef JW_CONTACT_ADDRESS
#define JW_CONTACT_ADDRESS "Fieldkit TZ4K support"
#endif

namespace {

constexpr std::int32_t SupportedApiLevel = 700;
constexpr std::int32_t HandleListInitialCapacity = 100;
constexpr char PathSeparator = '/';
constexpr const char* DashLine = "|----------------------------------------------------------\n";

// The password fields of a channel definition, masked in its dump.
constexpr SecretField ChannelDefinitionSecrets[] = {{ZkCd::Password, ZkCd::PasswordLength},
                                                    {ZkCd::RemotePassword, ZkCd::PasswordLength}};

void SetResponses(ZKCXP* parms, ZkInt response, ZkInt secondary) {
    ZkSetInt32(parms, ZkCxp::ExitResponse, response);
    ZkSetInt32(parms, ZkCxp::ExitResponse2, secondary);
}

CommonArea* UserAreaPointer(const ZKCXP* parms) {
    return static_cast<CommonArea*>(ZkGetPointer(parms, ZkCxp::ExitUserArea));
}

void SetUserAreaPointer(ZKCXP* parms, CommonArea* area) {
    ZkSetPointer(parms, ZkCxp::ExitUserArea, area);
}

void FreeArea(CommonArea* area) {
    if (area != nullptr) {
        std::free(area->HandleList);
        std::free(area);
    }
}

// The exit data, trimmed, with the separator appended: the directory of
// the parameter file and of every file the exit writes. Empty when the
// exit data hold nothing. out holds ZkCxp::ExitDataLength + 2 bytes.
void ExitDataDirectory(char* out, const ZKCXP* parms) {
    CopyFixedField(out, ZkChars(parms, ZkCxp::ExitData), static_cast<int>(ZkCxp::ExitDataLength));
    std::size_t length = std::strlen(out);
    if (length > 0 && out[length - 1] != PathSeparator) {
        out[length] = PathSeparator;
        out[length + 1] = '\0';
    }
}

// A field of the channel definition, trimmed; empty when the definition's
// version does not reach it.
void CopyDefinitionField(char* out, const ZKCD* cd, const ZkField& field) {
    out[0] = '\0';
    if (cd == nullptr) {
        return;
    }
    const std::size_t length = ZkCd::LengthOfVersion(ZkGetInt32(cd, ZkCd::Version));
    if (field.End(kZk64Bit) <= length) {
        CopyFixedField(out, ZkChars(cd, field), static_cast<int>(field.Length(kZk64Bit)));
    }
}

void FillChannelIdentification(CommonArea* area, const ZKCD* cd) {
    CopyDefinitionField(area->QMgrName, cd, ZkCd::QMgrName);
    CopyDefinitionField(area->UserId, cd, ZkCd::UserIdentifier);
    CopyDefinitionField(area->ConnectionName, cd, ZkCd::ConnectionName);
    CopyDefinitionField(area->ApplName, cd, ZkCd::ChannelName);
    CopyText(area->ApplTypeText, sizeof area->ApplTypeText, SearchConstantInt(ChannelTypeOf(cd), Constant_Zkcht));
    char name[sizeof area->ProcessName];
    LineWriter text(name, sizeof name);
    text.Append("channel_");
    text.AppendText(area->ApplTypeText);
    text.AppendChar('_');
    text.AppendText(area->ApplName);
    StringTrim(name);
    TranslateZkObjectNameToFileName(name, static_cast<std::int32_t>(std::strlen(name)));
    CopyText(area->ProcessName, sizeof area->ProcessName, name);
}

// The header record of an INIT or TERM call: no completion code, reason
// or counter rows.
void PutInstanceRecord(CommonArea* area, const ZKCXP* parms) {
    PutHeaderRecord(area, ZkGetInt32(parms, ZkCxp::ExitId), ZkGetInt32(parms, ZkCxp::ExitReason), nullptr, nullptr,
                    nullptr, nullptr);
    if (area->ParmValue.WriteAfterEachApi) {
        FlushTraceDataInBuffer(area);
    }
}

bool TracingWanted(const CommonArea* area) {
    return area->TraceActiveFlag && !area->FatalErrorFlag;
}

// A new area for the instance: allocated, filled, its first trace file
// opened and registered. Returns the area, or null (the INIT fails and the
// instance's user area stays null).
CommonArea* CreateArea(ZKCXP* parms, ZKCD* cd, const char* key, std::int32_t supportedLevel, const char* entryName,
                       std::uint8_t debugFlag) {
    // The settings, read silently first; the block is large and the
    // channel process's threads may have small stacks.
    auto* parmBlock = static_cast<ParmValueBlock*>(std::calloc(1, sizeof(ParmValueBlock)));
    if (parmBlock == nullptr) {
        PutMessage(nullptr, 1010, SysErrorNoMemory());
        return nullptr;
    }
    const char* exitData = ZkChars(parms, ZkCxp::ExitData);
    ParmFileRefusal refusal{};
    const int readResult = ReadParameterFileNoting(exitData, parmBlock, &refusal);
    auto* area = static_cast<CommonArea*>(std::calloc(1, CommonAreaAllocationSize(parmBlock->WriteBufferSize)));
    if (area == nullptr) {
        PutMessage(nullptr, 1010, SysErrorNoMemory());
        std::free(parmBlock);
        return nullptr;
    }
    auto* handleList =
        static_cast<QueueHandleListEntry*>(std::calloc(HandleListInitialCapacity, sizeof(QueueHandleListEntry)));
    if (handleList == nullptr) {
        PutMessage(area, 1010, SysErrorNoMemory());
        std::free(area);
        std::free(parmBlock);
        return nullptr;
    }
    SetUserAreaPointer(parms, area);
    if (InitializeMemoryArea(area, parmBlock, parms, cd, debugFlag) != 0) {
        std::free(handleList);
        std::free(area);
        std::free(parmBlock);
        SetUserAreaPointer(parms, nullptr);
        return nullptr;
    }
    area->ProcessNameMatchFlag = 1;
    area->ParmValue.TargetProcessCount = 0;
    area->ParmValue.ExcludeProcessCount = 0;
    area->HandleList = handleList;
    area->HandleListCapacity = HandleListInitialCapacity;
    const ZkInt version = ZkGetInt32(parms, ZkCxp::Version);
    if (area->DebugFlag) {
        debugInteger(area, "ZKCXP version", version, AEXT_HERE);
    }
    area->ZkApiLevel = (version > 6 && supportedLevel > 699) ? 700 : 600;
    if (area->DebugFlag) {
        debugInteger(area, "Process for ZK version", area->ZkApiLevel, AEXT_HERE);
    }
    CopyText(area->EntryPointName, sizeof area->EntryPointName, entryName);
    if (refusal.Refused == 1) {
        // The file that the first read did not read, as it found it.
        PutParameterFileRefusal(area, refusal);
    } else if (readResult != 0) {
        // Read again only to report the bad lines in the exit's error file.
        ReadParameterFile(area, exitData, parmBlock);
    }
    std::free(parmBlock);

    if ((area->TraceActiveFlag || area->ParmValue.CreateEmptyFile) && SetDataToWriteBuffer(area, "") != 0) {
        FreeArea(area);
        SetUserAreaPointer(parms, nullptr);
        return nullptr;
    }
    RegisterSharedArea(key, area);
    return area;
}

}  // namespace

extern "C" {

void jwEntry(ZKCXP* pChannelExitParms, ZKCD* pChannelDef, ZkInt* pDataLength, ZkInt* pAgentBufferLength,
             void* pAgentBuffer, ZkInt* pExitBufferLength, void** pExitBufferAddr) {
    SysWithCancellationHeld([&] {
        ApiTraceExitEntry(pChannelExitParms, pChannelDef, pDataLength, pAgentBufferLength, pAgentBuffer,
                          pExitBufferLength, pExitBufferAddr, SupportedApiLevel, "jwEntry", 0);
    });
}

void jwEntryDebug(ZKCXP* pChannelExitParms, ZKCD* pChannelDef, ZkInt* pDataLength, ZkInt* pAgentBufferLength,
                  void* pAgentBuffer, ZkInt* pExitBufferLength, void** pExitBufferAddr) {
    SysWithCancellationHeld([&] {
        ApiTraceExitEntry(pChannelExitParms, pChannelDef, pDataLength, pAgentBufferLength, pAgentBuffer,
                          pExitBufferLength, pExitBufferAddr, SupportedApiLevel, "jwEntryDebug", 1);
    });
}

void ZKStart(void) {}

}  // extern "C"

void ApiTraceExitEntry(ZKCXP* pChannelExitParms, ZKCD* pChannelDef, ZkInt* pDataLength, ZkInt* pAgentBufferLength,
                       void* pAgentBuffer, ZkInt* /*pExitBufferLength*/, void** /*pExitBufferAddr*/,
                       std::int32_t supportedLevel, const char* entryName, std::uint8_t debugFlag) {
    if (pChannelExitParms == nullptr) {
        return;
    }
    // Nothing but the ending of the thread may leave the exit: whatever
    // fails inside, the channel goes on.
    SysCatchFailures(
        [&] {
            ZKCXP* parms = pChannelExitParms;
            CommonArea* area = UserAreaPointer(parms);
            const ZkInt exitReason = ZkGetInt32(parms, ZkCxp::ExitReason);
            if (debugFlag) {
                debugInteger(area, "Channel exit start. ExitReason", exitReason, AEXT_HERE);
            }
            SetResponses(parms, ZKXCC_SUPPRESS_EXIT, ZKXR2_SUPPRESS_CHAIN);
            if (exitReason == ZKXR_INIT) {
                if (TraceInit(parms, pChannelDef, supportedLevel, entryName, debugFlag) != 0) {
                    return;
                }
            } else if (exitReason == ZKXR_TERM) {
                if (area != nullptr) {
                    TraceTerm(&area, parms);
                }
            } else if (area != nullptr && !area->FatalErrorFlag) {
                const std::int32_t interval = area->ParmValue.CheckUpdateRequestInterval;
                if (interval > 0) {
                    const std::time_t now = SysGetTime();
                    if (area->LastUpdateCheckTime + interval <= now) {
                        SeekUpdateRequestFiles(ZkChars(parms, ZkCxp::ExitData), area);
                        area->LastUpdateCheckTime = now;
                    }
                }
                if (TracingWanted(area)) {
                    area->FlowDataLength = pDataLength != nullptr ? static_cast<std::int64_t>(*pDataLength) : 0;
                    TraceProcessData(area, parms, pChannelDef, pDataLength, pAgentBufferLength, pAgentBuffer);
                }
            }
            SetResponses(parms, ZKXCC_OK, ZKXR2_DEFAULT_CONTINUATION);
            if (debugFlag) {
                debugInteger(area, "Channel exit end. ExitReason", exitReason, AEXT_HERE);
            }
        },
        [pChannelExitParms] { SetResponses(pChannelExitParms, ZKXCC_OK, ZKXR2_DEFAULT_CONTINUATION); });
}

int TraceInit(ZKCXP* pChannelExitParms, ZKCD* pChannelDef, std::int32_t supportedLevel, const char* entryName,
              std::uint8_t debugFlag) {
    char directory[ZkCxp::ExitDataLength + 2];
    ExitDataDirectory(directory, pChannelExitParms);
    if (directory[0] == '\0') {
        PutMessage(nullptr, 2102, 0);
        return -1;
    }
    char key[SharedAreaKeySize];
    if (!BuildSharedAreaKey(key, sizeof key, directory, SysGetProcessId(), GetRealThreadId())) {
        return -1;
    }
    if (CommonArea* shared = JoinSharedArea(key)) {
        SetUserAreaPointer(pChannelExitParms, shared);
        if (TracingWanted(shared)) {
            PutInstanceRecord(shared, pChannelExitParms);
        }
        return 0;
    }
    CommonArea* area = CreateArea(pChannelExitParms, pChannelDef, key, supportedLevel, entryName, debugFlag);
    if (area == nullptr) {
        return -1;
    }
    if (area->ParmValue.CreateEmptyFile) {
        // The lines that follow stay in this file.
        area->RotationAllowedFlag = 0;
        if (!area->TraceActiveFlag) {
            PutMsgToTrace(area, "ExecFlag=no or ExecFlag=env is set in parameter file.");
            CloseAndCompressFile(area, nullptr);
        }
    }
    if (!area->TraceActiveFlag) {
        return 0;
    }
    if (area->ParmValue.ShowChannelAttributes) {
        PutChannelAttributes(area, pChannelDef);
    }
    PutInstanceRecord(area, pChannelExitParms);
    return 0;
}

int InitializeMemoryArea(CommonArea* area, const ParmValueBlock* parms, ZKCXP* pChannelExitParms,
                         ZKCD* pChannelDef, std::uint8_t debugFlag) {
    std::memcpy(area->EyeCatcher, "TZ4KCB", 6);
    area->ContextProcessId = SysGetProcessId();
    area->RealProcessId = area->ContextProcessId;
    area->ContextThreadId = GetRealThreadId();
    area->RealThreadId = area->ContextThreadId;

    ExitDataDirectory(area->TraceDirectory, pChannelExitParms);
    if (area->TraceDirectory[0] == '\0') {
        PutMessage(area, 2102, 0);
        return -1;
    }

    area->DebugFlag = debugFlag;
    area->TraceActiveFlag = parms->ExecFlag;
    CopyText(area->ProductName, sizeof area->ProductName, ChannelExitProductName);
    CopyText(area->ContactAddress, sizeof area->ContactAddress, JW_CONTACT_ADDRESS);
    CopyText(area->ThreadModelText, sizeof area->ThreadModelText, GetThreadModelText());
    CopyText(area->ExitName, sizeof area->ExitName, "channeltrace");
    area->ExitKind = ExitKindChannel;
    CopyText(area->ProductVersion, sizeof area->ProductVersion, "7.52");
    FillChannelIdentification(area, pChannelDef);

    area->ParmValue = *parms;
    SetValueForCodeRangeCheck(area);
    area->TraceFileBytes = area->ParmValue.MaxFileSize + 1;
    area->RotationAllowedFlag = 1;

    area->LastUpdateCheckTime = SysGetTime();
    SeekUpdateRequestFiles(nullptr, area);
    SetTimeAndShow(&area->SplitStartTime, area->SplitStartTimeText);
    return 0;
}

void TraceTerm(CommonArea** ppArea, ZKCXP* pChannelExitParms) {
    // The compression commands of any channel of the process that have
    // ended since are reaped at every termination.
    SysReapCommandProcesses();
    CommonArea* area = *ppArea;
    // The instance ends: its user area no longer names the area, whether or
    // not other instances go on using it.
    SetUserAreaPointer(pChannelExitParms, nullptr);
    if (TracingWanted(area)) {
        PutInstanceRecord(area, pChannelExitParms);
    }
    if (!LeaveSharedArea(area)) {
        return;
    }
    CloseAndCompressFile(area, nullptr);
    FreeArea(area);
    *ppArea = nullptr;
}

void PutChannelAttributes(CommonArea* area, const ZKCD* pChannelDef) {
    WriteTraceData(area, "|> ");
    WriteTraceData(area, "Channel attributes\n");
    WriteTraceData(area, "|> ");
    WriteTraceData(area, "\n");
    if (pChannelDef != nullptr) {
        // The dump is made from a copy whose passwords are masked.
        const auto length = static_cast<std::int32_t>(ZkCd::LengthOfVersion(ZkGetInt32(pChannelDef, ZkCd::Version)));
        unsigned char copy[ZkCd::MaxLength];
        std::memcpy(copy, pChannelDef, static_cast<std::size_t>(length));
        MaskSecretFields(copy, length, ChannelDefinitionSecrets, std::size(ChannelDefinitionSecrets));
        PutHexData(area, "", copy, length, 1);
        WriteTraceData(area, "|> ");
        WriteTraceData(area, "\n");
        ShowChlParsedZkcd(area, pChannelDef, length);
    } else {
        WriteTraceData(area, "|> ");
        WriteTraceData(area, "\n");
    }
    WriteTraceData(area, DashLine);
}

ZkInt ChannelTypeOf(const ZKCD* pChannelDef) {
    return pChannelDef != nullptr ? ZkGetInt32(pChannelDef, ZkCd::ChannelType) : 0;
}
