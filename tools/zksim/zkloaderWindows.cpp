// The loaded exit on Windows, for the simulated queue manager: LoadLibrary
// of the library named by the stanza, GetProcAddress of its entry point,
// the way the queue manager loads jw0trc64.dll; the host's own process and
// thread ids.
#include <windows.h>

#include "zkloader.h"

namespace zksim {

ExitLibrary::~ExitLibrary() {
    if (handle_ != nullptr) {
        FreeLibrary(static_cast<HMODULE>(handle_));
    }
}

bool ExitLibrary::Load(const ExitStanza& stanza, std::string* error) {
    stanza_ = stanza;
    // The library's own directory is searched for the libraries it needs
    // (zkmzf.dll) when its path is given.
    HMODULE module = LoadLibraryExA(stanza.Module.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) {
        *error = "LoadLibrary failed with error " + std::to_string(GetLastError());
        return false;
    }
    handle_ = module;
    FARPROC symbol = GetProcAddress(module, stanza.Function.c_str());
    if (symbol == nullptr) {
        *error = "entry point " + stanza.Function + " not found";
        return false;
    }
    entry_ = reinterpret_cast<void (*)()>(symbol);
    return true;
}

bool ExitLibrary::CallExported(const char* name) const {
    FARPROC symbol = handle_ != nullptr ? GetProcAddress(static_cast<HMODULE>(handle_), name) : nullptr;
    if (symbol == nullptr) {
        return false;
    }
    reinterpret_cast<void (*)()>(symbol)();
    return true;
}

void PutLevelCommandOnPath(const std::string& directory) {
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(directory.c_str(), sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full) {
        return;
    }
    std::string windowsDirectory = full;
    if (GetFileAttributesA((windowsDirectory + "\\dspzkver.exe").c_str()) == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    char path[32768];
    DWORD pathLength = GetEnvironmentVariableA("PATH", path, sizeof path);
    std::string value = windowsDirectory;
    if (pathLength > 0 && pathLength < sizeof path) {
        value += ";";
        value += path;
    }
    SetEnvironmentVariableA("PATH", value.c_str());
}

std::uint32_t HostProcessId() {
    return GetCurrentProcessId();
}

std::uint32_t HostThreadId() {
    return GetCurrentThreadId();
}

}  // namespace zksim
