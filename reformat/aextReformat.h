// The reformat trace utility (jwtrcfmt64, jwtrcfmt32): reads a trace file
// of the API exit or the channel exit and writes it again with every
// hexadecimal dump rebuilt into bytes, dumped again in the display CCSID of
// the run and shown field by field through the structure formatter.
//
// A trace file is outside input: every length and count read from it is
// bounded by the bytes it holds, and a rebuilt image is only ever read,
// never used to follow a pointer.
#ifndef AEXT_REFORMAT_H
#define AEXT_REFORMAT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "aextCommonArea.h"

constexpr const char* ReformatTitle = "Reformat Trace Utility";
constexpr const char* ReformatVersion = "3.52";
constexpr const char* ReformatProductName = "Corvane ZK API Exit (Fieldkit TZ4K)";

// The write buffer of the utility's CommonArea.
constexpr std::int32_t ReformatWriteBufferSize = 10000;
// A line read from the trace: at most 997 characters (its line feed
// counted) and the terminating zero; a longer line is read as several.
constexpr int ReformatLineRead = 998;
constexpr std::size_t ReformatLineSize = 999;
// The smallest buffer allocated for rebuilt bytes.
constexpr std::int64_t ReformatMinimumBuffer = 10000;
// The largest dump taken from a trace: the largest message.
constexpr std::int64_t ReformatMaximumDump = 104857600;
constexpr int VariableSlotCount = 20;

// The word width of this build: 64 for jwtrcfmt64, 32 for jwtrcfmt32.
constexpr int ReformatWordWidth = sizeof(void*) == 8 ? 64 : 32;

// A buffer of rebuilt or saved bytes: grown on demand, never shrunk.
// Length is the number of bytes it holds now; Present is clear while it
// holds none of a dump (absent is not the same as 0 bytes).
struct ReformatBuffer {
    unsigned char* Data;
    std::int64_t Size;
    std::int64_t Length;
    std::uint8_t Present;
};

// The reading state of one run.
struct ReformatContext {
    std::int32_t CompCode;
    std::uint8_t QuietFlag;
    std::uint8_t OsCheckedFlag;
    std::uint8_t AmodeCheckedFlag;
    // The queue handle list has been kept up for the current record: it is
    // kept once per record, at its first "-" line.
    std::uint8_t HandleListDoneFlag;
    char Line[ReformatLineSize];
    char PreviousLine[ReformatLineSize];
    std::FILE* InputStream;
    // The rebuilt bytes of the "Variable-" dumps after a structure dump;
    // a slot not Present is absent.
    ReformatBuffer VariableString[VariableSlotCount];
    const char* InputFileName;
    std::int32_t LineNumber;
    char ApiName[20];
    char ExitReasonText[20];
    ReformatBuffer Dump;
    ReformatBuffer SavedOd;
    ReformatBuffer SavedPmo;
    ReformatBuffer SavedSelectors;
    std::int32_t SelectorCount;
    ReformatBuffer SavedIntAttrs;
    std::int32_t IntAttrCount;
    ReformatBuffer SavedCharAttrs;
    std::int32_t CharAttrLength;
    std::int32_t SavedEncoding;
    char SavedFormat[8];
    std::int32_t LastHobj;
};

// ---- the run (aextReformat.cpp) ----------------------------------------------------
int ReformatMain(int argc, char** argv);
void ShowHelp(const char* programName);
void InitializeCommonDataArea(CommonArea* area, ReformatContext* context);
int ReadInputParameter(CommonArea* area, ReformatContext* context, int argc, char** argv);
int CheckAmodeAndOs(CommonArea* area, ReformatContext* context);
// The output name of an input name: a trailing ".txt" cut (only from a name
// longer than four characters) and "_reformat.txt" appended. -1 when it
// does not fit in size bytes.
int MakeReformatOutputName(char* out, std::size_t size, const char* inputName);
// Reads the next line of the trace into context->Line (a carriage return
// before the line feed dropped); false at the end of the input.
bool ReadReformatLine(ReformatContext* context);
// The line loop over the open input, writing to the area's output.
void RunLineLoop(CommonArea* area, ReformatContext* context);
// Frees every buffer of the context.
void ReleaseReformatContext(ReformatContext* context);

// ---- dumps, option lines and the handle list (aextReformatDump.cpp) --------------
int ProcessHexData(CommonArea* area, ReformatContext* context);
// Rebuilds the dump whose title is in PreviousLine and whose first row is
// in Line into buffer; the label goes to label (labelSize bytes). Returns
// the length, 0 when the title states 0 or less (no row read), -1
// after a message.
std::int64_t RegenerateHexData(CommonArea* area, ReformatContext* context, char* label, std::size_t labelSize,
                               ReformatBuffer* buffer, int echo);
int RegenerateVariableData(CommonArea* area, ReformatContext* context);
// The parsed display of an option line of the record's verb.
void ShowOptionLine(CommonArea* area, ReformatContext* context);
void ManageRelationOfObjHandleAndObjName(CommonArea* area, ReformatContext* context);
std::uint32_t ConvertEightByteHexToInteger(const char* text);
// Makes the buffer hold at least length bytes (at least 10000), the first
// length of them zero. -1 after message 1010.
int PrepareReformatBuffer(ReformatBuffer* buffer, std::int64_t length);

#endif
