// A stand-in level command that prints a line and then does not end for a
// minute (or the seconds given), for the tests of the bounded command
// runner.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    std::fputs("Version:     9.9.9.9\n", stdout);
    std::fflush(stdout);
    int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    std::fputs("Level:       too-late\n", stdout);
    return 0;
}
