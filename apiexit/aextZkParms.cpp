// Dumps of the queue manager's structures that the API verbs pass, each of
// exactly the bytes that its version defines and followed by its parsed
// display when ShowParsedData is yes, and the dump of the message data.
//
// The reformat utility rebuilds the structures from these dumps by their
// labels and lengths, so both are part of the trace format. Structures are
// read through the byte-image accessors and never written: the structures
// that hold passwords are dumped from a masked copy on the stack, titled
// with the address of the structure itself.
#include "aextZkParms.h"
#include "zkStructures.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include "aextCommon.h"
#include "aextDebug.h"
#include "aextLineWriter.h"
#include "aextPutTraceData.h"
#include "aextReadLimits.h"
#include "aextShowCommonValues.h"
#include "aextShowParsed.h"
#include "aextTraceFileIo.h"

namespace {

// ---- dump lengths by version --------------------------------------------------

constexpr StructureShape MdShape = ShapeOrderedByVersion("ZKMD", "MD", ZkMd::Lengths);
constexpr StructureShape GmoShape = ShapeOrderedByVersion("ZKGMO", "GMO", ZkGmo::Lengths);
constexpr StructureShape PmoShape = ShapeOrderedByVersion("ZKPMO", "PMO", ZkPmo::Lengths);
constexpr StructureShape OdShape = ShapeOrderedByVersion("ZKOD", "OD", ZkOd::Lengths);
constexpr StructureShape BoShape = ShapeOfLengths("ZKBO", "BO", ZkBo::Lengths);
constexpr StructureShape CnoShape = ShapeOfLengths("ZKCNO", "CNO", ZkCno::Lengths);
constexpr StructureShape CdShape = ShapeOfLengths("ZKCD", "CNO->CD", ZkCd::Lengths);
constexpr StructureShape ScoShape = ShapeOfLengths("ZKSCO", "CNO->SCO", ZkSco::Lengths);
constexpr StructureShape AirShape = ShapeOfLengths("ZKAIR", "CNO->SCO->AIR", ZkAir::Lengths);
constexpr StructureShape CspShape = ShapeOfLengths("ZKCSP", "CNO->CSP", ZkCsp::Lengths);

constexpr std::int32_t DumpLength(const StructureShape& shape, std::int32_t version) {
    return static_cast<std::int32_t>(ZkLengthOfVersion(shape.Rows, shape.RowCount, version, kZk64Bit));
}

// The masked copies live on the stack, as large as the largest layout.
constexpr std::int32_t MaxCdLength = static_cast<std::int32_t>(ZkLongestLength(ZkCd::Lengths, kZk64Bit));
constexpr std::int32_t MaxAirLength = static_cast<std::int32_t>(ZkLongestLength(ZkAir::Lengths, kZk64Bit));

// ---- fields read ----------------------------------------------------------------

constexpr SecretField CdSecrets[] = {{ZkCd::Password, ZkCd::PasswordLength},
                                     {ZkCd::RemotePassword, ZkCd::PasswordLength}};
constexpr SecretField AirSecrets[] = {{ZkAir::LdapPassword, ZkAir::LdapPasswordLength}};

// ---- helpers -------------------------------------------------------------------------

using Bytes = const unsigned char*;

bool ParsedWanted(const CommonArea* area) {
    return area->ParmValue.ShowParsedData != 0;
}

// The length of a dump of count items of itemLength bytes: -1 when there
// are no items, or more than limit of them (nothing is read then).
std::int32_t ArrayLength(std::int32_t count, std::int32_t itemLength, std::int32_t limit) {
    const std::int64_t total = static_cast<std::int64_t>(count) * itemLength;
    if (count <= 0 || count > limit || itemLength < 0 || total > INT32_MAX) {
        return -1;
    }
    return static_cast<std::int32_t>(total);
}

// A length that the application passed, as a dump takes it: a negative
// length, or one above the limit, dumps nothing.
std::int32_t DataLength(std::int64_t length, std::int32_t limit) {
    return length < 0 || length > limit ? 0 : static_cast<std::int32_t>(length);
}

// Reports a version above the known ones and gives the length to dump.
std::int32_t CheckedDumpLength(CommonArea* area, const StructureShape& shape, std::int32_t version) {
    if (version > shape.NewestVersion()) {
        ShowUnknownStructureVersion(area, shape.Name, version);
    }
    return DumpLength(shape, version);
}

// The byte order and Version of a structure that a verb passes, as its
// shape reads them: every use of its Version in the record takes them.
ZkVersionOrder PassedVersionOrder(const StructureShape& shape, const void* image) {
    return shape.OrderedByVersion ? ZkVersionOrderOf(image) : ZkVersionOrder{false, ZkGetInt32(image, ZkVersionField)};
}

// A structure dumped as its Version decides: the length dumped (-1 when
// the application passed none) and the decision it was sized by.
struct DumpedStructure {
    std::int32_t Length;
    ZkVersionOrder Order;
};

DumpedStructure DumpPassedStructure(CommonArea* area, const StructureShape& shape, const void* image) {
    if (image == nullptr) {
        PutHexData(area, shape.Label, nullptr, 0, 0);
        return DumpedStructure{-1, ZkVersionOrder{false, 0}};
    }
    const ZkVersionOrder order = PassedVersionOrder(shape, image);
    const std::int32_t length = CheckedDumpLength(area, shape, order.Version);
    PutHexData(area, shape.Label, image, length, 0);
    return DumpedStructure{length, order};
}

// What a structure locates elsewhere in memory (records, variable-length
// strings) is followed only from a structure in this machine's order: the
// addresses and offsets of one in the other order are another machine's,
// as the structure formatter takes them too, and no queue manager here
// reads them.
bool PartsFollowed(const ZkVersionOrder& order) {
    return !order.OtherOrder;
}

// A sub-structure: through its pointer field or, when that is null,
// through its offset from the start of the structure that holds it; null
// when the offset is 0 or below (what would lie before the structure is no
// data, as for a variable-length string).
Bytes Locate(const void* holder, std::size_t pointerField, std::size_t offsetField) {
    if (const void* pointer = ZkGetPointer(holder, pointerField)) {
        return static_cast<Bytes>(pointer);
    }
    const ZkInt offset = ZkGetInt32(holder, offsetField);
    if (offset <= 0) {
        return nullptr;
    }
    const std::uintptr_t address =
        reinterpret_cast<std::uintptr_t>(holder) + static_cast<std::uintptr_t>(static_cast<std::intptr_t>(offset));
    return reinterpret_cast<Bytes>(address);
}

// ---- records of the put-message options and the object descriptor ---------------

void ShowPutMsgRecords(CommonArea* area, const void* pmo) {
    const std::int32_t count = ZkGetInt32(pmo, ZkPmo::RecsPresent);
    const std::int32_t fields = ZkGetInt32(pmo, ZkPmo::PutMsgRecFields);
    const std::int32_t length = ArrayLength(count, CalculateZkpmrUnitLength(fields), MaxRecsPresent);
    Bytes records = Locate(pmo, ZkPmo::PutMsgRecPtr, ZkPmo::PutMsgRecOffset);
    if (length < 0 || records == nullptr) {
        return;
    }
    PutHexData(area, "PMO->PMR", records, length, 0);
    if (ParsedWanted(area)) {
        ShowParsedZkpmr(area, records, length, count, fields);
    }
}

// Response records of the put-message options or the object descriptor.
void ShowResponseRecords(CommonArea* area, const char* label, const void* holder, std::size_t countField,
                         std::size_t pointerField, std::size_t offsetField) {
    const std::int32_t count = ZkGetInt32(holder, countField);
    const std::int32_t length = ArrayLength(count, ZkResponseRecordLength, MaxRecsPresent);
    Bytes records = Locate(holder, pointerField, offsetField);
    if (length < 0 || records == nullptr) {
        return;
    }
    PutHexData(area, label, records, length, 0);
    if (ParsedWanted(area)) {
        ShowParsedZkrr(area, records, length, count);
    }
}

void ShowObjectRecords(CommonArea* area, const void* od) {
    const std::int32_t count = ZkGetInt32(od, ZkOd::RecsPresent);
    const std::int32_t length = ArrayLength(count, ZkOd::ObjectRecordLength, MaxRecsPresent);
    Bytes records = Locate(od, ZkOd::ObjectRecPtr, ZkOd::ObjectRecOffset);
    if (length < 0 || records == nullptr) {
        return;
    }
    PutHexData(area, "OD->OR", records, length, 0);
    if (ParsedWanted(area)) {
        ShowParsedZkor(area, records, length, count);
    }
}

void ShowVariableStrings(CommonArea* area, Bytes od) {
    PutHexCharvData(area, "Variable-ObjectString", od + ZkOd::ObjectString, od);
    PutHexCharvData(area, "Variable-SelectionString", od + ZkOd::SelectionString, od);
    PutHexCharvData(area, "Variable-ResObjectString", od + ZkOd::ResObjectString, od);
}

// ---- what hangs from the connect options ------------------------------------------

void ShowChannelDefinition(CommonArea* area, const void* cno) {
    Bytes cd = Locate(cno, ZkCno::CdPtr, ZkCno::CdOffset);
    if (cd == nullptr) {
        return;
    }
    const std::int32_t length = CheckedDumpLength(area, CdShape, ZkGetInt32(cd, ZkCd::Version));
    unsigned char copy[MaxCdLength];
    PutMaskedDump(area, CdShape.Label, cd, length, copy, MaxCdLength, CdSecrets, std::size(CdSecrets));
    if (ParsedWanted(area)) {
        ShowParsedZkcd(area, cd, length);
    }
}

void ShowLdapUserName(CommonArea* area, Bytes record) {
    Bytes name = Locate(record, ZkAir::LdapUserNamePtr, ZkAir::LdapUserNameOffset);
    if (name == nullptr) {
        return;
    }
    const std::int32_t length = DataLength(ZkGetInt32(record, ZkAir::LdapUserNameLength), MaxLdapUserNameLength);
    PutHexData(area, "CNO->SCO->AIR->LDAPUserName", name, length, 0);
    if (ParsedWanted(area)) {
        ShowParsedLDAPUserName(area, name, length);
    }
}

void ShowAuthInfoRecord(CommonArea* area, Bytes record, std::int32_t length) {
    unsigned char copy[MaxAirLength];
    PutMaskedDump(area, AirShape.Label, record, length, copy, MaxAirLength, AirSecrets, std::size(AirSecrets));
    if (ParsedWanted(area)) {
        ShowParsedZkair(area, record, length);
    }
    ShowLdapUserName(area, record);
}

// The records lie one after the other, all of the length that the first
// record's version gives.
void ShowAuthInfoRecords(CommonArea* area, Bytes sco) {
    const std::int32_t count = ZkGetInt32(sco, ZkSco::AuthInfoRecCount);
    Bytes records = Locate(sco, ZkSco::AuthInfoRecPtr, ZkSco::AuthInfoRecOffset);
    if (count <= 0 || count > MaxAuthInfoRecCount || records == nullptr) {
        return;
    }
    const std::int32_t version = ZkGetInt32(records, ZkVersionField);
    if (ArrayLength(count, DumpLength(AirShape, version), MaxAuthInfoRecCount) < 0) {
        return;
    }
    const std::int32_t length = CheckedDumpLength(area, AirShape, version);
    for (std::int32_t i = 0; i < count; ++i) {
        ShowAuthInfoRecord(area, records + static_cast<std::size_t>(i) * static_cast<std::size_t>(length), length);
    }
}

void ShowTlsOptions(CommonArea* area, const void* cno) {
    Bytes sco = Locate(cno, ZkCno::ScoPtr, ZkCno::ScoOffset);
    if (sco == nullptr) {
        return;
    }
    const std::int32_t length = CheckedDumpLength(area, ScoShape, ZkGetInt32(sco, ZkVersionField));
    PutHexData(area, ScoShape.Label, sco, length, 0);
    if (ParsedWanted(area)) {
        ShowParsedZksco(area, sco, length);
    }
    ShowAuthInfoRecords(area, sco);
}

// The security parameters hold the address, offset and length of the
// password, not the password itself: no masking needed.
void ShowSecurityParms(CommonArea* area, const void* cno) {
    Bytes csp = Locate(cno, ZkCno::CspPtr, ZkCno::CspOffset);
    if (csp == nullptr) {
        return;
    }
    const std::int32_t length = CheckedDumpLength(area, CspShape, ZkGetInt32(csp, ZkVersionField));
    PutHexData(area, CspShape.Label, csp, length, 0);
    if (ParsedWanted(area)) {
        ShowParsedZkcsp(area, csp, length);
    }
}

// ---- message data ---------------------------------------------------------------------

// The descriptor's Encoding is read in the byte order its Version decides,
// as its display reads it.
void ShowParsedMessage(CommonArea* area, const void* msgDesc, const void* buffer, std::int32_t length) {
    char format[ZkMd::FormatLength + 1] = "        ";
    std::int32_t encoding = 0;
    if (msgDesc != nullptr) {
        std::memcpy(format, ZkChars(msgDesc, ZkMd::Format), ZkMd::FormatLength);
        encoding = ZkGetInt32InOrder(msgDesc, ZkMd::Encoding, ZkVersionOrderOf(msgDesc));
    }
    ShowParsedMsgData(area, format, encoding, buffer, length);
}

}  // namespace

