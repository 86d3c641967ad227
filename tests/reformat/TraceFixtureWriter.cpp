// Writes the API trace that the reformat tests keep, one from each target,
// to read on machines of the other byte order (traces/write-traces.sh):
// the API exit of the default build variant, loaded into zksim, traces a
// connection whose calls carry every structure that the reformat utility
// rebuilds: connect options with a channel definition, TLS options with
// two authentication information records and security parameters; a
// distribution list with its object and response records, put-message
// records, each kind of message content, gets, inquire and set, a unit of
// work, a subscriber with a message consumer, and XA calls. With
// "attributes" it traces instead the inquire and set calls that a queue
// manager refuses for a selector it does not know, with or without the
// exit's parsed display: their selectors alone tell the byte order. With
// "channel" the channel exit of the first channel variant, loaded into the
// channel host, traces instead a client channel whose peer writes its flows
// first in this machine's byte order and then in the other, and a sender
// channel's messages in the other, all in one trace file: only the channel
// definition that the exit dumps at the start is in this machine's order.
//
// Usage: jwrftracewriter directory [attributes yes|no | channel]
//        (the trace file is written in the directory; yes or no is the
//        ShowParsedData setting)
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chlhost.h"
#include "zkExit.h"
#include "zkStructures.h"
#include "zksim.h"
#include "zksim_messages.h"
#include "zksim_v7.h"

