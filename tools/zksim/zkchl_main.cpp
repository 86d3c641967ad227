// zkchl: a simulated channel process. Loads the channel exit named by a
// ChannelExit stanza and drives a channel's flows through its exits.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chlhost.h"

namespace {

// Goes to stderr; each caller returns exit status 2 after it.
void Usage() {
    std::fprintf(stderr,
                 "usage: zkchl -f chl.ini [-s client|sender|security|all] [-c channel-name] [-v definition-version]\n"
                 "             [-x exit-parameters-version] [-e big|little] [-n messages] [-t threads] [-S]\n"
                 "  Loads the channel exit of the ChannelExit stanza and runs channels through it:\n"
                 "  client: connect, open, put, get, close, disconnect through a send and a receive exit;\n"
                 "  sender: messages through a message, a send and a receive exit; security: a security exit.\n"
                 "  -t runs that many channels, each on its own thread; -S lets one exit call run at a time.\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string iniPath;
    zkchl::RunOptions options;
    // Only -S takes no value. Any other option consumes the next argument, so an option lacking a
    // value, an unknown option, or -s or -e with a value outside its list prints usage and ends
    // with status 2.
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "-S") {
            options.Serialize = true;
            continue;
        }
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        std::string value = argv[++i];
        if (option == "-f") {
            iniPath = value;
        } else if (option == "-s" && (value == "client" || value == "sender" || value == "security" || value == "all")) {
            options.Scenario = value;
        } else if (option == "-c") {
            options.ChannelName = value;
        } else if (option == "-v") {
            // atoi yields 0 for non-numeric text, so "-t abc" becomes 0 threads and is refused
            // below, while "-n abc" runs with 0 messages.
            options.DefinitionVersion = std::atoi(value.c_str());
        } else if (option == "-x") {
            options.ParmsVersion = std::atoi(value.c_str());
        } else if (option == "-e" && (value == "big" || value == "little")) {
            options.Order = value == "big" ? ZkBigEndian : ZkLittleEndian;
        } else if (option == "-n") {
            options.Messages = std::atoi(value.c_str());
        } else if (option == "-t") {
            options.Threads = std::atoi(value.c_str());
        } else {
            Usage();
            return 2;
        }
    }
    // -f is required. Negative message counts and thread counts below 1 are refused before
    // anything is loaded.
    if (iniPath.empty() || options.Messages < 0 || options.Threads < 1) {
        Usage();
        return 2;
    }
    // Done before loading, so the exit finds the level command from the directory given by
    // JW_DSPZKVER_DIR.
    zksim::PutLevelCommandOnPath(JW_DSPZKVER_DIR);
    zksim::ExitStanza stanza;
    std::string error;
    // Configuration and load failures exit with status 1, kept apart from the status 2 of a usage
    // error.
    if (!zksim::ReadExitStanza(iniPath, "ChannelExit", &stanza, &error)) {
        std::fprintf(stderr, "zkchl: %s\n", error.c_str());
        return 1;
    }
    zksim::ExitLibrary exit;
    if (!exit.Load(stanza, &error)) {
        std::fprintf(stderr, "zkchl: cannot load %s: %s\n", stanza.Module.c_str(), error.c_str());
        return 1;
    }
    std::printf("zkchl: loaded %s (%s), exit data %s\n", stanza.Module.c_str(), stanza.Function.c_str(),
                stanza.Data.c_str());
    std::string report;
    int problems = zkchl::RunChannels(exit, options, &report);
    // The report is printed even when problems were found; only the exit status and the stderr
    // line mark a failed run.
    std::fputs(report.c_str(), stdout);
    if (problems != 0) {
        std::fprintf(stderr, "zkchl: the channels did not run cleanly\n");
        return 1;
    }
    return 0;
}