void PutMaskedDump(CommonArea* area, const char* label, const unsigned char* image, std::int32_t length,
                   unsigned char* copy, std::int32_t capacity, const SecretField* secrets, std::size_t secretCount) {
    const std::int32_t copied = length < capacity ? length : capacity;
    std::memcpy(copy, image, static_cast<std::size_t>(copied));
    MaskSecretFields(copy, copied, secrets, secretCount);
    PutHexDataTitle(area, label, image, static_cast<std::uint32_t>(copied));
    PutHexData(area, "", copy, copied, 0);
}

std::int32_t DumpStructure(CommonArea* area, const StructureShape& shape, const void* image) {
    return DumpPassedStructure(area, shape, image).Length;
}

void ShowZKMD(CommonArea* area, const void* msgDesc) {
    if (area == nullptr) {
        return;
    }
    if (area->DebugFlag) {
        debugTitle(area, "ShowZKMD - start", AEXT_HERE);
    }
    const std::int32_t length = DumpStructure(area, MdShape, msgDesc);
    if (length >= 0 && ParsedWanted(area)) {
        ShowParsedZkmd(area, msgDesc, length);
    }
    if (area->DebugFlag) {
        debugTitle(area, "ShowZKMD - end", AEXT_HERE);
    }
}

void ShowZKGMO(CommonArea* area, const void* getOptions, ZkInt exitReason, ZkInt compCode) {
    if (area == nullptr) {
        return;
    }
    const std::int32_t length = DumpStructure(area, GmoShape, getOptions);
    if (length >= 0 && ParsedWanted(area)) {
        ShowParsedZkgmo(area, getOptions, length, exitReason, compCode);
    }
}

