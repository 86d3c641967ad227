/*
 * Builds the byte images of channel flows for simulated channels: FlowBuilder writes each
 * structure, zero-filled at its version's length with its four-character id, and puts every
 * integer in its byte order order_, with wide_ choosing the 64-bit lengths where a structure has
 * two. The free functions join pieces into whole flows: a TSH, then an API header or an MSH, then
 * the data. The segmented forms split the data into parts of a given size and give each part its
 * own TSH with first, middle or last flags, so only the first flow carries the API header or MSH.
 */
#include "chlflow.h"

#include <algorithm>
#include <cstring>

namespace zkchl {

namespace {

// The two Encoding values that MsgDesc, MsgDescExtension and RulesHeader write; Encoding() picks
// one by the builder's byte order.
constexpr ZkInt NativeEncodingBig = 0x111;
constexpr ZkInt NativeEncodingLittle = 0x222;
constexpr ZkInt Utf8Ccsid = 1208;
// RulesHeader writes the name-value length word at this offset and the name-value data 4 bytes
// after it.
constexpr std::size_t RulesHeaderFixedLength = 36;

void PutChars(Bytes& image, std::size_t offset, const std::string& text, std::size_t width) {
    ZkSetChars(image.data(), offset, text.c_str(), width);
}

// An identifier of 24 bytes: the text's bytes, then zeros.
void PutId(Bytes& image, std::size_t offset, const std::string& id) {
    // A text longer than ZkMd::IdLength is cut to it; the zeros after a shorter one are there only
    // because Structure zero-fills the image.
    std::memcpy(image.data() + offset, id.data(), std::min(id.size(), ZkMd::IdLength));
}

std::size_t ByWidth(bool wide, std::size_t bits32, std::size_t bits64) {
    return wide ? bits64 : bits32;
}

// Cuts data into parts of size bytes, the last one shorter: 2500 bytes at size 1000 give 1000,
// 1000 and 500. A size of 0 would never advance the loop.
std::vector<Bytes> Split(const Bytes& data, std::size_t size) {
    std::vector<Bytes> parts;
    for (std::size_t at = 0; at < data.size(); at += size) {
        const std::size_t end = std::min(data.size(), at + size);
        parts.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(end));
    }
    // Empty data still gives one empty part, so a segmented flow always has at least one segment.
    if (parts.empty()) {
        parts.emplace_back();
    }
    return parts;
}

// Flags of segment i of count: one segment alone carries the flags given.
std::uint8_t SegmentFlagsOf(std::size_t i, std::size_t count, std::uint8_t single) {
    // For count 3 the flags run FirstSegment, 0, LastSegment; a lone segment keeps the caller's
    // flags, such as OnlySegment.
    if (count == 1) {
        return single;
    }
    if (i == 0) {
        return ZkTsh::FirstSegment;
    }
    return i + 1 == count ? ZkTsh::LastSegment : 0;
}

}  // namespace

std::uint8_t HostByteOrder() {
    // The 16-bit value 1 has 1 as its first byte in memory only on a little-endian host.
    const std::uint16_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1 ? ZkLittleEndian : ZkBigEndian;
}

// strucId must have at least 4 characters; every other field stays zero for the callers to write
// over.
Bytes FlowBuilder::Structure(const char* strucId, ZkInt version, std::size_t length) const {
    Bytes image(length, 0);
    std::memcpy(image.data(), strucId, 4);
    ZkSetInt32Ordered(image.data(), ZkVersionField, version, order_);
    return image;
}

Bytes FlowBuilder::Tsh(std::uint8_t segmentType, std::uint8_t segmentFlags) const {
    Bytes tsh(ZkTsh::Length, 0);
    std::memcpy(tsh.data(), "TSH ", 4);
    // The TSH records the builder's byte order, so the reader knows how the integers after it are
    // laid out.
    tsh[ZkTsh::IntegerOrder] = order_;
    tsh[ZkTsh::SegmentType] = segmentType;
    tsh[ZkTsh::SegmentFlags] = segmentFlags;
    return tsh;
}

