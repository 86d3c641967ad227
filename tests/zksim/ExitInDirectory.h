// Loading a built exit the way the queue manager loads the stanza "Trace"
// (entry point jwEntry), with a parameter file of the test's own in a
// directory that also takes its traces.
#ifndef EXIT_IN_DIRECTORY_H
#define EXIT_IN_DIRECTORY_H

#include <gtest/gtest.h>

#include <string>

#include "jwtest.h"
#include "zksim.h"

namespace jwtest {

// Loads the exit library of the build (module: its path under the build)
// with the parameters as the directory's jw.def. The exit stays loaded
// for the process's life, so its records of the names it refused and of
// the numbers it handed to the compression command are started afresh:
// each test's exit names what it refuses, and numbers its files, as in a
// process of its own.
inline ::testing::AssertionResult LoadExitInDirectory(zksim::ExitLibrary* exit, const std::string& module,
                                                      const std::string& directory, const std::string& parameters) {
    WriteFile(directory + "/jw.def", parameters);
    std::string error;
    if (!exit->Load({"Trace", "jwEntry", BinaryDir() + module, directory}, &error)) {
        return ::testing::AssertionFailure() << error;
    }
    if (!exit->RestartRefusalRecord()) {
        return ::testing::AssertionFailure() << "the exit has no RestartRefusalRecord";
    }
    if (!exit->RestartHandedNumberRecord()) {
        return ::testing::AssertionFailure() << "the exit has no RestartHandedNumberRecord";
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult LoadExitInDirectory(zksim::ExitLibrary* exit, const std::string& module,
                                                      const TempDir& dir, const std::string& parameters) {
    return LoadExitInDirectory(exit, module, dir.Path(), parameters);
}

}  // namespace jwtest

#endif