void ShowZKPMO(CommonArea* area, const void* putOptions) {
    if (area == nullptr) {
        return;
    }
    const DumpedStructure pmo = DumpPassedStructure(area, PmoShape, putOptions);
    if (pmo.Length < 0) {
        return;
    }
    if (ParsedWanted(area)) {
        ShowParsedZkpmo(area, putOptions, pmo.Length);
    }
    if (PartsFollowed(pmo.Order) && pmo.Order.Version >= 2 && ZkGetInt32(putOptions, ZkPmo::RecsPresent) >= 1) {
        ShowPutMsgRecords(area, putOptions);
        ShowResponseRecords(area, "PMO->RR", putOptions, ZkPmo::RecsPresent, ZkPmo::ResponseRecPtr,
                            ZkPmo::ResponseRecOffset);
    }
}

void ShowZKOD(CommonArea* area, const void* objectDesc) {
    if (area == nullptr) {
        return;
    }
    const DumpedStructure od = DumpPassedStructure(area, OdShape, objectDesc);
    if (od.Length < 0) {
        return;
    }
    const bool followed = PartsFollowed(od.Order);
    if (followed && od.Order.Version >= 4) {
        ShowVariableStrings(area, static_cast<Bytes>(objectDesc));
    }
    if (ParsedWanted(area)) {
        ShowParsedZkod(area, objectDesc, od.Length, CharvValueFromDescriptor, CharvValueFromDescriptor,
                       CharvValueFromDescriptor);
    }
    if (followed && od.Order.Version >= 2 && ZkGetInt32(objectDesc, ZkOd::RecsPresent) > 0) {
        ShowObjectRecords(area, objectDesc);
        ShowResponseRecords(area, "OD->RR", objectDesc, ZkOd::RecsPresent, ZkOd::ResponseRecPtr, ZkOd::ResponseRecOffset);
    }
}

