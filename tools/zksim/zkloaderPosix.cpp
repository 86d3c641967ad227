// The loaded exit on Linux: dlopen of the library, dlsym of its entry
// point; the host's own process and thread ids.
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "zkloader.h"

namespace zksim {

namespace {

// The stand-ins of the queue manager's libraries (JW_ZKLIB_DIR of the
// build), which an exit lists as needed by their names alone and carries
// no path to: the host loads them once, before its first exit, as the
// queue manager has its own loaded when it loads an exit, so that the
// exit's needs are met by the libraries already there. Each stays local
// to its handle, so that an exit binds to those of its own thread model.
// They stay loaded for the life of the process; one that is not built here
// is left out.
constexpr const char* StandInLibraries[] = {"libzkmzf_r.so", "libzkm_r.so", "libzkmzf.so", "libzkm.so"};

void LoadStandInLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const char* name : StandInLibraries) {
            dlopen((std::string(JW_ZKLIB_DIR) + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL);
        }
    });
}

}  // namespace

// ---- the loaded exit -------------------------------------------------------------------

ExitLibrary::~ExitLibrary() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

bool ExitLibrary::Load(const ExitStanza& stanza, std::string* error) {
    stanza_ = stanza;
    LoadStandInLibraries();
    handle_ = dlopen(stanza.Module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        *error = dlerror();
        return false;
    }
    void* symbol = dlsym(handle_, stanza.Function.c_str());
    if (symbol == nullptr) {
        *error = "entry point " + stanza.Function + " not found";
        return false;
    }
    entry_ = reinterpret_cast<void (*)()>(symbol);
    return true;
}

bool ExitLibrary::CallExported(const char* name) const {
    void* symbol = handle_ != nullptr ? dlsym(handle_, name) : nullptr;
    if (symbol == nullptr) {
        return false;
    }
    reinterpret_cast<void (*)()>(symbol)();
    return true;
}

void PutLevelCommandOnPath(const std::string& directory) {
    struct stat status {};
    if (stat((directory + "/dspzkver").c_str(), &status) != 0) {
        return;
    }
    const char* path = std::getenv("PATH");
    const std::string value = path != nullptr && path[0] != '\0' ? directory + ":" + path : directory;
    setenv("PATH", value.c_str(), 1);
}

std::uint32_t HostProcessId() {
    return static_cast<std::uint32_t>(getpid());
}

std::uint32_t HostThreadId() {
    return static_cast<std::uint32_t>(syscall(SYS_gettid));
}

}  // namespace zksim
