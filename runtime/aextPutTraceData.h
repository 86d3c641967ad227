// Record writers: header records, summary-only lines, message records,
// hexadecimal dumps and call summaries.
#ifndef AEXT_PUT_TRACE_DATA_H
#define AEXT_PUT_TRACE_DATA_H

#include <cstddef>
#include <cstdint>

#include "aextCommonArea.h"

struct ZKAXP;

// ---- trace records ------------------------------------------------------
int PutHeaderRecord(CommonArea* area, std::int32_t function, std::int32_t exitReason,
                    const std::int32_t* compCode, const std::int32_t* reason, ResultCountBlock* cumulative,
                    ResultCountBlock* interval);
void PutSimpleRecord(ZKAXP* exitParms, const std::int32_t* compCode, const std::int32_t* reason,
                     ResultCountBlock* cumulative, ResultCountBlock* interval, const void* msgDesc,
                     std::uint32_t dataLength);
int PutMsgToTrace(CommonArea* area, const char* text);

constexpr std::uint32_t NoDataLength = 0xFFFFFFFFu;

// ---- hexadecimal dumps ------------------------------------------------
int PutHexDataLen(CommonArea* area, const char* label, const void* data, std::int32_t shownLength,
                  std::uint8_t mode, std::uint32_t totalLength);
int PutHexData(CommonArea* area, const char* label, const void* data, std::int32_t length, std::uint8_t mode);
// The rows (no title, mode 0) of a dump of length bytes of which only the
// first held are in data: the rest are zeros, shown as the rows of the
// zero-filled bytes would be, without being read or made (a run of zero
// rows folds into one line), so the cost follows the bytes held.
int PutHexDataZeroTail(CommonArea* area, const void* data, std::int32_t held, std::int32_t length);
// The title line of a dump: label ":(" length "=x" length in hexadecimal
// " bytes, Address " address ")". Also used for a masked copy, whose
// title names the original's address.
int PutHexDataTitle(CommonArea* area, const char* label, const void* address, std::uint32_t totalLength);
// The character image of bytes in the display CCSID of a code-range map,
// built in one pass that may span several calls: each byte that completes
// a character of one of the map's shapes is written as it stands, every
// other byte as '.'. Bytes of an unfinished character are held in the
// state until it completes; EndCharacterImage writes them as dots.
struct CharacterImageState {
    std::uint8_t Held[4];
    int HeldCount;
};
// out has room for length + 4 bytes; returns the number written.
std::size_t AddCharacterImage(const CodeRangeMap& map, CharacterImageState* state, const void* data,
                              std::size_t length, char* out);
// out has room for 4 bytes; returns the number written.
std::size_t EndCharacterImage(CharacterImageState* state, char* out);
int PutHexCharvData(CommonArea* area, const char* label, const void* charv, const void* base);

// A password field of a structure, masked in every dump whose bytes cover
// it.
struct SecretField {
    std::size_t Offset;
    std::size_t Length;
};
// In a copy of length bytes of a structure, every listed field that lies
// within the copy and holds anything but blanks and zero bytes becomes
// asterisks.
void MaskSecretFields(unsigned char* copy, std::int32_t length, const SecretField* fields, std::size_t count);

// ---- call summaries ------------------------------------------------------
// The rule above and below a call summary's tables, and the head of the
// API call summary's per-verb table (two title lines and the separator
// above and below its rows), which jwsumapi's per-verb table repeats.
inline constexpr const char* CallSummaryRule =
    "|------------------------------------------------------------------------------------------------\n";
inline constexpr const char* ApiTableHeadLines[] = {
    "|                                                           -------- Process time (second) -------\n",
    "|  API          Success     Info  Warning     Fail    Total      Average      Minimum      Maximum\n",
};
inline constexpr const char* ApiTableSeparator =
    "|  ----------- -------- -------- -------- -------- -------- ------------ ------------ ------------\n";
void PutSummaryRecord(CommonArea* area);
// The call summary that PutSummaryRecord would write now, built into text
// (capacity bytes, SummaryRecordCapacity() being enough for any summary)
// in place of the trace file, with the same effect on the counters. Its
// length; 0, and nothing built, when no call was counted.
std::size_t BuildSummaryRecord(CommonArea* area, char* text, std::size_t capacity);
std::size_t SummaryRecordCapacity();
void ShowPerformanceSummary(CommonArea* area);

#endif
