/*
 * Test helpers: blank-padded exit data naming a directory, setting a file's access and
 * modification times, and joining lines that each end with a line feed.
 */
#include "ParmTestSupport.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "aextSystem.h"
#include "jwtest.h"

namespace parmtest {

std::string ExitData(const std::string& directory) {
    std::string data = directory;
    // Pads with blanks to exactly 32 characters and also cuts a longer path to its first 32, so a
    // 40-character directory loses its last 8.
    data.resize(32, ' ');
    return data;
}

void SetModificationTime(const std::string& path, std::time_t seconds) {
    // Access time first, then modification time, both with zero nanoseconds; a failed call fails
    // the test and names the path.
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

}  // namespace parmtest
