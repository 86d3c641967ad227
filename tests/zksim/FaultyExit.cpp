// An exit that breaks the rules on purpose: it registers through the
// entry-point table and then changes what the application passes.
#include "zkExit.h"

namespace {

// Before each put, moves the object handle the application passed up by one and inverts every bit
// of the first byte of its message buffer, both in place through the caller's pointers.
void ChangingPutBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt* pHobj, void**, void**, ZkInt*, void** ppBuffer, ZkInt*,
                       ZkInt*) {
    *pHobj += 1;
    static_cast<unsigned char*>(*ppBuffer)[0] ^= 0xFF;
}

// After each put, reports completion code 0 whatever the put returned, and sets the parameter
// block's second exit response to 16.
void ChangingPutAfter(ZKAXP* pExitParms, ZKAXC*, ZkInt*, ZkInt*, void**, void**, ZkInt*, void**, ZkInt* pCompCode,
                      ZkInt*) {
    *pCompCode = 0;
    ZkSetInt32(pExitParms, ZkAxp::ExitResponse2, 16);
}

void Register(ZKAXP* pExitParms, ZkInt reason, ZkInt function, ZkExitFunction address, ZkInt* pCompCode,
              ZkInt* pReason) {
    // XepCall is looked up in the table behind Hconfig and is called with that same pointer.
    void* hconfig = ZkGetPointer(pExitParms, ZkAxp::Hconfig);
    ZkGetFunction<ZkXepCallFn>(hconfig, ZkIep::XepCall)(hconfig, reason, function, address, nullptr, pCompCode,
                                                        pReason);
}

}  // namespace

// Registers the before-put function, then the after-put one; both calls write to the caller's
// completion and reason fields.
extern "C" __attribute__((visibility("default"))) void faultyEntry(ZKAXP* pExitParms, ZKAXC*, ZkInt* pCompCode,
                                                                  ZkInt* pReason) {
    Register(pExitParms, ZKXR_BEFORE, ZKXF_PUT, reinterpret_cast<ZkExitFunction>(ChangingPutBefore), pCompCode,
             pReason);
    Register(pExitParms, ZKXR_AFTER, ZKXF_PUT, reinterpret_cast<ZkExitFunction>(ChangingPutAfter), pCompCode,
             pReason);
}
