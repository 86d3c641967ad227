/*
 * Helpers shared by the test suites for files, processes, time and trace text. Several objects own
 * something and give it back in their destructors: TempDir removes its directory tree, EnvGuard
 * restores variables, WorkingDirectory changes back, and GuardedBytes unmaps its memory. A fixed
 * clock in clockNow is installed by FixedClockTest into the product's clock hook and moved by
 * SetClock and AdvanceClock, so code under test sees chosen time stamps. NewTestArea builds a
 * CommonArea in calloc'd memory that FreeTestArea releases, and CaptureArea ties one to a stream
 * file. The text helpers split, mask, damage and dump trace text so tests can build expected
 * output and malformed input.
 */
#include "jwtest.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "aextCommon.h"
#include "aextMiscString.h"
#include "aextParmFile.h"
#include "aextTraceFileIo.h"

namespace jwtest {

namespace {

// The single clock shared by ReadFixedClock, SetClock and AdvanceClock. It keeps its value across
// tests until FixedClockTest::SetUp resets it.
TimeValue clockNow{BaseSeconds, BaseMicroseconds};

void ReadFixedClock(TimeValue* now) {
    *now = clockNow;
}

std::string QuoteArgument(const std::string& text) {
    // Room for four output bytes per input byte plus three. QuoteForShell fills the buffer, and
    // the result is read up to its NUL.
    std::vector<char> out(text.size() * 4 + 3);
    QuoteForShell(out.data(), out.size(), text.c_str());
    return out.data();
}

void RemoveTree(const std::string& path) {
    if (DIR* dir = opendir(path.c_str())) {
        while (struct dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            std::string child = path + "/" + name;
            struct stat info {};
            // lstat does not follow links, so a symbolic link to a directory is unlinked rather
            // than descended into. Failures are ignored, and a directory is removed only after its
            // entries are gone.
            if (lstat(child.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
                RemoveTree(child);
            } else {
                unlink(child.c_str());
            }
        }
        closedir(dir);
    }
    rmdir(path.c_str());
}

}  // namespace

TempDir::TempDir() {
    // mkdtemp replaces the XXXXXX in this array in place and creates the directory with mode 0700.
    // On failure it throws, so no TempDir exists to be cleaned up.
    char pattern[] = "/tmp/jwt.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // Restores owner access first, so a test that took permissions away from the top directory
    // cannot stop its removal. Subdirectories keep whatever modes they have.
    chmod(path_.c_str(), 0700);
    RemoveTree(path_);
}

std::string TempDir::File(const std::string& name) const {
    return path_ + "/" + name;
}

CommonArea* NewTestArea(const std::string& directory, int writeBufferSize, bool firstOfProcess) {
    // A test area names what it refuses, and numbers its files, as the
    // first area of a process would: the process's records of named
    // refusals and of numbers given up (handed to the compression command,
    // or found full) start afresh; a later area of the process keeps them.
    if (firstOfProcess) {
        RestartRefusalRecord();
        RestartHandedNumberRecord();
    }
    // calloc zeroes the block, so every field not set below starts as zero or null. The size
    // includes the write buffer.
    void* block = std::calloc(1, CommonAreaAllocationSize(writeBufferSize));
    auto* area = static_cast<CommonArea*>(block);
    std::memcpy(area->EyeCatcher, "TZ4KCB", 6);
    SetParmValueDefaults(&area->ParmValue);
    area->ParmValue.WriteBufferSize = writeBufferSize;
    area->ExitKind = ExitKindApi;
    area->RealProcessId = SysGetProcessId();
    area->RealThreadId = GetRealThreadId();
    area->ContextProcessId = 1234;
    area->ContextThreadId = 5;
    CopyText(area->ProcessName, sizeof area->ProcessName, "testprog");
    CopyText(area->QMgrName, sizeof area->QMgrName, "QM1");
    CopyText(area->ProductName, sizeof area->ProductName, "Corvane ZK API Exit (Fieldkit TZ4K)");
    CopyText(area->ProductVersion, sizeof area->ProductVersion, "7.52");
    std::string dir = directory;
    // A trailing slash is added when missing: "/tmp/jwt.ab" becomes "/tmp/jwt.ab/", and an empty
    // directory becomes "/".
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    CopyText(area->TraceDirectory, sizeof area->TraceDirectory, dir.c_str());
    area->TraceActiveFlag = 1;
    area->ProcessNameMatchFlag = 1;
    area->RotationAllowedFlag = 1;
    area->TraceFileBytes = area->ParmValue.MaxFileSize + 1;
    area->ParmValue.ShowZkVersion = 0;
    SetValueForCodeRangeCheck(area);
    return area;
}

void FreeTestArea(CommonArea* area) {
    // A null area is accepted. The stream and the descriptor are closed independently, each only
    // if set. free is used, so the area must come from NewTestArea.
    if (area == nullptr) {
        return;
    }
    if (area->TraceStream != nullptr) {
        std::fclose(area->TraceStream);
    }
    if (area->TraceFileOpenFlag) {
        close(area->TraceFileDescriptor);
    }
    std::free(area->HandleList);
    std::free(area);
}

CaptureArea::CaptureArea() : path_(dir_.File("capture.txt")) {
    area_ = NewTestArea(dir_.Path());
    // The stream is opened with "w", so any earlier capture file is truncated. If fopen fails,
    // TraceStream stays null and Text still reads whatever file exists.
    area_->ParmValue.WriteStream = 1;
    area_->ParmValue.MaxFileSize = 0;
    area_->TraceFileBytes = 0;
    area_->RotationAllowedFlag = 0;
    CopyText(area_->TraceFilePath, sizeof area_->TraceFilePath, path_.c_str());
    area_->TraceStream = std::fopen(path_.c_str(), "w");
}

CaptureArea::~CaptureArea() {
    FreeTestArea(area_);
}

std::string CaptureArea::Text() {
    // Flushes first, so text still in the stream buffer is on disk before the file is read.
    if (area_->TraceStream != nullptr) {
        std::fflush(area_->TraceStream);
    }
    return ReadFile(path_);
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps bytes unchanged. A missing or unreadable file yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    // Truncates any existing file; a failure to open is silent.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    // stat follows links, so a dangling link reports false.
    return stat(path.c_str(), &info) == 0;
}

// The fingerprint records mode, owner and size, plus the first 200 bytes for a regular file. For a
// link it records the target text (up to 511 bytes) and, recursively, the target's own
// fingerprint. A path that does not exist gives "missing".
std::string Fingerprint(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return "missing";
    }
    const std::string print = std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + " " +
                              std::to_string(info.st_size);
    if (S_ISREG(info.st_mode)) {
        return print + " " + ReadFile(path).substr(0, 200);
    }
    if (S_ISLNK(info.st_mode)) {
        char target[512] = {};
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        return print + " -> " + std::string(target, length > 0 ? static_cast<std::size_t>(length) : 0) + " " +
               Fingerprint(target);
    }
    return print;
}

std::vector<std::string> ListDir(const std::string& directory) {
    std::vector<std::string> names;
    // An unreadable directory yields an empty list. The names are sorted, so the order does not
    // depend on readdir.
    if (DIR* dir = opendir(directory.c_str())) {
        while (struct dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string WaitForFile(const std::string& path) {
    // The shell creates the file before the command in it writes, which
    // on a loaded machine can be long after: wait for content that holds
    // still over one pause.
    std::string seen;
    // Up to 200 pauses of 50 ms, about ten seconds. On timeout it returns the last content seen,
    // which may be empty or still changing.
    for (int i = 0; i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string now = ReadFile(path);
        if (!now.empty() && now == seen) {
            break;
        }
        seen = std::move(now);
    }
    return seen;
}

// Every process's status line "id (name) state parent ...", the name
// possibly holding blanks and parentheses of its own.
std::vector<ChildProcess> ChildProcesses() {
    std::vector<ChildProcess> children;
    const std::string self = std::to_string(getpid());
    for (const std::string& entry : ListDir("/proc")) {
        // Only all-digit entries of /proc are processes.
        if (entry.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::string status = ReadFile("/proc/" + entry + "/stat");
        // The last ')' ends the name even if the name holds its own. Example: "42 (a) b) S 17 ..."
        // gives state S and parent 17. A process that vanished reads as empty text and is skipped.
        const std::size_t nameEnd = status.rfind(')');
        if (nameEnd == std::string::npos) {
            continue;
        }
        std::istringstream fields(status.substr(nameEnd + 1));
        char state = 0;
        std::string parent;
        if (fields >> state >> parent && parent == self) {
            children.push_back({std::atoi(entry.c_str()), state});
        }
    }
    return children;
}

std::vector<ChildProcess> EndedChildProcesses() {
    std::vector<ChildProcess> children = ChildProcesses();
    for (int i = 0; i < 200; ++i) {
        // Waits until every child is a zombie, for about ten seconds at most. With no children,
        // all_of is true at once.
        if (std::all_of(children.begin(), children.end(), [](const ChildProcess& c) { return c.State == 'Z'; })) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        children = ChildProcesses();
    }
    return children;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    // A final newline adds no empty line. "a\n\nb" gives "a", "" and "b".
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

namespace {

// The runs of characters other than blanks: their first and last column.
std::vector<std::pair<std::size_t, std::size_t>> WordRuns(const std::string& line) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    // Columns are inclusive: "ab  c" gives (0,1) and (4,4).
    for (std::size_t at = line.find_first_not_of(' '); at != std::string::npos;) {
        const std::size_t end = line.find(' ', at);
        const std::size_t last = (end == std::string::npos ? line.size() : end) - 1;
        runs.emplace_back(at, last);
        at = end == std::string::npos ? end : line.find_first_not_of(' ', end);
    }
    return runs;
}

}  // namespace

std::vector<std::string> WordsOutsideRule(const std::string& rule, const std::string& line) {
    const auto columns = WordRuns(rule);
    std::vector<std::string> outside;
    // A word counts as inside only when it lies wholly within one run of the rule. Example: rule
    // "---- ---" and line "ab cd  x" report just "cd@3", since columns 3 to 4 straddle the gap at
    // 4.
    for (const auto& [first, last] : WordRuns(line)) {
        bool within = false;
        for (const auto& [start, end] : columns) {
            within = within || (first >= start && last <= end);
        }
        if (!within) {
            outside.push_back(line.substr(first, last - first + 1) + "@" + std::to_string(first));
        }
    }
    return outside;
}

std::vector<std::string> SplitVariantList(const std::string& list) {
    std::vector<std::string> items;
    std::istringstream in(list);
    std::string item;
    // Empty items, from ";;" or a trailing ';', are dropped.
    while (std::getline(in, item, ';')) {
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

std::vector<unsigned char> WithIntegersReversed(std::vector<unsigned char> image,
                                                const std::vector<std::size_t>& offsets) {
    for (std::size_t offset : offsets) {
        // Written as two tests so that offset + 4 is never computed past the end. An offset with
        // fewer than four bytes after it is skipped: on 12 bytes, offset 8 is reversed and offset
        // 9 is not.
        if (offset <= image.size() && image.size() - offset >= 4) {
            std::reverse(image.begin() + static_cast<std::ptrdiff_t>(offset),
                         image.begin() + static_cast<std::ptrdiff_t>(offset + 4));
        }
    }
    return image;
}

std::string StrayBytes(const std::string& text) {
    std::string stray;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab and carriage return count as stray; newline is the only control byte let through.
        if ((byte < 0x20 && c != '\n') || byte == 0x7F) {
            stray += c;
        }
    }
    return stray;
}

std::vector<std::string> MessageBodies(const std::string& path) {
    return MessageBodiesOfLines(SplitLines(ReadFile(path)));
}

std::vector<std::string> MessageBodiesOfLines(const std::vector<std::string>& lines) {
    std::vector<std::string> bodies;
    for (const std::string& line : lines) {
        // Keeps each line from the first " Msg" on, without the blank before it; a line without
        // one is kept whole.
        std::size_t start = line.find(" Msg");
        bodies.push_back(start == std::string::npos ? line : line.substr(start + 1));
    }
    return bodies;
}

std::vector<std::string> RefusedFileMessage(const std::string& path, const std::string& reason,
                                            const std::string& operation) {
    // The Result line uses this platform's own EACCES number.
    return {"Msg1001: File I/O error. ", "  File      : " + path,
            "  Operation : " + operation + " (refused: " + reason + ")",
            "  Result    : EACCES - Permission denied (" + std::to_string(EACCES) + ")."};
}

std::string MaskTimes(const std::string& text) {
    // Only stamps with exactly six fractional digits are masked. The regex is static, so it is
    // compiled once.
    static const std::regex stamp(R"(\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\.\d{6}\])");
    return std::regex_replace(text, stamp, "[TIME]");
}

std::string WithStatedLength(const std::string& text, const std::string& titleStart, int occurrence,
                             const std::string& length, std::string* title, std::size_t* lineNumber) {
    std::size_t start = 0;
    std::size_t number = 1;
    for (; start < text.size(); ++number) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        // occurrence counts matching lines from 0, and is decremented only when a line matches.
        if (text.compare(start, titleStart.size(), titleStart) == 0 && occurrence-- == 0) {
            std::string line = text.substr(start, next - start - (end == std::string::npos ? 0 : 1));
            const std::size_t open = line.find(":(");
            const std::size_t equals = open == std::string::npos ? open : line.find('=', open);
            if (equals == std::string::npos) {
                ADD_FAILURE() << "no stated length in " << line;
                return text;
            }
            // Replaces what lies between ":(" and the next '='. Example: "Data:(32=x20 bytes..."
            // with length "33" becomes "Data:(33=x20 bytes...". lineNumber counts from 1.
            line.replace(open + 2, equals - open - 2, length);
            *title = line;
            *lineNumber = number;
            return text.substr(0, start) + line + text.substr(end == std::string::npos ? text.size() : end);
        }
        start = next;
    }
    // On failure the text comes back unchanged, with title and lineNumber left untouched.
    ADD_FAILURE() << "no title beginning " << titleStart;
    return text;
}

namespace {

using LineList = std::vector<std::string>;

// The title made to state no bytes.
void StateNoBytes(std::string* title) {
    // Assumes the title holds ":(" and a later '='; the stated count between them becomes "0".
    const std::size_t open = title->find(":(");
    title->replace(open + 2, title->find('=', open) - open - 2, "0");
}

void Insert(LineList& lines, std::size_t at, const std::string& line) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
}

void Erase(LineList& lines, std::size_t at) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
}

// Whether the line is a row of a dump: eight hexadecimal digits, then ':'
// or '-'.
bool IsRowLine(const std::string& line) {
    // Fold rows like "00000010-0000002F ..." count as rows too. "CompCode:0" has ':' in column 8
    // but is not a row, because 'o' is not a hexadecimal digit.
    return line.size() > 8 && (line[8] == ':' || line[8] == '-') &&
           line.find_first_not_of("0123456789ABCDEFabcdef") == 8;
}

// The index of the last row of the dump whose title is at lines[title].
std::size_t LastRow(const LineList& lines, std::size_t title) {
    // Assumes lines[title + 1] is a row, then walks on while the next line is one too.
    std::size_t row = title + 1;
    while (row + 1 < lines.size() && IsRowLine(lines[row + 1])) {
        ++row;
    }
    return row;
}

// The line at lines[at] made a same-as-above row from its own offset to the
// offset given.
void MakeFold(LineList& lines, std::size_t at, unsigned long last) {
    char fold[64];
    // Example: a row at "00000020" with last 0x3F becomes "00000020-0000003F same as above".
    std::snprintf(fold, sizeof fold, "%s-%08lX same as above", lines[at].substr(0, 8).c_str(), last);
    lines[at] = fold;
}

// A damage done to the rows after the title at lines[title]: the index of
// the line that is then out of place.
struct RowDamage {
    const char* What;
    std::size_t (*Apply)(LineList& lines, std::size_t title);
};

// Each damage indexes up to title + 3, which the check in WithRowsOutOfPlace keeps within the
// lines.
constexpr RowDamage RowDamages[] = {
    {"a row repeated",
     [](LineList& lines, std::size_t title) {
         Insert(lines, title + 3, lines[title + 2]);
         return title + 3;
     }},
    {"two rows swapped",
     [](LineList& lines, std::size_t title) {
         std::swap(lines[title + 2], lines[title + 3]);
         return title + 2;
     }},
    {"the first row left out",
     [](LineList& lines, std::size_t title) {
         Erase(lines, title + 1);
         return title + 1;
     }},
    {"a title stating no bytes before a same-as-above row",
     [](LineList& lines, std::size_t title) {
         StateNoBytes(&lines[title]);
         // A fold over the first two rows: the row after it is dropped, and the title now claims
         // zero bytes.
         lines[title + 1] = "00000000-0000001F same as above";
         Erase(lines, title + 2);
         return title;
     }},
    {"a title stating no bytes before a later row",
     [](LineList& lines, std::size_t title) {
         StateNoBytes(&lines[title]);
         Erase(lines, title + 1);
         return title;
     }},
    {"a line of the record with ':' in column 8 among the rows",
     [](LineList& lines, std::size_t title) {
         Insert(lines, title + 3, "CompCode:0");
         return title + 3;
     }},
    {"a same-as-above range over the next row",
     [](LineList& lines, std::size_t title) {
         // The first same-as-above row, its range made one row longer.
         std::size_t fold = title + 1;
         // The search starts at title + 1 and stops at the last line if it finds no fold.
         while (fold + 1 < lines.size() && !(lines[fold].size() > 8 && lines[fold][8] == '-')) {
             ++fold;
         }
         char last[16];
         // Adding 16 stretches the fold's end by one row: "0000003F" becomes "0000004F".
         std::snprintf(last, sizeof last, "%08lX", std::stoul(lines[fold].substr(9, 8), nullptr, 16) + 16);
         lines[fold].replace(9, 8, last);
         return fold + 1;
     }},
    {"the row before the last made a same-as-above row over the last row",
     [](LineList& lines, std::size_t title) {
         const std::size_t last = LastRow(lines, title);
         // Example: a last row at 0x40 makes the row before it a fold up to 0x4F, over the last
         // row's bytes.
         MakeFold(lines, last - 1, std::stoul(lines[last].substr(0, 8), nullptr, 16) + 15);
         return last - 1;
     }},
    {"the last row made a same-as-above row",
     [](LineList& lines, std::size_t title) {
         const std::size_t last = LastRow(lines, title);
         MakeFold(lines, last, std::stoul(lines[last].substr(0, 8), nullptr, 16) + 15);
         return last;
     }},
};

}  // namespace

std::vector<RowsOutOfPlace> WithRowsOutOfPlace(const std::string& text, const std::string& titleStart, int occurrence) {
    const LineList lines = SplitLines(text);
    std::size_t title = 0;
    // occurrence counts matching titles from 0; the && decrements it only on a match.
    while (title < lines.size() && (lines[title].rfind(titleStart, 0) != 0 || occurrence-- != 0)) {
        ++title;
    }
    // The damages need at least four lines after the title.
    if (title + 4 >= lines.size()) {
        ADD_FAILURE() << "no dump titled " << titleStart;
        return {};
    }
    std::vector<RowsOutOfPlace> damaged;
    for (const RowDamage& damage : RowDamages) {
        // Each damage starts from a fresh copy, so the damages never combine. The recorded line
        // number is bad + 1, counting from 1.
        LineList changed = lines;
        const std::size_t bad = damage.Apply(changed, title);
        std::string joined;
        for (const std::string& line : changed) {
            joined += line + "\n";
        }
        damaged.push_back({damage.What, joined, changed[title], changed[bad], bad + 1});
    }
    return damaged;
}

namespace {

// Bytes per dump row; HexPart, CharacterPart and Dump all cut rows at this size.
constexpr std::size_t DumpRowBytes = 16;

std::string HexPart(const unsigned char* row, std::size_t offset, std::size_t count) {
    char text[64];
    std::snprintf(text, sizeof text, "%08zX:", offset);
    std::string part = text;
    // Missing bytes of a short row become two blanks each, so the hex part keeps its width, with a
    // blank after every fourth byte.
    for (std::size_t i = 0; i < DumpRowBytes; ++i) {
        if (i < count) {
            std::snprintf(text, sizeof text, "%02X", row[i]);
            part += text;
        } else {
            part += "  ";
        }
        if (i % 4 == 3) {
            part += ' ';
        }
    }
    return part;
}

std::string CharacterPart(const unsigned char* row, std::size_t count) {
    std::string text = " [";
    for (std::size_t i = 0; i < count; ++i) {
        // Only printable ASCII, 0x20 to 0x7E, is shown; every other byte becomes '.'. A short row
        // gives a shorter image.
        text += row[i] >= 0x20 && row[i] <= 0x7E ? static_cast<char>(row[i]) : '.';
    }
    return text + "]";
}

}  // namespace

std::string DumpTitle(const std::string& label, std::uint32_t length) {
    char text[64];
    // Example: length 20 gives ":(20=x14 bytes, Address ADDR)" after the label.
    std::snprintf(text, sizeof text, ":(%u=x%X bytes, Address ADDR)\n", length, length);
    return label + text;
}

std::string Dump(const std::string& label, const void* data, std::size_t length, bool characters) {
    std::string text = DumpTitle(label, static_cast<std::uint32_t>(length));
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t foldStart = 0;
    bool folding = false;
    for (std::size_t offset = 0; offset < length; offset += DumpRowBytes) {
        const std::size_t count = length - offset < DumpRowBytes ? length - offset : DumpRowBytes;
        // The first and last rows are never folded, so any fold is closed before the last row is
        // printed. Example: 64 zero bytes print row 0, then "00000010-0000002F same as above",
        // then row 0x30.
        const bool repeated = offset > 0 && offset + DumpRowBytes < length &&
                              std::memcmp(bytes + offset, bytes + offset - DumpRowBytes, DumpRowBytes) == 0;
        if (repeated) {
            if (!folding) {
                foldStart = offset;
                folding = true;
            }
            continue;
        }
        if (folding) {
            char line[64];
            std::snprintf(line, sizeof line, "%08zX-%08zX same as above\n", foldStart, offset - 1);
            text += line;
            folding = false;
        }
        text += HexPart(bytes + offset, offset, count);
        if (characters) {
            text += CharacterPart(bytes + offset, count);
        }
        text += "\n";
    }
    return text;
}

std::string BinaryDir() {
    const char* dir = std::getenv("JW_TEST_BINARY_DIR");
    // Falls back to the current directory when the variable is unset.
    return dir != nullptr ? dir : ".";
}

bool UnderEmulator() {
    const char* emulator = std::getenv("JW_TEST_EMULATOR");
    // A variable that is set but empty counts as no emulator.
    return emulator != nullptr && *emulator != '\0';
}

bool CanGiveFilesAway() {
    // Only an effective user id of 0 may hand files to another owner.
    return geteuid() == 0;
}

::testing::AssertionResult GiveToOtherUser(const std::string& path) {
    // lchown changes a link itself, not its target. OtherUserId is used as both owner and group.
    if (lchown(path.c_str(), OtherUserId, OtherUserId) != 0) {
        return ::testing::AssertionFailure() << "lchown " << path << ": " << std::strerror(errno);
    }
    return ::testing::AssertionSuccess();
}

EnvGuard::EnvGuard(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // Records each name's value, or its absence, so the destructor can unset names that were
        // unset before.
        saved_.push_back({name, value != nullptr, value != nullptr ? value : ""});
    }
}

EnvGuard::~EnvGuard() {
    for (const Saved& saved : saved_) {
        Set(saved.Name.c_str(), saved.WasSet ? saved.Value.c_str() : nullptr);
    }
    // tzset makes a restored TZ take effect for later time conversions.
    tzset();
}

void EnvGuard::Set(const char* name, const char* value) {
    if (value == nullptr) {
        unsetenv(name);
    } else {
        setenv(name, value, 1);
    }
}

void SetClock(long seconds, long microseconds) {
    clockNow.Seconds = seconds;
    clockNow.Microseconds = microseconds;
}

void AdvanceClock(long seconds, long microseconds) {
    // Works in microseconds as long long, so carries cross into seconds. Example: 10 s 999999 us
    // plus 0 s 2 us gives 11 s 1 us.
    long long total = (static_cast<long long>(clockNow.Seconds) + seconds) * 1000000 + clockNow.Microseconds +
                      microseconds;
    clockNow.Seconds = static_cast<long>(total / 1000000);
    clockNow.Microseconds = static_cast<long>(total % 1000000);
}

// The guard saves TZ before SetUp sets it to UTC, and restores it when the fixture is destroyed.
FixedClockTest::FixedClockTest() : timeZone_({"TZ"}) {}

void FixedClockTest::SetUp() {
    // UTC makes local-time stamps independent of the host's zone. The clock is reset for every
    // test before ReadFixedClock is installed.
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
    // If getcwd fails, previous_ stays empty and the destructor does not change back.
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

GuardedBytes::GuardedBytes(const void* data, std::size_t length) : size_(length) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Example: page 4096 and length 10 give one data page and an 8192-byte mapping, with the data
    // at offset 4086. Its last byte sits just before the protected page, so reading one byte past
    // the end faults. Length 0 leaves data_ at the start of the guard page.
    const std::size_t dataPages = (length + page - 1) / page;
    mappingSize_ = (dataPages + 1) * page;
    void* mapping = mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        throw std::runtime_error("cannot map guarded memory");
    }
    mapping_ = mapping;
    auto* guard = static_cast<unsigned char*>(mapping) + dataPages * page;
    if (mprotect(guard, page, PROT_NONE) != 0) {
        // Unmaps before throwing, since no destructor runs for a constructor that throws.
        munmap(mapping_, mappingSize_);
        throw std::runtime_error("cannot protect the guard page");
    }
    data_ = guard - length;
    if (length > 0) {
        std::memcpy(data_, data, length);
    }
}

GuardedBytes::~GuardedBytes() {
    munmap(mapping_, mappingSize_);
}

std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        // Every line gets a newline, the last one included.
        text += line + "\n";
    }
    return text;
}

