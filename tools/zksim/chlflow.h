// Builder of channel flows: the byte images that a channel hands its
// send, receive, message and security exits, as a peer of either byte
// order writes them. Serves the channel host and the tests.
#ifndef CHLFLOW_H
#define CHLFLOW_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "zkChannel.h"

namespace zkchl {

using Bytes = std::vector<unsigned char>;

// The byte order of the machine this runs on.
std::uint8_t HostByteOrder();

// The structures of one peer: its integers in its byte order, its word
// width deciding the length of its object descriptors.
class FlowBuilder {
public:
    explicit FlowBuilder(std::uint8_t order = HostByteOrder(), bool wide = kZk64Bit) : order_(order), wide_(wide) {}
    std::uint8_t Order() const { return order_; }

    // Transmission segment header (28 bytes); its byte 8 states the byte
    // order of the API header.
    Bytes Tsh(std::uint8_t segmentType, std::uint8_t segmentFlags) const;
    // The API header of a client call (the 16 bytes after the TSH).
    Bytes ApiHeader(ZkInt compCode, ZkInt reason, ZkInt objectHandle) const;
    Bytes ObjectDesc(const std::string& objectName, ZkInt objectType = 1, ZkInt version = 1,
                     ZkInt recsPresent = 0) const;
    // msgId and correlId: up to 24 bytes, zero-padded.
    Bytes MsgDesc(ZkInt version, const std::string& format, const std::string& msgId = "",
                  const std::string& correlId = "") const;
    Bytes MsgDescExtension(const std::string& format) const;
    Bytes PutOptions(ZkInt version = 1) const;
    Bytes GetOptions(ZkInt version = 1, ZkInt options = 0, ZkInt waitInterval = 0) const;
    // Rules-and-formatting header of version 2 with its name/value data.
    Bytes RulesHeader(const std::string& nameValueData, const std::string& format = "ZKSTR   ") const;
    Bytes MsgSegmentHeader() const;
    Bytes XmitQueueHeader(const std::string& remoteQName, const std::string& remoteQMgrName) const;
    // A 32-bit integer, such as the buffer length after the options.
    Bytes Word(ZkInt value) const;
    // The integer encoding of this peer's message data.
    ZkInt Encoding() const;

private:
    Bytes Structure(const char* strucId, ZkInt version, std::size_t length) const;
    std::uint8_t order_;
    bool wide_;
};

Bytes Text(const std::string& text);
Bytes Join(std::initializer_list<Bytes> parts);

// A client call or reply in one segment: TSH, API header, the call's data.
Bytes ClientFlow(const FlowBuilder& peer, std::uint8_t segmentType, ZkInt compCode, ZkInt reason, ZkInt handle,
                 const Bytes& data);
// The same call in segments of at most segmentData bytes of its data: the
// first segment carries the API header, the others only a TSH.
std::vector<Bytes> SegmentedClientFlow(const FlowBuilder& peer, std::uint8_t segmentType, ZkInt compCode,
                                       ZkInt reason, ZkInt handle, const Bytes& data, std::size_t segmentData);
// A message of a sender channel: TSH, message segment header, then data
// (the transmission-queue header, its descriptor and the message).
Bytes MessageFlow(const FlowBuilder& peer, const Bytes& data);
// The same in segments of at most segmentData bytes of data.
std::vector<Bytes> SegmentedMessageFlow(const FlowBuilder& peer, const Bytes& data, std::size_t segmentData);

// The segment type of a sender channel's message flows and of its status
// flows.
constexpr std::uint8_t MessageSegmentType = 0x07;
constexpr std::uint8_t StatusSegmentType = 0x05;
// Segment flags of a message in one segment on a sender channel.
constexpr std::uint8_t SingleMessageSegment = 0x31;

}  // namespace zkchl

#endif
