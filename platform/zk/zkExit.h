// The queue manager's API-exit interface, as the exits and our simulated
// queue manager see it: structure layouts, constants and exit function
// types.
//
// The queue manager's structures are byte images. Fields are read and
// written through the offset accessors below (memcpy), never by laying a
// compiler structure over the bytes, so that the same code serves every
// byte order and word width. The structure types are left incomplete on
// purpose: a ZKAXP* is only ever handed to the accessors.
#ifndef ZK_EXIT_H
#define ZK_EXIT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

using ZkInt = std::int32_t;

struct ZKAXP;  // exit parameters
struct ZKAXC;  // exit context

constexpr bool kZk64Bit = sizeof(void*) == 8;
constexpr std::size_t kZkPointerSize = sizeof(void*);

// ---- byte-image accessors --------------------------------------------
inline ZkInt ZkGetInt32(const void* image, std::size_t offset) {
    ZkInt value;
    std::memcpy(&value, static_cast<const unsigned char*>(image) + offset, sizeof value);
    return value;
}

inline void ZkSetInt32(void* image, std::size_t offset, ZkInt value) {
    std::memcpy(static_cast<unsigned char*>(image) + offset, &value, sizeof value);
}

inline void* ZkGetPointer(const void* image, std::size_t offset) {
    void* value;
    std::memcpy(&value, static_cast<const unsigned char*>(image) + offset, sizeof value);
    return value;
}

inline void ZkSetPointer(void* image, std::size_t offset, const void* value) {
    std::memcpy(static_cast<unsigned char*>(image) + offset, &value, sizeof value);
}

template <typename Function>
Function ZkGetFunction(const void* image, std::size_t offset) {
    static_assert(sizeof(Function) == kZkPointerSize, "function pointers are pointer sized");
    Function value;
    std::memcpy(&value, static_cast<const unsigned char*>(image) + offset, sizeof value);
    return value;
}

template <typename Function>
void ZkSetFunction(void* image, std::size_t offset, Function value) {
    static_assert(sizeof(Function) == kZkPointerSize, "function pointers are pointer sized");
    std::memcpy(static_cast<unsigned char*>(image) + offset, &value, sizeof value);
}

inline const char* ZkChars(const void* image, std::size_t offset) {
    return static_cast<const char*>(image) + offset;
}

inline void ZkSetChars(void* image, std::size_t offset, const char* text, std::size_t width) {
    // Fixed-width character field: the text, padded with blanks.
    char* field = static_cast<char*>(image) + offset;
    std::size_t length = std::strlen(text);
    if (length > width) {
        length = width;
    }
    std::memcpy(field, text, length);
    std::memset(field + length, ' ', width - length);
}

// ---- exit parameters ZKAXP --------------------------------------------
namespace ZkAxp {
constexpr std::size_t StrucId = 0;  // "AXP "
constexpr std::size_t Version = 4;
constexpr std::size_t ExitId = 8;
constexpr std::size_t ExitReason = 12;
constexpr std::size_t ExitResponse = 16;
constexpr std::size_t ExitResponse2 = 20;
constexpr std::size_t Feedback = 24;
constexpr std::size_t APICallerType = 28;
constexpr std::size_t ExitUserArea = 32;  // 16 bytes
constexpr std::size_t ExitData = 48;
constexpr std::size_t ExitDataLength = 32;
constexpr std::size_t ExitInfoName = 80;
constexpr std::size_t ExitInfoNameLength = 48;
constexpr std::size_t ExitPDArea = 128;  // 48 bytes
constexpr std::size_t QMgrName = 176;
constexpr std::size_t QMgrNameLength = 48;
constexpr std::size_t ExitChainAreaPtr = 224;
constexpr std::size_t Hconfig = kZk64Bit ? 232 : 228;
constexpr std::size_t Function = kZk64Bit ? 240 : 232;
constexpr std::size_t Length = kZk64Bit ? 248 : 236;
}  // namespace ZkAxp

static_assert(ZkAxp::Hconfig == ZkAxp::ExitChainAreaPtr + kZkPointerSize, "Hconfig follows the chain-area pointer");
static_assert(ZkAxp::Function == ZkAxp::Hconfig + kZkPointerSize, "Function follows Hconfig");
static_assert(ZkAxp::ExitChainAreaPtr % kZkPointerSize == 0, "pointer fields are aligned");

