// Decoding of one flow: the transmission segment header at the start of
// the agent buffer, the API header of a client call with the object and
// message descriptors behind it, a transmission-queue header with the
// descriptor that follows it, the queue handle list that names later
// client flows by their object handle, and the length of each piece that
// the detail record walks through.
//
// Every byte read here is a wire image of the peer: nothing is read beyond
// the readable length the caller gives, offsets are compared with the
// bytes left in 64 bits, integers are read in the byte order the flow
// states, and no byte of the flow is ever changed.
#include <cstring>

#include "aextChannel.h"
#include "aextFormatterTables.h"
#include "aextCommon.h"
#include "aextMiscString.h"
#include "aextShowCommonValues.h"

namespace {

constexpr std::int32_t NoLength = 0;
constexpr std::int32_t MsgDescIdsEnd = ZkMd::CorrelId + ZkMd::IdLength;  // 96
constexpr ZkInt ObjectDescRecsVersion = 2;
constexpr std::uint8_t ReplyOfGet = ZKSEG_GET + ZKSEG_REPLY;
constexpr std::uint8_t ReplyOfPut = ZKSEG_PUT + ZKSEG_REPLY;
constexpr std::uint8_t ReplyOfPut1 = ZKSEG_PUT1 + ZKSEG_REPLY;
constexpr std::int32_t NullHandle = 0;
constexpr std::int32_t UnusableHandle = -1;

bool HasEyeCatcher(const unsigned char* bytes, const char* eyeCatcher) {
    return std::memcmp(bytes, eyeCatcher, 4) == 0;
}

// The bytes from offset on hold at least count bytes.
bool Holds(std::int32_t length, std::int64_t offset, std::int64_t count) {
    return offset >= 0 && count >= 0 && offset + count <= static_cast<std::int64_t>(length);
}

// ---- pieces of the agent buffer ---------------------------------------------------

// One kind of structure that the walk recognises by its eye-catcher: its
// lengths by version (a version above the last row has the last row's
// length) in the given word width; a version above ReportedAbove is
// reported.
struct PieceShape {
    const char* EyeCatcher;  // also the name shown
    const char* StructureName;
    std::int32_t ReportedAbove;  // 0: never reported
    const ZkVersionLength* Lengths;
    std::size_t LengthRows;
    bool Wide;
};

template <std::size_t N>
constexpr PieceShape Shape(const char* eyeCatcher, const char* name, std::int32_t reportedAbove,
                           const ZkVersionLength (&lengths)[N], bool wide) {
    return PieceShape{eyeCatcher, name, reportedAbove, lengths, N, wide};
}

// Structures of one length in every version.
constexpr ZkVersionLength XqhLengths[] = {{1, ZkXqh::Length, ZkXqh::Length}};
constexpr ZkVersionLength MshLengths[] = {{1, ZkMsh::Length, ZkMsh::Length}};
constexpr ZkVersionLength MdeLengths[] = {{1, ZkMde::Length, ZkMde::Length}};

// In the order in which a piece is compared with them. The object
// descriptor is as long as the exit's own word width makes it; the
// put-message options of a flow have their 32-bit lengths in every build.
constexpr PieceShape XqhShape = Shape("XQH ", "ZKXQH", 0, XqhLengths, false);
constexpr PieceShape MshShape = Shape("MSH ", "MSH", 0, MshLengths, false);
constexpr PieceShape MdShape = Shape("MD  ", "ZKMD", 2, ZkMd::Lengths, false);
constexpr PieceShape MdeShape = Shape("MDE ", "ZKMDE", 2, MdeLengths, false);
constexpr PieceShape OdShape = Shape("OD  ", "ZKOD", 4, ZkOd::Lengths, kZk64Bit);
constexpr PieceShape PmoShape = Shape("PMO ", "ZKPMO", 3, ZkPmo::Lengths, false);
constexpr PieceShape GmoShape = Shape("GMO ", "ZKGMO", 4, ZkGmo::Lengths, false);
constexpr const PieceShape* Shapes[] = {&XqhShape, &MshShape, &MdShape, &MdeShape, &OdShape, &PmoShape, &GmoShape};

// The length of a version: that of the last row whose version it reaches.
// A version below the first (0 or negative) has the first layout's length:
// a peer that states no version has sent at least that much and perhaps no
// more, and the next piece begins after it.
std::int32_t LengthOfVersion(const PieceShape& shape, std::int32_t version) {
    return static_cast<std::int32_t>(ZkLengthOfVersion(shape.Lengths, shape.LengthRows, version, shape.Wide));
}

constexpr char Rfh2Format[] = "ZKHRF2  ";
constexpr ZkInt Rfh2Version = 2;
constexpr char AdminFormat[] = "ZKADMIN ";

bool FormatIs(const char* format, const char* name) {
    return std::memcmp(format, name, ZkMd::FormatLength) == 0;
}

void SetName(char* name, const char* eyeCatcher) {
    std::memcpy(name, eyeCatcher, 4);
    std::memset(name + 4, 0, 5);
}

// ---- the decoders' parts ------------------------------------------------------------

// Segmentation of the flow, by its segment flags.
void DecodeSegmentation(CommonArea* area, SegmentInfo* segment, std::uint8_t flags, bool client) {
    const char* text = nullptr;
    if (client) {
        text = SearchConstantByte(flags, Constant_ZkiSegmentStatus);
    } else if (flags != 0) {
        text = SearchConstantByte(flags, Constant_SendReceiveSegmentStatus);
        area->SegmentFirstSeenFlag = flags == ZkTsh::FirstSegment ? 1 : 0;
    } else {
        text = area->SegmentFirstSeenFlag ? "middle" : "none";
    }
    CopyText(segment->SegmentationText, sizeof segment->SegmentationText, text);
}

// The object named by the object descriptor behind the API header. Returns
// the descriptor's length (its bytes need not all be there), 0 when none
// stands there. The descriptor is read in the byte order its Version shows.
std::int32_t DecodeObjectDesc(const unsigned char* flow, std::int32_t length, SegmentInfo* segment) {
    const std::int64_t at = segment->HeaderLength;
    if (!Holds(length, at, 8) || !HasEyeCatcher(flow + at, OdShape.EyeCatcher)) {
        return NoLength;
    }
    const unsigned char* od = flow + at;
    const ZkFlowStructureOrder order = ZkStructureOrder(od);
    const std::int32_t odLength = LengthOfVersion(OdShape, order.Version);
    if (!Holds(length, at, odLength)) {
        return odLength;
    }
    CopyFixedField(segment->ObjectName, reinterpret_cast<const char*>(od + ZkOd::ObjectName),
                   static_cast<int>(ZkOd::ObjectNameLength));
    if (ZkGetInt32Ordered(od, ZkOd::ObjectType, order.Order) == ZkOd::TypeQueueManager) {
        CopyText(segment->ObjectName, sizeof segment->ObjectName, "(queue_manager)");
    } else if (order.Version >= ObjectDescRecsVersion && ZkGetInt32Ordered(od, ZkOd::RecsPresent, order.Order) >= 1) {
        CopyText(segment->ObjectName, sizeof segment->ObjectName, "(distribution_list)");
    }
    return odLength;
}

// The identifiers of the message descriptor at the offset, when its first
// 96 bytes are there.
void DecodeMsgIds(const unsigned char* flow, std::int32_t length, std::int64_t at, SegmentInfo* segment) {
    if (!Holds(length, at, MsgDescIdsEnd) || !HasEyeCatcher(flow + at, MdShape.EyeCatcher)) {
        return;
    }
    std::memcpy(segment->MsgId, flow + at + ZkMd::MsgId, ZkMd::IdLength);
    std::memcpy(segment->CorrelId, flow + at + ZkMd::CorrelId, ZkMd::IdLength);
}

// The name of the object a lookup of the handle finds: the entry's name,
// "(null)" for the handles 0 and -1, "(unknown)" when no entry has it.
std::int32_t LookUpHandle(CommonArea* area, std::int32_t handle, SegmentInfo* segment) {
    const std::int32_t index = queueHandleListSearchEntryByHandle(area, handle, 1);
    if (index < 0 && handle != NullHandle && handle != UnusableHandle) {
        CopyText(area->CurrentObjectName, sizeof area->CurrentObjectName, "(unknown)");
    }
    CopyText(segment->ObjectName, sizeof segment->ObjectName, area->CurrentObjectName);
    return index;
}

// A ZKOPEN request: the list awaits its handle. At most one request is
// pending: a second one replaces the first, whose reply never came.
void OpenRequested(CommonArea* area, const SegmentInfo* segment) {
    if (area->HandleListPendingFlag) {
        queueHandleListDeleteLastEntry(area);
    }
    queueHandleListAddEntry(area, segment->ObjectName, 1, 1, 1, 1, 1, 1);
}

// A ZKOPEN reply: a failed open drops the pending entry; a successful one
// gives it its handle (a reply without a pending request adds its entry).
void OpenReplied(CommonArea* area, const SegmentInfo* segment) {
    if (segment->CompCode == ZKCC_FAILED) {
        if (area->HandleListPendingFlag) {
            queueHandleListDeleteLastEntry(area);
        }
        return;
    }
    char name[ParmObjectNameSize];
    CopyText(name, sizeof name, segment->ObjectName);
    if (!area->HandleListPendingFlag) {
        queueHandleListAddEntry(area, name, 1, 1, 1, 1, 1, 1);
    } else if (name[0] == '\0') {
        // A reply without its descriptor keeps the name of the request.
        CopyText(name, sizeof name, area->HandleList[area->HandleListCount - 1].ObjectName);
    }
    if (!area->HandleListPendingFlag) {
        return;  // the entry could not be added (reported by the list)
    }
    // A handle still listed belongs to an object whose close was not seen.
    const std::int32_t stale = queueHandleListSearchEntryByHandle(area, segment->ObjectHandle, 1);
    if (stale >= 0 && stale < area->HandleListCount - 1) {
        queueHandleListDeleteEntry(area, stale);
    }
    queueHandleListSetHandleToLastEntry(area, segment->ObjectHandle, name, nullptr);
}

}  // namespace

