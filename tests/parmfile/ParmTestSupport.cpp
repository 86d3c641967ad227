#include "ParmTestSupport.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "aextSystem.h"
#include "jwtest.h"

namespace parmtest {

namespace {

TimeValue clockNow{BaseSeconds, BaseMicroseconds};

void ReadFixedClock(TimeValue* now) {
    *now = clockNow;
}

}  // namespace

EnvGuard::EnvGuard(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved_.push_back({name, value != nullptr, value != nullptr ? value : ""});
    }
}

EnvGuard::~EnvGuard() {
    for (const Saved& saved : saved_) {
        Set(saved.Name.c_str(), saved.WasSet ? saved.Value.c_str() : nullptr);
    }
    tzset();
}

void EnvGuard::Set(const char* name, const char* value) {
    if (value == nullptr) {
        unsetenv(name);
    } else {
        setenv(name, value, 1);
    }
}

std::string ExitData(const std::string& directory) {
    std::string data = directory;
    data.resize(32, ' ');
    return data;
}

std::vector<std::string> MessageBodies(const std::string& path) {
    std::vector<std::string> bodies;
    for (const std::string& line : jwtest::SplitLines(jwtest::ReadFile(path))) {
        std::size_t start = line.find(" Msg");
        bodies.push_back(start == std::string::npos ? line : line.substr(start + 1));
    }
    return bodies;
}

void SetModificationTime(const std::string& path, std::time_t seconds) {
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

void SetClock(long seconds, long microseconds) {
    clockNow.Seconds = seconds;
    clockNow.Microseconds = microseconds;
}

void AdvanceClock(long seconds, long microseconds) {
    long long total = (static_cast<long long>(clockNow.Seconds) + seconds) * 1000000 + clockNow.Microseconds +
                      microseconds;
    clockNow.Seconds = static_cast<long>(total / 1000000);
    clockNow.Microseconds = static_cast<long>(total % 1000000);
}

FixedClockTest::FixedClockTest() : timeZone_({"TZ"}) {}

void FixedClockTest::SetUp() {
    setenv("TZ", "UTC", 1);
    tzset();
    SetClock(BaseSeconds, BaseMicroseconds);
    SysSetClockForTest(ReadFixedClock);
}

void FixedClockTest::TearDown() {
    SysSetClockForTest(nullptr);
}

WorkingDirectory::WorkingDirectory(const std::string& path) {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) != nullptr) {
        previous_ = buffer;
    }
    if (chdir(path.c_str()) != 0) {
        ADD_FAILURE() << "cannot change to " << path;
    }
}

WorkingDirectory::~WorkingDirectory() {
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) {
        ADD_FAILURE() << "cannot change back to " << previous_;
    }
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

}  // namespace parmtest
