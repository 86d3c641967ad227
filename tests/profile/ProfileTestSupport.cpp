/*
 * Keeps the process environment under test control. ScopedEnvironment copies every entry of
 * environ and swaps in a given list of NAME=value entries. ScopedVariable saves and restores one
 * variable, and PathPrefix uses it to put a directory ahead of the current PATH. WriteScript
 * prepends a shell header and marks the file executable, so a script placed in a prefixed
 * directory is found by name.
 */
#include "ProfileTestSupport.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "jwtest.h"

namespace profiletest {

namespace {

// Clears everything first, so the result holds exactly the given entries. An entry without '=' is
// skipped, and a later entry with the same name overwrites an earlier one because setenv is called
// with overwrite 1.
void SetEntries(const std::vector<std::string>& entries) {
    clearenv();
    for (const std::string& entry : entries) {
        std::size_t equals = entry.find('=');
        if (equals != std::string::npos) {
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
    }
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(const std::vector<std::string>& entries) {
    // The strings are copied now, before SetEntries clears the environment, so the destructor can
    // put them back.
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        saved_.push_back(*entry);
    }
    SetEntries(entries);
}

ScopedEnvironment::~ScopedEnvironment() {
    SetEntries(saved_);
}

ScopedVariable::ScopedVariable(const std::string& name, const std::string& value) : name_(name) {
    const char* previous = std::getenv(name.c_str());
    wasSet_ = previous != nullptr;
    // Copies the value, since the string getenv returned may be overwritten by the setenv below.
    previous_ = wasSet_ ? previous : "";
    setenv(name.c_str(), value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
    if (wasSet_) {
        setenv(name_.c_str(), previous_.c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

namespace {

std::string PrefixedPath(const std::string& directory) {
    const char* path = std::getenv("PATH");
    // An empty or unset PATH gives the directory alone, with no trailing colon. For example,
    // "/tmp/bin" with PATH "/usr/bin" gives "/tmp/bin:/usr/bin".
    return path != nullptr && path[0] != '\0' ? directory + ":" + path : directory;
}

}  // namespace

PathPrefix::PathPrefix(const std::string& directory) : path_("PATH", PrefixedPath(directory)) {}

void WriteScript(const std::string& path, const std::string& body) {
    jwtest::WriteFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
}

std::string StandInDirectory() {
    return JW_DSPZKVER_DIR;
}

}  // namespace profiletest
