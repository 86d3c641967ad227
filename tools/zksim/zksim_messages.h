// Message content of the sample application: a message descriptor as an
// application's default-initialised one starts, and message data with the
// queue manager's headers and formats, built as byte images in host byte
// order (the native Encoding) from the layout rows of zkStructures.h.
#ifndef ZKSIM_MESSAGES_H
#define ZKSIM_MESSAGES_H

#include <string>
#include <vector>

#include "zkExit.h"

namespace zksim {

using Bytes = std::vector<unsigned char>;

// The Encoding of this machine's integers, decimals and floats.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr ZkInt NativeEncoding = 273;
#else
constexpr ZkInt NativeEncoding = 546;
#endif

// Field values of a default-initialised message descriptor.
constexpr ZkInt MsgTypeDatagram = 8;
constexpr ZkInt ExpiryUnlimited = -1;
constexpr ZkInt PriorityAsQueueDefinition = -1;
constexpr ZkInt PersistenceAsQueueDefinition = 2;
constexpr ZkInt OriginalLengthUndefined = -1;
constexpr ZkInt Utf8Ccsid = 1208;

// Fills a message descriptor image of the version's length as a
// default-initialised one: character fields blank, identifiers zero, the
// native Encoding, priority and persistence as the queue defines them.
void SetMsgDescDefaults(unsigned char* md, ZkInt version);

// One message of the sample application: the format and coded character
// set its descriptor names, and its data.
struct SampleMessage {
    std::string Kind;    // what the message is, for reports
    std::string Format;  // eight characters
    ZkInt CodedCharSetId;
    Bytes Data;
};

// The sample application's messages in turn, number being 1 for the
// first: plain text, a message on its way to another queue manager, a
// dead letter, an administration command, an XML message behind a
// rules-and-formatting header, a queue manager event; then round again.
SampleMessage MakeSampleMessage(int number);
constexpr int SampleMessageKinds = 6;

// The message descriptor a put of message gives: the defaults with the
// message's format and coded character set.
Bytes MakeMsgDescFor(const SampleMessage& message);

}  // namespace zksim

#endif
