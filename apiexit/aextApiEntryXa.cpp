// Before and after functions of the XA calls of a transaction manager.
//
// FOUNDATION STAND-IN: the functions are registered and pass every call
// through untouched; their records replace these bodies.
#include "aextApiEntry.h"

extern "C" {

void XaOpenBefore(ZKAXP*, ZKAXC*, ZkInt*, char**, ZkInt*, ZkInt*, ZkInt*) {}
void XaOpenAfter(ZKAXP*, ZKAXC*, ZkInt*, char**, ZkInt*, ZkInt*, ZkInt*) {}
void XaCloseBefore(ZKAXP*, ZKAXC*, ZkInt*, char**, ZkInt*, ZkInt*, ZkInt*) {}
void XaCloseAfter(ZKAXP*, ZKAXC*, ZkInt*, char**, ZkInt*, ZkInt*, ZkInt*) {}
#define JW_XA_UOW_STUBS(name)                                          \
    void name##Before(ZKAXP*, ZKAXC*, ZkInt*, void**, ZkInt*, ZkInt*, ZkInt*) {} \
    void name##After(ZKAXP*, ZKAXC*, ZkInt*, void**, ZkInt*, ZkInt*, ZkInt*) {}
JW_XA_UOW_STUBS(XaStart)
JW_XA_UOW_STUBS(XaEnd)
JW_XA_UOW_STUBS(XaPrepare)
JW_XA_UOW_STUBS(XaCommit)
JW_XA_UOW_STUBS(XaRollback)
JW_XA_UOW_STUBS(XaForget)
#undef JW_XA_UOW_STUBS
void XaRecoverBefore(ZKAXP*, ZKAXC*, ZkInt*, void**, ZkInt*, ZkInt*, ZkInt*, ZkInt*) {}
void XaRecoverAfter(ZKAXP*, ZKAXC*, ZkInt*, void**, ZkInt*, ZkInt*, ZkInt*, ZkInt*) {}
void XaCompleteBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt**, ZkInt**, ZkInt*, ZkInt*, ZkInt*) {}
void XaCompleteAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt**, ZkInt**, ZkInt*, ZkInt*, ZkInt*) {}
void AxRegBefore(ZKAXP*, ZKAXC*, void**, ZkInt*, ZkInt*, ZkInt*) {}
void AxRegAfter(ZKAXP*, ZKAXC*, void**, ZkInt*, ZkInt*, ZkInt*) {}
void AxUnregBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, ZkInt*) {}
void AxUnregAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, ZkInt*) {}

}  // extern "C"
