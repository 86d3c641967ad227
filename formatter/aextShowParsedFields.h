// The value writers of the parsed displays, and the table-driven pieces
// that every structure display is built from.
//
// A parsed display line is "|> ", the field name left-justified in 25
// characters, ": ", the value and a line feed. Every writer takes the
// CommonArea of the trace writer first and writes through WriteTraceData;
// none keeps state, and the only field of the area any of them changes is
// UnknownAttributeFlag.
#ifndef AEXT_SHOW_PARSED_FIELDS_H
#define AEXT_SHOW_PARSED_FIELDS_H

#include <cstddef>
#include <cstdint>

#include "aextCommonArea.h"
#include "aextPutTraceData.h"
#include "aextTableTypes.h"
#include "aextZkImage.h"

// ---- byte order ------------------------------------------------------------
// The value in host byte order: unchanged when the Encoding is 0 or has this
// machine's integer bit, else with its bytes reversed.
std::int32_t ZklongValueRegardingEncoding(std::int32_t value, std::int32_t encoding);
std::int64_t ZkInt64ValueRegardingEncoding(std::int64_t value, std::int32_t encoding);

// ---- value writers ---------------------------------------------------------
// The character image of bytes in a parsed display line: as the dumps show
// them by the display CCSID's shapes (AddCharacterImage), except that the
// byte 0x7F, which some shapes admit, is shown as '.' like every control
// byte, so that a display line holds text alone.
std::size_t AddDisplayCharacterImage(const CodeRangeMap& map, CharacterImageState* state, const void* data,
                                     std::size_t length, char* out);

constexpr std::size_t FieldNameWidth = 25;
// "|> ", the name in 25 characters and ": ": the width of a field prefix.
constexpr std::size_t FieldPrefixWidth = 30;

void ShowFieldName(CommonArea* area, const char* name);
// " / " when *count > 0, then the text; adds 1 to *count.
void ShowAttributeDescription(CommonArea* area, int* count, const char* text);
// An empty name writes no prefix: the value continues the line begun.
void ShowFieldValueZklong(CommonArea* area, const char* name, std::int32_t value, bool lineEnd);
void ShowFieldValueZklongFixedLen(CommonArea* area, const char* name, std::int32_t value, bool lineEnd);
void ShowFieldValueZkInt64FixedLen(CommonArea* area, const char* name, std::int64_t value,
                                   const char* description);
void ShowParsedEncodingValue(CommonArea* area, std::int32_t encoding);
// What the Encoding line shows after its number: "(Native encoding) " for
// the host's own, the integer, decimal and float names, a line feed.
void ShowParsedEncodingParts(CommonArea* area, std::int32_t encoding);
void ShowParsedCommonCcsid(CommonArea* area, const char* name, std::int32_t ccsid, bool fixedWidth);
void ShowFieldValueStringFixed(CommonArea* area, const char* name, const void* data, std::int32_t length);
// A secret (a password field, a password parameter): the prefix, then
// nothing when the bytes are only blanks and zero bytes, else one asterisk
// for each byte; the bytes themselves are never written.
void ShowFieldValueMasked(CommonArea* area, const char* name, const void* data, std::int64_t length);
void ShowParsedHexValueSingleLine(CommonArea* area, const char* name, const void* data, std::int32_t length,
                                  bool nullCheck);
void ShowParsedHexValueMultipleLines(CommonArea* area, const char* name, const void* data, std::int32_t length,
                                     bool nullCheck);
void ShowParsedHexValueFormatSelect(CommonArea* area, const char* name, const void* data, std::int32_t length);
// The handle's eight bytes as they lie in memory (handle points to them).
void ShowZKHMSG(CommonArea* area, const char* name, const void* handle);
void ShowDataVersion(CommonArea* area, const char* label, std::int32_t version);
void ShowUnknownAttribute(CommonArea* area, const char* label, std::int32_t value);

// A whole line "|> name : text" for a text the display composed.
void ShowFieldText(CommonArea* area, const char* name, const char* text);
// A pointer field of an image in the image's width: "0x" and 8 digits, or
// 8 digits, a blank and 8 digits; "(null)" for 0 when nullFlag is 1.
void ShowImagePointer(CommonArea* area, const ZkImage& image, const ZkField& field, std::uint8_t nullFlag);

// True while the current call is a get whose message descriptor the queue
// manager has not filled yet: a ZKGET or data conversion before the call,
// or a ZKGET that failed. Unknown values of the descriptor are not
// reported then.
bool GetInputPending(const CommonArea* area);

// The name of a value, or null when the table names it only by its end
// row.
const char* SearchConstantIntKnown(std::int32_t value, const ConstantIntEntry* table);