// ---- exit context -----------------------------------------------------
namespace ZkAxc {
constexpr std::size_t StrucId = 0;  // "AXC "
constexpr std::size_t Version = 4;
constexpr std::size_t Environment = 8;
constexpr std::size_t UserId = 12;
constexpr std::size_t UserIdLength = 12;
constexpr std::size_t ConnectionName = 64;
constexpr std::size_t ConnectionNameLength = 264;
constexpr std::size_t ApplName = kZk64Bit ? 352 : 344;
constexpr std::size_t ApplNameLength = 28;
constexpr std::size_t ApplType = kZk64Bit ? 380 : 372;
constexpr std::size_t ProcessId = kZk64Bit ? 384 : 376;
constexpr std::size_t ThreadId = kZk64Bit ? 388 : 380;
constexpr std::size_t Length = kZk64Bit ? 392 : 384;
}  // namespace ZkAxc

static_assert(ZkAxc::ApplType == ZkAxc::ApplName + ZkAxc::ApplNameLength, "ApplType follows ApplName");
static_assert(ZkAxc::ThreadId + 4 == ZkAxc::Length, "the context ends with the thread id");

// ---- chain-area header ------------------------------------------------
namespace ZkAch {
constexpr std::size_t StrucId = 0;  // "ACH "
constexpr std::size_t Version = 4;
constexpr std::size_t StrucLength = 8;
constexpr std::size_t ChainAreaLength = 12;
constexpr std::size_t ExitInfoName = 16;
constexpr std::size_t NextChainAreaPtr = 64;
constexpr std::size_t Length = kZk64Bit ? 72 : 68;
}  // namespace ZkAch

static_assert(ZkAch::NextChainAreaPtr + kZkPointerSize == ZkAch::Length, "68 / 72 bytes");

// ---- variable-length string ZKCHARV -----------------------------------
namespace ZkCharv {
constexpr std::size_t VSPtr = 0;
constexpr std::size_t VSOffset = kZkPointerSize;
constexpr std::size_t VSBufSize = VSOffset + 4;
constexpr std::size_t VSLength = VSOffset + 8;
constexpr std::size_t VSCCSID = VSOffset + 12;
constexpr std::size_t Length = kZk64Bit ? 24 : 20;
}  // namespace ZkCharv

static_assert(ZkCharv::VSCCSID + 4 == ZkCharv::Length, "20 / 24 bytes");

// ---- exit-registration options "XEPO" ---------------------------------
namespace ZkXepo {
constexpr std::size_t StrucId = 0;
constexpr std::size_t Version = 4;
constexpr std::size_t ExitOptions = 8;
constexpr std::size_t ExitProperties = kZk64Bit ? 16 : 12;  // ZKCHARV
constexpr std::size_t Length = ExitProperties + ZkCharv::Length;
}  // namespace ZkXepo

static_assert(ZkXepo::Length == (kZk64Bit ? 40 : 32), "32 / 40 bytes");

// ---- entry-point table ZKIEP ------------------------------------------
namespace ZkIep {
constexpr std::size_t StrucId = 0;  // "IEP "
constexpr std::size_t XepCall = kZk64Bit ? 248 : 132;
constexpr std::size_t Length = XepCall + kZkPointerSize;
}  // namespace ZkIep

// ---- constants ----------------------------------------------------------
// Exit reasons.
constexpr ZkInt ZKXR_BEFORE = 1;
constexpr ZkInt ZKXR_AFTER = 2;
constexpr ZkInt ZKXR_CONNECTION = 3;

// Function codes.
constexpr ZkInt ZKXF_INIT = 1;
constexpr ZkInt ZKXF_TERM = 2;
constexpr ZkInt ZKXF_CONN = 3;
constexpr ZkInt ZKXF_CONNX = 4;
constexpr ZkInt ZKXF_DISC = 5;
constexpr ZkInt ZKXF_OPEN = 6;
constexpr ZkInt ZKXF_CLOSE = 7;
constexpr ZkInt ZKXF_PUT1 = 8;
constexpr ZkInt ZKXF_PUT = 9;
constexpr ZkInt ZKXF_GET = 10;
constexpr ZkInt ZKXF_DATA_CONV_ON_GET = 11;
constexpr ZkInt ZKXF_INQ = 12;
constexpr ZkInt ZKXF_SET = 13;
constexpr ZkInt ZKXF_BEGIN = 14;
constexpr ZkInt ZKXF_CMIT = 15;
constexpr ZkInt ZKXF_BACK = 16;
constexpr ZkInt ZKXF_STAT = 18;
constexpr ZkInt ZKXF_CB = 19;
constexpr ZkInt ZKXF_CTL = 20;
constexpr ZkInt ZKXF_CALLBACK = 21;
constexpr ZkInt ZKXF_SUB = 22;
constexpr ZkInt ZKXF_SUBRQ = 23;
constexpr ZkInt ZKXF_XACLOSE = 24;
constexpr ZkInt ZKXF_XACOMMIT = 25;
constexpr ZkInt ZKXF_XACOMPLETE = 26;
constexpr ZkInt ZKXF_XAEND = 27;
constexpr ZkInt ZKXF_XAFORGET = 28;
constexpr ZkInt ZKXF_XAOPEN = 29;
constexpr ZkInt ZKXF_XAPREPARE = 30;
constexpr ZkInt ZKXF_XARECOVER = 31;
constexpr ZkInt ZKXF_XAROLLBACK = 32;
constexpr ZkInt ZKXF_XASTART = 33;
constexpr ZkInt ZKXF_AXREG = 34;
constexpr ZkInt ZKXF_AXUNREG = 35;

