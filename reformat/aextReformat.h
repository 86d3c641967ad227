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
#include "aextLineReader.h"

constexpr const char* ReformatTitle = "Reformat Trace Utility";
constexpr const char* ReformatVersion = "3.52";
constexpr const char* ReformatProductName = ApiExitProductName;

// The write buffer of the utility's CommonArea.
constexpr std::int32_t ReformatWriteBufferSize = 10000;
// A line read from the trace: at most 999 characters (the longest line
// the formatter writes), its line feed and the terminating zero. The rest
// of a longer line stays with its line: written after it when the line is
// written, dropped with it otherwise, never read as a line of its own.
constexpr std::size_t ReformatLineSize = 1001;
// The smallest buffer allocated for rebuilt bytes.
constexpr std::int64_t ReformatMinimumBuffer = 10000;
// The largest dump taken from a trace: the largest message.
constexpr std::int64_t ReformatMaximumDump = 104857600;
// The zeros after the rows of a dump that stopped early are made only as
// far as a structure's display reads: no structure layout is longer.
constexpr std::int64_t ReformatStructureSpan = 4096;
constexpr int VariableSlotCount = 20;

// The word width of this build: 64 for jwtrcfmt64, 32 for jwtrcfmt32.
constexpr int ReformatWordWidth = sizeof(void*) == 8 ? 64 : 32;

// A buffer of rebuilt or saved bytes: grown on demand, never shrunk.
// Length is the number of bytes it stands for now, of which the first
// Filled are held in Data; the rest, after the rows of a dump that stopped
// early, are zeros that are made only where they are read. Present is
// clear while it holds none of a dump (absent is not the same as 0 bytes).
struct ReformatBuffer {
    unsigned char* Data;
    std::int64_t Size;
    std::int64_t Length;
    std::int64_t Filled;
    std::uint8_t Present;
};

// How a run ended: every line read, stopped at a dump it could not read,
// at a trace of the other word width or at a lack of memory (status 1), or
// at a failed read of the input (status 255).
enum class ReformatStop : std::uint8_t { None, BadInput, ReadError };

enum class AttributesRecordPlace : std::uint8_t { NotSeen, Inside, Behind };

