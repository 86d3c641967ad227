// What the API exit adds to an application's call: drives ZKPUT and ZKGET
// call pairs (before and after function) through zksim in one process and
// prints, for each mode, the median cost per call pair and, for the modes
// that write a full trace, the trace bytes per call and the throughput
// beside that of a plain write loop of the same bytes. Given the reformat
// utility, it also prints how fast that reads the full traces back.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchDirectory.h"
#include "zksim.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr ZkInt QueueHandle = 0x0101;
constexpr int Batches = 41;

enum class Verb { Put, Get };

struct Mode {
    const char* Name;
    const char* Parameters;  // jw.def; null: no exit loaded
    Verb Call;
    int MessageBytes;
    int CallsPerBatch;
    bool FullTrace;  // print bytes per call and throughput
};

const Mode Modes[] = {
    {"no exit loaded (zksim alone)", nullptr, Verb::Put, 1024, 20000, false},
    {"exit loaded, program not traced", "ExecFlag=no\nCreateEmptyFile=no\n", Verb::Put, 1024, 20000, false},
    {"summary only, WriteAfterEachApi=yes", "ShowSummaryOnly=yes\nWriteAfterEachApi=yes\n", Verb::Put, 1024, 5000,
     false},
    {"summary only, WriteAfterEachApi=no", "ShowSummaryOnly=yes\nWriteAfterEachApi=no\n", Verb::Put, 1024, 20000,
     false},
    {"full trace ZKPUT 1 KiB, dumps only", "ShowParsedData=no\n", Verb::Put, 1024, 2000, true},
    {"full trace ZKPUT 1 KiB, parsed display", "ShowParsedData=yes\n", Verb::Put, 1024, 2000, true},
    {"full trace ZKGET 64 KiB", "ShowParsedData=yes\n", Verb::Get, 65536, 40, true},
};

// Bytes of the trace files (names beginning "jw_") in a directory.
long long TraceBytes(const std::string& path) {
    long long total = 0;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (std::strncmp(entry->d_name, "jw_", 3) == 0) {
                struct stat info {};
                if (stat((path + "/" + entry->d_name).c_str(), &info) == 0) {
                    total += info.st_size;
                }
            }
        }
        closedir(dir);
    }
    return total;
}

void NoExitEntry(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*) {}

// Text whose 16-byte rows differ from one to the next, as real message data
// does (a uniform message would fold into a few "same as above" lines).
zksim::Bytes MessageData(int length) {
    static const char Text[] = "Order 4711 shipped to Lisbon, 2 pallets, 0.5 t; ";
    zksim::Bytes data(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<unsigned char>(Text[i % (sizeof Text - 1)]);
    }
    return data;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Measured {
    double NanosecondsPerPair;
    long long TraceBytesPerCall;
};

// Drives the mode's calls in batches; the first batch warms up. The trace
// directory is removed unless kept (then its path is handed back).
Measured Run(const Mode& mode, const std::string& exitModule, int batches = Batches, std::string* kept = nullptr) {
    std::string dir = MakeBenchDirectory("jwb");
    zksim::ExitLibrary exit;
    std::string error;
    zksim::ExitStanza stanza{"TraceExit", "jwEntry", exitModule, dir};
    if (mode.Parameters == nullptr) {
        exit.Adopt(stanza, NoExitEntry);
    } else {
        FILE* parms = std::fopen((dir + "/jw.def").c_str(), "w");
        std::fprintf(parms, "ShowZkVersion=no\n%s", mode.Parameters);
        std::fclose(parms);
        if (!exit.Load(stanza, &error)) {
            std::fprintf(stderr, "jwbench: %s\n", error.c_str());
            std::exit(1);
        }
    }
    zksim::Identity identity;
    identity.ApplName = "/opt/app/bin/benchapp";
    std::vector<double> perPair;
    long long calls = 0;
    {
        zksim::Connection connection(exit, identity);
        connection.SetArgumentCheck(false);
        connection.Start();
        zksim::Bytes cno = zksim::MakeConnectOptions();
        connection.Conn("QM1", &cno, true);
        zksim::Bytes od = zksim::MakeObjectDesc("BENCH.QUEUE");
        connection.Open(od, 0x2011, QueueHandle);
        zksim::Bytes md = zksim::MakeMsgDesc();
        zksim::Bytes pmo = zksim::MakePutOptions();
        zksim::Bytes gmo = zksim::MakeGetOptions();
        zksim::Bytes message = MessageData(mode.MessageBytes);
        for (int batch = 0; batch < batches; ++batch) {
            Clock::time_point start = Clock::now();
            for (int i = 0; i < mode.CallsPerBatch; ++i) {
                if (mode.Call == Verb::Put) {
                    connection.Put(QueueHandle, md, pmo, message);
                } else {
                    connection.Get(QueueHandle, md, gmo, mode.MessageBytes, message);
                }
            }
            double elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
            if (batch > 0) {
                perPair.push_back(elapsed / mode.CallsPerBatch);
            }
            calls += mode.CallsPerBatch;
        }
        connection.Close(QueueHandle, 0);
        connection.Disc();
    }
    long long bytes = TraceBytes(dir);
    if (kept != nullptr) {
        *kept = dir;
    } else {
        RemoveBenchDirectory(dir);
    }
    return {Median(perPair), calls > 0 ? bytes / calls : 0};
}

// The plain write: the same bytes written to a file with write(2) in
// pieces of the write buffer's size, the floor of any trace writer.
double PlainWriteMegabytesPerSecond(long long bytesPerCall, int calls) {
    std::string dir = MakeBenchDirectory("jwb");
    std::string path = dir + "/plain.txt";
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const std::size_t bufferSize = 10000;
    std::vector<char> buffer(bufferSize, 'x');
    long long total = bytesPerCall * calls;
    Clock::time_point start = Clock::now();
    for (long long done = 0; done < total;) {
        std::size_t piece = static_cast<std::size_t>(std::min<long long>(bufferSize, total - done));
        if (write(fd, buffer.data(), piece) < 0) {
            break;
        }
        done += static_cast<long long>(piece);
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(fd);
    RemoveBenchDirectory(dir);
    return static_cast<double>(total) / 1e6 / seconds;
}

// One write(2) of a summary-only line per call.
double PlainLineWriteNanoseconds(int calls) {
    std::string dir = MakeBenchDirectory("jwb");
    std::string path = dir + "/plain.txt";
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    std::string line(178, 'x');
    line += "\n";
    Clock::time_point start = Clock::now();
    for (int i = 0; i < calls; ++i) {
        if (write(fd, line.data(), line.size()) < 0) {
            break;
        }
    }
    double elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    close(fd);
    RemoveBenchDirectory(dir);
    return elapsed / calls;
}

// The first trace file (a name beginning "jw_") of a directory.
std::string FirstTrace(const std::string& path) {
    std::string found;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (std::strncmp(entry->d_name, "jw_", 3) == 0 && found.empty()) {
                found = path + "/" + entry->d_name;
            }
        }
        closedir(dir);
    }
    return found;
}

