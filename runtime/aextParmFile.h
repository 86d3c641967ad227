// The parameter file "jw.def" and the update-request files.
#ifndef AEXT_PARM_FILE_H
#define AEXT_PARM_FILE_H

#include <cstdint>

#include "aextCommonArea.h"

// Zeroes the block and writes the eye-catcher and every default.
void SetParmValueDefaults(ParmValueBlock* block);

// directory: the exit's 32-character exit data (blank-padded, not
// terminated), or null. The block gets the defaults, then every good line
// of the directory's "jw.def". A file that the exit does not obey (one
// that others can write, or that belongs, or whose symbolic link belongs,
// to a user other than the process's, the superuser or the directory's
// owner, or no regular file) is not read at all: the defaults hold,
// ParmFilePath stays empty and message 1001 names it. Returns 0 when every
// line was good (also when there is no directory or no file), -1 when a
// line was bad or the file was not obeyed; the messages go to the area's
// error file, none without an area.
int ReadParameterFile(CommonArea* area, const char* directory, ParmValueBlock* block);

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
