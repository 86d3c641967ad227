/*
 * Helpers for tests run on Windows. ScratchDir creates a uniquely named directory and, when
 * destroyed, deletes the plain files it lists and then the directory itself. FileBytes and
 * WriteBytes move whole files through std::string in binary mode. MakeSecondName and
 * MakeSymbolicLink create links and report whether one exists. ReadExportNames and ReadImportNames
 * locate a 64-bit PE image's headers with ReadLayout, map addresses to file offsets with
 * FileOffset, and read name strings from the export name table or the import descriptors.
 * RunProgram starts a program with each word quoted, waits for it, and retries once if the start
 * fails.
 */
#include "WindowsTestSupport.h"

#include <windows.h>

#include <direct.h>
#include <io.h>
#include <process.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace wintest {

namespace {

// Reads a little-endian value, building it from the highest byte down: bytes 01 02 03 04 give
// 0x04030201. When fewer than 4 bytes remain it returns 0, so a read past the end looks like an
// empty field to the PE walkers below.
std::uint32_t Read32(const std::string& image, std::size_t offset) {
    if (offset + 4 > image.size()) {
        return 0;
    }
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(image[offset + static_cast<std::size_t>(i)]);
    }
    return value;
}

// Reads a little-endian 16-bit value, where the low byte comes first. When fewer than 2 bytes
// remain it returns 0.
std::uint16_t Read16(const std::string& image, std::size_t offset) {
    if (offset + 2 > image.size()) {
        return 0;
    }
    return static_cast<std::uint16_t>(static_cast<unsigned char>(image[offset]) |
                                      static_cast<unsigned char>(image[offset + 1]) << 8);
}

}  // namespace

// Builds the name from the prefix, the process id modulo 10000, "_" and a counter. With prefix
// "sd" and process id 12345, the first name is "sd2345_1". The counter is static, so it is shared
// by every ScratchDir in the process and each new directory gets a fresh number. If _mkdir fails,
// for example because a directory left over from an earlier run has the same name, the next number
// is tried, for up to 1000 attempts.
ScratchDir::ScratchDir(const std::string& prefix) {
    static int counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        path_ = prefix + std::to_string(_getpid() % 10000) + "_" + std::to_string(++counter);
        if (_mkdir(path_.c_str()) == 0) {
            return;
        }
    }
}

// Removes only the names that Files lists, so any subdirectory stays, and then _rmdir fails
// silently. Failures of std::remove are ignored as well.
ScratchDir::~ScratchDir() {
    for (const std::string& name : Files()) {
        std::remove(File(name).c_str());
    }
    _rmdir(path_.c_str());
}

std::vector<std::string> ScratchDir::Files() const {
    std::vector<std::string> names;
    _finddata_t data{};
    // The "\*" pattern matches every entry. A result of -1 means the directory is missing or
    // empty, and the result is then an empty list.
    intptr_t search = _findfirst((path_ + "\\*").c_str(), &data);
    if (search == -1) {
        return names;
    }
    do {
        // Skips every entry flagged as a directory, which includes "." and "..".
        if (!(data.attrib & _A_SUBDIR)) {
            names.push_back(data.name);
        }
    } while (_findnext(search, &data) == 0);
    _findclose(search);
    // Sorts the names so the result does not depend on the order in which the file system
    // enumerates entries.
    std::sort(names.begin(), names.end());
    return names;
}

std::string FileBytes(const std::string& path) {
    // Binary mode keeps CR and LF bytes exactly as they are stored in the file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // Truncates any existing content. Binary mode stops '\n' from being expanded to CR LF. The
    // whole string is written, including any zero bytes inside it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool MakeSecondName(const std::string& existing, const std::string& name) {
    // CreateHardLinkA takes the new name first and the existing file second, which is the reverse
    // of this function's parameter order.
    return CreateHardLinkA(name.c_str(), existing.c_str(), nullptr) != FALSE;
}