void ShowZKBO(CommonArea* area, const void* beginOptions) {
    if (area != nullptr) {
        DumpStructure(area, BoShape, beginOptions);
    }
}

void ShowZKCNO(CommonArea* area, const void* connectOptions) {
    const std::int32_t length = area != nullptr ? DumpStructure(area, CnoShape, connectOptions) : -1;
    if (length < 0) {
        return;
    }
    if (ParsedWanted(area)) {
        ShowParsedZkcno(area, connectOptions, length);
    }
    const std::int32_t version = ZkGetInt32(connectOptions, ZkVersionField);
    if (version >= 2) {
        ShowChannelDefinition(area, connectOptions);
    }
    if (version >= 4) {
        ShowTlsOptions(area, connectOptions);
    }
    if (version >= 5) {
        ShowSecurityParms(area, connectOptions);
    }
}

void ShowMsgContent(CommonArea* area, void* const* ppMsgDesc, void* const* ppBuffer, std::int64_t length,
                    std::int32_t maximum) {
    if (area == nullptr) {
        return;
    }
    const void* buffer = ppBuffer != nullptr ? *ppBuffer : nullptr;
    const std::int32_t dataLength = DataLength(length, MaxMessageLength);
    if (maximum < 0 || dataLength <= maximum) {
        PutHexData(area, "Buffer", buffer, dataLength, 0);
    } else {
        PutHexData(area, "Buffer", buffer, maximum, 0);
        char text[80];
        LineWriter line(text, sizeof text);
        line.Format("  (Shown only leading %u byte(s) ...)\n", static_cast<unsigned>(maximum));
        WriteTraceData(area, line.Text());
    }
    if (area->ParmValue.ShowParsedMsgContent && buffer != nullptr) {
        ShowParsedMessage(area, ppMsgDesc != nullptr ? *ppMsgDesc : nullptr, buffer, dataLength);
    }
}
