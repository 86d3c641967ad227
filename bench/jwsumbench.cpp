// What the API trace summary costs with very many queues: counts 1,000,000
// calls over 100,000 distinct queue names (each name met first in a
// shuffled order, then again and again, the calls of a queue as far apart
// as they can be) into the statistics and writes their tables; then runs
// jwsumapi whole on summary-only traces of one call to each queue and of
// all these calls, and prints its time beside that of the sort it runs,
// which puts the per-call lines in time order. Each figure is the elapsed
// time and the processor time (of this process and the commands it ran),
// which a busy machine inflates less. A program that prints figures, never
// a test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "aextCommon.h"
#include "aextMiscString.h"
#include "aextSummaryReport.h"
#include "aextSummaryStatistics.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int QueueCount = 100000;
constexpr int CallsPerQueue = 10;

// Processor seconds, user and system, of this process and of the commands
// it ran and waited for.
double ProcessorSeconds() {
    double seconds = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        for (const timeval& time : {usage.ru_utime, usage.ru_stime}) {
            seconds += static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
        }
    }
    return seconds;
}

struct Measure {
    Clock::time_point Start = Clock::now();
    double StartProcessor = ProcessorSeconds();
};

struct Figure {
    double Elapsed;
    double Processor;
};

Figure Since(const Measure& measure) {
    return {std::chrono::duration<double>(Clock::now() - measure.Start).count(),
            ProcessorSeconds() - measure.StartProcessor};
}

void PrintFigure(const char* what, const Figure& figure) {
    std::printf("%-56s %8.3f s %8.3f s\n", what, figure.Elapsed, figure.Processor);
}

// The queue names in the order in which the calls first meet them.
std::vector<std::string> ShuffledQueueNames() {
    std::vector<std::string> names;
    names.reserve(QueueCount);
    char name[64];
    for (int i = 0; i < QueueCount; ++i) {
        std::snprintf(name, sizeof name, "APP.QUEUE.%06d", i);
        names.push_back(name);
    }
    std::shuffle(names.begin(), names.end(), std::mt19937(24));
    return names;
}

// The verb of a queue's n-th call: an open, puts, a close.
const char* VerbOfCall(int call) {
    return call == 0 ? "ZKOPEN" : call == CallsPerQueue - 1 ? "ZKCLOSE" : "ZKPUT";
}

void CountCall(SummaryStatistics* statistics, const std::string& name, int call) {
    SummaryCallRecord record{};
    CopyText(record.ApiName, sizeof record.ApiName, VerbOfCall(call));
    CopyText(record.CompCode, sizeof record.CompCode, "0");
    CopyText(record.Reason, sizeof record.Reason, "0");
    CopyText(record.ProcessTime, sizeof record.ProcessTime, "0.000012");
    CopyText(record.ObjectName, sizeof record.ObjectName, name.c_str());
    CopyText(record.BufferLength, sizeof record.BufferLength, "100");
    AddSummaryData(statistics, &record);
}

// The statistics alone: the first call of every queue (which adds it to
// the queue table), the other calls, and the tables.
void MeasureStatistics(const std::vector<std::string>& names) {
    auto statistics = std::make_unique<SummaryStatistics>();
    ClearSummaryStatistics(statistics.get());
    Measure measure;
    for (const std::string& name : names) {
        CountCall(statistics.get(), name, 0);
    }
    PrintFigure("statistics: 100,000 new queue names (first calls)", Since(measure));
    measure = Measure();
    for (int call = 1; call < CallsPerQueue; ++call) {
        for (const std::string& name : names) {
            CountCall(statistics.get(), name, call);
        }
    }
    PrintFigure("statistics: 900,000 further calls of the known queues", Since(measure));
    std::FILE* sink = std::fopen("/dev/null", "w");
    measure = Measure();
    UtilPutSummaryRecord(sink, *statistics);
    PrintFigure("statistics: the tables of 100,000 queues", Since(measure));
    std::fclose(sink);
}

