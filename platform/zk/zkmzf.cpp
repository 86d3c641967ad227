// Stand-in for the queue manager's exit-support library.
//
// The queue manager hands every exit a configuration handle (Hconfig) that
// points at its entry-point table. ZKXEP passes the registration on to the
// table's ZKXEP_Call slot, so whichever host installed the table receives
// it.
#include "zkmzf.h"

extern "C" void ZKXEP(void* Hconfig, ZkInt ExitReason, ZkInt Function, ZkExitFunction ExitFunction,
                      void* ExitOpts, ZkInt* pCompCode, ZkInt* pReason) {
    ZkXepCallFn call = nullptr;
    if (Hconfig != nullptr && std::memcmp(Hconfig, "IEP ", 4) == 0) {
        call = ZkGetFunction<ZkXepCallFn>(Hconfig, ZkIep::XepCall);
    }
    if (call == nullptr) {
        *pCompCode = ZKCC_FAILED;
        *pReason = ZKRC_HCONFIG_ERROR;
        return;
    }
    call(Hconfig, ExitReason, Function, ExitFunction, ExitOpts, pCompCode, pReason);
}
