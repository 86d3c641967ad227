// What differs between the builds of the runtime: the thread id source,
// the thread-model label and where messages go. Compiled once per build
// variant with its definitions.
#include "aextCommon.h"
#include "aextSystem.h"

std::uint32_t GetRealThreadId() {
#if defined(JW_SINGLE_THREAD)
    return 1;
#else
    return SysGetKernelThreadId();
#endif
}

const char* GetThreadModelText() {
#if defined(JW_WINDOWS)
    return "Common to single thread and multi thread";
#elif defined(JW_SINGLE_THREAD)
    return "Single thread";
#else
    return "Multi thread (_r)";
#endif
}

bool ProgramIsUtility() {
#if defined(JW_UTILITY)
    return true;
#else
    return false;
#endif
}
