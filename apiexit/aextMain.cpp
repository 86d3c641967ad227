// The API exit's entry points: start-up of a connection (allocation of its
// CommonArea, registration of every exit function, the first trace file)
// and its termination.
//
// Compiled once per build variant: JW_LINKED_REGISTRATION registers through
// the exit-support library's ZKXEP, otherwise through the entry-point table
// that Hconfig points to.
#include <cstdlib>
#include <cstring>

#include "aextApiEntry.h"
#include "aextCommon.h"
#include "aextDebug.h"
#include "aextFormatterTables.h"
#include "aextMiscString.h"
#include "aextParmFile.h"
#include "aextPutTraceData.h"
#include "aextRuntimeTables.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"
#if defined(JW_LINKED_REGISTRATION)
#include "zkmzf.h"
#endif

#ifndef JW_CONTACT_ADDRESS
// Default contact text, used only when the build defines none; copied into the area during
// initialization.
#define JW_CONTACT_ADDRESS "Fieldkit TZ4K support"
#endif

namespace {

#if defined(JW_WINDOWS)
// Separator appended to the trace directory and used to find the program name.
constexpr char PathSeparator = '\\';
#else
constexpr char PathSeparator = '/';
#endif
// Level that both entry points pass in; the area uses interface level 700 only when the caller's
// level reaches this.
constexpr std::int32_t SupportedApiLevel = 700;
#if defined(JW_WINDOWS)
// Pause after the counter calibration starts, so the first measurement spans at least this long.
constexpr std::uint32_t CalibrationPauseMilliseconds = 300;
#endif
// Slots of the handle list allocated at start-up; HandleListCapacity records this count.
constexpr std::int32_t HandleListInitialCapacity = 100;
// Size of the stack buffers for the application and program names, used before any area exists.
constexpr std::size_t WorkNameSize = 80;

#if defined(JW_LINKED_REGISTRATION)
// A constant rather than only a macro test, so both registration paths in RegisterExitFunctions
// compile in every build.
constexpr bool LinkedRegistration = true;
#else
constexpr bool LinkedRegistration = false;
#endif

// What ends the directory part of an application name: the separator, or
// a blank. Windows takes '/' as a separator too.
bool EndsDirectoryPart(char c) {
#if defined(JW_WINDOWS)
    if (c == '/') {
        return true;
    }
#endif
    return c == PathSeparator || c == ' ';
}

// The program name: the application name after its last separator or
// blank.
void TakeProgramName(char* out, std::size_t size, const char* applName) {
    // Keeps the text after the last separator or blank. "/opt/app/bin/srv" gives "srv", "run job"
    // gives "job", and a name ending in a separator gives an empty program name.
    const char* base = applName;
    for (const char* c = applName; *c != '\0'; ++c) {
        if (EndsDirectoryPart(*c)) {
            base = c + 1;
        }
    }
    CopyText(out, size, base);
}

// Copies a fixed-width field of the exit context at the given offset through CopyFixedField.
void TrimmedContextField(char* out, const ZKAXC* context, std::size_t offset, int width) {
    CopyFixedField(out, ZkChars(context, offset), width);
}

bool IsStopCommand(const char* programName) {
    // Matches a program name starting with "endzkm" in all lower or all upper case only; mixed
    // case such as "EndZkm" is not a stop command.
    return std::strncmp(programName, "endzkm", 6) == 0 || std::strncmp(programName, "ENDZKM", 6) == 0;
}

// Sets both the primary response and the secondary response that governs the rest of the exit
// chain.
void SetResponses(ZKAXP* pExitParms, ZkInt response, ZkInt secondary) {
    ZkSetInt32(pExitParms, ZkAxp::ExitResponse, response);
    ZkSetInt32(pExitParms, ZkAxp::ExitResponse2, secondary);
}

void FreeArea(CommonArea* area, ZKAXP* pExitParms) {
    // The handle list is freed before the area that holds its pointer. The chain area pointer is
    // cleared even when there is no area, so the exit parameters never keep pointing at freed
    // memory.
    if (area != nullptr) {
        std::free(area->HandleList);
        std::free(area);
    }
    ZkSetPointer(pExitParms, ZkAxp::ExitChainAreaPtr, nullptr);
}

// Fills the chain area header at the front of the area: its length field holds the whole
// allocation, not just the header, and a null next pointer makes this the last area in the chain.
void WriteChainAreaHeader(CommonArea* area, std::size_t allocationSize, const ZKAXP* pExitParms) {
    unsigned char* header = area->ChainAreaHeader;
    std::memcpy(header + ZkAch::StrucId, "ACH ", 4);
    ZkSetInt32(header, ZkAch::Version, 1);
    ZkSetInt32(header, ZkAch::StrucLength, static_cast<ZkInt>(ZkAch::Length));
    ZkSetInt32(header, ZkAch::ChainAreaLength, static_cast<ZkInt>(allocationSize));
    std::memcpy(header + ZkAch::ExitInfoName, ZkChars(pExitParms, ZkAxp::ExitInfoName),
                ZkAxp::ExitInfoNameLength);
    ZkSetPointer(header, ZkAch::NextChainAreaPtr, nullptr);
}

void FillIdentification(CommonArea* area, ZKAXP* pExitParms, ZKAXC* pExitContext) {
    CopyFixedField(area->ExitName, ZkChars(pExitParms, ZkAxp::ExitInfoName),
                   static_cast<int>(ZkAxp::ExitInfoNameLength));
    CopyText(area->CallerTypeText, sizeof area->CallerTypeText,
             SearchConstantInt(ZkGetInt32(pExitParms, ZkAxp::APICallerType), Constant_ApiCallerType));
    CopyFixedField(area->QMgrName, ZkChars(pExitParms, ZkAxp::QMgrName), static_cast<int>(ZkAxp::QMgrNameLength));
    CopyText(area->EnvironmentText, sizeof area->EnvironmentText,
             SearchConstantInt(ZkGetInt32(pExitContext, ZkAxc::Environment), Constant_Environment));
    TrimmedContextField(area->UserId, pExitContext, ZkAxc::UserId, static_cast<int>(ZkAxc::UserIdLength));
    TrimmedContextField(area->ConnectionName, pExitContext, ZkAxc::ConnectionName,
                        static_cast<int>(ZkAxc::ConnectionNameLength));
    TrimmedContextField(area->ApplName, pExitContext, ZkAxc::ApplName, static_cast<int>(ZkAxc::ApplNameLength));
    CopyText(area->ApplTypeText, sizeof area->ApplTypeText,
             SearchConstantInt(ZkGetInt32(pExitContext, ZkAxc::ApplType), Constant_ApplType));
    // Must follow the copy of ApplName above, since the program name is taken from it; the
    // description is then looked up by that program name.
    TakeProgramName(area->ProcessName, sizeof area->ProcessName, area->ApplName);
    CopyText(area->ProcessDescription, sizeof area->ProcessDescription,
             SearchConstantString(area->ProcessName, Constant_Module_Name));
}

// Writes the registration options for the INIT function.
void BuildExitOptions(unsigned char* options) {
    // Static, so the property pointer stored in the options stays valid after this function
    // returns. The length 7 is that of "ApiExit"; the options are zeroed first so every field not
    // set here is 0.
    static const char ApiExitProperty[] = "ApiExit";
    std::memset(options, 0, ZkXepo::Length);
    std::memcpy(options + ZkXepo::StrucId, "XEPO", 4);
    ZkSetInt32(options, ZkXepo::Version, 1);
    ZkSetInt32(options, ZkXepo::ExitOptions, 0);
    unsigned char* property = options + ZkXepo::ExitProperties;
    ZkSetPointer(property, ZkCharv::VSPtr, ApiExitProperty);
    ZkSetInt32(property, ZkCharv::VSOffset, 0);
    ZkSetInt32(property, ZkCharv::VSBufSize, 0);
    ZkSetInt32(property, ZkCharv::VSLength, 7);
    ZkSetInt32(property, ZkCharv::VSCCSID, -3);
}

// One row of the registration table.
struct Registration {
    // Exit reason and verb that select when the function is called.
    ZkInt ExitReason;
    ZkInt Function;
    ZkExitFunction ExitFunction;
};

// Casts each verb's function to the common exit function type, so the tables can hold them all.
template <typename Function>
ZkExitFunction AsExitFunction(Function function) {
    return reinterpret_cast<ZkExitFunction>(function);
}

// The verbs every connection registers, in registration order.
const Registration BaseVerbs[] = {
    {ZKXR_BEFORE, ZKXF_CONN, AsExitFunction(ConnBefore)},
    {ZKXR_AFTER, ZKXF_CONN, AsExitFunction(ConnAfter)},
    {ZKXR_BEFORE, ZKXF_CONNX, AsExitFunction(ConnxBefore)},
    {ZKXR_AFTER, ZKXF_CONNX, AsExitFunction(ConnxAfter)},
    {ZKXR_BEFORE, ZKXF_DISC, AsExitFunction(DiscBefore)},
    {ZKXR_AFTER, ZKXF_DISC, AsExitFunction(DiscAfter)},
    {ZKXR_BEFORE, ZKXF_BEGIN, AsExitFunction(BeginBefore)},
    {ZKXR_AFTER, ZKXF_BEGIN, AsExitFunction(BeginAfter)},
    {ZKXR_BEFORE, ZKXF_CMIT, AsExitFunction(CmitBefore)},
    {ZKXR_AFTER, ZKXF_CMIT, AsExitFunction(CmitAfter)},
    {ZKXR_BEFORE, ZKXF_BACK, AsExitFunction(BackBefore)},
    {ZKXR_AFTER, ZKXF_BACK, AsExitFunction(BackAfter)},
    {ZKXR_BEFORE, ZKXF_OPEN, AsExitFunction(OpenBefore)},
    {ZKXR_AFTER, ZKXF_OPEN, AsExitFunction(OpenAfter)},
    {ZKXR_BEFORE, ZKXF_CLOSE, AsExitFunction(CloseBefore)},
    {ZKXR_AFTER, ZKXF_CLOSE, AsExitFunction(CloseAfter)},
    {ZKXR_BEFORE, ZKXF_PUT1, AsExitFunction(Put1Before)},
    {ZKXR_AFTER, ZKXF_PUT1, AsExitFunction(Put1After)},
    {ZKXR_BEFORE, ZKXF_PUT, AsExitFunction(PutBefore)},
    {ZKXR_AFTER, ZKXF_PUT, AsExitFunction(PutAfter)},
    {ZKXR_BEFORE, ZKXF_GET, AsExitFunction(GetBefore)},
    {ZKXR_BEFORE, ZKXF_DATA_CONV_ON_GET, AsExitFunction(GetBefore)},
    {ZKXR_AFTER, ZKXF_GET, AsExitFunction(GetAfter)},
    {ZKXR_BEFORE, ZKXF_INQ, AsExitFunction(InqBefore)},
    {ZKXR_AFTER, ZKXF_INQ, AsExitFunction(InqAfter)},
    {ZKXR_BEFORE, ZKXF_SET, AsExitFunction(SetBefore)},
    {ZKXR_AFTER, ZKXF_SET, AsExitFunction(SetAfter)},
};

// The verbs of interface level 700.
const Registration Level700Verbs[] = {
    {ZKXR_BEFORE, ZKXF_STAT, AsExitFunction(StatBefore)},
    {ZKXR_AFTER, ZKXF_STAT, AsExitFunction(StatAfter)},
    {ZKXR_BEFORE, ZKXF_SUB, AsExitFunction(SubBefore)},
    {ZKXR_AFTER, ZKXF_SUB, AsExitFunction(SubAfter)},
    {ZKXR_BEFORE, ZKXF_SUBRQ, AsExitFunction(SubrqBefore)},
    {ZKXR_AFTER, ZKXF_SUBRQ, AsExitFunction(SubrqAfter)},
    {ZKXR_BEFORE, ZKXF_CTL, AsExitFunction(CtlBefore)},
    {ZKXR_AFTER, ZKXF_CTL, AsExitFunction(CtlAfter)},
    {ZKXR_BEFORE, ZKXF_CB, AsExitFunction(CbBefore)},
    {ZKXR_AFTER, ZKXF_CB, AsExitFunction(CbAfter)},
    {ZKXR_BEFORE, ZKXF_CALLBACK, AsExitFunction(CallbackBefore)},
    {ZKXR_AFTER, ZKXF_CALLBACK, AsExitFunction(CallbackAfter)},
};

// The XA calls of a transaction manager (with ShowXaCalls).
const Registration XaCalls[] = {
    {ZKXR_BEFORE, ZKXF_XACLOSE, AsExitFunction(XaCloseBefore)},
    {ZKXR_AFTER, ZKXF_XACLOSE, AsExitFunction(XaCloseAfter)},
    {ZKXR_BEFORE, ZKXF_XACOMMIT, AsExitFunction(XaCommitBefore)},
    {ZKXR_AFTER, ZKXF_XACOMMIT, AsExitFunction(XaCommitAfter)},
    {ZKXR_BEFORE, ZKXF_XACOMPLETE, AsExitFunction(XaCompleteBefore)},
    {ZKXR_AFTER, ZKXF_XACOMPLETE, AsExitFunction(XaCompleteAfter)},
    {ZKXR_BEFORE, ZKXF_XAEND, AsExitFunction(XaEndBefore)},
    {ZKXR_AFTER, ZKXF_XAEND, AsExitFunction(XaEndAfter)},
    {ZKXR_BEFORE, ZKXF_XAFORGET, AsExitFunction(XaForgetBefore)},
    {ZKXR_AFTER, ZKXF_XAFORGET, AsExitFunction(XaForgetAfter)},
    {ZKXR_BEFORE, ZKXF_XAOPEN, AsExitFunction(XaOpenBefore)},
    {ZKXR_AFTER, ZKXF_XAOPEN, AsExitFunction(XaOpenAfter)},
    {ZKXR_BEFORE, ZKXF_XAPREPARE, AsExitFunction(XaPrepareBefore)},
    {ZKXR_AFTER, ZKXF_XAPREPARE, AsExitFunction(XaPrepareAfter)},
    {ZKXR_BEFORE, ZKXF_XARECOVER, AsExitFunction(XaRecoverBefore)},
    {ZKXR_AFTER, ZKXF_XARECOVER, AsExitFunction(XaRecoverAfter)},
    {ZKXR_BEFORE, ZKXF_XAROLLBACK, AsExitFunction(XaRollbackBefore)},
    {ZKXR_AFTER, ZKXF_XAROLLBACK, AsExitFunction(XaRollbackAfter)},
    {ZKXR_BEFORE, ZKXF_XASTART, AsExitFunction(XaStartBefore)},
    {ZKXR_AFTER, ZKXF_XASTART, AsExitFunction(XaStartAfter)},
    {ZKXR_BEFORE, ZKXF_AXREG, AsExitFunction(AxRegBefore)},
    {ZKXR_AFTER, ZKXF_AXREG, AsExitFunction(AxRegAfter)},
    {ZKXR_BEFORE, ZKXF_AXUNREG, AsExitFunction(AxUnregBefore)},
    {ZKXR_AFTER, ZKXF_AXUNREG, AsExitFunction(AxUnregAfter)},
};

// Registers the rows in order; stops at the first failure when stopOnFailure
// is set. Returns false when a registration failed.
template <std::size_t N>
bool RegisterAll(CommonArea* area, ZKAXP* pExitParms, const Registration (&rows)[N], bool stopOnFailure,
                 ZkInt* pCompCode, ZkInt* pReason) {
    // The reason code is checked after every row. With stopOnFailure clear, the remaining rows are
    // still registered and the result is only false.
    bool allRegistered = true;
    for (const Registration& row : rows) {
        RegisterApiEntry(area, pExitParms, row.ExitReason, row.Function, row.ExitFunction, nullptr, pCompCode,
                         pReason);
        if (*pReason != 0) {
            allRegistered = false;
            if (stopOnFailure) {
                return false;
            }
        }
    }
    return allRegistered;
}

// True when the entry-point table that Hconfig points to can be used: it
// carries "IEP " and its registration slot is set. A table whose slot is
// null registers nothing, so the start-up fails as for no table at all.
bool EntryPointTableUsable(const ZKAXP* pExitParms) {
    // Checks the same conditions that RegisterApiEntry checks on each call, so a bad table is
    // found before anything is registered.
    const void* table = ZkGetPointer(pExitParms, ZkAxp::Hconfig);
    return table != nullptr && std::memcmp(table, "IEP ", 4) == 0 &&
           ZkGetFunction<ZkXepCallFn>(table, ZkIep::XepCall) != nullptr;
}

void ReportBadEntryPointTable(CommonArea* area, const ZkInt* pCompCode, const ZkInt* pReason) {
    // Reports a bad or missing entry-point table with the current completion and reason codes.
    PutMessage(area, 1021, 0, "ZKXEP", *pCompCode, *pReason, "ZKIEP struc id error", "", "", "");
}

// Registration of every exit function. Returns 0 when the start-up goes
// on, -1 when it stopped at a failed registration, -2 when the failure
// leaves the connection without a termination function (the area must be
// released by the start-up itself).
int RegisterExitFunctions(CommonArea* area, ZKAXP* pExitParms, ZkInt* pCompCode, ZkInt* pReason) {
    // Order matters: INIT, then TERM, then the verbs. A verb that fails after TERM is registered
    // gives -1, and the area then stays for Terminate to release.
    if (area->DebugFlag) {
        debugTitle(area, "Before entry point registration", AEXT_HERE);
    }
    // Only builds that register through the table check it here.
    if (!LinkedRegistration && !EntryPointTableUsable(pExitParms)) {
        ReportBadEntryPointTable(area, pCompCode, pReason);
        return -2;
    }
    const ZkInt version = ZkGetInt32(pExitParms, ZkAxp::Version);
    // INIT is registered only in linked builds with exit parameter version 2 or higher; failing it
    // gives -2, since TERM is not registered yet.
    if (LinkedRegistration && version >= 2) {
        if (area->DebugFlag) {
            debugTitle(area, "Register INIT function: queue manager needs it to call TERM of every connection",
                       AEXT_HERE);
        }
        unsigned char options[ZkXepo::Length];
        BuildExitOptions(options);
        RegisterApiEntry(area, pExitParms, ZKXR_CONNECTION, ZKXF_INIT, AsExitFunction(Initialize), options,
                         pCompCode, pReason);
        if (*pReason != 0) {
            return -2;
        }
    }
    RegisterApiEntry(area, pExitParms, ZKXR_CONNECTION, ZKXF_TERM, AsExitFunction(Terminate), nullptr, pCompCode,
                     pReason);
    if (*pReason != 0) {
        return -2;
    }
    if (!RegisterAll(area, pExitParms, BaseVerbs, true, pCompCode, pReason)) {
        return -1;
    }
    // ZkApiLevel was set by ApiTraceExitEntry before this call.
    if (area->ZkApiLevel >= 700) {
        if (area->DebugFlag) {
            debugTitle(area, "Register ZK V7 APIs", AEXT_HERE);
        }
        if (!RegisterAll(area, pExitParms, Level700Verbs, true, pCompCode, pReason)) {
            return -1;
        }
        if (area->ParmValue.ShowXaCalls) {
            if (area->DebugFlag) {
                debugTitle(area, "Register ZK V701 APIs", AEXT_HERE);
            }
            // Failed XA registrations do not stop the start-up; the result is ignored and 0 is
            // still returned. The failure response that RegisterApiEntry sets is then overwritten
            // by the caller's success responses.
            RegisterAll(area, pExitParms, XaCalls, false, pCompCode, pReason);
        }
    }
    if (area->DebugFlag) {
        debugTitle(area, "After entry point registration", AEXT_HERE);
    }
    return 0;
}

// The first trace file and the record of the initialization call.
void StartTracing(CommonArea* area, ZKAXP* pExitParms, ZkInt* pCompCode, ZkInt* pReason) {
    // A nonzero result leaves the connection with no trace file and no header record.
    if (SetExecStatusFlagAndProcessNameMatchFlag(area) != 0) {
        if (area->DebugFlag) {
            debugTitle(area, "RC_OK != SetExecStatusFlagAndProcessNameMatchFlag", AEXT_HERE);
        }
        return;
    }
    if (area->DebugFlag) {
        debugTitle(area, "After SetExecStatusFlagAndProcessNameMatchFlag", AEXT_HERE);
    }
    // Opening the first trace file; on failure no header record is written.
    if (SetDataToWriteBuffer(area, "") != 0) {
        if (area->DebugFlag) {
            debugTitle(area, "Open trace file error", AEXT_HERE);
        }
        return;
    }
    if (area->DebugFlag) {
        debugTitle(area, "After SetDataToWriteBuffer", AEXT_HERE);
    }
    // Writes the header record of the initialization call itself.
    PutHeaderRecord(area, ZkGetInt32(pExitParms, ZkAxp::Function), ZkGetInt32(pExitParms, ZkAxp::ExitReason),
                    pCompCode, pReason, nullptr, nullptr);
    // The notice and the close happen only after the header, so the file still records the
    // start-up. Rotation is turned off first in both cases, for a file that is closed at once.
    if (!area->ProcessNameMatchFlag) {
        char notice[160];
        std::snprintf(notice, sizeof notice, "Process name %s is not in target process name list.",
                      area->ProcessName);
        area->RotationAllowedFlag = 0;
        PutMsgToTrace(area, notice);
        CloseAndCompressFile(area, nullptr);
    } else if (!area->TraceActiveFlag) {
        area->RotationAllowedFlag = 0;
        PutMsgToTrace(area, "ExecFlag=no or ExecFlag=env is set in parameter file.");
        CloseAndCompressFile(area, nullptr);
    }
}

}  // namespace

