// What a connect costs beside the full trace files already written: drives
// connect and disconnect pairs through zksim in one process, with the API
// exit given a directory that holds 1,000 full closed trace files of the
// connection's own name, 1,000 of another process's name, or none, and
// prints the median cost per pair and the ratio of the first two. The first
// connect of the process with full files of its own name opens each of them
// to find it full; it is printed apart, as later connects pass them over.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchDirectory.h"
#include "zksim.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FullFiles = 1000;
constexpr long MaxFileSize = 1000000;
constexpr int Pairs = 200;
constexpr std::uint32_t ProcessId = 4711;
constexpr std::uint32_t ThreadId = 12;

// Full closed trace files of the process id's name: MaxFileSize bytes each,
// as holes, so that they take no room on the disk.
void WriteFullFiles(const std::string& dir, std::uint32_t processId) {
    for (int number = 1; number <= FullFiles; ++number) {
        char name[128];
        std::snprintf(name, sizeof name, "/jw_QM1_benchapp_%u_%u_%03d.txt", processId, ThreadId, number);
        const int fd = open((dir + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0 || ftruncate(fd, MaxFileSize) != 0) {
            std::perror("full file");
            std::exit(1);
        }
        close(fd);
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Measured {
    double FirstMicroseconds;
    double MedianMicroseconds;
};

// Connect and disconnect pairs of one name in the directory, the exit's
// records of the process started afresh first.
Measured Run(const std::string& exitModule, const std::string& dir) {
    FILE* parms = std::fopen((dir + "/jw.def").c_str(), "w");
    std::fprintf(parms, "ShowZkVersion=no\nMaxFileSize=%ld\n", MaxFileSize);
    std::fclose(parms);
    zksim::ExitLibrary exit;
    std::string error;
    if (!exit.Load({"TraceExit", "jwEntry", exitModule, dir}, &error)) {
        std::fprintf(stderr, "jwnamingbench: %s\n", error.c_str());
        std::exit(1);
    }
    exit.RestartRefusalRecord();
    exit.RestartHandedNumberRecord();
    zksim::Identity identity;
    identity.ApplName = "/opt/app/bin/benchapp";
    identity.ProcessId = ProcessId;
    identity.ThreadId = ThreadId;
    std::vector<double> pairs;
    for (int pair = 0; pair <= Pairs; ++pair) {
        const Clock::time_point start = Clock::now();
        {
            zksim::Connection connection(exit, identity);
            connection.SetArgumentCheck(false);
            connection.Start();
            zksim::Bytes cno = zksim::MakeConnectOptions();
            connection.Conn("QM1", &cno, true);
            connection.Disc();
            connection.End();
        }
        pairs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    const double first = pairs.front();
    pairs.erase(pairs.begin());
    return {first, Median(pairs)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: jwnamingbench <path of libjwapitrc.so>\n");
        return 2;
    }
    struct Scenario {
        const char* Name;
        std::uint32_t FullFilesOf;  // 0: none
    };
    const Scenario scenarios[] = {
        {"no full file", 0},
        {"1,000 full files of another process", ProcessId + 1},
        {"1,000 full files of its own name", ProcessId},
    };
    std::printf("%-40s %16s %16s\n", "directory", "first pair us", "median pair us");
    double other = 0;
    double own = 0;
    for (const Scenario& scenario : scenarios) {
        const std::string dir = MakeBenchDirectory("jwnb");
        if (scenario.FullFilesOf != 0) {
            WriteFullFiles(dir, scenario.FullFilesOf);
        }
        const Measured measured = Run(argv[1], dir);
        RemoveBenchDirectory(dir);
        std::printf("%-40s %16.0f %16.0f\n", scenario.Name, measured.FirstMicroseconds, measured.MedianMicroseconds);
        std::fflush(stdout);
        if (scenario.FullFilesOf == ProcessId) {
            own = measured.MedianMicroseconds;
        } else if (scenario.FullFilesOf != 0) {
            other = measured.MedianMicroseconds;
        }
    }
    std::printf("ratio, own name to another process's: %.2f\n", own / other);
    return 0;
}
