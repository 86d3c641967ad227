// The queue manager's exit-support library: the registration call ZKXEP.
#ifndef ZK_MZF_H
#define ZK_MZF_H

#include "zkExit.h"

#if defined(_WIN32) && defined(ZK_MZF_BUILD)
// Only the build of this library itself exports the symbol on Windows.
#define ZK_IMPORT_EXPORT __declspec(dllexport)
#elif defined(_WIN32)
// Any other Windows build imports ZKXEP from the library.
#define ZK_IMPORT_EXPORT __declspec(dllimport)
#else
#define ZK_IMPORT_EXPORT __attribute__((visibility("default")))
#endif

// C linkage keeps the plain name ZKXEP for exits to link against.
extern "C" ZK_IMPORT_EXPORT void ZKXEP(void* Hconfig, ZkInt ExitReason, ZkInt Function,
                                       ZkExitFunction ExitFunction, void* ExitOpts, ZkInt* pCompCode,
                                       ZkInt* pReason);

#endif