extern "C" {

void jwEntry(ZKAXP* pExitParms, ZKAXC* pExitContext, ZkInt* pCompCode, ZkInt* pReason) {
    // Both entry points run the same start-up inside SysWithCancellationHeld and differ only in
    // the name recorded and the debug flag, 0 here and 1 in jwEntryDebug.
    SysWithCancellationHeld([&] {
        ApiTraceExitEntry(pExitParms, pExitContext, pCompCode, pReason, SupportedApiLevel, "jwEntry", 0);
    });
}

void jwEntryDebug(ZKAXP* pExitParms, ZKAXC* pExitContext, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        ApiTraceExitEntry(pExitParms, pExitContext, pCompCode, pReason, SupportedApiLevel, "jwEntryDebug", 1);
    });
}

#if !defined(JW_WINDOWS)
void ZKStart(void) {}
#endif

// Registered as the INIT function in linked builds; it does no work.
void Initialize(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*) {}

// Terminate: the header record is written only when tracing is active, the file is closed and
// compressed in every case, and the area is then released.
void Terminate(ZKAXP* pExitParms, ZKAXC*, ZkInt* pCompCode, ZkInt* pReason) {
    SysWithCancellationHeld([&] {
        // The compression commands of any connection of the process that have
        // ended since are reaped at every disconnect.
        SysReapCommandProcesses();
        CommonArea* area = GetCommonArea(pExitParms);
        // No area means start-up never completed; there is nothing to close or free.
        if (area == nullptr) {
            return;
        }
        if (area->DebugFlag) {
            debugTitle(area, "Terminate start", AEXT_HERE);
        }
        if (area->TraceActiveFlag) {
            PutHeaderRecord(area, ZkGetInt32(pExitParms, ZkAxp::Function), ZkGetInt32(pExitParms, ZkAxp::ExitReason),
                            pCompCode, pReason, nullptr, nullptr);
        }
        CloseAndCompressFile(area, nullptr);
        if (area->DebugFlag) {
            debugTitle(area, "Terminate complete", AEXT_HERE);
        }
        FreeArea(area, pExitParms);
    });
}

}  // extern "C"