std::int32_t ReadableFlowLength(const ZkInt* pDataLength, const ZkInt* pAgentBufferLength,
                                const void* pAgentBuffer) {
    if (pAgentBuffer == nullptr || pDataLength == nullptr || pAgentBufferLength == nullptr) {
        return 0;
    }
    const std::int32_t dataLength = *pDataLength;
    const std::int32_t bufferLength = *pAgentBufferLength;
    const std::int32_t readable = dataLength < bufferLength ? dataLength : bufferLength;
    return readable < 0 ? 0 : readable;
}

int CheckWhetherTshOrNot(CommonArea* area, const void* agentBuffer, std::int32_t dataLength, SegmentInfo* segment,
                         const ZKCD* pChannelDef) {
    segment->CompCode = 0;
    segment->Reason = 0;
    segment->ObjectHandle = 0;
    CopyText(segment->SegmentationText, sizeof segment->SegmentationText, "none");
    const auto* flow = static_cast<const unsigned char*>(agentBuffer);
    if (flow == nullptr || !Holds(dataLength, 0, ZkTsh::Length) || !HasEyeCatcher(flow, "TSH ")) {
        return 0;
    }
    const bool client = ZkIsClientChannel(ChannelTypeOf(pChannelDef));
    const std::uint8_t flags = flow[ZkTsh::SegmentFlags];
    const bool apiHeader = client && (flags == ZkTsh::FirstSegment || flags == ZkTsh::OnlySegment);
    if (apiHeader && !Holds(dataLength, 0, ZkApiHeader::End)) {
        return 0;
    }
    segment->HeaderLength = apiHeader ? ZkApiHeader::End : ZkTsh::Length;
    segment->SegmentType = flow[ZkTsh::SegmentType];
    DecodeSegmentation(area, segment, flags, client);
    segment->SegmentFlags = flags;
    if (!apiHeader) {
        return 1;
    }
    if (ZkIsReplySegmentType(segment->SegmentType)) {
        const std::uint8_t order = flow[ZkTsh::IntegerOrder] == ZkLittleEndian ? ZkLittleEndian : ZkBigEndian;
        segment->CompCode = ZkGetInt32Ordered(flow, ZkApiHeader::CompCode, order);
        segment->Reason = ZkGetInt32Ordered(flow, ZkApiHeader::Reason, order);
    }
    segment->ObjectHandle = ZkGetInt32(flow, ZkApiHeader::ObjectHandle);
    const std::int32_t odLength = DecodeObjectDesc(flow, dataLength, segment);
    const std::uint8_t type = segment->SegmentType;
    if ((type == ReplyOfGet || type == ReplyOfPut || type == ReplyOfPut1) && segment->CompCode != ZKCC_FAILED) {
        DecodeMsgIds(flow, dataLength, static_cast<std::int64_t>(segment->HeaderLength) + odLength, segment);
    }
    return 1;
}

