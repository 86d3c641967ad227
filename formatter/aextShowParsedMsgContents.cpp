// The walk through message data: the chain of headers that the format
// names announce, in a fixed order, then the last part by its format (a
// version-1 rules-and-formatting header, PCF, a trigger message, an
// embedded PCF header, XML, or a pointer to the hexadecimal dump).
#include <cstdint>
#include <cstring>

#include "aextShowParsed.h"
#include "aextShowParsedMsgContents.h"

namespace {

// Where the walk stands: the part it reads, its offset in the message data,
// the bytes from there to the end, and the format and encoding that the
// structure before it named.
struct MsgWalk {
    const unsigned char* At;
    std::int64_t Remaining;
    std::int64_t Offset;
    char Format[ZkMd::FormatLength];
    std::int32_t Encoding;
};

bool FormatIs(const MsgWalk& walk, const char* name) {
    return std::memcmp(walk.Format, name, ZkMd::FormatLength) == 0;
}

// Moves past a part; false (and nothing left) when the part claims more
// than remains or a negative length.
bool Advance(MsgWalk* walk, std::int64_t length) {
    if (length < 0 || length > walk->Remaining) {
        walk->Remaining = 0;
        return false;
    }
    walk->At += length;
    walk->Remaining -= length;
    walk->Offset += length;
    return true;
}

// The transmission-queue header and the version-1 message descriptor after
// it; the descriptor names the format and encoding of the rest.
void ShowTransmission(CommonArea* area, MsgWalk* walk) {
    const std::int32_t limit = area->ParmValue.ShowMaxLenParsedContent;
    if (limit < 0 || limit >= static_cast<std::int32_t>(ZkXqh::Length)) {
        ShowParsedValueOffset(area, 0, ZkXqh::Length, "ZKXQH (Transmission-queue header)");
        ShowParsedZkxqh(area, walk->At, ZkXqh::Length);
    }
    const unsigned char* msgDesc = walk->At + ZkXqh::Length;
    const std::int64_t msgDescLength = ZkXqh::WithMsgDescLength - ZkXqh::Length;
    if (limit < 0 || limit >= static_cast<std::int32_t>(ZkXqh::WithMsgDescLength)) {
        ShowParsedValueOffset(area, ZkXqh::Length, msgDescLength, "ZKMD1 (Original message descriptor)");
        // The descriptor here is a version-1 descriptor whatever its
        // Version says: the bytes after it belong to the next part, so
        // only its version-1 fields are shown.
        ShowParsedZkmd(area, msgDesc, msgDescLength);
    }
    // The descriptor's Encoding is read in the byte order that its Version
    // shows, as its display reads it.
    const ZkImage image = ZkVersionOrderImage(area, msgDesc, msgDescLength);
    std::memcpy(walk->Format, image.At(ZkMd::Format), ZkMd::FormatLength);
    walk->Encoding = image.Int(ZkMd::Encoding);
    Advance(walk, ZkXqh::WithMsgDescLength);
}

using ChainHeaderWithLength = std::int64_t (*)(CommonArea*, char*, std::int32_t*, const void*, std::int64_t,
                                               std::int64_t);
using ChainHeaderFixed = void (*)(CommonArea*, char*, std::int32_t*, const void*, std::int64_t, std::int64_t);

// One chain header: a header that is not shown leaves no format, so that
// nothing after it is taken for a header or a known part.
bool ShowChainHeader(CommonArea* area, MsgWalk* walk, ChainHeaderWithLength show) {
    char next[ZkMd::FormatLength] = {};
    const std::int64_t length = show(area, next, &walk->Encoding, walk->At, walk->Remaining, walk->Offset);
    std::memcpy(walk->Format, next, sizeof next);
    return Advance(walk, length);
}

bool ShowChainHeader(CommonArea* area, MsgWalk* walk, ChainHeaderFixed show, std::size_t length) {
    char next[ZkMd::FormatLength] = {};
    show(area, next, &walk->Encoding, walk->At, walk->Remaining, walk->Offset);
    std::memcpy(walk->Format, next, sizeof next);
    return Advance(walk, static_cast<std::int64_t>(length));
}

// The last part, by the format then current.
void ShowLastPart(CommonArea* area, const MsgWalk& walk) {
    if (FormatIs(walk, "ZKHRF   ")) {
        ShowParsedZKHRF1(area, walk.Encoding, walk.At, walk.Remaining, walk.Offset);
    } else if (FormatIs(walk, "ZKADMIN ") || FormatIs(walk, "ZKPCF   ") || FormatIs(walk, "ZKEVENT ")) {
        ShowParsedPCF(area, walk.Encoding, walk.At, walk.Remaining, walk.Offset);
    } else if (FormatIs(walk, "ZKTRIG  ")) {
        ShowParsedZKTM(area, walk.Encoding, walk.At, walk.Remaining, walk.Offset);
    } else if (FormatIs(walk, "ZKHEPCF ")) {
        ShowParsedZKEPH(area, walk.Encoding, walk.At, walk.Remaining, walk.Offset);
        constexpr auto pcfAt = static_cast<std::int64_t>(ZkEph::PcfHeader);
        if (walk.Remaining > pcfAt) {
            ShowParsedPCF(area, walk.Encoding, walk.At + pcfAt, walk.Remaining - pcfAt, walk.Offset + pcfAt);
        }
    } else if (ShowParsedXml(area, walk.At, static_cast<std::int32_t>(walk.Remaining), walk.Offset, "XML data") == 0) {
        ShowParsedGeneralData(area, walk.Remaining, walk.Offset);
    }
}

}  // namespace

void ShowParsedMsgData(CommonArea* area, const char* format, std::int32_t encoding, const void* data,
                       std::int32_t length) {
    if (area == nullptr || format == nullptr || data == nullptr || length <= 0) {
        return;
    }
    MsgWalk walk{static_cast<const unsigned char*>(data), length, 0, {}, encoding};
    std::memcpy(walk.Format, format, ZkMd::FormatLength);
    if (FormatIs(walk, "ZKXMIT  ") && walk.Remaining >= static_cast<std::int64_t>(ZkXqh::WithMsgDescLength)) {
        ShowTransmission(area, &walk);
    }
    bool more = true;
    if (FormatIs(walk, "ZKHDIST ")) {
        more = ShowChainHeader(area, &walk, ShowParsedZKDH);
    }
    if (more && FormatIs(walk, "ZKHREF  ")) {
        more = ShowChainHeader(area, &walk, ShowParsedZKRMH);
    }
    if (more && FormatIs(walk, "ZKDEAD  ")) {
        more = ShowChainHeader(area, &walk, ShowParsedZKDLH, ZkDlh::Length);
    }
    if (more && FormatIs(walk, "ZKHMDE  ")) {
        more = ShowChainHeader(area, &walk, ShowParsedZKMDE, ZkMde::Length);
    }
    // Each header shown moves the walk on by at least its fixed part.
    while (more && FormatIs(walk, "ZKHRF2  ")) {
        more = ShowChainHeader(area, &walk, ShowParsedZKHRF2);
    }
    ShowLastPart(area, walk);
}
