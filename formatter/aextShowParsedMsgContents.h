// The displays of message content: the parts of the message data after the
// message descriptor, each under an offset line that tells where it lies
// in the data. ShowParsedMsgData (aextShowParsed.h) walks the data and
// calls them.
#ifndef AEXT_SHOW_PARSED_MSG_CONTENTS_H
#define AEXT_SHOW_PARSED_MSG_CONTENTS_H

#include <cstdint>

#include "aextCommonArea.h"
#include "aextTableTypes.h"

// ---- offset lines ---------------------------------------------------------------------
// "|> ----- offset first-last (=xFIRST-xLAST) length n (=xN) - title": where
// a part lies, counted from the start of the message data.
// The numbers are shown as the 32-bit unsigned values they are in the
// message data (a part that a header says is negative in length shows as
// such a value, never as a wider one).
void ShowParsedValueOffset(CommonArea* area, std::int64_t offset, std::int64_t length, const char* title);
// The "Data" offset line and the pointer to the hexadecimal dump, for bytes
// that no display takes; nothing unless length and offset are at least 1.
void ShowParsedGeneralData(CommonArea* area, std::int64_t length, std::int64_t offset);

// ---- headers of the message data --------------------------------------------------------
// The chain headers: each is shown when its fixed part lies within the
// remaining length (and ShowMaxLenParsedContent); only then does it write
// the format of what follows into nextFormat (8 bytes) and replace
// *encoding by its own Encoding. header: its first byte; remaining: the
// bytes from there to the end of the data; offset: the header's offset in
// the message data. The result is the number of bytes the header occupies
// as it says (0 when it is not shown).
std::int64_t ShowParsedZKDH(CommonArea* area, char* nextFormat, std::int32_t* encoding, const void* header,
                            std::int64_t remaining, std::int64_t offset);
std::int64_t ShowParsedZKRMH(CommonArea* area, char* nextFormat, std::int32_t* encoding, const void* header,
                             std::int64_t remaining, std::int64_t offset);
void ShowParsedZKDLH(CommonArea* area, char* nextFormat, std::int32_t* encoding, const void* header,
                     std::int64_t remaining, std::int64_t offset);
void ShowParsedZKMDE(CommonArea* area, char* nextFormat, std::int32_t* encoding, const void* header,
                     std::int64_t remaining, std::int64_t offset);
std::int64_t ShowParsedZKHRF2(CommonArea* area, char* nextFormat, std::int32_t* encoding, const void* header,
                              std::int64_t remaining, std::int64_t offset);
// One variable part of a reference message header: length and offset from
// the header's start, available the bytes of the header that may be read.
void ShowOneZKRMHData(CommonArea* area, const void* header, const char* label, std::int32_t length, std::int32_t offset,
                      std::int64_t available);

// The last part of the data, read in the walk's encoding at that point.
void ShowParsedZKHRF1(CommonArea* area, std::int32_t encoding, const void* header, std::int64_t remaining,
                      std::int64_t offset);
void ShowParsedZKTM(CommonArea* area, std::int32_t encoding, const void* header, std::int64_t remaining,
                    std::int64_t offset);
void ShowParsedZKEPH(CommonArea* area, std::int32_t encoding, const void* header, std::int64_t remaining,
                     std::int64_t offset);

// What a display may read of the remaining bytes: all of them, or
// ShowMaxLenParsedContent when that is set and smaller.
std::int64_t ParsedAvailableLength(const CommonArea* area, std::int64_t remaining);

// ---- XML --------------------------------------------------------------------------------
// Text that begins with '<', ends (before trailing blanks and zero bytes)
// with '>' and whose angle brackets alternate is shown as XML, a tag or a
// text a line, indented by nesting: 1. Anything else: 0, nothing written.
int ShowParsedXml(CommonArea* area, const void* text, std::int32_t length, std::int64_t offset, const char* title);

// ---- PCF messages ------------------------------------------------------------------------
// A PCF message: its header and every parameter, groups numbered level by
// level. encoding: the integer encoding of the structure before the
// header; length: the bytes of message data from the header on; offset:
// the header's offset in the message data. ShowMaxLenParsedContent limits
// what is shown.
void ShowParsedPCF(CommonArea* area, std::int32_t encoding, const void* header, std::int64_t length,
                   std::int64_t offset);
// "(parm) - Value": the value by its attribute row in fixed width (row
// null: the number) and the description of its list position when there
// is one.
void ShowPcfIntegerValue(CommonArea* area, std::int32_t value, const AttrIntEntry* row, const char* description);
// "(parm) - Value": "(null)", "(blank)", the text on the line, or, from
// MaxParsedOutputLineLength characters on, wrapped on the lines below.
void ShowPcfStringValue(CommonArea* area, const void* value, std::int64_t length);

#endif
