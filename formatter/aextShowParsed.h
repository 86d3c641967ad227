// The structure formatter: field-by-field displays of the queue manager's
// structures, written as "|> " lines after their dumps.
//
// Every display takes the number of bytes it may read beside the image
// and reads no byte past it: the exits pass what the application gave, the
// channel exit what the flow holds, the reformat utility what the dump
// held. A structure shorter than its version says shows the fields that
// are there. The layout (word width, host byte order, channel flow) comes
// from the CommonArea (see aextZkImage.h). The value writers and option
// decoders are declared in aextShowParsedFields.h.
#ifndef AEXT_SHOW_PARSED_H
#define AEXT_SHOW_PARSED_H

#include <cstdint>

#include "aextCommonArea.h"
#include "aextShowParsedFields.h"

// Where the display of a variable-length string ZKCHARV takes the value:
// not at all (the descriptor alone), from the descriptor (at VSPtr or at
// the holding structure plus VSOffset: only for structures in the
// caller's own memory), or from bytes that the caller holds (a string
// rebuilt from a trace), never reading past Length.
struct CharvValue {
    enum Kind : std::uint8_t { None, FromDescriptor, Given };
    Kind Source;
    const void* Data;
    std::int64_t Length;
};

constexpr CharvValue CharvValueNone{CharvValue::None, nullptr, 0};
constexpr CharvValue CharvValueFromDescriptor{CharvValue::FromDescriptor, nullptr, 0};
constexpr CharvValue CharvValueAt(const void* data, std::int64_t length) {
    return CharvValue{CharvValue::Given, data, length};
}

// ---- records of descriptors and options -------------------------------------------
// count records of which only those wholly inside length bytes are shown.
void ShowParsedZkrr(CommonArea* area, const void* records, std::int64_t length, std::int32_t count);
void ShowParsedZkor(CommonArea* area, const void* records, std::int64_t length, std::int32_t count);
void ShowParsedZkpmr(CommonArea* area, const void* records, std::int64_t length, std::int32_t count,
                     std::int32_t fields);

// ---- message and object descriptors ---------------------------------------------------
void ShowParsedZkmd(CommonArea* area, const void* msgDesc, std::int64_t length);
void ShowParsedZkod(CommonArea* area, const void* objectDesc, std::int64_t length, CharvValue objectString,
                    CharvValue selectionString, CharvValue resObjectString);
// charv: the descriptor inside the structure image; base: that structure
// (for VSOffset) and its readable length.
void ShowZKCHARV(CommonArea* area, const char* name, const void* charv, const void* base, std::int64_t baseLength,
                 CharvValue value);

// ---- connection structures ---------------------------------------------------------
void ShowParsedZkcno(CommonArea* area, const void* connectOptions, std::int64_t length);
void ShowParsedZkcd(CommonArea* area, const void* channelDefinition, std::int64_t length);
void ShowParsedZksco(CommonArea* area, const void* tlsOptions, std::int64_t length);
void ShowParsedZkair(CommonArea* area, const void* authInfoRecord, std::int64_t length);
void ShowParsedZkcsp(CommonArea* area, const void* securityParms, std::int64_t length);
void ShowParsedLDAPUserName(CommonArea* area, const void* name, std::int32_t length);

// ---- put and get options ---------------------------------------------------------------
void ShowParsedZkgmo(CommonArea* area, const void* getOptions, std::int64_t length, std::int32_t exitReason,
                     std::int32_t compCode);
void ShowParsedZkpmo(CommonArea* area, const void* putOptions, std::int64_t length);

// ---- subscription, status and callback structures ---------------------------------------
void ShowParsedZksd(CommonArea* area, const void* subDesc, std::int64_t length, CharvValue objectString,
                    CharvValue subName, CharvValue subUserData, CharvValue selectionString,
                    CharvValue resObjectString);
void ShowParsedZksro(CommonArea* area, const void* subRqOptions, std::int64_t length);
void ShowParsedZkctlo(CommonArea* area, const void* ctlOptions, std::int64_t length);
void ShowParsedZkcbd(CommonArea* area, const void* callbackDesc, std::int64_t length);
void ShowParsedZkcbc(CommonArea* area, const void* callbackContext, std::int64_t length);
void ShowParsedZksts(CommonArea* area, const void* status, std::int64_t length);
void ShowParsedZksr(CommonArea* area, std::int32_t action);
void ShowParsedZkop(CommonArea* area, std::int32_t operation);
void ShowParsedZkstatType(CommonArea* area, const char* name, std::int32_t type);

// ---- inquire and set attributes --------------------------------------------------------
// The callers bound the counts by what the arrays hold.
void ShowParsedZkinqZksetOptionsInt(CommonArea* area, std::int32_t unused, std::int32_t selectorCount,
                                    const std::int32_t* selectors, std::int32_t intAttrCount,
                                    const std::int32_t* intAttrs);
void ShowParsedZkinqZksetOptionsChar(CommonArea* area, std::int32_t unused, std::int32_t selectorCount,
                                     const std::int32_t* selectors, std::int32_t intAttrCount,
                                     const std::int32_t* intAttrs, std::int32_t charAttrLength,
                                     const char* charAttrs);

// ---- message data ---------------------------------------------------------------------------
void ShowParsedMsgData(CommonArea* area, const char* format, std::int32_t encoding, const void* data,
                       std::int32_t length);
// The transmission-queue header that a channel flow or a trace dump holds.
void ShowParsedZkxqh(CommonArea* area, const void* header, std::int64_t length);
// Text wrapped at MaxParsedOutputLineLength with an indent of that many
// blanks.
void ShowTextStringDataRegardingMaximumLrecl(CommonArea* area, std::int32_t indent, const void* text,
                                             std::int32_t length);

#endif
