// Before and after functions of the connection and unit-of-work verbs.
//
// FOUNDATION STAND-IN: the functions are registered and pass every call
// through untouched; their records replace these bodies.
#include "aextApiEntry.h"

extern "C" {

void ConnBefore(ZKAXP*, ZKAXC*, char*, void**, ZkInt**, ZkInt*, ZkInt*) {}
void ConnAfter(ZKAXP*, ZKAXC*, char*, void**, ZkInt**, ZkInt*, ZkInt*) {}
void ConnxBefore(ZKAXP*, ZKAXC*, char*, void**, ZkInt**, ZkInt*, ZkInt*) {}
void ConnxAfter(ZKAXP*, ZKAXC*, char*, void**, ZkInt**, ZkInt*, ZkInt*) {}
void DiscBefore(ZKAXP*, ZKAXC*, ZkInt**, ZkInt*, ZkInt*) {}
void DiscAfter(ZKAXP*, ZKAXC*, ZkInt**, ZkInt*, ZkInt*) {}
void BeginBefore(ZKAXP*, ZKAXC*, ZkInt*, void**, ZkInt*, ZkInt*) {}
void BeginAfter(ZKAXP*, ZKAXC*, ZkInt*, void**, ZkInt*, ZkInt*) {}
void CmitBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, ZkInt*) {}
void CmitAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, ZkInt*) {}
void BackBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, ZkInt*) {}
void BackAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, ZkInt*) {}

}  // extern "C"
