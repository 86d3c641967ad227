// The API exit's entry points and the before and after functions that the
// start-up registers with the queue manager.
#ifndef AEXT_API_ENTRY_H
#define AEXT_API_ENTRY_H

#include <cstdint>

#include "aextCommonArea.h"
#include "aextShowParsed.h"
#include "zkExit.h"

#if defined(JW_WINDOWS)
// The Windows build exports by its definitions file, jw0trc64.def.
#define JW_EXPORT
#else
#define JW_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// ---- entry points and start-up (aextMain) ---------------------------------
JW_EXPORT void jwEntry(ZKAXP* pExitParms, ZKAXC* pExitContext, ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void jwEntryDebug(ZKAXP* pExitParms, ZKAXC* pExitContext, ZkInt* pCompCode, ZkInt* pReason);
#if !defined(JW_WINDOWS)
JW_EXPORT void ZKStart(void);
#endif
JW_EXPORT void Initialize(ZKAXP* pExitParms, ZKAXC* pExitContext, ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void Terminate(ZKAXP* pExitParms, ZKAXC* pExitContext, ZkInt* pCompCode, ZkInt* pReason);

// ---- connection and unit-of-work verbs (aextApiEntryQmgr) -----------------
JW_EXPORT void ConnBefore(ZKAXP*, ZKAXC*, char* pQMgrName, void** ppConnectOpts, ZkInt** ppHconn,
                          ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void ConnAfter(ZKAXP*, ZKAXC*, char* pQMgrName, void** ppConnectOpts, ZkInt** ppHconn,
                         ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void ConnxBefore(ZKAXP*, ZKAXC*, char* pQMgrName, void** ppConnectOpts, ZkInt** ppHconn,
                           ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void ConnxAfter(ZKAXP*, ZKAXC*, char* pQMgrName, void** ppConnectOpts, ZkInt** ppHconn,
                          ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void DiscBefore(ZKAXP*, ZKAXC*, ZkInt** ppHconn, ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void DiscAfter(ZKAXP*, ZKAXC*, ZkInt** ppHconn, ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void BeginBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppBeginOptions, ZkInt* pCompCode,
                           ZkInt* pReason);
JW_EXPORT void BeginAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppBeginOptions, ZkInt* pCompCode,
                          ZkInt* pReason);
JW_EXPORT void CmitBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void CmitAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void BackBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void BackAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pCompCode, ZkInt* pReason);

// ---- queue verbs (aextApiEntryQueue) ------------------------------------------
JW_EXPORT void OpenBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppObjDesc, ZkInt* pOptions, ZkInt** ppHobj,
                          ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void OpenAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppObjDesc, ZkInt* pOptions, ZkInt** ppHobj,
                         ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void CloseBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt** ppHobj, ZkInt* pOptions, ZkInt* pCompCode,
                           ZkInt* pReason);
JW_EXPORT void CloseAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt** ppHobj, ZkInt* pOptions, ZkInt* pCompCode,
                          ZkInt* pReason);
JW_EXPORT void PutBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pHobj, void** ppMsgDesc, void** ppPutMsgOpts,
                         ZkInt* pBufferLength, void** ppBuffer, ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void PutAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pHobj, void** ppMsgDesc, void** ppPutMsgOpts,
                        ZkInt* pBufferLength, void** ppBuffer, ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void Put1Before(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppObjDesc, void** ppMsgDesc,
                          void** ppPutMsgOpts, ZkInt* pBufferLength, void** ppBuffer, ZkInt* pCompCode,
                          ZkInt* pReason);
JW_EXPORT void Put1After(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppObjDesc, void** ppMsgDesc, void** ppPutMsgOpts,
                         ZkInt* pBufferLength, void** ppBuffer, ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void GetBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pHobj, void** ppMsgDesc, void** ppGetMsgOpts,
                         ZkInt* pBufferLength, void** ppBuffer, ZkInt** ppDataLength, ZkInt* pCompCode,
                         ZkInt* pReason);
JW_EXPORT void GetAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pHobj, void** ppMsgDesc, void** ppGetMsgOpts,
                        ZkInt* pBufferLength, void** ppBuffer, ZkInt** ppDataLength, ZkInt* pCompCode,
                        ZkInt* pReason);
JW_EXPORT void InqBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pHobj, ZkInt* pSelectorCount, ZkInt** ppSelectors,
                         ZkInt* pIntAttrCount, ZkInt** ppIntAttrs, ZkInt* pCharAttrLength, char** ppCharAttrs,
                         ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void InqAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pHobj, ZkInt* pSelectorCount, ZkInt** ppSelectors,
                        ZkInt* pIntAttrCount, ZkInt** ppIntAttrs, ZkInt* pCharAttrLength, char** ppCharAttrs,
                        ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void SetBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pHobj, ZkInt* pSelectorCount, ZkInt** ppSelectors,
                         ZkInt* pIntAttrCount, ZkInt** ppIntAttrs, ZkInt* pCharAttrLength, char** ppCharAttrs,
                         ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void SetAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pHobj, ZkInt* pSelectorCount, ZkInt** ppSelectors,
                        ZkInt* pIntAttrCount, ZkInt** ppIntAttrs, ZkInt* pCharAttrLength, char** ppCharAttrs,
                        ZkInt* pCompCode, ZkInt* pReason);

// ---- subscription, status and callback verbs (aextApiEntryV7) ----------------
JW_EXPORT void StatBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pType, void** ppStatus, ZkInt* pCompCode,
                          ZkInt* pReason);
