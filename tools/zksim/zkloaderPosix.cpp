// The loaded exit on Linux: dlopen of the library, dlsym of its entry
// point; the host's own process and thread ids.
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "zkloader.h"

namespace zksim {

// ---- the loaded exit -------------------------------------------------------------------

ExitLibrary::~ExitLibrary() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

bool ExitLibrary::Load(const ExitStanza& stanza, std::string* error) {
    stanza_ = stanza;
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
