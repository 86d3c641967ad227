// Shared by every exit function of the API exit.
#include <cstring>

#include "aextApiEntry.h"

CommonArea* GetCommonArea(ZKAXP* pExitParms) {
    if (pExitParms == nullptr) {
        return nullptr;
    }
    auto* area = static_cast<CommonArea*>(ZkGetPointer(pExitParms, ZkAxp::ExitChainAreaPtr));
    if (area == nullptr || std::memcmp(area->EyeCatcher, "TZ4KCB", 6) != 0) {
        return nullptr;
    }
    return area;
}
