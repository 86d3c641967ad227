// Definitions under some of the exit libraries' own names, as an
// application's executable, one of its libraries or a preloaded library
// may hold them for helpers of its own. Loaded into a process's global
// scope before an exit, each function ends the process with status 86,
// naming itself, should an exit call it, and each table names every value
// "GUEST", so that a trace shows an exit that read it.
#include <cstdio>
#include <cstdlib>

#include "aextCommon.h"
#include "aextMiscString.h"
#include "aextRuntimeTables.h"
#include "aextSystem.h"

namespace {

[[noreturn]] void Reached(const char* name) {
    std::fprintf(stderr, "the host's own %s was called\n", name);
    std::fflush(stderr);
    std::_Exit(86);
}

}  // namespace

void StringTrim(char*) {
    Reached("StringTrim");
}

void CopyText(char*, std::size_t, const char*) {
    Reached("CopyText");
}

char* GetEnvValue(const char*, char*) {
    Reached("GetEnvValue");
}

int PerformCommand(const char*) {
    Reached("PerformCommand");
}

std::time_t SysGetTime() {
    Reached("SysGetTime");
}

void SysGetTimeOfDay(TimeValue*) {
    Reached("SysGetTimeOfDay");
}

SysCancellation SysHoldCancellation() {
    Reached("SysHoldCancellation");
}

extern const ConstantIntEntry Constant_Function[] = {{TableEndValue, "GUEST"}};
extern const ConstantIntEntry Constant_ExitReason[] = {{TableEndValue, "GUEST"}};
extern const ConstantIntEntry Constant_ChlExitId[] = {{TableEndValue, "GUEST"}};