// ---- option and flag decoders --------------------------------------------------
struct FlagName {
    std::uint32_t Mask;
    const char* Name;
};

struct FlagDecoder {
    const char* FieldName;
    const FlagName* Names;  // tested in this order
    std::size_t Count;
    std::uint32_t KnownMask;
    const char* UnknownLabel;
    bool GetInputGate;  // no unknown report while GetInputPending
};

// Field form: prefix, the names present joined by " / " or "(none)", line
// feed, then the unknown report for bits outside the known mask.
void ShowFlagField(CommonArea* area, const FlagDecoder& decoder, std::int32_t value);
// Inline form: only the names (or "(none)"), no prefix, no line feed.
void ShowFlagNames(CommonArea* area, const FlagDecoder& decoder, std::int32_t value);

// The open options' decoder, for fields that carry open options under
// another name (the status structure's OpenOptions).
extern const FlagDecoder OpenOptionsDecoder;

void ShowParsedZkco(CommonArea* area, std::int32_t options);
void ShowParsedZkoo(CommonArea* area, std::int32_t options);
void ShowParsedMsgFlags(CommonArea* area, std::int32_t flags, int inlineForm);
void ShowParsedReportOptions(CommonArea* area, std::int32_t report, int inlineForm);
void ShowParsedZkrmhFlags(CommonArea* area, std::int32_t flags);
void ShowParsedZkdhFlags(CommonArea* area, std::int32_t flags);
void ShowParsedZkpmrf(CommonArea* area, std::int32_t fields);
void ShowParsedCompressInfo(CommonArea* area, const char* name, std::int32_t value, bool fixedWidth, bool lineEnd);
void ShowParsedMsgFormat(CommonArea* area, const void* format);

// ---- structure displays from rows --------------------------------------------
struct DisplayRow;
// Writes one field of a structure.
using FieldWriter = void (*)(CommonArea* area, const ZkImage& image, const DisplayRow& row);

// One shown field of a structure: its layout, its name and how it is
// shown; Table names the values where the writer needs one, Flags the
// decoder of an option or flag field (WriteRowFlags).
struct DisplayRow {
    ZkField Field;
    const char* Name;
    FieldWriter Write;
    const ConstantIntEntry* Table;
    const FlagDecoder* Flags = nullptr;
};

// An option or flag field, by the row's decoder, in its field form.
void WriteRowFlags(CommonArea* area, const ZkImage& image, const DisplayRow& row);

// Shows the rows in order for a structure of the given version: rows of a
// newer version than the structure's end the display (rows of version 1
// are shown for every Version, 0 and negative ones too), and so does a row
// whose bytes are not all in the image (a structure shorter than its
// version says shows what is there). When label is given, the first row
// of each version after the first is preceded by its version separator.
// Returns the number of rows shown.
std::size_t ShowDisplayRows(CommonArea* area, const ZkImage& image, std::int32_t version, const char* label,
                            const DisplayRow* rows, std::size_t count);

template <std::size_t N>
std::size_t ShowDisplayRows(CommonArea* area, const ZkImage& image, std::int32_t version, const char* label,
                            const DisplayRow (&rows)[N]) {
    return ShowDisplayRows(area, image, version, label, rows, N);
}

// Standard field writers.
void WriteRowNumber(CommonArea* area, const ZkImage& image, const DisplayRow& row);      // "%d"
void WriteRowFixedNumber(CommonArea* area, const ZkImage& image, const DisplayRow& row);  // "%6d"
void WriteRowChars(CommonArea* area, const ZkImage& image, const DisplayRow& row);       // character field
void WriteRowHex(CommonArea* area, const ZkImage& image, const DisplayRow& row);         // one line, null check
void WriteRowHexSelect(CommonArea* area, const ZkImage& image, const DisplayRow& row);   // one line or a dump
void WriteRowCcsid(CommonArea* area, const ZkImage& image, const DisplayRow& row);
void WriteRowEncoding(CommonArea* area, const ZkImage& image, const DisplayRow& row);
void WriteRowFormat(CommonArea* area, const ZkImage& image, const DisplayRow& row);
void WriteRowHandle(CommonArea* area, const ZkImage& image, const DisplayRow& row);  // 8-byte message handle
void WriteRowPointer(CommonArea* area, const ZkImage& image, const DisplayRow& row);  // "(null)" for 0
// The name from Table; the number when the name begins with '('.
void WriteRowNameOrNumber(CommonArea* area, const ZkImage& image, const DisplayRow& row);
// The name from Table, its end-row text for an unknown value.
void WriteRowName(CommonArea* area, const ZkImage& image, const DisplayRow& row);

#endif
