// The channel host: a simulated channel process that loads a channel exit
// library the way the queue manager does (by file name and entry point,
// from a ChannelExit stanza), starts an exit instance per exit of a
// channel definition (security, message, send, receive), and drives the
// channel's flows through them on one or several threads.
//
// Every call checks that the exit changed nothing but its responses and
// its user area: not the channel definition, the agent buffer, the data
// length, the agent buffer length or the exit buffer.
#ifndef CHLHOST_H
#define CHLHOST_H

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "chlflow.h"
#include "zkChannel.h"
#include "zkloader.h"

namespace zkchl {

// ---- the structures a channel process passes ------------------------------------
struct ChannelSetup {
    std::string Name = "TO.QM1";
    ZkInt Type = ZKCHT_CLNTCONN;
    ZkInt Version = 9;
    std::string QMgrName = "QM1";
    std::string UserId = "appuser";
    std::string ConnectionName = "host(1414)";
    std::string Password;
    std::string RemotePassword;
};

// A channel definition as long as its version's layout in this build.
Bytes MakeChannelDefinition(const ChannelSetup& setup);
// Channel exit parameters of the exit kind, with the exit data
// blank-padded to its 32 characters.
Bytes MakeChannelExitParms(ZkInt version, ZkInt exitId, const std::string& exitData);

// ---- one exit instance ------------------------------------------------------------
class ExitInstance {
public:
    // The definition is shared with the channel's other exit instances and
    // must outlive this one. A gate, when given, is held around every call,
    // as a process that calls its channel exits one at a time does.
    ExitInstance(ZkChannelExitFn entry, ZkInt exitId, Bytes* channelDefinition, const std::string& exitData,
                 ZkInt cxpVersion = 8, std::mutex* gate = nullptr);
    ExitInstance(const ExitInstance&) = delete;
    ExitInstance& operator=(const ExitInstance&) = delete;

    // INIT; returns the exit response.
    ZkInt Init();
    // A flow of the exit reason: data length = the flow's size, agent
    // buffer length = the size and spare bytes of room.
    void Flow(ZkInt exitReason, const Bytes& flow, std::size_t spare = 64);
    // A flow with lengths as given (they may lie); buffer may be empty
    // (a null agent buffer is passed then).
    void FlowAsPassed(ZkInt exitReason, Bytes& buffer, ZkInt dataLength, ZkInt agentBufferLength);
    // TERM.
    void Term();

    ZkInt Response() const;
    ZkInt Response2() const;
    // The first pointer of the exit user area.
    void* UserArea() const;
    ZKCXP* Parms() { return reinterpret_cast<ZKCXP*>(parms_.data()); }
    int Calls() const { return calls_; }
    const std::vector<std::string>& Violations() const { return violations_; }

private:
    void Invoke(ZkInt exitReason, unsigned char* buffer, std::size_t watched, ZkInt dataLength,
                ZkInt agentBufferLength);

    ZkChannelExitFn entry_;
    Bytes* definition_;
    Bytes parms_;
    std::mutex* gate_;
    int calls_ = 0;
    std::vector<std::string> violations_;
};

// ---- conversations ---------------------------------------------------------------
// A client channel: every call goes out through the send exit, its reply
// comes in through the receive exit. Connect, open, put with descriptor
// and options, get with options and the reply (the last one finds no
// message), a segmented put, close, disconnect.
void RunClientConversation(ExitInstance& send, ExitInstance& receive, const FlowBuilder& peer, int messages);
// A sender channel: each message passes the message exit (transmission-
// queue header, descriptor, data), then goes out through the send exit
// with a TSH and message segment header, the last one in segments; status
// flows come in through the receive exit.
void RunSenderChannel(ExitInstance& message, ExitInstance& send, ExitInstance& receive, const FlowBuilder& peer,
                      int messages);
// A security exit's exchange: its INIT_SEC call and security messages.
void RunSecurityExchange(ExitInstance& security, const FlowBuilder& peer);

// ---- whole runs ------------------------------------------------------------------------
struct RunOptions {
    std::string Scenario = "client";  // client, sender, security or all
    std::string ChannelName;          // empty: the scenario's own
    ZkInt DefinitionVersion = 9;
    ZkInt ParmsVersion = 8;
    std::uint8_t Order = HostByteOrder();
    int Messages = 3;
    int Threads = 1;          // channels, each on a thread of its own
    bool Serialize = false;   // one exit call at a time across the threads
};

// Runs the scenario with the loaded exit and the stanza's exit data;
// returns the number of violations and failed starts (0 for a clean run)
// and describes the run in report.
int RunChannels(const zksim::ExitLibrary& exit, const RunOptions& options, std::string* report);

}  // namespace zkchl

#endif
