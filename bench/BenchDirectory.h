// The scratch directories of the benchmark programs: made afresh under
// /tmp for each run and removed with their files afterwards.
#ifndef JW_BENCH_DIRECTORY_H
#define JW_BENCH_DIRECTORY_H

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>

// A new directory /tmp/<prefix>.XXXXXX; the program ends when none can be made.
inline std::string MakeBenchDirectory(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + ".XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// Removes the directory and the files in it.
inline void RemoveBenchDirectory(const std::string& path) {
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                unlink((path + "/" + name).c_str());
            }
        }
        closedir(dir);
    }
    rmdir(path.c_str());
}

#endif