// A summary-only line as the exit writes it on Linux.
void WriteCallLine(std::FILE* trace, unsigned sequence, const std::string& name, int call) {
    const char* verb = VerbOfCall(call);
    std::fprintf(trace, "%8u [2026/01/02 %02u:%02u:%02u.%06u]  %-11s%3u%5u %12s  %-48s", sequence, sequence / 3600000000u,
                 sequence / 60000000u % 60, sequence / 1000000u % 60, sequence % 1000000u, verb, 0u, 0u, "0.000012",
                 name.c_str());
    if (std::string(verb) == "ZKPUT") {
        std::fprintf(trace, " %s%10u", "000000000000000000000000000000000000000000000000", 100u);
    }
    std::fputc('\n', trace);
}

// jwsumapi run in this process with its standard output, its banner and
// messages and what the commands it starts print, sent to a log file, so
// that the table of figures stays whole. The figure covers the run alone.
int RunSummaryToLog(std::vector<std::string>& arguments, const std::string& logPath, Figure* figure) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::fflush(stdout);
    // The copy of the real output is no descriptor of the commands started.
    const int saved = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (saved < 0 || log < 0 || dup2(log, STDOUT_FILENO) < 0) {
        std::perror(logPath.c_str());
        std::exit(1);
    }
    close(log);
    Measure measure;
    const int status = SummaryApiMain(static_cast<int>(arguments.size()), argv.data());
    std::fflush(stdout);
    *figure = Since(measure);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return status;
}

// jwsumapi on a trace of the first calls of the queues, and the sort of its
// per-call lines by itself.
void MeasureWholeRun(const std::vector<std::string>& names, int callsPerQueue, const std::string& directory) {
    const std::string tracePath = directory + "/trace.txt";
    const std::string linesPath = directory + "/lines.txt";
    std::FILE* trace = std::fopen(tracePath.c_str(), "w");
    std::FILE* lines = std::fopen(linesPath.c_str(), "w");
    if (trace == nullptr || lines == nullptr) {
        std::perror("fopen");
        std::exit(1);
    }
    std::fputs("|  Addressing mode    : 64-bit\n|  Operating system   : Linux\n|  Show summary only  : yes\n", trace);
    unsigned sequence = 0;
    for (int call = 0; call < callsPerQueue; ++call) {
        for (const std::string& name : names) {
            WriteCallLine(trace, ++sequence, name, call);
            std::fputs("   1 ", lines);
            WriteCallLine(lines, sequence, name, call);
        }
    }
    std::fclose(trace);
    std::fclose(lines);

    const std::string reportPath = directory + "/report.txt";
    const std::string logPath = directory + "/jwsumapi.log";
    std::vector<std::string> arguments = {"jwsumapi", tracePath, "-o", reportPath};
    Figure run{};
    const int status = RunSummaryToLog(arguments, logPath, &run);

    const std::string sort = "sort -k 3 < '" + linesPath + "' > /dev/null";
    Measure measure;
    int sorted = std::system(sort.c_str());
    Figure sortOnly = Since(measure);
    if (status != 0 || sorted != 0) {
        std::fprintf(stderr, "jwsumapi ended with %d (its output in %s), the sort with %d\n", status,
                     logPath.c_str(), sorted);
        std::exit(1);
    }
    const std::string calls = callsPerQueue == 1 ? "100,000 calls" : "1,000,000 calls";
    PrintFigure(("jwsumapi, " + calls + ": whole run").c_str(), run);
    PrintFigure(("jwsumapi, " + calls + ": the sort of its lines alone").c_str(), sortOnly);
    PrintFigure(("jwsumapi, " + calls + ": the run besides the sort").c_str(),
                {run.Elapsed - sortOnly.Elapsed, run.Processor - sortOnly.Processor});
    std::remove(tracePath.c_str());
    std::remove(linesPath.c_str());
    std::remove(reportPath.c_str());
    std::remove(logPath.c_str());
}

}  // namespace

int main() {
    std::printf("%-56s %10s %10s\n", "", "elapsed", "processor");
    std::vector<std::string> names = ShuffledQueueNames();
    MeasureStatistics(names);
    char directory[] = "/tmp/jwsb.XXXXXX";
    if (mkdtemp(directory) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    MeasureWholeRun(names, 1, directory);
    MeasureWholeRun(names, CallsPerQueue, directory);
    rmdir(directory);
    return 0;
}
