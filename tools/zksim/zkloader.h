// The exit loader of the simulated queue manager and of the channel host:
// an exit stanza of a "qm.ini"-style file names the library by its file
// name and its entry point by name, and the loader opens the one and finds
// the other, the way the queue manager does.
#ifndef ZKLOADER_H
#define ZKLOADER_H

#include <cstdint>
#include <mutex>
#include <string>

#include "zkExit.h"

namespace zksim {

// ---- configuration -----------------------------------------------------------
struct ExitStanza {
    std::string Name;
    std::string Function;
    std::string Module;
    std::string Data;
};

// Reads the first stanza of the given name ("ApiExitLocal",
// "ChannelExit") of a "qm.ini"-style file. Refuses a stanza without
// Function or Module, and a Data value longer than the 32 characters of
// the exit data.
bool ReadExitStanza(const std::string& path, const std::string& stanzaName, ExitStanza* stanza,
                    std::string* error);
bool ParseExitStanza(const std::string& text, const std::string& stanzaName, ExitStanza* stanza,
                     std::string* error);

// The API exit's stanza, ApiExitLocal.
bool ReadApiExitLocal(const std::string& path, ExitStanza* stanza, std::string* error);
bool ParseApiExitLocal(const std::string& text, ExitStanza* stanza, std::string* error);

// ---- one exit call at a time ---------------------------------------------------
// Holds the gate, when one is given, for as long as the lock returned
// lives: a host given a gate makes one exit call at a time across its
// threads, as a process using the exits' single-thread builds must.
inline std::unique_lock<std::mutex> HoldGate(std::mutex* gate) {
    return gate != nullptr ? std::unique_lock<std::mutex>(*gate) : std::unique_lock<std::mutex>();
}

// ---- the loaded exit ------------------------------------------------------------
class ExitLibrary {
public:
    ExitLibrary() = default;
    ~ExitLibrary();
    ExitLibrary(const ExitLibrary&) = delete;
    ExitLibrary& operator=(const ExitLibrary&) = delete;

    // Opens the stanza's Module (dlopen; LoadLibrary on Windows) and looks
    // up its Function. On Linux the stand-ins of the queue manager's
    // libraries are loaded first, once, as the queue manager has its own
    // loaded: an exit carries no path to them.
    bool Load(const ExitStanza& stanza, std::string* error);
    // An exit linked into the calling program (the benchmark's "no exit").
    void Adopt(const ExitStanza& stanza, ZkInitExitFn entry);
    const ExitStanza& Stanza() const { return stanza_; }
    // The entry point as an API exit's initialization function.
    ZkInitExitFn Entry() const { return reinterpret_cast<ZkInitExitFn>(entry_); }
    // The entry point as a function of the given type (a channel exit's).
    template <typename Function>
    Function EntryAs() const {
        return reinterpret_cast<Function>(entry_);
    }
    // Starts the loaded exit's record of the files it named as refused
    // afresh (RestartRefusalRecord), so that a test that starts many areas
    // in one process sees each name named as a process of its own would.
    // False when the library has no such function (the Windows build does
    // not export it).
    bool RestartRefusalRecord() const { return CallExported("RestartRefusalRecord"); }
    // The same for its record of the trace file numbers it gave up (handed
    // to the compression command, or found full: RestartHandedNumberRecord).
    bool RestartHandedNumberRecord() const { return CallExported("RestartHandedNumberRecord"); }

private:
    // Calls the library's function of that name, which takes and returns
    // nothing; false when it has none.
    bool CallExported(const char* name) const;

    ExitStanza stanza_;
    void* handle_ = nullptr;
    void (*entry_)() = nullptr;
};

// The host's own process and thread ids, which the exit context carries.
std::uint32_t HostProcessId();
std::uint32_t HostThreadId();

// Puts directory first on PATH when it holds the stand-in level command
// "dspzkver": a queue manager's processes find their level command on
// PATH, and the exits' profile records show what it prints.
void PutLevelCommandOnPath(const std::string& directory);

}  // namespace zksim

#endif
