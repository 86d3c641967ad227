// Before and after functions of the subscription, status and callback verbs.
//
// FOUNDATION STAND-IN: the functions are registered and pass every call
// through untouched; their records replace these bodies.
#include "aextApiEntry.h"

extern "C" {

void StatBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, ZkInt*, ZkInt*) {}
void StatAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, ZkInt*, ZkInt*) {}
void SubBefore(ZKAXP*, ZKAXC*, ZkInt*, void**, ZkInt**, ZkInt**, ZkInt*, ZkInt*) {}
void SubAfter(ZKAXP*, ZKAXC*, ZkInt*, void**, ZkInt**, ZkInt**, ZkInt*, ZkInt*) {}
void SubrqBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, ZkInt*, void**, ZkInt*, ZkInt*) {}
void SubrqAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, ZkInt*, void**, ZkInt*, ZkInt*) {}
void CtlBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, ZkInt*, ZkInt*) {}
void CtlAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, ZkInt*, ZkInt*) {}
void CbBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, ZkInt*, void**, void**, ZkInt*, ZkInt*) {}
void CbAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, ZkInt*, void**, void**, ZkInt*, ZkInt*) {}
void CallbackBefore(ZKAXP*, ZKAXC*, ZkInt*, void**, void**, void**, void**) {}
void CallbackAfter(ZKAXP*, ZKAXC*, ZkInt*, void**, void**, void**, void**) {}

}  // extern "C"