int CheckWhetherXqhOrNot(CommonArea*, const void* agentBuffer, std::int32_t dataLength, SegmentInfo* segment) {
    const auto* flow = static_cast<const unsigned char*>(agentBuffer);
    if (flow == nullptr) {
        return 0;
    }
    std::int64_t at = 0;
    if (Holds(dataLength, at, ZkTsh::Length) && HasEyeCatcher(flow + at, "TSH ")) {
        at += ZkTsh::Length;
    }
    if (Holds(dataLength, at, ZkMsh::Length) && HasEyeCatcher(flow + at, MshShape.EyeCatcher)) {
        at += ZkMsh::Length;
    }
    if (!Holds(dataLength, at, ZkXqh::WithMsgDescLength) || !HasEyeCatcher(flow + at, XqhShape.EyeCatcher)) {
        return 0;
    }
    const unsigned char* xqh = flow + at;
    CopyFixedField(segment->ObjectName, reinterpret_cast<const char*>(xqh + ZkXqh::RemoteQName),
                   static_cast<int>(ZkXqh::NameLength));
    CopyFixedField(segment->RemoteQMgrName, reinterpret_cast<const char*>(xqh + ZkXqh::RemoteQMgrName),
                   static_cast<int>(ZkXqh::NameLength));
    const unsigned char* md = xqh + ZkXqh::Length;
    std::memcpy(segment->MsgId, md + ZkMd::MsgId, ZkMd::IdLength);
    std::memcpy(segment->CorrelId, md + ZkMd::CorrelId, ZkMd::IdLength);
    return 1;
}

