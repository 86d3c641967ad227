// Before and after functions of the queue verbs.
//
// FOUNDATION STAND-IN: the functions are registered and pass every call
// through untouched; their records replace these bodies.
#include "aextApiEntry.h"

extern "C" {

void OpenBefore(ZKAXP*, ZKAXC*, ZkInt*, void**, ZkInt*, ZkInt**, ZkInt*, ZkInt*) {}
void OpenAfter(ZKAXP*, ZKAXC*, ZkInt*, void**, ZkInt*, ZkInt**, ZkInt*, ZkInt*) {}
void CloseBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt**, ZkInt*, ZkInt*, ZkInt*) {}
void CloseAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt**, ZkInt*, ZkInt*, ZkInt*) {}
void PutBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, void**, ZkInt*, void**, ZkInt*, ZkInt*) {}
void PutAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, void**, ZkInt*, void**, ZkInt*, ZkInt*) {}
void Put1Before(ZKAXP*, ZKAXC*, ZkInt*, void**, void**, void**, ZkInt*, void**, ZkInt*, ZkInt*) {}
void Put1After(ZKAXP*, ZKAXC*, ZkInt*, void**, void**, void**, ZkInt*, void**, ZkInt*, ZkInt*) {}
void GetBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, void**, ZkInt*, void**, ZkInt**, ZkInt*, ZkInt*) {}
void GetAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, void**, ZkInt*, void**, ZkInt**, ZkInt*, ZkInt*) {}
void InqBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, ZkInt*, ZkInt**, ZkInt*, ZkInt**, ZkInt*, char**, ZkInt*, ZkInt*) {}
void InqAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, ZkInt*, ZkInt**, ZkInt*, ZkInt**, ZkInt*, char**, ZkInt*, ZkInt*) {}
void SetBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, ZkInt*, ZkInt**, ZkInt*, ZkInt**, ZkInt*, char**, ZkInt*, ZkInt*) {}
void SetAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, ZkInt*, ZkInt**, ZkInt*, ZkInt**, ZkInt*, char**, ZkInt*, ZkInt*) {}

}  // extern "C"
