// jwpeakrss: runs a program (its output dropped) and prints the peak of its
// resident memory in kilobytes and its exit status. The tests start the
// reformat utility through it: the peak of a child started straight from
// the test process would count that process's own memory, which its child
// shared until it started the program.
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: jwpeakrss program [argument...]\n");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[1], &actions, nullptr, argv + 1, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "jwpeakrss: cannot start %s\n", argv[1]);
        return 2;
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child) {
        return 2;
    }
    std::printf("%ld %d\n", static_cast<long>(usage.ru_maxrss), WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
