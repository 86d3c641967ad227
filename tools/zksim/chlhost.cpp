/*
 * Builds the channel definition and exit parameters that a channel process passes, and wraps one
 * exit entry point in an ExitInstance. Before each call the instance snapshots the parameters, the
 * shared definition and the agent buffer, and afterwards it records a violation for any change
 * outside the response and user-area bytes. Scripted client, sender and security flows are driven
 * through these instances. RunChannels makes one ChannelRun per scenario per thread, runs each
 * through RunOne (every Init, then the flows, then every Term), and returns the failed starts plus
 * the violations.
 */
#include "chlhost.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <thread>

namespace zkchl {

namespace {

constexpr ZkInt SampleHandle = 0x0101;
// The large put carries a descriptor, options, a length word and 2500 bytes of text, so more than
// 2500 bytes split at 1000 gives at least three client segments. The sender's large message is
// split the same way at 1200.
constexpr std::size_t ClientSegmentData = 1000;
constexpr std::size_t MessageSegmentData = 1200;
constexpr std::size_t LargeMessageLength = 2500;
// Every get request and get reply carries these three values; the shown code never interprets
// them.
constexpr ZkInt GetBufferLength = 4096;
constexpr ZkInt GetWaitOption = 0x1;
constexpr ZkInt GetWaitInterval = 1000;

// Byte ranges of the exit parameters that the exit may write.
bool ExitMayWrite(std::size_t offset) {
    // The first range runs from ExitResponse through the four bytes of ExitResponse2, so every
    // byte between the two responses is writable too. A change at any other offset counts as a
    // violation.
    return (offset >= ZkCxp::ExitResponse && offset < ZkCxp::ExitResponse2 + 4) ||
           (offset >= ZkCxp::ExitUserArea && offset < ZkCxp::ExitUserArea + ZkCxp::ExitUserAreaLength);
}

// Names the exit reasons for violation messages, so "MSG call 3" reads better than a number.
// Reasons not listed here print as their decimal value.
std::string ReasonText(ZkInt exitReason) {
    switch (exitReason) {
        case ZKXR_INIT: return "INIT";
        case ZKXR_TERM: return "TERM";
        case ZKXR_MSG: return "MSG";
        case ZKXR_XMIT: return "XMIT";
        case ZKXR_SEC_MSG: return "SEC_MSG";
        case ZKXR_INIT_SEC: return "INIT_SEC";
        default: return std::to_string(exitReason);
    }
}

// The channel is cut to 12 characters: ("QM1", 2) gives "ID QM1 2". At most 16 characters come
// before the number, which keeps the id within MsgDesc's 24 bytes for numbers of up to 8 digits.
std::string MsgIdOf(const std::string& channel, int number) {
    return "ID " + channel.substr(0, 12) + " " + std::to_string(number);
}

// Pads with dots up to length but never truncates; a length of 0 means no padding. For example,
// (4, 2500) gives "Sample message 4" followed by 2484 dots.
Bytes MessageText(int number, std::size_t length = 0) {
    std::string text = "Sample message " + std::to_string(number);
    if (text.size() < length) {
        text.resize(length, '.');
    }
    return Text(text);
}

}  // namespace

// ---- the structures a channel process passes ---------------------------------------------

Bytes MakeChannelDefinition(const ChannelSetup& setup) {
    // The buffer is zeroed and exactly as long as the requested version's layout. The text and
    // number lambdas skip any field whose 64-bit end lies beyond it, so an older version gets only
    // the fields that fit.
    Bytes cd(ZkCd::LengthOfVersion(setup.Version), 0);
    auto text = [&cd](const ZkField& field, const std::string& value) {
        if (field.End(kZk64Bit) <= cd.size()) {
            ZkSetChars(cd.data(), field, value.c_str(), field.Length(kZk64Bit));
        }
    };
    text(ZkCd::ChannelName, setup.Name);
    ZkSetInt32(cd.data(), ZkCd::Version, setup.Version);
    ZkSetInt32(cd.data(), ZkCd::ChannelType, setup.Type);
    ZkSetInt32(cd.data(), ZkCd::TransportType, 2);  // TCP
    text(ZkCd::QMgrName, setup.QMgrName);
    text(ZkCd::UserIdentifier, setup.UserId);
    text(ZkCd::Password, setup.Password);
    text(ZkCd::ConnectionName, setup.ConnectionName);
    text(ZkCd::RemotePassword, setup.RemotePassword);
    // Coded fields with valid values, as a queue manager fills them.
    auto number = [&cd](const ZkField& field, ZkInt value) {
        if (field.End(kZk64Bit) <= cd.size()) {
            ZkSetInt32(cd.data(), field, value);
        }
    };
    number(ZkCd::PutAuthority, 1);           // DEFAULT
    number(ZkCd::MCAType, 1);                // PROCESS
    number(ZkCd::NonPersistentMsgSpeed, 2);  // FAST
    return cd;
}

Bytes MakeChannelExitParms(ZkInt version, ZkInt exitId, const std::string& exitData) {
    // The buffer is always KnownLength long, whatever version is written into it. Its other fields
    // stay zero until the exit or Invoke writes them.
    Bytes parms(ZkCxp::KnownLength, 0);
    std::memcpy(parms.data(), "CXP ", 4);
    ZkSetInt32(parms.data(), ZkCxp::Version, version);
    ZkSetInt32(parms.data(), ZkCxp::ExitId, exitId);
    ZkSetChars(parms.data(), ZkCxp::ExitData, exitData.c_str(), ZkCxp::ExitDataLength);
    return parms;
}

// ---- one exit instance --------------------------------------------------------------------

ExitInstance::ExitInstance(ZkChannelExitFn entry, ZkInt exitId, Bytes* channelDefinition,
                           const std::string& exitData, ZkInt cxpVersion, std::mutex* gate)
    : entry_(entry),
      definition_(channelDefinition),
      parms_(MakeChannelExitParms(cxpVersion, exitId, exitData)),
      gate_(gate) {}

// Passes no buffer and zero lengths, then returns the response the exit left in the parameters.
ZkInt ExitInstance::Init() {
    Bytes none;
    FlowAsPassed(ZKXR_INIT, none, 0, 0);
    return Response();
}

// The flow is copied, so the caller's bytes are never handed to the exit, and zeroed spare room is
// appended. For example, a 100-byte flow with the default spare gives a data length of 100, an
// agent buffer length of 164, and all 164 bytes watched.
void ExitInstance::Flow(ZkInt exitReason, const Bytes& flow, std::size_t spare) {
    Bytes buffer(flow);
    buffer.resize(flow.size() + spare, 0);
    FlowAsPassed(exitReason, buffer, static_cast<ZkInt>(flow.size()), static_cast<ZkInt>(buffer.size()));
}

void ExitInstance::FlowAsPassed(ZkInt exitReason, Bytes& buffer, ZkInt dataLength, ZkInt agentBufferLength) {
    // The whole buffer is watched, whatever the lengths claim.
    Invoke(exitReason, buffer.empty() ? nullptr : buffer.data(), buffer.size(), dataLength, agentBufferLength);
}

void ExitInstance::Term() {
    Bytes none;
    FlowAsPassed(ZKXR_TERM, none, 0, 0);
}

// parms_ persists across calls, so the exit sees its own earlier responses and user area; only
// ExitReason is rewritten, before the snapshot so it is not counted as a change. The lengths and
// exit-buffer fields are passed as local copies, so any write to them shows up as a difference.
void ExitInstance::Invoke(ZkInt exitReason, unsigned char* buffer, std::size_t watched, ZkInt dataLength,
                          ZkInt agentBufferLength) {
    // An exit library that could not be loaded has no entry point: nothing
    // is called through a null address.
    if (entry_ == nullptr) {
        violations_.push_back("no exit entry point: the library was not loaded");
        return;
    }
    ZkSetInt32(parms_.data(), ZkCxp::ExitReason, exitReason);
    const Bytes parmsBefore = parms_;
    const Bytes definitionBefore = *definition_;
    const Bytes bufferBefore(buffer, buffer + watched);
    ZkInt dataLengthWord = dataLength;
    ZkInt agentBufferLengthWord = agentBufferLength;
    ZkInt exitBufferLength = 0;
    void* exitBufferAddr = nullptr;
    {
        // With a null gate this is an empty lock and calls are not serialized. Only the exit call
        // itself is held; the checks below run after release, on this instance's own state.
        const std::unique_lock<std::mutex> hold = zksim::HoldGate(gate_);
        entry_(Parms(), reinterpret_cast<ZKCD*>(definition_->data()), &dataLengthWord, &agentBufferLengthWord,
               buffer, &exitBufferLength, &exitBufferAddr);
    }
    // Counts only calls that reached the exit; the null-entry path returns before this.
    ++calls_;
    const std::string call = ReasonText(exitReason) + " call " + std::to_string(calls_);
    // Reports at most one parameter violation per call, at the first forbidden offset that
    // changed.
    for (std::size_t i = 0; i < parms_.size(); ++i) {
        if (!ExitMayWrite(i) && parms_[i] != parmsBefore[i]) {
            violations_.push_back(call + " changed the exit parameters at offset " + std::to_string(i));
            break;
        }
    }
    if (*definition_ != definitionBefore) {
        violations_.push_back(call + " changed the channel definition");
    }
    // Skipped when nothing is watched, because the buffer pointer is then null.
    if (watched > 0 && std::memcmp(buffer, bufferBefore.data(), watched) != 0) {
        violations_.push_back(call + " changed the agent buffer");
    }
    if (dataLengthWord != dataLength || agentBufferLengthWord != agentBufferLength) {
        violations_.push_back(call + " changed a length");
    }
    if (exitBufferLength != 0 || exitBufferAddr != nullptr) {
        violations_.push_back(call + " supplied an exit buffer");
    }
}

ZkInt ExitInstance::Response() const {
    return ZkGetInt32(parms_.data(), ZkCxp::ExitResponse);
}

ZkInt ExitInstance::Response2() const {
    return ZkGetInt32(parms_.data(), ZkCxp::ExitResponse2);
}

// Reads the pointer from parms_ as the last call left it.
void* ExitInstance::UserArea() const {
    return ZkGetPointer(parms_.data(), ZkCxp::ExitUserArea);
}

// ---- conversations -------------------------------------------------------------------------

void RunClientConversation(ExitInstance& send, ExitInstance& receive, const FlowBuilder& peer, int messages) {
    // Every request goes out with completion and reason 0. Its reply comes in through the receive
    // exit with the segment type offset by ZKSEG_REPLY, and the same handle.
    auto call = [&](std::uint8_t type, ZkInt handle, const Bytes& request, ZkInt compCode, ZkInt reason,
                    const Bytes& reply) {
        send.Flow(ZKXR_XMIT, ClientFlow(peer, type, 0, 0, handle, request));
        receive.Flow(ZKXR_XMIT, ClientFlow(peer, type + ZKSEG_REPLY, compCode, reason, handle, reply));
    };
    call(ZKSEG_CONN, 0, Text("QM1"), ZKCC_OK, ZKRC_NONE, Bytes(16, 0));
    const Bytes od = peer.ObjectDesc("SAMPLE.QUEUE");
    // The open is sent with handle 0 and its reply returns SampleHandle, which every later put,
    // get and close uses.
    send.Flow(ZKXR_XMIT, ClientFlow(peer, ZKSEG_OPEN, 0, 0, 0, Join({od, peer.Word(0x2011)})));
    receive.Flow(ZKXR_XMIT, ClientFlow(peer, ZKSEG_OPEN + ZKSEG_REPLY, ZKCC_OK, ZKRC_NONE, SampleHandle, od));
    for (int i = 1; i <= messages; ++i) {
        const Bytes data = MessageText(i);
        call(ZKSEG_PUT, SampleHandle,
             Join({peer.MsgDesc(2, "ZKSTR   "), peer.PutOptions(), peer.Word(static_cast<ZkInt>(data.size())), data}),
             ZKCC_OK, ZKRC_NONE, Join({peer.MsgDesc(2, "ZKSTR   ", MsgIdOf("QM1", i)), peer.PutOptions()}));
    }
    // The large message is number messages+1. It goes out in segments, each a separate send-exit
    // call, and is answered by one unsegmented reply.
    const Bytes large = MessageText(messages + 1, LargeMessageLength);
    const Bytes largePut =
        Join({peer.MsgDesc(2, "ZKSTR   "), peer.PutOptions(), peer.Word(static_cast<ZkInt>(large.size())), large});
    for (const Bytes& segment : SegmentedClientFlow(peer, ZKSEG_PUT, 0, 0, SampleHandle, largePut, ClientSegmentData)) {
        send.Flow(ZKXR_XMIT, segment);
    }
    receive.Flow(ZKXR_XMIT, ClientFlow(peer, ZKSEG_PUT + ZKSEG_REPLY, ZKCC_OK, ZKRC_NONE, SampleHandle,
                                       Join({peer.MsgDesc(2, "ZKSTR   ", MsgIdOf("QM1", messages + 1)),
                                             peer.PutOptions()})));
    // Issues one more get than there were small puts. With 3 messages, gets 1 to 3 return messages
    // 1 to 3 and get 4 fails with no message available, a blank format, an empty id and a zero
    // data length.
    for (int i = 1; i <= messages + 1; ++i) {
        const Bytes request =
            Join({peer.MsgDesc(2, "        "), peer.GetOptions(4, GetWaitOption, GetWaitInterval), peer.Word(GetBufferLength)});
        const bool last = i > messages;
        const Bytes data = last ? Bytes{} : MessageText(i);
        const Bytes reply = Join({peer.MsgDesc(2, last ? "        " : "ZKSTR   ", last ? "" : MsgIdOf("QM1", i)),
                                  peer.GetOptions(4, GetWaitOption, GetWaitInterval),
                                  peer.Word(static_cast<ZkInt>(data.size())), data});
        call(ZKSEG_GET, SampleHandle, request, last ? ZKCC_FAILED : ZKCC_OK,
             last ? ZKRC_NO_MSG_AVAILABLE : ZKRC_NONE, reply);
    }
    call(ZKSEG_CLOSE, SampleHandle, peer.Word(0), ZKCC_OK, ZKRC_NONE, Bytes{});
    call(ZKSEG_DISC, 0, Bytes{}, ZKCC_OK, ZKRC_NONE, Bytes{});
}

void RunSenderChannel(ExitInstance& message, ExitInstance& send, ExitInstance& receive, const FlowBuilder& peer,
                      int messages) {
    // The last of the messages+1 iterations is the large one. Each message passes the message exit
    // once, whole, before its send-exit flows.
    for (int i = 1; i <= messages + 1; ++i) {
        const bool large = i > messages;
        const Bytes data = Join({peer.XmitQueueHeader("SAMPLE.QUEUE", "QM2"),
                                 peer.MsgDesc(1, "ZKSTR   ", MsgIdOf("QM1", i), ""),
                                 MessageText(i, large ? LargeMessageLength : 0)});
        message.Flow(ZKXR_MSG, data);
        if (large) {
            for (const Bytes& segment : SegmentedMessageFlow(peer, data, MessageSegmentData)) {
                send.Flow(ZKXR_XMIT, segment);
            }
        } else {
            send.Flow(ZKXR_XMIT, MessageFlow(peer, data));
        }
    }
    // One status flow follows all the messages, carrying messages+1 and a zero word. With 3
    // messages, that word is 4.
    receive.Flow(ZKXR_XMIT, Join({peer.Tsh(StatusSegmentType, SingleMessageSegment), peer.Word(messages + 1),
                                  peer.Word(0)}));
}

// One INIT_SEC call and then two SEC_MSG calls, each flow an 8-character tag followed by a word or
// 24 filler bytes.
void RunSecurityExchange(ExitInstance& security, const FlowBuilder& peer) {
    security.Flow(ZKXR_INIT_SEC, Join({Text("SECINIT "), peer.Word(1)}));
    security.Flow(ZKXR_SEC_MSG, Join({Text("SECTOKEN"), Bytes(24, 0x5A)}));
    security.Flow(ZKXR_SEC_MSG, Join({Text("SECOK   "), peer.Word(0)}));
}

// ---- whole runs -------------------------------------------------------------------------------

namespace {

// Each exit instance holds a pointer to Definition, so a run must stay in place once its exits
// exist. RunChannels keeps runs behind unique_ptr, so growing its vector never moves them. Names
// runs parallel to Exits.
struct ChannelRun {
    std::string Scenario;
    ChannelSetup Setup;
    Bytes Definition;
    std::vector<std::unique_ptr<ExitInstance>> Exits;
    std::vector<std::string> Names;
    int FailedStarts = 0;
};

// Any scenario other than "client" gets a sender setup; security uses "QM1.TO.QM3". With several
// threads a suffix keeps names apart: thread 0 of the sender becomes "QM1.TO.QM2.1", or "X.1" when
// -c gave "X".
ChannelSetup SetupOf(const std::string& scenario, const RunOptions& options, int thread) {
    ChannelSetup setup;
    setup.Version = options.DefinitionVersion;
    if (scenario == "client") {
        setup.Name = "TO.QM1";
        setup.Type = ZKCHT_CLNTCONN;
        setup.QMgrName = "";
    } else {
        setup.Name = scenario == "sender" ? "QM1.TO.QM2" : "QM1.TO.QM3";
        setup.Type = ZKCHT_SENDER;
        setup.QMgrName = "QM1";
        setup.ConnectionName = "qm2host(1414)";
        setup.RemotePassword = "remotepw";
    }
    if (!options.ChannelName.empty()) {
        setup.Name = options.ChannelName;
    }
    if (options.Threads > 1) {
        setup.Name += "." + std::to_string(thread + 1);
    }
    return setup;
}

// The order is significant: RunOne indexes Exits by position, so for a sender [0] is message, [1]
// send and [2] receive.
std::vector<std::pair<ZkInt, std::string>> ExitsOf(const std::string& scenario) {
    if (scenario == "client") {
        return {{ZKXT_CHANNEL_SEND_EXIT, "send"}, {ZKXT_CHANNEL_RCV_EXIT, "receive"}};
    }
    if (scenario == "sender") {
        return {{ZKXT_CHANNEL_MSG_EXIT, "message"}, {ZKXT_CHANNEL_SEND_EXIT, "send"},
                {ZKXT_CHANNEL_RCV_EXIT, "receive"}};
    }
    return {{ZKXT_CHANNEL_SEC_EXIT, "security"}};
}

// The entry may be null when nothing was loaded; each call then only records a violation. Every
// instance is started before any flow, and flows and Term still run after a failed Init.
void RunOne(ChannelRun& run, const zksim::ExitLibrary& exit, const RunOptions& options, std::mutex* gate) {
    const auto entry = exit.EntryAs<ZkChannelExitFn>();
    for (const auto& [exitId, name] : ExitsOf(run.Scenario)) {
        run.Exits.push_back(std::make_unique<ExitInstance>(entry, exitId, &run.Definition, exit.Stanza().Data,
                                                           options.ParmsVersion, gate));
        run.Names.push_back(name);
    }
    for (auto& instance : run.Exits) {
        if (instance->Init() != ZKXCC_OK) {
            ++run.FailedStarts;
        }
    }
    const FlowBuilder peer(options.Order);
    if (run.Scenario == "client") {
        RunClientConversation(*run.Exits[0], *run.Exits[1], peer, options.Messages);
    } else if (run.Scenario == "sender") {
        RunSenderChannel(*run.Exits[0], *run.Exits[1], *run.Exits[2], peer, options.Messages);
    } else {
        RunSecurityExchange(*run.Exits[0], peer);
    }
    for (auto& instance : run.Exits) {
        instance->Term();
    }
}

}  // namespace

// Runs are stored thread-major, so the runs of thread t sit at t * perThread onwards, the index
// the thread lambda computes. A Threads value below 1 still yields one group, run on the calling
// thread.
int RunChannels(const zksim::ExitLibrary& exit, const RunOptions& options, std::string* report) {
    std::vector<std::string> scenarios;
    if (options.Scenario == "all") {
        scenarios = {"client", "sender", "security"};
    } else {
        scenarios = {options.Scenario};
    }
    std::vector<std::unique_ptr<ChannelRun>> runs;
    for (int thread = 0; thread < std::max(1, options.Threads); ++thread) {
        for (const std::string& scenario : scenarios) {
            auto run = std::make_unique<ChannelRun>();
            run->Scenario = scenario;
            run->Setup = SetupOf(scenario, options, thread);
            run->Definition = MakeChannelDefinition(run->Setup);
            runs.push_back(std::move(run));
        }
    }
    std::mutex gate;
    // The mutex lives on this stack frame, and every thread is joined before the function returns.
    std::mutex* gateUsed = options.Serialize ? &gate : nullptr;
    if (options.Threads <= 1) {
        for (auto& run : runs) {
            RunOne(*run, exit, options, gateUsed);
        }
    } else {
        // Each thread runs its channels; the channels of one thread share
        // that thread's trace area.
        std::vector<std::thread> threads;
        // The threads only read the runs vector, which is complete before they start; each run is
        // touched by one thread only.
        const std::size_t perThread = scenarios.size();
        for (int thread = 0; thread < options.Threads; ++thread) {
            threads.emplace_back([&, thread] {
                for (std::size_t i = 0; i < perThread; ++i) {
                    RunOne(*runs[static_cast<std::size_t>(thread) * perThread + i], exit, options, gateUsed);
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    std::ostringstream out;
    int problems = 0;
    // The report is built only after all runs have finished. Problems counts each failed start and
    // each violation once.
    for (const auto& run : runs) {
        out << "channel " << run->Setup.Name << " (" << run->Scenario << "):";
        for (std::size_t i = 0; i < run->Exits.size(); ++i) {
            out << " " << run->Names[i] << " exit " << run->Exits[i]->Calls() << " calls;";
        }
        out << (run->FailedStarts == 0 ? " every exit started\n" : " an exit failed to start\n");
        problems += run->FailedStarts;
        for (const auto& instance : run->Exits) {
            for (const std::string& violation : instance->Violations()) {
                out << "violation: " << violation << "\n";
                ++problems;
            }
        }
    }
    *report = out.str();
    return problems;
}

}  // namespace zkchl
