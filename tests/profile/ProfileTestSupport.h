// Shared pieces of the profile tests: the process environment and PATH
// under test control, and level-command scripts.
#ifndef PROFILE_TEST_SUPPORT_H
#define PROFILE_TEST_SUPPORT_H

#include <string>
#include <vector>

namespace profiletest {

// Replaces the whole process environment by the given entries (in this
// order) for the life of the object; the previous one comes back after.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::vector<std::string>& entries);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::string> saved_;
};

// Sets one variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const std::string& name, const std::string& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::string previous_;
    bool wasSet_;
};

// Puts a directory first on PATH for the life of the object.
class PathPrefix {
public:
    explicit PathPrefix(const std::string& directory);

private:
    ScopedVariable path_;
};

// Writes an executable POSIX shell script with the body given.
void WriteScript(const std::string& path, const std::string& body);

// The directory of the stand-in level command.
std::string StandInDirectory();

}  // namespace profiletest

#endif