// Exit responses.
constexpr ZkInt ZKXCC_OK = 0;
constexpr ZkInt ZKXCC_FAILED = -8;
constexpr ZkInt ZKXR2_DEFAULT_CONTINUATION = 0;
constexpr ZkInt ZKXR2_SUPPRESS_CHAIN = 16;

// Completion codes and the reasons the stand-ins use.
constexpr ZkInt ZKCC_OK = 0;
constexpr ZkInt ZKCC_WARNING = 1;
constexpr ZkInt ZKCC_FAILED = 2;
constexpr ZkInt ZKRC_NONE = 0;
constexpr ZkInt ZKRC_NO_MSG_AVAILABLE = 2033;
constexpr ZkInt ZKRC_HCONFIG_ERROR = 2280;
constexpr ZkInt ZKRC_FUNCTION_ERROR = 2281;

// Operations of ZKCB and ZKCTL.
constexpr ZkInt ZKOP_START = 0x1;
constexpr ZkInt ZKOP_START_WAIT = 0x2;
constexpr ZkInt ZKOP_STOP = 0x4;
constexpr ZkInt ZKOP_REGISTER = 0x100;
constexpr ZkInt ZKOP_DEREGISTER = 0x200;
constexpr ZkInt ZKOP_SUSPEND = 0x10000;
constexpr ZkInt ZKOP_RESUME = 0x20000;

// ---- XA calls of a transaction manager -------------------------------
// Flag bits of the XA calls; a word without any of them is TMNOFLAGS.
constexpr ZkInt TMNOFLAGS = 0;
constexpr ZkInt TMASYNC = static_cast<ZkInt>(0x80000000u);
constexpr ZkInt TMONEPHASE = 0x40000000;
constexpr ZkInt TMFAIL = 0x20000000;
constexpr ZkInt TMNOWAIT = 0x10000000;
constexpr ZkInt TMRESUME = 0x08000000;
constexpr ZkInt TMSUCCESS = 0x04000000;
constexpr ZkInt TMSUSPEND = 0x02000000;
constexpr ZkInt TMSTARTRSCAN = 0x01000000;
constexpr ZkInt TMENDRSCAN = 0x00800000;
constexpr ZkInt TMMULTIPLE = 0x00400000;
constexpr ZkInt TMJOIN = 0x00200000;
constexpr ZkInt TMMIGRATE = 0x00100000;

// Return values that report a successful outcome other than XA_OK.
constexpr ZkInt XA_OK = 0;
constexpr ZkInt XA_RDONLY = 3;    // xa_prepare: nothing to commit
constexpr ZkInt TM_OK = 0;
constexpr ZkInt TM_RESUME = 1;    // ax_reg: the branch resumes an association
constexpr ZkInt TM_JOIN = 2;      // ax_reg: the branch joins a transaction
constexpr ZkInt XAER_NOTA = -4;

// How the XA calls pass their arguments to the exit. Every argument is
// passed by its address; an address and the pointer it holds may each be
// null, and neither is followed then:
//   xa_open, xa_close     the address of the xa_info string pointer (char**);
//                         the string is zero-terminated, at most
//                         ZkXaInfoMaximum characters of it are read
//   xa_start ... forget,  the address of the XID pointer (void**): one XID
//   ax_reg                in the layout of the caller's long integers
//                         (zkStructures.h, ZkXid)
//   xa_recover            the address of the XID array pointer (void**) and
//                         the address of the count of XIDs the array holds
//   xa_complete           the addresses of the handle pointer and of the
//                         return-value pointer (ZkInt**)
// The connection handle, resource manager id, flags and count are passed
// as the address of a 32-bit integer, and so is the XA return value, last.
// The exit functions are declared with exactly the types below.
constexpr std::size_t ZkXaInfoMaximum = 255;  // MAXINFOSIZE 256 with the zero