JW_EXPORT void StatAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pType, void** ppStatus, ZkInt* pCompCode,
                         ZkInt* pReason);
JW_EXPORT void SubBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppSubDesc, ZkInt** ppHobj, ZkInt** ppHsub,
                         ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void SubAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppSubDesc, ZkInt** ppHobj, ZkInt** ppHsub,
                        ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void SubrqBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pHsub, ZkInt* pAction, void** ppSubRqOpts,
                           ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void SubrqAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pHsub, ZkInt* pAction, void** ppSubRqOpts,
                          ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void CtlBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pOperation, void** ppCtlOpts, ZkInt* pCompCode,
                         ZkInt* pReason);
JW_EXPORT void CtlAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pOperation, void** ppCtlOpts, ZkInt* pCompCode,
                        ZkInt* pReason);
JW_EXPORT void CbBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pOperation, void** ppCallbackDesc, ZkInt* pHobj,
                        void** ppMsgDesc, void** ppGetMsgOpts, ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void CbAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pOperation, void** ppCallbackDesc, ZkInt* pHobj,
                       void** ppMsgDesc, void** ppGetMsgOpts, ZkInt* pCompCode, ZkInt* pReason);
JW_EXPORT void CallbackBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppMsgDesc, void** ppGetMsgOpts,
                              void** ppBuffer, void** ppContext);
JW_EXPORT void CallbackAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppMsgDesc, void** ppGetMsgOpts,
                             void** ppBuffer, void** ppContext);

// ---- XA calls (aextApiEntryXa; not exported by the Windows build) -------------
#if defined(JW_WINDOWS)
#define JW_XA_EXPORT
#else
#define JW_XA_EXPORT JW_EXPORT
#endif
JW_XA_EXPORT void XaOpenBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, char** ppXaInfo, ZkInt* pRmid, ZkInt* pFlags,
                               ZkInt* pXaRetCode);
JW_XA_EXPORT void XaOpenAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, char** ppXaInfo, ZkInt* pRmid, ZkInt* pFlags,
                              ZkInt* pXaRetCode);
JW_XA_EXPORT void XaCloseBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, char** ppXaInfo, ZkInt* pRmid, ZkInt* pFlags,
                                ZkInt* pXaRetCode);
JW_XA_EXPORT void XaCloseAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, char** ppXaInfo, ZkInt* pRmid, ZkInt* pFlags,
                               ZkInt* pXaRetCode);
#define JW_XA_UOW_FUNCTIONS(name)                                                                          \
    JW_XA_EXPORT void name##Before(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppXid, ZkInt* pRmid, ZkInt* pFlags, \
                                   ZkInt* pXaRetCode);                                                     \
    JW_XA_EXPORT void name##After(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppXid, ZkInt* pRmid, ZkInt* pFlags,  \
                                  ZkInt* pXaRetCode);
JW_XA_UOW_FUNCTIONS(XaStart)
JW_XA_UOW_FUNCTIONS(XaEnd)
JW_XA_UOW_FUNCTIONS(XaPrepare)
JW_XA_UOW_FUNCTIONS(XaCommit)
JW_XA_UOW_FUNCTIONS(XaRollback)
JW_XA_UOW_FUNCTIONS(XaForget)
#undef JW_XA_UOW_FUNCTIONS
JW_XA_EXPORT void XaRecoverBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppXids, ZkInt* pCount, ZkInt* pRmid,
                                  ZkInt* pFlags, ZkInt* pXaRetCode);
JW_XA_EXPORT void XaRecoverAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppXids, ZkInt* pCount, ZkInt* pRmid,
                                 ZkInt* pFlags, ZkInt* pXaRetCode);
JW_XA_EXPORT void XaCompleteBefore(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt** ppHandle, ZkInt** ppRetval,
                                   ZkInt* pRmid, ZkInt* pFlags, ZkInt* pXaRetCode);
JW_XA_EXPORT void XaCompleteAfter(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt** ppHandle, ZkInt** ppRetval,
                                  ZkInt* pRmid, ZkInt* pFlags, ZkInt* pXaRetCode);
