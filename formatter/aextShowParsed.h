// The structure formatter: field-by-field displays of the queue manager's
// structures, written as "|> " lines after their dumps.
#ifndef AEXT_SHOW_PARSED_H
#define AEXT_SHOW_PARSED_H

#include <cstdint>

#include "aextCommonArea.h"

// Option and flag decoders.
void ShowParsedZkoo(CommonArea* area, std::int32_t options);
void ShowParsedZkco(CommonArea* area, std::int32_t options);
void ShowParsedZkrr(CommonArea* area, const void* records, std::int32_t count);
void ShowParsedZkor(CommonArea* area, const void* records, std::int32_t count);

// Message and object descriptors.
void ShowParsedZkmd(CommonArea* area, const void* msgDesc);
void ShowParsedZkod(CommonArea* area, const void* objectDesc, const void* objectString,
                    const void* selectionString, const void* resObjectString);

// Connection structures.
void ShowParsedZkcno(CommonArea* area, const void* connectOptions);
void ShowParsedZkcd(CommonArea* area, const void* channelDefinition);
void ShowParsedZksco(CommonArea* area, const void* tlsOptions);
void ShowParsedZkair(CommonArea* area, const void* authInfoRecord);
void ShowParsedZkcsp(CommonArea* area, const void* securityParms);
void ShowParsedLDAPUserName(CommonArea* area, const void* name, std::int32_t length);

// Put and get options.
void ShowParsedZkgmo(CommonArea* area, const void* getOptions, std::int32_t exitReason, std::int32_t compCode);
void ShowParsedZkpmo(CommonArea* area, const void* putOptions);
void ShowParsedZkpmr(CommonArea* area, const void* records, std::int32_t count, std::int32_t fields);

// Inquire and set attributes.
void ShowParsedZkinqZksetOptionsInt(CommonArea* area, std::int32_t unused, std::int32_t selectorCount,
                                    const std::int32_t* selectors, std::int32_t intAttrCount,
                                    const std::int32_t* intAttrs);
void ShowParsedZkinqZksetOptionsChar(CommonArea* area, std::int32_t unused, std::int32_t selectorCount,
                                     const std::int32_t* selectors, std::int32_t intAttrCount,
                                     const std::int32_t* intAttrs, std::int32_t charAttrLength,
                                     const char* charAttrs);

// Message data.
void ShowParsedZkxqh(CommonArea* area, const void* xmitQueueHeader);
void ShowParsedMsgData(CommonArea* area, const char* format, std::int32_t encoding, const void* data,
                       std::int32_t length);

#endif