MainArguments::MainArguments(const std::vector<std::string>& arguments) : copies_(arguments) {
    for (std::string& argument : copies_) {
        // The pointers point into copies_, which is not resized afterwards, so they stay valid for
        // the object's life. The closing null ends the list the same way argv is ended.
        pointers_.push_back(argument.data());
    }
    pointers_.push_back(nullptr);
}

RunResult RunMain(int (*main)(int, char**), const std::vector<std::string>& arguments) {
    MainArguments argv(arguments);
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    int status = main(argv.Count(), argv.Values());
    std::fflush(stdout);
    return {status, ::testing::internal::GetCapturedStdout()};
}

RunResult RunProgram(const std::vector<std::string>& arguments) {
    std::string command;
    // The emulator is not quoted, so it may hold several words.
    if (const char* emulator = std::getenv("JW_TEST_EMULATOR")) {
        command = emulator;
    }
    for (const std::string& argument : arguments) {
        command += (command.empty() ? "" : " ") + QuoteArgument(argument);
    }
    // Standard error is merged into the output. The status is -1 when the command did not exit
    // normally, for example when a signal ended it.
    command += " 2>&1";
    RunResult result{-1, ""};
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return result;
    }
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.Output.append(buffer, count);
    }
    int status = pclose(pipe);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