// The reading state of one run.
struct ReformatContext {
    std::int32_t CompCode;
    std::uint8_t QuietFlag;
    std::uint8_t OsCheckedFlag;
    std::uint8_t AmodeCheckedFlag;
    // The queue handle list has been kept up for the current record: it is
    // kept once per record, at its first "-" line.
    std::uint8_t HandleListDoneFlag;
    // The rest of Line, beyond what was read of it, is still in the input.
    std::uint8_t LineContinuesFlag;
    // NextLine holds the line after Line, read ahead (NextLineState: what
    // the read came to; the line's rest, when it is longer, is still in the
    // input).
    std::uint8_t NextLineHeldFlag;
    LineRead NextLineState;
    std::uint8_t NextLineContinuesFlag;
    // The exit's parsed display that follows is dropped: the utility wrote
    // its own for the dump or option line before it, or the dump is
    // message data, which option -nc asks to show in no display. Clear,
    // the exit's display is written as it stands (that of a dump that the
    // utility does not rebuild or does not show: one that a length limit
    // cut, a piece of a channel flow that no structure display shows).
    std::uint8_t DropExitDisplayFlag;
    // Where the channel exit's channel-attributes record stands: not yet
    // seen, being read (written as it stands up to its closing dash line),
    // or behind. A file holds at most one.
    AttributesRecordPlace AttributesRecord;
    // The native Encoding of the machine that wrote a channel trace, as the
    // Version of the channel definition in its channel-attributes record
    // tells it, or else its profile's machine; 0 while untold (the
    // utility's own then).
    std::int32_t ChannelWriterEncoding;
    // The profile's machine line, and its first program line, were read.
    std::uint8_t MachineCheckedFlag;
    std::uint8_t ProgramCheckedFlag;
    // The profile names the channel exit as the program that wrote it.
    std::uint8_t ChannelTraceFlag;
    // The first record (or the reopen notice) has begun: the profile and
    // the channel-attributes record are behind.
    std::uint8_t RecordsBegunFlag;
    ReformatStop Stop;
    char Line[ReformatLineSize];
    char PreviousLine[ReformatLineSize];
    char NextLine[ReformatLineSize];
    // The bytes read of Line and of NextLine (a zero byte of the trace
    // inside them counts).
    std::size_t LineLength;
    std::size_t NextLineLength;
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
// before the line feed dropped; the rest of the line before it, when it
// was longer than a line is read, dropped); false at the end of the input
// and after a failed read (message 1001, Stop set).
bool ReadReformatLine(ReformatContext* context);
// The line after context->Line, read ahead and left for the next
// ReadReformatLine; null at the end of the input or after a failed read.
const char* PeekReformatLine(ReformatContext* context);
// Whether the current record is that of an XA call: its verb line names
// an xa_ or ax_ function.
bool IsXaRecord(const ReformatContext& context);
// Writes context->Line unchanged, every byte read of it, with the rest of
// an over-long line.
void WriteReformatLine(CommonArea* area, ReformatContext* context);
// The line loop over the open input, writing to the area's output.
// Returns the run's status: 0, 1 after a dump it could not read or a lack
// of memory, -1 after a failed read.
int RunLineLoop(CommonArea* area, ReformatContext* context);
// Frees every buffer of the context.
void ReleaseReformatContext(ReformatContext* context);

// ---- dumps, option lines and the handle list (aextReformatDump.cpp) --------------
int ProcessHexData(CommonArea* area, ReformatContext* context);
// The "Variable-" dumps after a structure dump, into the slots; cut is set
// when a length limit cut one of them.
int RegenerateVariableData(CommonArea* area, ReformatContext* context, bool* cut);
// A line of the channel-attributes record: the row that holds the channel
// definition's Version tells the byte order of the machine that wrote the
// channel trace.
void TakeChannelWritersOrder(ReformatContext* context, const char* line);
// A line of the trace's head, before its first record: the profile's first
// program line tells whether the channel exit wrote it, and its machine
// line the writer's byte order when the machine is one of fixed order (the
// channel-attributes record, when the file has one, tells it again). At
// the first record, a channel trace whose writer's order nothing told gets
// the note that says so. Nothing after that line changes the order.
void TakeTraceHead(CommonArea* area, ReformatContext* context);
// The parsed display of an option line of the record's verb; true when it
// wrote one.
bool ShowOptionLine(CommonArea* area, ReformatContext* context);
// The exit's note after a dump that a length limit cut: "  (Shown only
// leading " the number " byte(s) ...)".
bool IsCutNote(const char* line);
// A line that the loop writes as it stands, when it is a dump title: the
// exit's display after a title that no row follows (a null or empty
// structure, a dump cut to nothing), which the utility cannot rebuild,
// stays, unless it shows message data and option -nc asks for none (a
// dump whose rows follow is decided again as it is rebuilt).
void TakeDumpTitle(CommonArea* area, ReformatContext* context);
void ManageRelationOfObjHandleAndObjName(CommonArea* area, ReformatContext* context);

// ---- dump rows and their buffers (aextReformatRows.cpp) --------------------------
// The most bytes that the exits write in one dump of the label: a longer
// title is a bad dump.
std::int64_t DumpLengthBound(const char* label);
// Rebuilds the dump whose title is in PreviousLine and whose first row is
// in Line into buffer; the label goes to label (labelSize bytes). Returns
// the length, 0 when the title states no bytes and no row follows it (no
// row read), -1 after a message: a title that states no bytes, or no
// number, before a row is a bad dump (2006), and so is a row that does not
// begin where the rows before it end, or a same-as-above row that no row
// follows (2006 naming the row); a trace that ends inside the rows, also
// in a last row without its line feed, is cut there (1001).
std::int64_t RegenerateHexData(CommonArea* area, ReformatContext* context, char* label, std::size_t labelSize,
                               ReformatBuffer* buffer, int echo);
std::uint32_t ConvertEightByteHexToInteger(const char* text);
// Starts the buffer anew for length bytes, none of them held yet (room for
// at least 10000). -1 after message 1010.
int PrepareReformatBuffer(ReformatBuffer* buffer, std::int64_t length);
// The bytes of the buffer that may be read, its zeros made up to span
// bytes from its start (never beyond Length); -1 after message 1010.
std::int64_t ReformatBufferSpan(ReformatBuffer* buffer, std::int64_t span);
// Makes room for needed bytes, growing by doubling up to the stated length.
// -1 after message 1010.
int GrowReformatBuffer(ReformatBuffer* buffer, std::int64_t needed);
// Message 1001 "read (2)": the trace ends inside a dump's rows, as a trace
// still open or cut by a killed process does. Not a bad dump: the run ends
// as after its last line. Returns -1.
int ReportTraceCutInDump(CommonArea* area, ReformatContext* context);
// Whether the line is the trace's last, cut inside the first row of the
// dump whose title is the line before (the row's offset, not yet its colon).
bool IsFirstRowCut(const ReformatContext& context);
// After message 1010: the run stops for want of memory. Returns -1.
int StopReformatForMemory(ReformatContext* context);
// Whether the line is a row of a dump: a data row or a same-as-above row.
bool IsDumpRowLine(const char* line);
// Whether the line begins a dump: a row at offset 0, or any row right
// after a dump title (a first row out of place, or a row after a title
// stating no bytes, which the dump's reading refuses).
bool BeginsDump(const ReformatContext& context);
// The label of a dump title into label (labelSize bytes) and the length it
// states; false when the title has neither.
bool ReadDumpTitle(const char* title, char* label, std::size_t labelSize, std::int64_t* length);

#endif
