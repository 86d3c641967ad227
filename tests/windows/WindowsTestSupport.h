// Helpers of the tests run under wine: scratch directories beside the
// test, whole-file reads and writes in binary mode, second names and
// symbolic links, the directory of the built programs, the export names
// of a library image, and programs started without a command interpreter.
#ifndef WINDOWS_TEST_SUPPORT_H
#define WINDOWS_TEST_SUPPORT_H

#include <string>
#include <vector>

namespace wintest {

// A fresh directory under the current one (a short relative name, as the
// exit data's 32 characters need), removed with its files at the end.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }
    // The names of the files in it, sorted.
    std::vector<std::string> Files() const;

private:
    std::string path_;
};

std::string FileBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// Gives the existing file a second name (a hard link). false when the
// system made none.
bool MakeSecondName(const std::string& existing, const std::string& name);
// Makes name a symbolic link to the file target. false when the system
// made none (wine answers the call with success and makes nothing).
bool MakeSymbolicLink(const std::string& target, const std::string& name);
// The directory of the built programs and libraries, as a Windows path.
std::string BinaryDirectory();
// The names that a library image exports, in the order of its name table.
bool ReadExportNames(const std::string& image, std::vector<std::string>* names);
// The names of the libraries a library image imports from.
bool ReadImportNames(const std::string& image, std::vector<std::string>* names);
// Runs a program with its arguments and waits for it; its exit status, or
// -1 when it cannot be started.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace wintest

#endif