RunResult RunProgramLimited(const std::vector<std::string>& arguments, long fileBlocks, int seconds) {
    // The trailing "sh" becomes $0, so "$@" holds exactly the words added below. Example: 10
    // blocks and 5 seconds give "ulimit -f 10 && exec timeout -s KILL 5 "$@"".
    std::vector<std::string> command{
        "sh", "-c",
        "ulimit -f " + std::to_string(fileBlocks) + " && exec timeout -s KILL " + std::to_string(seconds) + " \"$@\"",
        "sh"};
    const char* emulator = std::getenv("JW_TEST_EMULATOR");
    std::istringstream words(emulator != nullptr ? emulator : "");
    for (std::string word; words >> word;) {
        command.push_back(word);
    }
    command.insert(command.end(), arguments.begin(), arguments.end());
    // The shell runs on the host; the emulator, when any, runs the program.
    EnvGuard keep({"JW_TEST_EMULATOR"});
    // Cleared so RunProgram does not put the emulator before sh; the guard restores it when this
    // function returns.
    EnvGuard::Set("JW_TEST_EMULATOR", nullptr);
    return RunProgram(command);
}

int WaitForChild(int pid) {
    int status = 0;
    pid_t done;
    // Waiting is retried after an interrupting signal.
    do {
        done = waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done != pid) {
        return -1;
    }
    // A signal death is reported as 128 plus the signal number, so SIGKILL gives 137. The result
    // is -1 when waitpid fails or returns another process.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace jwtest
