// Environment values as the Windows build takes them.
#include "aextWinLogic.h"

bool EnvValueIsKept(std::size_t reportedLength) {
    return reportedLength > 0 && reportedLength < EnvValueLimit;
}