namespace {

using zksim::Bytes;

constexpr ZkInt QueueHandle = 0x0101;
constexpr ZkInt ListHandle = 0x0102;
constexpr std::size_t ResponseRecordLength = 8;
constexpr ZkInt SelectorError = 2067;  // a selector the queue manager does not know

// Appends records to a structure image and returns where they start. The
// image may move: take its data only after the call.
ZkInt Append(Bytes& image, const Bytes& records) {
    const auto start = static_cast<ZkInt>(image.size());
    image.insert(image.end(), records.begin(), records.end());
    return start;
}

Bytes ResponseRecords() {
    Bytes records(2 * ResponseRecordLength, 0);
    ZkSetInt32(records.data(), ResponseRecordLength, ZKCC_FAILED);
    ZkSetInt32(records.data(), ResponseRecordLength + 4, 2085);
    return records;
}

// A distribution list of two queues, with its object and response
// records located by their offsets.
Bytes DistributionList() {
    Bytes od = zksim::MakeObjectDesc("", 1, 2);
    Bytes objects(2 * ZkOr::Length, ' ');
    ZkSetChars(objects.data(), 0, "SAMPLE.QUEUE", 48);
    ZkSetChars(objects.data(), ZkOr::Length, "SAMPLE.REPLY", 48);
    ZkSetInt32(od.data(), ZkOd::RecsPresent.Offset32, 2);
    const ZkInt objectsAt = Append(od, objects);
    ZkSetInt32(od.data(), ZkOd::ObjectRecOffset.Offset32, objectsAt);
    const ZkInt responsesAt = Append(od, ResponseRecords());
    ZkSetInt32(od.data(), ZkOd::ResponseRecOffset.Offset32, responsesAt);
    return od;
}

// Put-message options with a message id and a feedback for each of the
// two queues of the list.
Bytes PutOptionsWithRecords() {
    Bytes pmo = zksim::MakePutOptions(2);
    constexpr ZkInt MsgIdAndFeedback = 0x09;
    constexpr std::size_t RecordLength = 28;
    Bytes records(2 * RecordLength, 0);
    for (std::size_t i = 0; i < 2; ++i) {
        records[i * RecordLength] = static_cast<unsigned char>(0xA1 + i);
        ZkSetInt32(records.data(), i * RecordLength + 24, 256 + static_cast<ZkInt>(i));
    }
    ZkSetInt32(pmo.data(), ZkPmo::RecsPresent.Offset32, 2);
    ZkSetInt32(pmo.data(), ZkPmo::PutMsgRecFields.Offset32, MsgIdAndFeedback);
    const ZkInt recordsAt = Append(pmo, records);
    ZkSetInt32(pmo.data(), ZkPmo::PutMsgRecOffset.Offset32, recordsAt);
    const ZkInt responsesAt = Append(pmo, ResponseRecords());
    ZkSetInt32(pmo.data(), ZkPmo::ResponseRecOffset.Offset32, responsesAt);
    return pmo;
}

void Connect(zksim::Connection& connection, const zksim::Identity& identity) {
    Bytes cno = zksim::MakeConnectOptions();
    zksim::AttachChannelDefinition(cno, zksim::MakeChannelDefinition(10, "secret", "remote"));
    zksim::AttachTlsOptions(cno, 4, {zksim::AuthInfo{1, "ldappw", "cn=user"}, zksim::AuthInfo{1, "", ""}});
    zksim::AttachSecurityParms(cno, "", "pw");
    connection.Conn(identity.QMgrName, &cno, true);
}

// Each kind of message content put and got; the last get finds none.
void PutAndGet(zksim::Connection& connection) {
    for (int i = 1; i <= zksim::SampleMessageKinds; ++i) {
        zksim::SampleMessage message = zksim::MakeSampleMessage(i);
        Bytes md = zksim::MakeMsgDescFor(message);
        Bytes pmo = zksim::MakePutOptions();
        connection.Put(QueueHandle, md, pmo, message.Data);
    }
    for (int i = 1; i <= 2; ++i) {
        Bytes md = zksim::MakeMsgDesc(2, "");
        Bytes gmo = zksim::MakeGetOptions(4, 0x1, 1000);
        const bool last = i == 2;
        zksim::SampleMessage message = last ? zksim::SampleMessage{} : zksim::MakeSampleMessage(i);
        Bytes delivered = zksim::MakeMsgDescFor(message);
        connection.Get(QueueHandle, md, gmo, 1024, message.Data,
                       last ? zksim::Result{ZKCC_FAILED, ZKRC_NO_MSG_AVAILABLE} : zksim::Result{},
                       last ? nullptr : &delivered);
    }
}

// Every structure that the reformat utility rebuilds.
void TraceEveryStructure(zksim::Connection& connection, const zksim::Identity& identity) {
    Connect(connection, identity);
    Bytes od = zksim::MakeObjectDesc("SAMPLE.QUEUE");
    connection.Open(od, 0x2011, QueueHandle);
    PutAndGet(connection);
    connection.Inq(QueueHandle, {2016, 20, 3, 2013, 13}, 3, 48 + 64);
    connection.Set(QueueHandle, {9}, {1}, "");
    connection.Close(QueueHandle, 0);

    Bytes list = DistributionList();
    connection.Open(list, 0x2010, ListHandle);
    Bytes md = zksim::MakeMsgDesc();
    Bytes pmo = PutOptionsWithRecords();
    Bytes text = zksim::MakeText("Sample message to a distribution list");
    connection.Put(ListHandle, md, pmo, text);
    connection.Close(ListHandle, 0);

    Bytes beginOptions = zksim::MakeBeginOptions();
    connection.Begin(&beginOptions);
    Bytes replyOd = zksim::MakeObjectDesc("SAMPLE.REPLY");
    Bytes replyMd = zksim::MakeMsgDesc();
    Bytes replyPmo = zksim::MakePutOptions();
    Bytes reply = zksim::MakeText("Sample reply");
    connection.Put1(replyOd, replyMd, replyPmo, reply);
    connection.Cmit();
    zksim::RunSubscriber(connection, 1);
    zksim::RunTransaction(connection);
    connection.Disc();
}

// Inquires and a set that fail with the selector error, each for a
// selector in no known range either way (99999, -1, 0, 4000) beside known
// ones: the queue manager answers the inquires from its table.
void TraceRefusedSelectors(zksim::Connection& connection, const zksim::Identity& identity) {
    connection.Conn(identity.QMgrName, nullptr, false);
    Bytes od = zksim::MakeObjectDesc("SAMPLE.QUEUE");
    connection.Open(od, 0x2020, QueueHandle);
    connection.Inq(QueueHandle, {2016, 20, 99999}, 1, 48);
    connection.Inq(QueueHandle, {20, -1}, 1, 0);
    connection.Inq(QueueHandle, {0, 3}, 1, 0);
    connection.Set(QueueHandle, {9, 4000}, {1}, "", zksim::Result{ZKCC_FAILED, SelectorError});
    connection.Close(QueueHandle, 0);
    connection.Disc();
}

// The client channel's conversation with a peer of each byte order and a
// sender channel's messages from a peer of the other, through exit
// instances that all share the area of this thread and directory: one
// trace file, begun by the client channel's send exit. Returns 0 when no
// exit failed to start or changed what it was given.
int TraceChannels(const zksim::ExitLibrary& exit) {
    const auto entry = exit.EntryAs<ZkChannelExitFn>();
    const std::string& data = exit.Stanza().Data;
    zkchl::ChannelSetup client;
    client.QMgrName = "";
    zkchl::ChannelSetup sender;
    sender.Name = "QM1.TO.QM2";
    sender.Type = ZKCHT_SENDER;
    sender.ConnectionName = "qm2host(1414)";
    zkchl::Bytes clientDefinition = zkchl::MakeChannelDefinition(client);
    zkchl::Bytes senderDefinition = zkchl::MakeChannelDefinition(sender);
    std::vector<std::unique_ptr<zkchl::ExitInstance>> exits;
    for (ZkInt exitId : {ZKXT_CHANNEL_SEND_EXIT, ZKXT_CHANNEL_RCV_EXIT}) {
        exits.push_back(std::make_unique<zkchl::ExitInstance>(entry, exitId, &clientDefinition, data));
    }
    for (ZkInt exitId : {ZKXT_CHANNEL_MSG_EXIT, ZKXT_CHANNEL_SEND_EXIT, ZKXT_CHANNEL_RCV_EXIT}) {
        exits.push_back(std::make_unique<zkchl::ExitInstance>(entry, exitId, &senderDefinition, data));
    }
    int problems = 0;
    for (auto& instance : exits) {
        problems += instance->Init() == ZKXCC_OK ? 0 : 1;
    }
    const std::uint8_t own = zkchl::HostByteOrder();
    const zkchl::FlowBuilder ownPeer(own);
    const zkchl::FlowBuilder otherPeer(own == ZkLittleEndian ? ZkBigEndian : ZkLittleEndian);
    zkchl::RunClientConversation(*exits[0], *exits[1], ownPeer, 1);
    zkchl::RunClientConversation(*exits[0], *exits[1], otherPeer, 1);
    zkchl::RunSenderChannel(*exits[2], *exits[3], *exits[4], otherPeer, 1);
    for (auto& instance : exits) {
        instance->Term();
        for (const std::string& violation : instance->Violations()) {
            std::fprintf(stderr, "jwrftracewriter: %s\n", violation.c_str());
            ++problems;
        }
    }
    return problems == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool attributes = argc == 4 && std::string(argv[2]) == "attributes";
    const bool channel = argc == 3 && std::string(argv[2]) == "channel";
    const std::string shown = attributes ? argv[3] : "yes";
    if ((argc != 2 && !attributes && !channel) || (shown != "yes" && shown != "no")) {
        std::fprintf(stderr, "usage: jwrftracewriter directory [attributes yes|no | channel]\n");
        return 2;
    }
    const std::string directory = argv[1];
    std::FILE* parameters = std::fopen((directory + "/jw.def").c_str(), "w");
    if (parameters == nullptr) {
        std::perror(directory.c_str());
        return 1;
    }
    std::fputs(("ShowZkVersion=no\nShowXaCalls=yes\nShowParsedData=" + shown + "\n").c_str(), parameters);
    std::fclose(parameters);

    zksim::ExitStanza stanza;
    stanza.Name = channel ? "ChannelTrace" : "TraceExit";
    stanza.Function = "jwEntry";
    stanza.Module = channel ? JW_CHL_EXIT_MODULE : JW_API_EXIT_MODULE;
    stanza.Data = directory;
    zksim::ExitLibrary exit;
    std::string error;
    if (!exit.Load(stanza, &error)) {
        std::fprintf(stderr, "jwrftracewriter: %s\n", error.c_str());
        return 1;
    }
    if (channel) {
        return TraceChannels(exit);
    }
    zksim::Identity identity;
    zksim::Connection connection(exit, identity);
    if (connection.Start() != ZKXCC_OK) {
        std::fprintf(stderr, "jwrftracewriter: the exit did not start\n");
        return 1;
    }
    if (attributes) {
        TraceRefusedSelectors(connection, identity);
    } else {
        TraceEveryStructure(connection, identity);
    }
    connection.End();
    for (const std::string& violation : connection.Violations()) {
        std::fprintf(stderr, "jwrftracewriter: %s\n", violation.c_str());
    }
    return connection.Violations().empty() ? 0 : 1;
}