void ApiTraceExitEntry(ZKAXP* pExitParms, ZKAXC* pExitContext, ZkInt* pCompCode, ZkInt* pReason,
                       std::int32_t supportedLevel, const char* entryName, std::uint8_t debugFlag) {
    // Any null argument returns without setting a response.
    if (pExitParms == nullptr || pExitContext == nullptr || pCompCode == nullptr || pReason == nullptr) {
        return;
    }
    char applName[WorkNameSize];
    char programName[WorkNameSize];
    CopyFixedField(applName, ZkChars(pExitContext, ZkAxc::ApplName), static_cast<int>(ZkAxc::ApplNameLength));
    TakeProgramName(programName, sizeof programName, applName);
    // A stop command gets a success response and no area, so its calls are never traced.
    if (IsStopCommand(programName)) {
        SetResponses(pExitParms, ZKXCC_OK, ZKXR2_DEFAULT_CONTINUATION);
        return;
    }
    // The failure responses are set before any work, so every early return below leaves the
    // connection failed and the chain suppressed.
    SetResponses(pExitParms, ZKXCC_FAILED, ZKXR2_SUPPRESS_CHAIN);

    // The settings, read silently first; a scratch block on the heap, since
    // the queue manager's threads may have small stacks.
    auto* parms = static_cast<ParmValueBlock*>(std::calloc(1, sizeof(ParmValueBlock)));
    if (parms == nullptr) {
        PutMessage(nullptr, 1010, SysErrorNoMemory());
        return;
    }
    const char* exitData = ZkChars(pExitParms, ZkAxp::ExitData);
    ParmFileRefusal refusal{};
    // The first read only notes a refused file; its messages come later, once an area exists to
    // report them.
    int readResult = ReadParameterFileNoting(exitData, parms, &refusal);
    // The area is sized by the configured write buffer; after a failed read the zeroed block gives
    // the size for a zero buffer size.
    const std::size_t allocationSize = CommonAreaAllocationSize(parms->WriteBufferSize);
    auto* area = static_cast<CommonArea*>(std::calloc(1, allocationSize));
    if (area == nullptr) {
        PutMessage(nullptr, 1010, SysErrorNoMemory());
        std::free(parms);
        return;
    }
    auto* handleList =
        static_cast<QueueHandleListEntry*>(std::calloc(HandleListInitialCapacity, sizeof(QueueHandleListEntry)));
    if (handleList == nullptr) {
        PutMessage(area, 1010, SysErrorNoMemory());
        std::free(area);
        std::free(parms);
        return;
    }
    // The chain area pointer is not yet set, so a failure here only needs the three blocks freed.
    if (InitializeMemoryArea(area, allocationSize, parms, pExitParms, pExitContext, debugFlag) != 0) {
        std::free(handleList);
        std::free(area);
        std::free(parms);
        return;
    }
    area->HandleListCapacity = HandleListInitialCapacity;
    area->HandleList = handleList;
    // The area is published only once it is initialized and holds its handle list.
    ZkSetPointer(pExitParms, ZkAxp::ExitChainAreaPtr, area);
    if (area->DebugFlag) {
        debugInteger(area, "ZKAXP version", ZkGetInt32(pExitParms, ZkAxp::Version), AEXT_HERE);
    }
    // Version 2 with level 700 gives 700; version 1, or a caller level below 700, gives 600.
    area->ZkApiLevel =
        (ZkGetInt32(pExitParms, ZkAxp::Version) >= 2 && supportedLevel >= SupportedApiLevel) ? 700 : 600;
    if (area->DebugFlag) {
        debugInteger(area, "Process for ZK version", area->ZkApiLevel, AEXT_HERE);
    }
    CopyText(area->EntryPointName, sizeof area->EntryPointName, entryName);
    if (refusal.Refused == 1) {
        // The file that the first read did not read, as it found it.
        PutParameterFileRefusal(area, refusal);
    } else if (readResult != 0) {
        // Read again only to report the bad lines in the exit's error file.
        ReadParameterFile(area, exitData, parms);
    }
    // The settings have been copied into the area by InitializeMemoryArea, so the scratch block is
    // no longer needed.
    std::free(parms);

    // With this setting on, a process outside the target list runs with no area and no
    // registrations, and its start-up answers success.
    if (area->ParmValue.NoExitProcessIfProcNameMismatch && SetExecStatusFlagAndProcessNameMatchFlag(area) != 0) {
        FreeArea(area, pExitParms);
        SetResponses(pExitParms, ZKXCC_OK, ZKXR2_DEFAULT_CONTINUATION);
        return;
    }
    int registered = RegisterExitFunctions(area, pExitParms, pCompCode, pReason);
    if (registered == -2) {
        // Without a registered termination function nothing would ever
        // release the area: the start-up fails here and cleans up.
        FreeArea(area, pExitParms);
        SetResponses(pExitParms, ZKXCC_FAILED, ZKXR2_SUPPRESS_CHAIN);
        return;
    }
    // A return of -1: the failure responses stay set, and the registered Terminate still releases
    // the area.
    if (registered != 0) {
        // The connection failed: a termination call must not open a file.
        area->TraceActiveFlag = 0;
        return;
    }
    // Success is answered before tracing starts, so a trace file that fails to open does not fail
    // the connection.
    SetResponses(pExitParms, ZKXCC_OK, ZKXR2_DEFAULT_CONTINUATION);
    StartTracing(area, pExitParms, pCompCode, pReason);
    if (area->DebugFlag) {
        debugTitle(area, "Initialization complete", AEXT_HERE);
        // Reports the sizes of the two blocks allocated at start-up.
        debugInt64(area, "malloc size - exit data area", static_cast<std::int64_t>(allocationSize), AEXT_HERE);
        debugInt64(area, "malloc size - ZK handle list",
                   static_cast<std::int64_t>(HandleListInitialCapacity * sizeof(QueueHandleListEntry)), AEXT_HERE);
    }
}