// ---- exit function types ---------------------------------------------
// Every argument after the exit context is the address of the value named.
using ZkExitFunction = void (*)();
using ZkInitExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pCompCode, ZkInt* pReason);
using ZkXepFn = void (*)(void* Hconfig, ZkInt ExitReason, ZkInt Function, ZkExitFunction ExitFunction,
                         void* ExitOpts, ZkInt* pCompCode, ZkInt* pReason);
using ZkXepCallFn = ZkXepFn;  // the ZKXEP_Call slot of the entry-point table

using ZkConnExitFn = void (*)(ZKAXP*, ZKAXC*, char* pQMgrName, void** ppConnectOpts, ZkInt** ppHconn,
                              ZkInt* pCompCode, ZkInt* pReason);
using ZkDiscExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt** ppHconn, ZkInt* pCompCode, ZkInt* pReason);
using ZkOpenExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppObjDesc, ZkInt* pOptions, ZkInt** ppHobj,
                              ZkInt* pCompCode, ZkInt* pReason);
using ZkCloseExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt** ppHobj, ZkInt* pOptions, ZkInt* pCompCode,
                               ZkInt* pReason);
using ZkPutExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pHobj, void** ppMsgDesc, void** ppPutMsgOpts,
                             ZkInt* pBufferLength, void** ppBuffer, ZkInt* pCompCode, ZkInt* pReason);
using ZkPut1ExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppObjDesc, void** ppMsgDesc,
                              void** ppPutMsgOpts, ZkInt* pBufferLength, void** ppBuffer, ZkInt* pCompCode,
                              ZkInt* pReason);
using ZkGetExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pHobj, void** ppMsgDesc, void** ppGetMsgOpts,
                             ZkInt* pBufferLength, void** ppBuffer, ZkInt** ppDataLength, ZkInt* pCompCode,
                             ZkInt* pReason);
using ZkInqExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pHobj, ZkInt* pSelectorCount,
                             ZkInt** ppSelectors, ZkInt* pIntAttrCount, ZkInt** ppIntAttrs,
                             ZkInt* pCharAttrLength, char** ppCharAttrs, ZkInt* pCompCode, ZkInt* pReason);
using ZkSetExitFn = ZkInqExitFn;
using ZkBeginExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppBeginOptions, ZkInt* pCompCode,
                               ZkInt* pReason);
using ZkCmitExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pCompCode, ZkInt* pReason);
using ZkBackExitFn = ZkCmitExitFn;
using ZkStatExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pType, void** ppStatus, ZkInt* pCompCode,
                              ZkInt* pReason);
using ZkSubExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppSubDesc, ZkInt** ppHobj, ZkInt** ppHsub,
                             ZkInt* pCompCode, ZkInt* pReason);
using ZkSubrqExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pHsub, ZkInt* pAction, void** ppSubRqOpts,
                               ZkInt* pCompCode, ZkInt* pReason);
using ZkCtlExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pOperation, void** ppCtlOpts,
                             ZkInt* pCompCode, ZkInt* pReason);
using ZkCbExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt* pOperation, void** ppCallbackDesc,
                            ZkInt* pHobj, void** ppMsgDesc, void** ppGetMsgOpts, ZkInt* pCompCode,
                            ZkInt* pReason);
using ZkCallbackExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppMsgDesc, void** ppGetMsgOpts,
                                  void** ppBuffer, void** ppContext);
using ZkXaOpenCloseExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, char** ppXaInfo, ZkInt* pRmid,
                                     ZkInt* pFlags, ZkInt* pXaRetCode);
using ZkXaUowExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppXid, ZkInt* pRmid, ZkInt* pFlags,
                               ZkInt* pXaRetCode);
using ZkXaRecoverExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, void** ppXids, ZkInt* pCount, ZkInt* pRmid,
                                   ZkInt* pFlags, ZkInt* pXaRetCode);
using ZkXaCompleteExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pHconn, ZkInt** ppHandle, ZkInt** ppRetval,
                                    ZkInt* pRmid, ZkInt* pFlags, ZkInt* pXaRetCode);
using ZkAxRegExitFn = void (*)(ZKAXP*, ZKAXC*, void** ppXid, ZkInt* pRmid, ZkInt* pFlags, ZkInt* pXaRetCode);
using ZkAxUnregExitFn = void (*)(ZKAXP*, ZKAXC*, ZkInt* pRmid, ZkInt* pFlags, ZkInt* pXaRetCode);

#endif