void ProcessObjectHandle(CommonArea* area, ZKCXP*, SegmentInfo* segment) {
    // Only a flow that carries the API header names an object by handle;
    // a continuation segment keeps the name its first segment gave it.
    if (segment->HeaderLength != ZkApiHeader::End) {
        return;
    }
    switch (segment->SegmentType) {
        case ZKSEG_OPEN:
            OpenRequested(area, segment);
            break;
        case ZKSEG_OPEN + ZKSEG_REPLY:
            OpenReplied(area, segment);
            break;
        case ZKSEG_CLOSE: {
            const std::int32_t index = LookUpHandle(area, segment->ObjectHandle, segment);
            if (index >= 0) {
                queueHandleListDeleteEntry(area, index);
            }
            break;
        }
        case ZKSEG_CLOSE + ZKSEG_REPLY:
            CopyText(segment->ObjectName, sizeof segment->ObjectName, area->CurrentObjectName);
            break;
        case ZKSEG_GET:
        case ZKSEG_PUT:
        case ZKSEG_SET:
        case ZKSEG_INQ:
        case ZKSEG_STAT:
        case ZKSEG_SUB:
        case ZKSEG_SUBRQ:
        case ZKSEG_GET + ZKSEG_REPLY:
        case ZKSEG_PUT + ZKSEG_REPLY:
        case ZKSEG_SET + ZKSEG_REPLY:
        case ZKSEG_INQ + ZKSEG_REPLY:
        case ZKSEG_STAT + ZKSEG_REPLY:
        case ZKSEG_SUB + ZKSEG_REPLY:
        case ZKSEG_SUBRQ + ZKSEG_REPLY:
            LookUpHandle(area, segment->ObjectHandle, segment);
            break;
        default:
            break;
    }
}

std::int32_t IdentifyDataTypeLength(CommonArea* area, const void* piece, char* name, const char* format,
                                    std::uint8_t* order, std::int32_t bytesLeft) {
    std::memset(name, 0, 9);
    const auto* bytes = static_cast<const unsigned char*>(piece);
    if (bytes == nullptr || bytesLeft < 8) {
        return NoLength;
    }
    const ZkFlowStructureOrder decision = ZkStructureOrder(bytes);
    *order = decision.Order;
    const ZkInt version = decision.Version;
    for (const PieceShape* shape : Shapes) {
        if (!HasEyeCatcher(bytes, shape->EyeCatcher)) {
            continue;
        }
        SetName(name, shape->EyeCatcher);
        if (shape->ReportedAbove > 0 && version > shape->ReportedAbove) {
            ShowUnknownStructureVersion(area, shape->StructureName, version);
        }
        return LengthOfVersion(*shape, version);
    }
    if (HasEyeCatcher(bytes, "RFH ") && FormatIs(format, Rfh2Format)) {
        // Only a version-2 header whose length field is there is recognised.
        if (version != Rfh2Version || !Holds(bytesLeft, 0, ZkRfh::FixedLength)) {
            return NoLength;
        }
        SetName(name, "RFH ");
        return ZkGetInt32Ordered(bytes, ZkRfh::StrucLength, *order);
    }
    return FormatIs(format, AdminFormat) ? bytesLeft : NoLength;
}
