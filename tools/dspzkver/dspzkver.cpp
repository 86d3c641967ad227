// Stand-in for the queue manager's level command in the Windows build,
// for tests on machines without a queue manager: prints the level lines
// ("Name: value") that the trace profile reads, and a few others that it
// ignores, as the shell script beside it does on Linux.
#include <cstdio>

int main() {
    std::fputs("Name:        Corvane ZK\n"
               "Version:     7.5.2.0\n"
               "Level:       zk752-20240115\n"
               "BuildType:   Stand-in (test)\n"
               "Platform:    Corvane ZK for Windows\n"
               "InstallPath: C:\\Program Files\\Corvane\\ZK\n",
               stdout);
    return 0;
}
