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
void ShowParsedValueOffset(CommonArea* area, std::int64_t offset, std::int64_t length, const char* title);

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
