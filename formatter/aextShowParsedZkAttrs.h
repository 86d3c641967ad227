// Attribute selectors by name, and attribute values by name: the search over
// the selector tables, the value display of an integer attribute or
// parameter, the names of the positions of an integer list, and the name
// count of an inquire. The inquire and set displays that use them are
// declared in aextShowParsed.h.
#ifndef AEXT_SHOW_PARSED_ZK_ATTRS_H
#define AEXT_SHOW_PARSED_ZK_ATTRS_H

#include <cstddef>
#include <cstdint>

#include "aextCommonArea.h"
#include "aextPutTraceData.h"
#include "aextTableTypes.h"

// The selector ranges of the tables.
constexpr std::int32_t ZkIntSelectorFirst = 1;
constexpr std::int32_t ZkIntSelectorLast = 2000;
constexpr std::int32_t ZkCharSelectorFirst = 2001;
constexpr std::int32_t ZkCharSelectorLast = 2124;

// True when a selector lies in one of the ranges that have a table of
// their own: integer, character, byte-string or group selectors.
bool IsSelectorOfKnownRange(std::int32_t selector);

// Looks a selector up in the table of its range. Each out-argument given
// (any may be null) is first set to the unknown answer ("(Unknown value)",
// the unknown integer or character row); when the selector is found, the
// name is set, and the integer or character row for selectors of those two
// ranges. Returns 0 when found, -1 when not.
int SearchZkAttributeTable(CommonArea* area, std::int32_t selector, const char** name, const AttrIntEntry** intRow,
                           const AttrCharEntry** charRow);

// The value of an integer attribute or parameter, after the field name the
// caller wrote, by its selector's row: the special forms of the options,
// report, message flags, reason, command and encoding selectors, else the
// number or its name from the row's value table ("%6d" with fixedWidth 1,
// "%d" with 0); then " (description)" when one is given, and the line end.
void SearchIntZkAttrValueAndSetString(CommonArea* area, std::int32_t value, const AttrIntEntry* row, int fixedWidth,
                                      const char* description);

// The text naming a position of an integer list of that selector; empty
// when the selector has none.
const char* SearchIntListEntryDescrption(CommonArea* area, std::int32_t selector, std::int32_t position);

// The number of names of an inquire: the integer value that belongs to the
// name-count selector 19, or 0. Every integer selector (1 to 2000) takes
// the next value, as the integer display does.
std::int32_t SearchZkiaNameCount(std::int32_t selectorCount, const std::int32_t* selectors, std::int32_t intAttrCount,
                                 const std::int32_t* intAttrs);

// Selectors whose values are secrets: the directory password, the
// channel-authentication password and the key passphrase. Their values are
// never shown (ShowFieldValueMasked).
bool IsPasswordSelector(std::int32_t selector);

// Where the values of the password selectors lie among the character
// attributes of an inquire or set, as the character display lays them out
// (an unknown selector before a password selector: all the bytes from
// there on). Fills at most capacity fields; returns their number.
std::size_t FindZkinqZksetCharSecrets(const CommonArea* area, std::int32_t selectorCount, const std::int32_t* selectors,
                                      std::int32_t intAttrCount, const std::int32_t* intAttrs,
                                      std::int32_t charAttrLength, SecretField* secrets, std::size_t capacity);

#endif