JW_XA_EXPORT void AxRegBefore(ZKAXP*, ZKAXC*, void** ppXid, ZkInt* pRmid, ZkInt* pFlags, ZkInt* pXaRetCode);
JW_XA_EXPORT void AxRegAfter(ZKAXP*, ZKAXC*, void** ppXid, ZkInt* pRmid, ZkInt* pFlags, ZkInt* pXaRetCode);
JW_XA_EXPORT void AxUnregBefore(ZKAXP*, ZKAXC*, ZkInt* pRmid, ZkInt* pFlags, ZkInt* pXaRetCode);
JW_XA_EXPORT void AxUnregAfter(ZKAXP*, ZKAXC*, ZkInt* pRmid, ZkInt* pFlags, ZkInt* pXaRetCode);

}  // extern "C"

// ---- internal functions of the start-up (aextMain) ----------------------------
void ApiTraceExitEntry(ZKAXP* pExitParms, ZKAXC* pExitContext, ZkInt* pCompCode, ZkInt* pReason,
                       std::int32_t supportedLevel, const char* entryName, std::uint8_t debugFlag);
int InitializeMemoryArea(CommonArea* area, std::size_t allocationSize, const ParmValueBlock* parms,
                         ZKAXP* pExitParms, ZKAXC* pExitContext, std::uint8_t debugFlag);
void RegisterApiEntry(CommonArea* area, ZKAXP* pExitParms, ZkInt exitReason, ZkInt function,
                      ZkExitFunction exitFunction, void* exitOptions, ZkInt* pCompCode, ZkInt* pReason);

// ---- call pre-processing (aextApiPreProcess) ----------------------------------
// 0: trace this call; -1: do nothing. pHobj is given by the before functions
// of the verbs that name their object by handle, objectName by that of
// ZKOPEN.
int PreProcessForAnExitCall(ZKAXP* pExitParms, CommonArea* area, const ZkInt* pCompCode, const ZkInt* pReason,
                            const ZkInt* pHobj, const char* objectName);
void PreProcessOpenBefore(CommonArea* area, const char* objectName);
void PreProcessManageHandle(CommonArea* area, std::int32_t function, const ZkInt* pHobj);
// The TargetQueue entry that selects CurrentObjectName, or null.
const TargetQueueEntry* SearchTargetQueueParmEntry(CommonArea* area);

// ---- topic display text and structure dumps (aextApiEntryV7) --------------------
void SetTopicString(CommonArea* area, const char* objectName, const void* charv, const void* base, char* out,
                    std::size_t size);
// Each dumps its structure with the length of its version (a null
// structure: the title alone), then the variable-length strings of ZKSTS
// and ZKSD, then, with ShowParsedData, the structure's display.
void ShowZKCBC(CommonArea* area, const void* callbackContext);
void ShowZKSTS(CommonArea* area, const void* status);
void ShowZKCBD(CommonArea* area, const void* callbackDesc);
void ShowZKCTLO(CommonArea* area, const void* ctlOptions);
void ShowZKSRO(CommonArea* area, const void* subRqOptions);
void ShowZKSD(CommonArea* area, const void* subDesc, CharvValue objectString, CharvValue subName,
              CharvValue subUserData, CharvValue selectionString, CharvValue resObjectString);

// ---- XA calls (aextApiEntryXa) ----------------------------------------------------
// Dumps one XID ("xid", at most its layout's size; the title alone for a
// null XID) and returns the size of its layout: 140 or 152 bytes.
std::int32_t XaShowXid(CommonArea* area, const void* xid);
// "flags:0x" and, with ShowParsedData, the names of the flags.
void ShowXaFlags(CommonArea* area, const ZkInt* flags);
// Notes the start of an XA call in XaCallStartTime; the start time of the
// queue-manager call around it stays as it is.
void SetTimeBeforeApiCallXa(CommonArea* area);

// ---- lines and records shared by the verbs (aextApiCommon) -----------------------
// The value behind the address of a pointer; null when either is null.
template <typename T>
T* Target(T* const* address) {
    return address != nullptr ? *address : nullptr;
}
// label + "0x" and eight upper-case hexadecimal digits, or label + "(null)".
void WriteHexLine(CommonArea* area, const char* label, const ZkInt* value);
// label + the signed decimal value, or label + "(null)".
void WriteNumberLine(CommonArea* area, const char* label, const ZkInt* value);
// label + the text.
void WriteTextLine(CommonArea* area, const char* label, const char* value);
// "WaitInterval:" when the get-message options ask to wait, both read in
// the byte order the options' Version decides.
void WriteWaitInterval(CommonArea* area, const void* getOptions);
// The debug record that ends every exit function: its name and how it
// returned ("OpenAfter return 4"), under the caller's source file and line.
void DebugReturn(CommonArea* area, const char* functionName, int how, const char* sourceFile, int line);

// The CommonArea of an exit call: the chain-area pointer of the exit
// parameters, when it points to an area with the eye-catcher; else null
// (the call then passes through untouched).
CommonArea* GetCommonArea(ZKAXP* pExitParms);

#endif
