// Command execution for the utilities: a command line run through the
// shell with its output passed through to standard output, and the start of
// the reformat utility of a trace's word width in a work directory.
//
// Every path placed into a command line is quoted for the shell, and one
// that begins with '-' is written from "./", so that a file name can never
// change what the command does; a command line that would not fit is never
// run cut short.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"

namespace {

// What is read of the command's output at a time: 997 characters and the
// terminating zero.
constexpr int OutputPieceSize = 998;
constexpr std::size_t PathSize = 4200;
// Three quoted paths (each byte at most four) and the options.
constexpr std::size_t CommandSize = 3 * (4 * PathSize + 3) + 16;
// The message text is cut at the message line's length anyway.
constexpr std::size_t FunctionTextSize = 2000;

// What goes before a path in a command line so that no command takes it
// for an option: "./" before a relative path that begins with '-' (the
// same file), nothing before any other.
std::string_view OptionSafePrefix(const char* path) {
    return path[0] == '-' ? "./" : "";
}

// The text of message 1002: the function and the command in double quotes.
void CommandFailureText(char* text, std::size_t size, const char* function, const char* command) {
    LineWriter line(text, size);
    line.AppendText(function);
    line.Append(" \"");
    line.AppendText(command);
    line.AppendChar('"');
}

// Message 1002 naming the function, the command and the system error.
void ReportCommandFailure(const char* function, const char* command, int error) {
    char text[FunctionTextSize];
    CommandFailureText(text, sizeof text, function, command);
    PutMessage(nullptr, 1002, error, text);
}

// Message 1002 for a command that did not end with status 0: its result
// is the exit status or the signal that ended it (the system error only
// when it could not be waited for).
void ReportCommandEnd(const char* command, const SysCommandEnd& end) {
    char text[FunctionTextSize];
    CommandFailureText(text, sizeof text, "pclose", command);
    if (end.Signal != 0) {
        PutResultMessage(nullptr, 1002, "signal", end.Signal, text);
    } else if (end.ExitStatus >= 0) {
        PutResultMessage(nullptr, 1002, "exit status", end.ExitStatus, text);
    } else {
        PutMessage(nullptr, 1002, -1, text);
    }
}

const char* WordWidthOfMode(char addressingMode) {
    switch (addressingMode) {
    case '6':
        return "64";
    case '3':
        return "32";
    default:
        return nullptr;
    }
}

// The reformat utility of the given word width beside the calling program:
// in the directory of the program's own file, every symbolic link on the
// way resolved (a link to the program elsewhere finds the utility beside
// the program, not beside the link); a path that cannot be resolved is
// taken as given. A program started by its bare name has no directory: the
// shell's search in PATH's absolute entries then finds the utility. -1
// when the path does not fit.
int ReformatProgramPath(char* out, std::size_t size, const char* programPath, const char* width) {
    std::size_t length = std::strlen(programPath);
    if (length >= size) {
        return -1;
    }
    if (std::strchr(programPath, '/') == nullptr || SysResolveProgramPath(programPath, out, size) != 0) {
        std::memcpy(out, programPath, length + 1);
    }
    StringTrimFileNameAndExtractDir(out);
    std::size_t directory = std::strlen(out);
    int written = std::snprintf(out + directory, size - directory, "jwtrcfmt%s", width);
    return written > 0 && static_cast<std::size_t>(written) < size - directory ? 0 : -1;
}

// Copies the whole text into out (size bytes); false when it does not fit.
bool CopyWhole(char* out, std::size_t size, const char* text) {
    const std::size_t length = std::strlen(text);
    if (length >= size) {
        return false;
    }
    std::memcpy(out, text, length + 1);
    return true;
}

// A path as it is seen from another directory, in place: as it stands when
// it begins with '/', else after the current directory. false when the
// current directory cannot be read (the system error tells why) or the
// path does not fit (E2BIG).
bool MakeFullPath(char* path, std::size_t size) {
    if (path[0] == '/') {
        return true;
    }
    char full[PathSize];
    if (SysGetCurrentDirectory(full, sizeof full) != 0) {
        return false;
    }
    LineWriter text(full + std::strlen(full), sizeof full - std::strlen(full));
    text.AppendChar('/');
    text.AppendText(path);
    if (text.Length() != std::strlen(path) + 1 || !CopyWhole(path, size, full)) {
        SysSetLastError(E2BIG);
        return false;
    }
    return true;
}

// Runs the command in the directory that the descriptor holds (-1: this
// program's), passing its output through; message 1002 when it cannot be
// started or does not end with status 0. Its exit status, or -1 when it
// could not be started or did not end by itself.
int RunCommand(const char* command, int directory) {
    // What this program printed so far comes before the command's output.
    std::fflush(stdout);
    SysCommandPipe pipe{};
    if ((directory < 0 ? SysOpenCommandPipe(command, &pipe) : SysOpenCommandPipeIn(command, directory, &pipe)) != 0) {
        ReportCommandFailure("popen", command, -1);
        return -1;
    }
    char piece[OutputPieceSize];
    while (std::fgets(piece, sizeof piece, pipe.Stream) != nullptr) {
        std::fputs(piece, stdout);
    }
    std::fflush(stdout);
    SysCommandEnd end{};
    int status = SysCloseCommandPipe(&pipe, &end);
    if (status != 0) {
        ReportCommandEnd(command, end);
    }
    return status;
}

}  // namespace

