// Shared pieces of the parameter-file tests: environment variables restored
// after each case, the exit data of a directory, the bodies of the
// catalogue messages in an error file, a fixed clock and file times.
#ifndef PARM_TEST_SUPPORT_H
#define PARM_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <ctime>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "jwtest.h"

namespace parmtest {

using jwtest::EnvGuard;
using jwtest::FixedClockTest;
using jwtest::WorkingDirectory;
using jwtest::BaseMicroseconds;
using jwtest::BaseSeconds;
using jwtest::BaseStamp;
using jwtest::AdvanceClock;
using jwtest::SetClock;

// The 32-character exit data naming a directory, blank-padded.
std::string ExitData(const std::string& directory);

using jwtest::MessageBodies;
using jwtest::RefusedFileMessage;

// The error file of the test areas (context ids 1234 and 5).
constexpr const char* AreaErrorFile = "jw_apiexit_error_1234_5.txt";

// Sets the modification (and access) time of a file, in seconds.
void SetModificationTime(const std::string& path, std::time_t seconds);

// Joins lines, each ending with a line feed.
std::string Lines(const std::vector<std::string>& lines);

}  // namespace parmtest

#endif