Bytes FlowBuilder::ApiHeader(ZkInt compCode, ZkInt reason, ZkInt objectHandle) const {
    constexpr std::size_t Start = ZkTsh::Length;
    // The API header directly follows the TSH in a flow, so its offsets are the flow offsets less
    // ZkTsh::Length, as ClientFlow joins them.
    Bytes header(ZkApiHeader::End - Start, 0);
    ZkSetInt32Ordered(header.data(), ZkApiHeader::CompCode - Start, compCode, order_);
    ZkSetInt32Ordered(header.data(), ZkApiHeader::Reason - Start, reason, order_);
    ZkSetInt32Ordered(header.data(), ZkApiHeader::ObjectHandle - Start, objectHandle, order_);
    return header;
}

Bytes FlowBuilder::ObjectDesc(const std::string& objectName, ZkInt objectType, ZkInt version,
                              ZkInt recsPresent) const {
    // Version 1 is 168 bytes at either width; versions 2 and 3 are 200/208 and 336/344; any other
    // version gets 400/424, so version 4 with wide_ is 424 bytes.
    const std::size_t length = version == 1   ? 168
                               : version == 2 ? ByWidth(wide_, 200, 208)
                               : version == 3 ? ByWidth(wide_, 336, 344)
                                              : ByWidth(wide_, 400, 424);
    Bytes od = Structure("OD  ", version, length);
    ZkSetInt32Ordered(od.data(), ZkOd::ObjectType, objectType, order_);
    PutChars(od, ZkOd::ObjectName, objectName, ZkOd::ObjectNameLength);
    PutChars(od, ZkOd::ObjectName + ZkOd::ObjectNameLength, "", 48);  // ObjectQMgrName
    // RecsPresent is written only from version 2 on; a version 1 image leaves that spot zero.
    if (version >= 2) {
        ZkSetInt32Ordered(od.data(), ZkOd::RecsPresent, recsPresent, order_);
    }
    return od;
}

Bytes FlowBuilder::MsgDesc(ZkInt version, const std::string& format, const std::string& msgId,
                           const std::string& correlId) const {
    Bytes md = Structure("MD  ", version, version == 1 ? 324 : 364);
    ZkSetInt32Ordered(md.data(), ZkMd::Encoding, Encoding(), order_);
    ZkSetInt32Ordered(md.data(), ZkMd::CodedCharSetId, Utf8Ccsid, order_);
    PutChars(md, ZkMd::Format, format, ZkMd::FormatLength);
    PutId(md, ZkMd::MsgId, msgId);
    PutId(md, ZkMd::CorrelId, correlId);
    return md;
}

Bytes FlowBuilder::MsgDescExtension(const std::string& format) const {
    Bytes mde = Structure("MDE ", 2, ZkMde::Length);
    // The extension's StrucLength at offset 8 holds its own length, ZkMde::Length.
    ZkSetInt32Ordered(mde.data(), 8, static_cast<ZkInt>(ZkMde::Length), order_);  // StrucLength
    ZkSetInt32Ordered(mde.data(), ZkMde::Encoding, Encoding(), order_);
    PutChars(mde, ZkMde::Format, format, ZkMd::FormatLength);
    return mde;
}

Bytes FlowBuilder::PutOptions(ZkInt version) const {
    return Structure("PMO ", version, version == 1 ? 128 : version == 2 ? 152 : 176);
}

Bytes FlowBuilder::GetOptions(ZkInt version, ZkInt options, ZkInt waitInterval) const {
    Bytes gmo = Structure("GMO ", version, version == 1 ? 72 : version == 2 ? 80 : version == 3 ? 100 : 112);
    ZkSetInt32Ordered(gmo.data(), ZkGmo::Options, options, order_);
    ZkSetInt32Ordered(gmo.data(), ZkGmo::WaitInterval, waitInterval, order_);
    return gmo;
}