int AppendCommandWord(char* command, std::size_t size, const char* word, bool quote) {
    std::size_t used = std::strlen(command);
    std::size_t start = used == 0 ? 0 : used + 1;
    if (start >= size) {
        return -1;
    }
    if (quote) {
        if (QuoteForShell(command + start, size - start, word) < 0) {
            command[used] = '\0';
            return -1;
        }
    } else {
        std::size_t length = std::strlen(word);
        if (start + length >= size) {
            return -1;
        }
        std::memcpy(command + start, word, length + 1);
    }
    if (used != 0) {
        command[used] = ' ';
    }
    return 0;
}

int AppendCommandPath(char* command, std::size_t size, const char* path) {
    const std::string_view prefix = OptionSafePrefix(path);
    char word[PathSize + 2];
    LineWriter text(word, sizeof word);
    text.Append(prefix);
    text.AppendText(path);
    if (text.Length() != prefix.size() + std::strlen(path)) {
        return -1;
    }
    return AppendCommandWord(command, size, word, true);
}

int PerformCommand(const char* command) {
    return RunCommand(command, -1) == 0 ? 0 : -1;
}

int CallReformatUtility(const char* programPath, char addressingMode, const char* inputFile, int directory,
                        const char* outputName) {
    const char* width = WordWidthOfMode(addressingMode);
    if (width == nullptr) {
        PutMessage(nullptr, 2, 0, "Invalid addressing mode : ", inputFile);
        return -1;
    }
    char program[PathSize];
    char input[PathSize];
    char command[CommandSize] = "";
    // Started in the directory, the utility is handed the program, when it
    // names a directory, and the trace by their full paths.
    const bool named = ReformatProgramPath(program, sizeof program, programPath, width) == 0 &&
                       CopyWhole(input, sizeof input, inputFile);
    const bool full = named && (std::strchr(program, '/') == nullptr || MakeFullPath(program, sizeof program)) &&
                      MakeFullPath(input, sizeof input);
    const int error = named && !full ? SysLastError() : E2BIG;
    if (!full || AppendCommandPath(command, sizeof command, program) != 0 ||
        AppendCommandPath(command, sizeof command, input) != 0 ||
        AppendCommandWord(command, sizeof command, "-o", false) != 0 ||
        AppendCommandPath(command, sizeof command, outputName) != 0 ||
        AppendCommandWord(command, sizeof command, "-q", false) != 0) {
        // Never run a command that was cut short: name the program that
        // would have run.
        ReportCommandFailure("popen", programPath, error);
        return -1;
    }
    int status = RunCommand(command, directory);
    if (status == 0 || status == ReformatStoppedEarly) {
        return status;
    }
    return -1;
}