bool MakeSymbolicLink(const std::string& target, const std::string& name) {
    // The target by its full path: a relative one would be taken from the
    // link's directory.
    char full[1024];
    // Resolves the path against the current directory. It fails when the full path does not fit in
    // 1024 characters.
    if (_fullpath(full, target.c_str(), sizeof full) == nullptr) {
        return false;
    }
    // Unprivileged, where the system allows that (its developer mode).
    constexpr DWORD Unprivileged = 0x2;
    // Tries the flag first, then falls back to no flags when the system rejects the flag or the
    // caller lacks the privilege.
    if (CreateSymbolicLinkA(name.c_str(), full, Unprivileged) == FALSE &&
        CreateSymbolicLinkA(name.c_str(), full, 0) == FALSE) {
        return false;
    }
    // Checks that the name now exists as a reparse point, because a successful return from the
    // call is not taken as proof that a link was made.
    const DWORD attributes = GetFileAttributesA(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::string BinaryDirectory() {
    char full[1024];
    // JW_WINDOWS_BIN_DIR is a build-time macro. If it cannot be made absolute, it is returned
    // unchanged.
    if (_fullpath(full, JW_WINDOWS_BIN_DIR, sizeof full) == nullptr) {
        return JW_WINDOWS_BIN_DIR;
    }
    std::string path = full;
    // Turns forward slashes from the build configuration into Windows separators.
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

namespace {

// Where the headers of a 64-bit image lie in its file.
struct ImageLayout {
    // File offset of the first 40-byte section header.
    std::size_t SectionTable = 0;
    std::uint16_t Sections = 0;
    // File offset of the optional header. Its magic value and its data directories are read from
    // here.
    std::size_t Optional = 0;
};

// The value at 0x3C gives the offset of the "PE\0\0" signature. The 20-byte COFF header follows
// it, holding the section count at +2 and the optional header's size at +16. Example: a signature
// at 0x80 puts the COFF header at 0x84 and the optional header at 0x98. An optional header size of
// 0xF0 then puts the section table at 0x188. Returns true only for the 64-bit magic value.
bool ReadLayout(const std::string& image, ImageLayout* layout) {
    std::uint32_t header = Read32(image, 0x3C);
    // The string is built with an explicit length of 4 so that its two zero bytes are included in
    // the comparison.
    if (header + 4 > image.size() || image.compare(header, 4, std::string("PE\0\0", 4)) != 0) {
        return false;
    }
    std::size_t coff = header + 4;
    layout->Sections = Read16(image, coff + 2);
    layout->Optional = coff + 20;
    layout->SectionTable = layout->Optional + Read16(image, coff + 16);
    return Read16(image, layout->Optional) == 0x20B;  // a 64-bit image
}

// The file offset of an address of the image; the image's size when no
// section holds it.
std::size_t FileOffset(const std::string& image, const ImageLayout& layout, std::uint32_t rva) {
    // Each section header is 40 bytes. The virtual address is at +12, the virtual and raw sizes
    // are at +8 and +16, and the raw data's file offset is at +20. Example: a section at address
    // 0x2000 with raw data at 0x600 maps address 0x2010 to offset 0x610.
    for (std::uint16_t i = 0; i < layout.Sections; ++i) {
        std::size_t section = layout.SectionTable + i * 40u;
        std::uint32_t address = Read32(image, section + 12);
        // Uses the larger of the two sizes, so an address is matched whichever size the image
        // fills in.
        std::uint32_t size = std::max(Read32(image, section + 8), Read32(image, section + 16));
        if (rva >= address && rva < address + size) {
            return Read32(image, section + 20) + (rva - address);
        }
    }
    return image.size();
}

// The data directory entries of a 64-bit image start 112 bytes into its
// optional header, 8 bytes each.
std::uint32_t DirectoryAddress(const std::string& image, const ImageLayout& layout, int entry) {
    // Only the address half of each 8-byte entry is read. Entry 0 is the exports and entry 1 is
    // the imports.
    return Read32(image, layout.Optional + 112 + static_cast<std::size_t>(entry) * 8);
}

}  // namespace

bool ReadExportNames(const std::string& image, std::vector<std::string>* names) {
    names->clear();
    ImageLayout layout;
    if (!ReadLayout(image, &layout)) {
        return false;
    }
    // If the export directory lies in no section, its offset is the image's size. Read32 then
    // yields 0, so the result is true with no names.
    std::size_t directory = FileOffset(image, layout, DirectoryAddress(image, layout, 0));
    // The export directory holds the number of names at +24 and the address of the name table at
    // +32. The name table is an array of 4-byte addresses, one per name.
    std::uint32_t count = Read32(image, directory + 24);
    std::size_t nameTable = FileOffset(image, layout, Read32(image, directory + 32));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::size_t name = FileOffset(image, layout, Read32(image, nameTable + i * 4u));
        // A name outside the file ends the walk with false. Names read before it stay in the list.
        if (name >= image.size()) {
            return false;
        }
        // c_str guarantees a terminating zero at the end of the string, so a name that runs up to
        // the end of the file stops there.
        names->push_back(image.c_str() + name);
    }
    return true;
}

bool ReadImportNames(const std::string& image, std::vector<std::string>* names) {
    names->clear();
    ImageLayout layout;
    if (!ReadLayout(image, &layout)) {
        return false;
    }
    // Import descriptors of 20 bytes, the library's name at 12, up to an
    // empty one.
    for (std::size_t descriptor = FileOffset(image, layout, DirectoryAddress(image, layout, 1));
         descriptor + 20 <= image.size(); descriptor += 20) {
        std::uint32_t nameRva = Read32(image, descriptor + 12);
        if (nameRva == 0) {
            return true;
        }
        std::size_t name = FileOffset(image, layout, nameRva);
        if (name >= image.size()) {
            return false;
        }
        names->push_back(image.c_str() + name);
    }
    // Reached only when the descriptors run past the end of the file without a terminating empty
    // one.
    return false;
}

int RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> quoted;
    // Each word is wrapped in double quotes because _spawnv joins its arguments with spaces into
    // one command line. Quoting keeps an argument that contains spaces as a single word.
    quoted.push_back("\"" + program + "\"");
    for (const std::string& argument : arguments) {
        quoted.push_back("\"" + argument + "\"");
    }
    std::vector<const char*> argv;
    for (const std::string& word : quoted) {
        argv.push_back(word.c_str());
    }
    // _spawnv requires a null entry to end the array. The pointers in argv point into quoted,
    // which must outlive the call.
    argv.push_back(nullptr);
    // Flushes stdout so text the test has already printed comes out before the child's output.
    std::fflush(stdout);
    // -1 is a start that failed, never a status of the programs started
    // here: under a loaded emulator a start now and then fails for want of
    // a resource, so it is tried once more, and a second failure is told.
    intptr_t status = _spawnv(_P_WAIT, program.c_str(), argv.data());
    if (status == -1) {
        std::fprintf(stderr, "start of %s failed: %s; tried again\n", program.c_str(), std::strerror(errno));
        status = _spawnv(_P_WAIT, program.c_str(), argv.data());
    }
    if (status == -1) {
        std::fprintf(stderr, "start of %s failed: %s\n", program.c_str(), std::strerror(errno));
    }
    return static_cast<int>(status);
}

}  // namespace wintest