// Returns -1 only when the exit data names no trace directory; the caller then frees every block.
int InitializeMemoryArea(CommonArea* area, std::size_t allocationSize, const ParmValueBlock* parms,
                         ZKAXP* pExitParms, ZKAXC* pExitContext, std::uint8_t debugFlag) {
    std::memcpy(area->EyeCatcher, "TZ4KCB", 6);
    area->ContextProcessId = static_cast<std::uint32_t>(ZkGetInt32(pExitContext, ZkAxc::ProcessId));
    area->ContextThreadId = static_cast<std::uint32_t>(ZkGetInt32(pExitContext, ZkAxc::ThreadId));
    area->RealProcessId = SysGetProcessId();
    area->RealThreadId = GetRealThreadId();

    // The exit data names the trace directory. A missing trailing separator is added: "/var/trace"
    // becomes "/var/trace/".
    CopyFixedField(area->TraceDirectory, ZkChars(pExitParms, ZkAxp::ExitData),
                   static_cast<int>(ZkAxp::ExitDataLength));
    if (area->TraceDirectory[0] == '\0') {
        PutMessage(area, 2101, 0);
        return -1;
    }
    std::size_t length = std::strlen(area->TraceDirectory);
    if (area->TraceDirectory[length - 1] != PathSeparator) {
        area->TraceDirectory[length] = PathSeparator;
        area->TraceDirectory[length + 1] = '\0';
    }
    WriteChainAreaHeader(area, allocationSize, pExitParms);

    // The debug flag is set here, so nothing before this line writes debug output for the area.
    area->DebugFlag = debugFlag;
    CopyText(area->ProductName, sizeof area->ProductName, ApiExitProductName);
    CopyText(area->ProductVersion, sizeof area->ProductVersion, "7.52");
    CopyText(area->ThreadModelText, sizeof area->ThreadModelText, GetThreadModelText());
    CopyText(area->ContactAddress, sizeof area->ContactAddress, JW_CONTACT_ADDRESS);
    area->TraceActiveFlag = 1;
    area->ExitKind = ExitKindApi;
    FillIdentification(area, pExitParms, pExitContext);

    // The settings are copied only after identification; SetValueForCodeRangeCheck reads them from
    // the area, so it must follow the copy.
    area->ParmValue = *parms;
    SetValueForCodeRangeCheck(area);
    area->RotationAllowedFlag = 1;
    // The file size count starts one byte over MaxFileSize.
    area->TraceFileBytes = area->ParmValue.MaxFileSize + 1;

    // The time is set before the first seek, so the first interval check in a before call waits a
    // full interval.
    area->LastUpdateCheckTime = SysGetTime();
    SeekUpdateRequestFiles(nullptr, area);
    SetTimeAndShow(&area->SplitStartTime, area->SplitStartTimeText);
#if defined(JW_WINDOWS)
    // The base of the counter's calibration; the first measurement then
    // spans at least the pause.
    StartPerformanceCounterCalibration(area);
    SysSleep(CalibrationPauseMilliseconds);
#endif
    return 0;
}