// Seconds of one run of the reformat utility over a trace (quiet, display
// CCSID 0, its output beside the trace); negative when it failed.
double ReformatSeconds(const std::string& program, const std::string& trace, const std::string& output) {
    std::vector<std::string> words{program, trace, "-q", "-c", "0", "-o", output};
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Clock::time_point start = Clock::now();
    pid_t child = 0;
    int status = -1;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        status = -1;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return status == 0 ? seconds : -1.0;
}

// The reformat utility over the full trace of a mode: a trace of two
// batches of calls written once, reformatted in five runs; the median
// run's time per traced call pair and the trace's megabytes read per
// second.
void PrintReformatThroughput(const Mode& mode, const std::string& exitModule, const std::string& program) {
    std::string dir;
    const int batches = 2;  // one trace file, well below MaxFileSize
    Measured written = Run(mode, exitModule, batches, &dir);
    const std::string trace = FirstTrace(dir);
    const long long calls = static_cast<long long>(batches) * mode.CallsPerBatch;
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        runs.push_back(ReformatSeconds(program, trace, dir + "/reformat.out"));
    }
    RemoveBenchDirectory(dir);
    const double seconds = Median(runs);
    if (seconds <= 0) {
        std::fprintf(stderr, "jwbench: %s failed on %s\n", program.c_str(), trace.c_str());
        return;
    }
    const double bytes = static_cast<double>(written.TraceBytesPerCall) * static_cast<double>(calls);
    std::string name = mode.Name;
    if (name.rfind("full trace ", 0) == 0) {
        name = "reformat " + name.substr(11);
    }
    std::printf("%-42s %14.0f %14lld %12.1f\n", name.c_str(), seconds * 1e9 / static_cast<double>(calls),
                written.TraceBytesPerCall, bytes / 1e6 / seconds);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string exitModule;
    std::string reformat;
    int only = -1;  // for profiling one mode
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--reformat" && i + 1 < argc) {
            reformat = argv[++i];
        } else if (exitModule.empty()) {
            exitModule = argument;
        } else {
            only = std::atoi(argv[i]);
        }
    }
    if (exitModule.empty()) {
        std::fprintf(stderr, "usage: jwbench <path of libjwapitrc.so> [mode number] [--reformat <jwtrcfmt64>]\n");
        return 2;
    }
    std::printf("%-42s %14s %14s %12s %16s %8s\n", "mode", "ns/call pair", "trace B/call", "MB/s",
                "plain write MB/s", "ratio");
    int number = 0;
    for (const Mode& mode : Modes) {
        if (only >= 0 && number++ != only) {
            continue;
        }
        Measured measured = Run(mode, exitModule);
        std::printf("%-42s %14.0f", mode.Name, measured.NanosecondsPerPair);
        if (mode.FullTrace) {
            double megabytesPerSecond = static_cast<double>(measured.TraceBytesPerCall) /
                                        measured.NanosecondsPerPair * 1e9 / 1e6;
            double plainWrite = PlainWriteMegabytesPerSecond(measured.TraceBytesPerCall, mode.CallsPerBatch * 10);
            std::printf(" %14lld %12.1f %16.1f %8.2f", measured.TraceBytesPerCall, megabytesPerSecond, plainWrite,
                        plainWrite / megabytesPerSecond);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    if (only < 0) {
        std::printf("%-42s %14.0f\n", "plain write(2) of one 179-byte line", PlainLineWriteNanoseconds(20000));
    }
    if (!reformat.empty()) {
        for (const Mode& mode : Modes) {
            if (mode.FullTrace) {
                PrintReformatThroughput(mode, exitModule, reformat);
            }
        }
    }
    return 0;
}
