// Test support shared by every test program.
#ifndef JW_TEST_H
#define JW_TEST_H

#include <string>
#include <vector>

#include "aextCommonArea.h"

namespace jwtest {

// A fresh directory under /tmp (short path: it must fit the 32-character
// exit data), removed with its files at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    // Path() + "/" + name
    std::string File(const std::string& name) const;

private:
    std::string path_;
};

// A CommonArea set up the way the API exit sets one up, with the default
// settings, writing into directory. Free it with FreeTestArea.
CommonArea* NewTestArea(const std::string& directory, int writeBufferSize = 10000);
void FreeTestArea(CommonArea* area);

// A CommonArea that writes straight into one file in stream mode, never
// switching files (like the reformat utility's), for testing writers.
class CaptureArea {
public:
    CaptureArea();
    ~CaptureArea();
    CaptureArea(const CaptureArea&) = delete;
    CaptureArea& operator=(const CaptureArea&) = delete;
    CommonArea* Area() { return area_; }
    // Everything written so far.
    std::string Text();

private:
    TempDir dir_;
    std::string path_;
    CommonArea* area_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);
// Names of the entries of a directory (without "." and ".."), sorted.
std::vector<std::string> ListDir(const std::string& directory);
std::vector<std::string> SplitLines(const std::string& text);

// Replaces time stamps "[YYYY/MM/DD hh:mm:ss.uuuuuu]" by "[TIME]".
std::string MaskTimes(const std::string& text);

// The build directory (for the exit libraries and tools).
std::string BinaryDir();

}  // namespace jwtest

#endif