// Linked builds call ZKXEP directly; other builds check the entry-point table on every call and
// report a bad one without registering. A nonzero reason is reported with its name and marks the
// exit response failed.
void RegisterApiEntry(CommonArea* area, ZKAXP* pExitParms, ZkInt exitReason, ZkInt function,
                      ZkExitFunction exitFunction, void* exitOptions, ZkInt* pCompCode, ZkInt* pReason) {
    if (area->DebugFlag) {
        debugTitle(area, "RegisterApiEntry start", AEXT_HERE);
    }
    void* hconfig = ZkGetPointer(pExitParms, ZkAxp::Hconfig);
#if defined(JW_LINKED_REGISTRATION)
    if (area->DebugFlag) {
        debugTitle(area, "ZKXEP", AEXT_HERE);
    }
    ZKXEP(hconfig, exitReason, function, exitFunction, exitOptions, pCompCode, pReason);
#else
    if (hconfig == nullptr || std::memcmp(hconfig, "IEP ", 4) != 0) {
        ReportBadEntryPointTable(area, pCompCode, pReason);
        return;
    }
    if (area->DebugFlag) {
        debugTitle(area, "pExitParms->Hconfig->ZKXEP_Call (ZK v710)", AEXT_HERE);
    }
    ZkXepCallFn call = ZkGetFunction<ZkXepCallFn>(hconfig, ZkIep::XepCall);
    if (call == nullptr) {
        ReportBadEntryPointTable(area, pCompCode, pReason);
        return;
    }
    call(hconfig, exitReason, function, exitFunction, exitOptions, pCompCode, pReason);
#endif
    if (area->DebugFlag) {
        debugInteger(area, "CompCode", *pCompCode, AEXT_HERE);
        debugInteger(area, "Reason", *pReason, AEXT_HERE);
    }
    if (*pReason != 0) {
        PutMessage(area, 1021, 0, "ZKXEP", *pCompCode, *pReason, SearchConstantInt(*pReason, Constant_Zkrc), "", "",
                   "");
        ZkSetInt32(pExitParms, ZkAxp::ExitResponse, ZKXCC_FAILED);
    }
    if (area->DebugFlag) {
        debugTitle(area, "RegisterApiEntry end", AEXT_HERE);
    }
}
