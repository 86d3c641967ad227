/*
 * Builds the sample application's message data and descriptors as byte vectors, writing fields at
 * the offsets of zkStructures.h through the ZkSet helpers. MakeSampleMessage picks one of six
 * kinds by cycling on the message number, and each builder first sizes a zeroed vector for its
 * fixed header, then sets the header fields and appends a text or XML body. MakeMsgDescFor pairs a
 * message with a version-2 descriptor from SetMsgDescDefaults that names the message's format and
 * coded character set. The builders write through data() at fixed offsets, so each one sizes its
 * vector before setting fields.
 */
#include "zksim_messages.h"

#include <cstring>

#include "zkStructures.h"

namespace zksim {

namespace {

// ZkSetChars writes through data() without growing the vector, so the image must already reach
// offset plus width.
void SetChars(Bytes& image, std::size_t offset, const std::string& text, std::size_t width) {
    ZkSetChars(image.data(), offset, text.c_str(), width);
}

void Append(Bytes& image, const Bytes& part) {
    image.insert(image.end(), part.begin(), part.end());
}

// The bytes are exactly the string's characters, with no terminating zero, so a body's length is
// its text length.
Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Context fields as the queue manager sets them on a put.
void SetPutContext(Bytes& md, std::size_t at) {
    // Offsets are taken from at, where the descriptor starts inside the image, so the same fields
    // can be set in a descriptor embedded after a header.
    SetChars(md, at + ZkMd::UserIdentifier, "appuser", 12);
    ZkSetInt32(md.data(), at + ZkMd::PutApplType, 6);  // UNIX
    SetChars(md, at + ZkMd::PutApplName, "sampleapp", 28);
    SetChars(md, at + ZkMd::PutDate, "20260115", 8);
    SetChars(md, at + ZkMd::PutTime, "09300000", 8);
}

// ---- the transmission-queue header with the original descriptor -----------------------------

Bytes XmitMessage(int number) {
    // The transmission header and its embedded descriptor start zero-filled, and the text is
    // appended afterwards, so the message length is WithMsgDescLength plus the text length. Number
    // 2, for example, gives the text "Sample message 2 for QM2".
    Bytes message(ZkXqh::WithMsgDescLength, 0);
    std::memcpy(message.data() + ZkXqh::StrucId, "XQH ", 4);
    ZkSetInt32(message.data(), ZkXqh::Version, 1);
    SetChars(message, ZkXqh::RemoteQName, "SAMPLE.REMOTE.QUEUE", ZkXqh::NameLength);
    SetChars(message, ZkXqh::RemoteQMgrName, "QM2", ZkXqh::NameLength);
    // The embedded descriptor starts at ZkXqh::Length, right after the transmission header's own
    // fields, and is a version-1 one.
    SetMsgDescDefaults(message.data() + ZkXqh::Length, 1);
    SetChars(message, ZkXqh::Length + ZkMd::Format, "ZKSTR", ZkMd::FormatLength);
    ZkSetInt32(message.data(), ZkXqh::Length + ZkMd::CodedCharSetId, Utf8Ccsid);
    SetPutContext(message, ZkXqh::Length);
    Append(message, Text("Sample message " + std::to_string(number) + " for QM2"));
    return message;
}

// ---- the dead-letter header ------------------------------------------------------------------------------

Bytes DeadLetterMessage(int number) {
    constexpr ZkInt QueueFull = 2053;
    // Every dead-letter field not set below stays zero; the body appended after the header is the
    // text that Format ZKSTR describes.
    Bytes message(ZkDlh::Length, 0);
    std::memcpy(message.data() + ZkDlh::StrucId, "DLH ", 4);
    ZkSetInt32(message.data(), ZkDlh::Version, 1);
    ZkSetInt32(message.data(), ZkDlh::Reason, QueueFull);
    SetChars(message, ZkDlh::DestQName, "SAMPLE.FULL.QUEUE", 48);
    SetChars(message, ZkDlh::DestQMgrName, "QM1", 48);
    ZkSetInt32(message.data(), ZkDlh::Encoding, NativeEncoding);
    ZkSetInt32(message.data(), ZkDlh::CodedCharSetId, Utf8Ccsid);
    SetChars(message, ZkDlh::Format, "ZKSTR", ZkMd::FormatLength);
    ZkSetInt32(message.data(), ZkDlh::PutApplType, 7);  // QMGR
    SetChars(message, ZkDlh::PutApplName, "QM1", 28);
    SetChars(message, ZkDlh::PutDate, "20260115", 8);
    SetChars(message, ZkDlh::PutTime, "09300100", 8);
    Append(message, Text("Sample message " + std::to_string(number) + " that found its queue full"));
    return message;
}

// ---- PCF ------------------------------------------------------------------------------------------------------

constexpr ZkInt PcfCommandType = 1;
// These are written into the Type and Control fields of the PCF header and parameters built below.
constexpr ZkInt PcfEventType = 7;
constexpr ZkInt PcfInteger = 3;
constexpr ZkInt PcfString = 4;
constexpr ZkInt PcfGroup = 20;
constexpr ZkInt PcfLast = 1;

// StrucLength covers the header alone, and MsgSeqNumber 1 with Control PcfLast makes the message a
// single one. The caller gives parameterCount, which must match the top-level parameters appended
// after it.
void PcfHeader(Bytes& message, ZkInt type, ZkInt version, ZkInt command, ZkInt compCode, ZkInt reason,
               ZkInt parameterCount) {
    Bytes header(ZkCfh::Length, 0);
    ZkSetInt32(header.data(), ZkCfh::Type, type);
    ZkSetInt32(header.data(), ZkCfh::StrucLength, static_cast<ZkInt>(ZkCfh::Length));
    ZkSetInt32(header.data(), ZkCfh::Version, version);
    ZkSetInt32(header.data(), ZkCfh::Command, command);
    ZkSetInt32(header.data(), ZkCfh::MsgSeqNumber, 1);
    ZkSetInt32(header.data(), ZkCfh::Control, PcfLast);
    ZkSetInt32(header.data(), ZkCfh::CompCode, compCode);
    ZkSetInt32(header.data(), ZkCfh::Reason, reason);
    ZkSetInt32(header.data(), ZkCfh::ParameterCount, parameterCount);
    Append(message, header);
}

void PcfIntegerParm(Bytes& message, ZkInt type, ZkInt selector, ZkInt value) {
    // A head plus one 4-byte value. StrucLength is the whole structure, and the same layout serves
    // a group, whose value is the number of parameters that follow in it.
    Bytes parm(ZkCfParm::HeadLength + 4, 0);
    ZkSetInt32(parm.data(), ZkCfParm::Type, type);
    ZkSetInt32(parm.data(), ZkCfParm::StrucLength, static_cast<ZkInt>(parm.size()));
    ZkSetInt32(parm.data(), ZkCfParm::Parameter, selector);
    ZkSetInt32(parm.data(), ZkCfin::Value, value);
    Append(message, parm);
}

// A string parameter blank-padded to its field length, the structure a
// multiple of four bytes long.
void PcfStringParm(Bytes& message, ZkInt selector, const std::string& value, std::size_t fieldLength) {
    // Rounds up to a multiple of four, for example 48 stays 48 and 5 becomes 8. The vector starts
    // blank, so padding past the text stays blank after the numeric fields are written over the
    // head.
    const std::size_t padded = (fieldLength + 3) / 4 * 4;
    Bytes parm(ZkCfst::String + padded, ' ');
    ZkSetInt32(parm.data(), ZkCfParm::Type, PcfString);
    ZkSetInt32(parm.data(), ZkCfParm::StrucLength, static_cast<ZkInt>(parm.size()));
    ZkSetInt32(parm.data(), ZkCfParm::Parameter, selector);
    ZkSetInt32(parm.data(), ZkCfst::CodedCharSetId, 0);
    ZkSetInt32(parm.data(), ZkCfst::StringLength, static_cast<ZkInt>(fieldLength));
    SetChars(parm, ZkCfst::String, value, fieldLength);
    Append(message, parm);
}

constexpr ZkInt QNameSelector = 2016;
constexpr ZkInt QMgrNameSelector = 2015;
constexpr ZkInt QTypeSelector = 20;
constexpr ZkInt CurrentQDepthSelector = 3;
constexpr ZkInt MaxQDepthSelector = 15;

// An inquire of the local queues whose names begin SAMPLE, asking for
// their depths in a group.
Bytes AdminCommand() {
    constexpr ZkInt InquireQueue = 13;
    constexpr ZkInt CommandContextGroup = 8001;
    Bytes message;
    // Three top-level parameters: the name, the type and the group. The group's value 2 covers the
    // two depth integers appended after it.
    PcfHeader(message, PcfCommandType, 3, InquireQueue, 0, 0, 3);
    PcfStringParm(message, QNameSelector, "SAMPLE.*", 48);
    PcfIntegerParm(message, PcfInteger, QTypeSelector, 1);  // LOCAL
    PcfIntegerParm(message, PcfGroup, CommandContextGroup, 2);
    PcfIntegerParm(message, PcfInteger, CurrentQDepthSelector, 0);
    PcfIntegerParm(message, PcfInteger, MaxQDepthSelector, 5000);
    return message;
}

// The queue manager's report that a queue filled up.
Bytes QueueFullEvent() {
    constexpr ZkInt PerformanceEvent = 45;
    constexpr ZkInt QueueFull = 2053;
    Bytes message;
    // Completion code 1 and the queue-full reason go into the header; the count of 3 matches the
    // two strings and one integer that follow.
    PcfHeader(message, PcfEventType, 1, PerformanceEvent, 1, QueueFull, 3);
    PcfStringParm(message, QMgrNameSelector, "QM1", 48);
    PcfStringParm(message, QNameSelector, "SAMPLE.FULL.QUEUE", 48);
    PcfIntegerParm(message, PcfInteger, CurrentQDepthSelector, 5000);
    return message;
}

// ---- XML behind a version-2 rules-and-formatting header -------------------------------------------

Bytes XmlMessage(int number) {
    std::string folder = "<usr><region>north</region><priority>high</priority></usr>";
    // The folder is blank-padded to a multiple of four. This folder is 58 characters, so it
    // becomes 60.
    folder.resize((folder.size() + 3) / 4 * 4, ' ');
    // StrucLength spans the fixed fields, the folder length field and the folder, but not the XML
    // body that follows, which Format ZKSTR describes.
    const std::size_t strucLength = ZkHrf2::Length + ZkHrf2::FolderLengthSize + folder.size();
    Bytes message(ZkHrf2::Length + ZkHrf2::FolderLengthSize, 0);
    std::memcpy(message.data() + ZkHeaderCommon::StrucId, "RFH ", 4);
    ZkSetInt32(message.data(), ZkHeaderCommon::Version, 2);
    ZkSetInt32(message.data(), ZkHeaderCommon::StrucLength, static_cast<ZkInt>(strucLength));
    ZkSetInt32(message.data(), ZkHeaderCommon::Encoding, NativeEncoding);
    ZkSetInt32(message.data(), ZkHeaderCommon::CodedCharSetId, Utf8Ccsid);
    SetChars(message, ZkHeaderCommon::Format, "ZKSTR", ZkMd::FormatLength);
    ZkSetInt32(message.data(), ZkHeaderCommon::Flags, 0);
    ZkSetInt32(message.data(), ZkHrf2::NameValueCCSID, Utf8Ccsid);
    // The folder length field sits at ZkHrf2::Length, just past the fixed fields, which is why the
    // vector was sized with FolderLengthSize.
    ZkSetInt32(message.data(), ZkHrf2::Length, static_cast<ZkInt>(folder.size()));
    Append(message, Text(folder));
    Append(message, Text("<order><number>" + std::to_string(number) +
                         "</number><item>widget</item><quantity>4</quantity></order>"));
    return message;
}

}  // namespace

void SetMsgDescDefaults(unsigned char* md, ZkInt version) {
    // The length comes from the version's row, and md must point to at least that many bytes
    // because memset clears them all.
    const std::size_t length = ZkLengthOfVersion(ZkMd::Lengths, version, kZk64Bit);
    std::memset(md, 0, length);
    std::memcpy(md + ZkMd::StrucId, "MD  ", 4);
    ZkSetInt32(md, ZkMd::Version, version);
    ZkSetInt32(md, ZkMd::MsgType, MsgTypeDatagram);
    ZkSetInt32(md, ZkMd::Expiry, ExpiryUnlimited);
    ZkSetInt32(md, ZkMd::Encoding, NativeEncoding);
    ZkSetChars(md, ZkMd::Format, "", ZkMd::FormatLength);
    ZkSetInt32(md, ZkMd::Priority, PriorityAsQueueDefinition);
    ZkSetInt32(md, ZkMd::Persistence, PersistenceAsQueueDefinition);
    // Each listed character field is written over its full length after the memset has zeroed it.
    for (const ZkField& field : {ZkMd::ReplyToQ, ZkMd::ReplyToQMgr, ZkMd::UserIdentifier, ZkMd::ApplIdentityData,
                                 ZkMd::PutApplName, ZkMd::PutDate, ZkMd::PutTime, ZkMd::ApplOriginData}) {
        ZkSetChars(md, field, "", field.Length(kZk64Bit));
    }
    // MsgSeqNumber and OriginalLength exist only from version 2, so a version-1 image such as the
    // one in XmitMessage leaves them out.
    if (version >= 2) {
        ZkSetInt32(md, ZkMd::MsgSeqNumber, 1);
        ZkSetInt32(md, ZkMd::OriginalLength, OriginalLengthUndefined);
    }
}

SampleMessage MakeSampleMessage(int number) {
    const std::string text = "Sample message " + std::to_string(number);
    // Number 1 gives index 0, the default text; 2 gives transmission; and so on, until 7 is text
    // again. Numbers below 1 give a remainder of zero or less, so they fall to text.
    switch ((number - 1) % SampleMessageKinds) {
        case 1:
            return {"transmission", "ZKXMIT  ", Utf8Ccsid, XmitMessage(number)};
        case 2:
            return {"dead letter", "ZKDEAD  ", Utf8Ccsid, DeadLetterMessage(number)};
        case 3:
            return {"command", "ZKADMIN ", Utf8Ccsid, AdminCommand()};
        case 4:
            return {"xml", "ZKHRF2  ", Utf8Ccsid, XmlMessage(number)};
        case 5:
            return {"event", "ZKEVENT ", Utf8Ccsid, QueueFullEvent()};
        default:
            return {"text", "ZKSTR   ", Utf8Ccsid, Text(text)};
    }
}

Bytes MakeMsgDescFor(const SampleMessage& message) {
    // The vector is sized for version 2, which is exactly what SetMsgDescDefaults clears and
    // fills.
    Bytes md(ZkLengthOfVersion(ZkMd::Lengths, 2, kZk64Bit), 0);
    SetMsgDescDefaults(md.data(), 2);
    // This replaces the Format set by the defaults; the format strings above are blank-padded to
    // eight characters.
    ZkSetChars(md.data(), ZkMd::Format, message.Format.c_str(), ZkMd::FormatLength);
    ZkSetInt32(md.data(), ZkMd::CodedCharSetId, message.CodedCharSetId);
    return md;
}

}  // namespace zksim
