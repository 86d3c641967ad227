// Inquire and set attributes: the selectors and values of a ZKINQ or ZKSET
// call by name, and the attribute search and value display that the PCF
// display shares.
#include "aextShowParsedZkAttrs.h"

#include "aextFormatterTables.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextPutTraceData.h"
#include "aextRuntimeTables.h"
#include "aextShowParsed.h"
#include "aextShowParsedFields.h"
#include "aextTraceFileIo.h"
#include "aextZkImage.h"

namespace {

// The name reported for a selector no table knows; it is also appended after a number whose row
// has a value table that lacks the value.
constexpr const char* UnknownName = "(Unknown value)";
// The label under which ShowUnknownAttribute reports a selector that has no table row.
constexpr const char* UnknownSelectorLabel = "ZKINQ/ZKSET - Attribute Selector";
// Each selector and each integer attribute is 32 bits wide, so element i is read at byte offset i
// * 4.
constexpr std::size_t AttributeSize = 4;

// The selectors of the byte-string and group PCF parameters.
constexpr std::int32_t ByteSelectorFirst = 7001;
// Selectors outside the integer, character, byte-string and group ranges are still looked up, in a
// third constant table.
constexpr std::int32_t ByteSelectorLast = 7035;
constexpr std::int32_t GroupSelectorFirst = 8001;
constexpr std::int32_t GroupSelectorLast = 8014;

// This selector's value goes to the CCSID display rather than to its row's value table.
constexpr std::int32_t SelectorCodedCharSetId = 2;
// Its integer value gives how many names the SelectorNames field repeats.
constexpr std::int32_t SelectorNameCount = 19;
// The one character selector whose field repeats, once per name, as many times as NameCountOf
// returns.
constexpr std::int32_t SelectorNames = 2020;

// IsPasswordSelector checks against this list; it decides both masking on display and what
// FindZkinqZksetCharSecrets reports.
constexpr std::int32_t PasswordSelectors[] = {2048, 3518, 3565};

// Writes exactly the line's Length bytes of text.
void Write(CommonArea* area, const LineWriter& line) {
    WriteTraceDataLength(area, line.Text(), line.Length());
}

// ---- the special value forms -------------------------------------------------

constexpr FlagName AuthOptionNames[] = {
    {0x100, "CUMULATIVE"},       {0x1, "ENTITY_EXPLICIT"},   {0x2, "ENTITY_SET"},
    {0x20, "NAME_ALL_MATCHING"}, {0x40, "NAME_AS_WILDCARD"}, {0x10, "NAME_EXPLICIT"},
};

// One bit per entry, 0x1 through 0x200000; the known mask 0x3FFFFF given to this decoder covers
// all 22 of them.
constexpr FlagName RegistrationOptionNames[] = {
    {0x1, "CORREL_ID_AS_IDENTITY"},
    {0x2, "ANONYMOUS"},
    {0x4, "LOCAL"},
    {0x8, "DIRECT_REQUESTS"},
    {0x10, "NEW_PUBLICATION_ONLY"},
    {0x20, "PUBLISH_ON_REQUEST_ONLY"},
    {0x40, "DEREGISTER_ALL"},
    {0x80, "INCLUDE_STREAM_NAME"},
    {0x100, "INFORM_IF_RETAINED"},
    {0x200, "DUPLICATES_OK"},
    {0x400, "NON_PERSISTENT"},
    {0x800, "PERSISTENT"},
    {0x1000, "PERSISTENT_AS_PUBLISH"},
    {0x2000, "PERSISTENT_AS_Q"},
    {0x4000, "ADD_NAME"},
    {0x8000, "NO_ALTERATION"},
    {0x10000, "FULL_RESPONSE"},
    {0x20000, "JOIN_SHARED"},
    {0x40000, "JOIN_EXCLUSIVE"},
    {0x80000, "LEAVE_ONLY"},
    {0x100000, "VARIABLE_USER_ID"},
    {0x200000, "LOCKED"},
};

// The five bits 0x1 to 0x10 add up to the known mask 0x1F given to this decoder.
constexpr FlagName PublicationOptionNames[] = {
    {0x1, "CORREL_ID_AS_IDENTITY"}, {0x2, "RETAIN_PUBLICATION"},       {0x4, "OTHER_SUBSCRIBERS_ONLY"},
    {0x8, "NO_REGISTRATION"},       {0x10, "IS_RETAINED_PUBLICATION"},
};

constexpr FlagName DeleteOptionNames[] = {{0x4, "LOCAL"}};

template <std::size_t N>
constexpr FlagDecoder MakeDecoder(const FlagName (&names)[N], std::uint32_t known, const char* label) {
    // N comes from the array itself, so the name count always matches the table; known is the mask
    // of named bits, and label is what unnamed bits are reported under.
    return FlagDecoder{"", names, N, known, label, false};
}

// 0x173 is the sum of the six bits in AuthOptionNames: 0x100 + 0x40 + 0x20 + 0x10 + 0x2 + 0x1.
constexpr FlagDecoder AuthOptions = MakeDecoder(AuthOptionNames, 0x173, "ZKIACF_AUTH_OPTIONS");
constexpr FlagDecoder RegistrationOptions =
    MakeDecoder(RegistrationOptionNames, 0x3FFFFF, "ZKIACF_REGISTRATION_OPTIONS");
constexpr FlagDecoder PublicationOptions = MakeDecoder(PublicationOptionNames, 0x1F, "ZKIACF_PUBLICATION_OPTIONS");
constexpr FlagDecoder DeleteOptions = MakeDecoder(DeleteOptionNames, 0x4, "ZKIACF_DELETE_OPTIONS");

// The names of the options set, the line end, then the report of the bits
// the list does not name.
void ShowOptionList(CommonArea* area, const FlagDecoder& decoder, std::int32_t value) {
    // The decoder writes the names of the set bits; this function adds the line end itself.
    ShowFlagNames(area, decoder, value);
    WriteTraceDataLength(area, "\n", 1);
    // Any bit outside the known mask goes to a separate report. For example, AuthOptions with 0x81
    // names ENTITY_EXPLICIT, and since 0x80 & ~0x173 is nonzero, the whole value is then reported
    // under ZKIACF_AUTH_OPTIONS.
    if ((static_cast<std::uint32_t>(value) & ~decoder.KnownMask) != 0) {
        ShowUnknownAttribute(area, decoder.UnknownLabel, value);
    }
}

void AppendNumber(LineWriter& line, std::int32_t value, bool fixedWidth) {
    // A width of 6 right-aligns like "%6d"; a width of 0 gives the plain number, like "%d".
    line.AppendSigned(value, fixedWidth ? 6 : 0);
}

// "0x" and eight hexadecimal digits, then the names inline in parentheses.
void ShowHexWithNames(CommonArea* area, std::int32_t value, void (*names)(CommonArea*, std::int32_t, int)) {
    // 16 bytes are enough for "0x", eight digits and " (", which is 12 characters.
    char text[16];
    LineWriter line(text, sizeof text);
    line.Append("0x");
    line.AppendHex(static_cast<std::uint32_t>(value), 8);
    line.Append(" (");
    Write(area, line);
    // The name routine writes straight to the area, between the '(' already written and the ")\n"
    // written after it.
    names(area, value, 1);
    WriteTraceDataLength(area, ")\n", 2);
}

void ShowNumberAndName(CommonArea* area, std::int32_t value, bool fixedWidth, const ConstantIntEntry* table) {
    // Room for the number, the parentheses and the table's name for the value.
    char text[160];
    LineWriter line(text, sizeof text);
    AppendNumber(line, value, fixedWidth);
    line.Append(" (");
    line.AppendText(SearchConstantInt(value, table));
    line.Append(")\n");
    Write(area, line);
}

void ShowEncoding(CommonArea* area, std::int32_t value, bool fixedWidth) {
    char text[16];
    LineWriter line(text, sizeof text);
    AppendNumber(line, value, fixedWidth);
    line.AppendChar(' ');
    Write(area, line);
    // Only the number and a space are written here; the encoding breakdown that follows is what
    // ends the line.
    ShowParsedEncodingParts(area, value);
}

// Selectors whose value has a form of its own; each ends its line.
struct SpecialValueForm {
    std::int32_t Selector;
    void (*Write)(CommonArea* area, std::int32_t value, bool fixedWidth);
};

// The search is linear and the first match wins. The option-list and hex forms ignore fixedWidth,
// and none of these forms shows a description.
constexpr SpecialValueForm SpecialValueForms[] = {
    {1228, [](CommonArea* a, std::int32_t v, bool) { ShowOptionList(a, AuthOptions, v); }},
    {1255, [](CommonArea* a, std::int32_t v, bool) { ShowHexWithNames(a, v, ShowParsedReportOptions); }},
    {1247, [](CommonArea* a, std::int32_t v, bool) { ShowHexWithNames(a, v, ShowParsedMsgFlags); }},
    {1013, [](CommonArea* a, std::int32_t v, bool f) { ShowNumberAndName(a, v, f, Constant_Zkrc); }},
    {1072, [](CommonArea* a, std::int32_t v, bool f) { ShowNumberAndName(a, v, f, Constant_Zkrc); }},
    {1245, [](CommonArea* a, std::int32_t v, bool f) { ShowNumberAndName(a, v, f, Constant_Zkrc); }},
    {1021, [](CommonArea* a, std::int32_t v, bool f) { ShowNumberAndName(a, v, f, Constant_ZkAttrsPcfCommand); }},
    {1243, [](CommonArea* a, std::int32_t v, bool f) { ShowEncoding(a, v, f); }},
    {1081, [](CommonArea* a, std::int32_t v, bool) { ShowOptionList(a, RegistrationOptions, v); }},
    {1082, [](CommonArea* a, std::int32_t v, bool) { ShowOptionList(a, PublicationOptions, v); }},
    {1092, [](CommonArea* a, std::int32_t v, bool) { ShowOptionList(a, DeleteOptions, v); }},
};

// Null means the selector has no special form, and the caller falls back to the row's value table.
const SpecialValueForm* FindSpecialValueForm(std::int32_t selector) {
    for (const SpecialValueForm& form : SpecialValueForms) {
        if (form.Selector == selector) {
            return &form;
        }
    }
    return nullptr;
}

// ---- the attribute arrays of a call ------------------------------------------

// A 32-bit array of the inquire or set call, read in the area's byte order
// and never beyond count elements.
struct AttributeArray {
    ZkImage Image;
    std::int32_t Count;