Bytes FlowBuilder::RulesHeader(const std::string& nameValueData, const std::string& format) const {
    // The name-value data is rounded up to a multiple of 4: 10 bytes become 12, and the header 36
    // + 4 + 12 = 52 bytes, with PutChars filling the padding out to dataLength.
    const std::size_t dataLength = (nameValueData.size() + 3) / 4 * 4;
    const std::size_t length = RulesHeaderFixedLength + 4 + dataLength;
    Bytes rfh = Structure("RFH ", 2, length);
    ZkSetInt32Ordered(rfh.data(), ZkRfh::StrucLength, static_cast<ZkInt>(length), order_);
    ZkSetInt32Ordered(rfh.data(), 12, Encoding(), order_);
    ZkSetInt32Ordered(rfh.data(), 16, Utf8Ccsid, order_);
    PutChars(rfh, 20, format, ZkMd::FormatLength);
    ZkSetInt32Ordered(rfh.data(), 32, Utf8Ccsid, order_);  // NameValueCCSID
    ZkSetInt32Ordered(rfh.data(), RulesHeaderFixedLength, static_cast<ZkInt>(dataLength), order_);
    PutChars(rfh, RulesHeaderFixedLength + 4, nameValueData, dataLength);
    return rfh;
}

Bytes FlowBuilder::MsgSegmentHeader() const {
    // Unlike the other structures it gets no version, only its id over zeros.
    Bytes msh(ZkMsh::Length, 0);
    std::memcpy(msh.data(), "MSH ", 4);
    return msh;
}

Bytes FlowBuilder::XmitQueueHeader(const std::string& remoteQName, const std::string& remoteQMgrName) const {
    Bytes xqh = Structure("XQH ", 1, ZkXqh::Length);
    PutChars(xqh, ZkXqh::RemoteQName, remoteQName, ZkXqh::NameLength);
    PutChars(xqh, ZkXqh::RemoteQMgrName, remoteQMgrName, ZkXqh::NameLength);
    return xqh;
}

Bytes FlowBuilder::Word(ZkInt value) const {
    Bytes word(4, 0);
    ZkSetInt32Ordered(word.data(), 0, value, order_);
    return word;
}

ZkInt FlowBuilder::Encoding() const {
    return order_ == ZkLittleEndian ? NativeEncodingLittle : NativeEncodingBig;
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

Bytes ClientFlow(const FlowBuilder& peer, std::uint8_t segmentType, ZkInt compCode, ZkInt reason, ZkInt handle,
                 const Bytes& data) {
    // One whole flow: a TSH flagged as the only segment, the API header, then the data.
    return Join({peer.Tsh(segmentType, ZkTsh::OnlySegment), peer.ApiHeader(compCode, reason, handle), data});
}

std::vector<Bytes> SegmentedClientFlow(const FlowBuilder& peer, std::uint8_t segmentType, ZkInt compCode,
                                       ZkInt reason, ZkInt handle, const Bytes& data, std::size_t segmentData) {
    // With 2500 bytes and segmentData 1000 this gives three flows flagged first, 0 and last; data
    // that fits in one part gives one flow flagged OnlySegment.
    std::vector<Bytes> parts = Split(data, segmentData);
    std::vector<Bytes> flows;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::uint8_t flags = SegmentFlagsOf(i, parts.size(), ZkTsh::OnlySegment);
        Bytes header = peer.Tsh(segmentType, flags);
        // Only the first flow carries the API header; later ones are a TSH and their part of the
        // data.
        flows.push_back(i == 0 ? Join({header, peer.ApiHeader(compCode, reason, handle), parts[i]})
                               : Join({header, parts[i]}));
    }
    return flows;
}

Bytes MessageFlow(const FlowBuilder& peer, const Bytes& data) {
    return Join({peer.Tsh(MessageSegmentType, SingleMessageSegment), peer.MsgSegmentHeader(), data});
}

std::vector<Bytes> SegmentedMessageFlow(const FlowBuilder& peer, const Bytes& data, std::size_t segmentData) {
    std::vector<Bytes> parts = Split(data, segmentData);
    std::vector<Bytes> flows;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::uint8_t flags = SegmentFlagsOf(i, parts.size(), SingleMessageSegment);
        Bytes header = peer.Tsh(MessageSegmentType, flags);
        // As with client flows, the MSH goes only into the first segment.
        flows.push_back(i == 0 ? Join({header, peer.MsgSegmentHeader(), parts[i]}) : Join({header, parts[i]}));
    }
    return flows;
}

}  // namespace zkchl
