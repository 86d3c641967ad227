// The texts of the compression command, for the POSIX shell and for a
// Windows command line side by side, and the text decisions of the Windows
// program search. Pure text: built into every program on both platforms,
// so that their tests run everywhere.
#ifndef AEXT_COMMAND_TEXT_H
#define AEXT_COMMAND_TEXT_H

#include <cstddef>
#include <string_view>

// The longest compression command that is started.
constexpr std::size_t MaxCommandLength = 899;

// ---- the POSIX shell ---------------------------------------------------------
// The compression command for the shell, which gets the closed file's
// path as its first positional parameter: the operator's command with each
// "$" replaced by a reference to that parameter that is one word wherever
// the "$" stands, bare ("${1}" in double quotes), in double quotes ("${1}")
// or in single quotes (the quotes closed around "${1}"); a backslash
// before the "$" goes with it. So the path reaches the command as one
// argument with its bytes unchanged, and no shell ever parses it. -1 when
// the command would not fit in size bytes (with its zero).
int BuildShellCompressCommand(char* out, std::size_t size, const char* pattern);

// ---- the Windows command line ------------------------------------------------
// One word quoted for a Windows command line in the standard form: in
// double quotes, a quote inside taken as \" and the backslashes before a
// quote (or before the closing one) doubled. -1 when it does not fit.
int QuoteForCommandLine(char* out, std::size_t size, const char* word);
// The compression command: pattern with every "$" replaced by the path so
// that the program's argument parser gives it back byte for byte, in the
// forms the shell's build accepts: a bare "$" is the path quoted as a word
// of its own (the operator's backslashes right before it doubled, so that
// they stay part of the word: -o D:\archive\$); a "$" the operator has put
// in double quotes joins them with only the escapes they need; single
// quotes around text that holds a "$" ('$', 'x$.gz') are taken as the
// shell takes them, their text becoming one word in double quotes; and
// "\$" at the start of a word is the "$" itself. Single quotes around no
// "$" stay as they are (an apostrophe in a program's path). -1 when the
// command would be longer than MaxCommandLength or not fit into out; it is
// then never started.
int BuildWindowsCompressCommand(char* out, std::size_t size, const char* pattern, const char* path);

// The program of a Windows command line by the command-line rules: the
// text up to the next double quote when the line begins with one, else up
// to the first blank or tab. Its length, 0 when it is empty or does not
// fit into size bytes (with its zero).
std::size_t CommandProgramWord(const char* commandLine, char* word, std::size_t size);
// Whether a program is named with a directory (a '\', '/' or ':' in it):
// it is then started as named, never searched for.
bool ProgramNamesDirectory(std::string_view program);
// Whether a PATH entry is an absolute directory: a drive with its
// separator ("C:\", "C:/") or a network share ("\\server\share"). Empty
// entries, relative ones, a drive without a separator ("C:bin") and a path
// from the current drive's root ("\bin") all depend on the current
// directory and are never searched.
bool IsAbsoluteDirectory(std::string_view entry);
// The next place to look for a program named without a directory: takes
// entries from the front of pathList (separated by ';') until one is an
// absolute directory, and writes into out that directory, a '\' and the
// program, with ".exe" when the program's name has no extension. false
// when pathList holds no more absolute directory. An entry that would not
// fit is skipped.
bool NextPathCandidate(std::string_view* pathList, std::string_view program, char* out, std::size_t size);
// Whether a program file is a batch file (".bat" or ".cmd" in any case),
// which the system would run through its command interpreter.
bool IsBatchFileName(std::string_view path);

#endif
