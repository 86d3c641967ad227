// The parameter file "jw.def" and the update-request files.
#ifndef AEXT_PARM_FILE_H
#define AEXT_PARM_FILE_H

#include <cstdint>

#include "aextCommonArea.h"

// Zeroes the block and writes the eye-catcher and every default.
void SetParmValueDefaults(ParmValueBlock* block);

// directory: the exit's 32-character exit data (blank-padded, not
// terminated), or null. The block gets the defaults, then every good line
// of the directory's "jw.def". A file that the exit does not obey
// (ObeyedFileRefusal; also a symbolic link under the name that belongs to
// a user other than the process's, the superuser or the directory's
// owner, or a name that something else took while it was opened; in a
// process of the superuser's, also a file on a path that another user can
// change, judged as DescribeObeyedName judges it), or
// that cannot be opened, is not read at all: the defaults hold,
// ParmFilePath stays empty and message 1001 names it. Returns 0 when every
// line was good (also when there is no directory or no file), -1 when a
// line was bad or the file was not read; the messages go to the area's
// error file, none without an area.
int ReadParameterFile(CommonArea* area, const char* directory, ParmValueBlock* block);

// Why a file that stood under the parameter file's name was not read.
struct ParmFileRefusal {
    int Refused;         // 1 when such a file was not read
    int Error;           // the system error that the exit reports for it
    const char* Reason;  // the rule that refused it; null when its open failed
    char Path[300];
};
// ReadParameterFile without an area, which also tells why a file under
// the name was not read, so that a start-up can report that once it has
// an area, whatever stands under the name by then.
int ReadParameterFileNoting(const char* directory, ParmValueBlock* block, ParmFileRefusal* refusal);
// Message 1001 that names the file refused and why.
void PutParameterFileRefusal(CommonArea* area, const ParmFileRefusal& refusal);

// Why the exit does not obey a file that it reads as its own settings or
// requests (the parameter file, an update request), or null when it does:
// it must be a regular file of the process's user, of the superuser or of
// the owner of the directory (directory, when it could be described),
// with no other name, that users outside its owner and group cannot
// write. A process of the superuser's (SysProcessIsSuperusers) obeys the
// superuser's files alone, that neither their group nor others may write,
// and only in a directory of the superuser's that no other user may write
// or that has the sticky bit.
const char* ObeyedFileRefusal(const SysFileFacts& facts, const SysFileFacts* directory);
// Describes what stands under path itself (a symbolic link is described,
// not followed) into facts, and tells in refusal why the exit does not
// obey it (null when it does), by ObeyedFileRefusal in directory (the
// directory that the path names the file in, ending in its separator).
// A process of the superuser's judges the whole path, from the root of the
// file system, walking it once: every directory on the way must be one
// where no other user can move entries, every symbolic link on it the
// superuser's. 0, or -1 when nothing stands there.
int DescribeObeyedName(const char* path, const char* directory, SysFileFacts* facts, const char** refusal);

// Setters of one value; lineBad is set when the value makes the line bad.
void SetParmValueYesNo(CommonArea* area, const char* value, std::uint8_t* flag, bool* lineBad);
void SetParmValueIntegerMin(CommonArea* area, const char* value, std::int32_t* setting, std::int64_t minimum,
                            bool* lineBad);
void SetParmValueTargetQueue(CommonArea* area, char* value, ParmValueBlock* block, bool* lineBad);
void SetParmValuePutAlertSuppress(CommonArea* area, char* value, ParmValueBlock* block, bool* lineBad);
void SetParmValueShowSummaryDataSuppress(CommonArea* area, char* value, ParmValueBlock* block, bool* lineBad);
void SetParmValueTargetProcess(CommonArea* area, char* value, ParmValueBlock* block);
void SetParmValueExcludeProcess(CommonArea* area, char* value, ParmValueBlock* block);

// Cuts text at its first comma, trims both parts and returns the rest
// (empty when there was no comma).
char* pExtractOneArgInParmValue(char* text);

int CheckUpdateRequestFileExistence(CommonArea* area, std::uint32_t processId, std::uint32_t threadId);
void SeekUpdateRequestFiles(const char* exitData, CommonArea* area);

#endif
