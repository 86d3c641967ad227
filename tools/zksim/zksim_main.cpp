// zksim command line: loads the API exit named by a qm.ini file's
// ApiExitLocal stanza and runs the built-in sample application through it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "zksim.h"

namespace {


// Usage goes to stderr, and main returns 2 after each call to it, so exit status 2 means a bad
// command line and 1 means a load or run failure.
void Usage() {
    std::fprintf(stderr,
                 "usage: zksim -f qm.ini [-m queue-manager] [-a application-name] [-n messages]\n"
                 "  Loads the API exit of the ApiExitLocal stanza and runs a sample application:\n"
                 "  connect, open, put, get, inquire, set, close, put1, a unit of work committed\n"
                 "  and one backed out, a subscriber with a message consumer, a unit of work\n"
                 "  under a transaction manager, disconnect. The stand-in level command\n"
                 "  (tools/dspzkver) is put first on PATH.\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string iniPath;
    zksim::Identity identity;
    int messages = 3;
    // Every option takes the next argument as its value. For example, "zksim -f qm.ini -n" reaches
    // "-n" at i 3 with argc 4, so it prints usage and returns 2.
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        std::string value = argv[++i];
        if (option == "-f") {
            iniPath = value;
        } else if (option == "-m") {
            identity.QMgrName = value;
        } else if (option == "-a") {
            identity.ApplName = value;
        } else if (option == "-n") {
            // atoi gives 0 for text that is not a number, and that count goes to
            // RunSampleApplication unchecked.
            messages = std::atoi(value.c_str());
        } else {
            Usage();
            return 2;
        }
    }
    // -f is the only required option; the queue manager and application names keep the Identity
    // defaults unless given.
    if (iniPath.empty()) {
        Usage();
        return 2;
    }
    // This is done before the stanza is read or the exit loaded, so the level command described in
    // the usage text is first on PATH for everything that follows.
    zksim::PutLevelCommandOnPath(JW_DSPZKVER_DIR);
    zksim::ExitStanza stanza;
    std::string error;
    if (!zksim::ReadApiExitLocal(iniPath, &stanza, &error)) {
        std::fprintf(stderr, "zksim: %s\n", error.c_str());
        return 1;
    }
    zksim::ExitLibrary exit;
    if (!exit.Load(stanza, &error)) {
        std::fprintf(stderr, "zksim: cannot load %s: %s\n", stanza.Module.c_str(), error.c_str());
        return 1;
    }
    std::printf("zksim: queue manager %s loaded %s (%s), exit data %s\n", identity.QMgrName.c_str(),
                stanza.Module.c_str(), stanza.Function.c_str(), stanza.Data.c_str());
    std::string report;
    // The report is printed even when violations are counted, so a failed run still shows what
    // happened before the nonzero exit.
    int violations = zksim::RunSampleApplication(exit, identity, messages, &report);
    std::fputs(report.c_str(), stdout);
    if (violations != 0) {
        std::fprintf(stderr, "zksim: the sample application did not run cleanly\n");
        return 1;
    }
    return 0;
}