    // Does no bounds check; callers keep index below Count, and MakeArray sizes the image to
    // exactly Count elements.
    std::int32_t At(std::int32_t index) const { return Image.IntAt(static_cast<std::size_t>(index) * AttributeSize); }
};

AttributeArray MakeArray(const CommonArea* area, const std::int32_t* data, std::int32_t count) {
    // A null pointer or a count of zero or less gives an empty array, so every loop over it runs
    // zero times.
    const std::int64_t elements = data != nullptr && count > 0 ? count : 0;
    // The byte length is computed in 64 bits; for example, 3 elements give 12 bytes.
    return AttributeArray{ZkHostOrderImage(area, data, elements * static_cast<std::int64_t>(AttributeSize)),
                          static_cast<std::int32_t>(elements)};
}

bool IsIntSelector(std::int32_t selector) {
    return selector >= ZkIntSelectorFirst && selector <= ZkIntSelectorLast;
}

bool IsCharSelector(std::int32_t selector) {
    return selector >= ZkCharSelectorFirst && selector <= ZkCharSelectorLast;
}

// Mirrors the integer display: each integer selector in turn takes the next integer value. With
// selectors {2020, 5, 19} and values {7, 3}, 2020 is skipped, 5 takes 7, and 19 takes 3, so the
// result is 3.
std::int32_t NameCountOf(const AttributeArray& selectors, const AttributeArray& intAttrs) {
    std::int32_t used = 0;
    for (std::int32_t i = 0; i < selectors.Count; ++i) {
        const std::int32_t selector = selectors.At(i);
        if (!IsIntSelector(selector)) {
            continue;
        }
        // If the values run out before the name-count selector is reached, the count is 0.
        if (used >= intAttrs.Count) {
            return 0;
        }
        const std::int32_t value = intAttrs.At(used++);
        if (selector == SelectorNameCount) {
            return value;
        }
    }
    return 0;
}

void ShowIntAttribute(CommonArea* area, const AttrIntEntry& row, std::int32_t value) {
    // The CCSID selector is checked before the value table, so any table on its row is not used.
    if (row.Selector == SelectorCodedCharSetId) {
        ShowParsedCommonCcsid(area, row.Name, value, false);
    } else if (row.Values != nullptr) {
        ShowFieldName(area, row.Name);
        SearchIntZkAttrValueAndSetString(area, value, &row, 0, "");
    } else {
        ShowFieldValueZklong(area, row.Name, value, true);
    }
}

void ShowCharAttribute(CommonArea* area, const AttrCharEntry& row, const unsigned char* data, std::int64_t length) {
    if (IsPasswordSelector(row.Selector)) {
        ShowFieldValueMasked(area, row.Name, data, length);
    } else {
        // The cast holds because the length never exceeds charAttrLength, which is itself 32-bit.
        ShowFieldValueStringFixed(area, row.Name, data, static_cast<std::int32_t>(length));
    }
}

// One step through the character attributes: the selector at Index, its
// row (null for a selector without one, which ends the walk: where the
// next attribute starts is not known any more), and where its field lies
// in the buffer (Length 0: no byte is left for it).
struct CharAttrField {
    // Its position in the selector array; the secret search looks for password selectors after it.
    std::int32_t Index;
    std::int32_t Selector;
    const AttrCharEntry* Row;
    std::int64_t Offset;
    std::int64_t Length;
};

// The character attributes follow each other in the order of the
// character selectors, each as long as its row says; the names of a name
// list are as many as the name count says. A field is cut where the bytes
// end; the names stop there. visit(field) is called for each field, for
// each selector that finds no byte left, and for an unknown selector.
template <typename Visit>
void WalkCharAttrs(const AttributeArray& selectors, const AttributeArray& intAttrs, std::int64_t length,
                   Visit&& visit) {
    // A running byte offset into the character buffer, advanced by each field's length in selector
    // order.
    std::int64_t offset = 0;
    for (std::int32_t i = 0; i < selectors.Count; ++i) {
        const std::int32_t selector = selectors.At(i);
        if (!IsCharSelector(selector)) {
            continue;
        }
        const AttrCharEntry* row = nullptr;
        // The row is looked up for its Length. When the selector has no row, the field passed on
        // holds everything from offset to the end, and the walk stops.
        if (SearchZkAttributeTable(nullptr, selector, nullptr, nullptr, &row) != 0) {
            visit(CharAttrField{i, selector, nullptr, offset, length - offset});
            return;
        }
        // Once the bytes are used up, each later selector is visited only once with Length 0, even
        // the name list.
        if (offset == length) {
            visit(CharAttrField{i, selector, row, offset, 0});
            continue;
        }
        // For example, with a name count of 3, a row Length of 48 and 100 bytes left, the fields
        // are 48, 48 and then 4 bytes, the last cut at the end.
        const std::int32_t fields = selector == SelectorNames ? NameCountOf(selectors, intAttrs) : 1;
        for (std::int32_t field = 0; field < fields && offset < length; ++field) {
            const std::int64_t fieldLength = row->Length < length - offset ? row->Length : length - offset;
            // A row Length of zero or less would otherwise produce empty fields that never advance
            // the offset.
            if (fieldLength <= 0) {
                break;
            }
            visit(CharAttrField{i, selector, row, offset, fieldLength});
            offset += fieldLength;
        }
    }
}

// True when any selector from index first onward is a password selector.
bool PasswordSelectorFrom(const AttributeArray& selectors, std::int32_t first) {
    for (std::int32_t i = first; i < selectors.Count; ++i) {
        if (IsPasswordSelector(selectors.At(i))) {
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- search --------------------------------------------------------------------------------

int SearchZkAttributeTable(CommonArea*, std::int32_t selector, const char** name, const AttrIntEntry** intRow,
                           const AttrCharEntry** charRow) {
    // The unknown answers are set first, so a caller can use the row even when the search fails;
    // the integer display relies on this.
    if (name != nullptr) {
        *name = UnknownName;
    }
    if (intRow != nullptr) {
        *intRow = Constant_ZkAttrsZkiaUnknown;
    }
    if (charRow != nullptr) {
        *charRow = Constant_ZkAttrsZkcaUnknown;
    }
    const char* found = nullptr;
    if (IsIntSelector(selector)) {
        // The tables end with a TableEndValue row.
        for (const AttrIntEntry* row = Constant_ZkAttrsZkia; row->Selector != TableEndValue; ++row) {
            if (row->Selector == selector) {
                found = row->Name;
                if (intRow != nullptr) {
                    *intRow = row;
                }
                break;
            }
        }
    } else if (IsCharSelector(selector)) {
        for (const AttrCharEntry* row = Constant_ZkAttrsZkca; row->Selector != TableEndValue; ++row) {
            if (row->Selector == selector) {
                found = row->Name;
                if (charRow != nullptr) {
                    *charRow = row;
                }
                break;
            }
        }
    } else if (selector >= ByteSelectorFirst && selector <= ByteSelectorLast) {
        // The byte-string and group ranges yield only a name; the row out-arguments keep their
        // unknown values.
        found = SearchConstantIntKnown(selector, Constant_ZkAttrsZkbacf);
    } else if (selector >= GroupSelectorFirst && selector <= GroupSelectorLast) {
        found = SearchConstantIntKnown(selector, Constant_ZkAttrsZkgacf);
    } else {
        // Any other selector is tried in this table, so one outside every range can still be
        // found.
        found = SearchConstantIntKnown(selector, Constant_ZkAttrsZkcacfcachcamo);
    }
    if (found == nullptr) {
        return -1;
    }
    if (name != nullptr) {
        *name = found;
    }
    return 0;
}

void SearchIntZkAttrValueAndSetString(CommonArea* area, std::int32_t value, const AttrIntEntry* row, int fixedWidth,
                                      const char* description) {
    // A null row is treated as the unknown integer row.
    const AttrIntEntry& attr = row != nullptr ? *row : Constant_ZkAttrsZkiaUnknown[0];
    const bool fixed = fixedWidth != 0;
    // A special form writes the whole line and drops the description.
    if (const SpecialValueForm* form = FindSpecialValueForm(attr.Selector)) {
        form->Write(area, value, fixed);
        return;
    }
    // The name of the value: from the selector table when the value is
    // itself a selector (a value table of the end row alone), else from the
    // row's value table.
    const char* name = nullptr;
    bool named = false;
    if (attr.Values != nullptr) {
        // A value table holding only the end row means the value is itself a selector, so it is
        // named through the selector tables.
        if (attr.Values[0].Value == TableEndValue) {
            named = SearchZkAttributeTable(area, value, &name, nullptr, nullptr) == 0;
        } else {
            name = SearchConstantIntKnown(value, attr.Values);
            named = name != nullptr;
        }
    }
    char text[256];
    LineWriter line(text, sizeof text);
    // An unnamed value shows the number, followed by " (Unknown value)" only when the row had a
    // value table. A named value at fixed width shows "     5 (NAME)", and at free width just the
    // name.
    if (!named) {
        AppendNumber(line, value, fixed);
        if (attr.Values != nullptr) {
            line.AppendChar(' ');
            line.Append(UnknownName);
        }
    } else if (fixed) {
        AppendNumber(line, value, fixed);
        line.Append(" (");
        line.AppendText(name);
        line.AppendChar(')');
    } else {
        line.AppendText(name);
    }
    // A null or empty description adds nothing.
    if (description != nullptr && description[0] != '\0') {
        line.Append(" (");
        line.AppendText(description);
        line.AppendChar(')');
    }
    line.AppendChar('\n');
    Write(area, line);
}

const char* SearchIntListEntryDescrption(CommonArea*, std::int32_t selector, std::int32_t position) {
    for (const AttrIntEntry* row = Constant_SelectorsForIntList; row->Selector != TableEndValue; ++row) {
        if (row->Selector == selector) {
            // A known selector whose row has no value table gives an empty text, just as an
            // unknown selector does.
            return row->Values != nullptr ? SearchConstantInt(position, row->Values) : "";
        }
    }
    return "";
}

std::int32_t SearchZkiaNameCount(std::int32_t selectorCount, const std::int32_t* selectors, std::int32_t intAttrCount,
                                 const std::int32_t* intAttrs) {
    // Called without an area.
    return NameCountOf(MakeArray(nullptr, selectors, selectorCount), MakeArray(nullptr, intAttrs, intAttrCount));
}

bool IsSelectorOfKnownRange(std::int32_t selector) {
    return IsIntSelector(selector) || IsCharSelector(selector) ||
           (selector >= ByteSelectorFirst && selector <= ByteSelectorLast) ||
           (selector >= GroupSelectorFirst && selector <= GroupSelectorLast);
}

bool IsPasswordSelector(std::int32_t selector) {
    for (std::int32_t password : PasswordSelectors) {
        if (selector == password) {
            return true;
        }
    }
    return false;
}

// ---- the inquire and set displays ------------------------------------------------------

void ShowParsedZkinqZksetOptionsInt(CommonArea* area, std::int32_t, std::int32_t selectorCount,
                                    const std::int32_t* selectors, std::int32_t intAttrCount,
                                    const std::int32_t* intAttrs) {
    // The nth integer selector takes the nth integer value; non-integer selectors are skipped
    // without using a value.
    const AttributeArray selectorArray = MakeArray(area, selectors, selectorCount);
    const AttributeArray values = MakeArray(area, intAttrs, intAttrCount);
    std::int32_t used = 0;
    for (std::int32_t i = 0; i < selectorArray.Count; ++i) {
        const std::int32_t selector = selectorArray.At(i);
        if (!IsIntSelector(selector)) {
            continue;
        }
        const AttrIntEntry* row = nullptr;
        const bool found = SearchZkAttributeTable(area, selector, nullptr, &row, nullptr) == 0;
        // When the values run out, the remaining selectors show their name with empty text.
        if (used < values.Count) {
            ShowIntAttribute(area, *row, values.At(used++));
        } else {
            ShowFieldText(area, row->Name, "");
        }
        // An unknown selector is shown under the unknown row first, then reported on a line of its
        // own with its number.
        if (!found) {
            ShowUnknownAttribute(area, UnknownSelectorLabel, selector);
        }
    }
}

void ShowParsedZkinqZksetOptionsChar(CommonArea* area, std::int32_t, std::int32_t selectorCount,
                                     const std::int32_t* selectors, std::int32_t intAttrCount,
                                     const std::int32_t* intAttrs, std::int32_t charAttrLength, const char* charAttrs) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(charAttrs);
    // A null buffer or a non-positive length is walked as zero bytes, so each character selector
    // shows an empty field.
    const std::int64_t length = bytes != nullptr && charAttrLength > 0 ? charAttrLength : 0;
    WalkCharAttrs(MakeArray(area, selectors, selectorCount), MakeArray(area, intAttrs, intAttrCount), length,
                  [area, bytes](const CharAttrField& field) {
                      // The walk stops after an unknown selector, so this report is the last thing
                      // it shows.
                      if (field.Row == nullptr) {
                          ShowUnknownAttribute(area, UnknownSelectorLabel, field.Selector);
                      } else if (field.Length == 0) {
                          ShowFieldText(area, field.Row->Name, "");
                      } else {
                          ShowCharAttribute(area, *field.Row, bytes + field.Offset, field.Length);
                      }
                  });
}

// Works from the length alone, without reading character bytes; offsets are relative to the start
// of the character attributes and follow the same layout as the character display.
std::size_t FindZkinqZksetCharSecrets(const CommonArea* area, std::int32_t selectorCount, const std::int32_t* selectors,
                                      std::int32_t intAttrCount, const std::int32_t* intAttrs,
                                      std::int32_t charAttrLength, SecretField* secrets, std::size_t capacity) {
    const AttributeArray selectorArray = MakeArray(area, selectors, selectorCount);
    std::size_t count = 0;
    WalkCharAttrs(selectorArray, MakeArray(area, intAttrs, intAttrCount), charAttrLength > 0 ? charAttrLength : 0,
                  [&](const CharAttrField& field) {
                      // Behind an unknown selector a password may lie
                      // anywhere: all the rest is taken for it.
                      const bool secret = field.Row != nullptr ? IsPasswordSelector(field.Selector)
                                                               : PasswordSelectorFrom(selectorArray, field.Index + 1);
                      // Empty fields are skipped. Once capacity is reached, further secrets are
                      // dropped and the count stays at capacity.
                      if (secret && field.Length > 0 && count < capacity) {
                          secrets[count++] = SecretField{static_cast<std::size_t>(field.Offset),
                                                         static_cast<std::size_t>(field.Length)};
                      }
                  });
    return count;
}
